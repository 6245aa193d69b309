// Cursor moves, paths and edits of DMarkup documents.
#include "DMarkup.h"
#include "DMarkupTestSupport.h"
#include "FileLog.h"
#include "VeltaroLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Converts a Lettra to std::string by copying exactly GetLength() bytes from its buffer, so gtest
// can compare and print it; an empty Lettra gives "".
std::string Str(const Lettra& text)
{
    return std::string(text.constBuffer(), text.GetLength());
}

// A root AppSetting holding one Config, which holds Item with text 1 and an empty Other, each line
// ending in CRLF; most cursor tests start from it.
const char* const kSmall = "<AppSetting>\r\n"
                           "<Config>\r\n"
                           "<Item>1</Item>\r\n"
                           "<Other/>\r\n"
                           "</Config>\r\n"
                           "</AppSetting>\r\n";

// ---------------------------------------------------------------------------
// Cursor moves

TEST(DMarkupCursor, GotoPathEntersTheLastElementOfThePath)
{
    DMarkup markup(kSmall);
    // On success Config is the parent level and the main element is its first child, Item.
    ASSERT_TRUE(markup.GotoPath("/AppSetting/Config"));
    EXPECT_EQ(Str(markup.GetParentTagName()), "Config");
    EXPECT_EQ(Str(markup.GetTagName()), "Item");
    EXPECT_TRUE(markup.Next());
    EXPECT_EQ(Str(markup.GetTagName()), "Other");
    // Next past the last sibling returns false and leaves no main element, so the tag name reads
    // empty.
    EXPECT_FALSE(markup.Next());
    EXPECT_EQ(Str(markup.GetTagName()), "");
    // Past the end, Next starts over at the first element of the level.
    EXPECT_TRUE(markup.Next());
    EXPECT_EQ(Str(markup.GetTagName()), "Item");
}

TEST(DMarkupCursor, RelativePathWithDoubledSlashes)
{
    DMarkup markup(kSmall);
    // ResetPos puts the cursor at the document level, so the relative path below is walked from
    // there.
    markup.ResetPos();
    // The doubled slash counts as one separator: the walk ends inside Config exactly as the
    // absolute path does.
    ASSERT_TRUE(markup.GotoPath("AppSetting//Config"));
    EXPECT_EQ(Str(markup.GetParentTagName()), "Config");
    EXPECT_EQ(Str(markup.GetTagName()), "Item");
    // A trailing slash is only punctuation.
    ASSERT_TRUE(markup.GotoPath("/AppSetting/Config/"));
    EXPECT_EQ(Str(markup.GetTagName()), "Item");
}

// Paths of plain names are split in place; the same paths spelt with a
// blank go through the general word rules and must end where they do.
TEST(DMarkupCursor, PlainPathsEndWhereTheirGeneralSpellingsEnd)
{
    // Each row gives one path in two spellings, whether GotoPath must succeed, and the parent and
    // main tag names expected afterwards.
    struct Case
    {
        const char* plain;
        const char* general;
        bool bFound;
        const char* parent;
        const char* main;
    };
    // Ending on the leaf Item leaves Item as parent with no main element; the Config_2 walk fails
    // inside AppSetting; "//" succeeds at the document level with AppSetting as main element.
    const Case cases[] = {
        {"/AppSetting/Config", "/AppSetting/ Config", true, "Config", "Item"},
        {"AppSetting///Config", "AppSetting/// Config", true, "Config", "Item"},
        {"/AppSetting/Config/Item", "/AppSetting/ Config/Item", true, "Item", ""},
        {"/AppSet/Config", "/AppSet/ Config", false, "", ""},
        {"/AppSetting/Config_2", "/AppSetting/Config_2 ", false, "AppSetting", ""},
        {"//", "/ /", true, "", "AppSetting"},
    };
    for (const Case& test : cases)
    {
        // Each spelling gets a fresh document, so a cursor left by one spelling cannot steer the
        // other.
        for (const char* path : {test.plain, test.general})
        {
            DMarkup markup(kSmall);
            // Streaming the path into each check names the spelling that failed.
            EXPECT_EQ(markup.GotoPath(path), test.bFound) << path;
            EXPECT_EQ(Str(markup.GetParentTagName()), test.parent) << path;
            EXPECT_EQ(Str(markup.GetTagName()), test.main) << path;
        }
    }
}

TEST(DMarkupCursor, MissingPathStopsWhereTheWalkStopped)
{
    DMarkup markup(kSmall);
    // The last step is missing, so the call fails but the cursor stays where the walk got to:
    // inside AppSetting, with no main element.
    EXPECT_FALSE(markup.GotoPath("/AppSetting/Missing"));
    EXPECT_EQ(Str(markup.GetParentTagName()), "AppSetting");
    EXPECT_EQ(Str(markup.GetTagName()), "");
    // A root name that does not match fails at the document level, leaving no parent.
    EXPECT_FALSE(markup.GotoPath("/Other"));
    EXPECT_EQ(Str(markup.GetParentTagName()), "");
}

