// Reads a selection (the clipboard, a drag's data) of another X client as
// one target, waiting a bounded time for each reply and taking large data
// in increments, up to a bounded size and time (of the platform clock). The
// window receives the data in a property of its own.
#pragma once

#include "WinTypes.h"

#include <X11/Xlib.h>

#include <vector>

class CX11SelectionReader
{
public:
    CX11SelectionReader(Display* pDisplay, Window window);

    // The data and its type; false when the owner refused, did not answer,
    // stopped half-way or sent too much.
    bool Convert(Atom selection, Atom target, Time time, std::vector<unsigned char>& bytes,
                 Atom& type);

private:
    // The first queued event of the type for the window that accept takes,
    // waiting until the deadline (the platform clock's milliseconds).
    bool WaitFor(int nType, XEvent& event, ULONGLONG nDeadlineMs,
                 bool (*accept)(const XEvent&, Atom, unsigned long), Atom atom,
                 unsigned long nSerial);
    bool ReadProperty(std::vector<unsigned char>& bytes, Atom& type, bool& bIncrement);
    // The chunks that follow an announcement of increments, whose property
    // the request numbered nDeleteSerial deleted.
    bool ReadIncrements(std::vector<unsigned char>& bytes, Atom& type, unsigned long nDeleteSerial);

    Display* m_pDisplay;
    Window m_window;
    Atom m_property;
    Atom m_incr;
};

// Tells the requestor of a selection whether its data stands in the
// property (None: refused).
void AnswerSelectionRequest(Display* pDisplay, const XSelectionRequestEvent& request,
                            Atom property);
