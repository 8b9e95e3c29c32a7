/*
 * Converts the engine's whole state, with its locks and MIDI mappings, to a ValueTree and back.
 * Tables pair each stored attribute with a record member and a default, and one generic writer and
 * one generic reader walk them, so both directions share names and order. writeStateTree puts the
 * global values on the root and the other records into child elements; readStateTree dispatches
 * those children by type, so their order does not matter. Reading fills a Contents the caller
 * supplies, turns missing attributes into defaults, and ends with sanitise, which brings
 * whole-number fields back into range.
 */
#include "StateFormat.h"

#include "engine/model/ChainMode.h"
#include "engine/model/KnobIndex.h"
#include "engine/model/KnobSpecs.h"
#include "engine/model/RateDivision.h"
#include "engine/model/VoiceFamilies.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h> // newlocale, strtod_l: POSIX, not in <clocale>
#include <stdlib.h>

namespace Brasmote::StateFormat
{

namespace
{
    using juce::Identifier;
    using juce::ValueTree;

    // Values are widened to double because a juce::var has no float type. The null argument here
    // and in the two setters below is the undo manager, so none of these writes can be undone.
    void setFloat (ValueTree& t, const Identifier& id, float value) { t.setProperty (id, (double) value, nullptr); }
    void setInt (ValueTree& t, const Identifier& id, int value) { t.setProperty (id, value, nullptr); }
    void setBool (ValueTree& t, const Identifier& id, bool value) { t.setProperty (id, value, nullptr); }

    /** Numbers in a state's text are read by the C library in the C locale: the framework's own
        number reader overflows a signed integer on a long exponent (bpm="1e4055269270"), and a
        host's locale must not change what a decimal point means. Text without a number reads as
        0, as the framework reads it. */
    double doubleFromText (const juce::String& text)
    {
        // Made on the first call and kept for the life of the process; initialising a
        // function-local static is thread-safe, so concurrent first reads are fine.
        static const locale_t cLocale = newlocale (LC_ALL_MASK, "C", (locale_t) nullptr);
        const char* utf8 = text.toRawUTF8();
        char* end = nullptr;
        // Parsing stops at the first character that cannot belong to the number, so "120abc" gives
        // 120. The function also accepts "inf" and "nan" and returns infinity on overflow, which
        // is why floatFromText tests the result before using it.
        const double value = strtod_l (utf8, &end, cLocale);
        return end == utf8 ? 0.0 : value;
    }

    /** Whole numbers: beyond the range of int they stop at its ends. */
    int intFromText (const juce::String& text)
    {
        // strtoll itself stops at the ends of long long, and the limit below then narrows to int:
        // "3000000000" becomes 2147483647. Parsing ends at a decimal point, so "2.7" gives 2, and
        // text without digits gives 0.
        const auto value = std::strtoll (text.toRawUTF8(), nullptr, 10);
        return (int) juce::jlimit ((long long) std::numeric_limits<int>::min(), (long long) std::numeric_limits<int>::max(), value);
    }

    /** A float from text; a value that is no finite float takes the default. */
    float floatFromText (const juce::String& text, float def)
    {
        // The range is tested while the value is still a double, because converting one beyond the
        // range of float is undefined. "1e39" is finite as a double but too large for a float, so
        // it takes def.
        const double value = doubleFromText (text);
        return std::isfinite (value) && std::abs (value) <= (double) std::numeric_limits<float>::max() ? (float) value : def;
    }

    /** A stored float; text that is no finite number takes the default. Trees built in memory
        hold numbers rather than text. */
    float readFloat (const ValueTree& t, const Identifier& id, float def)
    {
        // The pointer tells an absent attribute (null) from one that stores 0; just the absent one
        // takes def here.
        const auto* stored = t.getPropertyPointer (id);
        if (stored == nullptr)
            return def;
        // Attributes of a tree parsed from XML arrive as strings and must go through the C-locale
        // reader, not through the var's own conversion.
        if (stored->isString())
            return floatFromText (stored->toString(), def);
        // A number held in memory can be NaN or infinite too, so it passes the same finiteness
        // test as text.
        const auto value = (float) (double) *stored;
        return std::isfinite (value) ? value : def;
    }