TEST(DMarkupCursor, MissingPathIsLoggedWithTheFileName)
{
    const std::string xmlPath = std::string(SUITE_OUTPUT_DIR) + "/DMarkupTest_path.xml";
    const std::string logPath = std::string(SUITE_OUTPUT_DIR) + "/DMarkupTest_path.log";
    // The old log is removed first so the search below cannot match a line left by an earlier run.
    std::remove(logPath.c_str());
    // Saving kSmall and loading it back gives the markup a file name, which the failure message is
    // expected to carry.
    ASSERT_TRUE(DMarkup(kSmall).Save(xmlPath.c_str()));
    DMarkup markup;
    ASSERT_TRUE(markup.Load(xmlPath.c_str()));
    // The log goes to logPath before the failing lookup so its message lands in this file.
    VeltaroSetLogFileName(logPath.c_str());
    EXPECT_FALSE(markup.GotoPath("/AppSetting/Missing"));
    GetVeltaroLog().Off();
    std::ifstream file(logPath, std::ios::binary);
    std::stringstream log;
    log << file.rdbuf();
    // The expected line shows the path without its leading slash, the full file name, and a CRLF
    // ending.
    const std::string line = "Cannot find path : AppSetting/Missing in file : " + xmlPath + "\r\n";
    EXPECT_NE(log.str().find(line), std::string::npos) << log.str();
    // Both files are removed so a rerun starts from nothing.
    std::remove(xmlPath.c_str());
    std::remove(logPath.c_str());
}

TEST(DMarkupCursor, RelativePathSearchesAfterTheMainElement)
{
    DMarkup markup(kSmall);
    ASSERT_TRUE(markup.GotoPath("/AppSetting/Config"));
    // A relative search only looks at siblings after the main element, so Item, which is the main
    // element itself, is not found again.
    EXPECT_FALSE(markup.GotoPath("Item"));
    ASSERT_TRUE(markup.GotoPath("/AppSetting/Config"));
    // Other lies after Item, so it is found and entered; being empty, it leaves no main element.
    EXPECT_TRUE(markup.GotoPath("Other"));
    EXPECT_EQ(Str(markup.GetParentTagName()), "Other");
    EXPECT_EQ(Str(markup.GetTagName()), "");
}

TEST(DMarkupCursor, GotoPathOfTheRootOnlyAndOfNothing)
{
    DMarkup markup(kSmall);
    // The path "/" alone stays at the document level with the root as main element.
    ASSERT_TRUE(markup.GotoPath("/"));
    EXPECT_EQ(Str(markup.GetTagName()), "AppSetting");
    // A null path is refused with false.
    EXPECT_FALSE(markup.GotoPath(nullptr));
}

TEST(DMarkupCursor, GetPathNamesEveryLevel)
{
    DMarkup markup(kSmall);
    ASSERT_TRUE(markup.GotoPath("/AppSetting/Config"));
    // GetPath names every level down to and including the main element, ending in a slash.
    EXPECT_EQ(Str(markup.GetPath()), "/AppSetting/Config/Item/");
    // Clearing the main element drops the last level from the path.
    markup.ResetMainPos();
    EXPECT_EQ(Str(markup.GetPath()), "/AppSetting/Config/");
    EXPECT_EQ(Str(markup.GetTagName()), "");
    // At the start of the document the path is only "/".
    markup.ResetPos();
    EXPECT_EQ(Str(markup.GetPath()), "/");
}

TEST(DMarkupCursor, FindElemSearchesAfterTheMainElement)
{
    // Two a elements, told apart by n, are separated by b so a named search must skip an element.
    DMarkup markup("<r><a n=\"1\"/><b/><a n=\"2\"/></r>");
    ASSERT_TRUE(markup.FindElem("r"));
    ASSERT_TRUE(markup.IntoElem());
    ASSERT_TRUE(markup.FindElem("a"));
    EXPECT_EQ(Str(markup.GetAttrib("n")), "1");
    // Each named FindElem searches forward from the current main element, so the second call
    // reaches the a with n=2.
    ASSERT_TRUE(markup.FindElem("a"));
    EXPECT_EQ(Str(markup.GetAttrib("n")), "2");
    // The failed third search keeps the main element where it was, so n still reads 2.
    EXPECT_FALSE(markup.FindElem("a"));
    EXPECT_EQ(Str(markup.GetAttrib("n")), "2");
    markup.ResetMainPos();
    // After ResetMainPos an unnamed FindElem takes the first element of the level.
    ASSERT_TRUE(markup.FindElem());
    EXPECT_EQ(Str(markup.GetAttrib("n")), "1");
    // A given name that goes on with "/" or "[" matches its first part.
    markup.ResetMainPos();
    EXPECT_TRUE(markup.FindElem("b/c"));
    markup.ResetMainPos();
    EXPECT_TRUE(markup.FindElem("b[2]"));
    markup.ResetMainPos();
    // The name is not cut at any other character, so "bc" matches nothing.
    EXPECT_FALSE(markup.FindElem("bc"));
}

TEST(DMarkupCursor, FindChildElemWalksTheChildrenOfTheMainElement)
{
    DMarkup markup("<r><a><x/><y/><x/></a><b/></r>");
    // With no main element yet, the call makes the root r the main element before finding its
    // child a, which is why the tag name reads r.
    ASSERT_TRUE(markup.FindChildElem("a"));
    EXPECT_EQ(Str(markup.GetTagName()), "r");
    // IntoElem descends to the child position, so a becomes the main element.
    ASSERT_TRUE(markup.IntoElem());
    EXPECT_EQ(Str(markup.GetTagName()), "a");
    ASSERT_TRUE(markup.FindChildElem("x"));
    ASSERT_TRUE(markup.FindChildElem("x"));
    // Only two x children exist, so the third search fails.
    EXPECT_FALSE(markup.FindChildElem("x"));
    // ResetChildPos restarts the child search; unnamed calls then take the children in order, x
    // before y.
    markup.ResetChildPos();
    ASSERT_TRUE(markup.FindChildElem());
    EXPECT_EQ(Str(markup.GetChildTagName()), "x");
    ASSERT_TRUE(markup.FindChildElem());
    EXPECT_EQ(Str(markup.GetChildTagName()), "y");
}

