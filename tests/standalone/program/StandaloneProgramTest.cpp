// Runs the built standalone program as a user would, under the X server the tests run on.
#include "support/ScratchEnvironment.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
const std::string programPath = BRASMOTE_STANDALONE_PROGRAM;

constexpr const char* windowTitle = "Xelto - Bras Mote";
// Bounds both the wait for a window and each eventually() poll.
constexpr auto startTimeout = std::chrono::seconds (30);

/** A running copy of the program with its stderr in a file. */
struct RunningProgram
{
    // Above zero while there is a child to end; waitForExit() sets it back to -1 once the child is
    // reaped.
    pid_t pid = -1;
    std::string errorLog;

    static RunningProgram start (const std::string& home, bool withDisplay)
    {
        RunningProgram program;
        program.errorLog = home + "/stderr-" + std::to_string (::getpid()) + "-" + std::to_string (std::rand()) + ".txt";
        program.pid = ::fork();
        if (program.pid == 0)
        {
            ::setenv ("HOME", home.c_str(), 1);
            ::setenv ("TMPDIR", (home + "/tmp").c_str(), 1);
            // Unset, the framework would fall back to :0, which the machine may well have.
            if (! withDisplay)
                ::setenv ("DISPLAY", ":65535", 1);
            const int err = ::open (program.errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2 (err, 2);
            ::execl (programPath.c_str(), programPath.c_str(), (char*) nullptr);
            ::_exit (127);
        }
        return program;
    }

    /** The exit status, or nothing when it is still running after the wait. */
    std::optional<int> waitForExit (std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end)
        {
            int status = 0;
            // With WNOHANG the call returns 0 while the child runs and its pid once it has ended.
            if (::waitpid (pid, &status, WNOHANG) == pid)
            {
                // The system may give a reaped pid to another process, so it is forgotten here and
                // the destructor does not signal it.
                pid = -1;
                // A normal exit gives its own status; a signal gives 128 plus its number, so an
                // abort (signal 6) reads as 134.
                return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
        return std::nullopt;
    }

    /** Every thread's stack, when gdb is there: what a program that does not quit is waiting on.
        First the number of X events Xlib holds that JUCE has not read: a program asleep in poll
        with events there was never woken to read them. */
    std::string stacks() const
    {
        if (pid <= 0 || ! juce::File ("/usr/bin/gdb").existsAsFile())
            return {};
        const auto queuedEvents = "printf \"X events queued: %d\\n\", ((_XPrivDisplay) 'juce::XWindowSystem::singletonHolder'.instance._M_b._M_p->display)->qlen";
        juce::ChildProcess gdb;
        if (! gdb.start (juce::StringArray { "/usr/bin/gdb", "-p", juce::String (pid), "-batch", "-ex", queuedEvents, "-ex", "thread apply all bt" }))
            return {};
        return gdb.readAllProcessOutput().toStdString();
    }

    // Ends the program when a failed assertion leaves a test early. SIGKILL cannot be caught, and
    // the wait that follows reaps the child.
    ~RunningProgram()
    {
        if (pid > 0)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }
    }
};

class Screen
{
public:
    Screen() : display (XOpenDisplay (nullptr))
    {
        // A window manager would have made these; the program only looks them up, so without
        // them it would offer no close protocol at all.
        if (display != nullptr)
        {
            // False creates the atom when it is missing. Atoms live in the server, so a test makes
            // its Screen before it starts the program.
            XInternAtom (display, "WM_PROTOCOLS", False);
            XInternAtom (display, "WM_DELETE_WINDOW", False);
            XSync (display, False);
        }
    }
    ~Screen()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    bool isOpen() const { return display != nullptr; }

    /** The top-level windows of a process titled as our main window. */
    std::vector<Window> findWindows (pid_t pid)
    {
        std::vector<Window> found;
        visit (DefaultRootWindow (display), pid, found);
        return found;
    }

