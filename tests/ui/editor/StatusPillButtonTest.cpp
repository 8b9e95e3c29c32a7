/*
 * Checks that a pill button's label stays inside its padding, first by measuring text and then by
 * comparing pixels. The first test calls the static fitText with labels of growing length and
 * checks its order of retreat: full size, then a smaller font, then an ellipsis at the smallest
 * font. The second renders a real pill without text as a reference, then with two long labels, and
 * compares the padding columns.
 */
#include "../support/GuiTestFixture.h"
#include "../support/Snapshot.h"

#include "ui/editor/StatusPillButton.h"
#include "ui/theme/BrasmoteLookAndFeel.h"

namespace
{

using Brasmote::StatusPillButton;

constexpr int pillWidth = 132, pillHeight = 24;

TEST (StatusPillFit, EveryLabelFitsInsideThePaddingAndKeepsItsEnds)
{
    // Plain TEST has no fixture to start JUCE, and the font measuring below needs its GUI side
    // alive until the end of the test.
    const juce::ScopedJuceInitialiser_GUI gui;
    const auto font = Brasmote::Theme::BrasmoteLookAndFeel::buttonFont();
    const float room = (float) (pillWidth - 2 * StatusPillButton::textPadding);

    struct Case
    {
        const char* text;
        bool keepsFullSize, keepsWholeText;
    };
    // The two flags give three outcomes: both true means untouched, false and true means only the
    // font shrank, both false means shrunk to the minimum and then elided.
    const Case cases[] = {
        { "UPDATING 42%", true, true },
        { "UPDATE v1.2.0", true, true },
        { "UPDATE v1.2.0 (Build 60)", false, true },
        { "UPDATE v10.20.300 (Build 123456)", false, false },
        { "UPDATE v1.2.0-beta.20270103+linux-x86-64 (Build 2147483647)", false, false },
        { "", true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const juce::String text (c.text);
        const auto line = StatusPillButton::fitText (text, pillWidth);

        EXPECT_LE (line.font.getStringWidthFloat (line.text), room);
        EXPECT_GE (line.font.getHeight(), StatusPillButton::minimumFontHeight);
        // Exact float comparison is intended: the height equals the button font's only if fitText
        // left it alone.
        EXPECT_EQ (line.font.getHeight() == font.getHeight(), c.keepsFullSize);
        EXPECT_EQ (line.text == text, c.keepsWholeText);
        if (! c.keepsWholeText)
        {
            EXPECT_EQ (line.font.getHeight(), StatusPillButton::minimumFontHeight) << "elided only at the smallest size";
            // Both elided labels share this start, v1.2.0 as well as v10.20.300, and both end in a
            // bracket, so the cut must fall in the middle.
            EXPECT_TRUE (line.text.startsWith ("UPDATE v1")) << line.text;
            EXPECT_TRUE (line.text.endsWith (")")) << line.text;
            EXPECT_TRUE (line.text.containsChar ((juce::juce_wchar) 0x2026)) << line.text;
        }
    }

    // A width of exactly two paddings leaves 0 px for text.
    EXPECT_TRUE (StatusPillButton::fitText ("UPDATE v1.2.0 (Build 60)", 2 * StatusPillButton::textPadding).text.isEmpty())
        << "no room draws nothing rather than overflowing";
}

class StatusPillTest : public BrasmoteTests::GuiTest
{
};

TEST_F (StatusPillTest, TextLeavesThePaddingAsTheEmptyPillDrawsIt)
{
    StatusPillButton pill;
    pill.setSize (pillWidth, pillHeight);
    pill.setToggleState (true, juce::dontSendNotification);
    // Taken after the size and toggle state are set, so that later renders differ from it by the
    // label alone.
    const auto empty = BrasmoteTests::renderComponent (pill, 2.0f);

    for (const char* label : { "UPDATE v1.2.0 (Build 60)", "UPDATE v1.2.0-beta.20270103+linux-x86-64 (Build 2147483647)" })
    {
        pill.setButtonText (label);
        const auto shown = BrasmoteTests::renderComponent (pill, 2.0f);
        // The label length keeps the two pictures apart: 24 and 59 characters.
        const auto file = BrasmoteTests::savePng (shown, "status-pill-" + juce::String (juce::String (label).length()));
        RecordProperty ("screenshot", file.getFullPathName().toStdString());

        // The padding columns on both sides, over the whole height, look as with no text at all.
        std::vector<juce::Point<int>> padding;
        // The render scale is 2, so a padding of textPadding units covers twice as many pixel
        // columns; x counts inwards from both edges at once.
        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < 2 * StatusPillButton::textPadding; ++x)
            {
                padding.push_back ({ x, y });
                padding.push_back ({ shown.getWidth() - 1 - x, y });
            }
        EXPECT_TRUE (BrasmoteTests::imagesMatchAt (shown, empty, padding, "status-pill-padding-failed"));

        // Without this count a pill that drew no text would pass the padding check. It looks along
        // the middle row for pixels that differ clearly from the empty pill.
        int lit = 0; // and the text is drawn
        for (int x = 0; x < shown.getWidth(); ++x)
            lit += BrasmoteTests::channelDistance (shown.getPixelAt (x, shown.getHeight() / 2), empty.getPixelAt (x, shown.getHeight() / 2)) > 40 ? 1 : 0;
        EXPECT_GT (lit, 10);
    }
}

} // namespace
