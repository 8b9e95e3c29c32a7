/*
 * Builds the factory preset list from two constant tables: presets written out value by value, and
 * rows from which rules by category and seed work out voices, patterns and effects. Both builders
 * set the globals with the active voice count, then the voices, then the first bank, before
 * deriveVariationBanks reads all of these to fill the other three banks. Random steps take their
 * seeds from the row. The helpers outside the unnamed namespace write into a preset or lane the
 * caller owns and serve both builders.
 */
#include "FactoryPresets.h"

#include "FactoryPresetData.h"
#include "FxRackTemplates.h"
#include "engine/generators/PatternGenerator.h"
#include "engine/generators/VoiceGenerator.h"
#include "engine/model/VoiceFamilies.h"

#include <algorithm>
#include <cstring>

namespace Brasmote
{

namespace
{
    using FactoryPresetData::GeneratedPresetRow;
    using FactoryPresetData::WrittenOutPreset;

    // Voices 7 to 10: role, model, material, tension, pitch, decay, tone, drift, pan, level, send.
    const std::array<VoiceParams, 4> extraVoiceDefaults { {
        { 3, 6, 0.45f, 0.55f, 2.0f, 0.25f, 0.72f, 0.08f, -0.45f, 0.68f, 0.5f },
        { 2, 5, 0.55f, 0.65f, 4.0f, 0.14f, 0.85f, 0.06f, 0.55f, 0.66f, 0.6f },
        { 5, 5, 0.5f, 0.62f, 7.0f, 0.22f, 0.78f, 0.08f, -0.58f, 0.64f, 0.75f },
        { 1, 5, 0.62f, 0.58f, 0.0f, 0.18f, 0.8f, 0.1f, 0.35f, 0.7f, 0.55f },
    } };

    // The order must follow factoryPresetCategories, because categoryOf casts a position in that
    // list to this type.
    enum class Category
    {
        signal,
        foley,
        dubSub,
        idmGlitch,
        polyrhythm,
        ambientFilm,
        technoClub,
        warp,
        other
    };

    Category categoryOf (const char* text) noexcept
    {
        // Matches the whole name, letter case included. Text that is not in the list becomes
        // other, which takes the fallback branch of each rule below.
        for (size_t i = 0; i < factoryPresetCategories.size(); ++i)
            if (std::strcmp (text, factoryPresetCategories[i]) == 0)
                return static_cast<Category> (i);
        return Category::other;
    }

    /** Starts a record with its identity; the state starts from the model defaults. */
    FactoryPreset& appendPreset (std::vector<FactoryPreset>& table, const char* name, const char* category, const char* tags)
    {
        // The reference holds only until the vector reallocates, so a preset is finished before
        // the next is appended; buildFactoryPresets also reserves room up front.
        auto& preset = table.emplace_back();
        preset.name = juce::String::fromUTF8 (name);
        preset.category = juce::String::fromUTF8 (category);
        preset.tags = juce::String::fromUTF8 (tags);
        return preset;
    }

    //==============================================================================
    void buildWrittenOutPreset (FactoryPreset& preset, const WrittenOutPreset& w)
    {
        auto& s = preset.state;

        auto& g = s.globals;
        g.bpm = w.globals.bpm;
        g.bpmLocked = false;
        g.speed = w.globals.speed;
        g.globalSignal = w.globals.signal;
        g.globalAlien = w.globals.warp;
        g.tightness = w.globals.tightness;
        g.density = w.globals.density;
        g.gravity = w.globals.gravity;
        g.globalDrift = w.globals.drift;
        g.keyRoot = w.globals.keyRoot;
        g.scale = w.globals.scale;
        g.keyLock = true;
        g.activeVoiceCount = w.globals.activeVoiceCount;
        g.editPattern = 0;
        g.chainMode = w.globals.chainMode;

        // Defaults go in first so that listed voices win: with seven listed, index 6 comes from
        // the table and 7 to 9 keep their defaults.
        setDefaultExtraVoices (preset);
        for (int v = 0; v < w.listedVoices; ++v)
            s.voices[(size_t) v] = w.voices[(size_t) v];

        auto& bankA = s.banks[0];
        // The text's length also sets the lane's length, up to numSteps, so a text of 12
        // characters makes a lane of 12 steps.
        for (size_t lane = 0; lane < w.lanes.size(); ++lane)
            if (const char* text = w.lanes[lane])
                parseStepPattern (bankA.lanes[lane], (int) std::strlen (text), text);

        auto& fx = s.masterFx;
        fx.slots = w.rack;
        fx.orbitOn = w.orbit.on;
        fx.orbitRate = w.orbit.rate;
        fx.orbitRadius = w.orbit.radius;
        fx.sculptOn = w.sculpt.on;
        fx.sculptCutoff = w.sculpt.cutoff;
        fx.sculptReso = w.sculpt.reso;
        fx.sculptMorph = w.sculpt.morph;
        fx.sculptDrive = w.sculpt.drive;
        fx.lfos = w.lfos;
        fx.scatter = w.scatter;
        fx.punch = w.punch;
        fx.dryLevel = w.dryLevel;
        fx.masterGain = 0.85f;

        for (int k = 0; k < w.numKnobLfos; ++k)
        {
            const auto& l = w.knobLfos[(size_t) k];
            setPresetKnobLfo (preset, l.knob, l.shape, l.rate, l.depth, l.bipolar);
        }

        deriveVariationBanks (preset, w.seed);
    }

