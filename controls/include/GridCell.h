// One cell of the grid control: what GV_ITEM describes, owned by the grid.
#pragma once

#include "AfxWin.h"
#include "ZentiqExport.h"

#include <memory>

// A cell colour that defers to the grid's colour for its kind of cell.
constexpr COLORREF CLR_DEFAULT_CELL = 0xFF000000;

class ZENTIQ_API CGridCell : public CObject
{
public:
    UINT state = 0;
    UINT nFormat = 0;
    CString szText;
    int iImage = -1;
    COLORREF crBkClr = CLR_DEFAULT_CELL;
    COLORREF crFgClr = CLR_DEFAULT_CELL;
    LPARAM lParam = 0;

    // The cell's own font, null while it draws in the grid's font.
    const LOGFONT* GetFont() const { return m_pFont.get(); }
    LOGFONT* GetFont() { return m_pFont.get(); }
    // A font of the cell's own, or none (null) to follow the grid's font.
    void SetFont(const LOGFONT* pFont)
    {
        m_pFont = pFont != nullptr ? std::make_unique<LOGFONT>(*pFont) : nullptr;
    }

private:
    // Held apart: a grid holds millions of cells, nearly all in the grid's
    // font, and a font takes more room than all the rest of a cell.
    std::unique_ptr<LOGFONT> m_pFont;
};
