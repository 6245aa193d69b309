/*
 * Asks GIO for a file's content type, querying only the standard content-type attribute, and
 * returns it as a string, or an empty string when the query fails or the file has no type.
 */
#include "ShellContentType.h"

#include <gio/gio.h>

std::string ContentTypeOf(const std::string& path)
{
    GFile* pFile = g_file_new_for_path(path.c_str());
    GFileInfo* pInfo = g_file_query_info(pFile, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                         G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    const char* pszType = pInfo != nullptr ? g_file_info_get_content_type(pInfo) : nullptr;
    // The type text belongs to pInfo, so it is copied into the std::string before pInfo is
    // released below.
    std::string type = pszType != nullptr ? pszType : "";
    if (pInfo != nullptr)
        g_object_unref(pInfo);
    g_object_unref(pFile);
    return type;
}
