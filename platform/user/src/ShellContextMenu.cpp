#include "ShellContextMenu.h"

#include "ComObject.h"
#include "ShellContentType.h"
#include "ShellItemIds.h"
#include "TextRecode.h"
#include "WinClipboard.h"
#include "WinCodePage.h"
#include "WinDropFiles.h"
#include "WinGlobalMemory.h"
#include "WinMenu.h"
#include "WinShellExecute.h"

#include <gio/gio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Command offsets from the caller's first id: the fixed ones first, so they
// do not move with the number of applications.
enum enCommand : UINT
{
    enOpen = 0,
    enCopy = 1,
    enFirstApplication = 2,
};

// A menu caption for a name in UTF-8: in the ANSI page, "&" doubled so it
// shows instead of marking a key.
std::string CaptionOf(const char* pszUtf8)
{
    std::string caption;
    for (const char ch : Recode(pszUtf8 != nullptr ? pszUtf8 : "", CP_UTF8, GetACP()))
    {
        caption += ch;
        if (ch == '&')
            caption += '&';
    }
    return caption;
}

class CShellContextMenu final : public CComObject<IContextMenu, IID_IContextMenu>
{
public:
    explicit CShellContextMenu(std::vector<std::string> paths) : m_paths(std::move(paths))
    {
        const std::string type = ContentTypeOf(m_paths.front());
        if (type.empty())
            return;
        m_pDefault = g_app_info_get_default_for_type(type.c_str(), FALSE);
        GList* pAll = g_app_info_get_all_for_type(type.c_str());
        for (GList* p = pAll; p != nullptr; p = p->next)
        {
            auto* pApp = static_cast<GAppInfo*>(p->data);
            if (g_app_info_should_show(pApp))
                m_applications.push_back(G_APP_INFO(g_object_ref(pApp)));
        }
        g_list_free_full(pAll, g_object_unref);
    }

    HRESULT STDMETHODCALLTYPE QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst,
                                               UINT idCmdLast, UINT) override
    {
        if (!IsMenu(hmenu))
            return E_INVALIDARG;
        UINT nNext = 0;
        UINT nAt = indexMenu;
        const auto fits = [&](UINT nOffset) { return idCmdFirst + nOffset <= idCmdLast; };
        const auto add = [&](UINT nFlags, UINT nOffset, const std::string& caption)
        {
            if (!fits(nOffset))
                return;
            InsertMenuA(hmenu, nAt++, MF_BYPOSITION | MF_STRING | nFlags, idCmdFirst + nOffset,
                        caption.c_str());
            nNext = std::max(nNext, nOffset + 1);
        };
        add(m_pDefault != nullptr ? MF_ENABLED : MF_GRAYED, enOpen, "&Open");
        HMENU hWith = CreatePopupMenu();
        for (UINT i = 0; i < m_applications.size(); ++i)
        {
            const UINT nOffset = enFirstApplication + i;
            if (!fits(nOffset))
                break;
            AppendMenuA(hWith, MF_STRING, idCmdFirst + nOffset,
                        CaptionOf(g_app_info_get_name(m_applications[i])).c_str());
            nNext = std::max(nNext, nOffset + 1);
        }
        const UINT nWithFlags = GetMenuItemCount(hWith) > 0 ? MF_ENABLED : MF_GRAYED;
        InsertMenuA(hmenu, nAt++, MF_BYPOSITION | MF_POPUP | nWithFlags,
                    reinterpret_cast<UINT_PTR>(hWith), "Open &With");
        InsertMenuA(hmenu, nAt++, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        add(0, enCopy, "&Copy");
        return MAKE_HRESULT(SEVERITY_SUCCESS, 0, nNext);
    }

    HRESULT STDMETHODCALLTYPE InvokeCommand(LPCMINVOKECOMMANDINFO pici) override
    {
        // Commands come by offset; no verbs by name are known.
        if (pici == nullptr || (reinterpret_cast<ULONG_PTR>(pici->lpVerb) >> 16) != 0)
            return E_INVALIDARG;
        const auto nCommand = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(pici->lpVerb));
        if (nCommand == enCopy)
            return Copy(pici->hwnd);
        if (nCommand == enOpen)
            return m_pDefault != nullptr ? Launch(m_pDefault)
                                         : HRESULT_FROM_WIN32(ERROR_NO_ASSOCIATION);
        const UINT nApplication = nCommand - enFirstApplication;
        return nApplication < m_applications.size() ? Launch(m_applications[nApplication])
                                                    : E_INVALIDARG;
    }

private:
    ~CShellContextMenu() override
    {
        if (m_pDefault != nullptr)
            g_object_unref(m_pDefault);
        for (GAppInfo* pApp : m_applications)
            g_object_unref(pApp);
    }

    HRESULT Launch(GAppInfo* pApp) const
    {
        // The desktop starts a program through a helper of its own, so it
        // cannot tell of a file that went while the menu was open: that
        // is checked here.
        for (const std::string& path : m_paths)
        {
            if (!IsItemPresent(path))
            {
                std::fprintf(stderr, "Shell menu: \"%s\" is gone\n", path.c_str());
                return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
            }
        }
        GList* pFiles = nullptr;
        for (auto it = m_paths.rbegin(); it != m_paths.rend(); ++it)
            pFiles = g_list_prepend(pFiles, g_file_new_for_path(it->c_str()));
        GError* pError = nullptr;
        const bool bLaunched = g_app_info_launch(pApp, pFiles, nullptr, &pError) != FALSE;
        g_list_free_full(pFiles, g_object_unref);
        if (bLaunched)
            return S_OK;
        std::fprintf(stderr, "Shell menu: \"%s\" cannot open \"%s\": %s\n",
                     g_app_info_get_name(pApp), m_paths.front().c_str(),
                     pError != nullptr ? pError->message : "no reason given");
        if (pError != nullptr)
            g_error_free(pError);
        return E_FAIL;
    }

    HRESULT Copy(HWND hwnd) const
    {
        if (!OpenClipboard(hwnd))
            return HRESULT_FROM_WIN32(GetLastError());
        EmptyClipboard();
        std::string text;
        for (const std::string& path : m_paths)
            text += (text.empty() ? "" : "\n") + path;
        HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        if (hText != nullptr)
        {
            std::memcpy(GlobalLock(hText), text.c_str(), text.size() + 1);
            GlobalUnlock(hText);
        }
        // The clipboard owns what it takes; the rest is freed here.
        const auto put = [](UINT nFormat, HANDLE hData)
        {
            const bool bTaken = hData != nullptr && SetClipboardData(nFormat, hData) != nullptr;
            if (!bTaken)
                GlobalFree(static_cast<HGLOBAL>(hData));
            return bTaken;
        };
        const bool bFiles = put(CF_HDROP, CreateDropFiles(m_paths, POINT{0, 0}));
        const bool bText = put(CF_TEXT, hText);
        CloseClipboard();
        return bFiles && bText ? S_OK : E_OUTOFMEMORY;
    }

    std::vector<std::string> m_paths;
    GAppInfo* m_pDefault = nullptr;
    std::vector<GAppInfo*> m_applications;
};
} // namespace

IContextMenu* CreateShellContextMenu(std::vector<std::string> paths)
{
    return new CShellContextMenu(std::move(paths));
}
