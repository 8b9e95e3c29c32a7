/*
 * Checks the built-in preset table, the FX rack templates and the way the processor loads both.
 * Expected values come from pipe-separated text tables, which small readers turn into the engine's
 * own structs. The first ten presets are compared with written-out values, while the other 170 are
 * rebuilt from one row each with the same generators and seeds, and a few are also worked out from
 * raw random draws. The later tests use a live processor: loading must replace the engine state,
 * keep the host parameters in step so that the next audio block doesn't undo it, and respect the
 * tempo lock. A last parameterised test renders every preset and checks its level.
 */
#include "FactoryPresetExpectations.h"
#include "support/PresetParameterDifference.h"
#include "support/RunBlock.h"

#include "engine/dsp/DspCommon.h"
#include "engine/generators/PatternGenerator.h"
#include "engine/generators/VoiceGenerator.h"
#include "persistence/FactoryPresets.h"
#include "persistence/FxRackTemplates.h"
#include "processor/BrasmoteAudioProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

using namespace Brasmote;
using BrasmoteTests::runBlock;

namespace
{
//==============================================================================
// Reading the expectation rows.

using Cells = std::vector<juce::String>;

// Turns a text table into rows of trimmed cells. Lines that don't start with a pipe are skipped,
// so blank lines and captions are harmless, but a header line with pipes would count as a data row
// and shift the positions the tests rely on. Empty cells are kept, so columns stay aligned, and
// one pair of quotes is stripped: `| 3 | "x.g" | |` gives three cells, 3, x.g and an empty one.
std::vector<Cells> parseRows (const char* text)
{
    std::vector<Cells> rows;
    for (const auto& line : juce::StringArray::fromLines (text))
    {
        if (! line.trim().startsWithChar ('|'))
            continue;

        Cells cells;
        // Both outer pipes go before the split, since each would otherwise produce an extra empty
        // cell at its end of the row.
        auto inner = line.trim().substring (1);
        if (inner.endsWithChar ('|'))
            inner = inner.dropLastCharacters (1);
        for (auto& c : juce::StringArray::fromTokens (inner, "|", ""))
            cells.push_back (c.trim().unquoted());
        rows.push_back (std::move (cells));
    }
    return rows;
}

/** The numbers of a cell in order; "on" and "B" read as 1, "off" and "U" as 0, other words are skipped. */
std::vector<double> numbers (const juce::String& cell)
{
    std::vector<double> out;
    for (const auto& token : juce::StringArray::fromTokens (cell, " ,():;", ""))
    {
        if (token == "on" || token == "B")
            out.push_back (1.0);
        else if (token == "off" || token == "U")
            out.push_back (0.0);
        else if (token.isNotEmpty() && token.containsOnly ("0123456789.-"))
            out.push_back (token.getDoubleValue());
    }
    return out;
}

// The cell must hold six numbers in the order of FxSlot's fields: type, enabled flag, then four
// floats. EXPECT is used in these readers because ASSERT only compiles in functions that return
// void.
FxSlot slotFrom (const juce::String& cell)
{
    const auto n = numbers (cell);
    EXPECT_EQ (n.size(), 6u) << cell;
    return { (int) n[0], n[1] != 0.0, (float) n[2], (float) n[3], (float) n[4], (float) n[5] };
}

MasterLfo masterLfoFrom (const juce::String& cell)
{
    const auto n = numbers (cell);
    EXPECT_EQ (n.size(), 5u) << cell;
    return { n[0] != 0.0, (int) n[1], (int) n[2], (int) n[3], (float) n[4] };
}

// Reads eleven neighbouring cells, starting at first, because the tables have different numbers of
// leading columns: the extra voices start at column 1, the written-out voices at column 2. Fields
// without a column, such as muted, soloed and locked, keep their defaults and so are expected to
// be at their defaults in the presets.
VoiceParams voiceFrom (const Cells& c, size_t first)
{
    VoiceParams v;
    v.role = c[first].getIntValue();
    v.model = c[first + 1].getIntValue();
    v.material = c[first + 2].getFloatValue();
    v.tension = c[first + 3].getFloatValue();
    v.pitch = c[first + 4].getFloatValue();
    v.decay = c[first + 5].getFloatValue();
    v.tone = c[first + 6].getFloatValue();
    v.drift = c[first + 7].getFloatValue();
    v.pan = c[first + 8].getFloatValue();
    v.level = c[first + 9].getFloatValue();
    v.fxSend = c[first + 10].getFloatValue();
    return v;
}

// One parsed knob LFO whose target is still text, because "pitch" and "46 above 5" can only be
// resolved once the preset's voice count is known.
struct KnobLfoEntry
{
    juce::String key; // a knob index, "pitch" or "46 above 5"
    KnobLfo lfo;
};

// Entries are split at semicolons and each one at its first colon. Only the part after the colon
// goes to numbers(), so the digits in a key such as "46 above 5" aren't mistaken for settings. A
// listed LFO is always enabled, as the tables have no flag for it; "none" gives an empty list.
std::vector<KnobLfoEntry> knobLfosFrom (const juce::String& cell)
{
    std::vector<KnobLfoEntry> out;
    if (cell == "none")
        return out;
    for (const auto& entry : juce::StringArray::fromTokens (cell, ";", ""))
    {
        const auto key = entry.upToFirstOccurrenceOf (":", false, false).trim();
        const auto n = numbers (entry.fromFirstOccurrenceOf (":", false, false));
        EXPECT_EQ (n.size(), 4u) << entry;
        out.push_back ({ key, { true, (int) n[0], (int) n[1], (float) n[2], n[3] != 0.0 } });
    }
    return out;
}

// Built once, on the first call, and shared by the table tests, which only read it. The returned
// reference stays valid for the rest of the run.
const std::vector<FactoryPreset>& table()
{
    static const auto presets = buildFactoryPresets();
    return presets;
}

// The text's own length becomes the lane length, so a seven-character pattern gives a seven-step
// lane. parseStepPattern returns a reference to the local lane, and returning by value copies it
// out in time.
Lane laneFromText (const juce::String& text)
{
    Lane lane;
    return parseStepPattern (lane, text.length(), text.toRawUTF8());
}

// The four voices that presets hold at indices 6 to 9 unless they define their own. Column 0 of
// each row isn't read, so the row order decides which voice is which.
std::array<VoiceParams, 4> expectedExtraVoices()
{
    std::array<VoiceParams, 4> voices {};
    const auto rows = parseRows (FactoryPresetExpectations::extraVoices);
    EXPECT_EQ (rows.size(), 4u);
    for (size_t i = 0; i < voices.size() && i < rows.size(); ++i)
        voices[i] = voiceFrom (rows[i], 1);
    return voices;
}

// Fills in the slots only, from column 2 onwards; the names in column 1 are checked separately in
// TemplatesMatchTheirTable.
std::array<FxRackTemplate, numFxRackTemplates> expectedTemplates()
{
    std::array<FxRackTemplate, numFxRackTemplates> out {};
    const auto rows = parseRows (FactoryPresetExpectations::templates);
    EXPECT_EQ (rows.size(), (size_t) numFxRackTemplates);
    for (size_t t = 0; t < out.size() && t < rows.size(); ++t)
        for (size_t s = 0; s < (size_t) numFxSlots; ++s)
            out[t].slots[s] = slotFrom (rows[t][2 + s]);
    return out;
}

// Rebuilds banks B, C and D from the preset's own bank A. B and C are both variations of A, but D
// is a variation of C, so C has to be generated before D. Since the same generator runs on both
// sides, this pins the source bank, the amounts and the seeds rather than the generator's musical
// result.
void expectVariationBanks (const FactoryPreset& p, std::uint32_t seedB, std::uint32_t seedC, std::uint32_t seedD)
{
    const auto& s = p.state;
    const int n = s.globals.activeVoiceCount;
    PatternBank b, c, d;
    generateBankVariation (s.banks[0], b, s.voices, n, 0.25f, seedB);
    generateBankVariation (s.banks[0], c, s.voices, n, 0.4f, seedC);
    generateBankVariation (c, d, s.voices, n, 0.48f, seedD);
    EXPECT_TRUE (s.banks[1] == b) << p.name;
    EXPECT_TRUE (s.banks[2] == c) << p.name;
    EXPECT_TRUE (s.banks[3] == d) << p.name;
}

/** The host parameters snap their fields to a 0.01 grid in float, so those fourteen are compared
        within a hair and every other field exactly. */
void expectSameState (const EngineState& actual, const EngineState& expected)
{
    const auto a = HostParameters::capture (actual);
    const auto e = HostParameters::capture (expected);
    for (int i = 0; i < HostParameters::count; ++i)
        EXPECT_NEAR (a[(size_t) i], e[(size_t) i], 1.0e-4f) << HostParameters::specs[(size_t) i].id;

    // The values captured from actual are written over a copy of expected, so the host-controlled
    // fields drop out of the final comparison. What remains must match exactly, and a tiny
    // rounding difference in a parameter can't fail it.
    auto rest = expected;
    HostParameters::apply (rest, a);
    EXPECT_TRUE (actual == rest);
}

float hostValue (BrasmoteAudioProcessor& p, const char* id)
{
    return p.getHostParameter (HostParameters::indexOf (id))->get();
}
} // namespace

