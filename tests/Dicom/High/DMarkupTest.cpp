// Parsing, reading, loading and saving of DMarkup documents.
#include "DMarkup.h"
#include "DMarkupTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

// Builds the string from the buffer and the length GetLength reports, so comparisons cover every
// byte of the value and do not depend on a terminating null.
std::string Str(const Lettra& text)
{
    return std::string(text.constBuffer(), text.GetLength());
}

// Counts newlines in the DumpTree output, which assumes one line per element; the test below
// expects 2 for "<a><b/></a>".
int CountElements(const DMarkup& markup)
{
    const std::string tree = DumpTree(markup);
    return static_cast<int>(std::count(tree.begin(), tree.end(), '\n'));
}

// In "<a><b/></a>" the child's "<" is at 3 and its ">" at 6. An empty element has no end tag, so
// its end offsets point at its own "/" (5) and ">" (6). The parent reports empty data because it
// has a child, and IntoElem moves the main position onto the child that FindChildElem found.
TEST(DMarkupParse, RootWithOneEmptyChildGivesTwoElements)
{
    DMarkup markup("<a><b/></a>");
    ASSERT_TRUE(markup.IsWellFormed());
    EXPECT_EQ(CountElements(markup), 2);
    ASSERT_TRUE(markup.FindElem("a"));
    EXPECT_EQ(Str(markup.GetData()), "");
    ASSERT_TRUE(markup.FindChildElem("b"));
    EXPECT_EQ(Str(markup.GetChildTagName()), "b");
    int startOpen = 0, startClose = 0, endOpen = 0, endClose = 0;
    ASSERT_TRUE(markup.IntoElem());
    ASSERT_TRUE(markup.GetOffsets(startOpen, startClose, endOpen, endClose));
    EXPECT_EQ(startOpen, 3);
    EXPECT_EQ(startClose, 6);
    EXPECT_EQ(endOpen, 5); // the "/" of an empty element
    EXPECT_EQ(endClose, 6);
}

