/*
 * Turns voice triggers into frozen per-hit synthesis state and renders the sounding slots into
 * send and direct stereo runs. A trigger resolves pitch, decay, pan and excitation timing once,
 * random drift included, and stores them in one of the voice's two slots. Rendering advances the
 * active slots, in pairs where their kinds match, and the mix then applies the level, mute, solo
 * and send values of the moment. Slots hold times as sample counts at the current rate, so a rate
 * change silences them.
 */
#include "engine/dsp/VoiceEngine.h"

#include "engine/dsp/SampleRateRange.h"
#include "engine/dsp/VoiceSampleContext.h"
#include "engine/model/VoiceFamilies.h"

#include <algorithm>
#include <cmath>

namespace Brasmote
{

namespace
{
    using Dsp::drawSigned;
    using Dsp::drawUnitUniform;

    // Notes are in semitones with 69 at 440 Hz, so mass model 2 starts from 40, about 82.4 Hz,
    // before pitch and drift are added. An unlisted family gets 60.
    int baseNote (int family, int model) noexcept
    {
        switch (family)
        {
            case VoiceFamily::mass:
                return model == 2 ? 40 : model == 4 ? 31
                                     : model == 5   ? 33
                                                    : 36;
            case VoiceFamily::snap:
                return (model == 1 || model == 2) ? 69 : model == 5 ? 74
                                                                    : 62;
            case VoiceFamily::micro:
                return model == 1 ? 81 : model == 5 ? 93
                                                    : 86;
            case VoiceFamily::resonator:
            {
                constexpr int notes[8] { 53, 60, 74, 50, 57, 64, 86, 69 };
                return notes[std::clamp (model, 0, 7)];
            }
            case VoiceFamily::friction:
                return model == 3 ? 76 : model == 5 ? 79
                                                    : 69;
            case VoiceFamily::anomaly:
                return model == 0 ? 67 : model == 5 ? 81
                                                    : 74;
            default:
                return 60;
        }
    }

    // Each family sweeps exponentially as d goes from 0 to 1: mass runs from 0.05 s to 1 s and
    // passes about 0.224 s at d = 0.5. The caller keeps d in that range and rescales the result by
    // tightness.
    float baseDecaySeconds (int family, float d) noexcept
    {
        switch (family)
        {
            case VoiceFamily::mass:
                return 0.05f * std::pow (20.0f, d);
            case VoiceFamily::snap:
                return 0.026f * std::pow (22.0f, d);
            case VoiceFamily::micro:
                return 0.01f * std::pow (24.0f, d);
            case VoiceFamily::resonator:
                return 0.055f * std::pow (28.0f, d);
            case VoiceFamily::friction:
                return 0.06f * std::pow (22.0f, d);
            case VoiceFamily::anomaly:
                return 0.055f * std::pow (24.0f, d);
            default:
                return 0.26f;
        }
    }

    /** The modal row a resonator model is built on; the other hits blend rows by material. */
    int fixedModalRow (int family, int model) noexcept
    {
        // The -1 result means no fixed row. The model bound must stay within this table, so a
        // resonator added before bowedBar needs an entry here.
        constexpr int rows[6] { 0, 1, 2, 5, 3, 2 };
        return (family == VoiceFamily::resonator && model >= 0 && model <= ResonatorModel::bowedBar) ? rows[model] : -1;
    }

    /** Only the plucked-string resonator models read the delay line. */
    bool readsDelayLine (int family, int model) noexcept
    {
        // The trigger clears the line only when this holds, so a model that starts reading the
        // line must be covered here or it would pick up an earlier hit's contents.
        return family == VoiceFamily::resonator && model >= 0 && model <= ResonatorModel::metalPlate;
    }

