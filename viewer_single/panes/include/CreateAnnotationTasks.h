// The tasks of the single-view pane's drawing tools: a ruler dragged from
// one end to the other with its length shown live, a rectangle or an
// ellipse dragged from corner to corner, and a note placed at the press
// with its text typed in place. Each hands what it made to the pane (or
// drops it when it is too small), selects it and fires the pane's
// task-ended event.
#pragma once

#include "AnnotationTask.h"
#include "ORoiRuler.h"

#include <memory>

namespace pelivo
{

class ORoiItem;
class ORoiNote;

// Window pixels of a note's text box on the pane that shows its image.
CRect NoteScreenBox(const ORoiNote& note, const MedImage& pane);

class CreateRulerTask : public AnnotationTask
{
public:
    // A ruler ending within this many window pixels of its start on both
    // axes is dropped.
    static constexpr int MinDrag = 4;

    using AnnotationTask::AnnotationTask;
    ~CreateRulerTask() override;

    bool IsPriority() const override { return true; }
    void OnBegin(int x, int y) override;
    void OnMove(int x, int y, int prevX, int prevY, int startX, int startY) override;
    void OnEnd(int x, int y, int prevX, int prevY, int startX, int startY) override;

    // The ruler being drawn; null outside a drag.
    ORoiRuler* GetRuler() const { return m_pRuler.get(); }

private:
    // With Ctrl, the point keeps to the axis the drag has moved most along.
    POINT Constrain(POINT point, POINT start) const;
    // The mark at the first end, the line and the label.
    void DrawLive(POINT start, POINT end);

    std::unique_ptr<ORoiRuler> m_pRuler;
};

class CreateRegionTask : public AnnotationTask
{
public:
    // The kind (enRoiRectangle or enRoiEllipse) and the modifier bit that
    // squares it.
    CreateRegionTask(int modifiers, MetaView* view, int kind, int squareFlag);

    bool IsPriority() const override { return true; }
    void OnBegin(int x, int y) override;
    void OnMove(int x, int y, int prevX, int prevY, int startX, int startY) override;
    void OnEnd(int x, int y, int prevX, int prevY, int startX, int startY) override;

    // Whether a rectangle is large enough to become a region: width and
    // height, and more than 2 pixels across.
    static bool IsLargeEnough(const RECT& rect);

private:
    CRect BoxTo(POINT end, POINT start) const;
    ORoiItem* MakeRegion(const RECT& image) const;

    int m_nKind;
    int m_nSquareFlag;
    bool m_bBegun = false;
    CRect m_rcShown;
};

class CreateRectangleTask : public CreateRegionTask
{
public:
    CreateRectangleTask(int modifiers, MetaView* view);
};

class CreateEllipseTask : public CreateRegionTask
{
public:
    CreateEllipseTask(int modifiers, MetaView* view);
};

// A note at the press, its text typed in place (NoteEditor) at the release.
class CreateNoteTask : public AnnotationTask
{
public:
    using AnnotationTask::AnnotationTask;

    bool IsPriority() const override { return true; }
    void OnBegin(int x, int y) override;
    void OnMove(int x, int y, int prevX, int prevY, int startX, int startY) override;
    void OnEnd(int x, int y, int prevX, int prevY, int startX, int startY) override;
};

} // namespace pelivo
