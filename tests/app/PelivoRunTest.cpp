// The viewer program as it starts, with its single-pane viewer window, on
// corpus files: the command-line file shown with its layers, recent files,
// presets on a CT, the orientation commands, saving the shown image in the
// three formats and copying it, and a DICOMDIR opened into the browser and
// imported with its progress in the status bar.
#include "AfxOle.h"
#include "AppTestSupport.h"
#include "DicomDirRowClick.h"
#include "ProgramTestSupport.h"

#include "CImageView.h"
#include "CImageViewSplitter.h"
#include "CdRomDrive.h"
#include "DICOMFile.h"
#include "ImageShow.h"
#include "MedImage.h"
#include "MetaImage.h"
#include "PelivoWebView.h"
#include "WinClipboard.h"
#include "WinFileDialog.h"

#include <fstream>
#include <sys/inotify.h>
#include <unistd.h>
#include <utility>

namespace
{
namespace fs = std::filesystem;

const std::string kCT = CorpusFile("octave-dicom/CT-MONO2-16-ankle.dcm");
const std::string kDicomDir = CorpusFile("pydicom/test_files/dicomdirtests/DICOMDIR");

// Fixture that starts the program with the web view as the frame's view; the arguments given here
// are passed on to ProgramTest as the program's command line, which the command-line fixtures
// below fill in.
class PelivoRunTest : public ProgramTest<CPelivoWebView>
{
protected:
    explicit PelivoRunTest(std::vector<std::string> arguments = {})
        : ProgramTest(std::move(arguments))
    {
    }
    // The hot show and pane are looked up again at each call, so they follow whichever image the
    // last open or command made hot; Width and Center go through HotShow without a check, so they
    // need an image to be shown.
    ImageShow* HotShow() const { return m_pView->GetHotImageShow(); }
    MedImage* Pane() const { return m_pView->GetHotImage(); }
    // The window width and center are read from the meta image of the hot show; after the third
    // preset on the CT they read 1000 and -675.
    int Width() const { return HotShow()->GetMetaImage()->GetWindowWidth(); }
    int Center() const { return HotShow()->GetMetaImage()->GetWindowCenter(); }
    // Prepares the next file dialog: the hook answers IDOK to file dialogs and IDCANCEL to any
    // other modal request, and the choice gives the folder, the single file name and the filter
    // index. It has to be called before the command that opens the dialog.
    void ChooseFile(const fs::path& path, DWORD nFilter)
    {
        SetModalAnswerHook([](const ModalRequest& request) -> std::optional<INT_PTR>
                           { return request.kind == enModalKind::FileDialog ? IDOK : IDCANCEL; });
        SetFileDialogChoice({path.parent_path().string(), {path.filename().string()}, nFilter});
    }
    // Returns the first nBytes of the file, which is enough to check a format's magic bytes. A
    // missing or shorter file leaves the rest as zero bytes, so the comparison fails instead of
    // throwing.
    static std::string Head(const fs::path& path, std::size_t nBytes)
    {
        std::ifstream file(path, std::ios::binary);
        std::string bytes(nBytes, '\0');
        file.read(bytes.data(), static_cast<std::streamsize>(nBytes));
        return bytes;
    }
    // Gives a folder under the system temp directory named by the process id, so every call in a
    // process returns the same path. Each call records the path again, and TearDown's remove_all
    // simply finds it already gone.
    fs::path TempFolder()
    {
        const fs::path folder =
            fs::temp_directory_path() / ("PelivoRunTest." + std::to_string(::getpid()));
        fs::create_directories(folder);
        m_folders.push_back(folder);
        return folder;
    }
    // The base teardown ends the program before the folders go, so files it saved there are
    // removed after it has stopped.
    void TearDown() override
    {
        ProgramTest::TearDown();
        for (const fs::path& folder : m_folders)
            fs::remove_all(folder);
    }
    // The first patient of the browser chosen: its images become handles.
    void ChooseFirstPatient()
    {
        // Simulates a click on row 0 of the patient list. The DICOMDIR must already be open in the
        // browser; the import tests then read the browser's holders and load them with
        // WM_DICOMDIR_SELECTION.
        NotifyRowClick(m_pFrame->GetDicomDirBrowser(), CDICOMDIRView::enPatient, 0);
    }
    // Folders handed out by TempFolder, all removed in TearDown.
    std::vector<fs::path> m_folders;
};

class CommandLineTest : public PelivoRunTest
{
protected:
    // Two arguments are given, but only the first is shown: the test below expects one image, so
    // the second name opens nothing.
    CommandLineTest() : PelivoRunTest({kCT, "ignored.dcm"}) {}
};

TEST_F(CommandLineTest, TheFirstArgumentIsShownWithItsLayersAndTheWindowMarked)
{
    EXPECT_EQ(m_pView->GetNbOfImage(), 1);
    EXPECT_TRUE(m_pView->GetHotImage()->IsRulerShown());
    EXPECT_TRUE(m_pFrame->IsZoomed());
    // While the program runs, the frame carries a window property named after the instance;
    // ExitInstance removes it, as the last check shows.
    EXPECT_NE(::GetPropA(m_pFrame->m_hWnd, InstanceName().c_str()), nullptr);
    // OLE runs: a window can take drops.
    COleDropTarget target;
    // Registration succeeds here because OLE was set up when the program started.
    EXPECT_TRUE(target.Register(m_pFrame));
    target.Revoke();
    // ExitInstance is called directly and the frame is not closed, so its window still exists and
    // its property can still be read.
    m_app.ExitInstance();
    EXPECT_EQ(::GetPropA(m_pFrame->m_hWnd, InstanceName().c_str()), nullptr);
}

TEST_F(CommandLineTest, ClosingTheMainWindowEndsTheProgramAndItsMarks)
{
    // Closing the frame clears the main window pointer and posts WM_QUIT, and ExitInstance then
    // returns 0.
    m_pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
    MSG msg;
    EXPECT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(m_app.ExitInstance(), 0);
}

// A window manager sizes the maximized frame again once it shows: the pane
// draws the shown image, with every annotation, once at its new size.
TEST_F(CommandLineTest, AResizeAfterTheOpenDrawsThePaneOnce)
{
    struct PaintCounter
    {
        int nPaints = 0;
        void OnPaint(const void*, DelegateArgs*) { ++nPaints; }
    } counter;
    // A handler built the same way compares equal, so the Remove call below takes back this
    // registration before the counter goes out of scope.
    Pane()->GetPaintEvent().Add(MakeHandler(&counter, &PaintCounter::OnPaint, "counter"));
    // The 800 by 600 size stands in for the size a window manager gives; Idle lets the relayout
    // and its paints run, and exactly one paint must follow.
    m_pFrame->MoveWindow(0, 0, 800, 600);
    Idle();
    Pane()->GetPaintEvent().Remove(MakeHandler(&counter, &PaintCounter::OnPaint, "counter"));
    EXPECT_EQ(counter.nPaints, 1);
}

// Started from the file's folder with the file's bare name: the library's
// start makes its own folder current before the name is used, so the name
// must stand for the file in the folder the program was started in.
class RelativeCommandLineTest : private CStartFolder, public PelivoRunTest
{
protected:
    // Bases are built in the order they are listed, so CStartFolder, given the CT's folder, is
    // constructed before PelivoRunTest, whose only argument is the bare file name.
    RelativeCommandLineTest()
        : CStartFolder(fs::path(kCT).parent_path()),
          PelivoRunTest({fs::path(kCT).filename().string()})
    {
    }
    void SetUp() override
    {
        // The current folder is moved to the temp directory before the program starts, so the bare
        // name cannot be found there by accident; it has to resolve against the start folder.
        fs::current_path(fs::temp_directory_path());
        PelivoRunTest::SetUp();
    }
};

TEST_F(RelativeCommandLineTest, ANameFromTheStartFolderIsShownWhateverFolderIsCurrentLater)
{
    EXPECT_EQ(m_pView->GetNbOfImage(), 1);
    EXPECT_STREQ(PaneText(3), "Total: 1");
}

// A file without a Patient's Name, named on the command line: the title
// asks for the name at every idle time.
class NamelessFileTest : public PelivoRunTest
{
protected:
    NamelessFileTest() : PelivoRunTest({NamelessPath().string()}) {}
    // The path is named by the process id so that parallel runs keep apart; the file is written in
    // SetUp and removed in TearDown.
    static fs::path NamelessPath()
    {
        return fs::temp_directory_path() / ("PelivoRunNameless." + std::to_string(::getpid()));
    }
    // The file has to exist before PelivoRunTest::SetUp starts the program with it as the
    // argument, so it is written first.
    void SetUp() override
    {
        DICOMFile image;
        ASSERT_EQ(image.ReadFile(CorpusFile("pydicom/test_files/CT_small.dcm").c_str()), 1);
        // Group 0x0010, element 0x0010 is Patient's Name in the DICOM standard; deleting it leaves
        // a file with no name.
        image.Delete(0x0010, 0x0010);
        ASSERT_EQ(image.WriteFile(NamelessPath().c_str(), 1), 1);
        PelivoRunTest::SetUp();
    }
    void TearDown() override
    {
        PelivoRunTest::TearDown();
        // The file is removed only after the base teardown has ended the program.
        fs::remove(NamelessPath());
    }
};

// The image's data set was read from the file: the file, read again, has
// no name either, and a large header would take a second at each idle time.
TEST_F(NamelessFileTest, IdleTimeDoesNotReadTheShownFileAgain)
{
    ASSERT_EQ(m_pView->GetNbOfImage(), 1);
    // The watch is nonblocking, so the read loop below stops once no events are waiting. It is
    // added after the load, so the opens made by the load itself are not counted.
    const int nNotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(nNotify, 0);
    ASSERT_GE(inotify_add_watch(nNotify, NamelessPath().c_str(), IN_OPEN), 0);
    for (int nIdle = 0; nIdle < 3; ++nIdle)
        Idle();
    // With no Patient's Name, the title stays the bare program name.
    EXPECT_STREQ(Title(), "Pelivo");
    int nOpens = 0;
    alignas(inotify_event) char buffer[4096];
    // Each read returns whole events. Each event is an inotify_event header followed by len bytes
    // of name, so the inner loop steps by both to count one event per record.
    for (ssize_t nGot; (nGot = ::read(nNotify, buffer, sizeof(buffer))) > 0;)
    {
        for (ssize_t nAt = 0; nAt < nGot;
             nAt += static_cast<ssize_t>(sizeof(inotify_event) +
                                         reinterpret_cast<inotify_event*>(buffer + nAt)->len))
            ++nOpens;
    }
    ::close(nNotify);
    // No opens over three idle passes means the title was taken from the data set held in memory.
    EXPECT_EQ(nOpens, 0);
}

TEST_F(PelivoRunTest, OpeningAFileShowsItWithLabelsOverlaysAndRuler)
{
    m_app.OpenPath(kCT.c_str());
    // Idle runs the update handlers that refresh the marks, the status panes and the title checked
    // below.
    Idle();
    ASSERT_NE(HotShow(), nullptr);
    EXPECT_EQ(m_pView->GetNbOfImage(), 1);
    EXPECT_TRUE(m_pView->GetHotView()->IsLabelsShown());
    EXPECT_TRUE(m_pView->GetHotView()->IsOverlaysShown());
    EXPECT_TRUE(Pane()->IsRulerShown());
    EXPECT_TRUE(IsMarked(ID_LABELS_SHOW));
    EXPECT_TRUE(IsMarked(ID_OVERLAYS_SHOW));
    EXPECT_STREQ(PaneText(3), "Total: 1");
    const CString strName = m_pView->GetHotImageDicomValue(0x0010, 0x0010);
    // The expected title is "Pelivo - " followed by the Patient's Name, or plain "Pelivo" when the
    // file has no name.
    EXPECT_STREQ(Title(), strName.IsEmpty() ? "Pelivo" : "Pelivo - " + strName);
    // A file that does not open changes nothing.
    m_app.OpenPath("/nonexistent/file.dcm");
    EXPECT_EQ(m_pView->GetNbOfImage(), 1);
}

// A click on a pane activates the image view inside the viewer window; the
// frame's view stays the viewer window, so its commands and loads go on.
TEST_F(PelivoRunTest, AClickOnAPaneKeepsTheViewerWindowTheFramesView)
{
    m_app.OpenPath(kCT.c_str());
    Idle();
    CRect rect;
    Pane()->GetClientRect(&rect);
    // A left click in the middle of the pane, with the client point converted to screen
    // coordinates.
    m_harness.Click(enMouseButton::Left,
                    CUiHarness::ScreenPoint(Pane()->m_hWnd, rect.Width() / 2, rect.Height() / 2));
    Idle();
    EXPECT_EQ(m_pFrame->GetActiveView(), m_pView);
    EXPECT_STREQ(PaneText(3), "Total: 1");
    EXPECT_TRUE(IsButtonEnabled(ID_FILE_SAVE_IMAGE_AS));
    // LoadOneFile returns 1 for the one file loaded, and the MR forms a second series beside the
    // CT.
    EXPECT_EQ(m_pFrame->LoadOneFile(CorpusFile("pydicom/test_files/MR_small.dcm").c_str()), 1);
    EXPECT_EQ(m_pView->GetNbOfSeries(), 2);
}

TEST_F(PelivoRunTest, ARecentFileAddsToWhatIsShownAndADeletedOneDoesNothing)
{
    const fs::path copy = TempFolder() / "copy.dcm";
    fs::copy_file(CorpusFile("pydicom/test_files/MR_small.dcm"), copy);
    m_app.AddToRecentFileList(kCT.c_str());
    m_app.AddToRecentFileList(copy.string().c_str());
    // MFC's recent list keeps the newest entry first, so FILE1 + 1 is the CT and FILE1 is the
    // copy. Loading both gives two series.
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1 + 1);
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1);
    EXPECT_EQ(m_pView->GetNbOfSeries(), 2);
    fs::remove(copy);
    // The copy has been deleted, so this entry must load nothing and leave the count at two.
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1);
    EXPECT_EQ(m_pView->GetNbOfSeries(), 2);
}

