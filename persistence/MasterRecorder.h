#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>

namespace Brasmote
{

/** Records the instrument's stereo output into a 24-bit WAV file. The audio thread only hands each
    block to a lock-free FIFO (feed); the recorder thread writes the file.

    start, stop and the read-outs run on the message thread; feed runs on the audio thread and
    never blocks: when the lock is busy the block is skipped. */
class MasterRecorder
{
public:
    static constexpr int fifoFrames = 65536;

    MasterRecorder();
    /** Ends a running recording and stops the thread, if the owner has not done so. */
    ~MasterRecorder();

    /** Starts the recorder thread (the owner does it once, at construction). */
    void startThread();
    /** Ends a running recording, then stops the thread, waiting at most timeoutMs. */
    void shutdown (int timeoutMs = 2000);

    /** Ends a running recording, then starts a new take in the recordings temporary folder at
        sampleRate (48000 Hz when it is 8000 Hz or less). False when no file or writer could be made. */
    bool start (double sampleRate);
    /** The full path of the recording that was running, or empty. The file is complete on return.
        A take whose file could not be written whole (a full disk) gives an empty path too. */
    juce::String stop();

    /** Audio thread: hands one block (two channel pointers) to the running take. */
    void feed (const float* const* channels, int numSamples) noexcept;

    bool isRecording() const noexcept { return activeWriter.load (std::memory_order_acquire) != nullptr; }
    /** Frames handed to the writer since the start, over the rate the take was started at; once a
        write failed, the frames the file really holds. */
    double getRecordedSeconds() const noexcept;
    /** True once a write of the running or last take failed: the file stops there and is no complete take. */
    bool hasTakeFailed() const noexcept { return takeFailed.load(); }
    juce::File getLastRecordingFile() const;

    /** The user's music folder / "Xelto" / "Bras Mote" / "Recordings", created when missing. */
    static juce::File getRecordingsFolder();
    /** The per-user temporary folder takes are written into first (a private one of a random name
        when another user holds the shared name), or an empty File when no folder can be made. */
    static juce::File getTemporaryFolder();
    /** A file of folder named after time that is not there yet, so no earlier take is ever overwritten. */
    static juce::File makeTakeFile (const juce::File& folder, const juce::Time& time);

private:
    using ThreadedWriter = juce::AudioFormatWriter::ThreadedWriter;

    juce::TimeSliceThread thread { "Brasmote WAV Recorder" };
    mutable juce::SpinLock lock; // guards writer, activeWriter and lastRecording against feed
    std::unique_ptr<ThreadedWriter> writer;
    std::atomic<ThreadedWriter*> activeWriter { nullptr };
    juce::File lastRecording;
    std::atomic<juce::int64> samplesWritten { 0 };
    std::atomic<double> sampleRate { 48000.0 };
    std::atomic<bool> takeFailed { false };
    std::atomic<juce::int64> framesHeld { 0 }; // what the file holds, once a write failed

    JUCE_DECLARE_NON_COPYABLE (MasterRecorder)
};

} // namespace Brasmote
