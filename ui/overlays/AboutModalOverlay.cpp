/*
 * Shows a modal card with two pages, about and shortcuts, chosen by the page field. showPage sets
 * the page and the button texts before it opens the overlay; resized turns the page into cardArea
 * and places the buttons, and painting works from that same cardArea. Texts and panels are painted
 * directly, while the buttons are child components. The offsets in resized and in the paint
 * methods are measured from the card's edges, so a change to one usually needs a matching change
 * to the other.
 */
#include "AboutModalOverlay.h"

#include "ui/common/PlatformActions.h"
#include "ui/theme/DrawingHelpers.h"
#include "ui/theme/Shadows.h"
#include "ui/theme/ThemeFont.h"

namespace Brasmote
{

namespace
{
    constexpr int aboutWidth = 480, aboutHeight = 410;
    constexpr int shortcutsWidth = 550, shortcutsHeight = 482;

    const juce::Colour veil { 0xbe08080c };
    const juce::Colour accentBlue { 0xff4d82e0 };
    const juce::Colour lightBlue { 0xff76a6f5 };
    const juce::Colour bodyText { 0xffd2d3da };
    const juce::Colour muted { 0xff8a8c95 };
    const juce::Colour bright { 0xfff3f3f6 };
    const juce::Colour dividerColour { 0xff292a30 };

    void drawEmblem (juce::Graphics& g, juce::Point<float> centre)
    {
        // Four rings around the centre, with radius 3.91 and stroke 1.33, each moved out by 4.38.
        // Neighbouring centres lie about 6.2 apart, less than the 7.8 diameter, so neighbouring
        // rings cross.
        const float radius = 17.0f * 0.23f;
        const float stroke = juce::jmax (radius * 0.34f, 1.25f);
        const float offset = radius * 1.12f;
        g.setColour (muted);
        for (const auto d : { juce::Point<float> (-offset, 0.0f), { offset, 0.0f }, { 0.0f, -offset }, { 0.0f, offset } })
            g.drawEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre + d), stroke);
    }
} // namespace

const std::array<AboutModalOverlay::Shortcut, 11>& AboutModalOverlay::shortcuts()
{
    // The size 11 is fixed here and in the header: one entry more does not compile until both
    // change, while one fewer leaves a null row that paintShortcutsPage() still visits. At 31 px a
    // row the last badge ends 398 px down the card and the buttons start at 430, which leaves room
    // for one more row.
    static const std::array<Shortcut, 11> table { {
        { "SPACE", "Play / Stop transport" },
        { "A - ; KEYS", "Play voices 1-10 live (Shift: Accent | Option: Ghost)" },
        { "CMD + Z / Y", "Undo / Redo mutations and randomizations (Cmd+Shift+Z)" },
        { "CMD + S", "Save User Preset in place (Cmd+Shift+S: Save As New)" },
        { "SMART HEART", "Clicking Heart on a mutated preset snapshots & favorites it" },
        { "KNOB LFO", "Hover any knob & click top-left wave icon (or right-click)" },
        { "RIGHT-CLICK", "Lock any knob from randomization or start MIDI Learn" },
        { "MIDI MAP", "Click any control or pad to learn CC / Note, Delete to unmap" },
        { "DRAG NODE", "Audition sound & morph Material (X) / Tension (Y) live" },
        { "CLICK STEP", "Cycle velocity (Off / Ghost / Normal / Accent) | R-Click: Ratchet" },
        { "DRAG EDGE", "Resize polyrhythmic step loop length per lane" },
    } };
    return table;
}

// Holds the settings by reference, so they must outlive the overlay. The website caption is read
// once here, the two addresses at the click.
AboutModalOverlay::AboutModalOverlay (const DeliverableSettings& deliverable)
    : settings (deliverable)
{
    closeButton = std::make_unique<Theme::HardwareIconButton> ("CloseModal", Theme::HardwareIconButton::close);
    closeButton->iconColour = accentBlue;
    websiteButton.setButtonText (settings.websiteDomain.toUpperCase());
    doneButton.setToggleState (true, juce::dontSendNotification);

    for (juce::Button* b : std::initializer_list<juce::Button*> { closeButton.get(), &websiteButton, &helpButton, &doneButton })
    {
        // Keeps the focus on the overlay: a focused JUCE button takes Return as a click on itself,
        // and keyPressed() would not see it.
        b->setWantsKeyboardFocus (false);
        addAndMakeVisible (*b);
    }

    closeButton->onClick = [this]
    { close(); };
    doneButton.onClick = [this]
    { close(); };
    websiteButton.onClick = [this]
    { PlatformActions::get().openWebAddress (settings.homePageAddress); };
    helpButton.onClick = [this]
    { PlatformActions::get().openWebAddress (settings.helpPageAddress); };
}