    //==============================================================================
    // Generated rows. Thresholds are written as float literals: the row values are stored in float,
    // and a stored 0.35f compared against the double 0.35 would count as below it.

    int roleFor (Category c, int voice) noexcept
    {
        // The first six voices have their own index as role, except that ambientFilm gives voices
        // 1 and 5 role 3.
        if (voice <= 5)
            return c == Category::ambientFilm && (voice == 1 || voice == 5) ? 3 : voice;

        static constexpr int ambient[] = { 3, 4, 3, 2 };
        static constexpr int signal[] = { 2, 3, 5, 2 };
        static constexpr int others[] = { 3, 2, 5, 1 };
        const int* roles = c == Category::ambientFilm ? ambient : (c == Category::signal ? signal : others);
        // Valid for voices 6 to 9 only: voice 8 under signal reads signal[2] and gets role 5.
        return roles[voice - 6];
    }

    // Here and in the two functions below, a category without a branch of its own, other included,
    // gets the last value.
    float driftFor (Category c) noexcept
    {
        if (c == Category::signal)
            return 0.1f;
        if (c == Category::foley || c == Category::ambientFilm)
            return 0.44f;
        return c == Category::warp ? 0.54f : 0.34f;
    }

    float scatterFor (Category c) noexcept
    {
        if (c == Category::signal)
            return 0.3f;
        if (c == Category::ambientFilm)
            return 0.56f;
        return c == Category::warp ? 0.58f : 0.44f;
    }

    float punchFor (Category c) noexcept
    {
        if (c == Category::technoClub)
            return 0.54f;
        return c == Category::ambientFilm ? 0.24f : 0.42f;
    }

    // Runs after randomizeVoiceSound and overrides parts of its result. The pan is centred and the
    // level gets a floor: 0.7 rises to 0.86 (0.78 for ambientFilm), while 0.9 stays.
    void shapeFirstVoice (VoiceParams& v, Category c, const GeneratedPresetRow& row, bool fullSend) noexcept
    {
        v.pan = 0.0f;
        v.level = std::max (v.level, c == Category::ambientFilm ? 0.78f : 0.86f);

        // fullSend is tested first, so a dubSub preset with a low dry level sends 0.95 and not
        // 0.1.
        if (fullSend)
            v.fxSend = 0.95f;
        else if (c == Category::dubSub || c == Category::technoClub)
            v.fxSend = 0.1f;
        else if (c == Category::signal)
            v.fxSend = 0.12f;
        else
            v.fxSend = 0.18f;

        // The seed picks one of two models: in dubSub, seed 9 gives 5 and seed 10 gives 2. The
        // decay is raised, then held in range: 0.2 becomes 0.36 and is lifted to 0.42, while 0.6
        // becomes 0.76 and is cut to 0.72.
        if (c == Category::dubSub)
        {
            v.model = row.seed % 3 != 0 ? 2 : 5;
            v.decay = std::clamp (v.decay + 0.16f, 0.42f, 0.72f);
        }
        else if (c == Category::technoClub)
        {
            v.model = row.seed % 2 != 0 ? 1 : 5;
            v.decay = std::clamp (v.decay, 0.28f, 0.5f);
        }
        else if (c == Category::ambientFilm)
        {
            v.decay = std::clamp (v.decay + 0.25f, 0.55f, 0.85f);
        }
    }

