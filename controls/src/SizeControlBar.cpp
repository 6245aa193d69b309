// The sizing bar: its place in the row it shares, the frame around its
// child (edges, gripper, buttons), the edge drags and the profile.
#include "SizeControlBar.h"

#include "WinFrameControls.h"
#include "WinProcessInfo.h"
#include "WinProfile.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
// Every side of a docked bar is this far from its child area.
constexpr int kInset = 5;
// The gripper's strip along the leading edge, and a button on it.
constexpr int kGripperRoom = 12;
constexpr int kButtonSize = 12;
// Neighbours in a dock bar's row overlap by this much.
constexpr int kOverlap = 2;
// The buttons' glyph is 6 points high.
constexpr int kGlyphPoints = 6;
// Edges of the edge flags, and the flag that offers them at all.
constexpr DWORD kEdgeLeft = 0x01;
constexpr DWORD kEdgeRight = 0x02;
constexpr DWORD kEdgeTop = 0x04;
constexpr DWORD kEdgeBottom = 0x08;
// Every non-zero result of CalcEdges has kEdgesOffered set. A result of 0 means the bar is not
// docked on a side.
constexpr DWORD kEdgesOffered = 0x10;

// Pairs an edge flag with the hit-test code it answers. The array's order, left, right, top,
// bottom, is the order OnNcHitTest tests and OnNcPaint draws.
struct EdgeHit
{
    DWORD dwEdge;
    UINT nHitTest;
};
constexpr EdgeHit kEdgeHits[] = {
    {kEdgeLeft, HTLEFT}, {kEdgeRight, HTRIGHT}, {kEdgeTop, HTTOP}, {kEdgeBottom, HTBOTTOM}};

// Function-local static list of the created sizing bars, built on first call, in creation order.
// OnCreate adds to it, and LeaveBarList removes from it in OnDestroy and the destructor.
CPtrArray& BarList()
{
    static CPtrArray bars;
    return bars;
}

// What a bar that is not a sizing bar takes of the row.
int LengthOfOtherBar(CControlBar* pBar, BOOL bHorz)
{
    // A dynamic-size bar is asked for its docked layout with length -1, and a fixed bar for its
    // unstretched layout. Only the extent along the row is returned: cx in a horizontal row, cy in
    // a vertical one.
    const CSize size =
        (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC)
            ? pBar->CalcDynamicLayout(-1, bHorz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK)
            : pBar->CalcFixedLayout(FALSE, bHorz);
    return bHorz ? size.cx : size.cy;
}

// True only for the four side dock bar IDs. The 0 that OnNcCalcSize stores for an undocked bar
// gives false.
bool IsDockSide(UINT nID)
{
    return nID == AFX_IDW_DOCKBAR_TOP || nID == AFX_IDW_DOCKBAR_LEFT ||
           nID == AFX_IDW_DOCKBAR_RIGHT || nID == AFX_IDW_DOCKBAR_BOTTOM;
}

// Inverts a rectangle of a window (window coordinates) with the halftone
// brush: drawn twice it is gone.
void InvertHalftone(CWnd* pWnd, const CRect& rect)
{
    // CWindowDC covers the whole window, so the rectangle is in window coordinates, not client
    // ones. The old brush is put back before the DC goes.
    CWindowDC dc(pWnd);
    CBrush* pOld = dc.SelectObject(CDC::GetHalftoneBrush());
    dc.PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
    dc.SelectObject(pOld);
}
} // namespace

// Lets DYNAMIC_DOWNCAST and IsKindOf recognise this class when the row walks below sort sizing
// bars from other bars.
IMPLEMENT_DYNAMIC(CSizeControlBar, CControlBar)

BEGIN_MESSAGE_MAP(CSizeControlBar, CControlBar)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_NCCALCSIZE()
ON_WM_NCPAINT()
ON_WM_NCHITTEST()
ON_WM_NCLBUTTONDOWN()
ON_WM_NCLBUTTONUP()
ON_WM_NCLBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_CAPTURECHANGED()
ON_WM_SIZE()
ON_WM_SYSCOLORCHANGE()
ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

CSizeControlBar::CSizeControlBar()
{
    SetBorders(2, 2, 2, 2);
    // Drag mode and colours are read before the window exists, so the members hold values from
    // construction on. OnCreate reads them again.
    ReadSystemSettings();
}

CSizeControlBar::~CSizeControlBar()
{
    // Leaving the list here too means a bar whose window never reached OnDestroy is still removed.
    // A second removal finds nothing and does nothing.
    LeaveBarList();
}

void CSizeControlBar::LeaveBarList()
{
    CPtrArray& bars = BarList();
    // Walks backwards so RemoveAt shifts only entries already checked. Every copy of this pointer
    // is removed.
    for (INT_PTR i = bars.GetSize(); i-- > 0;)
    {
        if (bars.GetAt(i) == this)
            bars.RemoveAt(i);
    }
}

BOOL CSizeControlBar::Create(LPCSTR lpszWindowName, CWnd* pParentWnd, CSize sizeDefault, UINT nID,
                             DWORD dwStyle)
{
    // Keeps only the caller's style bits inside the 0x40FFB3 mask and always adds dynamic sizing,
    // hide-in-place and multi-float. The caller's CBRS_ALL bits are kept apart in m_dwSCBStyle.
    m_dwStyle = (dwStyle & 0x40FFB3) | CBRS_SIZE_DYNAMIC | CBRS_HIDE_INPLACE | CBRS_FLOAT_MULTI;
    m_dwSCBStyle = dwStyle & CBRS_ALL;
    // The three remembered sizes and the normal size all start at the default. Minimum sizes are
    // applied later, by the layout and load calls, not here.
    m_szHorz = m_szVert = m_szFloat = sizeDefault;
    m_szNormal = sizeDefault;
    // CS_DBLCLKS is needed for double-click messages, and so OnNcLButtonDblClk, to reach this
    // window.
    const LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                                 ::GetSysColorBrush(COLOR_BTNFACE));
    return CWnd::Create(lpszClass, lpszWindowName, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                        CRect(0, 0, 0, 0), pParentWnd, nID);
}

int CSizeControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    ReadSystemSettings();
    // Added only after the base create succeeds, so the global load and save reach only bars that
    // got a window.
    BarList().Add(this);
    return 0;
}

void CSizeControlBar::OnDestroy()
{
    // Whatever destroys the window (the bar itself, its frame going), the
    // list must not keep it: saving the state walks the list.
    LeaveBarList();
    CControlBar::OnDestroy();
}

void CSizeControlBar::ReadSystemSettings()
{
    // bFullDrag is copied only if the query succeeds; otherwise m_bDragShowContent keeps its
    // earlier value. When it is false, edge drags draw a halftone tracker and apply the size only
    // at the end.
    BOOL bFullDrag = TRUE;
    if (::SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &bFullDrag, 0))
        m_bDragShowContent = bFullDrag;
    m_clrBtnHilight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    m_clrBtnShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_clrBtnFace = ::GetSysColor(COLOR_BTNFACE);
}

void CSizeControlBar::OnSysColorChange()
{
    CControlBar::OnSysColorChange();
    // Colours and drag mode are reread on every system colour or setting change, so the next frame
    // paint uses current values.
    ReadSystemSettings();
}

void CSizeControlBar::OnSettingChange(UINT uFlags, LPCSTR lpszSection)
{
    CControlBar::OnSettingChange(uFlags, lpszSection);
    ReadSystemSettings();
}

// ---------------------------------------------------------------- the list and the profile

CSizeControlBar* CSizeControlBar::GetDockedControlBar(int nPos)
{
    // nPos must be a valid index into the list. An entry whose pointer value is below 0x10000
    // gives null, and every caller in this file skips null.
    void* pEntry = BarList().GetAt(nPos);
    if (reinterpret_cast<UINT_PTR>(pEntry) < 0x10000)
        return nullptr;
    return static_cast<CSizeControlBar*>(pEntry);
}

namespace
{
std::string ProfileSection(LPCSTR lpszProfileName, int nID)
{
    char szSection[256];
    // Section name is the profile name, "-SCBar-" and the control ID, so bars with different IDs
    // keep apart. For example, "Bars" with ID 100 gives "Bars-SCBar-100". snprintf cuts the name
    // at 255 characters.
    std::snprintf(szSection, sizeof(szSection), "%s-SCBar-%d", lpszProfileName, nID);
    return szSection;
}
} // namespace

// One list of the six stored sizes, with their entry names and minima, shared by LoadState and
// SaveState so both use the same names. Each size is passed by reference so a callback can change
// it in place.
void CSizeControlBar::ForEachProfileSize(
    const std::function<void(const char* pszEntry, LONG& nValue, LONG nMinimum)>& fnEach)
{
    fnEach("sizeHorzCX", m_szHorz.cx, m_szMin.cx);
    fnEach("sizeHorzCY", m_szHorz.cy, m_szMin.cy);
    fnEach("sizeVertCX", m_szVert.cx, m_szMin.cx);
    fnEach("sizeVertCY", m_szVert.cy, m_szMin.cy);
    fnEach("sizeFloatCX", m_szFloat.cx, m_szMin.cx);
    fnEach("sizeFloatCY", m_szFloat.cy, m_szMin.cy);
}

void CSizeControlBar::LoadState(LPCSTR lpszProfileName)
{
    const std::string section = ProfileSection(lpszProfileName, GetDlgCtrlID());
    const CProfileStore store = AfxGetApplicationProfile();
    ForEachProfileSize(
        [&](const char* pszEntry, LONG& nValue, LONG nMinimum)
        {
            // The current value is the default, so a missing entry leaves the size as it was,
            // apart from the clamp below.
            const auto nStored =
                static_cast<LONG>(store.GetProfileInt(section.c_str(), pszEntry, nValue));
            // A stored value under the minimum is raised to it: with m_szMin.cx 40, a stored 10
            // loads as 40.
            nValue = std::max(nStored, nMinimum);
        });
}

void CSizeControlBar::SaveState(LPCSTR lpszProfileName)
{
    const std::string section = ProfileSection(lpszProfileName, GetDlgCtrlID());
    CProfileStore store = AfxGetApplicationProfile();
    // The minimum is ignored on save; each size is written as it stands.
    ForEachProfileSize([&](const char* pszEntry, LONG& nValue, LONG)
                       { store.WriteProfileInt(section.c_str(), pszEntry, nValue); });
}

void CSizeControlBar::GlobalLoadState(LPCSTR lpszProfileName)
{
    for (INT_PTR i = 0; i < BarList().GetSize(); ++i)
    {
        if (CSizeControlBar* pBar = GetDockedControlBar(static_cast<int>(i)))
            pBar->LoadState(lpszProfileName);
    }
}

void CSizeControlBar::GlobalSaveState(LPCSTR lpszProfileName)
{
    for (INT_PTR i = 0; i < BarList().GetSize(); ++i)
    {
        if (CSizeControlBar* pBar = GetDockedControlBar(static_cast<int>(i)))
            pBar->SaveState(lpszProfileName);
    }
}

// ---------------------------------------------------------------- where it is docked

BOOL CSizeControlBar::IsFloating() const
{
    // Reads m_nDockBarID, which OnNcCalcSize refreshes. The answer is as of the last frame
    // calculation, not the dock bar's present state.
    return !IsDockSide(m_nDockBarID);
}

BOOL CSizeControlBar::IsHorzDocked() const
{
    return IsTopDocked() || IsBottomDocked();
}

BOOL CSizeControlBar::IsVertDocked() const
{
    return IsLeftDocked() || IsRightDocked();
}

BOOL CSizeControlBar::IsTopDocked() const
{
    return m_nDockBarID == AFX_IDW_DOCKBAR_TOP;
}

BOOL CSizeControlBar::IsBottomDocked() const
{
    return m_nDockBarID == AFX_IDW_DOCKBAR_BOTTOM;
}

BOOL CSizeControlBar::IsLeftDocked() const
{
    return m_nDockBarID == AFX_IDW_DOCKBAR_LEFT;
}