void AboutModalOverlay::showPage (int newPage)
{
    // Any value other than shortcutsPage falls back to the about page, so the rest of the class
    // has just two cases to handle.
    page = newPage == shortcutsPage ? shortcutsPage : aboutPage;
    websiteButton.setVisible (page == aboutPage);
    helpButton.setVisible (true);
    doneButton.setButtonText (page == shortcutsPage ? "GOT IT" : "CLOSE");
    open();
}

juce::Rectangle<int> AboutModalOverlay::cardFor (int page, int width, int height)
{
    const int w = page == shortcutsPage ? shortcutsWidth : aboutWidth;
    const int h = page == shortcutsPage ? shortcutsHeight : aboutHeight;
    // Centred: in a 1000 x 700 overlay the about card starts at 260, 145. An overlay smaller than
    // the card gives a negative origin, which cuts the card about evenly on both sides.
    return { (width - w) / 2, (height - h) / 2, w, h };
}

void AboutModalOverlay::resized()
{
    cardArea = cardFor (page, getWidth(), getHeight());
    closeButton->setBounds (cardArea.getRight() - 36, cardArea.getY() + 14, 24, 24);

    // The website button is hidden on this page, so it gets no new bounds.
    if (page == shortcutsPage)
    {
        const int y = cardArea.getBottom() - 52;
        helpButton.setBounds (cardArea.getX() + 24, y, 130, 32);
        doneButton.setBounds (cardArea.getRight() - 24 - 108, y, 108, 32);
        return;
    }

    const int y = cardArea.getY() + 332;
    // Gives 137 px a button; at 26, 171 and 316 that leaves 8 px gaps and a 27 px right margin.
    // The three offsets do not follow aboutWidth and have to be worked out again if it changes.
    const int width = (aboutWidth - 68) / 3;
    websiteButton.setBounds (cardArea.getX() + 26, y, width, 30);
    helpButton.setBounds (cardArea.getX() + 171, y, width, 30);
    doneButton.setBounds (cardArea.getX() + 316, y, width, 30);
}

bool AboutModalOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey || key == juce::KeyPress::returnKey)
    {
        close();
        return true;
    }
    // False lets JUCE offer the key to the parent components.
    return false;
}

//==============================================================================
void AboutModalOverlay::paint (juce::Graphics& g)
{
    g.fillAll (veil);
    paintCard (g);
    const auto card = cardArea.toFloat();
    if (page != aboutPage)
        paintShortcutsPage (g, card);
    else
        paintAboutPage (g, card);
}

void AboutModalOverlay::paintCard (juce::Graphics& g) const
{
    const auto card = cardArea.toFloat();
    juce::Path shape;
    shape.addRoundedRectangle (card, 16.0f);
    Theme::drawDropShadow (g, shape, { { juce::Colour (0xe8000000), 22, { 0, 12 } }, { juce::Colour (0x90000000), 4, { 0, 2 } } });

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff23242a), 0.0f, card.getY(), juce::Colour (0xff15161a), 0.0f, card.getBottom(), false));
    g.fillPath (shape);

    {
        // The clip holds the square noise fill inside the rounded corners and ends with this
        // scope, before the two rims are drawn.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (shape);
        g.setTiledImageFill (Theme::noiseTexture(), 0, 0, 0.2025f);
        g.fillRect (card.reduced (1.0f));
    }

    g.setColour (juce::Colour (0xec09090c));
    g.drawRoundedRectangle (card.reduced (0.5f), 16.0f, 1.1f);
    g.setColour (juce::Colour (0x28ffffff));
    g.drawRoundedRectangle (card.reduced (1.5f), 15.0f, 0.9f);
}

