/*
 * Pins down the texts, morph weights and effect lists that the panels show, by calling plain
 * functions without building a component. Most inputs come in pairs: ordinary values, and values
 * out of range that must still give a usable answer. The effect tests share one numbering, where
 * row 0 is the empty slot and the effects follow from row 1.
 */
#include "../support/GuiTestFixture.h"
#include "../support/MenuFlattener.h"

#include "ui/panels/EffectTable.h"
#include "ui/panels/MorphGeometry.h"
#include "ui/panels/PanelFormatters.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using namespace Brasmote;

TEST (PanelFormatters, ValueTextsOfTheMasterPage)
{
    struct Case
    {
        juce::String (*format) (double);
        double value;
        const char* text;
    };

    // The limit itself counts as FX ONLY: 0.02 still reads so, while 0.03 is the first case shown
    // as a percentage.
    const Case cases[] = {
        { PanelFormat::dry, 0.02, "FX ONLY" },
        { PanelFormat::dry, 0.0, "FX ONLY" },
        { PanelFormat::dry, 0.03, "3%" },
        { PanelFormat::dry, 1.0, "100%" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.format (c.value), juce::String (c.text)) << "value " << c.value;

    // The percentage is the place on the bar, not the raw value: 0.15 is the bar's zero, so 0.46
    // reads 44%.
    EXPECT_EQ (PanelFormat::radius (0.46f), "RADIUS  44%");
    EXPECT_EQ (PanelFormat::radius (0.15f), "RADIUS  0%");
    EXPECT_EQ (PanelFormat::radius (2.0f), "RADIUS  100%"); // held to the bar
    // Indices outside the list take its nearest end, so -3 gives the first name and 99 the last.
    EXPECT_EQ (PanelFormat::rateName (-3), "1/16");
    EXPECT_EQ (PanelFormat::rateName (4), "1 Bar");
    EXPECT_EQ (PanelFormat::rateName (99), "8 Bars");
}

TEST (MorphPointRule, WeightsReadoutAndPoint)
{
    // Foley is what the other two leave over: 1 - 0.4 - 0.26 = 0.34.
    const auto inside = morphWeights (0.4f, 0.26f);
    EXPECT_NEAR (inside.foley, 0.34f, 1e-6f);
    EXPECT_EQ (morphReadout (inside), "F34  S40  W26");

    // A pair above 1 is scaled onto the SIGNAL-WARP edge; out-of-range values are clamped first.
    const auto over = morphWeights (0.7f, 0.6f);
    // The pair sums to 1.3, so each is divided by it: 0.7 / 1.3 = 0.538 and 0.6 / 1.3 = 0.462,
    // which leaves nothing for foley.
    EXPECT_FLOAT_EQ (over.foley, 0.0f);
    EXPECT_NEAR (over.signal, 0.5384615f, 1e-6f);
    EXPECT_NEAR (over.warp, 0.4615385f, 1e-6f);
    const auto notANumber = morphWeights (std::numeric_limits<float>::quiet_NaN(), 0.25f);
    EXPECT_FLOAT_EQ (notANumber.signal, 0.0f);
    EXPECT_FLOAT_EQ (notANumber.foley, 0.75f);
    // Clamping has to come before scaling: the raw pair sums to 6 and would give weights of -1/6
    // and 7/6.
    const auto clamped = morphWeights (-1.0f, 7.0f);
    EXPECT_FLOAT_EQ (clamped.warp, 1.0f);
    EXPECT_FLOAT_EQ (clamped.signal, 0.0f);

    const auto poles = MorphPoles::forBounds ({ 0.0f, 0.0f, 300.0f, 200.0f });
    EXPECT_EQ (poles.foley, juce::Point<float> (24.0f, 24.0f));
    EXPECT_EQ (poles.signal, juce::Point<float> (276.0f, 24.0f));
    EXPECT_EQ (poles.warp, juce::Point<float> (150.0f, 178.0f));
    // The point is the weighted mean of the poles. Foley weighs 0 here and drops out, which puts
    // the point near (217.8, 95.1) on the line between the other two.
    const auto p = poles.pointOf (over);
    EXPECT_NEAR (p.x, 0.5384615f * 276.0f + 0.4615385f * 150.0f, 1e-3f);
    EXPECT_NEAR (p.y, 0.5384615f * 24.0f + 0.4615385f * 178.0f, 1e-3f);
}

TEST (EffectTable, RowsClampAndTheMenuCategoriesCoverEveryEffect)
{
    // The bound is inclusive because the empty row comes on top of the effects. Each id must equal
    // its index, as rows are looked up by position.
    for (int type = 0; type <= numEffectTypes; ++type)
        EXPECT_EQ (effectTable[(size_t) type].id, type);

    EXPECT_STREQ (effectInfo (-4).name, "EMPTY / BYPASS");
    EXPECT_STREQ (effectInfo (14).name, "TRANSIENT SNAP");
    EXPECT_STREQ (effectInfo (4).paramLabels[3], "DEPTH");
    EXPECT_STREQ (effectInfo (12).paramLabels[1], "DAMP");
}

TEST (EffectTable, StepsWrapWithinTheEffectsAndNeverLandOnEmpty)
{
    struct Case
    {
        int type, direction, expected;
    };

    // A stored type is clamped to a row before the step, not wrapped: 40 becomes 13 and steps on
    // to 1, whereas wrapping 40 itself would count it as effect 1 and give 2.
    const Case cases[] = {
        { 0, +1, 1 },
        { 0, -1, 13 },
        { 13, +1, 1 },
        { 1, -1, 13 }, // a signed % would give 0 here
        { 5, +1, 6 },
        { 5, -1, 4 },
        { -7, -1, 13 }, // stored out of range: stepped from its row
        { 40, +1, 1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (steppedEffectType (c.type, c.direction), c.expected) << c.type << " by " << c.direction;

    for (int type = 0; type <= numEffectTypes; ++type)
        for (int direction : { -1, 1 })
            EXPECT_GE (steppedEffectType (type, direction), 1);
}

TEST (EffectTable, MenuModel)
{
    // Item ids are the row plus 1, since a JUCE menu returns 0 when dismissed. They follow the
    // table and not the menu order, so 8 comes before 7.
    const juce::StringArray expected {
        "1 Empty / Bypass (ticked)",
        "---",
        "0 Chop & Glitch >",
        "  2 MICRO CHOP",
        "  3 STUTTER GLITCH",
        "  4 CLICK CRUSH",
        "  5 PULSE GATE",
        "0 Rhythmic >",
        "  6 BOUNCE DELAY",
        "  8 STEP FILTER",
        "0 Resonance >",
        "  7 COMB RESONATOR",
        "0 Texture >",
        "  9 WORN TAPE",
        "0 Space & Air >",
        "  10 CRYSTALS",
        "  13 NOIR SPACE",
        "0 Motion >",
        "  11 PRISM PHASER",
        "  12 DOPPLER ORBIT",
        "14 TRANSIENT SNAP",
    };
    EXPECT_EQ (BrasmoteTests::describeMenu (buildEffectMenu (-1)), expected); // a type below 0 reads as the empty slot

    auto ticked = [] (int shown)
    {
        juce::StringArray lines;
        for (const auto& item : BrasmoteTests::flattenMenu (buildEffectMenu (shown)))
            if (item.isTicked)
                lines.add (item.text);
        return lines;
    };
    // Comparing the whole list also proves that no second item is ticked.
    EXPECT_EQ (ticked (0), juce::StringArray ("Empty / Bypass"));
    EXPECT_EQ (ticked (12), juce::StringArray ("NOIR SPACE"));
    EXPECT_EQ (ticked (13), juce::StringArray ("TRANSIENT SNAP"));
    EXPECT_EQ (ticked (99), juce::StringArray ("TRANSIENT SNAP")); // read as row 13
}

} // namespace
