#include "MidiMap.h"

#include "engine/model/KnobIndex.h"

#include <cmath>

namespace Brasmote
{

namespace
{
    using ScopedTryLock = juce::SpinLock::ScopedTryLockType;
    using ScopedLock = juce::SpinLock::ScopedLockType;

    constexpr int noParameter = -1;
    constexpr int bpmParameter = 8;
    constexpr int masterGainParameter = 7;
    constexpr int dryLevelParameter = 13;
    constexpr int firstSculptParameter = 10;

    /** Highest valid sub of the kinds that take one; -1 for kinds that ignore it. */
    int maxSubOf (int kind) noexcept
    {
        switch (kind)
        {
            case 13:
            case 26:
            case 27:
            case 28:
            case 29:
            case 30:
            case 31:
                return numVoices - 1;
            case 14:
                return knobsPerVoice - 1;
            case 19:
                return 5;
            case 20:
                return numBanks - 1;
            case 40:
                return 3;
            case 41:
            case 42:
            case 43:
            case 44:
                return numMasterLfos - 1;
            case 45:
            case 46:
                return numFxSlots - 1;
            case 47:
                return 4 * numFxSlots - 1;
            default:
                return -1;
        }
    }

    bool subInRange (int kind, int sub) noexcept
    {
        const int maxSub = maxSubOf (kind);
        return maxSub < 0 || (sub >= 0 && sub <= maxSub);
    }

    /** The fixed bit of an action kind, or -1 when the kind's bit depends on its sub or it has none. */
    int fixedActionBit (int kind) noexcept
    {
        switch (kind)
        {
            case 1:
                return 0;
            case 2:
                return 1;
            case 4:
                return 2;
            case 8:
                return 3;
            case 9:
                return 4;
            case 10:
                return 5;
            case 11:
                return 6;
            case 12:
                return 7;
            case 16:
                return 8;
            case 17:
                return 9;
            case 18:
                return 10;
            case 21:
                return 11;
            case 23:
                return 12;
            case 24:
                return 13;
            case 25:
                return 14;
            case 34:
                return 15;
            case 35:
                return 16;
            case 38:
                return 17;
            case 39:
                return 18;
            case 49:
                return 23;
            default:
                return -1;
        }
    }

    int selectorFrom (float scaled, int maxIndex) noexcept
    {
        return juce::jlimit (0, maxIndex, (int) std::floor (scaled));
    }