    // Unlike readFloat, def covers just the absent attribute: speed="abc" reads as 0, not as the
    // table's default of 1. Nothing is limited to a field's own range here; callers or sanitise do
    // that.
    int readInt (const ValueTree& t, const Identifier& id, int def)
    {
        const auto* stored = t.getPropertyPointer (id);
        if (stored == nullptr)
            return def;
        return stored->isString() ? intFromText (stored->toString()) : (int) *stored;
    }

    // Accepts "true" in any letter case or text that starts with a nonzero whole number. "1" is
    // true, while "0", "yes" and "0.5" are false, since intFromText gives 0 for each of them.
    bool readBool (const ValueTree& t, const Identifier& id, bool def)
    {
        const auto* stored = t.getPropertyPointer (id);
        if (stored == nullptr)
            return def;
        if (! stored->isString())
            return (bool) *stored;
        const auto text = stored->toString().trim();
        return text.equalsIgnoreCase ("true") || intFromText (text) != 0;
    }

    //==============================================================================
    /** One stored attribute of a record: its name, the member it holds and the reader's default.
        The table order is the write order. */
    template <typename Record>
    struct Field
    {
        // This name is the key in saved states. Renaming it makes existing states read as if the
        // attribute were absent, so they load the default without any error.
        const char* id;
        // Exactly one of the three member pointers is set, and which one it is also selects the
        // type that is written and read.
        float Record::*floatMember = nullptr;
        int Record::*intMember = nullptr;
        bool Record::*boolMember = nullptr;
        // One double serves all three kinds, with a bool kept as 1.0 or 0.0. It matters for
        // reading alone; the writer stores a value even when it equals the default.
        double defaultValue = 0.0;
    };

    // The three builders fill the member pointer of their own kind and leave the others null,
    // which keeps the rule of one pointer per Field.
    template <typename Record>
    Field<Record> floatField (const char* id, float Record::*m, double def)
    {
        return { id, m, nullptr, nullptr, def };
    }
    template <typename Record>
    Field<Record> intField (const char* id, int Record::*m, int def)
    {
        return { id, nullptr, m, nullptr, (double) def };
    }
    template <typename Record>
    Field<Record> boolField (const char* id, bool Record::*m, bool def)
    {
        return { id, nullptr, nullptr, m, def ? 1.0 : 0.0 };
    }

    // Every entry of the table is written, so a state made here holds each attribute explicitly
    // and does not depend on later changes to the defaults.
    template <typename Record, size_t N>
    void writeFields (ValueTree& t, const Record& r, const std::array<Field<Record>, N>& fields)
    {
        for (const auto& f : fields)
        {
            // The bool case is the fallback and is not tested, so an entry without any member
            // pointer would dereference null here.
            if (f.floatMember != nullptr)
                setFloat (t, f.id, r.*(f.floatMember));
            else if (f.intMember != nullptr)
                setInt (t, f.id, r.*(f.intMember));
            else
                setBool (t, f.id, r.*(f.boolMember));
        }
    }

    // Assigns every member in the table, whether the tree has the attribute or not. Values the
    // record held before therefore do not survive for listed fields, while members outside the
    // table are left alone.
    template <typename Record, size_t N>
    void readFields (const ValueTree& t, Record& r, const std::array<Field<Record>, N>& fields)
    {
        for (const auto& f : fields)
        {
            if (f.floatMember != nullptr)
                r.*(f.floatMember) = readFloat (t, f.id, (float) f.defaultValue);
            else if (f.intMember != nullptr)
                r.*(f.intMember) = readInt (t, f.id, (int) f.defaultValue);
            else
                r.*(f.boolMember) = readBool (t, f.id, f.defaultValue != 0.0);
        }
    }

    using G = GlobalParams;
    using M = MasterFxParams;
    using L = MasterLfo;
    using S = FxSlot;
    using V = VoiceParams;

