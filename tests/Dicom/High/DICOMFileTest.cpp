/*
 * Tests DICOMFile, which joins a data set with a meta header, a transfer syntax and a file name,
 * through file writes and reads, memory images and copies. WriteSample fills the sample image,
 * sets the syntax and writes it under the test folder. Most tests then read it back with ReadFile,
 * ReadFileNoImage, ReadMetaHead or Deserialize and compare sets, bytes or offsets. Others cover
 * failed writes, reads of locked, missing or malformed files, name limits, copies, Reset,
 * ConvertTo, and the VRs chosen when an implicit VR file is written explicitly, checked against
 * the dcmdump tool's output when it is installed.
 */
#include "DICOMFile.h"

#include "FileBuffer.h"
#include "FileTestSupport.h"
#include "MetaInfo.h"
#include "PeerToolSupport.h"
#include "WinFile.h"
#include "WinHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Length of the sample's pixel value: two bytes for each of SamplePixelCount pixels.
constexpr std::uint32_t PixelBytes = SamplePixelCount * 2;

class DICOMFileTest : public FileFolderTest
{
protected:
    // The sample image written in the syntax, with or without its pixels.
    std::string WriteSample(const char* name, const UID& syntax, DICOMFile& file,
                            bool pixels = true)
    {
        FillSampleImage(file);
        if (!pixels)
        {
            // Without pixel data a header read has no tag to stop at.
            file.Delete(0x7FE0, 0x0010);
        }
        file.SetTransferSyntax(syntax);
        const std::string path = PathOf(name);
        // The second argument 1 writes the meta header before the data set; 0 writes the data set
        // bare, as BareDataSetStartsWithItsFirstElement shows.
        EXPECT_NE(file.WriteFile(path.c_str(), 1), 0);
        return path;
    }
};

struct SyntaxCase
{
    const char* name;
    const char* uid;
    const char* syntaxAfterRead; // a big-endian file is held in host order once read
    // 8 in implicit VR (tag and 4-byte length); 12 in explicit VR, where the OW long form adds the
    // VR and two reserved bytes.
    std::uint32_t pixelHeader;   // bytes before the pixel value
};

class NativeSyntax : public DICOMFileTest, public ::testing::WithParamInterface<SyntaxCase>
{
};

TEST_P(NativeSyntax, FileReadsBackEqual)
{
    DICOMFile written;
    const std::string path = WriteSample("sample.dcm", UID(GetParam().uid), written);
    DICOMFile read;
    ASSERT_NE(read.ReadFile(path.c_str()), 0);
    // The read file must equal the written one, element for element.
    EXPECT_TRUE(read == written);
    UID syntax;
    read.GetTransferSyntax(syntax);
    EXPECT_STREQ(syntax, GetParam().syntaxAfterRead);
    EXPECT_STREQ(read.GetFileName(), path.c_str());
}

TEST_P(NativeSyntax, SizesAndOffsetsMatchTheBytesWritten)
{
    DICOMFile written;
    const std::string path = WriteSample("sample.dcm", UID(GetParam().uid), written);
    const Bytes bytes = ReadBytes(path);
    // GetEncodeSize(1) and GetFileSize must both give the written byte count.
    EXPECT_EQ(bytes.size(), written.GetEncodeSize(1));
    EXPECT_EQ(bytes.size(), written.GetFileSize());

    // The meta elements follow the prefix in explicit little endian.
    const std::vector<ElementAt> meta = WalkExplicitGroup(bytes, MetaInfo::PrefixSize, 0x0002);
    ASSERT_GE(meta.size(), 2u);
    EXPECT_EQ(meta[0].Tag, 0x00020000u);
    // The data set starts where the last meta element's value ends.
    const std::uint32_t dataSetStart = meta.back().ValueOffset + meta.back().Length;
    // The meta group length counts from the element after it, meta[1], up to that start.
    EXPECT_EQ(ReadLittle32(bytes, meta[0].ValueOffset), dataSetStart - meta[1].Offset);

    DICOMFile header;
    // ReadFileNoImage returns the offset where it stopped and stores that offset in the
    // stop-offset element; the pixel element is not added.
    const int stop = header.ReadFileNoImage(path.c_str());
    // That offset is the pixel element's start: the file size less the pixel value and its 8- or
    // 12-byte header.
    const std::uint32_t pixelOffset =
        static_cast<std::uint32_t>(bytes.size()) - PixelBytes - GetParam().pixelHeader;
    EXPECT_EQ(static_cast<std::uint32_t>(stop), pixelOffset);
    EXPECT_EQ(header.GetUINT32(DICOMFile::StopOffsetGroup, DICOMFile::StopOffsetElement),
              pixelOffset);
    EXPECT_EQ(header.IsExist(0x7FE0, 0x0010), 0);
}

