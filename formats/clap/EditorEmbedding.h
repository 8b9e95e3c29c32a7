#pragma once

#include "ClapAbi.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace Brasmote::Clap
{

/** The processor's editor embedded into a host's X11 window: created at create, placed into the
    host's window at set_parent, sized within the editor's own limits, and its own resizes sent
    to the host as resize requests. Main thread only. */
class EditorEmbedding : private juce::ComponentListener
{
public:
    EditorEmbedding (juce::AudioProcessor& processor, const clap_host_t* host);
    ~EditorEmbedding() override;

    static bool isApiSupported (const char* api, bool isFloating) noexcept;

    bool create (const char* api, bool isFloating);
    void destroy();
    bool isCreated() const noexcept { return editor != nullptr; }

    bool getSize (uint32_t* width, uint32_t* height) const;
    bool canResize() const;
    bool getResizeHints (clap_gui_resize_hints_t* hints) const;
    bool adjustSize (uint32_t* width, uint32_t* height) const;
    bool setSize (uint32_t width, uint32_t height);
    bool setParent (const clap_window_t* window);
    bool show();
    bool hide();

private:
    juce::AudioProcessor& processor;
    const clap_host_t* host;
    const clap_host_gui_t* hostGui = nullptr;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    bool embedded = false;
    bool settingSize = false;

    /** The closest size within the editor's limits. */
    juce::Point<int> limitedSize (uint32_t width, uint32_t height) const;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
};

} // namespace Brasmote::Clap