//==============================================================================
TEST (FactoryPresetTable, HoldsTheEightCategoriesInTableOrder)
{
    const auto& presets = table();
    ASSERT_EQ (presets.size(), 180u);
    EXPECT_EQ (presets.front().name, "Unitxt Sine Pulse");
    EXPECT_EQ (presets.back().name, "Hyper-Speed Warp Core");

    const auto rows = parseRows (FactoryPresetExpectations::categories);
    ASSERT_EQ (rows.size(), factoryPresetCategories.size());

    int total = 0;
    for (size_t c = 0; c < rows.size(); ++c)
    {
        const auto& category = rows[c][0];
        EXPECT_EQ (category, factoryPresetCategories[c]);

        // Column 2 lists single preset indices and column 3 an inclusive first and last index.
        // Every index must carry the row's category, so two categories can't claim the same preset
        // without one of them failing, and the total of 180 shows that none is left out.
        std::vector<int> indices;
        for (double i : numbers (rows[c][2]))
            indices.push_back ((int) i);
        const auto range = numbers (rows[c][3]);
        for (int i = (int) range[0]; i <= (int) range[1]; ++i)
            indices.push_back (i);

        EXPECT_EQ ((int) indices.size(), rows[c][1].getIntValue()) << category;
        for (int i : indices)
            EXPECT_EQ (presets[(size_t) i].category, category) << "preset " << i;
        total += (int) indices.size();
    }
    EXPECT_EQ (total, 180);
}

// Guards against presets that depend on unseeded randomness or on state left over from an earlier
// build. A saved preset index would otherwise bring back different sounds from one run to the
// next.
TEST (FactoryPresetTable, BuildingTwiceGivesTheSameTable)
{
    const auto again = buildFactoryPresets();
    const auto& first = table();
    ASSERT_EQ (again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_EQ (again[i].name, first[i].name);
        EXPECT_TRUE (again[i].state == first[i].state) << first[i].name;
    }
}

TEST (FactoryPresetTable, TemplatesMatchTheirTable)
{
    const auto& templates = getFxRackTemplates();
    const auto rows = parseRows (FactoryPresetExpectations::templates);
    ASSERT_EQ (rows.size(), templates.size());
    for (size_t t = 0; t < templates.size(); ++t)
    {
        EXPECT_STREQ (templates[t].name, rows[t][1].toRawUTF8());
        for (size_t s = 0; s < (size_t) numFxSlots; ++s)
            EXPECT_TRUE (templates[t].slots[s] == slotFrom (rows[t][2 + s])) << "template " << t << " slot " << s;
    }
    // Template 9 leaves its fourth slot empty. This is stated here without the table, so an edit
    // that changes both the table and the code still has to pass it.
    EXPECT_EQ (templates[9].slots[3].type, 0);
    EXPECT_FALSE (templates[9].slots[3].enabled);
}

//==============================================================================
TEST (StepPattern, ReadsTheStepGrammar)
{
    // The steps that should be on for one pattern. The set lists only those, because any step not
    // named must equal a default Step.
    struct Expect
    {
        int step;
        int level;
        int ratchet;
        float probability;
    };
    struct Case
    {
        const char* text;
        int count;
        int length;
        std::vector<Expect> set; // every other step stays off
    };

    // The cases fix the grammar: g, x and X give levels 1, 2 and 3; r is level 2 with ratchet 2, R
    // is level 3 with ratchet 3, and ? is level 1 with probability 0.55. Other characters leave
    // the step off. The count is clamped to 1 to 16 and becomes the length, so 20 gives 16 and
    // both 0 and -4 give 1. Characters past the count are ignored, short text leaves the remaining
    // steps off, and null text is an empty lane.
    const Case cases[] = {
        { "x.g...rx..g..x..", 16, 16, { { 0, 2, 1, 1.0f }, { 2, 1, 1, 1.0f }, { 6, 2, 2, 1.0f }, { 7, 2, 1, 1.0f }, { 10, 1, 1, 1.0f }, { 13, 2, 1, 1.0f } } },
        { "x..g..?", 7, 7, { { 0, 2, 1, 1.0f }, { 3, 1, 1, 1.0f }, { 6, 1, 1, 0.55f } } },
        { "XR", 20, 16, { { 0, 3, 1, 1.0f }, { 1, 3, 3, 1.0f } } },
        { "x.", 9, 9, { { 0, 2, 1, 1.0f } } },
        { "xxxx", 2, 2, { { 0, 2, 1, 1.0f }, { 1, 2, 1, 1.0f } } },
        { "x", 0, 1, { { 0, 2, 1, 1.0f } } },
        { "-*X", -4, 1, {} },
        { nullptr, 5, 5, {} },
    };

    for (const auto& c : cases)
    {
        Lane lane;
        for (auto& s : lane.steps)
            s = { 3, 4, 0.2f, 0.3f }; // every step is overwritten, not only the ones in the text

        const auto& result = parseStepPattern (lane, c.count, c.text);
        // The function must hand back the very lane it was given, which laneFromText depends on.
        EXPECT_EQ (&result, &lane);
        EXPECT_EQ (lane.length, c.length) << (c.text ? c.text : "null");

        for (int i = 0; i < numSteps; ++i)
        {
            Step expected;
            for (const auto& e : c.set)
                if (e.step == i)
                    expected = { (std::uint8_t) e.level, (std::uint8_t) e.ratchet, e.probability, 0.0f };
            EXPECT_TRUE (lane.steps[(size_t) i] == expected) << (c.text ? c.text : "null") << " step " << i;
        }
    }
}

