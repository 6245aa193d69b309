// What reading and building a DICOMDIR write to the library log.
#include "DicomDir.h"
#include "LoggedFolderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Fixture whose tests write images under m_folder/set, build or read a DICOMDIR there, and then
// search the text LogText returns for the lines each step is expected to write.
class LoggedDicomDir : public LoggedFolderTest
{
protected:
    // Writes a small file with a transfer syntax, a class UID and the given instance UID; a
    // subpath in name, such as "series-2/img1.dcm", gets its folders made first.
    void WriteImage(const char* name, const char* patient, const char* instance) const
    {
        DICOMFile file;
        file.SetTransferSyntax(UID("1.2.840.10008.1.2.1"));
        file.Add(0x0008, 0x0016, UID("1.2.840.10008.5.1.4.1.1.7"));
        file.Add(0x0008, 0x0018, UID(instance));
        // With nullptr the element is left out, and that is what makes building the DICOMDIR log
        // that a default value was added for <0x10, 0x20>.
        if (patient != nullptr)
        {
            file.Add(0x0010, 0x0020, patient);
        }
        const fs::path path = m_folder / "set" / name;
        fs::create_directories(path.parent_path());
        // ASSERT inside a void helper returns only from the helper, so the calling test goes on
        // after a failed write, with the failure recorded.
        ASSERT_NE(file.WriteFile(path.string().c_str(), 1), 0);
    }

    // The DICOMDIR of one image, with the value of the first element of an
    // unsigned 32-bit tag replaced; its path.
    std::string WriteBrokenDirectory(std::uint16_t element, std::uint32_t value)
    {
        WriteImage("ONE", "P1", "1.2.3.4");
        DicomDir created;
        // EXPECT rather than ASSERT here, because gtest's ASSERT macros only compile in functions
        // that return void, and this one returns the path.
        EXPECT_NE(created.CreateDicomDir((m_folder / "set").string().c_str(), nullptr, nullptr), 0);
        const std::string path = (m_folder / "set" / "DICOMDIR").string();
        Bytes bytes = ReadBytes(path);
        // The explicit little-endian header of a UL element of group 0x0004: the group, the
        // element low byte first, "UL", and a two-byte length of 4. For element 0x1200 it reads 04
        // 00 00 12 55 4C 04 00, and the four value bytes follow at offset 8.
        const std::uint8_t header[] = {
            0x04, 0x00, std::uint8_t(element), std::uint8_t(element >> 8), 'U', 'L', 0x04, 0x00};
        // Only the first match is changed, so the element chosen must be one whose first
        // occurrence in the file is the one the test means to break.
        const auto at =
            std::search(bytes.begin(), bytes.end(), std::begin(header), std::end(header));
        EXPECT_NE(at, bytes.end());
        // Without a match the bytes are written back unchanged, and the EXPECT above is the only
        // sign of it.
        if (at != bytes.end())
        {
            // Copies the four bytes of value, as they lie in memory, over the old value.
            std::memcpy(&*(at + 8), &value, sizeof value);
        }
        WriteBytes(path, bytes);
        return path;
    }
};
} // namespace

// A repeated instance is in the DICOMDIR already: nothing is left out.
TEST_F(LoggedDicomDir, BuildingReportsSkippedDuplicatedAndDefaultedEntries)
{
    // These two files share one instance UID and have no patient, so the second brings the
    // duplicated SOP line and both lack the element that gets a default value.
    WriteImage("ONE", nullptr, "1.2.3.4");
    WriteImage("TWO", nullptr, "1.2.3.4");
    WriteImage("dicomdir", "P1", "1.2.3.5");
    DicomDir dir;
    // Building still returns 1, because neither a duplicate nor a defaulted element makes it fail.
    EXPECT_EQ(dir.CreateDicomDir((m_folder / "set").string().c_str(), nullptr, nullptr), 1);
    const std::string text = LogText();
    // A duplicate counts as already indexed rather than left out, so the summary line of left-out
    // files is absent.
    EXPECT_EQ(text.find("are not in the DICOMDIR"), std::string::npos);
    EXPECT_NE(text.find("Enter DicomDir::AddDirectory, total 3 files found in"), std::string::npos);
    EXPECT_NE(text.find("Enter DicomDir::AddPath, skipping"), std::string::npos);
    EXPECT_NE(text.find("Enter DicomDir::AddImage, duplicated SOP found at file <"),
              std::string::npos);
    EXPECT_NE(text.find("Cannot find <0x10, 0x20> in DICOMDIR, default value added"),
              std::string::npos);
}

