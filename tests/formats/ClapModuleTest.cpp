// Loads the built CLAP module the way a host does, through clap_entry only, and checks what a
// host sees and gets: the factory, the extensions, ports and parameters, audio and notes,
// transport, parameter events both ways, state, untrusted calls and two instances at once.

#include "support/ClapTestHost.h"
#include "support/ExpectedParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace ClapTests;

namespace
{

const clap_plugin_entry_t* entry()
{
    return loadEntry (BRASMOTE_CLAP_MODULE);
}

// Every test gets its own init and deinit pair around its body. Instances are locals of the test
// body, so they are destroyed before TearDown calls deinit, and before the host they point at goes
// away. An instance kept in a static or a global would break that order.
class ClapModule : public ::testing::Test
{
protected:
    const clap_plugin_factory_t* factory = nullptr;
    TestHost host;

    void SetUp() override
    {
        ASSERT_NE (entry(), nullptr) << dlerror();
        ASSERT_TRUE (entry()->init (BRASMOTE_CLAP_MODULE));
        factory = static_cast<const clap_plugin_factory_t*> (entry()->get_factory (clapPluginFactoryId));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use factory
        // without checking it again.
        ASSERT_NE (factory, nullptr);
    }

    void TearDown() override { entry()->deinit(); }
};

using FormatTests::expectedParameters;

// Looks a parameter up by its displayed name, so the tests hard-code no ids. The search is linear,
// skips entries whose get_info fails and gives clapInvalidId when no name matches.
clap_id parameterId (const Instance& instance, const std::string& name)
{
    const auto* params = instance.extension<clap_plugin_params_t> (clapExtParams);
    for (uint32_t i = 0; i < params->count (instance.plugin); ++i)
    {
        clap_param_info_t info {};
        if (params->get_info (instance.plugin, i, &info) && name == info.name)
            return info.id;
    }
    return clapInvalidId;
}

double valueOf (const Instance& instance, clap_id id)
{
    // The result of get_value is not checked: if the plug-in refuses and leaves the value alone,
    // -1.0 comes back, which none of the callers expects as a parameter value.
    double value = -1.0;
    instance.extension<clap_plugin_params_t> (clapExtParams)->get_value (instance.plugin, id, &value);
    return value;
}

// Gives 0 for an empty buffer. A NaN sample is passed over, because std::max keeps its first
// argument when the comparison is false, so this alone can't show that audio is valid.
float peakOf (const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (const float s : samples)
        peak = std::max (peak, std::abs (s));
    return peak;
}

// Tests each sample for NaN and infinity before it takes part in the peak, since std::max would
// hide a NaN. The threshold of 1.0e-4 is -80 dB relative to full scale, so a faint residue does
// not count as sound.
bool isFiniteAndAudible (const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (const float s : samples)
    {
        if (! std::isfinite (s))
            return false;
        peak = std::max (peak, std::abs (s));
    }
    return peak > 1.0e-4f;
}

std::vector<uint8_t> saveState (const Instance& instance)
{
    MemoryStreams stream;
    // EXPECT, because the ASSERT macros return without a value and can't be used in a function
    // that returns one. A refused save marks the test as failed, and whatever was written so far
    // is still returned.
    EXPECT_TRUE (instance.extension<clap_plugin_state_t> (clapExtState)->save (instance.plugin, stream.output()));
    return stream.bytes;
}

// The caller owns the stream and prepares it, so a test can set failing or endless reads before
// the call. A refusal is returned and not reported here, because some tests expect it.
bool loadState (const Instance& instance, MemoryStreams& stream)
{
    return instance.extension<clap_plugin_state_t> (clapExtState)->load (instance.plugin, stream.input());
}

/** Text framed as JUCE's binary XML block: magic, length, the text and its zero. */
std::vector<uint8_t> xmlBlock (const std::string& text)
{
    // Sized once: GCC 12 misreads a vector that grows from 8 bytes as written out of bounds.
    std::vector<uint8_t> block (8 + text.size() + 1, 0);
    // The length counts the text without its closing zero. For "abc" the block has 4 + 4 + 3 + 1 =
    // 12 bytes and the length field holds 3; the last byte is the zero the vector was filled with.
    const uint32_t magic = 0x21324356u, length = (uint32_t) text.size();
    std::memcpy (block.data(), &magic, 4);
    std::memcpy (block.data() + 4, &length, 4);
    std::copy (text.begin(), text.end(), block.begin() + 8);
    return block;
}

clap_event_transport_t playingTransport (double bpm, double beats)
{
    clap_event_transport_t t {};
    t.header = header (9, sizeof (t), 0);
    // The flags tell the plug-in which fields hold values. The seconds timeline is not announced,
    // so the position in seconds can stay zero.
    t.flags = clapTransportHasTempo | clapTransportHasBeatsTimeline | clapTransportIsPlaying | clapTransportHasTimeSignature;
    t.tempo = bpm;
    // CLAP carries song positions as fixed-point integers. Rounding to the nearest step, not
    // truncating, keeps a position such as 1.9999999 beats from always falling to the step below.
    t.song_pos_beats = (clap_beattime) std::llround (beats * clapFixedPointFactor);
    t.bar_start = 0;
    t.tsig_num = 4;
    t.tsig_denom = 4;
    return t;
}

} // namespace