TEST (StepPattern, PresetHelpersWriteOnlyTheirFields)
{
    // Knob index 104 is accepted, while 105 and -1 must be dropped without writing anything.
    // Comparing the whole state, rather than one entry, also shows that no neighbouring field was
    // touched.
    FactoryPreset p;
    setPresetKnobLfo (p, 104, 3, 2, -0.4f, false);
    setPresetKnobLfo (p, 105, 1, 1, 0.5f, true);
    setPresetKnobLfo (p, -1, 1, 1, 0.5f, true);

    EngineState expected;
    expected.knobLfos[104] = { true, 3, 2, -0.4f, false };
    EXPECT_TRUE (p.state == expected);

    setDefaultExtraVoices (p);
    const auto extras = expectedExtraVoices();
    for (size_t v = 0; v < 4; ++v)
        expected.voices[6 + v] = extras[v];
    EXPECT_TRUE (p.state == expected);
}

//==============================================================================
TEST (FactoryPresetTable, WrittenOutPresetsMatchTheirTables)
{
    namespace X = FactoryPresetExpectations;
    // Most of these tables are matched by position, so row i must describe preset i. Only the
    // voice table names its preset, in column 0, because it has several rows for each.
    const auto identity = parseRows (X::writtenIdentity);
    const auto globals = parseRows (X::writtenGlobals);
    const auto voices = parseRows (X::writtenVoices);
    const auto lanes = parseRows (X::writtenLanes);
    const auto racks = parseRows (X::writtenRacks);
    const auto master = parseRows (X::writtenMaster);
    const auto knobLfos = parseRows (X::writtenKnobLfos);
    ASSERT_EQ (identity.size(), 10u);
    const auto extras = expectedExtraVoices();

    for (size_t i = 0; i < 10; ++i)
    {
        const auto& p = table()[i];
        const auto& s = p.state;
        SCOPED_TRACE (p.name);

        EXPECT_EQ (p.name, identity[i][1]);
        EXPECT_EQ (p.category, identity[i][2]);
        EXPECT_EQ (p.tags, identity[i][3]);

        const auto& g = globals[i];
        EXPECT_FLOAT_EQ (s.globals.bpm, g[1].getFloatValue());
        EXPECT_FALSE (s.globals.bpmLocked);
        EXPECT_EQ (s.globals.speed, g[2].getIntValue());
        EXPECT_FLOAT_EQ (s.globals.globalSignal, g[3].getFloatValue());
        EXPECT_FLOAT_EQ (s.globals.globalAlien, g[4].getFloatValue());
        EXPECT_FLOAT_EQ (s.globals.tightness, g[5].getFloatValue());
        EXPECT_FLOAT_EQ (s.globals.density, g[6].getFloatValue());
        EXPECT_FLOAT_EQ (s.globals.gravity, g[7].getFloatValue());
        EXPECT_FLOAT_EQ (s.globals.globalDrift, g[8].getFloatValue());
        EXPECT_EQ (s.globals.keyRoot, g[9].getIntValue());
        EXPECT_EQ (s.globals.scale, g[10].getIntValue());
        EXPECT_TRUE (s.globals.keyLock);
        EXPECT_EQ (s.globals.activeVoiceCount, g[11].getIntValue());
        EXPECT_EQ (s.globals.editPattern, 0);
        EXPECT_EQ (s.globals.chainMode, g[12].getIntValue());

        // The default extra voices go in first and the table rows are laid over them, so a row can
        // replace one. Voice numbers in the table count from 1: a row for voice 7 lands at index
        // 6.
        std::array<VoiceParams, numVoices> expectedVoices {};
        for (size_t v = 0; v < 4; ++v)
            expectedVoices[6 + v] = extras[v];
        for (const auto& row : voices)
            if ((size_t) row[0].getIntValue() == i)
                expectedVoices[(size_t) row[1].getIntValue() - 1] = voiceFrom (row, 2);
        for (size_t v = 0; v < (size_t) numVoices; ++v)
            EXPECT_TRUE (s.voices[v] == expectedVoices[v]) << "voice " << v + 1;

        for (size_t lane = 0; lane < (size_t) numVoices; ++lane)
        {
            // A lane without a cell, or with an empty one, must be a default Lane. Empty text
            // can't go through the parser, because its count of 0 would be clamped and give a lane
            // of length 1.
            const auto text = lane + 1 < lanes[i].size() ? lanes[i][lane + 1] : juce::String();
            const auto expected = text.isEmpty() ? Lane {} : laneFromText (text);
            EXPECT_TRUE (s.banks[0].lanes[lane] == expected) << "lane " << lane + 1 << " " << text;
        }

        for (size_t slot = 0; slot < (size_t) numFxSlots; ++slot)
            EXPECT_TRUE (s.masterFx.slots[slot] == slotFrom (racks[i][slot + 1])) << "slot " << slot + 1;

        const auto& m = master[i];
        const auto orbit = numbers (m[1]);
        EXPECT_EQ (s.masterFx.orbitOn, orbit[0] != 0.0);
        EXPECT_EQ (s.masterFx.orbitRate, (int) orbit[1]);
        EXPECT_FLOAT_EQ (s.masterFx.orbitRadius, (float) orbit[2]);
        const auto sculpt = numbers (m[2]);
        EXPECT_EQ (s.masterFx.sculptOn, sculpt[0] != 0.0);
        EXPECT_FLOAT_EQ (s.masterFx.sculptCutoff, (float) sculpt[1]);
        EXPECT_FLOAT_EQ (s.masterFx.sculptReso, (float) sculpt[2]);
        EXPECT_FLOAT_EQ (s.masterFx.sculptMorph, (float) sculpt[3]);
        EXPECT_FLOAT_EQ (s.masterFx.sculptDrive, (float) sculpt[4]);
        EXPECT_TRUE (s.masterFx.lfos[0] == masterLfoFrom (m[3]));
        EXPECT_TRUE (s.masterFx.lfos[1] == masterLfoFrom (m[4]));
        EXPECT_FLOAT_EQ (s.masterFx.scatter, m[5].getFloatValue());
        EXPECT_FLOAT_EQ (s.masterFx.punch, m[6].getFloatValue());
        EXPECT_FLOAT_EQ (s.masterFx.dryLevel, m[7].getFloatValue());
        EXPECT_FLOAT_EQ (s.masterFx.masterGain, 0.85f);

        KnobLfoTable expectedLfos {};
        // Keys are plain knob indices in these ten presets. A word such as "pitch" would read as 0
        // here, so the named keys may only be used in the LFO style table of the generated
        // presets.
        for (const auto& e : knobLfosFrom (knobLfos[i][1]))
            expectedLfos[(size_t) e.key.getIntValue()] = e.lfo;
        EXPECT_TRUE (s.knobLfos == expectedLfos);

        // Bank A is written out by hand, so the seed drives only the variations: a table seed of
        // 1000 gives 1101, 1202 and 1303 for banks B, C and D.
        const auto seed = (std::uint32_t) knobLfos[i][2].getIntValue();
        expectVariationBanks (p, seed + 101u, seed + 202u, seed + 303u);
    }

    // Preset 5 is the one written-out preset with a seventh voice of its own.
    EXPECT_EQ (table()[5].state.globals.activeVoiceCount, 7);
    EXPECT_FALSE (table()[5].state.voices[6] == extras[0]);
}