// A file that is no DICOM file is left out and named in the log; the
// DICOMDIR of the others is written, and so creation succeeds.
TEST_F(LoggedDicomDir, ALeftOutFileIsNamedAndTheDirectoryOfTheOthersIsWritten)
{
    WriteImage("ONE", "P1", "1.2.3.4");
    WriteImage("TWO", "P1", "1.2.3.5");
    const std::string notes = (m_folder / "set" / "NOTES.TXT").string();
    // Forty 'A' bytes that the reader cannot take, so the file is logged by its full path and
    // counted among the 3 files found.
    WriteBytes(notes, Bytes(40, 'A'));
    DicomDir created;
    EXPECT_EQ(created.CreateDicomDir((m_folder / "set").string().c_str(), nullptr, nullptr), 1);
    const std::string text = LogText();
    EXPECT_NE(text.find("Cannot read file: " + notes), std::string::npos);
    EXPECT_NE(text.find("Enter DicomDir::CreateDicomDir, 1 of 3 files are not in the DICOMDIR"),
              std::string::npos);

    DicomDir read;
    ASSERT_EQ(read.ReadDicomDir((m_folder / "set" / "DICOMDIR").string().c_str()), 1);
    // Each Iterator built from another walks the records one level below the other's current
    // record. The read-back finds ONE and TWO, in that order, as the images of one series, and no
    // record for the text file.
    DicomDir::Iterator patient(read);
    ASSERT_TRUE(patient);
    DicomDir::Iterator study(patient);
    ASSERT_TRUE(study);
    DicomDir::Iterator series(study);
    ASSERT_TRUE(series);
    std::vector<std::string> files;
    for (DicomDir::Iterator image(series); image; ++image)
    {
        files.emplace_back(image.Current().GetLettra(0x0004, 0x1500));
    }
    EXPECT_EQ(files, (std::vector<std::string>{"ONE", "TWO"}));
}

// Both files are indexed and creation returns 1. The warning names the file ID series-2\img1.dcm,
// written with backslash separators, while ONE draws no such line.
TEST_F(LoggedDicomDir, AFileIDOutsideTheStrictFormIsWrittenWithAWarning)
{
    WriteImage("ONE", "P1", "1.2.3.4");
    WriteImage("series-2/img1.dcm", "P1", "1.2.3.5");
    DicomDir dir;
    ASSERT_EQ(dir.CreateDicomDir((m_folder / "set").string().c_str(), nullptr, nullptr), 1);
    const std::string text = LogText();
    EXPECT_NE(text.find("is referenced as series-2\\img1.dcm, which is not a conforming file ID"),
              std::string::npos);
    EXPECT_EQ(text.find("is referenced as ONE"), std::string::npos);
}

// A missing file fails at the first read step. A DICOMDIR whose element 0x1200 is set to 0 fails
// later, when the sequence of the first root record is loaded.
TEST_F(LoggedDicomDir, ReadFailuresNameTheirStep)
{
    DicomDir missing;
    EXPECT_EQ(missing.ReadDicomDir(PathOf("none").c_str()), 0);
    EXPECT_NE(LogText().find("Enter DicomDir::ReadDicomDir, invoke ReadFileTillTag failed !"),
              std::string::npos);

    const std::string path = WriteBrokenDirectory(0x1200, 0);
    DicomDir broken;
    EXPECT_EQ(broken.ReadDicomDir(path.c_str()), 0);
    EXPECT_NE(LogText().find("invoke LoadOneSequence of RootDirectoryFirstRecord failed !"),
              std::string::npos);
}

// 0x7FFFFFF0 is 2147483632 in decimal, the number the log lines show. The bad offset only cuts the
// chain below that record, so ReadDicomDir still returns 1.
TEST_F(LoggedDicomDir, ABrokenChainIsLoggedAndTheReadGoesOn)
{
    // The first lower-level offset of the file is the PATIENT record's.
    const std::string path = WriteBrokenDirectory(0x1420, 0x7FFFFFF0u);
    DicomDir broken;
    EXPECT_EQ(broken.ReadDicomDir(path.c_str()), 1);
    const std::string text = LogText();
    EXPECT_NE(text.find("offset 2147483632 outside the records of"), std::string::npos);
    EXPECT_NE(text.find("Enter DicomDir::LoadSQ, the record at offset 2147483632 cannot be "
                        "loaded, its chain ends here"),
              std::string::npos);
}
