/*
 * Checks the look-and-feel's colours, fonts, sizes and painting against fixed values. Two tests
 * compare colour tables, others ask the look-and-feel for fonts, menu sizes and label bounds, and
 * the rest call its drawing methods directly on an off-screen picture and read pixels back. The
 * drawing calls bypass normal repainting, so hover and pressed states are passed as arguments,
 * while size, toggle and enabled states are set on the component before the picture is taken.
 * Components that borrow a test's local look-and-feel give it back with setLookAndFeel (nullptr)
 * before the test ends.
 */
#include "../support/GuiTestFixture.h"
#include "../support/Snapshot.h"
#include "../support/TestEditor.h"

#include "ui/theme/BrasmoteLookAndFeel.h"
#include "ui/theme/Palette.h"
#include "ui/theme/ThemeFont.h"
#include "ui/theme/ThemedBody.h"

namespace
{

using namespace Brasmote::Theme;
// Adds nothing to GuiTest; it gives the tests below their own suite name while they keep the
// shared GUI set-up. The palette test is a plain TEST because it merely reads colour constants.
class LookAndFeelTest : public BrasmoteTests::GuiTest
{
};

// One palette entry: the constant under test beside its value as 0xAARRGGBB, with a name to print
// when they differ.
struct ColourCase
{
    const char* name;
    juce::Colour actual;
    juce::uint32 expected;
};

// The values are written out as literals, so changing a palette constant fails here until the
// table is changed with it.
TEST (ThemePalette, ConstantsHaveTheirValues)
{
    const ColourCase cases[] {
        { "accent", accent, 0xffe2b55a },
        { "accentBlue", accentBlue, 0xff76a6f5 },
        { "accentBlueDeep", accentBlueDeep, 0xff4d82e0 },
        { "accentIce", accentIce, 0xffd8e2f0 },
        { "statusGreen", statusGreen, 0xff6fbfa6 },
        { "statusAmber", statusAmber, 0xffdcc08e },
        { "statusRed", statusRed, 0xffd9646a },
        { "heart", heart, 0xffe54854 },
        { "record", record, 0xffe54854 },
        { "midiMapped", midiMapped, 0xff4deeea },
        { "midiLearn", midiLearn, 0xff8b74ff },
        { "textPrimary", textPrimary, 0xfff3f3f6 },
        { "textSecondary", textSecondary, 0xffd2d3da },
        { "textMuted", textMuted, 0xff8a8c95 },
        { "textDisabled", textDisabled, 0xff52545d },
        { "outlineStrong", outlineStrong, 0xff383940 },
        { "outline", outline, 0xff292a30 },
        { "bgHover", bgHover, 0xff28282e },
        { "bgCardHigh", bgCardHigh, 0xff222227 },
        { "bgWidget", bgWidget, 0xff1e1e22 },
        { "bgWindow", bgWindow, 0xff1b1b1e },
        { "bgCardLow", bgCardLow, 0xff19191d },
        { "bgPanel", bgPanel, 0xff141417 },
        { "bgDeep", bgDeep, 0xff101013 },
        { "bgInset", bgInset, 0xff0a0a0d },
    };

    // The loop uses EXPECT, not ASSERT, so one run reports all the constants that differ.
    for (const auto& c : cases)
        EXPECT_EQ (c.actual.getARGB(), c.expected) << c.name;
}

// Covers two separate stores: the colour ids that components look up, and the LookAndFeel_V4
// colour scheme. Setting a colour id does not change the scheme, so an edit to one can leave the
// other behind.
TEST_F (LookAndFeelTest, LookAndFeelColourIdsResolveToTheTable)
{
    BrasmoteLookAndFeel lnf;

    // Literals again rather than palette names: the test then notices a changed palette value as
    // well as an id mapped to the wrong constant. The popup menu background is fully transparent
    // here because the menu's card is painted by drawPopupMenuBackground.
    const std::pair<int, juce::uint32> table[] {
        { juce::ResizableWindow::backgroundColourId, 0xff1b1b1e },
        { juce::DocumentWindow::textColourId, 0xfff3f3f6 },
        { juce::PopupMenu::backgroundColourId, 0x00000000 },
        { juce::PopupMenu::textColourId, 0xffd2d3da },
        { juce::PopupMenu::headerTextColourId, 0xff8a8c95 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xff28282e },
        { juce::PopupMenu::highlightedTextColourId, 0xfff3f3f6 },
        { juce::AlertWindow::backgroundColourId, 0xff1e1e22 },
        { juce::AlertWindow::textColourId, 0xffd2d3da },
        { juce::AlertWindow::outlineColourId, 0xff383940 },
        { juce::ListBox::backgroundColourId, 0xff0a0a0d },
        { juce::ListBox::outlineColourId, 0xff292a30 },
        { juce::TextEditor::backgroundColourId, 0xff0a0a0d },
        { juce::TextEditor::outlineColourId, 0xff292a30 },
        { juce::TextEditor::textColourId, 0xfff3f3f6 },
        { juce::Label::textColourId, 0xfff3f3f6 },
        { juce::ToggleButton::textColourId, 0xfff3f3f6 },
        { juce::ToggleButton::tickColourId, 0xff76a6f5 },
        { juce::ToggleButton::tickDisabledColourId, 0xff52545d },
        { juce::ComboBox::backgroundColourId, 0xff151519 },
        { juce::ComboBox::outlineColourId, 0xff292a30 },
        { juce::ComboBox::textColourId, 0xfff3f3f6 },
        { juce::ComboBox::arrowColourId, 0xff8a8c95 },
        { juce::TextButton::buttonColourId, 0xff212227 },
        { juce::TextButton::buttonOnColourId, 0xff4d82e0 },
        { juce::TextButton::textColourOffId, 0xffd2d3da },
        { juce::TextButton::textColourOnId, 0xffffffff },
    };

    // The id is printed in hexadecimal, the form in which JUCE's headers define these ids, so a
    // failing one can be searched for there.
    for (const auto& [id, argb] : table)
        EXPECT_EQ (lnf.findColour (id).getARGB(), argb) << "colour id 0x" << juce::String::toHexString (id);

    using UI = juce::LookAndFeel_V4::ColourScheme::UIColour;
    auto& scheme = lnf.getCurrentColourScheme();
    const std::pair<UI, juce::uint32> schemeTable[] {
        { UI::windowBackground, 0xff1b1b1e },
        { UI::widgetBackground, 0xff1e1e22 },
        { UI::menuBackground, 0xff1e1e22 },
        { UI::outline, 0xff292a30 },
        { UI::defaultText, 0xfff3f3f6 },
        { UI::defaultFill, 0xff222227 },
        { UI::highlightedText, 0xfff3f3f6 },
        { UI::highlightedFill, 0xff4d82e0 },
        { UI::menuText, 0xffd2d3da },
    };

    for (const auto& [which, argb] : schemeTable)
        EXPECT_EQ (scheme.getUIColour (which).getARGB(), argb) << "scheme colour " << (int) which;

    // A component picks the table up through its look-and-feel.
    juce::Label label;
    // Colours set on the look-and-feel are found through the component as long as neither it nor
    // the look-and-feel lookup overrides them; the label sets none of its own.
    label.setLookAndFeel (&lnf);
    EXPECT_EQ (label.findColour (juce::Label::textColourId).getARGB(), 0xfff3f3f6u);
    // Detaches the label while lnf is still alive, since a component must not keep referring to a
    // look-and-feel that has gone.
    label.setLookAndFeel (nullptr);
}

// Heights are compared with EXPECT_FLOAT_EQ, which allows for the last bits of values such as
// 11.6f that have no exact float form.
TEST_F (LookAndFeelTest, ThemeFontsHaveTheirHeightStyleAndKerning)
{
    const auto bold = themeFont (10.0f, true);
    EXPECT_FLOAT_EQ (bold.getHeight(), 10.0f);
    EXPECT_TRUE (bold.isBold());
    EXPECT_EQ (bold.getTypefaceStyle(), "Bold");

    const auto regular = themeFont (11.6f, false);
    EXPECT_FLOAT_EQ (regular.getHeight(), 11.6f);
    EXPECT_FALSE (regular.isBold());
    EXPECT_EQ (regular.getTypefaceStyle(), "Regular");
    EXPECT_EQ (regular.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());

    // Bold glyphs are wider, and extra kerning widens a text further.
    EXPECT_GT (themeFont (12.0f, true).getStringWidthFloat ("BRAS MOTE"), themeFont (12.0f, false).getStringWidthFloat ("BRAS MOTE"));
    // The kerning factor is a share of the font height added per character: 0.1 * 12 = 1.2 px, or
    // about 10.8 px over the nine characters of the text.
    EXPECT_GT (themeFont (12.0f, true).withExtraKerningFactor (0.1f).getStringWidthFloat ("BRAS MOTE"),
        themeFont (12.0f, true).getStringWidthFloat ("BRAS MOTE"));

    BrasmoteLookAndFeel lnf;
    juce::ComboBox box;
    EXPECT_FLOAT_EQ (lnf.getPopupMenuFont().getHeight(), 11.6f);
    EXPECT_FALSE (lnf.getPopupMenuFont().isBold());
    EXPECT_FLOAT_EQ (lnf.getComboBoxFont (box).getHeight(), 10.5f);
    EXPECT_TRUE (lnf.getComboBoxFont (box).isBold());
}

// Pins the rules for menu entries. A separator is 60 x 9 whatever the standard height. A text
// entry is at least 176 wide, and its height is 26 when the standard height is 0, otherwise the
// standard height but no less than 25.
TEST_F (LookAndFeelTest, PopupMenuItemSizesAndBorder)
{
    BrasmoteLookAndFeel lnf;

    // One call of getIdealPopupMenuItemSize with its expected results. A negative width stands for
    // a value that depends on the installed font and so has to be measured at run time.
    struct Case
    {
        juce::String text;
        bool separator;
        int standardHeight;
        int width, height; // width < 0: text width + 64
    };

    const juce::String longText ("A menu entry whose text is far wider than the narrowest menu");
    const Case cases[] {
        { {}, true, 0, 60, 9 },
        { {}, true, 40, 60, 9 },
        { "Undo", false, 0, 176, 26 }, // no standard height given
        { "Undo", false, 1, 176, 25 }, // at least 25
        { "Undo", false, 20, 176, 25 },
        { "Undo", false, 30, 176, 30 },
        { longText, false, 0, -1, 26 },
    };

    for (const auto& c : cases)
    {
        // Start values that no case expects, so an output the method leaves unwritten fails the
        // comparison.
        int w = -100, h = -100;
        lnf.getIdealPopupMenuItemSize (c.text, c.separator, c.standardHeight, w, h);
        // Measured with the same menu font the look-and-feel reports, which keeps the long entry's
        // expectation valid on platforms with other default fonts.
        const int expectedWidth = c.width >= 0 ? c.width : lnf.getPopupMenuFont().getStringWidth (c.text) + 64;
        EXPECT_EQ (w, expectedWidth) << c.text << " / " << c.standardHeight;
        EXPECT_EQ (h, c.height) << c.text << " / " << c.standardHeight;
    }

    // Proves that the long text really goes past the 176 px minimum; with a shorter text the last
    // case would no longer test the measured width.
    EXPECT_GT (lnf.getPopupMenuFont().getStringWidth (longText) + 64, 176);
    EXPECT_EQ (lnf.getPopupMenuBorderSize(), 12);
    EXPECT_EQ (lnf.getPopupMenuBorderSizeWithOptions (juce::PopupMenu::Options()), 12);

    juce::Component window;
    // A new component is not opaque, so it is made opaque first; otherwise the check below would
    // pass even if preparePopupMenuWindow did nothing.
    window.setOpaque (true);
    lnf.preparePopupMenuWindow (window);
    EXPECT_FALSE (window.isOpaque());
}

TEST_F (LookAndFeelTest, PopupMenuBackgroundCardOnlyWhenThereIsRoom)
{
    BrasmoteLookAndFeel lnf;

    // Paints a menu background of w x h and returns the pixel at the card's centre. The card is
    // inset by 7 px left and right, and by 5 px at the top and 8 px at the bottom, hence w - 14
    // and h - 13. For 24 x 23 the card is 10 x 10 and its centre is (12, 10).
    auto cardCentre = [&lnf] (int w, int h)
    {
        const auto image = BrasmoteTests::renderPainter (w, h, [&] (juce::Graphics& g)
            { lnf.drawPopupMenuBackground (g, w, h); });
        return image.getPixelAt (7 + (w - 14) / 2, 5 + (h - 13) / 2);
    };

    // The first two sizes each miss one limit by a single pixel while the other side has plenty of
    // room, so both limits are tested on their own. The third meets both exactly.
    EXPECT_EQ (cardCentre (23, 80).getAlpha(), 0) << "narrower than 24: no card";
    EXPECT_EQ (cardCentre (80, 22).getAlpha(), 0) << "lower than 23: no card";
    EXPECT_EQ (cardCentre (24, 23).getAlpha(), 255);

    // The card is the gradient from 0xff212227 at its top to 0xff17171b at its bottom.
    const auto image = BrasmoteTests::renderPainter (200, 213, [&] (juce::Graphics& g)
        { lnf.drawPopupMenuBackground (g, 200, 213); });
    // With a height of 213 the card is 200 px high, from y = 5 to 205, so y = 105 is halfway down
    // and the expected colour is the even mix of both ends. The tolerance of 3 leaves room for
    // rounding.
    EXPECT_LE (BrasmoteTests::channelDistance (image.getPixelAt (100, 105), juce::Colour (0xff212227).interpolatedWith (juce::Colour (0xff17171b), 0.5f)), 3);
    // The card starts at (7, 5), so this pixel is one step inside its corner and would be opaque
    // if the corner were square.
    EXPECT_LT (image.getPixelAt (8, 6).getAlpha(), 255) << "the card's corners are rounded";
}

TEST_F (LookAndFeelTest, ComboBoxTextBoundsAndPopupParent)
{
    BrasmoteLookAndFeel lnf;

    juce::ComboBox box;
    juce::Label label;
    box.setSize (150, 28);
    lnf.positionComboBoxText (box, label);
    // The text area loses 22 px of the box's width and 2 px of its height: 150 - 22 = 128 and 28 -
    // 2 = 26.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (8, 1, 128, 26));
    EXPECT_TRUE (label.getFont().isBold());
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 10.5f);
    EXPECT_FLOAT_EQ (label.getFont().getExtraKerningFactor(), 0.02f);