TEST_P(NativeSyntax, MemoryImageIsTheFile)
{
    DICOMFile written;
    const std::string path = WriteSample("sample.dcm", UID(GetParam().uid), written);
    const Bytes file = ReadBytes(path);
    // Serialize with no buffer returns the size it needs.
    const int size = written.Serialize(nullptr, 0);
    ASSERT_EQ(static_cast<std::size_t>(size), file.size());
    Bytes image(static_cast<std::size_t>(size));
    EXPECT_EQ(written.Serialize(image.data(), size), size);
    EXPECT_EQ(image, file);

    DICOMFile read;
    // Deserialize returns the byte count it consumed.
    EXPECT_EQ(read.Deserialize(image.data(), size), size);
    EXPECT_TRUE(read == written);
    DICOMFile header;
    // DeserializeTillTag returns where the pixel element starts, as ReadFileNoImage does for a
    // file.
    const int stop = header.DeserializeTillTag(image.data(), size, DICOMFile::PixelDataTag);
    EXPECT_EQ(static_cast<std::uint32_t>(stop),
              static_cast<std::uint32_t>(size) - PixelBytes - GetParam().pixelHeader);
}

// The big-endian case expects the explicit little endian UID after reading; each name also becomes
// the test's name.
INSTANTIATE_TEST_SUITE_P(
    Syntaxes, NativeSyntax,
    ::testing::Values(SyntaxCase{"ImplicitLittle", "1.2.840.10008.1.2", "1.2.840.10008.1.2", 8},
                      SyntaxCase{"ExplicitLittle", "1.2.840.10008.1.2.1", "1.2.840.10008.1.2.1",
                                 12},
                      SyntaxCase{"ExplicitBig", "1.2.840.10008.1.2.2", "1.2.840.10008.1.2.1", 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DICOMFileTest, HeaderReadWithoutPixelDataEndsAtTheEndOfTheFile)
{
    DICOMFile written;
    const std::string path =
        WriteSample("header.dcm", UidTransferLittleEndianExplicit, written, false);
    DICOMFile header;
    // With no pixel data the header read runs to the end and returns the file size.
    EXPECT_EQ(static_cast<unsigned int>(header.ReadFileNoImage(path.c_str())),
              written.GetFileSize());
    // The stop-offset element is dropped so the header can be compared with the written set.
    header.Delete(DICOMFile::StopOffsetGroup, DICOMFile::StopOffsetElement);
    EXPECT_TRUE(header == written);
}

TEST_F(DICOMFileTest, HeaderReadEndsBeforeBytesTooFewForATag)
{
    DICOMFile written;
    const std::string path = WriteSample("trailing.dcm", UidTransferLittleEndian, written, false);
    Bytes bytes = ReadBytes(path);
    const std::size_t size = bytes.size();
    // Two extra bytes follow the data set, fewer than a tag needs.
    bytes.push_back(0x08);
    bytes.push_back(0x00);
    WriteBytes(path, bytes);
    DICOMFile header;
    // The header read stops before them, at the old size, and the full read still succeeds.
    EXPECT_EQ(static_cast<std::size_t>(header.ReadFileNoImage(path.c_str())), size);
    DICOMFile whole;
    EXPECT_NE(whole.ReadFile(path.c_str()), 0);
}

TEST_F(DICOMFileTest, BareDataSetStartsWithItsFirstElement)
{
    DICOMFile written;
    FillSampleImage(written);
    const std::string path = PathOf("bare.raw");
    // Argument 0 writes no prefix and no meta group.
    ASSERT_NE(written.WriteFile(path.c_str(), 0), 0);
    const Bytes bytes = ReadBytes(path);
    // The first 8 bytes are compared with the header of the sample's first element, so the file
    // begins straight with the data set.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8),
              (Bytes{0x08, 0x00, 0x05, 0x00, 0x0A, 0x00, 0x00, 0x00}));
    // GetEncodeSize(0) gives the bare size.
    EXPECT_EQ(bytes.size(), written.GetEncodeSize(0));
    DICOMFile read;
    ASSERT_NE(read.ReadFile(path.c_str()), 0);
    EXPECT_TRUE(read == written);
}

TEST_F(DICOMFileTest, ImplicitFilesLeaveOutTheWorkingGroup)
{
    for (const UID& syntax : {UidTransferLittleEndian, UidTransferLittleEndianExplicit})
    {
        DICOMFile written;
        FillSampleImage(written);
        // The stop-offset element sits in StopOffsetGroup; the check below shows the object keeps
        // it after writing.
        written.Add(DICOMFile::StopOffsetGroup, DICOMFile::StopOffsetElement, 1234u);
        written.SetTransferSyntax(syntax);
        const std::string path = PathOf("working.dcm");
        ASSERT_NE(written.WriteFile(path.c_str(), 1), 0);
        EXPECT_EQ(written.GetUINT32(DICOMFile::StopOffsetGroup, DICOMFile::StopOffsetElement),
                  1234u);
        DICOMFile read;
        ASSERT_NE(read.ReadFile(path.c_str()), 0);
        // Read back, element 0 of that group is absent from the implicit file and present in the
        // explicit one.
        EXPECT_EQ(read.IsExist(DICOMFile::StopOffsetGroup, 0),
                  syntax == UidTransferLittleEndian ? 0 : 1);
    }
}

TEST_F(DICOMFileTest, MetaElementsOfTheDataSetGoToTheHeaderOnly)
{
    DICOMFile written;
    FillSampleImage(written);
    // A meta-group element placed in the data set.
    written.Add(0x0002, 0x0013, "STRAY");
    written.SetTransferSyntax(UidTransferLittleEndianExplicit);
    const std::string path = PathOf("stray.dcm");
    ASSERT_NE(written.WriteFile(path.c_str(), 1), 0);
    // Writing leaves the object's own copy in place.
    EXPECT_EQ(written.IsExist(0x0002, 0x0013), 1);
    DICOMFile read;
    ASSERT_NE(read.ReadFile(path.c_str()), 0);
    // After reading, the data set holds no group 0002, since the element went to the header alone.
    EXPECT_EQ(read.IsExist(0x0002, 0), 0);
    DICOMDataSet meta;
    EXPECT_EQ(read.GetMetaInfo(&meta), 1);
    // The header holds the writer's own value for (0002,0013), not "STRAY".
    EXPECT_STREQ(meta.GetLettra(0x0002, 0x0013), "TQELM20001.0");
    // A null target gives 0.
    EXPECT_EQ(read.GetMetaInfo(nullptr), 0);
    // RemoveMetaHead takes group 0002 out of the data set.
    EXPECT_EQ(written.RemoveMetaHead(), 1);
    EXPECT_EQ(written.IsExist(0x0002, 0), 0);
}

TEST_F(DICOMFileTest, SerializeIntoASmallBufferAsksForMore)
{
    DICOMFile file;
    FillSampleImage(file);
    file.SetTransferSyntax(UidTransferLittleEndianExplicit);
    const int size = file.Serialize(nullptr, 0);
    // One byte short of the size needed, and filled with 0xEE.
    Bytes buffer(static_cast<std::size_t>(size) - 1, 0xEE);
    // Serialize still returns the full size, and the bytes that fit hold the "DICM" marker at
    // offset 128.
    EXPECT_EQ(file.Serialize(buffer.data(), size - 1), size);
    EXPECT_EQ(std::string(buffer.begin() + 128, buffer.begin() + 132), "DICM");
}

TEST_F(DICOMFileTest, UnknownSyntaxCannotBeWritten)
{
    DICOMFile file;
    FillSampleImage(file);
    // A syntax that no encoder writes.
    file.SetTransferSyntax(UID("1.2.3.4"));
    // The size, Serialize and WriteFile all give 0, and no file, whole or partial, is left in the
    // folder.
    EXPECT_EQ(file.GetEncodeSize(1), 0u);
    Bytes buffer(4096);
    EXPECT_EQ(file.Serialize(buffer.data(), static_cast<int>(buffer.size())), 0);
    EXPECT_EQ(file.WriteFile(PathOf("unknown.dcm").c_str(), 1), 0);
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(DICOMFileTest, FailedWriteLeavesTheGoodFileInPlace)
{
    DICOMFile good;
    const std::string path = WriteSample("good.dcm", UidTransferLittleEndianExplicit, good);
    const Bytes before = ReadBytes(path);
    DICOMFile bad;
    FillSampleImage(bad);
    bad.SetTransferSyntax(UID("1.2.3.4"));
    // The failed write must leave the old file's bytes and no other entry in the folder.
    EXPECT_EQ(bad.WriteFile(path.c_str(), 1), 0);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"good.dcm"});
}