// In "  <root>text</root >" the start tag spans 2..7 and the end tag spans 12..19. The blank
// before the final ">" is part of the end tag. The two-value overload pairs the first "<" with the
// last ">".
TEST(DMarkupParse, OffsetsOfAnElementWithContent)
{
    DMarkup markup("  <root>text</root >");
    ASSERT_TRUE(markup.FindElem());
    int startOpen = 0, startClose = 0, endOpen = 0, endClose = 0;
    ASSERT_TRUE(markup.GetOffsets(startOpen, startClose, endOpen, endClose));
    EXPECT_EQ(startOpen, 2);
    EXPECT_EQ(startClose, 7);
    EXPECT_EQ(endOpen, 12);
    EXPECT_EQ(endClose, 19);
    int start = 0, end = 0;
    ASSERT_TRUE(markup.GetOffsets(start, end));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 19);
    // With no current element GetOffsets returns false and writes zero into its outputs rather
    // than leaving the earlier values.
    markup.ResetPos();
    EXPECT_FALSE(markup.GetOffsets(start, end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
}

// Pairs the raw text placed inside an element with what GetData should return for it.
struct DataCase
{
    const char* content;
    const char* data;
};

// Only the five named entities are decoded. Unknown, unterminated and numeric references stay as
// written. Decoding is a single pass, so "&amp;lt;" gives "&lt;". Blanks are kept. A CDATA section
// is returned raw with surrounding blanks dropped, and text after it is ignored. Comments stay in
// the data verbatim.
TEST(DMarkupParse, ElementTextIsDecoded)
{
    const DataCase cases[] = {DataCase{"x &amp; y", "x & y"},
                              DataCase{"&foo;", "&foo;"},
                              DataCase{"&lt;&gt;&amp;&apos;&quot;", "<>&'\""},
                              DataCase{"a & b", "a & b"},
                              DataCase{"&am", "&am"},
                              DataCase{"&lt", "&lt"},
                              DataCase{"tail&", "tail&"},
                              DataCase{"&#60;", "&#60;"},
                              DataCase{"&amp;lt;", "&lt;"},
                              DataCase{" \r\n keep blanks \t", " \r\n keep blanks \t"},
                              DataCase{"<![CDATA[<b>]]>", "<b>"},
                              DataCase{"  <![CDATA[&amp;]]>  ", "&amp;"},
                              DataCase{"<![CDATA[x]]>&amp;", "x"},
                              DataCase{"a<!-- c -->b", "a<!-- c -->b"},
                              DataCase{"", ""}};
    for (const DataCase& test : cases)
    {
        SCOPED_TRACE(test.content);
        // Each content string is wrapped as the text of a single element named e.
        const std::string doc = std::string("<e>") + test.content + "</e>";
        DMarkup markup(doc.c_str());
        ASSERT_TRUE(markup.FindElem("e")) << Str(markup.GetError());
        EXPECT_EQ(Str(markup.GetData()), test.data);
    }
}

// Mixed content that includes a child element yields no data at all, and so does a self-closed
// element.
TEST(DMarkupParse, ElementWithChildrenOrEmptyHasNoData)
{
    DMarkup markup("<a>text<b>inner</b></a>");
    ASSERT_TRUE(markup.FindElem("a"));
    EXPECT_EQ(Str(markup.GetData()), "");
    markup.SetDoc("<a/>");
    ASSERT_TRUE(markup.FindElem("a"));
    EXPECT_EQ(Str(markup.GetData()), "");
}

// Pairs a malformed document with the exact message GetError should report.
struct ErrorCase
{
    const char* doc;
    const char* error;
};

// A failed parse keeps the given text in GetDoc but leaves no navigable position. Every lookup
// fails and every name read is empty. A prolog with no element reports a missing element tag. An
// unterminated comment, declaration, CDATA section or DOCTYPE reports an invalid node.
TEST(DMarkupParse, MalformedDocumentFailsWithItsError)
{
    const ErrorCase cases[] = {ErrorCase{"<a></b>", "End tag does not correspond to a"},
                               ErrorCase{"<a><b></a>", "End tag does not correspond to b"},
                               ErrorCase{"<a>", "End tag of a element not found"},
                               ErrorCase{"<a><b/>text", "End tag of a element not found"},
                               ErrorCase{"<\"a\">", "Tag starts with quote"},
                               ErrorCase{"no markup at all", "Element tag not found"},
                               ErrorCase{"", "Element tag not found"},
                               ErrorCase{"<?xml version=\"1.0\"?>", "Element tag not found"},
                               ErrorCase{"<a><", "Abrupt end within tag"},
                               ErrorCase{"<a", "End of tag not found"},
                               ErrorCase{"<a x=\"1>", "End of tag not found"},
                               ErrorCase{"<a><!-- open", "Invalid node"},
                               ErrorCase{"<?xml version", "Invalid node"},
                               ErrorCase{"<a><![CDATA[x</a>", "Invalid node"},
                               ErrorCase{"<!DOCTYPE a [<!ENTITY x \"y\">", "Invalid node"},
                               ErrorCase{"<a></a", "End tag not completed for element a"},
                               ErrorCase{"<a></", "End tag not completed for element a"},
                               ErrorCase{"</a>", "Unexpected end tag"},
                               ErrorCase{"<a><>x</></a>", "Invalid tag name"},
                               ErrorCase{"<a></=>", "End tag does not correspond to a"}};
    for (const ErrorCase& test : cases)
    {
        SCOPED_TRACE(test.doc);
        DMarkup markup;
        EXPECT_FALSE(markup.SetDoc(test.doc));
        EXPECT_EQ(Str(markup.GetError()), test.error);
        EXPECT_FALSE(markup.IsWellFormed());
        EXPECT_FALSE(markup.FindElem());
        EXPECT_FALSE(markup.FindChildElem());
        EXPECT_FALSE(markup.GotoPath("/a"));
        EXPECT_EQ(Str(markup.GetTagName()), "");
        EXPECT_EQ(Str(markup.GetDoc()), test.doc);
    }
}

// End tags written tight and with blanks or stray tokens inside end at the
// same place: the "<" of the end tag and its closing ">".
TEST(DMarkupParse, EndTagsEndAtTheirClosingBracket)
{
    // Holds the expected offsets of the "<" and ">" of the root's end tag.
    struct EndCase
    {
        const char* doc;
        int endOpen;
        int endClose;
    };
    // In "<a b=\">\"></a>" the quoted ">" at 6 does not end the start tag, so the end tag runs
    // from 9 to 12. In "<a></a x>" a stray token stretches it to 8.
    const EndCase cases[] = {
        EndCase{"<a></a>", 3, 6},    EndCase{"<a></a >", 3, 7},         EndCase{"<a>< /a>", 3, 7},
        EndCase{"<a></ a>", 3, 7},   EndCase{"<a></a x>", 3, 8},        EndCase{"<a></a/>", 3, 7},
        EndCase{"<ab>x</ab>", 5, 9}, EndCase{"<a b=\">\"></a>", 9, 12}, EndCase{"<a></a\t>", 3, 7}};
    for (const EndCase& test : cases)
    {
        SCOPED_TRACE(test.doc);
        DMarkup markup(test.doc);
        ASSERT_TRUE(markup.FindElem()) << Str(markup.GetError());
        int startOpen = 0, startClose = 0, endOpen = 0, endClose = 0;
        ASSERT_TRUE(markup.GetOffsets(startOpen, startClose, endOpen, endClose));
        EXPECT_EQ(endOpen, test.endOpen);
        EXPECT_EQ(endClose, test.endClose);
    }
    // The end tag name must match the start tag name exactly. A name that is only a prefix of the
    // other, in either direction, is a mismatch.
    for (const char* doc : {"<ab></a>", "<a></ab>", "<a></b>"})
    {
        DMarkup markup(doc);
        EXPECT_FALSE(markup.IsWellFormed()) << doc;
    }
}

// The failed parse of "<a>" leaves an error; the next successful SetDoc on the same object must
// empty it.
TEST(DMarkupParse, SuccessfulParseClearsTheLastError)
{
    DMarkup markup("<a>");
    EXPECT_FALSE(markup.GetError().IsEmpty());
    EXPECT_TRUE(markup.SetDoc("<a/>"));
    EXPECT_TRUE(markup.GetError().IsEmpty());
}

// rootEnd is the index just past the last "</AppSetting>". Every shorter prefix, including the
// empty one, must fail with a message, while the prefix of exactly rootEnd bytes parses.
TEST(DMarkupParse, EveryTruncationOfADocumentFails)
{
    const std::string doc = ReadConfigText();
    const size_t rootEnd = doc.rfind("</AppSetting>") + std::strlen("</AppSetting>");
    for (size_t length = 0; length < rootEnd; ++length)
    {
        DMarkup markup;
        // The Lettra is built from a pointer and a length, so the prefix needs no terminating
        // null.
        const Lettra text(doc.data(), static_cast<int>(length));
        EXPECT_FALSE(markup.SetDoc(text)) << length;
        EXPECT_FALSE(markup.GetError().IsEmpty()) << length;
    }
    DMarkup whole(doc.substr(0, rootEnd).c_str());
    EXPECT_TRUE(whole.IsWellFormed());
}

// Nested(2, "x") gives "<n><n>x</n></n>": depth opening tags, the leaf, then the matching closing
// tags.
std::string Nested(int depth, const char* leaf)
{
    std::string doc;
    for (int i = 0; i < depth; ++i)
        doc += "<n>";
    doc += leaf;
    for (int i = 0; i < depth; ++i)
        doc += "</n>";
    return doc;
}

// kMaxDepth levels are accepted. A leaf element one level deeper is rejected even though it is
// empty, and the message names the element that crossed the limit: e in one case and n in the
// other.
TEST(DMarkupParse, NestingIsLimited)
{
    DMarkup markup;
    EXPECT_TRUE(markup.SetDoc(Nested(DMarkup::kMaxDepth, "x").c_str()));
    EXPECT_TRUE(markup.SetDoc(Nested(DMarkup::kMaxDepth - 1, "<e/>").c_str()));
    EXPECT_FALSE(markup.SetDoc(Nested(DMarkup::kMaxDepth, "<e/>").c_str()));
    EXPECT_EQ(Str(markup.GetError()), "Element nesting too deep at e");
    EXPECT_FALSE(markup.SetDoc(Nested(DMarkup::kMaxDepth + 1, "").c_str()));
    EXPECT_EQ(Str(markup.GetError()), "Element nesting too deep at n");
}

// 200000 unclosed tags must fail with the depth message rather than the missing end tag message,
// so the limit stops the parse while it is still reading start tags.
TEST(DMarkupParse, HostileNestingFailsWithoutExhaustingTheStack)
{
    std::string doc;
    for (int i = 0; i < 200000; ++i)
        doc += "<n>";
    DMarkup markup;
    EXPECT_FALSE(markup.SetDoc(doc.c_str()));
    EXPECT_EQ(Str(markup.GetError()), "Element nesting too deep at n");
}

TEST(DMarkupParse, DeclaredEncodingIsKeptButValuesStayUtf8)
{
    // The attribute is spelled ENCODING in capitals and is still found, and its value is returned
    // as declared. The element bytes are returned unchanged.
    DMarkup markup("<?xml version=\"1.0\" ENCODING=\"ISO-8859-1\"?><a>caf\xC3\xA9</a>");
    ASSERT_TRUE(markup.IsWellFormed());
    EXPECT_EQ(Str(markup.GetDeclaredEncoding()), "ISO-8859-1");
    ASSERT_TRUE(markup.FindElem("a"));
    EXPECT_EQ(Str(markup.GetData()), "caf\xC3\xA9");
}

TEST(DMarkupParse, PrologNodesAndByteOrderMarkAreSkipped)
{
    // The byte order mark, the XML declaration, the comment and the DOCTYPE with its internal
    // subset all come before the root. The CDATA inside r is not an element, so c is the only
    // child found and a second FindChildElem fails.
    DMarkup markup("\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- note -->\r\n"
                   "<!DOCTYPE r [<!ELEMENT r ANY>]>\r\n<r><![CDATA[<x>]]><c/></r>");
    ASSERT_TRUE(markup.IsWellFormed()) << Str(markup.GetError());
    ASSERT_TRUE(markup.FindElem("r"));
    ASSERT_TRUE(markup.FindChildElem());
    EXPECT_EQ(Str(markup.GetChildTagName()), "c");
    EXPECT_FALSE(markup.FindChildElem());
}

// After the first top-level element the parser stops, so b is never reachable, not even after
// ResetPos.
TEST(DMarkupParse, OnlyTheFirstTopLevelElementIsKnown)
{
    DMarkup markup("<a/><b/>");
    ASSERT_TRUE(markup.IsWellFormed());
    EXPECT_TRUE(markup.FindElem("a"));
    EXPECT_FALSE(markup.FindElem("b"));
    markup.ResetPos();
    EXPECT_FALSE(markup.FindElem("b"));
}

TEST(DMarkupParse, GreaterThanInsideAQuotedValueDoesNotCloseTheTag)
{
    // Scanning of the tag respects quotes, so neither the ">" inside x nor the "/" inside y ends
    // the tag early; the tag is closed by the final "/>".
    DMarkup markup("<a x=\"1>2\" y='/'/>");
    ASSERT_TRUE(markup.FindElem("a")) << Str(markup.GetError());
    EXPECT_EQ(Str(markup.GetAttrib("x")), "1>2");
    EXPECT_EQ(Str(markup.GetAttrib("y")), "/");
    EXPECT_FALSE(markup.HasChild());
}

// Names the attribute to look up in a start tag and the value GetAttrib should give.
struct AttribCase
{
    const char* tag;
    const char* name;
    const char* value;
};

TEST(DMarkupRead, AttributeLookUp)
{
    // An unquoted value and a name with no value both read as empty. Names must match whole. An
    // empty or null name returns the first attribute. A quoted name is skipped, so the later a is
    // found. Entities in values are decoded.
    const AttribCase cases[] = {AttribCase{"<e a=\"1\" b='2'>", "b", "2"},
                                AttribCase{"<e a = \"1\">", "a", "1"},
                                AttribCase{"<e a=1>", "a", ""},
                                AttribCase{"<e a=\"x &amp; &lt;y&gt;\">", "a", "x & <y>"},
                                AttribCase{"<e a=\"1\">", "b", ""},
                                AttribCase{"<e ab=\"1\">", "a", ""},
                                AttribCase{"<e a=\"1\" b=\"2\">", "", "1"},
                                AttribCase{"<e a=\"1\" b=\"2\">", nullptr, "1"},
                                AttribCase{"<e \"a\"=\"1\" a=\"2\">", "a", "2"},
                                AttribCase{"<e a>", "a", ""},
                                AttribCase{"<e a=\"\">", "a", ""}};
    for (const AttribCase& test : cases)
    {
        SCOPED_TRACE(test.tag);
        const std::string doc = std::string(test.tag) + "</e>";
        DMarkup markup(doc.c_str());
        ASSERT_TRUE(markup.FindElem("e")) << Str(markup.GetError());
        EXPECT_EQ(Str(markup.GetAttrib(test.name)), test.value);
    }
}

TEST(DMarkupRead, AttributeNamesByIndex)
{
    // Only name-value pairs with quoted values are counted by index, so odd and third=3 are
    // skipped and fourth is index 2. Indexes past the end, and negative ones, give an empty name.
    DMarkup markup("<e first=\"1\" odd second='2' third=3 fourth=\"4\"/>");
    ASSERT_TRUE(markup.FindElem());
    EXPECT_EQ(Str(markup.GetAttribName(0)), "first");
    EXPECT_EQ(Str(markup.GetAttribName(1)), "second");
    EXPECT_EQ(Str(markup.GetAttribName(2)), "fourth");
    EXPECT_EQ(Str(markup.GetAttribName(3)), "");
    EXPECT_EQ(Str(markup.GetAttribName(-1)), "");
}

// Before any FindElem there is no main or child position, so each reader returns empty text.
TEST(DMarkupRead, NothingIsReadWithoutAPosition)
{
    DMarkup markup("<a x=\"1\">t</a>");
    EXPECT_EQ(Str(markup.GetTagName()), "");
    EXPECT_EQ(Str(markup.GetData()), "");
    EXPECT_EQ(Str(markup.GetAttrib("x")), "");
    EXPECT_EQ(Str(markup.GetAttribName(0)), "");
    EXPECT_EQ(Str(markup.GetSubDoc()), "");
    EXPECT_EQ(Str(markup.GetDocOfElem()), "");
    EXPECT_EQ(Str(markup.GetChildTagName()), "");
    EXPECT_EQ(Str(markup.GetParentTagName()), "");
    EXPECT_EQ(Str(markup.GetChildAttrib("x")), "");
}

// After IntoElem the old main element a becomes the parent, FindElem searches among its children,
// and FindChildElem looks one level further down.
TEST(DMarkupRead, TagNamesOfMainChildAndParent)
{
    DMarkup markup("<a><b><c/></b></a>");
    ASSERT_TRUE(markup.FindElem());
    ASSERT_TRUE(markup.IntoElem());
    ASSERT_TRUE(markup.FindElem("b"));
    ASSERT_TRUE(markup.FindChildElem("c"));
    EXPECT_EQ(Str(markup.GetParentTagName()), "a");
    EXPECT_EQ(Str(markup.GetTagName()), "b");
    EXPECT_EQ(Str(markup.GetChildTagName()), "c");
}

TEST(DMarkupRead, SubDocumentTakesTrailingWhiteSpaceOnlyBeforeMarkup)
{
    // The root's sub-document extends to the end of the document, trailing CRLF included.
    // GetDocOfElem stops at the end tag's ">", two bytes earlier. The blanks after a child are
    // part of its sub-document only when markup follows them: a keeps "\r\n " before "<c>", while
    // c loses " tail" because text follows it.
    DMarkup markup("<r>\r\n <a x=\"1\"><b/></a>\r\n <c>t</c> tail\r\n</r>\r\n");
    ASSERT_TRUE(markup.FindElem("r"));
    EXPECT_EQ(Str(markup.GetSubDoc()), Str(markup.GetDoc()));
    const std::string doc = Str(markup.GetDoc());
    EXPECT_EQ(Str(markup.GetDocOfElem()), doc.substr(0, doc.size() - 2));
    ASSERT_TRUE(markup.FindChildElem("a"));
    EXPECT_EQ(Str(markup.GetChildSubDoc()), "<a x=\"1\"><b/></a>\r\n ");
    ASSERT_TRUE(markup.FindChildElem("c"));
    EXPECT_EQ(Str(markup.GetChildSubDoc()), "<c>t</c>");
    ASSERT_TRUE(markup.IntoElem());
    EXPECT_EQ(Str(markup.GetDocOfElem()), "<c>t</c>");
}

TEST(DMarkupCodePage, ValuesAreConvertedFromAndToTheDocumentPage)
{
    // The document in Windows-1252, values in the process page (UTF-8).
    DMarkup markup;
    // The document bytes are in Windows-1252. SetCodePage returns the previous page, which SetDoc
    // has set to UTF-8 (65001).
    markup.SetDoc("<r a=\"\xE9\">\xE9t\xE9</r>");
    EXPECT_EQ(markup.SetCodePage(1252), 65001u);
    ASSERT_TRUE(markup.FindElem("r"));
    EXPECT_EQ(Str(markup.GetData()), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(Str(markup.GetAttrib("a")), "\xC3\xA9");
    ASSERT_TRUE(markup.SetAttrib("b", "\xC3\xBC"));
    ASSERT_TRUE(markup.SetData("\xC3\xA0"));
    // Values written through SetAttrib and SetData are converted back into the document's page, so
    // each accented letter is stored as one byte.
    EXPECT_EQ(Str(markup.GetDoc()), "<r a=\"\xE9\" b=\"\xFC\">\xE0</r>");
    // With kNoConversion the stored bytes come back exactly as they are, so the single byte 0xE0
    // is returned.
    EXPECT_EQ(markup.SetCodePage(DMarkup::kNoConversion), 1252u);
    EXPECT_EQ(Str(markup.GetData()), "\xE0");
    // Setting a document goes back to UTF-8.
    markup.SetDoc("<r/>");
    // Returning 65001 shows that SetDoc reset the page set earlier back to UTF-8.
    EXPECT_EQ(markup.SetCodePage(65001), 65001u);
}

TEST(DMarkupCopy, AssignmentCopiesDocumentAndCursorOnly)
{
    // The source is positioned on root a with child b, and its page is set to 1252.
    DMarkup source;
    source.SetDoc("<a><b/></a>");
    source.SetCodePage(1252);
    ASSERT_TRUE(source.FindElem());
    ASSERT_TRUE(source.FindChildElem());
    DMarkup failed("<x>");
    // Assignment copies the document text and the main and child positions. The target keeps its
    // own parse error, and its page stays 65001 rather than the source's 1252.
    failed = source;
    EXPECT_EQ(Str(failed.GetDoc()), "<a><b/></a>");
    EXPECT_EQ(Str(failed.GetChildTagName()), "b");
    EXPECT_EQ(Str(failed.GetError()), "End tag of x element not found");
    EXPECT_EQ(failed.SetCodePage(65001), 65001u);
    // The copy constructor also takes the position but not the page. An edit to the copy does not
    // alter the source's text.
    DMarkup copy(source);
    EXPECT_EQ(Str(copy.GetTagName()), "a");
    EXPECT_EQ(copy.SetCodePage(65001), 65001u);
    copy.AddChildElem("c");
    EXPECT_EQ(Str(source.GetDoc()), "<a><b/></a>");
}

TEST(DMarkupDocument, ClearAndRestart)
{
    DMarkup markup("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a><b/></a>");
    ASSERT_TRUE(markup.FindElem());
    // Clear empties the text and the declared encoding and leaves the object not well formed.
    // Restart then fails because there is nothing to return to.
    markup.Clear();
    EXPECT_FALSE(markup.IsWellFormed());
    EXPECT_EQ(Str(markup.GetDoc()), "");
    EXPECT_EQ(Str(markup.GetDeclaredEncoding()), "");
    EXPECT_FALSE(markup.FindElem());
    EXPECT_FALSE(markup.Restart());
    markup.SetDoc("<a><b/></a>");
    ASSERT_TRUE(markup.FindElem());
    ASSERT_TRUE(markup.IntoElem());
    // Restart goes back to before the root, so neither a main nor a parent element is named.
    EXPECT_TRUE(markup.Restart());
    EXPECT_EQ(Str(markup.GetTagName()), "");
    EXPECT_EQ(Str(markup.GetParentTagName()), "");
}

class DMarkupFileTest : public ::testing::Test
{
protected:
    // Keeps test files in SUITE_OUTPUT_DIR under a common prefix so they cannot collide with other
    // suites.
    std::string Path(const char* name) const
    {
        return std::string(SUITE_OUTPUT_DIR) + "/DMarkupTest_" + name;
    }
};

TEST_F(DMarkupFileTest, SaveAndLoadKeepTheBytes)
{
    const std::string path = Path("saved.xml");
    // The CRLFs and the declaration must survive byte for byte, because Save writes the document
    // text as stored.
    DMarkup markup("<?xml version=\"1.0\"?>\r\n<a>\xC3\xA9</a>\r\n");
    ASSERT_TRUE(markup.Save(path.c_str()));
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    EXPECT_EQ(bytes.str(), Str(markup.GetDoc()));

    DMarkup loaded;
    ASSERT_TRUE(loaded.Load(path.c_str()));
    EXPECT_EQ(Str(loaded.GetDoc()), Str(markup.GetDoc()));
    // Load records the path it was given, which GetFileName returns.
    EXPECT_EQ(Str(loaded.GetFileName()), path);
    ASSERT_TRUE(loaded.FindElem("a"));
    EXPECT_EQ(Str(loaded.GetData()), "\xC3\xA9");
    std::remove(path.c_str());
}

// A failed Load leaves the previous document and its parse intact, but the file name is still
// replaced by the requested path.
TEST_F(DMarkupFileTest, LoadOfAMissingFileKeepsTheDocument)
{
    DMarkup markup("<a/>");
    EXPECT_FALSE(markup.Load(Path("missing.xml").c_str()));
    EXPECT_EQ(Str(markup.GetDoc()), "<a/>");
    EXPECT_TRUE(markup.IsWellFormed());
    EXPECT_EQ(Str(markup.GetFileName()), Path("missing.xml"));
}

TEST_F(DMarkupFileTest, LoadOfABadFileFailsWithTheParseError)
{
    const std::string path = Path("bad.xml");
    {
        std::ofstream file(path, std::ios::binary);
        file << "<a><b></a>";
    }
    DMarkup markup;
    EXPECT_FALSE(markup.Load(path.c_str()));
    EXPECT_EQ(Str(markup.GetError()), "End tag does not correspond to b");
    std::remove(path.c_str());
}

// Save reports failure, rather than creating folders, when the folder is missing, and also when
// the path is null.
TEST_F(DMarkupFileTest, SaveIntoAMissingFolderFails)
{
    DMarkup markup("<a/>");
    EXPECT_FALSE(markup.Save(Path("no/such/folder/x.xml").c_str()));
    EXPECT_FALSE(markup.Save(nullptr));
}

} // namespace
