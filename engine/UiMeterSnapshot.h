#pragma once

#include "engine/model/EngineState.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Brasmote
{

/** The values the audio thread publishes after each block for the editor. */
struct UiMeterSnapshot
{
    static constexpr int numValues = 54;

    std::array<float, numVoices> voiceMeter {}; // 0 to 9: decaying output meter per voice
    std::array<float, numVoices> hitVelocity {}; // 10 to 19: velocity of the voice's last hit
    std::array<float, numVoices> hitMaterial {}; // 20 to 29: modulated material at the voice's last hit
    std::array<int, numVoices> laneStep {}; // 30 to 39: lane step last visited
    int playingBank = 0; // 40
    float masterPeakL = 0.0f; // 41
    float masterPeakR = 0.0f; // 42
    float cutoff = 0.72f; // 43: modulated sculpt cutoff
    float morph = 0.0f; // 44: modulated sculpt morph
    float signal = 0.2f; // 45: modulated signal weight
    float warp = 0.22f; // 46: modulated warp weight
    float tightness = 0.5f; // 47: modulated tightness
    float lfoA = 0.0f; // 48: master LFO A output
    float lfoB = 0.0f; // 49: master LFO B output
    int sequencerRan = 0; // 50: 1 when the sequencer played the block (the host's transport or the run flag)
    int hostSynced = 0; // 51: 1 when the host gave a musical position, so its transport drives the sequencer
    int tempoFromHost = 0; // 52: 1 when the block played at the host's tempo
    float blockTempo = 0.0f; // 53: the tempo the block played at, before the speed multiplier
};

static_assert (sizeof (UiMeterSnapshot) == UiMeterSnapshot::numValues * 4, "four-byte values, no padding");
static_assert (std::is_trivially_copyable_v<UiMeterSnapshot>);

/** The snapshot as individual atomics: the audio thread stores, any thread loads, no lock.
    A reader may see values of two neighbouring blocks mixed, never a torn value. */
class PublishedMeters
{
public:
    PublishedMeters() noexcept { publish (UiMeterSnapshot {}); }

    void publish (const UiMeterSnapshot& snapshot) noexcept
    {
        std::array<std::uint32_t, UiMeterSnapshot::numValues> raw;
        std::memcpy (raw.data(), &snapshot, sizeof (snapshot));
        for (size_t i = 0; i < raw.size(); ++i)
            values[i].store (raw[i], std::memory_order_relaxed);
    }

    UiMeterSnapshot load() const noexcept
    {
        std::array<std::uint32_t, UiMeterSnapshot::numValues> raw;
        for (size_t i = 0; i < raw.size(); ++i)
            raw[i] = values[i].load (std::memory_order_relaxed);

        UiMeterSnapshot snapshot;
        // Trivially copyable (asserted above), so the bytes may be copied in; the cast tells GCC so.
        std::memcpy (static_cast<void*> (&snapshot), raw.data(), sizeof (snapshot));
        return snapshot;
    }

private:
    std::array<std::atomic<std::uint32_t>, UiMeterSnapshot::numValues> values;
};

} // namespace Brasmote