    box.setSize (20, 1);
    lnf.positionComboBoxText (box, label);
    // The same sums would give a width of 20 - 22 = -2 and a height of 1 - 2 = -1; they are held
    // at 10 and 0.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (8, 1, 10, 0)) << "never narrower than 10 nor negative";

    // Outside a plug-in editor the default parent (none) stays; inside, the menu opens in the editor.
    EXPECT_EQ (lnf.getOptionsForComboBoxPopupMenu (box, label).getParentComponent(), nullptr);

    BrasmoteTests::EditorHost host;
    // A panel sits between the editor and the box, so the editor is found only if the search
    // climbs beyond the direct parent.
    juce::Component panel;
    host.editor.addAndMakeVisible (panel);
    panel.addAndMakeVisible (box);
    const auto options = lnf.getOptionsForComboBoxPopupMenu (box, label);
    EXPECT_EQ (options.getParentComponent(), &host.editor);
    EXPECT_EQ (options.getTargetComponent(), &box);
    // box was declared before host and panel and therefore outlives both, so the nesting is undone
    // from the inside out before they are destroyed.
    panel.removeChildComponent (&box);
    host.editor.removeChildComponent (&panel);
}

// The body's centre-left, away from any text: the colour the body is filled with.
juce::Colour bodyPixel (const juce::Image& image) { return image.getPixelAt (10, image.getHeight() / 2); }

