#include "processor/BrasmoteAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "support/PlainGroove.h"
#include "support/ProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace Brasmote;

namespace
{
// The outgoing MIDI note of each voice, by voice index: a hit of voice 2 leaves as note 42.
constexpr int noteOf[numVoices] { 36, 38, 42, 45, 46, 49, 50, 52, 53, 55 };

struct Note
{
    std::int64_t at;
    int note;
    int velocity; // 0 for a note-off
    int channel;
    bool on;

    bool operator== (const Note& o) const { return at == o.at && note == o.note && velocity == o.velocity && channel == o.channel && on == o.on; }
};

std::vector<std::int64_t> onsetsOf (const std::vector<Note>& notes, int note = -1)
{
    std::vector<std::int64_t> t;
    for (const auto& n : notes)
        if (n.on && (note < 0 || n.note == note))
            t.push_back (n.at);
    return t;
}

/** A host's play head whose position the test moves before each block. */
struct TestPlayHead : juce::AudioPlayHead
{
    bool hasPosition = true;
    std::optional<double> bpm;
    std::optional<double> ppq;
    bool playing = false;

    // Fields without a value stay unset in the result, which lets a test offer a tempo without a
    // musical position. With hasPosition false the whole position is missing, whatever bpm and ppq
    // hold.
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};
        PositionInfo info;
        if (bpm)
            info.setBpm (*bpm);
        if (ppq)
            info.setPpqPosition (*ppq);
        info.setIsPlaying (playing);
        return info;
    }
};

/** Empty patterns, no knob LFOs, orbit or master LFOs, no swing or thinning, 120 BPM, six voices. */
void makeQuiet (BrasmoteAudioProcessor& p)
{
    p.prepareToPlay (48000.0, 512);
    for (int b = 0; b < numBanks; ++b)
        for (int v = 0; v < numVoices; ++v)
        {
            p.setLaneLength (b, v, 16);
            for (int s = 0; s < numSteps; ++s)
                p.setStep (b, v, s, Step {});
        }
    for (int i = 0; i < numKnobLfos; ++i)
        p.setKnobLfo (i, KnobLfo {});
    auto fx = p.getMasterFxParams();
    fx.orbitOn = false;
    for (auto& lfo : fx.lfos)
        lfo.enabled = false;
    p.setMasterFxParams (fx);

    auto g = p.getGlobalParams();
    BrasmoteTests::setPlainGroove (g);
    p.setGlobalParams (g);
}

/** A prepared, quiet processor (see makeQuiet) that has run two empty blocks. */
struct Block : ::testing::Test
{
    BrasmoteAudioProcessor p;
    // runBlock lays a view over this memory, so a block may have at most 8192 samples and two
    // channels, and tests can read the last block's sound here afterwards.
    juce::AudioBuffer<float> audio { 2, 8192 };
    juce::MidiBuffer midi; // reused across blocks, as hosts do
    std::int64_t now = 0;

    void SetUp() override
    {
        makeQuiet (p);
        runBlock (16); // applies the bank request and the settled parameters
        p.setPlaying (false);
        runBlock (16); // rewinds
        now = 0;
    }

    void editGlobals (const std::function<void (GlobalParams&)>& edit)
    {
        auto g = p.getGlobalParams();
        edit (g);
        p.setGlobalParams (g);
    }

    void setStep (int voice, int step, int level, int ratchet = 1, float timing = 0.0f, int bank = 0)
    {
        Step s;
        s.level = (std::uint8_t) level;
        s.ratchet = (std::uint8_t) ratchet;
        s.timing = timing;
        p.setStep (bank, voice, step, s);
    }

