// Built with AddressSanitizer together with the MIDI map overlay, and run under xvfb-run -a.
// A host closing the editor dismisses the open mapping menu; its result arrives after the overlay
// is gone and must find it gone.

#include "../support/GuiTestFixture.h"
#include "../support/InputBuilders.h"
#include "../window/ScreenReader.h"

#include "processor/BrasmoteAudioProcessor.h"
#include "ui/editor/BrasmoteAudioProcessorEditor.h"

#include <cstdlib>
#include <memory>

namespace
{

using namespace Brasmote;

class MidiMapMenuTeardown : public BrasmoteTests::GuiTest
{
protected:
    BrasmoteAudioProcessor processor;
};

TEST_F (MidiMapMenuTeardown, ClosingTheEditorWithTheMappingMenuOpen)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display: run under xvfb-run -a";
    BrasmoteTests::makeXErrorsNonFatal();

    std::unique_ptr<BrasmoteAudioProcessorEditor> editor (dynamic_cast<BrasmoteAudioProcessorEditor*> (processor.createEditor()));
    ASSERT_NE (editor, nullptr);
    editor->setTopLeftPosition (0, 0);
    editor->addToDesktop (0);
    editor->setVisible (true);
    ASSERT_TRUE (BrasmoteTests::pumpUntil ([&]
        { return editor->isShowing(); }));

    editor->setMidiMapMode (true);
    auto& overlay = editor->midiMapOverlay;
    const auto targets = editor->collectMidiTargets();
    ASSERT_FALSE (targets.empty());
    overlay.mouseDown (BrasmoteTests::mouseEventAt (overlay, targets.front().bounds.getCentre(), BrasmoteTests::rightButton()));
    EXPECT_TRUE (BrasmoteTests::pumpUntil ([]
        { return juce::PopupMenu::dismissAllActiveMenus(); }))
        << "the menu opened";

    editor.reset();
    BrasmoteTests::pumpFor (300);
    EXPECT_TRUE (processor.getMidiMap().isMapMode()) << "the late result ran nothing";
}

} // namespace
