/*
 * Lays out themed widgets in fixed states on one sheet, so that a single rendering shows them all
 * and pixels can be checked at known places. The constructor does the whole layout with absolute
 * coordinates: real widgets become child components, while hover and open-menu looks are drawn by
 * PainterComponents that call the drawing code directly. The sheet owns the look-and-feel its
 * children inherit, so the destructor has to detach it. buildSampleMenu stands apart from the
 * sheet and returns a real menu for inspection.
 */
#include "WidgetSheet.h"

#include "ui/theme/DrawingHelpers.h"
#include "ui/theme/Glyphs.h"
#include "ui/theme/Palette.h"

namespace BrasmoteTests
{

using namespace Brasmote::Theme;

WidgetSheet::WidgetSheet()
{
    setLookAndFeel (&lookAndFeel);
    setOpaque (true);

    // Buttons: off, on, highlighted, disabled, on with a transparent on-colour; a combo box.
    offButton.setBounds (16, 16, 96, 28);
    // The top row steps by 108 px (96 wide plus a 12 px gap). onBodyPoint, x 132, lies 8 px inside
    // this button and offBodyPoint 8 px inside the first, so moving either button means moving its
    // point in the header.
    onButton.setBounds (124, 16, 96, 28);
    onButton.setToggleState (true, juce::dontSendNotification);
    disabledButton.setBounds (340, 16, 96, 28);
    disabledButton.setEnabled (false);
    clearOnColourButton.setBounds (448, 16, 96, 28);
    clearOnColourButton.setToggleState (true, juce::dontSendNotification);
    clearOnColourButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);

    for (auto* b : { &offButton, &onButton, &disabledButton, &clearOnColourButton })
        addAndMakeVisible (*b);

    // This button is never added to the sheet, so it has no parent to inherit the look-and-feel
    // from and needs it set directly. Its size matches the slot at x 232 that the painter below
    // fills.
    hoverModel.setLookAndFeel (&lookAndFeel);
    hoverModel.setSize (96, 28);
    addPainter ({ 232, 16, 96, 28 }, [this] (juce::Graphics& g, juce::Rectangle<float>)
        {
        lookAndFeel.drawButtonBackground (g, hoverModel, {}, true, false);
        lookAndFeel.drawButtonText (g, hoverModel, true, false); });

    combo.addItem ("Signal", 1);
    combo.addItem ("Foley", 2);
    combo.setSelectedId (1, juce::dontSendNotification);
    combo.setBounds (556, 16, 150, 28);
    addAndMakeVisible (combo);

    // Icon buttons: every icon, an unknown one (body only), a lock on in gold, a power on.
    for (int icon = 0; icon <= 6; ++icon)
    {
        // Icons step by 36 px, so icon 6 sits at x 232 and slots 7 to 9 follow at 268, 304 and
        // 340. In iconButtons the indices 0 to 6 are these icons, 7 is the lock and 8 the power
        // button; the close button in slot 9 is only painted and is not in the list.
        auto b = std::make_unique<HardwareIconButton> ("icon" + juce::String (icon), icon);
        b->setBounds (16 + icon * 36, 60, 28, 28);
        addAndMakeVisible (*b);
        iconButtons.push_back (std::move (b));
    }

    {
        auto lock = std::make_unique<HardwareIconButton> ("lock", HardwareIconButton::padlock);
        lock->setClickingTogglesState (true);
        lock->setToggleState (true, juce::dontSendNotification);
        lock->iconColour = accent;
        lock->setBounds (16 + 7 * 36, 60, 28, 28);
        addAndMakeVisible (*lock);
        iconButtons.push_back (std::move (lock));

        auto power = std::make_unique<HardwareIconButton> ("power", HardwareIconButton::power);
        power->setToggleState (true, juce::dontSendNotification);
        power->setBounds (16 + 8 * 36, 60, 28, 28);
        addAndMakeVisible (*power);
        iconButtons.push_back (std::move (power));

        // Shared ownership because std::function needs a copyable callable, which a captured
        // unique_ptr would prevent. The painter's lambda keeps the button alive, and since
        // painters is declared after lookAndFeel, the button is gone before the look-and-feel it
        // points to.
        auto closeModel = std::make_shared<HardwareIconButton> ("close", HardwareIconButton::close);
        closeModel->setLookAndFeel (&lookAndFeel);
        closeModel->setSize (28, 28);
        addPainter ({ 16 + 9 * 36, 60, 28, 28 }, [closeModel] (juce::Graphics& g, juce::Rectangle<float>)
            { closeModel->paintButton (g, true, false); });
    }

