/*
 * Tests a triangular pad that turns a mouse position into a three-way mix, and the slim bar that
 * sets the radius of an orbit around it. The processor holds the signal and warp shares, and foley
 * is whatever they leave. Presses and drags write those shares, while meter snapshots feed the
 * moving point and its trail. Both components also edit the same stored radius, but the pad
 * reports that through a callback of its own, apart from the one for the mix.
 */
#include "PanelTestSupport.h"

#include "../support/RepaintCounter.h"
#include "../support/Snapshot.h"

#include "ui/panels/MorphGeometry.h"
#include "ui/panels/MorphTrianglePad.h"
#include "ui/panels/OrbitRadiusBar.h"
#include "ui/theme/Palette.h"

namespace
{

using namespace Brasmote;
using BrasmoteTests::mouseEventAt;

class MorphPadTest : public BrasmoteTests::PanelTest
{
protected:
    // With this size the poles lie at (24, 24), (276, 24) and (150, 178), which are the literal
    // press positions used below.
    MorphPadTest() { pad.setBounds (0, 0, 300, 200); }

    void press (juce::Point<float> at) { pad.mouseDown (mouseEventAt (pad, at)); }

    // Fills only the two values that place the moving point; the other meters keep their defaults.
    UiMeterSnapshot movingTo (float signal, float warp)
    {
        UiMeterSnapshot s;
        s.signal = signal;
        s.warp = warp;
        return s;
    }

