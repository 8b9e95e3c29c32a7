#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace Brasmote::StepMatrixGeometry
{

// Columns of a lane row, in grid pixels. Zones are half-open [from, to) unless noted.
inline constexpr float labelRight = 120.0f; // the label zone is x <= 120 (closed)
inline constexpr float buttonsLeft = 124.0f; // M, S, L: 20 px apart, 18 wide
inline constexpr float buttonsRight = 184.0f;
inline constexpr float buttonPitch = 20.0f;
inline constexpr float buttonWidth = 18.0f;
inline constexpr float diceLeft = 186.0f;
inline constexpr float diceRight = 208.0f;
inline constexpr float diceWidth = 21.0f;
inline constexpr float sendLeft = 210.0f;
inline constexpr float sendRight = 264.0f;
inline constexpr float sendWidth = 54.0f;
inline constexpr float lengthLeft = 267.0f;
inline constexpr float lengthRight = 305.0f;
inline constexpr float lengthWidth = 38.0f;
inline constexpr float removeLeft = 307.0f;
inline constexpr float removeRight = 325.0f;
inline constexpr float stepsLeft = 329.0f;
inline constexpr float laneEndReach = 7.0f; // |x - lane end| <= 7 grabs the handle (closed)

inline constexpr float minRowHeight = 38.0f;
inline constexpr float maxRowHeight = 64.0f;
inline constexpr int minViewportHeight = 120;
inline constexpr int minCanvasWidth = 400;
inline constexpr float minStepArea = 120.0f;
inline constexpr int stepsPerLane = 16;

/** What a press at x of a lane row reaches (the lane-end handle lies within the steps). */
enum class Zone
{
    none,
    label,
    muteSoloLock,
    laneDice,
    sendBar,
    lengthField,
    remove,
    steps
};

/** The row height for n voices in a viewport V px high: floor((max(120, V) - 2) / n) kept to 38..64. */
float rowHeight (int voiceCount, int viewportHeight) noexcept;

/** The width of one step on a canvas W px wide: the step area never shrinks below 120 px. */
float stepWidth (int canvasWidth) noexcept;

/** The vertical measures of lane row i. */
struct Row
{
    float top = 0; // y0
    float labelHeight = 0; // d: the label box and the step cells
    float controlHeight = 0; // f: the control band
    float controlTop = 0; // ct
};

Row row (int index, float rowHeight) noexcept;

/** The row under y, or -1 when y lies outside rows 0 .. n - 1. */
int rowAt (float y, float rowHeight, int voiceCount) noexcept;

/** The zone of a press at x, by the first match in the order of the columns; the remove zone
    exists only while more than one voice is active. */
Zone zoneAt (float x, int voiceCount) noexcept;

/** The M, S or L button (0, 1, 2) under x; the gaps belong to the button on their left. */
int flagButtonAt (float x) noexcept;

/** The step index under x, truncated toward zero (so it may lie outside 0..15). */
int stepAt (float x, float stepWidth) noexcept;

float laneEndX (int length, float stepWidth) noexcept;
bool isNearLaneEnd (float x, int length, float stepWidth) noexcept;

/** The canvas height the rows need: ceil(n h) + 2. */
int contentHeight (int voiceCount, float rowHeight) noexcept;

/** The grid's bounds inside a viewport of the given size, with the look-and-feel's scroll bar. */
juce::Rectangle<int> canvasBounds (int voiceCount, int viewportWidth, int viewportHeight, int scrollBarThickness) noexcept;

/** Whether the rows overflow the viewport, so that its vertical scroll bar shows. */
bool needsScrollBar (int voiceCount, int viewportHeight) noexcept;

// Control rectangles of a row, in grid coordinates.
juce::Rectangle<float> labelBox (const Row& r) noexcept;
juce::Rectangle<float> flagButton (const Row& r, int button) noexcept;
juce::Rectangle<float> diceButton (const Row& r) noexcept;
juce::Rectangle<float> sendBar (const Row& r) noexcept;
juce::Rectangle<float> lengthField (const Row& r) noexcept;

/** The header row and the viewport of the matrix, laid out in its local bounds. */
struct Header
{
    std::array<juce::Rectangle<int>, 4> banks;
    juce::Rectangle<int> follow, chain, copy, fill, randomBank, seqLock, addSound, viewport;
};

Header header (juce::Rectangle<int> localBounds) noexcept;

} // namespace Brasmote::StepMatrixGeometry