    // Knobs of 40, 56, 80 and 150 px; locked, LFO-modulated and disabled ones; the 150 px one at 0.
    addKnob (40, { 16, 104 }, 0.25);
    addKnob (56, { 72, 104 }, 0.5);
    addKnob (80, { 144, 104 }, 0.65);
    // The component is 150 + 16 = 166 px wide, so its centre is at x 240 + 83 = 323, the x of
    // litMajorTickPoint. The next knob's centre is 412 + 83 = 495, the x of unlitMajorTickPoint.
    // Moving or resizing either knob, or changing its value, affects those pixel checks.
    addKnob (150, { 240, 104 }, 0.8);
    addKnob (150, { 412, 104 }, 0.0);
    addKnob (56, { 590, 104 }, 0.4).setLocked (true);
    addKnob (56, { 670, 104 }, 0.6).slider.setEnabled (false);
    {
        auto& lfo = addKnob (80, { 590, 200 }, 0.3);
        lfo.onLfoRequest = [] (XeltoKnob&) {};
        lfo.setLfoState (true, 1, 0.25f);
    }

    // Glyphs.
    addPainter ({ 16, 300, 400, 24 }, [] (juce::Graphics& g, juce::Rectangle<float> r)
        {
        // Cells are 24 px wide and start every 30 px from the painter's own left edge. The last
        // LFO shape uses cell 10, which spans x 300 to 324 and so fits in the 400 px strip.
        auto cell = [&r] (int i) { return juce::Rectangle<float> (r.getX() + (float) i * 30.0f, r.getY(), 24.0f, 24.0f); };
        drawDiceGlyph (g, cell (0), textPrimary);
        drawGearGlyph (g, cell (1), textPrimary);
        drawHeartGlyph (g, cell (2), heart, true);
        drawHeartGlyph (g, cell (3), textMuted, false);
        drawLockGlyph (g, cell (4), accent, true);
        drawLockGlyph (g, cell (5), textMuted, false);
        for (int shape = 0; shape < 5; ++shape)
            drawLfoShapeGlyph (g, cell (6 + shape).reduced (2.0f, 6.0f), shape, accentBlue, 1.25f); });

    // Cards and wells, the logo and its fallback.
    addPainter ({ 0, 330, 640, 200 }, [] (juce::Graphics& g, juce::Rectangle<float>)
        {
        // Coordinates are local to the painter, so y 14 here is y 344 on the sheet. The painter
        // ends at y 530, which leaves backgroundPoint at y 540 uncovered.
        drawPanelCard (g, { 16.0f, 14.0f, 180.0f, 90.0f }, 10.0f, true, false, {});
        drawPanelCard (g, { 212.0f, 14.0f, 180.0f, 90.0f }, 10.0f, false, false, {});
        drawPanelCard (g, { 408.0f, 14.0f, 180.0f, 90.0f }, 10.0f, true, true, accent);
        drawInsetPanel (g, { 16.0f, 122.0f, 120.0f, 40.0f }, 6.0f, false, {});
        drawInsetPanel (g, { 152.0f, 122.0f, 120.0f, 40.0f }, 6.0f, true, accentBlue);
        drawInsetPanel (g, { 288.0f, 122.0f, 26.0f, 30.0f }, 6.0f, false, {});
        drawLogo (g, 340.0f, 142.0f, 40.0f);
        drawLogo (g, 340.0f, 182.0f, 40.0f, juce::Image()); });

