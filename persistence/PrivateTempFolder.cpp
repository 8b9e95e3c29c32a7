#include "PrivateTempFolder.h"

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    #include <cerrno>
    #include <cstdlib>
    #include <map>
    #include <mutex>
    #include <sys/stat.h>
    #include <unistd.h>
#endif

namespace Brasmote::PrivateTempFolder
{

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
namespace
{
    /** lstat, so a planted symbolic link is judged as what it is, not as its target. */
    bool isOursAndClosedToWriters (const char* path, struct stat& info)
    {
        return ::lstat (path, &info) == 0 && S_ISDIR (info.st_mode) && info.st_uid == ::geteuid()
               && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    }

    bool isPrivate (const juce::File& folder)
    {
        struct stat info
        {
        };
        return isOursAndClosedToWriters (folder.getFullPathName().toRawUTF8(), info) && (info.st_mode & 0777) == 0700;
    }

    /** A folder of a fresh random name beside the shared one, made by this run and reused by it. */
    juce::File fallbackFolder (const juce::File& parent, const juce::String& name)
    {
        static std::mutex lock;
        static std::map<juce::String, juce::File> made;

        const std::lock_guard<std::mutex> guard (lock);
        const auto key = parent.getChildFile (name).getFullPathName();
        if (auto known = made.find (key); known != made.end() && isPrivate (known->second))
            return known->second;

        auto pattern = (key + "-XXXXXX").toStdString();
        if (::mkdtemp (pattern.data()) == nullptr)
            return {};

        const juce::File folder (juce::String::fromUTF8 (pattern.c_str()));
        made[key] = folder;
        return folder;
    }
} // namespace
#endif

juce::File obtainIn (const juce::File& parent, const juce::String& name)
{
    if (name.isEmpty() || name != juce::File::createLegalFileName (name) || ! parent.isDirectory())
        return {};

    const auto folder = parent.getChildFile (name);

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    const auto path = folder.getFullPathName().toRawUTF8();

    if (::mkdir (path, 0700) != 0 && errno != EEXIST)
        return {};

    struct stat info
    {
    };
    if (! isOursAndClosedToWriters (path, info))
        return {};

    // Ours and closed to writers: close it to readers as well (a folder left by an older build).
    if ((info.st_mode & 0777) != 0700 && ::chmod (path, 0700) != 0)
        return {};
#else
    // Elsewhere the temporary folder already belongs to the user.
    if (! folder.createDirectory().wasOk() || ! folder.isDirectory())
        return {};
#endif

    return folder;
}

juce::File obtain (const juce::String& name)
{
    const auto parent = juce::File::getSpecialLocation (juce::File::tempDirectory);
    if (auto shared = obtainIn (parent, name); shared != juce::File())
        return shared;

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    // Another user holds the shared name (or left it open to others): they must not be able to
    // switch our files off, so a private folder of a random name takes its place.
    if (name.isNotEmpty() && name == juce::File::createLegalFileName (name) && parent.isDirectory())
        return fallbackFolder (parent, name);
#endif
    return {};
}

} // namespace Brasmote::PrivateTempFolder
