#include "StateFormat.h"

#include <cmath>

namespace Brasmote::StateFormat
{

namespace
{
    using juce::Identifier;
    using juce::ValueTree;

    void setFloat (ValueTree& t, const Identifier& id, float value) { t.setProperty (id, (double) value, nullptr); }
    void setInt (ValueTree& t, const Identifier& id, int value) { t.setProperty (id, value, nullptr); }
    void setBool (ValueTree& t, const Identifier& id, bool value) { t.setProperty (id, value, nullptr); }

    /** A stored float; text that is no finite number takes the default. */
    float readFloat (const ValueTree& t, const Identifier& id, float def)
    {
        const auto value = (float) (double) t.getProperty (id, (double) def);
        return std::isfinite (value) ? value : def;
    }

    int readInt (const ValueTree& t, const Identifier& id, int def) { return (int) t.getProperty (id, def); }
    bool readBool (const ValueTree& t, const Identifier& id, bool def) { return (bool) t.getProperty (id, def); }

    float clampFinite (float value, float lo, float hi, float def)
    {
        return std::isfinite (value) ? juce::jlimit (lo, hi, value) : def;
    }

    //==============================================================================
    void writeGlobals (ValueTree& root, const EngineState& s, int presetIdx)
    {
        const auto& g = s.globals;
        const auto& fx = s.masterFx;
        setInt (root, "presetIdx", presetIdx);
        setFloat (root, "bpm", g.bpm);
        setBool (root, "bpmLocked", g.bpmLocked);
        setInt (root, "speed", g.speed);
        setFloat (root, "globalSignal", g.globalSignal);
        setFloat (root, "globalAlien", g.globalAlien);
        setFloat (root, "tightness", g.tightness);
        setFloat (root, "density", g.density);
        setFloat (root, "gravity", g.gravity);
        setFloat (root, "globalDrift", g.globalDrift);
        setInt (root, "keyRoot", g.keyRoot);
        setInt (root, "scale", g.scale);
        setBool (root, "keyLock", g.keyLock);
        setInt (root, "activeVoiceCount", g.activeVoiceCount);
        setInt (root, "editPattern", g.editPattern);
        setInt (root, "chainMode", g.chainMode);
        setFloat (root, "scatter", fx.scatter);
        setFloat (root, "punch", fx.punch);
        setFloat (root, "dryLevel", fx.dryLevel);
        setFloat (root, "masterGain", fx.masterGain);
        setBool (root, "orbitOn", fx.orbitOn);
        setInt (root, "orbitRate", fx.orbitRate);
        setFloat (root, "orbitRadius", fx.orbitRadius);
        setBool (root, "sculptOn", fx.sculptOn);
        setFloat (root, "sculptCutoff", fx.sculptCutoff);
        setFloat (root, "sculptReso", fx.sculptReso);
        setFloat (root, "sculptMorph", fx.sculptMorph);
        setFloat (root, "sculptDrive", fx.sculptDrive);
    }

    void readGlobals (const ValueTree& root, Contents& c)
    {
        auto& g = c.state.globals;
        auto& fx = c.state.masterFx;
        c.presetIdx = readInt (root, "presetIdx", 0);
        g.bpm = readFloat (root, "bpm", 118.0f);
        g.bpmLocked = readBool (root, "bpmLocked", false);
        g.speed = readInt (root, "speed", 1);
        g.globalSignal = readFloat (root, "globalSignal", 0.2f);
        g.globalAlien = readFloat (root, "globalAlien", 0.22f);
        g.tightness = readFloat (root, "tightness", 0.5f);
        g.density = readFloat (root, "density", 0.88f);
        g.gravity = readFloat (root, "gravity", 0.28f);
        g.globalDrift = readFloat (root, "globalDrift", 0.35f);
        g.keyRoot = readInt (root, "keyRoot", 2);
        g.scale = readInt (root, "scale", 1);
        g.keyLock = readBool (root, "keyLock", true);
        g.activeVoiceCount = juce::jlimit (1, numVoices, readInt (root, "activeVoiceCount", 6));
        g.editPattern = juce::jlimit (0, numBanks - 1, readInt (root, "editPattern", 0));
        g.chainMode = readInt (root, "chainMode", 0);
        fx.scatter = readFloat (root, "scatter", 0.36f);
        fx.punch = readFloat (root, "punch", 0.35f);
        fx.dryLevel = juce::jlimit (0.0f, 1.0f, readFloat (root, "dryLevel", 1.0f));
        fx.masterGain = readFloat (root, "masterGain", 0.85f);
        fx.orbitOn = readBool (root, "orbitOn", false);
        fx.orbitRate = readInt (root, "orbitRate", 6);
        fx.orbitRadius = readFloat (root, "orbitRadius", 0.46f);
        fx.sculptOn = readBool (root, "sculptOn", false);
        fx.sculptCutoff = readFloat (root, "sculptCutoff", 0.72f);
        fx.sculptReso = readFloat (root, "sculptReso", 0.24f);
        fx.sculptMorph = readFloat (root, "sculptMorph", 0.0f);
        fx.sculptDrive = readFloat (root, "sculptDrive", 0.08f);
    }

