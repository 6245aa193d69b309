// An image that carries 100,000 stored measurements, as the viewer's
// benchmarks open it: callipers, angles, arrows and COBB angles in turn,
// spread over a 512 x 512 image of 12-bit pixels, written to a file of the
// temporary folder that goes when the program ends; and the count of the
// measurements an opened image holds.
#pragma once

#include "BenchImages.h"
#include "ImageShow.h"
#include "MeasurementDocuments.h"
#include "VeltaroLibrary.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

inline constexpr int kMeasurements = 100000;
inline constexpr int kMeasuredSide = 512;

inline std::vector<StoredMeasurement> ManyMeasurements()
{
    const std::string style = StyleBlock(255, 255, 0, 1);
    std::vector<StoredMeasurement> items;
    items.reserve(kMeasurements);
    for (int i = 0; i < kMeasurements; ++i)
    {
        const int x = (i * 37) % (kMeasuredSide - 80);
        const int y = (i * 101) % (kMeasuredSide - 80);
        const POINT p1{x, y};
        const POINT p2{x + 20 + i % 50, y + 10 + i % 30};
        const POINT p3{x + 5, y + 60};
        switch (i % 4)
        {
        case 0:
            items.push_back({"XML", "ORoiCalliper", LineDocument("Calliper", p1, p2, style)});
            break;
        case 1:
            items.push_back({"XML", "ORoiAngle", AngleDocument(p1, p2, p3, style)});
            break;
        case 2:
            items.push_back({"XML", "ORoiArrow", LineDocument("Arrow", p1, p2, style)});
            break;
        default:
        {
            const POINT cobb[4] = {p1, p2, p3, {x + 70, y + 40}};
            items.push_back({"XML", "ORoiCOBBAngle", CobbDocument(cobb, style)});
            break;
        }
        }
    }
    return items;
}

// The measured image written once; empty when it cannot be.
inline std::string WriteMeasuredFile()
{
    VeltaroInitialize();
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("pelivo-bench-measurements-" + std::to_string(getpid()) + ".dcm");
    DICOMImage image;
    image.SetTransferSyntax(UidTransferLittleEndianExplicit);
    image.Add(0x0008, 0x0016, UID("1.2.840.10008.5.1.4.1.1.7"));
    image.Add(0x0008, 0x0018, UID("1.2.826.0.1.3680043.8.27.9"));
    image.Add(0x0008, 0x0060, "OT");
    AddMonochrome12(image, kMeasuredSide);
    image.Add(0x0028, 0x0030, "0.5\\0.5");
    std::vector<unsigned short> pixels(std::size_t(kMeasuredSide) * kMeasuredSide);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned short>((i * 7) % 4096);
    image.Add(0x7FE0, 0x0010, pixels.data(), static_cast<int>(pixels.size()));
    AddStoredMeasurements(image, ManyMeasurements());
    image.BuildMetaHead();
    return image.WriteFile(path.string().c_str(), 1) != 0 ? path.string() : std::string();
}

// Written on first use, removed when the program ends.
class MeasuredFile
{
public:
    MeasuredFile() : m_path(WriteMeasuredFile()) {}
    ~MeasuredFile()
    {
        if (!m_path.empty())
            std::filesystem::remove(m_path);
    }
    MeasuredFile(const MeasuredFile&) = delete;
    MeasuredFile& operator=(const MeasuredFile&) = delete;
    const std::string& GetPath() const { return m_path; }

private:
    std::string m_path;
};

inline const MeasuredFile& TheMeasuredFile()
{
    static const MeasuredFile file;
    return file;
}

inline int CountAnnotations(const ImageShow& show)
{
    int count = 0;
    for (auto* node = show.GetAnnotations().GetHead(); node != nullptr; node = node->next)
        ++count;
    return count;
}
