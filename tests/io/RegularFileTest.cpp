/*
 * Checks that RegularFile reads only regular files within a byte cap, and that the code built on
 * it copes with a path that is something else. The first two tests call the reader directly, with
 * links, devices, a FIFO, a directory and a /proc file. The last puts a FIFO at the path of each
 * higher-level reader and expects default results, with the FIFO not replaced by a file.
 */
#include "io/RegularFile.h"
#include "io/RegularFileInputStream.h"
#include "persistence/DataFolders.h"
#include "persistence/Favourites.h"
#include "persistence/UserPresets.h"
#include "support/HostileFiles.h"
#include "update/Sha512.h"
#include "update/UpdateService.h"

#include <gtest/gtest.h>

using namespace Brasmote;
using BrasmoteTests::makeFifo;
using BrasmoteTests::makeLink;
using Refusal = RegularFile::Refusal;

namespace
{
struct RegularFileFixture : ::testing::Test
{
    // createTempFile only picks an unused name; SetUp makes the directory.
    juce::File folder = juce::File::createTempFile ("regular-file");

    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }
};
} // namespace

TEST_F (RegularFileFixture, ReadsRegularFilesWithinTheCapAndRefusesEverythingElse)
{
    const auto ten = folder.getChildFile ("ten");
    ASSERT_TRUE (ten.replaceWithText ("0123456789"));
    ASSERT_TRUE (folder.getChildFile ("empty").create());
    // Links are judged by what they lead to: this one reads as the ten bytes of its target, the
    // dangling one counts as missing, and those to devices as not regular.
    ASSERT_TRUE (makeLink (folder.getChildFile ("link"), "ten"));
    ASSERT_TRUE (makeLink (folder.getChildFile ("dangling"), "nowhere"));
    ASSERT_TRUE (makeLink (folder.getChildFile ("zero"), "/dev/zero"));
    ASSERT_TRUE (makeLink (folder.getChildFile ("null"), "/dev/null"));
    ASSERT_TRUE (makeFifo (folder.getChildFile ("fifo")));
    ASSERT_TRUE (folder.getChildFile ("dir").createDirectory());

    struct Case
    {
        const char* name;
        size_t cap;
        Refusal refusal;
        size_t bytes;
    };
    // The cap is inclusive: ten bytes pass at cap 10, while cap 9 refuses them and yields no data
    // at all, not the first nine bytes. An empty file is a successful read of 0 bytes.
    const Case cases[] = {
        { "ten", 10, Refusal::none, 10 },
        { "ten", 9, Refusal::tooLarge, 0 },
        { "ten", 1000000, Refusal::none, 10 },
        { "empty", 10, Refusal::none, 0 },
        { "link", 10, Refusal::none, 10 },
        { "missing", 10, Refusal::missing, 0 },
        { "dangling", 10, Refusal::missing, 0 },
        { "zero", 10, Refusal::notRegular, 0 },
        { "null", 10, Refusal::notRegular, 0 },
        { "fifo", 10, Refusal::notRegular, 0 },
        { "dir", 10, Refusal::notRegular, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " cap " + juce::String ((int) c.cap));
        const auto file = folder.getChildFile (c.name);
        BrasmoteTests::expectReturnsFromFifo (file, [&]
            {
            const auto contents = RegularFile::read (file, c.cap);
            EXPECT_EQ (contents.refusal, c.refusal);
            EXPECT_EQ (contents.data.getSize(), c.bytes);
            // open takes no cap, so a file that is too large for read still opens as a stream.
            EXPECT_EQ (RegularFileInputStream::open (file) != nullptr, c.refusal == Refusal::none || c.refusal == Refusal::tooLarge); });
    }
    EXPECT_EQ (RegularFile::read (ten, 10).data.toString(), juce::String ("0123456789"));
}

TEST_F (RegularFileFixture, AFileThatGrowsWhileReadIsCutAtTheCapPlusOne)
{
    // /proc files report size 0 and then deliver more: the size is a hint, the cap is the bound.
    const juce::File status ("/proc/self/status");
    // With a reported size of 0, the excess can only be noticed from the bytes that arrive.
    EXPECT_EQ (RegularFile::read (status, 16).refusal, Refusal::tooLarge);
    const auto whole = RegularFile::read (status, 1 << 20);
    ASSERT_TRUE (whole.wasRead());
    EXPECT_GT (whole.data.getSize(), 16u);
}

TEST_F (RegularFileFixture, EveryReaderPassesOverAFifoAndKeepsItsDefaults)
{
    const auto presets = DataFolders::getUserPresetFolder();
    ASSERT_TRUE (presets.createDirectory());
    const auto preset = presets.getChildFile ("Pipe.bmpreset");
    const auto favourites = DataFolders::getDataFolder().getChildFile ("favorites-fifo.txt");
    const auto stateFile = xelto::UpdateService::getStateFile();
    ASSERT_TRUE (stateFile.getParentDirectory().createDirectory());
    const auto download = folder.getChildFile ("Setup.exe");

    // Pairs each path with the code that reads it. Nothing exists at these paths yet; the loop
    // creates each FIFO just before its reader runs.
    const std::pair<juce::File, std::function<void()>> readers[] = {
        { preset, [&]
            {
                EXPECT_EQ (UserPresets::readPresetXml (preset), nullptr);
                EXPECT_TRUE (UserPresets::listPresets (presets).empty());
            } },
        { favourites, [&]
            {
                Favourites set (favourites);
                set.loadFavorites();
                EXPECT_TRUE (set.getKeys().empty());
                // The refused load must also block saving, so toggle reports failure instead of
                // writing a new list over the path.
                EXPECT_FALSE (set.toggle ("user:Kit")) << "a file that was refused is not overwritten";
            } },
        { stateFile, []
            { EXPECT_TRUE (xelto::UpdateService (xelto::UpdateSettings::offline()).getAutoCheckUpdates()); } },
        { download, [&]
            { EXPECT_TRUE (xelto::sha512HexOfFile (download).isEmpty()); } },
    };
    for (const auto& [file, read] : readers)
    {
        SCOPED_TRACE (file.getFileName());
        ASSERT_TRUE (makeFifo (file));
        BrasmoteTests::expectReturnsFromFifo (file, read);
        EXPECT_FALSE (file.existsAsFile() && RegularFile::isRegular (file)) << "the FIFO was replaced";
        // Removed before the next round, so that each reader meets only its own FIFO.
        file.deleteFile();
    }
    // Takes the whole user preset folder with it, so a later test has to create it again.
    presets.deleteRecursively();
}
