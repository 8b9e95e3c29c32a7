/*
 * Checks a panel that places voices as round pads on an elliptical ring, first as plain geometry
 * and then through a live component. The geometry tests feed fixed rectangles to free functions.
 * The fixture's tests send made-up mouse events and read the outcome from the processor, the
 * component's own fields and two callbacks. Menus go to a recorder, and the test hands the chosen
 * id back later. The same geometry aims the mouse events, so the table of literal pad positions is
 * what anchors the rest.
 */
#include "PanelTestFixture.h"

#include "../support/MenuFlattener.h"
#include "../support/Snapshot.h"

#include "ui/panels/ChamberFieldComponent.h"
#include "ui/panels/ChamberFieldGeometry.h"

namespace
{

using namespace Brasmote;
using BrasmoteTests::mouseEventAt;
using BrasmoteTests::rightButton;
namespace Geo = ChamberFieldGeometry;

// Built from the component's local bounds, so its origin is 0, 0 and its size must stay equal to
// the 589 x 309 that the fixture gives the component. If one changes alone, pad() aims at the
// wrong places.
const juce::Rectangle<float> defaultField = Geo::fieldBounds ({ 0.0f, 0.0f, 589.0f, 309.0f });

TEST (ChamberFieldGeometry, PadCentresAndRadiiByVoiceCount)
{
    // The margins are 10 px left, right and below and 28 px above: 589 - 20 = 569 and 309 - 38 =
    // 271.
    EXPECT_EQ (defaultField, juce::Rectangle<float> (10.0f, 28.0f, 569.0f, 271.0f));

    struct Case
    {
        int voices, pad;
        float x, y, radius, reach;
    };
    // Pads run clockwise from the top on an ellipse of 0.37 of the field's width by 0.33 of its
    // height, centred 4 px above the middle of the field. Pad 1 of six sits at 60 degrees: x =
    // 294.5 + 210.53 * 0.866 = 476.824 and y = 159.5 - 89.43 * 0.5 = 114.785. The reach is the
    // radius plus 8 px, and the radius shrinks in the rows with seven and nine voices.
    const Case cases[] = {
        { 1, 0, 294.5f, 70.07f, 28.0f, 36.0f }, // top centre
        { 6, 1, 476.824f, 114.785f, 28.0f, 36.0f }, // 60 degrees on
        { 6, 3, 294.5f, 248.93f, 28.0f, 36.0f },
        { 7, 2, 499.752f, 179.4f, 24.5f, 32.5f },
        { 9, 5, 222.494f, 243.537f, 22.0f, 30.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.voices << " voices, pad " << c.pad);
        const auto p = Geo::padCentre (c.pad, c.voices, defaultField);
        EXPECT_NEAR (p.x, c.x, 0.01f);
        EXPECT_NEAR (p.y, c.y, 0.01f);
        EXPECT_FLOAT_EQ (Geo::padRadius (c.voices), c.radius);
        EXPECT_FLOAT_EQ (Geo::hitRadius (c.voices), c.reach);
    }

    // The margins alone need 20 x 38 px, so both sides would come out negative here (15 - 20 and
    // 30 - 38) and must stop at 0.
    EXPECT_EQ (Geo::fieldBounds ({ 0.0f, 0.0f, 15.0f, 30.0f }), juce::Rectangle<float> (10.0f, 28.0f, 0.0f, 0.0f)) << "never negative";
}

TEST (ChamberFieldGeometry, HitTestLowerIndexWinsAndTheDiceBoxIsHalfOpen)
{
    // On a small field ten pads overlap: a point within reach of pads 0 and 1 picks 0.
    const juce::Rectangle<float> small (0.0f, 0.0f, 120.0f, 100.0f);
    const auto p0 = Geo::padCentre (0, 10, small), p1 = Geo::padCentre (1, 10, small);
    const auto between = (p0 + p1) / 2.0f;
    // The midpoint is equally far from both centres, so being within reach of pad 1 means being
    // within reach of pad 0 too. Without this overlap the next check would not prove that the
    // lower index wins.
    ASSERT_LE (between.getDistanceFrom (p1), Geo::hitRadius (10));
    EXPECT_EQ (Geo::padAt (between, 10, small), 0);
    EXPECT_EQ (Geo::padAt (between, 0, small), -1);

    // Pad 0 of six: its dice box starts at (309.9, 40.67); the right edge at 327.9 is outside,
    // and that point lies beyond the 36 px reach.
    const auto c = Geo::padCentre (0, 6, defaultField);
    // The box is 18 px square and scales its offset with the radius: 294.5 + 0.55 * 28 = 309.9 and
    // 70.07 - 1.05 * 28 = 40.67.
    const auto box = Geo::diceBox (c, 28.0f);
    EXPECT_NEAR (box.getX(), 309.9f, 0.001f);
    EXPECT_NEAR (box.getY(), 40.67f, 0.001f);
    // This point is 33.3 px right of and 20.4 px above the centre, about 39 px away, so only the
    // dice box can claim it. At the bottom edge, two lines on, the distance is about 35.2 px and
    // the circle claims the point instead.
    EXPECT_EQ (Geo::padAt ({ box.getX() + 17.9f, box.getY() + 9.0f }, 6, defaultField), 0);
    EXPECT_EQ (Geo::padAt ({ box.getRight(), box.getY() + 9.0f }, 6, defaultField), -1);
    EXPECT_EQ (Geo::padAt ({ box.getX() + 17.9f, box.getBottom() }, 6, defaultField), 0) << "within reach of the centre";
    EXPECT_EQ (Geo::padAt ({ 294.5f, 163.5f }, 6, defaultField), -1) << "the core is no pad";
}

TEST (ChamberFieldGeometry, MorphWeightsWordAndColour)
{
    struct Case
    {
        float signal, warp, ws, ww, wf;
        const char* word;
        juce::uint32 colour;
    };
    // A pair that sums above 1 is scaled down and leaves no foley: 0.7 / 1.2 = 0.583 and 0.5 / 1.2
    // = 0.417. Otherwise foley is the remainder, as in 1 - 0.2 - 0.22 = 0.58. With 0.4, 0.3 and
    // 0.3 no weight dominates, so the word is HYBRID, yet the colour is still that of the largest
    // weight.
    const Case cases[] = {
        { 0.7f, 0.5f, 0.583f, 0.417f, 0.0f, "SIGNAL", 0xff76a6f5 },
        { 0.2f, 0.22f, 0.2f, 0.22f, 0.58f, "FOLEY", 0xffdcc08e },
        { 0.1f, 0.6f, 0.1f, 0.6f, 0.3f, "WARP", 0xffa799d6 },
        { 0.4f, 0.3f, 0.4f, 0.3f, 0.3f, "HYBRID", 0xff76a6f5 },
        { -2.0f, 3.0f, 0.0f, 1.0f, 0.0f, "WARP", 0xffa799d6 }, // clamped first
    };

    for (const auto& c : cases)
    {
        const auto w = Geo::morphWeights (c.signal, c.warp);
        EXPECT_NEAR (w.signal, c.ws, 0.001f) << c.signal << ", " << c.warp;
        EXPECT_NEAR (w.warp, c.ww, 0.001f);
        EXPECT_NEAR (w.foley, c.wf, 0.001f);
        EXPECT_STREQ (Geo::coreWord (w), c.word);
        EXPECT_EQ (Geo::coreColour (w), juce::Colour (c.colour));
    }
}

// Members are destroyed in reverse order, so the field goes before the recorder and the editor it
// was added to. The callbacks only log, which lets a test count notifications apart from the state
// changes behind them.
class ChamberFieldTest : public BrasmoteTests::PanelTest
{
protected:
    ChamberFieldTest()
    {
        field.showMenu = menus.launcher();
        field.onVoiceSelected = [this] (int v)
        { selected.push_back (v); };
        field.onChanged = [this]
        { ++changes; };
        editor.addAndMakeVisible (field);
        field.setBounds (12, 100, 589, 309);
    }

