#pragma once

#include "../support/GuiTestFixture.h"
#include "../support/InputBuilders.h"

#include "processor/BrasmoteAudioProcessor.h"
#include "ui/common/MidiMapTargetItem.h"

#include <memory>
#include <typeinfo>
#include <vector>

namespace BrasmoteTests
{

/** A UI test on a real processor, prepared and unmodified. */
class PanelTest : public GuiTest
{
protected:
    PanelTest() = default;

    void editFx (const std::function<void (Brasmote::MasterFxParams&)>& change)
    {
        auto fx = processor->getMasterFxParams();
        change (fx);
        processor->setMasterFxParams (fx);
    }

    void editLocks (const std::function<void (Brasmote::Locks&)>& change)
    {
        auto locks = processor->getLocks();
        change (locks);
        processor->setLocks (locks);
    }

    /** A prepared processor whose effects, morph and locks are the model's defaults (a new
        processor starts from a factory preset), so tests start from known values. */
    static std::unique_ptr<Brasmote::BrasmoteAudioProcessor> makeDefaultProcessor()
    {
        auto p = std::make_unique<Brasmote::BrasmoteAudioProcessor>();
        p->prepareToPlay (48000.0, 512);
        p->setMasterFxParams (Brasmote::MasterFxParams {});
        p->setGlobalParams (Brasmote::GlobalParams {});
        p->setLocks (Brasmote::Locks {});
        p->setModified (false);
        return p;
    }

    // Declared first, so the panels that the fixtures build after it see the defaults.
    std::unique_ptr<Brasmote::BrasmoteAudioProcessor> processor = makeDefaultProcessor();
};

/** A target as one comparable line: "kind/sub label [corner] compact". */
inline juce::String describeTarget (const Brasmote::MidiMapTargetItem& t)
{
    return juce::String (t.kind) + "/" + juce::String (t.sub) + " " + t.label + " [" + juce::String (t.cornerRadius, 0) + "]" + (t.compact ? " compact" : "");
}

inline juce::StringArray describeTargets (const std::vector<Brasmote::MidiMapTargetItem>& targets)
{
    juce::StringArray lines;
    for (const auto& t : targets)
        lines.add (describeTarget (t));
    return lines;
}

/** The names of the descendants of c that would take the keyboard focus from the editor. */
inline juce::StringArray focusTakers (const juce::Component& c)
{
    juce::StringArray names;
    for (auto* child : c.getChildren())
    {
        if (child->getWantsKeyboardFocus())
            names.add (child->getName().isNotEmpty() ? child->getName() : juce::String (typeid (*child).name()));
        names.addArray (focusTakers (*child));
    }
    return names;
}

/** A wheel turn as the mouse delivers it. */
inline juce::MouseWheelDetails wheelBy (float deltaY)
{
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = deltaY;
    return wheel;
}

} // namespace BrasmoteTests
