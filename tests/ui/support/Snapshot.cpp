/*
 * Draws components and painters into images, compares them pixel by pixel at chosen points, and
 * turns any mismatch into a gtest failure that leaves pictures behind. imagesMatchAt reads its
 * expected colours from a reference image and hands them to pixelsMatch, which judges each one by
 * channelDistance. The comparisons write files only on a mismatch, through savePng into
 * artefactDirectory.
 */
#include "Snapshot.h"

#include <cstdlib>

namespace BrasmoteTests
{

juce::File artefactDirectory()
{
#ifdef BRASMOTE_TEST_ARTEFACT_DIR
    juce::File dir (BRASMOTE_TEST_ARTEFACT_DIR);
#else
    juce::File dir (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("artefacts"));
#endif
    dir.createDirectory();
    return dir;
}

juce::File savePng (const juce::Image& image, const juce::String& name)
{
    auto file = artefactDirectory().getChildFile (juce::File::createLegalFileName (name) + ".png");
    // A JUCE output stream opens an existing file at its end, so without this delete a second run
    // would append its PNG after the old one.
    file.deleteFile();

    if (auto stream = file.createOutputStream())
    {
        juce::PNGImageFormat png;
        png.writeImageToStream (image, *stream);
    }

    return file;
}

juce::Image renderComponent (juce::Component& component, float scale)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

juce::Image renderPainter (int width, int height, const std::function<void (juce::Graphics&)>& paint, juce::Colour background, float scale)
{
    // Sizes are logical: 100 wide at scale 1.5 gives 150 pixels. The floor of 1 keeps the image
    // valid when a size rounds to 0.
    juce::Image image (juce::Image::ARGB,
        juce::jmax (1, juce::roundToInt ((float) width * scale)),
        juce::jmax (1, juce::roundToInt ((float) height * scale)),
        true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    paint (g);
    return image;
}

int channelDistance (juce::Colour a, juce::Colour b)
{
    // The largest difference counts, not the sum: red 10 against 14 and green 200 against 198 give
    // 4, which fails the default tolerance of 3.
    return juce::jmax (std::abs ((int) a.getAlpha() - (int) b.getAlpha()),
        std::abs ((int) a.getRed() - (int) b.getRed()),
        std::abs ((int) a.getGreen() - (int) b.getGreen()),
        std::abs ((int) a.getBlue() - (int) b.getBlue()));
}

::testing::AssertionResult pixelsMatch (const juce::Image& image, const std::vector<NamedPixel>& pixels, const juce::String& snapshotName, int tolerance)
{
    juce::String failures;

    for (const auto& p : pixels)
    {
        // Points are image pixels, so on a picture rendered at scale 2 logical positions must be
        // doubled. Outside the image JUCE returns transparent black.
        const auto actual = image.getPixelAt (p.at.x, p.at.y);

        if (channelDistance (actual, p.expected) > tolerance)
            failures << "\n  " << p.name << " at (" << p.at.x << ", " << p.at.y << "): got " << actual.toDisplayString (true)
                     << ", expected " << p.expected.toDisplayString (true);
    }

    if (failures.isEmpty())
        return ::testing::AssertionSuccess();

    const auto file = savePng (image, snapshotName);
    return ::testing::AssertionFailure() << "pixels differ by more than " << tolerance << " per channel:" << failures
                                         << "\n  picture: " << file.getFullPathName();
}

::testing::AssertionResult imagesMatchAt (const juce::Image& actual, const juce::Image& reference, const std::vector<juce::Point<int>>& points, const juce::String& snapshotName, int tolerance)
{
    std::vector<NamedPixel> expected;

    for (auto p : points)
        expected.push_back ({ "point", p, reference.getPixelAt (p.x, p.y) });

    auto result = pixelsMatch (actual, expected, snapshotName, tolerance);

    // The actual picture was already saved by pixelsMatch; the suffix keeps the reference from
    // overwriting it.
    if (! result)
        savePng (reference, snapshotName + "-reference");

    return result;
}

} // namespace BrasmoteTests
