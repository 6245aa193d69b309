/*
 * Reads, builds and writes DICOMDIR files, keeping the directory records as a tree in which each
 * record's children sit in a sequence at ChildGroup/ChildElement. Reading decodes the file up to
 * the directory record sequence, then follows each record's lower-level and next-record offsets
 * from the first root record, guarding against circles and deep nesting. Building walks a folder,
 * reads every file and files it under PATIENT, STUDY, SERIES and IMAGE records, reusing a record
 * whose key element matches. Writing fills defaults, computes each record's file offset with the
 * same encoder sizes the writer uses, flattens the tree depth-first into one record sequence and
 * writes the file. Iterator walks the children of one record.
 */
#include "DicomDir.h"

#include "BigEndianDecoder.h"
#include "DICOMImageIcon.h"
#include "FileBuffer.h"
#include "FileFinder.h"
#include "FixDecoder.h"
#include "FixEncoder.h"
#include "InBuffer.h"
#include "MetaInfo.h"
#include "OutBuffer.h"
#include "UID.h"
#include "VRCode.h"
#include "VeltaroLog.h"
#include "WinPathName.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr std::uint16_t DirGroup = 0x0004;
constexpr std::uint16_t PixelGroup = 0x7FE0;
constexpr std::uint16_t PixelElement = 0x0010;
// The Icon Image Sequence of IMAGE records.
constexpr std::uint16_t IconGroup = 0x0088;
constexpr std::uint16_t IconElement = 0x0200;
constexpr std::uint16_t ItemGroup = 0xFFFE;
constexpr std::uint16_t ItemTag = 0xE000;
constexpr std::uint16_t ItemDelimiter = 0xE00D;
constexpr std::uint16_t SequenceDelimiter = 0xE0DD;
constexpr std::uint32_t UndefinedLength = 0xFFFFFFFF;
constexpr int ReadShare = 0x40;
constexpr const char* ExplicitLittle = "1.2.840.10008.1.2.1";
constexpr const char* DirectoryStorage = "1.2.840.10008.1.3.10";
// File IDs are checked against these by IsConformingFileID: at most eight components, each of one
// to eight characters.
constexpr std::size_t MaxFileIDComponent = 8;
constexpr std::size_t MaxFileIDComponents = 8;

// The values index GetRecipe's table and choose the level below in AddBelow, so their order must
// match that of the recipes.
enum enLevel
{
    enPatient,
    enStudy,
    enSeries,
    enImage
};

struct Tag
{
    std::uint16_t group;
    std::uint16_t element;
};

// type is written as the Directory Record Type (0004,1430); key is the element whose value decides
// whether a file joins an existing record; copied lists the file's elements carried into a new
// record, any the file lacks being skipped.
struct LevelRecipe
{
    const char* type;
    Tag key;
    std::vector<Tag> copied;
};

// level must be one of enPatient … enImage; the index is not range-checked.
const LevelRecipe& GetRecipe(int level)
{
    static const LevelRecipe recipes[] = {
        {"PATIENT",
         {0x0010, 0x0020},
         {{0x0008, 0x0005},
          {0x0010, 0x0020},
          {0x0010, 0x0010},
          {0x0010, 0x0040},
          {0x0010, 0x0030}}},
        {"STUDY",
         {0x0020, 0x000D},
         {{0x0008, 0x0005},
          {0x0020, 0x000D},
          {0x0020, 0x0010},
          {0x0008, 0x0020},
          {0x0008, 0x0030},
          {0x0008, 0x0050},
          {0x0008, 0x1030},
          {0x0020, 0x1070}}},
        {"SERIES",
         {0x0020, 0x000E},
         {{0x0008, 0x0005},
          {0x0020, 0x000E},
          {0x0020, 0x0011},
          {0x0008, 0x0021},
          {0x0008, 0x0031},
          {0x0008, 0x103E},
          {0x0008, 0x0060},
          {0x0018, 0x0015},
          {0x0008, 0x1070},
          {0x0008, 0x1010},
          {0x0018, 0x700A},
          {0x0008, 0x0080}}},
        {"IMAGE",
         {0x0008, 0x0018},
         {{0x0008, 0x0005},
          {0x0020, 0x0013},
          {0x0008, 0x0008},
          {0x0008, 0x0023},
          {0x0008, 0x0033},
          {0x0028, 0x0010},
          {0x0028, 0x0011},
          {0x0020, 0x4000},
          {0x0028, 0x0004}}},
    };
    return recipes[level];
}

struct DefaultValue
{
    int level;
    Tag tag;
    const char* value;
};

// Given by AddDefaults, for the level in the first field, to a record whose element is missing or
// empty.
const DefaultValue DefaultValues[] = {
    {enPatient, {0x0010, 0x0020}, "PID.ABCD"},
    {enStudy, {0x0008, 0x0020}, "20000101"},
    {enStudy, {0x0008, 0x0030}, "090000"},
    {enStudy, {0x0020, 0x0010}, "0000"},
    {enStudy, {0x0020, 0x000D}, "1.2.840.5343.236.454.232.545454"},
    {enSeries, {0x0008, 0x0060}, "OT"},
    {enSeries, {0x0020, 0x000E}, "1.2.840.5343.236.454.232.545454.754"},
    {enSeries, {0x0020, 0x0011}, "0001"},
    {enImage, {0x0020, 0x0013}, "0002"},
};