BOOL CSizeControlBar::IsRightDocked() const
{
    return m_nDockBarID == AFX_IDW_DOCKBAR_RIGHT;
}

// A side drag moves the edge between two bars of one row: HTLEFT or HTRIGHT in a horizontal row,
// HTTOP or HTBOTTOM in a vertical one. Any other drag changes the row's thickness.
BOOL CSizeControlBar::IsSideTracking() const
{
    const BOOL bAlongHorzRow = m_htEdge == HTLEFT || m_htEdge == HTRIGHT;
    return IsHorzDocked() ? bAlongHorzRow : !bAlongHorzRow;
}

void CSizeControlBar::ShowFrameControls(BOOL bShowGripper, BOOL bShowButtons)
{
    m_bShowGripper = bShowGripper;
    m_bShowButtons = bShowButtons;
    // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE again, so the client area and the buttons
    // are laid out for the new flags. Before the window exists, the flags take effect at its first
    // frame calculation.
    if (m_hWnd != nullptr)
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

std::vector<CControlBar*> CSizeControlBar::GetRowBars() const
{
    // A bar outside a dock bar, or in a floating one, has no row and gets an empty vector.
    if (m_pDockBar == nullptr || m_pDockBar->m_bFloating)
        return {};
    // Returns a copy of the first visible row holding this bar, in the row's own order.
    for (auto& row : m_pDockBar->GetVisibleRows())
    {
        if (std::find(row.begin(), row.end(), this) != row.end())
            return row;
    }
    return {};
}

std::vector<CSizeControlBar*> CSizeControlBar::GetRowSizingBars() const
{
    std::vector<CSizeControlBar*> bars;
    // Keeps the row's order, so front and back are the row's first and last sizing bars. CalcEdges
    // and NegotiateSpace rely on that.
    for (CControlBar* pBar : GetRowBars())
    {
        if (auto* pSizing = DYNAMIC_DOWNCAST(CSizeControlBar, pBar))
            bars.push_back(pSizing);
    }
    return bars;
}

// ---------------------------------------------------------------- sizes

CSize CSizeControlBar::GetMinClientSize(BOOL) const
{
    // No minimum client size here. GetLeastDockedSize adds whatever this returns to the frame's
    // size.
    return CSize(0, 0);
}

CSize CSizeControlBar::GetLeastDockedSize(BOOL bHorz) const
{
    const DWORD dwEdges = CalcEdges();
    const auto edge = [&](DWORD dwEdge) { return (dwEdges & dwEdge) ? m_cxEdge : 0; };
    // Inset on both sides plus each offered edge. With m_cxEdge 4 and only a bottom edge, this is
    // 10 wide and 14 high. With the strip in a horizontal row, the width becomes 22.
    CSize size(2 * kInset + edge(kEdgeLeft) + edge(kEdgeRight),
               2 * kInset + edge(kEdgeTop) + edge(kEdgeBottom));
    if (HasGripperStrip())
        (bHorz ? size.cx : size.cy) += kGripperRoom;
    return size + GetMinClientSize(bHorz);
}

int CSizeControlBar::GetMinExt() const
{
    // A minimised bar still shows its frame and its gripper with the
    // buttons (or its caption), so that it can be brought back.
    const BOOL bHorz = IsHorzDocked();
    const CSize size = GetLeastDockedSize(bHorz);
    // m_nMinExt can raise this minimum above the frame's least size but never lower it.
    return std::max<int>(m_nMinExt, bHorz ? size.cx : size.cy);
}

int CSizeControlBar::GetMinAlong(BOOL bHorz) const
{
    // A minimised bar's minimum is its minimised extent, which is measured for the bar's own dock
    // orientation, not for bHorz.
    if (m_bMinimized)
        return GetMinExt();
    const CSize size = GetLeastDockedSize(bHorz);
    return bHorz ? std::max(m_szMin.cx, size.cx) : std::max(m_szMin.cy, size.cy);
}

int CSizeControlBar::GetMinAcross(BOOL bHorz) const
{
    // Across the row only the frame and m_szMin count; minimising does not lower the thickness.
    const CSize size = GetLeastDockedSize(bHorz);
    return bHorz ? std::max(m_szMin.cy, size.cy) : std::max(m_szMin.cx, size.cx);
}

CSize CSizeControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // A stretched layout asks for 32767 along the row and the remembered thickness across it, with
    // no minimum clamp.
    if (bStretch)
        return bHorz ? CSize(32767, m_szHorz.cy) : CSize(m_szVert.cx, 32767);
    CSize size = bHorz ? m_szHorz : m_szVert;
    // References into size pick cx or cy by orientation, so the two clamps below need not repeat
    // the choice.
    LONG& nAlong = bHorz ? size.cx : size.cy;
    LONG& nAcross = bHorz ? size.cy : size.cx;
    nAlong = std::max<LONG>(nAlong, GetMinAlong(bHorz));
    nAcross = std::max<LONG>(nAcross, GetMinAcross(bHorz));
    return size;
}

CSize CSizeControlBar::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    // Docked calls answer with the fixed layout. Only a committing call with a real length shares
    // out the row, and only through the row's first sizing bar, so the sharing runs once per pass
    // rather than once per bar.
    if (dwMode & (LM_HORZDOCK | LM_VERTDOCK))
    {
        const BOOL bHorz = (dwMode & LM_HORZDOCK) != 0;
        if (nLength >= 0 && (dwMode & LM_COMMIT))
        {
            const auto sizing = GetRowSizingBars();
            if (!sizing.empty() && sizing.front() == this)
                NegotiateSpace(nLength, bHorz);
        }
        return CalcFixedLayout((dwMode & LM_STRETCH) != 0, bHorz);
    }
    // Floating: a given length sets the floating height under LM_LENGTHY, else the width. -1 or
    // LM_MRUWIDTH keeps the last floating size, and both sides are then raised to m_szMin.
    if (nLength != -1 && !(dwMode & LM_MRUWIDTH))
        ((dwMode & LM_LENGTHY) ? m_szFloat.cy : m_szFloat.cx) = nLength;
    m_szFloat.cx = std::max(m_szFloat.cx, m_szMin.cx);
    m_szFloat.cy = std::max(m_szFloat.cy, m_szMin.cy);
    return m_szFloat;
}

