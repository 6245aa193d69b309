// The drawing tools of the single-view pane driven by scripted drags: what
// each makes (or drops), the live ruler, and every way a drag can end
// leaving no capture, no window and the pointer as it was.
#include "CreateAnnotationTasks.h"
#include "AnnotationTaskTestSupport.h"
#include "CreateProtractorTask.h"
#include "ORoiNote.h"
#include "ORoiProtractor.h"
#include "ORoiRegion.h"
#include "ORoiRuler.h"
#include "ZoomRectTask.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using TaskMaker = std::function<std::unique_ptr<MouseTask>(MetaView*, int)>;

template <class Task> TaskMaker Maker()
{
    return [](MetaView* view, int modifiers) { return std::make_unique<Task>(modifiers, view); };
}

class CreateAnnotationTasksTest : public AnnotationTaskTest
{
protected:
    // The drag from one window point through others to the release; the
    // task-ended events it fired.
    int Drag(MouseTask& task, POINT from, const std::vector<POINT>& through, POINT to)
    {
        EventCount ended;
        ended.Listen(m_pane->GetTaskEndedEvent());
        MoveThrough(through);
        m_harness.Script().MouseMove(At(to)).MouseUp(enMouseButton::Left, At(to));
        RunDrag(task, from);
        m_pane->GetTaskEndedEvent().Clear();
        return ended.count;
    }
    ORoiItem* Last() const
    {
        auto* tail = m_show->GetAnnotations().GetTail();
        return tail != nullptr ? tail->item.get() : nullptr;
    }
    int Count() const { return m_show->GetAnnotations().GetCount(); }
};

struct MadeCase
{
    const char* name;
    TaskMaker make;
    int modifiers;
    POINT from;
    POINT to;
    int kind; // -1: nothing is made
    RECT bounds;
};

} // namespace