    // The array size must equal the number of entries. A size that is too large compiles, but the
    // surplus entries have null pointers and break the bool fallback in writeFields and
    // readFields. The same holds for the tables below.
    const std::array<Field<G>, 15> globalFields { {
        floatField<G> ("bpm", &G::bpm, Controls::bpm.readDefault),
        boolField<G> ("bpmLocked", &G::bpmLocked, false),
        intField<G> ("speed", &G::speed, 1),
        floatField<G> ("globalSignal", &G::globalSignal, Knobs::global[0].readDefault),
        floatField<G> ("globalAlien", &G::globalAlien, Knobs::global[1].readDefault),
        floatField<G> ("tightness", &G::tightness, Knobs::global[2].readDefault),
        floatField<G> ("density", &G::density, Knobs::global[3].readDefault),
        floatField<G> ("gravity", &G::gravity, Knobs::global[4].readDefault),
        floatField<G> ("globalDrift", &G::globalDrift, Controls::globalDrift.readDefault),
        intField<G> ("keyRoot", &G::keyRoot, 2),
        intField<G> ("scale", &G::scale, 1),
        boolField<G> ("keyLock", &G::keyLock, true),
        intField<G> ("activeVoiceCount", &G::activeVoiceCount, 6),
        intField<G> ("editPattern", &G::editPattern, 0),
        intField<G> ("chainMode", &G::chainMode, 0),
    } };

    // These attributes share the root element with globalFields and presetIdx, so a name must not
    // occur twice among them. The effect slots and LFOs of the same record are stored as child
    // elements instead.
    const std::array<Field<M>, 12> masterFields { {
        floatField<M> ("scatter", &M::scatter, Controls::scatter.readDefault),
        floatField<M> ("punch", &M::punch, Controls::punch.readDefault),
        floatField<M> ("dryLevel", &M::dryLevel, Controls::dryLevel.readDefault),
        floatField<M> ("masterGain", &M::masterGain, Knobs::masterGain.readDefault),
        boolField<M> ("orbitOn", &M::orbitOn, false),
        intField<M> ("orbitRate", &M::orbitRate, 6),
        floatField<M> ("orbitRadius", &M::orbitRadius, Knobs::orbitRadius.readDefault),
        boolField<M> ("sculptOn", &M::sculptOn, false),
        floatField<M> ("sculptCutoff", &M::sculptCutoff, Knobs::sculpt[0].readDefault),
        floatField<M> ("sculptReso", &M::sculptReso, Knobs::sculpt[1].readDefault),
        floatField<M> ("sculptMorph", &M::sculptMorph, Knobs::sculpt[2].readDefault),
        floatField<M> ("sculptDrive", &M::sculptDrive, Knobs::sculpt[3].readDefault),
    } };

    // The enabled flag is stored with the other settings, so a switched-off LFO keeps them through
    // a save. The knob LFOs further down work differently.
    const std::array<Field<L>, 5> masterLfoFields { {
        boolField<L> ("enabled", &L::enabled, false),
        intField<L> ("shape", &L::shape, 0),
        intField<L> ("rate", &L::rate, 4),
        intField<L> ("target", &L::target, 0),
        floatField<L> ("depth", &L::depth, 0.35f),
    } };

    // A type outside 0 to 13 is accepted while reading and limited later by sanitise.
    const std::array<Field<S>, 6> fxSlotFields { {
        intField<S> ("type", &S::type, 0),
        boolField<S> ("enabled", &S::enabled, false),
        floatField<S> ("p1", &S::p1, Knobs::fxSlot[0].readDefault),
        floatField<S> ("p2", &S::p2, Knobs::fxSlot[1].readDefault),
        floatField<S> ("p3", &S::p3, Knobs::fxSlot[2].readDefault),
        floatField<S> ("mix", &S::mix, Knobs::fxSlot[3].readDefault),
    } };

