/*
 * Checks which XML texts XmlReader accepts and that the trees it builds match those of JUCE's own
 * parser. Plain text goes through the parse helper, while parseBinaryBlock gets JUCE's binary
 * state block, taken from a real processor or built by hand with a changed header. A null pointer
 * means refused in both cases, so tests that look inside a tree first assert that it exists.
 */
#include "parsing/XmlReader.h"
#include "parsing/NestingLimit.h"
#include "processor/BrasmoteAudioProcessor.h"
#include "support/BinaryXmlBlob.h"

#include <gtest/gtest.h>

namespace
{
using namespace xelto;

// 1,048,576 bytes. The 30,000-level text takes 13 bytes a level, 390,000 in all, so it is refused
// for its depth and not for its size.
constexpr std::size_t limit = 1 << 20;

// The attribute on each opening tag makes a depth check step over quoted values as well as tag
// names. Depth 2 gives two open tags followed by two closing ones, with no text between.
std::string nested (int depth, const std::string& tag = "a")
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<" + tag + " x=\"1\">";
    for (int i = 0; i < depth; ++i)
        text += "</" + tag + ">";
    return text;
}

std::string repeated (const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

std::unique_ptr<juce::XmlElement> parse (const std::string& text, std::size_t maxBytes = limit)
{
    return XmlReader::parse (text.data(), text.size(), maxBytes);
}

/** The same text in UTF-16 little-endian with a byte-order mark. */
std::string utf16 (const std::string& ascii)
{
    std::string bytes = "\xff\xfe";
    // Works for ASCII input, where the low byte is the character and the high byte is zero. The
    // braces matter: they build a two-character string, while parentheses would select the
    // constructor that takes a count and a fill character.
    for (char c : ascii)
        bytes += std::string { c, '\0' };
    return bytes;
}

TEST (XmlReader, RefusesWhatIsNotAShallowPlainDocument)
{
    // A scan that took the quote in the tag name for the start of an attribute value would skip
    // all 30,000 opening tags as quoted text, up to the quote near the end. The real nesting would
    // then go unnoticed.
    const std::string walkAround = "<BrasmoteStateV2><x'>" + repeated ("<a>", 30000) + "'/></BrasmoteStateV2>";
    struct Case
    {
        const char* name;
        std::string text;
        bool accepted;
    };
    // The accepted markup case has a single real element; everything else that looks like a tag
    // sits in a comment, an attribute value or character data. The encoding cases accept UTF-8 and
    // UTF-16 and refuse the two other declared encodings. Bytes C3 28 are invalid UTF-8 because C3
    // must be followed by a continuation byte.
    const std::vector<Case> cases {
        { "the depth limit itself", nested (maxNestingDepth), true },
        { "one level deeper", nested (maxNestingDepth + 1), false },
        { "30,000 levels written plainly", nested (30000), false },
        { "a quote in a tag name, then 30,000 opening tags", walkAround, false },
        { "markup inside comments, character data and attributes does not nest",
            "<?xml version=\"1.0\"?><!-- <a><a> --><r t=\"&lt;a>\" u='>'><![CDATA[<a><a><a>]]></r>",
            true },
        { "a processing instruction", "<r><?p x?>text</r>", false },
        { "a document type", "<!DOCTYPE r><r/>", false },
        { "a document type declaring an entity", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", false },
        { "an undeclared entity", "<r>&e;</r>", false },
        { "a legacy encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", false },
        { "an encoding the parser does not know", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><r/>", false },
        { "declared UTF-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?><r/>", true },
        { "UTF-16 with a byte-order mark", utf16 ("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r a=\"1\"/>"), true },
        { "UTF-8 with a byte-order mark", "\xef\xbb\xbf<r/>", true },
        { "invalid UTF-8", "<r a=\"\xc3\x28\"/>", false },
        { "two roots", "<r/><r/>", false },
        { "unclosed", "<r><a>", false },
        { "a quote that never closes", "<r t=\"<a>", false },
        { "an unterminated comment", "<r><!-- ", false },
        { "empty", "", false },
        { "text only", "just text", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parse (c.text) != nullptr, c.accepted) << c.name;
}

TEST (XmlReader, RefusesTextsAboveTheCallersSizeLimit)
{
    // 6 + 1000 + 3 = 1009 bytes, so 1009 is the smallest limit that accepts it.
    const std::string text = "<r t=\"" + std::string (1000, 'x') + "\"/>";
    EXPECT_NE (parse (text, text.size()), nullptr);
    EXPECT_EQ (parse (text, text.size() - 1), nullptr);
}

TEST (XmlReader, BuildsTheTreeTheFrameworksReaderBuildsForARealState)
{
    Brasmote::BrasmoteAudioProcessor processor;
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    const auto expected = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (expected, nullptr);

    const auto read = XmlReader::parseBinaryBlock (blob.getData(), blob.getSize(), limit);
    ASSERT_NE (read, nullptr);
    // The false argument keeps attribute order significant, so a tree with the same attributes in
    // another order fails.
    EXPECT_TRUE (read->isEquivalentTo (expected.get(), false));

    // Text, non-ASCII values, character references, mixed content and sibling order survive as the framework reads them.
    const std::string mixed = "<r n=\"\xc3\xa9t\xc3\xa9 \xe2\x80\x94 &amp; &#x263A;\">\n  <a/>text <![CDATA[<kept>]]> here<b n=\"2\"/>\n  <!-- gone -->\n</r>";
    const auto ours = parse (mixed);
    const auto theirs = juce::parseXML (juce::String::fromUTF8 (mixed.data(), (int) mixed.size()));
    ASSERT_NE (ours, nullptr);
    ASSERT_NE (theirs, nullptr);
    EXPECT_EQ (ours->toString(), theirs->toString());

    const auto wide = parse (utf16 ("<r a=\"1\"><b/></r>"));
    ASSERT_NE (wide, nullptr);
    // A missing attribute would read as 0, so 1 shows that the value survived the change of
    // encoding.
    EXPECT_EQ (wide->getIntAttribute ("a"), 1);
    EXPECT_NE (wide->getChildByName ("b"), nullptr);
}

TEST (XmlReader, ManySiblingsKeepTheirOrder)
{
    constexpr int count = 200000;
    std::string text = "<r>";
    for (int i = 0; i < count; ++i)
        text += "<c i=\"" + std::to_string (i) + "\"/>";
    text += "</r>";

    // The text is about 2.9 million bytes, well over the shared limit, so its own size is passed
    // instead.
    const auto xml = parse (text, text.size());
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumChildElements(), count);
    int expected = 0;
    // The iterator follows the sibling links once; fetching each child by index would walk the
    // list from the start every time. ASSERT stops at the first wrong child instead of reporting
    // up to 200,000 failures.
    for (const auto* child : xml->getChildIterator())
        ASSERT_EQ (child->getIntAttribute ("i"), expected++);
}

TEST (XmlReader, ReadsTheFrameworksBinaryBlockAsTheFrameworkDoes)
{
    const std::string text = "<r a=\"1\"/>";
    auto withLength = [&] (juce::uint32 stated)
    {
        auto blob = BrasmoteTests::binaryXmlBlob (text);
        // The second 32-bit word of the block holds the text length in little-endian order, hence
        // the swap on big-endian machines.
        static_cast<juce::uint32*> (blob.getData())[1] = juce::ByteOrder::swapIfBigEndian (stated);
        return blob;
    };
    auto wrongMagic = BrasmoteTests::binaryXmlBlob (text);
    // Flipping one bit guarantees a first byte that differs from the right one, whatever its
    // value.
    static_cast<char*> (wrongMagic.getData())[0] ^= 1;

    struct Case
    {
        const char* name;
        juce::MemoryBlock blob;
        bool accepted;
    };
    // The text is 10 bytes long, so a stated length of 7 cuts it inside the attribute value and
    // leaves broken XML. A stated length of 2147483648 would turn negative in a signed 32-bit
    // integer, yet the block must still be read up to its real end. Eight bytes hold the magic
    // number and the length, with no text after them.
    const std::vector<Case> cases {
        { "as written", BrasmoteTests::binaryXmlBlob (text), true },
        { "a length past the block: cut to the block and its zero", withLength (1u << 31), true },
        { "a length short of the text", withLength ((juce::uint32) text.size() - 3), false },
        { "another magic number", wrongMagic, false },
        { "only the header", juce::MemoryBlock (BrasmoteTests::binaryXmlBlob (text).getData(), 8), false },
        { "plain nesting 30,000 deep", BrasmoteTests::binaryXmlBlob (nested (30000)), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XmlReader::parseBinaryBlock (c.blob.getData(), c.blob.getSize(), limit) != nullptr, c.accepted) << c.name;
}

} // namespace