TEST(DMarkupCursor, IntoAndOutOfElements)
{
    DMarkup markup("<r><a><x/></a><b/></r>");
    // At the document level before any FindElem there is no main element to enter or level to
    // leave, so both calls fail.
    EXPECT_FALSE(markup.IntoElem());
    EXPECT_FALSE(markup.OutOfElem());
    // An unnamed FindElem takes the root r.
    ASSERT_TRUE(markup.FindElem());
    ASSERT_TRUE(markup.FindChildElem("b"));
    // Entering through the child position makes b the main element and r its parent.
    ASSERT_TRUE(markup.IntoElem());
    EXPECT_EQ(Str(markup.GetTagName()), "b");
    EXPECT_EQ(Str(markup.GetParentTagName()), "r");
    // Leaving restores r as main element and keeps b as the child position, so the next IntoElem
    // goes back into b.
    ASSERT_TRUE(markup.OutOfElem());
    EXPECT_EQ(Str(markup.GetTagName()), "r");
    EXPECT_EQ(Str(markup.GetChildTagName()), "b");
    ASSERT_TRUE(markup.IntoElem());
    EXPECT_EQ(Str(markup.GetTagName()), "b");
    // IntoElem with a name enters that element and moves to its first child.
    ASSERT_TRUE(markup.OutOfElem());
    ASSERT_TRUE(markup.IntoElem());
    EXPECT_TRUE(markup.IntoElem("a"));
    EXPECT_EQ(Str(markup.GetParentTagName()), "a");
    EXPECT_EQ(Str(markup.GetTagName()), "x");
    // No element named missing exists at this level, so the call fails.
    EXPECT_FALSE(markup.IntoElem("missing"));
}

TEST(DMarkupCursor, SiblingMovesAndChildren)
{
    DMarkup markup("<r><a><x/></a><b/><c/></r>");
    // Entering r makes its first child a the main element.
    ASSERT_TRUE(markup.GotoPath("/r"));
    EXPECT_EQ(Str(markup.GetTagName()), "a");
    // HasChild is true for a, which holds x, and false for the empty b.
    EXPECT_TRUE(markup.HasChild());
    EXPECT_TRUE(markup.NextSib());
    EXPECT_EQ(Str(markup.GetTagName()), "b");
    EXPECT_FALSE(markup.HasChild());
    EXPECT_TRUE(markup.NextSib());
    // NextSib fails at the last sibling c and keeps failing when called again; FirstSib then goes
    // back to a.
    EXPECT_FALSE(markup.NextSib());
    EXPECT_FALSE(markup.NextSib());
    EXPECT_TRUE(markup.FirstSib());
    EXPECT_EQ(Str(markup.GetTagName()), "a");
    // NextChild steps through records in document order.
    markup.ResetChildPos();
    // Three steps from the reset reach x, which lies inside a, and one more reaches b, so the walk
    // covers nested elements too.
    markup.NextChild();
    markup.NextChild();
    markup.NextChild();
    EXPECT_EQ(Str(markup.GetChildTagName()), "x");
    markup.NextChild();
    EXPECT_EQ(Str(markup.GetChildTagName()), "b");
    // Ten further steps run past the last record and leave no child position.
    for (int i = 0; i < 10; ++i)
        markup.NextChild();
    EXPECT_EQ(Str(markup.GetChildTagName()), "");
    // A child position that is no child of the main element places nothing.
    ASSERT_TRUE(markup.AddChildElem("z"));
    EXPECT_EQ(Str(markup.GetDoc()), "<r><a><x/><z/>\r\n</a><b/><c/></r>");
    // IsConsistent checks that the cursor's records still match the text after the edit.
    EXPECT_TRUE(IsConsistent(markup));
}

TEST(DMarkupCursor, SavedPositionComesBack)
{
    DMarkup markup(kSmall);
    ASSERT_TRUE(markup.GotoPath("/AppSetting/Config"));
    markup.Next();
    // SavedPos is zero-initialised before GetPos fills it with the current cursor.
    DMarkup::SavedPos saved{};
    markup.GetPos(&saved);
    markup.ResetPos();
    // Restoring after ResetPos brings back both the main element Other and its parent Config.
    markup.SetPos(&saved);
    EXPECT_EQ(Str(markup.GetTagName()), "Other");
    EXPECT_EQ(Str(markup.GetParentTagName()), "Config");
}

TEST(DMarkupCursor, ValuesByName)
{
    DMarkup markup(kSmall);
    ASSERT_TRUE(markup.GotoPath("/AppSetting/Config"));
    // Next moves the main element from Item to Other.
    markup.Next();
    // GetData with a name finds Item and also moves the main element to it.
    EXPECT_EQ(Str(markup.GetData("Item")), "1");
    EXPECT_EQ(Str(markup.GetTagName()), "Item");
    EXPECT_EQ(Str(markup.GetData("Missing")), "");
    // The default is returned only when no element of that name is found.
    EXPECT_EQ(Str(markup.GetData("Missing", "fallback")), "fallback");
    // An integer default comes back as decimal text.
    EXPECT_EQ(Str(markup.GetData("Missing", -12)), "-12");
    // A found element's text wins over the integer default.
    EXPECT_EQ(Str(markup.GetData("Item", -12)), "1");
    // Other exists but is empty, so its empty text is returned instead of the fallback.
    EXPECT_EQ(Str(markup.GetData("Other", "fallback")), "");
}

