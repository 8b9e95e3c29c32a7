#pragma once

#include <cstdlib>
#include <string>
#include <xmmintrin.h>

namespace BrasmoteTests
{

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
}

} // namespace BrasmoteTests
