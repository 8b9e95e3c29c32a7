/*
 * Puts a link, a FIFO or a folder at the path temporarySiblingOf gives, then writes or moves onto
 * the target and checks that the planted entry was neither followed nor changed. Two tables,
 * plants and writes, are crossed so that every obstacle meets both entry points. All paths hang
 * off one temporary root, and each pass deletes the names it used so the next one starts from an
 * empty folder.
 */
#include "persistence/SafeFileWriter.h"
#include "support/HostileFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Brasmote;

namespace
{
// lstat reads the entry itself, so a link reports S_IFLNK and not the kind of whatever it points
// to. A path that cannot be read gives 0, which equals none of the kinds compared here.
mode_t kindOf (const juce::File& file)
{
    struct stat info
    {
    };
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}
} // namespace

TEST (SafeFileWriter, ANamePlantedAtTheTemporaryIsPassedOverNotWrittenThrough)
{
    // Only picks an unused name; createDirectory below makes this folder together with presets
    // inside it.
    const auto root = juce::File::createTempFile ("planted");
    const auto folder = root.getChildFile ("presets");
    const auto outside = root.getChildFile ("outside");
    ASSERT_TRUE (folder.createDirectory());
    const auto target = folder.getChildFile ("Kit.bmpreset");
    const auto planted = SafeFileWriter::temporarySiblingOf (target);
    const auto source = root.getChildFile ("take.wav");

    struct Plant
    {
        const char* what;
        std::function<bool()> make;
        mode_t kind;
    };
    const Plant plants[] = {
        { "a dangling link out of the folder", [&]
            { return BrasmoteTests::makeLink (planted, outside.getFullPathName().toRawUTF8()); },
            S_IFLNK },
        { "a link to a file out of the folder", [&]
            { return outside.replaceWithText ("theirs") && BrasmoteTests::makeLink (planted, outside.getFullPathName().toRawUTF8()); },
            S_IFLNK },
        { "a FIFO", [&]
            { return BrasmoteTests::makeFifo (planted); },
            S_IFIFO },
        { "a folder", [&]
            { return planted.createDirectory().wasOk(); },
            S_IFDIR },
    };
    const std::pair<const char*, std::function<bool()>> writes[] = {
        { "write", [&]
            { return SafeFileWriter::writeText (target, "ours"); } },
        { "move", [&]
            { return source.replaceWithText ("ours") && SafeFileWriter::moveOver (source, target); } },
    };

    for (const auto& plant : plants)
        for (const auto& [how, write] : writes)
        {
            SCOPED_TRACE (juce::String (how) + " beside " + plant.what);
            ASSERT_TRUE (plant.make());
            // Sampled after planting, since only the second plant creates the outside file. With
            // the dangling link, a write that followed it would make the file appear.
            const bool outsideExisted = outside.existsAsFile();
            ASSERT_TRUE (write());

            EXPECT_EQ (kindOf (target), S_IFREG) << "the target is a file of its own, not a link";
            EXPECT_EQ (target.loadFileAsString(), juce::String ("ours"));
            EXPECT_EQ (kindOf (planted), plant.kind) << "the planted name is left as it was";
            EXPECT_EQ (outside.existsAsFile(), outsideExisted);
            if (outsideExisted)
            {
                EXPECT_EQ (outside.loadFileAsString(), juce::String ("theirs"));
            }
            // The single match is the planted entry itself, so a second one would be a leftover.
            EXPECT_EQ (folder.findChildFiles (juce::File::findFiles | juce::File::findDirectories, false, "*.part").size(), 1)
                << "no temporary of ours is left";

            planted.deleteRecursively();
            outside.deleteFile();
            target.deleteFile();
        }
    root.deleteRecursively();
}
