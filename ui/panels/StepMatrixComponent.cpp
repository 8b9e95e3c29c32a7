/*
 * Builds the step sequencer panel, a header of bank and chain controls above a scrolling grid of
 * voice lanes, and turns pointer input into edits of the processor's state. Header clicks change
 * that state and syncFromProcessor then reads it back into the controls and the grid size. The
 * grid canvas finds a row and zone through StepMatrixGeometry; mouseDown starts a drag for some
 * zones, mouseDrag continues it and mouseUp ends it. Menus answer later through the apply methods,
 * which check the result before they edit anything.
 */
#include "StepMatrixComponent.h"

#include "StepMatrixGeometry.h"
#include "engine/model/ChainMode.h"
#include "engine/model/MidiTargetKind.h"
#include "processor/BrasmoteAudioProcessor.h"
#include "ui/theme/Palette.h"
#include "ui/theme/VoiceModelCatalogue.h"

#include <cmath>

namespace Brasmote
{

namespace Geo = StepMatrixGeometry;

namespace
{
    // MIDI target kinds of the matrix's controls.
    namespace Kind = MidiTargetKind;
    constexpr int kindVoiceTrigger = Kind::voiceTrigger;
    constexpr int kindBank = Kind::editBank;
    constexpr int kindFollow = Kind::followMode;
    constexpr int kindChainMode = Kind::chainMode;
    constexpr int kindFill = Kind::fillBankVariations;
    constexpr int kindRandomBank = Kind::regenerateBank;
    constexpr int kindSeqLock = Kind::sequenceLock;
    constexpr int kindMute = Kind::voiceMute;
    constexpr int kindSolo = Kind::voiceSolo;
    constexpr int kindLock = Kind::voiceLock;
    constexpr int kindLaneDice = Kind::regenerateVoiceLane;
    constexpr int kindSend = Kind::voiceFxSend;
    constexpr int kindLength = Kind::voiceLaneLength;

    constexpr int numChainModes = ChainMode::count;
    // Indexed by chain mode number, so the order must match ChainMode. Too few words would still
    // compile and leave null entries at the end.
    constexpr std::array<const char*, numChainModes> chainModeWords { "LOCK", "FWD", "REV", "PING-PONG", "RAND", "DRUNK" };
    constexpr std::array<const char*, numBanks> bankLetters { "A", "B", "C", "D" };

    // Each length is also the menu item's id, so it must lie between 1 and numSteps or
    // applyLengthMenuResult will ignore it.
    constexpr std::array<int, 11> menuLengths { 16, 15, 13, 12, 11, 9, 8, 7, 6, 5, 4 };
    // Ids pack family and model into one number: family 2, model 3 gives 100 + 16 * 2 + 3 = 135,
    // and 35 / 16 and 35 % 16 give 2 and 3 back. A family with more than 16 models would run into
    // the ids of the next one. The base keeps ids clear of 0, which a dismissed menu returns.
    constexpr int addVoiceIdBase = 100;
    constexpr int addVoiceIdsPerFamily = 16;

    constexpr float auditionVelocity = 0.9f;
    // A send at or below this counts as off when it is toggled, so a barely open send jumps to
    // full rather than to zero.
    constexpr float sendOnThreshold = 0.05f;
    constexpr float sendWheelStep = 0.08f;
    // Vertical travel in pixels before a press on the length field stops counting as a click that
    // opens the menu.
    constexpr float lengthDragThreshold = 4.0f;
    constexpr float lengthDragPixelsPerStep = 10.0f;

    // The values must stay 0 to 3 in this order, because pressSteps moves to the next level with
    // (level + 1) & 3.
    enum StepLevel
    {
        levelOff = 0,
        levelGhost = 1,
        levelNormal = 2,
        levelAccent = 3
    };

    // Serves both as the zone under the pointer and as the running drag's mode, where zoneNone
    // means that no drag is active.
    enum HoverZone
    {
        zoneNone = 0,
        zoneSend = 1,
        zoneLength = 2,
        zoneLaneEnd = 3
    };

    const juce::Colour scrollThumb { 0xff3a3c44 };

    int clampBank (int bank) noexcept { return juce::jlimit (0, numBanks - 1, bank); }
    int clampLength (int length) noexcept { return juce::jlimit (1, numSteps, length); }

