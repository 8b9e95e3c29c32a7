#pragma once

#include "ui/overlays/SaveDialog.h"

#include <functional>
#include <vector>

namespace BrasmoteTests
{

/** Stands in for the save dialog and the replace question: keeps what was asked so a test can
    check it and answer as the user would. */
struct SaveDialogRecorder
{
    std::vector<Brasmote::SaveDialog::Request> requests;
    Brasmote::SaveDialog::ResultHandler pending;
    juce::Array<juce::File> questions;
    std::function<void (bool)> pendingAnswer;

    Brasmote::SaveDialog::Launcher launcher()
    {
        return [this] (const Brasmote::SaveDialog::Request& r, Brasmote::SaveDialog::ResultHandler h)
        {
            requests.push_back (r);
            pending = std::move (h);
        };
    }

    Brasmote::SaveDialog::OverwriteQuestion question()
    {
        return [this] (const juce::File& target, std::function<void (bool)> answer)
        {
            questions.add (target);
            pendingAnswer = std::move (answer);
        };
    }

    /** The user picks a file (or cancels with an empty one). */
    void choose (const juce::File& file)
    {
        auto h = std::move (pending);
        pending = nullptr;
        if (h)
            h (file);
    }

    void answer (bool replace)
    {
        auto a = std::move (pendingAnswer);
        pendingAnswer = nullptr;
        if (a)
            a (replace);
    }
};

} // namespace BrasmoteTests
