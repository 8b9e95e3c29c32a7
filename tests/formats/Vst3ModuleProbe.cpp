// Loads the built VST3 module the way a host does and checks what the host sees:
// the factory, its two classes, the bus layout answer, the fourteen parameters, a state load as
// the host's component handler sees it, and the editor view. With --editor it also embeds the
// editor in a window of its own on the X server, runs JUCE's events on its own run loop, and
// checks how a preset load the instrument makes itself reaches the host.

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include "../support/ScratchEnvironment.h"
#include "support/ExpectedParameters.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Steinberg;

// The SDK declares these two interfaces' ids; a host defines them.
DEF_CLASS_IID (IPlugFrame)
DEF_CLASS_IID (Linux::IRunLoop)

namespace
{
// Running totals for the whole process, changed in check() alone. A failure count above zero makes
// main() return 1.
int passes = 0;
int failures = 0;

// Records one result and carries on: a failed check neither throws nor returns early. A caller
// that needs the checked thing to go on, such as a view pointer, has to test it again and leave by
// itself.
void check (bool ok, const std::string& what)
{
    std::printf ("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    (ok ? passes : failures) += 1;
}

// Keeps ASCII and turns each UTF-16 unit from 0x80 up into one '?', so a character stored as a
// surrogate pair gives two. That is enough to compare names and to feed atof. The text must end in
// a zero unit.
std::string toUtf8 (const Vst::TChar* text)
{
    std::string out;
    for (; *text != 0; ++text)
        out += *text < 0x80 ? (char) *text : '?';
    return out;
}

using FormatTests::expectedParameters;

// Each call offers no inputs and a single output. VST3 lets a host ask for arrangements only while
// the component is inactive, so main() calls this before checkPluginRestore() activates it.
void checkBusArrangements (Vst::IAudioProcessor& processor)
{
    Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
    Vst::SpeakerArrangement mono = Vst::SpeakerArr::kMono;
    Vst::SpeakerArrangement surround = Vst::SpeakerArr::k51;
    check (processor.setBusArrangements (nullptr, 0, &stereo, 1) == kResultTrue, "stereo output accepted");
    check (processor.setBusArrangements (nullptr, 0, &mono, 1) != kResultTrue, "mono output refused");
    check (processor.setBusArrangements (nullptr, 0, &surround, 1) != kResultTrue, "5.1 output refused");
}

void checkParameters (Vst::IEditController& controller)
{
    // The first fourteen are ours in order; JUCE's client adds "Bypass" after them.
    const int count = controller.getParameterCount();
    check (count >= 14, "at least fourteen parameters (" + std::to_string (count) + ")");

    // The second bound keeps a short list from being read past its end: with 12 parameters the
    // count check fails, and the 12 that exist are still compared.
    for (int i = 0; i < 14 && i < count; ++i)
    {
        Vst::ParameterInfo info {};
        controller.getParameterInfo (i, info);
        const auto& e = expectedParameters[i];
        const auto title = toUtf8 (info.title);
        check (title == e.name, "parameter " + std::to_string (i) + " is \"" + title + "\"");

        // JUCE's client keeps values normalised, so the plain values come from the parameter's texts.
        const auto plain = [&controller, &info] (double normalised)
        {
            Vst::String128 text {};
            controller.getParamStringByValue (info.id, normalised, text);
            // atof reads the leading number and stops at the first thing that isn't part of it, so
            // a text like "120 BPM" would give 120. A text with no leading number gives 0.
            return std::atof (toUtf8 (text).c_str());
        };
        const double lo = plain (0.0);
        const double hi = plain (1.0);
        const double def = plain (info.defaultNormalizedValue);
        // The compared numbers have passed through a display text, so they can't be expected to
        // match exactly. The default also goes through its normalised form first and is allowed
        // the wider 1e-3.
        check (std::abs (lo - e.minimum) < 1e-4 && std::abs (hi - e.maximum) < 1e-4, title + " range");
        check (std::abs (def - e.defaultValue) < 1e-3, title + " default " + std::to_string (def));
    }

    // The search covers the whole list and tests the flag bit, so it depends neither on the bypass
    // parameter's index nor on its title.
    bool hasBypass = false;
    for (int i = 0; i < count; ++i)
    {
        Vst::ParameterInfo info {};
        controller.getParameterInfo (i, info);
        hasBypass = hasBypass || (info.flags & Vst::ParameterInfo::kIsBypass) != 0;
    }
    check (hasBypass, "the client's bypass parameter is present");
}
/** The host's side of the controller: counts the edits and restarts the instrument reports. */
struct CountingHandler : Vst::IComponentHandler
{
    // The three gesture calls are only counted, while restarts keeps the flags of each call in
    // order. A check can then ask how many restarts came as well as which bits they carried.
    int begins = 0, edits = 0, ends = 0;
    std::vector<int32> restarts;

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, Vst::IComponentHandler::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
        {
            *obj = this;
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    // The object lives on the stack of the check that made it, so references aren't counted and
    // release() deletes nothing. The check must therefore call setComponentHandler (nullptr)
    // before the object goes out of scope.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    tresult PLUGIN_API beginEdit (Vst::ParamID) override { return ++begins, kResultOk; }
    tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override { return ++edits, kResultOk; }
    tresult PLUGIN_API endEdit (Vst::ParamID) override { return ++ends, kResultOk; }
    tresult PLUGIN_API restartComponent (int32 flags) override { return restarts.push_back (flags), kResultOk; }
};

/** A state blob in memory, read and written as a host's stream. */
struct MemoryStream : IBStream
{
    std::vector<char> bytes;
    // Reading and writing share this one cursor. After getState() has filled the stream it stands
    // at the end, and it must be set back to 0 before anyone reads the blob.
    int64 position = 0;

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, IBStream::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
        {
            *obj = this;
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    tresult PLUGIN_API read (void* buffer, int32 size, int32* done) override
    {
        // Clamps the request to what is left: with 10 bytes, position 8 and size 4, n is 2. At the
        // end, n is 0 and the result is still kResultOk, so a reader learns of the end only
        // through done.
        const auto n = (int32) std::max<int64> (0, std::min<int64> (size, (int64) bytes.size() - position));
        std::memcpy (buffer, bytes.data() + position, (size_t) n);
        position += n;
        if (done != nullptr)
            *done = n;
        return kResultOk;
    }
    tresult PLUGIN_API write (void* buffer, int32 size, int32* done) override
    {
        // Writing overwrites from the cursor and grows the blob only when needed: 4 bytes at
        // position 8 of a 10-byte blob make it 12 long. Bytes beyond the written range stay as
        // they were.
        if ((int64) bytes.size() < position + size)
            bytes.resize ((size_t) (position + size));
        std::memcpy (bytes.data() + position, buffer, (size_t) size);
        position += size;
        if (done != nullptr)
            *done = size;
        return kResultOk;
    }
    tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override
    {
        // Any mode other than set or current counts from the end: with 10 bytes, an offset of -4
        // gives 6. The clamp below turns +5 from the end into 10, which keeps the cursor inside
        // the blob for the pointer arithmetic in read() and write().
        position = mode == kIBSeekSet ? pos : mode == kIBSeekCur ? position + pos
                                                                 : (int64) bytes.size() + pos;
        position = std::max<int64> (0, std::min<int64> (position, (int64) bytes.size()));
        if (result != nullptr)
            *result = position;
        return kResultOk;
    }
    tresult PLUGIN_API tell (int64* pos) override
    {
        if (pos != nullptr)
            *pos = position;
        return kResultOk;
    }
};

// Returns a copy of whatever the component wrote. The result of getState() isn't looked at, so a
// component that writes nothing gives an empty vector, and callers have to allow for that.
std::vector<char> stateOf (Vst::IComponent& component)
{
    MemoryStream stream;
    component.getState (&stream);
    return stream.bytes;
}

void checkStateLoad (Vst::IComponent& component, Vst::IEditController& controller)
{
    // A host records performEdit as the user's edit: a state load must reach it as new values.
    Vst::ParameterInfo tempo {};
    // Index 8 is the tempo's place in the list. The later calls take the id from the info, because
    // a VST3 parameter's id need not equal its index.
    controller.getParameterInfo (8, tempo);
    const double saved = 0.25;
    // The blob is saved with 0.25 in place and the value is then moved to 0.75. Without that
    // second set, reading 0.25 at the end would not show that the load had done anything.
    controller.setParamNormalized (tempo.id, saved); // the host's own set, as while stopped
    MemoryStream stream;
    component.getState (&stream);
    controller.setParamNormalized (tempo.id, 0.75);

    CountingHandler handler;
    // Installed only now, so that the two sets above can't add to the counts: what the handler
    // sees comes from the load.
    controller.setComponentHandler (&handler);
    stream.position = 0;
    component.setState (&stream);
    // setState() has moved the cursor through the blob, and the controller needs the same bytes
    // from the start.
    stream.position = 0;
    controller.setComponentState (&stream);

    check (handler.begins == 0 && handler.edits == 0 && handler.ends == 0,
        "a state load sends no edit (" + std::to_string (handler.edits) + " values, " + std::to_string (handler.begins) + " gestures)");
    bool valuesChanged = false;
    // The flags are a bit mask, so the bit is tested rather than the whole value. Other bits or
    // further restarts are accepted here, unlike in checkPluginRestore(), which demands exactly
    // one restart with this flag alone.
    for (auto flags : handler.restarts)
        valuesChanged = valuesChanged || (flags & Vst::kParamValuesChanged) != 0;
    check (valuesChanged, "a state load restarts the component with its values changed");
    check (std::abs (controller.getParamNormalized (tempo.id) - saved) < 1e-3, "the controller shows the loaded tempo");
    controller.setComponentHandler (nullptr);
}

void checkEditorView (Vst::IEditController& controller)
{
    // The instrument's own editor, not a generic parameter list: its size and resize limits.
    IPlugView* view = controller.createView (Vst::ViewType::kEditor);
    check (view != nullptr, "the controller creates an editor view");
    if (view == nullptr)
        return;

    // The view is never attached to a window in this function, so the size checks need no display,
    // and release() alone ends its life.
    ViewRect size {};
    view->getSize (&size);
    check (size.getWidth() == 1240 && size.getHeight() == 800,
        "editor view is 1240 x 800 (" + std::to_string (size.getWidth()) + " x " + std::to_string (size.getHeight()) + ")");
    check (view->canResize() == kResultTrue, "editor view can be resized");

    ViewRect tooSmall { 0, 0, 100, 100 };
    // The call rewrites the rectangle in place, so the checks read the corrected size from the
    // same variable that went in.
    view->checkSizeConstraint (&tooSmall);
    check (tooSmall.getWidth() == 1160 && tooSmall.getHeight() == 740, "a smaller size is raised to 1160 x 740");
    ViewRect tooLarge { 0, 0, 3000, 3000 };
    view->checkSizeConstraint (&tooLarge);
    check (tooLarge.getWidth() == 1600 && tooLarge.getHeight() == 1040, "a larger size is lowered to 1600 x 1040");
    view->release();
}
/** The host's window for the editor, its frame and its run loop: JUCE hands its descriptors to
    the loop, which makes the host's thread JUCE's message thread, as in a real host. */
struct EditorHost : IPlugFrame, Linux::IRunLoop
{
    // Null when no X server can be reached, and window is then 0. The order of these two members
    // matters, since the window's initialiser uses the display. runUntil() needs a display that is
    // open.
    Display* display = XOpenDisplay (nullptr);
    Window window = display != nullptr ? XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1240, 800, 0, 0, 0) : 0;
    // One entry per registration, so the same handler may appear with several descriptors.
    std::vector<std::pair<Linux::IEventHandler*, Linux::FileDescriptor>> handlers;
    std::vector<Linux::ITimerHandler*> timers;

    EditorHost()
    {
        // JUCE's own connection must find the window on the server, and the atoms a window
        // manager would have made: JUCE looks them up without making them, when the module loads.
        if (display != nullptr)
        {
            for (const char* atom : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_STATE", "WM_CHANGE_STATE", "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
                XInternAtom (display, atom, False);
            XMapWindow (display, window);
            // Waits until the server has handled the requests above. Without it they could still
            // sit in this connection's buffer when JUCE, on a connection of its own, looks for the
            // window and the atoms.
            XSync (display, False);
        }
    }

    ~EditorHost()
    {
        if (display != nullptr)
        {
            XDestroyWindow (display, window);
            XCloseDisplay (display);
        }
    }

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        // Both bases derive from FUnknown and sit at different addresses in the object. The casts
        // choose the right one before the pointer becomes a void*; a plain "this" would be wrong
        // for IRunLoop. FUnknown is answered through IPlugFrame.
        if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
            *obj = static_cast<IPlugFrame*> (this);
        else if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
            *obj = static_cast<Linux::IRunLoop*> (this);
        else
            return *obj = nullptr, kNoInterface;
        return kResultOk;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    // Only the view is told of the new size; the X window itself keeps the size it was created
    // with.
    tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* size) override { return view->onSize (size); }

    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        handlers.emplace_back (handler, fd);
        return kResultTrue;
    }
    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
    {
        // Removes every entry of this handler, whichever descriptors it was registered for.
        handlers.erase (std::remove_if (handlers.begin(), handlers.end(), [handler] (const auto& h)
                            { return h.first == handler; }),
            handlers.end());
        return kResultTrue;
    }
    // JUCE runs on its descriptors alone; timers are ticked on every turn of the loop.
    tresult PLUGIN_API registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval) override
    {
        timers.push_back (handler);
        return kResultTrue;
    }
    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override
    {
        timers.erase (std::remove (timers.begin(), timers.end(), handler), timers.end());
        return kResultTrue;
    }

    /** Runs the loop until done() or milliseconds have passed; returns done(). */
    template <typename Done>
    bool runUntil (Done&& done, int milliseconds)
    {
        // A steady clock, so a change of the system time can't shorten or stretch the wait.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
        while (! done() && std::chrono::steady_clock::now() < end)
        {
            // Reads and drops what arrives on the host's own connection, so that its queue doesn't
            // grow. The editor's events come through the descriptors polled below.
            while (XPending (display) > 0)
            {
                XEvent event;
                XNextEvent (display, &event);
            }
            // Iterates over a copy, because onTimer() may register or unregister timers and so
            // invalidate iterators into the member.
            for (auto* timer : std::vector<Linux::ITimerHandler*> (timers))
                timer->onTimer();

            // A callback may change the registrations: the ready ones are handed back from a copy.
            const auto polled = handlers;
            std::vector<pollfd> fds;
            for (const auto& h : polled)
                fds.push_back ({ h.second, POLLIN, 0 });
            // Sleeps for at most 10 ms, so done(), the timers and the deadline are looked at again
            // even when no descriptor wakes. With no handlers it is a plain pause. The total wait
            // can overrun the limit by one turn of the loop.
            poll (fds.data(), (nfds_t) fds.size(), 10);
            // fds was built in the order of polled, so index i means the same registration in
            // both. Any returned event counts, including an error or hang-up, which poll reports
            // without being asked.
            for (size_t i = 0; i < fds.size(); ++i)
                if (fds[i].revents != 0)
                    polled[i].first->onFDIsSet (polled[i].second);
        }
        // Asked once more, so that a condition met during the last turn still counts when the time
        // has run out.
        return done();
    }
};

/** One block's MIDI from the host: the events JUCE's wrapper turns into the block's MIDI. */
struct HostEvents : Vst::IEventList
{
    std::vector<Vst::Event> events;

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, Vst::IEventList::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
            return *obj = this, kResultOk;
        return *obj = nullptr, kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    int32 PLUGIN_API getEventCount() override { return (int32) events.size(); }
    tresult PLUGIN_API getEvent (int32 index, Vst::Event& e) override
    {
        // An index outside the list leaves e untouched and returns kResultFalse.
        if (index < 0 || index >= getEventCount())
            return kResultFalse;
        e = events[(size_t) index];
        return kResultOk;
    }
    tresult PLUGIN_API addEvent (Vst::Event& e) override { return events.push_back (e), kResultOk; }
};

/** The instrument's own state with one MIDI mapping added: note 60 on any channel steps to the
    next preset. The host hands it over as a saved project's state. */
MemoryStream stateWithNextPresetNote (Vst::IComponent& component)
{
    // The state opens with the framework's binary XML block: magic, text length, text.
    const auto saved = stateOf (component);
    MemoryStream stream;
    // Too short for the magic and the length, so there is nothing to edit: the caller gets an
    // empty stream.
    if (saved.size() < 8)
        return stream;
    std::uint32_t length = 0;
    std::memcpy (&length, saved.data() + 4, 4);
    // The stored length is capped by the bytes that are really there. Anything after the text is
    // not carried into the new blob.
    std::string xml (saved.data() + 8, std::min<size_t> (length, saved.size() - 8));

    const std::string mapping = R"(<Map srcKind="1" ch="0" num="60" inv="0" tKind="10" tSub="0"/>)";
    // The map may be an empty element or one with entries. The empty tag is 18 characters long and
    // is replaced by an open and close pair around the mapping; the opening tag is 17 long, so the
    // mapping goes in right after it as the first entry. If neither is found, the text stays
    // unchanged.
    if (const auto empty = xml.find ("<BrasmoteMidiMap/>"); empty != std::string::npos)
        xml.replace (empty, 18, "<BrasmoteMidiMap>" + mapping + "</BrasmoteMidiMap>");
    else if (const auto open = xml.find ("<BrasmoteMidiMap>"); open != std::string::npos)
        xml.insert (open + 17, mapping);

    // The length must follow the edit, or a reader would cut the text short. Filling the empty
    // element adds 79 characters, so a text of 500 is written back as 579. The closing zero byte
    // isn't counted.
    length = (std::uint32_t) xml.size();
    // The bytes are put in directly and not through write(), so the cursor is still 0 and the
    // caller can hand the stream over without rewinding it.
    stream.bytes.assign (saved.begin(), saved.begin() + 4);
    stream.bytes.insert (stream.bytes.end(), reinterpret_cast<const char*> (&length), reinterpret_cast<const char*> (&length) + 4);
    stream.bytes.insert (stream.bytes.end(), xml.begin(), xml.end());
    stream.bytes.push_back (0);
    return stream;
}

std::vector<double> parameterValues (Vst::IEditController& controller)
{
    std::vector<double> values;
    // Takes the instrument's fourteen only, so the bypass parameter can't affect a comparison of
    // two results.
    for (int i = 0; i < 14; ++i)
    {
        Vst::ParameterInfo info {};
        controller.getParameterInfo (i, info);
        values.push_back (controller.getParamNormalized (info.id));
    }
    return values;
}

void playBlock (Vst::IAudioProcessor& processor, HostEvents& events)
{
    // Must not exceed the 512 samples that checkPluginRestore() announces in its ProcessSetup. The
    // audio is thrown away; the block serves to deliver the events.
    constexpr int32 frames = 512;
    std::vector<float> left (frames), right (frames);
    float* channels[2] = { left.data(), right.data() };
    Vst::AudioBusBuffers output {};
    output.numChannels = 2;
    output.channelBuffers32 = channels;

    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = frames;
    data.numOutputs = 1;
    data.outputs = &output;
    data.inputEvents = &events;
    processor.process (data);
}

void checkPluginRestore (EditorHost& host, Vst::IComponent& component, Vst::IEditController& controller, Vst::IAudioProcessor& processor)
{
    // A preset load the instrument makes itself (here a mapped MIDI note, run by the open editor)
    // is none of the host's edits: it must reach the host as new values, as a state load does.
    check (host.display != nullptr, "the host opens the X display");
    if (host.display == nullptr)
        return;

    IPlugView* view = controller.createView (Vst::ViewType::kEditor);
    check (view != nullptr, "the controller creates an editor view");
    if (view == nullptr)
        return;
    // The frame has to be set before attached(): through it the view can query the IRunLoop on
    // which JUCE registers its descriptors, and the check after attaching looks for those
    // registrations.
    view->setFrame (&host);
    // For this platform type the "pointer" is the X window id itself, widened to pointer size, not
    // the address of a variable.
    check (view->attached (reinterpret_cast<void*> ((std::uintptr_t) host.window), kPlatformTypeX11EmbedWindowID) == kResultOk,
        "the editor embeds in the host's window");
    check (! host.handlers.empty(), "JUCE runs its events on the host's run loop");
    // A condition that never holds makes runUntil() spend its full time, which gives the editor
    // 300 ms of events here.
    const auto never = []
    { return false; };
    host.runUntil (never, 300);

    CountingHandler handler;
    controller.setComponentHandler (&handler);
    auto state = stateWithNextPresetNote (component);
    component.setState (&state);
    state.position = 0;
    controller.setComponentState (&state);

    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, 512, 48000.0 };
    // VST3 fixes this order: setup and bus activation while inactive, then setActive, then
    // setProcessing. The end of the function undoes the last two in reverse.
    processor.setupProcessing (setup);
    component.activateBus (Vst::kAudio, Vst::kOutput, 0, true);
    component.activateBus (Vst::kEvent, Vst::kInput, 0, true);
    component.setActive (true);
    processor.setProcessing (true);

