#pragma once

// What the engine and editor benchmarks share: a scratch home and the two clocks they read.

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace Brasmote::Bench
{

/** A private HOME and TMPDIR for the run, so construction, state and export work stay in it. */
class ScratchHome
{
public:
    ScratchHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brasmote-bench-XXXXXX").string();
        if (mkdtemp (pattern.data()) == nullptr)
            return;

        root = pattern;
        const auto tmp = root + "/tmp";
        std::filesystem::create_directories (tmp);
        setenv ("HOME", root.c_str(), 1);
        setenv ("TMPDIR", tmp.c_str(), 1);
        unsetenv ("XDG_CONFIG_HOME");
    }

    ~ScratchHome()
    {
        if (! root.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all (root, ignored);
        }
    }

    ScratchHome (const ScratchHome&) = delete;
    ScratchHome& operator= (const ScratchHome&) = delete;

    bool isValid() const { return ! root.empty(); }

private:
    std::string root;
};

inline double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

inline double wallSeconds()
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace Brasmote::Bench
