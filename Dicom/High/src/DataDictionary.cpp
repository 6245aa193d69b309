/*
 * Builds a sorted table of DICOM data-dictionary records from a public and a private source table,
 * and answers look-ups by tag, by private creator and by keyword. Build gathers the records
 * through Collect, adds one group-length record per group, then sorts them stably so that m_keys
 * and m_items line up index for index, and Search binary-searches m_keys. A second cache table is
 * sorted the same way, and Find consults it first. Build starts with Detach, which also empties
 * the cache and resets the hit counters, so BuildCache has to follow Build.
 */
#include "DataDictionary.h"

#include "DictionaryTables.h"
#include "VRCode.h"
#include "VeltaroLog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

// The look-up cache's source table holds no records: every look-up goes to
// the main table.
const DictionaryItem CacheDictionaryTable[] = {
    {0, 0, 0, nullptr, nullptr, nullptr, 0},
};

namespace
{

// Only these two overlay groups are spread by Collect; any other group of the 60xx range in the
// tables is kept as listed.
constexpr std::uint16_t OverlayGroup = 0x6000;
constexpr std::uint16_t OverlayPrivateGroup = 0x6001;
// The spreading loop stops below this value: group 6000 yields 6000, 6002 … 60FE (128 copies), and
// group 6001 yields 6001 … 60FD (127 copies).
constexpr std::uint16_t OverlayGroupEnd = 0x60FF;
constexpr std::uint16_t EndOfOverlayElement = 0xFFFF;
constexpr std::uint16_t TypeCodeUL = 0x554C;
// "Group%04xGroupLength" and "Group %04x Group Length" with their NULs.
constexpr std::size_t GroupLengthKeywordSize = 21;
constexpr std::size_t GroupLengthNameSize = 24;

// Table tags keep the group in the low 16 bits and the element in the high 16; GroupOf, ElementOf
// and TableTag must agree on that layout.
std::uint16_t GroupOf(const DictionaryItem& item)
{
    return static_cast<std::uint16_t>(item.Tag & 0xFFFF);
}

std::uint16_t ElementOf(const DictionaryItem& item)
{
    return static_cast<std::uint16_t>(item.Tag >> 16);
}

std::uint32_t TableTag(std::uint16_t group, std::uint16_t element)
{
    return static_cast<std::uint32_t>(element) << 16 | group;
}

std::uint32_t KeyOf(const DictionaryItem& item)
{
    // Keys come from MakeKey, not from the raw tag, so the sort order and Search follow MakeKey's
    // layout.
    return DataDictionary::MakeKey(GroupOf(item), ElementOf(item));
}

// Adds one table's records: group lengths are left out (the build makes
// them afresh), the repeating overlay groups are spread over every group
// they repeat in.
void Collect(const DictionaryItem* table, std::vector<DictionaryItem>& records)
{
    // A table ends at its first record whose TypeCode is 0; a null table adds nothing.
    for (const DictionaryItem* item = table; item != nullptr && item->TypeCode != 0; ++item)
    {
        const std::uint16_t group = GroupOf(*item);
        const std::uint16_t element = ElementOf(*item);
        if (element == 0)
        {
            continue;
        }
        if (group != OverlayGroup && group != OverlayPrivateGroup)
        {
            records.push_back(*item);
            continue;
        }
        if (element == EndOfOverlayElement)
        {
            continue;
        }
        for (std::uint32_t repeat = group; repeat < OverlayGroupEnd; repeat += 2)
        {
            DictionaryItem copy = *item;
            copy.Tag = TableTag(static_cast<std::uint16_t>(repeat), element);
            records.push_back(copy);
        }
    }
}

// Private elements are those of odd groups but their group lengths; the
// elements 0010-00FF name the creators of the group's blocks.
bool IsPrivate(std::uint16_t group, std::uint16_t element)
{
    // Example: (0009,0010) and (0009,1005) are private; (0009,0000) and (0008,0010) are not.
    return (group & 1) != 0 && element != 0;
}

bool IsPrivateCreator(std::uint16_t group, std::uint16_t element)
{
    return IsPrivate(group, element) && element >= 0x0010 && element <= 0x00FF;
}

// A creator's text without the blanks that pad it.
std::string_view TrimmedCreator(const char* creator)
{
    std::string_view text(creator);
    // Only trailing blanks go; leading blanks stay and count when the text is compared with the
    // table's creator, which is not trimmed.
    while (!text.empty() && text.back() == ' ')
    {
        text.remove_suffix(1);
    }
    return text;
}

bool KeywordStartsWith(const char* keyword, const char* prefix)
{
    // Case-insensitive prefix test: "patientn" matches "PatientName", and an empty prefix matches
    // any keyword.
    for (; *prefix != '\0'; ++prefix, ++keyword)
    {
        if (std::tolower(static_cast<unsigned char>(*keyword)) !=
            std::tolower(static_cast<unsigned char>(*prefix)))
        {
            return false; // also where the keyword ends first
        }
    }
    return true;
}

} // namespace

