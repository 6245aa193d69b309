#include "UniqueUID.h"

#include "UID.h"
#include "WinFile.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace VIEWER_OWN_NAMESPACE
{
namespace
{

constexpr std::size_t MaxLength = 62;
constexpr std::size_t CutLength = 60;

char s_szUID[MaxLength + 64];

std::string Join(const std::string& root, const char* suffix)
{
    const std::size_t dot = root.rfind('.');
    const bool endsInZero = (dot == std::string::npos ? root : root.substr(dot + 1)) == "0";
    return root + (endsInZero ? "." : "") + suffix;
}

} // namespace

const char* GenUniqueUID(const char* root)
{
    const std::string given = root != nullptr ? root : "";
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "%s.%u.%ld", GetUidMachinePart().c_str(),
                  static_cast<unsigned>(GetNextUidCounter()),
                  static_cast<long>(std::time(nullptr)));
    std::string text = Join(given, suffix);
    // What follows the root is at most 50 characters (26 of the machine
    // part, the counter and the time with their dots), so a cut root
    // always keeps some of its characters.
    if (text.size() > MaxLength)
    {
        text = Join(given.substr(0, CutLength - std::strlen(suffix)), suffix);
    }
    if (!text.empty() && text[0] == '.')
    {
        text[0] = '1';
    }
    std::snprintf(s_szUID, sizeof s_szUID, "%s", text.c_str());
    return s_szUID;
}

} // namespace VIEWER_OWN_NAMESPACE

VIEWER_NAMESPACE_BEGIN

void MakeTempDicomFileName(Lettra& out)
{
    char folder[MAX_PATH] = {};
    const DWORD length = GetTempPathA(sizeof folder, folder);
    out = length > 0 && length < sizeof folder ? folder : "/tmp/";
    out += viewer_own::GenUniqueUID(UidGeneratedRoot);
    out += ".dcm";
}

VIEWER_NAMESPACE_END
