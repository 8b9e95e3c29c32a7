#pragma once

#include "engine/model/ControlSpec.h"
#include "ui/theme/XeltoKnob.h"

#include <memory>

namespace Brasmote
{

/** The editor's knob for a control: its label, the range it covers, the value double-click and
    "Reset to Default" restore, and its value text, all from the control's description. */
std::unique_ptr<Theme::XeltoKnob> makeControlKnob (const ControlSpec& control);

} // namespace Brasmote
