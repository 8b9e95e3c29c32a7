/*
 * Drives the processor block by block and checks that what it writes to disk as a take matches the
 * audio it returned to the host. The fixture clears the temporary recordings folder and programs a
 * pattern before each test, so a test needs only to prepare, start, play and stop. Takes are then
 * read back as WAV and compared by frame count, sample rate or sample value. Further tests cover
 * failure when the file cannot grow, take naming, and the rules by which a private temporary
 * folder is accepted or refused.
 */
#include "persistence/MasterRecorder.h"
#include "persistence/PrivateTempFolder.h"
#include "processor/BrasmoteAudioProcessor.h"
#include "support/FileSizeLimit.h"
#include "support/WavFileReading.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Brasmote;

namespace
{
juce::File recordingsTemp()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Xelto_Brasmote_Recordings");
}

// Uses lstat, so a symbolic link reports its own mode and not that of its target. The mask keeps
// only the permission bits. A failed lookup gives 0, which can never equal the 0700 the tests
// expect.
mode_t modeOf (const juce::File& f)
{
    struct stat info
    {
    };
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

/** A processor playing one accented hit of voice 0 per beat. */
struct Recording : ::testing::Test
{
    BrasmoteAudioProcessor p;

    void SetUp() override
    {
        // Folders and takes left by an earlier test would otherwise carry over, including the 0777
        // mode that one test sets on this very folder.
        recordingsTemp().deleteRecursively();
        // Steps 0, 4, 8 and so on get 3 and the rest 0, so the output has both hits and gaps to
        // compare.
        for (int s = 0; s < numSteps; ++s)
            p.setStep (0, 0, s, { (std::uint8_t) (s % 4 == 0 ? 3 : 0), 1, 1.0f, 0.0f });
        p.setPlaying (true);
    }

    /** Plays n blocks; returns what the host received, both channels one after the other. */
    juce::AudioBuffer<float> play (int blocks, int blockSize, int channels = 2)
    {
        // One block is reused for every call, so its content must be copied out before the next.
        // With 512 frames, block 2 lands at offset 1024.
        juce::AudioBuffer<float> all (channels, blocks * blockSize), block (channels, blockSize);
        juce::MidiBuffer midi;
        for (int i = 0; i < blocks; ++i)
        {
            // Events the processor may have left in the buffer must not be fed back to it as input
            // for the next block.
            midi.clear();
            p.processBlock (block, midi);
            for (int ch = 0; ch < channels; ++ch)
                all.copyFrom (ch, i * blockSize, block, ch, 0, blockSize);
        }
        return all;
    }
};
} // namespace

//==============================================================================
TEST_F (Recording, ATakeOfNBlocksHoldsExactlyWhatTheHostReceived)
{
    p.setRateAndBufferSizeDetails (44100.0, 512);
    p.prepareToPlay (44100.0, 512);
    ASSERT_TRUE (p.startRecording());
    EXPECT_TRUE (p.isRecording());

    const int blocks = 40; // 20480 frames: well inside the FIFO
    const auto played = play (blocks, 512);
    // 20480 frames at 44100 Hz are about 0.464 s.
    EXPECT_NEAR (p.getRecordedSeconds(), blocks * 512 / 44100.0, 1.0e-9);
    // Guards the comparison below: with a silent output, a silent take would match and prove
    // nothing.
    ASSERT_GT (played.getMagnitude (0, 0, played.getNumSamples()), 0.01f);

    const auto path = p.stopRecording();
    EXPECT_FALSE (p.isRecording());
    const juce::File file (path);
    EXPECT_EQ (file, p.getLastRecordingFile());
    EXPECT_EQ (file.getParentDirectory(), recordingsTemp());
    EXPECT_TRUE (file.getFileName().startsWith ("Brasmote_Rec_20")) << path;
    EXPECT_EQ (file.getFileExtension(), juce::String (".wav"));

    const auto take = BrasmoteTests::readWavFile (file);
    ASSERT_TRUE (take.ok);
    EXPECT_EQ (take.channels, 2);
    EXPECT_EQ (take.bits, 24);
    EXPECT_EQ (take.rate, 44100.0);
    ASSERT_EQ (take.frames, blocks * 512);

    float worst = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < played.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (take.audio.getSample (ch, i) - juce::jlimit (-1.0f, 1.0f, played.getSample (ch, i))));
    // 8388608 is 2 to the power 23, the full scale of a signed 24-bit sample, so the tolerance is
    // two steps, about 2.4e-7. The played signal is limited to -1..1 first because integer samples
    // cannot hold anything louder.
    EXPECT_LT (worst, 2.0f / 8388608.0f) << "the take differs from the output beyond 24-bit rounding";
}

