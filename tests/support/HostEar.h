#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

namespace BrasmoteTests
{

/** What a host wrapper hears of a processor's parameters, one entry per call: "b" (gesture
    begin), "v" (value) or "e" (gesture end) and the parameter index, and "rescan" for an
    announcement of new values. */
struct HostEar : juce::AudioProcessorListener
{
    std::vector<std::string> heard;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float) override { heard.push_back ("v" + std::to_string (i)); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int i) override { heard.push_back ("b" + std::to_string (i)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int i) override { heard.push_back ("e" + std::to_string (i)); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& d) override
    {
        if (d.parameterInfoChanged)
            heard.push_back ("rescan");
    }

    /** The calls for parameter i, as one word: "bvvve" is one gesture of three values. */
    std::string of (int i) const
    {
        std::string word;
        for (const auto& h : heard)
            if (h.size() > 1 && h != "rescan" && std::stoi (h.substr (1)) == i)
                word += h[0];
        return word;
    }
};

} // namespace BrasmoteTests