    // The allowed range of model depends on role, so neither is limited while the table is read;
    // sanitise does both once the record is complete. A state without fxSend loads it as 1.0.
    const std::array<Field<V>, 14> voiceFields { {
        intField<V> ("role", &V::role, 0),
        intField<V> ("model", &V::model, 0),
        floatField<V> ("material", &V::material, Knobs::voice[KnobIndex::material].readDefault),
        floatField<V> ("tension", &V::tension, Knobs::voice[KnobIndex::tension].readDefault),
        floatField<V> ("pitch", &V::pitch, Knobs::voice[KnobIndex::pitch].readDefault),
        floatField<V> ("decay", &V::decay, Knobs::voice[KnobIndex::decay].readDefault),
        floatField<V> ("tone", &V::tone, Knobs::voice[KnobIndex::tone].readDefault),
        floatField<V> ("drift", &V::drift, Knobs::voice[KnobIndex::drift].readDefault),
        floatField<V> ("pan", &V::pan, Knobs::voice[KnobIndex::pan].readDefault),
        floatField<V> ("level", &V::level, Knobs::voice[KnobIndex::level].readDefault),
        floatField<V> ("fxSend", &V::fxSend, 1.0),
        boolField<V> ("muted", &V::muted, false),
        boolField<V> ("soloed", &V::soloed, false),
        boolField<V> ("locked", &V::locked, false),
    } };

    // All three writes go to the root's own attributes, not to child elements.
    void writeGlobals (ValueTree& root, const EngineState& s, int presetIdx)
    {
        setInt (root, "presetIdx", presetIdx);
        writeFields (root, s.globals, globalFields);
        writeFields (root, s.masterFx, masterFields);
    }

    // The counterpart of writeGlobals. A root without presetIdx gives 0, and the index is passed
    // on as read, without a range check.
    void readGlobals (const ValueTree& root, Contents& c)
    {
        c.presetIdx = readInt (root, "presetIdx", 0);
        readFields (root, c.state.globals, globalFields);
        readFields (root, c.state.masterFx, masterFields);

        // The voice count and edit bank are limited by sanitise once every record is read.
        c.state.masterFx.dryLevel = juce::jlimit (Controls::dryLevel.minimum, Controls::dryLevel.maximum, c.state.masterFx.dryLevel);
    }

    /** A child element holding one indexed record. */
    template <typename Record, size_t N>
    ValueTree writeIndexed (const char* type, int index, const Record& r, const std::array<Field<Record>, N>& fields)
    {
        // The index travels with the record, so the reader can place it without relying on the
        // order of the elements.
        ValueTree t (type);
        setInt (t, "index", index);
        writeFields (t, r, fields);
        return t;
    }

    /** Reads an indexed record into the array; elements with a missing or out-of-range index are skipped. */
    template <typename Record, size_t Count, size_t N>
    Record* readIndexed (const ValueTree& t, std::array<Record, Count>& records, const std::array<Field<Record>, N>& fields)
    {
        // The default of -1 makes a missing index fail the range test below, just as a negative or
        // too large one does.
        const int index = readInt (t, "index", -1);
        if (! juce::isPositiveAndBelow (index, (int) Count))
            return nullptr;

        auto& r = records[(size_t) index];
        // The whole record is replaced, so when two elements carry the same index the later one
        // wins completely; they are not merged.
        readFields (t, r, fields);
        // The pointer lets the caller adjust the record just read, as readStateTree does for
        // fxSend.
        return &r;
    }

    // Builds one bank as a Pattern element with a Lane child per voice. All numVoices lanes are
    // written whatever activeVoiceCount says, so the patterns of inactive voices survive a save.
    ValueTree writePattern (int bank, const PatternBank& b)
    {
        ValueTree t ("Pattern");
        setInt (t, "bank", bank);
        for (int v = 0; v < numVoices; ++v)
        {
            ValueTree lane ("Lane");
            setInt (lane, "voice", v);
            setInt (lane, "length", b.lanes[(size_t) v].length);
            // The steps are packed into one text attribute rather than one element each;
            // readStepText is the matching parser.
            lane.setProperty ("steps", writeStepText (b.lanes[(size_t) v]), nullptr);
            t.appendChild (lane, nullptr);
        }
        return t;
    }