DataDictionary::~DataDictionary() = default;

DataDictionary& DataDictionary::GetLibraryDictionary()
{
    static DataDictionary dictionary;
    return dictionary;
}

void DataDictionary::Build()
{
    Build(PublicDictionaryTable, PrivateDictionaryTable);
}

void DataDictionary::Build(const DictionaryItem* publicTable, const DictionaryItem* privateTable)
{
    _info("Building the DICOM Data Dictionary, please wait");
    Detach();
    std::vector<DictionaryItem> records;
    // The public table is appended first, so where both tables list a key, the stable sort keeps
    // the public record in front and a look-up answers with it.
    Collect(publicTable, records);
    Collect(privateTable, records);
    AddGroupLengths(records);
    m_items = std::move(records);
    SortByKey(m_keys, m_items);
}

void DataDictionary::BuildCache()
{
    BuildCache(CacheDictionaryTable);
}

void DataDictionary::BuildCache(const DictionaryItem* cacheTable)
{
    _info("Building the DICOM Data Dictionary Cache, please wait");
    std::vector<DictionaryItem> records;
    // Cache records are copied as listed: unlike Collect, this loop drops no group lengths and
    // spreads no overlay groups.
    for (const DictionaryItem* item = cacheTable; item != nullptr && item->TypeCode != 0; ++item)
    {
        records.push_back(*item);
    }
    m_cacheItems = std::move(records);
    SortByKey(m_cacheKeys, m_cacheItems);
}

// One group-length record (gggg,0000) UL for every group present, in the
// order the groups first occur.
void DataDictionary::AddGroupLengths(std::vector<DictionaryItem>& records)
{
    std::vector<bool> seen(0x10000, false);
    std::vector<std::uint16_t> groups;
    for (const DictionaryItem& item : records)
    {
        const std::uint16_t group = GroupOf(item);
        if (!seen[group])
        {
            seen[group] = true;
            groups.push_back(group);
        }
    }
    // The keyword and name of every group-length record point into this one buffer, which is sized
    // once for all groups; it must keep its storage for as long as m_items holds those records.
    m_groupLengthTexts.assign(groups.size() * (GroupLengthKeywordSize + GroupLengthNameSize), '\0');
    char* text = m_groupLengthTexts.data();
    for (const std::uint16_t group : groups)
    {
        char* keyword = text;
        // For group 0008 this writes "Group0008GroupLength" (20 characters plus NUL) and "Group
        // 0008 Group Length" (23 plus NUL), matching the two sizes.
        std::snprintf(keyword, GroupLengthKeywordSize, "Group%04xGroupLength", group);
        char* name = keyword + GroupLengthKeywordSize;
        std::snprintf(name, GroupLengthNameSize, "Group %04x Group Length", group);
        text = name + GroupLengthNameSize;
        records.push_back({TableTag(group, 0), TypeCodeUL, 1, nullptr, keyword, name, 0});
    }
}

// Orders the records by key; records that share a key keep the order in
// which the tables list them, so a look-up answers with the first listed.
void DataDictionary::SortByKey(std::vector<std::uint32_t>& keys, std::vector<DictionaryItem>& items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const DictionaryItem& a, const DictionaryItem& b)
                     { return KeyOf(a) < KeyOf(b); });
    keys.resize(items.size());
    // keys[i] is the key of items[i]; the keyword Lookup and LookupUnstated index both vectors
    // with the same number.
    std::transform(items.begin(), items.end(), keys.begin(), KeyOf);
}

// The first index holding the key, or -1.
int DataDictionary::Search(const std::vector<std::uint32_t>& keys, std::uint32_t key)
{
    // lower_bound gives the first of a run of equal keys: keys {5,7,7,9} and key 7 give 1, and key
    // 8 gives -1.
    const auto found = std::lower_bound(keys.begin(), keys.end(), key);
    return found != keys.end() && *found == key ? static_cast<int>(found - keys.begin()) : -1;
}