    // Lane numbers are shown from one, so voice 0 ends in "1".
    juce::String laneName (const VoiceParams& v, int voice)
    {
        return juce::String (Theme::familyShortName (v.role)) + " " + juce::String (voice + 1);
    }

} // namespace

//==============================================================================
StepMatrixComponent::StepMatrixComponent (BrasmoteAudioProcessor& processorToEdit) : processor (processorToEdit)
{
    configureHeader();

    grid.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The false leaves ownership with this component: the viewport must not delete the grid, which
    // is a member.
    viewport.setViewedComponent (&grid, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setWantsKeyboardFocus (false); // keys stay with the editor's shortcuts, not the viewport's scrolling
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, scrollThumb);

    for (auto& b : bankButtons)
        addAndMakeVisible (b);
    addAndMakeVisible (followButton);
    addAndMakeVisible (chainBox);
    addAndMakeVisible (copyButton);
    addAndMakeVisible (fillButton);
    addAndMakeVisible (randomBankButton);
    addAndMakeVisible (seqLockButton);
    addAndMakeVisible (addSoundButton);
    addAndMakeVisible (viewport);

    // Comes last, since it sets the state of the header controls and sizes the grid from the
    // processor's voice count.
    syncFromProcessor();
}

StepMatrixComponent::~StepMatrixComponent()
{
    // Detaches the grid while both it and the viewport are still alive, whatever order the members
    // are destroyed in.
    viewport.setViewedComponent (nullptr, false);
}

void StepMatrixComponent::configureHeader()
{
    for (size_t i = 0; i < bankButtons.size(); ++i)
    {
        bankButtons[i].setButtonText (bankLetters[i]);
        bankButtons[i].onClick = [this, i]
        { bankClicked ((int) i); };
    }

    followButton.setClickingTogglesState (true);
    followButton.setToggleState (true, juce::dontSendNotification);
    followButton.setTooltip ("Auto-follow the active playing bank (turn off to edit other banks while playing)");
    followButton.onClick = [this]
    { followClicked(); };

    // Combo box ids start at 1 because JUCE uses 0 for "nothing selected"; chainChanged takes the
    // one off again.
    for (int mode = 0; mode < numChainModes; ++mode)
        chainBox.addItem (juce::String ("CHAIN: ") + chainModeWords[(size_t) mode], mode + 1);
    chainBox.onChange = [this]
    { chainChanged(); };

    copyButton.onClick = [this]
    { copyClicked(); };

    fillButton.setTooltip ("Generate musical B, C, D variations from the current pattern bank");
    fillButton.onClick = [this]
    { fillClicked(); };

    randomBankButton.iconColour = Theme::accentBlueDeep;
    randomBankButton.setTooltip ("Randomize current pattern bank");
    randomBankButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    randomBankButton.onClick = [this]
    { randomBankClicked(); };

    seqLockButton.setTooltip ("Lock Sequencer patterns from randomization & Mutate All");
    seqLockButton.setClickingTogglesState (true);
    seqLockButton.iconColour = Theme::accent;
    seqLockButton.repaint();
    seqLockButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    seqLockButton.onClick = [this]
    { seqLockClicked(); };

    addSoundButton.onClick = [this]
    { openAddVoiceMenu(); };

    // Keys must keep reaching the editor's shortcuts.
    for (auto& b : bankButtons)
        b.setWantsKeyboardFocus (false);
    // The casts give the differently typed controls one pointer type, which the braced list needs
    // to be looped over.
    for (juce::Component* c : { (juce::Component*) &followButton, (juce::Component*) &chainBox, (juce::Component*) &copyButton, (juce::Component*) &fillButton, (juce::Component*) &randomBankButton, (juce::Component*) &seqLockButton, (juce::Component*) &addSoundButton })
        c->setWantsKeyboardFocus (false);
}

//==============================================================================
void StepMatrixComponent::syncFromProcessor()
{
    // Loads the processor's state into the header and the grid. The controls are set without
    // notification, so that showing a value does not run the click and change handlers and write
    // it back.
    const auto g = processor.getGlobalParams();

    for (size_t i = 0; i < bankButtons.size(); ++i)
        bankButtons[i].setToggleState ((int) i == g.editPattern, juce::dontSendNotification);
    // Clamped before the shift, so an out-of-range mode still selects an item: mode 3 selects id
    // 4, and mode -1 selects id 1.
    chainBox.setSelectedId (juce::jlimit (0, numChainModes - 1, g.chainMode) + 1, juce::dontSendNotification);
    addSoundButton.setEnabled (g.activeVoiceCount < numVoices);

    const auto locks = processor.getLocks();
    seqLockButton.setToggleState (locks.seq, juce::dontSendNotification);
    // A locked sequence also blocks the dice button here, so a change of the lock needs a sync to
    // show on both buttons.
    randomBankButton.setEnabled (! locks.seq);

    // The voice count may have changed since the last sync, and the canvas size depends on it.
    layoutGrid();
    grid.repaint();
    repaint();
}

void StepMatrixComponent::layoutGrid()
{
    // Depends on both the voice count and the viewport's size, so it must run again after either
    // changes; resized calls it only once the viewport has its new bounds.
    grid.setBounds (Geo::canvasBounds (processor.getActiveVoiceCount(), viewport.getWidth(), viewport.getHeight(), viewport.getScrollBarThickness()));
}

void StepMatrixComponent::resized()
{
    const auto h = Geo::header (getLocalBounds());

    for (size_t i = 0; i < bankButtons.size(); ++i)
        bankButtons[i].setBounds (h.banks[i]);
    followButton.setBounds (h.follow);
    chainBox.setBounds (h.chain);
    copyButton.setBounds (h.copy);
    fillButton.setBounds (h.fill);
    randomBankButton.setBounds (h.randomBank);
    seqLockButton.setBounds (h.seqLock);
    addSoundButton.setBounds (h.addSound);
    viewport.setBounds (h.viewport);
    layoutGrid();
}

void StepMatrixComponent::paint (juce::Graphics& g)
{
    const bool running = meters.sequencerRan != 0;

    for (size_t i = 0; i < bankButtons.size(); ++i)
    {
        const auto b = bankButtons[i].getBounds().toFloat();
        // At most one dot lights up, and none while the sequencer is not running, even though
        // playingBank still holds a number.
        const bool playing = running && meters.playingBank == (int) i;
        g.setColour (playing ? Theme::accentBlue : juce::Colour (0xff282a32));
        // The dot is 4.4 pixels wide, centred under its button, and spans 2 to 6.4 pixels below
        // it. That fits the 8 pixel strip which repaintBankDots invalidates, so moving or
        // enlarging the dot means changing both places.
        g.fillEllipse (b.getCentreX() - 2.2f, b.getBottom() + 2.0f, 4.4f, 4.4f);
    }
}

void StepMatrixComponent::repaintBankDots()
{
    // Compared with what was last asked for, not last painted: a paint may be clipped away from them.
    const std::pair now { processor.isPlaying(), meters.playingBank };
    if (now == shownDots)
        return;
    shownDots = now;
    const auto first = bankButtons.front().getBounds(), last = bankButtons.back().getBounds();
    // Only the strip under the buttons is invalidated, from the first button's left edge to the
    // last one's right edge, so a bank change during playback does not repaint the whole header.
    repaint (first.getX(), first.getBottom(), last.getRight() - first.getX(), 8);
}

//==============================================================================
template <typename Change>
void StepMatrixComponent::changeGlobals (Change&& change)
{
    // Reads the whole set, lets the caller alter a copy and writes the whole set back, so fields
    // that the change leaves alone go back with the values just read. The set is read afresh here,
    // so callers need not pass in one they fetched earlier.
    auto g = processor.getGlobalParams();
    change (g);
    processor.setGlobalParams (g);
}

void StepMatrixComponent::bankClicked (int bank)
{
    const auto g = processor.getGlobalParams();

    // Picking another bank while a chain plays means the user wants to stay on it.
    if (g.chainMode != ChainMode::lock && meters.sequencerRan != 0 && meters.playingBank != bank)
    {
        follow = false;
        followButton.setToggleState (false, juce::dontSendNotification);
    }

    changeGlobals ([bank] (GlobalParams& p)
        { p.editPattern = bank; });
    syncFromProcessor();
}

void StepMatrixComponent::followClicked()
{
    follow = followButton.getToggleState();

    // Turning follow off keeps the current edit bank. Turning it on goes on below to jump to the
    // playing bank at once, without waiting for the next bank change.
    if (! follow)
        return;

    const int playing = clampBank (meters.playingBank);
    changeGlobals ([playing] (GlobalParams& p)
        { p.editPattern = playing; });
    syncFromProcessor();
}

void StepMatrixComponent::chainChanged()
{
    // With nothing selected the id is 0, which becomes -1 and is clamped to mode 0.
    const int mode = juce::jlimit (0, numChainModes - 1, chainBox.getSelectedId() - 1);
    changeGlobals ([mode] (GlobalParams& p)
        { p.chainMode = mode; });
    repaint();
}

void StepMatrixComponent::copyClicked()
{
    const int from = clampBank (processor.getGlobalParams().editPattern);
    // Wraps round, so copying from the last bank, D, writes into A. The edit bank then moves to
    // the copy, and pressing again carries the pattern on to the following bank.
    const int to = (from + 1) % numBanks;
    processor.copyPatternBank (from, to);
    changeGlobals ([to] (GlobalParams& p)
        { p.editPattern = to; });
    syncFromProcessor();
}

void StepMatrixComponent::fillClicked()
{
    const int from = clampBank (processor.getGlobalParams().editPattern);

    // The source is skipped and the amount grows with the target's index, not with its distance
    // from the source. From A, banks B, C and D get 0.39, 0.53 and 0.67; from C, banks A, B and D
    // get 0.25, 0.39 and 0.67.
    for (int bank = 0; bank < numBanks; ++bank)
        if (bank != from)
            processor.makeBankVariation (from, bank, 0.25f + 0.14f * (float) bank);

    // Variations are there to be chained: a locked chain starts playing forward.
    changeGlobals ([] (GlobalParams& p)
        {
        if (p.chainMode == ChainMode::lock)
            p.chainMode = ChainMode::forward; });
    syncFromProcessor();
}

void StepMatrixComponent::randomBankClicked()
{
    processor.regeneratePatternBank (true);
    syncFromProcessor();
}

void StepMatrixComponent::seqLockClicked()
{
    // Starts from the current locks so that the others keep their state when the set is written
    // back.
    auto locks = processor.getLocks();
    locks.seq = seqLockButton.getToggleState();
    processor.setLocks (locks);
    syncFromProcessor();
}

//==============================================================================
juce::PopupMenu StepMatrixComponent::buildAddVoiceMenu()
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Add Zero-Sample Procedural Voice");

