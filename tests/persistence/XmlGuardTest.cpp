/*
 * Tests a check that decides from the raw text alone whether XML may go on to the parser, and then
 * that loading a processor state refuses the same kind of text. The first test passes a table of
 * texts, some built with nested, to isAcceptable. The second wraps such texts as binary state
 * blobs, gives them to a processor, compares its engine state with a copy taken before, and then
 * loads a good blob into that same processor.
 */
#include "persistence/XmlGuard.h"
#include "processor/BrasmoteAudioProcessor.h"
#include "support/BinaryXmlBlob.h"

#include <gtest/gtest.h>

using namespace Brasmote;

namespace
{
// Returns depth elements, each inside the one before, so nested (maxDepth) sits exactly on the
// limit. A depth of 0 gives an empty text.
std::string nested (int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a x=\"1\">";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}
} // namespace

TEST (XmlGuard, RefusesDeepNestingDocumentTypesAndHugeTextsWithoutParsing)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool accepted;
    };
    const std::vector<Case> cases {
        { "the depth limit itself", nested (XmlGuard::maxDepth), true },
        { "one level deeper", nested (XmlGuard::maxDepth + 1), false },
        { "30,000 levels", nested (30000), false },
        { "many siblings are flat", "<r>" + nested (1) + std::string (20000, ' ') + "<b/><b/><b/></r>", true },
        { "markup inside comments, character data and quotes does not nest",
            "<?xml version=\"1.0\"?><!-- <a><a> --><r t=\"<a>\" u='>'><![CDATA[<a><a><a>]]></r>",
            true },
        { "a quote that never closes", "<r t=\"<a>", false },
        { "more closing than opening tags", "<r></r></r><a><a>", false },
        { "a document type", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", false },
        { "an unterminated comment", "<r><!-- ", false },
        { "larger than the size limit", "<r t=\"" + std::string (XmlGuard::maxBytes, 'x') + "\"/>", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XmlGuard::isAcceptable (c.text.data(), c.text.size()), c.accepted) << c.name;
}

TEST (XmlGuard, AHostileBlobChangesNothingAndAGoodOneStillLoads)
{
    BrasmoteAudioProcessor source, target;
    auto g = source.getGlobalParams();
    g.bpm = 97.0f;
    source.setGlobalParams (g);
    juce::MemoryBlock good;
    source.getStateInformation (good);

    // A refused blob must leave the whole state as it was, so this one copy serves for every blob
    // in the loop.
    const auto before = target.getEngineState();
    const std::vector<juce::MemoryBlock> hostile {
        BrasmoteTests::binaryXmlBlob (nested (30000)), // about 300 KB that would overflow the parser's stack
        BrasmoteTests::binaryXmlBlob ("<BrasmoteStateV2 bpm=\"60\" pad=\"" + std::string (XmlGuard::maxBytes, 'x') + "\"/>"),
    };
    for (const auto& blob : hostile)
    {
        target.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_TRUE (target.getEngineState() == before);
    }

    target.setStateInformation (good.getData(), (int) good.getSize());
    EXPECT_FLOAT_EQ (target.getGlobalParams().bpm, 97.0f);
}