    //==============================================================================
    ValueTree writeMasterLfo (int index, const MasterLfo& l)
    {
        ValueTree t ("MasterLfo");
        setInt (t, "index", index);
        setBool (t, "enabled", l.enabled);
        setInt (t, "shape", l.shape);
        setInt (t, "rate", l.rate);
        setInt (t, "target", l.target);
        setFloat (t, "depth", l.depth);
        return t;
    }

    void readMasterLfo (const ValueTree& t, EngineState& s)
    {
        const int index = readInt (t, "index", -1);
        if (! juce::isPositiveAndBelow (index, numMasterLfos))
            return;

        auto& l = s.masterFx.lfos[(size_t) index];
        l.enabled = readBool (t, "enabled", false);
        l.shape = readInt (t, "shape", 0);
        l.rate = readInt (t, "rate", 4);
        l.target = readInt (t, "target", 0);
        l.depth = readFloat (t, "depth", 0.35f);
    }

    ValueTree writeFxSlot (int index, const FxSlot& slot)
    {
        ValueTree t ("FxSlot");
        setInt (t, "index", index);
        setInt (t, "type", slot.type);
        setBool (t, "enabled", slot.enabled);
        setFloat (t, "p1", slot.p1);
        setFloat (t, "p2", slot.p2);
        setFloat (t, "p3", slot.p3);
        setFloat (t, "mix", slot.mix);
        return t;
    }

    void readFxSlot (const ValueTree& t, EngineState& s)
    {
        const int index = readInt (t, "index", -1);
        if (! juce::isPositiveAndBelow (index, numFxSlots))
            return;

        auto& slot = s.masterFx.slots[(size_t) index];
        slot.type = readInt (t, "type", 0);
        slot.enabled = readBool (t, "enabled", false);
        slot.p1 = readFloat (t, "p1", 0.5f);
        slot.p2 = readFloat (t, "p2", 0.45f);
        slot.p3 = readFloat (t, "p3", 0.35f);
        slot.mix = readFloat (t, "mix", 0.45f);
    }

    ValueTree writeVoice (int index, const VoiceParams& v)
    {
        ValueTree t ("Voice");
        setInt (t, "index", index);
        setInt (t, "role", v.role);
        setInt (t, "model", v.model);
        setFloat (t, "material", v.material);
        setFloat (t, "tension", v.tension);
        setFloat (t, "pitch", v.pitch);
        setFloat (t, "decay", v.decay);
        setFloat (t, "tone", v.tone);
        setFloat (t, "drift", v.drift);
        setFloat (t, "pan", v.pan);
        setFloat (t, "level", v.level);
        setFloat (t, "fxSend", v.fxSend);
        setBool (t, "muted", v.muted);
        setBool (t, "soloed", v.soloed);
        setBool (t, "locked", v.locked);
        return t;
    }