    for (int family = 0; family < Theme::numVoiceFamilies; ++family)
    {
        juce::PopupMenu models;
        for (int model = 0; model < Theme::modelCount (family); ++model)
            models.addItem (addVoiceIdBase + addVoiceIdsPerFamily * family + model, Theme::modelName (family, model));
        menu.addSubMenu (Theme::familyName (family), models);
    }

    return menu;
}

void StepMatrixComponent::applyAddVoiceMenuResult (int result)
{
    // Covers a dismissed menu, which returns 0.
    if (result < addVoiceIdBase)
        return;

    const int family = (result - addVoiceIdBase) / addVoiceIdsPerFamily;
    const int model = (result - addVoiceIdBase) % addVoiceIdsPerFamily;
    if (family >= Theme::numVoiceFamilies)
        return;

    const int voice = processor.addVoice (family, model);
    // A negative index means that no voice was added, so the selection stays as it is and no
    // listener is told.
    if (voice < 0)
        return;

    selectedVoice = voice;
    processor.auditionVoice (voice, auditionVelocity);
    // Lays the grid out for the new voice count before the callbacks run, so a listener that looks
    // at this panel finds it up to date.
    syncFromProcessor();
    if (onVoiceSelected)
        onVoiceSelected (voice);
    if (onVoiceCountChanged)
        onVoiceCountChanged();
}

