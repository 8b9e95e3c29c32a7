/*
 * Turns incoming MIDI into trigger events, knob writes and pending action bits, and keeps the
 * table of learned assignments that decides which. For each block, process() takes the table lock
 * if it is free, reduces each message to a Source, and hands it either to learn(), which binds it
 * to the armed target, or to apply(), which runs the entries that match. Continuous targets are
 * written straight into the model under a second lock, triggers go into the block's event buffer,
 * and actions become bits in atomic masks that are collected later. Edits from the message thread
 * take the same lock and raise changeCounter.
 */
#include "MidiMap.h"

#include "engine/model/ChainMode.h"
#include "engine/model/KnobIndex.h"
#include "engine/model/KnobSpecs.h"
#include "engine/model/RateDivision.h"

#include <cmath>

namespace Brasmote
{

namespace
{
    using ScopedTryLock = juce::SpinLock::ScopedTryLockType;
    using ScopedLock = juce::SpinLock::ScopedLockType;
    using Kind = MidiTargetKind::Kind;
    namespace Bit = MidiActionBit;

    namespace Parameter = HostParameters::Index;
    // Must stay outside the valid index range: 0 is a real array position, so it could not mean
    // "none".
    constexpr int noParameter = -1;
    /** The host parameter a knob's spec names, or noParameter. */
    template <typename Record>
    constexpr int hostParameterOf (const KnobSpec<Record>& spec) noexcept
    {
        // A spec without a host parameter carries a null name, which must be tested before indexOf
        // gets to see it.
        return spec.hostParameter == nullptr ? noParameter : HostParameters::indexOf (spec.hostParameter);
    }

    // Runs at compile time for the two tables below, so the audio thread finds a knob's parameter
    // by array index and never by comparing names.
    template <typename Record, std::size_t N>
    constexpr std::array<int, N> hostParametersOf (const std::array<KnobSpec<Record>, N>& specs) noexcept
    {
        std::array<int, N> indices {};
        for (std::size_t i = 0; i < N; ++i)
            indices[i] = hostParameterOf (specs[i]);
        return indices;
    }

    constexpr auto globalKnobParameters = hostParametersOf (Knobs::global);
    constexpr auto sculptKnobParameters = hostParametersOf (Knobs::sculpt);

    /** The place of a global knob's index in Knobs::global. */
    constexpr int globalKnobOf (int knobIndex) noexcept { return knobIndex - KnobIndex::globalSignal; }

    /** Sets global knob k from a 0..1 value and returns the host parameter that mirrors it. */
    int setGlobalKnob (GlobalParams& g, int k, float v) noexcept
    {
        // k is used unchecked; callers pass either a sub that has gone through subInRange or a
        // fixed knob position.
        const auto& spec = Knobs::global[(size_t) k];
        spec.field (g) = spec.fromUnit (v);
        return globalKnobParameters[(size_t) k];
    }

    /** Highest valid sub of the kinds that take one; -1 for kinds that ignore it. */
    int maxSubOf (int kind) noexcept
    {
        // Each limit keeps a sub inside the array it later indexes or the bit range it is added
        // to, so a new kind that uses its sub needs a case here. Without one it falls to -1 and
        // subInRange accepts any sub for it.
        switch (kind)
        {
            case Kind::voiceTrigger:
            case Kind::voiceMute:
            case Kind::voiceSolo:
            case Kind::voiceLock:
            case Kind::regenerateVoiceLane:
            case Kind::voiceFxSend:
            case Kind::voiceLaneLength:
                return numVoices - 1;
            case Kind::selectedVoiceKnob:
                return knobsPerVoice - 1;
            case Kind::globalKnob:
                return Knobs::masterGain.midiSub;
            case Kind::editBank:
                return numBanks - 1;
            case Kind::sculptKnob:
                return numSculptKnobs - 1;
            case Kind::lfoPower:
            case Kind::randomizeLfo:
            case Kind::lfoRate:
            case Kind::lfoDepth:
                return numMasterLfos - 1;
            case Kind::fxSlotPower:
            case Kind::randomizeFxSlot:
                return numFxSlots - 1;
            case Kind::fxSlotKnob:
                // One number addresses both slot and knob, as slot * knobsPerFxSlot + knob, so the
                // limit is the last knob of the last slot.
                return knobsPerFxSlot * numFxSlots - 1;
            default:
                return -1;
        }
    }

