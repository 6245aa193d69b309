// CreateProtractorTask: draws a new angle on a pane. The press is the
// vertex; the first leg follows the pointer while the button is held and
// stays where the button is let go (or, after a click at the vertex, where
// the next click ends); the second leg then follows the pointer until the
// button is let go again. The vertex square and the moving leg are drawn on
// the pane's client DC in the inverting raster mode, so that drawing them
// again takes them away; the first leg, once placed, is drawn in copy mode.
// At the end the angle, in image pixels, goes to the pane's image unless two
// of its points coincide, and the pane's task-ended event fires.
#pragma once

#include "AnnotationTask.h"

#include <memory>

namespace pelivo
{

class MedImage;
class ORoiProtractor;

class CreateProtractorTask : public AnnotationTask
{
public:
    // The task makes its angle at once, for the pane's image.
    CreateProtractorTask(MedImage* pane, int modifiers);
    ~CreateProtractorTask() override;

    bool IsPriority() const override;
    // Runs the pane's click-sequence loop from the press at that window
    // point; it returns when the angle is made or the gesture cancelled.
    void Track(POINT start);
    // The angle while the task holds it: until the end of a gesture that
    // made none, or before a gesture.
    ORoiProtractor* GetProtractor() const { return m_pProtractor.get(); }
    // 0 while the first leg moves, 1 the second, 2 once both are placed.
    int GetStage() const { return m_nStage; }

    void OnBegin(int x, int y) override;
    void OnMove(int x, int y, int prevX, int prevY, int startX, int startY) override;
    void OnEnd(int x, int y, int prevX, int prevY, int startX, int startY) override;
    void OnClickUp(int x, int y, int prevX, int prevY, int startX, int startY) override;

private:
    // The leg from the vertex to the point in the pane's current mode.
    void DrawLeg(POINT to);
    // Takes the square and the moving leg away again.
    void EraseMarks();
    // The angle in image pixels to the pane's image; false when two of its
    // points coincide.
    bool HandOver();

    MedImage* m_pPane;
    std::unique_ptr<ORoiProtractor> m_pProtractor;
    POINT m_vertex = {0, 0};
    POINT m_first = {0, 0};
    POINT m_second = {0, 0};
    int m_nStage = 0;
    bool m_bBegun = false;
};

} // namespace pelivo
