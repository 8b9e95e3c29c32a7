/*
 * Exercises presets and favourites on disk: naming, saving, loading, listing and deleting, and
 * what is left after a full disk or a damaged file. Tests go through the processor for most steps
 * and touch the same folder directly, to plant files by hand or to read back what was written. The
 * preset folder and favorites.txt are the ones DataFolders returns for the current home folder,
 * and the fixture clears them around each test. Tests therefore must not run in parallel on one
 * home folder, and presets kept there would be lost.
 */
#include "persistence/UserPresets.h"
#include "persistence/DataFolders.h"
#include "persistence/Favourites.h"
#include "persistence/SafeFileWriter.h"
#include "persistence/StateFormat.h"
#include "processor/BrasmoteAudioProcessor.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Brasmote;

namespace
{
// Asked for again at each use and not kept in a variable: SetUp deletes the folder, and the first
// test expects the next call to find it in place again.
juce::File presetFolder() { return DataFolders::getUserPresetFolder(); }

struct UserPresetFixture : ::testing::Test
{
    // Runs before a test as well as after it, so files left by a run that crashed cannot upset the
    // next one.
    void SetUp() override
    {
        presetFolder().deleteRecursively();
        DataFolders::getDataFolder().getChildFile ("favorites.txt").deleteFile();
    }
    void TearDown() override { SetUp(); }
};
} // namespace

TEST_F (UserPresetFixture, DataFoldersLiveUnderTheUsersConfiguration)
{
    // Builds the expected path from HOME itself, so the check holds for whichever home folder the
    // run is given.
    const auto home = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}));
    EXPECT_EQ (DataFolders::getDataFolder(), home.getChildFile (".config/Xelto/Brasmote"));
    EXPECT_TRUE (presetFolder().isDirectory());
    EXPECT_EQ (presetFolder().getFileName(), juce::String ("UserPresets"));
}

TEST_F (UserPresetFixture, NameRuleIsIdempotentAndNeverLeavesTheFolder)
{
    struct Case
    {
        const char* text;
        const char* name;
    };
    // Characters that do not belong in a name are removed, not replaced, and blanks at the ends go
    // after that: " : lead" becomes "lead", not " lead". This order is why applying the rule a
    // second time changes nothing. The dots of "../../x" may stay, because without a slash they
    // cannot lead to another folder.
    const Case cases[] = {
        { "  My Kit: 2/3  ", "My Kit 23" },
        { "../../x", "....x" },
        { "a/b", "ab" },
        { "/etc/passwd", "etcpasswd" },
        { "???", "" },
        { " \t ", "" },
        { "tab\there", "tabhere" },
        { " : lead", "lead" },
    };

    for (const auto& c : cases)
    {
        const auto name = UserPresets::presetNameFor (c.text);
        EXPECT_EQ (name, juce::String (c.name)) << c.text;
        EXPECT_EQ (UserPresets::presetNameFor (name), name) << c.text;
        // An empty name means nothing usable was left of the text, so there is no file to ask for.
        if (name.isNotEmpty())
        {
            EXPECT_EQ (UserPresets::presetFileFor (presetFolder(), c.text).getParentDirectory(), presetFolder()) << c.text;
        }
    }
}

TEST_F (UserPresetFixture, SaveWritesXmlWithCrlfAndNoByteOrderMark)
{
    BrasmoteAudioProcessor p;
    // Set by hand so that the save can be seen to clear it.
    p.setModified (true);
    ASSERT_TRUE (p.saveUserPreset ("  My Kit: 2/3 "));
    EXPECT_FALSE (p.isModified());
    EXPECT_TRUE (p.isUserPresetActive());
    EXPECT_EQ (p.getCurrentPresetName(), juce::String ("My Kit 23"));
    EXPECT_EQ (p.getCurrentPresetId(), juce::String ("user:My Kit 23"));

    const auto file = presetFolder().getChildFile ("My Kit 23.bmpreset");
    ASSERT_TRUE (file.existsAsFile());
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    const auto* raw = static_cast<const unsigned char*> (bytes.getData());
    EXPECT_NE (raw[0], 0xef); // no UTF-8 byte-order mark
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_TRUE (text.contains ("<BrasmoteStateV2"));
    EXPECT_TRUE (text.contains ("\r\n"));
    // Once each CRLF pair is taken out, a newline that remains would be a bare one.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));

    // Nothing is left of this name, so the save is refused and the earlier preset stays current.
    EXPECT_FALSE (p.saveUserPreset ("???"));
    EXPECT_EQ (p.getCurrentPresetName(), juce::String ("My Kit 23"));
}