TEST(DMarkupCursor, ForEachNodeVisitsTheElementsBelowInDocumentOrder)
{
    DMarkup markup("<r><a><x/><y><z/></y></a><b/></r>");
    std::string visited;
    // The visitor appends the main tag name and then the parent tag name of each element it is
    // given; it returns 0 in every case.
    auto visit = [](DMarkup* m, unsigned long data) -> int
    {
        *reinterpret_cast<std::string*>(data) += m->GetTagName().constBuffer();
        *reinterpret_cast<std::string*>(data) += m->GetParentTagName().constBuffer();
        return 0;
    };
    // The address of visited travels through the unsigned long data argument and is cast back
    // inside the visitor.
    DMarkup::ForEachNode(&markup, visit, reinterpret_cast<unsigned long>(&visited));
    // From the document level, every element below the root is visited in document order with its
    // parent, "ar", "xa", "ya", "zy", "br", the root itself is not, and afterwards r is the main
    // element.
    EXPECT_EQ(visited, "arxayazybr");
    EXPECT_EQ(Str(markup.GetTagName()), "r");

    visited.clear();
    ASSERT_TRUE(markup.GotoPath("/r"));
    // With a as main element inside r, only the elements below a are visited: x, y and z.
    DMarkup::ForEachNode(&markup, visit, reinterpret_cast<unsigned long>(&visited));
    EXPECT_EQ(visited, "xayazy");

    DMarkup empty("<r/>");
    visited.clear();
    // A root with no children gives the visitor nothing.
    DMarkup::ForEachNode(&empty, visit, reinterpret_cast<unsigned long>(&visited));
    EXPECT_EQ(visited, "");
    // A null callback with zero data must simply return.
    DMarkup::ForEachNode(&markup, nullptr, 0);
}

// ---------------------------------------------------------------------------
// Edits

TEST(DMarkupEdit, CreatePathAddsTheMissingElements)
{
    DMarkup markup(kSmall);
    // N and L are created under AppSetting, and the cursor ends inside the new L.
    ASSERT_TRUE(markup.CreatePath("/AppSetting/N/L"));
    EXPECT_EQ(Str(markup.GetParentTagName()), "L");
    EXPECT_EQ(Str(markup.GetTagName()), "");
    EXPECT_TRUE(IsConsistent(markup));
    ASSERT_TRUE(markup.GotoPath("/AppSetting/N/L"));
    ASSERT_TRUE(markup.GotoPath("/AppSetting"));
    // From Config, Next reaches N, so the new element was placed after Config.
    markup.Next();
    EXPECT_EQ(Str(markup.GetTagName()), "N");
    // The new elements are laid out with CRLF line breaks, and the empty L is written in its short
    // form.
    EXPECT_NE(Str(markup.GetDoc()).find("<N>\r\n<L/>\r\n</N>"), std::string::npos);
    // An existing path is only walked.
    const std::string before = Str(markup.GetDoc());
    ASSERT_TRUE(markup.CreatePath("/AppSetting/Config"));
    EXPECT_EQ(Str(markup.GetDoc()), before);
    EXPECT_EQ(Str(markup.GetParentTagName()), "Config");
    // A second root cannot be made.
    EXPECT_FALSE(markup.CreatePath("/Second"));
}

TEST(DMarkupEdit, AddElemAtTheDocumentLevelNeedsNoRoot)
{
    DMarkup markup(kSmall);
    // The document already has a root, so adding or inserting at the document level is refused and
    // the text stays as it was.
    EXPECT_FALSE(markup.AddElem("Second"));
    EXPECT_FALSE(markup.InsertElem("Second"));
    EXPECT_EQ(Str(markup.GetDoc()), kSmall);

    DMarkup built;
    // A declaration alone holds no element, so SetDoc returns false, yet the text is kept and a
    // root can be added after it.
    EXPECT_FALSE(built.SetDoc("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"));
    ASSERT_TRUE(built.AddElem("DataSet"));
    EXPECT_TRUE(built.IsWellFormed());
    ASSERT_TRUE(built.IntoElem());
    ASSERT_TRUE(built.AddElem("Veltaro"));
    // Data given to AddChildElem becomes the element's text; the < in "A<B" is escaped as &lt;.
    ASSERT_TRUE(built.AddChildElem("Group", "0x0010"));
    ASSERT_TRUE(built.AddChildElem("Value", "A<B"));
    // An element added without data is written in its empty form, <Veltaro/>.
    ASSERT_TRUE(built.AddElem("Veltaro"));
    EXPECT_EQ(Str(built.GetDoc()), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                                   "<DataSet>\r\n"
                                   "<Veltaro>\r\n"
                                   "<Group>0x0010</Group>\r\n"
                                   "<Value>A&lt;B</Value>\r\n"
                                   "</Veltaro>\r\n"
                                   "<Veltaro/>\r\n"
                                   "</DataSet>\r\n");
    EXPECT_TRUE(IsConsistent(built));
}