TEST_F(PelivoRunTest, PresetsSetTheWindowOfACT)
{
    m_app.OpenPath(kCT.c_str());
    // The presets are enabled for the CT; once the MR is opened, the bone preset is disabled.
    ASSERT_TRUE(IsMenuEnabled(ID_WWWL_BONE + 2));
    // The image's tables are listed after the presets.
    EXPECT_TRUE(IsMenuEnabled(ID_LUT_FIRST));
    Command(ID_WWWL_BONE + 2);
    EXPECT_EQ(Width(), 1000);
    // The third preset from bone gives width 1000 and center -675, and midriff then gives width
    // 400 and center 30.
    EXPECT_EQ(Center(), -675);
    Command(ID_WWWL_MIDRIFF);
    EXPECT_EQ(Width(), 400);
    EXPECT_EQ(Center(), 30);
    m_app.OpenPath(CorpusFile("pydicom/test_files/MR_small.dcm").c_str());
    EXPECT_FALSE(IsMenuEnabled(ID_WWWL_BONE));
}

// Auto shows the automatic window in the read-out and in the magnified
// picture, also after a preset moved it.
TEST_F(PelivoRunTest, AutoShowsTheAutomaticWindowAlsoAfterAPreset)
{
    m_app.OpenPath(kCT.c_str());
    // Invalidates the pane without erasing it, lets it paint, and captures its client picture, so
    // each call shows the current window.
    const auto picture = [this]
    {
        Pane()->Invalidate(FALSE);
        Idle();
        WindowPicture shown;
        EXPECT_TRUE(UserGetWindowPicture(Pane()->m_hWnd, true, shown));
        return shown;
    };
    // Zooming in first means that every picture compared is the magnified one.
    Command(ID_ZOOM_IN);
    const WindowPicture magnified = picture();
    Command(ID_WWWL_AUTO);
    const int nWidth = Width();
    const int nCenter = Center();
    const WindowPicture automatic = picture();
    KeepPicture(Pane()->m_hWnd, "auto_first");
    EXPECT_NE(automatic.pixels, magnified.pixels);
    // The same window set again draws the picture afresh.
    m_pView->SetWindowLevel(nWidth, nCenter);
    EXPECT_EQ(picture().pixels, automatic.pixels);
    Command(ID_WWWL_BONE);
    ASSERT_NE(Width(), nWidth);
    // After bone has moved the window, Auto must give back the same width, center and pixels as
    // the first time.
    Command(ID_WWWL_AUTO);
    EXPECT_EQ(Width(), nWidth);
    EXPECT_EQ(Center(), nCenter);
    EXPECT_EQ(picture().pixels, automatic.pixels);
    KeepPicture(Pane()->m_hWnd, "auto_again");
}

