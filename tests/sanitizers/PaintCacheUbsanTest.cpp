// Built with UndefinedBehaviorSanitizer over JUCE's own code too (tests/CMakeLists.txt), so a null
// pointer that our calls hand to memcpy or memcmp inside the framework stops the test.

#include "ui/panels/PaintCache.h"

#include <gtest/gtest.h>

TEST (PaintCacheUnderUbsan, EmptyKeysAreComparedAndKeptWithoutANullPointer)
{
    juce::Image canvas (juce::Image::ARGB, 40, 30, true);
    juce::Graphics g (canvas);
    Brasmote::PaintCache cache;
    int paints = 0;
    const auto paint = [&paints] (juce::Graphics& pg)
    {
        ++paints;
        pg.fillAll (juce::Colours::red);
    };

    const juce::MemoryBlock empty;
    const juce::MemoryBlock key ("k", 1);
    for (const auto* k : { &empty, &empty, &key, &key, &empty })
        cache.draw (g, { 0, 0, 40, 30 }, *k, paint);

    EXPECT_EQ (paints, 3) << "each change of key paints once, a repeat draws the picture kept";
    EXPECT_EQ (canvas.getPixelAt (5, 5), juce::Colours::red);
}
