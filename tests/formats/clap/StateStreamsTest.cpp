/*
 * Feeds StateStreams::readAll from a fake host stream that hands out a fixed number of bytes in
 * small pieces, counting heap allocations as it reads. The result must be complete, the
 * allocations few whatever the piece size, and the byte cap inclusive.
 */
#include "formats/clap/StateStreams.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace Brasmote::Clap;

namespace
{
/** A host stream that hands over at most `piece` bytes per read of `total` bytes. */
struct TrickleStream
{
    clap_istream_t stream {};
    size_t total = 0;
    size_t piece = 1;
    size_t delivered = 0;

    TrickleStream (size_t totalBytes, size_t bytesPerRead) : total (totalBytes), piece (bytesPerRead)
    {
        // The callback finds its counters through this address, so a copied stream would still
        // advance the original.
        stream.ctx = this;
        stream.read = [] (const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t
        {
            auto& self = *static_cast<TrickleStream*> (s->ctx);
            // Drops to 0 once total is delivered, which a CLAP reader takes as the end of the
            // stream.
            const auto n = std::min<size_t> ({ self.piece, (size_t) size, self.total - self.delivered });
            std::memset (buffer, 'x', n);
            self.delivered += n;
            return (int64_t) n;
        };
    }
};
} // namespace

TEST (ClapStateStreams, AStreamOfSingleBytesGrowsTheBufferGeometrically)
{
    for (const size_t piece : { (size_t) 1, (size_t) 7, (size_t) 65536 })
    {
        SCOPED_TRACE (piece);
        TrickleStream host (200000, piece);
        juce::MemoryBlock data;
        long allocations = 0;
        {
            const BrasmoteTests::ScopedAllocationCounter counter;
            ASSERT_TRUE (StateStreams::readAll (&host.stream, data));
            allocations = counter.allocations();
        }
        EXPECT_EQ (data.getSize(), 200000u);
        // Doubling from one byte passes 200000 after 18 steps, while growing per read would need
        // 200000 allocations at piece 1.
        EXPECT_LT (allocations, 64) << "a reallocation per read";
    }

    // The cap still holds at one byte per read.
    TrickleStream longer (1001, 1);
    juce::MemoryBlock data;
    EXPECT_FALSE (StateStreams::readAll (&longer.stream, data, 1000));
    TrickleStream exact (1000, 1);
    EXPECT_TRUE (StateStreams::readAll (&exact.stream, data, 1000));
    EXPECT_EQ (data.getSize(), 1000u);
}
