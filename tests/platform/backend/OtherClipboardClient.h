// Another X client on a test's X server playing the other side of the
// CLIPBOARD selection: one that asks for the selection as a target, one that
// reads it in increments at the test's pace, and one that holds it with data
// for some targets, soundly or as owners that fail their readers do. Each
// runs on its own connection and thread while the test's thread pumps the
// layer's messages.
#pragma once

#include "WinClock.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstddef>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Another X client asking for the clipboard as one target, on its own
// connection and thread while this thread pumps the layer's messages.
std::vector<unsigned char> FetchAsOtherClient(const std::string& displayName,
                                              const char* pszTarget);

// What another client holding a selection answers a request for it: the
// property it wrote when it served the target, else None.
void AnswerSelectionRequest(Display* pDisplay, const XSelectionRequestEvent& request, bool bServed);

// Another client reading the clipboard as a target, whose owner hands it out
// in increments: it takes a chunk only when the test asks, and may go away
// half-way.
class CIncrementReader
{
public:
    CIncrementReader(const std::string& displayName, const char* pszTarget);
    ~CIncrementReader();
    CIncrementReader(const CIncrementReader&) = delete;
    CIncrementReader& operator=(const CIncrementReader&) = delete;

    // Takes the next chunk when it comes (the first: the one the
    // announcement of increments is followed by).
    void TakeChunk() { ++m_nWanted; }
    std::size_t GetChunksTaken() const { return m_nTaken; }
    // Asks again in the same window and property, giving up what it was
    // reading, and then takes every chunk.
    void ReadAgainWhole() { m_bAgain = true; }
    // The data once read whole, else empty.
    std::vector<unsigned char> GetWhole() const;
    // Closes its connection, which destroys its window.
    void Quit();

private:
    void Run(const std::string& displayName, const std::string& target);

    std::atomic<std::size_t> m_nWanted{0};
    std::atomic<std::size_t> m_nTaken{0};
    std::atomic<bool> m_bAgain{false};
    std::atomic<bool> m_bWhole{false};
    std::atomic<bool> m_bQuit{false};
    std::vector<unsigned char> m_whole;
    std::thread m_thread;
};

// How another client holding the selection serves it: soundly, or as owners
// that fail their readers: one that stops after the first chunk of
// increments, one that hands out each chunk a second after the last was
// taken, one that never answers a request. Those that keep a reader waiting
// let the test's clock run meanwhile.
enum class enOwnerManner
{
    Sound,
    StopsMidway,
    Trickles,
    Silent,
};

// The targets another client offers, each with its bytes.
using ClipboardOffers = std::vector<std::pair<std::string, std::vector<unsigned char>>>;

std::vector<unsigned char> BytesOf(const std::string& text);

// Another X client holding the CLIPBOARD selection with data for some
// targets, serving requests on its own connection and thread until it ends.
// Data longer than nChunk bytes (when not 0) goes in increments of nChunk,
// as owners send what exceeds their request size. A failing owner moves
// pClock on while it keeps its reader waiting.
class CForeignOwner
{
public:
    CForeignOwner(const std::string& displayName, ClipboardOffers offers, std::size_t nChunk = 0,
                  enOwnerManner manner = enOwnerManner::Sound, CManualClock* pClock = nullptr)
        : m_offers(std::move(offers)), m_nChunk(nChunk), m_manner(manner), m_pClock(pClock)
    {
        std::promise<bool> owning;
        std::future<bool> bOwning = owning.get_future();
        m_thread = std::thread([this, displayName, p = std::move(owning)]() mutable
                               { Run(displayName, p); });
        m_bOwning = bOwning.get();
    }
    ~CForeignOwner()
    {
        m_bStop = true;
        m_thread.join();
    }
    bool IsOwning() const { return m_bOwning; }

private:
    // Data handed out a chunk each time the requestor deletes the property.
    struct Increments
    {
        Window requestor;
        Atom property;
        Atom type;
        const std::vector<unsigned char>* pData;
        std::size_t nSent;
    };

    void Run(const std::string& displayName, std::promise<bool>& owning);
    void Serve(Display* pDisplay, const XSelectionRequestEvent& request);
    void Put(Display* pDisplay, const XSelectionRequestEvent& request,
             const std::vector<unsigned char>& data);
    void Continue(Display* pDisplay, const XPropertyEvent& event);

    ClipboardOffers m_offers;
    std::size_t m_nChunk;
    enOwnerManner m_manner;
    CManualClock* m_pClock;
    // A reader is left waiting: the clock runs.
    bool m_bKeepingWaiting = false;
    std::vector<Increments> m_increments;
    std::atomic<bool> m_bStop{false};
    bool m_bOwning = false;
    std::thread m_thread;
};
