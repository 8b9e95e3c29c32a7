#pragma once

#include "ui/overlays/OverlayComponent.h"

namespace Brasmote
{

/** The about and keyboard-shortcuts card. (Its pages come with the about work; this holds what
    the editor and the settings menu touch.) */
class AboutModalOverlay : public OverlayComponent
{
public:
    AboutModalOverlay() = default;

    int page = 0;
    juce::TextButton websiteButton, helpButton { "HELP & GUIDE" }, doneButton { "CLOSE" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutModalOverlay)
};

} // namespace Brasmote