// Elements a record of the level holds even without a value: the file's
// own when it has one, else an empty one.
const DefaultValue EmptyValues[] = {
    {enPatient, {0x0010, 0x0010}, ""},
    {enStudy, {0x0008, 0x0050}, ""},
    {enStudy, {0x0008, 0x1030}, ""},
};

// Byte swaps for big-endian files: Swap16(0x1234) is 0x3412, and Swap32(0x11223344) is 0x44332211.
std::uint16_t Swap16(std::uint16_t value)
{
    return static_cast<std::uint16_t>(value >> 8 | value << 8);
}

std::uint32_t Swap32(std::uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

// A null or empty folder becomes "."; a separator is added only when the path lacks one, so
// "C:\data" becomes "C:\data\" while "C:\data\" stays. The path is never empty here, so reading
// its last character stays in range.
Lettra WithSeparator(const char* folder)
{
    Lettra path(folder != nullptr && folder[0] != '\0' ? folder : ".");
    const char last = path[path.GetLength() - 1];
    if (last != '\\' && last != '/')
    {
        path += '\\';
    }
    return path;
}

// The absolute form of a path with '/' separators, empty when it has none.
std::string GetAbsolute(const char* path)
{
    // _fullpath writes into a buffer of _MAX_PATH characters; when it fails it returns null, and
    // the empty string that results makes callers give up on the path.
    char absolute[_MAX_PATH] = {};
    return _fullpath(absolute, path, sizeof absolute) != nullptr ? std::string(absolute)
                                                                 : std::string();
}

// Lower-case letters are refused, so "img1" fails and "IMG1" passes.
bool IsFileIDCharacter(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
}
} // namespace

// ---------------------------------------------------------------- Iterator

DicomDir::Iterator::Iterator(DicomDir& dir)
{
    // Starts on the first top-level record of the directory.
    Start(&dir);
}

DicomDir::Iterator::Iterator(Iterator& parent)
{
    // Starts on the first child of the parent's current record; when that record has no children,
    // the new iterator gets no cursor and Next does nothing.
    Start(parent.m_current);
}

DicomDir::Iterator::Iterator(const Iterator& other)
{
    *this = other;
}

DicomDir::Iterator& DicomDir::Iterator::operator=(const Iterator& other)
{
    if (this != &other)
    {
        // Each iterator owns its cursor, so a copy gets a fresh one and the two advance
        // independently.
        delete m_cursor;
        m_cursor =
            other.m_cursor != nullptr ? new Array<DICOMVRSet*>::Iterator(*other.m_cursor) : nullptr;
        m_current = other.m_current;
    }
    return *this;
}

DicomDir::Iterator::~Iterator()
{
    delete m_cursor;
}

// A null record, or one without a child sequence, leaves m_cursor and m_current as they were.
void DicomDir::Iterator::Start(DICOMVRSet* record)
{
    Array<DICOMVRSet*>* children = record != nullptr ? GetChildren(*record) : nullptr;
    if (children == nullptr)
    {
        return;
    }
    m_cursor = new Array<DICOMVRSet*>::Iterator(children);
    m_current = m_cursor->GetItem();
}

void DicomDir::Iterator::Next()
{
    // Once the children run out, m_current is null and further calls do nothing.
    if (m_cursor != nullptr && m_current != nullptr)
    {
        m_cursor->Next();
        m_current = m_cursor->GetItem();
    }
}

DicomDir::Iterator& DicomDir::Iterator::operator++()
{
    Next();
    return *this;
}

DicomDir::Iterator DicomDir::Iterator::operator++(int)
{
    // A copy, not the children: the parent constructor takes a plain reference.
    Iterator before(static_cast<const Iterator&>(*this));
    Next();
    return before;
}

// ---------------------------------------------------------------- DicomDir

DicomDir::DicomDir() = default;

// m_loaded is not copied; it is used only during ReadDicomDir, which clears it.
DicomDir::DicomDir(const DicomDir& other)
    : DICOMFile(other), m_icons(other.m_icons), m_path(other.m_path)
{
}

DicomDir& DicomDir::operator=(DicomDir& other)
{
    if (this != &other)
    {
        DICOMFile::operator=(other);
        m_icons = other.m_icons;
        m_path = other.m_path;
    }
    return *this;
}

DicomDir::~DicomDir() = default;

void DicomDir::SetPath(const char* folder)
{
    m_path = WithSeparator(folder);
}

Array<DICOMVRSet*>* DicomDir::GetChildren(const DICOMVRSet& record)
{
    const VR* children = record.GetVR(ChildGroup, ChildElement);
    return children != nullptr ? children->GetSQArray() : nullptr;
}