    // Unlike the first voice, these keep the pan and level that randomizeVoiceSound left.
    void shapeOtherVoice (VoiceParams& v, int voice, Category c, const GeneratedPresetRow& row, bool fullSend) noexcept
    {
        if (fullSend)
            v.fxSend = 1.0f;
        else if (c == Category::signal)
            v.fxSend = 0.52f;
        else if (c == Category::ambientFilm || c == Category::dubSub)
            v.fxSend = 0.92f;
        else
            v.fxSend = 0.82f;

        if (c == Category::ambientFilm)
        {
            v.decay = std::clamp (v.decay + 0.24f, 0.45f, 0.88f);
            // Spreads the models over the resonator voices by number: with seed 10, voice 6 gets
            // 16 % 6 = 4 and voice 8 gets 18 % 6 = 0.
            if (v.role == VoiceFamily::resonator)
                v.model = (voice + row.seed) % 6;
        }
    }

    void setOrbit (MasterFxParams& fx, const GeneratedPresetRow& row) noexcept
    {
        const bool odd = row.seed % 2 != 0;
        switch (row.orbitStyle)
        {
            case 0:
                // Rate and radius are set even while the orbit is off, so they hold known values
                // when it is switched on.
                fx.orbitOn = false;
                fx.orbitRate = 6;
                fx.orbitRadius = 0.46f;
                return;
            case 1:
                fx.orbitOn = true;
                fx.orbitRate = odd ? 7 : 6;
                // The remainder adds up to 17 hundredths: seed 40 gives 0.04 + 0.24 = 0.28, and
                // the range is 0.24 to 0.41. The two cases below add up to 19 hundredths to a
                // higher base.
                fx.orbitRadius = (float) ((row.seed % 18) * 0.01 + 0.24);
                return;
            case 2:
                fx.orbitOn = true;
                fx.orbitRate = odd ? 5 : 4;
                fx.orbitRadius = (float) ((row.seed % 20) * 0.01 + 0.36);
                return;
            default:
                fx.orbitOn = true;
                fx.orbitRate = odd ? 4 : 3;
                fx.orbitRadius = (float) ((row.seed % 20) * 0.01 + 0.48);
                return;
        }
    }

    void setSculpt (MasterFxParams& fx, int style) noexcept
    {
        struct Sculpt
        {
            bool on;
            float cutoff, reso, morph, drive;
        };
        static constexpr Sculpt styles[] = {
            { false, 0.72f, 0.24f, 0.0f, 0.08f },
            { true, 0.78f, 0.2f, 0.04f, 0.1f },
            { true, 0.64f, 0.3f, 0.0f, 0.2f },
            { true, 0.66f, 0.38f, 0.36f, 0.16f },
            { true, 0.86f, 0.24f, 0.1f, 0.12f },
            { true, 0.7f, 0.44f, 0.18f, 0.32f },
        };
        // A row's place is its style number. A style outside 1 to 5 falls back to row 0, which is
        // off but still sets the four values.
        const auto& s = styles[style >= 1 && style <= 5 ? style : 0];
        fx.sculptOn = s.on;
        fx.sculptCutoff = s.cutoff;
        fx.sculptReso = s.reso;
        fx.sculptMorph = s.morph;
        fx.sculptDrive = s.drive;
    }