// Paints just the button's background, without its text. Red is passed as the background colour
// argument because it resembles none of the expected bodies: if it reached the body, the blue and
// grey checks would fail.
juce::Image renderButton (BrasmoteLookAndFeel& lnf, juce::Button& button, bool highlighted = false)
{
    // The button gets the same size as the picture, so its body spans it and bodyPixel reads (10,
    // 14).
    button.setSize (100, 28);
    return BrasmoteTests::renderPainter (100, 28, [&] (juce::Graphics& g)
        { lnf.drawButtonBackground (g, button, juce::Colours::red, highlighted, false); });
}

// Follows the on-colour through its sources: the look-and-feel's own entry, a transparent
// override, and a colour set on the parent.
TEST_F (LookAndFeelTest, OnStateBodyTakesTheButtonsOnColourNotTheGoldAccent)
{
    BrasmoteLookAndFeel lnf;
    juce::TextButton on ("ON");
    on.setLookAndFeel (&lnf);
    on.setToggleState (true, juce::dontSendNotification);

    const auto blue = bodyPixel (renderButton (lnf, on));
    // The on-colour 0xff4d82e0 has blue 224 and red 77, a lead of 147, so a margin of 40 still
    // holds when gradient and highlight shift the pixel. The gold accent, with red 226 and blue
    // 90, would fail clearly.
    EXPECT_GT ((int) blue.getBlue(), (int) blue.getRed() + 40) << blue.toDisplayString (true);

    // A transparent on-colour falls back to the same blue.
    juce::TextButton clear ("ON");
    clear.setLookAndFeel (&lnf);
    clear.setToggleState (true, juce::dontSendNotification);
    clear.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    EXPECT_LE (BrasmoteTests::channelDistance (bodyPixel (renderButton (lnf, clear)), blue), 1);

    // A gold on-colour (lock buttons) is what turns a body gold, inherited from a parent too.
    juce::Component parent;
    parent.setColour (juce::TextButton::buttonOnColourId, accent);
    // Component::findColour moves on to the parent only if the component's own look-and-feel does
    // not specify the colour. Giving lnf to this button would make its blue entry win and hide the
    // parent's gold.
    juce::TextButton lock ("LOCK"); // no look-and-feel of its own, as in the editor
    parent.addChildComponent (lock);
    lock.setToggleState (true, juce::dontSendNotification);
    const auto gold = bodyPixel (renderButton (lnf, lock));
    EXPECT_GT ((int) gold.getRed(), (int) gold.getBlue() + 40) << gold.toDisplayString (true);
    parent.removeChildComponent (&lock);

    // Off, the body is the neutral dark grey; hover lightens it.
    juce::TextButton off ("OFF");
    off.setLookAndFeel (&lnf);
    const auto offPixel = bodyPixel (renderButton (lnf, off));
    const auto hoverPixel = bodyPixel (renderButton (lnf, off, true));
    // A neutral grey has nearly equal channels: 0xff212227, for example, has red 33 and blue 39, a
    // difference of 6.
    EXPECT_LE (std::abs ((int) offPixel.getRed() - (int) offPixel.getBlue()), 8);
    EXPECT_GT (hoverPixel.getBrightness(), offPixel.getBrightness());

    // lock is left out because it was never given lnf.
    for (auto* b : { &on, &clear, &off })
        b->setLookAndFeel (nullptr);
}

