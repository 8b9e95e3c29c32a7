#include "BrasmoteAudioProcessorEditor.h"

// The settings button's menu.

namespace Brasmote
{

void BrasmoteAudioProcessorEditor::openSettingsMenu()
{
}

} // namespace Brasmote
