// Both panels in typical states on their editor cards, saved as PNG artefacts for looking at,
// with a few pixel checks of what a user must see.

#include "PanelTestFixture.h"

#include "../support/Snapshot.h"

#include "ui/panels/ChamberFieldComponent.h"
#include "ui/panels/ChamberFieldGeometry.h"
#include "ui/panels/StepMatrixComponent.h"
#include "ui/panels/StepMatrixGeometry.h"
#include "ui/theme/DrawingHelpers.h"
#include "ui/theme/Palette.h"

namespace
{

using namespace Brasmote;
namespace Geo = StepMatrixGeometry;

/** The window background and the page's card behind one panel, as the editor paints them. */
class CardBackdrop : public juce::Component
{
public:
    explicit CardBackdrop (juce::Component& panel)
    {
        addAndMakeVisible (panel);
        setSize (panel.getWidth() + 24, panel.getHeight() + 24);
        panel.setTopLeftPosition (12, 12);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (Theme::bgWindow);
        Theme::drawPanelCard (g, getLocalBounds().reduced (12).toFloat(), 13.0f, true, false, Theme::accentBlueDeep);
    }
};

class PanelSnapshotTest : public BrasmoteTests::PanelTest
{
protected:
    /** A groove with every step level, ratchets, short lanes and a muted, a soloed and a locked voice. */
    void writeGroove()
    {
        processor->editModel (BrasmoteAudioProcessor::editPlain, [] (EngineState& m, Locks&)
            {
            for (int v = 0; v < 6; ++v)
            {
                auto& lane = m.banks[0].lanes[(size_t) v];
                lane.length = v == 2 ? 12 : v == 4 ? 7 : 16;
                for (int k = 0; k < numSteps; ++k)
                    lane.steps[(size_t) k].level = (std::uint8_t) ((k * (v + 1) + v) % 5 == 0 ? 3 : (k + v) % 3);
                lane.steps[2].ratchet = 3;
                lane.steps[6].ratchet = 4;
                m.voices[(size_t) v].model = v;
                m.voices[(size_t) v].fxSend = 0.15f * (float) v;
            }
            m.voices[1].muted = true;
            m.voices[3].soloed = true;
            m.voices[4].locked = true;
            // Values older states may carry: they draw through the fallbacks (ghost bar, four dots, blue accent).
            m.banks[0].lanes[5].steps[9] = { 7, 9, 1.0f, 0.0f };
            m.voices[5].role = 9;
            m.voices[5].model = 40; });
    }
};

TEST_F (PanelSnapshotTest, StepMatrixAtTheDefaultSize)
{
    writeGroove();
    StepMatrixComponent matrix (*processor);
    matrix.setBounds (0, 0, 1216, 369);
    processor->setPlaying (true);
    matrix.meters.sequencerRan = 1;
    matrix.meters.playingBank = 0;
    for (int v = 0; v < numVoices; ++v)
        matrix.meters.laneStep[(size_t) v] = (5 + v) % (v == 4 ? 7 : 12);
    matrix.meters.voiceMeter[3] = 0.8f;
    matrix.selectedVoice = 2;
    matrix.grid.hoverZone = 2;
    matrix.grid.hoverRow = 5;
    CardBackdrop card (matrix);

    const auto image = BrasmoteTests::renderComponent (card, 1.0f);
    BrasmoteTests::savePng (image, "step-matrix");
    BrasmoteTests::savePng (BrasmoteTests::renderComponent (card, 2.0f), "step-matrix@2x");

    // Grid points, moved onto the card: the grid sits at (12 + 10, 12 + 45).
    auto px = [&] (float x, float y)
    { return image.getPixelAt (22 + (int) x, 57 + (int) y); };
    const float s = Geo::stepWidth (1196);
    const auto row0 = Geo::row (0, 52.0f);

    // Voice 0's step 0 is an accent bar in the MASS sand; a step beyond a 7-step lane is a dark cell.
    const auto bar = px (Geo::stepsLeft + 0.5f * s, row0.top + row0.labelHeight - 8.0f);
    EXPECT_GT ((int) bar.getRed(), 150) << "accent bar";
    const auto row4 = Geo::row (4, 52.0f);
    const auto beyond = px (Geo::stepsLeft + 10.5f * s, row4.top + 8.0f);
    EXPECT_LE (BrasmoteTests::channelDistance (beyond, juce::Colour (0xff0d0e12)), 6) << "cell beyond the lane";

    // An out-of-range level draws as a ghost bar (a third of the cell) in the fallback blue.
    const auto row5 = Geo::row (5, 52.0f);
    const auto ghost = px (Geo::stepsLeft + 9.5f * s, row5.top + row5.labelHeight - 6.0f);
    const auto aboveGhost = px (Geo::stepsLeft + 9.5f * s, row5.top + 12.0f);
    EXPECT_GT ((int) ghost.getBlue(), (int) ghost.getRed() + 30);
    EXPECT_LT ((int) aboveGhost.getBlue(), 60);

    // The playing bank's dot is lit under bank A, not under B.
    EXPECT_GT (image.getPixelAt (12 + 26, 12 + 8 + 28 + 4).getBlue(), 180);
    EXPECT_LT (image.getPixelAt (12 + 62, 12 + 8 + 28 + 4).getBlue(), 80);
}

TEST_F (PanelSnapshotTest, ChamberFieldAtTheDefaultSize)
{
    writeGroove();
    ChamberFieldComponent field (*processor);
    field.setBounds (0, 0, 589, 309);
    field.selectedVoice = 0;
    field.hoveredVoice = 3;
    field.meters.voiceMeter[0] = 0.9f;
    field.meters.voiceMeter[5] = 0.4f;
    field.meters.signal = 0.7f;
    field.meters.warp = 0.5f;
    CardBackdrop card (field);

    const auto image = BrasmoteTests::renderComponent (card, 1.0f);
    BrasmoteTests::savePng (image, "chamber-field");
    BrasmoteTests::savePng (BrasmoteTests::renderComponent (card, 2.0f), "chamber-field@2x");

    // Pad centres, moved onto the card (the field sits at 12, 12).
    const auto area = ChamberFieldGeometry::fieldBounds (field.getLocalBounds().toFloat());
    auto padPixel = [&] (int voice)
    {
        const auto c = ChamberFieldGeometry::padCentre (voice, 6, area);
        return image.getPixelAt (12 + (int) c.x, 12 + (int) c.y);
    };
    // The selected, sounding MASS pad glows sand; the muted pad beside it stays dark.
    const auto mass = padPixel (0);
    EXPECT_GT ((int) mass.getRed(), 80) << "selected pad";
    EXPECT_GT ((int) mass.getRed(), (int) mass.getBlue() + 20) << "in the MASS sand";
    EXPECT_GT (mass.getBrightness(), padPixel (1).getBrightness() + 0.25f) << "the muted pad is dimmed";
}

} // namespace