//==============================================================================
TEST_F (ClapModule, EntryAndFactoryDescribeOnePlugin)
{
    EXPECT_EQ (entry()->clap_version.major, 1u);
    EXPECT_GE (entry()->clap_version.minor, 2u);
    // An unknown factory id and a null one must both give null; the null case shows that the id is
    // checked before it is compared.
    EXPECT_EQ (entry()->get_factory ("clap.preset-discovery-factory"), nullptr);
    EXPECT_EQ (entry()->get_factory (nullptr), nullptr);

    ASSERT_EQ (factory->get_plugin_count (factory), 1u);
    // Index 1 equals the count, so it is the first index out of range.
    EXPECT_EQ (factory->get_plugin_descriptor (factory, 1), nullptr);
    const auto* d = factory->get_plugin_descriptor (factory, 0);
    ASSERT_NE (d, nullptr);
    EXPECT_EQ (d->clap_version.major, 1u);
    EXPECT_STREQ (d->id, "com.xeltoaudio.brasmote");
    EXPECT_STREQ (d->name, "Bras Mote");
    EXPECT_STREQ (d->vendor, "Xelto Audio");
    EXPECT_STREQ (d->version, "1.0.0");
    for (const char* empty : { d->url, d->manual_url, d->support_url, d->description })
        EXPECT_STREQ (empty, "");

    // The feature list is an array of C strings ended by a null pointer. Copying it into
    // std::string makes the comparison below one of text, not of addresses; it also fixes the
    // order of the features.
    std::vector<std::string> features;
    for (auto* f = d->features; *f != nullptr; ++f)
        features.emplace_back (*f);
    EXPECT_EQ (features, (std::vector<std::string> { "instrument", "drum", "percussion", "experimental", "stereo" }));

    // Only clap_entry is exported: the framework and our own code stay inside the module.
    for (const char* hidden : { "_Z18createPluginFilterv", "_ZN4juce14MessageManager11getInstanceEv", "GetPluginFactory" })
        EXPECT_EQ (dlsym (loadModule (BRASMOTE_CLAP_MODULE), hidden), nullptr) << hidden;

    // Creation is refused for an unknown id, a null id and a null host. Each call has only one bad
    // argument, so each check is tested on its own.
    EXPECT_EQ (factory->create_plugin (factory, host.get(), "com.xeltoaudio.other"), nullptr);
    EXPECT_EQ (factory->create_plugin (factory, host.get(), nullptr), nullptr);
    EXPECT_EQ (factory->create_plugin (factory, nullptr, "com.xeltoaudio.brasmote"), nullptr);
}

TEST_F (ClapModule, OffersItsExtensionsAndNoOthers)
{
    Instance instance (*factory, host);
    ASSERT_NE (instance.plugin, nullptr);
    for (const char* id : { clapExtAudioPorts, clapExtNotePorts, clapExtParams, clapExtState, clapExtTail, clapExtGui, clapExtPosixFdSupport, clapExtTimerSupport })
        EXPECT_NE (instance.plugin->get_extension (instance.plugin, id), nullptr) << id;
    for (const char* id : { "clap.latency", "clap.render", "clap.note-name", "clap.audio-ports-config", "" })
        EXPECT_EQ (instance.plugin->get_extension (instance.plugin, id), nullptr) << id;
    EXPECT_EQ (instance.plugin->get_extension (instance.plugin, nullptr), nullptr);

    const auto* tail = instance.extension<clap_plugin_tail_t> (clapExtTail);
    // The tail is reported in samples, so the sample rate has to be set first: 1.8 s x 48000 =
    // 86400. Another rate here needs another expected value.
    ASSERT_TRUE (instance.activate (48000.0, 512));
    EXPECT_EQ (tail->get (instance.plugin), 86400u); // 1.8 s
}