TEST_F(DICOMFileTest, FileHeldByAnotherHandleIsNotReplaced)
{
    DICOMFile good;
    const std::string path = WriteSample("held.dcm", UidTransferLittleEndianExplicit, good);
    const Bytes before = ReadBytes(path);
    DFB reader;
    // While this reader holds the file, WriteFile must fail and the old bytes remain.
    ASSERT_NE(reader.OpenForRead(path.c_str(), 0x20), 0);
    good.SetTransferSyntax(UidTransferLittleEndian);
    EXPECT_EQ(good.WriteFile(path.c_str(), 1), 0);
    reader.Close();
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"held.dcm"});
    // Once the reader is closed the same write succeeds, and the bytes change because the syntax
    // is now implicit VR.
    EXPECT_NE(good.WriteFile(path.c_str(), 1), 0);
    EXPECT_NE(ReadBytes(path), before);
}

TEST_F(DICOMFileTest, WriteIntoAMissingFolderFails)
{
    DICOMFile file;
    FillSampleImage(file);
    file.SetTransferSyntax(UidTransferLittleEndianExplicit);
    EXPECT_EQ(file.WriteFile(PathOf("missing/file.dcm").c_str(), 1), 0);
}

struct BadInput
{
    const char* name;
    // Builds the input under the given folder and returns its path.
    std::string (*make)(const std::string& folder);
};

