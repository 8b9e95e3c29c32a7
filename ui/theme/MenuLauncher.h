#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Brasmote
{

/** How a panel shows a popup menu: asynchronously, the result handed to the callback later
    (0 when dismissed). Tests swap in a launcher that keeps the menu and its callback. */
using MenuLauncher = std::function<void (const juce::PopupMenu&, const juce::PopupMenu::Options&, std::function<void (int)>)>;

/** The real launcher: juce::PopupMenu::showMenuAsync. */
inline MenuLauncher asyncMenuLauncher()
{
    return [] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, std::function<void (int)> callback)
    {
        juce::PopupMenu shown (menu);
        shown.showMenuAsync (options, std::move (callback));
    };
}

/** The options with the nearest enclosing plug-in editor as the menu's parent, when there is one. */
inline juce::PopupMenu::Options insideEditor (juce::PopupMenu::Options options, juce::Component& from)
{
    if (auto* editor = from.findParentComponentOfClass<juce::AudioProcessorEditor>())
        return options.withParentComponent (editor);
    return options;
}

} // namespace Brasmote
