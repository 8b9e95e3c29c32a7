/*
 * Checks which settings files are let through to JUCE's PropertiesFile and what becomes of the
 * refused ones. A table of texts goes straight to the in-memory check, while the other tests put a
 * real file at the path the standalone's own options give and let the check move it or leave it.
 * Each test has a scratch root of its own, so the paths are worked out on each call and hold only
 * between SetUp and TearDown.
 */
#include "standalone/SettingsFileCheck.h"
#include "standalone/StandaloneActions.h"
#include "support/ScratchEnvironment.h"

#include <gtest/gtest.h>

namespace
{
using namespace Brasmote;

std::string repeated (const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// The size goes along with the pointer, so a zero byte inside the text does not end it early: the
// binary case below is checked as all 8 bytes.
bool acceptable (const std::string& text) { return SettingsFileCheck::isAcceptable (text.data(), text.size()); }

class SettingsFileCheckTest : public ::testing::Test
{
protected:
    void SetUp() override { root = BrasmoteTests::makeScratchEnvironment(); }
    void TearDown() override { BrasmoteTests::removeScratchEnvironment (root); }

    static juce::File settingsFile() { return StandaloneActions::settingsFileOptions().getDefaultFile(); }
    static juce::File setAside() { return settingsFile().getSiblingFile ("Brasmote.settings.bad"); }

    // A failed ASSERT here returns from this helper only; the calling test is marked as failed but
    // runs on.
    static void write (const std::string& text)
    {
        ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (settingsFile().replaceWithData (text.data(), text.size()));
    }

    std::string root;
};

TEST_F (SettingsFileCheckTest, AFileTheFrameworkWroteIsAcceptedAndLeftInPlace)
{
    {
        juce::PropertiesFile settings (StandaloneActions::settingsFileOptions());
        settings.setValue ("windowX", 40);
        settings.setValue ("audioSetup", "<DEVICESETUP deviceType=\"ALSA\"><MIDIINPUT name=\"Keys\"/></DEVICESETUP>");
        settings.setValue ("lastStateFile", "/home/u/state.xml");
        // Saved explicitly so that a failed write stops the test here, before the file is read
        // back.
        ASSERT_TRUE (settings.saveIfNeeded());
    }
    const auto written = settingsFile().loadFileAsString();
    ASSERT_TRUE (written.contains ("<DEVICESETUP")) << "the XML value is stored as a child element";

    EXPECT_FALSE (SettingsFileCheck::setAsideIfRefused (settingsFile()));
    EXPECT_EQ (settingsFile().loadFileAsString(), written);
    EXPECT_FALSE (setAside().exists());
    // A file that does not exist counts as not refused, as on a first start.
    EXPECT_FALSE (SettingsFileCheck::setAsideIfRefused (settingsFile().getSiblingFile ("absent.settings")));
}

TEST_F (SettingsFileCheckTest, RefusesWhatTheFrameworksReaderCannotSafelyRead)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>";
    struct Case
    {
        const char* name;
        std::string text;
        bool accepted;
    };
    // The 100,000 elements are all closed again, so it is their depth that gets them refused and
    // not broken markup. In the 30,000 case the file itself is only two elements deep; the nesting
    // appears once the escaped attribute is decoded and parsed as XML.
    const std::vector<Case> cases {
        { "no values", head + "</PROPERTIES>", true },
        { "a value without markup", head + "<VALUE name=\"a\" val=\"x &gt; y\"/></PROPERTIES>", true },
        { "100,000 nested elements", head + "<VALUE name=\"a\">" + repeated ("<a>", 100000) + repeated ("</a>", 100000) + "</VALUE></PROPERTIES>", false },
        // The framework parses every value again when it saves: a value's own text must be safe too.
        { "a value whose text nests 30,000 deep", head + "<VALUE name=\"a\" val=\"" + repeated ("&lt;a&gt;", 30000) + "\"/></PROPERTIES>", false },
        { "a value whose text is a shallow document", head + "<VALUE name=\"a\" val=\"&lt;b c='1'/&gt;\"/></PROPERTIES>", true },
        // The framework's single-line writer passes a null line ending to strlen for these.
        { "text, then an element holding an element", head + "<VALUE name=\"a\"><b>text<c><d/></c></b></VALUE></PROPERTIES>", false },
        { "an element holding only text", head + "<VALUE name=\"a\"><b>text</b></VALUE></PROPERTIES>", true },
        // The framework's reader loops for ever on an instruction followed by text.
        { "an instruction followed by text", head + "<?p x?>text</PROPERTIES>", false },
        { "a value whose text holds an instruction", head + "<VALUE name=\"a\" val=\"&lt;b&gt;&lt;?p?&gt;t&lt;/b&gt;\"/></PROPERTIES>", false },
        { "another root", "<SETTINGS/>", false },
        { "the framework's binary form", std::string ("PROP\1\0\0\0", 8), false },
        { "not XML", "windowX=40", false },
        { "empty", "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (acceptable (c.text), c.accepted) << c.name;
}

TEST_F (SettingsFileCheckTest, ARefusedFileIsMovedAsideAndTheSettingsStartEmpty)
{
    // Also creates the folder, which the set-aside file written next needs.
    write ("old bad file");
    ASSERT_TRUE (setAside().replaceWithText ("an older bad file"));

    const auto hostile = "<PROPERTIES><VALUE name=\"windowX\">" + repeated ("<a>", 100000) + "</VALUE></PROPERTIES>";
    write (hostile);
    EXPECT_TRUE (SettingsFileCheck::setAsideIfRefused (settingsFile()));

    EXPECT_FALSE (settingsFile().exists());
    // The hostile text is 34 + 300,000 + 21 = 300,055 bytes and the older set-aside file 17, so
    // the size alone tells which one was kept.
    EXPECT_EQ (setAside().getSize(), (juce::int64) hostile.size()) << "the newest refused file is kept";
    juce::PropertiesFile settings (StandaloneActions::settingsFileOptions());
    EXPECT_EQ (settings.getAllProperties().size(), 0);
}

} // namespace
