/*
 * Feeds malformed or oversized state blobs to one processor and requires its engine state to stay
 * equal, then loads a valid blob made by a second processor to show that the refusals left the
 * first one usable.
 */
#include "persistence/StateFormat.h"
#include "processor/BrasmoteAudioProcessor.h"
#include "support/BinaryXmlBlob.h"

#include <gtest/gtest.h>

using namespace Brasmote;

namespace
{
// Joins the given number of copies; zero or less gives an empty string.
std::string repeated (const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}
} // namespace

TEST (HostileState, RefusedBlobsChangeNothingAndAGoodOneStillLoads)
{
    BrasmoteAudioProcessor source, target;
    auto g = source.getGlobalParams();
    // 97 differs from the default tempo of 122, so a successful load is visible at the end.
    g.bpm = 97.0f;
    source.setGlobalParams (g);
    juce::MemoryBlock good;
    source.getStateInformation (good);

    const auto before = target.getEngineState();
    const std::vector<std::pair<const char*, juce::MemoryBlock>> hostile {
        { "plain nesting 30,000 deep", BrasmoteTests::binaryXmlBlob (repeated ("<BrasmoteStateV2>", 30000)) },
        // A quote in a tag name: a lexical scan saw one string, the framework's parser 30,000 children.
        { "a quote walked around", BrasmoteTests::binaryXmlBlob ("<BrasmoteStateV2><x'>" + repeated ("<a>", 30000) + "'/></BrasmoteStateV2>") },
        { "an entity declared", BrasmoteTests::binaryXmlBlob ("<!DOCTYPE BrasmoteStateV2 [<!ENTITY b \"60\">]><BrasmoteStateV2 bpm=\"&b;\"/>") },
        { "above the size limit", BrasmoteTests::binaryXmlBlob ("<BrasmoteStateV2 bpm=\"60\" pad=\"" + std::string (StateFormat::maxDocumentBytes, 'x') + "\"/>") },
    };
    for (const auto& [name, blob] : hostile)
    {
        target.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_TRUE (target.getEngineState() == before) << name;
    }

    target.setStateInformation (good.getData(), (int) good.getSize());
    EXPECT_FLOAT_EQ (target.getGlobalParams().bpm, 97.0f);
}
