// The CLAP module's editor in a host's X11 window: the host makes a window, creates the GUI,
// embeds it, shows it, runs JUCE's events from its timer or its polling of JUCE's descriptors,
// resizes, hides and destroys it.
// Runs under Xvfb; this host program is built with AddressSanitizer.

#include "support/ClapTestHost.h"

// gtest first: Xlib's macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <zlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace ClapTests;

namespace
{

const clap_plugin_entry_t* entry()
{
    return loadEntry (BRASMOTE_CLAP_MODULE);
}

void appendBigEndian (std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += (char) ((v >> shift) & 0xff);
}

void appendChunk (std::string& png, const char* type, const std::string& data)
{
    appendBigEndian (png, (uint32_t) data.size());
    const std::string body = std::string (type, 4) + data;
    png += body;
    appendBigEndian (png, (uint32_t) crc32 (0, reinterpret_cast<const Bytef*> (body.data()), (uInt) body.size()));
}

/** Writes an RGB image as PNG; returns how many distinct colours it holds. */
size_t writePng (XImage& image, const std::string& path)
{
    std::string raw;
    std::set<unsigned long> colours;
    for (int y = 0; y < image.height; ++y)
    {
        raw += '\0';
        for (int x = 0; x < image.width; ++x)
        {
            const auto pixel = XGetPixel (&image, x, y);
            if (colours.size() < 64)
                colours.insert (pixel);
            raw += (char) ((pixel >> 16) & 0xff);
            raw += (char) ((pixel >> 8) & 0xff);
            raw += (char) (pixel & 0xff);
        }
    }

    uLongf packedSize = compressBound ((uLong) raw.size());
    std::string packed (packedSize, '\0');
    compress (reinterpret_cast<Bytef*> (&packed[0]), &packedSize, reinterpret_cast<const Bytef*> (raw.data()), (uLong) raw.size());
    packed.resize (packedSize);

    std::string header;
    appendBigEndian (header, (uint32_t) image.width);
    appendBigEndian (header, (uint32_t) image.height);
    header += std::string ("\x08\x02\x00\x00\x00", 5); // 8-bit RGB

    std::string png ("\x89PNG\r\n\x1a\n", 8);
    appendChunk (png, "IHDR", header);
    appendChunk (png, "IDAT", packed);
    appendChunk (png, "IEND", {});
    std::ofstream (path, std::ios::binary) << png;
    return colours.size();
}

/** A host with one top-level window on the X server DISPLAY names, and the module's factory. */
class GuiHost : public ::testing::Test
{
protected:
    Display* display = nullptr;
    Window hostWindow = 0;
    const clap_plugin_factory_t* factory = nullptr;
    TestHost host;

    /** asDesktop: make the atoms a window manager would have made (bare Xvfb has none, and
        JUCE's windows take them as given). */
    void openHost (bool asDesktop)
    {
        // The server may still be resetting after an earlier program (or test) left it.
        for (int attempt = 0; attempt < 40 && display == nullptr; ++attempt)
            if ((display = XOpenDisplay (nullptr)) == nullptr)
                std::this_thread::sleep_for (std::chrono::milliseconds (50));
        ASSERT_NE (display, nullptr) << "needs an X server (run under xvfb-run)";
        hostWindow = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1240, 800, 0, 0, 0x202020);
        if (asDesktop)
            for (const char* atom : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_STATE", "WM_CHANGE_STATE", "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
                XInternAtom (display, atom, False);
        XMapWindow (display, hostWindow);
        XSync (display, False);

        ASSERT_NE (entry(), nullptr) << dlerror();
        ASSERT_TRUE (entry()->init (BRASMOTE_CLAP_MODULE));
        factory = static_cast<const clap_plugin_factory_t*> (entry()->get_factory (clapPluginFactoryId));
        ASSERT_NE (factory, nullptr);
    }

    void TearDown() override
    {
        if (factory != nullptr)
            entry()->deinit();
        if (display != nullptr)
        {
            if (hostWindow != 0)
                XDestroyWindow (display, hostWindow);
            XCloseDisplay (display);
        }
    }

