// DicomDir built from folders of small image files: records shared by key,
// duplicates and missing keys, skipped names, file IDs of nested and
// relative folders, and the offsets of the written file.
#include "DicomDir.h"
#include "FileFinder.h"
#include "FileTestSupport.h"
#include "PeerToolSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The four UID texts that one test image carries. An empty patient text makes WriteImage leave the
// patient ID element out, which is how the tests make files that lack one.
struct ImageKeys
{
    const char* patient;
    const char* study;
    const char* series;
    const char* instance;
};

// Writes a small image file at path, creating its folders first. The file has a fixed transfer
// syntax, SOP class, patient name and modality, plus the instance, study and series UIDs taken
// from keys. The DicomDir tests sort these files by those UIDs.
void WriteImage(const fs::path& path, const ImageKeys& keys)
{
    fs::create_directories(path.parent_path());
    DICOMFile file;
    file.SetTransferSyntax(UID("1.2.840.10008.1.2.1"));
    file.Add(0x0008, 0x0016, UID("1.2.840.10008.5.1.4.1.1.7"));
    file.Add(0x0008, 0x0018, UID(keys.instance));
    if (keys.patient[0] != '\0')
    {
        file.Add(0x0010, 0x0020, keys.patient);
    }
    file.Add(0x0010, 0x0010, "Doe^Jane");
    file.Add(0x0020, 0x000D, UID(keys.study));
    file.Add(0x0020, 0x000E, UID(keys.series));
    file.Add(0x0008, 0x0060, "OT");
    // On failure, ASSERT_NE returns only from this helper, so the calling test goes on to its own
    // checks.
    ASSERT_NE(file.WriteFile(path.string().c_str(), 1), 0);
}

// Copies the child records of parent into a vector, in the order of the list that GetChildren
// returns. A parent with no child list gives an empty vector, and the depth test relies on that to
// stop its descent.
std::vector<DICOMVRSet*> Level(DICOMVRSet& parent)
{
    std::vector<DICOMVRSet*> records;
    Array<DICOMVRSet*>* children = DicomDir::GetChildren(parent);
    for (auto* node = children != nullptr ? children->GetHead() : nullptr; node != nullptr;
         node = node->next)
    {
        records.push_back(node->item);
    }
    return records;
}

// Reads one element of a record as text through GetLettra, so the tests can compare it with
// std::string values.
std::string Text(DICOMVRSet* record, std::uint16_t group, std::uint16_t element)
{
    return static_cast<const char*>(record->GetLettra(group, element));
}

// The text between the brackets of each dcmdump line of the element.
std::set<std::string> DumpedValues(const std::vector<std::string>& lines, const char* tag)
{
    std::set<std::string> values;
    for (const std::string& line : lines)
    {
        // Takes the text from the first '[' to the last ']', so a value that itself holds brackets
        // is kept whole. Lines that lack the tag are skipped by the check below.
        const std::size_t open = line.find('[');
        const std::size_t close = line.rfind(']');
        if (line.find(tag) != std::string::npos && open != std::string::npos && close > open)
        {
            values.insert(line.substr(open + 1, close - open - 1));
        }
    }
    return values;
}

using DicomDirBuildTest = FileFolderTest;
} // namespace