TEST_F (ClapModule, ExtensionsAreReportedBeforeDuringAndAfterInit)
{
    // A host may look at the plug-in's extensions from inside any of its own callbacks, as the
    // reference host does when a descriptor is registered: it must always see the same plug-in.
    const auto* bare = factory->create_plugin (factory, host.get(), "com.xeltoaudio.brasmote");
    // Created directly from the factory and not wrapped in an Instance, so that init has not run
    // when the extensions are asked for.
    ASSERT_NE (bare, nullptr);
    for (const char* id : { clapExtParams, clapExtState, clapExtGui, clapExtPosixFdSupport, clapExtTimerSupport })
        EXPECT_NE (bare->get_extension (bare, id), nullptr) << id;
    const auto* params = static_cast<const clap_plugin_params_t*> (bare->get_extension (bare, clapExtParams));
    EXPECT_EQ (params->count (bare), 0u); // nothing to offer yet, and nothing breaks
    // No Instance owns this plug-in, so it must be destroyed by hand before TearDown calls deinit.
    bare->destroy (bare);

    for (const bool offersFds : { true, false })
    {
        // A new host in each round starts with empty counters and registrations. offersFds is set
        // before the Instance is built, because the plug-in looks at the host's extensions while
        // it starts, and the host is declared first so that it outlives the instance.
        TestHost checking;
        checking.offersFds = offersFds;
        Instance instance (*factory, checking);
        ASSERT_NE (instance.plugin, nullptr);
        EXPECT_EQ (checking.missingPluginExtensions, 0) << offersFds;
        // The host's main-thread callback came after init, and JUCE's events are now the host's to run.
        EXPECT_EQ (offersFds ? checking.fds.empty() : checking.timers.empty(), false) << offersFds;
    }
}

TEST_F (ClapModule, PortsAndParametersMatchTheProcessor)
{
    Instance instance (*factory, host);
    ASSERT_NE (instance.plugin, nullptr);

    const auto* audio = instance.extension<clap_plugin_audio_ports_t> (clapExtAudioPorts);
    // The instrument has no audio input, and its one output is the stereo main port checked below.
    EXPECT_EQ (audio->count (instance.plugin, true), 0u);
    ASSERT_EQ (audio->count (instance.plugin, false), 1u);
    clap_audio_port_info_t port {};
    ASSERT_TRUE (audio->get (instance.plugin, 0, false, &port));
    EXPECT_STREQ (port.name, "Output");
    EXPECT_EQ (port.channel_count, 2u);
    EXPECT_STREQ (port.port_type, "stereo");
    // Only the main flag is masked out, so the port may carry other flags without failing the
    // test.
    EXPECT_EQ (port.flags & clapAudioPortIsMain, clapAudioPortIsMain);
    EXPECT_FALSE (audio->get (instance.plugin, 1, false, &port));
    EXPECT_FALSE (audio->get (instance.plugin, 0, false, nullptr));

    const auto* notes = instance.extension<clap_plugin_note_ports_t> (clapExtNotePorts);
    // There is one note port in each direction: notes come in to be played, and the voices' notes
    // go out again. Both must accept CLAP and MIDI events, which the note tests below rely on for
    // input.
    for (const bool isInput : { true, false })
    {
        ASSERT_EQ (notes->count (instance.plugin, isInput), 1u);
        clap_note_port_info_t info {};
        ASSERT_TRUE (notes->get (instance.plugin, 0, isInput, &info));
        EXPECT_EQ (info.supported_dialects & (clapNoteDialectClap | clapNoteDialectMidi), clapNoteDialectClap | clapNoteDialectMidi);
    }

    const auto* params = instance.extension<clap_plugin_params_t> (clapExtParams);
    // Fatal, because the loop below indexes expectedParameters with the same 14 positions. The
    // table must therefore list the parameters in the plug-in's own order.
    ASSERT_EQ (params->count (instance.plugin), 14u);
    std::set<clap_id> ids;
    for (uint32_t i = 0; i < 14; ++i)
    {
        clap_param_info_t info {};
        ASSERT_TRUE (params->get_info (instance.plugin, i, &info));
        const auto& e = expectedParameters[i];
        EXPECT_STREQ (info.name, e.name);
        EXPECT_NEAR (info.min_value, e.minimum, 1e-6) << e.name;
        EXPECT_NEAR (info.max_value, e.maximum, 1e-6) << e.name;
        EXPECT_NEAR (info.default_value, e.defaultValue, 1e-5) << e.name;
        EXPECT_NE (info.flags & clapParamIsAutomatable, 0u) << e.name;
        // A set drops duplicates, so finding 14 entries after the loop proves that no two
        // parameters share an id.
        ids.insert (info.id);

        // Texts come from the parameter and read back to the same value.
        char text[64] {};
        ASSERT_TRUE (params->value_to_text (instance.plugin, info.id, info.default_value, text, sizeof (text)));
        double parsed = -1.0;
        ASSERT_TRUE (params->text_to_value (instance.plugin, info.id, text, &parsed)) << text;
        // The tolerance leaves room for text rounded to two decimals, which can be off by up to
        // 0.005: 0.614 written as 0.61 reads back 0.004 too low.
        EXPECT_NEAR (parsed, info.default_value, 0.006) << text;
    }
    EXPECT_EQ (ids.size(), 14u);
    EXPECT_FALSE (params->get_info (instance.plugin, 14, nullptr));

    // The ids are stable: a second instance gives the same ones.
    Instance other (*factory, host);
    EXPECT_EQ (parameterId (other, "Tempo BPM"), parameterId (instance, "Tempo BPM"));

    double value = 0.0;
    char text[8] {};
    // 12345 stands for an id no parameter uses. Reading its value and making its text must both
    // fail, not fall back to some other parameter.
    EXPECT_FALSE (params->get_value (instance.plugin, 12345u, &value));
    EXPECT_FALSE (params->value_to_text (instance.plugin, 12345u, 0.5, text, sizeof (text)));
    // Text that is no number and a null text are refused even though the id is valid.
    EXPECT_FALSE (params->text_to_value (instance.plugin, parameterId (instance, "Tempo BPM"), "fast", &value));
    EXPECT_FALSE (params->text_to_value (instance.plugin, parameterId (instance, "Tempo BPM"), nullptr, &value));
}

