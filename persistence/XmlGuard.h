#pragma once

#include <cstddef>

namespace Brasmote::XmlGuard
{

/** The framework's XML parser recurses once per nesting level, so a hostile document nested deep
    enough overflows the stack. Our state nests a handful of levels; anything deeper is refused. */
inline constexpr int maxDepth = 32;
/** Far above any real state or preset, which are tens of kilobytes. */
inline constexpr std::size_t maxBytes = 4 * 1024 * 1024;

/** True when the UTF-8 text may go to the XML parser: at most maxBytes, nested at most maxDepth
    deep, and without a document type (whose entities our files never use). A scan, not a parse,
    so it costs no more than reading the text once. */
bool isAcceptable (const char* text, std::size_t size);

/** The same for a host's state blob in the framework's binary XML form. */
bool isAcceptableStateBlob (const void* data, int sizeInBytes);

} // namespace Brasmote::XmlGuard
