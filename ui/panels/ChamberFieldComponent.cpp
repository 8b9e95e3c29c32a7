/*
 * Turns mouse input on the pad field into voice edits: selecting, auditioning, morphing,
 * re-rolling and the right-click menu. A press is offered to the dice first, then to the pad under
 * it; a left press on a pad stores dragVoice and a copy of the voice's record, from which
 * mouseDrag works until mouseUp ends the drag. Edits go straight to the processor, and
 * onVoiceSelected and onChanged report them afterwards. Voice count and field are fetched anew for
 * each press or move, and hit areas come from the geometry that painting uses too.
 */
#include "ChamberFieldComponent.h"

#include "ChamberFieldGeometry.h"
#include "engine/model/MidiTargetKind.h"
#include "processor/BrasmoteAudioProcessor.h"
#include "ui/theme/VoiceModelCatalogue.h"

#include <cmath>

namespace Brasmote
{

namespace Geo = ChamberFieldGeometry;

namespace
{
    constexpr int kindVoiceTrigger = MidiTargetKind::voiceTrigger;

    enum VoiceMenuItem
    {
        // Item ids start at 1 because a JUCE popup menu reports 0 when it is dismissed.
        randomizeItem = 1,
        lockItem = 2,
        auditionItem = 3
    };

    constexpr float pressVelocity = 0.9f;
    constexpr float menuAuditionVelocity = 0.92f;
    constexpr float pixelsForFullRange = 95.0f; // a drag this far sweeps material or tension end to end

