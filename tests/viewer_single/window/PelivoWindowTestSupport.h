// Helpers of the single-view window tests: DICOM files made by the test (one
// series or several, of any size and number of frames, and a plan without
// an image), a host frame with a
// CMiniWindow filling it that keeps the notices the window sends it, and
// the window's view.
#pragma once

#include "../../platform/FailOnBlockHarness.h"
#include "../../platform/base/TempFolder.h"
#include "CImageView.h"
#include "CMiniWindow.h"
#include "DICOMImage.h"
#include "ImageShow.h"
#include "MedImage.h"
#include "PelivoApp.h"
#include "SeriesShow.h"
#include "UID.h"

#include "AfxFrame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The library's classes the tests name, hidden in it and linked here from its
// parts.
using pelivo::ImageLayout;
using pelivo::ImageShow;
using pelivo::MedImage;
using pelivo::MetaImage;
using pelivo::SeriesShow;

// One image file: its series, its number in it, its size and frames.
struct ImageFileSpec
{
    std::string series = "1.2.826.0.1.3680043.2.1125.9.1";
    int instance = 1;
    int rows = 64;
    int columns = 64;
    int frames = 1;
    // A VOI LUT Sequence of one ramp beside the window.
    bool voiTable = false;
};

// An 8-bit MONOCHROME2 image whose pixels rise along each row (and by the
// frame), with a window that shows them all.
inline std::string WriteImageFile(const CTempFolder& folder, const ImageFileSpec& spec)
{
    DICOMImage image;
    image.SetTransferSyntax(UidTransferLittleEndianExplicit);
    const std::string sop = spec.series + ".1." + std::to_string(spec.instance);
    image.Add(0x0008, 0x0016, UID("1.2.840.10008.5.1.4.1.1.7"));
    image.Add(0x0008, 0x0018, UID(sop.c_str()));
    image.Add(0x0008, 0x0060, "OT");
    image.Add(0x0010, 0x0010, "Doe^Jane");
    image.Add(0x0020, 0x000D, UID("1.2.826.0.1.3680043.2.1125.9"));
    image.Add(0x0020, 0x000E, UID(spec.series.c_str()));
    image.Add(0x0020, 0x0013, std::to_string(spec.instance).c_str());
    image.Add(0x0028, 0x0002, static_cast<unsigned short>(1));
    image.Add(0x0028, 0x0004, "MONOCHROME2");
    if (spec.frames > 1)
    {
        image.Add(0x0028, 0x0008, std::to_string(spec.frames).c_str());
    }
    image.Add(0x0028, 0x0010, static_cast<unsigned short>(spec.rows));
    image.Add(0x0028, 0x0011, static_cast<unsigned short>(spec.columns));
    image.Add(0x0028, 0x0100, static_cast<unsigned short>(8));
    image.Add(0x0028, 0x0101, static_cast<unsigned short>(8));
    image.Add(0x0028, 0x0102, static_cast<unsigned short>(7));
    image.Add(0x0028, 0x0103, static_cast<unsigned short>(0));
    image.Add(0x0028, 0x1050, "128");
    image.Add(0x0028, 0x1051, "256");
    if (spec.voiTable)
    {
        unsigned short descriptor[3] = {256, 0, 8};
        std::vector<unsigned short> ramp(256);
        for (unsigned short at = 0; at < 256; ++at)
        {
            ramp[at] = at;
        }
        auto* item = new DICOMVRSet;
        item->Add(0x0028, 0x3002, descriptor, 3);
        item->Add(0x0028, 0x3006, ramp.data(), static_cast<int>(ramp.size()));
        image.Push(0x0028, 0x3010, item);
    }
    const auto count = static_cast<unsigned>(spec.rows * spec.columns * spec.frames);
    auto* pixels = new std::uint8_t[count];
    for (unsigned at = 0; at < count; ++at)
    {
        const unsigned frame = at / static_cast<unsigned>(spec.rows * spec.columns);
        pixels[at] =
            static_cast<std::uint8_t>(at % static_cast<unsigned>(spec.columns) + frame * 40);
    }
    image.Add(0x7FE0, 0x0010);
    image.GetVR(0x7FE0, 0x0010)->Attach(pixels, count);
    image.BuildMetaHead();
    const std::string path = folder.GetPath("s" + spec.series.substr(spec.series.rfind('.') + 1) +
                                            "-" + std::to_string(spec.instance) + ".dcm");
    EXPECT_NE(image.WriteFile(path.c_str(), 1), 0) << path;
    return path;
}