TEST_F (UserPresetFixture, PresetFileRoundTripWithTheTempoLockRule)
{
    BrasmoteAudioProcessor p;
    auto g = p.getGlobalParams();
    g.bpm = 140.0f;
    p.setGlobalParams (g);
    p.setStep (2, 3, 4, { 3, 4, 0.5f, 0.25f });
    ASSERT_TRUE (p.saveUserPreset ("Fast"));

    g = p.getGlobalParams();
    // The file holds 140. With the lock on, loading it keeps the current 90 and the lock itself;
    // with the lock off, further down, the same file gives 140. The step cleared below must come
    // back in the locked case too, since the lock guards the tempo alone.
    g.bpm = 90.0f;
    g.bpmLocked = true;
    p.setGlobalParams (g);
    p.setStep (2, 3, 4, { 0, 1, 1.0f, 0.0f });

    ASSERT_TRUE (p.loadUserPreset ("Fast"));
    EXPECT_FLOAT_EQ (p.getGlobalParams().bpm, 90.0f);
    EXPECT_TRUE (p.getGlobalParams().bpmLocked);
    // The host's copy has to follow the tempo that was kept, or the host would show a value other
    // than the one in use.
    EXPECT_NEAR (p.getHostParameter (8)->get(), 90.0f, 1e-4f);
    const auto step = p.getLane (2, 3).steps[4];
    EXPECT_EQ (step.level, 3);
    EXPECT_EQ (step.ratchet, 4);
    EXPECT_FLOAT_EQ (step.timing, 0.25f);
    EXPECT_FALSE (p.canUndo());

    g = p.getGlobalParams();
    g.bpmLocked = false;
    p.setGlobalParams (g);
    ASSERT_TRUE (p.loadUserPreset ("Fast"));
    EXPECT_FLOAT_EQ (p.getGlobalParams().bpm, 140.0f);
}

TEST_F (UserPresetFixture, LoadFailuresChangeNothing)
{
    BrasmoteAudioProcessor p;
    const auto before = p.getEngineState();

    presetFolder().getChildFile ("Empty.bmpreset").create();
    presetFolder().getChildFile ("Junk.bmpreset").replaceWithText ("not xml at all");
    // This one is well formed, so its root name is the only ground for refusing it.
    presetFolder().getChildFile ("Other.bmpreset").replaceWithText ("<?xml version=\"1.0\"?>\r\n<Something bpm=\"60\"/>");

    for (const char* name : { "Missing", "Empty", "Junk", "Other", "" })
        EXPECT_FALSE (p.loadUserPreset (name)) << name;

    EXPECT_TRUE (p.getEngineState() == before);
    EXPECT_FALSE (p.isUserPresetActive());
}

