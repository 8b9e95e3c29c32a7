// The processor's loop export wrappers and master recorder operations.

#include "engine/dsp/SampleRateRange.h"
#include "persistence/FileNameFitting.h"
#include "persistence/LoopExporter.h"
#include "processor/BrasmoteAudioProcessor.h"

#include <cmath>

namespace Brasmote
{

namespace
{
    // Owned copies of the parts an export reads, so that writing or rendering a loop does not have
    // to hold the live model.
    struct ExportRecords
    {
        GlobalParams globals;
        LoopExporter::Voices voices;
        LoopExporter::Banks banks;
        MasterFxParams fx;
    };

    /** Following a host, the loop takes the tempo the audio block plays at, so it fits the host's grid. */
    float exportTempo (const BrasmoteAudioProcessor& p, float modelBpm)
    {
        return p.isFollowingHostTempo() ? p.getPlayingBpm() : modelBpm;
    }

    double renderRate (const BrasmoteAudioProcessor& p)
    {
        // The host's rate, unless the engine does not run at it.
        const double hostRate = p.getSampleRate();
        return Dsp::isSupportedSampleRate (hostRate) ? juce::jmax (hostRate, 44100.0) : 44100.0;
    }
} // namespace

// All four parts are copied in one readModel call so that they belong to the same moment; separate
// reads could pair new voices with old banks. The tempo is replaced afterwards because it may come
// from the processor instead of the model.
static ExportRecords copyExportRecords (const BrasmoteAudioProcessor& p)
{
    ExportRecords r;
    p.readModel ([&r] (const EngineState& m, const Locks&)
        {
            r.globals = m.globals;
            r.voices = m.voices;
            r.banks = m.banks;
            r.fx = m.masterFx; });
    r.globals.bpm = exportTempo (p, r.globals.bpm);
    return r;
}

juce::String BrasmoteAudioProcessor::getExportBaseName() const
{
    // A long preset name is shortened so the tempo and the loop's suffix always fit the file name.
    auto preset = FileNameFitting::fitted (juce::File::createLegalFileName (getCurrentPresetName().replace (" ", "_")),
        LoopExporter::maxPresetNameChars,
        LoopExporter::maxPresetNameBytes);
    // Covers a preset without a name as well as one whose characters were all stripped as illegal.
    if (preset.isEmpty())
        preset = "Session";

    // Rounded halves away from zero: 120.5 BPM names the loop 121.
    const auto bpm = std::lround (exportTempo (*this, getGlobalParams().bpm));
    // A preset called Deep Hall at 120.5 BPM gives Brasmote_Deep_Hall_121bpm.
    return "Brasmote_" + preset + "_" + juce::String ((juce::int64) bpm) + "bpm";
}

juce::File BrasmoteAudioProcessor::exportMidiLoop (int bars)
{
    const auto r = copyExportRecords (*this);
    return LoopExporter::writeMidiLoop (r.globals, r.banks, bars, exportUseChain.load(), getExportBaseName());
}

bool BrasmoteAudioProcessor::exportMidiLoopToFile (const juce::File& target, int bars)
{
    if (target == juce::File())
        return false;

    const auto r = copyExportRecords (*this);
    // The exporter answers with a file, and an empty File counts as failure, which is turned into
    // false here.
    return LoopExporter::writeMidiLoop (r.globals, r.banks, bars, exportUseChain.load(), getExportBaseName(), target)
           != juce::File();
}

juce::File BrasmoteAudioProcessor::exportWavLoop (int bars)
{
    const auto r = copyExportRecords (*this);
    return LoopExporter::renderWavLoop (r.globals, r.voices, r.banks, r.fx, bars, renderRate (*this), exportUseChain.load(), getExportBaseName());
}

bool BrasmoteAudioProcessor::exportWavLoopToFile (const juce::File& target, int bars)
{
    if (target == juce::File())
        return false;

    const auto r = copyExportRecords (*this);
    return LoopExporter::renderWavLoop (r.globals, r.voices, r.banks, r.fx, bars, renderRate (*this), exportUseChain.load(), getExportBaseName(), target)
           != juce::File();
}

//==============================================================================
bool BrasmoteAudioProcessor::startRecording()
{
    // Recording takes the current rate as it stands, without the 44100 floor that renderRate
    // applies to exports.
    return recorder.start (currentSampleRate);
}

juce::String BrasmoteAudioProcessor::stopRecording()
{
    return recorder.stop();
}

} // namespace Brasmote
