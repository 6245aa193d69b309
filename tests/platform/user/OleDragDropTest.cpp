// Drag and drop inside the process: the order of a target's calls, copy
// and move by the Ctrl key, Escape, drops that land nowhere, registration
// rules, dropped files and the OLE clipboard.
#include "UserTestSupport.h"

#include "../LeftButtonDropSource.h"

#include "OleDataStore.h"
#include "WinClipboard.h"
#include "WinDropFiles.h"
#include "WinGlobalMemory.h"
#include "WinOle.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// The top-level window spans screen x 100 to 800 and y 100 to 400, so the point (50, 600) used
// later lies outside it, and the three 200-wide children at client x 0, 250 and 500 all fit inside
// its 700-wide client area.
const RECT kTopRect{100, 100, 800, 400};

// Cuts the CF_TEXT bytes at their first NUL, or keeps them all if there is none; the six bytes
// stored for "cells" give "cells".
std::string TextOf(IDataObject* pDataObj)
{
    const std::vector<BYTE> bytes = GetDataObjectBytes(pDataObj, CF_TEXT);
    return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), BYTE(0)));
}

// Logs its calls; copies with Ctrl, moves without.
class RecordingTarget final : public IDropTarget
{
public:
    // The log is held by reference, so both targets append to one shared vector and a test sees
    // their calls interleaved in true order; the vector must outlive the target.
    explicit RecordingTarget(std::vector<std::string>& log, std::string name)
        : m_log(log), m_name(std::move(name))
    {
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override
    {
        *ppv = this;
        return S_OK;
    }
    // The count never frees the object, which lives as a fixture member; it exists so tests can
    // check that registration holds one reference and that revoking gives it back.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRefs; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_nRefs; }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD grfKeyState, POINTL,
                                        DWORD* pdwEffect) override
    {
        m_log.push_back(m_name + " enter");
        *pdwEffect = Answer(grfKeyState, *pdwEffect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD grfKeyState, POINTL, DWORD* pdwEffect) override
    {
        m_log.push_back(m_name + " over");
        *pdwEffect = Answer(grfKeyState, *pdwEffect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override
    {
        m_log.push_back(m_name + " leave");
        return S_OK;
    }
    // The drop point arrives in screen coordinates, which is why the test compares it with a point
    // from At.
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt,
                                   DWORD* pdwEffect) override
    {
        m_log.push_back(m_name + " drop " + TextOf(pDataObj));
        dropPoint = POINT{pt.x, pt.y};
        *pdwEffect = Answer(grfKeyState, *pdwEffect);
        return S_OK;
    }

    ULONG m_nRefs = 0;
    POINT dropPoint{};

private:
    // Picks copy when Ctrl is down and move otherwise, then masks the choice with the source's
    // allowed effects, so a choice the source forbids becomes DROPEFFECT_NONE; Ctrl with only
    // DROPEFFECT_MOVE allowed gives COPY & MOVE = 0.
    static DWORD Answer(DWORD grfKeyState, DWORD dwAllowed)
    {
        return ((grfKeyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE) & dwAllowed;
    }

    std::vector<std::string>& m_log;
    std::string m_name;
};

class OleDragDropTest : public UserTest
{
protected:
    void SetUp() override
    {
        // OLE must be initialised before RegisterDragDrop will accept a target.
        ASSERT_EQ(OleInitialize(nullptr), S_OK);
        m_hTop = CreateTopLevel(kTopRect);
        // The source is never registered, so while the pointer is over it no target answers; the
        // gaps of 50 between children make a move from one target to the next leave the first
        // before entering the second.
        m_hSource = CreateTestWindow(WS_CHILD | WS_VISIBLE, m_hTop, RECT{0, 0, 200, 200});
        m_hFirst = CreateTestWindow(WS_CHILD | WS_VISIBLE, m_hTop, RECT{250, 0, 450, 200});
        m_hSecond = CreateTestWindow(WS_CHILD | WS_VISIBLE, m_hTop, RECT{500, 0, 700, 200});
        ASSERT_EQ(RegisterDragDrop(m_hFirst, &m_first), S_OK);
        ASSERT_EQ(RegisterDragDrop(m_hSecond, &m_second), S_OK);
        // A left button press on the source starts the drag, and DoDragDrop runs its own loop
        // inside this handler until a drop or a cancel, so a test must queue its scripted input
        // before calling Drag.
        SetHandler(m_hSource,
                   [this](HWND, UINT nMsg, WPARAM, LPARAM) -> std::optional<LRESULT>
                   {
                       if (nMsg != WM_LBUTTONDOWN)
                           return std::nullopt;
                       COleDataStore* pData = COleDataStore::Create();
                       // The six bytes include the NUL after "cells".
                       pData->SetBytes(CF_TEXT, "cells", 6);
                       // m_dwAllowed is read here, at drag time, so a test may change it before
                       // each Drag; m_hr and m_dwEffect are written only once the drag ends.
                       m_hr = DoDragDrop(pData, &m_source, m_dwAllowed, &m_dwEffect);
                       pData->Release();
                       return 0;
                   });
        // Handles the creation messages now so that they do not run during a test's own pumping.
        m_harness.PumpPending();
    }
    void TearDown() override
    {
        // The registration test has already revoked m_hFirst, so this call may answer
        // DRAGDROP_E_NOTREGISTERED, and its result is ignored.
        RevokeDragDrop(m_hFirst);
        RevokeDragDrop(m_hSecond);
        OleUninitialize();
    }

    void Drag()
    {
        m_harness.MouseDown(enMouseButton::Left, At(m_hSource, 20, 20));
        m_harness.PumpPending();
    }
    // Turns client offset (x, y) in hWnd into a screen point, the form the harness's mouse input
    // and the target's drop point use.
    static POINT At(HWND hWnd, int x, int y) { return CUiHarness::ScreenPoint(hWnd, x, y); }

    HWND m_hTop = nullptr;
    HWND m_hSource = nullptr;
    HWND m_hFirst = nullptr;
    HWND m_hSecond = nullptr;
    // m_log is declared before the two targets, and members are initialised in declaration order,
    // so the reference each target takes points to a vector that already exists.
    std::vector<std::string> m_log;
    RecordingTarget m_first{m_log, "first"};
    RecordingTarget m_second{m_log, "second"};
    CLeftButtonDropSource m_source;
    DWORD m_dwAllowed = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    HRESULT m_hr = E_FAIL;
    // Starts non-zero, so an expected DROPEFFECT_NONE, which is 0, proves that DoDragDrop wrote
    // it.
    DWORD m_dwEffect = 0xFFFF;
};

TEST_F(OleDragDropTest, TargetsAreEnteredMovedOverLeftAndDroppedOnInOrder)
{
    // The first move stays over the source, then the pointer crosses each target twice, so each
    // target is entered once and moved over once.
    m_harness.Script()
        .MouseMove(At(m_hSource, 40, 20))
        .MouseMove(At(m_hFirst, 10, 10))
        .MouseMove(At(m_hFirst, 20, 10))
        .MouseMove(At(m_hSecond, 10, 10))
        .MouseMove(At(m_hSecond, 30, 40))
        .MouseUp(enMouseButton::Left, At(m_hSecond, 30, 40));
    Drag();
    EXPECT_EQ(m_log,
              (std::vector<std::string>{"first enter", "first over", "first leave", "second enter",
                                        "second over", "second drop cells"}));
    EXPECT_EQ(m_hr, DRAGDROP_S_DROP);
    EXPECT_EQ(m_dwEffect, DWORD(DROPEFFECT_MOVE));
    EXPECT_EQ(m_second.dropPoint.x, At(m_hSecond, 30, 40).x);
    // Over the source nothing is taken; then the targets take a move.
    ASSERT_FALSE(m_source.feedback.empty());
    EXPECT_EQ(m_source.feedback.front(), DWORD(DROPEFFECT_NONE));
    EXPECT_EQ(m_source.feedback.back(), DWORD(DROPEFFECT_MOVE));
    // The drag must give up mouse capture when it ends.
    EXPECT_EQ(GetCapture(), nullptr);
    // The target is still registered, so the registration's single reference is still held.
    EXPECT_EQ(m_first.m_nRefs, 1U);
}

TEST_F(OleDragDropTest, CtrlCopiesAndTheSourcesAllowedEffectsBound)
{
    struct Case
    {
        bool bCtrl;
        DWORD dwAllowed;
        DWORD dwExpected;
    };
    // Traced through Answer: no Ctrl with both effects allowed gives move, Ctrl gives copy, and a
    // choice the source does not allow gives none, in which case the target hears a leave instead
    // of a drop.
    const Case cases[] = {
        {false, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {true, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
        {false, DROPEFFECT_COPY, DROPEFFECT_NONE},
        {true, DROPEFFECT_MOVE, DROPEFFECT_NONE},
    };
    for (const Case& c : cases)
    {
        m_log.clear();
        m_dwAllowed = c.dwAllowed;
        // Ctrl goes down as a scripted step before the moves, so grfKeyState carries MK_CONTROL
        // through DragOver and Drop.
        if (c.bCtrl)
            m_harness.Script().Key(VK_CONTROL, true);
        m_harness.Script()
            .MouseMove(At(m_hFirst, 10, 10))
            .MouseUp(enMouseButton::Left, At(m_hFirst, 10, 10));
        // The release is queued after the button-up, so it is still waiting when the drag returns;
        // the loop below plays it, and the next case starts with Ctrl up.
        if (c.bCtrl)
            m_harness.Script().Key(VK_CONTROL, false);
        Drag();
        while (m_harness.Script().PlayNext())
        {
        }
        m_harness.PumpPending();
        EXPECT_EQ(m_dwEffect, c.dwExpected) << c.bCtrl << " " << c.dwAllowed;
        const bool bDropped = c.dwExpected != DROPEFFECT_NONE;
        EXPECT_EQ(m_log.back(), bDropped ? "first drop cells" : "first leave");
    }
}

TEST_F(OleDragDropTest, EscapeGivesTheDragUpAndATargetHearsTheLeave)
{
    m_harness.Script().MouseMove(At(m_hFirst, 10, 10)).KeyPress(VK_ESCAPE);
    Drag();
    EXPECT_EQ(m_hr, DRAGDROP_S_CANCEL);
    EXPECT_EQ(m_dwEffect, DWORD(DROPEFFECT_NONE));
    EXPECT_EQ(m_log, (std::vector<std::string>{"first enter", "first leave"}));
    EXPECT_EQ(GetCapture(), nullptr);
    // The cancel came while the button was still down and no scripted release followed, so the
    // button is let go here.
    m_harness.MouseUp(enMouseButton::Left, At(m_hFirst, 10, 10));
    m_harness.PumpPending();
}

TEST_F(OleDragDropTest, ADropWhereNoWindowTakesItCarriesNothingOut)
{
    // The last move goes from the first target to a point below the top-level window, so the first
    // target hears a leave and nobody is there to take the drop.
    m_harness.Script()
        .MouseMove(At(m_hFirst, 10, 10))
        .MouseMove(POINT{50, 600})
        .MouseUp(enMouseButton::Left, POINT{50, 600});
    Drag();
    // The drag still ends as a drop, but with no target the effect carried back is none.
    EXPECT_EQ(m_hr, DRAGDROP_S_DROP);
    EXPECT_EQ(m_dwEffect, DWORD(DROPEFFECT_NONE));
    EXPECT_EQ(m_log, (std::vector<std::string>{"first enter", "first leave"}));
}

TEST_F(OleDragDropTest, RegistrationNeedsOleAWindowAndOneTargetAWindow)
{
    RecordingTarget other(m_log, "other");
    EXPECT_EQ(RegisterDragDrop(m_hFirst, &other), DRAGDROP_E_ALREADYREGISTERED);
    // A handle value that names no window is rejected.
    EXPECT_EQ(RegisterDragDrop(reinterpret_cast<HWND>(0x4ffffff0), &other), DRAGDROP_E_INVALIDHWND);
    EXPECT_EQ(RegisterDragDrop(m_hSource, nullptr), E_INVALIDARG);
    EXPECT_EQ(RevokeDragDrop(m_hSource), DRAGDROP_E_NOTREGISTERED);
    // Without OLE, registration fails with E_OUTOFMEMORY; OLE is initialised again at once so that
    // TearDown's OleUninitialize stays balanced with SetUp's OleInitialize.
    OleUninitialize();
    EXPECT_EQ(RegisterDragDrop(m_hSource, &other), E_OUTOFMEMORY);
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    EXPECT_EQ(RevokeDragDrop(m_hFirst), S_OK);
    // Revoking released the one reference that registration took.
    EXPECT_EQ(m_first.m_nRefs, 0U);
    EXPECT_EQ(RevokeDragDrop(m_hFirst), DRAGDROP_E_NOTREGISTERED);
}

TEST_F(OleDragDropTest, FilesDropOnAWindowThatAcceptsThemAsWmDropFiles)
{
    const HWND hFiles = CreateTestWindow(WS_CHILD | WS_VISIBLE, m_hTop, RECT{0, 220, 200, 290});
    // The drop lands on hInner, but WM_DROPFILES goes to hFiles, its parent, the window that was
    // set to accept files.
    const HWND hInner = CreateTestWindow(WS_CHILD | WS_VISIBLE, hFiles, RECT{10, 10, 60, 60});
    std::vector<std::string> dropped;
    POINT ptDrop{};
    SetHandler(hFiles,
               [&](HWND, UINT nMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT>
               {
                   if (nMsg != WM_DROPFILES)
                       return std::nullopt;
                   const auto hDrop = reinterpret_cast<HDROP>(wParam);
                   // An index of 0xFFFFFFFF asks for the number of paths in the drop instead of
                   // one path.
                   const UINT nCount = DragQueryFileA(hDrop, 0xFFFFFFFF, nullptr, 0);
                   for (UINT i = 0; i < nCount; ++i)
                   {
                       char path[MAX_PATH] = "";
                       DragQueryFileA(hDrop, i, path, MAX_PATH);
                       dropped.emplace_back(path);
                   }
                   DragQueryPoint(hDrop, &ptDrop);
                   // The handler frees the drop block once it has read it.
                   DragFinish(hDrop);
                   return 0;
               });
    const std::vector<std::string> paths{"/tmp/a b/one.dcm", "/tmp/\xc3\xa9t\xc3\xa9/two.dcm"};
    // Not accepting files yet: nobody takes them.
    EXPECT_EQ(DropFilesAt(At(hInner, 5, 5), paths), DWORD(DROPEFFECT_NONE));
    DragAcceptFiles(hFiles, TRUE);
    EXPECT_EQ(DropFilesAt(At(hInner, 5, 5), paths), DWORD(DROPEFFECT_COPY));
    // WM_DROPFILES is posted, not sent, so the handler has not run until the pump below.
    EXPECT_TRUE(dropped.empty()); // posted
    m_harness.PumpPending();
    EXPECT_EQ(dropped, paths);
    // The point is in hFiles' client coordinates: hInner sits at (10, 10) in hFiles, and (5, 5)
    // inside it makes (15, 15).
    EXPECT_EQ(ptDrop.x, 15);
    EXPECT_EQ(ptDrop.y, 15);
}

TEST_F(OleDragDropTest, DragQueryFileCountsMeasuresAndCutsToTheBuffer)
{
    const HDROP hDrop = CreateDropFiles({"/data/first.dcm", "/x"}, POINT{3, 4});
    struct Case
    {
        UINT iFile;
        bool bBuffer;
        UINT cch;
        UINT nExpected;
        const char* pszExpected;
    };
    // "/data/first.dcm" has 15 characters: a null buffer gives that length, a 6-character buffer
    // holds 5 of them and a NUL, an index past the two paths gives 0, and a zero-length buffer
    // gives 0.
    const Case cases[] = {
        {0xFFFFFFFF, false, 0, 2, nullptr},
        {0, false, 0, 15, nullptr},
        {0, true, 260, 15, "/data/first.dcm"},
        {0, true, 6, 5, "/data"},
        {1, true, 260, 2, "/x"},
        {2, true, 260, 0, nullptr},
        {0, true, 0, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        // Reset on every case, because the cases that expect no path leave the buffer unchecked.
        char buffer[260] = "unchanged";
        EXPECT_EQ(DragQueryFileA(hDrop, c.iFile, c.bBuffer ? buffer : nullptr, c.cch), c.nExpected)
            << c.iFile << " " << c.cch;
        if (c.pszExpected != nullptr)
        {
            EXPECT_STREQ(buffer, c.pszExpected);
        }
    }
    POINT pt{};
    EXPECT_TRUE(DragQueryPoint(hDrop, &pt));
    EXPECT_EQ(pt.x, 3);
    DragFinish(hDrop);
}

TEST_F(OleDragDropTest, ABlockWhosePathsRunOffItsEndGivesWhatIsSound)
{
    // The block has only four bytes after its header, too few for the two paths placed there.
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, sizeof(DROPFILES) + 4);
    auto* pBlock = static_cast<BYTE*>(GlobalLock(hBlock));
    // The fields are the offset of the path list, the drop point, the non-client flag and the
    // wide-character flag; FALSE in the last means narrow paths.
    const DROPFILES header{sizeof(DROPFILES), {0, 0}, FALSE, FALSE};
    std::memcpy(pBlock, &header, sizeof(header));
    // Only four bytes are copied, '/', 'a', NUL and '/', so the second path runs into the end of
    // the block without a NUL, and only "/a" is read back.
    std::memcpy(pBlock + sizeof(DROPFILES), "/a\0/b", 4); // the second has no end
    GlobalUnlock(hBlock);
    const auto hDrop = reinterpret_cast<HDROP>(hBlock);
    EXPECT_EQ(GetDropFilesPaths(hDrop), std::vector<std::string>{"/a"});
    DROPFILES bad = header;
    // The list offset now points far past the end of the small block, and the count that comes
    // back is 0.
    bad.pFiles = 4096;
    std::memcpy(GlobalLock(hBlock), &bad, sizeof(bad));
    GlobalUnlock(hBlock);
    EXPECT_EQ(DragQueryFileA(hDrop, 0xFFFFFFFF, nullptr, 0), 0U);
    DragFinish(hDrop);
}

// A drop of many paths, and the copy of its bytes a window is posted, read
// back path by path: the count, every path whole, and a buffer too small
// for one cut with its NUL.
TEST_F(OleDragDropTest, ManyDroppedPathsReadBackWholeAndInOrder)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 5000; ++i)
        paths.push_back("/scans/study " + std::to_string(i % 7) + "/" + std::string(i % 13, 'x') +
                        std::to_string(i) + ".dcm");
    // An empty path ends the list: what follows it is no path of the drop.
    std::vector<std::string> given = paths;
    // The empty path stops the list, so the count stays at 5000 and the path after it is never
    // read.
    given.insert(given.end(), {"", "/after/the/end.dcm"});
    const HDROP hMade = CreateDropFiles(given, POINT{0, 0});
    // The copy has the same size and bytes as the made block, and both handles must read back the
    // same paths.
    const HGLOBAL hCopy = GlobalAlloc(GMEM_MOVEABLE, GlobalSize(reinterpret_cast<HGLOBAL>(hMade)));
    std::memcpy(GlobalLock(hCopy), GlobalLock(reinterpret_cast<HGLOBAL>(hMade)), GlobalSize(hCopy));
    GlobalUnlock(hCopy);
    GlobalUnlock(reinterpret_cast<HGLOBAL>(hMade));
    for (const HDROP hDrop : {hMade, reinterpret_cast<HDROP>(hCopy)})
    {
        ASSERT_EQ(DragQueryFileA(hDrop, 0xFFFFFFFF, nullptr, 0), paths.size());
        std::vector<std::string> read;
        for (UINT i = 0; i < paths.size(); ++i)
        {
            // The first call, with a null buffer, gives the length; the buffer is one longer for
            // the NUL, and the second call returns that same length.
            std::string path(DragQueryFileA(hDrop, i, nullptr, 0) + 1, '\0');
            EXPECT_EQ(DragQueryFileA(hDrop, i, path.data(), UINT(path.size())), path.size() - 1);
            read.push_back(path.c_str());
        }
        EXPECT_EQ(read, paths);
        EXPECT_EQ(GetDropFilesPaths(hDrop), paths);
        // The last path, for i = 4999, is "/scans/study 1/xxxxxxx4999.dcm"; an eight-byte buffer
        // keeps its first 7 characters and a NUL, and the call returns 7.
        const UINT nLast = UINT(paths.size() - 1);
        char szCut[8] = "";
        EXPECT_EQ(DragQueryFileA(hDrop, nLast, szCut, sizeof(szCut)), 7U);
        EXPECT_EQ(std::string(szCut), paths.back().substr(0, 7));
        EXPECT_EQ(DragQueryFileA(hDrop, nLast + 1, szCut, sizeof(szCut)), 0U);
        EXPECT_EQ(DragQueryFileA(hDrop, 0, szCut, 0), 0U);
        // Each handle is a separate block, so each is freed here.
        DragFinish(hDrop);
    }
}

// Whatever a block made for a drop comes to hold after its list, a path
// read from it lies within the list (a path, or the end of one, as long as
// answered) and nothing is read outside the block.
TEST_F(OleDragDropTest, ABlockSpoiledAfterItsListGivesOnlyWhatItsListHolds)
{
    const std::vector<std::string> paths{"/a/first.dcm", "/b/second.dcm"};
    const HDROP hDrop = CreateDropFiles(paths, POINT{0, 0});
    const auto hBlock = reinterpret_cast<HGLOBAL>(hDrop);
    const SIZE_T nSize = GlobalSize(hBlock);
    auto* pBlock = static_cast<BYTE*>(GlobalLock(hBlock));
    const std::vector<BYTE> made(pBlock, pBlock + nSize);
    // The list ends after 12 + 13 path bytes, one NUL for each path and the NUL that ends the
    // list, which is 28 bytes after the header.
    const SIZE_T nListEnd = sizeof(DROPFILES) + paths[0].size() + paths[1].size() + 3;
    // At least eight bytes must lie after the list, because some spoils are aimed at the block's
    // last eight bytes.
    ASSERT_GT(nSize, nListEnd + 8);
    const auto fill = [&](SIZE_T nFrom, SIZE_T nTo, BYTE value)
    { std::memset(pBlock + nFrom, value, nTo - nFrom); };
    const std::pair<const char*, std::function<void()>> spoils[] = {
        {"every byte after the list set", [&] { fill(nListEnd, nSize, 0xFF); }},
        {"the bytes before the last eight set", [&] { fill(nListEnd, nSize - 8, 0xFF); }},
        {"the bytes before the last eight cleared", [&] { fill(nListEnd, nSize - 8, 0); }},
        {"the bytes before the last eight set to 1", [&] { fill(nListEnd, nSize - 8, 1); }},
        {"the last eight but one set", [&] { fill(nSize - 8, nSize - 4, 0xFF); }},
        {"the list's ends overwritten", [&] { fill(sizeof(DROPFILES), nListEnd, 'y'); }},
    };
    for (const auto& [pszName, spoil] : spoils)
    {
        // The made bytes are restored first, so each spoil works on a fresh copy and the spoils
        // never add up.
        std::memcpy(pBlock, made.data(), nSize);
        spoil();
        const UINT nCount = DragQueryFileA(hDrop, 0xFFFFFFFF, nullptr, 0);
        EXPECT_LE(nCount, paths.size()) << pszName;
        // Indices 2 and 3 lie past the list and should give an empty string, which counts as in
        // the list because every path ends with the empty string.
        for (UINT i = 0; i < 4; ++i)
        {
            char szPath[64] = "";
            const UINT nLength = DragQueryFileA(hDrop, i, szPath, sizeof(szPath));
            EXPECT_EQ(std::strlen(szPath), nLength) << pszName;
            const std::string read = szPath;
            const bool bInList =
                std::any_of(paths.begin(), paths.end(),
                            [&read](const std::string& path)
                            { return path.size() >= read.size() && path.ends_with(read); });
            EXPECT_TRUE(bInList) << pszName << ": " << read;
        }
    }
    // The block stays locked through every spoil, since they write through pBlock, and is unlocked
    // before DragFinish frees it.
    GlobalUnlock(hBlock);
    DragFinish(hDrop);
}

TEST_F(OleDragDropTest, TheOleClipboardRendersAtOnceAndReadsTheClipboardBack)
{
    COleDataStore* pData = COleDataStore::Create();
    pData->SetBytes(CF_TEXT, "a\tb", 4);
    ASSERT_EQ(OleSetClipboard(pData), S_OK);
    EXPECT_EQ(OleIsCurrentClipboard(pData), S_OK);
    // Setting the clipboard renders the text at once, so releasing the store here does not keep
    // the data from the plain clipboard below.
    pData->Release();
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT))), "a\tb");
    GlobalUnlock(GetClipboardData(CF_TEXT));
    CloseClipboard();

