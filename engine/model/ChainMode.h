#pragma once

namespace Brasmote
{

/** How the sequencer moves between the banks bar by bar, with the values GlobalParams::chainMode
    stores. */
namespace ChainMode
{
    enum Mode : int
    {
        lock = 0, // stays on the edit bank
        forward = 1,
        reverse = 2,
        pingPong = 3,
        random = 4,
        drunk = 5, // a random walk
        count
    };
} // namespace ChainMode

} // namespace Brasmote