// The top folder gets three images under "study" that share one patient, study and series, with
// img3 reusing img1's instance UID. It also gets two images without a patient ID that share their
// own study and series, an image named "dicomdir" in lower case, and 40 bytes that are no DICOM
// file.
TEST_F(DicomDirBuildTest, FilesAreSortedIntoSharedRecords)
{
    WriteImage(m_folder / "study" / "img1", {"P1", "1.2.3.1", "1.2.3.1.1", "1.2.3.1.1.1"});
    WriteImage(m_folder / "study" / "img2", {"P1", "1.2.3.1", "1.2.3.1.1", "1.2.3.1.1.2"});
    WriteImage(m_folder / "study" / "img3", {"P1", "1.2.3.1", "1.2.3.1.1", "1.2.3.1.1.1"});
    WriteImage(m_folder / "nopid1", {"", "1.2.3.2", "1.2.3.2.1", "1.2.3.2.1.1"});
    WriteImage(m_folder / "nopid2", {"", "1.2.3.2", "1.2.3.2.1", "1.2.3.2.1.2"});
    WriteImage(m_folder / "dicomdir", {"P9", "1.2.3.9", "1.2.3.9.1", "1.2.3.9.1.1"});
    WriteBytes(PathOf("junk"), Bytes(40, 0x41));

    // The junk file is left out and the repeated instance adds nothing; the
    // DICOMDIR of the others is written, which is the result.
    DicomDir created;
    // Returns 1 even though junk cannot be read. The third argument becomes the (0004,1141) text,
    // and since no second argument is passed, (0004,1130) holds the text checked next.
    EXPECT_EQ(created.CreateDicomDir(m_folder.string().c_str(), nullptr, "README"), 1);
    DicomDir dir;
    ASSERT_EQ(dir.ReadDicomDir(PathOf("DICOMDIR").c_str()), 1);
    EXPECT_EQ(Text(&dir, 0x0004, 0x1130), "TAVUQELM");
    EXPECT_EQ(Text(&dir, 0x0004, 0x1141), "README");

    // The walk meets the files of the top folder first ("dicomdir", "junk",
    // "nopid1", "nopid2" sort before "study"); the lower-case DICOMDIR is
    // skipped and the junk file cannot be read.
    const std::vector<DICOMVRSet*> patients = Level(dir);
    ASSERT_EQ(patients.size(), 2u);
    // Files without a patient ID are grouped under one PATIENT record with the ID "PID.ABCD". It
    // comes first because nopid1 and nopid2 are met before the study folder.
    EXPECT_EQ(Text(patients[0], 0x0010, 0x0020), "PID.ABCD");
    EXPECT_EQ(Text(patients[1], 0x0010, 0x0020), "P1");
    // The last PATIENT record has a next-record offset (0004,1400) of 0, which ends the chain at
    // the root level.
    EXPECT_EQ(patients[1]->GetUINT32(0x0004, 0x1400), 0u);
    // The root's last-record offset (0004,1202) equals the first patient's next-record offset,
    // since both point at the P1 record, the second and last of two.
    EXPECT_EQ(dir.GetUINT32(0x0004, 0x1202), patients[0]->GetUINT32(0x0004, 0x1400));

    const std::vector<DICOMVRSet*> anonymous = Level(*Level(*Level(*patients[0])[0])[0]);
    ASSERT_EQ(anonymous.size(), 2u);
    EXPECT_EQ(Text(anonymous[0], 0x0004, 0x1500), "nopid1");
    EXPECT_EQ(Text(anonymous[1], 0x0004, 0x1500), "nopid2");

    const std::vector<DICOMVRSet*> studies = Level(*patients[1]);
    ASSERT_EQ(studies.size(), 1u);
    EXPECT_EQ(Text(studies[0], 0x0004, 0x1430), "STUDY");
    // The source files carry no study date or time, yet the STUDY record holds these texts. The
    // same holds for the series number checked below.
    EXPECT_EQ(Text(studies[0], 0x0008, 0x0020), "20000101");
    EXPECT_EQ(Text(studies[0], 0x0008, 0x0030), "090000");
    const std::vector<DICOMVRSet*> series = Level(*studies[0]);
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(Text(series[0], 0x0020, 0x0011), "0001");
    const std::vector<DICOMVRSet*> images = Level(*series[0]);
    ASSERT_EQ(images.size(), 2u); // img3 repeats img1's SOP instance
    // File IDs are relative to the given folder and put a backslash between the folder and the
    // file name.
    EXPECT_EQ(Text(images[0], 0x0004, 0x1500), "study\\img1");
    EXPECT_EQ(Text(images[1], 0x0004, 0x1500), "study\\img2");
    EXPECT_EQ(Text(images[0], 0x0004, 0x1511), "1.2.3.1.1.1");
    EXPECT_EQ(Text(images[0], 0x0004, 0x1510), "1.2.840.10008.5.1.4.1.1.7");
    EXPECT_EQ(Text(images[0], 0x0004, 0x1512), "1.2.840.10008.1.2.1");
    // img1's IMAGE record holds "0002" as its instance number, although WriteImage writes no such
    // element.
    EXPECT_EQ(Text(images[0], 0x0020, 0x0013), "0002");
    // The record in-use flag (0004,1410) of the IMAGE record reads 0xFFFF.
    EXPECT_EQ(images[0]->GetUINT16(0x0004, 0x1410), 0xFFFF);
    for (DICOMVRSet* image : images)
    {
        // IMAGE records are the lowest level, so their lower-level offset (0004,1420) is 0, and
        // none of them gets a (0088,0200) element.
        EXPECT_EQ(image->GetUINT32(0x0004, 0x1420), 0u);
        EXPECT_FALSE(image->IsExist(0x0088, 0x0200));
    }
}