TEST_F (UserPresetFixture, FilesOfAnyNameListAndLoadByTheirRealName)
{
    BrasmoteAudioProcessor p;
    auto g = p.getGlobalParams();
    // 91 is not the default of 118, so a load that fell back to defaults would be noticed.
    g.bpm = 91.0f;
    p.setGlobalParams (g);
    ASSERT_TRUE (p.saveUserPreset ("Base"));
    const auto base = presetFolder().getChildFile ("Base.bmpreset");

    // Names made by hand or by another tool, which the name rule would change.
    const juce::StringArray names { "Snare: Tight", "What?", "a\"b", "Kit " };
    for (const auto& name : names)
        ASSERT_TRUE (base.copyFileTo (presetFolder().getChildFile (name + ".bmpreset")));

    juce::StringArray listed;
    for (const auto& [name, file] : p.listUserPresets())
        listed.add (name);
    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        EXPECT_TRUE (listed.contains (name));

        // A new processor for each name, so the 91 cannot be left over from an earlier load.
        BrasmoteAudioProcessor q;
        ASSERT_TRUE (q.loadUserPreset (name));
        EXPECT_EQ (q.getCurrentPresetName(), name);
        EXPECT_FLOAT_EQ (q.getGlobalParams().bpm, 91.0f);
    }

    // A typed name still goes through the name rule when it is saved.
    ASSERT_TRUE (p.saveUserPreset ("Snare: Loose"));
    EXPECT_TRUE (presetFolder().getChildFile ("Snare Loose.bmpreset").existsAsFile());

    // Deleting takes the listed name as it stands. Passed through the name rule it would become
    // "What", and the file would stay.
    EXPECT_TRUE (p.deleteUserPreset ("What?"));
    EXPECT_FALSE (presetFolder().getChildFile ("What?.bmpreset").exists());
}

TEST_F (UserPresetFixture, DeeplyNestedAndHugePresetFilesAreRefused)
{
    BrasmoteAudioProcessor p;
    const auto before = p.getEngineState();

    // 30,000 opening tags and no closing one: a parser that calls itself for each level could run
    // out of stack before it reached the error.
    juce::String deep;
    for (int i = 0; i < 30000; ++i)
        deep << "<BrasmoteStateV2>";
    ASSERT_TRUE (presetFolder().getChildFile ("Deep.bmpreset").replaceWithText (deep));
    // A quote inside a tag name hid 30,000 opening tags from a lexical scan.
    const auto walkAround = "<BrasmoteStateV2><x'>" + juce::String::repeatedString ("<a>", 30000) + "'/></BrasmoteStateV2>";
    ASSERT_TRUE (presetFolder().getChildFile ("Walk.bmpreset").replaceWithText (walkAround));

    {
        // The padding alone is as long as the limit, so the tag around it puts the file just
        // above. The block ends the stream's life, which flushes and closes the file before it is
        // loaded.
        juce::FileOutputStream out (presetFolder().getChildFile ("Huge.bmpreset"));
        out << "<BrasmoteStateV2 bpm=\"60\" pad=\"" << juce::String::repeatedString ("x", (int) StateFormat::maxDocumentBytes) << "\"/>";
    }

    EXPECT_FALSE (p.loadUserPreset ("Deep"));
    EXPECT_FALSE (p.loadUserPreset ("Walk"));
    EXPECT_FALSE (p.loadUserPreset ("Huge"));
    EXPECT_TRUE (p.getEngineState() == before);
    EXPECT_FALSE (p.isUserPresetActive());

    juce::StringArray listed;
    for (const auto& [name, file] : p.listUserPresets())
        listed.add (name);
    // Being listed does not promise that a preset loads: Deep and Walk are here although both were
    // refused.
    EXPECT_EQ (listed.joinIntoString (","), juce::String ("Deep,Walk")) << "a file above the size limit is not listed";
}

TEST_F (UserPresetFixture, NamesNearTheFileSystemsLimitSave)
{
    BrasmoteAudioProcessor p;
    // 82 three-byte characters: with the extension exactly the 255 bytes a file name may have.
    const auto wide = juce::String::repeatedString (juce::String::fromUTF8 ("\xe7\x95\x8c"), 82);
    // 82 x 3 is 246 bytes, and .bmpreset adds 9 to make 255. The doubled name needs 492 bytes and
    // must be cut, while the 128 plain letters fit as they are.
    for (const auto& name : { wide, wide + wide, juce::String::repeatedString ("x", 128) })
    {
        ASSERT_TRUE (p.saveUserPreset (name)) << name.length();
        const auto saved = p.getCurrentPresetName();
        EXPECT_LE ((int) (saved + ".bmpreset").getNumBytesAsUTF8(), 255);
        // A name that fits is kept whole and a long one is cut at its end. A cut in the middle of
        // a three-byte character would fail here, since what is left would no longer match the
        // start.
        EXPECT_TRUE (name.startsWith (saved));
        EXPECT_TRUE (p.loadUserPreset (saved));
    }
    EXPECT_EQ (p.getCurrentPresetName(), juce::String::repeatedString ("x", 128));
    // The pattern finds names that begin with a dot, which none of the presets saved here has.
    EXPECT_EQ (presetFolder().findChildFiles (juce::File::findFiles, false, ".*").size(), 0);

    // However long the target's name, the temporary file's name fits.
    const auto target = presetFolder().getChildFile (wide + ".bmpreset");
    // The target's name already fills the 255 bytes, so a temporary name made by adding to it
    // would be too long to create.
    EXPECT_LE ((int) SafeFileWriter::temporarySiblingOf (target).getFileName().getNumBytesAsUTF8(), 255);
}