TEST(DMarkupEdit, NoRootIsAddedAfterMarkupThatFailedToParse)
{
    DMarkup markup("<a");
    // The unterminated "<a" failed to parse, so no root is added and the text is unchanged.
    EXPECT_FALSE(markup.AddElem("b"));
    EXPECT_EQ(Str(markup.GetDoc()), "<a");
    DMarkup text("plain text");
    // Text with no markup at all does not block a new root.
    EXPECT_TRUE(text.AddElem("b"));
    EXPECT_TRUE(IsConsistent(text));
}

TEST(DMarkupEdit, ChildDataIsEscapedAndReadBack)
{
    DMarkup markup("<r/>");
    ASSERT_TRUE(markup.FindElem());
    ASSERT_TRUE(markup.AddChildElem("c", "a<b"));
    // Adding a child to the empty r opens it: CRLF after the start tag, the child, CRLF, then the
    // end tag.
    EXPECT_EQ(Str(markup.GetDoc()), "<r>\r\n<c>a&lt;b</c>\r\n</r>");
    // GetChildData undoes the escaping, and the main element stays r.
    EXPECT_EQ(Str(markup.GetChildData()), "a<b");
    EXPECT_EQ(Str(markup.GetTagName()), "r");
    EXPECT_TRUE(IsConsistent(markup));
}

TEST(DMarkupEdit, PlacementOfNewElements)
{
    DMarkup markup("<r>\r\n<a/>\r\n<c/>\r\n</r>");
    ASSERT_TRUE(markup.GotoPath("/r"));
    // Main element a: Add goes after it, Insert before it.
    ASSERT_TRUE(markup.AddElem("b"));
    // The added b became the main element, so b0 is inserted before b rather than before a.
    ASSERT_TRUE(markup.InsertElem("b0"));
    // With no main element, AddElem appends z at the end of the level and InsertElem puts first at
    // its start.
    markup.ResetMainPos();
    ASSERT_TRUE(markup.AddElem("z"));
    markup.ResetMainPos();
    ASSERT_TRUE(markup.InsertElem("first"));
    EXPECT_EQ(Str(markup.GetDoc()), "<r>\r\n<first/>\r\n<a/>\r\n<b0/>\r\n<b/>\r\n<c/>\r\n"
                                    "<z/>\r\n</r>");
    EXPECT_TRUE(IsConsistent(markup));
    // Child forms: next to the child position, or at either end.
    markup.ResetPos();
    ASSERT_TRUE(markup.FindElem("r"));
    // With no child position, InsertChildElem puts c0 first; AddChildElem then places c1 right
    // after c0 and makes c1 the child position.
    ASSERT_TRUE(markup.InsertChildElem("c0"));
    ASSERT_TRUE(markup.AddChildElem("c1"));
    EXPECT_EQ(Str(markup.GetChildTagName()), "c1");
    markup.ResetChildPos();
    // After ResetChildPos, AddChildElem appends at the end of r's children.
    ASSERT_TRUE(markup.AddChildElem("last"));
    EXPECT_EQ(Str(markup.GetDoc()), "<r>\r\n<c0/>\r\n<c1/>\r\n<first/>\r\n<a/>\r\n<b0/>\r\n<b/>\r\n"
                                    "<c/>\r\n<z/>\r\n<last/>\r\n</r>");
    EXPECT_TRUE(IsConsistent(markup));
    markup.ResetPos();
    // At the document level with no main element there is no parent for a child, so the call
    // fails.
    EXPECT_FALSE(markup.AddChildElem("x"));
}

TEST(DMarkupEdit, InvalidNamesAreRefused)
{
    DMarkup markup("<r/>");
    ASSERT_TRUE(markup.FindElem());
    // Each name is empty or holds a blank, a tab or one of < > / = " ' &; all must be refused both
    // as element and as attribute names.
    for (const char* name : {"", "a b", "a>", "<a", "a/", "a=b", "a\"", "'a", "a&b", "a\tb"})
    {
        EXPECT_FALSE(markup.AddChildElem(name)) << name;
        EXPECT_FALSE(markup.SetAttrib(name, "1")) << name;
    }
    EXPECT_FALSE(markup.AddChildElem(nullptr));
    // None of the refused calls touched the text.
    EXPECT_EQ(Str(markup.GetDoc()), "<r/>");
}

TEST(DMarkupEdit, SetDataOnAnElementWithChildrenChangesNothing)
{
    DMarkup markup("<r><a/></r>");
    ASSERT_TRUE(markup.FindElem());
    // r holds a child element, so SetData refuses and the text is unchanged.
    EXPECT_FALSE(markup.SetData("x"));
    EXPECT_EQ(Str(markup.GetDoc()), "<r><a/></r>");
    markup.ResetPos();
    // With no main element or child position, both setters fail.
    EXPECT_FALSE(markup.SetData("x"));
    EXPECT_FALSE(markup.SetChildData("x"));
}

TEST(DMarkupEdit, SetDataReplacesOrOpensTheContent)
{
    DMarkup markup("<r><a/><b>old</b><c>x</c></r>");
    ASSERT_TRUE(markup.FindElem());
    ASSERT_TRUE(markup.FindChildElem("a"));
    // Plain text escapes & as &amp;.
    ASSERT_TRUE(markup.SetChildData("1 & 2"));
    ASSERT_TRUE(markup.FindChildElem("b"));
    // A second argument of 1 writes the text as a CDATA section.
    ASSERT_TRUE(markup.SetChildData("<new>", 1));
    ASSERT_TRUE(markup.FindChildElem("c"));
    // Text containing "]]>" cannot sit in a CDATA section, so it is written escaped, as "]]&gt;",
    // instead.
    ASSERT_TRUE(markup.SetChildData("a]]>b", 1));
    EXPECT_EQ(Str(markup.GetDoc()), "<r><a>1 &amp; 2</a><b><![CDATA[<new>]]></b>"
                                    "<c>a]]&gt;b</c></r>");
    EXPECT_TRUE(IsConsistent(markup));
    // Reading back undoes the escaping.
    EXPECT_EQ(Str(markup.GetChildData()), "a]]>b");
    // Entering the child makes c the main element; emptying its text must leave the records
    // consistent.
    ASSERT_TRUE(markup.IntoElem());
    ASSERT_TRUE(markup.SetData(""));
    EXPECT_EQ(Str(markup.GetData()), "");
    EXPECT_TRUE(IsConsistent(markup));
}