// Builds from a relative path. The file ID must still be relative to the folder itself and must
// lead back to a readable file.
TEST_F(DicomDirBuildTest, ARelativeFolderGivesTheSameFileIDs)
{
    WriteImage(m_folder / "sub" / "deeper" / "one", {"P1", "1.2.3", "1.2.3.4", "1.2.3.4.5"});
    // fs::relative gives m_folder as seen from the process's current directory, so CreateDicomDir
    // is handed a path that is not absolute.
    const std::string relative = fs::relative(m_folder).string();
    DicomDir created;
    ASSERT_NE(created.CreateDicomDir(relative.c_str(), "REL", nullptr), 0);
    DicomDir dir;
    ASSERT_EQ(dir.ReadDicomDir(PathOf("DICOMDIR").c_str()), 1);
    // An Iterator built from another starts at the first child of the record that one stands on.
    // Four constructions in a row therefore reach the first IMAGE record of the first series,
    // study and patient.
    DicomDir::Iterator patient(dir);
    DicomDir::Iterator study(patient);
    DicomDir::Iterator series(study);
    DicomDir::Iterator image(series);
    ASSERT_TRUE(image);
    EXPECT_EQ(Text(&image(), 0x0004, 0x1500), "sub\\deeper\\one");
    DICOMFile file;
    // GetReferencedFilePath turns the record's file ID back into a path the file can be read from.
    EXPECT_NE(file.ReadFileNoImage(dir.GetReferencedFilePath(image())), 0);
    // One patient: the root's first and last records are the same.
    EXPECT_EQ(dir.GetUINT32(0x0004, 0x1202), dir.GetUINT32(0x0004, 0x1200));
}

