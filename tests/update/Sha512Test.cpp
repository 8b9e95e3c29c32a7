/*
 * Checks the SHA-512 functions for memory and for files against known digests and then against
 * each other. One temporary file is rewritten for each case, so the cases depend on their order
 * within the loop. An empty string is the answer when no digest could be completed.
 */
#include "update/Sha512.h"

#include <gtest/gtest.h>

TEST (Sha512, KnownDigestsFromMemoryAndFromFile)
{
    const juce::MemoryBlock zeros (65536, true);
    struct Case
    {
        juce::MemoryBlock data;
        const char* hex;
    };
    // The empty block makes sure that zero bytes give the standard digest of empty input and not
    // the empty string that means failure.
    const Case cases[] = {
        { juce::MemoryBlock ("abc", 3), "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f" },
        { juce::MemoryBlock(), "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e" },
        { zeros, "73e4153936dab198397b74ee9efc26093dda721eaab2f8d92786891153b45b04265a161b169c988edb0db2c53124607b6eaaa816559c5ce54f3dbc9fa6a7a4b2" },
    };

    const auto file = juce::File::createTempFile (".bin");

    for (const auto& c : cases)
    {
        EXPECT_EQ (xelto::sha512Hex (c.data.getData(), c.data.getSize()), juce::String (c.hex));
        // replaceWithData deletes the file for empty data.
        ASSERT_TRUE (c.data.isEmpty() ? file.deleteFile() && file.create().wasOk()
                                      : file.replaceWithData (c.data.getData(), c.data.getSize()));
        EXPECT_EQ (xelto::sha512HexOfFile (file), juce::String (c.hex));
    }

    // A file made of several read pieces, and a stop request between them.
    juce::MemoryBlock large (200001);
    // The odd length of 200001 leaves a shorter last piece for a reader that works in pieces of an
    // even size.
    for (size_t i = 0; i < large.getSize(); ++i)
        large[i] = (char) (i * 7);
    ASSERT_TRUE (file.replaceWithData (large.getData(), large.getSize()));
    // The memory version has passed the known digests above, so it can serve as the reference
    // here.
    EXPECT_EQ (xelto::sha512HexOfFile (file), xelto::sha512Hex (large.getData(), large.getSize()));
    // A stop gives an empty string and not the digest of the part read so far, which could be
    // mistaken for a real one.
    EXPECT_TRUE (xelto::sha512HexOfFile (file, []
        { return true; })
                     .isEmpty());
    EXPECT_TRUE (xelto::sha512HexOfFile (file.getSiblingFile ("missing.bin")).isEmpty());
    // createTempFile just picks a name and does not clean up by itself.
    file.deleteFile();
}