//==============================================================================
TEST (FactoryPresetTable, GeneratedPresetsFollowTheirRows)
{
    namespace X = FactoryPresetExpectations;
    // Each row is expanded the way the preset should have been, in a fixed order: globals, rolled
    // voices, category adjustments, bank A from the finished voices, the other banks, then the
    // master section. Any change to a seed offset or to a category rule has to be made both here
    // and in the preset builder.
    const auto rows = parseRows (X::generatedRows);
    ASSERT_EQ (rows.size(), 170u);

    const auto extras = expectedExtraVoices();
    const auto templates = expectedTemplates();

    struct SculptStyle
    {
        bool on;
        float cutoff, reso, morph, drive;
    };
    // A row's position is its style number, since column 18 of the generated rows indexes straight
    // into this list.
    std::vector<SculptStyle> sculptStyles;
    for (const auto& r : parseRows (X::sculptStyles))
        sculptStyles.push_back ({ r[1] == "on", r[2].getFloatValue(), r[3].getFloatValue(), r[4].getFloatValue(), r[5].getFloatValue() });

    const auto lfoStyles = parseRows (X::lfoStyles);
    const MasterFxParams defaults;

    for (size_t r = 0; r < rows.size(); ++r)
    {
        const auto& row = rows[r];
        ASSERT_EQ (row.size(), 21u);
        // The ten written-out presets come first, so row 0 describes preset 10 and row 169 preset
        // 179.
        ASSERT_EQ ((size_t) row[1].getIntValue(), r + 10);
        const auto& p = table()[r + 10];
        const auto& s = p.state;
        SCOPED_TRACE (row[2]);

        const auto category = row[3];
        const bool isSignal = category == "Signal", isFoley = category == "Foley", isDub = category == "Dub & Sub";
        const bool isAmbient = category == "Ambient & Film", isTechno = category == "Techno & Club", isWarp = category == "Warp";

        const float tempo = row[5].getFloatValue();
        const float signal = row[7].getFloatValue();
        const float warp = row[8].getFloatValue();
        const int n = juce::jlimit (4, 10, row[13].getIntValue());
        const double dry = row[16].getDoubleValue(); // compared in double: 0.35 is not below 0.35
        // The nearest float to 0.35 is slightly smaller, about 0.34999999, and would compare as
        // below the double 0.35. Preset 121 sits exactly on this threshold, and comparing after
        // rounding to float would wrongly expect full sends from it.
        const bool fullSend = dry < 0.35;
        const int seed = row[20].getIntValue();

        EXPECT_EQ (p.name, row[2]);
        EXPECT_EQ (p.category, category);
        EXPECT_EQ (p.tags, row[4]);

        const auto& g = s.globals;
        EXPECT_FLOAT_EQ (g.bpm, tempo);
        EXPECT_FALSE (g.bpmLocked);
        EXPECT_EQ (g.speed, row[6].getIntValue());
        EXPECT_FLOAT_EQ (g.globalSignal, signal);
        EXPECT_FLOAT_EQ (g.globalAlien, warp);
        EXPECT_FLOAT_EQ (g.tightness, row[9].getFloatValue());
        EXPECT_FLOAT_EQ (g.density, 0.92f);
        EXPECT_FLOAT_EQ (g.gravity, row[10].getFloatValue());
        EXPECT_FLOAT_EQ (g.globalDrift, isSignal ? 0.1f : (isFoley || isAmbient) ? 0.44f
                                                      : isWarp                   ? 0.54f
                                                                                 : 0.34f);
        EXPECT_EQ (g.keyRoot, row[11].getIntValue());
        EXPECT_EQ (g.scale, row[12].getIntValue());
        EXPECT_TRUE (g.keyLock);
        EXPECT_EQ (g.activeVoiceCount, n);
        EXPECT_EQ (g.editPattern, 0);
        EXPECT_EQ (g.chainMode, row[14].getIntValue());

        // Voices: the rolled sound with the row's seed, then the category's adjustments.
        for (int i = 0; i < numVoices; ++i)
        {
            const auto& v = s.voices[(size_t) i];
            SCOPED_TRACE ("voice " + juce::String (i + 1));
            // Voices beyond the active count are neither rolled nor adjusted. With four active
            // voices, voices 5 and 6 must be plain defaults and voices 7 to 10 the extra voices.
            if (i >= n)
            {
                EXPECT_TRUE (v == (i >= 6 ? extras[(size_t) i - 6] : VoiceParams {}));
                continue;
            }

            // The first six voices take their index as role, except that ambient presets turn
            // voices 2 and 6 into role 3. Later voices use a list chosen by category: voice 8 is
            // at index 7, reads entry 1, and so gets role 3 in a Signal preset.
            int role = i;
            if (i >= 6)
            {
                const int ambient[] = { 3, 4, 3, 2 }, sig[] = { 2, 3, 5, 2 }, other[] = { 3, 2, 5, 1 };
                role = (isAmbient ? ambient : isSignal ? sig
                                                       : other)[i - 6];
            }
            else if (isAmbient && (i == 1 || i == 5))
            {
                role = 3;
            }
            EXPECT_EQ (v.role, role);

            VoiceParams rolled = i >= 6 ? extras[(size_t) i - 6] : VoiceParams {};
            rolled.role = role;
            // Every voice gets its own seed, 3571 apart, so voices in one preset don't repeat each
            // other's draws. Row seed 9022 gives 9039 for voice 1 and 16181 for voice 3. The roll
            // starts from the default or extra voice with its final role already set.
            randomizeVoiceSound (rolled, (std::uint32_t) (seed + i * 3571 + 17), signal, warp);
            EXPECT_FLOAT_EQ (v.material, rolled.material);
            EXPECT_FLOAT_EQ (v.tension, rolled.tension);
            EXPECT_FLOAT_EQ (v.pitch, rolled.pitch);
            EXPECT_FLOAT_EQ (v.tone, rolled.tone);
            EXPECT_FLOAT_EQ (v.drift, rolled.drift);
            EXPECT_FALSE (v.muted || v.soloed || v.locked);

            // Model and decay are held back because the category may still change them below; the
            // fields already checked above must equal the roll as it came out.
            int model = rolled.model;
            float decay = rolled.decay;
            if (i == 0)
            {
                EXPECT_FLOAT_EQ (v.pan, 0.0f);
                // Voice 1 has a minimum level: a roll of 0.83 is raised to 0.86, or kept in an
                // ambient preset, where the floor is 0.78.
                EXPECT_FLOAT_EQ (v.level, std::max (rolled.level, isAmbient ? 0.78f : 0.86f));
                EXPECT_FLOAT_EQ (v.fxSend, fullSend ? 0.95f : (isDub || isTechno) ? 0.1f
                                                          : isSignal              ? 0.12f
                                                                                  : 0.18f);
                if (isDub)
                {
                    model = seed % 3 != 0 ? 2 : 5;
                    // The shift comes before the clamp: a rolled decay of 0.3 becomes 0.46, while
                    // 0.2 becomes 0.36 and is raised to 0.42. Techno presets only clamp, without a
                    // shift.
                    decay = juce::jlimit (0.42f, 0.72f, decay + 0.16f);
                }
                else if (isTechno)
                {
                    model = seed % 2 != 0 ? 1 : 5;
                    decay = juce::jlimit (0.28f, 0.5f, decay);
                }
                else if (isAmbient)
                {
                    decay = juce::jlimit (0.55f, 0.85f, decay + 0.25f);
                }
            }
            else
            {
                EXPECT_FLOAT_EQ (v.pan, rolled.pan);
                EXPECT_FLOAT_EQ (v.level, rolled.level);
                EXPECT_FLOAT_EQ (v.fxSend, fullSend ? 1.0f : isSignal           ? 0.52f
                                                         : (isAmbient || isDub) ? 0.92f
                                                                                : 0.82f);
                if (isAmbient)
                {
                    decay = juce::jlimit (0.45f, 0.88f, decay + 0.24f);
                    // Adding the voice index spreads the models. Ambient role 3 voices sit at
                    // indices 1, 3, 5, 6 and 8, which leave the different remainders 1, 3, 5, 0
                    // and 2 modulo 6, so no two of them share a model whatever the seed.
                    if (role == 3)
                        model = (i + seed) % 6;
                }
            }
            EXPECT_EQ (v.model, model);
            EXPECT_FLOAT_EQ (v.decay, decay);
        }

        // Bank A from the seed, with the fixed kick lanes and the slow ambient downbeats.
        PatternBank bankA;
        // Uses the voices after their category adjustments, as the preset does. The overrides
        // below must follow this call, since generating the bank would overwrite them.
        generateBankPatterns (bankA, s.voices, n, true, (std::uint32_t) (seed + 55), signal);
        if (isTechno)
        {
            const char* kicks[] = { "X...X...X...X...", "X...X..gX...X..x", "X..x..X...X.g.x." };
            bankA.lanes[0] = laneFromText (kicks[seed % 3]);
        }
        // Only the levels are set, so the ratchets and probabilities from the generator stay as
        // they are. A tempo of exactly 85 doesn't qualify.
        if (isAmbient && tempo < 85.0f)
        {
            bankA.lanes[0].steps[0].level = 3;
            bankA.lanes[0].steps[4].level = 2;
            bankA.lanes[2].steps[2].level = 2;
            bankA.lanes[3].steps[0].level = 2;
        }
        for (size_t lane = 0; lane < (size_t) numVoices; ++lane)
            EXPECT_TRUE (s.banks[0].lanes[lane] == bankA.lanes[lane]) << "lane " << lane + 1;
        // The variations start from the finished bank A, so the kick lanes and downbeats above are
        // part of what they vary.
        expectVariationBanks (p, (std::uint32_t) (seed + 878), (std::uint32_t) (seed + 979), (std::uint32_t) (seed + 1080));

        // Master section.
        const auto& fx = s.masterFx;
        // The template number wraps around instead of being clamped, unlike loadFxRackTemplate,
        // which clamps its index.
        EXPECT_TRUE (fx.slots == templates[(size_t) (row[15].getIntValue() % numFxRackTemplates)].slots);
        EXPECT_FLOAT_EQ (fx.dryLevel, (float) dry);
        EXPECT_FLOAT_EQ (fx.scatter, isSignal ? 0.3f : isAmbient ? 0.56f
                                                   : isWarp      ? 0.58f
                                                                 : 0.44f);
        EXPECT_FLOAT_EQ (fx.punch, isTechno ? 0.54f : isAmbient ? 0.24f
                                                                : 0.42f);
        EXPECT_FLOAT_EQ (fx.masterGain, 0.85f);

        const int orbitStyle = row[17].getIntValue();
        const bool odd = seed % 2 != 0;
        EXPECT_EQ (fx.orbitOn, orbitStyle != 0);
        // Switched off, the orbit must still hold fixed settings, so that turning it on by hand
        // starts from a known rate and radius.
        if (orbitStyle == 0)
        {
            EXPECT_EQ (fx.orbitRate, 6);
            EXPECT_FLOAT_EQ (fx.orbitRadius, 0.46f);
        }
        else
        {
            const int rate[] = { 0, odd ? 7 : 6, odd ? 5 : 4, odd ? 4 : 3 };
            // The seed's remainder spreads the radius in steps of 0.01. Seed 9022 leaves 4 modulo
            // 18 and 2 modulo 20, so styles 1, 2 and 3 give 0.28, 0.38 and 0.50. The sum is made
            // in double and stored as float, hence the small tolerance.
            const double radius[] = { 0.0, (seed % 18) * 0.01 + 0.24, (seed % 20) * 0.01 + 0.36, (seed % 20) * 0.01 + 0.48 };
            EXPECT_EQ (fx.orbitRate, rate[orbitStyle]);
            EXPECT_NEAR (fx.orbitRadius, radius[orbitStyle], 1.0e-6);
        }

        const auto& sculpt = sculptStyles[(size_t) row[18].getIntValue()];
        EXPECT_EQ (fx.sculptOn, sculpt.on);
        EXPECT_FLOAT_EQ (fx.sculptCutoff, sculpt.cutoff);
        EXPECT_FLOAT_EQ (fx.sculptReso, sculpt.reso);
        EXPECT_FLOAT_EQ (fx.sculptMorph, sculpt.morph);
        EXPECT_FLOAT_EQ (fx.sculptDrive, sculpt.drive);

        const auto& lfoStyle = lfoStyles[(size_t) row[19].getIntValue()];
        // The word "default" stands for the LFO a fresh MasterFxParams holds, so the expectation
        // follows if those defaults change.
        EXPECT_TRUE (fx.lfos[0] == (lfoStyle[1] == "default" ? defaults.lfos[0] : masterLfoFrom (lfoStyle[1])));
        EXPECT_TRUE (fx.lfos[1] == (lfoStyle[2] == "default" ? defaults.lfos[1] : masterLfoFrom (lfoStyle[2])));

        KnobLfoTable expectedLfos {};
        for (const auto& e : knobLfosFrom (lfoStyle[3]))
        {
            if (e.key == "pitch")
                expectedLfos[(size_t) (8 * n - 6)] = e.lfo;
            else if (e.key == "46 above 5")
            {
                // Knob 46 falls in the sixth group of eight, so its LFO is expected only when a
                // sixth voice is active.
                if (n > 5)
                    expectedLfos[46] = e.lfo;
            }
            else
                expectedLfos[(size_t) e.key.getIntValue()] = e.lfo;
        }
        EXPECT_TRUE (s.knobLfos == expectedLfos);
    }
}