    /** One block of n samples; `in` is the block's incoming MIDI. Returns the outgoing notes in absolute time. */
    std::vector<Note> runBlock (int n, const std::vector<std::pair<int, juce::MidiMessage>>& in = {}, int channels = 2)
    {
        // The buffer still holds the notes the last block put out. Left there, they would enter
        // the next block as incoming MIDI and play again.
        midi.clear();
        for (const auto& [pos, message] : in)
            midi.addEvent (message, pos);

        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), channels, n);
        p.processBlock (view, midi);

        std::vector<Note> notes;
        for (const auto metadata : midi)
        {
            const auto m = metadata.getMessage();
            // Positions are relative to the block, so its start is added before now moves on.
            // Note-offs get velocity 0 whatever they carry, which keeps the expected lists simple.
            if (m.isNoteOnOrOff())
                notes.push_back ({ now + metadata.samplePosition, m.getNoteNumber(), m.isNoteOn() ? (int) m.getVelocity() : 0, m.getChannel(), m.isNoteOn() });
        }
        now += n;
        return notes;
    }

    // Splits total samples into blocks and joins their notes; the last block is shortened to end
    // exactly on the total. run (512, 6001) gives 11 blocks of 512 and one of 369. beforeBlock
    // runs ahead of each block, in time to move the play head.
    std::vector<Note> run (int blockSize, std::int64_t total, const std::function<void()>& beforeBlock = {})
    {
        std::vector<Note> notes;
        const auto end = now + total;
        while (now < end)
        {
            if (beforeBlock)
                beforeBlock();
            const auto got = runBlock ((int) std::min<std::int64_t> (blockSize, end - now));
            notes.insert (notes.end(), got.begin(), got.end());
        }
        return notes;
    }

    // The stop takes effect in a block, so one sample is rendered before the clock is set to 0.
    // The next start then begins at step 0.
    void rewind()
    {
        p.setPlaying (false);
        runBlock (1);
        now = 0;
    }
};

// From a single sample to 4096, eight times the 512 announced in prepareToPlay. None but 1 divides
// a step of 6000 samples, so step starts also fall inside blocks.
const int blockSizes[] { 1, 32, 480, 512, 4096 };
} // namespace

// At 120 BPM and 48 kHz a step lasts 6000 samples. The pattern must give the same sample times for
// every block size, so swing, timing shifts and ratchets that reach over a block end have to be
// carried into a later block.
TEST_F (Block, SequencerHitsLandOnExactSamplesAcrossBlockBoundaries)
{
    editGlobals ([] (GlobalParams& g)
        { g.gravity = 0.5f; });
    for (int s = 0; s < 16; s += 2)
        setStep (0, s, 2); // voice 0: every even step, never swung
    setStep (1, 1, 2); // odd step: swung by 0.34 x 0.5 of 6000 = 1020
    setStep (2, 2, 2, 1, 0.1f); // step 2 of voice 2: 0.045 swing + 0.1 timing = 870
    setStep (3, 4, 3, 3); // ratchet 3: 2000 apart
    setStep (4, 0, 2);
    // Swing follows the running step count and not the place in the lane. Lane step 0 comes round
    // at step 3, which is odd and swings by 1020, then at step 6, which gets 270, and at step 12,
    // which gets none.
    p.setLaneLength (0, 4, 3); // polymeter: steps 0, 3, 6, 9, ...

    struct Expect
    {
        int voice;
        std::vector<std::int64_t> at;
    };
    const Expect expected[] = {
        { 0, { 0, 12000, 24000, 36000, 48000, 60000, 72000, 84000, 96000 } },
        { 1, { 7020 } },
        { 2, { 12870 } },
        { 3, { 24000, 26000, 28000 } },
        { 4, { 0, 18000 + 1020, 36000 + 270, 54000 + 1020, 72000, 90000 + 1020 } },
    };

    for (const int blockSize : blockSizes)
    {
        rewind();
        p.setPlaying (true);
        // One sample past 96000, so that the hit of step 16 still counts.
        const auto notes = run (blockSize, 96001);
        for (const auto& e : expected)
            EXPECT_EQ (onsetsOf (notes, noteOf[e.voice]), e.at) << "voice " << e.voice << ", block " << blockSize;
    }
}

TEST_F (Block, TempoAndSpeedSetTheStepLength)
{
    struct Case
    {
        float bpm;
        int speed;
        double rate;
        std::int64_t step;
    };
    // At speed 1 a step is a quarter of a beat: 44100 x 60 / 90 / 4 = 7350. Speed 3 halves that
    // length, 48000 x 60 / 120 / 8 = 3000, and speed 0 doubles it, 48000 x 60 / 125 / 2 = 11520.
    const Case cases[] = { { 120.0f, 3, 48000.0, 3000 }, { 90.0f, 1, 44100.0, 7350 }, { 125.0f, 0, 48000.0, 11520 } };

    for (const auto& c : cases)
    {
        p.prepareToPlay (c.rate, 512);
        editGlobals ([&] (GlobalParams& g)
            { g.bpm = c.bpm; g.speed = c.speed; });
        setStep (0, 1, 2);
        rewind();
        p.setPlaying (true);
        EXPECT_EQ (onsetsOf (run (480, c.step + 1)), (std::vector<std::int64_t> { c.step })) << c.bpm;
    }
}