    /** Runs the host's loop for a while: its own X events and the plug-in's timer. */
    void drive (const Instance& instance, int milliseconds)
    {
        const auto* timer = instance.extension<clap_plugin_timer_support_t> (clapExtTimerSupport);
        const auto* fdSupport = instance.extension<clap_plugin_posix_fd_support_t> (clapExtPosixFdSupport);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
        while (std::chrono::steady_clock::now() < end)
        {
            while (XPending (display) > 0)
            {
                XEvent event;
                XNextEvent (display, &event);
            }
            for (const auto& t : std::map<clap_id, uint32_t> (host.timers))
                timer->on_timer (instance.plugin, t.first);

            // The descriptors the plug-in registered are polled, and the ready ones handed back.
            std::vector<pollfd> ready;
            for (const int fd : host.fds)
                ready.push_back ({ fd, POLLIN, 0 });
            poll (ready.data(), (nfds_t) ready.size(), 10);
            for (const auto& p : ready)
                if (p.revents != 0)
                    fdSupport->on_fd (instance.plugin, p.fd, clapPosixFdRead);
        }
    }

    std::vector<Window> childrenOfHostWindow()
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        XQueryTree (display, hostWindow, &root, &parent, &children, &count);
        std::vector<Window> result (children, children + count);
        if (children != nullptr)
            XFree (children);
        return result;
    }

    clap_window_t windowOf (Window id) const
    {
        clap_window_t window { "x11", {} };
        window.x11 = id;
        return window;
    }
};

class ClapGui : public GuiHost, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override { openHost (true); }
};

} // namespace

TEST_P (ClapGui, EditorEmbedsShowsResizesAndGoesAway)
{
    // JUCE's events run on the host's timer, or on its polling of JUCE's descriptors.
    const bool onDescriptors = GetParam();
    host.offersFds = onDescriptors;
    Instance instance (*factory, host);
    ASSERT_NE (instance.plugin, nullptr);
    ASSERT_EQ (host.timers.size(), onDescriptors ? 0u : 1u);
    ASSERT_EQ (host.fds.empty(), ! onDescriptors);
    const auto* gui = instance.extension<clap_plugin_gui_t> (clapExtGui);

    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE (gui->get_preferred_api (instance.plugin, &api, &floating));
    EXPECT_STREQ (api, "x11");
    EXPECT_FALSE (floating);
    EXPECT_FALSE (gui->create (instance.plugin, "x11", true));
    EXPECT_FALSE (gui->create (instance.plugin, "win32", false));
    ASSERT_TRUE (gui->create (instance.plugin, "x11", false));
    EXPECT_FALSE (gui->create (instance.plugin, "x11", false)); // one editor at a time

    uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui->get_size (instance.plugin, &width, &height));
    EXPECT_EQ (width, 1240u);
    EXPECT_EQ (height, 800u);
    EXPECT_TRUE (gui->can_resize (instance.plugin));

    clap_window_t wrongApi { "win32", {} };
    wrongApi.x11 = hostWindow;
    EXPECT_FALSE (gui->set_parent (instance.plugin, &wrongApi));
    clap_window_t window { "x11", {} };
    window.x11 = hostWindow;
    ASSERT_TRUE (gui->set_parent (instance.plugin, &window));
    EXPECT_FALSE (gui->set_parent (instance.plugin, &window));
    ASSERT_TRUE (gui->show (instance.plugin));
    drive (instance, 1000);

    const auto children = childrenOfHostWindow();
    ASSERT_EQ (children.size(), 1u) << "the editor's window is a child of the host's";
    XWindowAttributes attributes {};
    XGetWindowAttributes (display, children[0], &attributes);
    EXPECT_EQ ((uint32_t) attributes.width, width);
    EXPECT_EQ ((uint32_t) attributes.height, height);
    EXPECT_EQ (attributes.map_state, IsViewable);

    XImage* image = XGetImage (display, hostWindow, 0, 0, width, height, AllPlanes, ZPixmap);
    ASSERT_NE (image, nullptr);
    const auto colours = writePng (*image, std::string (BRASMOTE_TEST_ARTEFACT_DIR) + (onDescriptors ? "/clap-editor-fds.png" : "/clap-editor-timer.png"));
    XDestroyImage (image);
    EXPECT_GT (colours, 8u) << "the editor painted its window";

    // Host-driven sizes are held to the editor's limits, 1160 x 740 to 1600 x 1040.
    struct SizeCase
    {
        uint32_t asked[2], adjusted[2];
    };
    for (const auto& c : { SizeCase { { 100, 100 }, { 1160, 740 } }, SizeCase { { 100000, 100000 }, { 1600, 1040 } }, SizeCase { { 1400, 900 }, { 1400, 900 } } })
    {
        uint32_t w = c.asked[0], h = c.asked[1];
        ASSERT_TRUE (gui->adjust_size (instance.plugin, &w, &h));
        EXPECT_EQ (w, c.adjusted[0]);
        EXPECT_EQ (h, c.adjusted[1]);
    }
    EXPECT_FALSE (gui->set_size (instance.plugin, 100000, 100000)); // applied as 1600 x 1040, not as asked
    EXPECT_EQ (host.resizeRequests.size(), 0u) << "a size the host set is not requested back";

    ASSERT_TRUE (gui->set_size (instance.plugin, 1400, 900));
    XResizeWindow (display, hostWindow, 1400, 900); // the host fits its window around the editor
    drive (instance, 200);
    ASSERT_TRUE (gui->get_size (instance.plugin, &width, &height));
    EXPECT_EQ (width, 1400u);
    EXPECT_EQ (height, 900u);
    XGetWindowAttributes (display, children[0], &attributes);
    EXPECT_EQ (attributes.width, 1400);
    EXPECT_EQ (attributes.height, 900);
    EXPECT_EQ (host.resizeRequests.size(), 0u);

    // The editor's own resize, its corner dragged by the user, goes to the host as a request.
    XResizeWindow (display, hostWindow, 1600, 1100);
    drive (instance, 100);
    ASSERT_EQ (std::system ("xdotool mousemove 1394 894 mousedown 1 mousemove 1420 910 mousemove 1450 930 mouseup 1"), 0);
    drive (instance, 300);
    ASSERT_FALSE (host.resizeRequests.empty());
    ASSERT_TRUE (gui->get_size (instance.plugin, &width, &height));
    EXPECT_GT (width, 1400u);
    EXPECT_GT (height, 900u);
    EXPECT_EQ (host.resizeRequests.back(), std::make_pair (width, height));

    ASSERT_TRUE (gui->hide (instance.plugin));
    drive (instance, 100);
    XGetWindowAttributes (display, children[0], &attributes);
    EXPECT_NE (attributes.map_state, IsViewable);
    ASSERT_TRUE (gui->show (instance.plugin));
    drive (instance, 100);

    gui->destroy (instance.plugin);
    drive (instance, 100);
    XSync (display, False);
    EXPECT_TRUE (childrenOfHostWindow().empty());
    EXPECT_FALSE (gui->show (instance.plugin));

    // A second editor can be made after the first has gone.
    ASSERT_TRUE (gui->create (instance.plugin, "x11", false));
    ASSERT_TRUE (gui->set_parent (instance.plugin, &window));
    drive (instance, 100);
    gui->destroy (instance.plugin);
}