TEST_F (UserPresetFixture, ListingIsSortedWithoutRegardToCaseAndSkipsOtherFiles)
{
    for (const char* name : { "beta", "Alpha", "gamma", "kit", "Kit" })
        presetFolder().getChildFile (juce::String (name) + ".bmpreset").replaceWithText ("<BrasmoteStateV2/>");
    presetFolder().getChildFile ("notes.txt").replaceWithText ("x");
    // A folder with the right extension must not be taken for a preset.
    presetFolder().getChildFile ("Sub.bmpreset").createDirectory();

    BrasmoteAudioProcessor p;
    juce::StringArray names;
    for (const auto& [name, file] : p.listUserPresets())
        names.add (name);
    // Kit and kit are equal when case is ignored, so the expected text also fixes their order,
    // with the capital first.
    EXPECT_EQ (names.joinIntoString (","), juce::String ("Alpha,beta,gamma,Kit,kit"));
}

TEST_F (UserPresetFixture, SavingOverAPresetReplacesItAndAFailedWriteKeepsIt)
{
    BrasmoteAudioProcessor p;
    ASSERT_TRUE (p.saveUserPreset ("Keep"));
    const auto file = presetFolder().getChildFile ("Keep.bmpreset");
    // Level 3 in the first step marks the second save, so the text read below shows that the first
    // one was replaced.
    p.setStep (0, 0, 0, { 3, 1, 1.0f, 0.0f });
    ASSERT_TRUE (p.saveUserPreset ("Keep"));
    const auto good = file.loadFileAsString();
    EXPECT_TRUE (good.contains ("3,1,1,0;"));

    // A disk that fills up part way, which root cannot get around either: the save fails and the
    // old file stays byte for byte.
    const auto goodBytes = file.getSize();
    // Makes the state differ from the file, so a write that went through after all would change
    // the text.
    p.setStep (0, 0, 0, { 1, 1, 1.0f, 0.0f });
    {
        // 4096 bytes are fewer than this preset needs, so the write fails after it has begun. The
        // limit has a block of its own so that it ends before the checks that follow.
        const BrasmoteTests::ScopedFileSizeLimit limit (4096);
        EXPECT_FALSE (p.saveUserPreset ("Keep"));
    }
    EXPECT_EQ (file.loadFileAsString(), good);
    EXPECT_EQ (file.getSize(), goodBytes);
    EXPECT_EQ (presetFolder().findChildFiles (juce::File::findFiles, false, ".*").size(), 0);
    // In the same folder the temporary is on the same file system as its target, which a rename
    // needs to replace the target in one step.
    EXPECT_TRUE (SafeFileWriter::temporarySiblingOf (file).getParentDirectory() == presetFolder());
}

TEST_F (UserPresetFixture, SafeWriterReportsFailureAndKeepsTheTarget)
{
    const auto target = presetFolder().getChildFile ("target.txt");
    ASSERT_TRUE (target.replaceWithText ("old"));
    // The callback's false is the sign of failure: the writer must then drop its temporary and
    // leave the target alone.
    EXPECT_FALSE (SafeFileWriter::write (target, [] (juce::OutputStream&)
        { return false; }));
    EXPECT_EQ (target.loadFileAsString(), juce::String ("old"));
    // Folders missing on the way to the target are not created; the write fails instead.
    EXPECT_FALSE (SafeFileWriter::writeText (presetFolder().getChildFile ("missing/dir/file.txt"), "x"));
    EXPECT_TRUE (SafeFileWriter::writeText (target, "a\nb"));
    // The text form turns a bare newline into CRLF.
    EXPECT_EQ (target.loadFileAsString(), juce::String ("a\r\nb"));
    EXPECT_EQ (presetFolder().findChildFiles (juce::File::findFiles, false, "*.part*").size(), 0);
}

