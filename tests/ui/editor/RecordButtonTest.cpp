/*
 * Runs the record button and the save flow behind it, from the first click to the finished file. A
 * take is started and stopped through the editor while playBlocks() feeds the processor audio;
 * stopping a take that holds frames files a request with the SaveDialogRecorder, and the test then
 * plays the user with choose() and answer(). No native dialog opens, because the fixture replaces
 * both dialog functions of the editor. What is checked afterwards is mostly on disk: where the
 * take is, what the target holds, and whether a partial copy was left behind.
 */
#include "ui/support/EditorFixture.h"
#include "ui/support/InputBuilders.h"
#include "ui/support/MenuFlattener.h"
#include "ui/support/SaveDialogRecorder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace
{

using Brasmote::RecordButton;
using BrasmoteTests::EditorTest;

class RecordTest : public EditorTest
{
protected:
    // Both dialog functions are replaced before any take is recorded, so every question lands in
    // dialogs. The processor is prepared for the same 512 samples that playBlocks() sends, since
    // processBlock must not receive more than it was prepared for. The Music folder stands for the
    // place the user saves to.
    RecordTest()
    {
        ed().launchSaveDialog = dialogs.launcher();
        ed().askToReplace = dialogs.question();
        proc().setRateAndBufferSizeDetails (48000.0, 512);
        proc().prepareToPlay (48000.0, 512);
        folder = juce::File (scratch).getChildFile ("Music");
        folder.createDirectory();
    }

    void playBlocks (int blocks)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int i = 0; i < blocks; ++i)
            proc().processBlock (buffer, midi);
    }

    /** Starts and stops a take of some blocks through the editor; returns the take. */
    juce::File recordTake (int blocks = 8)
    {
        // One toggle both starts and stops, so the recorder has to be idle on entry. The default
        // of 8 blocks is 4096 frames, about 85 ms at 48 kHz. The checks are EXPECT because
        // GoogleTest's ASSERT cannot be used in a function that returns a value. On return the
        // save request is still waiting for the test's answer.
        ed().toggleRecordWithSaveDialog();
        EXPECT_TRUE (proc().isRecording());
        playBlocks (blocks);
        ed().toggleRecordWithSaveDialog();
        EXPECT_FALSE (proc().isRecording());
        return proc().getLastRecordingFile();
    }

    // Builds the menu anew at each call, so the texts show the recorder's state at that moment.
    juce::StringArray menuTexts() { return BrasmoteTests::describeMenu (ed().recordButton.buildMenu()); }

    BrasmoteTests::SaveDialogRecorder dialogs;
    juce::File folder;
};

TEST (RecordButtonText, ElapsedTimeReadsMinutesAndSeconds)
{
    // Part seconds are cut off, not rounded: 59.99 stays at 00:59 instead of turning into 01:00.
    const std::pair<double, const char*> cases[] = { { 0.0, "00:00" }, { 59.99, "00:59" }, { 65.0, "01:05" }, { 600.5, "10:00" } };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ (RecordButton::elapsedText (seconds), text);
}