void StepMatrixComponent::openAddVoiceMenu()
{
    // The host may close the editor before the result arrives.
    juce::Component::SafePointer<StepMatrixComponent> safe (this);
    showMenu (buildAddVoiceMenu(), insideEditor (juce::PopupMenu::Options().withTargetComponent (&addSoundButton), *this), [safe] (int result)
        {
        if (auto* matrix = safe.getComponent())
            matrix->applyAddVoiceMenuResult (result); });
}

//==============================================================================
void StepMatrixComponent::appendMidiTargets (juce::Component& editor, std::vector<MidiMapTargetItem>& out)
{
    if (! isVisible())
        return;

    // The header controls are children of this component, so their bounds are converted from its
    // coordinates to the editor's.
    auto add = [&] (juce::Component& control, int kind, int sub, const juce::String& label, bool compact)
    { out.push_back ({ editor.getLocalArea (this, control.getBounds().toFloat()), kind, sub, label, 6.0f, compact }); };

    for (size_t i = 0; i < bankButtons.size(); ++i)
        add (bankButtons[i], kindBank, (int) i, juce::String ("Bank ") + bankLetters[i], true);
    add (followButton, kindFollow, 0, "Auto-Follow Banks", false);
    add (chainBox, kindChainMode, 0, "Pattern Chain Mode", false);
    add (fillButton, kindFill, 0, "Fill B-D Variations", true);
    add (randomBankButton, kindRandomBank, 0, "Randomize Pattern Bank", true);
    add (seqLockButton, kindSeqLock, 0, "Lock Sequencer", true);

    // A row scrolled out of view offers no target.
    const auto view = editor.getLocalArea (this, viewport.getBounds().toFloat());
    auto addRowItem = [&] (juce::Rectangle<float> r, int kind, int sub, const juce::String& label, float corner)
    {
        // Row items live in the grid's coordinates; converting from the grid also accounts for how
        // far the viewport is scrolled.
        const auto area = editor.getLocalArea (&grid, r.toNearestInt().toFloat());
        // An item must fit in the view with 2 pixels to spare for rounding, so a partly hidden one
        // is dropped. In a view from 100 to 300, an item from 285 to 301 is kept and one from 290
        // to 303 is not.
        if (area.getY() >= view.getY() - 2.0f && area.getBottom() <= view.getBottom() + 2.0f)
            out.push_back ({ area, kind, sub, label, corner, kind != kindVoiceTrigger });
    };

    const int n = processor.getActiveVoiceCount();
    const float h = grid.rowHeight();

    for (int i = 0; i < n; ++i)
    {
        const auto r = Geo::row (i, h);
        const auto name = laneName (processor.getVoiceParams (i), i);
        addRowItem (Geo::labelBox (r), kindVoiceTrigger, i, "Pad Trigger: " + name, 6.0f);
        addRowItem (Geo::flagButton (r, 0), kindMute, i, "Mute " + name, 4.5f);
        addRowItem (Geo::flagButton (r, 1), kindSolo, i, "Solo " + name, 4.5f);
        addRowItem (Geo::flagButton (r, 2), kindLock, i, "Lock " + name, 4.5f);
        addRowItem (Geo::diceButton (r), kindLaneDice, i, "Randomize Lane " + name, 4.5f);
        addRowItem (Geo::sendBar (r), kindSend, i, name + " FX Send", 4.5f);
        addRowItem (Geo::lengthField (r), kindLength, i, name + " Step Length", 4.5f);
    }
}

