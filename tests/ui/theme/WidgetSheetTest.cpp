/*
 * Renders a sheet of themed widgets offscreen and checks the colours of chosen pixels. The probe
 * points come from WidgetSheet itself, so the test holds no coordinates of its own. The image is
 * saved before the first check and can be looked at when one fails.
 */
#include "../support/WidgetSheet.h"
#include "../support/GuiTestFixture.h"
#include "../support/Snapshot.h"

#include "ui/theme/Palette.h"

namespace
{

class WidgetSheetTest : public BrasmoteTests::GuiTest
{
};
using BrasmoteTests::WidgetSheet;

TEST_F (WidgetSheetTest, WidgetSheetRendersOffscreenWithTheThemeColours)
{
    WidgetSheet sheet;
    const auto image = BrasmoteTests::renderComponent (sheet);
    BrasmoteTests::savePng (image, "widget-sheet-offscreen");

    EXPECT_TRUE (BrasmoteTests::pixelsMatch (image, { { "window background", WidgetSheet::backgroundPoint(), Brasmote::Theme::bgWindow } }, "widget-sheet-offscreen-failed"));

    const auto on = image.getPixelAt (WidgetSheet::onBodyPoint().x, WidgetSheet::onBodyPoint().y);
    // Compares channels instead of an exact colour: with red at 60, blue must be at least 101.
    EXPECT_GT ((int) on.getBlue(), (int) on.getRed() + 40) << "on body is blue: " << on.toDisplayString (true);

    const auto off = image.getPixelAt (WidgetSheet::offBodyPoint().x, WidgetSheet::offBodyPoint().y);
    EXPECT_LE (std::abs ((int) off.getBlue() - (int) off.getRed()), 8) << "off body is grey: " << off.toDisplayString (true);

    const auto lit = image.getPixelAt (WidgetSheet::litMajorTickPoint().x, WidgetSheet::litMajorTickPoint().y);
    const auto unlit = image.getPixelAt (WidgetSheet::unlitMajorTickPoint().x, WidgetSheet::unlitMajorTickPoint().y);
    EXPECT_GT (lit.getPerceivedBrightness(), 0.5f) << lit.toDisplayString (true);
    EXPECT_LT (unlit.getPerceivedBrightness(), 0.4f) << unlit.toDisplayString (true);
    // An unlit tick is bounded on both sides: clearly darker than a lit one, yet not close to
    // black.
    EXPECT_GT (unlit.getPerceivedBrightness(), 0.2f) << unlit.toDisplayString (true);
}

} // namespace