    // The state load above may itself have reported a restart. The counts are cleared and the
    // values taken only now, so what follows belongs to the note alone.
    handler.begins = handler.edits = handler.ends = 0;
    handler.restarts.clear();
    const auto before = parameterValues (controller);
    HostEvents events;
    Vst::Event note {};
    note.type = Vst::Event::kNoteOnEvent;
    // Pitch 60 matches num="60" in the added mapping. The channel stays 0 from the initialiser,
    // and the mapping accepts any channel. A noteId of -1 is VST3's way of saying that the host
    // gives none.
    note.noteOn.pitch = 60;
    note.noteOn.velocity = 0.8f;
    note.noteOn.noteId = -1;
    events.events.push_back (note);
    playBlock (processor, events);

    const auto restartCame = [&handler]
    { return ! handler.restarts.empty(); };
    // The block has only handed over the note; the preset load needs the loop to run. The wait
    // ends with the first restart, or after 5 seconds without one.
    const bool restarted = host.runUntil (restartCame, 5000);
    host.runUntil (never, 300); // anything more it would say
    const auto after = parameterValues (controller);

    check (restarted, "the mapped note loads the next preset and restarts the component");
    check (handler.begins == 0 && handler.edits == 0 && handler.ends == 0,
        "a preset load of its own sends no edit (" + std::to_string (handler.edits) + " values, " + std::to_string (handler.begins) + " gestures)");
    // Compares the whole list: a second restart, or one with an additional flag, fails. The extra
    // 300 ms above give such a late call time to arrive.
    check (handler.restarts == std::vector<int32> { Vst::kParamValuesChanged },
        "one restart, with the parameter values changed (" + std::to_string (handler.restarts.size()) + " restarts)");
    check (before != after, "the preset moved the host's parameter values");