int CSizeControlBar::GetRowRoomForSizingBars(int nLengthTotal, BOOL bHorz) const
{
    int nLength = nLengthTotal;
    // Takes each non-sizing bar's length less the overlap off the total. A row of 600 with one
    // toolbar of 200 leaves 600 - 198 = 402 for the sizing bars.
    for (CControlBar* pBar : GetRowBars())
    {
        if (!pBar->IsKindOf(RUNTIME_CLASS(CSizeControlBar)))
            nLength -= LengthOfOtherBar(pBar, bHorz) - kOverlap;
    }
    return nLength;
}

void CSizeControlBar::NegotiateSpace(int nLengthTotal, BOOL bHorz)
{
    const auto bars = GetRowSizingBars();
    const int nLength = GetRowRoomForSizingBars(nLengthTotal, bHorz);
    // The row's least length is one overlap plus each bar's minimum less an overlap. Minima 50 and
    // 60 give 2 + 48 + 58 = 108.
    int nMinTotal = kOverlap;
    for (CSizeControlBar* pBar : bars)
        nMinTotal += pBar->GetMinAlong(bHorz) - kOverlap;
    // If the minima do not fit and the row has more than one sizing bar, this bar moves to its own
    // row and nothing else changes in this call. A lone bar stays and is only clamped below.
    if (nLength < nMinTotal && bars.size() > 1)
    {
        m_pDockBar->MoveToOwnRow(this);
        return;
    }

    // Every sizing bar in the row gets the greatest thickness among them, so the row has one even
    // depth.
    int nThickness = 0;
    for (CSizeControlBar* pBar : bars)
    {
        const CSize size = pBar->CalcFixedLayout(FALSE, bHorz);
        nThickness = std::max<int>(nThickness, bHorz ? size.cy : size.cx);
    }
    int nTotal = kOverlap;
    const bool bAllMinimized = std::all_of(
        bars.begin(), bars.end(), [](CSizeControlBar* pBar) { return pBar->m_bMinimized; });
    for (CSizeControlBar* pBar : bars)
    {
        // Each along extent is first raised to its minimum. nTotal is what the row takes with
        // these extents, counted with the same overlaps as nMinTotal.
        pBar->AcrossExtent(bHorz) = nThickness;
        int& nAlong = pBar->AlongExtent(bHorz);
        nAlong = std::max(nAlong, pBar->GetMinAlong(bHorz));
        nTotal += nAlong - kOverlap;
    }
    // The difference goes round the bars a pixel at a time; a minimised bar
    // takes none of a growth while another can.
    for (int nDiff = nLength - nTotal; nDiff != 0;)
    {
        // Set when a round moves a pixel. The loop ends when the difference is gone, or when a
        // full round changes nothing. That happens when shrinking finds every bar at its minimum,
        // or when growth has only minimised bars left while some bar is not minimised. A
        // difference of 5 over three bars goes +2, +2, +1 from the front.
        bool bChanged = false;
        for (CSizeControlBar* pBar : bars)
        {
            if (nDiff == 0)
                break;
            int& nAlong = pBar->AlongExtent(bHorz);
            if (nDiff > 0 && (!pBar->m_bMinimized || bAllMinimized))
            {
                ++nAlong;
                --nDiff;
                bChanged = true;
            }
            else if (nDiff < 0 && nAlong > pBar->GetMinAlong(bHorz))
            {
                --nAlong;
                ++nDiff;
                bChanged = true;
            }
        }
        if (!bChanged)
            break;
    }
    // Bars whose neighbours changed offer other edges now.
    for (CSizeControlBar* pBar : bars)
    {
        // m_dwEdges holds what the last frame calculation found. When the row's order now gives
        // other edges, the frame is recalculated and repainted.
        if (pBar->CalcEdges() != pBar->m_dwEdges)
            pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                                   SWP_FRAMECHANGED);
    }
}

void CSizeControlBar::AlignControlBars()
{
    const BOOL bHorz = IsHorzDocked();
    // Copies this bar's thickness to every sizing bar in its row, this one included.
    const int nThickness = AcrossExtent(bHorz);
    for (CSizeControlBar* pBar : GetRowSizingBars())
        pBar->AcrossExtent(bHorz) = nThickness;
}

// ---------------------------------------------------------------- maximised and minimised

void CSizeControlBar::Maximize(int nExt)
{
    // The normal size is saved only when leaving the normal state, so going from maximised to
    // minimised keeps the size from before either. Only the horizontal width and the vertical
    // height are saved, the along extents of both orientations.
    if (!m_bMaximized && !m_bMinimized)
        m_szNormal = CSize(m_szHorz.cx, m_szVert.cy);
    m_bMaximized = TRUE;
    m_bMinimized = FALSE;
    m_nMaxExt = nExt;
    // Sets the along extent for the current dock orientation; m_nMaxExt keeps the same value.
    AlongExtent(IsHorzDocked()) = nExt;
}

void CSizeControlBar::Minimize()
{
    if (!m_bMaximized && !m_bMinimized)
        m_szNormal = CSize(m_szHorz.cx, m_szVert.cy);
    m_bMaximized = FALSE;
    m_bMinimized = TRUE;
    // The along extent drops to the frame, gripper and buttons. With m_bMinimized set, GetMinAlong
    // reports that same extent from now on.
    AlongExtent(IsHorzDocked()) = GetMinExt();
}

void CSizeControlBar::Normalize()
{
    // A bar in the normal state is left alone, so m_szNormal is read only after Maximize or
    // Minimize stored it.
    if (!m_bMaximized && !m_bMinimized)
        return;
    m_bMaximized = FALSE;
    m_bMinimized = FALSE;
    m_szHorz.cx = m_szNormal.cx;
    m_szVert.cy = m_szNormal.cy;
}

