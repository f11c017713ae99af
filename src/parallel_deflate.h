// One standard zlib stream made from independently compressed pieces, so that a large block is
// deflated on every core. Each piece is a raw deflate stream primed with the 32 KiB of input
// before it and ended on a byte boundary (a sync flush); the last one ends the stream. The
// pieces are joined behind one zlib header and followed by the Adler-32 of the whole input,
// combined from the pieces' sums, so any zlib reader (uncompress) reads the result unchanged.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#define PARALLEL_PIECE_BYTES (1 << 20) // input per piece: enough pieces for every core

struct ParallelDeflateJob {
    const unsigned char *data;  // input
    size_t size;                // input bytes (may be 0)
    int level;                  // zlib level 0..9
    size_t piece_bytes;         // input per piece; 0 = PARALLEL_PIECE_BYTES
    int threads;                // workers; 0 = one per core
    std::atomic<int64_t> *done; // optional: input bytes compressed so far (for a progress line)
};

// Compresses job.data into `out` (replaced). Returns 1, or 0 when zlib's streaming calls are
// missing or a piece failed (out is then empty). The output does not depend on `threads`.
int parallel_deflate(const ParallelDeflateJob &job, std::vector<unsigned char> *out);

// 1 when the loaded zlib has the calls parallel_deflate needs.
int parallel_deflate_available();