TEST_F (UserPresetFixture, DeleteRemovesTheFavouriteAndTheCurrentPreset)
{
    BrasmoteAudioProcessor p;
    // The true asks for the new preset to become a favourite as well. The call returns the name it
    // saved under, so an empty string would mean failure.
    ASSERT_EQ (p.saveCurrentAsUserPreset (true).isNotEmpty(), true);
    const auto name = p.getCurrentPresetName();
    EXPECT_TRUE (p.isFavourite ("user:" + name));

    EXPECT_TRUE (p.deleteUserPreset (name));
    EXPECT_FALSE (p.isUserPresetActive());
    EXPECT_FALSE (p.isFavourite ("user:" + name));
    EXPECT_FALSE (presetFolder().getChildFile (name + ".bmpreset").exists());

    // Already gone: the favourite is still removed.
    p.toggleFavourite ("user:Ghost");
    EXPECT_TRUE (p.deleteUserPreset ("Ghost"));
    EXPECT_FALSE (p.isFavourite ("user:Ghost"));
    // Unlike Ghost, this text leaves no usable name and stands for no file, so the call reports
    // failure.
    EXPECT_FALSE (p.deleteUserPreset ("???"));
}

TEST_F (UserPresetFixture, MutationNamesCountPastExistingOnesAndStripTheirSuffix)
{
    BrasmoteAudioProcessor p;
    const auto base = p.getCurrentPresetName();
    // Upper and lower case count as the same here. With "(mut 2)" not seen as taken, the next name
    // would be "(Mut 2)" and not "(Mut 3)".
    presetFolder().getChildFile (base + " (Mut 1).bmpreset").replaceWithText ("<BrasmoteStateV2/>");
    presetFolder().getChildFile (base + " (mut 2).bmpreset").replaceWithText ("<BrasmoteStateV2/>");
    EXPECT_EQ (p.makeMutationName(), base + " (Mut 3)");

    ASSERT_TRUE (p.saveUserPreset (base + " (Mut 3)"));
    // The current name now ends in "(Mut 3)", and that suffix has to go before a new one is added,
    // or names would grow to "(Mut 3) (Mut 1)".
    EXPECT_EQ (p.makeMutationName(), base + " (Mut 4)");

    const auto saved = p.saveCurrentAsUserPreset (false);
    EXPECT_EQ (saved, base + " (Mut 3)"); // a current user preset saves under its own name
}

TEST_F (UserPresetFixture, AFavouriteToggleOnAFullDiskKeepsTheFileAndTheSet)
{
    const auto file = DataFolders::getDataFolder().getChildFile ("favorites.txt");
    juce::String text;
    // Ten lines of 12 bytes and 41 of 13 make 653 bytes, so the limit of 200 below stops the
    // rewrite whether a key is being added or removed.
    for (int i = 0; i < 51; ++i)
        text << "user:Kit " << i << "\r\n";
    // The null line ending leaves the CRLFs as they are in the text, so the file can later be
    // compared with it exactly.
    ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));

    Favourites favourites (file);
    // One key is new and the other already present, so the toggle is made to fail in both
    // directions.
    for (const char* key : { "user:New", "user:Kit 7" })
    {
        SCOPED_TRACE (key);
        favourites.loadFavorites();
        const bool wasFavourite = favourites.contains (key);
        {
            const BrasmoteTests::ScopedFileSizeLimit limit (200);
            // toggle returns whether the key is a favourite afterwards, so a failed one returns
            // the old answer: false for New and true for Kit 7.
            EXPECT_EQ (favourites.toggle (key), wasFavourite) << "the toggle did not happen";
        }
        EXPECT_EQ (favourites.contains (key), wasFavourite);
        EXPECT_EQ (file.loadFileAsString(), text);
        EXPECT_EQ ((int) favourites.getKeys().size(), 51);
    }
    EXPECT_EQ (DataFolders::getDataFolder().findChildFiles (juce::File::findFiles, false, ".*").size(), 0);
}

