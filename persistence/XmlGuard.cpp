/*
 * Decides whether XML text, bare or inside a binary block, may go on to parsing, without building
 * a tree or changing the input. A blob is checked for size and leading number, then its text part
 * takes the same path as bare text. There the size limit comes first, and a Scanner then walks the
 * tags once with a depth counter. An unfinished tag or comment is refused, but tag names are not
 * compared.
 */
#include "XmlGuard.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace Brasmote::XmlGuard
{

namespace
{
    /** The framework's binary XML block: this number, the text's length, the text. */
    constexpr std::uint32_t binaryXmlMagic = 0x21324356;
    constexpr std::size_t binaryXmlHeaderBytes = 8;

    std::uint32_t readLittleEndian32 (const unsigned char* bytes)
    {
        // Each byte is widened before its shift, so a high top byte never reaches a signed int's
        // sign bit. Bytes 08 01 00 00 give 264 on any machine.
        return (std::uint32_t) bytes[0] | ((std::uint32_t) bytes[1] << 8) | ((std::uint32_t) bytes[2] << 16)
               | ((std::uint32_t) bytes[3] << 24);
    }

    /** Walks the markup: comments, character data and processing instructions are stepped over,
        every other tag opens or closes one level. Quotes hide a '>' inside a tag. */
    class Scanner
    {
    public:
        explicit Scanner (std::string_view textToScan) : text (textToScan) {}

        bool depthStaysWithinLimit()
        {
            int depth = 0;
            while ((pos = text.find ('<', pos)) != std::string_view::npos)
            {
                // The longer openings are tested before the bare "<!", a prefix of both, which
                // would otherwise refuse comments and character data.
                if (startsWith ("<!--"))
                {
                    if (! skipPast ("-->"))
                        return false;
                }
                else if (startsWith ("<![CDATA["))
                {
                    if (! skipPast ("]]>"))
                        return false;
                }
                else if (startsWith ("<?"))
                {
                    if (! skipPast ("?>"))
                        return false;
                }
                else if (startsWith ("<!"))
                {
                    return false; // a document type: never in our files
                }
                else
                {
                    const bool closing = startsWith ("</");
                    const auto end = endOfTag();
                    if (end == std::string_view::npos)
                        return false;

                    if (closing)
                        --depth;
                    else if (text[end - 1] != '/')
                        ++depth;

                    // A 33rd open level is refused, as is a closing tag with nothing open, which
                    // takes depth to -1.
                    if (depth < 0 || depth > maxDepth)
                        return false;
                    pos = end + 1;
                }
            }
            return true;
        }

    private:
        bool startsWith (std::string_view prefix) const { return text.compare (pos, prefix.size(), prefix) == 0; }

        bool skipPast (std::string_view terminator)
        {
            const auto at = text.find (terminator, pos);
            if (at == std::string_view::npos)
                return false;
            pos = at + terminator.size();
            return true;
        }

        // Only the quote character that opened a value ends it, so b="it's > 1" hides both the
        // apostrophe and the '>'. An unclosed quote runs to the end and gives npos.
        std::size_t endOfTag() const
        {
            char quote = 0;
            for (auto i = pos + 1; i < text.size(); ++i)
            {
                const char c = text[i];
                if (quote != 0)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    return i;
            }
            return std::string_view::npos;
        }

        std::string_view text;
        std::size_t pos = 0;
    };
} // namespace

bool isAcceptable (const char* text, std::size_t size)
{
    if (size > maxBytes)
        return false;
    if (text == nullptr || size == 0)
        return true;
    return Scanner ({ text, size }).depthStaysWithinLimit();
}

bool isAcceptableStateBlob (const void* data, int sizeInBytes)
{
    // The signed comparison catches a negative size before the cast to size_t could turn it into a
    // huge one.
    if (data == nullptr || sizeInBytes <= (int) binaryXmlHeaderBytes || (std::size_t) sizeInBytes > maxBytes)
        return false;

    const auto* bytes = static_cast<const unsigned char*> (data);
    if (readLittleEndian32 (bytes) != binaryXmlMagic)
        return false;

    // Only the part the framework will parse: the stated length, cut to what the blob holds.
    const auto stated = (std::size_t) readLittleEndian32 (bytes + 4);
    const auto held = (std::size_t) sizeInBytes - binaryXmlHeaderBytes;
    // A blob of 108 bytes holds 100 of text: a stated 60 scans 60, a stated 500 scans 100.
    return isAcceptable (reinterpret_cast<const char*> (bytes + binaryXmlHeaderBytes), stated < held ? stated : held);
}

} // namespace Brasmote::XmlGuard