// Names with extensions, dashes, a long name, an upper-case name without extension and a nested
// folder must all come back as file IDs. dcmdump, pydicom and dcmgpdir must also find them, each
// check running only when that tool is installed.
TEST_F(DicomDirBuildTest, OrdinaryFileNamesAreReferencedAndPeersListThemAll)
{
    const std::pair<const char*, ImageKeys> files[] = {
        {"study/img1.dcm", {"P1", "1.2.3.1", "1.2.3.1.1", "1.2.3.1.1.1"}},
        {"study/img2.dcm", {"P1", "1.2.3.1", "1.2.3.1.1", "1.2.3.1.1.2"}},
        {"CT-series/IM-0001-0001.dcm", {"P1", "1.2.3.1", "1.2.3.1.2", "1.2.3.1.2.1"}},
        {"a-rather-long-file-name-with-dashes.dcm", {"P2", "1.2.3.2", "1.2.3.2.1", "1.2.3.2.1.1"}},
        {"UPPER1", {"P2", "1.2.3.2", "1.2.3.2.1", "1.2.3.2.1.2"}},
    };
    std::set<std::string> expected;
    std::set<std::string> expectedPaths;
    for (const auto& [name, keys] : files)
    {
        WriteImage(m_folder / name, keys);
        std::string fileID = name;
        // The expected file ID uses '\' where the written path uses '/', so "study/img1.dcm" is
        // expected as "study\img1.dcm". expectedPaths keeps the '/' form, which matches the
        // relative paths the pydicom script prints.
        std::replace(fileID.begin(), fileID.end(), '/', '\\');
        expected.insert(fileID);
        expectedPaths.insert(name);
    }
    DicomDir created;
    ASSERT_EQ(created.CreateDicomDir(m_folder.string().c_str(), "ORDINARY", nullptr), 1);

    DicomDir dir;
    ASSERT_EQ(dir.ReadDicomDir(PathOf("DICOMDIR").c_str()), 1);
    std::set<std::string> listed;
    for (DicomDir::Iterator patient(dir); patient; ++patient)
        for (DicomDir::Iterator study(patient); study; ++study)
        {
            DicomDir::Iterator series(study);
            // Every STUDY record must have at least one SERIES record, and every SERIES at least
            // one IMAGE; ASSERT_TRUE stops the test if a level is empty.
            ASSERT_TRUE(series);
            for (; series; ++series)
            {
                DicomDir::Iterator image(series);
                ASSERT_TRUE(image);
                for (; image; ++image)
                {
                    listed.insert(Text(&image(), 0x0004, 0x1500));
                    DICOMFile file;
                    ASSERT_NE(file.ReadFileNoImage(dir.GetReferencedFilePath(image())), 0);
                    // The SOP instance UID read from the referenced file must equal the record's
                    // referenced SOP instance UID (0004,1511).
                    EXPECT_EQ(Text(&file, 0x0008, 0x0018), Text(&image(), 0x0004, 0x1511));
                }
            }
        }
    EXPECT_EQ(listed, expected);

    const auto dumpFileIDs = [&]
    {
        // "+P 0004,1500" makes dcmdump print only the file ID elements; DumpedValues then keeps
        // the bracketed value of each line carrying that tag.
        const PeerOutput dump = RunPeer("dcmdump -q +P 0004,1500 '" + PathOf("DICOMDIR") + "'");
        EXPECT_TRUE(dump.succeeded);
        return DumpedValues(dump.lines, "(0004,1500)");
    };
    // Skipped when dcmdump is not installed, so the test does not depend on it.
    if (HasPeerTool("dcmdump"))
    {
        EXPECT_EQ(dumpFileIDs(), expected);
    }
    // An empty result means no Python with pydicom is available, and the pydicom check is skipped.
    const std::string python = GetPydicomPython();
    if (!python.empty())
    {
        // Each instance of the file set: its path below the folder, and
        // whether that file is there.
        const std::string script =
            "import os, sys\n"
            "from pydicom.fileset import FileSet\n"
            "fs = FileSet(sys.argv[1])\n"
            "for i in fs:\n"
            "    print('%s %s' % (os.path.exists(i.path), os.path.relpath(i.path, fs.path)))\n";
        const PeerOutput sets =
            RunPeer(python + " -W ignore -c \"" + script + "\" '" + PathOf("DICOMDIR") + "'");
        EXPECT_TRUE(sets.succeeded);
        std::set<std::string> found;
        for (const std::string& line : sets.lines)
        {
            // Each line must begin with "True ", the existence flag the script prints; the rest
            // after the first space is the relative path.
            EXPECT_EQ(line.rfind("True ", 0), 0u) << line;
            found.insert(line.substr(line.find(' ') + 1));
        }
        EXPECT_EQ(found, expectedPaths);
    }
    if (HasPeerTool("dcmgpdir") && HasPeerTool("dcmdump"))
    {
        // dcmgpdir loads the DICOMDIR to append a file it already lists,
        // and writes it again with every record it read.
        const PeerOutput append =
            RunPeer("cd '" + m_folder.string() + "' && dcmgpdir +A +I +D DICOMDIR UPPER1");
        EXPECT_TRUE(append.succeeded);
        for (const std::string& line : append.lines)
        {
            // No output line may start with "E:" or "F:", the prefixes dcmtk puts on error and
            // fatal log messages.
            EXPECT_TRUE(line.rfind("E:", 0) != 0 && line.rfind("F:", 0) != 0) << line;
        }
        // After dcmgpdir rewrites the DICOMDIR from the records it read, the file IDs must be the
        // same set as before.
        EXPECT_EQ(dumpFileIDs(), expected);
    }
}