TEST_F (UserPresetFixture, FavouritesFileFormAndSharingBetweenInstances)
{
    const auto file = DataFolders::getDataFolder().getChildFile ("favorites.txt");
    file.replaceWithText ("  factory:Insect Terrarium  \n\nuser:Kit\n");

    BrasmoteAudioProcessor a;
    EXPECT_EQ ((int) a.getFavourites().getKeys().size(), 2);
    EXPECT_TRUE (a.isFavourite ("factory:Insect Terrarium"));
    // Saving without a change still brings the file into its normal form: spaces trimmed, the
    // blank line gone and CRLF at each line end.
    a.saveFavorites();
    EXPECT_EQ (file.loadFileAsString(), juce::String ("factory:Insect Terrarium\r\nuser:Kit\r\n"));

    BrasmoteAudioProcessor b;
    EXPECT_TRUE (a.toggleFavourite ("user:A"));
    EXPECT_TRUE (b.toggleFavourite ("user:B"));
    // b re-read the file before writing, so a's addition survives.
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.contains ("user:A\r\n"));
    EXPECT_TRUE (text.contains ("user:B\r\n"));
    // This key was added by b alone. Had a gone by its own earlier list, it would have added the
    // key and returned true.
    EXPECT_FALSE (a.toggleFavourite ("user:B"));
    EXPECT_FALSE (file.loadFileAsString().contains ("user:B"));
    EXPECT_FALSE (a.toggleFavourite (""));
}

TEST_F (UserPresetFixture, FavouriteLinesThatAreNotTextArePassedOverAndTheRestKept)
{
    const auto file = DataFolders::getDataFolder().getChildFile ("favorites.txt");
    // Two lines are bad: one holds a zero byte, and the other the bytes FF and FE, which never
    // occur in UTF-8. The good ones end in CRLF, in a bare LF or in nothing at all, and the lone
    // CRs between them make blank lines.
    const char text[] = "user:A\r\nuser:B\0C\r\nuser:\xff\xfe\r\n\r\rfactory:D\nuser:E";
    // Leaves off the zero that closes the literal but keeps the one inside it, where a length
    // found by searching for the first zero would have stopped.
    ASSERT_TRUE (file.replaceWithData (text, sizeof (text) - 1));

    Favourites favourites (file);
    EXPECT_TRUE (favourites.toggle ("user:F"));
    // Keys are written in sorted order, so factory:D moves to the front.
    EXPECT_EQ (file.loadFileAsString(), juce::String ("factory:D\r\nuser:A\r\nuser:E\r\nuser:F\r\n"));
}

TEST_F (UserPresetFixture, FavouritesPastTheSizeCapAreRefusedAndTheFileKept)
{
    const auto file = DataFolders::getDataFolder().getChildFile ("favorites.txt");
    const juce::String name (juce::String::repeatedString ("k", 200));
    juce::MemoryOutputStream text;
    // A line takes 207 bytes plus the digits of its number. Keeping 220 in reserve holds the file
    // below the cap, yet leaves at most 220 bytes free, too few for the key of 400 letters tried
    // below, whose line needs 407.
    for (int i = 0; text.getDataSize() + 220 < Favourites::maxFileBytes; ++i)
        text << "user:" << name << i << "\r\n";
    ASSERT_TRUE (file.replaceWithData (text.getData(), text.getDataSize()));

    Favourites favourites (file);
    favourites.loadFavorites();
    const auto count = favourites.getKeys().size();
    EXPECT_FALSE (favourites.toggle ("user:" + name + name)) << "the file would pass the cap";
    EXPECT_EQ (favourites.getKeys().size(), count);
    // Both toggles return false, the first because the key was refused and this one because it was
    // removed. The number of keys tells the two apart.
    EXPECT_FALSE (favourites.toggle ("user:" + name + "0")) << "removing a key is always possible";
    EXPECT_EQ (favourites.getKeys().size(), count - 1);

    // A file beyond the cap (another tool's, or damaged) is not read and never overwritten.
    text << juce::String::repeatedString ("x", 4096);
    ASSERT_TRUE (file.replaceWithData (text.getData(), text.getDataSize()));
    favourites.loadFavorites();
    EXPECT_TRUE (favourites.getKeys().empty());
    // The set in memory is empty because the file was not read, so writing it out with one new key
    // would wipe every line on disk.
    EXPECT_FALSE (favourites.toggle ("user:New"));
    EXPECT_EQ (file.getSize(), (juce::int64) text.getDataSize());
}