class UnreadableInput : public DICOMFileTest, public ::testing::WithParamInterface<BadInput>
{
};

TEST_P(UnreadableInput, GivesAFailureResult)
{
    const std::string path = GetParam().make(m_folder.string());
    DICOMFile file;
    // Each read path returns 0 on these inputs, Deserialize included over whatever bytes the path
    // holds.
    EXPECT_EQ(file.ReadFile(path.c_str()), 0);
    EXPECT_EQ(file.ReadFileNoImage(path.c_str()), 0);
    const Bytes bytes = ReadBytes(path);
    DICOMFile image;
    EXPECT_EQ(image.Deserialize(bytes.data(), static_cast<int>(bytes.size())), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableInput,
                         ::testing::Values(BadInput{"Missing", MakeMissingFile},
                                           BadInput{"Directory", MakeDirectory},
                                           BadInput{"Empty", MakeEmptyFile},
                                           BadInput{"Zeros", MakeZerosFile},
                                           BadInput{"PreambleOnly", MakePreambleOnlyFile},
                                           BadInput{"Truncated", MakeTruncatedFile}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DICOMFileTest, FileLockedByAnotherHandleCannotBeRead)
{
    DICOMFile written;
    const std::string path = WriteSample("locked.dcm", UidTransferLittleEndianExplicit, written);
    // HoldExclusively keeps the file open until CloseHandle; meanwhile every read below returns 0.
    HANDLE lock = HoldExclusively(path);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    DICOMFile file;
    EXPECT_EQ(file.ReadFile(path.c_str()), 0);
    EXPECT_EQ(file.ReadFileNoImage(path.c_str()), 0);
    EXPECT_EQ(file.ReadMetaHead(path.c_str()), 0);
    CloseHandle(lock);
    // After the handle is closed the read succeeds.
    EXPECT_NE(file.ReadFile(path.c_str()), 0);
}

TEST_F(DICOMFileTest, ReadMetaHeadLeavesTheDataSet)
{
    DICOMFile written;
    const std::string path = WriteSample("meta.dcm", UidTransferBigEndianExplicit, written);
    DICOMFile file;
    // An element already in the data set.
    file.Add(0x0010, 0x0010, "Kept^Name");
    // ReadMetaHead reads the header only: the element stays, and the syntax is the file's
    // big-endian one rather than the explicit little endian label ReadFile gives.
    ASSERT_EQ(file.ReadMetaHead(path.c_str()), 1);
    EXPECT_STREQ(file.GetLettra(0x0010, 0x0010), "Kept^Name");
    UID syntax;
    file.GetTransferSyntax(syntax);
    EXPECT_STREQ(syntax, "1.2.840.10008.1.2.2");
}

TEST_F(DICOMFileTest, FileNameKeepsItsFirst259Characters)
{
    DICOMFile file;
    // Empty and null names are refused.
    EXPECT_EQ(file.ValidateFileName(""), 0);
    EXPECT_EQ(file.ValidateFileName(nullptr), 0);
    const std::string longName(300, 'n');
    EXPECT_EQ(file.ValidateFileName(longName.c_str()), 1);
    // A 300-character name keeps only its first 259 characters.
    EXPECT_EQ(std::string(file.GetFileName()), longName.substr(0, 259));
    EXPECT_EQ(file.ValidateFileName(file.GetFileName()), 1);
    EXPECT_EQ(std::strlen(file.GetFileName()), 259u);
    // A name that names no file, or that names a folder, gives size 0.
    EXPECT_EQ(file.GetFileSize(), 0u);
    EXPECT_EQ(file.ValidateFileName(m_folder.c_str()), 1);
    EXPECT_EQ(file.GetFileSize(), 0u);
}

TEST_F(DICOMFileTest, CopiesTakeElementsSyntaxAndNameButNoOtherMetaElements)
{
    DICOMFile source("named.dcm");
    FillSampleImage(source);
    source.SetTransferSyntax(UidTransferBigEndianExplicit);
    // BuildMetaHead fills the source's meta header before it is copied.
    source.BuildMetaHead();

    const DICOMFile copy(source);
    EXPECT_TRUE(copy == source);
    EXPECT_STREQ(copy.GetFileName(), "named.dcm");
    DICOMDataSet meta;
    copy.GetMetaInfo(&meta);
    EXPECT_EQ(meta.GetVRCount(), 2); // group length and transfer syntax

    DICOMFile assigned;
    assigned.Add(0x0011, 0x0010, "GONE");
    // After assignment the target equals the source and carries its big-endian syntax.
    assigned = source;
    EXPECT_TRUE(assigned == source);
    UID syntax;
    assigned.GetTransferSyntax(syntax);
    EXPECT_STREQ(syntax, "1.2.840.10008.1.2.2");

    DICOMFile moved;
    moved.Add(0x0011, 0x0010, "KEPT");
    DICOMFile donor(source);
    // TransferTo returns 1 and empties the donor; the target keeps its own (0011,0010) and takes
    // the donor's file name.
    EXPECT_EQ(donor.TransferTo(moved), 1);
    EXPECT_TRUE(donor.IsEmpty() != 0);
    EXPECT_STREQ(moved.GetLettra(0x0011, 0x0010), "KEPT");
    EXPECT_STREQ(moved.GetFileName(), "named.dcm");

    // Built from the base set alone, the file gets explicit little endian and an empty name.
    const DICOMFile fromSet(static_cast<const DICOMVRSet&>(source));
    fromSet.GetTransferSyntax(syntax);
    EXPECT_STREQ(syntax, "1.2.840.10008.1.2.1");
    EXPECT_STREQ(fromSet.GetFileName(), "");
}

TEST_F(DICOMFileTest, ResetKeepsNameAndSyntax)
{
    DICOMFile file("kept.dcm");
    FillSampleImage(file);
    file.SetTransferSyntax(UidTransferLittleEndian);
    // Reset empties the data set and the meta header.
    file.Reset();
    EXPECT_TRUE(file.IsEmpty() != 0);
    DICOMDataSet meta;
    file.GetMetaInfo(&meta);
    EXPECT_TRUE(meta.IsEmpty() != 0);
    UID syntax;
    file.GetTransferSyntax(syntax);
    EXPECT_STREQ(syntax, "1.2.840.10008.1.2");
    EXPECT_STREQ(file.GetFileName(), "kept.dcm");
}

TEST_F(DICOMFileTest, ConvertToRelabelsWhatNeedsNoRecoding)
{
    DICOMFile header;
    header.Add(0x0008, 0x0060, "MR");
    header.SetTransferSyntax(UidTransferLittleEndian);
    // A file without pixel data is relabelled explicit little endian, not the big-endian syntax
    // asked for.
    EXPECT_EQ(header.ConvertTo(UidTransferBigEndianExplicit), 1);
    UID syntax;
    header.GetTransferSyntax(syntax);
    EXPECT_STREQ(syntax, "1.2.840.10008.1.2.1");

    DICOMFile image;
    FillSampleImage(image);
    image.SetTransferSyntax(UidTransferLittleEndian);
    // With pixel data the requested syntax is taken.
    EXPECT_EQ(image.ConvertTo(UidTransferBigEndianExplicit), 1);
    image.GetTransferSyntax(syntax);
    EXPECT_STREQ(syntax, "1.2.840.10008.1.2.2");
    // No encoder writes RLE: the recoding fails and the label stays.
    EXPECT_EQ(image.ConvertTo(UidTransferRleLossless), 0);
    image.GetTransferSyntax(syntax);
    EXPECT_STREQ(syntax, "1.2.840.10008.1.2.2");
}

// An implicit VR file's private elements, written again in explicit VR,
// keep their bytes under the VRs their creators give them: a creator is LO,
// an element of a creator the dictionary knows has that creator's VR, and
// one whose tag only other vendors' records hold stays UN (with its 4-byte
// length). Public elements keep the dictionary's VRs.
TEST_F(DICOMFileTest, PrivateElementsOfAnImplicitFileAreWrittenExplicitlyUnderTheirCreatorsVRs)
{
    struct Case
    {
        std::uint16_t group;
        std::uint16_t element;
        const char* vr;
    };
    // Creators are expected as LO, (0019,1002) as SL from the dictionary's record for its creator,
    // (0009,1024) as UN since only other creators' records hold its tag, and public elements under
    // their dictionary VRs.
    const Case cases[] = {
        {0x0008, 0x0060, "CS"}, {0x0009, 0x0010, "LO"}, {0x0009, 0x1024, "UN"},
        {0x0010, 0x0010, "PN"}, {0x0019, 0x0010, "LO"}, {0x0019, 0x1002, "SL"},
        {0x0028, 0x0010, "US"},
    };
    DICOMFile written;
    written.Add(0x0008, 0x0016, UID("1.2.840.10008.5.1.4.1.1.7"));
    written.Add(0x0008, 0x0018, UID("1.2.840.84658685.77.1.2.9"));
    written.Add(0x0008, 0x0060, "MR");
    written.Add(0x0009, 0x0010, "ACME 1.1");
    written.Add(0x0009, 0x1024, "1.5");
    written.Add(0x0010, 0x0010, "Doe^Jane");
    written.Add(0x0019, 0x0010, "GEMS_ACQU_01");
    // Added from an int.
    written.Add(0x0019, 0x1002, 7);
    written.Add(0x0028, 0x0010, static_cast<unsigned short>(2));
    written.SetTransferSyntax(UidTransferLittleEndian);
    const std::string implicitPath = PathOf("implicit.dcm");
    ASSERT_NE(written.WriteFile(implicitPath.c_str(), 1), 0);

    DICOMFile implicit;
    ASSERT_NE(implicit.ReadFile(implicitPath.c_str()), 0);
    // Relabelled, the set read from the implicit file is written again in explicit VR.
    implicit.SetTransferSyntax(UidTransferLittleEndianExplicit);
    const std::string explicitPath = PathOf("explicit.dcm");
    ASSERT_NE(implicit.WriteFile(explicitPath.c_str(), 1), 0);

    DICOMFile read;
    ASSERT_NE(read.ReadFile(explicitPath.c_str()), 0);
    for (const Case& c : cases)
    {
        const VR* element = read.GetVR(c.group, c.element);
        ASSERT_NE(element, nullptr) << c.vr;
        EXPECT_EQ(element->GetTypeCode(), VRCode::Make(c.vr[0], c.vr[1]))
            << std::hex << c.group << "," << c.element;
        const VR* original = written.GetVR(c.group, c.element);
        // The value bytes must match the originals exactly.
        EXPECT_EQ(std::string(static_cast<const char*>(element->GetData()), element->GetLength()),
                  std::string(static_cast<const char*>(original->GetData()), original->GetLength()))
            << std::hex << c.group << "," << c.element;
    }

    // The dump check runs only where the tool is installed.
    if (!HasPeerTool("dcmdump"))
    {
        return;
    }
    const PeerOutput dump = RunPeer("dcmdump '" + explicitPath + "'");
    ASSERT_TRUE(dump.succeeded);
    for (const Case& c : cases)
    {
        char tag[16];
        // The tag text "(gggg,eeee) " is 12 characters, so the VR starts at 12 in each line.
        std::snprintf(tag, sizeof tag, "(%04x,%04x) ", c.group, c.element);
        const auto line =
            std::find_if(dump.lines.begin(), dump.lines.end(),
                         [&](const std::string& text) { return text.starts_with(tag); });
        ASSERT_NE(line, dump.lines.end()) << tag;
        EXPECT_EQ(line->substr(12, 2), c.vr) << *line;
    }
}

// What dcmdump shows of an element (at any depth): its VR and value, as
// "SS -2000"; empty when it shows no such element.
std::string DumpedElement(const PeerOutput& dump, const char* tag)
{
    for (const std::string& line : dump.lines)
    {
        const std::size_t at = line.find(tag);
        // The tag must be the line's first text after any indent, which nested items get, so a tag
        // inside some other value's text is not taken; the first such line wins.
        if (at != std::string::npos && line.find_first_not_of(' ') == at)
        {
            // Skips the tag and the blank after it and stops at the first double blank, leaving
            // the VR and the value.
            const std::string rest = line.substr(at + std::strlen(tag) + 1);
            return rest.substr(0, rest.find("  "));
        }
    }
    return {};
}

const VR* FirstItemElement(const DICOMVRSet& set, std::uint16_t sequenceGroup,
                           std::uint16_t sequenceElement, std::uint16_t group,
                           std::uint16_t element)
{
    // Returns null when the sequence is absent or holds no items.
    const VR* sequence = set.GetVR(sequenceGroup, sequenceElement);
    return sequence != nullptr && sequence->GetItemCount() > 0
               ? sequence->GetSQArray()->GetHead()->item->GetVR(group, element)
               : nullptr;
}

// Elements whose standard VR the data set decides, read from an implicit VR
// file, are labelled as their data set calls for, and written so in the
// explicit syntaxes with their bytes unchanged: "US or SS" values by the
// pixel representation (an item's by the one around it), waveform values by
// the waveform's bits allocated.
TEST_F(DICOMFileTest, ValuesWhoseVRTheDataSetDecidesAreWrittenUnderThatVR)
{
    struct Case
    {
        unsigned short pixelRepresentation;
        unsigned short waveformBits;
        const char* padding;
        const char* descriptor;
        const char* waveform;
    };
    // Pixel representation 1 gives SS and 0 gives US; waveform bits 8 give OB and 16 give OW. The
    // US values are -2000 and -2048 read unsigned: 65536 - 2000 = 63536 and 65536 - 2048 = 63488.
    const Case cases[] = {
        {1, 8, "SS -2000", "SS 4096\\-2048\\16", "OB 01\\02\\03\\04"},
        {0, 16, "US 63536", "US 4096\\63488\\16", "OW 0201\\0403"},
    };
    const auto typeOf = [](const VR* element)
    {
        return element != nullptr ? std::string{VRCode::FirstLetter(element->GetTypeCode()),
                                                VRCode::SecondLetter(element->GetTypeCode())}
                                  : std::string("none");
    };
    const auto checkTypes = [&](const DICOMFile& file, const Case& c, const char* where)
    {
        EXPECT_EQ(typeOf(file.GetVR(0x0028, 0x0120)), std::string(c.padding, 2)) << where;
        // Read as short the value is -2000, whatever the label.
        EXPECT_EQ(static_cast<short>(*file.GetVR(0x0028, 0x0120)), -2000) << where;
        // The descriptor sits in the first item of (0028,3000), so its label comes from the pixel
        // representation outside that item.
        EXPECT_EQ(typeOf(FirstItemElement(file, 0x0028, 0x3000, 0x0028, 0x3002)),
                  std::string(c.descriptor, 2))
            << where;
        EXPECT_EQ(typeOf(FirstItemElement(file, 0x5400, 0x0100, 0x5400, 0x1010)),
                  std::string(c.waveform, 2))
            << where;
    };
    for (const Case& c : cases)
    {
        DICOMFile written;
        written.Add(0x0008, 0x0016, UID("1.2.840.10008.5.1.4.1.1.2"));
        written.Add(0x0008, 0x0018, UID("1.2.840.84658685.77.1.2.8"));
        written.Add(0x0028, 0x0103, c.pixelRepresentation);
        written.Add(0x0028, 0x0120, static_cast<short>(-2000));
        DICOMDataSet lut;
        const short descriptor[3] = {4096, -2048, 16};
        lut.Add(0x0028, 0x3002, descriptor, 3);
        written.Add(0x0028, 0x3000, lut);
        DICOMDataSet waveform;
        // The waveform item's bits allocated decides its samples' VR.
        waveform.Add(0x5400, 0x1004, c.waveformBits);
        const unsigned short samples[2] = {0x0201, 0x0403};
        waveform.Add(0x5400, 0x1010, samples, 2);
        written.Add(0x5400, 0x0100, waveform);
        written.SetTransferSyntax(UidTransferLittleEndian);
        const std::string implicitPath = PathOf("implicit.dcm");
        ASSERT_NE(written.WriteFile(implicitPath.c_str(), 1), 0);

        DICOMFile implicit;
        ASSERT_NE(implicit.ReadFile(implicitPath.c_str()), 0);
        // The labels must already hold after the implicit read, before any explicit write.
        checkTypes(implicit, c, "implicit read");
        for (const UID& syntax : {UidTransferLittleEndianExplicit, UidTransferBigEndianExplicit})
        {
            implicit.SetTransferSyntax(syntax);
            const std::string path = PathOf("explicit.dcm");
            ASSERT_NE(implicit.WriteFile(path.c_str(), 1), 0);
            DICOMFile read;
            ASSERT_NE(read.ReadFile(path.c_str()), 0);
            checkTypes(read, c, syntax);
            if (!HasPeerTool("dcmdump"))
            {
                // Without the dump tool only the decoder's labels are checked.
                continue;
            }
            const PeerOutput dump = RunPeer("dcmdump '" + path + "'");
            ASSERT_TRUE(dump.succeeded) << syntax;
            EXPECT_EQ(DumpedElement(dump, "(0028,0120)"), c.padding) << syntax;
            EXPECT_EQ(DumpedElement(dump, "(0028,3002)"), c.descriptor) << syntax;
            EXPECT_EQ(DumpedElement(dump, "(5400,1010)"), c.waveform) << syntax;
        }
    }
}

// A file whose data set lacks its SOP UIDs keeps those of its meta
// information through every rewrite, as a file and as a memory image; the
// data set's own UIDs still come first.
TEST_F(DICOMFileTest, RewritesKeepTheMetaSopUidsTheDataSetLacks)
{
    // Returns the meta header's SOP class and instance UIDs, joined by a blank.
    const auto metaOf = [](const DICOMFile& file)
    {
        DICOMDataSet meta;
        file.GetMetaInfo(&meta);
        return std::string(meta.GetLettra(0x0002, 0x0002)) + " " +
               std::string(meta.GetLettra(0x0002, 0x0003));
    };
    const std::string sopUids = "1.2.840.10008.5.1.4.1.1.4 1.2.840.84658685.77.1.2.3";
    DICOMFile original;
    const std::string first = WriteSample("first.dcm", UidTransferLittleEndian, original, false);
    DICOMFile lacking;
    ASSERT_NE(lacking.ReadFile(first.c_str()), 0);
    // With the data set's SOP UIDs deleted, only the header's remain.
    lacking.Delete(0x0008, 0x0016);
    lacking.Delete(0x0008, 0x0018);
    lacking.SetTransferSyntax(UidTransferLittleEndianExplicit);
    const std::string second = PathOf("second.dcm");
    ASSERT_NE(lacking.WriteFile(second.c_str(), 1), 0);

    DICOMFile rewritten;
    ASSERT_NE(rewritten.ReadFile(second.c_str()), 0);
    // After the rewrite the data set still lacks the instance UID while the header keeps the first
    // file's.
    EXPECT_EQ(rewritten.IsExist(0x0008, 0x0018), 0);
    EXPECT_EQ(metaOf(rewritten), sopUids);
    // GetEncodeSize(1) sizes the memory image, and Serialize must fill it exactly.
    Bytes image(rewritten.GetEncodeSize(1));
    ASSERT_EQ(rewritten.Serialize(image.data(), static_cast<int>(image.size())),
              static_cast<int>(image.size()));
    DICOMFile fromImage;
    ASSERT_NE(fromImage.Deserialize(image.data(), static_cast<int>(image.size())), 0);
    EXPECT_EQ(metaOf(fromImage), sopUids);

    // Once the data set has its own instance UID, the header takes that one on the next write.
    rewritten.Add(0x0008, 0x0018, UID("1.2.840.84658685.77.1.2.4"));
    const std::string third = PathOf("third.dcm");
    ASSERT_NE(rewritten.WriteFile(third.c_str(), 1), 0);
    DICOMFile own;
    ASSERT_NE(own.ReadFile(third.c_str()), 0);
    EXPECT_EQ(metaOf(own), "1.2.840.10008.5.1.4.1.1.4 1.2.840.84658685.77.1.2.4");
}

TEST_F(DICOMFileTest, ToStringNamesTheFileAndDumpsBothSets)
{
    DICOMFile file("dump.dcm");
    file.Add(0x0008, 0x0060, "MR");
    file.SetTransferSyntax(UidTransferLittleEndianExplicit);
    const std::string text = static_cast<const char*>(file.ToString());
    // rfind at 0 checks that the text begins with the file name line.
    EXPECT_EQ(text.rfind("(File Name) , dump.dcm\r\n", 0), 0u);
    EXPECT_NE(text.find("(0002, 0010)"), std::string::npos);
    EXPECT_NE(text.find("(0008, 0060)"), std::string::npos);
    // The meta element is dumped before the data set's.
    EXPECT_LT(text.find("(0002, 0010)"), text.find("(0008, 0060)"));
}

} // namespace
