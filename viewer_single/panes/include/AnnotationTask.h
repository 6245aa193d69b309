// AnnotationTask: what the single-view library's annotation tasks share.
// Each runs on one of the library's panes (MedImage) inside its tracking
// loop; it may show a cursor of its own for the drag and gives the one
// shown before back at the end. Rubber shapes are drawn on the pane's
// client DC with a pen of width 1 in the inverting raster mode, so that
// drawing a shape a second time takes it off again.
#pragma once

#include "AfxWin.h"
#include "MouseTask.h"

namespace pelivo
{

class MedImage;

class AnnotationTask : public MouseTask
{
public:
    // Cursor groups of the library: drawing, moving and reshaping.
    static constexpr UINT DrawCursor = 150;
    static constexpr UINT MoveCursor = 138;
    static constexpr UINT ReshapeCursor = 168;
    static constexpr UINT ZoomCursor = 153;
    // Half the side of the hollow square marking where a ruler or an angle
    // starts.
    static constexpr int MarkHalf = 4;

    using MouseTask::MouseTask;
    ~AnnotationTask() override;

    // The rectangle from one corner to the other, normalised; with square,
    // its longer side cut to the shorter, the start corner staying put.
    static CRect BoxOf(POINT start, POINT end, bool square);

protected:
    // The pane the task runs on; null when its view is none of the
    // library's panes.
    MedImage* Pane() const;
    // The pane shows an image to draw on.
    bool HasImage() const;
    // Shows the group's cursor; the one shown before comes back with
    // RestoreCursor (once).
    void TakeCursor(UINT group);
    void RestoreCursor();
    // Inverting drawing on the client DC of the task's pane (or another
    // one), and back to copying.
    void BeginRubber() { BeginRubber(*Pane()); }
    void EndRubber() { EndRubber(*Pane()); }
    void DrawRubberLine(POINT from, POINT to);
    void DrawRubberBox(const CRect& box, bool ellipse) { DrawRubberBox(*Pane(), box, ellipse); }
    static void BeginRubber(MedImage& pane);
    static void EndRubber(MedImage& pane);
    static void DrawRubberBox(MedImage& pane, const CRect& box, bool ellipse);
    // The pane's task-ended event, fired by the drawing tasks at their end.
    void FireTaskEnded();
    // The pane painted again at once.
    void Repaint();

private:
    HCURSOR m_hPrevious = nullptr;
    bool m_bCursorTaken = false;
};

} // namespace pelivo
