// Needs a real X display (run under xvfb-run -a): the clicks go through the window's peer, so
// JUCE counts them into double clicks as it does for a user.

#include "../support/EditorFixture.h"

#include "ui/panels/StepMatrixGeometry.h"

#include "ScreenReader.h"

namespace
{
using namespace BrasmoteTests;

class LengthFieldWindowTest : public EditorTest
{
protected:
    void click (juce::Point<int> at, juce::int64 when)
    {
        auto* peer = ed().getPeer();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, when);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), {}, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, when + 30);
    }

    /** The centre of lane 1's length field, in editor coordinates. */
    juce::Point<int> lengthField()
    {
        auto& grid = ed().stepMatrix.grid;
        const auto row = Brasmote::StepMatrixGeometry::row (1, grid.rowHeight());
        return ed().getLocalPoint (&grid, juce::Point<float> (280.0f, row.controlTop + row.controlHeight / 2.0f)).roundToInt();
    }

    bool menuOpensWithin (int milliseconds)
    {
        return pumpUntil ([]
            { return juce::PopupMenu::dismissAllActiveMenus(); },
            milliseconds);
    }

    ScreenReader screen;
};

TEST_F (LengthFieldWindowTest, ADoubleClickResetsTheLengthAndASingleClickOpensTheMenu)
{
    if (! screen.showAtOrigin (ed()))
        GTEST_SKIP() << "needs a 24-bit X display: run under xvfb-run -a";

    const auto field = lengthField();
    const auto now = juce::Time::currentTimeMillis();
    proc().setLaneLength (0, 1, 5);
    click (field, now);
    click (field, now + 120);
    EXPECT_EQ (proc().getLane (0, 1).length, 16);
    EXPECT_FALSE (menuOpensWithin (juce::MouseEvent::getDoubleClickTimeout() + 300)) << "the double click opened the menu";

    // Well after the double click, a single click opens the menu.
    click (field, juce::Time::currentTimeMillis() + 2000);
    EXPECT_TRUE (menuOpensWithin (2000));
    EXPECT_EQ (proc().getLane (0, 1).length, 16);
}

} // namespace
