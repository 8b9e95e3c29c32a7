#include "ui/common/PlatformActions.h"
#include "support/ScratchEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using Brasmote::PlatformActions;

/** A scratch folder whose bin/xdg-open stands in for the desktop's opener: it writes each argument
    it gets on a line of its own, so a test sees exactly the argument list it was started with. */
class PlatformActionsTest : public ::testing::Test
{
protected:
    PlatformActionsTest() : scratch (BrasmoteTests::makeScratchEnvironment()), root (juce::String (scratch))
    {
        const auto bin = root.getChildFile ("bin");
        bin.createDirectory();
        log = root.getChildFile ("opener.log");
        const auto opener = bin.getChildFile ("xdg-open");
        opener.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log.getFullPathName() + "'; done\n", false, false, "\n");
        opener.setExecutePermission (true);

        oldPath = std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "";
        setenv ("PATH", (bin.getFullPathName() + ":" + juce::String (oldPath)).toRawUTF8(), 1);
    }

    ~PlatformActionsTest() override
    {
        setenv ("PATH", oldPath.c_str(), 1);
        BrasmoteTests::removeScratchEnvironment (scratch);
    }

    juce::StringArray openerArguments() const
    {
        juce::StringArray lines;
        lines.addLines (log.loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }

    std::string scratch;
    juce::File root, log;
    std::string oldPath;
    PlatformActions actions;
};

TEST_F (PlatformActionsTest, PathsWithShellCharactersReachTheOpenerAsOneArgument)
{
    // A folder name a shell would run: the opener must get it verbatim, and nothing must run.
    const auto folder = root.getChildFile ("take \"$(touch pwned)\" `touch pwned2`; touch pwned3");
    ASSERT_TRUE (folder.createDirectory());
    const auto take = folder.getChildFile ("live.wav");
    ASSERT_TRUE (take.replaceWithText ("x"));

    EXPECT_TRUE (actions.revealFile (take)); // a file: its folder is opened
    EXPECT_TRUE (actions.revealFile (folder));
    EXPECT_EQ (openerArguments(), (juce::StringArray { folder.getFullPathName(), folder.getFullPathName() }));

    for (auto name : { "pwned", "pwned2", "pwned3" })
    {
        EXPECT_FALSE (root.getChildFile (name).exists()) << name;
        EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile (name).exists()) << name;
    }
}

TEST_F (PlatformActionsTest, RefusedTargetsStartNothing)
{
    EXPECT_FALSE (actions.revealFile (root.getChildFile ("missing")));
    EXPECT_FALSE (actions.openWebAddress ("http://example.com/help"));
    EXPECT_FALSE (actions.openWebAddress ("https://example.com/\"; touch pwned"));
    EXPECT_FALSE (actions.startProgram (root.getChildFile ("missing-installer"), {}));
    // An installer made for another system cannot run here: a failure, not a hand-over to the opener.
    const auto windowsInstaller = root.getChildFile ("Setup.exe");
    ASSERT_TRUE (windowsInstaller.replaceWithText ("MZ"));
    EXPECT_FALSE (actions.startProgram (windowsInstaller, {}));
    EXPECT_TRUE (openerArguments().isEmpty());

    EXPECT_TRUE (actions.openWebAddress ("https://example.com/help?page=2"));
    EXPECT_EQ (openerArguments(), (juce::StringArray { "https://example.com/help?page=2" }));
}

TEST_F (PlatformActionsTest, ProgramsGetTheirArgumentList)
{
    const auto program = root.getChildFile ("bin/xdg-open"); // executable: runs itself
    EXPECT_TRUE (actions.startProgram (program, { "--flag", "two words", "$(x)" }));
    EXPECT_EQ (openerArguments(), (juce::StringArray { "--flag", "two words", "$(x)" }));

    // A plug-in has no application object to quit: asking does nothing.
    actions.quitApplication();
}

TEST_F (PlatformActionsTest, AnInstalledRecorderTakesOverUntilItGoes)
{
    struct Counter : PlatformActions
    {
        int reveals = 0;
        bool revealFile (const juce::File&) override { return ++reveals > 0; }
    } counter;

    {
        PlatformActions::ScopedOverride scoped (counter);
        EXPECT_TRUE (PlatformActions::get().revealFile (root));
        EXPECT_EQ (counter.reveals, 1);
    }
    EXPECT_NE (&PlatformActions::get(), &counter);
}

} // namespace
