#include "PelivoFileDialogs.h"

#include "AfxFileDialog.h"
#include "AfxWinApp.h"
#include "CdRomDrive.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr DWORD kOpenBufferSize = 32768;

// The open dialog, which keeps the folder it shows and the names chosen in
// its name box, and starts with the names it is given there.
class COpenFilesDialog : public CFileDialog
{
public:
    COpenFilesDialog(CWnd* pOwner, const CString& strChosen)
        : CFileDialog(
              TRUE, ".dcm", nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST,
              "DICOM files (*.dcm,*.emi,*.v2)|*.dcm;*.emi;*.v2|All files (*.*)|*.*||", pOwner),
          m_strChosen(strChosen)
    {
    }
    const std::string& GetShownFolder() const { return m_shownFolder; }
    const CString& GetChosenNames() const { return m_strChosen; }

protected:
    void OnInitDone() override
    {
        if (!m_strChosen.IsEmpty())
            SetControlText(edt1, m_strChosen);
    }
    void OnFolderChange() override { m_shownFolder = static_cast<LPCSTR>(GetFolderPath()); }
    BOOL OnFileNameOK() override
    {
        if (CWnd* pName = GetParent()->GetDlgItem(edt1))
            pName->GetWindowText(m_strChosen);
        return FALSE;
    }

private:
    std::string m_shownFolder;
    CString m_strChosen;
};

// The size a choice too long for the buffer needs: what the dialog wrote in
// the buffer's first two bytes, or twice the size when a choice is too long
// to be told there.
std::size_t SizeAskedFor(const std::vector<char>& buffer)
{
    WORD nNeeded = 0;
    std::memcpy(&nNeeded, buffer.data(), sizeof(nNeeded));
    return nNeeded > buffer.size() ? nNeeded : 2 * buffer.size();
}

void ReportFileDialogError()
{
    const DWORD dwError = ::CommDlgExtendedError();
    if (dwError == 0)
        return;
    if (dwError == FNERR_BUFFERTOOSMALL)
    {
        AfxMessageBox("You have selected too many files one time, please try again.",
                      MB_ICONWARNING);
        return;
    }
    char szText[64];
    std::snprintf(szText, sizeof(szText), "File dialog failed, error = %0XH.",
                  static_cast<unsigned>(dwError));
    AfxMessageBox(szText, MB_ICONWARNING);
}
} // namespace

bool RunFileDialog(CFileDialog& dialog, const char* pszTitle, char* pszBuffer, DWORD nSize)
{
    std::memset(pszBuffer, 0, nSize);
    dialog.m_ofn.lpstrTitle = pszTitle;
    dialog.m_ofn.lpstrFile = pszBuffer;
    dialog.m_ofn.nMaxFile = nSize;
    if (dialog.DoModal() == IDOK)
        return true;
    ReportFileDialogError();
    return false;
}

std::vector<CString> AskFilesToOpen(CWnd* pOwner, std::string folder)
{
    std::vector<char> buffer(kOpenBufferSize);
    CString strChosen;
    for (;;)
    {
        COpenFilesDialog dialog(pOwner, strChosen);
        dialog.m_ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
        if (RunFileDialog(dialog, "Open File", buffer.data(), static_cast<DWORD>(buffer.size())))
        {
            std::vector<CString> paths;
            for (POSITION pos = dialog.GetStartPosition(); pos != nullptr;)
                paths.push_back(dialog.GetNextPathName(pos));
            return paths;
        }
        if (::CommDlgExtendedError() != FNERR_BUFFERTOOSMALL)
            return {};
        if (!dialog.GetShownFolder().empty())
            folder = dialog.GetShownFolder();
        strChosen = dialog.GetChosenNames();
        buffer.assign(SizeAskedFor(buffer), '\0');
    }
}

bool AskDicomDirPath(CWnd* pOwner, bool bMultiple, CString& strPath)
{
    static char s_szBuffer[65535];
    std::string folder;
    {
        CWaitCursor wait;
        folder = FindFirstCdRomDrive();
    }
    DWORD dwFlags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    if (bMultiple)
        dwFlags |= OFN_ALLOWMULTISELECT;
    CFileDialog dialog(TRUE, "DICOMDIR", nullptr, dwFlags,
                       "DICOMDIR|DICOMDIR|All files (*.*)|*.*||", pOwner);
    dialog.m_ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    if (!RunFileDialog(dialog, "Open DICOMDIR File", s_szBuffer, sizeof(s_szBuffer)))
        return false;
    strPath = dialog.GetPathName();
    return true;
}
