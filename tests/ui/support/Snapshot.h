#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace BrasmoteTests
{

/** Where tests leave pictures: the build's artefacts folder (kept by CI), else TMPDIR. */
juce::File artefactDirectory();

/** Writes the image as <name>.png into the artefacts folder and returns the file. */
juce::File savePng (const juce::Image& image, const juce::String& name);

/** The component painted by JUCE's software renderer at the given scale. */
juce::Image renderComponent (juce::Component& component, float scale = 1.0f);

/** A painter run on a fresh w x h (logical) ARGB picture over a background colour. */
juce::Image renderPainter (int width, int height, const std::function<void (juce::Graphics&)>& paint, juce::Colour background = juce::Colours::transparentBlack, float scale = 1.0f);

/** The largest difference of the four channels (unpremultiplied). */
int channelDistance (juce::Colour a, juce::Colour b);

/** A pixel the tests name, with the colour it should have. */
struct NamedPixel
{
    juce::String name;
    juce::Point<int> at;
    juce::Colour expected;
};

/** Every named pixel within 'tolerance' per channel (3 unless told); on a mismatch the picture is
    saved as a PNG named after the snapshot and its path is reported. */
::testing::AssertionResult pixelsMatch (const juce::Image& image, const std::vector<NamedPixel>& pixels, const juce::String& snapshotName, int tolerance = 3);

/** Whether two pictures agree within 'tolerance' per channel at the given points. */
::testing::AssertionResult imagesMatchAt (const juce::Image& actual, const juce::Image& reference, const std::vector<juce::Point<int>>& points, const juce::String& snapshotName, int tolerance = 3);

} // namespace BrasmoteTests
