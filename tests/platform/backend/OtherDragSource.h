// Another X client on a test's X server dragging files as a file manager
// does: it offers a uri-list through the XDND protocol and drops it on a
// window of the program under test, on its own connection.
#pragma once

#include "WinTypes.h"

#include <X11/Xlib.h>

#include <string>

// What a client dragging files over a window heard back.
struct DragOutcome
{
    bool bStatus = false;
    bool bAccepted = false;
    bool bFinished = false;
    bool bDropAccepted = false;
    std::string action;
};

// How much of a drag the other client tells: the whole of it, a drop
// after the enter message with no position between, or a drop alone.
enum class enDragSteps
{
    Whole,
    NoPosition,
    DropOnly,
};

// Another client dragging a uri-list (and, with more than three types, a
// type list) from its own window to a point over the target window; what
// it heard back once the drag ended.
DragOutcome DragAsOtherClient(const std::string& displayName, Window target, POINT ptRoot,
                              std::string uriList, bool bManyTypes = false,
                              enDragSteps steps = enDragSteps::Whole);
