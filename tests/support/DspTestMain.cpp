/*
 * Runs the tests inside one shared scratch home and removes it before returning their result.
 */
#include "ScratchEnvironment.h"

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    const auto scratch = BrasmoteTests::makeScratchEnvironment();
    ::testing::InitGoogleTest (&argc, argv);
    const int result = RUN_ALL_TESTS();
    BrasmoteTests::removeScratchEnvironment (scratch);
    return result;
}