INSTANTIATE_TEST_SUITE_P (Drivers, ClapGui, ::testing::Values (false, true), [] (const auto& info)
    { return std::string (info.param ? "HostDescriptors" : "HostTimer"); });

//==============================================================================
// Hosts that would end their own process through Xlib's default error handler, and a host that
// exits without deinit.

namespace
{

Display* hostDisplayForErrors = nullptr;
int hostErrors = 0;
int otherErrors = 0;

int countHostErrors (Display* d, XErrorEvent*)
{
    ++(d == hostDisplayForErrors ? hostErrors : otherErrors);
    return 0;
}

/** A window id on display that was a window a moment ago and is no longer. */
Window goneWindow (Display* display)
{
    const Window w = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow (display, w);
    XSync (display, False);
    return w;
}

/** An X server of the test's own, as fresh as a desktop without a window manager: no client
    has made any atom on it. DISPLAY names it while it lives. Its number is kept far from :0,
    where JUCE looks when DISPLAY is unset, and it ends with this process however that ends. */
class FreshXServer
{
public:
    FreshXServer()
    {
        for (int attempt = 0; attempt < 20 && ! running; ++attempt)
            start (300 + (getpid() + attempt * 37) % 600);
    }

    ~FreshXServer()
    {
        if (running)
            setenv ("DISPLAY", previousDisplay.c_str(), 1);
        if (pid != 0)
        {
            kill (pid, SIGTERM);
            waitpid (pid, nullptr, 0);
        }
    }

    bool running = false;

private:
    pid_t pid = 0;
    std::string previousDisplay;