TEST_F (Block, ChainModeVisitsBanksInOrderAndPublishesThem)
{
    editGlobals ([] (GlobalParams& g)
        { g.chainMode = 3; });
    for (int b = 0; b < numBanks; ++b)
        setStep (b, 0, 2, 1, 0.0f, b); // bank b plays voice b at its bar start

    // In chain mode 3 the banks run up and back without playing the end bank twice. Each bar is 16
    // x 6000 = 96000 samples, and as a bank sounds only its own voice, the note played tells which
    // bank it was.
    p.setPlaying (true);
    std::vector<int> notes, published;
    for (int bar = 0; bar < 7; ++bar)
    {
        for (const auto& n : run (4096, 96000))
            if (n.on)
                notes.push_back (n.note);
        published.push_back (p.getUiMeterSnapshot().playingBank);
    }
    EXPECT_EQ (notes, (std::vector<int> { 36, 38, 42, 45, 42, 38, 36 }));
    EXPECT_EQ (published, (std::vector<int> { 0, 1, 2, 3, 2, 1, 0 }));
}

TEST_F (Block, HostTransportDrivesTheSequencer)
{
    TestPlayHead head;
    p.setPlayHead (&head);
    setStep (0, 0, 2);
    setStep (0, 4, 2);
    head.bpm = 100.0; // 7200 samples a step at 48 kHz
    head.playing = true;
    const double samplesPerQuarter = 48000.0 * 60.0 / 100.0;
    std::int64_t hostSample = 0;
    const auto follow = [&]
    { head.ppq = (double) hostSample / samplesPerQuarter; };

    // The host's play state wins over the internal run flag (which is off).
    auto notes = run (512, 2 * 28800, [&]
        { follow(); hostSample += 512; });
    EXPECT_TRUE (p.isHostSynced());
    EXPECT_FLOAT_EQ (p.getPlayingBpm(), 100.0f);
    EXPECT_EQ (onsetsOf (notes), (std::vector<std::int64_t> { 0, 28800 }));
    auto m = p.getUiMeterSnapshot();
    EXPECT_EQ (m.sequencerRan, 1);
    EXPECT_EQ (m.hostSynced, 1);
    EXPECT_EQ (m.tempoFromHost, 1);
    EXPECT_FLOAT_EQ (m.blockTempo, 100.0f);

    // Stop: nothing plays, and the editor is told so although the run flag is on.
    head.playing = false;
    p.setPlaying (true);
    EXPECT_TRUE (onsetsOf (run (512, 30000, [&]
                               { follow(); }))
                     .empty());
    m = p.getUiMeterSnapshot();
    EXPECT_EQ (m.sequencerRan, 0);
    EXPECT_EQ (m.hostSynced, 1);
    p.setPlaying (false);

    // Loop back to bar 1 from later in the bar: step 0 plays at once, at the jump's first sample.
    head.playing = true;
    hostSample = 0;
    now = 0;
    notes = run (480, 30000, [&]
        { follow(); hostSample += 480; });
    EXPECT_EQ (onsetsOf (notes), (std::vector<std::int64_t> { 0, 28800 }));

    // A loop from beat 3 back to just before beat 2 replays beat 2; a jump of two steps or less does not.
    run (480, 30000, [&]
        { follow(); hostSample += 480; });
    hostSample = (std::int64_t) samplesPerQuarter - 100;
    now = 0;
    notes = run (480, 480, [&]
        { follow(); });
    EXPECT_EQ (onsetsOf (notes), (std::vector<std::int64_t> { 100 }));
}

TEST_F (Block, HostTempoRulesAndMissingPositions)
{
    TestPlayHead head;
    p.setPlayHead (&head);

    struct Case
    {
        const char* what;
        bool hasPosition;
        std::optional<double> bpm;
        std::optional<double> ppq;
        float playing;
        bool synced;
    };
    // Tempo and sync are decided apart. A usable host tempo plays even when no beat position comes
    // with it, but it takes a beat position to make the processor synced, and that holds here with
    // the transport stopped and even when the tempo is refused. A fallback shows as 120, the
    // model's tempo.
    const Case cases[] = {
        { "15 BPM is ignored", true, 15.0, 0.0, 120.0f, true },
        { "20.5 BPM is used", true, 20.5, 0.0, 20.5f, true },
        { "tempo without position", true, 140.0, std::nullopt, 140.0f, false },
        { "no position at all", false, 140.0, 0.0, 120.0f, false },
    };
    for (const auto& c : cases)
    {
        head.hasPosition = c.hasPosition;
        head.bpm = c.bpm;
        head.ppq = c.ppq;
        runBlock (64);
        EXPECT_FLOAT_EQ (p.getPlayingBpm(), c.playing) << c.what;
        EXPECT_EQ (p.isHostSynced(), c.synced) << c.what;
    }

    // The standalone holder gives no musical position: the run flag and the model tempo play.
    setStep (0, 1, 2);
    rewind();
    p.setPlaying (true);
    EXPECT_EQ (onsetsOf (run (512, 6001)), (std::vector<std::int64_t> { 6000 }));
}