TEST_F (LookAndFeelTest, DisabledBodiesAndKnobsDrawAtReducedAlpha)
{
    // Reads the alpha at the centre of a body drawn on a transparent picture, so the result is
    // what the body's own layers add up to.
    auto bodyAlpha = [] (bool enabled)
    {
        return BrasmoteTests::renderPainter (60, 24, [enabled] (juce::Graphics& g)
            { drawThemedBody (g, { 2.0f, 2.0f, 56.0f, 20.0f }, true, false, accentBlueDeep, 6.0f, enabled); })
            .getPixelAt (30, 12)
            .getAlpha();
    };

    // The fill over the dark rim, each at 0.42 of its alpha: 1 - (1 - 0.42 * 0xd8/255) (1 - 0.42).
    EXPECT_EQ (bodyAlpha (true), 255);
    // Worked through: 0.42 * 216 / 255 is about 0.356, and 1 - 0.644 * 0.58 is about 0.626, which
    // gives an alpha near 160. The two layers are faded one by one, so the sum is higher than 0.42
    // * 255.
    EXPECT_NEAR (bodyAlpha (false), 255.0 * (1.0 - (1.0 - 0.42 * 0xd8 / 255.0) * (1.0 - 0.42)), 3);

    BrasmoteLookAndFeel lnf;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setSize (80, 80);

    // Sets the enabled state on the slider itself, because drawRotarySlider has no argument for it
    // and has to ask the component.
    auto knobCentreAlpha = [&] (bool enabled)
    {
        slider.setEnabled (enabled);
        return BrasmoteTests::renderPainter (80, 80, [&] (juce::Graphics& g)
            { lnf.drawRotarySlider (g, 0, 0, 80, 80, 0.5f, 0.0f, 1.0f, slider); })
            .getPixelAt (40, 44)
            .getAlpha();
    };

    EXPECT_EQ (knobCentreAlpha (true), 255);
    // Here the factor applies once to the finished knob, giving about 107. If its overlapping
    // layers were faded separately, the alpha would build up as it does for the body above.
    EXPECT_NEAR (knobCentreAlpha (false), 0.42 * 255, 3);
}

