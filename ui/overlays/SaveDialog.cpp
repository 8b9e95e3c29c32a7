/*
 * Turns the name a user picks in a save dialog into the file that gets written. launchNative
 * delivers the choice through a callback; confirmTarget then settles the extension with
 * withExtension and, if the settled name points at another existing file, puts the question
 * through the ask callback, whose answer has the same shape as the one askNative takes. Nothing
 * here writes a file: the outcome is handed to proceed or declined.
 */
#include "SaveDialog.h"

namespace Brasmote::SaveDialog
{

namespace
{
    constexpr int maxExtensionChars = 4;
}

bool hasRealExtension (const juce::String& fileName)
{
    const int dot = fileName.lastIndexOfChar ('.');
    if (dot <= 0)
        return false; // no dot, or a hidden name such as ".wav"

    // A trailing dot leaves an empty tail, which fails the length check. "Jam 1.5" gives "5",
    // short enough but without a letter, so it does not count; "kick.aiff" gives "aiff", exactly
    // four characters, and passes.
    const auto tail = fileName.substring (dot + 1);
    return tail.length() >= 1 && tail.length() <= maxExtensionChars && ! tail.containsChar (' ')
           && tail.containsAnyOf ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

juce::File withExtension (const juce::File& chosen, const juce::String& extension)
{
    // The comparison ignores case, so "Kick.WAV" with ".wav" comes back unchanged and
    // confirmTarget, seeing target equal to chosen, asks nothing.
    const auto name = chosen.getFileName();
    if (name.endsWithIgnoreCase (extension))
        return chosen;

    // juce::File::withFileExtension would cut "Jam 1.5" to "Jam 1": only a real extension goes.
    const auto stem = hasRealExtension (name) ? name.upToLastOccurrenceOf (".", false, false) : name;
    // The extension must bring its own dot, as none is added: "kick.mp3" becomes "kick.wav" and
    // "Jam 1.5" becomes "Jam 1.5.wav", both in the chosen folder.
    return chosen.getSiblingFile (stem + extension);
}

void confirmTarget (const juce::File& chosen,
    const juce::String& extension,
    const OverwriteQuestion& ask,
    std::function<void (const juce::File&)> proceed,
    std::function<void()> declined)
{
    const auto target = withExtension (chosen, extension);

    // The dialog warned about the name the user typed, not about the one the fix-up made of it.
    if (target == chosen || ! target.exists() || ! ask)
    {
        // Runs before confirmTarget returns, while the path below waits for an answer. Without an
        // ask callback an existing target also ends up here.
        proceed (target);
        return;
    }

    // The lambda owns the target and both callbacks because the answer may come after this
    // function has returned. declined may be empty; proceed is called unchecked and must be set.
    ask (target,
        [target, proceed = std::move (proceed), declined = std::move (declined)] (bool replace)
        {
            if (replace)
                proceed (target);
            else if (declined)
                declined();
        });
}

void launchNative (std::unique_ptr<juce::FileChooser>& holder, const Request& request, ResultHandler onResult)
{
    holder = std::make_unique<juce::FileChooser> (request.title, request.defaultFile, request.pattern, true);
    holder->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                             | juce::FileBrowserComponent::warnAboutOverwriting,
        [onResult = std::move (onResult)] (const juce::FileChooser& chooser)
        { onResult (chooser.getResult()); });
}

void askNative (juce::Component* associated, const juce::File& target, std::function<void (bool)> answer)
{
    // The order of the withButton calls fixes the meaning of the result: swapped, Cancel would
    // count as the go-ahead.
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::WarningIcon)
                             .withTitle ("Replace Existing File?")
                             .withMessage ("\"" + target.getFileName() + "\" already exists in "
                                           + target.getParentDirectory().getFullPathName() + ".\nDo you want to replace it?")
                             .withButton ("OK")
                             .withButton ("Cancel")
                             .withAssociatedComponent (associated);

    // Two buttons: the first answers 1, the second 0.
    juce::AlertWindow::showAsync (options, [answer = std::move (answer)] (int result)
        { answer (result == 1); });
}

} // namespace Brasmote::SaveDialog