void CSizeControlBar::Maximize(CSizeControlBar* pBar)
{
    if (pBar == nullptr || pBar->IsFloating())
        return;
    const BOOL bHorz = pBar->IsHorzDocked();
    CRect rcDock;
    pBar->m_pDockBar->GetClientRect(&rcDock);
    // The maximised length is the row's room for sizing bars, less each other sizing bar's
    // minimised extent and overlap. Room 402 and one other bar minimising to 30 give 402 - 28 =
    // 374.
    int nExt = pBar->GetRowRoomForSizingBars(bHorz ? rcDock.Width() : rcDock.Height(), bHorz);
    for (CSizeControlBar* pOther : pBar->GetRowSizingBars())
    {
        if (pOther == pBar)
            continue;
        pOther->Minimize();
        nExt -= pOther->GetMinExt() - kOverlap;
    }
    pBar->Maximize(nExt);
    // Asks the frame to lay its bars out again with the new extents.
    pBar->CalcSizeBarLayout();
}

void CSizeControlBar::Normalize(CSizeControlBar* pBar)
{
    // Every visible listed bar returns to normal, not only pBar's row. pBar only chooses whose
    // frame is laid out again; null normalises without a relayout.
    for (INT_PTR i = 0; i < BarList().GetSize(); ++i)
    {
        CSizeControlBar* pEach = GetDockedControlBar(static_cast<int>(i));
        if (pEach != nullptr && pEach->IsVisible())
            pEach->Normalize();
    }
    if (pBar != nullptr)
        pBar->CalcSizeBarLayout();
}

void CSizeControlBar::CalcSizeBarLayout()
{
    // Without a docking frame no layout is done.
    if (CFrameWnd* pFrame = GetDockingFrame())
        pFrame->RecalcLayout();
}

// ---------------------------------------------------------------- the child

void CSizeControlBar::SetChild(CWnd* pWnd)
{
    m_pChild = pWnd;
    // The child is placed now only if its window exists. Otherwise OnSize places it when the bar
    // is next sized.
    if (m_pChild != nullptr && m_pChild->m_hWnd != nullptr)
    {
        CRect rect;
        GetChildRect(rect);
        m_pChild->MoveWindow(&rect);
    }
}

void CSizeControlBar::GetChildRect(CRect& rect)
{
    // The child fills the whole client area; the frame around it is non-client, cut off in
    // OnNcCalcSize.
    GetClientRect(&rect);
}

void CSizeControlBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    // IsWindow skips a child whose window is gone while m_pChild still points at it.
    if (m_pChild != nullptr && ::IsWindow(m_pChild->m_hWnd))
    {
        CRect rect;
        GetChildRect(rect);
        m_pChild->MoveWindow(&rect);
    }
}

// ---------------------------------------------------------------- the frame around the child

DWORD CSizeControlBar::CalcEdges() const
{
    // No edges (0) unless the bar sits in a non-floating dock bar on one of the four sides. The
    // side gives the edge facing inwards: a top-docked bar offers its bottom edge.
    if (m_pDockBar == nullptr || m_pDockBar->m_bFloating)
        return 0;
    DWORD dwEdges = kEdgesOffered;
    switch (m_pDockBar->GetDlgCtrlID())
    {
    case AFX_IDW_DOCKBAR_TOP:
        dwEdges |= kEdgeBottom;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        dwEdges |= kEdgeTop;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        dwEdges |= kEdgeRight;
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        dwEdges |= kEdgeLeft;
        break;
    default:
        return 0;
    }
    // Inner edges lie between neighbours. Each sizing bar but the row's first gets a leading edge,
    // and each but the last a trailing one. The middle of three in a top row offers bottom, left
    // and right.
    const BOOL bHorz = (m_pDockBar->m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    const auto bars = GetRowSizingBars();
    if (!bars.empty() && bars.front() != this)
        dwEdges |= bHorz ? kEdgeLeft : kEdgeTop;
    if (!bars.empty() && bars.back() != this)
        dwEdges |= bHorz ? kEdgeRight : kEdgeBottom;
    return dwEdges;
}

CRect CSizeControlBar::GetEdgeRect(DWORD dwEdge) const
{
    CRect rect;
    GetWindowRect(&rect);
    // The window rectangle is moved to (0,0), so the strip is in window coordinates. Any flag
    // other than left, right or top gives the bottom strip, m_cxEdge thick.
    rect.OffsetRect(-rect.left, -rect.top);
    switch (dwEdge)
    {
    case kEdgeLeft:
        rect.right = rect.left + m_cxEdge;
        break;
    case kEdgeRight:
        rect.left = rect.right - m_cxEdge;
        break;
    case kEdgeTop:
        rect.bottom = rect.top + m_cxEdge;
        break;
    default:
        rect.top = rect.bottom - m_cxEdge;
        break;
    }
    return rect;
}

void CSizeControlBar::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    // The dock ID and the edges are cached here on every frame calculation. IsFloating, OnNcPaint
    // and OnNcHitTest read these cached values.
    m_nDockBarID =
        m_pDockBar != nullptr && !m_pDockBar->m_bFloating ? m_pDockBar->GetDlgCtrlID() : 0;
    m_dwEdges = CalcEdges();
    if (IsFloating())
    {
        CControlBar::OnNcCalcSize(bCalcValidRects, lpncsp);
        return;
    }
    CRect rect(lpncsp->rgrc[0]);
    const CRect rcWindow = rect;
    // The proposed rectangle shrinks by the inset, the gripper strip on the leading side and each
    // offered edge. The clamps below stop a too-small window from giving an inside-out client
    // rectangle.
    rect.DeflateRect(kInset, kInset);
    if (HasGripperStrip())
        (IsHorzDocked() ? rect.left : rect.top) += kGripperRoom;
    rect.left += (m_dwEdges & kEdgeLeft) ? m_cxEdge : 0;
    rect.right -= (m_dwEdges & kEdgeRight) ? m_cxEdge : 0;
    rect.top += (m_dwEdges & kEdgeTop) ? m_cxEdge : 0;
    rect.bottom -= (m_dwEdges & kEdgeBottom) ? m_cxEdge : 0;
    rect.right = std::max(rect.left, rect.right);
    rect.bottom = std::max(rect.top, rect.bottom);
    lpncsp->rgrc[0] = rect;
    // Buttons are kept in window coordinates, as OnNcHitTest and the painting use them.
    rect.OffsetRect(-rcWindow.left, -rcWindow.top);
    LayoutButtons(rect);
}