TEST_F(PelivoRunTest, LayoutScopeAndToolCommandsChangeTheViewerWindow)
{
    m_app.OpenPath(kCT.c_str());
    // The fourth layout entry gives a 2 by 2 grid, as GetImageLayout reports, and its menu item is
    // checked.
    Command(ID_LAYOUT_FIRST + 3);
    int nFirst = 0;
    int nSecond = 0;
    ASSERT_TRUE(m_pView->GetImageLayout(nFirst, nSecond));
    EXPECT_EQ(nFirst, 2);
    EXPECT_EQ(nSecond, 2);
    EXPECT_TRUE(IsMenuChecked(ID_LAYOUT_FIRST + 3));
    Command(ID_SCOPE_VIEW);
    EXPECT_EQ(m_pView->GetScope(), 1);
    Idle();
    EXPECT_STREQ(PaneText(1), "Scope: View");
    Command(ID_LEFT_MAG_GLASS);
    Command(ID_RIGHT_PAN);
    // The left magnifier sets left-button mode 3, and right pan sets right-button mode 5.
    EXPECT_EQ(m_pView->GetLeftButton(), 3);
    EXPECT_EQ(m_pView->GetRightButton(), 5);
    EXPECT_TRUE(IsMenuChecked(ID_LEFT_MAG_GLASS));
    EXPECT_TRUE(IsButtonEnabled(ID_LEFT_MAG_GLASS));
}