TEST_F (UserPresetFixture, EveryListedNameFindsItsFileAndFilesNoNameStandsForAreNotListed)
{
    BrasmoteAudioProcessor p;
    ASSERT_TRUE (p.saveUserPreset ("Base"));
    const auto text = presetFolder().getChildFile ("Base.bmpreset").loadFileAsString();
    // The text comes from a real save, and the file goes so that the listing holds only what is
    // created below.
    ASSERT_TRUE (presetFolder().getChildFile ("Base.bmpreset").deleteFile());

    // File names as raw bytes: some are not UTF-8, which no juce::String can spell.
    const std::pair<std::string, const char*> files[] = {
        { "Kit.bmpreset", "Kit" },
        { "Sn\xc3\xa4re.bmpreset", "Sn\xc3\xa4re" },
        { ".bmpreset", nullptr },
        { "Broken\xff\xfe.bmpreset", nullptr },
        { "Cut\xe2\x82.bmpreset", nullptr },
        { "Line\nbreak.bmpreset", nullptr },
        { "Tab\tname.bmpreset", nullptr },
        { "Back\\slash.bmpreset", nullptr },
        { "Other.BMPRESET", nullptr },
    };
    const auto folder = presetFolder().getFullPathName().toStdString() + "/";
    for (const auto& [name, listedAs] : files)
    {
        // open takes the name as plain bytes, so names that are not UTF-8 can be created too. With
        // O_EXCL a name that already exists is an error and is not written over.
        const int fd = ::open ((folder + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE (fd, 0) << name;
        ASSERT_EQ (::write (fd, text.toRawUTF8(), text.getNumBytesAsUTF8()), (ssize_t) text.getNumBytesAsUTF8());
        ::close (fd);
    }

    juce::StringArray listed;
    for (const auto& [name, file] : p.listUserPresets())
    {
        listed.add (name);
        EXPECT_TRUE (file.existsAsFile()) << name;
    }
    // Two names of nine are left. The others have nothing before the extension, broken UTF-8, a
    // control character, a backslash or an extension in capitals.
    EXPECT_EQ (listed.joinIntoString ("|"), juce::String ("Kit|") + juce::String::fromUTF8 ("Sn\xc3\xa4re"));

    // A listed name has to work unchanged for loading, favourites, saving and deleting. Both names
    // pass the name rule as they are, so the save goes to the same file and the delete leaves no
    // second one behind.
    for (const auto& name : listed)
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (p.loadUserPreset (name));
        EXPECT_EQ (p.getCurrentPresetId(), "user:" + name);
        EXPECT_TRUE (p.toggleFavourite (p.getCurrentPresetId()));
        ASSERT_TRUE (p.saveUserPreset (name));
        EXPECT_TRUE (p.deleteUserPreset (name));
        EXPECT_FALSE (p.isFavourite ("user:" + name));
    }
    // The seven unlisted files were not deleted, so the list is empty because it passes over them,
    // not because the folder is.
    EXPECT_TRUE (p.listUserPresets().empty());
    // Spelling out an unlisted name does not load it either, although files with these two names
    // exist or could be formed from them.
    EXPECT_FALSE (p.loadUserPreset ("Line\nbreak"));
    EXPECT_FALSE (p.loadUserPreset (".bmpreset"));
}
