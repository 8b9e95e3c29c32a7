#pragma once

#include "ui/overlays/OverlayComponent.h"

namespace Brasmote
{

class BrasmoteAudioProcessor;

/** The loop export card below the EXPORT button. (Its controls come with the export work; this
    holds what the editor touches.) */
class ExportPopoverOverlay : public OverlayComponent
{
public:
    explicit ExportPopoverOverlay (BrasmoteAudioProcessor& p) : processor (&p) {}

    /** Re-reads the processor's export settings into the controls. */
    void syncExportControls() {}

    BrasmoteAudioProcessor* processor = nullptr;
    juce::Rectangle<int> anchorArea, cardArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportPopoverOverlay)
};

} // namespace Brasmote
