/*
 * Exercises what the standalone does around its settings file, MIDI inputs, audio device and
 * relaunch. The settings tests work on a real file below a scratch root and read it back from
 * disk, so a change made only in memory does not pass. MIDI inputs and quitting are reached
 * through callbacks, which lets plain sets and counters stand in for devices and a running
 * application.
 */
#include "standalone/StandaloneActions.h"
#include "support/ScratchEnvironment.h"
#include "ui/editor/StandaloneHooks.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using namespace Brasmote;

class StandaloneActionsTest : public ::testing::Test
{
protected:
    void SetUp() override { root = BrasmoteTests::makeScratchEnvironment(); }
    void TearDown() override { BrasmoteTests::removeScratchEnvironment (root); }

    std::string root;
};

TEST_F (StandaloneActionsTest, SettingsFileSitsBesideTheUserPresets)
{
    const auto file = StandaloneActions::settingsFileOptions().getDefaultFile();
    EXPECT_EQ (file.getFullPathName(), juce::String (root) + "/.config/Xelto/Brasmote/Brasmote.settings");
}

TEST_F (StandaloneActionsTest, StoredProcessorStateIsRemovedAndNotFoundAgain)
{
    const auto options = StandaloneActions::settingsFileOptions();
    {
        // Closed at the end of this block, so the file is complete before it is opened a second
        // time.
        juce::PropertiesFile seeded (options);
        seeded.setValue (StandaloneActions::storedProcessorStateKey, "c3RhdGU=");
        seeded.setValue ("windowX", 40);
        ASSERT_TRUE (seeded.saveIfNeeded());
    }

    auto settings = StandaloneActions::openSettingsFile();
    EXPECT_TRUE (StandaloneActions::removeStoredProcessorState (*settings));
    // The result tells whether the key was there, so the second call on the same settings returns
    // false.
    EXPECT_FALSE (StandaloneActions::removeStoredProcessorState (*settings));
    // What the framework's holder reads back: no second copy of the file answers for the key.
    EXPECT_TRUE (settings->getValue (StandaloneActions::storedProcessorStateKey).isEmpty());
    EXPECT_EQ (settings->getIntValue ("windowX"), 40);

    // Read while the settings are still open and without a save in this test: the removal has to
    // write the file itself.
    const auto onDisk = options.getDefaultFile().loadFileAsString();
    EXPECT_FALSE (onDisk.contains (StandaloneActions::storedProcessorStateKey));
    EXPECT_TRUE (onDisk.contains ("windowX"));
}

TEST_F (StandaloneActionsTest, SettingsFileThatIsNotAPropertiesFileGivesDefaults)
{
    const auto file = StandaloneActions::settingsFileOptions().getDefaultFile();
    // An empty file, plain text and XML cut off in the middle of a tag each load as no values at
    // all, so there is no key to remove.
    for (const juce::String contents : { "", "not xml at all", "<PROPERTIES><VALUE name=" })
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (contents));
        juce::PropertiesFile settings (StandaloneActions::settingsFileOptions());
        EXPECT_FALSE (StandaloneActions::removeStoredProcessorState (settings)) << contents;
        EXPECT_EQ (settings.getAllProperties().size(), 0) << contents;
    }
}

TEST_F (StandaloneActionsTest, MidiInputsAreEnabledOnlyWhenNoneIs)
{
    juce::Array<juce::MidiDeviceInfo> inputs;
    inputs.add ({ "Keys", "in-1" });
    inputs.add ({ "Pads", "in-2" });

    struct Case
    {
        std::set<juce::String> enabledBefore;
        std::set<juce::String> enabledAfter;
    };
    // One enabled input is enough to leave the rest alone: with only in-2 on, in-1 stays off. The
    // callbacks get the identifier (in-1), not the name shown to the user (Keys).
    const Case cases[] = {
        { {}, { "in-1", "in-2" } },
        { { "in-2" }, { "in-2" } },
        { { "in-1", "in-2" }, { "in-1", "in-2" } },
    };

    for (const auto& c : cases)
    {
        // A copy, because the enabling callback inserts into it while the table stays constant.
        auto enabled = c.enabledBefore;
        StandaloneActions::enableMidiInputsIfNoneEnabled (
            inputs,
            [&] (const juce::String& id)
            { return enabled.count (id) > 0; },
            [&] (const juce::String& id)
            { enabled.insert (id); });
        EXPECT_EQ (enabled, c.enabledAfter);
    }

    // No inputs at all (as on a machine without MIDI): nothing to do, nothing fails.
    int enables = 0;
    StandaloneActions::enableMidiInputsIfNoneEnabled (
        {}, [] (const juce::String&)
        { return false; },
        [&] (const juce::String&)
        { ++enables; });
    EXPECT_EQ (enables, 0);
}

TEST_F (StandaloneActionsTest, AudioResetOnAManagerWithoutADeviceKeepsItsSetup)
{
    // Never initialised, so it has no current device; the reset must neither open one nor alter
    // the stored setup.
    juce::AudioDeviceManager manager;
    const auto before = manager.getAudioDeviceSetup();
    StandaloneActions::resetAudioDevice (manager);
    EXPECT_EQ (manager.getCurrentAudioDevice(), nullptr);
    EXPECT_TRUE (manager.getAudioDeviceSetup() == before);
}

TEST_F (StandaloneActionsTest, RelaunchSavesTheSettingsAndQuitsOnce)
{
    auto settings = StandaloneActions::openSettingsFile();
    // Changed in memory only; the file is read below while this object still exists, so a save
    // from its destructor cannot account for the value found there.
    settings->setValue ("audioDeviceState", "kept");

    int quits = 0;
    StandaloneActions::saveAndQuit (*settings, [&]
        { ++quits; });

    EXPECT_EQ (quits, 1);
    EXPECT_TRUE (StandaloneActions::settingsFileOptions().getDefaultFile().loadFileAsString().contains ("kept"));
}

TEST_F (StandaloneActionsTest, PluginBuildsLeaveTheHooksEmpty)
{
    // An empty hook converts to false. The hooks are shared by the whole process, so a test that
    // set one and did not clear it would make this fail.
    EXPECT_FALSE (standaloneAudioSettingsHook);
    EXPECT_FALSE (standaloneResetAudioHook);
    EXPECT_FALSE (standaloneRelaunchHook);
}

} // namespace