// Pins the sends on both sides of the 0.35 limit with fixed numbers, including one preset exactly
// on it, so a change of type or comparison in the builder shows up by name.
TEST (FactoryPresetTable, DryThresholdIsComparedAtTheStoredPrecision)
{
    // index, dry level as stored, voice 1 send, send of the other voices
    struct Case
    {
        int index;
        float dry;
        float firstSend;
        float otherSend;
    };
    const Case cases[] = {
        { 119, 0.0f, 0.95f, 1.0f }, // "Pure-Wet Crystal Mist"
        { 122, 0.0f, 0.95f, 1.0f }, // "FX-Only Spectral Cloud"
        { 126, 0.3f, 0.95f, 1.0f }, // "Glass Harmonica Drift"
        { 121, 0.35f, 0.18f, 0.92f }, // "Subterranean Cathedral": exactly on the threshold, not below it
        { 135, 0.36f, 0.18f, 0.92f }, // "Bioluminescent Tide"
    };

    for (const auto& c : cases)
    {
        const auto& s = table()[(size_t) c.index].state;
        SCOPED_TRACE (table()[(size_t) c.index].name);
        EXPECT_EQ (s.masterFx.dryLevel, c.dry);
        EXPECT_EQ (s.voices[0].fxSend, c.firstSend);
        // Stops at the active count because inactive voices keep their default sends.
        for (int v = 1; v < s.globals.activeVoiceCount; ++v)
            EXPECT_EQ (s.voices[(size_t) v].fxSend, c.otherSend) << "voice " << v + 1;
    }
}

