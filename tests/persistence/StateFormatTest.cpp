/*
 * Sends state through the processor's save and restore calls, and through StateFormat directly, to
 * pin down what survives a round trip, what absent or absurd values turn into, and which names and
 * order the written document uses. Many tests build a small XML text, wrap it with blobOf in the
 * host's binary form, hand it to restore and read the result back through the getters. The full
 * round trip and the random damage test start from a processor filled by scramble instead. Whole
 * states are compared with expectSameState where parameter rounding plays a part, and with plain
 * equality where nothing may have changed.
 */
#include "persistence/StateFormat.h"
#include "processor/BrasmoteAudioProcessor.h"
#include "support/BinaryXmlBlob.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Brasmote;

namespace
{
juce::MemoryBlock saveState (BrasmoteAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

void restore (BrasmoteAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

// Text that does not parse gives an empty block and no error, so a typo in a test's XML shows up
// as a restore that changes nothing.
juce::MemoryBlock blobOf (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    if (auto xml = juce::parseXML (xmlText))
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

/** A model where every field differs from its defaults, with banks, LFOs and locks set. */
void scramble (BrasmoteAudioProcessor& p, juce::Random& random)
{
    // Read, change and write back, so that fields not named here keep their current values.
    auto g = p.getGlobalParams();
    g.bpm = 97.0f;
    g.bpmLocked = true;
    g.speed = 3;
    g.globalSignal = 0.41f;
    g.globalAlien = 0.17f;
    g.keyRoot = 7;
    g.scale = 5;
    g.keyLock = false;
    g.activeVoiceCount = 9;
    g.editPattern = 2;
    g.chainMode = 4;
    p.setGlobalParams (g);

    for (int v = 0; v < numVoices; ++v)
    {
        VoiceParams vp;
        // The reader accepts roles 0 to 5 (77 is read as 5 in the clamping test), so wrapping the
        // voice number by 6 keeps the role in range and the round trip exact.
        vp.role = v % 6;
        vp.model = v % 6;
        vp.material = random.nextFloat();
        // Voice 0 gets -5 and voice 5 gets 0, so negative pitches and zero are both saved.
        vp.pitch = (float) (v - 5);
        vp.pan = random.nextFloat() * 2.0f - 1.0f;
        vp.fxSend = random.nextFloat();
        // Muted and locked are set on different voices, so a reader that mixed up the two flags
        // would be caught.
        vp.muted = v == 3;
        vp.locked = v == 4;
        p.setVoiceParams (v, vp);
        for (int b = 0; b < numBanks; ++b)
        {
            p.setLaneLength (b, v, 1 + random.nextInt (16));
            for (int s = 0; s < numSteps; ++s)
                p.setStep (b, v, s, { (std::uint8_t) random.nextInt (4), (std::uint8_t) (1 + random.nextInt (4)), (float) (2 + random.nextInt (15)) / 16.0f, (float) (random.nextInt (17) - 8) / 16.0f });
        }
    }

    auto fx = p.getMasterFxParams();
    // Slot 1 and LFO 1 are set, not index 0, so a reader that ignored the index would put them in
    // the wrong place.
    fx.slots[1] = { 9, true, 0.1f, 0.2f, 0.3f, 0.4f };
    fx.lfos[1] = { true, 2, 7, 5, -0.6f };
    fx.orbitOn = true;
    fx.sculptDrive = 0.66f;
    fx.scatter = 0.12f;
    p.setMasterFxParams (fx);

    // 0 and 104 are the first and last ids; the clamping test gives 105 and finds it dropped.
    p.setKnobLfo (0, { true, 4, 2, -0.5f, false });
    p.setKnobLfo (104, { true, 1, 7, 0.9f, true });

    Locks l;
    l.seq = true;
    l.fxK[2][3] = true;
    // The last voice and its last knob: vK_9_7 is also the last attribute of the written Locks
    // element.
    l.vK[9][7] = true;
    l.gK[5] = true;
    p.setLocks (l);

    MidiMap::Mappings m {};
    // Slots 7 and 9 leave gaps on purpose, so that the reader's packing into slots 0 and 1 can be
    // seen.
    m[7] = { true, MidiMapping::controller, 3, 20, true, 32, 0, -1, 0 };
    m[9] = { true, MidiMapping::note, 0, 61, false, 13, 4, -1, 0 };
    p.getMidiMap().setMappings (m);
}

/** The fourteen host fields come back on the parameters' 0.01 grid; everything else exactly. */
void snapHostFields (EngineState& s, const BrasmoteAudioProcessor& p)
{
    // The reference from field points into s, so the assignment changes the state in place. Going
    // to the 0 to 1 range and back applies the parameter's own rounding; on the 0.01 grid 0.333
    // becomes 0.33.
    for (int i = 0; i < HostParameters::count; ++i)
    {
        auto* param = p.getHostParameter (i);
        auto& field = HostParameters::field (s, i);
        field = param->convertFrom0to1 (param->convertTo0to1 (field));
    }
}

// Takes both states by value because snapping alters them. Both sides are snapped, so a value
// saved off the grid still matches its restored form, and each section is compared alone so that a
// failure names the part that differs.
void expectSameState (EngineState a, EngineState b, const BrasmoteAudioProcessor& p)
{
    snapHostFields (a, p);
    snapHostFields (b, p);
    EXPECT_TRUE (a.globals == b.globals);
    EXPECT_TRUE (a.voices == b.voices);
    EXPECT_TRUE (a.banks == b.banks);
    EXPECT_TRUE (a.masterFx == b.masterFx);
    EXPECT_TRUE (a.knobLfos == b.knobLfos);
}
} // namespace

TEST (StateFormat, FullRoundTripThroughTheHostBlob)
{
    // The fixed seed makes a failing run repeatable.
    juce::Random random (42);
    BrasmoteAudioProcessor source;
    scramble (source, random);
    const auto blob = saveState (source);

    BrasmoteAudioProcessor target;
    restore (target, blob);

    expectSameState (source.getEngineState(), target.getEngineState(), source);
    const auto locks = target.getLocks();
    EXPECT_TRUE (locks.seq);
    EXPECT_TRUE (locks.fxK[2][3]);
    EXPECT_TRUE (locks.vK[9][7]);
    EXPECT_TRUE (locks.gK[5]);
    // scramble leaves morph alone, so this catches a reader that turns on every lock.
    EXPECT_FALSE (locks.morph);

    // Mappings come back packed from slot 0 in written order.
    const auto m = target.getMidiMap().getMappings();
    // Source slot 7 lands in slot 0 and source slot 9 in slot 1, which leaves slot 2 free.
    EXPECT_TRUE (m[0].used);
    EXPECT_EQ (m[0].num, 20);
    EXPECT_EQ (m[0].ch, 3);
    EXPECT_TRUE (m[0].inv);
    EXPECT_EQ (m[1].tKind, 13);
    EXPECT_EQ (m[1].tSub, 4);
    EXPECT_FALSE (m[2].used);
}

TEST (StateFormat, StepTimingOffsetsAreStoredAndOlderStepsLoadWithoutThem)
{
    BrasmoteAudioProcessor p;
    p.setStep (0, 0, 0, { 2, 1, 1.0f, 0.25f });
    const auto blob = saveState (p);
    // Changes the step after the save, so the 0.25 checked below can only come from the blob.
    p.setStep (0, 0, 0, { 2, 1, 1.0f, -0.4f });
    restore (p, blob);
    EXPECT_FLOAT_EQ (p.getLane (0, 0).steps[0].timing, 0.25f);

    Lane lane;
    // Values set beforehand show whether an entry overwrites a field or leaves it alone.
    lane.steps[0].timing = 0.3f;
    lane.steps[5].level = 2;
    // Five entries for steps 0 to 4. In the first, level 3 stands, ratchet 9 drops to 4 and
    // probability 0.01 rises to 0.1. The second has too few fields and is skipped, yet it still
    // uses up its place, so the third goes to step 2 and not to step 1.
    StateFormat::readStepText ("3,9,0.01;2,1;1,2,0.5;0,1,1;3,1,1;", lane);
    EXPECT_EQ (lane.steps[0].level, 3);
    EXPECT_EQ (lane.steps[0].ratchet, 4);
    EXPECT_FLOAT_EQ (lane.steps[0].probability, 0.1f);
    EXPECT_FLOAT_EQ (lane.steps[0].timing, 0.0f); // no fourth field: no offset, whatever was there
    EXPECT_EQ (lane.steps[1].level, 0); // too few fields: unchanged
    EXPECT_EQ (lane.steps[2].ratchet, 2);
    EXPECT_EQ (lane.steps[5].level, 2); // only five entries were given
}

TEST (StateFormat, StepTextForm)
{
    Lane lane;
    lane.steps[1] = { 3, 2, 0.55f, 0.0f };
    const auto text = StateFormat::writeStepText (lane);
    // The fields are level, ratchet, probability and timing, with a semicolon after each step, so
    // an untouched step reads 0,1,1,0. Whole numbers carry no decimal point, and 0.55 comes out
    // short although the float nearest to it is about 0.550000012.
    EXPECT_TRUE (text.startsWith ("0,1,1,0;3,2,0.55,0;0,1,1,0;"));
    EXPECT_TRUE (text.endsWith (";"));
}

TEST (StateFormat, EmptyRootTakesTheReaderDefaultsAndLeavesRecords)
{
    BrasmoteAudioProcessor p;
    // Everything set here is away from its default, to tell two behaviours apart: a root without
    // knob LFOs clears them, while voices, steps and locks that have no element stay as they were.
    p.setKnobLfo (3, { true, 1, 1, 0.5f, true });
    p.setStep (1, 1, 1, { 3, 1, 1.0f, 0.0f });
    const auto voiceBefore = p.getVoiceParams (2);
    Locks l;
    l.filter = true;
    p.setLocks (l);

    restore (p, blobOf ("<BrasmoteStateV2/>"));

    const auto g = p.getGlobalParams();
    // Root attributes that are absent do not keep the current value; each one takes a fixed
    // default.
    EXPECT_NEAR (g.density, 0.88f, 1e-6f);
    EXPECT_FLOAT_EQ (g.bpm, 118.0f);
    const auto fx = p.getMasterFxParams();
    EXPECT_NEAR (fx.scatter, 0.36f, 1e-6f);
    EXPECT_NEAR (fx.masterGain, 0.85f, 1e-6f);
    EXPECT_EQ (p.countEnabledKnobLfos(), 0);
    EXPECT_EQ (p.getLane (1, 1).steps[1].level, 3);
    EXPECT_TRUE (p.getVoiceParams (2) == voiceBefore);
    EXPECT_TRUE (p.getLocks().filter);
}

// A slot's knobs read the format's own defaults, not the middle its editor knobs reset to, and a
// voice's material its reset value rather than the model's start.
TEST (StateFormat, ElementsWithoutTheirKnobsReadTheReaderDefaults)
{
    BrasmoteAudioProcessor p;
    // Only the index with a type or a role is given, so apart from the type every value checked
    // below comes from a default.
    restore (p, blobOf ("<BrasmoteStateV2><FxSlot index=\"1\" type=\"3\"/><Voice index=\"2\" role=\"1\"/></BrasmoteStateV2>"));

    const auto slot = p.getMasterFxParams().slots[1];
    EXPECT_EQ (slot.type, 3);
    EXPECT_FLOAT_EQ (slot.p1, 0.5f);
    EXPECT_FLOAT_EQ (slot.p2, 0.45f);
    EXPECT_FLOAT_EQ (slot.p3, 0.35f);
    EXPECT_FLOAT_EQ (slot.mix, 0.45f);
    EXPECT_FLOAT_EQ (p.getVoiceParams (2).material, 0.30f);
}

TEST (StateFormat, ReaderClampsAndSanitises)
{
    BrasmoteAudioProcessor p;
    // Each number lies beyond a known end of its range, so the result shows which bound was
    // applied: speed 9 becomes 3, keyRoot 40 becomes 11 and editPattern -2 becomes 0. The values
    // nan and inf have no nearest bound, so only a finite result is asked for. Voice 12, lane 22
    // and slot 105 name places that do not exist, and the reader has to pass over them and still
    // read the elements that follow.
    restore (p, blobOf (R"(<BrasmoteStateV2 activeVoiceCount="14" editPattern="-2" dryLevel="1.7" speed="9" chainMode="-3"
                           scale="99" keyRoot="40" orbitRate="12" bpm="nan" scatter="inf">
      <Voice index="1" fxSend="-0.2" role="77" model="-4" material="nan"/>
      <Voice index="12" role="3"/>
      <FxSlot index="2" type="999" p1="inf"/>
      <MasterLfo index="1" shape="-1" rate="99" target="42"/>
      <Pattern bank="3"><Lane voice="0" length="0" steps="9,1,1;"/><Lane voice="1" length="40"/><Lane voice="22"/></Pattern>
      <KnobLfos><Slot id="105"/><Slot id="4" rate="12" depth="-3"/><Slot id="5" shape="9"/></KnobLfos>
    </BrasmoteStateV2>)"));

    const auto g = p.getGlobalParams();
    EXPECT_EQ (g.activeVoiceCount, 10);
    EXPECT_EQ (g.editPattern, 0);
    EXPECT_EQ (g.speed, 3);
    EXPECT_EQ (g.chainMode, 0);
    EXPECT_EQ (g.scale, 7);
    EXPECT_EQ (g.keyRoot, 11);
    EXPECT_TRUE (std::isfinite (g.bpm));

    const auto fx = p.getMasterFxParams();
    EXPECT_FLOAT_EQ (fx.dryLevel, 1.0f);
    EXPECT_EQ (fx.orbitRate, 7);
    EXPECT_TRUE (std::isfinite (fx.scatter));
    EXPECT_EQ (fx.slots[2].type, 13);
    EXPECT_TRUE (std::isfinite (fx.slots[2].p1));
    EXPECT_EQ (fx.lfos[1].shape, 0);
    EXPECT_EQ (fx.lfos[1].rate, 7);
    EXPECT_EQ (fx.lfos[1].target, 5);

    const auto v = p.getVoiceParams (1);
    EXPECT_FLOAT_EQ (v.fxSend, 0.0f);
    EXPECT_EQ (v.role, 5);
    EXPECT_EQ (v.model, 0);
    EXPECT_TRUE (std::isfinite (v.material));

    // A lane keeps between 1 and 16 steps: length 0 is raised to 1, and 40 is cut to 16.
    EXPECT_EQ (p.getLane (3, 0).length, 1);
    EXPECT_EQ (p.getLane (3, 0).steps[0].level, 3);
    EXPECT_EQ (p.getLane (3, 1).length, 16);

    // Slots 4 and 5 count and 105 does not. Neither has an attribute that turns it on, so being
    // listed is enough to be enabled.
    EXPECT_EQ (p.countEnabledKnobLfos(), 2);
    EXPECT_EQ (p.getKnobLfo (4).rate, 7);
    EXPECT_FLOAT_EQ (p.getKnobLfo (4).depth, -1.0f);
    // Nothing in the text sets this, so true is what an absent value reads as.
    EXPECT_TRUE (p.getKnobLfo (4).bipolar);
    EXPECT_EQ (p.getKnobLfo (5).shape, 4);
}

TEST (StateFormat, NumbersBeyondEveryRangeAreReadWithoutOverflow)
{
    // Exponents and integers past what the framework's number reader holds (a signed overflow there).
    BrasmoteAudioProcessor p;
    // The exponents are beyond a double, and 1e39 fits a double but not a float, whose largest
    // value is about 3.4e38. The long integers do not fit 64 bits, and -2147483648 is the lowest
    // 32-bit integer, which has no positive counterpart and so overflows when negated.
    restore (p, blobOf (R"(<BrasmoteStateV2 bpm="1e4055269270" scatter="-1e4055269270" activeVoiceCount="99999999999999999999"
                           editPattern="-2147483648" keyLock="-2147483648" dryLevel="1e39">
      <Voice index="2" pitch="1e-4055269270" muted="18446744073709551616"/>
      <Pattern bank="1"><Lane voice="0" steps="99999999999,-2147483648,1e4055269270,1e400;"/></Pattern>
    </BrasmoteStateV2>)"));

    const auto g = p.getGlobalParams();
    EXPECT_FLOAT_EQ (g.bpm, 118.0f) << "no finite number: the default";
    // An integer too large to hold still counts as large and takes the upper bound, unlike bpm
    // above, which falls back to its default.
    EXPECT_EQ (g.activeVoiceCount, 10);
    EXPECT_EQ (g.editPattern, 0);
    // Any number other than zero turns a flag on, negative ones included.
    EXPECT_TRUE (g.keyLock);
    EXPECT_TRUE (std::isfinite (p.getMasterFxParams().scatter));
    EXPECT_FLOAT_EQ (p.getMasterFxParams().dryLevel, 1.0f) << "finite beyond a float: the default, not an overflowed cast";
    EXPECT_FLOAT_EQ (p.getVoiceParams (2).pitch, 0.0f);
    // 18446744073709551616 is 2 to the power 64, so a reader that wrapped at 64 bits would get 0
    // and leave the voice unmuted.
    EXPECT_TRUE (p.getVoiceParams (2).muted);

    // The huge level is cut to 3 and the negative ratchet raised to 1. A timing of 1e400 ends as
    // 0, meaning no offset, and not as the largest offset.
    const auto step = p.getLane (1, 0).steps[0];
    EXPECT_EQ (step.level, 3);
    EXPECT_EQ (step.ratchet, 1);
    EXPECT_FLOAT_EQ (step.probability, 1.0f);
    EXPECT_FLOAT_EQ (step.timing, 0.0f);

    // Ordinary text still reads as before: leading space, a sign, trailing junk.
    restore (p, blobOf (R"(<BrasmoteStateV2 bpm=" 97.5x" activeVoiceCount="+4"/>)"));
    EXPECT_FLOAT_EQ (p.getGlobalParams().bpm, 97.5f);
    EXPECT_EQ (p.getGlobalParams().activeVoiceCount, 4);
}

TEST (StateFormat, MidiMapReaderPacksKeepsAtMost192AndDropsBadEntries)
{
    juce::String xml = "<BrasmoteStateV2><BrasmoteMidiMap>";
    // The first two entries are unusable, one for its tKind of 999 and the other for its srcKind
    // of 7, and Other is not a mapping at all. None of the three may take up a slot.
    xml << "<Map srcKind=\"0\" num=\"5\" tKind=\"999\"/>";
    xml << "<Map srcKind=\"7\" num=\"5\" tKind=\"32\"/>";
    xml << "<Other/>";
    for (int i = 0; i < 200; ++i)
        xml << "<Map srcKind=\"0\" num=\"" << (i % 128) << "\" tKind=\"47\" tSub=\"" << (i % 16) << "\"/>";
    xml << "</BrasmoteMidiMap></BrasmoteStateV2>";

    BrasmoteAudioProcessor p;
    restore (p, blobOf (xml));
    const auto m = p.getMidiMap().getMappings();
    int used = 0;
    for (const auto& entry : m)
        used += entry.used ? 1 : 0;
    // 200 usable entries were offered, so the last eight are dropped.
    EXPECT_EQ (used, 192);
    // Number 0 belongs to the first entry of the loop. Both bad entries had number 5, so they left
    // neither themselves nor a gap at the front.
    EXPECT_EQ (m[0].num, 0);
    EXPECT_EQ (m[0].tKind, 47);
}

TEST (StateFormat, MalformedInputsLeaveAWorkingInstrument)
{
    BrasmoteAudioProcessor p;
    p.prepareToPlay (48000.0, 256);
    // A step away from its default makes an accidental reset to a blank state visible in the
    // comparisons below.
    p.setStep (0, 0, 0, { 3, 1, 1.0f, 0.0f });
    const auto good = saveState (p);
    const auto before = p.getEngineState();

    juce::Random random (7);
    juce::MemoryBlock noise (512);
    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = (char) random.nextInt (256);

    // Half a valid blob still has its proper header and gets further than noise does, but the XML
    // inside stops short and cannot be parsed.
    juce::MemoryBlock truncated (good.getData(), good.getSize() / 2);
    juce::MemoryBlock empty;

    for (const auto* blob : { &noise, &truncated, &empty })
    {
        restore (p, *blob);
        EXPECT_TRUE (p.getEngineState() == before);
    }

    // Well-formed XML under another root name is refused as a whole, so its bpm of 60 must not
    // reach the state.
    restore (p, blobOf ("<OtherRoot bpm=\"60\"/>"));
    EXPECT_TRUE (p.getEngineState() == before);
    // A null pointer with a positive size, then a real pointer with a negative one; both must be
    // turned away before any data is read.
    p.setStateInformation (nullptr, 100);
    p.setStateInformation (good.getData(), -5);
    EXPECT_TRUE (p.getEngineState() == before);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // Refusing the input is not enough: the instrument must still render a block without nan or
    // infinity.
    p.processBlock (buffer, midi);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
}

TEST (StateFormat, RandomlyDamagedBlobsNeverBreakTheInstrument)
{
    // A bounded fuzz loop: byte flips, insertions and cuts of a valid blob.
    juce::Random random (2024);
    BrasmoteAudioProcessor source;
    scramble (source, random);
    const auto good = saveState (source);
    // Unpacked to text so that the damage falls inside the XML, where a broken value can still
    // leave a document that parses.
    std::unique_ptr<juce::XmlElement> xml (juce::AudioProcessor::getXmlFromBinary (good.getData(), (int) good.getSize()));
    ASSERT_NE (xml, nullptr);
    const auto text = xml->toString();

    BrasmoteAudioProcessor target;
    target.prepareToPlay (48000.0, 128);
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;

    for (int round = 0; round < 300; ++round)
    {
        juce::String damaged = text;
        // The limit is drawn again before each pass. The first pass always runs, and a round never
        // makes more than six edits.
        for (int edits = 0; edits < 1 + random.nextInt (6); ++edits)
        {
            // nextInt needs a bound above zero, which jmax guarantees even for an empty text.
            const int at = random.nextInt (juce::jmax (1, damaged.length()));
            const char* pieces[] = { "-", "999999999", "nan", "\"", "<", "1e40", "", "-2147483648" };
            // Puts in one piece and drops zero to three of the old characters, so the same line
            // inserts, replaces or, with the empty piece, only cuts.
            damaged = damaged.substring (0, at) + pieces[random.nextInt (8)] + damaged.substring (at + random.nextInt (4));
        }

        // blobOf would not do here: it parses first and gives an empty block for text that is not
        // well formed, so the damage would never reach the reader.
        const auto blob = BrasmoteTests::binaryXmlBlob (damaged.toStdString());

        // One target takes all 300 blobs in turn, so a bad value that slipped in during one round
        // stays to upset later ones.
        target.setStateInformation (blob.getData(), (int) blob.getSize());
        target.processBlock (buffer, midi);

        const auto s = target.getEngineState();
        // Whether a blob was refused or partly read does not matter, as long as the voice count
        // stays between 1 and 10.
        ASSERT_GE (s.globals.activeVoiceCount, 1);
        ASSERT_LE (s.globals.activeVoiceCount, 10);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 128; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
    }
}

TEST (StateFormat, AHostRestoreClearsTheCurrentUserPreset)
{
    BrasmoteAudioProcessor p;
    ASSERT_TRUE (p.saveUserPreset ("Mine"));
    EXPECT_TRUE (p.isUserPresetActive());
    // Taken while Mine is the current preset; even so, restoring it ends that preset and its name
    // does not come back.
    const auto blob = saveState (p);
    restore (p, blob);
    EXPECT_FALSE (p.isUserPresetActive());
    EXPECT_NE (p.getCurrentPresetName(), juce::String ("Mine"));
}

TEST (StateFormat, PresetIndexIsStoredAsIs)
{
    BrasmoteAudioProcessor p;
    // 400 is kept and not clamped; the name then falls back to Init and the id is empty.
    restore (p, blobOf ("<BrasmoteStateV2 presetIdx=\"400\"/>"));
    EXPECT_EQ (p.getFactoryPresetIndex(), 400);
    EXPECT_EQ (p.getCurrentPresetName(), juce::String ("Init"));
    EXPECT_TRUE (p.getCurrentPresetId().isEmpty());
}

TEST (StateFormat, NamesAndWriteOrder)
{
    // Default values are enough, since names and order are under test. The lists below are
    // compared whole, so a renamed, added or moved entry fails.
    const auto tree = StateFormat::writeStateTree (EngineState {}, Locks {}, MidiMap::Mappings {}, 3);
    const auto xml = tree.createXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("BrasmoteStateV2"));

    juce::StringArray rootAttributes;
    for (int i = 0; i < xml->getNumAttributes(); ++i)
        rootAttributes.add (xml->getAttributeName (i));
    EXPECT_EQ (rootAttributes.joinIntoString (" "),
        juce::String ("presetIdx bpm bpmLocked speed globalSignal globalAlien tightness density gravity globalDrift "
                      "keyRoot scale keyLock activeVoiceCount editPattern chainMode scatter punch dryLevel masterGain "
                      "orbitOn orbitRate orbitRadius sculptOn sculptCutoff sculptReso sculptMorph sculptDrive"));

    juce::StringArray children;
    for (auto* child : xml->getChildIterator())
        children.add (child->getTagName());
    // KnobLfos and BrasmoteMidiMap are written although nothing was put in them. An element's
    // position also depends on the number of those before it: two LFOs, four slots, ten voices and
    // four patterns.
    EXPECT_EQ (children.joinIntoString (" "),
        juce::String ("MasterLfo MasterLfo FxSlot FxSlot FxSlot FxSlot Voice Voice Voice Voice Voice Voice Voice Voice "
                      "Voice Voice Pattern Pattern Pattern Pattern Locks KnobLfos BrasmoteMidiMap"));

    const auto* voice = xml->getChildByName ("Voice");
    juce::StringArray voiceAttributes;
    for (int i = 0; i < voice->getNumAttributes(); ++i)
        voiceAttributes.add (voice->getAttributeName (i));
    EXPECT_EQ (voiceAttributes.joinIntoString (" "),
        juce::String ("index role model material tension pitch decay tone drift pan level fxSend muted soloed locked"));

    const auto* locks = xml->getChildByName ("Locks");
    // The flags add up as 4 single ones, 2 for the LFOs, 4 slots of 1 + 4, 10 named gK and 10
    // voices of 1 + 8: 4 + 2 + 20 + 10 + 90 = 126. The checks below look at where these groups
    // begin and at the very last flag.
    ASSERT_EQ (locks->getNumAttributes(), 126);
    EXPECT_EQ (locks->getAttributeName (4), juce::String ("lfo0"));
    EXPECT_EQ (locks->getAttributeName (6), juce::String ("fxSlot0"));
    EXPECT_EQ (locks->getAttributeName (7), juce::String ("fxK_0_0"));
    EXPECT_EQ (locks->getAttributeName (26), juce::String ("gK_0"));
    EXPECT_EQ (locks->getAttributeName (36), juce::String ("vFx_0"));
    EXPECT_EQ (locks->getAttributeName (37), juce::String ("vK_0_0"));
    EXPECT_EQ (locks->getAttributeName (125), juce::String ("vK_9_7"));
}
