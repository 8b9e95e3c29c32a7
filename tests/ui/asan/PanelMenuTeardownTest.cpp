// Built with AddressSanitizer together with the panels' code, and run under xvfb-run -a.
// A host dismisses open menus as it closes the editor, and the dismissal's result arrives
// later: each panel menu is opened for real, all menus are dismissed, the editor is deleted and
// the message loop pumped. A result handler that touched its deleted panel or overlay fails here.

#include "../support/GuiTestFixture.h"
#include "../support/InputBuilders.h"
#include "../window/ScreenReader.h"

#include "processor/BrasmoteAudioProcessor.h"
#include "ui/editor/BrasmoteAudioProcessorEditor.h"
#include "ui/panels/ChamberFieldComponent.h"
#include "ui/panels/ChamberFieldGeometry.h"
#include "ui/panels/StepMatrixComponent.h"

#include <cstdlib>
#include <functional>
#include <memory>

// Leaks and vector annotations of the uninstrumented framework are not what this program looks for.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:detect_container_overflow=0"; }

namespace
{

using namespace Brasmote;

class PanelMenuTeardown : public BrasmoteTests::GuiTest
{
protected:
    /** Opens one menu in a fresh editor on the desktop, dismisses it as a host does on closing,
        deletes the editor at once and lets the late result arrive. */
    void openDismissAndDelete (const std::function<void (BrasmoteAudioProcessorEditor&)>& openMenu)
    {
        std::unique_ptr<BrasmoteAudioProcessorEditor> editor (dynamic_cast<BrasmoteAudioProcessorEditor*> (processor.createEditor()));
        ASSERT_NE (editor, nullptr);
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        ASSERT_TRUE (BrasmoteTests::pumpUntil ([&]
            { return editor->isShowing(); }));
        editor->getPeer()->grabFocus();
        BrasmoteTests::pumpUntil ([]
            { return juce::Process::isForegroundProcess(); });

        openMenu (*editor);
        EXPECT_TRUE (BrasmoteTests::pumpUntil ([]
            { return juce::PopupMenu::dismissAllActiveMenus(); }))
            << "the menu opened";

        editor.reset();
        BrasmoteTests::pumpFor (300);
    }

    BrasmoteAudioProcessor processor;
};

TEST_F (PanelMenuTeardown, LateMenuResultsFindTheirPanelsGone)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display: run under xvfb-run -a";

    BrasmoteTests::makeXErrorsNonFatal();
    const int voicesBefore = processor.getActiveVoiceCount();

    // The length menu: a click on a lane's length field opens it once no second click follows.
    openDismissAndDelete ([] (BrasmoteAudioProcessorEditor& e)
        {
        auto& grid = e.stepMatrix.grid;
        const juce::Point<float> field (280.0f, 20.0f);
        grid.mouseDown (BrasmoteTests::mouseEventAt (grid, field));
        grid.mouseUp (BrasmoteTests::mouseEventAt (grid, field)); });

    // The add-voice menu.
    openDismissAndDelete ([] (BrasmoteAudioProcessorEditor& e)
        { e.stepMatrix.addSoundButton.triggerClick(); });

    // The chamber field's voice menu, on a right press on pad 1.
    openDismissAndDelete ([this] (BrasmoteAudioProcessorEditor& e)
        {
        auto& field = e.chamberField;
        const auto pad = ChamberFieldGeometry::padCentre (0, processor.getActiveVoiceCount(), ChamberFieldGeometry::fieldBounds (field.getLocalBounds().toFloat()));
        field.mouseDown (BrasmoteTests::mouseEventAt (field, pad, BrasmoteTests::rightButton())); });

    EXPECT_EQ (processor.getActiveVoiceCount(), voicesBefore) << "a dismissed menu changes nothing";
}

TEST_F (PanelMenuTeardown, LateMappingMenuResultFindsTheMidiMapOverlayGone)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display: run under xvfb-run -a";

    BrasmoteTests::makeXErrorsNonFatal();

    // The MIDI map overlay's mapping menu, on a right press on the first learnable control.
    openDismissAndDelete ([] (BrasmoteAudioProcessorEditor& e)
        {
        e.setMidiMapMode (true);
        const auto targets = e.collectMidiTargets();
        ASSERT_FALSE (targets.empty());
        e.midiMapOverlay.mouseDown (BrasmoteTests::mouseEventAt (e.midiMapOverlay, targets.front().bounds.getCentre(), BrasmoteTests::rightButton())); });

    EXPECT_EQ (processor.getMidiMap().countUsedMappings(), 0) << "the late result ran nothing";
}

} // namespace