// The row test calls the same generators as the builder, so a changed generator would alter both
// sides and go unnoticed. Here the results are derived from the random stream itself, which
// catches any change in the number, order or use of the draws.
TEST (FactoryPresetTable, GeneratedContentMatchesDrawsFromTheSeeds)
{
    // Draws worked out from the seeds directly, independent of the generators.
    const auto draws = [] (std::uint32_t x, int count)
    {
        Dsp::Lcg rng (x);
        std::vector<float> r;
        for (int i = 0; i < count; ++i)
            r.push_back (rng.unit24());
        return r;
    };

    // The first lane of a signal-mode preset is a MASS lane: accent on step 0, then four draws.
    for (const int index : { 10, 11, 24 })
    {
        const auto& p = table()[(size_t) index];
        SCOPED_TRACE (p.name);
        // The lane rule below holds only for signal mode, so a preset whose signal amount dropped
        // under 0.45 should stop here rather than fail with a confusing lane mismatch.
        ASSERT_GE (p.state.globals.globalSignal, 0.45f);
        const int rowSeed = index == 10 ? 9022 : index == 11 ? 2101
                                                             : 2114;
        // The same offset of 55 as for bank A in the row test, plus 17 for the first lane: row
        // seed 9022 gives 9094 before the constant is mixed in.
        const auto r = draws ((std::uint32_t) (rowSeed + 55 + 17) ^ 0x6b4d91e7u, 4);

        Lane expected;
        expected.steps[0].level = 3;
        // Each step uses up its own draw whether it hits or not. With draws 0.5 and 0.1, step 6
        // stays off and step 8 is still decided by the second draw.
        if (r[0] < 0.44f)
            expected.steps[6].level = 2;
        if (r[1] < 0.44f)
            expected.steps[8].level = 3;
        if (r[2] < 0.44f)
            expected.steps[10].level = 2;
        if (r[3] < 0.44f)
            expected.steps[14].level = 2;
        EXPECT_TRUE (p.state.banks[0].lanes[0] == expected);
    }

    // Voice 1's sound: signal-led for a Signal preset, texture-led for a Foley one.
    struct Case
    {
        int index;
        int rowSeed;
        bool signalLed;
    };
    for (const auto& c : { Case { 10, 9022, true }, Case { 30, 9011, false } })
    {
        const auto& v = table()[(size_t) c.index].state.voices[0];
        SCOPED_TRACE (table()[(size_t) c.index].name);
        // For voice 1 the per-voice offset is zero, which leaves the row seed plus 17. Nine draws
        // are needed although r[7] isn't checked, because the level uses the one after it.
        const auto r = draws ((std::uint32_t) (c.rowSeed + 17) ^ 0xa2c79e31u, 9);

        const int model = c.signalLed ? (r[0] < 0.78f ? 5 : 0) : (int) (r[0] * 6.0f) % 6;
        EXPECT_EQ (v.model, model);
        EXPECT_NEAR (v.material, c.signalLed ? 0.15f + 0.55f * r[1] : 0.08f + 0.88f * r[1], 1.0e-6);
        EXPECT_NEAR (v.tension, c.signalLed ? 0.35f + 0.55f * r[2] : 0.12f + 0.82f * r[2], 1.0e-6);
        EXPECT_NEAR (v.tone, c.signalLed ? 0.48f + 0.46f * r[3] : 0.22f + 0.72f * r[3], 1.0e-6);
        EXPECT_NEAR (v.drift, c.signalLed ? 0.04f + 0.16f * r[4] : 0.18f + 0.62f * r[4], 1.0e-6);
        // Pitch is rounded to whole numbers: a draw of 0.9 gives 2.8 and so 3 for the signal-led
        // voice, and 4 for the texture-led one.
        EXPECT_EQ (v.pitch, (float) std::lround ((r[5] - 0.5f) * (c.signalLed ? 7.0f : 10.0f)));
        EXPECT_NEAR (v.decay, c.signalLed ? 0.2f + 0.28f * r[6] : 0.26f + 0.48f * r[6], 1.0e-6);
        // The floor of 0.86 for voice 1 applies after the roll: a draw of 0.2 gives 0.848 and is
        // raised.
        EXPECT_NEAR (v.level, std::max (0.82f + 0.14f * r[8], 0.86f), 1.0e-6);
    }
}

