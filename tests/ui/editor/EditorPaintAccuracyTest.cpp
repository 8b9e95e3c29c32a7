// The editor's look, whole: both pages and every overlay at the smallest, default and largest
// size with one fixed meter snapshot. Cached layers kept through resizes, page switches and
// moving meters must give the pictures a fresh editor paints. With BRASMOTE_EDITOR_REFERENCE_DIR
// set, each render is also written there when the folder has none of that name yet and compared
// with it otherwise, so the renders of one build can be checked against those of another (before
// and after a paint change).

#include "../support/EditorFixture.h"
#include "../support/Snapshot.h"

#include <cstdlib>
#include <functional>
#include <tuple>

namespace
{
using namespace BrasmoteTests;

/** The meters of a busy moment: voices ringing at different levels, a bank playing, LFOs off centre. */
Brasmote::UiMeterSnapshot fixedMeters()
{
    Brasmote::UiMeterSnapshot s;
    for (int i = 0; i < Brasmote::numVoices; ++i)
    {
        s.voiceMeter[(size_t) i] = 0.1f * (float) ((i * 7) % 10);
        s.hitVelocity[(size_t) i] = 0.5f + 0.05f * (float) i;
        s.hitMaterial[(size_t) i] = 0.08f * (float) i;
        s.laneStep[(size_t) i] = (i * 3) % 16;
    }
    s.playingBank = 2;
    s.masterPeakL = 0.93f;
    s.masterPeakR = 0.7f;
    s.cutoff = 0.4f;
    s.morph = 0.3f;
    s.signal = 0.6f;
    s.warp = 0.45f;
    s.tightness = 0.35f;
    s.lfoA = 0.6f;
    s.lfoB = -0.4f;
    return s;
}

struct Scene
{
    const char* name;
    int page;
    std::function<void (Brasmote::BrasmoteAudioProcessorEditor&)> open;
};

const std::vector<Scene>& scenes()
{
    using Editor = Brasmote::BrasmoteAudioProcessorEditor;
    static const std::vector<Scene> all {
        { "kit", 0, [] (Editor&) {} },
        { "master", 1, [] (Editor&) {} },
        { "kit-midimap", 0, [] (Editor& e)
            { e.setMidiMapMode (true); } },
        { "master-midimap", 1, [] (Editor& e)
            { e.setMidiMapMode (true); } },
        { "presets", 0, [] (Editor& e)
            { e.togglePresetBrowser(); } },
        { "export", 0, [] (Editor& e)
            { e.toggleExportPopover(); } },
        { "knoblfo", 0, [] (Editor& e)
            { e.openKnobLfoPopover (10, "Pitch", *e.voiceKnobs[2]); } },
        { "about", 1, [] (Editor& e)
            { e.aboutOverlay.setBounds (e.getLocalBounds()); e.aboutOverlay.showPage (0); } },
        { "update", 0, [] (Editor& e)
            {
                e.updateOverlay.openAndCheck();
                e.updateOverlay.handleCheckResult ({ true, true, "9.9.9", 99, "Notes.", {} });
            } },
    };
    return all;
}

struct Difference
{
    int maxChannel = 0;
    int pixels = 0;
    int total = 0;
};

Difference compare (const juce::Image& a, const juce::Image& b)
{
    Difference d;
    d.total = a.getWidth() * a.getHeight();
    if (a.getBounds() != b.getBounds())
        return { 255, d.total, d.total };
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const int c = channelDistance (da.getPixelColour (x, y), db.getPixelColour (x, y));
            if (c > 0)
            {
                ++d.pixels;
                d.maxChannel = juce::jmax (d.maxChannel, c);
            }
        }
    return d;
}

/** Identical, or off by one level in at most 0.1 % of the pixels (a cache changing only rounding). */
::testing::AssertionResult looksTheSame (const juce::Image& actual, const juce::Image& reference, const juce::String& name)
{
    const auto d = compare (actual, reference);
    if (d.pixels == 0 || (d.maxChannel <= 1 && d.pixels * 1000 <= d.total))
        return ::testing::AssertionSuccess();
    savePng (actual, name + "-actual");
    savePng (reference, name + "-reference");
    return ::testing::AssertionFailure() << name << ": " << d.pixels << " of " << d.total << " pixels differ, by up to " << d.maxChannel
                                         << " (pictures in " << artefactDirectory().getFullPathName() << ")";
}

class EditorPaintAccuracyTest : public EditorTest
{
protected:
    juce::Image render (const Scene& scene, int width, int height)
    {
        ed().setSize (width, height);
        ed().setViewPage (scene.page);
        tickWith (fixedMeters());
        scene.open (ed());
        tickWith (fixedMeters());
        return renderComponent (ed());
    }
};

TEST_F (EditorPaintAccuracyTest, LayersKeptThroughResizesPagesAndMetersPaintAsFreshOnes)
{
    for (const auto& scene : { scenes()[0], scenes()[1], scenes()[3] })
        for (auto [w, h] : { std::pair { 1160, 740 }, std::pair { 1600, 1040 } })
        {
            editor.reset (dynamic_cast<Brasmote::BrasmoteAudioProcessorEditor*> (processor->createEditor()));
            const auto fresh = render (scene, w, h);

            // Another editor lives through other sizes, both pages and other meters first.
            editor.reset (dynamic_cast<Brasmote::BrasmoteAudioProcessorEditor*> (processor->createEditor()));
            for (auto [ow, oh, page] : { std::tuple { 1240, 800, 1 }, std::tuple { 1600, 1040, 0 }, std::tuple { 1160, 740, 1 } })
            {
                ed().setSize (ow, oh);
                ed().setViewPage (page);
                Brasmote::UiMeterSnapshot other;
                other.playingBank = 1;
                other.laneStep.fill (5);
                other.voiceMeter.fill (0.5f);
                tickWith (other);
                renderComponent (ed());
            }
            const auto name = juce::String ("kept-") + scene.name + "-" + juce::String (w) + "x" + juce::String (h);
            EXPECT_TRUE (looksTheSame (render (scene, w, h), fresh, name));
        }
}

TEST_F (EditorPaintAccuracyTest, EveryPageAndOverlayAtEverySizeLooksAsTheReference)
{
    const char* folder = std::getenv ("BRASMOTE_EDITOR_REFERENCE_DIR");
    if (folder == nullptr || *folder == 0)
        GTEST_SKIP() << "set BRASMOTE_EDITOR_REFERENCE_DIR to a folder of renders to compare with";
    const juce::File references (folder);
    references.createDirectory();

    for (const auto& scene : scenes())
        for (auto [w, h] : { std::pair { 1160, 740 }, std::pair { 1240, 800 }, std::pair { 1600, 1040 } })
        {
            editor.reset (dynamic_cast<Brasmote::BrasmoteAudioProcessorEditor*> (processor->createEditor()));
            const auto name = juce::String (scene.name) + "-" + juce::String (w) + "x" + juce::String (h);
            const auto picture = render (scene, w, h);
            const auto file = references.getChildFile (name + ".png");
            if (! file.existsAsFile())
            {
                juce::FileOutputStream out (file);
                ASSERT_TRUE (out.openedOk());
                juce::PNGImageFormat().writeImageToStream (picture, out);
                continue;
            }
            EXPECT_TRUE (looksTheSame (picture, juce::ImageFileFormat::loadFrom (file).convertedToFormat (juce::Image::ARGB), name));
        }
}

} // namespace
