/*
 * Carries out the host's GUI calls on one JUCE editor, which exists from a successful create until
 * destroy. The X error trap is acquired once for each created editor and released once when it is
 * destroyed. Size changes travel both ways: setSize applies the host's size, and the component
 * listener passes the editor's own changes on as requests. settingSize tells the two apart, so a
 * host's resize is not sent back to it.
 */
#include "EditorEmbedding.h"

#include "XErrorTrap.h"

#include <cstring>

namespace Brasmote::Clap
{

namespace
{
    // Far beyond any screen: keeps a host's size arithmetic inside int.
    constexpr uint32_t largestSide = 16384;
} // namespace

EditorEmbedding::EditorEmbedding (juce::AudioProcessor& p, const clap_host_t* h) : processor (p), host (h)
{
    // hostGui stays null when the host has no GUI extension; resize requests are then dropped.
    if (host != nullptr && host->get_extension != nullptr)
        hostGui = static_cast<const clap_host_gui_t*> (host->get_extension (host, clapExtGui));
}

EditorEmbedding::~EditorEmbedding()
{
    destroy();
}

bool EditorEmbedding::isApiSupported (const char* api, bool isFloating) noexcept
{
    return ! isFloating && api != nullptr && std::strcmp (api, clapWindowApiX11) == 0;
}

bool EditorEmbedding::create (const char* api, bool isFloating)
{
    // A second create before destroy is refused, which keeps acquire and release paired.
    if (editor != nullptr || ! isApiSupported (api, isFloating) || ! processor.hasEditor())
        return false;

    editor.reset (processor.createEditorIfNeeded());
    if (editor == nullptr)
        return false;

    // From here the host's window may vanish under ours: its X errors must not end the host.
    XErrorTrap::acquire();
    editor->setVisible (false);
    editor->addComponentListener (this);
    return true;
}

void EditorEmbedding::destroy()
{
    // The destructor calls this again after a host's own destroy; returning here keeps the trap
    // from being released twice.
    if (editor == nullptr)
        return;

    // The listener goes first, so nothing in the teardown becomes a resize request.
    editor->removeComponentListener (this);
    if (editor->isOnDesktop())
        editor->removeFromDesktop();
    editor.reset();
    embedded = false;
    XErrorTrap::release();
}

bool EditorEmbedding::getSize (uint32_t* width, uint32_t* height) const
{
    if (editor == nullptr || width == nullptr || height == nullptr)
        return false;

    *width = (uint32_t) editor->getWidth();
    *height = (uint32_t) editor->getHeight();
    return true;
}

bool EditorEmbedding::canResize() const
{
    return editor != nullptr && editor->isResizable();
}

bool EditorEmbedding::getResizeHints (clap_gui_resize_hints_t* hints) const
{
    if (! canResize() || hints == nullptr)
        return false;

    *hints = {};
    hints->can_resize_horizontally = true;
    hints->can_resize_vertically = true;
    hints->preserve_aspect_ratio = false;
    return true;
}

juce::Point<int> EditorEmbedding::limitedSize (uint32_t width, uint32_t height) const
{
    // Limited while still unsigned: 4294967295 becomes 16384, where a plain cast would give -1.
    int w = (int) juce::jmin (width, largestSide);
    int h = (int) juce::jmin (height, largestSide);
    if (auto* limits = editor->getConstrainer())
    {
        // The inner jmax keeps the upper bound from falling below the lower: a minimum of 400 with
        // a maximum of 300 gives 400.
        w = juce::jlimit (limits->getMinimumWidth(), juce::jmax (limits->getMinimumWidth(), limits->getMaximumWidth()), w);
        h = juce::jlimit (limits->getMinimumHeight(), juce::jmax (limits->getMinimumHeight(), limits->getMaximumHeight()), h);
    }
    return { w, h };
}

bool EditorEmbedding::adjustSize (uint32_t* width, uint32_t* height) const
{
    if (! canResize() || width == nullptr || height == nullptr)
        return false;

    const auto size = limitedSize (*width, *height);
    *width = (uint32_t) size.x;
    *height = (uint32_t) size.y;
    return true;
}

bool EditorEmbedding::setSize (uint32_t width, uint32_t height)
{
    if (editor == nullptr)
        return false;

    // An editor of fixed size accepts only the size it already has.
    if (! canResize())
        return (int) width == editor->getWidth() && (int) height == editor->getHeight();

    const auto size = limitedSize (width, height);
    const juce::ScopedValueSetter<bool> fromHost (settingSize, true);
    editor->setSize (size.x, size.y);
    // The limited size is applied even when the answer is false: with a maximum width of 1000, a
    // request for 1200 sets 1000 and returns false.
    return (uint32_t) size.x == width && (uint32_t) size.y == height;
}

bool EditorEmbedding::setParent (const clap_window_t* window)
{
    if (editor == nullptr || embedded || window == nullptr || window->api == nullptr
        || std::strcmp (window->api, clapWindowApiX11) != 0 || ! XErrorTrap::windowExists (window->x11))
        return false;

    // Embedded as JUCE's VST3 client does on Linux: a desktop window whose parent is the host's.
    editor->addToDesktop (0, reinterpret_cast<void*> (window->x11));
    // Stays false if the window was not made, so setParent can be tried again.
    embedded = editor->isOnDesktop();
    return embedded;
}

bool EditorEmbedding::show()
{
    if (editor == nullptr)
        return false;
    editor->setVisible (true);
    return true;
}

bool EditorEmbedding::hide()
{
    if (editor == nullptr)
        return false;
    editor->setVisible (false);
    return true;
}

void EditorEmbedding::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // Plain moves and sizes set by the host end here.
    if (! wasResized || settingSize || &component != editor.get() || hostGui == nullptr || hostGui->request_resize == nullptr)
        return;

    hostGui->request_resize (host, (uint32_t) component.getWidth(), (uint32_t) component.getHeight());
}

} // namespace Brasmote::Clap