TEST_F (Block, StoppingRewindsAndStartingAgainDoesNot)
{
    setStep (0, 0, 2);
    setStep (0, 2, 2);
    p.setPlaying (true);
    EXPECT_EQ (onsetsOf (run (512, 6000)), (std::vector<std::int64_t> { 0 }));
    p.setPlaying (true); // again: keeps the position
    // This run covers samples 6000 to 12999, so a hit at 12000 and none at 6000 shows that the
    // second start did not go back to step 0.
    EXPECT_EQ (onsetsOf (run (512, 7000)), (std::vector<std::int64_t> { 12000 }));
    p.setPlaying (false);
    EXPECT_TRUE (onsetsOf (run (512, 20000)).empty());
    p.setPlaying (true);
    now = 0;
    EXPECT_EQ (onsetsOf (run (512, 512)), (std::vector<std::int64_t> { 0 }));
}

TEST_F (Block, MidiNotesInPlayVoicesByTheNoteTable)
{
    struct Case
    {
        int note;
        int velocity;
        int channel;
        int voice;
    };
    // Six active voices.
    const Case cases[] = {
        { 38, 100, 1, 1 },
        { 37, 90, 1, 1 },
        { 41, 64, 3, 5 },
        { 42, 127, 16, 2 },
        { 36, 1, 1, 0 },
        { 55, 100, 1, -1 },
        { 60, 100, 1, -1 },
        { 35, 100, 1, -1 },
        { 38, 0, 1, -1 },
    };

    for (const auto& c : cases)
    {
        const auto message = c.velocity > 0 ? juce::MidiMessage::noteOn (c.channel, c.note, (juce::uint8) c.velocity)
                                            : juce::MidiMessage (0x90, c.note, 0);
        runBlock (480); // let any earlier note end its block
        now = 0;
        const auto notes = runBlock (480, { { 123, message } });
        std::vector<Note> ons;
        for (const auto& n : notes)
            if (n.on)
                ons.push_back (n);

        if (c.voice < 0)
        {
            EXPECT_TRUE (ons.empty()) << "note " << c.note << " velocity " << c.velocity;
            continue;
        }
        ASSERT_EQ (ons.size(), 1u) << "note " << c.note;
        EXPECT_EQ (ons[0].note, noteOf[c.voice]) << "note " << c.note;
        EXPECT_EQ (ons[0].at, 123);
        EXPECT_EQ (ons[0].velocity, c.velocity);
        EXPECT_EQ (ons[0].channel, 1);
        EXPECT_FLOAT_EQ (p.getUiMeterSnapshot().hitVelocity[(size_t) c.voice], (float) c.velocity / 127.0f);
    }

    // With ten voices note 55 plays voice 9; a note past the block end is played at its last sample.
    editGlobals ([] (GlobalParams& g)
        { g.activeVoiceCount = 10; });
    now = 0;
    const auto notes = runBlock (64, { { 500, juce::MidiMessage::noteOn (1, 55, (juce::uint8) 80) } });
    EXPECT_EQ (onsetsOf (notes, 55), (std::vector<std::int64_t> { 63 }));
}