TEST_F(PelivoRunTest, TheAboutBoxShowsItsTemplate)
{
    // Every modal request is answered with IDOK, so the about box closes at once; the request log
    // keeps its kind and caption.
    SetModalAnswerHook([](const ModalRequest&) -> std::optional<INT_PTR> { return IDOK; });
    Command(ID_APP_ABOUT);
    ASSERT_FALSE(GetModalRequests().empty());
    EXPECT_EQ(GetModalRequests().back().kind, enModalKind::Dialog);
    EXPECT_EQ(GetModalRequests().back().caption, "About Pelivo");
}

TEST_F(PelivoRunTest, TheKeysGoBackToTheImageWindowWhenTheAboutBoxCloses)
{
    m_app.OpenPath(kCT.c_str());
    CWnd* pPane = m_pView->GetHotImageWindow();
    ASSERT_NE(pPane, nullptr);
    pPane->SetFocus();
    ASSERT_EQ(CWnd::GetFocus(), pPane);
    // Modal windows really run here, and the scripted Escape closes the about box, so focus is
    // returned by the box closing, not by the hook.
    SetModalWindowsRun(true);
    m_harness.Script().KeyPress(VK_ESCAPE);
    Command(ID_APP_ABOUT);
    EXPECT_EQ(GetModalRequests().back().caption, "About Pelivo");
    EXPECT_EQ(CWnd::GetFocus(), pPane);
}