    // Returns as soon as at least `count` windows are up, possibly with more, so callers compare
    // the size. After the time-out the list is empty.
    std::vector<Window> waitForWindows (pid_t pid, size_t count)
    {
        const auto end = std::chrono::steady_clock::now() + startTimeout;
        while (std::chrono::steady_clock::now() < end)
        {
            XSync (display, False);
            auto windows = findWindows (pid);
            if (windows.size() >= count)
                return windows;
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
        }
        return {};
    }

    XWindowAttributes attributes (Window w)
    {
        XWindowAttributes a {};
        XGetWindowAttributes (display, w, &a);
        return a;
    }

    XSizeHints sizeHints (Window w)
    {
        // Zeroed, so a window without hints yet has no PMinSize flag and the caller keeps polling.
        XSizeHints hints {};
        long supplied = 0;
        XGetWMNormalHints (display, w, &hints, &supplied);
        return hints;
    }

    /** How many different colours the window shows: a handful for an empty window, many for the editor. */
    size_t countColours (Window w)
    {
        const auto a = attributes (w);
        std::set<unsigned long> colours;
        if (auto* image = XGetImage (display, w, 0, 0, (unsigned) a.width, (unsigned) a.height, AllPlanes, ZPixmap))
        {
            // Every seventh pixel each way is enough: 1240 by 800 gives 178 by 115 samples, or
            // 20470.
            for (int y = 0; y < a.height; y += 7)
                for (int x = 0; x < a.width; x += 7)
                    colours.insert (XGetPixel (image, x, y));
            XDestroyImage (image);
        }
        return colours.size();
    }

    /** The pixels of an area of the window, row by row. */
    std::vector<unsigned long> pixels (Window w, int x, int y, int width, int height)
    {
        std::vector<unsigned long> result;
        if (auto* image = XGetImage (display, w, x, y, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap))
        {
            for (int row = 0; row < height; ++row)
                for (int column = 0; column < width; ++column)
                    result.push_back (XGetPixel (image, column, row));
            XDestroyImage (image);
        }
        return result;
    }

    /** What a window manager sends when the user clicks the close box. */
    void requestClose (Window w)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        // The protocol goes in the first data slot under the WM_PROTOCOLS type. The program then
        // closes itself and can store its settings, which a kill would prevent.
        event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the server sends the event to the client that created the
        // window.
        XSendEvent (display, w, False, NoEventMask, &event);
        // Waiting for the exit makes no X calls, so without this flush the request could stay in
        // the buffer.
        XFlush (display);
    }

private:
    // Reads at most 1024 bytes, as the length of 256 counts 32-bit units. A missing name, or one
    // not in 8-bit items, gives an empty string.
    std::string title (Window w)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string result;
        // The framework writes WM_NAME as UTF8_STRING, which XFetchName does not read.
        if (XGetWindowProperty (display, w, XA_WM_NAME, 0, 256, False, AnyPropertyType, &type, &format, &count, &after, &data) == Success
            && data != nullptr && format == 8)
            result.assign ((const char*) data, count);
        if (data != nullptr)
            XFree (data);
        return result;
    }

    std::optional<pid_t> windowPid (Window w)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::optional<pid_t> pid;
        // Xlib hands back 32-bit items as an array of unsigned long, whatever the size of a long,
        // hence the cast below.
        if (XGetWindowProperty (display, w, XInternAtom (display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data)
                == Success
            && data != nullptr && count == 1)
            pid = (pid_t) * (unsigned long*) data;
        if (data != nullptr)
            XFree (data);
        return pid;
    }

    void visit (Window w, pid_t pid, std::vector<Window>& found)
    {
        // The title alone cannot tell two running copies apart. A window without a pid property
        // gives an empty optional, which equals no pid.
        if (title (w) == windowTitle && windowPid (w) == pid)
        {
            XWindowAttributes a {};
            // Viewable means that the window and all its ancestors are mapped, so one that is
            // created but not yet shown is left out.
            if (XGetWindowAttributes (display, w, &a) && a.map_state == IsViewable)
                found.push_back (w);
        }

        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (XQueryTree (display, w, &root, &parent, &children, &n) == 0)
            return;
        // Goes below matching windows too, since a window manager may put a program's window
        // inside a frame of its own.
        for (unsigned int i = 0; i < n; ++i)
            visit (children[i], pid, found);
        if (children != nullptr)
            XFree (children);
    }

    Display* display = nullptr;
};

