/*
 * Checks a table of values against the short texts shown for them, mostly through the formatter a
 * ValueText kind is mapped to, and for signedPercent by calling it directly. One loop runs the
 * whole table, so a new case needs nothing but a new row. The kind none is checked apart, because
 * it maps to no formatter and could not be called.
 */
#include "ui/common/ValueTexts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace Brasmote;
using ValueTexts::formatterFor;

// The texts are reached through the kind a control names, so a kind mapped to the wrong text fails
// here as well as a wrong text.
TEST (ValueTexts, EachKindShowsItsText)
{
    struct Case
    {
        ValueTexts::Formatter format;
        double value;
        const char* text;
    };

    // Many rows sit on an edge. Pan scales by 50, so 0.04 reads R2, yet 0.02, which would be R1,
    // still reads C. -0.4 semitones must round to 0st without a minus sign.
    const Case cases[] = {
        { formatterFor (ValueText::percent), 0.305, "31%" },
        { formatterFor (ValueText::percent), 0.245, "25%" }, // halves away from zero
        { formatterFor (ValueText::percent), 0.0, "0%" },
        { formatterFor (ValueText::percent), 1.2, "120%" },
        { formatterFor (ValueText::percent), std::nan (""), "0%" },
        { formatterFor (ValueText::semitones), 4.6, "+5st" },
        { formatterFor (ValueText::semitones), 0.0, "0st" },
        { formatterFor (ValueText::semitones), -3.0, "-3st" },
        { formatterFor (ValueText::semitones), -0.4, "0st" },
        { formatterFor (ValueText::pan), -0.01, "C" },
        { formatterFor (ValueText::pan), 0.02, "C" },
        { formatterFor (ValueText::pan), 0.04, "R2" },
        { formatterFor (ValueText::pan), -0.5, "L25" },
        { formatterFor (ValueText::pan), -1.0, "L50" },
        { formatterFor (ValueText::cutoff), 0.82, "6.2k" },
        { formatterFor (ValueText::cutoff), 0.8, "5.5k" },
        { formatterFor (ValueText::cutoff), 0.3, "299Hz" },
        { formatterFor (ValueText::cutoff), 0.0, "52Hz" },
        { formatterFor (ValueText::cutoff), 1.0, "17.7k" },
        { formatterFor (ValueText::filterMorph), 0.199, "LP" },
        { formatterFor (ValueText::filterMorph), 0.2, "LP/BP" },
        { formatterFor (ValueText::filterMorph), 0.42, "BP" },
        { formatterFor (ValueText::filterMorph), 0.58, "BP/HP" },
        { formatterFor (ValueText::filterMorph), 0.8, "HP" },
        { ValueTexts::signedPercent, 0.35, "+35%" },
        { ValueTexts::signedPercent, 0.004, "0%" },
        { ValueTexts::signedPercent, 0.0, "0%" },
        { ValueTexts::signedPercent, 0.005, "+1%" },
        { ValueTexts::signedPercent, 0.01, "+1%" },
        { ValueTexts::signedPercent, -0.35, "-35%" },
        { ValueTexts::signedPercent, -1.0, "-100%" },
    };

    for (const auto& c : cases)
    {
        // A null formatter ends the test here, before the next line would call it.
        ASSERT_NE (c.format, nullptr) << c.text;
        // The value is printed because several rows expect the same text, such as 0%.
        EXPECT_EQ (c.format (c.value), juce::String (c.text)) << "value " << c.value;
    }

    EXPECT_EQ (formatterFor (ValueText::none), nullptr); // the knob shows its own text
}
} // namespace
