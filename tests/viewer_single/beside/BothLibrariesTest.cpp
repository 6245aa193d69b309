// Both viewer libraries in one program: the grid viewer's shared library and
// the parts the single-view library is made of. Each side drives its own
// library's image and pane: different classes, whose code lies in the
// library each side stands on, each reading its own configuration file.
#include "../../platform/FailOnBlockHarness.h"
#include "VeltaroLibrary.h"
#include "sides/LibrarySide.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <set>
#include <string>

namespace
{

// The file whose code or data holds the address.
std::string ModuleOf(const void* address)
{
    Dl_info place{};
    return dladdr(address, &place) != 0 && place.dli_fname != nullptr ? place.dli_fname : "";
}

bool IsQuillon(const std::string& module)
{
    return module.find("libQuillon.so") != std::string::npos;
}

} // namespace

TEST(BothViewerLibrariesSideBySide, EachShowsItsImageInItsOwnPane)
{
    CFailOnBlockHarness harness;
    VeltaroInitialize();
    const LibrarySideReport quillon = DriveQuillonSide();
    const LibrarySideReport pelivo = DrivePelivoSide();
    VeltaroUninitialize();

    EXPECT_TRUE(quillon.paneShowsImage);
    EXPECT_TRUE(pelivo.paneShowsImage);
    EXPECT_EQ(quillon.paintedGrey, 120);
    EXPECT_EQ(pelivo.paintedGrey, 120);

    EXPECT_EQ(quillon.imageClass, "9ImageShow");
    EXPECT_EQ(quillon.paneClass, "8MedImage");
    EXPECT_EQ(pelivo.imageClass, "N6pelivo9ImageShowE");
    EXPECT_EQ(pelivo.paneClass, "N6pelivo8MedImageE");

    // The grid viewer's classes are its library's; the single-view ones are
    // the parts linked into this program, never the grid viewer's.
    EXPECT_TRUE(IsQuillon(ModuleOf(quillon.imageTable))) << ModuleOf(quillon.imageTable);
    EXPECT_TRUE(IsQuillon(ModuleOf(quillon.paneTable))) << ModuleOf(quillon.paneTable);
    EXPECT_FALSE(IsQuillon(ModuleOf(pelivo.imageTable))) << ModuleOf(pelivo.imageTable);
    EXPECT_FALSE(IsQuillon(ModuleOf(pelivo.paneTable))) << ModuleOf(pelivo.paneTable);
    EXPECT_EQ(ModuleOf(pelivo.imageTable), ModuleOf(reinterpret_cast<const void*>(&ModuleOf)));

    // Each library reads its image settings from its own file: the grid
    // viewer's beside its library file, the single-view library's in the
    // folder its start records (none here: it did not start).
    const std::string library = ModuleOf(quillon.imageTable);
    EXPECT_EQ(quillon.configPath,
              library.substr(0, library.rfind('/') + 1) + "Config/Brevant.Config.xml");
    EXPECT_EQ(pelivo.configPath, "DICOMViewerConfig.xml");
}

// Each library carries its own copy of the viewer's UID generator; both draw
// from the DICOM library's one counter, so that a host holding both never
// gets one UID twice.
TEST(BothViewerLibrariesSideBySide, TheirUIDGeneratorsMakeNoUIDInCommon)
{
    constexpr int Count = 2000;
    std::set<std::string> quillon;
    std::set<std::string> pelivo;
    for (int n = 0; n < Count; ++n)
    {
        quillon.insert(MakeQuillonUid());
        pelivo.insert(MakePelivoUid());
    }
    EXPECT_EQ(quillon.size(), static_cast<std::size_t>(Count));
    EXPECT_EQ(pelivo.size(), static_cast<std::size_t>(Count));
    const auto common =
        std::count_if(pelivo.begin(), pelivo.end(),
                      [&](const std::string& uid) { return quillon.contains(uid); });
    EXPECT_EQ(common, 0) << "e.g. " << *pelivo.begin();
}