TEST_F (RecordTest, ClickAndMenuItemOneStartAndStopAndTheMenuFollowsTheRecorder)
{
    EXPECT_EQ (ed().recordButton.getTooltip(), "Record live 24-bit stereo WAV master output (Right-click: Reveal Recordings)");
    EXPECT_EQ (menuTexts(), juce::StringArray ({ "[header] Master Audio Recorder", "1 Start Recording (24-bit WAV)", "3 Open Recordings Folder" }));

    // The press alone starts the take; no release is sent.
    ed().recordButton.mouseDown (BrasmoteTests::mouseEventAt (ed().recordButton, { 5.0f, 5.0f }));
    EXPECT_TRUE (proc().isRecording());
    // The button is 66 px wide while recording and goes back to 28 px when stopped.
    EXPECT_EQ (ed().recordButton.getWidth(), 66);
    EXPECT_EQ (menuTexts()[1], "1 Stop Recording");

    playBlocks (4);
    // Stops through the menu what the click started, which shows that both routes act on the same
    // state. The four blocks before it give the take frames, so a save request follows.
    ed().recordButton.handleMenuResult (RecordButton::startOrStopItem);
    EXPECT_FALSE (proc().isRecording());
    EXPECT_EQ (ed().recordButton.getWidth(), 28);
    EXPECT_EQ (dialogs.requests.size(), 1u);

    // While the take waits in its temporary folder it can be revealed.
    EXPECT_EQ (menuTexts(), juce::StringArray ({ "[header] Master Audio Recorder", "1 Start Recording (24-bit WAV)", "2 Reveal Last Recording in Finder", "3 Open Recordings Folder" }));
    // Reveal, open folder and dismiss, in that order; JUCE reports a dismissed menu as 0. Exactly
    // two entries in platform.revealed prove that the last call did nothing.
    ed().recordButton.handleMenuResult (RecordButton::revealLastItem);
    ed().recordButton.handleMenuResult (RecordButton::openFolderItem);
    ed().recordButton.handleMenuResult (0);
    EXPECT_EQ (platform.revealed, juce::Array<juce::File> ({ proc().getLastRecordingFile(), proc().getRecordingsFolder() }));
    EXPECT_FALSE (proc().isRecording()) << "a dismissed menu does nothing";

    // A right-click opens the menu instead of recording; a click on a choice then acts.
    std::function<void (int)> chosen;
    juce::StringArray shown;
    // Stands in for showing the menu: it notes the entries and keeps the callback, so the test can
    // make the choice later, as a user would.
    ed().recordButton.launchMenu = [&] (const juce::PopupMenu& menu, const juce::PopupMenu::Options&, std::function<void (int)> callback)
    {
        shown = BrasmoteTests::describeMenu (menu);
        chosen = std::move (callback);
    };
    ed().recordButton.mouseDown (BrasmoteTests::mouseEventAt (ed().recordButton, { 5.0f, 5.0f }, BrasmoteTests::rightButton()));
    EXPECT_FALSE (proc().isRecording());
    EXPECT_EQ (shown, menuTexts());
    ASSERT_TRUE (chosen != nullptr);
    chosen (RecordButton::startOrStopItem);
    EXPECT_TRUE (proc().isRecording());
    ed().toggleRecordWithSaveDialog();
}

TEST_F (RecordTest, ATakeWithFramesIsOfferedAndAnEmptyOneIsNot)
{
    // No audio block between start and stop: the file is a bare header.
    ed().toggleRecordWithSaveDialog();
    ed().toggleRecordWithSaveDialog();
    const auto empty = proc().getLastRecordingFile();
    ASSERT_TRUE (empty.existsAsFile());
    EXPECT_GT (empty.getSize(), 44) << "JUCE's header alone passes a size test";
    EXPECT_TRUE (dialogs.requests.empty());
    EXPECT_TRUE (empty.existsAsFile()) << "an empty take stays where it is";

    const auto take = recordTake();
    // The list was empty just before, so this one request belongs to the take with frames.
    ASSERT_EQ (dialogs.requests.size(), 1u);
    const auto& r = dialogs.requests[0];
    EXPECT_EQ (r.title, "Save Recorded Audio (24-bit WAV)");
    EXPECT_EQ (r.pattern, "*.wav");
    EXPECT_EQ (r.defaultFile, proc().getRecordingsFolder().getChildFile (proc().getExportBaseName() + "_Live.wav"));
    EXPECT_TRUE (take.existsAsFile());
}

TEST_F (RecordTest, CancellingDiscardsTheTakeAndItsRevealItem)
{
    const auto take = recordTake();
    // An empty File is how the dialog reports Cancel.
    dialogs.choose ({});
    EXPECT_FALSE (take.exists());
    EXPECT_FALSE (menuTexts().contains ("2 Reveal Last Recording in Finder"));
}

