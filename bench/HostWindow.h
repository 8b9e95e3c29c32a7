#pragma once

#include <X11/Xlib.h>

namespace Brasmote
{

/** A host's top-level X window on a connection of its own, which an editor is embedded in. The
    editor benchmark and the hidden-editor tests hide it as a host does when the user closes its
    plug-in window but keeps the editor. */
class HostWindow
{
public:
    HostWindow (int width, int height) : display (XOpenDisplay (nullptr))
    {
        if (display == nullptr)
            return;
        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, (unsigned) width, (unsigned) height, 0, 0, 0);
        setMapped (true);
    }

    ~HostWindow()
    {
        if (display == nullptr)
            return;
        XDestroyWindow (display, window);
        XCloseDisplay (display);
    }

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    bool isValid() const { return display != nullptr; }
    void* handle() const { return (void*) window; }
    /** The host's own connection, for sending events as another client would. */
    Display* connection() const { return display; }

    void setSize (int w, int h)
    {
        XResizeWindow (display, window, (unsigned) w, (unsigned) h);
        XSync (display, False);
    }

    void setMapped (bool mapped)
    {
        if (mapped)
            XMapWindow (display, window);
        else
            XUnmapWindow (display, window);
        XSync (display, False);
    }

private:
    Display* display = nullptr;
    Window window = 0;
};

} // namespace Brasmote
