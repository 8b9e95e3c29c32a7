#pragma once

namespace xelto
{

/** Our documents (states, presets, settings, the update files) nest a handful of levels; anything
    deeper is refused before the tree is built, and every recursive reader after us (the framework's
    trees and their destructors) then stays within this many levels. */
inline constexpr int maxNestingDepth = 32;

} // namespace xelto
