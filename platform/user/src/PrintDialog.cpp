// PrintDlgA: the hook's answer or the dialog's choice, returned as a
// DEVNAMES block and a printer DC.
#include "WinPrintDialog.h"

#include "CommonDialogError.h"
#include "ModalAnswers.h"
#include "WinDialog.h"
#include "WinFileDialog.h"
#include "WinMessageQueue.h"
#include "WinWindow.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace
{
// Holds a choice set through SetPrintDialogChoice until the next AskChoice answered by
// AskModalAnswer takes it, and clears it whatever that answer is.
std::optional<PrintDialogChoice> gPendingChoice;

// The path offered for a document printed to a file.
constexpr const char* kDefaultOutput = "Document.pdf";

// Labels use the id 0xFFFF because no code looks them up. Only the combo box, the two edits and
// the two buttons are read or answered by their ids.
const DialogItemTemplate kPrintItems[] = {
    {"Static", "&Printer:", 0xFFFF, WS_CHILD | WS_VISIBLE, 0, 7, 9, 40, 10},
    {"ComboBox", "", PD_IDC_DESTINATION,
     WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 50, 7, 170, 80},
    {"Static", "&File:", 0xFFFF, WS_CHILD | WS_VISIBLE, 0, 7, 27, 40, 10},
    {"Edit", "", PD_IDC_OUTPUT, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0,
     50, 25, 170, 12},
    {"Static", "&Copies:", 0xFFFF, WS_CHILD | WS_VISIBLE, 0, 7, 45, 40, 10},
    {"Edit", "1", PD_IDC_COPIES, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER, 0, 50,
     43, 30, 12},
    {"Button", "OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 108, 64, 54,
     14},
    {"Button", "Cancel", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 166, 64,
     54, 14},
};

// Sizes and positions are in dialog units, which DS_SETFONT ties to the 8-point "MS Shell Dlg"
// font named below.
const DialogTemplate kPrintTemplate{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                                        DS_SETFONT | DS_CENTER,
                                    0,
                                    0,
                                    0,
                                    227,
                                    85,
                                    "Print",
                                    "MS Shell Dlg",
                                    8,
                                    kPrintItems};

// Lives on AskChoice's stack for the length of DialogBoxIndirectParamA. PrintDialogProc reaches it
// through DWLP_USER.
struct PrintDialogState
{
    // The caller's structure, read for the hook flag and the hook itself.
    PRINTDLGA* pPd;
    // The combo box lists these in this order, so a combo index is also an index into this vector.
    std::vector<std::string> destinations;
    // Points at AskChoice's local choice. InitPrintDialog fills the controls from it, and
    // TakeChoice writes it back only on OK.
    PrintDialogChoice* pChoice;
};

// Text longer than the 1023 characters the buffer holds is cut, and GetDlgItemTextA still ends it
// with a NUL.
std::string TextOf(HWND hDlg, int nId)
{
    char szText[1024] = {};
    GetDlgItemTextA(hDlg, nId, szText, sizeof(szText));
    return szText;
}

// The copies the caller's DEVMODE asks for, else nCopies.
WORD InitialCopies(const PRINTDLGA& pd)
{
    // Falls back on the structure's own nCopies when there is no usable DEVMODE.
    WORD nCopies = pd.nCopies;
    // The size check keeps the read of dmFields and dmCopies inside a block too small for a
    // DEVMODEA.
    if (pd.hDevMode != nullptr && GlobalSize(pd.hDevMode) >= sizeof(DEVMODEA))
    {
        const auto* devMode = static_cast<const DEVMODEA*>(GlobalLock(pd.hDevMode));
        if (devMode != nullptr && (devMode->dmFields & DM_COPIES) && devMode->dmCopies > 0)
            nCopies = WORD(devMode->dmCopies);
        GlobalUnlock(pd.hDevMode);
    }
    // A zero count from either source becomes 1, so the dialog never offers zero copies.
    return std::max<WORD>(nCopies, 1);
}

// A DEVMODE block (GlobalFree frees it) asking the printer for nCopies.
HGLOBAL MakeDevMode(WORD nCopies)
{
    // GMEM_ZEROINIT leaves every field the code does not set at zero, so only dmCopies is marked
    // valid.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
    auto* devMode = static_cast<DEVMODEA*>(GlobalLock(block));
    if (devMode == nullptr)
    {
        GlobalFree(block);
        return nullptr;
    }
    devMode->dmSize = sizeof(DEVMODEA);
    devMode->dmFields = DM_COPIES;
    // dmCopies is a short, so counts above 0x7FFF are capped. For example, 40000 becomes 32767.
    devMode->dmCopies = short(std::min<WORD>(nCopies, 0x7FFF));
    GlobalUnlock(block);
    return block;
}

// The destination the caller's DEVNAMES names, else the default one.
PrintDialogChoice InitialChoice(const PRINTDLGA& pd, const std::vector<std::string>& destinations)
{
    // Needs at least one destination. The first one is the default, and PrintDlgA reports it as
    // such through DN_DEFAULTPRN.
    PrintDialogChoice choice;
    choice.destination = destinations.front();
    choice.output = kDefaultOutput;
    choice.nCopies = InitialCopies(pd);
    std::string destination;
    std::string output;
    // A DEVNAMES naming a destination not in the list is ignored whole, output included. This
    // keeps the choice among the combo box entries.
    if (ReadDevNames(pd.hDevNames, destination, output) &&
        std::find(destinations.begin(), destinations.end(), destination) != destinations.end())
    {
        choice.destination = destination;
        // An empty output name keeps kDefaultOutput rather than offering an empty path.
        if (!output.empty())
            choice.output = output;
    }
    return choice;
}

void InitPrintDialog(HWND hDlg, PrintDialogState& state)
{
    const HWND hCombo = GetDlgItem(hDlg, PD_IDC_DESTINATION);
    for (const std::string& destination : state.destinations)
        SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(destination.c_str()));
    // InitialChoice takes the destination from this list, so find succeeds and the index is in
    // range.
    const auto chosen =
        std::find(state.destinations.begin(), state.destinations.end(), state.pChoice->destination);
    SendMessageA(hCombo, CB_SETCURSEL, WPARAM(chosen - state.destinations.begin()), 0);
    SetDlgItemTextA(hDlg, PD_IDC_OUTPUT, state.pChoice->output.c_str());
    SetDlgItemInt(hDlg, PD_IDC_COPIES, state.pChoice->nCopies, FALSE);
}