TEST_F (LookAndFeelTest, ButtonTextColourFollowsTheState)
{
    BrasmoteLookAndFeel lnf;
    // A row of wide capitals gives the search below many strokes, and so pixels that the text
    // covers fully.
    juce::TextButton button ("MMMMMMMM");
    button.setLookAndFeel (&lnf);
    button.setSize (100, 28);

    // The brightest pixel of the text is the text colour.
    auto brightest = [&] (bool highlighted, bool down)
    {
        const auto image = BrasmoteTests::renderPainter (100, 28, [&] (juce::Graphics& g)
            {
            // Black behind the text makes half-covered edge pixels darker than the text colour, so
            // the brightest pixel is one the text covers completely.
            g.fillAll (juce::Colours::black);
            lnf.drawButtonText (g, button, highlighted, down); });
        // If no text is drawn the result stays black, which is too far from the four expected
        // colours to pass.
        juce::Colour best = juce::Colours::black;
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 100; ++x)
                if (image.getPixelAt (x, y).getPerceivedBrightness() > best.getPerceivedBrightness())
                    best = image.getPixelAt (x, y);
        return best;
    };

    // Pressed gives white, hovered the primary text colour, and neither a slightly brightened
    // muted colour.
    EXPECT_LE (BrasmoteTests::channelDistance (brightest (false, true), juce::Colours::white), 3);
    EXPECT_LE (BrasmoteTests::channelDistance (brightest (true, false), textPrimary), 3);
    EXPECT_LE (BrasmoteTests::channelDistance (brightest (false, false), textMuted.brighter (0.18f)), 3);
    // The enabled state is read from the button, so it is changed there while hover and pressed
    // stay false.
    button.setEnabled (false);
    EXPECT_LE (BrasmoteTests::channelDistance (brightest (false, false), textDisabled), 3);
    button.setLookAndFeel (nullptr);
}

} // namespace
