# Build helpers of the libFuzzer targets, shared by every folder under fuzz/.
# They are only meant for clang: each folder includes this file inside its
# `if(CMAKE_CXX_COMPILER_ID MATCHES Clang)`.

# A folder configured on its own compiles in the suite's language mode.
if(CMAKE_SOURCE_DIR STREQUAL CMAKE_CURRENT_SOURCE_DIR)
  set(CMAKE_CXX_STANDARD 20)
  set(CMAKE_CXX_STANDARD_REQUIRED ON)
endif()

get_filename_component(FUZZ_SUITE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# The sanitizers stop at the first finding, undefined behaviour included, so
# that libFuzzer keeps the input that caused it.
set(FUZZ_COMPILE_SANITIZERS -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
set(FUZZ_TARGET_SANITIZERS -fsanitize=fuzzer,address,undefined
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)

# fuzz_find_packages()
# The Debian libraries the DICOM library and its loaded libraries build
# against: FreeType, fontconfig, OpenJPEG and libjpeg-turbo, and those the
# drawing layer's printed pages and picture files need (cairo, CUPS,
# libpng). FUZZ_GDI_LIBRARIES names what code of the drawing layer links. A
# macro, so that the imported targets belong to the calling folder.
macro(fuzz_find_packages)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  pkg_check_modules(OPENJP2 REQUIRED IMPORTED_TARGET libopenjp2)
  pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo-pdf)
  find_package(Cups REQUIRED)
  find_package(JPEG REQUIRED)
  find_package(PNG REQUIRED)
  set(FUZZ_GDI_LIBRARIES PkgConfig::FREETYPE PkgConfig::FONTCONFIG JPEG::JPEG PNG::PNG
      PkgConfig::CAIRO Cups::Cups)
endmacro()

# fuzz_add_target(<name> SOURCES ... [INCLUDE_DIRS ...] [LINK ...])
# One libFuzzer program: its sources are instrumented for coverage and
# checked by AddressSanitizer and UndefinedBehaviorSanitizer; they see the
# shared helpers of fuzz/ (FuzzInputFile.h).
function(fuzz_add_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDE_DIRS;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${FUZZ_SUITE_ROOT}/fuzz ${ARG_INCLUDE_DIRS})
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  target_compile_options(${name} PRIVATE ${FUZZ_TARGET_SANITIZERS})
  target_link_options(${name} PRIVATE ${FUZZ_TARGET_SANITIZERS})
endfunction()

# fuzz_add_library(<name> SOURCES ... [INCLUDE_DIRS ...] [LINK ...])
# A static library of code under test, instrumented like a fuzz target's own
# sources; the fuzz targets linking it see its include folders.
function(fuzz_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDE_DIRS;LINK" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${ARG_INCLUDE_DIRS})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  target_compile_options(${name} PRIVATE ${FUZZ_COMPILE_SANITIZERS})
endfunction()

# fuzz_write_export_headers(<folder> <Library>:<MACRO> ...)
# The export headers of the suite's libraries for code compiled into one
# program: every export macro is empty.
function(fuzz_write_export_headers folder)
  foreach(pair IN LISTS ARGN)
    string(REPLACE ":" ";" parts ${pair})
    list(GET parts 0 library)
    list(GET parts 1 macro)
    file(CONFIGURE OUTPUT ${folder}/${library}Export.h
         CONTENT "#pragma once\n#define ${macro}\n")
  endforeach()
endfunction()

# fuzz_add_module(<name> SOURCES ... [INCLUDE_DIRS ...] [LINK ...] [LINK_OPTIONS ...])
# A library the code under test loads by file name (lib<name>.so beside the
# targets), instrumented like them. It takes the sanitizer and libFuzzer
# runtimes from the fuzz target that loads it, so it is linked without
# --no-undefined.
function(fuzz_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDE_DIRS;LINK;LINK_OPTIONS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${name} PRIVATE ${ARG_INCLUDE_DIRS})
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  target_compile_options(${name} PRIVATE ${FUZZ_COMPILE_SANITIZERS})
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions ${ARG_LINK_OPTIONS})
endfunction()

# fuzz_glob_folders(<sources variable> <includes variable> <folder> ...)
# The sources (src/*.cpp) and the include folders of suite folders, appended
# to the two variables, for libraries compiled into the fuzz build.
function(fuzz_glob_folders sources_var includes_var)
  set(sources ${${sources_var}})
  set(includes ${${includes_var}})
  foreach(folder IN LISTS ARGN)
    file(GLOB folder_sources CONFIGURE_DEPENDS ${FUZZ_SUITE_ROOT}/${folder}/src/*.cpp)
    list(APPEND sources ${folder_sources})
    list(APPEND includes ${FUZZ_SUITE_ROOT}/${folder}/include)
  endforeach()
  set(${sources_var} ${sources} PARENT_SCOPE)
  set(${includes_var} ${includes} PARENT_SCOPE)
endfunction()

# fuzz_add_zentiq_parts(<sources variable> <includes variable>)
# The control library's sources and what they compile with, appended to the
# two variables: the web view's JPEG codec core, litehtml's headers and the
# library's private headers. FUZZ_ZENTIQ_LIBRARIES names the Debian
# libraries they link (giflib, GIO, litehtml, gumbo, libcurl). A macro, so
# that the imported targets belong to the calling folder; one list for every
# fuzz build that compiles the control library.
macro(fuzz_add_zentiq_parts sources_var includes_var)
  find_package(GIF REQUIRED)
  pkg_check_modules(GIO_UNIX REQUIRED IMPORTED_TARGET gio-unix-2.0)
  pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
  find_path(LITEHTML_INCLUDE_DIR litehtml/litehtml.h REQUIRED)
  find_library(LITEHTML_LIBRARY litehtml REQUIRED)
  find_library(GUMBO_LIBRARY gumbo REQUIRED)
  fuzz_glob_folders(${sources_var} ${includes_var} controls)
  fuzz_glob_outside(jpeg FUZZ_ZENTIQ_JPEG_SOURCES FUZZ_ZENTIQ_JPEG_INCLUDES)
  list(FILTER FUZZ_ZENTIQ_JPEG_SOURCES EXCLUDE REGEX "Quor(ex|al)Entries\\.cpp$")
  list(APPEND ${sources_var} ${FUZZ_ZENTIQ_JPEG_SOURCES})
  list(APPEND ${includes_var} ${FUZZ_ZENTIQ_JPEG_INCLUDES} ${FUZZ_SUITE_ROOT}/controls/src
       ${LITEHTML_INCLUDE_DIR})
  set(FUZZ_ZENTIQ_LIBRARIES GIF::GIF PkgConfig::GIO_UNIX PkgConfig::CURL ${LITEHTML_LIBRARY}
      ${GUMBO_LIBRARY})
endmacro()

# fuzz_glob_outside(<folder> <sources variable> <includes variable>)
# The sources of a library under outside/ and the include folders it
# compiles with.
function(fuzz_glob_outside folder sources_var includes_var)
  set(dir ${FUZZ_SUITE_ROOT}/outside/${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${sources_var} ${sources} PARENT_SCOPE)
  set(${includes_var} ${dir} ${FUZZ_SUITE_ROOT}/outside/common PARENT_SCOPE)
endfunction()

# fuzz_add_loaded_libraries(<module>:<outside folder> ...)
# The libraries the DICOM library loads by file name: the RLE, resampling and
# JPEG 2000 ones and the two JPEG ones, and each <module> of its folder's
# sources. Their target names go to FUZZ_LOADED_LIBRARIES.
function(fuzz_add_loaded_libraries)
  set(Quoral2K_LINK PkgConfig::OPENJP2)
  set(modules)
  foreach(pair Vennet:rle Pemsola:resample Quoral2K:jpeg2000 ${ARGN})
    string(REPLACE ":" ";" parts ${pair})
    list(GET parts 0 module)
    list(GET parts 1 folder)
    fuzz_glob_outside(${folder} module_sources module_includes)
    fuzz_add_module(${module}
      SOURCES ${module_sources}
      INCLUDE_DIRS ${module_includes}
      LINK ${${module}_LINK})
    list(APPEND modules ${module})
  endforeach()
  # The two JPEG libraries share one core and differ in their entries.
  fuzz_glob_outside(jpeg core_sources jpeg_includes)
  list(FILTER core_sources EXCLUDE REGEX "Quor(ex|al)Entries\\.cpp$")
  set(jpeg_dir ${FUZZ_SUITE_ROOT}/outside/jpeg)
  foreach(module Quorex Quoral)
    fuzz_add_module(${module}
      SOURCES ${core_sources} ${jpeg_dir}/${module}Entries.cpp
      INCLUDE_DIRS ${jpeg_includes}
      LINK JPEG::JPEG
      LINK_OPTIONS -Wl,--version-script=${jpeg_dir}/JpegEntries.map)
    list(APPEND modules ${module})
  endforeach()
  set(FUZZ_LOADED_LIBRARIES ${modules} PARENT_SCOPE)
endfunction()