Lettra DicomDir::GetReferencedFilePath(const DICOMVRSet& record) const
{
    // (0004,1500) is the Referenced File ID; records without it, such as PATIENT records, give an
    // empty path.
    const Lettra fileID = record.GetLettra(DirGroup, 0x1500);
    if (fileID.IsEmpty())
    {
        return fileID;
    }
    // The platform resolves each component without regard to case, so the
    // upper-case IDs find the files whatever case they were stored in.
    return m_path + fileID;
}

Lettra DicomDir::MakeFileID(const char* folder, const char* path)
{
    // Both paths are made absolute so that relative folders and file names compare alike: folder
    // "D:/set" and file "D:/set/A/IM1" give the base "D:/set/" and the ID "A\IM1".
    std::string base = GetAbsolute(WithSeparator(folder));
    const std::string file = GetAbsolute(path);
    if (base.empty() || file.empty())
    {
        return Lettra();
    }
    if (base.back() != '/')
    {
        base += '/';
    }
    // The file must lie strictly below the folder; a file outside it, or the folder itself, yields
    // an empty ID.
    if (file.size() <= base.size() || file.compare(0, base.size(), base) != 0)
    {
        return Lettra();
    }
    // The absolute forms separate by '/' only.
    std::string fileID = file.substr(base.size());
    std::replace(fileID.begin(), fileID.end(), '/', '\\');
    return Lettra(fileID.c_str());
}

bool DicomDir::IsConformingFileID(const char* fileID)
{
    if (fileID == nullptr)
    {
        return false;
    }
    // Components are counted at each backslash and at the end: "A\B" passes; "", "A\\B" and "A\"
    // fail on an empty component; a ninth component fails where it ends.
    std::size_t components = 1;
    std::size_t length = 0;
    for (const char* ch = fileID;; ++ch)
    {
        if (*ch == '\\' || *ch == '\0')
        {
            if (length == 0 || components > MaxFileIDComponents)
            {
                return false;
            }
            if (*ch == '\0')
            {
                return true;
            }
            ++components;
            length = 0;
        }
        else if (!IsFileIDCharacter(*ch) || ++length > MaxFileIDComponent)
        {
            return false;
        }
    }
}

// ---------------------------------------------------------------- reading

int DicomDir::ReadDicomDir(const char* path)
{
    Reset();
    // Decoding stops at the Directory Record Sequence (0004,1220), whose records are read one by
    // one below; the result is the offset where that element starts, and 0 means failure.
    const int stopOffset = ReadFileTillTag(path, 0x00041220);
    if (stopOffset == 0)
    {
        _error("Enter DicomDir::ReadDicomDir, invoke ReadFileTillTag failed !");
        return 0;
    }
    // The stop-offset element only records where the partial read ended and is not part of the
    // directory.
    Delete(StopOffsetGroup, StopOffsetElement);
    char folder[_MAX_DIR] = {};
    char drive[_MAX_DRIVE] = {};
    _splitpath(GetFileName(), drive, folder, nullptr, nullptr);
    // Referenced file IDs are resolved against the folder of the DICOMDIR, or against "." when its
    // name has no folder.
    SetPath(folder[0] != '\0' ? (Lettra(drive) + folder) : Lettra("."));
    m_loaded.clear();
    // (0004,1200) holds the offset of the first root record.
    const unsigned int offset = GetUINT32(DirGroup, 0x1200);
    // A file set without records says so by a zero offset and an empty
    // record sequence; that is an empty directory, not a broken one.
    if (offset == 0 && IsEmptyRecordSequence(static_cast<unsigned int>(stopOffset)))
    {
        Delete(DirGroup, 0x1220);
        return 1;
    }
    auto* record = new DICOMDataSet();
    if (LoadOneSequence(offset, record) == 0)
    {
        _error("Enter DicomDir::ReadDicomDir, invoke LoadOneSequence of "
               "RootDirectoryFirstRecord failed !");
        delete record;
        return 0;
    }
    Delete(DirGroup, 0x1220);
    // The sequence element is replaced by a tree: the root record, and through LoadSQ its siblings
    // and lower levels, hang under the file itself.
    Push(ChildGroup, ChildElement, record);
    // LoadSQ always returns 1, so once the first record loads, the read succeeds even if later
    // chains are cut.
    const int result = LoadSQ(record, this);
    m_loaded.clear();
    return result;
}

int DicomDir::IsEmptyRecordSequence(unsigned int offset)
{
    IFB stream;
    if (!stream.Open(GetFileName(), ReadShare))
    {
        return 0;
    }
    stream.Seek(static_cast<std::int32_t>(offset), SEEK_SET);
    std::uint8_t bytes[20] = {};
    const std::uint32_t count = stream.Read(bytes, sizeof bytes);
    stream.Close();
    const bool big = GetMeta().GetEndianType() == enExplicitBig;
    const bool implicit = GetMeta().GetEndianType() == enImplicitLittle;
    // Implicit VR puts the length right after the 4-byte tag; explicit VR puts a VR and two
    // reserved bytes in between, so its length starts at byte 8.
    const std::uint32_t lengthAt = implicit ? 4 : 8;
    if (count < lengthAt + 4)
    {
        return 0;
    }
    std::uint32_t length = 0;
    std::memcpy(&length, bytes + lengthAt, 4);
    length = big ? Swap32(length) : length;
    if (length == 0)
    {
        return 1;
    }
    std::uint16_t next[2] = {};
    // An undefined length counts as empty only when the next tag is the sequence delimiter: in
    // explicit little endian, bytes 8-11 FF FF FF FF followed by FE FF DD E0 give 1.
    if (length != UndefinedLength || count < lengthAt + 8)
    {
        return 0;
    }
    std::memcpy(next, bytes + lengthAt + 4, 4);
    const std::uint16_t group = big ? Swap16(next[0]) : next[0];
    const std::uint16_t element = big ? Swap16(next[1]) : next[1];
    return group == ItemGroup && element == SequenceDelimiter ? 1 : 0;
}

