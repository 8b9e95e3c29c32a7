#pragma once

#include "ui/common/DeliverableSettings.h"
#include "ui/overlays/OverlayComponent.h"
#include "ui/theme/HardwareIconButton.h"

#include <array>
#include <memory>

namespace Brasmote
{

/** The about and keyboard-shortcuts card over the editor. It changes nothing of the instrument;
    its two link buttons open the maker's pages. */
class AboutModalOverlay : public OverlayComponent
{
public:
    enum Page
    {
        aboutPage = 0,
        shortcutsPage = 1,
    };

    struct Shortcut
    {
        const char* key;
        const char* description;
    };
    static const std::array<Shortcut, 11>& shortcuts();

    explicit AboutModalOverlay (const DeliverableSettings& settings = DeliverableSettings::get());

    /** Switches to a page with its buttons and texts, then opens in front with the focus. */
    void showPage (int newPage);

    /** The card of a page in an overlay of the given size. */
    static juce::Rectangle<int> cardFor (int page, int width, int height);

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

    int page = aboutPage;
    juce::Rectangle<int> cardArea;
    std::unique_ptr<Theme::HardwareIconButton> closeButton;
    juce::TextButton websiteButton, helpButton { "HELP & GUIDE" }, doneButton { "CLOSE" };

protected:
    juce::Rectangle<int> getCardBounds() const override { return cardArea; }

private:
    void paintCard (juce::Graphics& g) const;
    void paintAboutPage (juce::Graphics& g, juce::Rectangle<float> card) const;
    void paintShortcutsPage (juce::Graphics& g, juce::Rectangle<float> card) const;

    const DeliverableSettings& settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutModalOverlay)
};

} // namespace Brasmote
