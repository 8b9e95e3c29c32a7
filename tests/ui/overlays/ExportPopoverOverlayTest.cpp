/*
 * Covers the export popover from its pure layout function to the files it writes. Layout is
 * checked with plain numbers, then against the live editor. The bar and scope buttons are checked
 * in both directions against the processor's export settings. Drag handles and save dialogs run
 * through replaceable callbacks, so the tests see which file is dragged or suggested and decide
 * themselves what the user answers and when.
 */
#include "ui/support/EditorFixture.h"
#include "ui/support/InputBuilders.h"
#include "ui/support/SaveDialogRecorder.h"

#include <gtest/gtest.h>

namespace
{

using Brasmote::ExportPopoverOverlay;
using BrasmoteTests::dragEvent;
using BrasmoteTests::EditorTest;

TEST (ExportPopoverLayout, CardAndChildrenFollowTheAnchorAndStayInside)
{
    // The card is 376 by 316, right-aligned with the button and 8 px below it: x = 1046 + 66 - 376
    // = 736, y = 20 + 28 + 8 = 56.
    const juce::Rectangle<int> button { 1046, 20, 66, 28 };
    const auto l = ExportPopoverOverlay::layoutFor (1240, 800, button);
    EXPECT_EQ (l.card, juce::Rectangle<int> (736, 56, 376, 316));

    // The rows start 18 px inside the card and have 340 px to share. Four bar buttons of 81 with
    // gaps of 5 step by 86, so the last starts at 754 + 3 * 86 = 1012; the handle rows split into
    // 260 + 6 + 74.
    const std::pair<juce::Rectangle<int>, juce::Rectangle<int>> children[] = {
        { l.close, { 1078, 67, 22, 22 } },
        { l.bars[0], { 754, 124, 81, 26 } },
        { l.bars[3], { 1012, 124, 81, 26 } },
        { l.currentBank, { 754, 176, 167, 26 } },
        { l.chain, { 927, 176, 167, 26 } },
        { l.wavHandle, { 754, 234, 260, 34 } },
        { l.saveWav, { 1020, 234, 74, 34 } },
        { l.midiHandle, { 754, 296, 260, 34 } },
        { l.saveMidi, { 1020, 296, 74, 34 } },
    };
    for (const auto& [actual, expected] : children)
        EXPECT_EQ (actual, expected);

    struct Clamp
    {
        int w, h;
        juce::Rectangle<int> anchor;
        juce::Point<int> expected;
    };
    // The card keeps 14 px from the window's edges, which gives the limits W - 376 - 14 and H -
    // 316 - 14. In the last case that upper limit is negative, 300 - 390 = -90, and the 14 px at
    // the top left wins.
    const Clamp clamps[] = {
        { 1240, 800, {}, { 432, 242 } }, // no anchor: centred
        { 1240, 800, { 20, 20, 66, 28 }, { 14, 56 } }, // left of the margin
        { 1240, 800, { 1300, 20, 66, 28 }, { 850, 56 } }, // beyond the right: W - 390
        { 1240, 800, { 1046, 700, 66, 28 }, { 736, 470 } }, // below the bottom: H - 330
        { 300, 200, { 1046, 20, 66, 28 }, { 14, 14 } }, // smaller than the card
    };
    for (const auto& c : clamps)
        EXPECT_EQ (ExportPopoverOverlay::layoutFor (c.w, c.h, c.anchor).card.getPosition(), c.expected) << c.anchor.toString();
}

TEST_F (EditorTest, ExportCardSitsBelowTheExportButtonRightEdgesAligned)
{
    ed().toggleExportPopover();
    const auto& popover = ed().exportPopover;
    ASSERT_TRUE (popover.isVisible());
    // The popover covers the editor from its origin, which is why card and button positions can be
    // compared directly below.
    EXPECT_EQ (popover.getBounds(), ed().getLocalBounds());
    EXPECT_EQ (popover.cardArea.getRight(), ed().exportButton.getRight());
    EXPECT_EQ (popover.cardArea.getY(), ed().exportButton.getBottom() + 8);
    EXPECT_EQ (popover.wavHandle->getPosition(), popover.cardArea.getPosition() + juce::Point<int> (18, 178));
}

TEST_F (EditorTest, BarAndScopeButtonsShowAndWriteTheExportSettings)
{
    auto& popover = ed().exportPopover;
    const char* texts[] = { "1 BAR", "2 BARS", "4 BARS", "8 BARS" };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (popover.barButtons[i].getButtonText(), texts[i]);
    EXPECT_TRUE (popover.barButtons[2].getToggleState()) << "4 bars at construction";
    EXPECT_TRUE (popover.chainButton.getToggleState());

    // The settings menu chose 2 bars and the current bank while the popover was closed.
    proc().setExportBars (2);
    proc().setExportUseChain (false);
    ed().toggleExportPopover();
    // Button i stands for 1, 2, 4 or 8 bars, so 2 bars lights index 1 alone.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (popover.barButtons[i].getToggleState(), i == 1) << texts[i];
    EXPECT_TRUE (popover.currentBankButton.getToggleState());
    EXPECT_FALSE (popover.chainButton.getToggleState());

    popover.barButtons[3].triggerClick();
    popover.chainButton.triggerClick();
    // triggerClick is asynchronous; the processor changes only once the messages have been
    // handled.
    BrasmoteTests::pumpFor (20);
    EXPECT_EQ (proc().getExportBars(), 8);
    EXPECT_TRUE (proc().getExportUseChain());
    EXPECT_TRUE (popover.barButtons[3].getToggleState());
    EXPECT_FALSE (popover.barButtons[1].getToggleState());
    EXPECT_FALSE (popover.currentBankButton.getToggleState());

    popover.currentBankButton.triggerClick();
    BrasmoteTests::pumpFor (20);
    EXPECT_FALSE (proc().getExportUseChain());
    EXPECT_TRUE (popover.isVisible()) << "a press on a control keeps the card open";
}

TEST_F (EditorTest, AHandleRendersAndDragsOnlyPastFourPixelsOncePerPress)
{
    auto& handle = *ed().exportPopover.wavHandle;
    juce::Array<juce::File> dragged;
    // Stands in for the system drag, which would need a real mouse, and notes the file it was
    // given.
    handle.startDrag = [&] (const juce::File& f, juce::Component& source)
    {
        EXPECT_EQ (&source, &handle);
        dragged.add (f);
        return true;
    };
    int renders = 0;
    // The original provider is copied first, because the counting wrapper calls it; calling
    // handle.fileProvider from inside the wrapper would recurse.
    auto render = handle.fileProvider;
    handle.fileProvider = [&]
    {
        ++renders;
        return render();
    };

    const juce::Point<float> start { 40.0f, 17.0f };
    handle.mouseDrag (dragEvent (handle, start, start + juce::Point<float> (3.0f, 2.0f))); // 3.6 px
    // A distance of exactly 4 px still counts as a click, so the release that follows must find
    // nothing rendered.
    handle.mouseDrag (dragEvent (handle, start, start + juce::Point<float> (4.0f, 0.0f)));
    handle.mouseUp (dragEvent (handle, start, start + juce::Point<float> (4.0f, 0.0f)));
    EXPECT_EQ (renders, 0);
    EXPECT_TRUE (dragged.isEmpty());

    handle.mouseDrag (dragEvent (handle, start, start + juce::Point<float> (6.0f, 0.0f)));
    EXPECT_TRUE (handle.dragging);
    // The drag is already running, so further movement must neither render nor start a second one.
    handle.mouseDrag (dragEvent (handle, start, start + juce::Point<float> (30.0f, 0.0f)));
    EXPECT_EQ (renders, 1);
    ASSERT_EQ (dragged.size(), 1);
    EXPECT_TRUE (dragged[0].existsAsFile());
    EXPECT_EQ (dragged[0].getFileExtension(), juce::String (".wav"));
    EXPECT_GT (dragged[0].getSize(), 44);

    // The release ends the press and clears the flag, which allows the next press to render again.
    handle.mouseUp (dragEvent (handle, start, start + juce::Point<float> (30.0f, 0.0f)));
    EXPECT_FALSE (handle.dragging);

    // A provider that fails starts no drag.
    handle.fileProvider = [&]
    {
        ++renders;
        return juce::File (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("missing.wav"));
    };
    handle.mouseDrag (dragEvent (handle, start, start + juce::Point<float> (10.0f, 0.0f)));
    // The provider was asked, so the count goes from 1 to 2, but its file does not exist and the
    // list of drags stays at one.
    EXPECT_EQ (renders, 2);
    EXPECT_EQ (dragged.size(), 1);
}

TEST_F (EditorTest, MidiHandleDragsAMidiFile)
{
    auto& handle = *ed().exportPopover.midiHandle;
    juce::File dragged;
    handle.startDrag = [&] (const juce::File& f, juce::Component&)
    {
        dragged = f;
        return true;
    };
    // A move of 10 px, well past the threshold, so one event is enough to start the drag.
    handle.mouseDrag (dragEvent (handle, { 10.0f, 10.0f }, { 20.0f, 10.0f }));
    EXPECT_TRUE (dragged.existsAsFile());
    EXPECT_EQ (dragged.getFileExtension(), juce::String (".mid"));
}

class ExportDialogTest : public EditorTest
{
protected:
    ExportDialogTest()
    {
        // Both callbacks are replaced before a test can open a dialog, so no native window appears
        // and the test supplies the answers.
        popover().launchSaveDialog = dialogs.launcher();
        popover().askToReplace = dialogs.question();
        folder = juce::File (scratch).getChildFile ("chosen");
        folder.createDirectory();
    }

