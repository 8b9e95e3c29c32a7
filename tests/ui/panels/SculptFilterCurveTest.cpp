#include "PanelTestSupport.h"

#include "../support/Snapshot.h"

#include "ui/panels/PanelFormatters.h"
#include "ui/panels/SculptFilterCurve.h"
#include "ui/panels/SculptFilterResponse.h"
#include "ui/theme/Palette.h"

#include <cmath>

namespace
{

using namespace Brasmote;
using BrasmoteTests::mouseEventAt;

TEST (SculptResponse, MorphBlendsLowBandAndHighPass)
{
    const float fc = 1000.0f, q = 1.2f;
    for (float f : { 200.0f, 1000.0f, 4000.0f })
    {
        const float u = f / fc, v = u / q;
        const float d = std::sqrt ((1.0f - u * u) * (1.0f - u * u) + v * v);
        const float low = 1.0f / d, band = v / d, high = u * u / d;

        EXPECT_NEAR (SculptResponse::magnitude (f, fc, q, 0.0f), low, 1e-5f) << f;
        EXPECT_NEAR (SculptResponse::magnitude (f, fc, q, 0.25f), (low + band) / 2.0f, 1e-5f) << f;
        EXPECT_NEAR (SculptResponse::magnitude (f, fc, q, 0.5f), band, 1e-5f) << f;
        EXPECT_NEAR (SculptResponse::magnitude (f, fc, q, 1.0f), high, 1e-5f) << f;
    }

    // At resonance with a tiny Q the denominator is held at 0.08 instead of running to 0.
    EXPECT_NEAR (SculptResponse::magnitude (1000.0f, 1000.0f, 100.0f, 0.0f), 1.0f / 0.08f, 1e-3f);

    EXPECT_FLOAT_EQ (SculptResponse::levelDb (1000.0f), 14.0f);
    EXPECT_FLOAT_EQ (SculptResponse::levelDb (0.0f), -24.0f);
    EXPECT_NEAR (SculptResponse::levelDb (1.0f), 0.0f, 1e-6f);
}

TEST (SculptResponse, EveryPointStaysInsideTheBand)
{
    const juce::Rectangle<float> b { 0.0f, 0.0f, 300.0f, 120.0f };
    for (float morph : { 0.0f, 0.5f, 1.0f })
        for (float reso : { 0.0f, 0.95f })
            for (const auto& p : SculptResponse::curvePoints (b, 0.5f, morph, reso))
            {
                EXPECT_GE (p.y, 6.0f);
                EXPECT_LE (p.y, 114.0f);
            }

    // A flat low-pass far below the cutoff sits on the 0 dB line; the drawn band clips a +14 dB peak.
    const auto flat = SculptResponse::curvePoints (b, 0.99f, 0.0f, 0.0f);
    EXPECT_NEAR (flat.front().y, 10.0f + 0.52f * 100.0f, 0.1f);
    EXPECT_FLOAT_EQ (flat.front().x, 8.0f);
    EXPECT_FLOAT_EQ (flat.back().x, 292.0f);

    // Far above a low cutoff the low-pass falls below -24 dB: the tail is drawn flat.
    const auto tail = SculptResponse::curvePoints (b, 0.01f, 0.0f, 0.0f);
    for (size_t j = 60; j < tail.size(); ++j)
        EXPECT_FLOAT_EQ (tail[j].y, tail.back().y);

    // A display of no size plots without dividing by zero.
    for (const auto& p : SculptResponse::curvePoints ({}, 0.5f, 0.5f, 0.5f))
        EXPECT_TRUE (std::isfinite (p.x) && std::isfinite (p.y));
}

class SculptCurveTest : public BrasmoteTests::PanelTest
{
protected:
    SculptCurveTest()
    {
        curve.setBounds (0, 0, 300, 120);
        curve.onChange = [this]
        { ++changes; };
    }

    SculptFilterCurve curve { *processor };
    int changes = 0;
};

TEST_F (SculptCurveTest, DragsSwitchTheFilterOnAndClampAtTheEdges)
{
    ASSERT_FALSE (processor->getMasterFxParams().sculptOn);
    curve.mouseDown (mouseEventAt (curve, { -50.0f, -50.0f }));
    auto fx = processor->getMasterFxParams();
    EXPECT_TRUE (fx.sculptOn);
    EXPECT_FLOAT_EQ (fx.sculptCutoff, 0.01f);
    EXPECT_FLOAT_EQ (fx.sculptReso, 0.95f);

    curve.mouseDrag (mouseEventAt (curve, { 400.0f, 400.0f }));
    fx = processor->getMasterFxParams();
    EXPECT_FLOAT_EQ (fx.sculptCutoff, 0.99f);
    EXPECT_FLOAT_EQ (fx.sculptReso, 0.0f);

    curve.mouseDrag (mouseEventAt (curve, { 8.0f + 142.0f, 10.0f + 50.0f }));
    fx = processor->getMasterFxParams();
    EXPECT_NEAR (fx.sculptCutoff, 0.5f, 1e-5f);
    EXPECT_NEAR (fx.sculptReso, 0.5f, 1e-5f);
    EXPECT_EQ (changes, 3);

    curve.setSize (0, 0);
    curve.mouseDown (mouseEventAt (curve, { 0.0f, 0.0f }));
    EXPECT_TRUE (std::isfinite (processor->getMasterFxParams().sculptCutoff));
}

TEST_F (SculptCurveTest, ColoursOnAndOffAndMetersOnlyWhileOn)
{
    // A cutoff low enough that the line runs along the bottom band at the right edge.
    editFx ([] (MasterFxParams& fx)
        {
        fx.sculptCutoff = 0.3f;
        fx.sculptReso = 0.0f; });

    auto lineColourAt = [] (const juce::Image& image, int x)
    {
        // the brightest pixel of column x is on the line
        juce::Colour best;
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y).getBrightness() > best.getBrightness())
                best = image.getPixelAt (x, y);
        return best;
    };

    const auto off = BrasmoteTests::renderComponent (curve);
    const auto offLine = lineColourAt (off, 60);
    EXPECT_LE (std::abs ((int) offLine.getBlue() - (int) offLine.getRed()), 16) << "off: grey";

    // The meters carry a different cutoff: ignored while off.
    curve.meters.cutoff = 0.9f;
    const auto offWithMeters = BrasmoteTests::renderComponent (curve);
    EXPECT_TRUE (BrasmoteTests::imagesMatchAt (offWithMeters, off, { { 250, 100 }, { 150, 60 }, { 60, 62 } }, "sculpt-curve-off-meters", 0));

    editFx ([] (MasterFxParams& fx)
        { fx.sculptOn = true; });
    const auto on = BrasmoteTests::renderComponent (curve);
    const auto onLine = lineColourAt (on, 60);
    EXPECT_GT ((int) onLine.getBlue(), (int) onLine.getRed() + 60) << "on: accent blue";
    EXPECT_GT (onLine.getBrightness(), offLine.getBrightness());

    // On, the curve follows the meters: the handle sits at 0.9 of the plot, not at 0.3.
    const int handleX = (int) (8.0f + 0.9f * 284.0f);
    EXPECT_GT (lineColourAt (on, handleX).getBrightness(), 0.85f) << "white handle at the modulated cutoff";
    BrasmoteTests::savePng (on, "sculpt-curve-on");
    BrasmoteTests::savePng (off, "sculpt-curve-off");
}

} // namespace