TEST_F(PelivoRunTest, ClosingTheImageAndTheViewEmptiesTheScreen)
{
    m_app.OpenPath(kCT.c_str());
    Command(ID_VIEW_CLOSE_IMAGE);
    EXPECT_TRUE(m_pView->IsHotImageEmpty());
    m_app.OpenPath(kCT.c_str());
    m_app.OpenPath(CorpusFile("pydicom/test_files/MR_small.dcm").c_str());
    // Closing the view removes both series, and the title falls back to the bare program name
    // after idle.
    Command(ID_VIEW_CLOSE_VIEW);
    EXPECT_EQ(m_pView->GetNbOfSeries(), 0);
    EXPECT_TRUE(m_pView->IsHotImageEmpty());
    Idle();
    EXPECT_STREQ(Title(), "Pelivo");
}

TEST_F(PelivoRunTest, SavesTheShownImageInEachFormatAndCopiesIt)
{
    m_app.OpenPath(kCT.c_str());
    const fs::path folder = TempFolder();
    // Filters 1, 2 and 3 choose DICOM, BMP and JPEG. Each save is checked afterwards by reading
    // the DICOM file back and by the magic bytes of the other two.
    ChooseFile(folder / "image.dcm", 1);
    Command(ID_FILE_SAVE_IMAGE_AS);
    ChooseFile(folder / "image.bmp", 2);
    Command(ID_FILE_SAVE_IMAGE_AS);
    ChooseFile(folder / "image.jpg", 3);
    Command(ID_FILE_SAVE_IMAGE_AS);
    DICOMFile saved;
    EXPECT_TRUE(saved.ReadFile((folder / "image.dcm").string().c_str()));
    EXPECT_EQ(Head(folder / "image.bmp", 2), "BM");
    EXPECT_EQ(Head(folder / "image.jpg", 3), "\xFF\xD8\xFF");
    Command(ID_EDIT_COPY_TO_CLIPBOARD);
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_DIB));
    // The copy joins the series after the image.
    Command(ID_EDIT_COPY_TO_VIEW);
    EXPECT_EQ(m_pView->GetNbOfImage(), 2);
}

