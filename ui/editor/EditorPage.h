#pragma once

namespace Brasmote
{

/** The editor's two pages; viewPage holds one of these. */
namespace EditorPage
{
    enum Page : int
    {
        kitAndGroove = 0, // chamber field, voice card and knobs, step matrix
        masterAndFx = 1, // morph pad, sculpt filter, master LFOs, effects rack
    };

    /** The page the page switch goes to from page. */
    constexpr int other (int page) noexcept { return page == masterAndFx ? kitAndGroove : masterAndFx; }
} // namespace EditorPage

} // namespace Brasmote