TEST_F (Block, MidiNotesOutHaveTheirLengthAndEndBeforeARetrigger)
{
    struct Case
    {
        double rate;
        std::int64_t length;
    };
    for (const auto& c : { Case { 48000.0, 1680 }, Case { 44100.0, 1544 }, Case { 8000.0, 280 } })
    {
        p.prepareToPlay (c.rate, 512);
        now = 0;
        // Played near the end of a block: the note-off lands blocks later.
        auto notes = runBlock (500, { { 450, juce::MidiMessage::noteOn (2, 42, (juce::uint8) 99) } });
        const auto rest = run (32, c.length + 100);
        notes.insert (notes.end(), rest.begin(), rest.end());
        const std::vector<Note> expected { { 450, 42, 99, 1, true }, { 450 + c.length, 42, 0, 1, false } };
        EXPECT_EQ (notes, expected) << c.rate;
    }

    // A voice hit again before its note ended: note-off, then the new note-on, at the same sample.
    p.prepareToPlay (48000.0, 512);
    now = 0;
    const auto notes = runBlock (512, { { 10, juce::MidiMessage::noteOn (1, 36, (juce::uint8) 50) }, { 300, juce::MidiMessage::noteOn (1, 36, (juce::uint8) 70) } });
    const std::vector<Note> expected { { 10, 36, 50, 1, true }, { 300, 36, 0, 1, false }, { 300, 36, 70, 1, true } };
    EXPECT_EQ (notes, expected);
}

TEST_F (Block, ManualTriggersPlayAtTheNextBlockStart)
{
    p.auditionVoice (2, 0.5f);
    p.auditionVoice (8, 1.0f); // inactive voice: waits
    auto notes = runBlock (256);
    // A velocity of 0.5 x 127 = 63.5 goes out as 63: the fraction is dropped.
    EXPECT_EQ (notes, (std::vector<Note> { { 0, 42, 63, 1, true } }));
    EXPECT_TRUE (onsetsOf (runBlock (256)).empty()) << "a slot is taken once";

    editGlobals ([] (GlobalParams& g)
        { g.activeVoiceCount = 9; });
    now = 0;
    notes = runBlock (256);
    EXPECT_EQ (onsetsOf (notes, 53), (std::vector<std::int64_t> { 0 }));
    EXPECT_EQ (notes.back().velocity, 127);
}

TEST_F (Block, AnEmptyBlockOnlyPullsParameters)
{
    p.auditionVoice (1, 0.8f);
    p.requestSequencerBank (3);
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), 0);
    juce::AudioBuffer<float> empty (2, 0);
    p.processBlock (empty, midi);
    EXPECT_EQ (midi.getNumEvents(), 1) << "the MIDI buffer stays as it came";
    EXPECT_EQ (p.getUiMeterSnapshot().playingBank, 0);

    // runBlock clears the MIDI buffer first, so note 36 from the empty block is gone and the only
    // onset is the audition of voice 1, which leaves as note 38.
    const auto notes = runBlock (64);
    ASSERT_EQ (onsetsOf (notes).size(), 1u);
    EXPECT_EQ (notes[0].note, 38) << "the trigger waited for a real block";
    EXPECT_EQ (p.getUiMeterSnapshot().playingBank, 3);
}

TEST_F (Block, MonoAndChannelFreeBuffersStillPlay)
{
    // recorderChannels fills up to two pointers and returns how many channels there are to read. A
    // mono buffer gives its one channel twice and still counts as 2; a buffer without channels
    // gives 0.
    const float* channels[2] {};
    juce::AudioBuffer<float> mono (1, 16), stereo (2, 16), none (0, 16);
    EXPECT_EQ (BrasmoteAudioProcessor::recorderChannels (mono, channels), 2);
    EXPECT_EQ (channels[0], mono.getReadPointer (0));
    EXPECT_EQ (channels[1], mono.getReadPointer (0));
    EXPECT_EQ (BrasmoteAudioProcessor::recorderChannels (stereo, channels), 2);
    EXPECT_EQ (channels[1], stereo.getReadPointer (1));
    EXPECT_EQ (BrasmoteAudioProcessor::recorderChannels (none, channels), 0);

    setStep (0, 0, 2);
    p.setPlaying (true);
    EXPECT_EQ (onsetsOf (runBlock (512, {}, 1)), (std::vector<std::int64_t> { 0 }));
    now = 0;
    EXPECT_EQ (onsetsOf (runBlock (512, { { 5, juce::MidiMessage::noteOn (1, 38, (juce::uint8) 100) } }, 0)),
        (std::vector<std::int64_t> { 5 }));
}