// A save that fails says so, naming the file and why; one that works says
// nothing.
TEST_F(PelivoRunTest, AFailedSaveTellsWhichFileAndWhy)
{
    m_app.OpenPath(kCT.c_str());
    const fs::path folder = TempFolder();
    // A folder named like the target file makes the JPEG save fail.
    fs::create_directory(folder / "taken.jpg");
    struct Case
    {
        fs::path path;
        DWORD nFilter;
        const char* pszWhy; // null: saved, nothing shown
    };
    // Three cases are tried: a missing parent folder, a name taken by a folder, and a BMP save
    // that works and must show no message box.
    const Case cases[] = {{folder / "missing" / "image.dcm", 1, "the folder does not exist"},
                          {folder / "taken.jpg", 3, "a folder has that name"},
                          {folder / "image.bmp", 2, nullptr}};
    for (const Case& c : cases)
    {
        std::vector<std::string> boxes;
        SetModalAnswerHook(
            [&boxes](const ModalRequest& request) -> std::optional<INT_PTR>
            {
                // Only boxes other than the file dialog are collected, so each failure must give
                // exactly one message, with the path in double quotes and the reason.
                if (request.kind != enModalKind::FileDialog)
                    boxes.push_back(request.text);
                return IDOK;
            });
        SetFileDialogChoice(
            {c.path.parent_path().string(), {c.path.filename().string()}, c.nFilter});
        Command(ID_FILE_SAVE_IMAGE_AS);
        if (c.pszWhy == nullptr)
        {
            EXPECT_TRUE(boxes.empty()) << c.path;
            EXPECT_EQ(Head(c.path, 2), "BM");
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u) << c.path;
        EXPECT_NE(boxes[0].find("\"" + c.path.string() + "\""), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(c.pszWhy), std::string::npos) << boxes[0];
    }
}

TEST_F(PelivoRunTest, FlipsAndTurnsMoveThePixelsOfTheImage)
{
    m_app.OpenPath(kCT.c_str());
    const auto pixel = [this](int x, int y)
    { return HotShow()->GetMetaImage()->GetMatrix()->GetPixelValue(x, y); };
    // The same last index is used for both axes. A horizontal flip sends (x, y) to (last - x, y),
    // a vertical flip sends it to (x, last - y), and a clockwise turn sends it to (last - y, x).
    // With a width of 512, the bone pixel at (220, 300) turns to (211, 220).
    const int last = HotShow()->GetMetaImage()->GetMatrix()->GetWidth() - 1;
    // A point of the bone whose mirror and turned places hold other values.
    const int bone = pixel(220, 300);
    // These checks make sure that each move is visible: the bone value must differ at each target
    // place before the command.
    ASSERT_NE(bone, pixel(last - 220, 300));
    ASSERT_NE(bone, pixel(220, last - 300));
    ASSERT_NE(bone, pixel(last - 300, 220));
    Command(ID_TOOLS_FLIP_HORIZONTAL);
    EXPECT_EQ(pixel(last - 220, 300), bone);
    Command(ID_TOOLS_FLIP_HORIZONTAL);
    Command(ID_TOOLS_FLIP_VERTICAL);
    EXPECT_EQ(pixel(220, last - 300), bone);
    Command(ID_TOOLS_FLIP_VERTICAL);
    Command(ID_TOOLS_ROTATE_CW);
    EXPECT_EQ(pixel(last - 300, 220), bone);
    Command(ID_TOOLS_ROTATE_CCW);
    EXPECT_EQ(pixel(220, 300), bone);
}