//==============================================================================
namespace
{
// Counts what the processor tells its host. Of the general change messages, only those that report
// changed parameter info add to announcements, so others can't distort the count.
struct ParameterChangeCounter : juce::AudioProcessorListener
{
    int changes = 0, begins = 0, ends = 0, announcements = 0;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ends; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& d) override { announcements += d.parameterInfoChanged ? 1 : 0; }
};

// GoogleTest builds a new fixture for every test, so each one starts with an untouched processor,
// prepared for the 512-sample blocks the tests run.
struct PresetLoading : ::testing::Test
{
    BrasmoteAudioProcessor p;
    void SetUp() override { p.prepareToPlay (48000.0, 512); }
};
} // namespace

// Nothing here or in the fixture loads a preset, so the processor must do it by itself. The final
// comparison runs after a block, because that is when the host parameters are applied to the
// engine state.
TEST_F (PresetLoading, NewProcessorStartsOnTheFirstPreset)
{
    EXPECT_EQ (p.getFactoryPresets().size(), 180u);
    EXPECT_EQ (p.getFactoryPresetIndex(), 0);
    EXPECT_FALSE (p.isModified());

    const auto g = p.getGlobalParams();
    EXPECT_EQ (g.activeVoiceCount, 6);
    EXPECT_EQ (g.bpm, 122.0f);
    EXPECT_EQ (g.chainMode, 1);

    const auto fx = p.getMasterFxParams();
    EXPECT_TRUE (fx.sculptOn);
    EXPECT_EQ (fx.sculptCutoff, 0.82f);
    EXPECT_TRUE (fx.lfos[0].enabled && fx.lfos[1].enabled);
    EXPECT_EQ (fx.slots[3].type, 12);
    EXPECT_FALSE (fx.slots[3].enabled);

    EXPECT_EQ (p.countEnabledKnobLfos(), 3);
    for (const int knob : { 20, 46, 96 })
        EXPECT_TRUE (p.getKnobLfo (knob).enabled) << knob;

    // The parameters carry the preset, so the first block does not pull the old defaults back.
    EXPECT_FLOAT_EQ (hostValue (p, "bpm"), 122.0f);
    EXPECT_FLOAT_EQ (hostValue (p, "sculptCutoff"), 0.82f);
    runBlock (p, 512);
    expectSameState (p.getEngineState(), p.getFactoryPresets()[0].state);
}

TEST_F (PresetLoading, IndexIsClampedAndTheWholeStateIsCopied)
{
    struct Case
    {
        int asked;
        int loaded;
    };
    for (const auto& c : { Case { 7, 7 }, Case { 500, 179 }, Case { -3, 0 }, Case { 121, 121 } })
    {
        // Marked as modified first, so the check below proves that loading clears the flag and not
        // merely that it was never set.
        p.setModified (true);
        p.loadFactoryPreset (c.asked, true);
        EXPECT_EQ (p.getFactoryPresetIndex(), c.loaded);
        EXPECT_FALSE (p.isModified());
        EXPECT_TRUE (p.getEngineState() == p.getFactoryPresets()[(size_t) c.loaded].state) << c.asked;
    }
}

TEST_F (PresetLoading, HostParametersCarryTheLoadedPresetThroughTheNextBlock)
{
    for (const int index : { 7, 119, 176 })
    {
        p.loadFactoryPreset (index, false);
        const auto& expected = p.getFactoryPresets()[(size_t) index].state;
        const auto values = HostParameters::capture (expected);
        // Half a step of the 0.01 grid is the most that snapping can move a value. After the block
        // the state is held to the tighter limit in expectSameState.
        for (int i = 0; i < HostParameters::count; ++i)
            EXPECT_NEAR (p.getHostParameter (i)->get(), values[(size_t) i], 0.005f) << HostParameters::specs[(size_t) i].id;

        runBlock (p, 512);
        expectSameState (p.getEngineState(), expected);
    }
}

TEST_F (PresetLoading, NotifiesTheHostOnlyWhenAskedAndOnlyOfWhatMoved)
{
    ParameterChangeCounter counter;
    p.addListener (&counter);
    const auto differing = [this] (int index)
    { return BrasmoteTests::hostParametersDifferingFromPreset (p, index); };

    p.loadFactoryPreset (12, false);
    EXPECT_EQ (counter.changes + counter.begins + counter.announcements, 0);

    // Without a wrapper that rescans, each moved parameter is one bracketed edit.
    const int moved = differing (13);
    ASSERT_GT (moved, 0);
    // At least one parameter must stay put; otherwise notifying about all of them would look the
    // same as notifying only about those that moved.
    ASSERT_LT (moved, HostParameters::count);
    p.loadFactoryPreset (13, true);
    EXPECT_EQ (counter.changes, moved);
    EXPECT_EQ (counter.begins, moved);
    EXPECT_EQ (counter.ends, moved);

    // With one, the values are set quietly and announced once.
    counter.changes = counter.begins = counter.ends = counter.announcements = 0;
    p.setRestoresAnnouncedToHost (true);
    ASSERT_GT (differing (14), 0);
    p.loadFactoryPreset (14, true);
    EXPECT_EQ (counter.changes + counter.begins, 0);
    EXPECT_EQ (counter.announcements, 1);
    EXPECT_EQ (differing (14), 0);

    // The counter is a local and the processor belongs to the fixture, which outlives it, so the
    // listener must be removed before the test returns.
    p.removeListener (&counter);
}

