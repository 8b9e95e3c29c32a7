/*
 * Pins the voice family and model tables, and the lookups over them, to literal values. Model
 * lookups are tried with indices inside and outside their ranges, the raw tables are walked next
 * to the functions that read them, and the per-family lookups are given roles that no family has.
 * A bad family is handled differently by the two kinds of lookup, so each has its own cases.
 */
#include "ui/theme/VoiceModelCatalogue.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

using namespace Brasmote::Theme;

TEST (VoiceModelCatalogue, ModelNamesClampTheModelAndFallBackOutsideTheFamilies)
{
    struct Case
    {
        int family, model;
        const char* name;
    };

    // A model past either end moves to the nearest one in its family: { 3, 8 } reads model 7 and {
    // 4, INT_MIN } reads model 0. A bad family is not clamped: { 6, 3 } gives the first name of
    // family 0, not model 3 of family 5.
    const Case cases[] {
        { 3, 7, "Pure Test Tone" },
        { 0, 7, "Pure Sub Sine" }, // clamped to 5
        { 2, -1, "Clockwork" },
        { 9, 0, "Hollow Sub" },
        { 0, 0, "Hollow Sub" },
        { 1, 3, "Rim / Whip" },
        { 3, 8, "Pure Test Tone" },
        { 3, 6, "ECG Heartbeat" },
        { 4, 3, "Air / Breath" },
        { 5, 5, "Telemetry Pip" },
        { 5, INT_MAX, "Telemetry Pip" },
        { 4, INT_MIN, "Horsehair Bow" },
        { -1, 3, "Hollow Sub" },
        { 6, 3, "Hollow Sub" },
        { INT_MAX, INT_MAX, "Hollow Sub" },
        { INT_MIN, 0, "Hollow Sub" },
    };

    for (const auto& c : cases)
        EXPECT_STREQ (modelName (c.family, c.model), c.name) << c.family << ", " << c.model;
}

TEST (VoiceModelCatalogue, TablesHoldEachFamilysModels)
{
    const int counts[] { 6, 6, 6, 8, 6, 6 };
    const char* full[] { "MASS", "SNAP", "MICRO", "RESONATOR", "FRICTION", "ANOMALY" };
    const char* shortNames[] { "MASS", "SNAP", "MICRO", "RESON", "FRICT", "ANOM" };
    const juce::uint32 accents[] { 0xffdcc08e, 0xffcf8a88, 0xff8bb2f2, 0xff6fbfa6, 0xffa799d6, 0xff76a6f5 };

    for (int f = 0; f < numVoiceFamilies; ++f)
    {
        EXPECT_EQ (modelCount (f), counts[f]);
        EXPECT_EQ (familyModelCounts[(size_t) f], counts[f]);
        EXPECT_STREQ (familyName (f), full[f]);
        EXPECT_STREQ (familyShortName (f), shortNames[f]);
        EXPECT_EQ (familyAccentColour (f).getARGB(), accents[f]);

        for (int m = 0; m < maxModelsPerFamily; ++m)
        {
            const char* entry = familyModelNames[(size_t) f][(size_t) m];
            if (m < counts[f])
            {
                ASSERT_NE (entry, nullptr) << f << "/" << m;
                EXPECT_STREQ (modelName (f, m), entry);
            }
            else
            {
                EXPECT_EQ (entry, nullptr) << f << "/" << m;
            }
        }
    }

    // The loop compares modelName with this same table, so two swapped names would pass it. These
    // literals fix two of the positions.
    EXPECT_STREQ (familyModelNames[2][4], "Tape Splice");
    EXPECT_STREQ (familyModelNames[1][5], "Optical Scratch");
}

TEST (VoiceModelCatalogue, FamilyLookupsTakeAnyRole)
{
    for (int role : { -1, INT_MIN })
    {
        EXPECT_STREQ (familyName (role), "MASS");
        EXPECT_STREQ (familyShortName (role), "MASS");
        EXPECT_EQ (modelCount (role), 6);
        // A negative role takes its names and count from family 0 but its colour from the last
        // family, the same colour as a role that is too high.
        EXPECT_EQ (familyAccentColour (role).getARGB(), 0xff76a6f5u);
    }

    for (int role : { 6, 9, INT_MAX })
    {
        EXPECT_STREQ (familyName (role), "ANOMALY");
        EXPECT_STREQ (familyShortName (role), "ANOM");
        EXPECT_EQ (modelCount (role), 6);
        EXPECT_EQ (familyAccentColour (role).getARGB(), 0xff76a6f5u);
    }

    EXPECT_EQ (clampFamily (3), 3);
    EXPECT_EQ (clampFamily (-7), 0);
    EXPECT_EQ (clampFamily (12), 5);
}

} // namespace
