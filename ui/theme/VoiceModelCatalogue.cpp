/*
 * Looks up names, counts and tints for voice families, accepting an index outside the tables. Most
 * lookups clamp the family to the nearest valid one, while modelName and familyAccentColour return
 * a fixed fallback instead.
 */
#include "VoiceModelCatalogue.h"

namespace Brasmote::Theme
{

int clampFamily (int family) noexcept
{
    return juce::jlimit (0, numVoiceFamilies - 1, family);
}

const char* modelName (int family, int model) noexcept
{
    if (family < 0 || family >= numVoiceFamilies)
        return familyModelNames[0][0];

    // Clamps to the family's own count, not the table width, so the nullptr padding is not
    // returned: MASS with model 7 gives index 5, "Pure Sub Sine".
    const int count = familyModelCounts[(size_t) family];
    return familyModelNames[(size_t) family][(size_t) juce::jlimit (0, count - 1, model)];
}

int modelCount (int family) noexcept
{
    return familyModelCounts[(size_t) clampFamily (family)];
}

const char* familyName (int family) noexcept
{
    return familyNames[(size_t) clampFamily (family)];
}

const char* familyShortName (int family) noexcept
{
    return familyShortNames[(size_t) clampFamily (family)];
}

juce::Colour familyAccentColour (int family) noexcept
{
    static constexpr juce::uint32 colours[numVoiceFamilies] { 0xffdcc08e, 0xffcf8a88, 0xff8bb2f2, 0xff6fbfa6, 0xffa799d6, 0xff76a6f5 };

    if (family < 0 || family >= numVoiceFamilies)
        return juce::Colour (0xff76a6f5);

    return juce::Colour (colours[family]);
}

} // namespace Brasmote::Theme