TEST_F (PresetLoading, TempoLockKeepsTheCurrentTempo)
{
    auto g = p.getGlobalParams();
    g.bpmLocked = true;
    g.bpm = 97.0f;
    p.setGlobalParams (g);

    for (const int index : { 5, 82, 130 })
    {
        p.loadFactoryPreset (index, true);
        // Checked before and after a block. If loading kept the tempo in the engine but put the
        // preset's tempo in the host parameter, the next block would bring the preset's tempo
        // back.
        EXPECT_EQ (p.getGlobalParams().bpm, 97.0f) << index;
        EXPECT_TRUE (p.getGlobalParams().bpmLocked) << index;
        runBlock (p, 512);
        EXPECT_FLOAT_EQ (p.getGlobalParams().bpm, 97.0f) << index;
        EXPECT_FLOAT_EQ (hostValue (p, "bpm"), 97.0f) << index;
    }

    // The same preset loaded with the lock off must bring its own tempo, which shows that the lock
    // alone held it at 97.
    g = p.getGlobalParams();
    g.bpmLocked = false;
    p.setGlobalParams (g);
    p.loadFactoryPreset (82, true);
    EXPECT_EQ (p.getGlobalParams().bpm, 210.0f);
    EXPECT_FALSE (p.getGlobalParams().bpmLocked);
}

TEST_F (PresetLoading, LoadingClearsUndoAndRedo)
{
    // Two snapshots and one undo leave an entry on both the undo and the redo side, so the test
    // can see each of them being cleared.
    p.pushUndoSnapshot();
    p.pushUndoSnapshot();
    ASSERT_TRUE (p.undo());
    ASSERT_TRUE (p.canUndo() && p.canRedo());

    p.loadFactoryPreset (40, true);
    EXPECT_FALSE (p.canUndo());
    EXPECT_FALSE (p.canRedo());
    EXPECT_FALSE (p.isModified());
}

//==============================================================================
TEST_F (PresetLoading, RackTemplateReplacesOnlyTheSlots)
{
    const auto& templates = getFxRackTemplates();
    struct Case
    {
        int asked;
        int loaded;
    };
    for (const auto& c : { Case { 9, 9 }, Case { 40, 15 }, Case { -1, 0 }, Case { 4, 4 } })
    {
        // Taken anew in each round, as the previous template is still loaded. Everything outside
        // the slots must equal this state. Unlike a preset, a template counts as an edit, so it
        // sets the modified flag instead of clearing it.
        const auto before = p.getEngineState();
        p.setModified (false);
        p.loadFxRackTemplate (c.asked);

        auto expected = before;
        expected.masterFx.slots = templates[(size_t) c.loaded].slots;
        EXPECT_TRUE (p.getEngineState() == expected) << c.asked;
        EXPECT_TRUE (p.isModified());
    }

    // Loaded again because the last case left template 4 in place. Its empty fourth slot must
    // overwrite the old effect rather than be skipped.
    p.loadFxRackTemplate (9);
    EXPECT_EQ (p.getMasterFxParams().slots[3].type, 0);
    EXPECT_FALSE (p.getMasterFxParams().slots[3].enabled);
}

TEST_F (PresetLoading, RackTemplateIgnoresLocksAndCanBeUndone)
{
    // Every lock that could protect the rack is on. Loading a template must still replace the
    // slots and leave the locks themselves as they were.
    Locks locks;
    locks.fxRack = true;
    locks.fxSlot.fill (true);
    p.setLocks (locks);

    const auto before = p.getMasterFxParams().slots;
    p.loadFxRackTemplate (3);
    EXPECT_TRUE (p.getMasterFxParams().slots == getFxRackTemplates()[3].slots);
    EXPECT_TRUE (p.getLocks().fxRack);
    EXPECT_TRUE (p.getLocks().fxSlot == locks.fxSlot);

    // The test never takes a snapshot itself, so a successful undo means that loading the template
    // did.
    ASSERT_TRUE (p.undo());
    EXPECT_TRUE (p.getMasterFxParams().slots == before);
}

TEST_F (PresetLoading, SequencerReturnsToThePresetsEditBank)
{
    auto g = p.getGlobalParams();
    // With chain mode 0 the sequencer plays the bank being edited, which moves it to bank 2.
    // Presets are stored with edit bank 0, so after loading the sequencer must not stay where it
    // was.
    g.chainMode = 0;
    g.editPattern = 2;
    p.setGlobalParams (g);
    runBlock (p, 512);
    ASSERT_EQ (p.getUiMeterSnapshot().playingBank, 2);

    p.loadFactoryPreset (33, true);
    runBlock (p, 512);
    EXPECT_EQ (p.getUiMeterSnapshot().playingBank, 0);
}

// One case per category, so the renders can run side by side.
struct PresetRender : ::testing::TestWithParam<const char*>
{
    BrasmoteAudioProcessor p;
    void SetUp() override { p.prepareToPlay (48000.0, 512); }
};

TEST_P (PresetRender, EveryPresetRendersFiniteAudibleAudioBelowFullScale)
{
    constexpr int blockSize = 512;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int rendered = 0;

    for (int index = 0; index < (int) p.getFactoryPresets().size(); ++index)
    {
        const auto& preset = p.getFactoryPresets()[(size_t) index];
        if (preset.category != GetParam())
            continue;

        // One processor renders all presets of the category, so playback is stopped and the DSP
        // reset in between. Sound still ringing from the previous preset could otherwise count
        // towards this one's peak.
        p.setPlaying (false);
        p.loadFactoryPreset (index, false);
        p.resetAllDsp();
        p.setPlaying (true);

        // Two bars at the preset's tempo and speed.
        const auto& g = preset.state.globals;
        // Two bars are eight beats. An effective tempo of 120 gives 4 seconds, which is 192000
        // samples or 375 blocks; rounding up makes sure the last beat is covered.
        const double seconds = 8.0 * 60.0 / Dsp::effectiveTempo (g.bpm, g.speed);
        const int blocks = (int) std::ceil (seconds * 48000.0 / blockSize);

        float peak = 0.0f;
        bool finite = true;
        for (int b = 0; b < blocks; ++b)
        {
            // The MIDI buffer is both input and output for processBlock, so it is emptied to keep
            // events from one block out of the next.
            midi.clear();
            p.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
            {
                const float* data = buffer.getReadPointer (ch);
                for (int i = 0; i < blockSize; ++i)
                {
                    // Checked apart from the peak, because std::max keeps the old peak when the
                    // sample is NaN and the level limits alone would let it pass.
                    finite = finite && std::isfinite (data[i]);
                    peak = std::max (peak, std::abs (data[i]));
                }
            }
        }

        EXPECT_TRUE (finite) << index << " " << preset.name;
        EXPECT_GT (peak, 0.01f) << index << " " << preset.name;
        EXPECT_LT (peak, 1.0f) << index << " " << preset.name;
        ++rendered;
    }
    // Without this, a category name that matches no preset would render nothing and still pass.
    EXPECT_GE (rendered, 20);
}

// GoogleTest accepts only letters, digits and underscores in these names, so the rest is dropped:
// "Dub & Sub" becomes DubSub. The names must remain distinct after that.
INSTANTIATE_TEST_SUITE_P (Categories,
    PresetRender,
    ::testing::ValuesIn (factoryPresetCategories),
    [] (const ::testing::TestParamInfo<const char*>& paramInfo)
    { return juce::String (paramInfo.param).retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").toStdString(); });
