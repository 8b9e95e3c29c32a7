/*
 * Turns JSON text into a juce::var by letting nlohmann's event parser drive a builder. Each
 * finished value goes through add into the innermost open container, and a closed container goes
 * through add again into its parent, until the outermost value lands in result. parse hands that
 * over only after the whole text was accepted, so a refusal halfway leaves the caller's var as it
 * was.
 */
#include "JsonReader.h"

#include "NestingLimit.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <vector>

namespace xelto::JsonReader
{

namespace
{
    using Json = nlohmann::json;

    /** Receives the parser's events and builds the value; each open array or object waits on a
        stack, so neither the parser nor this builder recurses. Returning false stops the parser. */
    class VarBuilder : public nlohmann::json_sax<Json>
    {
    public:
        bool null() override { return add ({}); }
        bool boolean (bool value) override { return add (value); }

        bool number_integer (number_integer_t value) override
        {
            const bool fitsInt = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
            return add (fitsInt ? juce::var ((int) value) : juce::var ((juce::int64) value));
        }

        // The parser reports numbers without a minus sign here. 3000000000 is past int and becomes
        // an int64; 9223372036854775808 is past int64 and becomes a double, which may round.
        bool number_unsigned (number_unsigned_t value) override
        {
            if (value <= (number_unsigned_t) std::numeric_limits<int>::max())
                return add ((int) value);
            if (value <= (number_unsigned_t) std::numeric_limits<juce::int64>::max())
                return add ((juce::int64) value);
            return add ((double) value);
        }

        bool number_float (number_float_t value, const string_t&) override { return add (value); }
        bool string (string_t& value) override { return add (text (value)); }
        bool binary (binary_t&) override { return false; }

        bool start_object (std::size_t) override { return open (juce::var (new juce::DynamicObject())); }

        bool key (string_t& name) override
        {
            // A juce::Identifier must not be empty, and add makes one from this name.
            if (name.empty())
                return false;
            pendingKey = text (name);
            return true;
        }

        bool end_object() override { return close(); }
        bool start_array (std::size_t) override { return open (juce::Array<juce::var>()); }
        bool end_array() override { return close(); }

        // Also called for a number too large for a double, such as 1e999.
        bool parse_error (std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

        juce::var result;

    private:
        struct Frame
        {
            juce::var container;
            juce::String key; // the member name this container goes under in its parent
        };

        static juce::String text (const string_t& utf8) { return juce::String::fromUTF8 (utf8.data(), (int) utf8.size()); }

        bool open (juce::var container)
        {
            // With 32 containers open the next one is refused, before it is stored.
            if ((int) stack.size() >= maxNestingDepth)
                return false;
            stack.push_back ({ std::move (container), pendingKey });
            return true;
        }

        bool close()
        {
            auto frame = std::move (stack.back());
            stack.pop_back();
            // Members inside the container have overwritten pendingKey. In {"a":{"b":1}} it is "b"
            // by now, and the frame gives back "a" for the add below.
            pendingKey = frame.key;
            return add (std::move (frame.container));
        }

        // A name repeated in one object keeps its last value, since setProperty replaces.
        bool add (juce::var value)
        {
            if (stack.empty())
                result = std::move (value);
            else if (auto* array = stack.back().container.getArray())
                array->add (std::move (value));
            else
                stack.back().container.getDynamicObject()->setProperty (juce::Identifier (pendingKey), std::move (value));
            return true;
        }

        std::vector<Frame> stack;
        juce::String pendingKey;
    };
} // namespace

bool parse (const void* data, std::size_t size, std::size_t maxBytes, juce::var& result)
{
    if (data == nullptr || size == 0 || size > maxBytes)
        return false;

    const auto* first = static_cast<const char*> (data);
    VarBuilder builder;
    // The two flags ask for strict reading: text after the value is an error, and so are comments.
    if (! Json::sax_parse (first, first + size, &builder, nlohmann::detail::input_format_t::json, true, false))
        return false;

    result = std::move (builder.result);
    return true;
}

} // namespace xelto::JsonReader