void TakeChoice(HWND hDlg, PrintDialogState& state)
{
    const LRESULT nIndex = SendDlgItemMessageA(hDlg, PD_IDC_DESTINATION, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives CB_ERR (-1) when nothing is selected, and then the earlier destination
    // stays.
    if (nIndex >= 0 && std::size_t(nIndex) < state.destinations.size())
        state.pChoice->destination = state.destinations[std::size_t(nIndex)];
    state.pChoice->output = TextOf(hDlg, PD_IDC_OUTPUT);
    const UINT nCopies = GetDlgItemInt(hDlg, PD_IDC_COPIES, nullptr, FALSE);
    // An empty or non-numeric field reads as 0 and becomes 1. A count of 70000 becomes 65535.
    state.pChoice->nCopies = WORD(std::clamp<UINT>(nCopies, 1, 0xFFFF));
}

INT_PTR PrintDialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Before WM_INITDIALOG stores the state this reads 0, so messages that arrive first neither
    // reach the hook nor touch state.
    auto* state = reinterpret_cast<PrintDialogState*>(GetWindowLongPtrA(hDlg, DWLP_USER));
    if (msg == WM_INITDIALOG)
    {
        state = reinterpret_cast<PrintDialogState*>(lParam);
        InitPrintDialog(hDlg, *state);
        // The hook hears nothing before its WM_INITDIALOG, not even the
        // notices of the controls being filled.
        SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
    }
    // The hook runs only when PD_ENABLEPRINTHOOK is set and a hook is given. A non-zero return
    // from it skips the built-in handling, including OK and Cancel.
    if (state != nullptr && (state->pPd->Flags & PD_ENABLEPRINTHOOK) &&
        state->pPd->lpfnPrintHook != nullptr)
    {
        // On WM_INITDIALOG the hook gets the caller's PRINTDLGA in place of the private state that
        // lParam carries.
        const LPARAM hookParam =
            msg == WM_INITDIALOG ? reinterpret_cast<LPARAM>(state->pPd) : lParam;
        if (state->pPd->lpfnPrintHook(hDlg, msg, wParam, hookParam) != 0)
            return TRUE;
    }
    // TRUE lets the dialog manager give focus to the first tab stop.
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
    {
        if (LOWORD(wParam) == IDOK)
            TakeChoice(hDlg, *state);
        EndDialog(hDlg, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// The hook's answer, or the dialog run: the choice, or nullopt for Cancel.
std::optional<PrintDialogChoice> AskChoice(PRINTDLGA& pd,
                                           const std::vector<std::string>& destinations)
{
    PrintDialogChoice choice = InitialChoice(pd, destinations);
    // PD_RETURNDEFAULT shows nothing: it returns the DEVNAMES destination if listed, else the
    // first one.
    if (pd.Flags & PD_RETURNDEFAULT)
        return choice;
    ModalRequest request;
    request.kind = enModalKind::PrintDialog;
    request.hOwner = pd.hwndOwner;
    request.caption = "Print";
    request.nFlags = pd.Flags;
    request.pData = &pd;
    // A cancel is the default answer if AskModalAnswer has none of its own.
    request.nDefaultAnswer = IDCANCEL;
    if (const std::optional<INT_PTR> answer = AskModalAnswer(request))
    {
        std::optional<PrintDialogChoice> pending;
        // The swap takes the pending choice and empties gPendingChoice in one step, even on
        // Cancel, so it cannot answer a later call.
        pending.swap(gPendingChoice);
        if (*answer != IDOK)
            return std::nullopt;
        // Without a pending choice, OK returns the initial choice unchanged.
        if (pending)
        {
            if (!pending->destination.empty())
                choice.destination = pending->destination;
            if (!pending->output.empty())
                choice.output = pending->output;
            // Empty fields keep the initial values, and a pending count of 0 is raised to 1.
            choice.nCopies = std::max<WORD>(pending->nCopies, 1);
        }
        return choice;
    }
    // Runs only when AskModalAnswer gave no answer. The dialog then edits choice through
    // state.pChoice.
    PrintDialogState state{&pd, destinations, &choice};
    if (DialogBoxIndirectParamA(nullptr, &kPrintTemplate, pd.hwndOwner, PrintDialogProc,
                                reinterpret_cast<LPARAM>(&state)) != IDOK)
        return std::nullopt;
    return choice;
}

// The DC of the choice, made with the DEVMODE block when there is one.
HDC MakeChoiceDC(const PrintDialogChoice& choice, const std::string& output, HGLOBAL hDevMode)
{
    const void* devMode = hDevMode != nullptr ? GlobalLock(hDevMode) : nullptr;
    // The output name matters only for GDI_PRINT_TO_FILE, since ReturnChoice passes an empty one
    // otherwise.
    HDC hdc = CreateDCA(nullptr, choice.destination.c_str(), output.c_str(), devMode);
    if (devMode != nullptr)
        GlobalUnlock(hDevMode);
    return hdc;
}

// Either the printer makes the copies (its DEVMODE asks for them and the
// application prints once) or the application prints nCopies times and the
// DEVMODE asks for one: never both, or the copies would multiply.
BOOL ReturnChoice(PRINTDLGA& pd, const PrintDialogChoice& choice, bool bDefault)
{
    // Only printing to a file carries an output path into the DC and the DEVNAMES.
    const std::string output = choice.destination == GDI_PRINT_TO_FILE ? choice.output : "";
    const bool bDeviceCopies = (pd.Flags & PD_USEDEVMODECOPIESANDCOLLATE) != 0;
    HGLOBAL hDevMode = nullptr;
    // A DEVMODE is returned when the device makes the copies, or when the caller passed one in.
    // For example, with three copies and PD_USEDEVMODECOPIESANDCOLLATE it asks for 3 and
    // pd.nCopies becomes 1. Without that flag it asks for 1 and pd.nCopies is 3.
    if (bDeviceCopies || pd.hDevMode != nullptr)
        hDevMode = MakeDevMode(bDeviceCopies ? choice.nCopies : 1);
    HDC hdc = nullptr;
    // A DC is made only when PD_RETURNDC or PD_RETURNIC asks for one. Otherwise pd.hDC is set to
    // null.
    if (pd.Flags & (PD_RETURNDC | PD_RETURNIC))
    {
        hdc = MakeChoiceDC(choice, output, hDevMode);
        // On failure the caller's hDevNames and hDevMode are left as they were, and only the new
        // block is freed.
        if (hdc == nullptr)
        {
            if (hDevMode != nullptr)
                GlobalFree(hDevMode);
            SetCommonDialogError(PDERR_CREATEICFAILURE);
            return FALSE;
        }
    }
    // The caller's old blocks are freed only once nothing below can fail. The new ones then belong
    // to the caller.
    if (pd.hDevNames != nullptr)
        GlobalFree(pd.hDevNames);
    if (pd.hDevMode != nullptr)
        GlobalFree(pd.hDevMode);
    pd.hDevNames = MakeDevNames(choice.destination, output, bDefault);
    pd.hDevMode = hDevMode;
    pd.hDC = hdc;
    pd.nCopies = bDeviceCopies ? 1 : choice.nCopies;
    // The flag is set or cleared to match the destination, whatever the caller passed in.
    if (choice.destination == GDI_PRINT_TO_FILE)
        pd.Flags |= PD_PRINTTOFILE;
    else
        pd.Flags &= ~DWORD(PD_PRINTTOFILE);
    return TRUE;
}
} // namespace

HGLOBAL MakeDevNames(const std::string& destination, const std::string& output, bool bDefault)
{
    const std::string driver = "WINSPOOL";
    // The three strings follow the header, each with its NUL. For example, destination "P" and an
    // empty output need sizeof(DEVNAMES) + 8 + 1 + 0 + 3 bytes.
    const std::size_t size =
        sizeof(DEVNAMES) + driver.size() + destination.size() + output.size() + 3;
    // The offsets are WORDs, so a block past 0xFFFF bytes could not be addressed from its start.
    if (size > 0xFFFF)
        return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* names = static_cast<DEVNAMES*>(GlobalLock(block));
    if (names == nullptr)
    {
        GlobalFree(block);
        return nullptr;
    }
    char* base = reinterpret_cast<char*>(names);
    WORD offset = sizeof(DEVNAMES);
    // Each call records where its text starts, copies it with its NUL and moves offset past it.
    // With an 8-byte header, "WINSPOOL" lands at 8, "P" at 17 and the empty output at 19.
    const auto put = [&](const std::string& text, WORD& field)
    {
        field = offset;
        std::memcpy(base + offset, text.c_str(), text.size() + 1);
        offset = WORD(offset + text.size() + 1);
    };
    put(driver, names->wDriverOffset);
    put(destination, names->wDeviceOffset);
    put(output, names->wOutputOffset);
    names->wDefault = bDefault ? DN_DEFAULTPRN : 0;
    GlobalUnlock(block);
    return block;
}

bool ReadDevNames(HGLOBAL hDevNames, std::string& destination, std::string& output)
{
    if (hDevNames == nullptr)
        return false;
    const std::size_t size = GlobalSize(hDevNames);
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(hDevNames));
    if (names == nullptr)
        return false;
    const char* base = reinterpret_cast<const char*>(names);
    // Texts must lie whole inside the block.
    const auto text = [&](WORD offset, std::string& out)
    {
        // An offset inside the header or past the block is refused rather than read.
        if (offset < sizeof(DEVNAMES) || offset >= size)
            return false;
        // The text must end with a NUL inside the block; otherwise the read fails.
        const void* end = std::memchr(base + offset, '\0', size - offset);
        if (end == nullptr)
            return false;
        out.assign(base + offset, static_cast<const char*>(end));
        return true;
    };
    // The driver name is not read. Only the device and the output come back, and a block smaller
    // than the header fails before any offset is used.
    const bool bRead = size >= sizeof(DEVNAMES) && text(names->wDeviceOffset, destination) &&
                       text(names->wOutputOffset, output);
    GlobalUnlock(hDevNames);
    return bRead;
}

void SetPrintDialogChoice(const PrintDialogChoice& choice)
{
    // Overwrites any choice not yet taken.
    gPendingChoice = choice;
}

BOOL PrintDlgA(LPPRINTDLGA lppd)
{
    // Clearing the error first means a cancel returns FALSE with error 0, while real failures set
    // their own code.
    SetCommonDialogError(0);
    // A null pointer or a short structure is refused before any of its fields is read.
    if (lppd == nullptr || lppd->lStructSize < sizeof(PRINTDLGA))
    {
        SetCommonDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    const std::vector<std::string> destinations = GdiGetPrintDestinations();
    const std::optional<PrintDialogChoice> choice = AskChoice(*lppd, destinations);
    if (!choice)
        return FALSE;
    // The DEVNAMES is marked default when the chosen destination is the first one
    // GdiGetPrintDestinations lists.
    return ReturnChoice(*lppd, *choice, choice->destination == destinations.front());
}
