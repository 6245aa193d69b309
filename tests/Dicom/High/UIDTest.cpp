/*
 * Checks the UID text type and the UID generator: storing and clamping to 64 characters, byte-wise
 * comparison, registry lookups and transfer-syntax tests, then how GenUniqueUID lays out root,
 * machine part, counter and a further component. Components splits a UID at its dots, and
 * IsWellFormed applies the digit, length and leading-zero rules that every generated UID must
 * pass. Tests that inject adapter addresses call ResetUidMachinePart before and after generating,
 * so the cached machine part is rebuilt first from the injected list and then from the real one.
 * The last test forks two processes through MakeUidsInTwoProcesses and requires that they share no
 * UID.
 */
#include "UID.h"
#include "TwoProcessUids.h"
#include "WinNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace
{

// Splits at each '.' and keeps empty parts, so "1.2." gives "1", "2" and "". The tests rely on
// that empty last part when they count a root's components.
std::vector<std::string> Components(const std::string& uid)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t dot = uid.find('.'); dot != std::string::npos; dot = uid.find('.', start))
    {
        parts.push_back(uid.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(uid.substr(start));
    return parts;
}

// A UID of digits and dots, at most 64 characters, no empty component and
// no component with a leading zero.
::testing::AssertionResult IsWellFormed(const std::string& uid)
{
    // An empty text or one over 64 characters fails before any component is checked.
    if (uid.empty() || uid.size() > 64)
    {
        return ::testing::AssertionFailure() << uid << " has length " << uid.size();
    }
    for (const std::string& part : Components(uid))
    {
        // A part fails if it is empty, holds a non-digit, or is longer than one character and
        // starts with '0'; a lone "0" passes.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos ||
            (part.size() > 1 && part[0] == '0'))
        {
            return ::testing::AssertionFailure() << uid << " has component '" << part << "'";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(UID, ValueAndLength)
{
    const UID empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.IsValid());
    // An empty UID reads as "" and is not valid.
    EXPECT_STREQ(empty, "");

    UID uid("1.2.840.10008.1.2.4.50");
    // GetLength counts characters: "1.2.840.10008.1.2.4.50" has 22.
    EXPECT_EQ(uid.GetLength(), 22u);
    EXPECT_TRUE(uid.IsValid());
    uid.Reset();
    EXPECT_TRUE(uid.IsEmpty());

    // Assigning a null char pointer leaves the UID empty.
    uid = static_cast<const char*>(nullptr);
    EXPECT_TRUE(uid.IsEmpty());
    uid.Set(reinterpret_cast<const unsigned char*>("1.2.3"));
    EXPECT_STREQ(uid, "1.2.3");
    uid = Lettra("4.5");
    EXPECT_STREQ(uid, "4.5");
    EXPECT_EQ(uid.GetLength(), 3u);
}

TEST(UID, NeverHoldsMoreThan64Characters)
{
    const std::string longText(80, '7');
    UID uid(longText.c_str());
    // An 80-character text is cut to its first 64. Assigning a Lettra cuts it the same way, and
    // SetLength above 64 stays at 64.
    EXPECT_EQ(uid.GetLength(), 64u);
    EXPECT_EQ(std::string(uid), longText.substr(0, 64));
    uid = Lettra(longText.c_str());
    EXPECT_EQ(uid.GetLength(), 64u);
    uid.SetLength(100);
    EXPECT_EQ(uid.GetLength(), 64u);
}

TEST(UID, SetLengthAfterWritingInPlace)
{
    UID uid("1.2.3.4.5");
    // GetBuffer hands out the storage for writing in place. SetLength must follow, so the stored
    // length matches the 3 characters of "9.8".
    std::strcpy(uid.GetBuffer(64), "9.8");
    uid.SetLength(3);
    EXPECT_EQ(uid.GetLength(), 3u);
    EXPECT_EQ(uid, UID("9.8"));
    // Bytes past the length are zero, so the copy equals a fresh value.
    UID copy;
    copy.Set(uid);
    EXPECT_EQ(std::memcmp(&copy, &uid, sizeof(UID)), 0);
    UID out;
    uid.Get(out);
    EXPECT_EQ(out, "9.8");
}

TEST(UID, ComparesTextsAsUnsignedBytes)
{
    struct Case
    {
        const char* a;
        const char* b;
        int result;
    };
    // Compare returns -1, 0 or 1, and a shorter prefix is smaller: "1.2.3" < "1.2.30". Digits are
    // compared as characters, not numbers, so "1.2.9" > "1.2.10" because '9' > '1'. "\xE9" > "a"
    // holds only when bytes are read as unsigned, 0xE9 above 0x61.
    const Case cases[] = {
        {"1.2.840.10008.1.2.4.50", "1.2.840.10008.1.2.4.50", 0},
        {"1.2.3", "1.2.30", -1},
        {"1.2.30", "1.2.3", 1},
        {"", "", 0},
        {"1.2.9", "1.2.10", 1},
        {"\xE9", "a", 1},
    };
    // Every operator, with the UID on either side and with a text or a UID as the other operand,
    // must agree with the sign from Compare.
    for (const Case& c : cases)
    {
        const UID a(c.a);
        EXPECT_EQ(a.Compare(UID(c.b)), c.result) << c.a << " / " << c.b;
        EXPECT_EQ(a.Compare(c.b), c.result);
        EXPECT_EQ(a == c.b, c.result == 0);
        EXPECT_EQ(a != c.b, c.result != 0);
        EXPECT_EQ(a < c.b, c.result < 0);
        EXPECT_EQ(a > c.b, c.result > 0);
        EXPECT_EQ(a <= c.b, c.result <= 0);
        EXPECT_EQ(a >= c.b, c.result >= 0);
        EXPECT_EQ(c.b == a, c.result == 0);
        EXPECT_EQ(c.b != a, c.result != 0);
        EXPECT_EQ(c.b<a, c.result> 0);
        EXPECT_EQ(c.b > a, c.result < 0);
        EXPECT_EQ(c.b <= a, c.result >= 0);
        EXPECT_EQ(c.b >= a, c.result <= 0);
        EXPECT_EQ(a < UID(c.b), c.result < 0);
        EXPECT_EQ(a >= UID(c.b), c.result >= 0);
    }
    // A null text compares equal to an empty UID.
    EXPECT_EQ(UID("").Compare(static_cast<const char*>(nullptr)), 0);
    EXPECT_TRUE(UID("1.2.840.10008.1.2.4.50") == "1.2.840.10008.1.2.4.50");
    EXPECT_TRUE(UID("1.2.3") < "1.2.30");
}

TEST(UID, RegistryDescriptions)
{
    struct Case
    {
        const UID& uid;
        const char* description;
    };
    // Lookup returns the registry's description exactly as stored, spelling included. UIDs without
    // an entry give an empty text.
    const Case cases[] = {
        {UidTransferLittleEndian, "Transfer Little Endian"},
        {UidTransferLittleEndianExplicit, "Transfer Little Endian Explicit"},
        {UidTransferJpegLosslessProcFirstOrderPredict, "Transfer JpegLosslessProcFirstOrderRedict"},
        {UidTransferRleLossless, "Transfer RLE Lossless"},
        {UidTransferMpeg2MainProfile, "MPEG2 MP@ML Image Compression"},
        {UidBasicColorImageBox, "BasiC color ImageBox"},
        {UidCtImageStorage, "CT"},
        {UidKeyObjectSelectionDocumentStorage, "Key Object Selection Document"},
        {UidTavuQelmAnyAbstractSyntax, "Tavu QELM Any Abstract Syntax"},
        {UidTransferJpeg2000Part2Lossless, ""},
        {UidTransferJpegFullProgress13Bit, ""},
        {UidApplicationContextName, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(c.uid.Lookup(), c.description) << static_cast<const char*>(c.uid);
    }
    // A UID built from text finds the same entry as the named constant with that text.
    EXPECT_STREQ(UID("1.2.840.10008.1.2.1").Lookup(), "Transfer Little Endian Explicit");
    EXPECT_TRUE(UID("1.2.3").Lookup().IsEmpty());
}

TEST(UID, LookupIntoABufferStaysWithinItsSize)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    // Returns 1 for a known UID and copies at most size-1 characters plus the terminator, so
    // "Transfer Little Endian" in 8 bytes becomes "Transfe".
    EXPECT_EQ(UidTransferLittleEndian.Lookup(buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "Transfe");
    // An unknown UID returns 0 and leaves an empty text in the buffer.
    EXPECT_EQ(UID("1.2.3").Lookup(buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "");
    // A null buffer or a zero size still gives 1 for a known UID.
    EXPECT_EQ(UidCtImageStorage.Lookup(nullptr, 10), 1);
    EXPECT_EQ(UidCtImageStorage.Lookup(buffer, 0), 1);
}

TEST(UID, ConstantsKeepTheirTexts)
{
    // UidGeneratedRoot ends with a dot, so generated parts start a new component after it.
    EXPECT_STREQ(UidTransferLittleEndian, "1.2.840.10008.1.2");
    EXPECT_STREQ(UidTransferJpegBaselineProcess1, "1.2.840.10008.1.2.4.50");
    EXPECT_STREQ(UidTransferJpegFullProgressAdaptive, "1.2.84658685.219.55.99");
    EXPECT_STREQ(UidMediaStorageDirectoryStorage, "1.2.840.10008.1.3.10");
    EXPECT_STREQ(UidDicomDirRoot, "1.2.840.84658685.1.2.3.4.66778899");
    EXPECT_STREQ(UidGeneratedRoot, "1.2.84658685.100.");
}

TEST(UID, IsCompressedTestsTheLength)
{
    struct Case
    {
        const char* syntax;
        int compressed;
    };
    // Only the first four texts count as uncompressed. The same prefixes with ".5", ".4.50" or a
    // further ".99", an empty text, a foreign root and a null pointer all count as compressed.
    const Case cases[] = {
        {"1.2.840.10008.1.2", 0},      {"1.2.840.10008.1.2.1", 0},
        {"1.2.840.10008.1.2.2", 0},    {"1.2.840.10008.1.1", 0},
        {"1.2.840.10008.1.2.5", 1},    {"1.2.840.10008.1.2.4.50", 1},
        {"1.2.840.10008.1.2.1.99", 1}, {"", 1},
        {"1.2.84658685.219.55.99", 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsCompressed(c.syntax), c.compressed) << c.syntax;
    }
    EXPECT_EQ(IsCompressed(nullptr), 1);
}

TEST(UID, IsLosslessTestsLengthAndEnding)
{
    struct Case
    {
        const char* syntax;
        int lossless;
    };
    // Endings .57, .70 and .90, the plain "1.2.840.10008.1.2" and ".5" count as lossless. Endings
    // .50 and .91, the foreign text and ".1.2.1.99" do not. A null pointer counts as lossless.
    const Case cases[] = {
        {"1.2.840.10008.1.2.4.57", 1}, {"1.2.840.10008.1.2.4.70", 1}, {"1.2.840.10008.1.2.4.90", 1},
        {"1.2.840.10008.1.2", 1},      {"1.2.840.10008.1.2.5", 1},    {"1.2.840.10008.1.2.4.50", 0},
        {"1.2.840.10008.1.2.4.91", 0}, {"1.2.84658685.219.55.13", 0}, {"1.2.840.10008.1.2.1.99", 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsLossless(c.syntax), c.lossless) << c.syntax;
        // IsLosslessSyntax must agree with IsLossless on every text.
        EXPECT_EQ(IsLosslessSyntax(c.syntax), c.lossless) << c.syntax;
    }
    EXPECT_EQ(IsLossless(nullptr), 1);
}

TEST(GenUniqueUID, CallsDifferInTheCounter)
{
    // With the root "1.2.3.", the result has six components: three from the root, then the machine
    // part, the counter and one more. Between two calls in a row, the counter grows by exactly 1.
    const std::string first(GenUniqueUID("1.2.3."));
    const std::string second(GenUniqueUID("1.2.3."));
    EXPECT_NE(first, second);
    const auto a = Components(first);
    const auto b = Components(second);
    ASSERT_EQ(a.size(), 6u);
    ASSERT_EQ(b.size(), 6u);
    EXPECT_EQ(a[3], b[3]); // the machine part
    // The machine part begins with '1', so it never starts with a zero.
    EXPECT_EQ(a[3][0], '1');
    EXPECT_EQ(std::stoul(b[4]), std::stoul(a[4]) + 1);
    EXPECT_TRUE(IsWellFormed(first));
    EXPECT_TRUE(IsWellFormed(second));
}

TEST(GenUniqueUID, ANullRootStartsWithTheMachinePart)
{
    const std::string withRoot(GenUniqueUID("9."));
    const std::string uid(GenUniqueUID(nullptr));
    EXPECT_TRUE(IsWellFormed(uid));
    EXPECT_EQ(Components(uid).size(), 3u);
    // With the root "9.", the machine part sits at index 1; with a null root it comes first, and
    // three components remain.
    EXPECT_EQ(Components(uid)[0], Components(withRoot)[1]);
}

TEST(GenUniqueUID, StaysWithin64Characters)
{
    const std::string root(static_cast<const char*>(UidDicomDirRoot));
    // Three bases are tried: the 33-character UidDicomDirRoot without a trailing dot, the same
    // with one, and 40 ones plus a dot. Each result must begin with its base unchanged and stay
    // well formed.
    for (const std::string& base : {root, root + ".", std::string(40, '1') + "."})
    {
        const std::string uid(GenUniqueUID(base.c_str()));
        EXPECT_TRUE(IsWellFormed(uid)) << base;
        EXPECT_EQ(uid.compare(0, base.size(), base), 0) << uid;
    }
}

TEST(GenUniqueUID, NoComponentStartsWithZero)
{
    // These roots end in a zero component or lack a trailing dot. Whatever the generator appends,
    // no component may begin with '0'.
    for (const char* root : {"1.2.0", "1.2.0.", "0", "1.20"})
    {
        const std::string uid(GenUniqueUID(root));
        EXPECT_TRUE(IsWellFormed(uid)) << root;
    }
}

TEST(GenUniqueUID, ARootWithoutRoomGivesNothing)
{
    // 60 ones and a dot make 61 characters, leaving 3 for everything the generator adds, so it
    // returns an empty UID instead.
    const std::string root = std::string(60, '1') + ".";
    EXPECT_TRUE(GenUniqueUID(root.c_str()).IsEmpty());
}

TEST(GenUniqueUID, GetUIDUsesTheLibraryRoot)
{
    UID uid;
    UID::GetUID(uid);
    // GetUID generates under UidGeneratedRoot, whose text the constants test pins.
    EXPECT_EQ(std::string(uid).rfind("1.2.84658685.100.", 0), 0u);
    EXPECT_TRUE(IsWellFormed(std::string(uid)));
}

TEST(GenUniqueUID, TheMachinePartComesFromTheFirstAdapter)
{
    // The injected adapter addresses replace the machine's own. ResetUidMachinePart drops the
    // cached machine part so the next call rebuilds it, and the pair is repeated after clearing so
    // later tests get the real one back.
    const AdapterAddress adapters[] = {{0, 26, 43, 60, 77, 94}, {1, 2, 3, 4, 5, 6}};
    SetInjectedAdapterAddresses(adapters);
    ResetUidMachinePart();
    const std::string uid(GenUniqueUID("1.2."));
    ClearInjectedAdapterAddresses();
    ResetUidMachinePart();
    // The machine part is "1" followed by each byte of the first adapter in decimal, without
    // padding. The bytes 0, 26, 43, 60, 77, 94 give "102643607794", then seven process-id digits
    // follow; the second adapter plays no part.
    EXPECT_EQ(Components(uid)[2], "102643607794" + ProcessIdDigits());
}

TEST(GenUniqueUID, WithoutAnAdapterTheMachinePartIsOneAndZeros)
{
    SetInjectedAdapterAddresses({});
    ResetUidMachinePart();
    const std::string uid(GenUniqueUID("1.2."));
    ClearInjectedAdapterAddresses();
    ResetUidMachinePart();
    // With no adapter, the part is "1" and six zeros, followed by the process id.
    EXPECT_EQ(Components(uid)[2], "1000000" + ProcessIdDigits());
}

TEST(GenUniqueUID, ALongMachinePartIsShortenedToFit)
{
    const AdapterAddress adapters[] = {{255, 255, 255, 255, 255, 254}};
    SetInjectedAdapterAddresses(adapters);
    ResetUidMachinePart();
    const std::string root(static_cast<const char*>(UidDicomDirRoot));
    const std::string uid(GenUniqueUID(root.c_str()));
    const std::string roomy(GenUniqueUID("1.2."));
    ClearInjectedAdapterAddresses();
    ResetUidMachinePart();
    // Under a short root the part stays whole: "1", five times "255", then "254" make 19 digits,
    // and the 7 process-id digits follow.
    EXPECT_EQ(Components(roomy)[2], "1255255255255255254" + ProcessIdDigits());
    EXPECT_TRUE(IsWellFormed(uid));
    EXPECT_EQ(uid.size(), 64u);
    // The last digits are kept after the "1": the process id and the
    // adapter's last ones.
    const std::string machine = Components(uid)[Components(root).size() - 1];
    // The root has no trailing dot, so the machine part continues the root's last component
    // "66778899" instead of starting a new one.
    EXPECT_EQ(machine.substr(0, 8), "66778899");
    EXPECT_EQ(machine[8], '1');
    EXPECT_TRUE(machine.ends_with("254" + ProcessIdDigits())) << machine;
}

// A root that leaves no room for the time beside the process id loses the
// time, never the process id or the counter.
TEST(GenUniqueUID, ALongRootKeepsTheProcessIdAndTheCounter)
{
    // The root is 45 characters and ends in a dot.
    const std::string root = std::string(UidDicomDirRoot) + ".100.200.30.";
    const std::string first(GenUniqueUID(root.c_str()));
    const std::string second(GenUniqueUID(root.c_str()));
    for (const std::string& uid : {first, second})
    {
        EXPECT_TRUE(IsWellFormed(uid));
        EXPECT_EQ(uid.rfind(root, 0), 0u) << uid;
        const auto parts = Components(uid);
        // Components(root) counts the empty part after the final dot, so size+1 means exactly two
        // new components: the machine part, ending in the process id, and the counter.
        ASSERT_EQ(parts.size(), Components(root).size() + 1) << uid;
        EXPECT_TRUE(parts[parts.size() - 2].ends_with(ProcessIdDigits())) << uid;
    }
    // Here the counter is the last component, and it still grows by 1 per call.
    EXPECT_EQ(std::stoul(Components(second).back()), std::stoul(Components(first).back()) + 1);
}

// Two processes started in the same second share the counter's values and
// the time; under a short root and under ones that leave the machine part
// little room or none beside the time (45 and 46 characters), none of their
// UIDs is the same, also once their counters have five digits.
TEST(GenUniqueUID, TwoProcessesAtOnceMakeNoUIDInCommon)
{
    constexpr int Count = 2000;
    // 10000 calls before forking take the counter to five digits, and both processes then start
    // from that same value.
    for (int n = 0; n < 10000; ++n)
    {
        GenUniqueUID(nullptr);
    }
    const std::string longRoot = std::string(UidDicomDirRoot) + ".100.200.3000";
    const std::string longRootWithDot = std::string(UidDicomDirRoot) + ".100.200.30.";
    // These are the 46 and 45 characters the comment above names, one root without and one with a
    // trailing dot.
    ASSERT_EQ(longRoot.size(), 46u);
    ASSERT_EQ(longRootWithDot.size(), 45u);
    for (const std::string& root :
         {std::string(UidGeneratedRoot), std::string(UidDicomDirRoot), longRootWithDot, longRoot})
    {
        // For each root, two processes each make Count UIDs at the same time from the same counter
        // state.
        const UidsOfTwoProcesses made = MakeUidsInTwoProcesses(
            Count, [&root] { return std::string(GenUniqueUID(root.c_str())); });
        ASSERT_EQ(made[0].size(), static_cast<std::size_t>(Count)) << root;
        ASSERT_EQ(made[1].size(), static_cast<std::size_t>(Count)) << root;
        // Within one process, every UID differs from the others.
        EXPECT_EQ(std::set<std::string>(made[0].begin(), made[0].end()).size(), made[0].size())
            << root;
        // No UID made by the second process may appear among the first's.
        EXPECT_EQ(CountInBoth(made), 0u) << root << ", e.g. " << made[1].front();
        for (const auto& uids : made)
        {
            const auto bad = std::find_if(uids.begin(), uids.end(),
                                          [&root](const std::string& uid) {
                                              // Every UID must be well formed and begin with its
                                              // root.
                                              return !IsWellFormed(uid) || uid.rfind(root, 0) != 0;
                                          });
            EXPECT_EQ(bad, uids.end()) << *bad;
        }
    }
}
