/*
 * Tests the encoders that write a DICOMDataSet as bytes in the implicit little, explicit little
 * and explicit big endian syntaxes. Expected bytes come from StreamBuilder, with WithGroupLength
 * inserting the group length that the explicit encoders write for each group; several tests decode
 * the output again and compare sets. Others check that ImplicitSize and ExplicitSize predict the
 * bytes written, how VRs are chosen for UN, long and pixel values, and that a null set writes
 * nothing.
 */
#include "CodingTestSupport.h"
#include "ElementTestSupport.h"
#include "UID.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class Encoders : public DictionaryTest
{
};

// Little-endian bytes of a 32-bit value, lowest first; 26 gives {26, 0, 0, 0}.
Bytes Uint32Bytes(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

TEST_F(Encoders, ImplicitWritesOnlyTheMetaGroupLength)
{
    DICOMDataSet set;
    // Added as a UID, the value takes the UI VR and a NUL pad.
    set.Add(0x0002, 0x0010, UID("1.2.840.10008.1.2"));
    set.Add(0x0008, 0x0060, "MR");
    StreamBuilder expected(enSyntax::ImplicitLittle);
    // Implicit VR writes a group length for group 0002 only. 8 + 18 counts the UI element's 8-byte
    // header and its 17 characters with the NUL pad; group 0008 gets no length element.
    expected.Element(0x0002, 0x0000, "UL", Uint32Bytes(8 + 18))
        .TextElement(0x0002, 0x0010, "UI", std::string("1.2.840.10008.1.2\0", 18))
        .TextElement(0x0008, 0x0060, "CS", "MR");
    EXPECT_EQ(EncodeSet(set, enSyntax::ImplicitLittle), expected.GetBytes());
}

// Group lengths carry the exact count of the bytes after them, sequences
// included, whatever the running counts of the set say.
TEST_F(Encoders, ExplicitGroupLengthsAreExact)
{
    DICOMDataSet set;
    set.Add(0x0008, 0x0060, "MR");
    DICOMDataSet item;
    item.Add(0x0008, 0x1150, "1.2");
    set.Add(0x0008, 0x1140, item);
    // The encoder has to count the item's bytes itself, since a length recorded while elements
    // were added would miss this one.
    set.GetSequence(0x0008, 0x1140, 0)->Add(0x0008, 0x1155, "1.3"); // after attaching
    set.Add(0x0010, 0x0010, "DOE");
    for (const enSyntax syntax : {enSyntax::ExplicitLittle, enSyntax::ExplicitBig})
    {
        // The item holds its own group 0008 length, and the outer group length counts the sequence
        // header, the item and both delimiters.
        StreamBuilder itemBody(syntax);
        itemBody.TextElement(0x0008, 0x1150, "UI", std::string("1.2\0", 4))
            .TextElement(0x0008, 0x1155, "UI", std::string("1.3\0", 4));
        StreamBuilder group8(syntax);
        group8.TextElement(0x0008, 0x0060, "CS", "MR")
            .Header(0x0008, 0x1140, "SQ", 0xFFFFFFFF)
            .Item()
            .Raw(WithGroupLength(syntax, 0x0008, itemBody.GetBytes()))
            .ItemEnd()
            .SequenceEnd();
        StreamBuilder group10(syntax);
        group10.TextElement(0x0010, 0x0010, "PN", "DOE ");
        Bytes expected = WithGroupLength(syntax, 0x0008, group8.GetBytes());
        const Bytes tail = WithGroupLength(syntax, 0x0010, group10.GetBytes());
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(EncodeSet(set, syntax), expected) << NameOf(syntax);
    }
}

TEST_F(Encoders, UidBlanksBecomeNul)
{
    for (const enSyntax syntax :
         {enSyntax::ImplicitLittle, enSyntax::ExplicitLittle, enSyntax::ExplicitBig})
    {
        DICOMDataSet set;
        // The UID is the last element written, so the final 6 bytes are its whole padded value;
        // the trailing blank must come out as NUL.
        set.Add(0x0008, 0x0016, "1.2.3 ");
        const Bytes bytes = EncodeSet(set, syntax);
        const std::string text(bytes.end() - 6, bytes.end());
        EXPECT_EQ(text, std::string("1.2.3\0", 6)) << NameOf(syntax);
    }
}

struct LongValueCase
{
    const char* name;
    // VR the element holds before encoding.
    std::uint16_t typeCode;
    // VR expected in the explicit little endian output.
    std::uint16_t littleEndianCode;
    // VR expected in the explicit big endian output.
    std::uint16_t bigEndianCode;
};

class LongValues : public DictionaryTest, public ::testing::WithParamInterface<LongValueCase>
{
};

// SV keeps its own code, which already has the long form. LO becomes OW in little endian but UN in
// big endian.
INSTANTIATE_TEST_SUITE_P(Codes, LongValues,
                         ::testing::Values(LongValueCase{"US", VRCode::US, VRCode::OW, VRCode::OW},
                                           LongValueCase{"UL", VRCode::UL, VRCode::OW, VRCode::OL},
                                           LongValueCase{"FL", VRCode::FL, VRCode::OW, VRCode::OF},
                                           LongValueCase{"FD", VRCode::FD, VRCode::OW, VRCode::OD},
                                           LongValueCase{"SV", VRCode::SV, VRCode::SV, VRCode::SV},
                                           LongValueCase{"LO", VRCode::LO, VRCode::OW, VRCode::UN}),
                         [](const auto& info) { return std::string(info.param.name); });

// A value longer than a 2-byte length can state is written with a long-form
// VR of the same unit, never with a cut length.
TEST_P(LongValues, TakeALongFormVR)
{
    for (const enSyntax syntax : {enSyntax::ExplicitLittle, enSyntax::ExplicitBig})
    {
        // 70000 bytes exceed 65535, the most a 2-byte length can state; i % 253 gives a pattern
        // that any shift or cut would break.
        Bytes value(70000);
        for (std::size_t i = 0; i < value.size(); ++i)
        {
            value[i] = static_cast<std::uint8_t>(i % 253);
        }
        DICOMDataSet set;
        VR* element = new VR(0x0033, 0x1001);
        element->SetTypeCode(GetParam().typeCode);
        SetBytes(*element, value);
        set.Push(element);
        set.Add(0x0033, 0x1002, "NEXT");
        const Bytes bytes = EncodeSet(set, syntax);
        const std::uint16_t expected = syntax == enSyntax::ExplicitBig
                                           ? GetParam().bigEndianCode
                                           : GetParam().littleEndianCode;
        // The first 12 bytes are the (0033,0000) group length, an 8-byte header plus a 4-byte
        // value. The element's 4-byte tag follows, so its VR letters sit at 16 and 17.
        EXPECT_EQ(VRCode::Make(static_cast<char>(bytes[12 + 4]), static_cast<char>(bytes[12 + 5])),
                  expected)
            << NameOf(syntax);
        DICOMDataSet back;
        // Decoding back must give all 70000 bytes and still find the element after it, which shows
        // the 4-byte length was used.
        ASSERT_EQ(DecodeBytes(bytes, syntax, &back), 1) << NameOf(syntax);
        EXPECT_EQ(BytesOf(*back.GetVR(0x0033, 0x1001)), value) << NameOf(syntax);
        EXPECT_EQ(std::string(back.GetLettra(0x0033, 0x1002)), "NEXT");
    }
}

TEST_F(Encoders, UnknownVRsAreResolved)
{
    DICOMDataSet set;
    // (0028,0010) is labelled UN though the dictionary knows it; the encoder must write it as US.
    VR* known = new VR(0x0028, 0x0010, (unsigned short)512);
    set.Push(known);
    known->SetTypeCode(VRCode::UN);
    set.Add(0x0033, 0x1001, "AB");
    DICOMDataSet item;
    item.Add(0x0033, 0x1003, "CD");
    // Attaching an item gives the private (0033,1002) items, so the encoder writes it as SQ.
    set.Add(0x0033, 0x1002, item);
    const Bytes bytes = EncodeSet(set, enSyntax::ExplicitLittle);
    DICOMDataSet back;
    ASSERT_EQ(DecodeBytes(bytes, enSyntax::ExplicitLittle, &back), 1);
    EXPECT_EQ(back.GetVR(0x0028, 0x0010)->GetTypeCode(), VRCode::US);
    EXPECT_EQ(back.GetVR(0x0033, 0x1001)->GetTypeCode(), VRCode::UN);
    EXPECT_EQ(back.GetVR(0x0033, 0x1002)->GetTypeCode(), VRCode::SQ);
    EXPECT_EQ(set.GetVR(0x0033, 0x1002)->GetTypeCode(), VRCode::SQ); // kept by the element
    // The set decoded back must compare equal to the set that was written.
    EXPECT_TRUE(back == set);
}

// Elements read as UN. The dictionary's key leaves the private creator out,
// so its records at a private tag may be another vendor's: a private
// creator is written as LO and another private element stays UN (with a
// 4-byte length, counted in its group length), its bytes as they stand. A
// public element takes the dictionary's VR.
TEST_F(Encoders, PrivateElementsReadAsUNAreWrittenAsCreatorsAndUN)
{
    struct Element
    {
        std::uint16_t group;
        std::uint16_t element;
        std::string value;
    };
    // The values are stored raw through SetBytes, each of even length.
    const Element elements[] = {
        {0x0010, 0x0010, "DOE "},
        {0x0019, 0x0010, "ACME 1.1"},
        {0x0019, 0x1002, std::string("\x07\0\0\0", 4)},
        {0x0019, 0x1003, "1.5 "},
    };
    DICOMDataSet set;
    for (const Element& e : elements)
    {
        VR* element = new VR(e.group, e.element);
        SetBytes(*element, Bytes(e.value.begin(), e.value.end()));
        set.Push(element);
        element->SetTypeCode(VRCode::UN);
    }
    for (const enSyntax syntax : {enSyntax::ExplicitLittle, enSyntax::ExplicitBig})
    {
        StreamBuilder group10(syntax);
        group10.TextElement(0x0010, 0x0010, "PN", elements[0].value);
        StreamBuilder group19(syntax);
        // The creator (0019,0010) is expected as LO and the other two private elements as UN with
        // their bytes unchanged; the public PN above takes the dictionary's VR.
        group19.TextElement(0x0019, 0x0010, "LO", elements[1].value)
            .TextElement(0x0019, 0x1002, "UN", elements[2].value)
            .TextElement(0x0019, 0x1003, "UN", elements[3].value);
        Bytes expected = WithGroupLength(syntax, 0x0010, group10.GetBytes());
        const Bytes tail = WithGroupLength(syntax, 0x0019, group19.GetBytes());
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(EncodeSet(set, syntax), expected) << NameOf(syntax);
    }
}

TEST_F(Encoders, PixelDataTakesThePixelVRAndItsFragments)
{
    DICOMDataSet set;
    set.Add(0x0028, 0x0010, (unsigned short)2);
    // Pixel data starts as an empty element; the items pushed below become its fragments.
    set.Add(0x7FE0, 0x0010);
    for (const Bytes& fragment : {Bytes{}, Bytes{1, 2, 3, 4}})
    {
        auto* item = new DICOMDataSet;
        // Each fragment is an item holding one (FFFE,E000) element with the fragment's bytes.
        VR* element = new VR(0xFFFE, 0xE000);
        SetBytes(*element, fragment);
        item->Push(element);
        set.Push(0x7FE0, 0x0010, item);
    }
    set.Push(0x7FE0, 0x0010, new DICOMDataSet); // no fragment: left out
    MemOutBuffer out;
    FixEncoder encoder(out);
    // SetPixelVR sets the pixel element's VR, here OB; the expected tail shows it written with
    // undefined length.
    encoder.SetPixelVR(VRCode::OB);
    encoder.EncodeExplicit(&set);
    // ExplicitSize must predict exactly what EncodeExplicit wrote.
    EXPECT_EQ(out.GetTotal(), encoder.ExplicitSize(&set));
    Bytes bytes(out.GetTotal());
    out.CopyOut(bytes.data());
    StreamBuilder pixels(enSyntax::ExplicitLittle);
    pixels.Header(0x7FE0, 0x0010, "OB", 0xFFFFFFFF).Item(0).Item(4).Raw({1, 2, 3, 4}).SequenceEnd();
    const Bytes tail = WithGroupLength(enSyntax::ExplicitLittle, 0x7FE0, pixels.GetBytes());
    // Only the tail is compared: the group 7FE0 length, the pixel header, the empty fragment, the
    // 4-byte fragment and the delimiter.
    EXPECT_EQ(Bytes(bytes.end() - tail.size(), bytes.end()), tail);
}

// Sizes are what the encoders write, for a set with sequences, pixel
// fragments, unknown VRs and long values.
TEST_F(Encoders, SizesMatchTheBytesWritten)
{
    DICOMDataSet set;
    set.Add(0x0002, 0x0010, UID("1.2.840.10008.1.2.1"));
    set.Add(0x0008, 0x0060, "MR");
    set.Add(0x0033, 0x1001, "UNKNOWN");
    DICOMDataSet item;
    item.Add(0x0040, 0xA160, "TEXT");
    DICOMDataSet nested;
    nested.Add(0x0010, 0x0020, "ID");
    item.Add(0x0040, 0xA730, nested);
    set.Add(0x0040, 0xA730, item);
    const std::vector<unsigned short> words(40000, 7);
    // 40000 16-bit words make an 80000-byte value, too long for a 2-byte length.
    set.Add(0x0028, 0x1201, words.data(), 40000);
    auto* fragment = new DICOMDataSet;
    fragment->Add(0xFFFE, 0xE000, "FRAG");
    set.Push(0x7FE0, 0x0010, fragment);
    for (const enSyntax syntax : {enSyntax::ImplicitLittle, enSyntax::ExplicitLittle})
    {
        MemOutBuffer sink;
        FixEncoder encoder(sink);
        // Each size is taken before encoding and must equal the byte count that EncodeSet
        // produces.
        const std::uint32_t size = syntax == enSyntax::ImplicitLittle ? encoder.ImplicitSize(&set)
                                                                      : encoder.ExplicitSize(&set);
        EXPECT_EQ(size, EncodeSet(set, syntax).size()) << NameOf(syntax);
    }
    MemOutBuffer sink;
    // Big endian changes byte order, not lengths, so ExplicitSize also predicts the big-endian
    // output.
    EXPECT_EQ(FixEncoder(sink).ExplicitSize(&set), EncodeSet(set, enSyntax::ExplicitBig).size());
}

// An empty sequence of undefined length stays one; a value that items were
// attached to gives way to the items.
TEST_F(Encoders, ItemListsDecideTheLengthForm)
{
    for (const enSyntax syntax :
         {enSyntax::ImplicitLittle, enSyntax::ExplicitLittle, enSyntax::ExplicitBig})
    {
        StreamBuilder stream(syntax);
        // An undefined-length sequence with no items decodes to an empty sequence.
        stream.Header(0x0008, 0x1140, "SQ", 0xFFFFFFFF).SequenceEnd();
        DICOMDataSet set;
        ASSERT_EQ(DecodeBytes(stream.GetBytes(), syntax, &set), 1);
        // Implicit output has no group 0008 length, so it must match the stream exactly.
        const Bytes expected = syntax == enSyntax::ImplicitLittle
                                   ? stream.GetBytes()
                                   : WithGroupLength(syntax, 0x0008, stream.GetBytes());
        EXPECT_EQ(EncodeSet(set, syntax), expected) << NameOf(syntax);

        StreamBuilder valueThenItem(syntax);
        // An item straight after the CS element attaches to it, leaving an element with both a
        // value and an item.
        valueThenItem.TextElement(0x0008, 0x0060, "CS", "MR").Item(0);
        DICOMDataSet odd;
        ASSERT_EQ(DecodeBytes(valueThenItem.GetBytes(), syntax, &odd), 1);
        const Bytes bytes = EncodeSet(odd, syntax);
        DICOMDataSet back;
        ASSERT_EQ(DecodeBytes(bytes, syntax, &back), 1) << NameOf(syntax);
        // Written again, the element has items only: one item and no value bytes, and one more
        // encode gives the same bytes.
        EXPECT_EQ(back.GetVR(0x0008, 0x0060)->GetItemCount(), 1);
        EXPECT_EQ(back.GetVR(0x0008, 0x0060)->GetLength(), 0u);
        EXPECT_EQ(EncodeSet(back, syntax), bytes);
    }
}

TEST_F(Encoders, ANullSetWritesNothing)
{
    MemOutBuffer out;
    FixEncoder encoder(out);
    // A null set counts as written: each encode returns 1 and each size 0.
    EXPECT_EQ(encoder.EncodeImplicit(nullptr), 1);
    EXPECT_EQ(encoder.EncodeExplicit(nullptr), 1);
    EXPECT_EQ(BigEndianEncoder(out).Encode(nullptr), 1);
    EXPECT_EQ(encoder.ImplicitSize(nullptr), 0u);
    EXPECT_EQ(encoder.ExplicitSize(nullptr), 0u);
    // Nothing reached the buffer.
    EXPECT_EQ(out.GetTotal(), 0u);
}

} // namespace