TEST_F(CreateAnnotationTasksTest, EachToolMakesItsAnnotationOrDropsWhatIsTooSmall)
{
    const MadeCase cases[] = {
        {"ruler",
         Maker<CreateRulerTask>(),
         0,
         {50, 50},
         {110, 130},
         enRoiDistance,
         {25, 25, 55, 65}},
        {"ruler within 4 pixels", Maker<CreateRulerTask>(), 0, {50, 50}, {54, 54}, -1, {}},
        {"ruler of 5 pixels",
         Maker<CreateRulerTask>(),
         0,
         {50, 50},
         {55, 50},
         enRoiDistance,
         {25, 25, 28, 25}},
        {"ruler with Ctrl",
         Maker<CreateRulerTask>(),
         MouseTask::ControlBit,
         {50, 50},
         {70, 56},
         enRoiDistance,
         {25, 25, 35, 25}},
        {"rectangle",
         Maker<CreateRectangleTask>(),
         0,
         {120, 40},
         {60, 100},
         enRoiRectangle,
         {30, 20, 60, 50}},
        {"square",
         Maker<CreateRectangleTask>(),
         MouseTask::ControlBit,
         {60, 40},
         {140, 80},
         enRoiRectangle,
         {30, 20, 50, 40}},
        {"rectangle 2 pixels wide", Maker<CreateRectangleTask>(), 0, {60, 40}, {62, 80}, -1, {}},
        {"ellipse",
         Maker<CreateEllipseTask>(),
         0,
         {200, 100},
         {280, 160},
         enRoiEllipse,
         {100, 50, 140, 80}},
        {"ellipse with Ctrl is no circle",
         Maker<CreateEllipseTask>(),
         MouseTask::ControlBit,
         {200, 100},
         {280, 160},
         enRoiEllipse,
         {100, 50, 140, 80}},
        {"circle",
         Maker<CreateEllipseTask>(),
         4,
         {200, 100},
         {280, 160},
         enRoiEllipse,
         {100, 50, 130, 80}},
        {"ellipse with no height", Maker<CreateEllipseTask>(), 0, {200, 100}, {280, 100}, -1, {}},
    };
    for (const MadeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_show->ClearAnnotations();
        const std::unique_ptr<MouseTask> task = c.make(m_pane, c.modifiers);
        EXPECT_TRUE(task->IsPriority());
        const POINT middle = {(c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2};
        EXPECT_EQ(Drag(*task, c.from, {middle}, c.to), 1);
        if (c.kind < 0)
        {
            EXPECT_EQ(Count(), 0);
            continue;
        }
        ASSERT_EQ(Count(), 1);
        ORoiItem* made = Last();
        EXPECT_EQ(made->GetKind(), c.kind);
        EXPECT_TRUE(made->IsSelected());
        const RECT& bounds = made->GetBounds();
        EXPECT_EQ(bounds.left, c.bounds.left);
        EXPECT_EQ(bounds.top, c.bounds.top);
        EXPECT_EQ(bounds.right, c.bounds.right);
        EXPECT_EQ(bounds.bottom, c.bounds.bottom);
        Picture(m_pane, std::string("PelivoMade_") + c.name);
    }
}

TEST_F(CreateAnnotationTasksTest, TheRulerShowsItsLengthWhileDrawnAndKeepsItsLabel)
{
    const WindowPicture before = Picture(m_pane, "PelivoRulerBefore");
    CreateRulerTask task(0, m_pane);
    Lettra live;
    WindowPicture during;
    m_harness.Script()
        .MouseMove(At({80, 90}))
        .MouseMove(At({110, 130}))
        .Do(
            [&]
            {
                ASSERT_NE(task.GetRuler(), nullptr);
                live = task.GetRuler()->GetNote()->GetText();
                during = Picture(m_pane, "PelivoRulerLive");
            })
        .MouseUp(enMouseButton::Left, At({110, 130}));
    RunDrag(task, {50, 50});
    // 30 by 40 image pixels of 0.5 mm.
    EXPECT_STREQ(live, "DT1= 25.0 mm");
    auto* ruler = dynamic_cast<ORoiRuler*>(Last());
    ASSERT_NE(ruler, nullptr);
    EXPECT_DOUBLE_EQ(ruler->GetLength(), 25.0);
    EXPECT_STREQ(ruler->GetNote()->GetText(), "DT1= 25.0 mm");
    // The live line inverts what it covers; the label stands on its white
    // box beside the left end.
    const std::uint32_t under = before.GetPixel(80, 90);
    EXPECT_EQ(during.GetPixel(80, 90), ~under & 0xFFFFFFu);
    Picture(m_pane, "PelivoRulerMade");
    const CRect label = NoteScreenBox(*ruler->GetNote(), *m_pane);
    int white = 0;
    for (int y = label.top; y < label.bottom; ++y)
    {
        for (int x = label.left; x < label.right; ++x)
        {
            white += during.GetPixel(x, y) == 0xFFFFFFu ? 1 : 0;
        }
    }
    EXPECT_GT(white, label.Width() * label.Height() / 3);
    EXPECT_EQ(task.GetRuler(), nullptr);
}

TEST_F(CreateAnnotationTasksTest, ASmallEllipseAtZoomOneIsKept)
{
    m_pane->SetZoom(1.0);
    CreateEllipseTask task(0, m_pane);
    EXPECT_EQ(Drag(task, {100, 100}, {}, {103, 101}), 1);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Last()->GetBounds().right - Last()->GetBounds().left, 3);
    m_show->ClearAnnotations();
    EXPECT_EQ(Drag(task, {100, 100}, {}, {102, 110}), 1);
    EXPECT_EQ(Count(), 0) << "2 pixels wide is too small";
}

TEST_F(CreateAnnotationTasksTest, ARegionDrawnPastTheImageMeasuresTheImageOnly)
{
    // At zoom 1 in the middle, the image fills half the pane, with bare pane
    // around it.
    m_pane->SetZoom(1.0);
    m_pane->SetPan(Columns / 2, Rows / 2);
    Paint(m_pane);
    CRect image;
    m_pane->GetImageScreenRect(&image);
    ASSERT_GT(image.left, 40);
    ASSERT_LT(image.right, 2 * Columns - 40);
    CreateRectangleTask rectangle(0, m_pane);
    EXPECT_EQ(
        Drag(rectangle, {image.left - 30, image.top + 10}, {}, {image.left + 40, image.top + 50}),
        1);
    ASSERT_EQ(Count(), 1);
    const RECT& bounds = Last()->GetBounds();
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 10);
    EXPECT_EQ(bounds.right, 40);
    EXPECT_EQ(bounds.bottom, 50);
    const RoiStatistics* statistics = static_cast<ORoiMeasure*>(Last())->GetStatistics();
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ(statistics->count, 40.0 * 40.0);
    EXPECT_DOUBLE_EQ(statistics->area, 40 * 40 * 0.5 * 0.5);
    Picture(m_pane, "PelivoMade_rectangle past the image");

    m_show->ClearAnnotations();
    CreateEllipseTask ellipse(0, m_pane);
    EXPECT_EQ(Drag(ellipse, {image.right - 40, image.bottom - 20}, {},
                   {image.right + 30, image.bottom + 30}),
              1);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Last()->GetBounds().right, Columns);
    EXPECT_EQ(Last()->GetBounds().bottom, Rows);

    m_show->ClearAnnotations();
    EXPECT_EQ(Drag(rectangle, {image.right + 5, image.top}, {}, {image.right + 35, image.top + 40}),
              1);
    EXPECT_EQ(Count(), 0) << "a box wholly beside the image holds no pixel";
}