    // Styles 1 to 7 each set one or two master LFOs and a few knob LFOs; another style changes
    // nothing. voiceCount must be the clamped count of active voices, since styles 3 and 4 choose
    // a knob by it.
    void setModulation (FactoryPreset& preset, int style, int voiceCount) noexcept
    {
        auto& lfos = preset.state.masterFx.lfos;
        const auto knob = [&preset] (int index, int shape, int rate, float depth, bool bipolar)
        { setPresetKnobLfo (preset, index, shape, rate, depth, bipolar); };
        constexpr bool B = true, U = false;

        switch (style)
        {
            case 1:
                lfos[0] = { true, 4, 6, 0, 0.24f };
                knob (8, 4, 6, 0.36f, B);
                knob (28, 0, 6, 0.32f, B);
                knob (104, 4, 7, 0.24f, U);
                break;
            case 2:
                lfos[0] = { true, 0, 6, 0, 0.36f };
                lfos[1] = { true, 4, 5, 5, 0.32f };
                knob (11, 0, 6, 0.28f, B);
                knob (94, 1, 5, 0.4f, B);
                knob (100, 4, 6, 0.32f, U);
                break;
            case 3:
                lfos[0] = { true, 3, 2, 4, 0.34f };
                lfos[1] = { true, 3, 3, 0, 0.3f };
                knob (22, 3, 2, 0.65f, B);
                // This is 8 * (voiceCount - 1) + 2, counting eight knobs to a voice: 4 voices give
                // knob 26, 10 give 74.
                knob (8 * voiceCount - 6, 3, 3, 0.24f, B); // the last sounding voice's pitch
                knob (89, 3, 3, 0.5f, B);
                knob (95, 3, 2, 0.46f, B);
                break;
            case 4:
                lfos[0] = { true, 1, 5, 0, 0.22f };
                lfos[1] = { true, 0, 6, 4, 0.24f };
                knob (22, 0, 4, 0.64f, B);
                knob (25, 1, 5, 0.36f, B);
                // By the same count knob 46 belongs to voice index 5, which is active only with
                // more than five voices.
                if (voiceCount > 5)
                    knob (46, 0, 5, -0.62f, B);
                knob (90, 4, 6, 0.34f, B);
                break;
            case 5:
                lfos[0] = { true, 0, 7, 0, 0.32f };
                lfos[1] = { true, 4, 7, 1, 0.22f };
                knob (11, 0, 7, 0.38f, B);
                knob (20, 4, 6, 0.44f, B);
                knob (82, 0, 7, 0.24f, B);
                knob (89, 0, 7, 0.36f, B);
                knob (101, 4, 7, 0.34f, B);
                break;
            case 6:
                lfos[0] = { true, 2, 4, 0, 0.3f };
                lfos[1] = { true, 0, 6, 4, 0.22f };
                knob (19, 2, 5, 0.34f, B);
                knob (86, 1, 6, 0.28f, B);
                knob (92, 0, 6, 0.26f, U);
                break;
            case 7:
                lfos[0] = { true, 3, 3, 3, 0.4f };
                lfos[1] = { true, 2, 4, 0, 0.38f };
                knob (8, 4, 4, 0.56f, B);
                knob (25, 3, 3, 0.52f, B);
                knob (34, 1, 5, 0.26f, B);
                knob (81, 0, 5, 0.38f, B);
                knob (89, 3, 3, 0.54f, B);
                knob (100, 4, 5, 0.4f, U);
                break;
            default:
                break;
        }
    }

