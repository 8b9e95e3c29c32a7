#pragma once

#include "processor/BrasmoteAudioProcessor.h"
#include "ui/overlays/OverlayComponent.h"

namespace Brasmote
{

/** The preset library card. (The list, search and save row come with the browser work; until then
    stepping walks the factory table so the header's arrows already work.) */
class PresetBrowserOverlay : public OverlayComponent
{
public:
    explicit PresetBrowserOverlay (BrasmoteAudioProcessor& p) : processor (&p) {}

    /** Called after a preset was loaded here; the editor selects the first voice and re-reads all. */
    std::function<void()> onPresetChanged;

    /** Loads the preset delta rows away from the current one, wrapping at the ends when asked. */
    void stepPreset (int delta, bool wrap)
    {
        const int count = (int) processor->getFactoryPresets().size();
        if (count == 0)
            return;

        int next = processor->getFactoryPresetIndex() + delta;
        if (wrap)
            next = ((next % count) + count) % count;
        else if (! juce::isPositiveAndBelow (next, count))
            return;

        processor->loadFactoryPreset (next, true);
        if (onPresetChanged)
            onPresetChanged();
    }

    BrasmoteAudioProcessor* processor = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowserOverlay)
};

} // namespace Brasmote
