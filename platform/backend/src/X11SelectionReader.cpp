#include "X11SelectionReader.h"

#include "Timers.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <poll.h>

namespace
{
// How long one step of a transfer (the reply, each chunk) may take before
// the owner counts as gone.
constexpr ULONGLONG kStepTimeoutMs = 2000;
// Bounds on a whole transfer in increments: a paste blocks the program
// while it lasts, and an owner may announce or send without end.
constexpr ULONGLONG kTransferTimeoutMs = 30000;
constexpr std::size_t kMaxTransferBytes = std::size_t(256) << 20;
} // namespace

CX11SelectionReader::CX11SelectionReader(Display* pDisplay, Window window)
    : m_pDisplay(pDisplay), m_window(window),
      m_property(XInternAtom(pDisplay, "PELIVO_TRANSFER", False)),
      m_incr(XInternAtom(pDisplay, "INCR", False))
{
}

bool CX11SelectionReader::WaitFor(int nType, XEvent& event, ULONGLONG nDeadlineMs,
                                  bool (*accept)(const XEvent&, Atom, unsigned long), Atom atom,
                                  unsigned long nSerial)
{
    for (;;)
    {
        XPending(m_pDisplay);
        while (XCheckTypedWindowEvent(m_pDisplay, m_window, nType, &event))
        {
            if (accept(event, atom, nSerial))
                return true;
        }
        const ULONGLONG nNow = GetClockMs();
        if (nNow >= nDeadlineMs)
            return false;
        pollfd fd{ConnectionNumber(m_pDisplay), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(std::min<ULONGLONG>(nDeadlineMs - nNow, 50)));
    }
}

bool CX11SelectionReader::ReadProperty(std::vector<unsigned char>& bytes, Atom& type,
                                       bool& bIncrement)
{
    int nFormat = 0;
    unsigned long nItems = 0;
    unsigned long nAfter = 0;
    unsigned char* pData = nullptr;
    if (XGetWindowProperty(m_pDisplay, m_window, m_property, 0, LONG_MAX / 4, True, AnyPropertyType,
                           &type, &nFormat, &nItems, &nAfter, &pData) != Success)
        return false;
    bIncrement = type == m_incr;
    // Items of 32 bits come as longs.
    const std::size_t nItemBytes = nFormat == 32 ? sizeof(long) : std::size_t(nFormat / 8);
    if (pData != nullptr && !bIncrement)
        bytes.insert(bytes.end(), pData, pData + nItems * nItemBytes);
    if (pData != nullptr)
        XFree(pData);
    return true;
}

bool CX11SelectionReader::ReadIncrements(std::vector<unsigned char>& bytes, Atom& type,
                                         unsigned long nDeleteSerial)
{
    // Each new value of the property after the announcement was deleted is
    // the next chunk, an empty one the end. Events that came before that
    // deletion (the announcement's own new value among them) are stale:
    // taken for a chunk, the property already read would look like the end.
    const auto isNewChunk = [](const XEvent& e, Atom property, unsigned long nSerial)
    {
        return e.xproperty.atom == property && e.xproperty.state == PropertyNewValue &&
               e.xproperty.serial >= nSerial;
    };
    const ULONGLONG nEndMs = GetClockMs() + kTransferTimeoutMs;
    for (;;)
    {
        XEvent event{};
        const ULONGLONG nDeadlineMs = std::min(nEndMs, GetClockMs() + kStepTimeoutMs);
        if (!WaitFor(PropertyNotify, event, nDeadlineMs, isNewChunk, m_property, nDeleteSerial))
        {
            std::fprintf(stderr, "X11: a selection sent in increments stopped after %zu bytes\n",
                         bytes.size());
            return false;
        }
        const std::size_t nBefore = bytes.size();
        bool bAgain = false;
        if (!ReadProperty(bytes, type, bAgain))
            return false;
        if (bytes.size() == nBefore)
            return true;
        if (bytes.size() > kMaxTransferBytes)
        {
            std::fprintf(stderr, "X11: a selection larger than %zu bytes was refused\n",
                         kMaxTransferBytes);
            return false;
        }
        // Chunks that keep coming, each in time, end with the whole's time
        // too: one already waiting when the time is up is not taken.
        if (GetClockMs() >= nEndMs)
        {
            std::fprintf(stderr,
                         "X11: a selection sent in increments took too long; %zu bytes came\n",
                         bytes.size());
            return false;
        }
    }
}

bool CX11SelectionReader::Convert(Atom selection, Atom target, Time time,
                                  std::vector<unsigned char>& bytes, Atom& type)
{
    XDeleteProperty(m_pDisplay, m_window, m_property);
    // A late reply to an earlier request that was given up on is no answer.
    const unsigned long nRequestSerial = NextRequest(m_pDisplay);
    XConvertSelection(m_pDisplay, selection, target, m_property, m_window, time);
    XFlush(m_pDisplay);
    XEvent event{};
    const auto isReply = [](const XEvent& e, Atom wanted, unsigned long nSerial)
    { return e.xselection.target == wanted && e.xselection.serial >= nSerial; };
    if (!WaitFor(SelectionNotify, event, GetClockMs() + kStepTimeoutMs, isReply, target,
                 nRequestSerial) ||
        event.xselection.property == None)
        return false;
    // Reading the property deletes it, which asks the owner for the first
    // chunk when it announced increments.
    const unsigned long nDeleteSerial = NextRequest(m_pDisplay);
    bool bIncrement = false;
    if (!ReadProperty(bytes, type, bIncrement))
        return false;
    if (!bIncrement)
        return true;
    if (ReadIncrements(bytes, type, nDeleteSerial))
        return true;
    // What came is a part: none of it is handed on.
    bytes.clear();
    XDeleteProperty(m_pDisplay, m_window, m_property);
    return false;
}

void AnswerSelectionRequest(Display* pDisplay, const XSelectionRequestEvent& request, Atom property)
{
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = pDisplay;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = property;
    reply.xselection.time = request.time;
    XSendEvent(pDisplay, request.requestor, False, NoEventMask, &reply);
    XFlush(pDisplay);
}