    void readVoice (const ValueTree& t, EngineState& s)
    {
        const int index = readInt (t, "index", -1);
        if (! juce::isPositiveAndBelow (index, numVoices))
            return;

        auto& v = s.voices[(size_t) index];
        v.role = readInt (t, "role", 0);
        v.model = readInt (t, "model", 0);
        v.material = readFloat (t, "material", 0.30f);
        v.tension = readFloat (t, "tension", 0.35f);
        v.pitch = readFloat (t, "pitch", 0.0f);
        v.decay = readFloat (t, "decay", 0.38f);
        v.tone = readFloat (t, "tone", 0.55f);
        v.drift = readFloat (t, "drift", 0.32f);
        v.pan = readFloat (t, "pan", 0.0f);
        v.level = readFloat (t, "level", 0.8f);
        v.fxSend = juce::jlimit (0.0f, 1.0f, readFloat (t, "fxSend", 1.0f));
        v.muted = readBool (t, "muted", false);
        v.soloed = readBool (t, "soloed", false);
        v.locked = readBool (t, "locked", false);
    }

    ValueTree writePattern (int bank, const PatternBank& b)
    {
        ValueTree t ("Pattern");
        setInt (t, "bank", bank);
        for (int v = 0; v < numVoices; ++v)
        {
            ValueTree lane ("Lane");
            setInt (lane, "voice", v);
            setInt (lane, "length", b.lanes[(size_t) v].length);
            lane.setProperty ("steps", writeStepText (b.lanes[(size_t) v]), nullptr);
            t.appendChild (lane, nullptr);
        }
        return t;
    }

    void readPattern (const ValueTree& t, EngineState& s)
    {
        const int bank = readInt (t, "bank", -1);
        if (! juce::isPositiveAndBelow (bank, numBanks))
            return;

        for (const auto& child : t)
        {
            const int voice = readInt (child, "voice", -1);
            if (! juce::isPositiveAndBelow (voice, numVoices))
                continue;

            auto& lane = s.banks[(size_t) bank].lanes[(size_t) voice];
            lane.length = juce::jlimit (1, numSteps, readInt (child, "length", numSteps));
            readStepText (child.getProperty ("steps").toString(), lane);
        }
    }

    //==============================================================================
    template <typename Visitor>
    void visitLockFlags (Visitor&& visit)
    {
        visit ("seq", [] (Locks& l) -> bool& { return l.seq; });
        visit ("morph", [] (Locks& l) -> bool& { return l.morph; });
        visit ("filter", [] (Locks& l) -> bool& { return l.filter; });
        visit ("fxRack", [] (Locks& l) -> bool& { return l.fxRack; });
        for (int i = 0; i < numMasterLfos; ++i)
            visit ("lfo" + juce::String (i), [i] (Locks& l) -> bool& { return l.lfo[(size_t) i]; });
        for (int s = 0; s < numFxSlots; ++s)
        {
            visit ("fxSlot" + juce::String (s), [s] (Locks& l) -> bool& { return l.fxSlot[(size_t) s]; });
            for (int k = 0; k < 4; ++k)
                visit ("fxK_" + juce::String (s) + "_" + juce::String (k),
                       [s, k] (Locks& l) -> bool& { return l.fxK[(size_t) s][(size_t) k]; });
        }
        for (int i = 0; i < 6; ++i)
            visit ("gK_" + juce::String (i), [i] (Locks& l) -> bool& { return l.gK[(size_t) i]; });
        for (int i = 0; i < 4; ++i)
            visit ("fK_" + juce::String (i), [i] (Locks& l) -> bool& { return l.fK[(size_t) i]; });
        for (int v = 0; v < numVoices; ++v)
        {
            visit ("vFx_" + juce::String (v), [v] (Locks& l) -> bool& { return l.vFx[(size_t) v]; });
            for (int k = 0; k < knobsPerVoice; ++k)
                visit ("vK_" + juce::String (v) + "_" + juce::String (k),
                       [v, k] (Locks& l) -> bool& { return l.vK[(size_t) v][(size_t) k]; });
        }
    }

    ValueTree writeLocks (const Locks& locks)
    {
        ValueTree t ("Locks");
        Locks copy = locks;
        visitLockFlags ([&] (const juce::String& name, auto flag) { setBool (t, Identifier (name), flag (copy)); });
        return t;
    }

    Locks readLocks (const ValueTree& t)
    {
        Locks locks;
        visitLockFlags ([&] (const juce::String& name, auto flag) { flag (locks) = readBool (t, Identifier (name), false); });
        return locks;
    }

