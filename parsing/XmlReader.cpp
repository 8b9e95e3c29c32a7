/*
 * Builds a juce::XmlElement tree from expat's callbacks, and unwraps the binary block form before
 * parsing its text the same way. The C callbacks find their TreeBuilder through the user data
 * pointer and pass each event on; open elements wait on its stack, and the last one to close
 * becomes the root. A refusal stops the parser and leaves no result. Until an element is linked
 * into its parent or becomes the root, the builder's frames own it.
 */
#include "XmlReader.h"

#include "NestingLimit.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace xelto::XmlReader
{

namespace
{
    /** Builds the tree as the parser reports it. Children wait in their parent's frame and are
        linked when the parent closes, last first, since prepending is the framework's only
        constant-time way to add a child. */
    class TreeBuilder
    {
    public:
        explicit TreeBuilder (XML_Parser p) : parser (p) {}

        // A refused or malformed document leaves elements open: they and their waiting children go.
        ~TreeBuilder()
        {
            for (auto& frame : open)
            {
                for (auto* child : frame.children)
                    delete child;
                delete frame.element;
            }
        }

        // The parser may still report an element's end after a refusal stopped it: ignored.
        void startElement (const XML_Char* name, const XML_Char** attributes)
        {
            if (refused)
                return;
            // Checked before the element is made: with 32 open, the next level is refused.
            if ((int) open.size() >= maxNestingDepth)
                return refuse();

            // Text before this tag must join the parent's children ahead of the new element, or
            // the document order of text and elements is lost.
            flushText();
            auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));
            for (auto** a = attributes; a[0] != nullptr; a += 2)
                element->setAttribute (juce::Identifier (juce::String::fromUTF8 (a[0])), juce::String::fromUTF8 (a[1]));

            // The frame owns the raw pointer from here on; the destructor frees it if the element
            // never closes.
            open.push_back ({ element.release(), {} });
        }

        void endElement()
        {
            if (refused || open.empty())
                return;
            flushText();
            auto frame = std::move (open.back());
            open.pop_back();

            // Children 1, 2, 3 are prepended as 3, 2, 1 and so end up in document order.
            for (auto it = frame.children.rbegin(); it != frame.children.rend(); ++it)
                frame.element->prependChildElement (*it);
            frame.children.clear();

            if (open.empty())
                root.reset (frame.element);
            else
                open.back().children.push_back (frame.element);
        }

        void characters (const XML_Char* text, int length)
        {
            // The parser may deliver one run of text in several pieces, so they are gathered here
            // and become one text element at the next tag. A comment between two pieces does not
            // split them.
            if (! refused)
                pendingText.append (text, (std::size_t) length);
        }

        void refuse()
        {
            refused = true;
            // XML_FALSE makes the stop final: XML_Parse then returns an error and cannot be
            // resumed.
            XML_StopParser (parser, XML_FALSE);
        }

        /** Only the encodings the parser decodes itself into UTF-8 without loss of meaning. */
        void declaration (const XML_Char* encoding)
        {
            if (encoding == nullptr)
                return;
            const auto name = juce::String (encoding).toUpperCase();
            if (name != "UTF-8" && name != "UTF-16" && name != "UTF-16LE" && name != "UTF-16BE")
                refuse();
        }

        std::unique_ptr<juce::XmlElement> takeResult() { return refused ? nullptr : std::move (root); }

    private:
        struct Frame
        {
            juce::XmlElement* element;
            std::vector<juce::XmlElement*> children;
        };

        void flushText()
        {
            if (pendingText.empty())
                return;
            auto text = juce::String::fromUTF8 (pendingText.data(), (int) pendingText.size());
            pendingText.clear();
            // The trim is only for the test: text that is kept keeps its outer white space.
            if (! open.empty() && text.trim().isNotEmpty())
                open.back().children.push_back (juce::XmlElement::createTextElement (text));
        }

        XML_Parser parser;
        std::vector<Frame> open;
        std::unique_ptr<juce::XmlElement> root;
        std::string pendingText;
        bool refused = false;
    };

    TreeBuilder& builder (void* userData) { return *static_cast<TreeBuilder*> (userData); }

    void XMLCALL onStart (void* u, const XML_Char* name, const XML_Char** attributes) { builder (u).startElement (name, attributes); }
    void XMLCALL onEnd (void* u, const XML_Char*) { builder (u).endElement(); }
    void XMLCALL onText (void* u, const XML_Char* text, int length) { builder (u).characters (text, length); }
    void XMLCALL onDeclaration (void* u, const XML_Char*, const XML_Char* encoding, int) { builder (u).declaration (encoding); }
    // The XML declaration does not come here; the parser reports it to onDeclaration.
    void XMLCALL onInstruction (void* u, const XML_Char*, const XML_Char*) { builder (u).refuse(); }
    void XMLCALL onDoctype (void* u, const XML_Char*, const XML_Char*, const XML_Char*, int) { builder (u).refuse(); }
    void XMLCALL onEntity (void* u, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        builder (u).refuse();
    }

    /** Frees the parser on every path out. */
    struct ParserDeleter
    {
        void operator() (XML_ParserStruct* p) const { XML_ParserFree (p); }
    };

    // Built byte by byte, so it depends neither on the machine's byte order nor on alignment: the
    // bytes 10 01 00 00 (hex) give 0x110, or 272.
    juce::uint32 readLittleEndian32 (const unsigned char* bytes)
    {
        return (juce::uint32) bytes[0] | ((juce::uint32) bytes[1] << 8) | ((juce::uint32) bytes[2] << 16)
               | ((juce::uint32) bytes[3] << 24);
    }
} // namespace

