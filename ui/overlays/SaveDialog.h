#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Brasmote
{

/** What the save dialogs of the interface share: how a dialog is launched (replaceable, so the
    result handling runs without a desktop), the extension fix-up of the chosen name, and the
    question asked before that fix-up would replace a file the dialog never warned about. */
namespace SaveDialog
{
    struct Request
    {
        juce::String title;
        juce::File defaultFile;
        juce::String pattern;
    };

    /** Receives the chosen file, or an empty File when the user cancelled. */
    using ResultHandler = std::function<void (const juce::File&)>;
    using Launcher = std::function<void (const Request&, ResultHandler)>;
    /** Asks whether target may be replaced and answers asynchronously (true = replace). */
    using OverwriteQuestion = std::function<void (const juce::File& target, std::function<void (bool)>)>;

    /** The chosen file with the extension (".wav"): a real extension of another kind is replaced,
        anything else after a dot ("Jam 1.5") is kept and the extension appended; the right
        extension in any case stays as it is. */
    juce::File withExtension (const juce::File& chosen, const juce::String& extension);

    /** Whether the text after the last dot of a name reads as an extension: 1 to 4 characters, no
        space, at least one letter. */
    bool hasRealExtension (const juce::String& fileName);

    /** Fixes up the chosen file's extension; when that names another file that exists, asks first.
        proceed gets the file to write; declined runs when the user refused the replacement. */
    void confirmTarget (const juce::File& chosen,
        const juce::String& extension,
        const OverwriteQuestion& ask,
        std::function<void (const juce::File&)> proceed,
        std::function<void()> declined);

    /** The operating system's save dialog (zenity, kdialog or JUCE's own on Linux), kept alive in
        holder, which a later dialog replaces. */
    void launchNative (std::unique_ptr<juce::FileChooser>& holder, const Request& request, ResultHandler onResult);

    /** An asynchronous OK / Cancel box naming the file, placed over the associated component. */
    void askNative (juce::Component* associated, const juce::File& target, std::function<void (bool)> answer);
} // namespace SaveDialog

} // namespace Brasmote