    ExportPopoverOverlay& popover() { return ed().exportPopover; }

    BrasmoteTests::SaveDialogRecorder dialogs;
    juce::File folder;
};

TEST_F (ExportDialogTest, DialogsSuggestNamedFilesWithTheirTitlesAndPatterns)
{
    const auto base = proc().getExportBaseName();
    popover().saveWavWithDialog();
    popover().saveMidiWithDialog();
    ASSERT_EQ (dialogs.requests.size(), 2u);
    EXPECT_EQ (dialogs.requests[0].title, "Export 24-bit Audio Loop (WAV)");
    EXPECT_EQ (dialogs.requests[0].pattern, "*.wav");
    // The name carries the bar count, here the 4 bars set at construction.
    EXPECT_EQ (dialogs.requests[0].defaultFile, proc().getRecordingsFolder().getChildFile (base + "_4bars.wav"));
    EXPECT_EQ (dialogs.requests[1].title, "Export MIDI Groove Pattern");
    EXPECT_EQ (dialogs.requests[1].pattern, "*.mid");
    EXPECT_EQ (dialogs.requests[1].defaultFile, proc().getRecordingsFolder().getChildFile (base + "_4bars.mid"));

    // The recordings folder lies in the scratch home, never the real user's.
    EXPECT_TRUE (proc().getRecordingsFolder().isAChildOf (juce::File (scratch)));
}

TEST_F (ExportDialogTest, TheBarCountIsTheOneOfTheOpeningAndNamesGetTheirExtension)
{
    proc().setExportBars (1);
    popover().saveMidiWithDialog();
    proc().setExportBars (8); // changed while the dialog is open
    dialogs.choose (folder.getChildFile ("groove"));

    const auto written = folder.getChildFile ("groove.mid");
    ASSERT_TRUE (written.existsAsFile());
    juce::MidiFile midi;
    juce::FileInputStream in (written);
    ASSERT_TRUE (midi.readFrom (in));
    // Times are in ticks after reading; they must become seconds before they can be compared with
    // a bar length.
    midi.convertTimestampTicksToSeconds();
    double lastNoteOff = 0.0;
    // Takes the latest time of any event in the first track, not of note-offs alone, so the limit
    // holds for the whole track.
    for (auto* e : *midi.getTrack (0))
        lastNoteOff = std::max (lastNoteOff, e->message.getTimeStamp());
    // Four beats at the current tempo: at 120 bpm a bar lasts 2 s and the limit is 2.02 s, while
    // eight bars would run to about 16 s.
    const double oneBar = 4.0 * 60.0 / proc().getGlobalParams().bpm;
    EXPECT_LE (lastNoteOff, oneBar * 1.01) << "one bar, as when the dialog opened";

    // A WAV result named with another extension has it replaced.
    popover().saveWavWithDialog();
    dialogs.choose (folder.getChildFile ("kick.mid"));
    EXPECT_TRUE (folder.getChildFile ("kick.wav").existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("kick.mid").exists());
}

TEST_F (ExportDialogTest, CancelWritesNothingAndAnExistingFixedUpFileIsAskedFor)
{
    popover().saveWavWithDialog();
    // An empty File is what a cancelled dialog hands back.
    dialogs.choose ({});
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    const auto existing = folder.getChildFile ("groove.wav");
    ASSERT_TRUE (existing.replaceWithText ("the user's own groove"));
    popover().saveWavWithDialog();
    // The chosen name has no extension and matches no file; the clash appears only after .wav is
    // added. The check must therefore use the completed name, or the user's file would be
    // overwritten without a question.
    dialogs.choose (folder.getChildFile ("groove"));
    ASSERT_EQ (dialogs.questions.size(), 1);
    EXPECT_EQ (dialogs.questions[0], existing);
    dialogs.answer (false);
    EXPECT_EQ (existing.loadFileAsString(), "the user's own groove");
    // Still one entry, so the refusal left no stray file beside the old one.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    popover().saveWavWithDialog();
    dialogs.choose (folder.getChildFile ("groove"));
    dialogs.answer (true);
    // The old text is 21 bytes long, so a size above 44 shows that the file was really replaced.
    EXPECT_GT (existing.getSize(), 44);
}

TEST_F (ExportDialogTest, AResultArrivingAfterThePopoverIsGoneDoesNothing)
{
    popover().saveWavWithDialog();
    // The callback is taken out of the recorder so that it can be run after the editor, and the
    // popover with it, has been destroyed. It must notice this and neither touch the popover nor
    // write.
    auto pending = std::move (dialogs.pending);
    editor.reset();
    pending (folder.getChildFile ("late.wav"));
    EXPECT_FALSE (folder.getChildFile ("late.wav").exists());
}

} // namespace
