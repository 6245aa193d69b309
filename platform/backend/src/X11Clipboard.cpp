#include "X11Clipboard.h"
#include "PageBytes.h"
#include "X11SelectionReader.h"

#include "BitmapFile.h"
#include "PngFile.h"
#include "TextRecode.h"
#include "Timers.h"
#include "WinClipboard.h"
#include "WinCodePage.h"
#include "WinDropFiles.h"
#include "WinSync.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
enum enAtom
{
    kClipboard,
    kTargets,
    kUtf8String,
    kTextPlainUtf8,
    kTextPlain,
    kText,
    kImageBmp,
    kImagePng,
    kUriList,
    kIncr,
    kAtomCount
};
const char* const kAtomNames[] = {
    "CLIPBOARD",     "TARGETS", "UTF8_STRING", "text/plain;charset=utf-8",
    "text/plain",    "TEXT",    "image/bmp",   "image/png",
    "text/uri-list", "INCR"};
static_assert(std::size(kAtomNames) == kAtomCount, "one name for every atom");

// Latin-1, the text of the STRING target.
constexpr UINT kLatin1CodePage = 28591;

// A bitmap file as a packed DIB, through the GDI's one codec; empty when the
// file is not sound.
std::vector<BYTE> DibOfBmpFile(const std::vector<BYTE>& file)
{
    CBitmapBytesSource source(file);
    BitmapFileContents contents;
    if (!ReadBitmapFile(source, contents))
        return {};
    return std::move(contents.dib);
}

// How long a transfer in increments waits for its requestor to take the
// next chunk before it counts as abandoned and its data goes.
constexpr ULONGLONG kStalledTransferMs = 10000;

// The contents as one type, handed to every requestor of a copy and to its
// transfers: its pages go back to the system when the last of them is done.
using SharedPayload = std::shared_ptr<const CPageBytes>;

// A property handed over in increments.
struct OutgoingTransfer
{
    Window requestor;
    Atom property;
    Atom type;
    SharedPayload pData;
    std::size_t nSent = 0;
    // The platform clock's milliseconds when the requestor last took a chunk.
    ULONGLONG nLastTaken = 0;
};

// Picks the transfer into a requestor's property.
auto TransferInto(Window requestor, Atom property)
{
    return [=](const OutgoingTransfer& t)
    { return t.requestor == requestor && t.property == property; };
}
} // namespace

struct CX11Clipboard::Impl
{
    Display* pDisplay;
    Window window = 0;
    std::array<Atom, kAtomCount> atoms{};
    bool bOwner = false;
    std::size_t nChunk = 0;
    std::size_t nEncodings = 0;
    // The contents encoded as each type asked for since this process last
    // changed them (null: nothing to hand out as that type).
    std::map<Atom, SharedPayload> encoded;
    std::vector<OutgoingTransfer> transfers;
    std::unique_ptr<CX11SelectionReader> pReader;

    explicit Impl(Display* pDisplayIn) : pDisplay(pDisplayIn) {}

    Atom A(enAtom atom) const { return atoms[atom]; }
    bool IsTextTarget(Atom target) const
    {
        return target == A(kUtf8String) || target == A(kTextPlainUtf8) || target == A(kTextPlain) ||
               target == A(kText) || target == XA_STRING;
    }
    std::vector<Atom> OfferedTargets() const;
    // The type a target is handed out as; None for one not offered.
    Atom TypeOf(Atom target) const;
    std::optional<std::vector<BYTE>> Encode(Atom type) const;
    // The contents as the type, encoded when first asked for.
    SharedPayload Encoded(Atom type);
    bool Serve(const XSelectionRequestEvent& request);
    void Send(Window requestor, Atom property, Atom type, const SharedPayload& pData);
    void Continue(const XPropertyEvent& event);
    // Drops the transfers the predicate picks, no longer listening to
    // requestors that have none left (bGone: their windows are destroyed);
    // how many it dropped.
    template <typename Pick> std::size_t Release(Pick pick, bool bGone = false);
    bool Convert(Atom target, std::vector<BYTE>& bytes, Atom& type)
    {
        return pReader->Convert(A(kClipboard), target, CurrentTime, bytes, type);
    }
};