void AboutModalOverlay::paintAboutPage (juce::Graphics& g, juce::Rectangle<float> card) const
{
    const float x = card.getX(), y = card.getY(), w = card.getWidth();
    const float cx = x + w / 2.0f;

    // A radial glow: the distance between the two points is its radius, 185 - 74 = 111 px, where
    // it has faded out completely.
    g.setGradientFill (juce::ColourGradient (accentBlue.withAlpha (0.14f), cx, y + 74.0f, juce::Colours::transparentBlack, cx, y + 185.0f, true));
    g.fillEllipse (cx - 150.0f, y - 10.0f, 300.0f, 180.0f);

    Theme::drawLogo (g, cx - 66.75862f, y + 68.0f, 40.0f);

    const juce::Rectangle<float> versionPill (cx - 126.0f, y + 106.0f, 252.0f, 22.0f);
    g.setColour (accentBlue.withAlpha (0.16f));
    g.fillRoundedRectangle (versionPill, 11.0f);
    g.setColour (lightBlue.withAlpha (0.38f));
    g.drawRoundedRectangle (versionPill, 11.0f, 0.85f);
    g.setColour (lightBlue);
    g.setFont (Theme::themeFont (9.5f, true).withExtraKerningFactor (0.06f));
    // The macro must be a quoted string, since the compiler joins it with its neighbours; the pill
    // therefore shows the version this binary was built with.
    g.drawText ("VERSION " JucePlugin_VersionString "   |   ZERO-SAMPLE ENGINE", versionPill, juce::Justification::centred, false);

    g.setColour (bodyText.withAlpha (0.92f));
    g.setFont (Theme::themeFont (12.2f));
    g.drawFittedText ("100% procedural frequency, foley, and experimental percussion\ninstrument built to spark unconventional rhythmic worlds.",
        juce::Rectangle<float> (x + 34.0f, y + 144.0f, w - 68.0f, 42.0f).toNearestInt(),
        juce::Justification::centred,
        3);

    // These figures are fixed text, not read from the engine.
    static const std::array<std::pair<const char*, const char*>, 3> tiles { { { "38", "PROCEDURAL MODELS" }, { "A / B / C / D", "POLYRHYTHM BANKS" }, { "4-SLOT", "MODULAR FX RACK" } } };
    // 72 is two 26 px margins and two 10 px gaps. On the 480 px card a tile is 136 px wide, so the
    // tiles start at 26, 172 and 318 and the last ends at 454.
    const float tileWidth = (w - 72.0f) / 3.0f;
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        const float tx = x + 26.0f + (float) i * (tileWidth + 10.0f);
        Theme::drawInsetPanel (g, { tx, y + 204.0f, tileWidth, 62.0f }, 9.0f, false, juce::Colours::transparentBlack);
        g.setColour (bright);
        g.setFont (Theme::themeFont (15.0f, true));
        g.drawText (tiles[i].first, juce::Rectangle<float> (tx, y + 215.0f, tileWidth, 20.0f), juce::Justification::centred, false);
        g.setColour (muted);
        g.setFont (Theme::themeFont (8.4f, true).withExtraKerningFactor (0.05f));
        g.drawText (tiles[i].second, juce::Rectangle<float> (tx, y + 242.0f, tileWidth, 14.0f), juce::Justification::centred, false);
    }

    g.setColour (dividerColour.withAlpha (0.8f));
    g.drawHorizontalLine ((int) (card.getBottom() - 36.0f), x + 26.0f, x + w - 26.0f);

    // Sits on the footer text's centre line, 18 px above the card's bottom edge.
    drawEmblem (g, { cx - 129.5f, card.getBottom() - 18.0f });
    g.setColour (muted);
    g.setFont (Theme::themeFont (9.5f, true).withExtraKerningFactor (0.08f));
    // The box runs to the card's inner margin: 270 px would clip the last word in this font.
    const juce::Rectangle<float> footer (cx - 116.0f, card.getBottom() - 26.0f, x + w - 26.0f - (cx - 116.0f), 16.0f);
    g.drawFittedText ("XELTO AUDIO   |   CREATIVE TOOLS FOR MUSICAL WORLDS", footer.toNearestInt(), juce::Justification::centredLeft, 1, 0.9f);
}

void AboutModalOverlay::paintShortcutsPage (juce::Graphics& g, juce::Rectangle<float> card) const
{
    const float x = card.getX(), y = card.getY(), w = card.getWidth();
    Theme::drawLogo (g, x + 24.0f, y + 30.0f, 20.0f);

    g.setColour (muted);
    g.setFont (Theme::themeFont (11.5f, true).withExtraKerningFactor (0.06f));
    g.drawText ("KEYBOARD & WORKFLOW SHORTCUTS", juce::Rectangle<float> (x + 104.0f, y + 20.0f, 280.0f, 20.0f), juce::Justification::centredLeft, false);

    g.setColour (dividerColour.withAlpha (0.8f));
    g.drawHorizontalLine ((int) (y + 52.0f), x + 20.0f, x + w - 20.0f);

    const auto& rows = shortcuts();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const float ry = y + 66.0f + 31.0f * (float) i;
        // 22 px badges on a 31 px pitch leave 9 px between rows. The description starts 14 px
        // after the badge and stops 22 px short of the card's right edge.
        const juce::Rectangle<float> badge (x + 24.0f, ry, 108.0f, 22.0f);
        Theme::drawInsetPanel (g, badge, 5.5f, false, juce::Colours::transparentBlack);
        g.setColour (lightBlue);
        g.setFont (Theme::themeFont (9.0f, true));
        g.drawText (rows[i].key, badge, juce::Justification::centred, false);
        g.setColour (bodyText);
        g.setFont (Theme::themeFont (11.5f));
        g.drawText (rows[i].description, juce::Rectangle<float> (x + 146.0f, ry, w - 168.0f, 22.0f), juce::Justification::centredLeft, false);
    }
}

} // namespace Brasmote
