#pragma once

#include "update/UpdateService.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brasmote
{

/** The software-update card over the editor. (Its states and buttons come with the update overlay
    work; this holds what the editor touches.) */
class BrasmoteUpdateOverlay : public juce::Component
{
public:
    BrasmoteUpdateOverlay (xelto::UpdateService& updateService, bool runsStandalone) : service (&updateService), isStandalone (runsStandalone)
    {
        setWantsKeyboardFocus (true);
        setInterceptsMouseClicks (true, true);
    }

    void openAndCheck() {}
    void openForInstall() {}
    void close() { setVisible (false); }

    xelto::UpdateService* service = nullptr;
    bool isStandalone = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrasmoteUpdateOverlay)
};

} // namespace Brasmote