void CSizeControlBar::LayoutButtons(const CRect& rcClient)
{
    // Both rectangles are emptied first, so with the buttons hidden no point hits either.
    m_biHide.rect.SetRectEmpty();
    m_biMax.rect.SetRectEmpty();
    if (!m_bShowButtons)
        return;
    if (IsHorzDocked())
    {
        // The strip stands left of the child: the buttons at its top.
        const int x = rcClient.left - kGripperRoom;
        m_biHide.rect.SetRect(x, rcClient.top, x + kButtonSize, rcClient.top + kButtonSize);
        // The close button m_biHide sits at the corner, and m_biMax sits next to it: below it in a
        // horizontal row, to its left in a vertical one.
        m_biMax.rect = m_biHide.rect;
        m_biMax.rect.OffsetRect(0, kButtonSize);
    }
    else
    {
        // The strip lies over the child: the buttons at its right end.
        const int y = rcClient.top - kGripperRoom;
        m_biHide.rect.SetRect(rcClient.right - kButtonSize, y, rcClient.right, y + kButtonSize);
        m_biMax.rect = m_biHide.rect;
        m_biMax.rect.OffsetRect(-kButtonSize, 0);
    }
}

void CSizeControlBar::OnNcPaint()
{
    if (IsFloating())
    {
        CControlBar::OnNcPaint();
        return;
    }
    CWindowDC dc(this);
    // Paints in window coordinates: erase, then each offered edge as a raised 3D rectangle, then
    // the gripper and the buttons.
    EraseNonClient(&dc);
    CRect rcWindow;
    CRect rcClient;
    GetWindowAndClientRects(rcWindow, rcClient);
    for (const EdgeHit& edge : kEdgeHits)
    {
        if (m_dwEdges & edge.dwEdge)
            dc.Draw3dRect(GetEdgeRect(edge.dwEdge), m_clrBtnHilight, m_clrBtnShadow);
    }
    NcPaintGripper(&dc, rcClient);
}

void CSizeControlBar::NcPaintGripper(CDC* pDC, CRect rcClient)
{
    if (!HasGripperStrip())
        return;
    if (m_bShowGripper)
    {
        // Two raised lines along the strip, short of the buttons.
        const int nButtons = m_bShowButtons ? 2 * kButtonSize + 2 : 0;
        // Each of the two lines is 3 pixels wide, at 3 and 6 pixels into the strip. With buttons
        // shown, the lines start 26 pixels along, past both buttons.
        for (int nLine = 0; nLine < 2; ++nLine)
        {
            if (IsHorzDocked())
            {
                const int x = rcClient.left - kGripperRoom + 3 + 3 * nLine;
                pDC->Draw3dRect(x, rcClient.top + nButtons, 3, rcClient.Height() - nButtons,
                                m_clrBtnHilight, m_clrBtnShadow);
            }
            else
            {
                const int y = rcClient.top - kGripperRoom + 3 + 3 * nLine;
                pDC->Draw3dRect(rcClient.left, y, rcClient.Width() - nButtons, 3, m_clrBtnHilight,
                                m_clrBtnShadow);
            }
        }
    }
    if (m_bShowButtons)
    {
        DrawButton(pDC, m_biHide);
        DrawButton(pDC, m_biMax);
    }
}

void CSizeControlBar::DrawButton(CDC* pDC, const CaptionButton& button) const
{
    // Pushed draws sunken, with the shadow at top left; raised draws raised. A button in neither
    // state gets no border, only its glyph.
    if (button.bPushed)
        pDC->Draw3dRect(button.rect, m_clrBtnShadow, m_clrBtnHilight);
    else if (button.bRaised)
        pDC->Draw3dRect(button.rect, m_clrBtnHilight, m_clrBtnShadow);
    // The glyph's box: 6 points at the screen's resolution, one pixel
    // lower and to the right while pressed.
    const int nGlyph = ::MulDiv(kGlyphPoints, pDC->GetDeviceCaps(LOGPIXELSY), 72);
    CRect rcGlyph(
        CPoint(button.rect.CenterPoint().x - nGlyph / 2, button.rect.CenterPoint().y - nGlyph / 2),
        CSize(nGlyph, nGlyph));
    if (button.bPushed)
        rcGlyph.OffsetRect(1, 1);
    // "r" is the cross of closing; the second button shows whether it
    // maximises the bar or brings its row back.
    const UINT nGlyphKind = button.chGlyph == 'r' ? DFCS_CAPTIONCLOSE
                            : m_bMaximized        ? DFCS_CAPTIONRESTORE
                                                  : DFCS_CAPTIONMAX;
    GdiDrawFrameGlyph(pDC->m_hDC, &rcGlyph, DFC_CAPTION, nGlyphKind, ::GetSysColor(COLOR_BTNTEXT));
}

UINT CSizeControlBar::OnNcHitTest(CPoint point)
{
    // Floating bars keep the base class's hit test.
    if (IsFloating())
        return CControlBar::OnNcHitTest(point);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // Outside the window is HTNOWHERE. Inside, edges win over buttons, and everything else counts
    // as client.
    if (!rcWindow.PtInRect(point))
        return HTNOWHERE;
    const CPoint ptWindow(point.x - rcWindow.left, point.y - rcWindow.top);
    for (const EdgeHit& edge : kEdgeHits)
    {
        if ((m_dwEdges & edge.dwEdge) && GetEdgeRect(edge.dwEdge).PtInRect(ptWindow))
            return edge.nHitTest;
    }
    // An empty button rectangle contains no point, so hidden buttons never hit.
    for (const CaptionButton* pButton : {&m_biHide, &m_biMax})
    {
        if (pButton->rect.PtInRect(ptWindow))
            return pButton->nHitTest;
    }
    return HTCLIENT;
}

