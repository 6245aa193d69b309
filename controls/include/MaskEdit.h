// An edit control whose input is checked character by character against a
// mask. With a mask, typing overwrites the character under the caret,
// literal characters of a template are inserted by themselves, and digits
// of day/month or hour/minute fields are kept within their limits.
//
// Mask characters: "#" digit, space, "k" or "m"; "9" digit or space; "?"
// letter or space; "a" letter, digit or space; "A" letter or digit; "L"
// letter; "&" any printable character; "0" a digit within the limits of
// its field; anything else accepts nothing. Letters are those of any
// script, digits those of ASCII. A character of several bytes in the ANSI
// code page is checked and typed whole, and takes one position: positions
// in the mask, its templates and the text image count characters.
#pragma once

#include "AfxWin.h"
#include "ZentiqExport.h"

#include <string>

class ZENTIQ_API CMaskEdit : public CEdit
{
    DECLARE_DYNAMIC(CMaskEdit)

public:
    CMaskEdit() = default;

    // A null or empty mask leaves the edit unmasked. The literal template
    // counts only when as long as the mask ("_" marks a typed position);
    // valid characters are accepted everywhere.
    void SetMask(const char* lpMask, const char* lpLiteral = nullptr,
                 const char* lpValid = nullptr);
    // Whether the character may be typed at the caret; may move the caret
    // and insert literals. A character is passed as one code holding its
    // bytes in the ANSI code page, first byte highest (0xC3B6 for the two
    // bytes C3 B6); ASCII control characters always pass.
    BOOL CheckChar(UINT nChar);
    // Feeds the control a character (a code as above) past the checks.
    void SendChar(UINT nChar);

    BOOL m_bUseMask = FALSE;
    // Day and month fields at positions 0-1 and 3-4, else hour and minute.
    BOOL m_isdate = FALSE;
    CString m_str; // what has been typed, one character per mask position
    CString m_strMask;
    CString m_strLiteral;
    CString m_strValid;
    BOOL m_bMaskKeyInProgress = FALSE;
    CString m_strHours = "47";
    CString m_strMins = "59";
    // When set, backspace writes its character for the position.
    CString m_strBackspace;

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

private:
    int CaretOffset() const;
    // The caret's position in the mask, in characters.
    int MaskPos() const;
    BOOL CheckDigitLimits(UINT nChar, int nPos) const;
    void Overwrite(const std::string& typed);
    void OnBackspace();

    // The first bytes of a typed character whose last byte is still to come.
    std::string m_strPartial;

    DECLARE_MESSAGE_MAP()
};
