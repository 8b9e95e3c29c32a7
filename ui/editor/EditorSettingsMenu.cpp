/*
 * Gathers what the settings menu shows into one plain state, opens the menu on it and turns the id
 * that comes back into an action. Control runs from openSettingsMenu through settingsMenuState and
 * showSettingsMenu to the menu's callback, which calls handleSettingsMenuResult. The state only
 * describes the menu at the moment it opens: the handler reads processor, map and update service
 * afresh before it toggles anything. Actions that can change many controls end in refreshAll,
 * narrower ones update just the part they touch.
 */
#include "BrasmoteAudioProcessorEditor.h"

#include "persistence/DataFolders.h"
#include "ui/common/DeliverableSettings.h"
#include "ui/common/PlatformActions.h"
#include "ui/editor/SettingsMenu.h"
#include "ui/editor/StandaloneHooks.h"

// The settings button's menu: built from the current state at each opening, dispatched by id.

namespace Brasmote
{

SettingsMenu::State BrasmoteAudioProcessorEditor::settingsMenuState() const
{
    auto& service = processor.getUpdateService();
    SettingsMenu::State s;
    s.downloadInProgress = service.isDownloadInProgress();
    s.downloadProgress = service.getDownloadProgress();
    s.updateAvailable = service.isUpdateAvailable();
    s.latestVersionLabel = service.getLatestVersionLabel();
    s.installedVersionLabel = xelto::UpdateService::getInstalledVersionLabel();
    // A std::function converts to true only when it holds a target, so the menu learns whether
    // each standalone action can run without holding the hook itself.
    s.hasAudioSettingsHook = static_cast<bool> (standaloneAudioSettingsHook);
    s.hasResetAudioHook = static_cast<bool> (standaloneResetAudioHook);
    s.hasRelaunchHook = static_cast<bool> (standaloneRelaunchHook);
    s.canUndo = processor.canUndo();
    s.canRedo = processor.canRedo();
    s.userPresetActive = processor.isUserPresetActive();
    s.tempoLocked = processor.getGlobalParams().bpmLocked;
    s.followBanks = stepMatrix.follow;
    s.mapMode = processor.getMidiMap().isMapMode();
    for (const auto& m : processor.getMidiMap().getMappings()) // one copy under the map's lock
        s.usedMappings += m.used ? 1 : 0;
    s.enabledKnobLfos = processor.countEnabledKnobLfos();
    s.exportBars = processor.getExportBars();
    s.automaticChecks = service.getAutoCheckUpdates();
    s.helpHostName = DeliverableSettings::get().helpHostName();
    return s;
}

void BrasmoteAudioProcessorEditor::openSettingsMenu()
{
    showSettingsMenu (settingsMenuState());
}

void BrasmoteAudioProcessorEditor::showSettingsMenu (const SettingsMenu::State& state)
{
    // The menu is taller than the smaller editor sizes: kept inside the editor it wrapped into
    // two columns, the second without its section header. On the screen it has the room it needs.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&settingsButton)
                             .withMinimumWidth (SettingsMenu::minimumWidth)
                             .withMaximumNumColumns (1);

    // The callback can outlive the editor. The SafePointer turns null when the component is
    // deleted, and the pick is then dropped.
    launchMenu (SettingsMenu::build (state), options, [safe = juce::Component::SafePointer<BrasmoteAudioProcessorEditor> (this)] (int id)
        {
            if (safe != nullptr)
                safe->handleSettingsMenuResult (id); });
}

void BrasmoteAudioProcessorEditor::saveCurrentUserPreset()
{
    const auto name = processor.getCurrentPresetName();
    // A failed save returns before syncHeader and the saved flash, so the header never presents
    // the preset as stored.
    if (! processor.saveUserPreset (name))
    {
        presetPill.showFailedFlash (notSavedText (name));
        return;
    }
    syncHeader();
    presetPill.showSavedFlash();
}

juce::String BrasmoteAudioProcessorEditor::notSavedText (const juce::String& name)
{
    return "Not saved: " + name;
}

// Saves in place only when a user preset is active and the caller does not insist on a name. With
// a factory preset active, even saveOrAskForName (false) opens the name entry. That path writes
// nothing here: it only starts the rename with a suggested name.
void BrasmoteAudioProcessorEditor::saveOrAskForName (bool alwaysAsk)
{
    if (! alwaysAsk && processor.isUserPresetActive())
    {
        saveCurrentUserPreset();
        return;
    }

    presetPill.startRename (processor.makeMutationName());
}

void BrasmoteAudioProcessorEditor::showAboutPage (int page)
{
    // Sized on each showing, so the overlay covers the editor as it is now.
    aboutOverlay.setBounds (getLocalBounds());
    aboutOverlay.showPage (page);
}

void BrasmoteAudioProcessorEditor::handleSettingsMenuResult (int id)
{
    using namespace SettingsMenu;

    // The export lengths are tried ahead of the switch, which has no case for them. A count above
    // zero is stored and ends the call; zero or less means the id is some other item.
    if (const int bars = exportBarsFor (id); bars > 0)
    {
        processor.setExportBars (bars);
        return;
    }

    // Calling an empty std::function throws, and the hooks may be unset, so each call goes through
    // this test.
    const auto callHook = [] (const std::function<void()>& hook)
    {
        if (hook)
            hook();
    };

    switch (id)
    {
        case audioSettings:
            callHook (standaloneAudioSettingsHook);
            break;
        case resetAudio:
            // The engine is reset before the hook is called, and also when there is no hook.
            processor.resetAllDsp();
            callHook (standaloneResetAudioHook);
            break;
        case panic:
            processor.resetAllDsp();
            break;
        // Qualified because class scope is searched before names from a using directive: an editor
        // member called undo would hide the bare id.
        case SettingsMenu::undo:
            if (processor.undo())
                refreshAll();
            break;
        case SettingsMenu::redo:
            if (processor.redo())
                refreshAll();
            break;
        case tempoLock:
        {
            // g is a copy, so the flipped lock takes effect only once setGlobalParams writes it
            // back.
            auto g = processor.getGlobalParams();
            g.bpmLocked = ! g.bpmLocked;
            processor.setGlobalParams (g);
            syncHeader();
            break;
        }
        case followBanks:
            stepMatrix.follow = ! stepMatrix.follow;
            // The flag is already flipped; dontSendNotification moves the button to match without
            // calling its listeners.
            stepMatrix.followButton.setToggleState (stepMatrix.follow, juce::dontSendNotification);
            stepMatrix.repaint();
            break;
        case openPresetsFolder:
            PlatformActions::get().revealFile (DataFolders::getUserPresetFolder());
            break;
        case defaultSession:
            processor.loadFactoryPreset (0, true);
            // Set before refreshAll, which shares the selected voice and syncs the voice controls
            // from it.
            selectedVoice = 0;
            refreshAll();
            break;
        case midiMapMode:
            setMidiMapMode (! processor.getMidiMap().isMapMode());
            break;
        case clearMappings:
            processor.getMidiMap().clearAllMidiMappings();
            midiMapOverlay.repaint();
            break;
        case SettingsMenu::unlockAll:
            processor.unlockAll();
            refreshAll();
            break;
        case openRecordingsFolder:
            PlatformActions::get().revealFile (processor.getRecordingsFolder());
            break;
        case savePreset:
            saveOrAskForName (false);
            break;
        case savePresetAs:
            saveOrAskForName (true);
            break;
        case keyboardShortcuts:
            showAboutPage (AboutModalOverlay::shortcutsPage);
            break;
        case help:
            PlatformActions::get().openWebAddress (DeliverableSettings::get().helpPageAddress);
            break;
        case clearKnobLfos:
            processor.clearAllKnobLfos();
            refreshKnobLfoBadges();
            break;
        case relaunch:
            callHook (standaloneRelaunchHook);
            break;
        case about:
            showAboutPage (AboutModalOverlay::aboutPage);
            break;
        case installUpdate:
            updateOverlay.setBounds (getLocalBounds());
            updateOverlay.openForInstall();
            break;
        case checkForUpdates:
            updateOverlay.setBounds (getLocalBounds());
            updateOverlay.openAndCheck();
            break;
        case automaticChecks:
            // Inverts the setting as it is now, not the value copied into the menu's state.
            processor.getUpdateService().setAutoCheckUpdates (! processor.getUpdateService().getAutoCheckUpdates());
            break;
        // An id with no case here changes nothing.
        default:
            break;
    }
}

} // namespace Brasmote