//==============================================================================
StepMatrixComponent::GridCanvas::GridCanvas (StepMatrixComponent& ownerComponent) : owner (ownerComponent) {}

StepMatrixComponent::GridCanvas::~GridCanvas() = default;

int StepMatrixComponent::GridCanvas::voiceCount() const
{
    return owner.processor.getActiveVoiceCount();
}

int StepMatrixComponent::GridCanvas::editBank() const
{
    return clampBank (owner.processor.getGlobalParams().editPattern);
}

float StepMatrixComponent::GridCanvas::rowHeight() const
{
    // Derived on each call from the current voice count and viewport height. Hit tests and MIDI
    // targets both use it, so they agree on where a row lies.
    return Geo::rowHeight (voiceCount(), owner.viewport.getHeight());
}

void StepMatrixComponent::GridCanvas::mouseDown (const juce::MouseEvent& e)
{
    stopTimer(); // any press, the second of a double click too, cancels a pending length menu

    const int n = voiceCount();
    const int r = Geo::rowAt (e.position.y, rowHeight(), n);
    if (r < 0)
        return;

    // Cleared on each press that hits a row. Only the send bar, the length field and the lane end
    // set a mode again, so dragging from any other zone does nothing.
    dragMode = zoneNone;
    dragRow = r;
    dragStart = e.position;
    const float x = e.position.x;
    const bool right = e.mods.isRightButtonDown();

    switch (Geo::zoneAt (x, n))
    {
        case Geo::Zone::label:
            pressLabel (r);
            break;
        case Geo::Zone::muteSoloLock:
            toggleFlag (r, Geo::flagButtonAt (x));
            break;
        case Geo::Zone::laneDice:
            owner.processor.regenerateLane (editBank(), r, true);
            repaint();
            break;
        case Geo::Zone::sendBar:
            pressSend (r, x, right);
            break;
        case Geo::Zone::lengthField:
            pressLength (r, right);
            break;
        case Geo::Zone::remove:
            pressRemove (r);
            break;
        case Geo::Zone::steps:
            pressSteps (r, x, right);
            break;
        case Geo::Zone::none:
            break;
    }
}

void StepMatrixComponent::GridCanvas::pressLabel (int row)
{
    owner.selectedVoice = row;
    owner.processor.auditionVoice (row, auditionVelocity);
    if (owner.onVoiceSelected)
        owner.onVoiceSelected (row);
    repaint();
}

void StepMatrixComponent::GridCanvas::toggleFlag (int row, int button)
{
    auto v = owner.processor.getVoiceParams (row);
    // Button 0 is mute, 1 is solo and any other index is lock, the same order in which
    // appendMidiTargets lists the flag buttons. The reference points into the local copy, so
    // nothing changes until that is written back.
    auto& flag = button == 0 ? v.muted : (button == 1 ? v.soloed : v.locked);
    flag = ! flag;
    owner.processor.setVoiceParams (row, v);
    repaint();
}