std::unique_ptr<juce::XmlElement> parse (const void* data, std::size_t size, std::size_t maxBytes)
{
    if (data == nullptr || size == 0 || size > maxBytes || size > (std::size_t) std::numeric_limits<int>::max())
        return nullptr;

    // No encoding is forced, so the parser goes by the byte-order mark or the declaration.
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser (XML_ParserCreate (nullptr));
    if (parser == nullptr)
        return nullptr;

    // The parser keeps a plain pointer to tree, so tree must stay in place until XML_Parse has
    // returned.
    TreeBuilder tree (parser.get());
    XML_SetUserData (parser.get(), &tree);
    XML_SetElementHandler (parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler (parser.get(), onText);
    XML_SetXmlDeclHandler (parser.get(), onDeclaration);
    XML_SetProcessingInstructionHandler (parser.get(), onInstruction);
    XML_SetStartDoctypeDeclHandler (parser.get(), onDoctype);
    XML_SetEntityDeclHandler (parser.get(), onEntity);

    // XML_TRUE marks this as the last piece, so an element still open at the end is an error.
    if (XML_Parse (parser.get(), static_cast<const char*> (data), (int) size, XML_TRUE) != XML_STATUS_OK)
        return nullptr;
    return tree.takeResult();
}

std::unique_ptr<juce::XmlElement> parseBinaryBlock (const void* data, std::size_t size, std::size_t maxBytes)
{
    if (data == nullptr || size <= binaryBlockHeaderBytes || size > maxBytes)
        return nullptr;

    const auto* bytes = static_cast<const unsigned char*> (data);
    if (readLittleEndian32 (bytes) != binaryBlockMagic)
        return nullptr;

    const auto stated = (std::size_t) readLittleEndian32 (bytes + 4);
    const auto* text = bytes + binaryBlockHeaderBytes;
    // A block of 100 bytes that states 500 has at most 92 bytes of text; a zero byte at offset 80
    // of the text cuts it to 80. A zero at offset 0 leaves nothing, which parse refuses.
    auto length = std::min (stated, size - binaryBlockHeaderBytes);
    if (const auto* zero = std::memchr (text, 0, length))
        length = (std::size_t) (static_cast<const unsigned char*> (zero) - text);

    return parse (text, length, maxBytes);
}

} // namespace xelto::XmlReader
