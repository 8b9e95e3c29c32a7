#include "MasterRecorder.h"
#include "PrivateTempFolder.h"

namespace Brasmote
{

namespace
{
    constexpr int bytesPerFrame = 2 * 3; // two channels of 24 bits

    /** The take's file stream. It writes unbuffered (the WAV writer hands it whole blocks), so a
        write that comes up short on a full disk is seen at once: the take is marked failed with the
        frames the file really holds, and nothing more is written. */
    class TakeStream : public juce::OutputStream
    {
    public:
        TakeStream (std::unique_ptr<juce::FileOutputStream> fileStream, std::atomic<bool>& failedFlag, std::atomic<juce::int64>& framesHeldOut)
            : file (std::move (fileStream)), failed (failedFlag), framesHeld (framesHeldOut)
        {
        }

        /** Where the samples begin, once the WAV writer has written its header. */
        void markDataStart() { dataStart = file->getPosition(); }

        void flush() override { file->flush(); }
        juce::int64 getPosition() override { return file->getPosition(); }
        bool setPosition (juce::int64 position) override { return ! failed.load() && file->setPosition (position); }

        bool write (const void* data, size_t numBytes) override
        {
            if (failed.load())
                return false;
            if (file->write (data, numBytes))
                return true;

            framesHeld.store (juce::jmax ((juce::int64) 0, file->getPosition() - dataStart) / bytesPerFrame);
            failed.store (true);
            return false;
        }

    private:
        std::unique_ptr<juce::FileOutputStream> file;
        std::atomic<bool>& failed;
        std::atomic<juce::int64>& framesHeld;
        juce::int64 dataStart = 0;
    };
} // namespace

MasterRecorder::MasterRecorder() = default;

MasterRecorder::~MasterRecorder()
{
    shutdown();
}

void MasterRecorder::startThread()
{
    if (! thread.isThreadRunning())
        thread.startThread();
}

void MasterRecorder::shutdown (int timeoutMs)
{
    stop();
    thread.stopThread (timeoutMs);
}

juce::File MasterRecorder::getRecordingsFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::userMusicDirectory)
                      .getChildFile ("Xelto")
                      .getChildFile ("Bras Mote")
                      .getChildFile ("Recordings");
    folder.createDirectory();
    return folder;
}

juce::File MasterRecorder::getTemporaryFolder()
{
    return PrivateTempFolder::obtain ("Xelto_Brasmote_Recordings");
}

juce::File MasterRecorder::makeTakeFile (const juce::File& folder, const juce::Time& time)
{
    const auto stem = "Brasmote_Rec_" + time.formatted ("%Y-%m-%d_%H-%M-%S");
    auto file = folder.getChildFile (stem + ".wav");

    // Names have a resolution of one second: a second take within it is numbered.
    for (int n = 2; file.exists(); ++n)
        file = folder.getChildFile (stem + "_" + juce::String (n) + ".wav");

    return file;
}

bool MasterRecorder::start (double rate)
{
    stop();

    const auto folder = getTemporaryFolder();
    if (folder == juce::File())
        return false;

    const auto file = makeTakeFile (folder, juce::Time::getCurrentTime());
    const double fileRate = rate > 8000.0 ? rate : 48000.0;

    // No buffer of its own: every block reaches the file at once, so a short write shows there.
    auto fileStream = std::make_unique<juce::FileOutputStream> (file, 0);
    if (! fileStream->openedOk())
    {
        fileStream.reset();
        file.deleteFile();
        return false;
    }

    takeFailed.store (false);
    framesHeld.store (0);
    auto stream = std::make_unique<TakeStream> (std::move (fileStream), takeFailed, framesHeld);
    auto* takeStream = stream.get();

    // createWriterFor takes the stream only when it succeeds.
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> wavWriter (wav.createWriterFor (stream.get(), fileRate, 2, 24, {}, 0));
    if (wavWriter == nullptr)
    {
        stream.reset();
        file.deleteFile();
        return false;
    }
    stream.release();
    takeStream->markDataStart();

    samplesWritten.store (0);
    sampleRate.store (rate > 0.0 ? rate : fileRate);

    auto threaded = std::make_unique<ThreadedWriter> (wavWriter.release(), thread, fifoFrames);
    std::unique_ptr<ThreadedWriter> previous;
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        lastRecording = file;
        previous = std::move (writer);
        writer = std::move (threaded);
        activeWriter.store (writer.get(), std::memory_order_release);
    }
    return true;
}

juce::String MasterRecorder::stop()
{
    juce::String path;
    std::unique_ptr<ThreadedWriter> finished;
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        if (activeWriter.load (std::memory_order_acquire) != nullptr)
            path = lastRecording.getFullPathName();
        activeWriter.store (nullptr, std::memory_order_release);
        finished = std::move (writer);
    }

    // The audio thread can no longer reach it: writing out the FIFO and the header happens here.
    finished.reset();
    if (! takeFailed.load())
        return path;

    // A take cut short (a full disk) is never offered, so its partial file would only fill the
    // temporary folder further.
    if (path.isNotEmpty())
        juce::File (path).deleteFile();
    return {};
}

void MasterRecorder::feed (const float* const* channels, int numSamples) noexcept
{
    if (numSamples <= 0 || takeFailed.load() || activeWriter.load (std::memory_order_acquire) == nullptr)
        return;

    const juce::SpinLock::ScopedTryLockType sl (lock);
    if (! sl.isLocked())
        return;

    if (auto* w = activeWriter.load (std::memory_order_acquire))
    {
        // A full FIFO drops the block; the count still grows, as the take's clock runs on.
        w->write (channels, numSamples);
        samplesWritten.fetch_add (numSamples, std::memory_order_relaxed);
    }
}

double MasterRecorder::getRecordedSeconds() const noexcept
{
    const double rate = sampleRate.load();
    const auto frames = takeFailed.load() ? juce::jmin (framesHeld.load(), samplesWritten.load()) : samplesWritten.load();
    return rate > 0.0 ? (double) frames / rate : 0.0;
}

juce::File MasterRecorder::getLastRecordingFile() const
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return lastRecording;
}

} // namespace Brasmote