int DicomDir::LoadOneSequence(unsigned int offset, DICOMDataSet* record)
{
    _debug("Enter DicomDir::LoadOneSequence, Offset: %d (0x%x)", offset, offset);
    if (record == nullptr)
    {
        return 0;
    }
    // A record met twice means the offsets run in a circle (or two parents
    // share a record); following them would never end.
    if (!m_loaded.insert(offset).second)
    {
        _error("Enter DicomDir::LoadOneSequence, record at offset %u met twice", offset);
        return 0;
    }
    return LoadItem(offset, record);
}

int DicomDir::LoadItem(unsigned int offset, DICOMDataSet* record)
{
    IFB stream;
    if (!stream.Open(GetFileName(), ReadShare))
    {
        _error("Enter DICOMFile::Load, Cannot open file: %s", GetFileName());
        return 0;
    }
    const std::uint32_t size = stream.GetFileSize();
    // The offset must be at or after MetaInfo::PrefixSize and leave room for an 8-byte item
    // header.
    if (offset < MetaInfo::PrefixSize || offset >= size || size - offset < 8)
    {
        _error("Enter DicomDir::LoadOneSequence, offset %u outside the records of %s", offset,
               GetFileName());
        return 0;
    }
    stream.Seek(static_cast<std::int32_t>(offset), SEEK_SET);
    const int endian = GetMeta().GetEndianType();
    const bool big = endian == enExplicitBig;
    while (true)
    {
        std::uint16_t group = 0;
        std::uint16_t element = 0;
        std::uint32_t length = 0;
        if (!stream.Get2(group) || !stream.Get2(element) || !stream.Get4(length))
        {
            _error("Enter DicomDir::LoadOneSequence, the file ends at offset %u", offset);
            return 0;
        }
        if (big)
        {
            group = Swap16(group);
            element = Swap16(element);
            length = Swap32(length);
        }
        if (group != ItemGroup)
        {
            return 0;
        }
        // Stray item delimiters before the item are skipped; every other header ends the loop by
        // returning.
        if (element == ItemDelimiter)
        {
            continue;
        }
        if (element != ItemTag)
        {
            // A sequence delimiter means the offset points past the last item; the call fails
            // without logging.
            if (element != SequenceDelimiter)
            {
                _error("Invalid VR: (%4.4x, %4.4x)", group, element);
            }
            return 0;
        }
        // Some writers drop elements from a record without mending its item
        // length; the record then ends at the next item tag or at the end of
        // the file, whichever comes first.
        std::unique_ptr<std::uint8_t[]> body;
        std::unique_ptr<InBuffer> memory;
        InBuffer* source = &stream;
        if (length != UndefinedLength)
        {
            const std::uint32_t left = size - stream.Tell() + stream.GetAvailable();
            // taken is capped at what the file still holds, so a length running past the end reads
            // only to the end; a zero-length item still gets a one-byte buffer so the pointer is
            // valid.
            const std::uint32_t taken = length < left ? length : left;
            body.reset(new std::uint8_t[taken == 0 ? 1 : taken]);
            if (stream.Read(body.get(), taken) != taken)
            {
                return 0;
            }
            memory = std::make_unique<MemInBuffer>(body.get(), taken);
            source = memory.get();
        }
        // With an undefined length, the record is decoded straight from the file stream.
        return DecodeRecord(*source, endian, record);
    }
}

int DicomDir::DecodeRecord(InBuffer& source, int endian, DICOMDataSet* record)
{
    // The limit lies just below every tag of group FFFE, so decoding stops at the next item or
    // delimiter tag.
    constexpr std::uint32_t BelowItemTags = 0xFFFDFFFF;
    std::uint32_t result = 0;
    if (endian == enExplicitBig)
    {
        BigEndianDecoder decoder(source);
        result = decoder.DecodeTillTag(record, BelowItemTags);
    }
    else
    {
        FixDecoder decoder(source);
        result = decoder.DecodeTillTag(record, BelowItemTags, endian == enImplicitLittle ? 1 : 0);
    }
    // A record that decodes to no elements counts as broken, like a decoder error.
    if (result == 0xFFFFFFFF || record->IsEmpty())
    {
        _error("Enter DicomDir::LoadOneSequence, the record cannot be decoded");
        return 0;
    }
    return 1;
}