TEST(DMarkupEdit, AttributesAreAddedAndReplaced)
{
    DMarkup markup("<r><e/><f a='old' b=\"2\">t</f></r>");
    ASSERT_TRUE(markup.FindElem());
    ASSERT_TRUE(markup.FindChildElem("e"));
    // A new attribute is written in double quotes, with ", & and ' escaped as entities.
    ASSERT_TRUE(markup.SetChildAttrib("x", "\"q\" & 'a'"));
    ASSERT_TRUE(markup.FindChildElem("f"));
    // Replacing a keeps its single quotes and writes the integer as decimal text.
    ASSERT_TRUE(markup.SetChildAttrib("a", 42));
    // AddChildAttrib appends c after the existing attributes.
    ASSERT_TRUE(markup.AddChildAttrib("c", "<"));
    EXPECT_EQ(
        Str(markup.GetDoc()),
        "<r><e x=\"&quot;q&quot; &amp; &apos;a&apos;\"/><f a='42' b=\"2\" c=\"&lt;\">t</f></r>");
    EXPECT_TRUE(IsConsistent(markup));
    EXPECT_EQ(Str(markup.GetChildAttrib("a")), "42");
    ASSERT_TRUE(markup.IntoElem());
    // GetAttrib undoes the escaping of the value.
    EXPECT_EQ(Str(markup.GetAttrib("c")), "<");
    EXPECT_EQ(Str(markup.GetData()), "t");
    markup.ResetPos();
    ASSERT_TRUE(markup.FindElem());
    ASSERT_TRUE(markup.IntoElem());
    ASSERT_TRUE(markup.FindElem("e"));
    EXPECT_EQ(Str(markup.GetAttrib("x")), "\"q\" & 'a'");
    EXPECT_FALSE(markup.HasChild());
    // Negative integers are written with their sign.
    ASSERT_TRUE(markup.AddAttrib("n", -3));
    EXPECT_EQ(Str(markup.GetAttrib("n")), "-3");
    markup.ResetMainPos();
    // With no main element there is nothing to set an attribute on, so the call fails.
    EXPECT_FALSE(markup.SetAttrib("y", "1"));
}

TEST(DMarkupEdit, AttributeOfAnEmptyElementGoesBeforeItsSlash)
{
    DMarkup markup("<r/>");
    ASSERT_TRUE(markup.FindElem());
    // The attribute goes before the closing "/", so r stays an empty element.
    ASSERT_TRUE(markup.SetAttrib("a", "1"));
    EXPECT_EQ(Str(markup.GetDoc()), "<r a=\"1\"/>");
    EXPECT_EQ(Str(markup.GetData()), "");
    EXPECT_TRUE(IsConsistent(markup));
}

TEST(DMarkupEdit, RemovingElements)
{
    // The text " tail" after c makes the content mixed, which governs what the removals below take
    // with them.
    DMarkup markup("<r>\r\n<a/>\r\n<b><x/></b>\r\n<c/> tail\r\n</r>");
    ASSERT_TRUE(markup.GotoPath("/r"));
    ASSERT_TRUE(markup.FindElem("b"));
    // Removing b takes its child x and moves the main element to the previous sibling, a.
    ASSERT_TRUE(markup.RemoveElem());
    EXPECT_EQ(Str(markup.GetTagName()), "a");
    EXPECT_TRUE(IsConsistent(markup));
    ASSERT_TRUE(markup.FindElem("c"));
    ASSERT_TRUE(markup.RemoveElem());
    // The result shows b's trailing CRLF went with b, while c's removal leaves " tail" and the
    // line break in place.
    EXPECT_EQ(Str(markup.GetDoc()), "<r>\r\n<a/>\r\n tail\r\n</r>");
    EXPECT_TRUE(IsConsistent(markup));
    // Text follows: only the element goes.
    ASSERT_TRUE(markup.FirstSib());
    ASSERT_TRUE(markup.RemoveElem());
    // a had no previous sibling, so no main element remains and a further RemoveElem fails.
    EXPECT_EQ(Str(markup.GetTagName()), "");
    EXPECT_FALSE(markup.RemoveElem());
    // Only "<a/>" itself was cut; the CRLF after it belongs to the text that runs on to " tail".
    EXPECT_EQ(Str(markup.GetDoc()), "<r>\r\n\r\n tail\r\n</r>");
    EXPECT_TRUE(IsConsistent(markup));
}