    int modelCountOf (int role) noexcept { return role == 3 ? 8 : 6; }
} // namespace

//==============================================================================
juce::String writeStepText (const Lane& lane)
{
    juce::String text;
    for (const auto& step : lane.steps)
        text << (int) step.level << "," << (int) step.ratchet << "," << juce::String (step.probability) << ","
             << juce::String (step.timing) << ";";
    return text;
}

void readStepText (const juce::String& text, Lane& lane)
{
    juce::StringArray tokens;
    tokens.addTokens (text, ";", "");

    for (int j = 0; j < juce::jmin (tokens.size(), numSteps); ++j)
    {
        juce::StringArray fields;
        fields.addTokens (tokens[j], ",", "");
        if (fields.size() < 3)
            continue;

        auto& step = lane.steps[(size_t) j];
        step.level = (std::uint8_t) juce::jlimit (0, 3, fields[0].getIntValue());
        step.ratchet = (std::uint8_t) juce::jlimit (1, 4, fields[1].getIntValue());
        step.probability = clampFinite (fields[2].getFloatValue(), 0.1f, 1.0f, 1.0f);
        // Files without a timing field always load the same, whatever was loaded before.
        const float timing = fields.size() > 3 ? fields[3].getFloatValue() : 0.0f;
        step.timing = std::isfinite (timing) ? timing : 0.0f;
    }
}

//==============================================================================
juce::ValueTree writeKnobLfosState (const KnobLfoTable& table)
{
    ValueTree t ("KnobLfos");
    for (int i = 0; i < numKnobLfos; ++i)
    {
        const auto& lfo = table[(size_t) i];
        if (! lfo.enabled)
            continue;

        ValueTree slot ("Slot");
        setInt (slot, "id", i);
        setInt (slot, "shape", lfo.shape);
        setInt (slot, "rate", lfo.rate);
        setFloat (slot, "depth", lfo.depth);
        setBool (slot, "bi", lfo.bipolar);
        t.appendChild (slot, nullptr);
    }
    return t;
}

void readKnobLfosState (const juce::ValueTree& tree, KnobLfoTable& table)
{
    resetKnobLfoTable (table);
    if (! tree.isValid())
        return;

    for (const auto& slot : tree)
    {
        if (! slot.hasType ("Slot"))
            continue;

        const int id = readInt (slot, "id", -1);
        if (! juce::isPositiveAndBelow (id, numKnobLfos))
            continue;

        auto& lfo = table[(size_t) id];
        lfo.enabled = true;
        lfo.shape = juce::jlimit (0, 4, readInt (slot, "shape", 0));
        lfo.rate = juce::jlimit (0, 7, readInt (slot, "rate", 5));
        lfo.depth = juce::jlimit (-1.0f, 1.0f, readFloat (slot, "depth", 0.35f));
        lfo.bipolar = readBool (slot, "bi", true);
    }
}

juce::ValueTree writeMidiMapState (const MidiMap::Mappings& mappings)
{
    ValueTree t ("BrasmoteMidiMap");
    for (const auto& m : mappings)
    {
        if (! m.used || m.tKind == 0)
            continue;

        ValueTree map ("Map");
        setInt (map, "srcKind", m.srcKind);
        setInt (map, "ch", m.ch);
        setInt (map, "num", m.num);
        setBool (map, "inv", m.inv);
        setInt (map, "tKind", m.tKind);
        setInt (map, "tSub", m.tSub);
        t.appendChild (map, nullptr);
    }
    return t;
}

MidiMap::Mappings readMidiMapState (const juce::ValueTree& tree)
{
    MidiMap::Mappings mappings {};
    int filled = 0;

    for (const auto& child : tree)
    {
        if (filled >= MidiMap::numMappings)
            break;
        if (! child.hasType ("Map"))
            continue;

        MidiMapping m;
        m.used = true;
        m.srcKind = readInt (child, "srcKind", 0);
        m.ch = readInt (child, "ch", 0);
        m.num = readInt (child, "num", 0);
        m.inv = readBool (child, "inv", false);
        m.tKind = readInt (child, "tKind", 0);
        m.tSub = readInt (child, "tSub", 0);

        // Entries a damaged state made unusable take no slot.
        if (MidiMap::isValidMapping (m))
            mappings[(size_t) filled++] = m;
    }
    return mappings;
}

//==============================================================================
juce::ValueTree writeStateTree (const EngineState& state, const Locks& locks, const MidiMap::Mappings& mappings, int presetIdx)
{
    ValueTree root (rootType);
    writeGlobals (root, state, presetIdx);

    for (int i = 0; i < numMasterLfos; ++i)
        root.appendChild (writeMasterLfo (i, state.masterFx.lfos[(size_t) i]), nullptr);
    for (int i = 0; i < numFxSlots; ++i)
        root.appendChild (writeFxSlot (i, state.masterFx.slots[(size_t) i]), nullptr);
    for (int i = 0; i < numVoices; ++i)
        root.appendChild (writeVoice (i, state.voices[(size_t) i]), nullptr);
    for (int b = 0; b < numBanks; ++b)
        root.appendChild (writePattern (b, state.banks[(size_t) b]), nullptr);

    root.appendChild (writeLocks (locks), nullptr);
    root.appendChild (writeKnobLfosState (state.knobLfos), nullptr);
    root.appendChild (writeMidiMapState (mappings), nullptr);
    return root;
}

bool readStateTree (const juce::ValueTree& tree, Contents& contents)
{
    if (! tree.hasType (rootType))
        return false;

    readGlobals (tree, contents);
    resetKnobLfoTable (contents.state.knobLfos);

    for (const auto& child : tree)
    {
        if (child.hasType ("MasterLfo"))
            readMasterLfo (child, contents.state);
        else if (child.hasType ("FxSlot"))
            readFxSlot (child, contents.state);
        else if (child.hasType ("Voice"))
            readVoice (child, contents.state);
        else if (child.hasType ("Locks"))
        {
            contents.locks = readLocks (child);
            contents.hasLocks = true;
        }
        else if (child.hasType ("BrasmoteMidiMap"))
        {
            contents.mappings = readMidiMapState (child);
            contents.hasMidiMap = true;
        }
        else if (child.hasType ("KnobLfos"))
            readKnobLfosState (child, contents.state.knobLfos);
        else if (child.hasType ("Pattern"))
            readPattern (child, contents.state);
    }

    sanitise (contents.state);
    return true;
}

void sanitise (EngineState& s)
{
    auto& g = s.globals;
    g.speed = juce::jlimit (0, 3, g.speed);
    g.keyRoot = juce::jlimit (0, 11, g.keyRoot);
    g.scale = juce::jlimit (0, 7, g.scale);
    g.chainMode = juce::jlimit (0, 5, g.chainMode);
    g.activeVoiceCount = juce::jlimit (1, numVoices, g.activeVoiceCount);
    g.editPattern = juce::jlimit (0, numBanks - 1, g.editPattern);

    for (auto& v : s.voices)
    {
        v.role = juce::jlimit (0, 5, v.role);
        v.model = juce::jlimit (0, modelCountOf (v.role) - 1, v.model);
    }

    for (auto& bank : s.banks)
        for (auto& lane : bank.lanes)
        {
            lane.length = juce::jlimit (1, numSteps, lane.length);
            for (auto& step : lane.steps)
            {
                step.level = (std::uint8_t) juce::jmin (3, (int) step.level);
                step.ratchet = (std::uint8_t) juce::jlimit (1, 4, (int) step.ratchet);
            }
        }

    auto& fx = s.masterFx;
    fx.orbitRate = juce::jlimit (0, 7, fx.orbitRate);
    for (auto& slot : fx.slots)
        slot.type = juce::jlimit (0, 13, slot.type);
    for (auto& lfo : fx.lfos)
    {
        lfo.shape = juce::jlimit (0, 4, lfo.shape);
        lfo.rate = juce::jlimit (0, 7, lfo.rate);
        lfo.target = juce::jlimit (0, 5, lfo.target);
    }
    for (auto& lfo : s.knobLfos)
    {
        lfo.shape = juce::jlimit (0, 4, lfo.shape);
        lfo.rate = juce::jlimit (0, 7, lfo.rate);
    }
}

} // namespace Brasmote::StateFormat
