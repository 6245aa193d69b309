#include "TypedCharacter.h"

#include "WinCodePage.h"
#include "WinMbString.h"

std::size_t AnsiCharLength(unsigned char chLead)
{
    if (GetACP() == CP_UTF8)
    {
        if (chLead >= 0xF0 && chLead <= 0xF4)
            return 4;
        if (chLead >= 0xE0)
            return chLead <= 0xEF ? 3 : 1;
        return chLead >= 0xC2 ? 2 : 1;
    }
    return _ismbblead(chLead) ? 2 : 1;
}

bool GatherTypedChar(std::string& partial, unsigned char ch, std::string& typed)
{
    partial.push_back(static_cast<char>(ch));
    if (partial.size() < AnsiCharLength(static_cast<unsigned char>(partial[0])))
        return false;
    typed = std::move(partial);
    partial.clear();
    return true;
}
