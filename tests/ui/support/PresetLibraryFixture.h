#pragma once

#include "GuiTestFixture.h"

#include "persistence/DataFolders.h"
#include "processor/BrasmoteAudioProcessor.h"

#include <memory>

namespace BrasmoteTests
{

/** A real processor over an empty preset library in the scratch HOME, with three user presets
    saved through it and the first factory preset loaded. */
class PresetLibraryTest : public GuiTest
{
protected:
    static inline const juce::StringArray userNames { "Alpha", "Bravo", "Charlie" };

    PresetLibraryTest()
    {
        Brasmote::DataFolders::getUserPresetFolder().deleteRecursively();
        Brasmote::DataFolders::getDataFolder().getChildFile ("favorites.txt").deleteFile();
        processor = std::make_unique<Brasmote::BrasmoteAudioProcessor>();
        for (const auto& name : userNames)
            EXPECT_TRUE (processor->saveUserPreset (name));
        processor->loadFactoryPreset (0, false);
    }

    juce::File favouritesFile() const { return Brasmote::DataFolders::getDataFolder().getChildFile ("favorites.txt"); }

    std::unique_ptr<Brasmote::BrasmoteAudioProcessor> processor;
};

} // namespace BrasmoteTests