/** Types a key through the X server, as the keyboard would, to whichever window has the focus. */
bool typeKey (const char* key)
{
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::execl ("/usr/bin/xdotool", "xdotool", "key", key, (char*) nullptr);
        ::_exit (127);
    }
    int status = 0;
    return pid > 0 && ::waitpid (pid, &status, 0) == pid && WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

/** Polls until the condition holds or the start time-out passes; a window paints and takes its
    hints a little after it is mapped. */
template <typename Condition>
bool eventually (Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + startTimeout;
    while (std::chrono::steady_clock::now() < end)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
    // One last look, for a condition that came true during the final sleep.
    return condition();
}

class StandaloneProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, so no test tries to start an empty path.
        ASSERT_FALSE (programPath.empty());
        home = BrasmoteTests::makeScratchEnvironment();
    }
    void TearDown() override { BrasmoteTests::removeScratchEnvironment (home); }

    juce::File settingsFile() const { return juce::File (home).getChildFile (".config/Xelto/Brasmote/Brasmote.settings"); }

    std::string home;
};

TEST_F (StandaloneProgramTest, WithoutADisplayItSaysSoAndExitsWithStatusOne)
{
    auto program = RunningProgram::start (home, false);
    const auto status = program.waitForExit (std::chrono::seconds (20));
    ASSERT_TRUE (status.has_value());
    EXPECT_EQ (*status, 1);
    const auto errors = juce::File (program.errorLog).loadFileAsString().trim();
    EXPECT_TRUE (errors.containsIgnoreCase ("graphical display")) << errors;
    // A single line means that no other warnings or traces reach stderr beside the message.
    EXPECT_EQ (juce::StringArray::fromLines (errors).size(), 1) << errors;
}

TEST_F (StandaloneProgramTest, OpensItsWindowStartsFreshAndStoresThePositionOnClose)
{
    Screen screen;
    ASSERT_TRUE (screen.isOpen()) << "needs an X server (run under xvfb-run)";

    // A state left from an earlier run must not come back.
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (settingsFile().replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                                 "  <VALUE name=\"filterState\" val=\"bm90IGEgc3RhdGU=\"/>\n</PROPERTIES>\n"));

    auto program = RunningProgram::start (home, true);
    const auto windows = screen.waitForWindows (program.pid, 1);
    ASSERT_EQ (windows.size(), 1u) << juce::File (program.errorLog).loadFileAsString();

    const auto window = windows.front();
    const auto attributes = screen.attributes (window);
    EXPECT_EQ (attributes.width, 1240);
    EXPECT_EQ (attributes.height, 800);
    EXPECT_TRUE (eventually ([&]
        { return screen.countColours (window) > 50; }))
        << "the window shows no editor";

    EXPECT_TRUE (eventually ([&]
        { return (screen.sizeHints (window).flags & PMinSize) != 0; }));
    const auto hints = screen.sizeHints (window);
    EXPECT_EQ (hints.min_width, 1160);
    EXPECT_EQ (hints.min_height, 740);
    EXPECT_EQ (hints.max_width, 1600);
    EXPECT_EQ (hints.max_height, 1040);

    EXPECT_FALSE (settingsFile().loadFileAsString().contains ("bm90IGEgc3RhdGU=")) << "the stale state is still on disk";

    screen.requestClose (window);
    const auto status = program.waitForExit (std::chrono::seconds (20));
    ASSERT_TRUE (status.has_value()) << "the program did not quit on a close request\n"
                                     << program.stacks();
    EXPECT_EQ (*status, 0) << juce::File (program.errorLog).loadFileAsString();

    const auto stored = settingsFile().loadFileAsString();
    EXPECT_TRUE (stored.contains ("windowX")) << stored;
    EXPECT_TRUE (stored.contains ("windowY")) << stored;
}

