#pragma once

#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>
#include <xmmintrin.h>

namespace BrasmoteTests
{

/** HOME and TMPDIR as they were before a scratch folder replaced them, so removing the folder
    puts them back instead of leaving the next test a temporary folder that no longer exists. */
struct ReplacedEnvironment
{
    std::string root;
    std::optional<std::string> home, tmp;
};

inline std::vector<ReplacedEnvironment>& replacedEnvironments()
{
    static std::vector<ReplacedEnvironment> stack;
    return stack;
}

inline std::optional<std::string> environmentValue (const char* name)
{
    const char* value = std::getenv (name);
    return value != nullptr ? std::optional<std::string> (value) : std::nullopt;
}

inline void restoreEnvironmentValue (const char* name, const std::optional<std::string>& value)
{
    if (value)
        setenv (name, value->c_str(), 1);
    else
        unsetenv (name);
}

/** Points HOME and TMPDIR at a fresh folder so no test touches the real user's files,
    and sets flush-to-zero as every rendering thread must. */
inline std::string makeScratchEnvironment()
{
    char pattern[] = "/tmp/brasmote-test-XXXXXX";
    const char* dir = mkdtemp (pattern);
    std::string root = dir != nullptr ? dir : "/tmp";
    const std::string tmp = root + "/tmp";
    std::string mk = "mkdir -p '" + tmp + "'";
    [[maybe_unused]] int rc = std::system (mk.c_str());
    replacedEnvironments().push_back ({ root, environmentValue ("HOME"), environmentValue ("TMPDIR") });
    setenv ("HOME", root.c_str(), 1);
    setenv ("TMPDIR", tmp.c_str(), 1);
    unsetenv ("XDG_CONFIG_HOME");
    _mm_setcsr (_mm_getcsr() | 0x8040);
    return root;
}

inline void removeScratchEnvironment (const std::string& root)
{
    if (root.rfind ("/tmp/brasmote-test-", 0) == 0)
    {
        std::string rm = "rm -rf '" + root + "'";
        [[maybe_unused]] int rc = std::system (rm.c_str());
    }

    auto& stack = replacedEnvironments();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    {
        if (it->root != root)
            continue;
        restoreEnvironmentValue ("HOME", it->home);
        restoreEnvironmentValue ("TMPDIR", it->tmp);
        stack.erase (std::next (it).base());
        return;
    }
}

} // namespace BrasmoteTests
