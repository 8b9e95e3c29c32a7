#include "SettingsFileCheck.h"

#include "io/RegularFile.h"
#include "parsing/XmlReader.h"

#include <cstring>

namespace Brasmote::SettingsFileCheck
{

namespace
{
    // The framework's properties document: a root of VALUE elements with a name and a value.
    const juce::String rootTag = "PROPERTIES";
    const juce::String valueTag = "VALUE";
    const juce::Identifier valueAttribute = "val";

    bool isSafeForTheFrameworksParser (const juce::String& value)
    {
        if (! value.containsChar ('<'))
            return true;
        const auto utf8 = value.toRawUTF8();
        return xelto::XmlReader::parse (utf8, std::strlen (utf8), maxSettingsBytes) != nullptr;
    }

    /** The framework writes a value's element back to text in its single-line form, which passes
        a null line ending to strlen when an element follows text inside an element. Our values
        never mix text and elements. The reader has limited the tree's depth. */
    bool mixesTextAndElements (const juce::XmlElement& element)
    {
        bool hasText = false, hasElements = false;
        for (const auto* child : element.getChildIterator())
        {
            if (child->isTextElement())
                hasText = true;
            else
            {
                hasElements = true;
                if (mixesTextAndElements (*child))
                    return true;
            }
        }
        return hasText && hasElements;
    }
} // namespace

bool isAcceptable (const void* data, std::size_t size)
{
    const auto xml = xelto::XmlReader::parse (data, size, maxSettingsBytes);
    if (xml == nullptr || ! xml->hasTagName (rootTag))
        return false;

    for (const auto* value : xml->getChildWithTagNameIterator (valueTag))
        if (! isSafeForTheFrameworksParser (value->getStringAttribute (valueAttribute)) || mixesTextAndElements (*value))
            return false;
    return true;
}

bool setAsideIfRefused (const juce::File& settingsFile)
{
    if (! settingsFile.exists())
        return false;

    const auto contents = RegularFile::read (settingsFile, maxSettingsBytes);
    if (contents.wasRead() && isAcceptable (contents.data.getData(), contents.data.getSize()))
        return false;

    const auto aside = settingsFile.getSiblingFile (settingsFile.getFileName() + ".bad");
    return settingsFile.moveFileTo (aside) || settingsFile.deleteRecursively();
}

} // namespace Brasmote::SettingsFileCheck