TEST_F (Block, MetersStartFromTheModelDefaultsAndFollowHits)
{
    {
        BrasmoteAudioProcessor fresh;
        const auto m = fresh.getUiMeterSnapshot();
        EXPECT_FLOAT_EQ (m.cutoff, 0.72f);
        EXPECT_FLOAT_EQ (m.signal, 0.2f);
        EXPECT_FLOAT_EQ (m.warp, 0.22f);
        EXPECT_FLOAT_EQ (m.tightness, 0.5f);
        EXPECT_EQ (m.morph, 0.0f);
        EXPECT_EQ (m.playingBank, 0);
        for (int v = 0; v < numVoices; ++v)
        {
            EXPECT_EQ (m.voiceMeter[(size_t) v], 0.0f);
            EXPECT_EQ (m.hitVelocity[(size_t) v], 0.0f);
            EXPECT_EQ (m.laneStep[(size_t) v], 0);
        }
    }

    auto vp = p.getVoiceParams (3);
    vp.material = 0.61f;
    p.setVoiceParams (3, vp);
    p.setLaneLength (0, 3, 5);
    setStep (3, 0, 3);
    p.setPlaying (true);
    // Seven blocks of one step each and then a single sample, which is step 7 at 42000. Lane 0 has
    // 16 steps and shows 7; lane 3 has 5 and shows 7 mod 5 = 2. The last hit of voice 3 was at
    // step 5, sample 30000.
    run (6000, 7 * 6000 + 1);
    const auto m = p.getUiMeterSnapshot();
    EXPECT_EQ (m.laneStep[0], 7);
    EXPECT_EQ (m.laneStep[3], 2);
    EXPECT_FLOAT_EQ (m.hitMaterial[3], 0.61f);
    EXPECT_GE (m.hitVelocity[3], 0.94f);
    EXPECT_FLOAT_EQ (m.cutoff, p.getMasterFxParams().sculptCutoff);
}

TEST_F (Block, EventsBeyondTheBufferAreDroppedInProductionOrder)
{
    // 3000 MIDI notes in one 4096-sample block: the first 2048 are played, and the sequencer's
    // hit, produced after them, is dropped too.
    setStep (0, 0, 2);
    p.setPlaying (true);
    std::vector<std::pair<int, juce::MidiMessage>> in;
    for (int i = 0; i < 3000; ++i)
        in.push_back ({ i, juce::MidiMessage::noteOn (1, 38, (juce::uint8) 100) });
    const auto notes = runBlock (4096, in);
    const auto ons = onsetsOf (notes);
    ASSERT_EQ (ons.size(), 2048u);
    EXPECT_EQ (ons.front(), 0);
    EXPECT_EQ (ons.back(), 2047);
    // The sequencer's hit belongs at sample 0, ahead of nearly all the notes, but its place in the
    // order of production counts and not its time.
    EXPECT_EQ (onsetsOf (notes, 36).size(), 0u);
}

TEST_F (Block, ProcessBlockAllocatesNothing)
{
    TestPlayHead head;
    head.bpm = 132.0;
    head.playing = true;
    editGlobals ([] (GlobalParams& g)
        { g.speed = 3; g.gravity = 0.4f; g.activeVoiceCount = 10; });
    for (int v = 0; v < numVoices; ++v)
        for (int s = 0; s < numSteps; ++s)
            setStep (v, s, 1 + (s % 3), 4, 0.2f);
    auto lfo = p.getKnobLfo (83);
    lfo.enabled = true;
    p.setKnobLfo (83, lfo);
    p.prepareToPlay (48000.0, 512);
    p.setPlaying (true);

    // A fresh host buffer from the first block on. Incoming MIDI is added outside the counted
    // region: only the block itself is counted, and it includes a burst of 1500 notes.
    juce::MidiBuffer hostMidi;
    long allocations = 0, frees = 0;
    int blockIndex = 0;
    for (const bool synced : { false, true })
    {
        p.setPlayHead (synced ? &head : nullptr);
        for (const int blockSize : blockSizes)
        {
            for (int rep = 0; rep < 8; ++rep, ++blockIndex)
            {
                head.ppq = (double) now / 48000.0 * 132.0 / 60.0;
                hostMidi.clear();
                // Block 75 is synced and 4096 samples long, since 40 blocks run unsynced first and
                // then 8 for each size. All 1500 notes fit there, the last at 2998, while a block
                // of 32 gets 16 notes and a block of one sample gets one.
                const int incoming = blockIndex == 75 ? 1500 : 40;
                for (int i = 0; i < incoming; ++i)
                    if (i * 2 < blockSize)
                        hostMidi.addEvent (juce::MidiMessage::noteOn (1, noteOf[i % 10], (juce::uint8) 90), i * 2);
                p.auditionVoice (rep % 10, 0.7f);

                juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), 2, blockSize);
                {
                    const BrasmoteTests::ScopedAllocationCounter counter;
                    p.processBlock (view, hostMidi);
                    allocations += counter.allocations();
                    frees += counter.deallocations();
                }
                now += blockSize;
            }
        }
    }
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (frees, 0);

    // The counter itself sees both kinds of allocation on this thread.
    const BrasmoteTests::ScopedAllocationCounter counter;
    auto probe = std::make_unique<int> (1);
    juce::MidiBuffer grown; // JUCE's heap blocks call malloc and realloc directly
    grown.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 1), 0);
    // One allocation comes from make_unique and one from the first event in the empty MidiBuffer.
    // Without this check, a counter that saw nothing would let the zeros above pass.
    EXPECT_EQ (counter.allocations(), 2);
}

