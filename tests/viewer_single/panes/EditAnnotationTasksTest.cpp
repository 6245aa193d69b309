// The tasks a press on an annotation starts, driven by scripted drags over a
// pane at zoom 2: what each move and reshape does to its annotation and to
// its note, the limits of a move, and the ends of a drag.
#include "EditAnnotationTasks.h"
#include "AnnotationTaskTestSupport.h"
#include "AnnotationTasks.h"
#include "ORoiBitmap.h"
#include "ORoiNote.h"
#include "ORoiProtractor.h"
#include "ORoiRegion.h"
#include "ORoiRuler.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

namespace
{

std::vector<POINT> PointsOf(const ORoiItem& roi)
{
    switch (roi.GetKind())
    {
    case enRoiDistance:
    {
        const auto& ruler = static_cast<const ORoiRuler&>(roi);
        return {ruler.GetFirst(), ruler.GetSecond()};
    }
    case enRoiAngle:
    {
        const auto& angle = static_cast<const ORoiProtractor&>(roi);
        return {angle.GetVertex(), angle.GetFirst(), angle.GetSecond()};
    }
    case enRoiNote:
    {
        const auto& note = static_cast<const ORoiNote&>(roi);
        return {note.GetTextPosition(), note.GetAnchor()};
    }
    default:
        return {{roi.GetBounds().left, roi.GetBounds().top},
                {roi.GetBounds().right, roi.GetBounds().bottom}};
    }
}

std::string Text(const std::vector<POINT>& points)
{
    std::string text;
    for (POINT point : points)
    {
        text += "(" + std::to_string(point.x) + "," + std::to_string(point.y) + ")";
    }
    return text;
}

struct EditCase
{
    const char* name;
    // The annotation, added to the image.
    std::function<ORoiItem*(ImageShow&)> make;
    int code;
    int modifiers;
    POINT press;
    POINT release;
    const std::type_info& task;
    // Its points afterwards (image pixels): ends, vertex and ends, corners,
    // or a note's text position and anchor.
    std::vector<POINT> points;
    // How far its note moved.
    SIZE noteMoved;
};

template <class Roi>
std::function<ORoiItem*(ImageShow&)> Measure(std::function<Roi*(ImageShow&)> make)
{
    return [make](ImageShow& show) -> ORoiItem*
    {
        Roi* roi = make(show);
        roi->CreateLabel();
        roi->UpdateLabel();
        return roi;
    };
}

ORoiRuler* NewRuler(ImageShow& show)
{
    return new ORoiRuler(&show, 20, 20, 60, 20);
}

ORoiProtractor* NewAngle(ImageShow& show)
{
    return new ORoiProtractor(&show, 100, 60, 130, 60, 100, 30);
}

ORoiRegion* NewRectangle(ImageShow& show)
{
    return new ORoiRectangle(&show, 30, 80, 60, 110);
}

ORoiRegion* NewEllipse(ImageShow& show)
{
    return new ORoiEllipse(&show, 120, 90, 160, 120);
}

ORoiItem* NewNote(ImageShow& show)
{
    return new ORoiNote(&show, 150, 40, "Note", Lettra());
}

ORoiItem* NewBitmap(ImageShow& show)
{
    return new ORoiBitmap(&show, 10, 130, 30, 150);
}

class EditAnnotationTasksTest : public AnnotationTaskTest
{
protected:
    std::unique_ptr<MouseTask> Edit(ORoiItem* roi, int code, int modifiers)
    {
        return MakeAnnotationEditTask(m_pane, roi, code, modifiers);
    }
};

} // namespace