TEST_F (Recording, AMonoHostBufferIsRecordedOnBothChannels)
{
    p.setRateAndBufferSizeDetails (48000.0, 256);
    p.prepareToPlay (48000.0, 256);
    ASSERT_TRUE (p.startRecording());
    const auto played = play (20, 256, 1);
    const auto take = BrasmoteTests::readWavFile (juce::File (p.stopRecording()));
    ASSERT_EQ (take.frames, 20 * 256);
    ASSERT_EQ (take.channels, 2);
    // Checks every seventh sample. As 7 does not divide 256, the positions checked within a block
    // shift from one block to the next.
    for (int i = 0; i < take.audio.getNumSamples(); i += 7)
    {
        EXPECT_EQ (take.audio.getSample (0, i), take.audio.getSample (1, i));
        EXPECT_NEAR (take.audio.getSample (0, i), juce::jlimit (-1.0f, 1.0f, played.getSample (0, i)), 2.0f / 8388608.0f);
    }
}

// Without prepareToPlay there is no host rate to use, yet the take must still be a readable WAV,
// here with a header and zero frames.
TEST_F (Recording, AnUnpreparedProcessorRecordsAt48000)
{
    ASSERT_TRUE (p.startRecording());
    const auto take = BrasmoteTests::readWavFile (juce::File (p.stopRecording()));
    ASSERT_TRUE (take.ok);
    EXPECT_EQ (take.rate, 48000.0);
    EXPECT_EQ (take.frames, 0);
}

TEST_F (Recording, StoppingWhenIdleReturnsNothingAndKeepsTheLastTake)
{
    EXPECT_EQ (p.stopRecording(), juce::String());
    EXPECT_EQ (p.getLastRecordingFile(), juce::File());

    ASSERT_TRUE (p.startRecording());
    const auto path = p.stopRecording();
    ASSERT_TRUE (path.isNotEmpty());
    // A second stop has no take to finish and returns an empty path, but the last file stays
    // known.
    EXPECT_EQ (p.stopRecording(), juce::String());
    EXPECT_EQ (p.getLastRecordingFile().getFullPathName(), path);
}

TEST_F (Recording, ANewTakeWithinTheSameSecondKeepsThePreviousOne)
{
    p.prepareToPlay (48000.0, 256);
    ASSERT_TRUE (p.startRecording());
    play (4, 256);
    // The path is already available while the take is running. It has to be fetched here, since
    // the next start replaces it.
    const auto first = p.getLastRecordingFile();
    ASSERT_TRUE (p.startRecording()); // ends the first take and starts another
    play (2, 256);
    const auto second = juce::File (p.stopRecording());

    EXPECT_NE (first, second);
    EXPECT_EQ (BrasmoteTests::readWavFile (first).frames, 4 * 256);
    EXPECT_EQ (BrasmoteTests::readWavFile (second).frames, 2 * 256);

    const auto folder = recordingsTemp();
    // juce::Time counts months from 0, so month 0 becomes 01 in the file name.
    const auto time = juce::Time (2024, 0, 2, 3, 4, 5);
    const auto a = MasterRecorder::makeTakeFile (folder, time);
    EXPECT_EQ (a.getFileName(), juce::String ("Brasmote_Rec_2024-01-02_03-04-05.wav"));
    // Creating the file occupies the name, which makes the next call for the same second append
    // _2.
    ASSERT_TRUE (a.create().wasOk());
    EXPECT_EQ (MasterRecorder::makeTakeFile (folder, time).getFileName(), juce::String ("Brasmote_Rec_2024-01-02_03-04-05_2.wav"));
}

TEST_F (Recording, ReleasingResourcesAndDestructionCompleteTheTake)
{
    p.prepareToPlay (48000.0, 256);
    ASSERT_TRUE (p.startRecording());
    play (3, 256);
    p.releaseResources();
    EXPECT_FALSE (p.isRecording());
    EXPECT_EQ (BrasmoteTests::readWavFile (p.getLastRecordingFile()).frames, 3 * 256);

    juce::File file;
    {
        BrasmoteAudioProcessor q;
        q.prepareToPlay (48000.0, 256);
        ASSERT_TRUE (q.startRecording());
        juce::AudioBuffer<float> block (2, 256);
        juce::MidiBuffer midi;
        for (int i = 0; i < 5; ++i)
            q.processBlock (block, midi);
        // Fetched while q still exists. No stopRecording follows, so it is q's destructor that
        // must write out the remaining audio and complete the header before the file is read
        // below.
        file = q.getLastRecordingFile();
    }
    EXPECT_EQ (BrasmoteTests::readWavFile (file).frames, 5 * 256);
}

TEST_F (Recording, AForeignTemporaryFolderIsPassedOverForAPrivateOne)
{
    // The folder exists beforehand with mode 0777; chmod sets that exactly, whatever the umask.
    // The recorder must then choose another parent with mode 0700 and leave no file in this one.
    const auto folder = recordingsTemp();
    ASSERT_TRUE (folder.createDirectory());
    ::chmod (folder.getFullPathName().toRawUTF8(), 0777);

    ASSERT_TRUE (p.startRecording());
    const auto take = p.getLastRecordingFile();
    EXPECT_NE (take.getParentDirectory(), folder);
    EXPECT_EQ (modeOf (take.getParentDirectory()), 0700u);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 0);
    EXPECT_EQ (p.stopRecording(), take.getFullPathName());
}

