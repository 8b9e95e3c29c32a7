/*
 * Feeds JSON texts to JsonReader::parse through one helper and checks the accept or refuse answer,
 * the byte limit and the value that is built. Built values are held against JUCE's own reader,
 * with separate type checks where serialised text can't tell two numbers apart.
 */
#include "parsing/JsonReader.h"
#include "parsing/NestingLimit.h"

#include <gtest/gtest.h>

namespace
{
using namespace xelto;

// 1,048,576 bytes, far above the 50,000-bracket text, so that case is refused for its content and
// not for its size.
constexpr std::size_t limit = 1 << 20;

// Depth 2 gives "[[]]", so the empty innermost array counts as a level too.
std::string nestedArrays (int depth) { return std::string ((std::size_t) depth, '[') + std::string ((std::size_t) depth, ']'); }

bool parses (const std::string& text, juce::var& result, std::size_t maxBytes = limit)
{
    return JsonReader::parse (text.data(), text.size(), maxBytes, result);
}

TEST (JsonReader, RefusesDeepNestingAndWhatStrictJsonDoesNotAllow)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool accepted;
    };
    // Wrapping the deepest allowed arrays in one object must fail, so objects and arrays share one
    // limit. In the single-quote case, a depth scan that took the lone double quote for the start
    // of a string would miss the brackets after it.
    const std::vector<Case> cases {
        { "the depth limit itself", nestedArrays (maxNestingDepth), true },
        { "one level deeper", nestedArrays (maxNestingDepth + 1), false },
        { "objects one level deeper", std::string ("{\"a\":") + nestedArrays (maxNestingDepth) + "}", false },
        { "a single-quoted string hiding a quote, then 50,000 brackets",
            "{\"latest_version\":\"9.9.9\",\"x\":['\"'," + std::string (50000, '['),
            false },
        { "single-quoted strings", "{'a': 1}", false },
        { "comments", "{\"a\": 1 /* c */}", false },
        { "a trailing comma", "[1, 2,]", false },
        { "a number too large for a double", "[1e400]", false },
        { "an empty member name", "{\"\": 1}", false },
        { "invalid UTF-8 in a string", "[\"\xc3\x28\"]", false },
        { "text after the value", "{} x", false },
        { "empty", "", false },
        { "a bare value", "\"1.2.0\"", true },
        { "a byte-order mark", "\xef\xbb\xbf{\"a\": 1}", true },
    };

    for (const auto& c : cases)
    {
        juce::var result;
        EXPECT_EQ (parses (c.text, result), c.accepted) << c.name;
    }
}

TEST (JsonReader, RefusesTextsAboveTheCallersSizeLimitAndLeavesTheResultAlone)
{
    // 7 + 1000 + 2 = 1009 bytes: a limit of 1008 refuses the text and 1009 accepts it, so the
    // limit is inclusive.
    const std::string text = "{\"a\": \"" + std::string (1000, 'x') + "\"}";
    juce::var result ("untouched");
    EXPECT_FALSE (parses (text, result, text.size() - 1));
    EXPECT_EQ (result, juce::var ("untouched"));
    EXPECT_TRUE (parses (text, result, text.size()));
    EXPECT_TRUE (result.isObject());
}

TEST (JsonReader, BuildsTheValueTheFrameworksReaderBuilds)
{
    const std::string manifest = R"({"latest_version": "1.2.0", "latest_build": 60, "big": 3000000000, "neg": -7, "ratio": 0.25, "on": true, "off": false, "none": null,
        "notes": "Fixes \u00e9 \"quoted\"\n", "list": [1, [2, {"k": "v"}], []], "empty": {}, "dup": 1, "dup": 2})";

    juce::var ours;
    ASSERT_TRUE (parses (manifest, ours));
    const auto theirs = juce::JSON::parse (juce::String::fromUTF8 (manifest.data(), (int) manifest.size()));
    EXPECT_EQ (juce::JSON::toString (ours, true), juce::JSON::toString (theirs, true));

    EXPECT_TRUE (ours["latest_build"].isInt());
    // 3000000000 is past the 32-bit maximum of 2147483647, so it needs the wider type.
    EXPECT_TRUE (ours["big"].isInt64());
    EXPECT_EQ ((juce::int64) ours["big"], (juce::int64) 3000000000);

    // Past int64 the framework's reader wraps to -1; ours keeps the magnitude.
    juce::var huge;
    ASSERT_TRUE (parses ("18446744073709551615", huge));
    EXPECT_DOUBLE_EQ ((double) huge, 18446744073709551615.0);
    EXPECT_TRUE (ours["none"].isVoid());
    EXPECT_EQ (ours["notes"].toString(), juce::String::fromUTF8 ("Fixes \xc3\xa9 \"quoted\"\n"));
    // With a repeated member name the last value wins.
    EXPECT_EQ ((int) ours["dup"], 2);
}

} // namespace
