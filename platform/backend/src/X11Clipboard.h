// The clipboard shared with other X clients through the CLIPBOARD
// selection: when this process puts new contents on its clipboard it takes
// the selection and hands out its text (UTF8_STRING, text/plain, STRING),
// image (image/png, image/bmp) and files (text/uri-list); while another client holds the
// selection, its text and image are read on request. The clipboard's text
// ends its lines with CR LF, X programs' text with LF. Each type of a copy
// is encoded when first asked for, and every later requestor gets the same
// bytes. Large transfers go in increments; one whose requestor went away,
// stopped taking chunks or lost its chance when another client took the
// selection is dropped, and the data goes back to the system with the last
// of the copy's transfers once the copy is replaced.
#pragma once

#include "ClipboardBridge.h"

#include <X11/Xlib.h>

#include <memory>

class CX11Clipboard : public CClipboardBridge
{
public:
    explicit CX11Clipboard(Display* pDisplay);
    ~CX11Clipboard() override;
    CX11Clipboard(const CX11Clipboard&) = delete;
    CX11Clipboard& operator=(const CX11Clipboard&) = delete;

    // True when the event was the clipboard's (a request for its data, the
    // loss of the selection, a step of a transfer).
    bool HandleEvent(const XEvent& event);
    // Drops the transfers in increments whose requestors have taken nothing
    // for a while; GetTimeToNextStall tells in how many milliseconds the next
    // one may count as stalled (INFINITE: none is under way).
    void ReleaseStalledTransfers();
    DWORD GetTimeToNextStall() const;
    // The transfers in increments under way.
    std::size_t GetTransferCount() const;
    // The encodings of this process's contents for other clients so far.
    std::size_t GetEncodingCount() const;

    void OnContentsChanged() override;
    std::vector<UINT> GetForeignFormats() override;
    std::vector<BYTE> FetchForeign(UINT nFormat) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};