TEST_F (Recording, ATakeCutShortByAFullDiskIsReportedAsFailedAndDeleted)
{
    p.prepareToPlay (44100.0, 512);
    ASSERT_TRUE (p.startRecording());
    const auto file = p.getLastRecordingFile();
    {
        // 64 KiB hold about a quarter of a second; the full disk holds for root too.
        const BrasmoteTests::ScopedFileSizeLimit limit (65536);
        // 172 blocks of 512 frames are 88064 frames, about 2 s, far beyond the limit. The loop
        // ends as soon as the failure is reported, and the short sleep leaves time for writing
        // that happens outside processBlock.
        for (int i = 0; i < 172 && ! p.hasRecordingFailed(); ++i) // up to 2 s of playback
        {
            play (1, 512);
            juce::Thread::sleep (1);
        }
        EXPECT_EQ (p.stopRecording(), juce::String()) << "no complete take to offer";
    }
    // The failure stays readable after the stop; only the next successful start is expected to
    // clear it.
    EXPECT_TRUE (p.hasRecordingFailed());
    // A stereo 24-bit frame takes 6 bytes, so 65536 bytes hold at most 10922 frames, about 0.248
    // s. The recorded time must count what fitted, not what was played.
    EXPECT_LE (p.getRecordedSeconds(), 65536.0 / 6.0 / 44100.0);
    EXPECT_GT (p.getRecordedSeconds(), 0.1);
    EXPECT_FALSE (file.exists()) << "the partial take is not left in the temporary folder";

    // The next take starts afresh.
    ASSERT_TRUE (p.startRecording());
    play (4, 512);
    EXPECT_FALSE (p.hasRecordingFailed());
    EXPECT_EQ (BrasmoteTests::readWavFile (juce::File (p.stopRecording())).frames, 4 * 512);
}

TEST (MasterRecorderFolders, RecordingsFolderIsInTheMusicFolder)
{
    const auto folder = MasterRecorder::getRecordingsFolder();
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (folder, juce::File::getSpecialLocation (juce::File::userMusicDirectory).getChildFile ("Xelto/Bras Mote/Recordings"));
}

//==============================================================================
TEST (PrivateTempFolder, IsMadeForTheUserAloneAndRefusesFoldersOthersControl)
{
    const auto parent = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("private-folder-tests");
    parent.deleteRecursively();
    ASSERT_TRUE (parent.createDirectory());
    // A std::string, not the raw text of a temporary juce::String, which is gone by the call.
    const auto path = [&] (const char* name)
    { return parent.getChildFile (name).getFullPathName().toStdString(); };

    const auto made = PrivateTempFolder::obtainIn (parent, "Fresh");
    EXPECT_TRUE (made.isDirectory());
    EXPECT_EQ (modeOf (made), 0700u);
    // Asking twice must give the same folder, so a folder made earlier is not mistaken for a
    // foreign one.
    EXPECT_EQ (PrivateTempFolder::obtainIn (parent, "Fresh"), made) << "an existing private folder is used again";

    ::mkdir (path ("Readable").c_str(), 0755);
    // Mode 0755 lets others read but not write, so nobody else can have put anything inside. The
    // folder is accepted and tightened to 0700.
    EXPECT_NE (PrivateTempFolder::obtainIn (parent, "Readable"), juce::File()) << "ours and closed to writers";
    EXPECT_EQ (modeOf (parent.getChildFile ("Readable")), 0700u);

    // One case: the name of an entry and the function that creates it at the given path before
    // obtainIn is asked for it.
    struct Refused
    {
        const char* name;
        std::function<void (const char*)> make;
    };
    const auto target = made.getFullPathName().toStdString();
    // The modes are set with chmod because mkdir applies the umask, which could turn 0777 into
    // 0755, an accepted mode. The link points to the private folder made above, so its refusal can
    // only be due to its being a link.
    const std::vector<Refused> refused {
        { "OpenToAll", [] (const char* p)
            { ::mkdir (p, 0700); ::chmod (p, 0777); } },
        { "OpenToGroup", [] (const char* p)
            { ::mkdir (p, 0700); ::chmod (p, 0770); } },
        { "Link", [&target] (const char* p)
            { ASSERT_EQ (::symlink (target.c_str(), p), 0); } },
        { "AFile", [] (const char* p)
            { juce::File (p).create(); } },
    };
    for (const auto& r : refused)
    {
        r.make (path (r.name).c_str());
        // An empty juce::File is how obtainIn signals refusal.
        EXPECT_EQ (PrivateTempFolder::obtainIn (parent, r.name), juce::File()) << r.name;
    }

    if (::geteuid() == 0) // only root can hand a folder to someone else
    {
        ::mkdir (path ("Foreign").c_str(), 0700);
        // The mode is already 0700, so the owner is the only thing left to refuse.
        ASSERT_EQ (::chown (path ("Foreign").c_str(), 65534, 65534), 0);
        EXPECT_EQ (PrivateTempFolder::obtainIn (parent, "Foreign"), juce::File());
    }

    // This name would resolve to a place outside parent, so it must be refused.
    EXPECT_EQ (PrivateTempFolder::obtainIn (parent, "../escape"), juce::File());
    EXPECT_EQ (PrivateTempFolder::obtainIn (parent, ""), juce::File());
    parent.deleteRecursively();
}