    IDataObject* pRead = nullptr;
    ASSERT_EQ(OleGetClipboard(&pRead), S_OK);
    EXPECT_EQ(TextOf(pRead), "a\tb");
    // Only the one format set on the store is listed, and asking for CF_DIB fails with
    // DV_E_FORMATETC.
    EXPECT_EQ(GetDataObjectFormats(pRead), std::vector<CLIPFORMAT>{CF_TEXT});
    FORMATETC dib{CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(pRead->QueryGetData(&dib), DV_E_FORMATETC);

    // Another writer: the object set before is no longer the clipboard's,
    // and the reader sees the new contents.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Three bytes hold "xy" and its NUL.
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, 3);
    std::memcpy(GlobalLock(hText), "xy", 3);
    GlobalUnlock(hText);
    SetClipboardData(CF_TEXT, hText);
    CloseClipboard();
    EXPECT_EQ(OleIsCurrentClipboard(pData), S_FALSE);
    // The object from OleGetClipboard reads the clipboard as it is now, not as it was when the
    // object was obtained, so it sees the new text.
    EXPECT_EQ(TextOf(pRead), "xy");
    pRead->Release();
}
} // namespace

namespace
{
TEST(UriListTest, LocalFileUrisBecomePathsAndTheRestIsLeftOut)
{
    struct Case
    {
        const char* pszList;
        std::vector<std::string> expected;
    };
    // Traced: %20 becomes a space, the scheme may be in capitals, a localhost host and the
    // single-slash "file:/" form are taken, comment lines, other schemes and other hosts are left
    // out, a bad escape stays as written, and a %00 escape or a relative path drops the entry;
    // lines may end in CRLF or LF.
    const Case cases[] = {
        {"file:///a%20b/c.dcm\r\n", {"/a b/c.dcm"}},
        {"FILE://localhost/x\nfile:/y\n", {"/x", "/y"}},
        {"# comment\r\nhttp://host/z\r\nfile://other/z\r\nfile:///ok\r\n", {"/ok"}},
        {"file:///bad%G1escape%4", {"/bad%G1escape%4"}},
        {"file:///cut%00short\r\nfile:relative\r\n", {}},
        {"file:///%C3%A9t%C3%A9", {"/\xC3\xA9t\xC3\xA9"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathsOfUriList(c.pszList), c.expected) << c.pszList;
}

TEST(UriListTest, PathsGoOutEscapedAndComeBackTheSame)
{
    const std::vector<std::string> paths{"/tmp/two words#1.dcm", "/\xC3\xA9/100%.txt"};
    const std::string list = UriListOfPaths(paths);
    // A space is written as %20, '#' as %23 and '%' as %25, non-ASCII bytes go out as escapes, and
    // each line ends in CRLF.
    EXPECT_EQ(list, "file:///tmp/two%20words%231.dcm\r\nfile:///%C3%A9/100%25.txt\r\n");
    EXPECT_EQ(PathsOfUriList(list), paths);
}
} // namespace