TEST(DMarkupEdit, RemoveChildElemMovesToThePreviousChild)
{
    DMarkup markup("<r><a/><b/><c/></r>");
    ASSERT_TRUE(markup.FindElem());
    // No child position is set yet, so there is nothing to remove.
    EXPECT_FALSE(markup.RemoveChildElem());
    ASSERT_TRUE(markup.FindChildElem("b"));
    ASSERT_TRUE(markup.RemoveChildElem());
    // Removing b moves the child position back to a; removing a, the first child, leaves no child
    // position.
    EXPECT_EQ(Str(markup.GetChildTagName()), "a");
    ASSERT_TRUE(markup.RemoveChildElem());
    EXPECT_EQ(Str(markup.GetChildTagName()), "");
    EXPECT_EQ(Str(markup.GetDoc()), "<r><c/></r>");
    EXPECT_TRUE(IsConsistent(markup));
}

TEST(DMarkupEdit, RemoveElemByNameRemovesEveryMatchAfterTheMainElement)
{
    DMarkup markup("<r><k/><a/><k/><b/><k/></r>");
    ASSERT_TRUE(markup.GotoPath("/r"));
    // The search starts after the main element, the first k, so that k survives and only the later
    // two go.
    ASSERT_TRUE(markup.RemoveElem("k"));
    EXPECT_EQ(Str(markup.GetDoc()), "<r><k/><a/><b/></r>");
    // The main element ends on b.
    EXPECT_EQ(Str(markup.GetTagName()), "b");
    EXPECT_TRUE(IsConsistent(markup));
}

TEST(DMarkupEdit, SetItemDataReplacesTheElement)
{
    DMarkup markup("<r>\r\n<k>1</k>\r\n<a/>\r\n</r>");
    ASSERT_TRUE(markup.GotoPath("/r"));
    // With no main element the name search covers the whole level.
    markup.ResetMainPos();
    ASSERT_TRUE(markup.SetItemData("k", "2"));
    // The old k is removed and a new k with the new text is added at the end of the level.
    EXPECT_EQ(Str(markup.GetDoc()), "<r>\r\n<a/>\r\n<k>2</k>\r\n</r>");
    EXPECT_EQ(Str(markup.GetData("k")), "2");
    EXPECT_TRUE(IsConsistent(markup));
}

TEST(DMarkupEdit, RemoveAllChildKeepsElementsWithChildren)
{
    DMarkup markup("<r><leaf/><parent><x/></parent><leaf2>t</leaf2></r>");
    ASSERT_TRUE(markup.GotoPath("/r"));
    // Only children with no child elements of their own, here leaf and leaf2, are removed; parent
    // keeps its x.
    ASSERT_TRUE(markup.RemoveAllChild());
    EXPECT_EQ(Str(markup.GetDoc()), "<r><parent><x/></parent></r>");
    EXPECT_TRUE(IsConsistent(markup));
    ASSERT_TRUE(markup.RemoveDescendant());
    // RemoveDescendant removes the remaining element with its subtree, leaving r open but empty.
    EXPECT_EQ(Str(markup.GetDoc()), "<r></r>");
    EXPECT_TRUE(IsConsistent(markup));
    markup.ResetPos();
    ASSERT_TRUE(markup.RemoveDescendant());
    // At the document level it removes the root as well, leaving empty text that no longer counts
    // as well-formed.
    EXPECT_EQ(Str(markup.GetDoc()), "");
    EXPECT_FALSE(markup.IsWellFormed());
}

TEST(DMarkupEdit, SubDocumentsAreInsertedAndParsedInPlace)
{
    DMarkup markup("<r>\r\n<a/>\r\n</r>");
    ASSERT_TRUE(markup.FindElem());
    // The declaration and comment before the sub-document's root are dropped; only s and its
    // contents are inserted.
    ASSERT_TRUE(markup.AddChildSubDoc("<?xml version=\"1.0\"?>\r\n<!-- c -->\r\n"
                                      "<s k=\"v\"><t>1</t><u/></s>\r\n"));
    EXPECT_EQ(Str(markup.GetChildTagName()), "s");
    EXPECT_EQ(Str(markup.GetChildAttrib("k")), "v");
    // s lands after a's line break, followed by the CRLF from the sub-document.
    EXPECT_EQ(Str(markup.GetDoc()), "<r>\r\n<a/>\r\n<s k=\"v\"><t>1</t><u/></s>\r\n</r>");
    EXPECT_TRUE(IsConsistent(markup));
    ASSERT_TRUE(markup.IntoElem());
    // With s as main element, InsertSubDoc puts p before s and makes p the main element.
    ASSERT_TRUE(markup.InsertSubDoc("<p><q/></p>"));
    EXPECT_EQ(Str(markup.GetTagName()), "p");
    ASSERT_TRUE(markup.IntoElem());
    // Inside p, AddSubDoc puts n after q and makes n the main element.
    ASSERT_TRUE(markup.AddSubDoc("<n/>"));
    EXPECT_EQ(Str(markup.GetTagName()), "n");
    EXPECT_EQ(Str(markup.GetDoc()),
              "<r>\r\n<a/>\r\n<p><q/><n/></p><s k=\"v\"><t>1</t><u/></s>\r\n</r>");
    EXPECT_TRUE(IsConsistent(markup));
    ASSERT_TRUE(markup.AddChildSubDoc("<in/>"));
    EXPECT_TRUE(IsConsistent(markup));
    // Only the first root element and the line break after it are used; <ignored/> is not
    // inserted.
    ASSERT_TRUE(markup.InsertChildSubDoc("<in0>x</in0>\r\n<ignored/>"));
    EXPECT_EQ(Str(markup.GetChildTagName()), "in0");
    EXPECT_EQ(Str(markup.GetDoc()), "<r>\r\n<a/>\r\n<p><q/><n>\r\n<in0>x</in0>\r\n<in/></n></p>"
                                    "<s k=\"v\"><t>1</t><u/></s>\r\n</r>");
    EXPECT_TRUE(IsConsistent(markup));
}