void StepMatrixComponent::GridCanvas::pressSend (int row, float x, bool right)
{
    if (right)
    {
        // Returns before a drag mode is set, so moving with the right button held does not
        // overwrite the toggled value.
        toggleSend (row);
        return;
    }

    auto v = owner.processor.getVoiceParams (row);
    dragMode = zoneSend;
    dragStartSend = v.fxSend;
    // The press sets the send straight from the position: a quarter of the way along the bar gives
    // 0.25. The limit matters for drags too, which may run past either end.
    v.fxSend = juce::jlimit (0.0f, 1.0f, (x - Geo::sendLeft) / Geo::sendWidth);
    owner.processor.setVoiceParams (row, v);
    if (owner.onVoiceChanged)
        owner.onVoiceChanged();
    repaint();
}

void StepMatrixComponent::GridCanvas::pressLength (int row, bool right)
{
    const int bank = editBank();
    const int length = clampLength (owner.processor.getLane (bank, row).length);

    // The right button opens the menu at once. The left button has to wait, because the same press
    // may begin a drag or a double click.
    if (right)
    {
        openLengthPopupMenu (bank, row, length);
        return;
    }

    // A click without movement opens the menu, once it has proved not to be a double click.
    dragMode = zoneLength;
    // The drag counts from this length, not from the latest one, so rounding does not build up
    // from one move to the next.
    dragStartLength = length;
    lengthDragMoved = false;
}

void StepMatrixComponent::GridCanvas::pressRemove (int row)
{
    auto& p = owner.processor;
    // The processor may refuse the removal; then the rows and the selection stay as they were.
    if (! p.removeVoice (row))
        return;

    // Keeps the selection on an existing row: with five voices and the last selected, index 4,
    // removing one leaves four and the selection becomes 3.
    owner.selectedVoice = juce::jlimit (0, p.getActiveVoiceCount() - 1, owner.selectedVoice);
    owner.syncFromProcessor();
    if (owner.onVoiceSelected)
        owner.onVoiceSelected (owner.selectedVoice);
    if (owner.onVoiceCountChanged)
        owner.onVoiceCountChanged();
}

void StepMatrixComponent::GridCanvas::pressSteps (int row, float x, bool right)
{
    auto& p = owner.processor;
    const int bank = editBank();
    const auto lane = p.getLane (bank, row);
    const int length = clampLength (lane.length);
    const float s = Geo::stepWidth (getWidth());

    // Tested before the step itself, so a press close to the lane's end takes hold of the boundary
    // and does not toggle the step beneath it. Nothing changes until the pointer moves.
    if (Geo::isNearLaneEnd (x, length, s))
    {
        dragMode = zoneLaneEnd;
        dragStartLength = length;
        return;
    }

    const int k = Geo::stepAt (x, s);
    // stepAt can give an index outside the lane's array, which must not be used to read a step.
    if (! juce::isPositiveAndBelow (k, numSteps))
        return;

    // With length 12, a click on index 14 makes the length 15. The step keeps its level, so it
    // takes a second click to change it.
    if (k >= length)
    {
        // A click beyond the end makes the clicked step the lane's last.
        p.setLaneLength (bank, row, k + 1);
    }
    else
    {
        auto step = lane.steps[(size_t) k];
        if (right)
        {
            // A ratchet needs a sounding step, so a silent one is switched on first. The same
            // click also advances the ratchet: an off step with ratchet 1 becomes normal with
            // ratchet 2.
            if (step.level == levelOff)
                step.level = levelNormal;
            // Cycles 1, 2, 3, 4 and back to 1, since 4 & 3 is 0 before the one is added.
            step.ratchet = (std::uint8_t) ((step.ratchet & 3) + 1);
        }
        else
        {
            // Cycles off, ghost, normal, accent and back to off. Reaching off resets the ratchet,
            // so that the step starts again with a single hit.
            step.level = (std::uint8_t) ((step.level + 1) & 3);
            if (step.level == levelOff)
                step.ratchet = 1;
        }
        p.setStep (bank, row, k, step);
    }

    repaint();
}