// The levels below a directory, open to the test.
class OpenDicomDir : public DicomDir
{
public:
    using DicomDir::AddPatient;
};

// SetPath fixes the folder that file IDs are made relative to. A file below it is added, while a
// file outside it gets no file ID, so AddDicomFile returns 0.
TEST_F(DicomDirBuildTest, AFileThatGetsNoImageRecordLeavesNoRecordBehind)
{
    WriteImage(m_folder / "set" / "inside", {"P1", "1.2.3.1", "1.2.3.1.1", "1.2.3.1.1.1"});
    WriteImage(m_folder / "outside", {"P2", "1.2.3.2", "1.2.3.2.1", "1.2.3.2.1.1"});
    OpenDicomDir dir;
    dir.SetPath((m_folder / "set").string().c_str());
    EXPECT_EQ(dir.AddDicomFile((m_folder / "set" / "inside").string().c_str()), 1);
    // A file outside the folder has no file ID: neither its own PATIENT
    // record nor the STUDY and SERIES records made for it stay.
    DICOMFile outside;
    ASSERT_NE(outside.ReadFileNoImage((m_folder / "outside").string().c_str()), 0);
    EXPECT_EQ(dir.AddDicomFile((m_folder / "outside").string().c_str()), 0);
    // Calling AddPatient directly for the outside file also returns 0, and the root still holds
    // only P1.
    EXPECT_EQ(dir.AddPatient(&dir, &outside), 0);
    ASSERT_EQ(Level(dir).size(), 1u);
    EXPECT_EQ(Text(Level(dir)[0], 0x0010, 0x0020), "P1");
    // Below a PATIENT record that stays, the STUDY made for the file goes.
    WriteImage(m_folder / "other", {"P1", "1.2.3.3", "1.2.3.3.1", "1.2.3.3.1.1"});
    DICOMFile other;
    ASSERT_NE(other.ReadFileNoImage((m_folder / "other").string().c_str()), 0);
    EXPECT_EQ(dir.AddPatient(&dir, &other), 0);
    ASSERT_EQ(Level(*Level(dir)[0]).size(), 1u);
    EXPECT_EQ(Text(Level(*Level(dir)[0])[0], 0x0020, 0x000D), "1.2.3.1");
}

// An empty folder gives 0. A folder whose only file is named DICOMDIR also gives 0, because that
// name is skipped. A DicomDir with no records returns 0 from WriteDicomDir and creates no file.
TEST_F(DicomDirBuildTest, NothingToAddWritesNothing)
{
    DicomDir empty;
    EXPECT_EQ(empty.CreateDicomDir(m_folder.string().c_str(), nullptr, nullptr), 0);
    WriteImage(m_folder / "DICOMDIR", {"P1", "1.2.3", "1.2.3.4", "1.2.3.4.5"});
    DicomDir onlyDir;
    EXPECT_EQ(onlyDir.CreateDicomDir(m_folder.string().c_str(), nullptr, nullptr), 0);
    DicomDir noRecords;
    EXPECT_EQ(noRecords.WriteDicomDir(PathOf("OUT").c_str(), nullptr, nullptr), 0);
    EXPECT_FALSE(fs::exists(PathOf("OUT")));
}