    // Fills the slot with burst offsets, in samples from the start of the hit, and their
    // amplitudes. It needs seed, tension, family and model to be set already, and it advances the
    // seed with its draws.
    void scheduleBursts (VoiceSlot& s, float sr) noexcept
    {
        s.burstCount = 0;
        const float t = s.tension;
        int count = 0;

        if (s.family == VoiceFamily::snap)
        {
            const float countDraw = drawUnitUniform (s.seed);
            // The draw happens before the model is checked, so the later draws keep their place in
            // the sequence. For the other models a draw of 0.2 gives 3 bursts and 0.9 gives 3 + 3
            // = 6.
            count = (s.model == SnapModel::rimWhip || s.model == SnapModel::plasticPop) ? 2 : 3 + (int) std::floor (3.5f * countDraw);
        }
        else if (s.family == VoiceFamily::micro)
        {
            count = s.model == MicroModel::clockwork ? 2 : s.model == MicroModel::insectClick ? 4
                                                       : s.model == MicroModel::vinylStatic   ? 5
                                                                                              : 1;
        }
        else if (s.family == VoiceFamily::resonator && s.model == ResonatorModel::springTank)
        {
            count = 6;
        }

        // Caps the count before the loop writes into the per-slot burst arrays.
        count = std::min (count, maxVoiceBursts);
        int offset = 0;

        for (int i = 0; i < count; ++i)
        {
            float amp = 1.0f;
            int gap = 0;

            if (s.family == VoiceFamily::snap)
            {
                if (i >= 1)
                    amp = 0.5f + 0.48f * drawUnitUniform (s.seed);

                const float g = s.model == SnapModel::glassShard ? 0.0012f : s.model == SnapModel::iceCrack ? 0.0032f
                                                                                                            : 0.0022f;
                // More tension packs the bursts closer. With g = 0.0022, tension 0.5 and a draw of
                // 0.5, the gap is 0.0016 s, or 76 samples at 48 kHz.
                gap = (int) ((drawUnitUniform (s.seed) * g * (1.5f - t) + 0.0005f) * sr);
            }
            else if (s.family == VoiceFamily::micro)
            {
                if (i >= 1)
                    amp = 0.45f + 0.45f * drawUnitUniform (s.seed);

                gap = (int) (((0.01f - 0.007f * t) * drawUnitUniform (s.seed) + 0.0014f) * sr);
            }
            else
            {
                // The spring needs no random draw: each burst has 0.76 of the previous amplitude
                // and the gaps widen. At tension 0 they are 4.5, 7.5 and 10.5 ms, which puts the
                // first bursts at 0, 4.5, 12 and 22.5 ms.
                amp = std::pow (0.76f, (float) i);
                gap = (int) (((1.2f - 0.6f * t) * 0.0025f * (float) i + 0.0045f) * sr);
            }

            // The offset is stored before the gap is added, so the first burst falls on age 0.
            s.burstOffset[(std::size_t) i] = offset;
            s.burstAmp[(std::size_t) i] = amp;
            offset += gap;
        }

        s.burstCount = count;
    }