    void buildGeneratedPreset (FactoryPreset& preset, const GeneratedPresetRow& row, const FxRackTemplateTable& templates)
    {
        const Category c = categoryOf (row.category);
        // From here on n is used and not row.voices, so the globals, voices, patterns and
        // modulation agree on one count.
        const int n = std::clamp (row.voices, 4, numVoices);
        const auto seed = (std::uint32_t) row.seed;
        const bool fullSend = row.dry < 0.35f;
        auto& s = preset.state;

        auto& g = s.globals;
        g.bpm = row.tempo;
        g.bpmLocked = false;
        g.speed = row.speed;
        g.globalSignal = row.signal;
        g.globalAlien = row.warp;
        g.tightness = row.tightness;
        g.density = 0.92f;
        g.gravity = row.gravity;
        g.globalDrift = driftFor (c);
        g.keyRoot = row.key;
        g.scale = row.scale;
        g.keyLock = true;
        g.activeVoiceCount = n;
        g.editPattern = 0;
        g.chainMode = row.chain;

        // Voices from index 6 that n does not reach keep these values; the loop below replaces the
        // others.
        setDefaultExtraVoices (preset);

        for (int i = 0; i < n; ++i)
        {
            // The shaping adjusts what the random step left, so it comes last. Each voice has its
            // own seed: with row seed 10, voice 0 uses 27 and voice 1 uses 3598.
            auto& v = s.voices[(size_t) i];
            v.role = roleFor (c, i);
            randomizeVoiceSound (v, seed + (std::uint32_t) i * 3571u + 17u, row.signal, row.warp);
            if (i == 0)
                shapeFirstVoice (v, c, row, fullSend);
            else
                shapeOtherVoice (v, i, c, row, fullSend);
        }

        auto& banks = s.banks;
        // Takes the finished voices. Its offset 55 differs from the voice offsets (17, 3588 and
        // on) and from those of the variation banks, so no two random steps of one preset share a
        // seed.
        generateBankPatterns (banks[0], s.voices, n, true, seed + 55u, row.signal);

        // This case and the next edit the first bank before the variations are derived, so the
        // other banks start from the edited one.
        if (c == Category::technoClub)
        {
            static constexpr const char* kicks[] = { "X...X...X...X...", "X...X..gX...X..x", "X..x..X...X.g.x." };
            // Replaces the generated lane entirely, since parsing clears it first. The row's seed
            // must not be negative, or the remainder could be a negative index; seed 10 picks
            // pattern 1.
            parseStepPattern (banks[0].lanes[0], numSteps, kicks[row.seed % 3]);
        }

        // Only the level of these steps changes; their other fields stay as generated. A tempo of
        // exactly 85 does not qualify.
        if (c == Category::ambientFilm && row.tempo < 85.0f)
        {
            auto& lanes = banks[0].lanes;
            lanes[0].steps[0].level = 3;
            lanes[0].steps[4].level = 2;
            if (n > 2)
                lanes[2].steps[2].level = 2;
            if (n > 3)
                lanes[3].steps[0].level = 2;
        }

        // Seeds seed + 878, 979 and 1080 for the three variation banks.
        deriveVariationBanks (preset, seed + 777u);

        auto& fx = s.masterFx;
        // A rack number past the last template wraps round to the first ones.
        fx.slots = templates[(size_t) (row.rack % (int) templates.size())].slots;
        fx.dryLevel = row.dry;
        fx.scatter = scatterFor (c);
        fx.punch = punchFor (c);
        fx.masterGain = 0.85f;

        setOrbit (fx, row);
        setSculpt (fx, row.sculptStyle);
        setModulation (preset, row.lfoStyle, n);
    }
} // namespace

//==============================================================================
Lane& parseStepPattern (Lane& lane, int count, const char* text) noexcept
{
    // Clears the steps beyond the text too, so nothing of an earlier pattern remains.
    for (auto& step : lane.steps)
        step = Step {};

    // The length comes from count, not from the text: a shorter text leaves default steps at the
    // end, and a count of 0 gives one step.
    lane.length = std::clamp (count, 1, numSteps);

    if (text == nullptr)
        return lane;

    for (int i = 0; i < lane.length && text[i] != '\0'; ++i)
    {
        auto& step = lane.steps[(size_t) i];
        // The text X.r? gives level 3, a default step, level 2 with ratchet 2, and level 1 with
        // probability 0.55. A dot or any other unlisted character still takes up a step.
        switch (text[i])
        {
            case 'X':
                step.level = 3;
                break;
            case 'x':
                step.level = 2;
                break;
            case 'g':
                step.level = 1;
                break;
            case 'r':
                step.level = 2;
                step.ratchet = 2;
                break;
            case 'R':
                step.level = 3;
                step.ratchet = 3;
                break;
            case '?':
                step.level = 1;
                step.probability = 0.55f;
                break;
            default:
                break;
        }
    }
    return lane;
}

// Overwrites indices 6 to 9 whatever they hold, so call it before setting a preset's own voices
// there.
void setDefaultExtraVoices (FactoryPreset& preset) noexcept
{
    for (size_t i = 0; i < extraVoiceDefaults.size(); ++i)
        preset.state.voices[6 + i] = extraVoiceDefaults[i];
}

void setPresetKnobLfo (FactoryPreset& preset, int knobIndex, int shape, int rate, float depth, bool bipolar) noexcept
{
    // An index out of range is ignored without a sign to the caller. A second call for the same
    // knob replaces the first.
    if (knobIndex < 0 || knobIndex >= numKnobLfos)
        return;

    auto& lfo = preset.state.knobLfos[(size_t) knobIndex];
    lfo.enabled = true;
    lfo.shape = shape;
    lfo.rate = rate;
    lfo.depth = depth;
    lfo.bipolar = bipolar;
}

// Needs activeVoiceCount, the voices and the first bank to be set already. The fourth bank varies
// the third, not the first, so the third must be ready before it.
void deriveVariationBanks (FactoryPreset& preset, std::uint32_t seed) noexcept
{
    auto& s = preset.state;
    const int n = s.globals.activeVoiceCount;
    generateBankVariation (s.banks[0], s.banks[1], s.voices, n, 0.25f, seed + 101u);
    generateBankVariation (s.banks[0], s.banks[2], s.voices, n, 0.4f, seed + 202u);
    generateBankVariation (s.banks[2], s.banks[3], s.voices, n, 0.48f, seed + 303u);
}

std::vector<FactoryPreset> buildFactoryPresets()
{
    std::vector<FactoryPreset> table;
    table.reserve ((size_t) numFactoryPresets);

    // Written-out presets come first and hold indices 0 to 9, the generated ones 10 to 179; a row
    // added to either table shifts those behind it.
    for (const auto& w : FactoryPresetData::writtenOutPresets())
        buildWrittenOutPreset (appendPreset (table, w.name, w.category, w.tags), w);

    const auto& templates = getFxRackTemplates();
    for (const auto& row : FactoryPresetData::generatedPresetRows())
        buildGeneratedPreset (appendPreset (table, row.name, row.category, row.tags), row, templates);

    return table;
}

} // namespace Brasmote