int DicomDir::LoadSQ(DICOMDataSet* record, DICOMDataSet* parent)
{
    LoadChain(record, parent, 0);
    return 1;
}

// The records of one level are followed along their next offsets in a loop
// and only the levels below recurse, so a long level cannot exhaust the
// stack. A record that cannot be loaded (an offset outside the records, a
// record met before, a broken item) ends its chain: the records loaded so
// far stay, and so do the other chains.
void DicomDir::LoadChain(DICOMDataSet* record, DICOMDataSet* parent, int depth)
{
    for (DICOMDataSet* current = record; current != nullptr;)
    {
        // (0004,1420) is the offset of the record's first lower-level record, and (0004,1400) that
        // of its next sibling; 0 means there is none.
        const unsigned int lower = current->GetUINT32(DirGroup, 0x1420);
        if (lower != 0)
        {
            LoadLowerLevel(current, lower, depth + 1);
        }
        const unsigned int next = current->GetUINT32(DirGroup, 0x1400);
        // Siblings are pushed under the same parent as the first record of the chain.
        current = next != 0 ? LoadLinkedRecord(next, parent) : nullptr;
    }
}

void DicomDir::LoadLowerLevel(DICOMDataSet* record, unsigned int offset, int depth)
{
    // depth counts levels below the root; at MaxDepth the whole lower chain is left out, but the
    // record itself stays.
    if (depth >= MaxDepth)
    {
        _error("Enter DicomDir::LoadSQ, records nest deeper than %d levels, the record at offset "
               "%u and its level are left out",
               MaxDepth, offset);
        return;
    }
    DICOMDataSet* child = LoadLinkedRecord(offset, record);
    if (child != nullptr)
    {
        LoadChain(child, record, depth);
    }
}

DICOMDataSet* DicomDir::LoadLinkedRecord(unsigned int offset, DICOMDataSet* parent)
{
    auto* record = new DICOMDataSet();
    if (LoadOneSequence(offset, record) == 0)
    {
        _warning("Enter DicomDir::LoadSQ, the record at offset %u cannot be loaded, its chain "
                 "ends here",
                 offset);
        delete record;
        return nullptr;
    }
    // On success the record is pushed under the parent; on failure it is deleted here.
    parent->Push(ChildGroup, ChildElement, record);
    return record;
}

// ---------------------------------------------------------------- building

void DicomDir::WalkFolder(const char* folder, StringList& paths)
{
    const Lettra root = WithSeparator(folder);
    FileFinder finder;
    if (finder.FindFile(root + "*.*") == 0)
    {
        return;
    }
    // Subfolders are walked as they are met; a folder's own files are listed by a second search
    // the first time a file entry appears, so each folder's files enter the list once and
    // together. A folder holding only subfolders adds no files.
    bool filesTaken = false;
    do
    {
        if (finder.IsDots())
        {
            continue;
        }
        if (finder.IsDirectory())
        {
            WalkFolder(finder.GetFilePath(), paths);
        }
        else if (!filesTaken)
        {
            filesTaken = true;
            FileFinder files;
            for (int more = files.FindFile(root + "*.*"); more != 0; more = files.FindNextFile())
            {
                if (!files.IsDirectory())
                {
                    paths.AddTail(files.GetFilePath());
                }
            }
        }
    } while (finder.FindNextFile() != 0);
}

int DicomDir::CreateDicomDir(const char* folder, const char* fileSetID,
                             const char* descriptorFileID)
{
    _info("Enter DicomDir::CreateDicomDir <%s>", folder != nullptr ? folder : ".");
    SetTransferSyntax(UID(ExplicitLittle));
    StringList found;
    WalkFolder(folder, found);
    _info("Enter DicomDir::AddDirectory, total %d files found in %s", found.GetCount(),
          folder != nullptr ? folder : ".");
    StringList paths;
    for (const auto* node = found.GetHead(); node != nullptr; node = node->next)
    {
        char name[_MAX_FNAME] = {};
        char extension[_MAX_EXT] = {};
        _splitpath(node->item, nullptr, nullptr, name, extension);
        // A file named DICOMDIR, in any case and without an extension, is skipped so that an older
        // directory is not indexed as an image.
        if (Lettra(name).CompareNoCase("DICOMDIR") == 0 && extension[0] == '\0')
        {
            _warning("Enter DicomDir::AddPath, skipping %s", static_cast<const char*>(node->item));
            continue;
        }
        paths.AddTail(node->item);
    }
    if (paths.IsEmpty())
    {
        _warning("Enter DicomDir::AddDirectory, nothing found!");
        return 0;
    }
    SetPath(folder);
    // Placeholder values: WriteDicomDir sets the file-set ID (0004,1130) again from its argument,
    // along with the consistency flag (0004,1212).
    Add(DirGroup, 0x1130, "tavuqelm");
    Add(DirGroup, 0x1212, static_cast<unsigned short>(0));
    int leftOut = 0;
    for (const auto* node = paths.GetHead(); node != nullptr; node = node->next)
    {
        // A file that cannot be added is only counted as left out; the loop goes on.
        leftOut += AddDicomFile(node->item) == 0 ? 1 : 0;
    }
    // The files left out are named in the log one by one; the result is
    // the DICOMDIR's, which holds every file that could be added.
    const int written = WriteDicomDir(m_path + "DICOMDIR", fileSetID, descriptorFileID);
    if (leftOut != 0)
    {
        _warning("Enter DicomDir::CreateDicomDir, %d of %d files are not in the DICOMDIR", leftOut,
                 paths.GetCount());
    }
    return written;
}