    // The host reads the values after the restart: they must be the processor's, which JUCE's
    // controller takes from it when the host hands it the component state.
    auto now = MemoryStream();
    // If the controller had shown anything but the processor's values, feeding it the processor's
    // state would change them and the comparison with "after" would fail.
    now.bytes = stateOf (component);
    controller.setComponentState (&now);
    check (parameterValues (controller) == after, "the controller showed the processor's new values");

    processor.setProcessing (false);
    component.setActive (false);
    controller.setComponentHandler (nullptr);
    // The view has to leave the window while the window and run loop still exist; main() keeps the
    // EditorHost alive beyond this call.
    view->removed();
    view->release();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::printf ("usage: %s <path to the module's .so> [--editor]\n", argv[0]);
        return 2;
    }
    // The option counts only as the second argument; anything else there is ignored and the probe
    // runs without an editor.
    const bool withEditor = argc > 2 && std::strcmp (argv[2], "--editor") == 0;
    // Made before the module loads. Every return below has to remove it again.
    const auto scratch = BrasmoteTests::makeScratchEnvironment();
    // Must be built before dlopen, since its constructor makes the atoms that JUCE looks up while
    // loading. A null pointer means the run has no editor part.
    std::unique_ptr<EditorHost> editorHost (withEditor ? new EditorHost() : nullptr);

    // RTLD_NOW resolves all function symbols at once, so a missing one shows up here as a load
    // error rather than at a later call.
    void* module = dlopen (argv[1], RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
    {
        std::printf ("FAIL cannot load %s: %s\n", argv[1], dlerror());
        BrasmoteTests::removeScratchEnvironment (scratch);
        return 1;
    }

    using EntryFn = bool (*) (void*);
    using FactoryFn = IPluginFactory* (*) ();
    auto entry = reinterpret_cast<EntryFn> (dlsym (module, "ModuleEntry"));
    auto exitFn = reinterpret_cast<bool (*)()> (dlsym (module, "ModuleExit"));
    auto getFactory = reinterpret_cast<FactoryFn> (dlsym (module, "GetPluginFactory"));
    check (entry != nullptr && exitFn != nullptr && getFactory != nullptr, "module exports its entry points");
    // The check above is the only one so far, so a failure means a missing entry point, and going
    // on would call through a null pointer.
    if (failures > 0)
    {
        BrasmoteTests::removeScratchEnvironment (scratch);
        return 1;
    }

    // On Linux the entry function gets the dlopen handle. It has to run before the factory is
    // asked for, and exitFn() only after the last object is released.
    entry (module);
    IPluginFactory* factory = getFactory();
    check (factory != nullptr, "factory created");

    PFactoryInfo factoryInfo {};
    factory->getFactoryInfo (&factoryInfo);
    check (std::string (factoryInfo.vendor) == "Xelto Audio", std::string ("vendor \"") + factoryInfo.vendor + "\"");

    TUID componentId {}, controllerId {};
    bool haveComponent = false, haveController = false;
    check (factory->countClasses() == 2, "two classes");

    // Stays null when the factory lacks the newer interface; the sub-category and version checks
    // are then skipped.
    IPluginFactory2* factory2 = nullptr;
    factory->queryInterface (IPluginFactory2::iid, reinterpret_cast<void**> (&factory2));
    for (int i = 0; i < factory->countClasses(); ++i)
    {
        PClassInfo info {};
        factory->getClassInfo (i, &info);
        check (std::string (info.name) == "Bras Mote", std::string ("class name \"") + info.name + "\"");
        const std::string category = info.category;
        if (category == kVstAudioEffectClass)
        {
            // A TUID is an array and can't be assigned, and info lasts for one turn of the loop
            // only, so the id is copied out.
            std::memcpy (componentId, info.cid, sizeof (TUID));
            haveComponent = true;
        }
        else if (category == kVstComponentControllerClass)
        {
            std::memcpy (controllerId, info.cid, sizeof (TUID));
            haveController = true;
        }

        if (factory2 != nullptr)
        {
            PClassInfo2 info2 {};
            factory2->getClassInfo2 (i, &info2);
            check (std::string (info2.subCategories) == "Instrument|Synth", std::string ("sub-categories \"") + info2.subCategories + "\"");
            check (std::string (info2.version) == "1.0.0", std::string ("version \"") + info2.version + "\"");
        }
    }
    check (haveComponent && haveController, "an audio module class and a controller class");

    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    factory->createInstance (componentId, Vst::IComponent::iid, reinterpret_cast<void**> (&component));
    factory->createInstance (controllerId, Vst::IEditController::iid, reinterpret_cast<void**> (&controller));
    check (component != nullptr && controller != nullptr, "component and controller created");

    if (component != nullptr && controller != nullptr)
    {
        component->initialize (nullptr);
        controller->initialize (nullptr);

        Vst::IConnectionPoint* componentPoint = nullptr;
        Vst::IConnectionPoint* controllerPoint = nullptr;
        component->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&componentPoint));
        controller->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&controllerPoint));
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            // Component and controller are created as separate objects. Connecting them in both
            // directions lets each send messages to the other, and it comes before any check that
            // needs them to agree.
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);
        }

        check (component->getBusCount (Vst::kAudio, Vst::kInput) == 0, "no audio input bus");
        check (component->getBusCount (Vst::kAudio, Vst::kOutput) == 1, "one audio output bus");
        check (component->getBusCount (Vst::kEvent, Vst::kInput) == 1, "a MIDI input");

        Vst::IAudioProcessor* processor = nullptr;
        component->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor));
        if (processor != nullptr)
            checkBusArrangements (*processor);

        checkParameters (*controller);
        checkStateLoad (*component, *controller);
        checkEditorView (*controller);
        // Runs last because it activates the component and leaves another preset loaded, which the
        // earlier checks should not meet.
        if (editorHost != nullptr && processor != nullptr)
            checkPluginRestore (*editorHost, *component, *controller, *processor);
        if (processor != nullptr)
            processor->release();

        // Taken down in the reverse order of the setup: disconnect both ways, then terminate, then
        // release.
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
            componentPoint->release();
            controllerPoint->release();
        }
        controller->terminate();
        component->terminate();
        controller->release();
        component->release();
    }

    if (factory2 != nullptr)
        factory2->release();
    factory->release();
    exitFn();

    BrasmoteTests::removeScratchEnvironment (scratch);
    std::printf ("%d passed, %d failed\n", passes, failures);
    return failures == 0 ? 0 : 1;
}