// ---------------------------------------------------------------- the buttons

void CSizeControlBar::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    // During a drag, or while floating, presses get default handling.
    if (m_bTracking || IsFloating())
    {
        Default();
        return;
    }
    // Any sizing code from HTLEFT to HTBOTTOMRIGHT starts a drag. OnNcHitTest itself returns only
    // the four side codes.
    if (nHitTest >= HTLEFT && nHitTest <= HTBOTTOMRIGHT)
    {
        StartTracking(nHitTest, point);
        return;
    }
    // The buttons act when the button goes up over them.
    if (nHitTest == HTCLOSE || nHitTest == HTMINBUTTON)
        return;
    Default();
}

void CSizeControlBar::OnNcLButtonUp(UINT nHitTest, CPoint point)
{
    // Closing hides the bar through its frame at once, with no delayed layout.
    if (nHitTest == HTCLOSE)
    {
        if (CFrameWnd* pFrame = GetDockingFrame())
            pFrame->ShowControlBar(this, FALSE, FALSE);
        return;
    }
    if (nHitTest == HTMINBUTTON)
    {
        // The second button toggles. On a maximised bar it normalises every visible bar; otherwise
        // it maximises this bar in its row.
        if (m_bMaximized)
            Normalize(this);
        else
            Maximize(this);
        return;
    }
    CControlBar::OnNcLButtonUp(nHitTest, point);
}

void CSizeControlBar::OnNcLButtonDblClk(UINT nHitTest, CPoint point)
{
    // A quick second press on a button or an edge is one more press.
    if (nHitTest == HTCLOSE || nHitTest == HTMINBUTTON ||
        (nHitTest >= HTLEFT && nHitTest <= HTBOTTOMRIGHT))
    {
        OnNcLButtonDown(nHitTest, point);
        return;
    }
    Default();
}

void CSizeControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    // Runs on the idle command-UI update and polls the cursor and the left mouse button to light
    // the buttons.
    if (!m_bShowButtons || IsFloating())
        return;
    CPoint point;
    ::GetCursorPos(&point);
    // Hit-tests only when this bar's own window is under the cursor, so a child window over it
    // gives HTNOWHERE.
    const UINT nHit = ::WindowFromPoint(point) == m_hWnd ? OnNcHitTest(point) : HTNOWHERE;
    const BOOL bDown = ::GetKeyState(VK_LBUTTON) < 0;
    bool bChanged = false;
    for (CaptionButton* pButton : {&m_biHide, &m_biMax})
    {
        const BOOL bOver = nHit == pButton->nHitTest;
        const BOOL bPushed = bOver && bDown;
        const BOOL bRaised = bOver && !bDown;
        // Repaints only when some button changed state, so idle updates do not keep redrawing the
        // frame.
        bChanged = bChanged || bPushed != pButton->bPushed || bRaised != pButton->bRaised;
        pButton->bPushed = bPushed;
        pButton->bRaised = bRaised;
    }
    if (bChanged)
        SendMessage(WM_NCPAINT);
}

// ---------------------------------------------------------------- dragging an edge

CSizeControlBar* CSizeControlBar::GetTrackNeighbour() const
{
    // The neighbour on the dragged side: the previous sizing bar for HTLEFT or HTTOP, the next for
    // the others. It is null at the row's end or when this bar is in no row.
    const auto bars = GetRowSizingBars();
    const auto it = std::find(bars.begin(), bars.end(), this);
    if (it == bars.end())
        return nullptr;
    if (m_htEdge == HTLEFT || m_htEdge == HTTOP)
        return it == bars.begin() ? nullptr : *(it - 1);
    return it + 1 == bars.end() ? nullptr : *(it + 1);
}

void CSizeControlBar::StartTracking(UINT nHitTest, CPoint point)
{
    // Must come first: IsSideTracking and GetTrackNeighbour below read m_htEdge.
    m_htEdge = nHitTest;
    const BOOL bHorz = IsHorzDocked();
    const BOOL bSide = IsSideTracking();
    // The start size and start point are kept because OnTrackUpdateSize measures each move from
    // the drag's start, not from the last move.
    m_szOld = bHorz ? m_szHorz : m_szVert;
    m_nTrackSize = bSide ? AlongExtent(bHorz) : AcrossExtent(bHorz);
    // The drag starts from the middle of the edge.
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    m_ptOld = point;
    // The start point moves to the middle of the edge on the drag axis, so the first move does not
    // jump by where the edge was grabbed. With a left edge at x=100 and m_cxEdge 4, m_ptOld.x is
    // 102.
    switch (nHitTest)
    {
    case HTLEFT:
        m_ptOld.x = rcWindow.left + m_cxEdge / 2;
        break;
    case HTRIGHT:
        m_ptOld.x = rcWindow.right - 1 - m_cxEdge / 2;
        break;
    case HTTOP:
        m_ptOld.y = rcWindow.top + m_cxEdge / 2;
        break;
    default:
        m_ptOld.y = rcWindow.bottom - 1 - m_cxEdge / 2;
        break;
    }

    // The lower bound is the largest minimum of any sizing bar in the row, along or across as the
    // drag goes.
    m_nTrackSizeMin = 0;
    for (CSizeControlBar* pBar : GetRowSizingBars())
        m_nTrackSizeMin =
            std::max(m_nTrackSizeMin, bSide ? pBar->GetMinAlong(bHorz) : pBar->GetMinAcross(bHorz));
    if (bSide)
    {
        CSizeControlBar* pNeighbour = GetTrackNeighbour();
        // A side drag with no neighbour on that side never starts: no capture is taken and
        // m_bTracking stays false.
        if (pNeighbour == nullptr)
            return;
        m_nNeighbourOld = pNeighbour->AlongExtent(bHorz);
        // The neighbour gives up at most what it has above its minimum. A neighbour of 200 with
        // minimum 50, beside this bar of 150, allows up to 300.
        m_nTrackSizeMax = m_nNeighbourOld + m_nTrackSize - pNeighbour->GetMinAlong(bHorz);
    }
    else
    {
        // Across the row, up to the room the frame's view has, less 4.
        CFrameWnd* pFrame = GetDockingFrame();
        if (pFrame == nullptr)
            return;
        CRect rcFree;
        pFrame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &rcFree);
        // The query gives the free rectangle of the frame's view after all bars. The bar may grow
        // across by that room less 4.
        m_nTrackSizeMax = m_nTrackSize + (bHorz ? rcFree.Height() : rcFree.Width()) - 4;
    }
    // If the minimum exceeds the maximum, the range shrinks to the minimum, so std::clamp always
    // gets lo <= hi.
    m_nTrackSizeMax = std::max(m_nTrackSizeMax, m_nTrackSizeMin);
    m_bTracking = TRUE;
    SetCapture();
    // In outline mode the tracker is drawn once here; each change later inverts it off and on
    // again.
    if (!m_bDragShowContent)
        OnTrackInvertTracker();
}

