#pragma once

#include "engine/model/EngineState.h"

#include <array>

namespace Brasmote
{

/** A named setting of the four-slot effects rack: offered by the rack panel, used by the factory presets. */
struct FxRackTemplate
{
    const char* name;
    std::array<FxSlot, numFxSlots> slots;
};

constexpr int numFxRackTemplates = 16;

using FxRackTemplateTable = std::array<FxRackTemplate, numFxRackTemplates>;

/** The constant template table, in template-index order; never empty. */
const FxRackTemplateTable& getFxRackTemplates() noexcept;

} // namespace Brasmote
