#pragma once

#include <csignal>
#include <sys/resource.h>

namespace BrasmoteTests
{

/** Makes every write past `bytes` of a file come up short, even for root, for as long as it lives:
    a full disk that no permission can get around. */
struct ScopedFileSizeLimit
{
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;

    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        ::getrlimit (RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        ::setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~ScopedFileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    ScopedFileSizeLimit (const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator= (const ScopedFileSizeLimit&) = delete;
};

} // namespace BrasmoteTests