    /** Rising edge of a controller past the half-way mark, at least gateMs after the last accepted one.
        Unsigned subtraction keeps the gate right across the millisecond counter's wrap. */
    bool isRisingEdge (const MidiMapping& m, int value, std::uint32_t nowMs, std::uint32_t gateMs) noexcept
    {
        return value >= 64 && m.lastValue < 64 && (std::uint32_t) (nowMs - m.lastEdgeTime) > gateMs;
    }
} // namespace

//==============================================================================
MidiMap::KindClass MidiMap::classOf (int kind) noexcept
{
    switch (kind)
    {
        case 3:
        case 5:
        case 6:
        case 7:
        case 14:
        case 15:
        case 19:
        case 22:
        case 30:
        case 31:
        case 32:
        case 33:
        case 36:
        case 37:
        case 40:
        case 43:
        case 44:
        case 47:
        case 48:
            return KindClass::continuous;
        case 13:
            return KindClass::trigger;
        default:
            return kind >= 1 && kind <= 49 ? KindClass::action : KindClass::none;
    }
}

bool MidiMap::isValidMapping (const MidiMapping& m) noexcept
{
    if (! m.used)
        return true;

    const bool sourceOk = m.srcKind >= MidiMapping::controller && m.srcKind <= MidiMapping::pitchWheel
                          && m.num >= 0 && m.num <= 127 && m.ch <= 16;
    return sourceOk && classOf (m.tKind) != KindClass::none && subInRange (m.tKind, m.tSub);
}

//==============================================================================
void MidiMap::process (const juce::MidiBuffer& midi, BlockContext& context, HandledNotes& handled)
{
    process (midi, context, handled, juce::Time::getMillisecondCounter());
}

void MidiMap::process (const juce::MidiBuffer& midi, BlockContext& context, HandledNotes& handled, std::uint32_t nowMs)
{
    handled.reset();
    if (midi.isEmpty())
        return;

    const ScopedTryLock tryLock (lock);
    if (! tryLock.isLocked())
        return;

    for (const auto metadata : midi)
    {
        Source source {};
        if (! classify (metadata.getMessage(), metadata.samplePosition, source))
            continue;

        if (learnArmed && learnTarget.kind != 0)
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
        source.u = (float) source.value / 16383.0f;
        return true;
    }

    return false;
}

void MidiMap::learn (const Source& source, BlockContext& context, HandledNotes& handled, std::uint32_t nowMs)
{
    if (source.srcKind == MidiMapping::note)
        handled.set ((size_t) juce::jlimit (0, 127, source.num));

    if (source.srcKind == MidiMapping::controller && source.value == 0)
        return;

    int freeIndex = -1;
    for (int i = 0; i < numMappings; ++i)
    {
        auto& m = mappings[(size_t) i];
        if (m.used)
        {
            const bool sameTarget = m.tKind == learnTarget.kind && m.tSub == learnTarget.sub;
            const bool sameSource = m.srcKind == source.srcKind && m.num == source.num
                                    && (m.ch == 0 || m.ch == source.channel);
            if (sameTarget || sameSource)
                m = MidiMapping {};
        }

        if (! m.used && freeIndex < 0)
            freeIndex = i;
    }

    if (freeIndex >= 0)
    {
        auto& m = mappings[(size_t) freeIndex];
        m.used = true;
        m.srcKind = source.srcKind;
        m.num = source.num;
        m.ch = 0;
        m.inv = false;
        m.tKind = learnTarget.kind;
        m.tSub = learnTarget.sub;
        m.lastValue = source.value;
        m.lastEdgeTime = nowMs;
    }

    if (learnTarget.kind == 13)
        triggerTarget (context, learnTarget.sub, source.samplePosition, juce::jmax (source.u, 0.25f));

    learnTarget = {};
    learnArmed = false;
    ++changeCounter;
}

void MidiMap::apply (const Source& source, BlockContext& context, HandledNotes& handled, std::uint32_t nowMs)
{
    for (auto& m : mappings)
    {
        if (! m.used || m.srcKind != source.srcKind || m.num != source.num)
            continue;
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
                    triggerTarget (context, m.tSub, source.samplePosition, juce::jlimit (0.08f, 1.0f, source.u));
                }
                else if (source.srcKind == MidiMapping::controller)
                {
                    if (isRisingEdge (m, source.value, nowMs, 40))
                    {
                        m.lastEdgeTime = nowMs;
                        triggerTarget (context, m.tSub, source.samplePosition, juce::jlimit (0.35f, 1.0f, source.u));
                    }
                    m.lastValue = source.value;
                }
                break;

            case KindClass::continuous:
            {
                const float v = juce::jlimit (0.0f, 1.0f, m.inv ? 1.0f - source.u : source.u);
                applyContinuousTarget (context, target, v);
                pendingActionMask.fetch_or (std::uint64_t { 1 } << modelChangedBit);
                break;
            }

            case KindClass::action:
                if (source.srcKind == MidiMapping::note)
                {
                    postActionTarget (target);
                }
                else if (source.srcKind == MidiMapping::controller)
                {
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
    if (events.size() >= events.capacity())
        return;

    const int last = juce::jmax (0, context.blockLength - 1);
    events.push_back ({ voice, juce::jlimit (0, last, samplePosition), velocity, 0.0f });
}

//==============================================================================
void MidiMap::applyContinuousTarget (BlockContext& context, const MidiTarget& target, float v) noexcept
{
    const ScopedTryLock modelTryLock (context.modelLock);
    if (! modelTryLock.isLocked())
        return;

    int parameterIndex = noParameter;
    if (! writeContinuous (context.model, target, v, getSelectedVoice(), parameterIndex))
        return;

    if (parameterIndex == noParameter)
        return;

    if (auto* parameter = context.parameters[(size_t) parameterIndex])
    {
        const float value = HostParameters::field (context.model, parameterIndex);
        static_cast<juce::AudioProcessorParameter*> (parameter)->setValue (parameter->convertTo0to1 (value));
    }
}

bool MidiMap::writeContinuous (EngineState& model, const MidiTarget& target, float v, int sel, int& parameterIndex) noexcept
{
    auto& g = model.globals;
    auto& fx = model.masterFx;
    const int sub = target.sub;
    parameterIndex = noParameter;

    if (! isContinuousKind (target.kind) || ! subInRange (target.kind, sub))
        return false;

    sel = juce::jlimit (0, numVoices - 1, sel);
    auto& selected = model.voices[(size_t) sel];

    switch (target.kind)
    {
        case 3:
            g.bpm = std::round (20.0f + 380.0f * v);
            parameterIndex = bpmParameter;
            return true;
        case 5:
            g.speed = selectorFrom (v * 4.0f * 0.999f, 3);
            return true;
        case 6:
            g.keyRoot = selectorFrom (v * 11.999f, 11);
            return true;
        case 7:
            g.scale = selectorFrom (v * 8.0f * 0.999f, 7);
            return true;
        case 14:
        {
            if (sub == KnobIndex::pitch)
                selected.pitch = std::round (48.0f * v - 24.0f);
            else if (sub == KnobIndex::pan)
                selected.pan = 2.0f * v - 1.0f;
            else
                KnobIndex::voiceKnobField (selected, sub) = v;
            return true;
        }
        case 15:
            selected.fxSend = v;
            return true;
        case 19:
        {
            float* fields[] = { &g.globalSignal, &g.globalAlien, &g.tightness, &g.density, &g.gravity };
            if (sub == 5)
            {
                fx.masterGain = 1.2f * v;
                parameterIndex = masterGainParameter;
            }
            else
            {
                *fields[sub] = v;
                parameterIndex = sub;
            }
            return true;
        }
        case 22:
            g.chainMode = selectorFrom (v * 6.0f * 0.999f, 5);
            return true;
        case 30:
            model.voices[(size_t) sub].fxSend = v;
            return true;
        case 31:
        {
            auto& lane = model.banks[(size_t) juce::jlimit (0, numBanks - 1, g.editPattern)].lanes[(size_t) sub];
            lane.length = juce::jlimit (1, numSteps, (int) std::round (15.0f * v) + 1);
            return true;
        }
        case 32:
            g.globalSignal = v;
            parameterIndex = 0;
            return true;
        case 33:
            g.globalAlien = v;
            parameterIndex = 1;
            return true;
        case 36:
            fx.orbitRate = selectorFrom (v * 8.0f * 0.999f, 7);
            return true;
        case 37:
            fx.orbitRadius = 0.15f + 0.7f * v;
            return true;
        case 40:
        {
            float* fields[] = { &fx.sculptCutoff, &fx.sculptReso, &fx.sculptMorph, &fx.sculptDrive };
            *fields[sub] = v;
            if (sub < 3)
                parameterIndex = firstSculptParameter + sub;
            return true;
        }
        case 43:
            fx.lfos[(size_t) sub].rate = selectorFrom (v * 8.0f * 0.999f, 7);
            return true;
        case 44:
            fx.lfos[(size_t) sub].depth = 2.0f * v - 1.0f;
            return true;
        case 47:
        {
            auto& slot = fx.slots[(size_t) (sub / 4)];
            float* fields[] = { &slot.p1, &slot.p2, &slot.p3, &slot.mix };
            *fields[sub % 4] = v;
            return true;
        }
        case 48:
            fx.dryLevel = v;
            parameterIndex = dryLevelParameter;
            return true;
        default:
            return false;
    }
}

void MidiMap::postActionTarget (const MidiTarget& target) noexcept
{
    const int kind = target.kind;
    const int sub = target.sub;

    if (const int bit = fixedActionBit (kind); bit >= 0)
    {
        pendingActionMask.fetch_or (std::uint64_t { 1 } << bit);
        return;
    }

    if (! subInRange (kind, sub))
        return;

    int bit = -1;
    switch (kind)
    {
        case 20:
            bit = 32 + sub;
            break;
        case 41:
            bit = 19 + sub;
            break;
        case 42:
            bit = 21 + sub;
            break;
        case 45:
            bit = 24 + sub;
            break;
        case 46:
            bit = 28 + sub;
            break;
        case 26:
        case 27:
        case 28:
        case 29:
            pendingVoiceActionMasks[(size_t) (kind - 26)].fetch_or (std::uint32_t { 1 } << sub);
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
    return pendingVoiceActionMasks[(size_t) mask].exchange (0);
}

//==============================================================================
void MidiMap::clearAllMidiMappings()
{
    {
        const ScopedLock scoped (lock);
        for (auto& m : mappings)
            m.used = false;
        selectedTarget = {};
        learnTarget = {};
        learnArmed = false;
    }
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
        learnArmed = target.kind != 0;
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
    return mappings;
}

void MidiMap::setMappings (const Mappings& newMappings)
{
    {
        const ScopedLock scoped (lock);
        for (int i = 0; i < numMappings; ++i)
        {
            const auto& m = newMappings[(size_t) i];
            mappings[(size_t) i] = isValidMapping (m) && m.used ? m : MidiMapping {};
        }
    }
    ++changeCounter;
}

} // namespace Brasmote
