#include "ScratchEnvironment.h"
#include "update/UpdateSettings.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    const auto scratch = BrasmoteTests::makeScratchEnvironment();
    ::testing::InitGoogleTest (&argc, argv);
    // Processors built by tests must never reach the maker's servers.
    xelto::UpdateSettings::setProcessDefaults (xelto::UpdateSettings::offline());
    int result = 0;
    {
        // The message manager must exist for processors, timers and asynchronous callbacks.
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        result = RUN_ALL_TESTS();
    }
    BrasmoteTests::removeScratchEnvironment (scratch);
    return result;
}