std::vector<Atom> CX11Clipboard::Impl::OfferedTargets() const
{
    std::vector<Atom> targets{A(kTargets)};
    if (!GetClipboardBytes(CF_TEXT).empty())
        targets.insert(targets.end(),
                       {A(kUtf8String), A(kTextPlainUtf8), A(kTextPlain), A(kText), XA_STRING});
    if (!GetClipboardBytes(CF_DIB).empty())
        targets.insert(targets.end(), {A(kImagePng), A(kImageBmp)});
    if (!GetClipboardBytes(CF_HDROP).empty())
        targets.push_back(A(kUriList));
    return targets;
}

Atom CX11Clipboard::Impl::TypeOf(Atom target) const
{
    if (IsTextTarget(target))
        return target == XA_STRING ? XA_STRING : A(kUtf8String);
    const bool bOwnType = target == A(kImagePng) || target == A(kImageBmp) || target == A(kUriList);
    return bOwnType ? target : None;
}

std::optional<std::vector<BYTE>> CX11Clipboard::Impl::Encode(Atom type) const
{
    if (type == A(kUtf8String) || type == XA_STRING)
    {
        const std::vector<BYTE> ansi = GetClipboardBytes(CF_TEXT);
        if (ansi.empty())
            return std::nullopt;
        std::string text(ansi.begin(), std::find(ansi.begin(), ansi.end(), BYTE(0)));
        // X programs end their lines with LF alone.
        text = WithLineEnds(
            Recode(text, GetACP(), type == XA_STRING ? kLatin1CodePage : UINT(CP_UTF8)), "\n");
        return std::vector<BYTE>(text.begin(), text.end());
    }
    std::vector<BYTE> file;
    if (type == A(kImagePng) || type == A(kImageBmp))
    {
        const std::vector<BYTE> dib = GetClipboardBytes(CF_DIB);
        file = type == A(kImagePng) ? PngFileOfPackedDib(dib) : BitmapFileOfPackedDib(dib);
    }
    else if (type == A(kUriList))
    {
        const std::string list = UriListOfPaths(GetDropFilesPaths(GetClipboardBytes(CF_HDROP)));
        file.assign(list.begin(), list.end());
    }
    return file.empty() ? std::nullopt : std::optional(std::move(file));
}

SharedPayload CX11Clipboard::Impl::Encoded(Atom type)
{
    if (const auto it = encoded.find(type); it != encoded.end())
        return it->second;
    ++nEncodings;
    SharedPayload pPayload;
    if (const std::optional<std::vector<BYTE>> bytes = Encode(type))
        pPayload = std::make_shared<const CPageBytes>(*bytes);
    encoded.emplace(type, pPayload);
    return pPayload;
}

void CX11Clipboard::Impl::Send(Window requestor, Atom property, Atom type,
                               const SharedPayload& pData)
{
    if (pData->size() <= nChunk)
    {
        XChangeProperty(pDisplay, requestor, property, type, 8, PropModeReplace, pData->data(),
                        static_cast<int>(pData->size()));
        return;
    }
    // Too large for one request: announce the size, then hand it out a
    // chunk each time the requestor deletes the property. Its window's end
    // tells when it went away; a new request in the same property replaces
    // one it gave up on.
    Release(TransferInto(requestor, property));
    const long nSize = static_cast<long>(pData->size());
    XSelectInput(pDisplay, requestor, PropertyChangeMask | StructureNotifyMask);
    XChangeProperty(pDisplay, requestor, property, A(kIncr), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&nSize), 1);
    transfers.push_back(OutgoingTransfer{requestor, property, type, pData, 0, GetClockMs()});
}

