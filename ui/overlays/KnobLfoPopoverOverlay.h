#pragma once

#include "engine/model/EngineState.h"
#include "engine/model/RateDivision.h"
#include "ui/overlays/OverlayComponent.h"
#include "ui/theme/HardwareIconButton.h"
#include "ui/theme/XeltoKnob.h"

#include <array>
#include <memory>

namespace Brasmote
{

class BrasmoteAudioProcessor;

/** The card that edits one knob's LFO: on or off, shape, tempo-synced rate, polarity and a
    signed depth, with a preview of the shape and the LFO's live output. Every edit writes the
    whole record back at once; there is no cancel. It runs no timer: the live bar moves when the
    editor repaints the card. */
class KnobLfoPopoverOverlay : public OverlayComponent
{
public:
    /** One of the five shape buttons. */
    class ShapePill : public juce::Component
    {
    public:
        explicit ShapePill (int shapeToSelect);

        std::function<void()> onClick;
        int shape = 0;
        bool selected = false;
        bool hovered = false;

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapePill)
    };

    static constexpr int numShapes = 5;
    static constexpr int numRates = numRateDivisions;
    static constexpr int cardWidth = 304;
    static constexpr int cardHeight = 226;

    explicit KnobLfoPopoverOverlay (BrasmoteAudioProcessor& p);
    ~KnobLfoPopoverOverlay() override;

    /** Called after every change of the edited knob LFO. */
    std::function<void()> onChange;

    /** Re-reads the edited knob LFO into the controls. */
    void syncLfoControls();

    BrasmoteAudioProcessor* processor = nullptr;
    int knobIndex = 0;
    juce::String title;
    juce::Rectangle<int> anchorArea, cardArea, previewArea;

    Theme::HardwareIconButton powerButton { "LfoPopPower", Theme::HardwareIconButton::power };
    Theme::HardwareIconButton closeButton { "LfoPopClose", Theme::HardwareIconButton::close };
    std::array<std::unique_ptr<ShapePill>, numShapes> shapePills;
    juce::ComboBox rateBox;
    juce::TextButton bipolarButton { "BIPOLAR" };
    std::unique_ptr<Theme::XeltoKnob> depthKnob;
    juce::TextButton clearButton { "CLEAR LFO" };

    /** Where the card goes for an anchor in an overlay of the given size: below the knob, above
        it when it would run off the bottom, always 12 px inside the edges. */
    static juce::Rectangle<int> cardBoundsFor (juce::Rectangle<int> anchor, int width, int height);

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    juce::Rectangle<int> getCardBounds() const override { return cardArea; }

private:
    /** Reads the record, lets change edit it, writes it back whole. */
    template <typename Change>
    void editLfo (Change&& change);
    void editAndSync (const std::function<void (KnobLfo&)>& change);
    void clearLfo();
    float liveOutput() const;
    void paintCard (juce::Graphics&, juce::Rectangle<float> card);
    void paintPreview (juce::Graphics&, const KnobLfo& lfo);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobLfoPopoverOverlay)
};

} // namespace Brasmote