    // Fills one bank in place. Lanes the element does not mention keep what the state already
    // held.
    void readPattern (const ValueTree& t, EngineState& s)
    {
        const int bank = readInt (t, "bank", -1);
        if (! juce::isPositiveAndBelow (bank, numBanks))
            return;

        // Children are recognised by their voice attribute, not by their type; one without a
        // usable voice is skipped and the rest are still read.
        for (const auto& child : t)
        {
            const int voice = readInt (child, "voice", -1);
            if (! juce::isPositiveAndBelow (voice, numVoices))
                continue;

            auto& lane = s.banks[(size_t) bank].lanes[(size_t) voice];
            // A lane without a length plays as numSteps, and a stored 0 becomes 1, so a lane is
            // never empty after reading.
            lane.length = juce::jlimit (1, numSteps, readInt (child, "length", numSteps));
            readStepText (child.getProperty ("steps").toString(), lane);
        }
    }

    //==============================================================================
    template <typename Visitor>
    void visitLockFlags (Visitor&& visit)
    {
        // Each visit call passes a stored name and an accessor that returns a reference to that
        // flag. writeLocks and readLocks both run through this list, so a lock added here is saved
        // and loaded without further code.
        visit ("seq", [] (Locks& l) -> bool&
            { return l.seq; });
        visit ("morph", [] (Locks& l) -> bool&
            { return l.morph; });
        visit ("filter", [] (Locks& l) -> bool&
            { return l.filter; });
        visit ("fxRack", [] (Locks& l) -> bool&
            { return l.fxRack; });
        // The index is captured by value, so each accessor stays bound to its own element. Array
        // indices become part of the stored name, starting at 0.
        for (int i = 0; i < numMasterLfos; ++i)
            visit ("lfo" + juce::String (i), [i] (Locks& l) -> bool&
                { return l.lfo[(size_t) i]; });
        for (int s = 0; s < numFxSlots; ++s)
        {
            visit ("fxSlot" + juce::String (s), [s] (Locks& l) -> bool&
                { return l.fxSlot[(size_t) s]; });
            // Two-level names put the outer index first: slot 0 with knob 1 is stored as
            // "fxK_0_1".
            for (int k = 0; k < knobsPerFxSlot; ++k)
                visit ("fxK_" + juce::String (s) + "_" + juce::String (k),
                    [s, k] (Locks& l) -> bool&
                    { return l.fxK[(size_t) s][(size_t) k]; });
        }
        for (int i = 0; i < 6; ++i)
            visit ("gK_" + juce::String (i), [i] (Locks& l) -> bool&
                { return l.gK[(size_t) i]; });
        for (int i = 0; i < numSculptKnobs; ++i)
            visit ("fK_" + juce::String (i), [i] (Locks& l) -> bool&
                { return l.fK[(size_t) i]; });
        for (int v = 0; v < numVoices; ++v)
        {
            visit ("vFx_" + juce::String (v), [v] (Locks& l) -> bool&
                { return l.vFx[(size_t) v]; });
            // Same scheme, voice first and then knob: voice 0 with knob 2 is "vK_0_2".
            for (int k = 0; k < knobsPerVoice; ++k)
                visit ("vK_" + juce::String (v) + "_" + juce::String (k),
                    [v, k] (Locks& l) -> bool&
                    { return l.vK[(size_t) v][(size_t) k]; });
        }
    }

    ValueTree writeLocks (const Locks& locks)
    {
        ValueTree t ("Locks");
        // The accessors take a non-const Locks, which the const parameter cannot bind to, so the
        // flags are read from a copy.
        Locks copy = locks;
        visitLockFlags ([&] (const juce::String& name, auto flag)
            { setBool (t, Identifier (name), flag (copy)); });
        return t;
    }