    bool subInRange (int kind, int sub) noexcept
    {
        const int maxSub = maxSubOf (kind);
        // A negative limit lets any sub pass, even for an unknown kind, so this test alone does
        // not show that a kind exists.
        return maxSub < 0 || (sub >= 0 && sub <= maxSub);
    }

    /** The fixed bit of an action kind, or -1 when the kind's bit depends on its sub or it has none. */
    int fixedActionBit (int kind) noexcept
    {
        switch (kind)
        {
            case Kind::transportPlay:
                return Bit::playStop;
            case Kind::masterRecord:
                return Bit::record;
            case Kind::bpmLock:
                return Bit::tempoLock;
            case Kind::keyLock:
                return Bit::keyLock;
            case Kind::previousPreset:
                return Bit::previousPreset;
            case Kind::nextPreset:
                return Bit::nextPreset;
            case Kind::mutateAll:
                return Bit::mutateAll;
            case Kind::switchPage:
                return Bit::switchPage;
            case Kind::auditionSelectedVoice:
                return Bit::audition;
            case Kind::randomizeSelectedVoice:
                return Bit::randomizeVoice;
            case Kind::lockSelectedVoice:
                return Bit::lockVoice;
            case Kind::followMode:
                return Bit::follow;
            case Kind::fillBankVariations:
                return Bit::fillBankVariations;
            case Kind::regenerateBank:
                return Bit::regenerateBank;
            case Kind::sequenceLock:
                return Bit::sequenceLock;
            case Kind::randomizeMorph:
                return Bit::randomizeMorph;
            case Kind::orbitSwitch:
                return Bit::orbitSwitch;
            case Kind::sculptPower:
                return Bit::sculptPower;
            case Kind::randomizeSculpt:
                return Bit::randomizeSculpt;
            case Kind::randomizeFxRack:
                return Bit::randomizeFxRack;
            default:
                return -1;
        }
    }

    // Turns a scaled controller value into a whole index. Callers scale by slightly less than the
    // number of choices, so full travel stays inside the last one: with four choices, v = 1 gives
    // 3.996 and floors to 3, while v = 0.5 gives 1.998 and floors to 1.
    int selectorFrom (float scaled, int maxIndex) noexcept
    {
        return juce::jlimit (0, maxIndex, (int) std::floor (scaled));
    }

