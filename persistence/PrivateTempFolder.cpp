#include "PrivateTempFolder.h"

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    #include <cerrno>
    #include <sys/stat.h>
    #include <unistd.h>
#endif

namespace Brasmote::PrivateTempFolder
{

juce::File obtainIn (const juce::File& parent, const juce::String& name)
{
    if (name.isEmpty() || name != juce::File::createLegalFileName (name) || ! parent.isDirectory())
        return {};

    const auto folder = parent.getChildFile (name);

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    const auto path = folder.getFullPathName().toRawUTF8();

    if (::mkdir (path, 0700) != 0 && errno != EEXIST)
        return {};

    // lstat, so a planted symbolic link is judged as what it is, not as its target.
    struct stat info
    {
    };
    if (::lstat (path, &info) != 0 || ! S_ISDIR (info.st_mode) || info.st_uid != ::geteuid()
        || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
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
    return obtainIn (juce::File::getSpecialLocation (juce::File::tempDirectory), name);
}

} // namespace Brasmote::PrivateTempFolder