TEST_F(PelivoRunTest, InvertZoomAndRestoreReachThePane)
{
    m_app.OpenPath(kCT.c_str());
    Command(ID_TOOLS_INVERT);
    EXPECT_TRUE(HotShow()->IsInvert());
    // The fitted zoom is saved so that Restore can be checked to return exactly to it.
    const double fit = Pane()->GetZoom();
    Command(ID_ZOOM_IN);
    EXPECT_GT(Pane()->GetZoom(), fit);
    Command(ID_TOOLS_RESTORE);
    EXPECT_DOUBLE_EQ(Pane()->GetZoom(), fit);
}

TEST_F(PelivoRunTest, ADicomDirOpensTheBrowserAndItsChoiceIsImportedWithProgress)
{
    m_app.OpenPath(kDicomDir.c_str());
    CDICOMDIRView& browser = m_pFrame->GetDicomDirBrowser();
    ASSERT_TRUE(::IsWindow(browser.m_hWnd));
    EXPECT_TRUE(browser.IsWindowVisible());
    EXPECT_GT(browser.GetList(CDICOMDIRView::enPatient).GetItemCount(), 0);
    ASSERT_GT(m_app.m_pRecentFileList->GetCount(), 0);
    // Opening a DICOMDIR puts its path first in the recent list.
    EXPECT_STREQ((*m_app.m_pRecentFileList)[0], kDicomDir.c_str());
    ChooseFirstPatient();
    const int nHolders = static_cast<int>(browser.GetHolders().size());
    ASSERT_GT(nHolders, 1);
    // Closing while the import runs is refused.
    m_pFrame->PostMessage(WM_CLOSE);
    EXPECT_EQ(m_pFrame->SendMessage(WM_DICOMDIR_SELECTION), 1);
    EXPECT_TRUE(::IsWindow(m_pFrame->m_hWnd));
    m_harness.PumpPending();
    // Status pane 0 shows the number of holders imported.
    EXPECT_STREQ(PaneText(0), std::to_string(nHolders).c_str());
    EXPECT_FALSE(m_pView->IsHotImageEmpty());
    // The whole frame is invalidated with its children and pumped, so the kept picture shows every
    // part drawn.
    m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    m_harness.PumpPending();
    KeepPicture(m_pFrame->m_hWnd, "PelivoRunImported");
    // Paging goes through the series shown.
    ASSERT_GE(m_pView->GetNbOfImage(), 3);
    Command(ID_NAV_LAST_PAGE);
    EXPECT_GT(m_pView->IndexOfHotImage(), 0);
    Command(ID_NAV_FIRST_PAGE);
    EXPECT_EQ(m_pView->IndexOfHotImage(), 0);
    EXPECT_TRUE(IsMarked(ID_RULER_SHOW));
    EXPECT_FALSE(m_pFrame->IsLoading());
    // The next command shows the browser again as it was left.
    browser.ShowWindow(SW_HIDE);
    Command(ID_FILE_OPEN_DICOMDIR);
    EXPECT_TRUE(browser.IsWindowVisible());
}
TEST_F(PelivoRunTest, TheBrowsersOwnOpenButtonLoadsAnotherDicomDir)
{
    m_app.OpenPath(kDicomDir.c_str());
    CDICOMDIRView& browser = m_pFrame->GetDicomDirBrowser();
    const std::string other = CorpusFile("pydicom/test_files/dicomdirtests/DICOMDIR-reordered");
    OPENFILENAMEA asked{};
    std::string title;
    std::string folder;
    SetModalAnswerHook(
        [&](const ModalRequest& request) -> std::optional<INT_PTR>
        {
            if (request.kind != enModalKind::FileDialog)
                return IDCANCEL;
            // The dialog's OPENFILENAMEA arrives through pData; its title and initial folder are
            // copied here, before the dialog returns.
            asked = *static_cast<OPENFILENAMEA*>(request.pData);
            title = asked.lpstrTitle != nullptr ? asked.lpstrTitle : "";
            folder = asked.lpstrInitialDir != nullptr ? asked.lpstrInitialDir : "";
            return IDOK;
        });
    SetFileDialogChoice({fs::path(other).parent_path().string(), {"DICOMDIR-reordered"}, 0});
    // Simulates the button click with BN_CLICKED and the button's own handle, as a real click
    // would send it.
    browser.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPEN_DICOMDIR, BN_CLICKED),
                        reinterpret_cast<LPARAM>(browser.GetDlgItem(IDC_OPEN_DICOMDIR)->m_hWnd));
    EXPECT_EQ(title, "Open DICOMDIR File");
    // The dialog starts in the first CD-ROM drive found and allows several files, each of which
    // must exist.
    EXPECT_EQ(folder, FindFirstCdRomDrive());
    EXPECT_NE(asked.Flags & OFN_ALLOWMULTISELECT, 0u);
    EXPECT_NE(asked.Flags & OFN_FILEMUSTEXIST, 0u);
    EXPECT_STREQ((*m_app.m_pRecentFileList)[0], other.c_str());
    EXPECT_GT(browser.GetList(CDICOMDIRView::enPatient).GetItemCount(), 0);
}