TEST_F (Block, HitsSoundInBothChannelsAndAMonoBufferGetsTheLeft)
{
    // A second processor goes through the same setup and the same two blocks of 16 samples as the
    // fixture, so both stand at the same point when the hit comes. The samples are compared for
    // exact equality, so a difference in their past could show.
    BrasmoteAudioProcessor mono;
    makeQuiet (mono);
    juce::MidiBuffer monoMidi;
    juce::AudioBuffer<float> monoAudio (1, 512);
    const auto runMono = [&] (int n)
    {
        juce::AudioBuffer<float> view (monoAudio.getArrayOfWritePointers(), 1, n);
        mono.processBlock (view, monoMidi);
    };
    runMono (16);
    mono.setPlaying (false);
    runMono (16);

    p.auditionVoice (0, 1.0f);
    mono.auditionVoice (0, 1.0f);
    runBlock (512);
    runMono (512);

    EXPECT_GT (audio.getMagnitude (0, 0, 512), 0.01f);
    EXPECT_GT (audio.getMagnitude (1, 0, 512), 0.01f);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (monoAudio.getSample (0, i), audio.getSample (0, i)) << i;

    const auto m = p.getUiMeterSnapshot();
    EXPECT_GT (m.voiceMeter[0], 0.0f);
    EXPECT_EQ (m.voiceMeter[1], 0.0f);
    EXPECT_GT (m.masterPeakL, 0.0f);
    EXPECT_GT (m.masterPeakR, 0.0f);

    // A muted voice no longer raises its meter, which then falls by 0.86 a block.
    auto vp = p.getVoiceParams (0);
    vp.muted = true;
    p.setVoiceParams (0, vp);
    runBlock (512);
    EXPECT_FLOAT_EQ (p.getUiMeterSnapshot().voiceMeter[0], m.voiceMeter[0] * 0.86f);
}

TEST_F (Block, ModulationReachesTheMetersAndTheVoices)
{
    auto fx = p.getMasterFxParams();
    fx.lfos[0] = { true, 2, 0, 0, -1.0f }; // saw on the cutoff, full depth downwards
    p.setMasterFxParams (fx);
    runBlock (4096);
    const auto m = p.getUiMeterSnapshot();
    EXPECT_NE (m.lfoA, 0.0f);
    // Full depth moves the cutoff by 0.55 times the LFO value, and the result is held within 0.02
    // to 0.99. A cutoff of 0.72 and an LFO value of 0.5 would give 0.72 - 0.275 = 0.445. The check
    // before this one matters because at an LFO value of 0 the formula holds without any
    // modulation.
    EXPECT_NEAR (m.cutoff, juce::jlimit (0.02f, 0.99f, fx.sculptCutoff - 0.55f * m.lfoA), 1e-5f);

    // A knob LFO on voice 2's material shows in the material published at its hit.
    KnobLfo lfo;
    lfo.enabled = true;
    lfo.shape = 2;
    lfo.depth = 1.0f;
    lfo.bipolar = false;
    p.setKnobLfo (8 * 2 + 0, lfo);
    p.auditionVoice (2, 0.9f);
    runBlock (4096);
    EXPECT_NE (p.getUiMeterSnapshot().hitMaterial[2], p.getVoiceParams (2).material);
}

TEST_F (Block, NotesUsedByTheMidiMapDoNotPlayTheirVoice)
{
    MidiMap::Mappings mappings {};
    mappings[0].used = true;
    mappings[0].srcKind = MidiMapping::note;
    mappings[0].num = 38;
    mappings[0].tKind = 13; // trigger voice 4
    mappings[0].tSub = 4;
    p.getMidiMap().setMappings (mappings);

    // Note 38 would play voice 1; mapped, it plays voice 4, which leaves as 46, at its own sample
    // 50 and not at the block start as an audition does. Note 36 has no mapping and plays voice 0
    // as usual.
    const auto notes = runBlock (256, { { 50, juce::MidiMessage::noteOn (1, 38, (juce::uint8) 127) }, { 60, juce::MidiMessage::noteOn (1, 36, (juce::uint8) 127) } });
    EXPECT_EQ (notes, (std::vector<Note> { { 50, 46, 127, 1, true }, { 60, 36, 127, 1, true } }));
}