    // A menu as it looks open, with its highlighted row (the mouse's doing) painted directly.
    addPainter ({ 760, 96, 230, 250 }, [this] (juce::Graphics& g, juce::Rectangle<float> r)
        {
        const int w = (int) r.getWidth(), h = (int) r.getHeight();
        lookAndFeel.drawPopupMenuBackground (g, w, h);
        int y = 12;
        // Each call returns the next row and moves y down, so the calls must stay in display
        // order. The header takes y 12 to 34, the separator 112 to 121, and the last row ends at
        // 173, inside the 250 px height.
        auto row = [&y, w] (int rowHeight) { auto a = juce::Rectangle<int> (12, y, w - 24, rowHeight); y += rowHeight; return a; };
        lookAndFeel.drawPopupMenuSectionHeader (g, row (22), "Pattern");
        // The five flags are separator, active, highlighted, ticked and has sub-menu, in that
        // order.
        lookAndFeel.drawPopupMenuItem (g, row (26), false, true, false, true, false, "Chain banks", {}, nullptr, nullptr);
        lookAndFeel.drawPopupMenuItem (g, row (26), false, true, true, false, false, "Copy lane", "Cmd+C", nullptr, nullptr);
        lookAndFeel.drawPopupMenuItem (g, row (26), false, false, false, false, false, "Paste lane", "Cmd+V", nullptr, nullptr);
        lookAndFeel.drawPopupMenuItem (g, row (9), true, true, false, false, false, {}, {}, nullptr, nullptr);
        lookAndFeel.drawPopupMenuItem (g, row (26), false, true, false, false, true, "Fill", {}, nullptr, nullptr);
        lookAndFeel.drawPopupMenuItem (g, row (26), false, true, false, false, false, "Clear", {}, nullptr, nullptr); });

    // There is no resized() handler, so the children keep the bounds given above whatever size the
    // sheet gets.
    setSize (width, height);
}

WidgetSheet::~WidgetSheet()
{
    hoverModel.setLookAndFeel (nullptr);
    // Members are destroyed before the Component base, so the sheet would otherwise still refer to
    // lookAndFeel when that member dies, which JUCE asserts against in debug builds.
    setLookAndFeel (nullptr);
}

void WidgetSheet::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
}

// Item ids differ across both levels (1 to 4 on top, 21 and 22 inside Fill), so an id identifies
// one choice. Fill itself has no id and reads as 0.
juce::PopupMenu WidgetSheet::buildSampleMenu()
{
    juce::PopupMenu fill;
    fill.addItem (21, "Every step");
    fill.addItem (22, "Every other step");

    juce::PopupMenu menu;
    menu.addSectionHeader ("Pattern");
    menu.addItem (1, "Chain banks", true, true);
    menu.addItem (2, "Paste lane", false, false);

    // Built as an Item because the addItem overload used above takes no shortcut text.
    // describeMenu shows it as "3 Undo [Cmd+Z]".
    juce::PopupMenu::Item undo ("Undo");
    undo.setID (3);
    undo.shortcutKeyDescription = "Cmd+Z";
    menu.addItem (undo);

    menu.addSeparator();
    menu.addSubMenu ("Fill", fill);
    menu.addItem (4, "Clear");
    return menu;
}

// The callback draws in the new component's own coordinates, with its origin at the top left of
// bounds, and is clipped to them.
PainterComponent& WidgetSheet::addPainter (juce::Rectangle<int> bounds, std::function<void (juce::Graphics&, juce::Rectangle<float>)> p)
{
    auto c = std::make_unique<PainterComponent> (std::move (p));
    c->setBounds (bounds);
    addAndMakeVisible (*c);
    painters.push_back (std::move (c));
    // c is empty after the move, so the reference comes from the list. It stays valid as the list
    // grows, because the vector moves the pointers and not the components.
    return *painters.back();
}

// The position is the top left of the whole component, not of the dial. The component is larger
// than side: 56 gives 72 by 82 px. The returned reference lets the caller add a state such as
// locked or disabled.
XeltoKnob& WidgetSheet::addKnob (int side, juce::Point<int> at, double value)
{
    auto knob = std::make_unique<XeltoKnob> ("K" + juce::String (side), 0.0, 1.0, 0.5);
    knob->slider.setValue (value, juce::dontSendNotification);
    knob->setBounds (at.x, at.y, side + 16, side + 26);
    addAndMakeVisible (*knob);
    knobs.push_back (std::move (knob));
    return *knobs.back();
}

} // namespace BrasmoteTests
