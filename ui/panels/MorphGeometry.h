#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace Brasmote
{

/** The three weights of a morph point; they sum to 1. */
struct MorphWeights
{
    float foley = 1.0f;
    float signal = 0.0f;
    float warp = 0.0f;
};

/** The weights of a (signal, warp) pair: both clamped to 0..1, scaled down to sum 1 when they
    exceed it (FOLEY then 0); FOLEY takes what they leave. */
MorphWeights morphWeights (float signal, float warp) noexcept;

/** "F34  S40  W26": each weight as a rounded percentage. */
juce::String morphReadout (const MorphWeights& w);

/** The triangle's corners in a pad of the given bounds. */
struct MorphPoles
{
    juce::Point<float> foley, signal, warp;

    static MorphPoles forBounds (juce::Rectangle<float> bounds) noexcept;

    juce::Point<float> pointOf (const MorphWeights& w) const noexcept;
    juce::Point<float> centroid() const noexcept;

    /** The (signal, warp) pair a press at p sets: its barycentric weights with negatives counted
        as 0 and the rest scaled to sum 1, so a press outside lands on the boundary. Empty for a
        degenerate triangle. */
    std::optional<juce::Point<float>> signalAndWarpAt (juce::Point<float> p) const noexcept;
};

} // namespace Brasmote
