// The CLAP layer's parameter bridge against the real processor: what the editor does to a
// parameter reaches the host as events in order, and the host's values do not come back.

#include "formats/clap/ParameterBridge.h"
#include "formats/support/CollectedParameterEvents.h"
#include "processor/BrasmoteAudioProcessor.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Brasmote;

using Collected = ClapTests::CollectedParameterEvents;

TEST (ClapParameterBridge, EditorGesturesAndValuesGoOutInOrder)
{
    BrasmoteAudioProcessor processor;
    Clap::ParameterBridge bridge (processor);
    int announced = 0;
    bridge.onChangesWaiting = [&announced]
    { ++announced; };

    auto* bpm = processor.getHostParameter (8);
    ASSERT_NE (bpm, nullptr);
    bpm->beginChangeGesture();
    *bpm = 130.0f;
    *bpm = 135.0f;
    bpm->endChangeGesture();
    EXPECT_EQ (announced, 1); // one request per batch, not per change

    Collected out;
    bridge.sendQueuedChanges (out.get());
    const auto id = Clap::ParameterBridge::idFor ("bpm");
    EXPECT_EQ (out.types, (std::vector<uint16_t> { clapEventParamGestureBegin, clapEventParamValue, clapEventParamValue, clapEventParamGestureEnd }));
    EXPECT_EQ (out.ids, (std::vector<clap_id> (4, id)));
    EXPECT_NEAR (out.values[1], 130.0, 1e-4);
    EXPECT_NEAR (out.values[2], 135.0, 1e-4);

    // What the host refuses stays queued for the next call; a new batch is announced again.
    bpm->beginChangeGesture();
    *bpm = 140.0f;
    bpm->endChangeGesture();
    EXPECT_EQ (announced, 2);
    Collected full;
    full.refuseAfter = 1;
    bridge.sendQueuedChanges (full.get());
    Collected rest;
    bridge.sendQueuedChanges (rest.get());
    EXPECT_EQ (full.types, (std::vector<uint16_t> { clapEventParamGestureBegin }));
    EXPECT_EQ (rest.types, (std::vector<uint16_t> { clapEventParamValue, clapEventParamGestureEnd }));
}

TEST (ClapParameterBridge, HostValuesReachTheParameterWithoutAnEcho)
{
    BrasmoteAudioProcessor processor;
    Clap::ParameterBridge bridge (processor);

    clap_event_param_value_t event {};
    event.header = { sizeof (event), 0, clapCoreEventSpace, clapEventParamValue, 0 };
    event.param_id = Clap::ParameterBridge::idFor ("masterGain");
    event.value = 1.5; // above the range
    bridge.applyValueEvent (event);

    EXPECT_FLOAT_EQ (processor.getHostParameter (7)->get(), 1.2f);
    EXPECT_FLOAT_EQ (processor.getParameterTree().getRawParameterValue ("masterGain")->load(), 1.2f);
    Collected out;
    bridge.sendQueuedChanges (out.get());
    EXPECT_TRUE (out.types.empty());
}

TEST (ClapParameterBridge, AnIdleHostValueStaysAndRestoresAreAnnouncedNotSent)
{
    BrasmoteAudioProcessor processor;
    Clap::ParameterBridge bridge (processor);
    int restored = 0;
    bridge.onValuesRestored = [&restored]
    { ++restored; };

    // A host flush while deactivated: no block runs to take the value.
    clap_event_param_value_t event {};
    event.header = { sizeof (event), 0, clapCoreEventSpace, clapEventParamValue, 0 };
    event.param_id = Clap::ParameterBridge::idFor ("globalAlien");
    event.value = 0.88;
    bridge.applyValueEvent (event);
    EXPECT_FLOAT_EQ (processor.getGlobalParams().globalAlien, 0.88f);

    // The next editor edit reports only what it moved and leaves the host's value alone.
    auto g = processor.getGlobalParams();
    g.tightness = 0.5f;
    processor.setGlobalParams (g);
    Collected edit;
    bridge.sendQueuedChanges (edit.get());
    const auto tightness = Clap::ParameterBridge::idFor ("tightness");
    EXPECT_EQ (edit.types, (std::vector<uint16_t> { clapEventParamGestureBegin, clapEventParamValue, clapEventParamGestureEnd }));
    EXPECT_EQ (edit.ids, (std::vector<clap_id> (3, tightness)));
    EXPECT_FLOAT_EQ (processor.getHostParameter (HostParameters::Index::globalAlien)->get(), 0.88f);

    // An undo is no edit of the host's: quiet values and one announcement.
    processor.pushUndoSnapshot();
    g.tightness = 0.2f;
    processor.setGlobalParams (g);
    Collected ignored;
    bridge.sendQueuedChanges (ignored.get());
    ASSERT_TRUE (processor.undo());
    Collected afterUndo;
    bridge.sendQueuedChanges (afterUndo.get());
    EXPECT_TRUE (afterUndo.types.empty());
    EXPECT_EQ (restored, 1);
    EXPECT_FLOAT_EQ (processor.getHostParameter (HostParameters::Index::tightness)->get(), 0.5f);
}