const DictionaryItem* DataDictionary::Find(std::uint16_t group, std::uint16_t element)
{
    // Every call counts, hit or miss, so the ratio logged by Detach is cache hits over all counted
    // look-ups.
    ++CheckCount;
    const std::uint32_t key = MakeKey(group, element);
    const int cached = Search(m_cacheKeys, key);
    if (cached >= 0)
    {
        // Cache hits leave UsageCount untouched; only records of the main table are counted.
        ++CacheHittedCount;
        return &m_cacheItems[cached];
    }
    const int index = Search(m_keys, key);
    if (index < 0)
    {
        return nullptr;
    }
    DictionaryItem& item = m_items[index];
    ++item.UsageCount;
    // The pointer points into m_items or m_cacheItems and lasts until the next Build, BuildCache
    // or Detach.
    return &item;
}

std::uint16_t DataDictionary::Lookup(std::uint16_t group, std::uint16_t element, char* keyword,
                                     int size)
{
    const bool hasBuffer = keyword != nullptr && size > 0;
    if (hasBuffer)
    {
        // Emptied first, so on a miss, or for a record without a keyword, the caller reads an
        // empty string.
        keyword[0] = '\0';
    }
    const DictionaryItem* item = Find(group, element);
    if (item == nullptr)
    {
        return 0;
    }
    if (hasBuffer && item->Keyword != nullptr)
    {
        // At most size-1 characters are copied and the buffer is terminated explicitly; with size
        // 1 only the terminator is written.
        std::strncpy(keyword, item->Keyword, static_cast<std::size_t>(size - 1));
        keyword[size - 1] = '\0';
    }
    return item->TypeCode;
}

std::uint16_t DataDictionary::GetCreatorElement(std::uint16_t group, std::uint16_t element)
{
    // Example: (0009,1005) gives 0010, the creator element of its block; (0009,0010) and any even
    // group give 0.
    return IsPrivate(group, element) && element >= 0x1000 ? element >> 8 : 0;
}

std::uint16_t DataDictionary::LookupUnstated(std::uint16_t group, std::uint16_t element,
                                             const char* creator)
{
    if (!IsPrivate(group, element))
    {
        return Lookup(group, element);
    }
    if (IsPrivateCreator(group, element))
    {
        return VRCode::LO;
    }
    if (creator == nullptr)
    {
        return 0;
    }
    ++CheckCount;
    const std::string_view wanted = TrimmedCreator(creator);
    const std::uint32_t key = MakeKey(group, element);
    // Walks the run of records that share the key, from the first listed; the cache is not
    // consulted and no cache hit is counted.
    for (int index = Search(m_keys, key); index >= 0 && index < GetCount() && m_keys[index] == key;
         ++index)
    {
        DictionaryItem& item = m_items[index];
        // The trimmed creator is compared exactly, case included, with the record's creator;
        // records without a creator never match.
        if (item.PrivateCreator != nullptr && wanted == item.PrivateCreator)
        {
            ++item.UsageCount;
            return item.TypeCode;
        }
    }
    return 0;
}

std::uint32_t DataDictionary::Lookup(const char* keyword) const
{
    if (keyword == nullptr)
    {
        return 0;
    }
    // Linear scan in key order: the first record whose keyword starts with the text wins, so a
    // partial keyword returns the lowest key among the keywords it begins.
    for (std::size_t index = 0; index < m_items.size(); ++index)
    {
        const char* candidate = m_items[index].Keyword != nullptr ? m_items[index].Keyword : "";
        if (KeywordStartsWith(candidate, keyword))
        {
            return m_keys[index];
        }
    }
    return NotFound;
}

void DataDictionary::Detach()
{
    m_keys.clear();
    m_keys.shrink_to_fit();
    m_items.clear();
    m_items.shrink_to_fit();
    m_cacheKeys.clear();
    m_cacheKeys.shrink_to_fit();
    m_cacheItems.clear();
    m_cacheItems.shrink_to_fit();
    m_groupLengthTexts.clear();
    m_groupLengthTexts.shrink_to_fit();

    _debug("CheckCount : %d, CacheHittedCount : %d", CheckCount, CacheHittedCount);
    // Example: 200 counted look-ups with 50 cache hits give 0.25; with none the ratio stays 0 and
    // is not logged.
    const float ratio = CheckCount != 0
                            ? static_cast<float>(CacheHittedCount) / static_cast<float>(CheckCount)
                            : 0.0f;
    if (ratio != 0.0f)
    {
        _debug("Dictionary Cache Hit Ratio = %f", ratio);
    }
    CheckCount = 0;
    CacheHittedCount = 0;
}