bool CX11Clipboard::Impl::Serve(const XSelectionRequestEvent& request)
{
    const Atom property = request.property != None ? request.property : request.target;
    bool bServed = false;
    if (bOwner && request.target == A(kTargets))
    {
        const std::vector<Atom> targets = OfferedTargets();
        XChangeProperty(pDisplay, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets.data()),
                        static_cast<int>(targets.size()));
        bServed = true;
    }
    else if (const Atom type = TypeOf(request.target); bOwner && type != None)
    {
        // Every request of a copy gets the same bytes, encoded once.
        if (const SharedPayload pData = Encoded(type))
        {
            Send(request.requestor, property, type, pData);
            bServed = true;
        }
    }
    AnswerSelectionRequest(pDisplay, request, bServed ? property : None);
    return true;
}

void CX11Clipboard::Impl::Continue(const XPropertyEvent& event)
{
    const auto it =
        std::find_if(transfers.begin(), transfers.end(), TransferInto(event.window, event.atom));
    if (it == transfers.end() || event.state != PropertyDelete)
        return;
    const std::size_t nCount = std::min(nChunk, it->pData->size() - it->nSent);
    XChangeProperty(pDisplay, it->requestor, it->property, it->type, 8, PropModeReplace,
                    it->pData->data() + it->nSent, static_cast<int>(nCount));
    it->nSent += nCount;
    it->nLastTaken = GetClockMs();
    // A chunk of nothing ends the transfer.
    if (nCount == 0)
        Release(TransferInto(event.window, event.atom));
    XFlush(pDisplay);
}

template <typename Pick> std::size_t CX11Clipboard::Impl::Release(Pick pick, bool bGone)
{
    std::vector<Window> requestors;
    for (const OutgoingTransfer& transfer : transfers)
    {
        if (pick(transfer))
            requestors.push_back(transfer.requestor);
    }
    std::erase_if(transfers, pick);
    for (const Window requestor : requestors)
    {
        const bool bListening =
            std::any_of(transfers.begin(), transfers.end(),
                        [&](const OutgoingTransfer& t) { return t.requestor == requestor; });
        if (!bGone && !bListening)
            XSelectInput(pDisplay, requestor, NoEventMask);
    }
    return requestors.size();
}

CX11Clipboard::CX11Clipboard(Display* pDisplay) : m(std::make_unique<Impl>(pDisplay))
{
    XInternAtoms(pDisplay, const_cast<char**>(kAtomNames), kAtomCount, False, m->atoms.data());
    const Window root = DefaultRootWindow(pDisplay);
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    m->window = XCreateWindow(pDisplay, root, -1, -1, 1, 1, 0, CopyFromParent, InputOnly,
                              CopyFromParent, CWEventMask, &attributes);
    m->pReader = std::make_unique<CX11SelectionReader>(pDisplay, m->window);
    long nMax = XExtendedMaxRequestSize(pDisplay);
    if (nMax == 0)
        nMax = XMaxRequestSize(pDisplay);
    // Requests count in four-byte units; the rest of the request needs room.
    m->nChunk = static_cast<std::size_t>(std::min<long>(nMax * 4 - 1024, 1 << 20));
    SetClipboardBridge(this);
}

CX11Clipboard::~CX11Clipboard()
{
    SetClipboardBridge(nullptr);
    XDestroyWindow(m->pDisplay, m->window);
}

bool CX11Clipboard::HandleEvent(const XEvent& event)
{
    switch (event.type)
    {
    case SelectionRequest:
        return event.xselectionrequest.owner == m->window && m->Serve(event.xselectionrequest);
    case SelectionClear:
        if (event.xselectionclear.window != m->window ||
            event.xselectionclear.selection != m->A(kClipboard))
            return false;
        // Another client took the clipboard: what this process had goes,
        // with what it was still handing out.
        m->bOwner = false;
        ReleaseClipboardContents();
        m->encoded.clear();
        m->Release([](const OutgoingTransfer&) { return true; });
        XFlush(m->pDisplay);
        return true;
    case PropertyNotify:
        if (event.xproperty.window == m->window)
            return true;
        m->Continue(event.xproperty);
        return std::any_of(m->transfers.begin(), m->transfers.end(),
                           [&](const OutgoingTransfer& t)
                           { return t.requestor == event.xproperty.window; });
    case SelectionNotify:
        return event.xselection.requestor == m->window;
    case DestroyNotify:
    {
        const Window gone = event.xdestroywindow.window;
        return m->Release([&](const OutgoingTransfer& t) { return t.requestor == gone; }, true) > 0;
    }
    default:
        return false;
    }
}