int DicomDir::AddDicomFile(const char* path)
{
    DICOMFile file;
    if (file.ReadFileNoImage(path) == 0)
    {
        _error("Cannot read file: %s", path != nullptr ? path : "");
        return 0;
    }
    // The ID is relative to m_path, so SetPath must have run first.
    const Lettra fileID = MakeFileID(m_path, file.GetFileName());
    if (fileID.IsEmpty())
    {
        _error("Enter DicomDir::AddDicomFile, <%s> cannot be referenced from %s",
               file.GetFileName(), static_cast<const char*>(m_path));
        return 0;
    }
    // A non-conforming ID is only warned about; the file is still added.
    if (!IsConformingFileID(fileID))
    {
        _warning("Enter DicomDir::AddDicomFile, <%s> is referenced as %s, which is not a "
                 "conforming file ID (at most eight components of up to eight upper-case "
                 "letters, digits or underscores)",
                 file.GetFileName(), static_cast<const char*>(fileID));
    }
    return AddPatient(this, &file);
}

DICOMVRSet* DicomDir::FindChild(DICOMVRSet* parent, std::uint16_t group, std::uint16_t element,
                                const Lettra& key)
{
    Array<DICOMVRSet*>* children = GetChildren(*parent);
    for (auto* node = children != nullptr ? children->GetHead() : nullptr; node != nullptr;
         node = node->next)
    {
        // The first child whose key element equals the file's value is reused, so files with equal
        // key values share one record.
        if (node->item->GetLettra(group, element).Compare(key) == 0)
        {
            return node->item;
        }
    }
    return nullptr;
}

DICOMVRSet* DicomDir::AddRecord(DICOMVRSet* parent, DICOMFile* file, int level, bool& made)
{
    const LevelRecipe& recipe = GetRecipe(level);
    const Lettra key = file->GetLettra(recipe.key.group, recipe.key.element);
    DICOMVRSet* found = FindChild(parent, recipe.key.group, recipe.key.element, key);
    // made tells AddBelow whether the record is new and may be removed again.
    made = found == nullptr;
    if (found != nullptr)
    {
        return found;
    }
    auto* record = new DICOMDataSet();
    record->Add(DirGroup, 0x1430, recipe.type);
    for (const Tag& tag : recipe.copied)
    {
        const VR* element = file->GetVR(tag.group, tag.element);
        if (element != nullptr)
        {
            // Each element is copied, so the record shares no element with the file.
            record->Push(new VR(*element));
        }
    }
    parent->Push(ChildGroup, ChildElement, record);
    return record;
}

// A record made for the file goes again when nothing could be added below
// it, so that no record is left without the images it was made for.
int DicomDir::AddBelow(DICOMVRSet* parent, DICOMFile* file, int level)
{
    bool made = false;
    DICOMVRSet* record = AddRecord(parent, file, level, made);
    int added = 0;
    // enSeries falls to the default branch and adds an image under the series record.
    switch (level)
    {
    case enPatient:
        added = AddStudy(record, file);
        break;
    case enStudy:
        added = AddSeries(record, file);
        break;
    default:
        added = AddImage(record, file);
        break;
    }
    // A record that existed before keeps its place even when nothing new was added under it.
    if (added == 0 && made)
    {
        GetChildren(*parent)->Remove(record);
        delete record;
    }
    return added;
}

int DicomDir::AddPatient(DICOMVRSet* parent, DICOMFile* file)
{
    return AddBelow(parent, file, enPatient);
}

int DicomDir::AddStudy(DICOMVRSet* parent, DICOMFile* file)
{
    return AddBelow(parent, file, enStudy);
}

int DicomDir::AddSeries(DICOMVRSet* parent, DICOMFile* file)
{
    return AddBelow(parent, file, enSeries);
}

int DicomDir::AddImage(DICOMVRSet* parent, DICOMFile* file)
{
    const Lettra sopInstance = file->GetLettra(0x0008, 0x0018);
    // IMAGE records keep the instance UID as the Referenced SOP Instance UID.
    // A repeated instance is in the DICOMDIR already: the file is handled.
    if (FindChild(parent, DirGroup, 0x1511, sopInstance) != nullptr)
    {
        _error("Enter DicomDir::AddImage, duplicated SOP found at file <%s>", file->GetFileName());
        // Returning 1 counts the duplicate as added, so a series record just made for it is kept.
        return 1;
    }
    const Lettra fileID = MakeFileID(m_path, file->GetFileName());
    if (fileID.IsEmpty())
    {
        return 0;
    }
    bool made = false;
    DICOMVRSet* image = AddRecord(parent, file, enImage, made);
    // Referenced File ID, Referenced SOP Class UID (taken from the SOP Class UID (0008,0016)),
    // Referenced SOP Instance UID and Referenced Transfer Syntax UID, in that order.
    image->Add(DirGroup, 0x1500, fileID);
    image->Add(DirGroup, 0x1510, file->GetLettra(0x0008, 0x0016));
    image->Add(DirGroup, 0x1511, sopInstance);
    UID syntax;
    file->GetTransferSyntax(syntax);
    image->Add(DirGroup, 0x1512, syntax);
    AddIcon(image, file);
    return 1;
}

