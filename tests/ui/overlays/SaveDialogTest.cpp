/*
 * Checks how a chosen save name gets its extension and when replacing an existing file needs a
 * question first. The first test compares names alone. The second puts one real file in a scratch
 * folder, runs the target check with recording callbacks and gives each answer by hand, so the
 * state between question and answer can be inspected.
 */
#include "ui/overlays/SaveDialog.h"
#include "support/ScratchEnvironment.h"

#include <gtest/gtest.h>

namespace
{

using Brasmote::SaveDialog::withExtension;

TEST (SaveDialog, ExtensionFixUpReplacesOnlyARealExtension)
{
    const juce::File folder ("/music/loops");
    struct Case
    {
        const char* chosen;
        const char* extension;
        const char* expected;
    };
    // A matching extension stays as typed whatever its case, so take.WAV keeps its capitals. A
    // real but different one is replaced. Anything else counts as part of the name, and the
    // extension is appended.
    const Case cases[] = {
        { "groove", ".wav", "groove.wav" },
        { "kick.mid", ".wav", "kick.wav" },
        { "take.WAV", ".wav", "take.WAV" },
        { "Jam 1.5", ".wav", "Jam 1.5.wav" },
        { "Jam 1.5", ".mid", "Jam 1.5.mid" },
        { "beat.aiff", ".mid", "beat.mid" },
        { "v2.final mix", ".wav", "v2.final mix.wav" }, // a space: no extension
        { "Song.12345", ".wav", "Song.12345.wav" }, // five characters: no extension
        { "loop.mp3", ".wav", "loop.wav" },
        { ".hidden", ".wav", ".hidden.wav" },
        { "groove.wav", ".mid", "groove.mid" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (withExtension (folder.getChildFile (c.chosen), c.extension), folder.getChildFile (c.expected)) << c.chosen << " " << c.extension;
}

TEST (SaveDialog, AFixedUpNameThatExistsIsReplacedOnlyAfterYes)
{
    const auto scratch = BrasmoteTests::makeScratchEnvironment();
    const juce::File folder (scratch);
    const auto existing = folder.getChildFile ("groove.wav");
    ASSERT_TRUE (existing.replaceWithText ("keep"));

    juce::Array<juce::File> asked;
    // Storing the reply instead of calling it keeps the question open until the test answers.
    std::function<void (bool)> answer;
    auto ask = [&] (const juce::File& f, std::function<void (bool)> a)
    {
        asked.add (f);
        answer = std::move (a);
    };

    juce::Array<juce::File> proceeded;
    int declined = 0;
    auto run = [&] (const juce::File& chosen)
    {
        Brasmote::SaveDialog::confirmTarget (
            chosen, ".wav", ask, [&] (const juce::File& f)
            { proceeded.add (f); },
            [&]
            { ++declined; });
    };

    run (folder.getChildFile ("groove")); // the fix-up names the existing file
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0], existing);
    EXPECT_TRUE (proceeded.isEmpty()) << "nothing is written before the answer";
    answer (false);
    EXPECT_EQ (declined, 1);
    EXPECT_TRUE (proceeded.isEmpty());

    run (folder.getChildFile ("groove"));
    answer (true);
    EXPECT_EQ (proceeded, juce::Array<juce::File> ({ existing }));

    // The dialog itself warned about a name chosen as it is, and a new name needs no question.
    run (existing);
    run (folder.getChildFile ("fresh"));
    // Still the two questions from the groove runs; the last two went straight to proceeded.
    EXPECT_EQ (asked.size(), 2);
    EXPECT_EQ (proceeded.getLast(), folder.getChildFile ("fresh.wav"));
    BrasmoteTests::removeScratchEnvironment (scratch);
}

} // namespace
