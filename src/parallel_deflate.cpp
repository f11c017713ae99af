// Deflating in pieces on several threads and joining the pieces into one zlib stream.
#include "src/parallel_deflate.h"

#include <zlib.h> // z_stream and the constants only: the calls go through g_zlib

#include <cstring>
#include <thread>

#include "src/include/zpac/zpac.h"

// ---- Constants ----------------------------------------------------------------------------------

#define DEFLATE_WINDOW   32768 // history a piece may refer back to
#define DEFLATE_RAW_BITS (-15) // raw deflate: no header or trailer per piece
#define DEFLATE_MEM      8     // compress2's memory level, so the ratio stays the same
#define FLUSH_MARKER     16    // room for the empty stored block a sync flush ends with

// ---- Types --------------------------------------------------------------------------------------

struct Piece {
    size_t offset, length;            // input range
    std::vector<unsigned char> bytes; // raw deflate output
    unsigned long adler;              // Adler-32 of the range
    int ok;                           // compressed without error
};

// ---- Pieces -------------------------------------------------------------------------------------

int parallel_deflate_available() {
    const ZlibState &z = g_zlib;
    return z.zlibDeflateInit2 && z.zlibDeflate && z.zlibDeflateEnd && z.zlibDeflateSetDictionary &&
           z.zlibDeflateBound && z.zlibAdler32 && z.zlibAdler32Combine && z.zlibVersionFn;
}

static unsigned long piece_adler(const unsigned char *p, size_t n) {
    unsigned long a = g_zlib.zlibAdler32(0, nullptr, 0);
    // adler32 takes at most an unsigned int per call
    for (size_t done = 0; done < n;) {
        unsigned step = (unsigned)std::min(n - done, (size_t)1 << 30);
        a = g_zlib.zlibAdler32(a, p + done, step);
        done += step;
    }
    return a;
}

// NOTE: a piece is primed with the input before it, not with the output of another piece, so
// pieces never wait for each other, yet matches still reach back across the boundary.
static void piece_compress(const ParallelDeflateJob &job, Piece *piece, int last) {
    z_stream s;
    std::memset(&s, 0, sizeof s);
    piece->ok = 0;
    int rc = g_zlib.zlibDeflateInit2(&s, job.level, Z_DEFLATED, DEFLATE_RAW_BITS, DEFLATE_MEM,
                                     Z_DEFAULT_STRATEGY, g_zlib.zlibVersionFn(), (int)sizeof s);
    if (rc != Z_OK) return;
    size_t dict = std::min(piece->offset, (size_t)DEFLATE_WINDOW);
    if (dict) g_zlib.zlibDeflateSetDictionary(&s, job.data + piece->offset - dict, (unsigned)dict);
    piece->bytes.resize(g_zlib.zlibDeflateBound(&s, piece->length) + FLUSH_MARKER);
    s.next_in = (Bytef *)(job.data + piece->offset);
    s.avail_in = (uInt)piece->length;
    s.next_out = piece->bytes.data();
    s.avail_out = (uInt)piece->bytes.size();
    rc = g_zlib.zlibDeflate(&s, last ? Z_FINISH : Z_SYNC_FLUSH);
    int done = last ? rc == Z_STREAM_END : rc == Z_OK && s.avail_in == 0 && s.avail_out > 0;
    piece->bytes.resize(piece->bytes.size() - s.avail_out);
    g_zlib.zlibDeflateEnd(&s);
    piece->adler = piece_adler(job.data + piece->offset, piece->length);
    piece->ok = done;
}

static std::vector<Piece> pieces_plan(const ParallelDeflateJob &job) {
    size_t step = job.piece_bytes ? job.piece_bytes : PARALLEL_PIECE_BYTES;
    std::vector<Piece> pieces;
    for (size_t at = 0; at < job.size || pieces.empty(); at += step) {
        Piece p = {};
        p.offset = at;
        p.length = std::min(step, job.size - at);
        pieces.push_back(std::move(p));
        if (job.size == 0) break;
    }
    return pieces;
}

// Workers take the next piece until none is left.
static void pieces_run(const ParallelDeflateJob &job, std::vector<Piece> *pieces) {
    std::atomic<size_t> next(0);
    auto work = [&]() {
        for (size_t i = next++; i < pieces->size(); i = next++) {
            piece_compress(job, &(*pieces)[i], i + 1 == pieces->size());
            if (job.done) *job.done += (int64_t)(*pieces)[i].length;
        }
    };
    int threads = job.threads > 0 ? job.threads : (int)std::thread::hardware_concurrency();
    if (threads < 1) threads = 1;
    if ((size_t)threads > pieces->size()) threads = (int)pieces->size();
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; t++) helpers.emplace_back(work);
    work();
    for (std::thread &t : helpers) t.join();
}

// ---- Joining ------------------------------------------------------------------------------------

// The two header bytes zlib writes for this level (deflate, 32 KiB window, no dictionary).
static void stream_header(int level, std::vector<unsigned char> *out) {
    unsigned flevel = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    unsigned header = (0x78u << 8) | (flevel << 6);
    header += 31 - header % 31;
    out->push_back((unsigned char)(header >> 8));
    out->push_back((unsigned char)header);
}

static void stream_join(const std::vector<Piece> &pieces, int level,
                        std::vector<unsigned char> *out) {
    size_t total = 2 + 4;
    for (const Piece &p : pieces) total += p.bytes.size();
    out->reserve(total);
    stream_header(level, out);
    unsigned long adler = pieces[0].adler;
    for (size_t i = 0; i < pieces.size(); i++) {
        out->insert(out->end(), pieces[i].bytes.begin(), pieces[i].bytes.end());
        if (i) adler = g_zlib.zlibAdler32Combine(adler, pieces[i].adler, (long)pieces[i].length);
    }
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back((unsigned char)(adler >> shift));
}

int parallel_deflate(const ParallelDeflateJob &job, std::vector<unsigned char> *out) {
    out->clear();
    if (!parallel_deflate_available() || job.level < 0 || job.level > 9) return 0;
    std::vector<Piece> pieces = pieces_plan(job);
    pieces_run(job, &pieces);
    for (const Piece &p : pieces)
        if (!p.ok) return 0;
    stream_join(pieces, job.level, out);
    return 1;
}