// The icon of a file read without its pixel data is made again from the
// whole file. A record whose file yields no icon is written without one.
void DicomDir::AddIcon(DICOMVRSet* record, DICOMFile* file)
{
    // With m_icons at 0, no record gets an icon.
    if (m_icons == 0)
    {
        return;
    }
    // The icon is made first from the file as it was read; only when it lacks pixel data is the
    // file read again in full.
    auto icon = std::make_unique<DICOMImageIcon>(DICOMImage(*file));
    if (icon->IsExist(PixelGroup, PixelElement) == 0)
    {
        DICOMImage whole;
        if (whole.ReadFile(file->GetFileName()) == 0)
        {
            _warning("Enter DicomDir::AddImage, cannot read the pixels of <%s>",
                     file->GetFileName());
            return;
        }
        icon = std::make_unique<DICOMImageIcon>(whole);
    }
    if (icon->IsExist(PixelGroup, PixelElement) == 0)
    {
        _warning("Enter DicomDir::AddImage, no icon image for <%s>", file->GetFileName());
        return;
    }
    DICOMDataSet item;
    icon->TransferTo(static_cast<DICOMVRSet&>(item));
    // The icon goes in as one item of the Icon Image Sequence (0088,0200).
    record->Add(IconGroup, IconElement, item);
}

// ---------------------------------------------------------------- writing

void DicomDir::AddDefaults(DICOMVRSet* parent, int level)
{
    Array<DICOMVRSet*>* children = GetChildren(*parent);
    for (auto* node = children != nullptr ? children->GetHead() : nullptr; node != nullptr;
         node = node->next)
    {
        for (const DefaultValue& value : DefaultValues)
        {
            // Defaults fill elements whose value reads as empty, while EmptyValues are added only
            // when the element is absent, so an existing non-empty value is never overwritten.
            if (value.level == level &&
                node->item->GetLettra(value.tag.group, value.tag.element).IsEmpty())
            {
                node->item->Add(value.tag.group, value.tag.element, value.value);
                _error("Cannot find <0x%x, 0x%x> in DICOMDIR, default value added", value.tag.group,
                       value.tag.element);
            }
        }
        for (const DefaultValue& value : EmptyValues)
        {
            if (value.level == level && !node->item->IsExist(value.tag.group, value.tag.element))
            {
                node->item->Add(value.tag.group, value.tag.element, value.value);
            }
        }
        // Recursion runs from PATIENT down to IMAGE, whose records are not visited further.
        if (level < enImage)
        {
            AddDefaults(node->item, level + 1);
        }
    }
}

std::uint32_t DicomDir::CalcFirstOffset()
{
    // The first record's offset is the sum of the meta header, the file's own elements and the
    // sequence header, which is the order the writer lays them out in.
    std::uint32_t start = GetMeta().GetHeaderSize();
    OFB unused;
    FixEncoder sizer(unused);
    // The child sequence has been taken out at this point, so only the top-level elements are
    // measured.
    start += sizer.ExplicitSize(this);
    // The element header of the record sequence, of undefined length.
    start += 12;
    _debug("Enter DicomDir::WriteDicomDir, PH: %d (0x%0x)", start, start);
    return start;
}

void DicomDir::CalcOffsets(Array<DICOMVRSet*>* records, std::uint32_t& offset)
{
    OFB unused;
    FixEncoder sizer(unused);
    for (auto* node = records->GetHead(); node != nullptr; node = node->next)
    {
        DICOMVRSet* record = node->item;
        // The children are taken out so that ExplicitSize measures the record alone.
        VR* children = record->TakeOut(ChildGroup, ChildElement);
        // Placeholders the size of the final values, so the measured length stays right when the
        // real offsets replace them; (0004,1410) is the Record In-use Flag.
        record->Add(DirGroup, 0x1400, 0u);
        record->Add(DirGroup, 0x1410, static_cast<unsigned short>(0xFFFF));
        record->Add(DirGroup, 0x1420, 0u);
        // The item tag and length before the record, the delimiter after.
        const std::uint32_t length = sizer.ExplicitSize(record) + 16;
        _debug("Enter CalcLength, get length: %d (0x%0x)", length, length);
        // Example: a record at offset 1000 measuring 84 bytes gives a length of 100, so its first
        // child sits at 1100; if its subtree takes 300 bytes, its next sibling sits at 1400.
        offset += length;
        if (children != nullptr && children->GetItemCount() > 0)
        {
            // The lower-level offset is the byte right after this record, which matches Flatten
            // writing the children directly after their parent.
            record->Add(DirGroup, 0x1420, offset);
            _debug("Enter CalcLowerOffset, get length (lower): %d", offset);
            CalcOffsets(children->GetSQArray(), offset);
            _debug("Enter CalcLowerOffset, get length (next): %d", offset);
        }
        else
        {
            _debug("Enter CalcLowerOffset, get length (leaf): %d", offset);
        }
        // The last record of a level gets 0 as its next offset.
        record->Add(DirGroup, 0x1400, node->next != nullptr ? offset : 0u);
        if (children != nullptr)
        {
            // The children go back so that the tree stays whole for Flatten.
            record->Push(children);
        }
    }
}