TEST_F(EditAnnotationTasksTest, EachMoveAndReshapeSetsItsAnnotationAndTakesItsNoteAlong)
{
    const int ctrl = MouseTask::ControlBit;
    const EditCase cases[] = {
        {"move ruler",
         Measure<ORoiRuler>(NewRuler),
         2,
         0,
         {80, 40},
         {100, 50},
         typeid(MoveRulerTask),
         {{30, 25}, {70, 25}},
         {10, 5}},
        {"move ruler with Ctrl",
         Measure<ORoiRuler>(NewRuler),
         2,
         ctrl,
         {80, 40},
         {100, 46},
         typeid(MoveRulerTask),
         {{30, 20}, {70, 20}},
         {10, 0}},
        {"move ruler off the image",
         Measure<ORoiRuler>(NewRuler),
         2,
         0,
         {80, 40},
         {-100, 20},
         typeid(MoveRulerTask),
         {{0, 10}, {40, 10}},
         {-20, -10}},
        {"first end of ruler",
         Measure<ORoiRuler>(NewRuler),
         6,
         0,
         {42, 40},
         {62, 80},
         typeid(RulerEndTask),
         {{30, 40}, {60, 20}},
         {10, 20}},
        {"second end of ruler",
         Measure<ORoiRuler>(NewRuler),
         6,
         0,
         {120, 40},
         {140, 60},
         typeid(RulerEndTask),
         {{20, 20}, {70, 30}},
         {0, 0}},
        {"ruler released where pressed",
         Measure<ORoiRuler>(NewRuler),
         2,
         0,
         {80, 40},
         {80, 40},
         typeid(MoveRulerTask),
         {{20, 20}, {60, 20}},
         {0, 0}},
        {"move angle",
         Measure<ORoiProtractor>(NewAngle),
         2,
         0,
         {230, 120},
         {240, 130},
         typeid(MoveProtractorTask),
         {{105, 65}, {135, 65}, {105, 35}},
         {5, 5}},
        {"end of angle",
         Measure<ORoiProtractor>(NewAngle),
         6,
         0,
         {258, 120},
         {258, 160},
         typeid(ProtractorPointTask),
         {{100, 60}, {130, 80}, {100, 30}},
         {0, 0}},
        {"vertex of angle",
         Measure<ORoiProtractor>(NewAngle),
         6,
         ctrl,
         {200, 120},
         {180, 140},
         typeid(ProtractorPointTask),
         {{90, 70}, {130, 60}, {100, 30}},
         {-10, 10}},
        {"move rectangle",
         Measure<ORoiRegion>(NewRectangle),
         2,
         0,
         {90, 190},
         {110, 170},
         typeid(MoveBoxTask),
         {{40, 70}, {70, 100}},
         {10, -10}},
        {"corner of rectangle",
         Measure<ORoiRegion>(NewRectangle),
         6,
         0,
         {120, 220},
         {160, 230},
         typeid(ResizeBoxTask),
         {{30, 80}, {80, 115}},
         {0, 5}},
        {"rectangle squeezed",
         Measure<ORoiRegion>(NewRectangle),
         6,
         0,
         {120, 220},
         {62, 162},
         typeid(ResizeBoxTask),
         {{30, 80}, {60, 110}},
         {0, 0}},
        {"move ellipse",
         Measure<ORoiRegion>(NewEllipse),
         2,
         0,
         {280, 210},
         {260, 230},
         typeid(MoveEllipseTask),
         {{110, 100}, {150, 130}},
         {-10, 10}},
        {"corner of ellipse",
         Measure<ORoiRegion>(NewEllipse),
         6,
         0,
         {240, 180},
         {200, 160},
         typeid(ResizeEllipseTask),
         {{100, 80}, {160, 120}},
         {-20, 0}},
        {"move note",
         NewNote,
         2,
         0,
         {305, 64},
         {245, 124},
         typeid(MoveNoteTask),
         {{120, 60}, {150, 40}},
         {0, 0}},
        {"move bitmap",
         NewBitmap,
         2,
         0,
         {40, 280},
         {80, 280},
         typeid(MoveBoxTask),
         {{30, 130}, {50, 150}},
         {0, 0}},
    };
    for (const EditCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_show->ClearAnnotations();
        ORoiItem* roi = c.make(*m_show);
        m_show->AddAnnotation(roi);
        roi->SetSelected(true);
        Paint(m_pane);
        const POINT pressed = m_pane->ScreenToImage(c.press.x, c.press.y);
        ASSERT_EQ(roi->HitTest(pressed.x, pressed.y), c.code) << "the press hits as the pane found";
        const std::unique_ptr<MouseTask> task = Edit(roi, c.code, c.modifiers);
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(typeid(*task), c.task);
        auto* note =
            dynamic_cast<ORoiNote*>(roi->GetKind() != enRoiNote ? roi->GetLabel() : nullptr);
        const POINT noteBefore = note != nullptr ? note->GetTextPosition() : POINT{};
        const POINT middle = {(c.press.x + c.release.x) / 2, (c.press.y + c.release.y) / 2};
        m_harness.Script()
            .MouseMove(At(middle))
            .Do([&] { Picture(m_pane, std::string("PelivoEditing_") + c.name); })
            .MouseMove(At(c.release))
            .MouseUp(enMouseButton::Left, At(c.release));
        RunDrag(*task, c.press);
        EXPECT_EQ(Text(PointsOf(*roi)), Text(c.points));
        if (note != nullptr)
        {
            EXPECT_EQ(note->GetTextPosition().x - noteBefore.x, c.noteMoved.cx);
            EXPECT_EQ(note->GetTextPosition().y - noteBefore.y, c.noteMoved.cy);
        }
        Picture(m_pane, std::string("PelivoEdited_") + c.name);
    }
}