TEST_F (RecordTest, SavingPutsTheTakeInPlaceOrKeepsBothFiles)
{
    // Describes one answer to the save dialog and its outcome; existedBefore tells whether
    // something already stood at the target.
    struct Case
    {
        const char* name;
        std::function<juce::File()> target; // what the user chooses; may prepare the folder
        bool existedBefore;
        bool saved;
    };

    // "Jam 1.5" must become "Jam 1.5.wav"; taking ".5" for an extension would give "Jam 1.wav".
    // The three refused targets are a directory with the wanted name, a path whose parent is
    // absent, and a place under /proc where the kernel lets nobody create a file.
    const Case cases[] = {
        { "a new name without extension", [&]
            { return folder.getChildFile ("Jam 1.5"); },
            false,
            true },
        { "over an existing file", [&]
            {
                folder.getChildFile ("old.wav").replaceWithText ("old");
                return folder.getChildFile ("old.wav");
            },
            true,
            true },
        { "a folder's name", [&]
            {
                folder.getChildFile ("Folder.wav").createDirectory();
                return folder.getChildFile ("Folder.wav");
            },
            true,
            false },
        { "a folder that does not exist", [&]
            { return folder.getChildFile ("missing/take.wav"); },
            false,
            false },
        { "a folder no one may write, root included", []
            { return juce::File ("/proc/self/take.wav"); },
            false,
            false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case needs a take of its own, because a successful save removes it from its
        // temporary place.
        const auto take = recordTake();
        // Read before the dialog is answered, since afterwards the take may no longer be there to
        // compare with.
        const auto takeBytes = take.loadFileAsString();
        // target() may create files, so it runs before the old content is read. The extension is
        // then added the way the editor does it, to know where the take has to land.
        const auto chosen = c.target();
        const auto target = Brasmote::SaveDialog::withExtension (chosen, ".wav");
        const auto before = target.existsAsFile() ? target.loadFileAsString() : juce::String();

        dialogs.choose (chosen);
        // Holds for the existing old.wav too: the chosen name already had its extension, so the
        // dialog itself had the chance to warn about it.
        EXPECT_TRUE (dialogs.questions.isEmpty());
        if (c.saved)
        {
            EXPECT_FALSE (take.exists());
            ASSERT_TRUE (target.existsAsFile());
            EXPECT_EQ (target.loadFileAsString(), takeBytes);
        }
        else
        {
            EXPECT_EQ (take.loadFileAsString(), takeBytes) << "the take is kept";
            if (c.existedBefore && target.existsAsFile())
            {
                EXPECT_EQ (target.loadFileAsString(), before);
            }
        }
        // The save writes a ".part" file beside the target first; success and failure alike must
        // clear it away.
        EXPECT_EQ (target.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.part").size(), 0) << "no temporary copy is left";
        take.deleteFile();
    }
    EXPECT_TRUE (folder.getChildFile ("Jam 1.5.wav").existsAsFile());
}

TEST_F (RecordTest, AFullDiskKeepsTheTakeAndTheOldFileByteForByte)
{
    // 40 blocks are 20480 frames, or 122880 bytes of 24-bit stereo, so half of the take is still
    // far more than the old file holds.
    const auto take = recordTake (40);
    const auto old = folder.getChildFile ("old.wav");
    ASSERT_TRUE (old.replaceWithText ("the user's earlier take"));

    // A file size limit binds root too: the copy beside the target comes up short.
    struct rlimit saved
    {
    };
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the save code has to handle.
    auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Lowers only the soft limit. The hard limit stays as it was, so the old value can be put back
    // without special rights.
    small.rlim_cur = (rlim_t) take.getSize() / 2;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &small), 0);
    dialogs.choose (old);
    // The limit applies to the whole process, so it is lifted before anything else is checked. An
    // ASSERT between lowering and restoring it could return early and leave later tests unable to
    // write larger files.
    setrlimit (RLIMIT_FSIZE, &saved);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_TRUE (take.existsAsFile());
    EXPECT_TRUE (Brasmote::BrasmoteAudioProcessorEditor::takeHasAudio (take));
    EXPECT_EQ (old.loadFileAsString(), "the user's earlier take");
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*.part").size(), 0);
}

TEST_F (RecordTest, TheTakesOwnPathAndARefusedReplacementKeepTheTake)
{
    auto take = recordTake();
    // Source and target are the same file here, so a copy followed by deleting the take would lose
    // the recording.
    dialogs.choose (take);
    EXPECT_TRUE (take.existsAsFile()) << "choosing the take itself does nothing";

    // The fix-up turns "old" into an existing "old.wav" the dialog never warned about.
    const auto old = folder.getChildFile ("old.wav");
    ASSERT_TRUE (old.replaceWithText ("earlier"));
    take = recordTake();
    dialogs.choose (folder.getChildFile ("old"));
    // The question names the file with its extension, and nothing is replaced until it is
    // answered.
    ASSERT_EQ (dialogs.questions.size(), 1);
    EXPECT_EQ (dialogs.questions[0], old);
    dialogs.answer (false);
    EXPECT_EQ (old.loadFileAsString(), "earlier");
    EXPECT_TRUE (take.existsAsFile()) << "Cancel keeps the take";
}

} // namespace
