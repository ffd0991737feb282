/*
 * Parses small XML texts from memory into a document, reads or changes its elements and
 * attributes, and compares the result with exact values or serialized bytes. Text enters through
 * `xml_document::parse`, whose second argument is the source name repeated in errors and whose
 * third is the root name expected. Changes made through an element show up when the owning
 * document is serialized. Other cases cover the converters used on attribute values: typed reads
 * and writes, backslash-separated lists and strict integers.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/errors.h"
#include "platform/xml_dom.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

// Serialized output is compared byte for byte, so the CR LF belongs to the expected text. The name
// GB2312 stays in the declaration even where the bytes after it use codes that exist in GBK alone.
const std::string decl = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n";

}  // namespace

// `child` changes the tree when the name is absent, so it is no way to test whether an element
// exists: asking for "c" raises the count from 3 to 4, and the new element is serialized after the
// others. With two "a" elements the one with n="1" is returned and nothing is added.
TEST(XmlDom, LookingUpAMissingChildAppendsAnEmptyOneAndAnExistingOneIsFoundFirst) {
    xml_document doc = xml_document::parse("<r><a n=\"1\"/><b/><a n=\"2\"/></r>", "t", "r");
    xml_element root = doc.root();
    EXPECT_EQ(*root.child("a").attribute("n"), "1");
    EXPECT_EQ(root.child_count(), 3u);
    xml_element c = root.child("c");
    EXPECT_EQ(c.name(), "c");
    EXPECT_EQ(root.child_count(), 4u);
    EXPECT_EQ(root.children().back().name(), "c");
    EXPECT_EQ(doc.serialize(), decl + "<r><a n=\"1\"/><b/><a n=\"2\"/><c/></r>\r\n");
}

// The indentation around the two children would make the count larger if text were counted. After
// removal the line breaks are gone too, and the root is written in its short form.
TEST(XmlDom, WhitespaceBetweenElementsIsNotCountedAndRemovingChildrenKeepsAttributes) {
    xml_document doc = xml_document::parse("<r x=\"1\">\r\n  <a/>\r\n  <b/>\r\n</r>", "t", "r");
    xml_element root = doc.root();
    EXPECT_EQ(root.child_count(), 2u);
    root.remove_children();
    EXPECT_EQ(root.child_count(), 0u);
    EXPECT_EQ(doc.serialize(), decl + "<r x=\"1\"/>\r\n");
}

TEST(XmlDom, AnEmptyAttributeReadsAsAbsentAndTakesTheDefault) {
    xml_document doc = xml_document::parse("<r a=\"\" b=\"7\" t=\"tRuE\" f=\"FALSE\" n=\"-3\" z=\"0\"/>", "t", "r");
    const xml_element r = doc.root();
    EXPECT_FALSE(r.attribute("a").has_value());
    EXPECT_FALSE(r.attribute("missing").has_value());
    // The type of the default decides the conversion: 20 asks for an integer, "x" for text and
    // true for a boolean. Boolean words are matched without regard to case.
    EXPECT_EQ(ReadXmlAttribute(r, "a", 20), 20);
    EXPECT_EQ(ReadXmlAttribute(r, "b", 20), 7);
    EXPECT_EQ(ReadXmlAttribute(r, "a", "x"), "x");
    EXPECT_TRUE(ReadXmlAttribute(r, "a", true));
    EXPECT_TRUE(ReadXmlAttribute(r, "t", false));
    EXPECT_FALSE(ReadXmlAttribute(r, "f", true));
    EXPECT_TRUE(ReadXmlAttribute(r, "n", false));  // a number: non-zero is true
    EXPECT_FALSE(ReadXmlAttribute(r, "z", true));
}

// An absent or empty value falls back to the default, but one that is present and malformed
// throws, so damaged data is not replaced silently. 2147483648 is one more than a 32-bit integer
// holds.
TEST(XmlDom, ABytekeepsTheLowEightBitsAndTextThatDoesNotConvertIsAnError) {
    xml_document doc = xml_document::parse("<r b=\"258\" bad=\"12x\" big=\"2147483648\" word=\"yes\"/>", "t", "r");
    const xml_element r = doc.root();
    // 258 is 256 + 2, so the low eight bits leave 2 and no range error is raised.
    EXPECT_EQ(ReadXmlAttribute(r, "b", std::uint8_t{0}), 2);
    EXPECT_THROW(ReadXmlAttribute(r, "bad", 0), convert_error);
    EXPECT_THROW(ReadXmlAttribute(r, "big", 0), convert_error);
    EXPECT_THROW(ReadXmlAttribute(r, "word", false), convert_error);
}

TEST(XmlDom, ValuesAreWrittenInDecimalAndBooleansAsTrueOrFalse) {
    xml_document doc("r");
    xml_element r = doc.root();
    WriteXmlAttribute(r, "i", -5);
    WriteXmlAttribute(r, "t", true);
    WriteXmlAttribute(r, "f", false);
    r.set_attribute("i", "6");  // an existing attribute keeps its place
    EXPECT_EQ(doc.serialize(), decl + "<r i=\"6\" t=\"True\" f=\"False\"/>\r\n");
}

// The second byte of 镕, 46, is also the ASCII letter F, so the bytes must be decoded in pairs. The
// input already has the writer's exact layout, which lets the last check compare whole files.
TEST(XmlDom, FilesAreGbkUnderAGb2312DeclarationAndAGbkOnlyCharacterSurvives) {
    // 镕 is E9 46 in GBK and has no GB2312 code; 和值 is BA CD D6 B5.
    const std::string bytes = decl + "<r n=\"\xE9\x46\" c=\"\xBA\xCD\xD6\xB5\"/>\r\n";
    xml_document doc = xml_document::parse(bytes, "t", "r");
    EXPECT_EQ(*doc.root().attribute("n"), "镕");
    EXPECT_EQ(*doc.root().attribute("c"), "和值");
    EXPECT_EQ(doc.serialize(), bytes);
}

TEST(XmlDom, AUtf8DeclarationIsReadAsUtf8) {
    xml_document doc = xml_document::parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r n=\"镕\"/>", "t", "r");
    EXPECT_EQ(*doc.root().attribute("n"), "镕");
}

// XML lets a parser normalise raw line breaks inside an attribute to spaces, so CR and LF come
// back intact only if the writer escapes them.
TEST(XmlDom, LineBreaksAndMarkupCharactersInAttributesSurviveARoundTrip) {
    xml_document doc("r");
    doc.root().set_attribute("note", "a\r\nb <&> \"q\" \\");
    xml_document back = xml_document::parse(doc.serialize(), "t", "r");
    EXPECT_EQ(*back.root().attribute("note"), "a\r\nb <&> \"q\" \\");
}

TEST(XmlDom, MalformedTextOrNoRootIsAnXmlErrorNamingTheSource) {
    for (const char* text : {"<r><a></r>", "", "just text", "<r a=1/>"}) {
        try {
            // Returning normally counts as a failure here; without the line after this call,
            // accepted text would pass unnoticed.
            xml_document::parse(text, "save/x.xml", "r");
            ADD_FAILURE() << text;
        } catch (const xml_error& e) {
            EXPECT_NE(std::string(e.what()).find("save/x.xml"), std::string::npos) << text;
        }
    }
}

// Splitting gives one part more than there are separators, except that empty text gives no parts
// at all. A list holding a single empty string therefore cannot be told from an empty list.
TEST(XmlDom, NumberListsJoinWithBackslashesAndSplitKeepingEmptyParts) {
    EXPECT_EQ(join_numbers({2, 0, 1, 9}), "2\\0\\1\\9");
    EXPECT_EQ(join_numbers({}), "");
    EXPECT_EQ(join_list({"a", "", "c", ""}), "a\\\\c\\");
    struct row {
        const char* text;
        std::vector<std::string> parts;
    };
    for (const row& r : {row{"", {}}, row{"x", {"x"}}, row{"\\", {"", ""}}, row{"a\\\\c\\", {"a", "", "c", ""}},
                         row{"2\\0\\1\\9", {"2", "0", "1", "9"}}})
        EXPECT_EQ(split_list(r.text), r.parts) << r.text;
    // twenty empty strings: nineteen separators, twenty parts
    EXPECT_EQ(split_list(std::string(19, '\\')).size(), 20u);
}

// The lowest value is included because its magnitude does not fit a positive 32-bit integer, so
// parsing the digits first and negating afterwards would overflow.
TEST(XmlDom, Int32TextIsStrictDecimal) {
    EXPECT_EQ(parse_int32("-2147483648", "x"), INT32_MIN);
    EXPECT_EQ(parse_int32("+12", "x"), 12);
    for (const char* bad : {"", " 1", "1 ", "0x10", "+-1", "1.5", "9999999999"})
        EXPECT_THROW(parse_int32(bad, "x"), convert_error) << bad;
}

TEST(XmlDom, ACharacterGbkCannotHoldIsWrittenAsAReferenceAndReadBack) {
    xml_document doc("r");
    doc.root().set_attribute("a", "x😀镕?€");  // U+1F600 has no GBK code; € is 80 in GBK
    const std::string bytes = doc.serialize();
    // 128512 is 1F600 in decimal. The question mark typed in the text stays a plain one, which
    // shows it is not confused with a substitute for a character that cannot be encoded.
    EXPECT_EQ(bytes, decl + "<r a=\"x&#128512;\xE9\x46?\x80\"/>\r\n");
    EXPECT_EQ(*xml_document::parse(bytes, "t", "r").root().attribute("a"), "x😀镕?€");
}

TEST(XmlDom, OnlyOneRootOfTheExpectedNameWithNothingButCommentsAndWhitespaceAfterItIsTaken) {
    struct row {
        // A `std::string` because one row contains a NUL, at which a C string would end. Its
        // explicit length 9 is four characters, the NUL and four more.
        std::string text;
        const char* why;  // part of the message
    };
    const std::string store = decl + "<r><a n=\"1\"/></r>\r\n";
    for (const row& r : {
             row{"<r/><r/>", "有不止一个根元素"},
             row{"<r/>" + store, "根元素之后还有其他内容"},      // an empty root before a whole file
             row{decl + "<r/><r><a/></r>", "有不止一个根元素"},  // ... before a whole store
             row{decl + "<r><a/></r>\r\njunk", "根元素之后还有其他内容"},  // text after the root
             row{"<r/>&amp;", "根元素之后还有其他内容"},
             row{"<r/><![CDATA[x]]>", "根元素之后还有其他内容"},
             row{"<r/><?pi x?>", "根元素之后还有其他内容"},
             row{"<r/><?xml version=\"1.0\"?>", "根元素之后还有其他内容"},
             row{"text<r/>", "根元素之前有文本"},
             row{"<!-- only a comment -->", "没有根元素"},
             row{"  \r\n", "没有根元素"},
             row{std::string("<r/>\0<r/>", 9), "第 1 行有空字符"},  // the parser would stop at the NUL
             row{"<x/>", "根元素是“x”，应为“r”"},
             row{"<r>\r\n<a>\r\n</r>", "第 3 行的结束标记与起始标记不配对"},
             row{"<r>\n<a x=1/></r>", "第 2 行的属性有误"},
             row{"<r/", "第 1 行的起始标记有误"},
         }) {
        try {
            xml_document::parse(r.text, "save/x.xml", "r");
            ADD_FAILURE() << r.text;
        } catch (const xml_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("save/x.xml"), std::string::npos) << what;
            EXPECT_NE(what.find(r.why), std::string::npos) << r.text << " -> " << what;
            // The parser's own English words never reach the user.
            for (const char* english : {"Error", "error", "parsing", "mismatch", "No document"})
                EXPECT_EQ(what.find(english), std::string::npos) << what;
        }
    }
}

TEST(XmlDom, ADeclarationInstructionsAndCommentsAroundTheRootAreTakenAndNotWrittenTwice) {
    // All three inputs must serialize to the same bytes: comments, the instruction and the DOCTYPE
    // are dropped, and the declaration is written even where the input had none. An instruction is
    // accepted before the root, though one after it is refused.
    for (const std::string& text : {
             decl + "<!-- before --><?app x?><!DOCTYPE r><r n=\"1\"/>\r\n<!-- after -->\r\n  \r\n",
             std::string("\xEF\xBB\xBF<r n=\"1\"/>"),  // a byte order mark names UTF-8
             std::string("<r n=\"1\"></r>"),
         }) {
        const xml_document doc = xml_document::parse(text, "t", "r");
        EXPECT_EQ(*doc.root().attribute("n"), "1") << text;
        EXPECT_EQ(doc.serialize(), decl + "<r n=\"1\"/>\r\n") << text;
    }
}