TEST_F (StandaloneProgramTest, AHostileSettingsFileIsSetAsideAndTheProgramStarts)
{
    Screen screen;
    ASSERT_TRUE (screen.isOpen());

    // 100,000 nested elements: the framework's recursive reader would overflow the stack at every start.
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    juce::String hostile = "<PROPERTIES><VALUE name=\"windowX\">";
    hostile << juce::String::repeatedString ("<a>", 100000) << "</VALUE></PROPERTIES>";
    ASSERT_TRUE (settingsFile().replaceWithText (hostile));

    auto program = RunningProgram::start (home, true);
    EXPECT_EQ (screen.waitForWindows (program.pid, 1).size(), 1u) << juce::File (program.errorLog).loadFileAsString();
    EXPECT_EQ (settingsFile().getSiblingFile ("Brasmote.settings.bad").loadFileAsString(), hostile);
}

TEST_F (StandaloneProgramTest, AfterAQuitWithAnotherPresetTheNextStartShowsPresetZero)
{
    Screen screen;
    ASSERT_TRUE (screen.isOpen());
    if (! juce::File ("/usr/bin/xdotool").existsAsFile())
        GTEST_SKIP() << "needs xdotool";

    // The header (preset name, tempo, key) and the voice card's family and model.
    const auto shownPreset = [&] (Window w)
    {
        auto shown = screen.pixels (w, 12, 10, 1216, 48);
        const auto model = screen.pixels (w, 613, 100, 591, 40);
        shown.insert (shown.end(), model.begin(), model.end());
        return shown;
    };
    const auto startAndShow = [&] (RunningProgram& program)
    {
        const auto windows = screen.waitForWindows (program.pid, 1);
        EXPECT_EQ (windows.size(), 1u) << juce::File (program.errorLog).loadFileAsString();
        if (windows.empty())
            return Window {};
        std::vector<unsigned long> last;
        eventually ([&]
            {
            // Painted, and the same twice in a row.
            auto now = shownPreset (windows.front());
            const bool settled = screen.countColours (windows.front()) > 50 && now == last;
            last = std::move (now);
            return settled; });
        return windows.front();
    };

    std::vector<unsigned long> presetZero;
    {
        auto program = RunningProgram::start (home, true);
        const auto window = startAndShow (program);
        ASSERT_NE (window, Window {});
        presetZero = shownPreset (window);

        // Straight after the start, with no click: the down arrow steps to the next preset.
        ASSERT_TRUE (typeKey ("Down"));
        EXPECT_TRUE (eventually ([&]
            { return shownPreset (window) != presetZero; }))
            << "the key typed after the start did not reach the editor";

        screen.requestClose (window);
        ASSERT_EQ (program.waitForExit (std::chrono::seconds (20)), std::optional<int> (0)) << program.stacks();
    }

    auto program = RunningProgram::start (home, true);
    const auto window = startAndShow (program);
    ASSERT_NE (window, Window {});
    EXPECT_TRUE (shownPreset (window) == presetZero) << "the next start did not show preset 0";
    screen.requestClose (window);
    EXPECT_EQ (program.waitForExit (std::chrono::seconds (20)), std::optional<int> (0)) << program.stacks();
}

TEST_F (StandaloneProgramTest, TwoInstancesRunAtOnce)
{
    Screen screen;
    ASSERT_TRUE (screen.isOpen());

    auto first = RunningProgram::start (home, true);
    // Shares the home, and so the settings file, with the first. A copy that handed over to the
    // running one would leave its own pid without a window.
    auto second = RunningProgram::start (home, true);
    EXPECT_EQ (screen.waitForWindows (first.pid, 1).size(), 1u) << juce::File (first.errorLog).loadFileAsString();
    EXPECT_EQ (screen.waitForWindows (second.pid, 1).size(), 1u) << juce::File (second.errorLog).loadFileAsString();
}

} // namespace

// Sets up no scratch home, as the fixture makes one for each test.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