    void start (int number)
    {
        int readyPipe[2];
        if (pipe (readyPipe) != 0)
            return;
        const std::string name = ":" + std::to_string (number), fd = std::to_string (readyPipe[1]);
        const char* const argv[] = { "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten", "tcp", nullptr };
        pid = fork();
        if (pid == 0)
        {
            prctl (PR_SET_PDEATHSIG, SIGTERM);
            close (readyPipe[0]);
            execvp (argv[0], const_cast<char* const*> (argv));
            _exit (127);
        }
        close (readyPipe[1]);

        // The server writes its number once it accepts clients; one that cannot start writes nothing.
        std::string answer;
        char c = 0;
        while (pid > 0 && read (readyPipe[0], &c, 1) == 1 && c != '\n')
            answer += c;
        close (readyPipe[0]);
        if (answer != std::to_string (number))
        {
            if (pid > 0)
            {
                kill (pid, SIGTERM);
                waitpid (pid, nullptr, 0);
            }
            pid = 0;
            return;
        }

        if (const char* old = getenv ("DISPLAY"))
            previousDisplay = old;
        setenv ("DISPLAY", name.c_str(), 1);
        running = true;
    }
};

class ClapGuiHostile : public GuiHost
{
protected:
    const clap_plugin_gui_t* gui = nullptr;

    /** Creates the editor of instance; true when it was made. */
    bool createEditor (const Instance& instance)
    {
        gui = instance.extension<clap_plugin_gui_t> (clapExtGui);
        return gui != nullptr && gui->create (instance.plugin, "x11", false);
    }

    /** Places the editor into the host's window and shows it; true when both were taken. */
    bool embedAndShow (const Instance& instance)
    {
        const auto window = windowOf (hostWindow);
        return gui->set_parent (instance.plugin, &window) && gui->show (instance.plugin);
    }
};

class ClapGuiWithoutWindowManager : public ClapGuiHostile
{
protected:
    FreshXServer server; // outlives TearDown's close of the host's display
};

} // namespace

TEST_F (ClapGuiHostile, AParentWindowThatIsNotThereIsRefused)
{
    openHost (true);
    Instance instance (*factory, host);
    ASSERT_TRUE (createEditor (instance));

    const auto bogus = windowOf (goneWindow (display));
    EXPECT_FALSE (gui->set_parent (instance.plugin, &bogus));

    // The editor is still whole: the host's real window takes it.
    ASSERT_TRUE (embedAndShow (instance));
    drive (instance, 300);
    EXPECT_EQ (childrenOfHostWindow().size(), 1u);
    gui->destroy (instance.plugin);
}

TEST_F (ClapGuiHostile, AHostWindowDestroyedBeforeTheEditorIsSurvived)
{
    openHost (true);
    hostDisplayForErrors = display;
    hostErrors = otherErrors = 0;
    const auto handlerBefore = XSetErrorHandler (countHostErrors);

    Instance instance (*factory, host);
    ASSERT_TRUE (createEditor (instance));
    ASSERT_TRUE (embedAndShow (instance));
    drive (instance, 300);

    // The host's own errors still reach the host's handler while the editor exists.
    XMapWindow (display, goneWindow (display));
    XSync (display, False);
    EXPECT_EQ (hostErrors, 1);

    // The editor's window goes with the host's; JUCE paints and destroys what is gone.
    XDestroyWindow (display, hostWindow);
    hostWindow = 0;
    XSync (display, False);
    drive (instance, 400);
    gui->destroy (instance.plugin);
    drive (instance, 100);

    EXPECT_EQ (otherErrors, 0) << "JUCE's errors are not the host's";
    EXPECT_EQ (XSetErrorHandler (handlerBefore), &countHostErrors) << "the host's handler is back after the last editor";
}

TEST_F (ClapGuiWithoutWindowManager, TheEditorEmbedsOnABareXServer)
{
    ASSERT_TRUE (server.running) << "Xvfb could not be started";
    openHost (false);
    Instance instance (*factory, host);
    ASSERT_TRUE (createEditor (instance));
    ASSERT_TRUE (embedAndShow (instance));
    drive (instance, 500);
    EXPECT_EQ (childrenOfHostWindow().size(), 1u);
    gui->destroy (instance.plugin);
}

TEST_F (ClapGuiHostile, AHostExitingWithoutDeinitExitsCleanly)
{
    // The host calls exit() with an instance alive, with or without its editor, neither
    // destroyed nor deinit: the module's own teardown must not crash the host's exit.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    for (const bool withEditor : { false, true })
        EXPECT_EXIT (
            {
                openHost (true);
                auto* instance = new Instance (*factory, host);
                if (withEditor && createEditor (*instance))
                    embedAndShow (*instance);
                drive (*instance, 300);
                std::exit (0);
            },
            ::testing::ExitedWithCode (0),
            "")
            << (withEditor ? "with its editor" : "without an editor");
}
