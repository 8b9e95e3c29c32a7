/*
 * Builds and tears down the plug-in instance, prepares its engines for a sample rate, and carries
 * host parameter values into the model. One index i ties together the parameter specs, the cached
 * parameter pointers, the values array and the model fields. Values flow one way here: read from
 * the parameters into a plain array, then written to the model under its lock through editModel.
 */
#include "BrasmoteAudioProcessor.h"

#include "engine/dsp/SampleRateRange.h"

namespace Brasmote
{

BrasmoteAudioProcessor::BrasmoteAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      updateService (xelto::UpdateSettings::getProcessDefaults()),
      params (*this, nullptr, "BRAS_MOTE_PARAMS", HostParameters::createParameterLayout())
{
    // The cast leaves nullptr for an id that is missing or not a float parameter, so every use of
    // this array tests its entry first.
    for (int i = 0; i < HostParameters::count; ++i)
        hostParameters[(size_t) i] = dynamic_cast<juce::AudioParameterFloat*> (
            params.getParameter (HostParameters::specs[(size_t) i].id));
    for (auto* p : hostParameters)
        if (p != nullptr)
            p->addListener (&hostValueListener);

    loadFavorites();

    recorder.startThread();

    // Must come before loadFactoryPreset (0, false) below, which picks from this table.
    factoryPresets = buildFactoryPresets();

    // Capacity for maxHits events is taken here, so filling the list up to that count does not
    // allocate.
    events.reserve ((size_t) FrameRenderer::maxHits);

    for (auto& slot : triggerSlots)
        slot.store (0.0f);

    loadFactoryPreset (0, false);

    // Dropped while the service's first automatic check still runs.
    updateService.requestAutomaticCheck();
}

BrasmoteAudioProcessor::~BrasmoteAudioProcessor()
{
    // The take is completed before the thread that writes it goes.
    recorder.shutdown (2000);

    // The listener is a member declared after params, so it is destroyed first; detaching it keeps
    // the parameters from holding a dangling pointer.
    for (auto* p : hostParameters)
        if (p != nullptr)
            p->removeListener (&hostValueListener);
}

//==============================================================================
void BrasmoteAudioProcessor::prepareToPlay (double sampleRate, int)
{
    // A rate outside the supported range prepares nothing (its lines could not be allocated)
    // and plays silence until a supported one comes.
    playableRate = Dsp::isSupportedSampleRate (sampleRate);
    if (! playableRate)
    {
        // On this early return currentSampleRate and the engines keep what the last supported rate
        // gave them.
        voiceEngine.allVoicesOff();
        return;
    }

    currentSampleRate = sampleRate > 0.0 ? sampleRate : 48000.0;
    voiceEngine.prepareVoices (sampleRate);
    masterFxEngine.prepareMasterFx (sampleRate);
    fxMemoryClear.cancel();
    sequencer.prepareSequencer (sampleRate);
    knobLfoEngine.setSampleRate (sampleRate > 8000.0 ? sampleRate : 48000.0);
    // Set after prepareSequencer, so the sequencer starts from the same flag isPlaying() reports.
    sequencer.running = runFlag.load();
    prepareAudioBlock();
}

void BrasmoteAudioProcessor::releaseResources()
{
    stopRecording();
    voiceEngine.allVoicesOff();
    masterFxEngine.resetMasterFx();
    fxMemoryClear.cancel();
}

bool BrasmoteAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Only the main output is examined: a mono or surround layout is refused.
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

//==============================================================================
juce::AudioParameterFloat* BrasmoteAudioProcessor::getHostParameter (int index) const noexcept
{
    // Gives nullptr for -1 or count, as well as for an entry the constructor could not resolve.
    return juce::isPositiveAndBelow (index, HostParameters::count) ? hostParameters[(size_t) index] : nullptr;
}

HostParameters::Values BrasmoteAudioProcessor::readHostParameterValues() const noexcept
{
    // Each parameter's own value is read: in JUCE 7 the raw value pointer only follows notifying sets.
    HostParameters::Values values {};
    // An unresolved parameter leaves 0 in its place; writeHostParameterValues skips the same
    // index, so that 0 does not reach the model.
    for (int i = 0; i < HostParameters::count; ++i)
        if (auto* p = hostParameters[(size_t) i])
            values[(size_t) i] = p->get();
    return values;
}

void BrasmoteAudioProcessor::writeHostParameterValues (EngineState& m, const HostParameters::Values& values) const noexcept
{
    // Takes no lock itself: pullHostParameters calls it inside editModel's hold.
    for (int i = 0; i < HostParameters::count; ++i)
        if (hostParameters[(size_t) i] != nullptr)
            HostParameters::field (m, i) = values[(size_t) i];
}

void BrasmoteAudioProcessor::pullHostParameters()
{
    const auto values = readHostParameterValues();
    // With editPlain, finishEdit neither marks the state modified nor pushes the values back to
    // the parameters they came from, and no undo snapshot is taken.
    editModel (editPlain, [this, &values] (EngineState& m, Locks&)
        { writeHostParameterValues (m, values); });
}

} // namespace Brasmote

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The caller takes ownership of the new instance.
    return new Brasmote::BrasmoteAudioProcessor();
}
