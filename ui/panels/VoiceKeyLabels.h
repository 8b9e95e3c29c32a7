#pragma once

#include "engine/model/VoiceKeys.h"

#include <array>

namespace Brasmote
{

/** The computer key that plays each voice, as its badge shows it. */
inline const char* voiceKeyLabel (int voice) noexcept
{
    static constexpr auto labels = []
    {
        std::array<std::array<char, 2>, numVoices> l {};
        for (size_t v = 0; v < l.size(); ++v)
            l[v] = { voiceKeys[v], '\0' };
        return l;
    }();
    return labels[(size_t) (voice < 0 ? 0 : voice >= numVoices ? numVoices - 1
                                                               : voice)]
        .data();
}

} // namespace Brasmote