    MorphTrianglePad pad { *processor };
};

TEST_F (MorphPadTest, PressesOnThePolesAndOutsideTheTriangle)
{
    int changes = 0;
    pad.onChange = [&]
    { ++changes; };

    struct Case
    {
        juce::Point<float> at;
        float signal, warp;
    };
    const Case poles[] = {
        { { 276.0f, 24.0f }, 1.0f, 0.0f }, // SIGNAL
        { { 24.0f, 24.0f }, 0.0f, 0.0f }, // FOLEY
        { { 150.0f, 178.0f }, 0.0f, 1.0f }, // WARP
    };
    for (const auto& c : poles)
    {
        press (c.at);
        const auto g = processor->getGlobalParams();
        EXPECT_NEAR (g.globalSignal, c.signal, 1e-5f) << c.at.toString();
        EXPECT_NEAR (g.globalAlien, c.warp, 1e-5f) << c.at.toString();
    }
    EXPECT_EQ (changes, 3);

    // 20 px above the top edge at x 87: the barycentric weights are F 0.8149, S 0.3149 and
    // W -0.1299; WARP counts as 0 and SIGNAL and FOLEY share the rest in proportion.
    pad.mouseDrag (mouseEventAt (pad, { 87.0f, 4.0f }));
    const auto g = processor->getGlobalParams();
    EXPECT_FLOAT_EQ (g.globalAlien, 0.0f);
    EXPECT_NEAR (g.globalSignal, 0.3149f / (0.3149f + 0.8149f), 1e-3f);
    EXPECT_EQ (changes, 4);
}

TEST_F (MorphPadTest, AStoredPairAboveOneIsDrawnOnTheEdge)
{
    auto g = processor->getGlobalParams();
    g.globalSignal = 0.7f;
    g.globalAlien = 0.6f;
    processor->setGlobalParams (g);
    pad.setMeterSnapshot (movingTo (0.7f, 0.6f)); // no modulation: only the handle is drawn

    const auto poles = MorphPoles::forBounds (pad.getLocalBounds().toFloat());
    // Weights go in as foley, signal, warp. The pair sums to 1.3, so it is scaled to 0.538 and
    // 0.462, which puts the handle near (218, 95).
    const auto onEdge = poles.pointOf ({ 0.0f, 0.7f / 1.3f, 0.6f / 1.3f });
    // This is where the handle would land without scaling: foley would become 1 - 1.3 = -0.3 and
    // push it to about (276, 116), well outside the triangle.
    const auto unscaled = poles.foley * -0.3f + poles.signal * 0.7f + poles.warp * 0.6f;
    const auto image = BrasmoteTests::renderComponent (pad);
    EXPECT_TRUE (BrasmoteTests::pixelsMatch (image, { { "handle centre", onEdge.roundToInt(), Theme::textPrimary } }, "morph-pad-handle", 12));
    EXPECT_GT (BrasmoteTests::channelDistance (image.getPixelAt (juce::roundToInt (unscaled.x), juce::roundToInt (unscaled.y)), Theme::textPrimary), 60);
}

TEST_F (MorphPadTest, DegeneratePadsIgnorePresses)
{
    const auto before = processor->getGlobalParams();
    // The margins take 24 px on each side, 24 above and 22 below. A width of 48 or a height of 46
    // therefore leaves a triangle without area, for which no weights can be worked out.
    for (auto size : { juce::Point<int> (48, 200), juce::Point<int> (300, 46) })
    {
        pad.setSize (size.x, size.y);
        press ({ 10.0f, 30.0f });
        EXPECT_EQ (processor->getGlobalParams(), before) << size.toString();
    }
}

TEST_F (MorphPadTest, TrailGrowsOnlyWhileTheOrbitRunsAndKeepsTheNewest54)
{
    pad.setMeterSnapshot (movingTo (0.1f, 0.1f));
    EXPECT_TRUE (pad.getTrail().empty()) << "orbit off";

    editFx ([] (MasterFxParams& fx)
        { fx.orbitOn = true; });
    pad.setMeterSnapshot (movingTo (0.1f, 0.1f));
    pad.setMeterSnapshot (movingTo (0.1f, 0.1f));
    ASSERT_EQ (pad.getTrail().size(), 1u) << "a still point adds nothing after the first";

    // 1.2 px or less from the newest point is not a step; a little more is.
    const auto poles = MorphPoles::forBounds (pad.getLocalBounds().toFloat());
    const auto first = pad.getTrail().back();
    // Foley gives up what signal gains, so at constant warp the point slides along the top edge's
    // direction by 276 - 24 = 252 px per unit.
    const float perSignal = poles.signal.x - poles.foley.x; // x moves this many px per unit of signal at constant warp
    pad.setMeterSnapshot (movingTo (0.1f + 1.19f / perSignal, 0.1f));
    EXPECT_EQ (pad.getTrail().size(), 1u);
    // The distance counts from the last point kept, not from the last snapshot: the step of 1.19
    // px was dropped, so this one is measured from the first point and comes to 1.25 px.
    pad.setMeterSnapshot (movingTo (0.1f + 1.25f / perSignal, 0.1f));
    ASSERT_EQ (pad.getTrail().size(), 2u);
    EXPECT_NEAR (pad.getTrail().back().getDistanceFrom (first), 1.25f, 0.01f);

    // Each snapshot jumps 252 px between the foley and signal poles, so none is dropped as too
    // small. That adds 80 points to the 2 already there, more than the limit, and the last one (i
    // = 79) is at the signal pole.
    for (int i = 0; i < 80; ++i)
        pad.setMeterSnapshot (movingTo ((float) (i % 2), 0.0f));
    EXPECT_EQ (pad.getTrail().size(), MorphTrianglePad::maxTrailPoints);
    EXPECT_EQ (pad.getTrail().back(), poles.signal) << "the newest point is kept";

    editFx ([] (MasterFxParams& fx)
        { fx.orbitOn = false; });
    pad.setMeterSnapshot (movingTo (0.5f, 0.2f));
    EXPECT_TRUE (pad.getTrail().empty()) << "the first snapshot without the orbit clears it";

    editFx ([] (MasterFxParams& fx)
        { fx.orbitOn = true; });
    pad.setSize (0, 0);
    pad.setMeterSnapshot (movingTo (0.5f, 0.2f));
    EXPECT_TRUE (pad.getTrail().empty()) << "a pad of no size collects nothing";
}

TEST_F (MorphPadTest, WheelChangesTheRadiusOnlyWhileTheOrbitRunsAndTellsTheBar)
{
    int changes = 0, radiusChanges = 0;
    pad.onChange = [&]
    { ++changes; };
    pad.onRadiusChanged = [&]
    { ++radiusChanges; };

    // With the orbit off the wheel must leave the stored radius at its default of 0.46 and stay
    // silent.
    pad.mouseWheelMove (mouseEventAt (pad, { 100.0f, 100.0f }), BrasmoteTests::wheelBy (0.2f));
    EXPECT_FLOAT_EQ (processor->getMasterFxParams().orbitRadius, 0.46f);
    EXPECT_EQ (radiusChanges, 0);

    editFx ([] (MasterFxParams& fx)
        { fx.orbitOn = true; });
    // The pad's wheel moves the radius by 0.25 per unit: 0.46 + 0.2 * 0.25 = 0.51. The next turn
    // would reach 1.76 and stops at the upper limit of 0.85.
    pad.mouseWheelMove (mouseEventAt (pad, { 100.0f, 100.0f }), BrasmoteTests::wheelBy (0.2f));
    EXPECT_NEAR (processor->getMasterFxParams().orbitRadius, 0.51f, 1e-5f);
    pad.mouseWheelMove (mouseEventAt (pad, { 100.0f, 100.0f }), BrasmoteTests::wheelBy (5.0f));
    EXPECT_FLOAT_EQ (processor->getMasterFxParams().orbitRadius, 0.85f);
    EXPECT_EQ (radiusChanges, 2);
    // The radius is not part of the mix, so onChange stays quiet and only the radius callback
    // fires.
    EXPECT_EQ (changes, 0);
}

class RadiusBarTest : public BrasmoteTests::PanelTest
{
protected:
    RadiusBarTest()
    {
        bar.setBounds (0, 0, 108, 24);
        bar.onChange = [this]
        { ++changes; };
    }

