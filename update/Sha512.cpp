#include "Sha512.h"

#include "io/RegularFileInputStream.h"

#include <openssl/evp.h>

#include <memory>

namespace xelto
{

namespace
{
    struct DigestContextDeleter
    {
        void operator() (EVP_MD_CTX* ctx) const noexcept { EVP_MD_CTX_free (ctx); }
    };

    using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextDeleter>;

    DigestContext beginSha512()
    {
        DigestContext ctx (EVP_MD_CTX_new());

        // A failed start also yields null, so callers have one check to make.
        if (ctx != nullptr && EVP_DigestInit_ex (ctx.get(), EVP_sha512(), nullptr) != 1)
            ctx.reset();

        return ctx;
    }

    bool finishSha512 (EVP_MD_CTX* ctx, std::array<juce::uint8, 64>& digest)
    {
        unsigned int length = 0;
        return EVP_DigestFinal_ex (ctx, digest.data(), &length) == 1 && length == digest.size();
    }

    juce::String toHex (const std::array<juce::uint8, 64>& digest)
    {
        static const char* const hexDigits = "0123456789abcdef";
        char text[129];

        for (size_t i = 0; i < digest.size(); ++i)
        {
            // High half first: the byte 0xa7 becomes "a7", and 64 bytes fill 128 characters before
            // the terminator.
            text[2 * i] = hexDigits[digest[i] >> 4];
            text[2 * i + 1] = hexDigits[digest[i] & 15];
        }

        text[128] = 0;
        return juce::String (text);
    }
} // namespace

bool computeSha512 (const void* data, size_t size, std::array<juce::uint8, 64>& digest)
{
    auto ctx = beginSha512();

    // Empty input skips the update, so data may then be null.
    return ctx != nullptr
           && (size == 0 || EVP_DigestUpdate (ctx.get(), data, size) == 1)
           && finishSha512 (ctx.get(), digest);
}

juce::String sha512Hex (const void* data, size_t size)
{
    std::array<juce::uint8, 64> digest {};
    return computeSha512 (data, size, digest) ? toHex (digest) : juce::String();
}

juce::String sha512HexOfFile (const juce::File& file, const std::function<bool()>& shouldStop)
{
    const auto in = Brasmote::RegularFileInputStream::open (file);

    if (in == nullptr)
        return {};

    auto ctx = beginSha512();

    if (ctx == nullptr)
        return {};

    const auto expectedSize = in->getTotalLength();
    juce::HeapBlock<char> buffer (65536);
    juce::int64 total = 0;

    for (;;)
    {
        if (shouldStop != nullptr && shouldStop())
            return {};

        const auto n = in->read (buffer.get(), 65536);

        if (n < 0)
            return {};

        if (n == 0)
            break;

        if (EVP_DigestUpdate (ctx.get(), buffer.get(), (size_t) n) != 1)
            return {};

        total += n;
    }

    if (in->failedToRead() || total != expectedSize)
        return {};

    std::array<juce::uint8, 64> digest {};
    return finishSha512 (ctx.get(), digest) ? toHex (digest) : juce::String();
}

} // namespace xelto