//==============================================================================
struct NoteCase
{
    // Becomes part of the test's name through the suite's name generator, so it may hold only
    // letters, digits and underscores, and it must differ between cases.
    const char* name;
    bool asMidi;
};

// Joins the module fixture with a test parameter, so that one test body runs once for each note
// dialect with the same set-up.
class ClapNotes : public ClapModule, public ::testing::WithParamInterface<NoteCase>
{
};

TEST_P (ClapNotes, ANoteOnGivesAudioAndTheVoicesNoteOut)
{
    Instance instance (*factory, host);
    ASSERT_TRUE (instance.activate (48000.0, 512));

    InputEvents in;
    // Both branches ask for the same thing, key 36 on channel 0 at frame 100, so all later checks
    // are shared. In the MIDI bytes, 0x90 is a note-on for channel 0 and 110 is the velocity.
    if (GetParam().asMidi)
        in.add (midiEvent (0x90, 36, 110, 100));
    else
        in.add (noteOn (36, 100));

    OutputEvents out;
    ASSERT_EQ (instance.process (512, &in, &out), clapProcessContinue);
    EXPECT_TRUE (isFiniteAndAudible (instance.left));
    EXPECT_TRUE (isFiniteAndAudible (instance.right));

    const auto ons = out.ofType<clap_event_note_t> (clapEventNoteOn);
    // Fatal, because the checks below read the first element. Exactly one note-on also shows that
    // the input note is not sent out a second time beside the voice's own.
    ASSERT_EQ (ons.size(), 1u);
    EXPECT_EQ (ons[0].key, 36);
    // The offset within the block must survive: an event at frame 100 is answered at frame 100,
    // not at the start of the block.
    EXPECT_EQ (ons[0].header.time, 100u);
    EXPECT_EQ (ons[0].channel, 0);
    EXPECT_GT (ons[0].velocity, 0.0);

    // The note lasts 35 ms (1680 samples at 48 kHz): its note-off comes in a later block.
    EXPECT_TRUE (out.ofType<clap_event_note_t> (clapEventNoteOff).empty());
    OutputEvents later;
    for (int block = 0; block < 4; ++block)
        instance.process (512, nullptr, &later);
    const auto offs = later.ofType<clap_event_note_t> (clapEventNoteOff);
    ASSERT_EQ (offs.size(), 1u);
    EXPECT_EQ (offs[0].key, 36);
    // Event times count from the start of their own block. The note ends at 100 + 1680 = 1780
    // frames, which is 3 x 512 + 244, so the note-off comes at frame 244 of the third block of
    // this loop.
    EXPECT_EQ (offs[0].header.time, (100u + 1680u) % 512u);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// NoteCase. Without it, a failure would print the raw bytes of the case.
void PrintTo (const NoteCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P (Dialects, ClapNotes, ::testing::Values (NoteCase { "ClapNote", false }, NoteCase { "MidiNote", true }), [] (const auto& info)
    { return std::string (info.param.name); });

TEST_F (ClapModule, APlayingTransportRunsTheSequencer)
{
    Instance instance (*factory, host);
    ASSERT_TRUE (instance.activate (48000.0, 512));

    OutputEvents out;
    double beats = 0.0;
    for (int block = 0; block < 200; ++block) // about two seconds
    {
        const auto transport = playingTransport (140.0, beats);
        ASSERT_EQ (instance.process (512, nullptr, &out, &transport), clapProcessContinue);
        // Moves the song position by the beats one block lasts, so that transport and audio stay
        // in step: 512 / 48000 s at 140 BPM is about 0.0249 beats. Over 200 blocks that makes
        // about 2.13 s, or just under 5 beats.
        beats += 512.0 / 48000.0 * 140.0 / 60.0;
    }
    EXPECT_GE (out.ofType<clap_event_note_t> (clapEventNoteOn).size(), 4u);

    // Without a transport the instrument's own transport (stopped) holds.
    OutputEvents idle;
    for (int block = 0; block < 200; ++block)
        instance.process (512, nullptr, &idle);
    EXPECT_TRUE (idle.ofType<clap_event_note_t> (clapEventNoteOn).empty());
}

//==============================================================================
TEST_F (ClapModule, HostParameterValuesAreAppliedClampedOrIgnored)
{
    Instance instance (*factory, host);
    ASSERT_TRUE (instance.activate());
    const auto bpm = parameterId (instance, "Tempo BPM");
    const auto gain = parameterId (instance, "Master Gain");

    struct Case
    {
        double sent, expected;
    };
    // The order matters. 1000 and -5 are clamped to the ends of the range, 400 and 20. NaN and
    // infinity are ignored, so they must leave the 20 from the case before; an infinity that was
    // clamped would give 400 instead.
    for (const auto& c : { Case { 140.0, 140.0 }, Case { 1000.0, 400.0 }, Case { -5.0, 20.0 }, Case { NAN, 20.0 }, Case { INFINITY, 20.0 } })
    {
        InputEvents in;
        in.add (paramValue (bpm, c.sent));
        in.add (paramValue (12345u, 0.5)); // unknown: ignored
        instance.process (64, &in, nullptr);
        EXPECT_NEAR (valueOf (instance, bpm), c.expected, 1e-6) << c.sent;
    }

    // Flushing while inactive applies values too, and a short event is ignored.
    instance.plugin->deactivate (instance.plugin);
    InputEvents in;
    in.add (paramValue (gain, 0.5));
    // This event comes after the 0.5 and would win if it were read. Its declared size covers the
    // header alone, so the value field lies outside the event, and the gain must stay at 0.5.
    auto shortEvent = paramValue (gain, 1.1);
    shortEvent.header.size = sizeof (clap_event_header_t);
    in.add (shortEvent);
    OutputEvents out;
    instance.extension<clap_plugin_params_t> (clapExtParams)->flush (instance.plugin, in.get(), out.get());
    EXPECT_NEAR (valueOf (instance, gain), 0.5, 1e-6);
    EXPECT_TRUE (out.events.empty()); // host values are not echoed back
}

TEST_F (ClapModule, AStateLoadIsRescannedNotSentAsEdits)
{
    // A host records value events as the user's edits: restored values are announced instead.
    const auto stateAt = [this] (double bpm)
    {
        // This instance lives only until the lambda returns; just the saved bytes are passed on.
        // It has to process one block first, because that is what applies the queued tempo.
        Instance source (*factory, host);
        EXPECT_TRUE (source.activate());
        InputEvents in;
        in.add (paramValue (parameterId (source, "Tempo BPM"), bpm));
        source.process (64, &in, nullptr);
        MemoryStreams stream;
        stream.bytes = saveState (source);
        return stream;
    };
    auto at150 = stateAt (150.0);
    auto at90 = stateAt (90.0);

    Instance target (*factory, host);
    const auto* params = target.extension<clap_plugin_params_t> (clapExtParams);
    const auto bpm = parameterId (target, "Tempo BPM");
    struct Case
    {
        const char* what;
        bool active;
        MemoryStreams* stream;
        double tempo;
        // How many times the plug-in must ask the host to rescan for this load; 0 where the load
        // changes nothing.
        size_t rescans;
    };
    // The cases run in order on one target and build on each other. The second gives no rescan
    // only because the first has already set 150, and the third then activates the target, so the
    // load also runs against an active plug-in.
    Case cases[] = {
        { "idle", false, &at150, 150.0, 1 },
        { "the same state again", false, &at150, 150.0, 0 },
        { "processing", true, &at90, 90.0, 1 },
    };
    for (auto& c : cases)
    {
        if (c.active)
        {
            ASSERT_TRUE (target.activate());
        }
        // The source instances used the same host, and so did the earlier cases, so the record is
        // emptied just before the load that is being measured.
        host.rescans.clear();
        ASSERT_TRUE (loadState (target, *c.stream)) << c.what;

        OutputEvents out;
        // Restored values could leak out as edits by either route, so the active case looks at the
        // output of process and the inactive ones at that of flush.
        if (c.active)
            target.process (64, nullptr, &out);
        else
            params->flush (target.plugin, nullptr, out.get());
        EXPECT_TRUE (out.events.empty()) << c.what;
        // The expected list holds the same flag pair c.rescans times: an empty list for 0, and for
        // 1 a single call that carries both flags together.
        EXPECT_EQ (host.rescans, std::vector<uint32_t> (c.rescans, clapParamRescanValues | clapParamRescanText)) << c.what;
        EXPECT_NEAR (valueOf (target, bpm), c.tempo, 1e-6) << c.what;
    }
}

//==============================================================================
TEST_F (ClapModule, StateSavesTheProcessorBlobAndLoadsItBack)
{
    Instance source (*factory, host);
    ASSERT_TRUE (source.activate());
    InputEvents in;
    in.add (paramValue (parameterId (source, "Stereo Scatter"), 0.61));
    source.process (64, &in, nullptr);

    const auto saved = saveState (source);
    // Exactly JUCE's binary XML block of the processor's state: magic, length, text, a zero.
    ASSERT_GT (saved.size(), 9u);
    uint32_t magic = 0, length = 0;
    std::memcpy (&magic, saved.data(), 4);
    std::memcpy (&length, saved.data() + 4, 4);
    EXPECT_EQ (magic, 0x21324356u);
    // Nine bytes are not text: four of magic, four of length and the closing zero.
    EXPECT_EQ (length, saved.size() - 9);
    EXPECT_NE (std::string (saved.begin(), saved.end()).find ("<BrasmoteStateV2"), std::string::npos);
    // Saving twice must give the same bytes. The comparisons of whole states here and in the next
    // test would mean nothing if a save changed the state or wrote something that varies.
    EXPECT_EQ (saveState (source), saved);

    // This instance is never activated, so the load must also work on a plug-in that has not been
    // prepared for audio.
    Instance fresh (*factory, host);
    MemoryStreams stream;
    stream.bytes = saved;
    ASSERT_TRUE (loadState (fresh, stream));
    // Equal bytes cover the whole state at once; the check after it shows that the value also
    // reaches what the host reads through the parameters.
    EXPECT_EQ (saveState (fresh), saved);
    EXPECT_NEAR (valueOf (fresh, parameterId (fresh, "Stereo Scatter")), 0.61, 1e-6);
}

TEST_F (ClapModule, BadStateStreamsAreRefusedAndChangeNothing)
{
    Instance instance (*factory, host);
    ASSERT_NE (instance.plugin, nullptr);
    const auto before = saveState (instance);

    // The fixed seed gives the same noise in every run, so a failure can be repeated.
    std::mt19937 random (7);
    std::vector<uint8_t> noise (4096);
    for (auto& b : noise)
        b = (uint8_t) random();
    auto wrongRoot = before;
    const std::string text (wrongRoot.begin(), wrongRoot.end());
    const auto at = text.find ("BrasmoteStateV2");
    ASSERT_NE (at, std::string::npos);
    // Replacing one byte in place keeps the block's size and its length field in agreement, so the
    // refusal can't come from the framing.
    wrongRoot[at] = 'X';

    // Well-formed states of the right root that the processor still refuses: the host must hear so.
    std::string deep = "<BrasmoteStateV2>";
    // Each level is closed again below, so this is correct XML and only its depth sets it apart.
    for (int level = 0; level < 40; ++level)
        deep += "<a>";
    for (int level = 0; level < 40; ++level)
        deep += "</a>";
    deep += "</BrasmoteStateV2>";
    // The attribute alone is 5 << 20 = 5,242,880 bytes long, while the nesting is a single
    // element.
    const std::string large = "<BrasmoteStateV2 pad=\"" + std::string (5 << 20, 'p') + "\"/>";
    // Plain nesting 30,000 deep: the host's stream must never reach a recursive parser.
    std::string deepest;
    for (int level = 0; level < 30000; ++level)
        deepest += "<BrasmoteStateV2>";

    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool failReads = false;
        bool endless = false;
    };
    // The cases cover broken framing, sound framing with contents that must be refused, and
    // streams that misbehave. The read error case carries a valid state, so only the failing read
    // can cause the refusal. The endless case ends only if the plug-in stops reading by itself.
    const Case cases[] = {
        { "empty", {} },
        { "random", noise },
        { "truncated", std::vector<uint8_t> (before.begin(), before.begin() + (long) before.size() / 2) },
        { "one byte short", std::vector<uint8_t> (before.begin(), before.end() - 1) },
        { "another root", wrongRoot },
        { "nested too deep", xmlBlock (deep) },
        { "too large", xmlBlock (large) },
        { "nested 30,000 deep", xmlBlock (deepest) },
        { "read error", before, true },
        { "endless", {}, false, true },
    };
    for (const auto& c : cases)
    {
        MemoryStreams stream;
        stream.bytes = c.bytes;
        stream.failReads = c.failReads;
        stream.endless = c.endless;
        stream.chunk = 1 << 20;
        EXPECT_FALSE (loadState (instance, stream)) << c.name;
    }
    // Compared once after all the cases: a load that failed but had already applied part of its
    // data would show up here.
    EXPECT_EQ (saveState (instance), before);

    const auto* state = instance.extension<clap_plugin_state_t> (clapExtState);
    EXPECT_FALSE (state->save (instance.plugin, nullptr));
    EXPECT_FALSE (state->load (instance.plugin, nullptr));
}

//==============================================================================
TEST_F (ClapModule, UntrustedCallsAreRefusedOrMadeSafe)
{
    Instance instance (*factory, host);
    ASSERT_NE (instance.plugin, nullptr);
    const auto* p = instance.plugin;

    // Wrong state and null pointers.
    EXPECT_EQ (instance.process (64, nullptr, nullptr), clapProcessError);
    // The Instance has already run init, so a second call must be refused.
    EXPECT_FALSE (p->init (p));
    EXPECT_EQ (p->process (p, nullptr), clapProcessError);
    EXPECT_FALSE (p->init (nullptr));
    EXPECT_EQ (p->process (nullptr, nullptr), clapProcessError);
    EXPECT_EQ (p->get_extension (nullptr, clapExtParams), nullptr);
    // Neither call returns anything to check. Getting past them on a plug-in that was never
    // activated is the test.
    p->reset (p);
    p->deactivate (p);
    // Only 8 kHz to 768 kHz: far above, the effect lines would not fit in memory or in an int.
    for (const double rate : { 0.0, -48000.0, (double) NAN, (double) INFINITY, 7999.0, 768001.0, 3.0e8, 1.0e300 })
        EXPECT_FALSE (p->activate (p, rate, 1, 512)) << rate;
    // Both ends of the range are accepted, next to 7999 and 768001 refused above. The deactivate
    // is needed because an active plug-in refuses to be activated again, as checked below.
    for (const double rate : { 8000.0, 768000.0 })
    {
        ASSERT_TRUE (p->activate (p, rate, 1, 512)) << rate;
        p->deactivate (p);
    }
    EXPECT_FALSE (p->activate (p, 48000.0, 1, 0));
    // The smallest block size, 600, is above the largest, 512, so the pair can't be met.
    EXPECT_FALSE (p->activate (p, 48000.0, 600, 512));
    ASSERT_TRUE (instance.activate (48000.0, 512));
    EXPECT_FALSE (p->activate (p, 48000.0, 1, 512));

    // Asks for 64 frames but gives no output buffers at all, so there is nowhere to write them.
    clap_process_t noOutput {};
    noOutput.frames_count = 64;
    EXPECT_EQ (p->process (p, &noOutput), clapProcessError);

    // More frames than prepared are processed in pieces; late events are clamped to the block.
    InputEvents in;
    in.add (noteOn (36, 5000));
    OutputEvents out;
    ASSERT_EQ (instance.process (2000, &in, &out), clapProcessContinue);
    const auto ons = out.ofType<clap_event_note_t> (clapEventNoteOn);
    ASSERT_EQ (ons.size(), 1u);
    // The block has 2000 frames, numbered 0 to 1999. The event at 5000 is moved to the last of
    // them, not dropped, and its time counts from the start of the host's block, not from an inner
    // piece.
    EXPECT_EQ (ons[0].header.time, 1999u);
    for (const float s : instance.left)
        EXPECT_TRUE (std::isfinite (s) && s != 1.0f);

    // Keys, channels, ports and MIDI bytes out of range play nothing.
    InputEvents bad;
    // Each event breaks one rule: key 200 is above 127, key -1 is below 0 and channel 16 is one
    // past the last.
    bad.add (noteOn (200, 0));
    bad.add (noteOn (-1, 0));
    bad.add (noteOn (36, 0, 0.9, 16));
    auto otherPort = noteOn (36, 0);
    otherPort.port_index = 3;
    bad.add (otherPort);
    bad.add (midiEvent (0x90, 200, 100, 0));
    bad.add (midiEvent (0xf0, 36, 100, 0));
    auto shortNote = noteOn (36, 0);
    // Smaller than the event header itself, so not even the header can be taken as complete.
    shortNote.header.size = 8;
    bad.add (shortNote);
    // With every byte 0xff, the size, time and type fields all hold their largest values, though
    // only a header's worth of memory is there.
    bad.addRaw (std::vector<uint8_t> (sizeof (clap_event_header_t), 0xff));
    OutputEvents none;
    // Only the first block carries the events. The seven after it would catch a note that was held
    // back and played late.
    for (int block = 0; block < 8; ++block)
        instance.process (512, block == 0 ? &bad : nullptr, &none);
    EXPECT_TRUE (none.ofType<clap_event_note_t> (clapEventNoteOn).empty());

    // A block of zero frames is valid and must succeed, even with no events.
    EXPECT_EQ (instance.process (0, nullptr, nullptr), clapProcessContinue);

    // A list claiming four billion events is read only so far, and a port claiming many
    // channels has only its stereo pair touched.
    static uint64_t reads = 0;
    // The event list takes plain function pointers, which only lambdas without captures convert
    // to. That is why the counter is static and not a captured local. Each event returned is null,
    // so the plug-in must also skip null entries.
    const clap_input_events_t endless { nullptr, [] (const clap_input_events_t*)
        { return UINT32_MAX; },
        [] (const clap_input_events_t*, uint32_t) -> const clap_event_header_t*
        {
            ++reads;
            return nullptr;
        } };
    float left[64], right[64];
    float* channels[2] = { left, right };
    clap_audio_buffer_t wide {};
    wide.data32 = channels;
    // Claims 64 channels while the array holds two pointers. Touching a third channel would read
    // past the end of the array.
    wide.channel_count = 64;
    clap_process_t call {};
    call.frames_count = 64;
    call.audio_outputs = &wide;
    call.audio_outputs_count = 1;
    call.in_events = &endless;
    EXPECT_EQ (p->process (p, &call), clapProcessContinue);
    EXPECT_LE (reads, 65536u);
}

TEST_F (ClapModule, ResetSilencesWhatIsSounding)
{
    Instance instance (*factory, host);
    ASSERT_TRUE (instance.activate());
    InputEvents in;
    in.add (noteOn (36, 0));
    instance.process (512, &in, nullptr);
    // No new note goes into this second block, so the sound in it can only be the tail of the hit.
    // That makes sure there is something left for reset to cut.
    instance.process (512, nullptr, nullptr);
    ASSERT_TRUE (isFiniteAndAudible (instance.left));

    const float before = peakOf (instance.left);

    // The hit is cut at once: only the master chain's own short settling is left.
    instance.plugin->reset (instance.plugin);
    instance.process (512, nullptr, nullptr);
    // Less than 5 % of the peak before, a drop of at least 26 dB. The comparison has meaning
    // because the earlier check made sure that peak was above 1.0e-4.
    EXPECT_LT (peakOf (instance.left), before * 0.05f);
}

TEST_F (ClapModule, TwoInstancesRunAtOnceAndShareOneEventDriver)
{
    TestHost otherHost;
    // Held by pointer so that the test can destroy it in the middle, while the second instance
    // lives on to the end.
    auto first = std::make_unique<Instance> (*factory, host);
    Instance second (*factory, otherHost);
    ASSERT_NE (first->plugin, nullptr);
    ASSERT_NE (second.plugin, nullptr);

    // JUCE's descriptors go to the first host only; when its instance goes, the second takes over.
    EXPECT_FALSE (host.fds.empty());
    EXPECT_TRUE (otherHost.fds.empty());

    ASSERT_TRUE (first->activate());
    ASSERT_TRUE (second.activate());
    for (auto* instance : { first.get(), &second })
    {
        InputEvents in;
        in.add (noteOn (38, 0));
        ASSERT_EQ (instance->process (512, &in, nullptr), clapProcessContinue);
        EXPECT_TRUE (isFiniteAndAudible (instance->left));
    }

    // Destroying the first instance has to take its descriptors off its own host and register them
    // with the other one. The second instance stays active through the change and must still play
    // afterwards.
    first.reset();
    EXPECT_TRUE (host.fds.empty());
    EXPECT_FALSE (otherHost.fds.empty());
    InputEvents in;
    in.add (noteOn (38, 0));
    ASSERT_EQ (second.process (512, &in, nullptr), clapProcessContinue);
    EXPECT_TRUE (isFiniteAndAudible (second.left));
}

TEST_F (ClapModule, JucesRuntimeStartsAgainAfterTheLastInstance)
{
    // The instance is destroyed at the end of each round, so none is left before the next begins.
    // The second round therefore shows that everything starts up again from nothing.
    for (int round = 0; round < 2; ++round)
    {
        Instance instance (*factory, host);
        ASSERT_NE (instance.plugin, nullptr) << round;
        ASSERT_TRUE (instance.activate());
        EXPECT_FALSE (host.fds.empty());
        InputEvents in;
        in.add (noteOn (36, 0));
        instance.process (512, &in, nullptr);
        EXPECT_TRUE (isFiniteAndAudible (instance.left)) << round;
    }
    // The last instance must have withdrawn its descriptors, or the host would go on polling for a
    // plug-in that is gone.
    EXPECT_TRUE (host.fds.empty());
}

TEST_F (ClapModule, EventsRunOnAHostTimerWhenTheHostHasNoDescriptorSupport)
{
    // Must be set before the Instance is built, because the plug-in chooses between descriptors
    // and a timer while it starts.
    host.offersFds = false;
    Instance instance (*factory, host);
    ASSERT_EQ (host.timers.size(), 1u);
    // The timer's period is in milliseconds, so at most 20 means that JUCE's events run at least
    // 50 times a second.
    EXPECT_LE (host.timers.begin()->second, 20u);
    const auto* timer = instance.extension<clap_plugin_timer_support_t> (clapExtTimerSupport);
    timer->on_timer (instance.plugin, host.timers.begin()->first);
    timer->on_timer (instance.plugin, 999u); // not ours: ignored

    TestHost bare;
    bare.offersFds = false;
    bare.offersTimers = false;
    // This host offers neither descriptors nor timers, so nothing would run the events of a
    // window. The plug-in still names X11 as an API it supports, but only embedded, and refuses to
    // create the GUI.
    Instance undriven (*factory, bare);
    const auto* gui = undriven.extension<clap_plugin_gui_t> (clapExtGui);
    EXPECT_TRUE (gui->is_api_supported (undriven.plugin, "x11", false));
    EXPECT_FALSE (gui->is_api_supported (undriven.plugin, "x11", true));
    EXPECT_FALSE (gui->create (undriven.plugin, "x11", false));
    // With no GUI created, the calls that need one must fail and not reach for an editor that does
    // not exist.
    EXPECT_FALSE (gui->set_parent (undriven.plugin, nullptr));
    uint32_t w = 0, h = 0;
    EXPECT_FALSE (gui->get_size (undriven.plugin, &w, &h));
}