// A readable DICOM file that holds no image: a treatment plan, in a series
// of its own by its number, without rows, columns or pixel data.
inline std::string WritePlanFile(const CTempFolder& folder, int number)
{
    const std::string series = "1.2.826.0.1.3680043.2.1125.9.7." + std::to_string(number);
    DICOMImage plan;
    plan.SetTransferSyntax(UidTransferLittleEndianExplicit);
    plan.Add(0x0008, 0x0016, UID("1.2.840.10008.5.1.4.1.1.481.5"));
    plan.Add(0x0008, 0x0018, UID((series + ".1").c_str()));
    plan.Add(0x0008, 0x0060, "RTPLAN");
    plan.Add(0x0010, 0x0010, "Doe^Jane");
    plan.Add(0x0020, 0x000D, UID("1.2.826.0.1.3680043.2.1125.9"));
    plan.Add(0x0020, 0x000E, UID(series.c_str()));
    plan.Add(0x300A, 0x0002, "PLAN1");
    plan.BuildMetaHead();
    const std::string path = folder.GetPath("plan" + std::to_string(number) + ".dcm");
    EXPECT_NE(plan.WriteFile(path.c_str(), 1), 0) << path;
    return path;
}

// Files 1 to count of one series.
inline std::vector<std::string> WriteSeries(const CTempFolder& folder, int count,
                                            ImageFileSpec spec = {})
{
    std::vector<std::string> paths;
    for (int number = 1; number <= count; ++number)
    {
        spec.instance = number;
        paths.push_back(WriteImageFile(folder, spec));
    }
    return paths;
}

inline int InstanceOf(const ImageShow* show)
{
    return show != nullptr ? show->GetDicomValue(0x0020, 0x0013).Int() : 0;
}

// The host: it keeps a copy of every notice record its window sends it,
// taken when the notice arrives.
class MiniHostFrame : public CFrameWnd
{
public:
    std::vector<NMLISTVIEW> notices;
    std::vector<WPARAM> noticeIds;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY)
        {
            notices.push_back(*reinterpret_cast<const NMLISTVIEW*>(lParam));
            noticeIds.push_back(wParam);
            return 7;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class MiniWindowTest : public testing::Test
{
protected:
    static constexpr int HostWidth = 800;
    static constexpr int HostHeight = 600;
    static constexpr UINT WindowId = 7;

    void SetUp() override
    {
        ASSERT_EQ(pelivo::PelivoInitialize(), 1);
        m_pHost = new MiniHostFrame;
        ASSERT_TRUE(m_pHost->Create(nullptr, "Host", WS_POPUP | WS_VISIBLE,
                                    CRect(0, 0, HostWidth, HostHeight)));
        m_pWindow = MakeWindow(m_pHost);
        ASSERT_NE(m_pWindow, nullptr);
        m_pView = m_pWindow->GetHotView();
        ASSERT_NE(m_pView, nullptr);
    }

    void TearDown() override
    {
        if (m_pHost != nullptr && ::IsWindow(m_pHost->m_hWnd))
        {
            m_pHost->DestroyWindow();
        }
    }

    // A window made the way a host makes it: by its run-time class.
    pelivo::CMiniWindow* MakeWindow(CWnd* parent) const
    {
        CObject* object = RUNTIME_CLASS(pelivo::CMiniWindow)->CreateObject();
        auto* window = static_cast<pelivo::CMiniWindow*>(object);
        const CRect rect(0, 0, HostWidth, HostHeight);
        const BOOL made =
            parent != nullptr
                ? window->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, WindowId,
                                 nullptr)
                : window->CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
        return made ? window : nullptr;
    }

    // The files opened one by one, the panes painted afterwards.
    void Open(const std::vector<std::string>& paths)
    {
        for (const std::string& path : paths)
        {
            m_pWindow->OpenDicomFile(path.c_str());
        }
        m_harness.PumpPending();
    }

    // The instance numbers the panes show, 0 for an empty pane.
    std::vector<int> PaneInstances() const
    {
        std::vector<int> numbers;
        for (int pane = 0; pane < m_pView->GetPaneCount(); ++pane)
        {
            numbers.push_back(InstanceOf(m_pView->GetPaneImage(pane)));
        }
        return numbers;
    }

    std::vector<int> SeriesInstances(int series) const
    {
        std::vector<int> numbers;
        const SeriesShow* shown = m_pView->GetImageLayout().GetSeries().GetSeriesAt(series);
        for (int index = 0; shown != nullptr && index < shown->GetNbOfImage(); ++index)
        {
            numbers.push_back(InstanceOf(shown->GetImageAt(index)));
        }
        return numbers;
    }

    CFailOnBlockHarness m_harness;
    CTempFolder m_folder;
    MiniHostFrame* m_pHost = nullptr;
    pelivo::CMiniWindow* m_pWindow = nullptr;
    pelivo::CImageView* m_pView = nullptr;
};
