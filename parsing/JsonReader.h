#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace xelto::JsonReader
{

/** Reads untrusted UTF-8 JSON with a parser that does not recurse, into the framework's var (objects
    as DynamicObjects, arrays, strings, numbers as int, int64 or double, booleans, null as void).
    Refused (false, result untouched): malformed text, more than maxBytes, arrays and objects nested
    deeper than maxNestingDepth (refused as the parser reaches that depth, before anything deeper is
    built), an empty member name and non-finite numbers. */
bool parse (const void* data, std::size_t size, std::size_t maxBytes, juce::var& result);

} // namespace xelto::JsonReader