// FileFinder takes a mask of the form "folder\*.*" and walks every entry of the folder, the dot
// entries included, one FindNextFile at a time.
TEST_F(DicomDirBuildTest, FileFinderListsAFolderInOrder)
{
    WriteBytes(PathOf("b.dat"), Bytes(3, 1));
    WriteBytes(PathOf("A.txt"), Bytes(5, 1));
    fs::create_directories(m_folder / "c");
    FileFinder finder;
    // Before any FindFile, the name is empty and MatchesMask gives 0, even for a mask with every
    // bit set.
    EXPECT_EQ(finder.GetFileName(), Lettra());
    EXPECT_EQ(finder.MatchesMask(~0u), 0);
    ASSERT_NE(finder.FindFile((m_folder.string() + "\\*.*").c_str()), 0);
    std::vector<std::string> names;
    do
    {
        names.push_back(static_cast<const char*>(finder.GetFileName()));
        if (std::string(finder.GetFileName()) == "A.txt")
        {
            EXPECT_EQ(std::string(finder.GetFileTitle()), "A");
            EXPECT_EQ(fs::path(static_cast<const char*>(finder.GetFilePath())), m_folder / "A.txt");
            EXPECT_FALSE(finder.IsDirectory());
            DDateTime written;
            EXPECT_EQ(finder.GetLastWriteTime(written), 1);
            // The last write time comes back as a DDateTime; a file just written has a year no
            // earlier than 2000.
            EXPECT_GE(written.GetYear(), 2000);
            FILETIME raw = {};
            EXPECT_EQ(finder.GetCreationTime(raw), 1);
            // The creation time comes back as a raw FILETIME, whose high part is nonzero for any
            // current time.
            EXPECT_NE(raw.dwHighDateTime, 0u);
        }
        if (names.back() == "c" || names.back() == ".")
        {
            EXPECT_NE(finder.IsDirectory(), 0);
        }
        // IsDots gives 1 for "." and ".." and 0 for every other name.
        EXPECT_EQ(finder.IsDots(), names.back() == "." || names.back() == ".." ? 1 : 0);
    } while (finder.FindNextFile() != 0);
    // "." and ".." come first, then "A.txt" before "b.dat" and the folder "c".
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "A.txt", "b.dat", "c"}));
    FILETIME none = {};
    // Once FindNextFile has returned 0, GetLastAccessTime returns 0.
    EXPECT_EQ(finder.GetLastAccessTime(none), 0);
    // A mask that matches nothing makes FindFile return 0.
    EXPECT_EQ(finder.FindFile((m_folder.string() + "\\*.none").c_str()), 0);
}

// Joining "a" and "bc" with ";" gives "a;bc;": the separator follows every item, including the
// last. An empty list gives "".
TEST(StringListTest, JoinEndsEveryStringWithTheSeparator)
{
    StringList list;
    EXPECT_EQ(std::string(list.Join(";")), "");
    list.AddTail(Lettra("a"));
    list.AddTail(Lettra("bc"));
    EXPECT_EQ(std::string(list.Join(";")), "a;bc;");
}

// Builds chains of PRIVATE records one level below MaxDepth and four levels above it, writes them,
// reads them back and counts levels by following first children. The count read back is capped at
// MaxDepth, so MaxDepth+4 levels come back as MaxDepth.
TEST_F(DicomDirBuildTest, RecordsNestedTooDeepAreLeftOut)
{
    for (int depth : {DicomDir::MaxDepth - 1, DicomDir::MaxDepth + 4})
    {
        SCOPED_TRACE(depth);
        DicomDir written;
        DICOMVRSet* parent = &written;
        for (int level = 0; level < depth; ++level)
        {
            auto* record = new DICOMDataSet();
            record->Add(0x0004, 0x1430, "PRIVATE");
            // Pushes the record under the ChildGroup and ChildElement pair, so each record becomes
            // the only child of the one above it.
            parent->Push(DicomDir::ChildGroup, DicomDir::ChildElement, record);
            parent = record;
        }
        ASSERT_NE(written.WriteDicomDir(PathOf("DICOMDIR").c_str(), nullptr, nullptr), 0);
        DicomDir dir;
        ASSERT_EQ(dir.ReadDicomDir(PathOf("DICOMDIR").c_str()), 1);
        int levels = 0;
        // Follows the first child at each level until a record has none.
        for (DICOMVRSet* record = &dir; !Level(*record).empty(); record = Level(*record)[0])
        {
            ++levels;
        }
        EXPECT_EQ(levels, std::min(depth, DicomDir::MaxDepth));
    }
}