    // Gives a centre in the field's own coordinates, using the voice count at the time of the
    // call.
    juce::Point<float> pad (int i) { return Geo::padCentre (i, processor->getActiveVoiceCount(), defaultField); }

    BrasmoteTests::PanelEditor editor { *processor };
    BrasmoteTests::MenuRecorder menus;
    ChamberFieldComponent field { *processor };
    std::vector<int> selected;
    int changes = 0;
};

TEST_F (ChamberFieldTest, PressSelectsAndDragMorphsWithinRange)
{
    field.mouseDown (mouseEventAt (field, pad (2)));
    EXPECT_EQ (field.selectedVoice, 2);
    EXPECT_EQ (field.dragVoice, 2);
    ASSERT_EQ (selected.size(), 1u);

    // 95 px right from material 0.28 gives 1 (clamped); 19 px up from tension 0.35 gives 0.55.
    field.mouseDrag (mouseEventAt (field, pad (2) + juce::Point<float> (95.0f, -19.0f)));
    auto v = processor->getVoiceParams (2);
    EXPECT_FLOAT_EQ (v.material, 1.0f);
    EXPECT_NEAR (v.tension, 0.55f, 1.0e-5f);
    field.mouseDrag (mouseEventAt (field, pad (2) + juce::Point<float> (-400.0f, 400.0f)));
    v = processor->getVoiceParams (2);
    EXPECT_FLOAT_EQ (v.material, 0.0f);
    EXPECT_FLOAT_EQ (v.tension, 0.0f);
    // Two drags make two changes, so the press that only selected the pad was not counted as one.
    EXPECT_EQ (changes, 2);
    field.mouseUp (mouseEventAt (field, {}));
    EXPECT_EQ (field.dragVoice, -1);

    // A press on no pad, and a drag after it, do nothing.
    field.mouseDown (mouseEventAt (field, { 294.5f, 163.5f }));
    field.mouseDrag (mouseEventAt (field, { 394.5f, 163.5f }));
    EXPECT_EQ (field.selectedVoice, 2);
    EXPECT_EQ (changes, 2);

    // The dice of the selected pad re-rolls it, without starting a drag.
    const auto before = processor->getVoiceParams (2);
    // The middle of the box is about 32 px from the pad's centre, inside the 36 px reach as well.
    // The dice must therefore be tested before the pad, or this press would start a drag.
    field.mouseDown (mouseEventAt (field, Geo::diceBox (pad (2), 28.0f).getCentre()));
    EXPECT_EQ (field.dragVoice, -1);
    EXPECT_FALSE (processor->getVoiceParams (2) == before);
    EXPECT_EQ (changes, 3);
}

TEST_F (ChamberFieldTest, VoiceMenuOfALockedVoiceAndItsResults)
{
    auto v = processor->getVoiceParams (1);
    v.locked = true;
    processor->setVoiceParams (1, v);

    field.mouseDown (mouseEventAt (field, pad (1), rightButton()));
    EXPECT_EQ (field.selectedVoice, 1);
    EXPECT_TRUE (selected.empty()) << "the right press itself tells the editor nothing";
    ASSERT_EQ (menus.shown.size(), 1u);
    EXPECT_EQ (BrasmoteTests::describeMenu (menus.shown[0].menu).joinIntoString ("|"),
        "[header] SNAP / Dry Twig|1 Randomize Sound (disabled)|2 Unlock from Mutation (ticked)|3 Audition Hit");
    EXPECT_TRUE (menus.shown[0].options.getParentComponent() == &editor);
    EXPECT_EQ (menus.shown[0].options.getTargetScreenArea().getWidth(), 1);

    // Default voice parameters are unlocked, so the randomize item is enabled and the lock item
    // offers the opposite action, without a tick.
    EXPECT_EQ (BrasmoteTests::describeMenu (ChamberFieldComponent::buildVoiceMenu ({})).joinIntoString ("|"),
        "[header] MASS / Hollow Sub|1 Randomize Sound|2 Lock from Mutation|3 Audition Hit");

    // Id 0 is what JUCE reports for a dismissed menu, and 7 is not an item of this one. Neither
    // may select the voice, while a real choice reports the selection as well as the change.
    menus.answer (0);
    menus.answer (7);
    EXPECT_TRUE (selected.empty());
    menus.answer (2);
    EXPECT_FALSE (processor->getVoiceParams (1).locked);
    EXPECT_EQ (selected, std::vector<int> { 1 });
    EXPECT_EQ (changes, 1);

    // Voice menus from states with a role outside the families use the clamped names.
    VoiceParams odd;
    odd.role = 9;
    odd.model = 40;
    EXPECT_TRUE (BrasmoteTests::describeMenu (ChamberFieldComponent::buildVoiceMenu (odd))[0].startsWith ("[header] ANOMALY / "));
}

TEST_F (ChamberFieldTest, AMenuAnswerAfterTheFieldIsGoneIsDropped)
{
    auto owned = std::make_unique<ChamberFieldComponent> (*processor);
    owned->showMenu = menus.launcher();
    editor.addAndMakeVisible (*owned);
    owned->setBounds (12, 100, 589, 309);
    owned->mouseDown (mouseEventAt (*owned, pad (0), rightButton()));
    ASSERT_EQ (menus.shown.size(), 1u);
    const auto before = processor->getVoiceParams (0);
    // The recorder still holds the menu's callback after the component is destroyed. Id 2 would
    // toggle the lock of voice 0, so unchanged parameters show that the late answer was dropped.
    owned.reset();
    menus.answer (2);
    menus.answer (0);
    EXPECT_TRUE (processor->getVoiceParams (0) == before);
}

TEST_F (ChamberFieldTest, TargetsAreThePadCirclesInEditorCoordinates)
{
    std::vector<MidiMapTargetItem> out;
    field.appendMidiTargets (editor, out);
    ASSERT_EQ (out.size(), 6u);
    // The centre (294.5, 70.07) plus the field's position (12, 100), less the radius of 28, gives
    // (278.5, 142.07), which is reported in whole pixels.
    EXPECT_EQ (out[0].bounds, juce::Rectangle<float> (279.0f, 142.0f, 56.0f, 56.0f));
    EXPECT_EQ (out[0].kind, 13);
    EXPECT_EQ (out[0].sub, 0);
    EXPECT_EQ (out[0].label, "Pad 1: MASS (Hollow Sub)");
    EXPECT_FLOAT_EQ (out[0].cornerRadius, 28.0f);
    EXPECT_TRUE (out[0].compact);
    EXPECT_EQ (out[3].label, "Pad 4: RESON (Hollow Pipe)");

    field.setVisible (false);
    out.clear();
    field.appendMidiTargets (editor, out);
    EXPECT_TRUE (out.empty());
}

TEST_F (ChamberFieldTest, PadStatesFollowTheSnapshot)
{
    // Voice 2 (MICRO, blue): quiet, then ringing, then muted.
    const auto p = pad (2).toInt();
    // This point is 18 px outside the rim of the pad, where the blob itself does not reach and
    // only a halo can change the colour.
    const auto halo = (pad (2) + juce::Point<float> (0.0f, -(28.0f + 18.0f))).toInt();
    auto render = [this] (float meter)
    {
        field.meters.voiceMeter[2] = meter;
        return BrasmoteTests::renderComponent (field);
    };

    const auto quiet = render (0.0f);
    const auto ringing = render (1.0f);
    BrasmoteTests::savePng (ringing, "chamber-field-ringing");
    EXPECT_GT (BrasmoteTests::channelDistance (quiet.getPixelAt (halo.x, halo.y), ringing.getPixelAt (halo.x, halo.y)), 12) << "halo";
    EXPECT_GT (ringing.getPixelAt (p.x, p.y).getBlue(), quiet.getPixelAt (p.x, p.y).getBlue()) << "the blob swells and brightens";

    auto v = processor->getVoiceParams (2);
    v.muted = true;
    processor->setVoiceParams (2, v);
    // The meter is still at full level, so the grey centre and missing halo come from the mute and
    // not from silence.
    const auto muted = render (1.0f);
    const auto centre = muted.getPixelAt (p.x, p.y);
    EXPECT_LE (std::abs ((int) centre.getBlue() - (int) centre.getRed()), 12) << "no coloured blob on a muted pad";
    EXPECT_LE (BrasmoteTests::channelDistance (muted.getPixelAt (halo.x, halo.y), quiet.getPixelAt (halo.x, halo.y)), 3) << "no halo";
}

} // namespace
