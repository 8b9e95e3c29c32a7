/*
 * Judges and builds addresses as plain text, without fetching or decoding anything.
 * isAllowedAddress runs its checks from the raw characters to the scheme, port and host name, and
 * the first failure refuses the address. resolveRedirect takes the origin from originOf and
 * applies no policy, so its result has to go through isAllowedAddress before use.
 */
#include "AddressPolicy.h"

namespace xelto
{

namespace
{
    bool hasUnsafeCharacter (const juce::String& address)
    {
        for (auto p = address.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;

            if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' || c == '>')
                return true;
        }

        return false;
    }

    bool isHostName (const juce::String& host)
    {
        if (host.isEmpty() || host.startsWithChar ('.') || host.startsWithChar ('-'))
            return false;

        return host.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-");
    }

    bool isPort (const juce::String& port)
    {
        // Five digits at most keep getIntValue() within int. "00080" passes as 80, "0" and "70000"
        // fail the range.
        return port.isNotEmpty() && port.length() <= 5 && port.containsOnly ("0123456789")
               && port.getIntValue() >= 1 && port.getIntValue() <= 65535;
    }
} // namespace

bool isAllowedAddress (const juce::String& address, bool allowLoopbackHttp)
{
    if (hasUnsafeCharacter (address))
        return false;

    const auto scheme = address.upToFirstOccurrenceOf ("://", false, false).toLowerCase();

    if (! address.contains ("://") || (scheme != "https" && scheme != "http"))
        return false;

    const auto rest = address.fromFirstOccurrenceOf ("://", false, false);
    // The authority ends at the first of these characters: "host:8443/a?b" gives "host:8443".
    const auto authorityEnd = rest.indexOfAnyOf ("/?#");
    const auto authority = authorityEnd < 0 ? rest : rest.substring (0, authorityEnd);

    // A user part ("name@host") lets an address show one host and reach another.
    if (authority.containsAnyOf ("@[]%"))
        return false;

    const auto host = authority.upToFirstOccurrenceOf (":", false, false);

    // A colon demands a port: "host:" leaves an empty one and "host:1:2" leaves "1:2", and isPort
    // refuses both.
    if (authority.containsChar (':') && ! isPort (authority.fromFirstOccurrenceOf (":", false, false)))
        return false;

    if (! isHostName (host))
        return false;

    if (scheme == "https")
        return true;

    // The comparison is with the literal text, so http to "localhost" is refused even when
    // loopback is allowed.
    return allowLoopbackHttp && host == "127.0.0.1";
}

juce::String originOf (const juce::String& address)
{
    if (! address.contains ("://"))
        return {};

    const auto scheme = address.upToFirstOccurrenceOf ("://", true, false);
    const auto rest = address.fromFirstOccurrenceOf ("://", false, false);
    const auto authorityEnd = rest.indexOfAnyOf ("/?#");
    return scheme + (authorityEnd < 0 ? rest : rest.substring (0, authorityEnd));
}

juce::String resolveRedirect (const juce::String& fromAddress, const juce::String& location)
{
    const auto target = location.trim();

    if (target.startsWithIgnoreCase ("https://") || target.startsWithIgnoreCase ("http://"))
        return target;

    // "//host/path" names another host, not a path below this origin, so it falls through to the
    // empty result.
    if (target.startsWithChar ('/') && ! target.startsWith ("//"))
    {
        const auto origin = originOf (fromAddress);
        return origin.isEmpty() ? juce::String() : origin + target;
    }

    return {};
}

} // namespace xelto