    OrbitRadiusBar bar { *processor };
    int changes = 0;
};

TEST_F (RadiusBarTest, PressAtEitherEndDoubleClickAndWheel)
{
    // The ends of the bar stand for the limits of the radius, 0.15 and 0.85, and pressing the very
    // edge must not go below the lower one.
    bar.mouseDown (mouseEventAt (bar, { 0.0f, 12.0f }));
    EXPECT_TRUE (processor->getMasterFxParams().orbitOn) << "a press switches the orbit on";
    EXPECT_FLOAT_EQ (processor->getMasterFxParams().orbitRadius, 0.15f);

    bar.mouseDrag (mouseEventAt (bar, { 108.0f, 12.0f }));
    EXPECT_FLOAT_EQ (processor->getMasterFxParams().orbitRadius, 0.85f);

    bar.mouseDoubleClick (mouseEventAt (bar, { 50.0f, 12.0f }));
    EXPECT_FLOAT_EQ (processor->getMasterFxParams().orbitRadius, 0.46f);
    EXPECT_TRUE (processor->getMasterFxParams().orbitOn);

    // The wheel works with the orbit off and leaves it off.
    editFx ([] (MasterFxParams& fx)
        { fx.orbitOn = false; });
    // The bar's wheel step is finer than the pad's, 0.12 per unit: 0.46 - 0.12 = 0.34. Nine more
    // units would go below zero and stop at 0.15.
    bar.mouseWheelMove (mouseEventAt (bar, { 50.0f, 12.0f }), BrasmoteTests::wheelBy (-1.0f));
    EXPECT_FLOAT_EQ (processor->getMasterFxParams().orbitRadius, 0.34f);
    EXPECT_FALSE (processor->getMasterFxParams().orbitOn);
    bar.mouseWheelMove (mouseEventAt (bar, { 50.0f, 12.0f }), BrasmoteTests::wheelBy (-9.0f));
    EXPECT_FLOAT_EQ (processor->getMasterFxParams().orbitRadius, 0.15f);
    // Press, drag, double click and two wheel turns each report once, even the last turn, which
    // was cut at the limit.
    EXPECT_EQ (changes, 5);

    // A bar too narrow for its margins still maps without dividing by zero.
    bar.setSize (4, 24);
    bar.setRadiusFromX (3.0f);
    EXPECT_FLOAT_EQ (processor->getMasterFxParams().orbitRadius, 0.15f);
}

TEST_F (RadiusBarTest, FillAndTextFollowTheOrbitAndTheHover)
{
    const auto fillPoint = juce::Point<int> (6, 12); // inside the fill, left of the text
    auto render = [&]
    { return BrasmoteTests::renderComponent (bar); };

    const auto off = render();
    bar.mouseEnter (mouseEventAt (bar, { 6.0f, 12.0f }));
    EXPECT_TRUE (bar.isHovered());
    const auto offHovered = render();
    // No sync call follows the edit, so the bar has to read the orbit state from the processor
    // when it paints.
    editFx ([] (MasterFxParams& fx)
        { fx.orbitOn = true; });
    const auto on = render();
    // The orbit keeps running here, so the only difference between the last two images is the
    // hover.
    bar.mouseExit (mouseEventAt (bar, { 6.0f, 12.0f }));
    const auto onResting = render();

    auto at = [&] (const juce::Image& image)
    { return image.getPixelAt (fillPoint.x, fillPoint.y); };
    EXPECT_GT (at (offHovered).getBrightness(), at (off).getBrightness()) << "hover lifts the fill";
    EXPECT_GT ((int) at (on).getBlue(), (int) at (on).getRed() + 30) << "the running orbit fills in blue";
    EXPECT_GT (at (on).getBrightness(), at (onResting).getBrightness());
    EXPECT_LE (std::abs ((int) at (off).getBlue() - (int) at (off).getRed()), 12) << "a stopped orbit is grey";
}

} // namespace