void CSizeControlBar::OnTrackUpdateSize(CPoint& point)
{
    const BOOL bAcrossX = m_htEdge == HTLEFT || m_htEdge == HTRIGHT;
    // The move is measured from the edge's middle at the start. Right edge at x=300 and cursor at
    // 310 gives +10; the same move on a left edge gives -10.
    int nDelta = bAcrossX ? point.x - m_ptOld.x : point.y - m_ptOld.y;
    // Left and top edges grow the bar when they move left or up.
    if (m_htEdge == HTLEFT || m_htEdge == HTTOP)
        nDelta = -nDelta;
    const BOOL bHorz = IsHorzDocked();
    const int nStart =
        IsSideTracking() ? (bHorz ? m_szOld.cx : m_szOld.cy) : (bHorz ? m_szOld.cy : m_szOld.cx);
    // Start size plus the move, clamped to the drag's bounds. An unchanged size does nothing.
    const int nSize = std::clamp(nStart + nDelta, m_nTrackSizeMin, m_nTrackSizeMax);
    if (nSize == m_nTrackSize)
        return;
    // Outline mode: invert the old tracker away, store the size, draw the new tracker. The size
    // reaches the bars only in StopTracking.
    if (!m_bDragShowContent)
        OnTrackInvertTracker();
    m_nTrackSize = nSize;
    if (!m_bDragShowContent)
    {
        OnTrackInvertTracker();
        return;
    }
    // Live mode: sizes are applied and the frame laid out on every change.
    ApplyTrackSize(nSize);
    CalcSizeBarLayout();
}

void CSizeControlBar::ApplyTrackSize(int nSize)
{
    const BOOL bHorz = IsHorzDocked();
    if (!IsSideTracking())
    {
        // A thickness change goes to the whole row through AlignControlBars.
        AcrossExtent(bHorz) = nSize;
        AlignControlBars();
        return;
    }
    // The neighbour gives or takes exactly what this bar gains, counted from both sizes at the
    // start. This bar going from 150 to 170 makes a 200 neighbour 180.
    const int nStart = bHorz ? m_szOld.cx : m_szOld.cy;
    AlongExtent(bHorz) = nSize;
    if (CSizeControlBar* pNeighbour = GetTrackNeighbour())
        pNeighbour->AlongExtent(bHorz) = m_nNeighbourOld - (nSize - nStart);
}

void CSizeControlBar::OnTrackInvertTracker()
{
    CFrameWnd* pFrame = GetDockingFrame();
    if (pFrame == nullptr)
        return;
    // The edge where the bar of the new size would end, in the frame's
    // window coordinates.
    CRect rect;
    GetWindowRect(&rect);
    // The tracker is an m_cxEdge-wide strip where the dragged edge would be, with the opposite
    // edge fixed. For HTRIGHT with size 150 and m_cxEdge 4, it spans left+146 to left+150.
    switch (m_htEdge)
    {
    case HTLEFT:
        rect.left = rect.right - m_nTrackSize;
        rect.right = rect.left + m_cxEdge;
        break;
    case HTRIGHT:
        rect.right = rect.left + m_nTrackSize;
        rect.left = rect.right - m_cxEdge;
        break;
    case HTTOP:
        rect.top = rect.bottom - m_nTrackSize;
        rect.bottom = rect.top + m_cxEdge;
        break;
    default:
        rect.bottom = rect.top + m_nTrackSize;
        rect.top = rect.bottom - m_cxEdge;
        break;
    }
    CRect rcFrame;
    pFrame->GetWindowRect(&rcFrame);
    // Moved into the frame's window coordinates, which InvertHalftone draws in through the frame's
    // window DC.
    rect.OffsetRect(-rcFrame.left, -rcFrame.top);
    InvertHalftone(pFrame, rect);
}

void CSizeControlBar::StopTracking()
{
    if (!m_bTracking)
        return;
    // Cleared before ReleaseCapture, so the WM_CAPTURECHANGED that follows finds no drag and does
    // not stop it twice.
    m_bTracking = FALSE;
    if (!m_bDragShowContent)
    {
        // Outline mode: the last tracker is erased, and only now is the size applied to the bars.
        OnTrackInvertTracker();
        ApplyTrackSize(m_nTrackSize);
    }
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    CalcSizeBarLayout();
}

void CSizeControlBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bTracking)
    {
        CControlBar::OnMouseMove(nFlags, point);
        return;
    }
    // Captured moves arrive in client coordinates; the drag works in screen coordinates, like
    // m_ptOld.
    ClientToScreen(&point);
    OnTrackUpdateSize(point);
}

void CSizeControlBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bTracking)
    {
        StopTracking();
        return;
    }
    CControlBar::OnLButtonUp(nFlags, point);
}

void CSizeControlBar::OnCaptureChanged(CWnd* pWnd)
{
    // Capture lost to another window ends the drag, keeping the size reached so far.
    if (m_bTracking && pWnd != this)
        StopTracking();
    CControlBar::OnCaptureChanged(pWnd);
}