TEST (AudioBlockSilence, TheDefaultPresetIsSilentOnceItsLastHitHasDied)
{
    // No effect may turn silence into sound: once the voices have stopped, the rack's tails must
    // fade below -100 dBFS and stay there.
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    BrasmoteAudioProcessor p; // starts on factory preset 0
    p.prepareToPlay (rate, blockSize);
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    const auto render = [&] (double seconds)
    {
        float peak = 0.0f;
        for (int done = 0; done < (int) (seconds * rate); done += blockSize)
        {
            midi.clear();
            p.processBlock (audio, midi);
            peak = std::max (peak, audio.getMagnitude (0, blockSize));
        }
        return peak;
    };
    const auto voicesSound = [&p]
    {
        for (int i = 0; i < numVoiceSlots; ++i)
            if (ProcessorTestAccess::voiceEngine (p).getSlot (i).active)
                return true;
        return false;
    };

    p.setPlaying (true);
    ASSERT_GT (render (4.0), 0.01f); // the preset plays
    p.setPlaying (false);
    // Waits one block at a time, since render rounds up to whole blocks. The bound of 2000 blocks
    // is about 21 seconds of sound, so a voice stuck on fails the test instead of hanging it.
    for (int block = 0; voicesSound(); ++block)
    {
        ASSERT_LT (block, 2000) << "the voices never fall silent";
        render (blockSize / rate);
    }

    render (2.0);
    // Two seconds of tail have passed and the next one is measured. The floor of -400 matters:
    // JUCE's default floor of -100 dB would turn exact silence into -100, which is not below -100,
    // and the test would fail.
    EXPECT_LT (juce::Decibels::gainToDecibels (render (1.0), -400.0f), -100.0f);
}

// The block never waits for the model lock: while an edit holds it (here the test's own thread, so
// a waiting block would never return), the block plays the model as it last took it with this
// block's host parameter values, and the next block the lock is free in writes them into the model.
TEST_F (Block, ABlockPlaysThroughAHeldModelLockWithTheHostsValues)
{
    const auto peakOfBlock = [this]
    {
        runBlock (512);
        return audio.getMagnitude (0, 0, 512);
    };

    p.auditionVoice (0, 1.0f);
    ASSERT_GT (peakOfBlock(), 0.0f);

    // Set as a host sets it in the audio thread's own parameter flush: the block takes it.
    const int gain = HostParameters::Index::masterGain;
    static_cast<juce::AudioProcessorParameter*> (p.getHostParameter (gain))->setValue (0.0f);

    auto& lock = ProcessorTestAccess::modelLock (p);
    lock.enter();
    p.auditionVoice (0, 1.0f);
    const float heldPeak = peakOfBlock();
    lock.exit();

    EXPECT_EQ (heldPeak, 0.0f) << "the host's gain of 0 played while the lock was held";
    EXPECT_NE (p.getMasterFxParams().masterGain, 0.0f) << "the model waits for a free lock";
    runBlock (16);
    EXPECT_EQ (p.getMasterFxParams().masterGain, 0.0f);
}

TEST_F (Block, MasterMetersFallAsTheVoiceMetersDo)
{
    // One centred voice on every beat: the output is that voice through the chain, so between
    // hits both meters fall together and their ratio stays put wherever the editor reads them.
    for (int s = 0; s < numSteps; s += 4)
        setStep (0, s, 3);
    p.setPlaying (true);

    std::vector<float> ratios;
    for (int reading = 0; reading < 16; ++reading)
    {
        run (512, 33 * 512); // 0.35 s, unrelated to the beat
        const auto m = p.getUiMeterSnapshot();
        ASSERT_GT (m.voiceMeter[0], 0.0f) << reading;
        ratios.push_back (m.masterPeakL / m.voiceMeter[0]);
    }
    const auto [low, high] = std::minmax_element (ratios.begin(), ratios.end());
    EXPECT_GT (*low, 0.2f);
    EXPECT_LT (*high / *low, 1.5f) << "the master meters fall faster than the voice meters";
}