void CX11Clipboard::ReleaseStalledTransfers()
{
    if (m->transfers.empty())
        return;
    const ULONGLONG nNow = GetClockMs();
    m->Release([&](const OutgoingTransfer& t)
               { return nNow - t.nLastTaken >= kStalledTransferMs; });
    XFlush(m->pDisplay);
}

DWORD CX11Clipboard::GetTimeToNextStall() const
{
    const ULONGLONG nNow = GetClockMs();
    ULONGLONG nLeft = INFINITE;
    for (const OutgoingTransfer& transfer : m->transfers)
    {
        const ULONGLONG nDue = transfer.nLastTaken + kStalledTransferMs;
        nLeft = std::min(nLeft, nDue > nNow ? nDue - nNow : 0);
    }
    return static_cast<DWORD>(nLeft);
}

std::size_t CX11Clipboard::GetTransferCount() const
{
    return m->transfers.size();
}

std::size_t CX11Clipboard::GetEncodingCount() const
{
    return m->nEncodings;
}

void CX11Clipboard::OnContentsChanged()
{
    m->encoded.clear();
    XSetSelectionOwner(m->pDisplay, m->A(kClipboard), m->window, CurrentTime);
    m->bOwner = XGetSelectionOwner(m->pDisplay, m->A(kClipboard)) == m->window;
    XFlush(m->pDisplay);
}

std::vector<UINT> CX11Clipboard::GetForeignFormats()
{
    const Window owner = XGetSelectionOwner(m->pDisplay, m->A(kClipboard));
    if (owner == None || owner == m->window)
        return {};
    std::vector<BYTE> bytes;
    Atom type = None;
    if (!m->Convert(m->A(kTargets), bytes, type))
        return {};
    std::vector<UINT> formats;
    for (std::size_t at = 0; at + sizeof(long) <= bytes.size(); at += sizeof(long))
    {
        long value = 0;
        std::memcpy(&value, bytes.data() + at, sizeof(value));
        const auto target = static_cast<Atom>(value);
        const bool bImage = target == m->A(kImageBmp) || target == m->A(kImagePng);
        const UINT nFormat = m->IsTextTarget(target) ? UINT(CF_TEXT) : bImage ? UINT(CF_DIB) : 0;
        if (nFormat != 0 && std::find(formats.begin(), formats.end(), nFormat) == formats.end())
            formats.push_back(nFormat);
    }
    return formats;
}

std::vector<BYTE> CX11Clipboard::FetchForeign(UINT nFormat)
{
    std::vector<BYTE> bytes;
    Atom type = None;
    if (nFormat == CF_DIB)
    {
        // Image programs offer PNG more often than bitmap files.
        if (m->Convert(m->A(kImagePng), bytes, type))
            return PackedDibOfPngFile(bytes);
        bytes.clear();
        return m->Convert(m->A(kImageBmp), bytes, type) ? DibOfBmpFile(bytes) : std::vector<BYTE>{};
    }
    if (nFormat != CF_TEXT)
        return {};
    for (const Atom target : {m->A(kUtf8String), m->A(kTextPlainUtf8), XA_STRING})
    {
        bytes.clear();
        if (!m->Convert(target, bytes, type))
            continue;
        // The clipboard's text ends its lines with CR LF.
        const std::string text =
            WithLineEnds(Recode(std::string(bytes.begin(), bytes.end()),
                                type == XA_STRING ? kLatin1CodePage : UINT(CP_UTF8), GetACP()),
                         "\r\n");
        return std::vector<BYTE>(text.c_str(), text.c_str() + text.size() + 1);
    }
    return {};
}