    // Starts from a fresh Locks and sets every visited flag, so a name the element lacks reads as
    // unlocked.
    Locks readLocks (const ValueTree& t)
    {
        Locks locks;
        visitLockFlags ([&] (const juce::String& name, auto flag)
            { flag (locks) = readBool (t, Identifier (name), false); });
        return locks;
    }

} // namespace

//==============================================================================
juce::String writeStepText (const Lane& lane)
{
    // Each step becomes "level,ratchet,probability,timing;", in lane order and without an index,
    // so a step's position in the text is its number. All steps of the lane are written, including
    // those past its length.
    juce::String text;
    for (const auto& step : lane.steps)
        text << (int) step.level << "," << (int) step.ratchet << "," << juce::String (step.probability) << ","
             << juce::String (step.timing) << ";";
    return text;
}

// Overwrites the steps the text describes. Steps beyond the end of a short text, and those whose
// entry is malformed, keep their previous values.
void readStepText (const juce::String& text, Lane& lane)
{
    juce::StringArray tokens;
    tokens.addTokens (text, ";", "");

    // Entries past numSteps are ignored, which keeps the index below within the lane.
    for (int j = 0; j < juce::jmin (tokens.size(), numSteps); ++j)
    {
        juce::StringArray fields;
        fields.addTokens (tokens[j], ",", "");
        // Level, ratchet and probability are required. The empty piece after the closing semicolon
        // also ends here, as does a damaged entry; the step number still advances, so later steps
        // stay in place.
        if (fields.size() < 3)
            continue;

        auto& step = lane.steps[(size_t) j];
        // Each field is limited on its own, so one bad value does not cost the step. For
        // "9,0,0.02" the level becomes 3, the ratchet 1, the probability 0.1 and, with no fourth
        // field, the timing 0.
        step.level = (std::uint8_t) juce::jlimit (0, 3, intFromText (fields[0]));
        step.ratchet = (std::uint8_t) juce::jlimit (1, 4, intFromText (fields[1]));
        step.probability = juce::jlimit (0.1f, 1.0f, floatFromText (fields[2], 1.0f));
        // Files without a timing field always load the same, whatever was loaded before.
        step.timing = fields.size() > 3 ? floatFromText (fields[3], 0.0f) : 0.0f;
    }
}

//==============================================================================
juce::ValueTree writeKnobLfosState (const KnobLfoTable& table)
{
    ValueTree t ("KnobLfos");
    for (int i = 0; i < numKnobLfos; ++i)
    {
        const auto& lfo = table[(size_t) i];
        // Disabled slots are left out, which keeps the element small but means their shape, rate
        // and depth are not saved.
        if (! lfo.enabled)
            continue;

        ValueTree slot ("Slot");
        // Because slots are skipped, the table index has to be stored; the position among the
        // children does not give it.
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
    // The reset comes before the validity test, so an invalid tree yields a reset table rather
    // than the previous one, and slots the tree omits do not keep old settings.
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
        // Nothing stores this flag: the writer emits enabled slots alone, so the element's
        // presence means enabled.
        lfo.enabled = true;
        lfo.shape = juce::jlimit (0, 4, readInt (slot, "shape", 0));
        lfo.rate = juce::jlimit (0, numRateDivisions - 1, readInt (slot, "rate", 5));
        // Negative depths are valid here. A stored 1.5 becomes 1.0, and text that is not finite
        // takes 0.35.
        lfo.depth = juce::jlimit (-1.0f, 1.0f, readFloat (slot, "depth", 0.35f));
        lfo.bipolar = readBool (slot, "bi", true);
    }
}

juce::ValueTree writeMidiMapState (const MidiMap::Mappings& mappings)
{
    ValueTree t ("BrasmoteMidiMap");
    for (const auto& m : mappings)
    {
        // Free entries and those with tKind 0 are not written. Their positions are not recorded
        // either, so mappings in places 0 and 5 come back in places 0 and 1.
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
    // Counts the accepted mappings and is at the same time the next free place, so the result has
    // no gaps.
    int filled = 0;

    for (const auto& child : tree)
    {
        // Once the table is full the remaining elements are ignored; without this test the store
        // below would run past the array.
        if (filled >= MidiMap::numMappings)
            break;
        if (! child.hasType ("Map"))
            continue;

        // Built in a local first, so a mapping that fails the check leaves no trace in the table.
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
    // The root's type is what readStateTree tests to recognise a state.
    ValueTree root (rootType);
    writeGlobals (root, state, presetIdx);

    for (int i = 0; i < numMasterLfos; ++i)
        root.appendChild (writeIndexed ("MasterLfo", i, state.masterFx.lfos[(size_t) i], masterLfoFields), nullptr);
    for (int i = 0; i < numFxSlots; ++i)
        root.appendChild (writeIndexed ("FxSlot", i, state.masterFx.slots[(size_t) i], fxSlotFields), nullptr);
    for (int i = 0; i < numVoices; ++i)
        root.appendChild (writeIndexed ("Voice", i, state.voices[(size_t) i], voiceFields), nullptr);
    for (int b = 0; b < numBanks; ++b)
        root.appendChild (writePattern (b, state.banks[(size_t) b]), nullptr);

    // These three elements are appended even when they have nothing to hold. An empty MIDI map is
    // therefore still read as present (hasMidiMap), which a caller can tell from a state without
    // one.
    root.appendChild (writeLocks (locks), nullptr);
    root.appendChild (writeKnobLfosState (state.knobLfos), nullptr);
    root.appendChild (writeMidiMapState (mappings), nullptr);
    return root;
}

bool readStateTree (const juce::ValueTree& tree, Contents& contents)
{
    // An invalid tree or another root type is refused before anything in contents changes. Past
    // this point the function always returns true, however many children had to be skipped.
    if (! tree.hasType (rootType))
        return false;

    readGlobals (tree, contents);
    // Done before the loop because a state may have no KnobLfos child; the knob LFOs of the
    // previous contents would otherwise remain.
    resetKnobLfoTable (contents.state.knobLfos);

    // Voices, slots, LFOs and lanes without an element keep what the caller's contents held, so
    // the caller chooses the starting values. Children of an unknown type are ignored.
    for (const auto& child : tree)
    {
        if (child.hasType ("MasterLfo"))
            readIndexed (child, contents.state.masterFx.lfos, masterLfoFields);
        else if (child.hasType ("FxSlot"))
            readIndexed (child, contents.state.masterFx.slots, fxSlotFields);
        else if (child.hasType ("Voice"))
        {
            // The result is null for a bad index. The send is limited at this point because
            // sanitise does not touch it.
            if (auto* voice = readIndexed (child, contents.state.voices, voiceFields))
                voice->fxSend = juce::jlimit (0.0f, 1.0f, voice->fxSend);
        }
        else if (child.hasType ("Locks"))
        {
            // The flag tells the caller that locks came from the tree; it is set here but not
            // cleared when the element is absent, so it must start out false. hasMidiMap works the
            // same way.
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

    // Runs last, since children come in any order and some limits depend on other fields.
    sanitise (contents.state);
    return true;
}

// Limits whole-number fields in place and leaves the float ones as they are. It needs no tree, so
// it also works on a state built in memory.
void sanitise (EngineState& s)
{
    auto& g = s.globals;
    g.speed = juce::jlimit (0, 3, g.speed);
    g.keyRoot = juce::jlimit (0, 11, g.keyRoot);
    g.scale = juce::jlimit (0, 7, g.scale);
    g.chainMode = juce::jlimit (0, ChainMode::count - 1, g.chainMode);
    // At least one voice stays active, and the upper end is the size of the voice array.
    g.activeVoiceCount = juce::jlimit (1, numVoices, g.activeVoiceCount);
    g.editPattern = juce::jlimit (0, numBanks - 1, g.editPattern);

    for (auto& v : s.voices)
    {
        // Role must be limited before model: modelCountOf is asked about the corrected role, and
        // the model is then fitted to that family's count.
        v.role = juce::jlimit (0, numVoiceFamilies - 1, v.role);
        v.model = juce::jlimit (0, modelCountOf (v.role) - 1, v.model);
    }

    for (auto& bank : s.banks)
        for (auto& lane : bank.lanes)
        {
            lane.length = juce::jlimit (1, numSteps, lane.length);
            for (auto& step : lane.steps)
            {
                // The level is unsigned, so it needs no lower limit; the ratchet does, because a
                // stored 0 must become 1.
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
        lfo.rate = juce::jlimit (0, numRateDivisions - 1, lfo.rate);
        lfo.target = juce::jlimit (0, 5, lfo.target);
    }
    // Repeats the limits of readKnobLfosState for tables that did not come through it.
    for (auto& lfo : s.knobLfos)
    {
        lfo.shape = juce::jlimit (0, 4, lfo.shape);
        lfo.rate = juce::jlimit (0, numRateDivisions - 1, lfo.rate);
    }
}

} // namespace Brasmote::StateFormat