void DicomDir::Flatten(Array<DICOMVRSet*>* records, DICOMDataSet& flat)
{
    for (auto* node = records->GetHead(); node != nullptr; node = node->next)
    {
        DICOMVRSet* record = node->item;
        VR* children = record->TakeOut(ChildGroup, ChildElement);
        // Records go into the (0004,1220) sequence parent first, then each subtree in full: the
        // same depth-first order that CalcOffsets assumed.
        flat.Push(DirGroup, 0x1220, record);
        if (children != nullptr)
        {
            Array<DICOMVRSet*>* items = children->DetachSQArray();
            // The emptied children element and its array are freed once their records have moved
            // to flat.
            delete children;
            if (items != nullptr)
            {
                Flatten(items, flat);
                delete items;
            }
        }
    }
}

int DicomDir::WriteDicomDir(const char* path, const char* fileSetID, const char* descriptorFileID)
{
    _debug("Enter DicomDir::WriteDicomDir, %d top-level records",
           GetChildren(*this) != nullptr ? GetChildren(*this)->GetCount() : 0);
    // Defaults are added before the offsets are computed so that their sizes count in the records.
    AddDefaults(this, enPatient);
    VR* top = TakeOut(ChildGroup, ChildElement);
    if (top == nullptr)
    {
        return 0;
    }
    // topOwner frees the taken-out sequence element on every return path.
    std::unique_ptr<VR> topOwner(top);
    SetTransferSyntax(UID(ExplicitLittle));
    // The File-set ID is cut to 16 characters.
    Add(DirGroup, 0x1130, Lettra(fileSetID != nullptr ? fileSetID : "TAVUQELM").Left(16));
    if (descriptorFileID != nullptr)
    {
        Add(DirGroup, 0x1141, descriptorFileID);
    }
    // Zero placeholders for the first and last root-record offsets, sized as the real values, so
    // that CalcFirstOffset measures the final layout.
    Add(DirGroup, 0x1200, 0u);
    Add(DirGroup, 0x1202, 0u);
    Add(DirGroup, 0x1212, static_cast<unsigned short>(0));
    // The sequence and the stop-offset group must be gone before measuring, or they would be
    // counted in the first offset.
    Delete(DirGroup, 0x1220);
    DeleteGroup(StopOffsetGroup);
    // The meta header must exist before CalcFirstOffset reads its size.
    if (BuildMetaHead() == 0)
    {
        return 0;
    }
    std::uint32_t offset = CalcFirstOffset();
    Array<DICOMVRSet*>* records = top->GetSQArray();
    if (records == nullptr || records->IsEmpty())
    {
        return 0;
    }
    const std::uint32_t first = offset;
    CalcOffsets(records, offset);
    std::uint32_t last = first;
    // Walks to the last top-level record; the next offset of the record before it is the last
    // record's offset. With a single root record, last stays equal to first.
    for (auto* node = records->GetHead(); node->next != nullptr; node = node->next)
    {
        const unsigned int next = node->item->GetUINT32(DirGroup, 0x1400);
        last = next;
    }
    Add(DirGroup, 0x1200, first);
    Add(DirGroup, 0x1202, last);
    DICOMDataSet flat;
    // flat receives the top-level elements first and the records after them, as CalcFirstOffset
    // assumed.
    CopyTo(flat);
    Array<DICOMVRSet*>* items = top->DetachSQArray();
    Flatten(items, flat);
    delete items;
    // Only the elements change hands: the meta group the offsets were
    // computed with must stay as it is.
    ClearDataSet();
    AppendFrom(flat);
    return WriteFile(path, 1);
}

int DicomDir::BuildMetaHead()
{
    // An existing Media Storage SOP Instance UID (0002,0003) is kept, so rewriting a directory
    // does not change its identity.
    const Lettra instance = GetMeta().GetLettra(0x0002, 0x0003);
    if (!instance.IsEmpty())
    {
        return 1;
    }
    const Lettra uid = GenUniqueUID(UidDicomDirRoot);
    _debug("Enter DicomDir::BuildMetaHead, uid : %s", static_cast<const char*>(uid));
    if (uid.IsEmpty())
    {
        _error("Enter DicomDir::BuildMetaHead, no instance UID could be made under %s",
               static_cast<const char*>(UidDicomDirRoot));
        return 0;
    }
    return GetMeta().BuildMetaGroup(UID(DirectoryStorage), UID(uid));
}