TEST_F(EditAnnotationTasksTest, AMovedRegionMeasuresWhatItCoversNow)
{
    auto* rectangle = static_cast<ORoiRegion*>(Measure<ORoiRegion>(NewRectangle)(*m_show));
    m_show->AddAnnotation(rectangle);
    const Lettra before = rectangle->GetNote()->GetText();
    const std::unique_ptr<MouseTask> task = Edit(rectangle, 2, 0);
    m_harness.Script().MouseMove(At({150, 190})).MouseUp(enMouseButton::Left, At({150, 190}));
    RunDrag(*task, {90, 190});
    EXPECT_STRNE(rectangle->GetNote()->GetText(), before);
    EXPECT_EQ(rectangle->GetNote()->GetText().Find("RT1=(60,80)-(90,110)"), 0);
}

// A region moved down into the pane's lower fifth takes its statistics
// along only as far as the pane shows them whole: above it there.
TEST_F(EditAnnotationTasksTest, AMovedRegionKeepsItsStatisticsInsideThePane)
{
    auto* rectangle = static_cast<ORoiRegion*>(Measure<ORoiRegion>(NewRectangle)(*m_show));
    m_show->AddAnnotation(rectangle);
    const std::unique_ptr<MouseTask> task = Edit(rectangle, 2, 0);
    m_harness.Script().MouseMove(At({90, 230})).MouseUp(enMouseButton::Left, At({90, 270}));
    RunDrag(*task, {90, 190});
    ASSERT_EQ(Text(PointsOf(*rectangle)), Text({{30, 120}, {60, 150}}));
    Picture(m_pane, "PelivoEdited_statistics kept inside");
    const ORoiNote* note = rectangle->GetNote();
    const POINT corner =
        m_pane->ImageToScreen(note->GetTextPosition().x, note->GetTextPosition().y);
    const LONG bottom = corner.y + (note->GetBounds().bottom - note->GetBounds().top);
    CRect client;
    m_pane->GetClientRect(&client);
    EXPECT_LT(bottom, client.bottom);
    EXPECT_LT(bottom, m_pane->ImageToScreen(30, 120).y) << "above the region";
    EXPECT_EQ(note->GetTextPosition().x, 30);
}

// A press on a note moves it, unless Ctrl is held: the note stays where it
// is and the press runs no drag.
TEST_F(EditAnnotationTasksTest, ANotePressedWithCtrlIsNotMoved)
{
    auto* note = static_cast<ORoiNote*>(NewNote(*m_show));
    m_show->AddAnnotation(note);
    const POINT before = note->GetTextPosition();
    const POINT press = {305, 64};
    m_harness.MouseMove(At(press));
    EXPECT_FALSE(note->OnBodyHit(press.x, press.y, MK_LBUTTON | MK_CONTROL));
    EXPECT_EQ(Text({note->GetTextPosition()}), Text({before}));
    m_harness.Script().MouseMove(At({245, 124})).MouseUp(enMouseButton::Left, At({245, 124}));
    EXPECT_TRUE(note->OnBodyHit(press.x, press.y, MK_LBUTTON));
    EXPECT_EQ(Text({note->GetTextPosition()}), Text({{before.x - 30, before.y + 30}}));
}

TEST_F(EditAnnotationTasksTest, NotesAndTheBitmapHaveNoHandlesAndOtherCodesNoTask)
{
    ORoiItem* note = NewNote(*m_show);
    m_show->AddAnnotation(note);
    ORoiItem* bitmap = NewBitmap(*m_show);
    m_show->AddAnnotation(bitmap);
    EXPECT_EQ(Edit(note, 6, 0), nullptr);
    EXPECT_EQ(Edit(bitmap, 6, 0), nullptr);
    EXPECT_EQ(Edit(note, 0, 0), nullptr);
    EXPECT_EQ(Edit(note, 5, 0), nullptr);
    EXPECT_EQ(Edit(nullptr, 2, 0), nullptr);
}

TEST_F(EditAnnotationTasksTest, EveryEndLeavesNoCaptureAndThePointerAsItWas)
{
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    const int shown = CursorShowCount();
    for (const DragEnding& ending : DragEndings())
    {
        for (int code : {2, 6})
        {
            SCOPED_TRACE(std::string(ending.name) + (code == 2 ? ", move" : ", reshape"));
            m_show->ClearAnnotations();
            ORoiItem* angle = Measure<ORoiProtractor>(NewAngle)(*m_show);
            m_show->AddAnnotation(angle);
            const std::unique_ptr<MouseTask> task = Edit(angle, code, MouseTask::ControlBit);
            HCURSOR during = nullptr;
            m_harness.Script().MouseMove(At({100, 60})).Do([&] { during = ::GetCursor(); });
            ending.play(m_harness.Script(), {100, 60});
            ::SetCursor(arrow);
            RunDrag(*task, code == 2 ? POINT{230, 120} : POINT{200, 120});
            ExpectCleanEnd(*task, ending, shown);
            const UINT group =
                code == 2 ? AnnotationTask::MoveCursor : AnnotationTask::ReshapeCursor;
            EXPECT_NE(during, nullptr);
            EXPECT_EQ(during, GetLibraryCursor(group)) << "the drag shows its own cursor";
        }
    }
}