void StepMatrixComponent::GridCanvas::toggleSend (int row)
{
    auto v = owner.processor.getVoiceParams (row);
    // A send of 0.3 goes to 0 and one of 0.05 or less goes to 1. The earlier amount is not kept,
    // so toggling twice does not restore it.
    v.fxSend = v.fxSend > sendOnThreshold ? 0.0f : 1.0f;
    owner.processor.setVoiceParams (row, v);
    if (owner.onVoiceChanged)
        owner.onVoiceChanged();
    repaint();
}

void StepMatrixComponent::GridCanvas::mouseDrag (const juce::MouseEvent& e)
{
    if (dragMode == zoneNone || dragRow < 0)
        return;

    auto& p = owner.processor;

    if (dragMode == zoneSend)
    {
        auto v = p.getVoiceParams (dragRow);
        v.fxSend = juce::jlimit (0.0f, 1.0f, (e.position.x - Geo::sendLeft) / Geo::sendWidth);
        p.setVoiceParams (dragRow, v);
        if (owner.onVoiceChanged)
            owner.onVoiceChanged();
    }
    else
    {
        float length = 0.0f;

        if (dragMode == zoneLength)
        {
            const float dy = dragStart.y - e.position.y; // up lengthens
            // Stays set for the rest of the drag, so coming back to the starting point still does
            // not open the menu on release.
            if (std::abs (dy) >= lengthDragThreshold)
                lengthDragMoved = true;
            // Ten pixels make one step, rounded to the nearest: from length 8, moving 32 pixels up
            // gives 3 + 8 = 11. A move of 4 pixels counts as a drag but leaves the length alone.
            length = std::round (dy / lengthDragPixelsPerStep) + (float) dragStartLength;
        }
        else
        {
            // Follows the boundary nearest to the pointer: with steps 30 pixels wide, 100 pixels
            // into the lane gives round (3.33), so 3 steps.
            length = std::round ((e.position.x - Geo::stepsLeft) / Geo::stepWidth (getWidth()));
        }

        // Limited to between 1 and numSteps, so dragging far past either end stops there and a
        // lane is never set to zero steps.
        p.setLaneLength (editBank(), dragRow, (int) juce::jlimit (1.0f, (float) numSteps, length));
    }

    repaint();
}

void StepMatrixComponent::GridCanvas::mouseUp (const juce::MouseEvent&)
{
    if (dragMode == zoneLength && ! lengthDragMoved && dragRow >= 0)
    {
        // Bank and row are kept for the timer because dragRow is cleared below, before the timer
        // fires.
        pendingMenuBank = editBank();
        pendingMenuRow = dragRow;
        startTimer (juce::MouseEvent::getDoubleClickTimeout());
    }

    dragMode = zoneNone;
    dragRow = -1;
    repaint();
}

void StepMatrixComponent::GridCanvas::mouseDoubleClick (const juce::MouseEvent& e)
{
    const int n = voiceCount();
    const int r = Geo::rowAt (e.position.y, rowHeight(), n);
    if (r < 0)
        return;

    // Elsewhere the two clicks of the double click have already acted.
    const auto zone = Geo::zoneAt (e.position.x, n);
    if (zone == Geo::Zone::sendBar)
    {
        // The presses have already set the send from the pointer position, and the toggle judges
        // that value: a double click at 60 percent ends at 0, one at the far left ends at 1.
        toggleSend (r);
    }
    else if (zone == Geo::Zone::lengthField)
    {
        // JUCE reports the double click after the second mouseUp, which has started the timer
        // again, so the stop in mouseDown is not enough to keep the menu closed.
        stopTimer();
        owner.processor.setLaneLength (editBank(), r, numSteps);
        repaint();
    }
}

void StepMatrixComponent::GridCanvas::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const int n = voiceCount();
    const int r = Geo::rowAt (e.position.y, rowHeight(), n);
    // The zone is looked up only on a real row; below the last one the wheel goes on to the
    // viewport.
    const auto zone = r >= 0 ? Geo::zoneAt (e.position.x, n) : Geo::Zone::none;

    if (zone != Geo::Zone::lengthField && zone != Geo::Zone::sendBar)
    {
        juce::Component::mouseWheelMove (e, wheel); // the viewport scrolls
        return;
    }

    // A purely sideways movement has no direction to apply, and would otherwise count as downward.
    if (wheel.deltaY == 0.0f)
        return;

    // Only the sign is used, so a wheel event changes the value by one step however large its
    // delta: a length by 1, a send by 0.08, for instance from 0.5 to 0.58.
    const int direction = wheel.deltaY > 0.0f ? 1 : -1;
    auto& p = owner.processor;

    if (zone == Geo::Zone::lengthField)
    {
        const int bank = editBank();
        // The stored length is brought into range before the step is added and again afterwards,
        // so a full lane stays full when scrolled up and a lane of one step stays at one.
        p.setLaneLength (bank, r, clampLength (clampLength (p.getLane (bank, r).length) + direction));
    }
    else
    {
        auto v = p.getVoiceParams (r);
        v.fxSend = juce::jlimit (0.0f, 1.0f, v.fxSend + sendWheelStep * (float) direction);
        p.setVoiceParams (r, v);
        if (owner.onVoiceChanged)
            owner.onVoiceChanged();
    }

    repaint();
}