    // Rounds to the nearest pixel where a plain cast would cut towards zero: 10.6 becomes 11, not
    // 10.
    int roundedPixel (float v) noexcept { return (int) std::lround (v); }
} // namespace

ChamberFieldComponent::ChamberFieldComponent (BrasmoteAudioProcessor& processorToEdit) : processor (processorToEdit) {}

ChamberFieldComponent::~ChamberFieldComponent() = default;

juce::Rectangle<float> ChamberFieldComponent::fieldBounds() const
{
    return Geo::fieldBounds (getLocalBounds().toFloat());
}

int ChamberFieldComponent::padAt (juce::Point<float> position, int voiceCount, juce::Rectangle<float> field) const
{
    return Geo::padAt (position, voiceCount, field);
}

void ChamberFieldComponent::notifySelected (int voice)
{
    // Both callbacks are optional, and calling an empty std::function would throw.
    if (onVoiceSelected)
        onVoiceSelected (voice);
}

void ChamberFieldComponent::notifyChanged()
{
    if (onChanged)
        onChanged();
}

//==============================================================================
bool ChamberFieldComponent::pressDice (juce::Point<float> position)
{
    // The dice of the selected and the hovered pad; a locked voice shows none, and the
    // randomiser leaves its sound alone anyway.
    const int n = processor.getActiveVoiceCount();
    const auto field = fieldBounds();
    const float radius = Geo::padRadius (n);

    for (int i = 0; i < n; ++i)
    {
        // Other pads have no dice on display. A press on such a spot falls through to padAt, which
        // counts the box as part of the pad, so it plays the voice instead.
        if (i != selectedVoice && i != hoveredVoice)
            continue;

        if (! Geo::diceBoxContains (Geo::padCentre (i, n, field), radius, position))
            continue;

        // The selection moves before the callbacks run, so a listener that reads selectedVoice
        // sees the new voice.
        selectedVoice = i;
        processor.randomizeVoice (i);
        notifySelected (i);
        notifyChanged();
        repaint();
        return true;
    }

    return false;
}

void ChamberFieldComponent::mouseDown (const juce::MouseEvent& e)
{
    lastMousePos = e.position;

    // Must come before padAt: the dice box counts as pad area there, so in the other order a press
    // on the dice would play the voice and start a drag.
    if (pressDice (e.position))
        return;

    const int v = padAt (e.position, processor.getActiveVoiceCount(), fieldBounds());
    // A press between the pads keeps the current selection.
    if (v < 0)
        return;

    selectedVoice = v;

    // Tested before dragVoice is set, so a right press neither plays the voice nor starts a morph.
    if (e.mods.isRightButtonDown())
    {
        // The highlight moves; the editor hears of the voice only through the menu's items.
        openVoiceMenu (v);
        repaint();
        return;
    }

    dragVoice = v;
    dragStart = e.position;
    // Copied once here so that mouseDrag can add the whole distance from the press to fixed
    // starting values instead of piling up small steps.
    dragStartVoice = processor.getVoiceParams (v);
    processor.auditionVoice (v, pressVelocity);
    notifySelected (v);
    repaint();
}

void ChamberFieldComponent::mouseDrag (const juce::MouseEvent& e)
{
    lastMousePos = e.position;
    // Presses on the dice, on empty ground or with the right button set no dragVoice, so moving on
    // from them morphs nothing.
    if (dragVoice < 0)
        return;

    // The record captured at the press, with the two morph fields moved: right raises material, up raises tension.
    auto v = dragStartVoice;
    // Starting at 0.5, 38 px to the right gives 0.4 + 0.5 = 0.9, and from 48 px on the value stays
    // at 1. As the distance counts from the press, moving back to that point restores the starting
    // value even after a limit was reached.
    v.material = juce::jlimit (0.0f, 1.0f, (e.position.x - dragStart.x) / pixelsForFullRange + dragStartVoice.material);
    // Screen y grows downwards, hence the reversed subtraction.
    v.tension = juce::jlimit (0.0f, 1.0f, (dragStart.y - e.position.y) / pixelsForFullRange + dragStartVoice.tension);
    processor.setVoiceParams (dragVoice, v);
    notifyChanged();
    repaint();
}

void ChamberFieldComponent::mouseUp (const juce::MouseEvent&)
{
    dragVoice = -1;
}

void ChamberFieldComponent::mouseMove (const juce::MouseEvent& e)
{
    lastMousePos = e.position;
    // Leaving a pad for empty ground turns this to -1 and repaints once; further moves over empty
    // ground change nothing and skip the repaint.
    const int hovered = padAt (e.position, processor.getActiveVoiceCount(), fieldBounds());

    // Over a pad every move repaints, so the dice highlight follows the mouse.
    if (hovered != hoveredVoice || hovered >= 0)
    {
        hoveredVoice = hovered;
        repaint();
    }
}

void ChamberFieldComponent::mouseExit (const juce::MouseEvent&)
{
    // Without this, the pad last hovered would keep its highlight and dice after the mouse has
    // left.
    hoveredVoice = -1;
    repaint();
}

//==============================================================================
juce::PopupMenu ChamberFieldComponent::buildVoiceMenu (const VoiceParams& voice)
{
    juce::PopupMenu menu;
    menu.addSectionHeader (juce::String (Theme::familyName (voice.role)) + " / " + Theme::modelName (voice.role, voice.model));
    // The third argument enables the item, so a locked voice shows it greyed out.
    menu.addItem (randomizeItem, "Randomize Sound", ! voice.locked);
    // Stays enabled in both cases, as it is the way back out of the lock; the last argument ticks
    // it while the voice is locked.
    menu.addItem (lockItem, voice.locked ? "Unlock from Mutation" : "Lock from Mutation", true, voice.locked);
    menu.addItem (auditionItem, "Audition Hit");
    return menu;
}

void ChamberFieldComponent::applyVoiceMenuResult (int voice, int result)
{
    switch (result)
    {
        case randomizeItem:
            processor.randomizeVoice (voice);
            notifySelected (voice);
            notifyChanged();
            break;

        case lockItem:
        {
            // Read now and not when the menu opened: the menu is asynchronous and the voice may
            // have been edited meanwhile. Only the lock flag flips.
            auto v = processor.getVoiceParams (voice);
            v.locked = ! v.locked;
            processor.setVoiceParams (voice, v);
            notifySelected (voice);
            notifyChanged();
            break;
        }

        case auditionItem:
            // Playing the voice edits nothing and selects nothing, so neither callback runs.
            processor.auditionVoice (voice, menuAuditionVelocity);
            break;

        default:
            break; // dismissed
    }

    repaint();
}

void ChamberFieldComponent::openVoiceMenu (int voice)
{
    // A target area of 1 x 1 px at the pointer opens the menu there instead of beside the whole
    // component.
    const auto mouse = juce::Desktop::getMousePosition();
    const auto options = insideEditor (juce::PopupMenu::Options().withTargetScreenArea ({ mouse.x, mouse.y, 1, 1 }), *this);

    // Hosts dismiss open menus as they close the editor, and that result comes later.
    juce::Component::SafePointer<ChamberFieldComponent> safe (this);
    // The pointer yields null once the component is deleted, and the result is then dropped.
    showMenu (buildVoiceMenu (processor.getVoiceParams (voice)), options, [safe, voice] (int result)
        {
        if (auto* field = safe.getComponent())
            field->applyVoiceMenuResult (voice, result); });
}

//==============================================================================
void ChamberFieldComponent::appendMidiTargets (juce::Component& editor, std::vector<MidiMapTargetItem>& out)
{
    // A hidden panel offers no targets, as its pads could not be seen or hit.
    if (! isVisible())
        return;

    const int n = processor.getActiveVoiceCount();
    const auto field = fieldBounds();
    const float radius = Geo::padRadius (n);

    for (int i = 0; i < n; ++i)
    {
        const auto c = Geo::padCentre (i, n, field);
        // Built from the drawn radius, not the larger hit radius. With six voices a centre of
        // (100, 80) gives a square at (72, 52) with a side of 56.
        const juce::Rectangle<int> square (roundedPixel (c.x - radius), roundedPixel (c.y - radius), roundedPixel (2.0f * radius), roundedPixel (2.0f * radius));
        const auto v = processor.getVoiceParams (i);
        // Pads are numbered from 1 in the label, while the target itself carries the index from 0.
        const auto label = "Pad " + juce::String (i + 1) + ": " + Theme::familyShortName (v.role) + " (" + Theme::modelName (v.role, v.model) + ")";
        out.push_back ({ editor.getLocalArea (this, square.toFloat()), kindVoiceTrigger, i, label, radius, true });
    }
}

} // namespace Brasmote