    /** Age after which no scheduled excitation is left: the last burst, or the end of the
        heartbeat's last beat. */
    int lastExcitationAge (const VoiceSlot& s, double sampleRate) noexcept
    {
        // Gaps are never negative, so the last entry is also the latest one.
        int last = s.burstCount > 0 ? s.burstOffset[(std::size_t) (s.burstCount - 1)] : 0;

        if (s.family == VoiceFamily::resonator && s.model == ResonatorModel::ecgHeartbeat)
        {
            const float L = std::clamp (0.38f * s.decaySeconds, 0.018f, 0.24f);
            // Material above 0.22 adds a second, shorter beat. With decay 0.5 s and tension 0.5, L
            // is 0.19 and the end is 0.0825 + 0.19 + 0.1292 = 0.4017 s, which becomes 19283
            // samples at 48 kHz.
            const float end = s.material > 0.22f ? 0.075f * (1.0f - s.tension) + 0.045f + L + 0.68f * L : L;
            last = std::max (last, (int) std::ceil ((double) end * sampleRate) + 1);
        }

        return last;
    }
} // namespace

// Sounding hits are dropped because their ages, offsets and gains were worked out for the previous
// rate.
void VoiceEngine::prepareVoices (double rate) noexcept
{
    sampleRate = Dsp::flooredEngineRate (rate, 22050.0);
    allVoicesOff();
}

void VoiceEngine::allVoicesOff() noexcept
{
    // The string lines are left as they are: only a string hit reads its line, and it clears the
    // line when it starts, so a panic need not clear 320 KB in its block.
    for (auto& s : slots)
    {
        s.active = false;
        s.peak = 0.0f;
        s.toneState = 0.0f;
        s.prevSample = 0.0f;
        s.pink1 = 0.0f;
        s.pink2 = 0.0f;
        s.pink3 = 0.0f;
        s.loopLowpass = 0.0f;
        s.loopAllpass = 0.0f;
        s.envelopes.clear(); // the rate may change: no entry may outlive it

        for (auto& p : s.partials)
        {
            p.y1 = 0.0f;
            p.y2 = 0.0f;
        }
    }

    // After this the next hit of each voice uses the first slot of its pair.
    nextSlot.fill (0);
}

// Random values come from two streams: rngState runs on across hits, while the slot's seed serves
// this hit alone. Adding, removing or reordering a draw changes the values that follow it in that
// stream. A voice index out of range is ignored before any state changes.
void VoiceEngine::triggerVoice (int voice,
    float velocity,
    const VoiceParams& vp,
    const GlobalParams& g,
    float scatter,
    float pitchOffset) noexcept
{
    if (voice < 0 || voice >= numVoices)
        return;

    auto& next = nextSlot[(std::size_t) voice];
    // Voice 3 alternates between slots 6 and 7, so a new hit lets the previous one ring on. A
    // third hit takes over the older slot even if it still sounds.
    auto& s = slots[(std::size_t) (2 * voice + next)];
    next = next == 0 ? 1 : 0;

    // A voice drift of 0 removes the drift entirely, while a global drift of 0 still leaves 35
    // percent of the voice's own. Both at 1 give 1.2, clamped to 1.
    const float h = std::clamp ((0.85f * g.globalDrift + 0.35f) * vp.drift, 0.0f, 1.0f);

    // Called only to advance rngState; the seed then mixes in a value that differs for each voice.
    drawSigned (rngState);
    s.seed = rngState ^ (std::uint32_t) (voice * 7919 + 7919);

    s.active = true;
    s.voice = voice;
    s.family = vp.role;
    // Later lookups by model rely on this index being valid for the family.
    s.model = std::clamp (vp.model, 0, modelCountOf (vp.role) - 1);
    s.age = 0;
    s.envelopes.clear();
    s.velocity = std::clamp (velocity, 0.05f, 1.0f);

    float s0 = std::clamp (g.globalSignal, 0.0f, 1.0f);
    float w0 = std::clamp (g.globalAlien, 0.0f, 1.0f);

    // Shares that exceed 1 together are scaled to sum to 1 in the same proportion: 0.8 and 0.6
    // become about 0.57 and 0.43.
    if (s0 + w0 > 1.0f)
    {
        const float sum = s0 + w0;
        s0 /= sum;
        w0 /= sum;
    }

    // A full signal share cuts the material and tension drift to 35 percent.
    const float k = 1.0f - 0.65f * s0;

    s.material = std::clamp (vp.material + drawSigned (rngState) * 0.1f * h * k, 0.0f, 1.0f);
    s.tension = std::clamp (vp.tension + drawSigned (rngState) * 0.09f * h * k, 0.0f, 1.0f);
    s.signalShare = s0;
    s.warpShare = std::clamp (w0 + drawSigned (rngState) * 0.06f * h, 0.0f, 1.0f);
    s.tone = std::clamp (vp.tone + drawSigned (rngState) * 0.09f * h, 0.05f, 0.98f);

    const float sigma = s.signalShare;
    const float w = s.warpShare;
    float m = (float) baseNote (s.family, s.model) + vp.pitch + pitchOffset;
    const float pitchDraw = drawSigned (rngState);

    if (g.keyLock)
    {
        // The note is snapped first and detuned afterwards, so drift cannot push it onto another
        // scale note. The detune factor peaks at 0.4 semitone here, against 1.8 without key lock.
        const int n = Dsp::keyLockNote ((int) std::lround (m), g.scale, g.keyRoot);
        m = (float) n + (1.0f - 0.85f * sigma) * pitchDraw * h * (0.28f * w + 0.12f);
    }
    else
    {
        m = m + (1.0f - 0.85f * sigma) * pitchDraw * h * (1.38f * w + 0.42f);
    }

    const float d = std::clamp (vp.decay + (1.0f - 0.7f * sigma) * drawSigned (rngState) * 0.1f * h, 0.0f, 1.0f);

    // Scatter moves mass hits only slightly, so they stay near their set pan, while families other
    // than mass and snap spread widely.
    const float ks = s.family == VoiceFamily::mass ? 0.12f : s.family == VoiceFamily::snap ? 0.35f
                                                                                           : 0.92f;
    const float p = std::clamp (vp.pan + (ks * scatter + 0.16f * h) * drawSigned (rngState), -1.0f, 1.0f);

    s.frequency = std::clamp (440.0f * std::exp2 ((m - 69.0f) / 12.0f), 26.0f, 9200.0f);

    const float tight = std::clamp (g.tightness, 0.0f, 1.0f);
    // Raising tightness lengthens the decay, with a factor from 0.18 at 0 to 2.07 at 1.
    s.decaySeconds = std::clamp (baseDecaySeconds (s.family, d) * 0.18f * std::pow (11.5f, tight), 0.008f, 3.2f);
    // A decay of 0.5 s gives 1.49 s, or about 71520 samples at 48 kHz. The 3.6 s cap applies once
    // the decay passes roughly 1.25 s.
    s.maxAge = (int) ((double) std::min (2.8f * s.decaySeconds + 0.09f, 3.6f) * sampleRate);

    // Equal-power pan: the squares of the gains sum to 1. Centre gives about 0.707 on both sides,
    // and -1 gives left only.
    const float theta = (p * 0.5f + 0.5f) * (Dsp::voicePi * 0.5f);
    s.gainL = std::cos (theta);
    s.gainR = std::sin (theta);

    s.phaseC = 0.0f;
    s.toneState = 0.0f;
    s.prevSample = 0.0f;
    s.holdCounter = 0;
    s.holdValue = 0.0f;
    s.phaseA = 0.25f * drawUnitUniform (s.seed);
    s.phaseB = Dsp::voiceTwoPi * drawUnitUniform (s.seed);
    s.chaosX = 0.25f + 0.4f * drawSigned (s.seed);
    s.chaosY = 0.15f + 0.4f * drawSigned (s.seed);
    s.peak = s.velocity;

    ModalSetup modal;
    modal.frequency = s.frequency;
    modal.material = s.material;
    modal.tension = s.tension;
    modal.warp = s.warpShare;
    modal.decaySeconds = s.decaySeconds;
    modal.tone = s.tone;
    modal.normalise = s.family == VoiceFamily::friction || (s.family == VoiceFamily::resonator && s.model == ResonatorModel::bowedBar);
    modal.fixedRow = fixedModalRow (s.family, s.model);
    setupModalPartials (s.partials, modal, sampleRate);

    const float sr = (float) sampleRate;

    // A 16 KB clear per hit adds up in a busy block, and only the string models read the line
    // (every other model leaves it untouched, so the next string hit still finds what it cleared).
    if (readsDelayLine (s.family, s.model))
        s.delayLine.fill (0.0f);

    s.writeIndex = 0;
    s.loopLowpass = 0.0f;
    s.loopAllpass = 0.0f;
    // One period in samples, about 109.1 for 440 Hz at 48 kHz. The upper bound keeps the length
    // inside the 16 KB line.
    s.delayLength = std::clamp (sr / std::max (s.frequency, 36.0f), 8.0f, 4092.0f);
    // Gain per trip round the loop, chosen so that the trips within the decay time multiply to
    // 0.004. A length of 109.1 and 0.5 s at 48 kHz make 220 trips, hence about 0.975 each.
    s.loopGain = std::clamp (std::pow (0.004f, s.delayLength / (std::max (s.decaySeconds, 0.045f) * sr)), 0.28f, 0.986f);

    scheduleBursts (s, sr);

    // Neither the age limit nor the quiet-end test may cut a hit before its last excitation.
    s.lastExcitation = lastExcitationAge (s, sampleRate);
    // Age counts from 0, so an excitation at age N needs N + 1 samples of life.
    s.maxAge = std::max (s.maxAge, s.lastExcitation + 1);
}

// Single-frame form of the run renderer, sharing its whole path so both give the same signal and
// meter behaviour.
void VoiceEngine::renderVoiceFrame (float& sendL,
    float& sendR,
    float& directL,
    float& directR,
    int activeVoiceCount,
    const std::array<VoiceParams, numVoices>& voiceParams,
    VoiceMeters& meters) noexcept
{
    FrameRun run;
    renderVoiceFrames (run, 1, activeVoiceCount, voiceParams, meters);
    sendL = run.sendL[0];
    sendR = run.sendR[0];
    directL = run.directL[0];
    directR = run.directR[0];
}

// At most maxRunFrames frames are rendered per call, so a caller with a longer block has to split
// it.
void VoiceEngine::renderVoiceFrames (FrameRun& run,
    int numFrames,
    int activeVoiceCount,
    const std::array<VoiceParams, numVoices>& voiceParams,
    VoiceMeters& meters) noexcept
{
    const int frames = std::clamp (numFrames, 0, maxRunFrames);
    const int n = std::clamp (activeVoiceCount, 1, numVoices);
    bool soloInForce = false;

    // Only voices within the active count are checked, so a soloed voice beyond it cannot silence
    // the others.
    for (int v = 0; v < n; ++v)
        soloInForce = soloInForce || voiceParams[(std::size_t) v].soloed;

    const float sr = (float) sampleRate;
    std::array<int, numVoiceSlots> pairKind {}; // of the slots still to render; 0: rendered or alone

    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        auto& s = slots[i];
        // Zeroed first so that the mix skips a slot that renders nothing in this run.
        slotRunLength[i] = 0;

        if (! s.active)
            continue;

        if (s.voice >= n)
        {
            // The hit is ended, not paused: raising the voice count again does not bring it back.
            s.active = false;
            continue;
        }

        pairKind[i] = Dsp::voicePairKind (s);

        if (pairKind[i] == 0)
            slotRunLength[i] = Dsp::renderVoiceSamples (s, sr, slotRun[i].data(), frames);
    }

