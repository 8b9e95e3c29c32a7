#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace BrasmoteTests
{

/** One entry of a popup menu as a flat record, so menus built by functions can be checked
    without showing them. */
struct FlatMenuItem
{
    int id = 0;
    juce::String text;
    juce::String shortcut;
    bool isSeparator = false;
    bool isSectionHeader = false;
    bool isTicked = false;
    bool isEnabled = true;
    bool hasSubMenu = false;
    int depth = 0; // 0 for the top level, 1 inside a sub-menu, ...
};

inline void flattenMenuInto (const juce::PopupMenu& menu, int depth, std::vector<FlatMenuItem>& out)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
    {
        const auto& item = it.getItem();
        FlatMenuItem flat;
        flat.id = item.itemID;
        flat.text = item.text;
        flat.shortcut = item.shortcutKeyDescription;
        flat.isSeparator = item.isSeparator;
        flat.isSectionHeader = item.isSectionHeader;
        flat.isTicked = item.isTicked;
        flat.isEnabled = item.isEnabled;
        flat.hasSubMenu = item.subMenu != nullptr;
        flat.depth = depth;
        out.push_back (flat);

        if (item.subMenu != nullptr)
            flattenMenuInto (*item.subMenu, depth + 1, out);
    }
}

inline std::vector<FlatMenuItem> flattenMenu (const juce::PopupMenu& menu)
{
    std::vector<FlatMenuItem> out;
    flattenMenuInto (menu, 0, out);
    return out;
}

/** The menu as one line per entry ("[header] NAME", "---", "4 Edit Knob LFO... (ticked)"), for
    comparing a whole menu in one assertion with a readable failure. */
inline juce::StringArray describeMenu (const juce::PopupMenu& menu)
{
    juce::StringArray lines;

    for (const auto& item : flattenMenu (menu))
    {
        juce::String line = juce::String::repeatedString ("  ", item.depth);

        if (item.isSeparator)
            line << "---";
        else if (item.isSectionHeader)
            line << "[header] " << item.text;
        else
        {
            line << item.id << " " << item.text;
            if (item.shortcut.isNotEmpty())
                line << " [" << item.shortcut << "]";
            if (item.isTicked)
                line << " (ticked)";
            if (! item.isEnabled)
                line << " (disabled)";
            if (item.hasSubMenu)
                line << " >";
        }

        lines.add (line);
    }

    return lines;
}

} // namespace BrasmoteTests