TEST_F(CreateAnnotationTasksTest, AToolOnAnEmptyPaneDoesNothing)
{
    m_pane->DetachShow();
    CreateRulerTask ruler(0, m_pane);
    CreateRectangleTask rectangle(0, m_pane);
    CreateNoteTask note(0, m_pane);
    EXPECT_EQ(Drag(ruler, {50, 50}, {}, {150, 50}), 0);
    EXPECT_EQ(Drag(rectangle, {50, 50}, {}, {150, 150}), 0);
    EXPECT_EQ(Drag(note, {50, 50}, {}, {50, 50}), 0);
    EXPECT_TRUE(ChildNames().empty());
    m_pane->AttachShow(m_show.get());
    EXPECT_EQ(Count(), 0);
}

TEST_F(CreateAnnotationTasksTest, EveryEndLeavesNoCaptureNoWindowAndThePointer)
{
    struct Tool
    {
        const char* name;
        TaskMaker make;
    };
    const POINT to = {150, 140};
    const Tool tools[] = {{"ruler", Maker<CreateRulerTask>()},
                          {"rectangle", Maker<CreateRectangleTask>()},
                          {"ellipse", Maker<CreateEllipseTask>()},
                          {"zoom", Maker<ZoomRectTask>()}};
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    const int shown = CursorShowCount();
    for (const Tool& tool : tools)
    {
        for (const DragEnding& ending : DragEndings())
        {
            SCOPED_TRACE(std::string(tool.name) + ", " + ending.name);
            m_pane->SetZoom(2.0);
            m_pane->SetPan(0, 0);
            const std::unique_ptr<MouseTask> task = tool.make(m_pane, 0);
            m_harness.Script().MouseMove(At({100, 100})).MouseMove(At(to));
            ending.play(m_harness.Script(), to);
            ::SetCursor(arrow);
            RunDrag(*task, {50, 60});
            ExpectCleanEnd(*task, ending, shown);
        }
    }
}

// The angle is drawn click by click: the legs are placed by releases, and
// the second ends the sequence; every other end gives the angle up.
TEST_F(CreateAnnotationTasksTest, TheAngleEndsCleanlyEveryWayAndSaysSo)
{
    const POINT vertex = {100, 100};
    const POINT first = {160, 100};
    const POINT second = {100, 40};
    std::vector<DragEnding> endings = DragEndings();
    // The first ending, the release, places the second leg.
    endings.front().play = [&](CInputScript& s, POINT)
    {
        s.MouseMove(At(second))
            .MouseDown(enMouseButton::Left, At(second))
            .MouseUp(enMouseButton::Left, At(second));
    };
    const int shown = CursorShowCount();
    for (const DragEnding& ending : endings)
    {
        SCOPED_TRACE(ending.name);
        m_show->ClearAnnotations();
        EventCount ended;
        ended.Listen(m_pane->GetTaskEndedEvent());
        CreateProtractorTask task(m_pane, 0);
        EXPECT_TRUE(task.IsPriority());
        m_harness.Script()
            .MouseDown(enMouseButton::Left, At(vertex))
            .MouseMove(At(first))
            .MouseUp(enMouseButton::Left, At(first));
        ending.play(m_harness.Script(), second);
        m_hCursorAtStart = ::GetCursor();
        task.Track(vertex);
        m_hCursorAtEnd = ::GetCursor();
        Settle(second);
        m_pane->GetTaskEndedEvent().Clear();
        ExpectCleanEnd(task, ending, shown);
        EXPECT_EQ(ended.count, 1);
        const bool made = ending.name == endings.front().name;
        ASSERT_EQ(Count(), made ? 1 : 0);
        if (made)
        {
            auto* angle = dynamic_cast<ORoiProtractor*>(Last());
            ASSERT_NE(angle, nullptr);
            EXPECT_EQ(angle->GetAngle(), 90);
            EXPECT_TRUE(angle->IsSelected());
            Paint(m_pane);
            Picture(m_pane, "PelivoMade_angle");
        }
    }
}