    // Each slot's samples depend on its own state only, so two slots of a kind render side by side.
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        if (pairKind[i] == 0)
            continue;

        std::size_t j = i + 1;

        // Finds the next unrendered slot of the same kind. Kinds 1, 2, 1 pair slots 0 and 2 and
        // leave slot 1 to render alone.
        while (j < slots.size() && pairKind[j] != pairKind[i])
            ++j;

        if (j < slots.size())
        {
            const auto done = Dsp::renderVoiceSamplePair (slots[i], slots[j], sr, slotRun[i].data(), slotRun[j].data(), frames);
            slotRunLength[i] = done.first;
            slotRunLength[j] = done.second;
            // Marks the partner as done; otherwise the outer loop would render it again and
            // advance its state twice.
            pairKind[j] = 0;
        }
        else
        {
            slotRunLength[i] = Dsp::renderVoiceSamples (slots[i], sr, slotRun[i].data(), frames);
        }
    }

    mixRun (run, frames, soloInForce, voiceParams, meters);
}

void VoiceEngine::mixRun (FrameRun& run,
    int frames,
    bool soloInForce,
    const std::array<VoiceParams, numVoices>& voiceParams,
    VoiceMeters& meters) noexcept
{
    const auto count = (std::size_t) frames;
    std::fill_n (run.sendL.begin(), count, 0.0f);
    std::fill_n (run.sendR.begin(), count, 0.0f);
    std::fill_n (run.directL.begin(), count, 0.0f);
    std::fill_n (run.directR.begin(), count, 0.0f);

    for (auto& raise : meterRaise)
        std::fill_n (raise.begin(), count, 0.0f);

    // Slot by slot, each frame's sums still take the slots in order: the same sums as frame by frame.
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        // The frame loop stops at this length because the rest of the slot's buffer is not cleared
        // and may hold an earlier run.
        const auto length = (std::size_t) slotRunLength[i];
        if (length == 0)
            continue;

        const auto& s = slots[i];
        const auto& vp = voiceParams[(std::size_t) s.voice];
        // Solo overrides mute. An inaudible slot has already been rendered, so its hit keeps
        // ageing and unmuting joins it partway through its decay.
        const bool audible = soloInForce ? vp.soloed : ! vp.muted;

        if (! audible)
            continue;

        // Send and direct shares add up to 1: 0.25 puts a quarter in the send and the rest in the
        // direct path. A share of 0.0001 or less is skipped.
        const float e = std::clamp (vp.fxSend, 0.0f, 1.0f);
        const bool toSend = e > 1.0e-4f;
        const bool toDirect = 1.0f - e > 1.0e-4f;
        auto& raise = meterRaise[(std::size_t) s.voice];

        for (std::size_t f = 0; f < length; ++f)
        {
            const float y = slotRun[i][f] * vp.level * 0.72f;

            if (toSend)
            {
                run.sendL[f] += y * s.gainL * e;
                run.sendR[f] += y * s.gainR * e;
            }

            if (toDirect)
            {
                run.directL[f] += y * s.gainL * (1.0f - e);
                run.directR[f] += y * s.gainR * (1.0f - e);
            }

            // Both slots of a voice feed one meter, and the louder wins. A level of 0.2 reads
            // 0.56, and anything above about 0.36 reads 1.
            raise[f] = std::max (raise[f], std::min (2.8f * std::abs (y), 1.0f));
        }
    }

    // The fall is applied per frame, so it does not depend on run length: a meter with no new
    // signal halves in about 198 frames. Muted and silent voices fall as well.
    for (std::size_t f = 0; f < count; ++f)
        for (std::size_t v = 0; v < meters.size(); ++v)
            meters[v] = std::max (meters[v] * 0.9965f, meterRaise[v][f]);
}

} // namespace Brasmote