TEST(DMarkupEdit, SubDocumentThatDoesNotParseChangesNothing)
{
    DMarkup markup("<r><a/></r>");
    ASSERT_TRUE(markup.FindElem());
    // The strings are unclosed, mismatched, without any element, empty, and wrongly nested; each
    // must be refused.
    for (const char* xml : {"<s>", "<s></t>", "no markup", "", "<s><t></s>"})
    {
        EXPECT_FALSE(markup.AddChildSubDoc(xml)) << xml;
        EXPECT_EQ(Str(markup.GetDoc()), "<r><a/></r>");
        // Each refusal leaves the text as it was and an error message behind.
        EXPECT_FALSE(markup.GetError().IsEmpty());
    }
    EXPECT_FALSE(markup.AddChildSubDoc(nullptr));
    markup.ResetPos();
    // At the document level a root already exists, so a second one from a sub-document is refused.
    EXPECT_FALSE(markup.AddSubDoc("<s/>"));
    EXPECT_TRUE(IsConsistent(markup));
}

TEST(DMarkupEdit, EditsStopAtTheNestingLimit)
{
    DMarkup markup("<n/>");
    ASSERT_TRUE(markup.FindElem());
    // Counting the root as depth 1, each pass adds one n and enters it, so the deepest n ends at
    // depth kMaxDepth.
    for (int depth = 1; depth < DMarkup::kMaxDepth; ++depth)
    {
        ASSERT_TRUE(markup.AddChildElem("n")) << depth;
        ASSERT_TRUE(markup.IntoElem());
    }
    // One more child would exceed kMaxDepth, so it is refused.
    EXPECT_FALSE(markup.AddChildElem("n"));
    ASSERT_TRUE(markup.OutOfElem());
    // One level up, a single-level sub-document still fits but a two-level one would pass the
    // limit.
    EXPECT_FALSE(markup.AddChildSubDoc("<a><b/></a>"));
    EXPECT_TRUE(markup.AddChildSubDoc("<a/>"));
    EXPECT_TRUE(IsConsistent(markup));
}

// Random edits on the configuration document: after each one the records must
// match a fresh parse of the text.
TEST(DMarkupEdit, RandomEditsKeepTheRecordsRight)
{
    DMarkup markup(ReadConfigText().c_str());
    ASSERT_TRUE(markup.IsWellFormed());
    // The fixed seed repeats the same 2000 steps on every run, so a failure can be reproduced.
    std::mt19937 random(20240611);
    const std::vector<const char*> names = {"A", "Config", "Item", "n", "VIEWPORT"};
    // The texts cover null, empty, text that needs escaping, whitespace only, and "]]>", which
    // cannot go in CDATA.
    const std::vector<const char*> texts = {nullptr, "", "x", "a<b&c>", "\r\n  ", "]]>"};
    for (int step = 0; step < 2000; ++step)
    {
        // Values 0 to 22 pick an edit or move; 23 falls through to FirstSib.
        const int action = static_cast<int>(random() % 24);
        const char* name = names[random() % names.size()];
        const char* text = texts[random() % texts.size()];
        switch (action)
        {
        case 0:
            markup.AddElem(name, text);
            break;
        case 1:
            markup.InsertElem(name, text);
            break;
        case 2:
            markup.AddChildElem(name, text);
            break;
        case 3:
            markup.InsertChildElem(name, text);
            break;
        case 4:
            markup.SetAttrib(name, text);
            break;
        case 5:
            // The attribute value is a random integer from 0 to 999.
            markup.SetChildAttrib(name, static_cast<int>(random() % 1000));
            break;
        case 6:
            // The second argument picks plain text or a CDATA section.
            markup.SetData(text, static_cast<int>(random() % 2));
            break;
        case 7:
            markup.SetChildData(text, static_cast<int>(random() % 2));
            break;
        case 8:
            markup.RemoveElem();
            break;
        case 9:
            markup.RemoveChildElem();
            break;
        case 10:
            markup.AddChildSubDoc("<s a=\"1\">\r\n<t>x</t>\r\n<u/>\r\n</s>\r\n");
            break;
        case 11:
            markup.InsertSubDoc("<p><q/></p>");
            break;
        case 12:
            markup.IntoElem();
            break;
        case 13:
            markup.OutOfElem();
            break;
        case 14:
            markup.Next();
            break;
        case 15:
            markup.FindChildElem();
            break;
        case 16:
            markup.FindElem(name);
            break;
        case 17:
            markup.ResetMainPos();
            break;
        case 18:
            markup.SetItemData(name, text);
            break;
        case 19:
            markup.CreatePath("/AppSetting/Config/New/Deeper");
            break;
        case 20:
            markup.GotoPath("/AppSetting/Config/Overlay");
            break;
        case 21:
            markup.NextChild();
            break;
        case 22:
            markup.RemoveAllChild();
            break;
        default:
            markup.FirstSib();
            break;
        }
        // The records are checked after every step, including steps whose call failed.
        ASSERT_TRUE(IsConsistent(markup)) << "step " << step << " action " << action;
        // When an edit left the text unparseable, the configuration is reloaded so later steps
        // keep editing a parsed document.
        if (!markup.IsWellFormed())
            markup.SetDoc(ReadConfigText().c_str());
    }
}

} // namespace