    /** Rising edge of a controller past the half-way mark, at least gateMs after the last accepted one.
        Unsigned subtraction keeps the gate right across the millisecond counter's wrap. */
    bool isRisingEdge (const MidiMapping& m, int value, std::uint32_t nowMs, std::uint32_t gateMs) noexcept
    {
        // lastValue starts at -1, so the first high value of a fresh entry counts as an edge. The
        // gate is strict: with 40 ms, an edge exactly 40 ms later is refused. Across the wrap, a
        // last edge at 4294967290 and a now of 50 differ by 56, which passes.
        return value >= 64 && m.lastValue < 64 && (std::uint32_t) (nowMs - m.lastEdgeTime) > gateMs;
    }
} // namespace

//==============================================================================
MidiMap::KindClass MidiMap::classOf (int kind) noexcept
{
    // This class decides how apply() treats a target. A known kind that is not listed counts as an
    // action, so a new knob-like kind has to be added to the continuous cases as well as to
    // writeContinuous().
    switch (kind)
    {
        case Kind::bpm:
        case Kind::speed:
        case Kind::keyRoot:
        case Kind::scale:
        case Kind::selectedVoiceKnob:
        case Kind::selectedVoiceFxSend:
        case Kind::globalKnob:
        case Kind::chainMode:
        case Kind::voiceFxSend:
        case Kind::voiceLaneLength:
        case Kind::morphSignal:
        case Kind::morphWarp:
        case Kind::orbitRate:
        case Kind::orbitRadius:
        case Kind::sculptKnob:
        case Kind::lfoRate:
        case Kind::lfoDepth:
        case Kind::fxSlotKnob:
        case Kind::fxDryLevel:
            return KindClass::continuous;
        case Kind::voiceTrigger:
            return KindClass::trigger;
        default:
            return MidiTargetKind::isKnown (kind) ? KindClass::action : KindClass::none;
    }
}

bool MidiMap::isValidMapping (const MidiMapping& m) noexcept
{
    // An unused entry is valid whatever its other fields hold, so callers that want a live entry
    // must test used as well.
    if (! m.used)
        return true;

    // Numbers go up to 127 for all three source kinds; classify() gives the pitch wheel number 0,
    // so its entries need that number to match.
    const bool sourceOk = m.srcKind >= MidiMapping::controller && m.srcKind <= MidiMapping::pitchWheel
                          && m.num >= 0 && m.num <= 127 && m.ch <= 16;
    return sourceOk && classOf (m.tKind) != KindClass::none && subInRange (m.tKind, m.tSub);
}

//==============================================================================
void MidiMap::process (const juce::MidiBuffer& midi, BlockContext& context, HandledNotes& handled)
{
    process (midi, context, handled, juce::Time::getMillisecondCounter());
}

// Takes the time as an argument, so one timestamp serves the whole block: two edges of one
// controller inside a block are 0 ms apart and the second is gated out.
void MidiMap::process (const juce::MidiBuffer& midi, BlockContext& context, HandledNotes& handled, std::uint32_t nowMs)
{
    // Cleared before the early returns, so the caller never sees notes left over from an earlier
    // block.
    handled.reset();
    if (midi.isEmpty())
        return;

    // The audio thread must not wait for the message thread. If the table is being edited or
    // copied at this moment, the block's messages are not mapped and no note is marked as handled.
    const ScopedTryLock tryLock (lock);
    if (! tryLock.isLocked())
        return;

    for (const auto metadata : midi)
    {
        Source source {};
        if (! classify (metadata.getMessage(), metadata.samplePosition, source))
            continue;

        // Tested per message, because learn() disarms itself: the first usable message of a block
        // is bound, and those after it already run through apply() with the new entry in place.
        if (learnArmed && learnTarget.kind != Kind::none)
            learn (source, context, handled, nowMs);
        else
            apply (source, context, handled, nowMs);
    }
}

bool MidiMap::classify (const juce::MidiMessage& message, int samplePosition, Source& source) noexcept
{
    source.channel = message.getChannel();
    source.samplePosition = samplePosition;

    if (message.isController())
    {
        source.srcKind = MidiMapping::controller;
        source.num = message.getControllerNumber();
        source.value = message.getControllerValue();
        source.u = (float) source.value / 127.0f;
        return true;
    }

    // With false, a note-on of velocity 0, which MIDI uses as a note-off, does not count. Releases
    // therefore reach neither learn() nor apply() and are not marked as handled.
    if (message.isNoteOn (false))
    {
        source.srcKind = MidiMapping::note;
        source.num = message.getNoteNumber();
        source.value = message.getVelocity();
        source.u = (float) source.value / 127.0f;
        return true;
    }

    if (message.isPitchWheel())
    {
        source.srcKind = MidiMapping::pitchWheel;
        source.num = 0;
        source.value = message.getPitchWheelValue();
        // The wheel has 14 bits, 0 to 16383, so its resting position of 8192 lands just above 0.5.
        source.u = (float) source.value / 16383.0f;
        return true;
    }

    return false;
}

// Binds the source to the armed target and ends the learn. Runs with the table lock held by
// process(), so it may change the table and the learn state directly.
void MidiMap::learn (const Source& source, BlockContext& context, HandledNotes& handled, std::uint32_t nowMs)
{
    // Marks the note before anything else, so the key pressed to teach a mapping is reported as
    // handled too.
    if (source.srcKind == MidiMapping::note)
        handled.set ((size_t) juce::jlimit (0, 127, source.num));

    // A controller at 0 is often a button being released, so it is skipped and the learn stays
    // armed for the next message.
    if (source.srcKind == MidiMapping::controller && source.value == 0)
        return;

    int freeIndex = -1;
    // One pass both removes conflicts and finds the slot. Because clearing comes before the free
    // test, a cleared entry can be reused at once: if entries 0 to 4 are used and entry 2 held the
    // target, the new mapping goes into 2.
    for (int i = 0; i < numMappings; ++i)
    {
        auto& m = mappings[(size_t) i];
        if (m.used)
        {
            const bool sameTarget = m.tKind == learnTarget.kind && m.tSub == learnTarget.sub;
            // An entry for any channel (ch 0) conflicts with the source, as does one for this very
            // channel; an entry tied to a different channel is kept.
            const bool sameSource = m.srcKind == source.srcKind && m.num == source.num
                                    && (m.ch == 0 || m.ch == source.channel);
            if (sameTarget || sameSource)
                m = MidiMapping {};
        }

        if (! m.used && freeIndex < 0)
            freeIndex = i;
    }

    // With all entries used and none in conflict, nothing is written, yet the learn still ends
    // below.
    if (freeIndex >= 0)
    {
        // Every field is written, since an entry freed by clearing only its used flag still holds
        // its old values.
        auto& m = mappings[(size_t) freeIndex];
        m.used = true;
        m.srcKind = source.srcKind;
        m.num = source.num;
        m.ch = 0;
        m.inv = false;
        m.tKind = learnTarget.kind;
        m.tSub = learnTarget.sub;
        // Keeps the learning move from firing the target as well. Learned at value 100, the
        // controller must first drop below 64 before a rise counts as an edge.
        m.lastValue = source.value;
        m.lastEdgeTime = nowMs;
    }

    // Lets the voice be heard as it is learned; the floor of 0.25 keeps a soft touch audible, so a
    // velocity of 1 plays at 0.25 instead of about 0.008.
    if (learnTarget.kind == Kind::voiceTrigger)
        triggerTarget (context, learnTarget.sub, source.samplePosition, juce::jmax (source.u, 0.25f));

    learnTarget = {};
    learnArmed = false;
    ++changeCounter;
}

// Goes through the whole table without stopping at the first match, so one source can drive
// several entries. Runs under the table lock, as it also updates each entry's edge state.
void MidiMap::apply (const Source& source, BlockContext& context, HandledNotes& handled, std::uint32_t nowMs)
{
    for (auto& m : mappings)
    {
        if (! m.used || m.srcKind != source.srcKind || m.num != source.num)
            continue;
        // Channel 0 in an entry listens to all channels; JUCE numbers real channels from 1 to 16.
        if (m.ch > 0 && m.ch != source.channel)
            continue;

        if (source.srcKind == MidiMapping::note)
            handled.set ((size_t) juce::jlimit (0, 127, source.num));

        const MidiTarget target { m.tKind, m.tSub };

        switch (classOf (m.tKind))
        {
            case KindClass::trigger:
                if (source.srcKind == MidiMapping::note)
                {
                    // A note triggers on each note-on with no gate, because a key press is already
                    // a single event. A controller needs the edge test, or a knob sweep would fire
                    // on every step.
                    triggerTarget (context, m.tSub, source.samplePosition, juce::jlimit (0.08f, 1.0f, source.u));
                }
                else if (source.srcKind == MidiMapping::controller)
                {
                    if (isRisingEdge (m, source.value, nowMs, 40))
                    {
                        m.lastEdgeTime = nowMs;
                        triggerTarget (context, m.tSub, source.samplePosition, juce::jlimit (0.35f, 1.0f, source.u));
                    }
                    // Stored whether or not the edge fired. For the values 30, 90, 100 only 90
                    // fires, since 100 then compares against 90.
                    m.lastValue = source.value;
                }
                break;

            case KindClass::continuous:
            {
                // Inversion acts on the 0..1 value before any knob scaling, so it works the same
                // for every continuous target: controller value 127 becomes 0. For a note, the
                // value is its velocity.
                const float v = juce::jlimit (0.0f, 1.0f, m.inv ? 1.0f - source.u : source.u);
                applyContinuousTarget (context, target, v);
                pendingActionMask.fetch_or (std::uint64_t { 1 } << Bit::modelChanged);
                break;
            }

            case KindClass::action:
                if (source.srcKind == MidiMapping::note)
                {
                    postActionTarget (target);
                }
                else if (source.srcKind == MidiMapping::controller)
                {
                    // The edge test ignores inv, so inverting an action's entry does not make it
                    // fire on the way down.
                    if (isRisingEdge (m, source.value, nowMs, 60))
                    {
                        m.lastEdgeTime = nowMs;
                        postActionTarget (target);
                    }
                    m.lastValue = source.value;
                }
                break;

            case KindClass::none:
                break;
        }
    }
}

void MidiMap::triggerTarget (BlockContext& context, int voice, int samplePosition, float velocity) noexcept
{
    if (! juce::isPositiveAndBelow (voice, numVoices))
        return;

    auto& events = context.events;
    // push_back on a full vector would allocate on the audio thread, so hits beyond the reserved
    // capacity are dropped.
    if (events.size() >= events.capacity())
        return;

    // Keeps the offset inside the block: with 512 samples the last valid offset is 511, and a
    // length of 0 gives 0, not -1.
    const int last = juce::jmax (0, context.blockLength - 1);
    events.push_back ({ voice, juce::jlimit (0, last, samplePosition), velocity, 0.0f });
}

//==============================================================================
void MidiMap::applyContinuousTarget (BlockContext& context, const MidiTarget& target, float v) noexcept
{
    // Taken while process() already holds the table lock. Trying without waiting means the audio
    // thread cannot deadlock here; if the model is busy, this value is not written.
    const ScopedTryLock modelTryLock (context.modelLock);
    if (! modelTryLock.isLocked())
        return;

    int parameterIndex = noParameter;
    if (! writeContinuous (context.model, target, v, getSelectedVoice(), parameterIndex))
        return;

    // Must come before the array access, as -1 cast to size_t would be a huge index.
    if (parameterIndex == noParameter)
        return;

    if (auto* parameter = context.parameters[(size_t) parameterIndex])
    {
        // Reads the value back from the model instead of using v, so the parameter gets what was
        // really stored, such as a tempo after rounding.
        const float value = HostParameters::field (context.model, parameterIndex);
        // The cast is needed because AudioParameterFloat makes setValue private. setValue, unlike
        // setValueNotifyingHost, sends the host no change notice.
        static_cast<juce::AudioProcessorParameter*> (parameter)->setValue (parameter->convertTo0to1 (value));
    }
}

// Writes one 0..1 value into the model and reports through parameterIndex which host parameter
// mirrors it, if any. The caller must hold the model lock. False means nothing was written.
bool MidiMap::writeContinuous (EngineState& model, const MidiTarget& target, float v, int sel, int& parameterIndex) noexcept
{
    auto& g = model.globals;
    auto& fx = model.masterFx;
    const int sub = target.sub;
    parameterIndex = noParameter;

    // Every array access by sub below relies on this check.
    if (! isContinuousKind (target.kind) || ! subInRange (target.kind, sub))
        return false;

    sel = juce::jlimit (0, numVoices - 1, sel);
    auto& selected = model.voices[(size_t) sel];

    switch (target.kind)
    {
        case Kind::bpm:
            g.bpm = std::round (Controls::bpm.fromUnit (v));
            parameterIndex = Parameter::bpm;
            return true;
        case Kind::speed:
            g.speed = selectorFrom (v * 4.0f * 0.999f, 3);
            return true;
        case Kind::keyRoot:
            g.keyRoot = selectorFrom (v * 11.999f, 11);
            return true;
        case Kind::scale:
            g.scale = selectorFrom (v * 8.0f * 0.999f, 7);
            return true;
        case Kind::selectedVoiceKnob:
        {
            const auto& spec = Knobs::voice[(size_t) sub];
            const float value = spec.fromUnit (v);
            spec.field (selected) = spec.step > 0.0f ? std::round (value) : value;
            return true;
        }
        case Kind::selectedVoiceFxSend:
            selected.fxSend = v;
            return true;
        case Kind::globalKnob:
        {
            // The master gain sits in masterFx, not in the globals, so its sub is split off here;
            // the other subs index Knobs::global directly.
            if (sub == Knobs::masterGain.midiSub)
            {
                fx.masterGain = Knobs::masterGain.fromUnit (v);
                parameterIndex = hostParameterOf (Knobs::masterGain);
            }
            else
            {
                parameterIndex = setGlobalKnob (g, sub, v);
            }
            return true;
        }
        case Kind::chainMode:
            g.chainMode = selectorFrom (v * (float) ChainMode::count * 0.999f, ChainMode::count - 1);
            return true;
        case Kind::voiceFxSend:
            model.voices[(size_t) sub].fxSend = v;
            return true;
        case Kind::voiceLaneLength:
        {
            auto& lane = model.banks[(size_t) juce::jlimit (0, numBanks - 1, g.editPattern)].lanes[(size_t) sub];
            // Spreads the travel over 1 to 16 steps: v = 0 gives 1, v = 0.5 gives 9 (7.5 rounds to
            // 8, plus 1) and v = 1 gives 16. A lane never gets length 0.
            lane.length = juce::jlimit (1, numSteps, (int) std::round (15.0f * v) + 1);
            return true;
        }
        case Kind::morphSignal: // the morph pad's two axes are the first two global knobs
            parameterIndex = setGlobalKnob (g, globalKnobOf (KnobIndex::globalSignal), v);
            return true;
        case Kind::morphWarp:
            parameterIndex = setGlobalKnob (g, globalKnobOf (KnobIndex::globalAlien), v);
            return true;
        case Kind::orbitRate:
            fx.orbitRate = selectorFrom (v * (float) numRateDivisions * 0.999f, numRateDivisions - 1);
            return true;
        case Kind::orbitRadius:
            fx.orbitRadius = Knobs::orbitRadius.fromUnit (v);
            return true;
        case Kind::sculptKnob:
        {
            const auto& spec = Knobs::sculpt[(size_t) sub];
            spec.field (fx) = spec.fromUnit (v);
            parameterIndex = sculptKnobParameters[(size_t) sub];
            return true;
        }
        case Kind::lfoRate:
            fx.lfos[(size_t) sub].rate = selectorFrom (v * (float) numRateDivisions * 0.999f, numRateDivisions - 1);
            return true;
        case Kind::lfoDepth:
            // Maps to -1..1 with no depth at the middle: v = 0.25 gives -0.5.
            fx.lfos[(size_t) sub].depth = 2.0f * v - 1.0f;
            return true;
        case Kind::fxSlotKnob:
        {
            const auto& spec = Knobs::fxSlot[(size_t) (sub % knobsPerFxSlot)];
            // Splits the combined sub again: the quotient is the slot, the remainder the knob
            // within it.
            spec.field (fx.slots[(size_t) (sub / knobsPerFxSlot)]) = spec.fromUnit (v);
            return true;
        }
        case Kind::fxDryLevel:
            fx.dryLevel = Controls::dryLevel.fromUnit (v);
            parameterIndex = Parameter::fxDryLevel;
            return true;
        default:
            return false;
    }
}

// Only records that an action was asked for, so the audio thread does none of its work. Repeats
// posted before the next take merge into one set bit.
void MidiMap::postActionTarget (const MidiTarget& target) noexcept
{
    const int kind = target.kind;
    const int sub = target.sub;

    // Fixed kinds are settled before the range check, so their sub plays no part.
    if (const int bit = fixedActionBit (kind); bit >= 0)
    {
        // The one must be 64 bits wide, as shifting a plain int by 32 or more is undefined.
        pendingActionMask.fetch_or (std::uint64_t { 1 } << bit);
        return;
    }

    if (! subInRange (kind, sub))
        return;

    // Kinds with a sub own a run of bits, one per sub: editBank with sub 2 sets the bit
    // firstEditBank + 2.
    int bit = -1;
    switch (kind)
    {
        case Kind::editBank:
            bit = Bit::firstEditBank + sub;
            break;
        case Kind::lfoPower:
            bit = Bit::firstLfoPower + sub;
            break;
        case Kind::randomizeLfo:
            bit = Bit::firstRandomizeLfo + sub;
            break;
        case Kind::fxSlotPower:
            bit = Bit::firstSlotPower + sub;
            break;
        case Kind::randomizeFxSlot:
            bit = Bit::firstRandomizeSlot + sub;
            break;
        case Kind::voiceMute:
        case Kind::voiceSolo:
        case Kind::voiceLock:
        case Kind::regenerateVoiceLane:
            // Per-voice actions use one 32-bit mask per kind with one bit per voice. The index
            // holds only while these four kinds are numbered consecutively, in the same order as
            // their masks.
            pendingVoiceActionMasks[(size_t) (VoiceActionMask::mute + kind - Kind::voiceMute)].fetch_or (std::uint32_t { 1 } << sub);
            return;
        default:
            return;
    }

    pendingActionMask.fetch_or (std::uint64_t { 1 } << bit);
}

std::uint32_t MidiMap::takePendingVoiceActionMask (int mask) noexcept
{
    if (! juce::isPositiveAndBelow (mask, numVoiceMasks))
        return 0;
    // exchange reads and clears in one atomic step, so a bit set by the audio thread at the same
    // moment is either returned now or kept for the next take.
    return pendingVoiceActionMasks[(size_t) mask].exchange (0);
}

//==============================================================================
void MidiMap::clearAllMidiMappings()
{
    {
        const ScopedLock scoped (lock);
        // Dropping the flag is enough, as every reader tests used first. Map mode itself stays as
        // it was.
        for (auto& m : mappings)
            m.used = false;
        selectedTarget = {};
        learnTarget = {};
        learnArmed = false;
    }
    // Raised after the change is complete, so a reader that sees the new count and then takes the
    // lock finds the new table. The other edits follow the same order.
    ++changeCounter;
}

void MidiMap::removeMidiMappings (const MidiTarget& target)
{
    {
        const ScopedLock scoped (lock);
        for (auto& m : mappings)
            if (m.used && m.tKind == target.kind && m.tSub == target.sub)
                m.used = false;
    }
    ++changeCounter;
}

void MidiMap::armLearn (const MidiTarget& target)
{
    {
        const ScopedLock scoped (lock);
        mapMode = true;
        selectedTarget = target;
        learnTarget = target;
        // Arming with kind none would leave nothing to bind, so the map goes into map mode but
        // stays disarmed.
        learnArmed = target.kind != Kind::none;
    }
    ++changeCounter;
}

void MidiMap::disarmLearn()
{
    {
        const ScopedLock scoped (lock);
        learnTarget = {};
        learnArmed = false;
    }
    ++changeCounter;
}

void MidiMap::leaveMapMode()
{
    {
        const ScopedLock scoped (lock);
        mapMode = false;
        learnTarget = {};
        learnArmed = false;
        selectedTarget = {};
    }
    ++changeCounter;
}

void MidiMap::toggleLearn (const MidiTarget& target)
{
    {
        const ScopedLock scoped (lock);
        // Tested under the lock because the audio thread may finish the learn at any time. If it
        // just did, learnArmed is already false and this click arms the target again.
        if (learnArmed && target.kind != 0 && learnTarget == target)
        {
            learnTarget = {};
            learnArmed = false;
        }
        else
        {
            selectedTarget = target;
            learnTarget = target;
            learnArmed = target.kind != 0;
        }
    }
    ++changeCounter;
}

void MidiMap::invertMidiMappings (const MidiTarget& target)
{
    {
        const ScopedLock scoped (lock);
        for (auto& m : mappings)
            if (m.used && m.tKind == target.kind && m.tSub == target.sub)
                m.inv = ! m.inv;
    }
    ++changeCounter;
}

bool MidiMap::findMapping (const MidiTarget& target, MidiMapping& found) const
{
    const ScopedLock scoped (lock);
    for (const auto& m : mappings)
    {
        if (m.used && m.tKind == target.kind && m.tSub == target.sub)
        {
            // Copied out because a reference into the table could change once the lock is
            // released.
            found = m;
            return true;
        }
    }
    return false;
}

int MidiMap::countUsedMappings() const
{
    const ScopedLock scoped (lock);
    int used = 0;
    for (const auto& m : mappings)
        used += m.used ? 1 : 0;
    return used;
}

bool MidiMap::isLearnArmed() const
{
    const ScopedLock scoped (lock);
    return learnArmed;
}

MidiTarget MidiMap::getLearnTarget() const
{
    const ScopedLock scoped (lock);
    return learnTarget;
}

MidiTarget MidiMap::getSelectedTarget() const
{
    const ScopedLock scoped (lock);
    return selectedTarget;
}

void MidiMap::setSelectedTarget (const MidiTarget& target)
{
    {
        const ScopedLock scoped (lock);
        selectedTarget = target;
    }
    ++changeCounter;
}

MidiMap::Mappings MidiMap::getMappings() const
{
    const ScopedLock scoped (lock);
    // The copy is made before the lock is released, so all entries belong to the same state; a
    // block processed meanwhile skips its mapping.
    return mappings;
}

void MidiMap::setMappings (const Mappings& newMappings)
{
    {
        const ScopedLock scoped (lock);
        for (int i = 0; i < numMappings; ++i)
        {
            const auto& m = newMappings[(size_t) i];
            // Unused entries pass the validity check, so used is tested too and they are reset to
            // defaults. Entries keep their positions: a dropped one leaves a free slot that
            // learn() can fill.
            mappings[(size_t) i] = isValidMapping (m) && m.used ? m : MidiMapping {};
        }
    }
    ++changeCounter;
}

} // namespace Brasmote