TEST_F(PelivoRunTest, CinePlaysTheHotSeriesUntilCineOff)
{
    m_app.OpenPath(kDicomDir.c_str());
    ChooseFirstPatient();
    m_pFrame->SendMessage(WM_DICOMDIR_SELECTION);
    m_harness.PumpPending();
    ASSERT_GE(m_pView->GetNbOfImage(), 2);
    std::vector<std::string> shown;
    // The script steps run while the cine command is being handled. They sample status pane 2
    // twice, 200 ms apart, and then post cine off.
    m_harness.Script()
        .Wait(200)
        .Do(
            [&]
            {
                EXPECT_NE(m_pFrame->GetCinePlayer(), nullptr);
                shown.emplace_back(PaneText(2));
            })
        .Wait(200)
        .Do([&] { shown.emplace_back(PaneText(2)); })
        .Do([&] { m_pFrame->PostMessage(WM_COMMAND, ID_CINE_OFF); });
    // This command returns only after the scripted cine off, so by then both samples exist and the
    // player is gone.
    Command(ID_CINE_ON);
    EXPECT_FALSE(m_pFrame->IsPlaying());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0], shown[1]) << "the current-image pane follows the cine";
    EXPECT_EQ(m_pFrame->GetCinePlayer(), nullptr);
}

// A blow-up by a double click ends with the screen File > Open clears: the
// view takes back its layout with the grid, so that on the 2 x 2 grid chosen
// next the first double click blows the view up again, grid and view alike.
TEST_F(PelivoRunTest, AClearedBlowUpLeavesGridAndViewInStep)
{
    // Two left clicks at the same point, followed by idle, make the double click that blows the
    // pane up.
    const auto doubleClick = [this]
    {
        CRect rect;
        Pane()->GetClientRect(&rect);
        const POINT at =
            CUiHarness::ScreenPoint(Pane()->m_hWnd, rect.Width() / 2, rect.Height() / 2);
        m_harness.Click(enMouseButton::Left, at);
        m_harness.Click(enMouseButton::Left, at);
        Idle();
    };
    const auto format = [this] { return std::string(m_pView->GetHotView()->GetFormat()); };
    m_app.OpenPath(kCT.c_str());
    const std::string before = format();
    ASSERT_NE(before, CImageView::SingleLayout);
    doubleClick();
    ASSERT_TRUE(m_pView->GetSplitter()->IsBlownUp());
    ASSERT_EQ(format(), CImageView::SingleLayout);
    // File > Open with the CT clears the blow-up, and the view must take back its earlier layout.
    ChooseFile(kCT, 1);
    Command(ID_FILE_OPEN);
    EXPECT_FALSE(m_pView->GetSplitter()->IsBlownUp());
    EXPECT_EQ(format(), before);
    Command(ID_VIEW_LAYOUT_FIRST + 3);
    // The top-left view is made active before idle, so the second double click below acts on a
    // view of the new 2 by 2 grid.
    m_pView->SetActiveView(m_pView->GetViewAt(0, 0));
    Idle();
    EXPECT_EQ(format(), before);
    doubleClick();
    EXPECT_TRUE(m_pView->GetSplitter()->IsBlownUp());
    EXPECT_EQ(format(), CImageView::SingleLayout);
}
} // namespace