void StepMatrixComponent::GridCanvas::mouseMove (const juce::MouseEvent& e)
{
    updateHover (e.position);
}

// Picks the cursor and the highlighted zone for the three parts that can be dragged. The rest of
// the grid keeps the pointing hand and counts as no zone.
void StepMatrixComponent::GridCanvas::updateHover (juce::Point<float> position)
{
    const int n = voiceCount();
    const int r = Geo::rowAt (position.y, rowHeight(), n);
    int zone = zoneNone;
    auto newCursor = juce::MouseCursor::PointingHandCursor;

    if (r >= 0)
    {
        const float x = position.x;
        if (x >= Geo::sendLeft && x < Geo::sendRight)
        {
            zone = zoneSend;
            newCursor = juce::MouseCursor::LeftRightResizeCursor;
        }
        else if (x >= Geo::lengthLeft && x < Geo::lengthRight)
        {
            zone = zoneLength;
            newCursor = juce::MouseCursor::UpDownResizeCursor;
        }
        else if (Geo::isNearLaneEnd (x, clampLength (owner.processor.getLane (editBank(), r).length), Geo::stepWidth (getWidth())))
        {
            zone = zoneLaneEnd;
            newCursor = juce::MouseCursor::LeftRightResizeCursor;
        }
    }

    // Without a zone the row is dropped as well, so moving across rows between the draggable parts
    // changes nothing and causes no repaint.
    const int row = zone == zoneNone ? -1 : r;
    setMouseCursor (newCursor);

    if (zone != hoverZone || row != hoverRow)
    {
        hoverZone = zone;
        hoverRow = row;
        repaint();
    }
}

void StepMatrixComponent::GridCanvas::mouseExit (const juce::MouseEvent&)
{
    // A drag may leave the canvas while the button is held, and its highlight and cursor should
    // last until it ends.
    if (dragMode != zoneNone)
        return;

    hoverZone = zoneNone;
    hoverRow = -1;
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    repaint();
}

//==============================================================================
juce::PopupMenu StepMatrixComponent::GridCanvas::buildLengthMenu (int current)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Polyrhythmic Lane Length");

    for (const int length : menuLengths)
    {
        auto text = juce::String (length) + " steps";
        if (length == numSteps)
            text << " (Full Bar)";
        // The current length is ticked only if it is in the list; a length such as 10 or 14, which
        // a drag or the wheel can set, ticks nothing.
        menu.addItem (length, text, true, length == current);
    }

    return menu;
}

void StepMatrixComponent::GridCanvas::applyLengthMenuResult (int bank, int voice, int result)
{
    // A dismissed menu returns 0 and stops here. Other results are the length itself, as
    // buildLengthMenu uses lengths for ids.
    if (result < 1 || result > numSteps)
        return;

    owner.processor.setLaneLength (bank, voice, result);
    repaint();
}

void StepMatrixComponent::GridCanvas::timerCallback()
{
    // JUCE timers repeat until they are stopped, and the menu should open once per click.
    stopTimer();
    // The voice may have been removed during the wait, so the row is checked against the present
    // count. The length is read again too, so that the tick in the menu matches the lane as it is
    // now.
    if (juce::isPositiveAndBelow (pendingMenuRow, voiceCount()))
        openLengthPopupMenu (pendingMenuBank, pendingMenuRow, clampLength (owner.processor.getLane (pendingMenuBank, pendingMenuRow).length));
}

void StepMatrixComponent::GridCanvas::openLengthPopupMenu (int bank, int voice, int current)
{
    // The result edits the lane the menu was opened on, even if the edit bank moves meanwhile;
    // the host may close the editor before the result arrives.
    juce::Component::SafePointer<GridCanvas> safe (this);
    owner.showMenu (buildLengthMenu (current), insideEditor (juce::PopupMenu::Options().withMousePosition(), *this), [safe, bank, voice] (int result)
        {
        if (auto* canvas = safe.getComponent())
            canvas->applyLengthMenuResult (bank, voice, result); });
}

} // namespace Brasmote
