// Writing "JC" blocks. The writer prices every way of coding the data in bits (literals, zero
// bytes and one-byte copies, raw blocks, short matches, matches and repeat matches) and takes the
// cheapest path through each stretch of the source: a forward shortest-path pass over positions
// whose nodes remember the last match offset of their best path, with combined steps (a match,
// a few single bytes, a repeat of the match) so that a repeat match is not lost to a path that
// came another way. Matches come from a binary-tree match finder over the window, so each
// position is indexed once and searched once. The offset low-bit count is guessed per stretch from
// its longest matches, then set to what suits the chosen path best when that pays for its own
// command; the literal width follows the bytes.
#include <cstdlib>
#include <cstring>

#include "gfx/memory_pack_format.h"
#include "gfx/memory_packer.h"

// ---- Constants ----------------------------------------------------------------------------------

#define HASH_BITS      16
#define HASH_SIZE      (1u << HASH_BITS)
#define NO_POS         0u    // tree links and hash heads hold position + 1
#define SEGMENT        32768 // positions priced together; one shortest-path pass each
#define NICE_LENGTH    128   // a match this long is taken at once and not priced further
#define TREE_DEPTH     48    // tree nodes visited per position
#define MAX_MATCHES    64    // matches kept per position
#define LONG_SKIP_HEAD 64    // positions indexed at the start of a very long match
#define LONG_SKIP_TAIL 1024  // and at its end; the middle of a long run is not indexed
#define COST_INFINITE  0xFFFFFFFFu
#define BYTE_NONE      0xFF  // byte_bits: the byte has no single-byte code here
#define GUESS_MIN      4     // matches this long count when guessing a stretch's low-bit count
#define GUESS_GAIN     64    // bits a guessed low-bit count must save over the current one
#define MODE_ZONE      65536 // stretch whose byte range decides a 7-bit literal width
#define PREFETCH_HEADS 8     // positions ahead whose hash heads are fetched into the cache
#define PREFETCH_NODE  2     // positions ahead whose first tree node is fetched
// Ways kept per position. A second one gains some 0.2% on programs for 15-20% more time: the
// combo steps (below) already catch most of what more ways would.
#ifndef ARRIVALS
#define ARRIVALS 1
#endif
#define COMBO_GAP 3  // single bytes a combo step may put between a match and its repeat
#define RUN_MIN   32 // literals a 7-bit run needs to pay for its two width commands (26 bits)

// Bits of each fixed-size code.
#define BITS_NEAR       7    // 001 + 4: zero byte or one-byte copy
#define BITS_SHORT      12   // 000 + 7 + 2
#define BITS_RAW_FIRST  2057 // 001 0000 1, 256 bytes, continuation bit
#define BITS_RAW_NEXT   2049 // 256 bytes, continuation bit
#define BITS_REP_PREFIX 4    // 01 + gamma(2)

// ---- Types --------------------------------------------------------------------------------------

struct Match {
    uint32_t len;    // bytes that match, with MATCH_OTHER for a farther offset of a shorter match
    uint32_t offset; // how far back
};
#define MATCH_OTHER 0x80000000u // not the nearest match of its length: priced at its full length
#define MATCH_LEN   0x7FFFFFFFu

// Binary trees of earlier positions, one per hash of their first three bytes; each tree is ordered
// by the bytes that follow, so one walk from the root finds the longest matches and re-roots the
// tree at the new position. Nodes live in a power-of-two ring of at least the window's size.
struct MatchFinder {
    const uint8_t *src;      // the source
    uint32_t length;         // source length
    uint32_t window;         // largest offset searched (the window, and less than the ring)
    uint32_t ring_mask;      // node ring size - 1
    uint32_t *head3;         // newest position of each 3-byte hash
    uint32_t *head2;         // newest position of each byte pair
    uint32_t *tree;          // two children per ring slot: [0] smaller suffixes, [1] larger
    uint32_t longest;        // length of the longest match the last search found (0: none)
    uint32_t longest_offset; // and its offset
};

enum StepKind : uint8_t {
    STEP_START, // segment start
    STEP_BYTE,  // one byte: the zero-byte code, a one-byte copy, else a literal
    STEP_RAW,   // a raw block of 256 bytes
    STEP_REP,   // a repeat match
    STEP_MATCH, // a match with its own offset (short or long code)
    STEP_COMBO, // a match (or repeat), 1..COMBO_GAP single bytes, a repeat match at its offset
};

// One way of reaching a position in the shortest-path pass. Each position keeps its ARRIVALS
// cheapest ways with distinct last offsets: a slightly dearer path may leave the offset that makes
// the next repeat match nearly free. Combo steps look ahead for the commonest such case.
struct Node {
    uint32_t cost; // bits from the segment start
    uint32_t last; // last match offset once here; a match's or repeat's own offset
    uint16_t len;  // bytes of the step that ends here
    uint16_t aux;  // combo: length of its first match, and (<< 12) how many single bytes follow
    uint8_t from;  // which arrival of the step's start position it continues
    StepKind kind; // the step
};

// The coding state the reader will be in, carried from one segment to the next.
struct CodeState {
    uint32_t last; // last match offset
    int low_bits;  // offset low-bit count
    int width;     // literal width
    uint8_t base;  // literal base
};

struct BitOut {
    uint8_t *dst;     // block being written
    int64_t capacity; // bytes the destination holds
    int64_t pos;      // bytes written
    uint64_t acc;     // pending bits in the low `count` bits
    int count;        // pending bits (< 32 between calls)
    bool overflow;    // the block did not fit
};

// Everything one mem_pack call uses (call lifetime).
struct Packer {
    const uint8_t *src;      // the source
    uint32_t length;         // its length
    MatchFinder mf;          // match finder
    Node *nodes;             // ARRIVALS nodes for each of SEGMENT + 1 positions
    Match *cache;            // matches of the segment's positions
    uint32_t *cache_at;      // first match of each position in `cache`, SEGMENT + 1 entries
    uint32_t cache_size;     // capacity of `cache`
    Node *steps;             // the chosen path, SEGMENT entries
    CodeState state;         // what the reader knows after what was written
    uint32_t seg_start;      // first position of the segment being priced
    uint8_t *byte_bits;      // bits of the single-byte step at each position of the segment
    uint32_t near_seen[256]; // position each byte value was last seen at (single-byte prices)
    uint32_t *run_first;     // narrow literal runs of the segment: first literal's position
    uint32_t *run_last;      // last literal's position
    uint8_t *run_base;       // smallest byte of the run
    uint32_t runs, run_at;   // runs found, the next one to write
    uint32_t covered_to;     // bytes below this are codable as literals in the current width
    uint32_t next_zone;      // where to reconsider the literal width next
    BitOut out;              // output
};

// ---- Bit output ---------------------------------------------------------------------------------

static inline void out_word(BitOut &o, uint32_t word) {
    if (o.pos + 4 > o.capacity) {
        o.overflow = true;
        return;
    }
    le_put32(o.dst + o.pos, word);
    o.pos += 4;
}

// n <= 32 bits, most significant first.
static inline void out_bits(BitOut &o, uint32_t v, int n) {
    o.acc = o.acc << n | v;
    o.count += n;
    if (o.count >= 32) {
        o.count -= 32;
        out_word(o, (uint32_t)(o.acc >> o.count));
    }
}

static void out_gamma(BitOut &o, uint32_t x) {
    int top = 31 - __builtin_clz(x);
    for (int i = top - 1; i >= 0; i--) out_bits(o, (x >> i & 1) << 1 | (i > 0), 2);
}

static void out_flush(BitOut &o) {
    if (o.count > 0) out_word(o, (uint32_t)(o.acc << (32 - o.count)));
    o.count = 0;
}

// ---- Prices -------------------------------------------------------------------------------------

static inline uint32_t gamma_bits(uint32_t x) {
    return 2 * (31 - __builtin_clz(x));
}

// The largest number whose gamma code is as long as that of x (x >= 2).
static inline uint32_t gamma_run_end(uint32_t x) {
    return (2u << (31 - __builtin_clz(x))) - 1;
}

// Bits of the offset part of a match (prefix 01, gamma of the high part, low bits).
static inline uint32_t offset_bits(uint32_t offset, int low_bits) {
    return 2 + gamma_bits((offset >> low_bits) + 3) + low_bits;
}

static inline uint32_t low_bits_command_bits(int k) {
    return k < 16 ? 16 : k < 32 ? 17 : 18;
}

// A match the 12-bit short code can carry.
static inline bool short_code(uint32_t offset, uint32_t len) {
    return offset <= MEM_PACK_SHORT_OFFSETS && len <= 5;
}

// ---- Match finder -------------------------------------------------------------------------------

static inline uint32_t hash3(const uint8_t *p) {
    uint32_t v = (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16;
    return (v * 2654435761u) >> (32 - HASH_BITS);
}

static inline uint32_t common_length(const uint8_t *a, const uint8_t *b, uint32_t len,
                                     uint32_t limit) {
    while (len + 8 <= limit) {
        uint64_t x, y;
        std::memcpy(&x, a + len, 8);
        std::memcpy(&y, b + len, 8);
        if (x != y) return len + (uint32_t)(__builtin_ctzll(x ^ y) >> 3);
        len += 8;
    }
    while (len < limit && a[len] == b[len]) len++;
    return len;
}

// A cache hint. Written as a volatile asm on x86-64: the compiler drops a plain prefetch builtin
// from a helper it finds free of side effects.
static inline void cache_hint(const void *p) {
#if defined(__x86_64__)
    __asm__ volatile("prefetcht0 %0" : : "m"(*(const char *)p));
#else
    __builtin_prefetch(p);
#endif
}

// The hash heads a later position will read, and the tree node it will visit first, fetched into
// the cache ahead of time: these lookups are random over 1 MB and dominate the finder's time.
static inline void mf_prefetch(const MatchFinder &mf, uint32_t pos) {
    if (pos + PREFETCH_HEADS + 3 > mf.length) return;
    const uint8_t *p = mf.src + pos + PREFETCH_HEADS;
    cache_hint(&mf.head2[(uint32_t)p[0] | (uint32_t)p[1] << 8]);
    cache_hint(&mf.head3[hash3(p)]);
    uint32_t first = mf.head3[hash3(mf.src + pos + PREFETCH_NODE)];
    if (first == NO_POS) return;
    cache_hint(&mf.tree[2 * ((first - 1) & mf.ring_mask)]);
    cache_hint(mf.src + first - 1);
}

// Indexes `pos` and, when `found` is given, stores its matches and returns their count: growing
// lengths, each at the nearest offset, mixed with farther offsets of shorter matches (MATCH_OTHER).
static int mf_insert(MatchFinder &mf, uint32_t pos, Match *found) {
    const uint8_t *cur = mf.src + pos;
    uint32_t avail = mf.length - pos;
    int count = 0;
    uint32_t best = 1;
    mf.longest = 0;
    if (avail >= 2) {
        uint32_t pair = (uint32_t)cur[0] | (uint32_t)cur[1] << 8;
        uint32_t prev = mf.head2[pair];
        mf.head2[pair] = pos + 1;
        // A two-byte match only pays at a short offset (the long code needs 3+ bytes further out).
        if (found && prev != NO_POS && pos - (prev - 1) <= 638 && pos - (prev - 1) <= mf.window) {
            found[count++] = {2, pos - (prev - 1)};
            best = mf.longest = 2;
            mf.longest_offset = pos - (prev - 1);
        }
    }
    if (avail < 3) return count;
    uint32_t limit = avail < NICE_LENGTH ? avail : NICE_LENGTH;
    uint32_t h = hash3(cur);
    uint32_t node_pos = mf.head3[h];
    mf.head3[h] = pos + 1;
    uint32_t *slot = mf.tree + 2 * (pos & mf.ring_mask);
    uint32_t *smaller = &slot[0], *larger = &slot[1];
    uint32_t len_smaller = 0, len_larger = 0;
    for (int depth = TREE_DEPTH;; depth--) {
        if (node_pos == NO_POS || pos - (node_pos - 1) > mf.window || depth == 0) {
            *smaller = *larger = NO_POS;
            return count;
        }
        uint32_t p = node_pos - 1, offset = pos - p;
        uint32_t *pn = mf.tree + 2 * (p & mf.ring_mask);
        const uint8_t *older = mf.src + p;
        uint32_t len = len_smaller < len_larger ? len_smaller : len_larger;
        if (older[len] == cur[len]) {
            len = common_length(cur, older, len + 1, limit);
            if (found && count < MAX_MATCHES) {
                // The nearest match of each length, and the farther offsets met on the way that
                // match as far as the longest so far: such an offset can pay later, when a repeat
                // match reuses it. Shorter ones hardly ever do (0.02% on programs) and cost time,
                // and so does one that also matches a byte earlier: it was offered from there.
                if (len > best)
                    found[count++] = {len, offset};
                else if (len >= 3 && len == best && !(p > 0 && older[-1] == cur[-1]))
                    found[count++] = {len | MATCH_OTHER, offset};
            }
            if (len > best) best = mf.longest = len, mf.longest_offset = offset;
            if (len >= limit) { // as good as it gets: the new node takes over the old one's place
                *smaller = pn[0];
                *larger = pn[1];
                return count;
            }
        }
        if (older[len] < cur[len]) {
            *smaller = node_pos;
            smaller = &pn[1];
            node_pos = pn[1];
            len_smaller = len;
        } else {
            *larger = node_pos;
            larger = &pn[0];
            node_pos = pn[0];
            len_larger = len;
        }
    }
}

// ---- Literal width ------------------------------------------------------------------------------

static inline bool literal_codable(const CodeState &s, uint8_t c) {
    return s.width == 8 || (uint8_t)(c - s.base) < 128;
}

// The width rule: a byte range of 1..127 is coded in 7 bits above its smallest value.
static void choose_width(const uint8_t *p, uint32_t n, int *width, uint8_t *base) {
    uint8_t lo = 255, hi = 0;
    for (uint32_t i = 0; i < n; i++) {
        if (p[i] < lo) lo = p[i];
        if (p[i] > hi) hi = p[i];
    }
    bool narrow = n > 0 && hi - lo <= 127 && hi != lo;
    *width = narrow ? 7 : 8;
    *base = narrow ? lo : 0;
}

static void emit_width(Packer &pk, int width, uint8_t base) {
    out_bits(pk.out, 1, 3);
    out_bits(pk.out, 0, 5);
    out_bits(pk.out, width == 8, 1);
    if (width == 7) out_bits(pk.out, base, 8);
    pk.state.width = width;
    pk.state.base = width == 7 ? base : 0;
    pk.covered_to = 0;
}

// The literal width and base the zone starting at `from` needs.
static void zone_width(const Packer &pk, uint32_t from, int *width, uint8_t *base) {
    uint32_t n = pk.length - from < MODE_ZONE ? pk.length - from : MODE_ZONE;
    choose_width(pk.src + from, n, width, base);
}

// Before a segment at `from`: makes sure the literal width can code the bytes ahead, switching
// when a byte falls outside a 7-bit range or when a new zone's bytes fit 7 bits again. Returns
// how far the segment may run.
static uint32_t prepare_width(Packer &pk, uint32_t from, uint32_t end) {
    if (from >= pk.next_zone) {
        pk.next_zone = from + MODE_ZONE;
        int w;
        uint8_t b;
        zone_width(pk, from, &w, &b);
        if (w == 7 && pk.state.width == 8) emit_width(pk, 7, b);
    }
    if (pk.state.width == 8) return end;
    if (pk.covered_to < from) pk.covered_to = from;
    while (pk.covered_to < end && literal_codable(pk.state, pk.src[pk.covered_to])) pk.covered_to++;
    if (pk.covered_to > from) return pk.covered_to < end ? pk.covered_to : end;
    // The next byte cannot be a 7-bit literal here: take the width this zone needs.
    int w;
    uint8_t b;
    zone_width(pk, from, &w, &b);
    if (w == 7 && !literal_codable({0, 0, 7, b}, pk.src[from])) w = 8;
    emit_width(pk, w, b);
    pk.next_zone = from + MODE_ZONE;
    return prepare_width(pk, from, end);
}

// ---- Shortest path over a segment ---------------------------------------------------------------

// Offers a way of reaching a node's position; kept when it is among the ARRIVALS cheapest, and
// only the cheaper of two ways with the same last offset is kept.
static inline void arrive(Node *node, uint32_t cost, uint32_t last, uint32_t len, uint32_t from,
                          StepKind kind, uint32_t aux = 0) {
    if (cost >= node[ARRIVALS - 1].cost) return;
    int i = 0;
    while (i < ARRIVALS - 1 && node[i].last != last) i++;
    if (node[i].last == last && cost >= node[i].cost) return;
    for (; i > 0 && node[i - 1].cost > cost; i--) node[i] = node[i - 1];
    node[i] = {cost, last, (uint16_t)len, (uint16_t)aux, (uint8_t)from, kind};
}

// All ways of one position take the same single-byte step to the next: merged with the ways
// already there, cheapest first. (Two ways with one last offset may both stay here: checking
// costs more than it saves on this, the most frequent step.)
static inline void arrive_byte(Node *next, const Node *cur, uint32_t bits) {
    Node merged[ARRIVALS];
    int x = 0, y = 0;
    for (int n = 0; n < ARRIVALS; n++) {
        uint32_t cy = cur[y].cost == COST_INFINITE ? COST_INFINITE : cur[y].cost + bits;
        if (cy < next[x].cost) {
            merged[n] = {cy, cur[y].last, 1, 0, (uint8_t)y, STEP_BYTE};
            y++;
        } else {
            merged[n] = next[x++];
        }
    }
    for (int n = 0; n < ARRIVALS; n++) next[n] = merged[n];
}

// Offset 1..14 of the nearest equal byte before `i` (a one-byte copy), or 0.
static inline uint32_t near_offset(const uint8_t *src, uint32_t i) {
    uint32_t reach = i < MEM_PACK_NEAR_OFFSETS ? i : MEM_PACK_NEAR_OFFSETS;
    for (uint32_t d = 1; d <= reach; d++)
        if (src[i - d] == src[i]) return d;
    return 0;
}

// Bits of the single-byte step at each position start..end-1: the zero-byte code or a one-byte
// copy (an equal byte 1..14 back, found through where each byte value was last seen), else a
// literal, or BYTE_NONE when the literal width cannot code the byte.
static void price_bytes(Packer &pk, uint32_t start, uint32_t end) {
    for (int c = 0; c < 256; c++) pk.near_seen[c] = (uint32_t)-64; // never seen: i + 64 back
    uint32_t from = start > MEM_PACK_NEAR_OFFSETS ? start - MEM_PACK_NEAR_OFFSETS : 0;
    for (uint32_t i = from; i < start; i++) pk.near_seen[pk.src[i]] = i;
    uint8_t literal = (uint8_t)(1 + pk.state.width);
    for (uint32_t i = start; i < end; i++) {
        uint8_t c = pk.src[i];
        uint32_t seen = i - pk.near_seen[c];
        pk.near_seen[c] = i;
        uint8_t bits = literal_codable(pk.state, c) ? literal : BYTE_NONE;
        if (c == 0 || seen - 1 < MEM_PACK_NEAR_OFFSETS) bits = BITS_NEAR;
        pk.byte_bits[i - start] = bits;
    }
}

// A combo from position j: a first step of `len` bytes at `offset` costing `cost` in all, then
// 1..COMBO_GAP single bytes, then a repeat match at the same offset, priced as one step. With
// few ways kept per position the repeat would often be lost: the single bytes' best way may come
// from elsewhere, with another last offset.
__attribute__((always_inline)) static inline void price_combo(Packer &pk, uint32_t span, uint32_t j,
                                                              uint32_t len, uint32_t offset,
                                                              uint32_t cost, uint32_t from) {
    uint32_t t = j + len;     // the first single byte
    if (t + 3 > span) return; // one byte and a two-byte repeat must fit
    // A match that also reaches one byte further back was offered the same combo from there,
    // for about the same price.
    const uint8_t *match_start = pk.src + pk.seg_start + j;
    if (pk.seg_start + j > offset && match_start[-1] == *(match_start - offset - 1)) return;
    uint32_t last_gap = span - t - 2 < COMBO_GAP ? span - t - 2 : COMBO_GAP;
    const uint8_t *here = pk.src + pk.seg_start + t, *there = here - offset;
    if (pk.seg_start + t + 9 <= pk.length) { // one 8-byte test rules out most combos at once
        uint64_t x, y;
        std::memcpy(&x, here + 1, 8);
        std::memcpy(&y, there + 1, 8);
        uint64_t d = x ^ y;
        uint32_t pairs = (uint32_t)(d | d >> 8); // byte g - 1 zero: a repeat can follow gap g
        if ((pairs & 0xFF) && (last_gap < 2 || (pairs & 0xFF00)) &&
            (last_gap < 3 || (pairs & 0xFF0000)))
            return;
    }
    for (uint32_t gap = 1; gap <= last_gap; gap++) {
        if (pk.byte_bits[t + gap - 1] == BYTE_NONE) return;
        cost += pk.byte_bits[t + gap - 1];
        uint16_t a, b; // the two bytes a repeat match needs
        std::memcpy(&a, here + gap, 2);
        std::memcpy(&b, there + gap, 2);
        if (a != b) continue;
        uint32_t q = t + gap, room = span - q, cap = room < NICE_LENGTH ? room : NICE_LENGTH;
        uint32_t rep = common_length(here + gap, there + gap, 2, cap);
        arrive(pk.nodes + (q + rep) * ARRIVALS, cost + BITS_REP_PREFIX + gamma_bits(rep), offset,
               len + gap + rep, from, STEP_COMBO, len | gap << 12);
    }
}

// Matches from position j (the cheapest way there, `cur`): each nearest match covers the lengths
// above the one before it; a farther offset is priced at its full length only. They leave the
// same state whatever came before, so the other ways need not try them.
static inline void price_matches(Packer &pk, uint32_t span, uint32_t j, const Node &cur, int k) {
    uint32_t from = 2, left = span - j;
    Node *node = pk.nodes + j * ARRIVALS;
    for (uint32_t m = pk.cache_at[j]; m < pk.cache_at[j + 1]; m++) {
        Match mt = pk.cache[m];
        uint32_t len = mt.len & MATCH_LEN, top = len < left ? len : left;
        uint32_t first = mt.len & MATCH_OTHER ? top : from;
        if (!(mt.len & MATCH_OTHER) && top + 1 > from) from = top + 1;
        if (mt.offset == cur.last) continue; // the repeat match prices it for less
        uint32_t top_cost = COST_INFINITE;
        if (mt.offset <= MEM_PACK_SHORT_OFFSETS) { // 12-bit short code up to 5 bytes
            for (; first <= top && first <= 5; first++)
                arrive(node + first * ARRIVALS, cur.cost + BITS_SHORT, mt.offset, first, 0,
                       STEP_MATCH);
            if (top <= 5) top_cost = cur.cost + BITS_SHORT;
        }
        uint32_t bonus = mem_length_bonus(mt.offset);
        if (first < bonus + 2) first = bonus + 2;
        uint32_t base = cur.cost + offset_bits(mt.offset, k);
        for (uint32_t l = first; l <= top;) { // a run of lengths whose gamma codes are as long
            uint32_t cost = base + gamma_bits(l - bonus), stop = gamma_run_end(l - bonus) + bonus;
            for (stop = stop < top ? stop : top; l <= stop; l++)
                arrive(node + l * ARRIVALS, cost, mt.offset, l, 0, STEP_MATCH);
        }
        if (first <= top) top_cost = base + gamma_bits(top - bonus);
        if (top_cost != COST_INFINITE && top >= 2)
            price_combo(pk, span, j, top, mt.offset, top_cost, 0);
    }
}

// Repeat matches from position j, each way with its own last offset.
static inline void price_reps(Packer &pk, uint32_t span, uint32_t j, const Node *cur) {
    uint32_t i = pk.seg_start + j, left = span - j;
    if (left < 2) return;
    uint32_t cap = left < NICE_LENGTH ? left : NICE_LENGTH;
    for (uint32_t a = 0; a < ARRIVALS && cur[a].cost != COST_INFINITE; a++) {
        uint32_t cost = cur[a].cost, last = cur[a].last;
        if (last > i || pk.src[i] != pk.src[i - last] || pk.src[i + 1] != pk.src[i + 1 - last])
            continue;
        uint32_t rep_len = common_length(pk.src + i, pk.src + i - last, 2, cap);
        for (uint32_t len = 2; len <= rep_len;) {
            uint32_t bits = cost + BITS_REP_PREFIX + gamma_bits(len), stop = gamma_run_end(len);
            for (stop = stop < rep_len ? stop : rep_len; len <= stop; len++)
                arrive(pk.nodes + (j + len) * ARRIVALS, bits, last, len, a, STEP_REP);
        }
        price_combo(pk, span, j, rep_len, last, cost + BITS_REP_PREFIX + gamma_bits(rep_len), a);
    }
}

// Prices every way forward from positions start..end-1 with low-bit count k; the matches of each
// position are in the cache, the single-byte prices in byte_bits.
static void price_segment(Packer &pk, uint32_t start, uint32_t end, int k) {
    uint32_t span = end - start;
    Node *nodes = pk.nodes;
    pk.seg_start = start;
    for (uint32_t j = 0; j < (span + 1) * ARRIVALS; j++) nodes[j].cost = COST_INFINITE;
    nodes[0] = {0, pk.state.last, 0, 0, 0, STEP_START};
    for (uint32_t j = 0; j < span; j++) {
        const Node *cur = nodes + j * ARRIVALS;
        if (pk.byte_bits[j] != BYTE_NONE)
            arrive_byte(nodes + (j + 1) * ARRIVALS, cur, pk.byte_bits[j]);
        // Raw blocks, from the cheapest way only, where no match starts (or to go on with a
        // chain): they pay only where next to nothing repeats.
        bool no_match = pk.cache_at[j] == pk.cache_at[j + 1];
        if (span - j >= MEM_PACK_RAW_BLOCK && (no_match || cur[0].kind == STEP_RAW))
            arrive(nodes + (j + MEM_PACK_RAW_BLOCK) * ARRIVALS,
                   cur[0].cost + (cur[0].kind == STEP_RAW ? BITS_RAW_NEXT : BITS_RAW_FIRST),
                   cur[0].last, MEM_PACK_RAW_BLOCK, 0, STEP_RAW);
        price_reps(pk, span, j, cur);
        price_matches(pk, span, j, cur[0], k);
    }
}

// Given the bits each low-bit count 1..16 would spend on some offsets, the cheapest count and the
// bits it saves over the current one.
static int cheapest_low_bits(const Packer &pk, const uint64_t *bits, uint64_t *saving) {
    int best = pk.state.low_bits;
    for (int k = 1; k <= 16; k++)
        if (bits[k] < bits[best]) best = k;
    *saving = bits[pk.state.low_bits] - bits[best];
    return best;
}

static inline void count_offset(uint64_t *bits, uint32_t offset) {
    for (int k = 1; k <= 16; k++) bits[k] += offset_bits(offset, k);
}

// A low-bit count to price the segment with, guessed from a greedy walk over its longest matches
// (pricing it twice, once more with the count its first path prefers, costs a sixth of the time
// for 0.05%).
static int guess_low_bits(const Packer &pk, uint32_t span) {
    uint64_t bits[17] = {0};
    for (uint32_t j = 0; j < span;) {
        Match longest = {0, 0};
        for (uint32_t m = pk.cache_at[j]; m < pk.cache_at[j + 1]; m++)
            if (!(pk.cache[m].len & MATCH_OTHER)) longest = pk.cache[m];
        if (longest.len < GUESS_MIN || short_code(longest.offset, longest.len)) {
            j++;
            continue;
        }
        count_offset(bits, longest.offset);
        j += longest.len;
    }
    uint64_t saving;
    int k = cheapest_low_bits(pk, bits, &saving);
    return saving > GUESS_GAIN ? k : pk.state.low_bits;
}

// The low-bit count that codes the own-offset matches of the path best, and the bits it saves.
static int path_low_bits(const Packer &pk, uint32_t steps, uint64_t *saving) {
    uint64_t bits[17] = {0};
    uint32_t last = pk.state.last;
    for (uint32_t t = 0; t < steps; t++) {
        const Node &st = pk.steps[t];
        if (st.kind != STEP_MATCH && st.kind != STEP_COMBO) continue;
        if (st.last == last) continue;
        last = st.last;
        uint32_t len = st.kind == STEP_COMBO ? st.aux & 0xFFF : st.len;
        if (short_code(st.last, len)) continue;
        count_offset(bits, st.last);
    }
    return cheapest_low_bits(pk, bits, saving);
}

// Collects the steps of the cheapest path to `span`, in order; returns their count.
static uint32_t trace_path(Packer &pk, uint32_t span) {
    uint32_t count = 0;
    const Node *n;
    for (uint32_t j = span, a = 0; j > 0; j -= n->len, a = n->from) {
        n = &pk.nodes[j * ARRIVALS + a];
        count++;
    }
    uint32_t t = count;
    for (uint32_t j = span, a = 0; j > 0; j -= n->len, a = n->from) {
        n = &pk.nodes[j * ARRIVALS + a];
        pk.steps[--t] = *n;
    }
    return count;
}

// ---- Emitting codes -----------------------------------------------------------------------------

static void emit_match(Packer &pk, uint32_t offset, uint32_t len) {
    BitOut &o = pk.out;
    if (offset == pk.state.last) { // the repeat code says the same for less
        out_bits(o, 1, 2);
        out_gamma(o, 2);
        out_gamma(o, len);
        return;
    }
    pk.state.last = offset;
    if (short_code(offset, len)) {
        out_bits(o, offset << 2 | (len - 2), 12); // 000 + 7 + 2 fits in 12 bits
        return;
    }
    int k = pk.state.low_bits;
    out_bits(o, 1, 2);
    out_gamma(o, (offset >> k) + 3);
    out_bits(o, offset & ((1u << k) - 1), k);
    out_gamma(o, len - mem_length_bonus(offset));
}

static void emit_raw(Packer &pk, uint32_t pos, bool first, bool more) {
    if (first) out_bits(pk.out, 0x21, 8); // 001 0000 1
    const uint8_t *p = pk.src + pos;
    for (int i = 0; i < MEM_PACK_RAW_BLOCK; i += 4)
        out_bits(pk.out, (uint32_t)p[i] << 24 | p[i + 1] << 16 | p[i + 2] << 8 | p[i + 3], 32);
    out_bits(pk.out, more, 1);
}

// ---- Narrow literal runs
// -------------------------------------------------------------------------

// Along a path priced with 8-bit literals, the stretches of at least RUN_MIN literals whose bytes
// lie within 128 values of each other (the strings of a program, say): each is written with a
// 7-bit width set before it and 8 bits set again after it. Zero bytes and one-byte copies in
// between do not count: they have codes of their own.
static void find_runs(Packer &pk, uint32_t start, uint32_t count) {
    pk.runs = pk.run_at = 0;
    if (pk.state.width != 8) return;
    uint32_t pos = start, first = 0, n = 0;
    uint8_t lo = 0, hi = 0;
    auto close_run = [&](uint32_t last) {
        if (n < RUN_MIN) return;
        pk.run_first[pk.runs] = first;
        pk.run_last[pk.runs] = last;
        pk.run_base[pk.runs++] = lo;
    };
    uint32_t prev = 0;
    auto literal = [&](uint32_t p) {
        if (pk.byte_bits[p - start] != 9) return; // zero byte or one-byte copy
        uint8_t c = pk.src[p];
        uint8_t nlo = n && lo < c ? lo : c, nhi = n && hi > c ? hi : c;
        if (n && nhi - nlo > 127) {
            close_run(prev);
            n = 0;
            nlo = nhi = c;
        }
        if (n == 0) first = p;
        lo = nlo, hi = nhi, prev = p, n++;
    };
    for (uint32_t t = 0; t < count; t++) {
        const Node &st = pk.steps[t];
        if (st.kind == STEP_BYTE) literal(pos);
        if (st.kind == STEP_COMBO)
            for (uint32_t g = 0; g < (uint32_t)(st.aux >> 12); g++)
                literal(pos + (st.aux & 0xFFF) + g);
        pos += st.len;
    }
    close_run(prev);
}

// One byte, coded as the pricing chose: the zero-byte code, a one-byte copy from the nearest
// equal byte 1..14 back, else a literal.
static void emit_byte(Packer &pk, uint32_t pos) {
    uint8_t c = pk.src[pos];
    uint32_t near = c ? near_offset(pk.src, pos) : 0;
    if (c == 0) {
        out_bits(pk.out, 0x11, 7); // 001 0001
    } else if (near) {
        out_bits(pk.out, 0x10 | (near + 1), 7); // 001 v
    } else {
        bool run = pk.run_at < pk.runs;
        if (run && pos == pk.run_first[pk.run_at]) emit_width(pk, 7, pk.run_base[pk.run_at]);
        out_bits(pk.out, 1, 1);
        out_bits(pk.out, (uint8_t)(c - pk.state.base), pk.state.width);
        if (run && pos == pk.run_last[pk.run_at]) {
            emit_width(pk, 8, 0);
            pk.run_at++;
        }
    }
}

static void emit_steps(Packer &pk, uint32_t start, uint32_t count) {
    uint32_t pos = start;
    for (uint32_t t = 0; t < count; t++) {
        const Node &st = pk.steps[t];
        switch (st.kind) {
        case STEP_BYTE:
            emit_byte(pk, pos);
            break;
        case STEP_RAW:
            emit_raw(pk, pos, t == 0 || pk.steps[t - 1].kind != STEP_RAW,
                     t + 1 < count && pk.steps[t + 1].kind == STEP_RAW);
            break;
        case STEP_REP:
        case STEP_MATCH:
            emit_match(pk, st.last, st.len);
            break;
        case STEP_COMBO: { // match, single bytes, repeat match
            uint32_t first = st.aux & 0xFFF, gap = st.aux >> 12;
            emit_match(pk, st.last, first);
            for (uint32_t g = 0; g < gap; g++) emit_byte(pk, pos + first + g);
            emit_match(pk, st.last, st.len - first - gap);
            break;
        }
        case STEP_START:
            break;
        }
        pos += st.len;
    }
}

// ---- Segments -----------------------------------------------------------------------------------

// Finds and caches the matches of positions start.. until `end` or a match of NICE_LENGTH; the
// position of such a match is returned in *cut (else end) with the match in *long_match.
static void collect_matches(Packer &pk, uint32_t start, uint32_t end, uint32_t *cut,
                            Match *long_match) {
    uint32_t used = 0;
    *cut = end;
    for (uint32_t i = start; i < end; i++) {
        uint32_t j = i - start;
        pk.cache_at[j] = used;
        if (pk.cache_size - used < MAX_MATCHES) { // out of room: price what we have
            *cut = i;
            long_match->len = 0;
            return;
        }
        mf_prefetch(pk.mf, i);
        int n = mf_insert(pk.mf, i, pk.cache + used);
        uint32_t longest = pk.mf.longest; // the longest match is the last nearest one found
        used += (uint32_t)n;
        if (longest >= NICE_LENGTH) { // written by pack_long_match, not priced
            *long_match = {longest, pk.mf.longest_offset};
            *cut = i;
            return;
        }
    }
    pk.cache_at[end - start] = used;
}

static void emit_low_bits(Packer &pk, int k) {
    int field = k < 16 ? 1 : 2;
    out_bits(pk.out, field, 12); // 000 0000000 n
    out_bits(pk.out, (uint32_t)k, field + 3);
    pk.state.low_bits = k;
}

// Prices start..end and writes the cheapest path, with the low-bit count its matches favour when
// that pays for the command (stretches of a file tend to keep their offset mix, so the count of
// the segment before usually stays).
static void pack_segment(Packer &pk, uint32_t start, uint32_t end) {
    uint32_t span = end - start;
    if (span == 0) return;
    price_bytes(pk, start, end);
    price_segment(pk, start, end, guess_low_bits(pk, span));
    uint32_t count = trace_path(pk, span);
    uint64_t saving;
    int k = path_low_bits(pk, count, &saving);
    if (k != pk.state.low_bits && saving > low_bits_command_bits(k)) emit_low_bits(pk, k);
    find_runs(pk, start, count);
    emit_steps(pk, start, count); // also brings pk.state.last up to date
}

// A match of NICE_LENGTH or more at `pos`: extended as far as it goes, or replaced by a repeat
// match that goes as far, written at once; returns its length.
static uint32_t pack_long_match(Packer &pk, uint32_t pos, Match m) {
    uint32_t avail = pk.length - pos;
    uint32_t len = common_length(pk.src + pos, pk.src + pos - m.offset, m.len, avail);
    uint32_t last = pk.state.last;
    if (last != m.offset && last <= pos) {
        uint32_t rep = common_length(pk.src + pos, pk.src + pos - last, 0, avail);
        if (rep >= len) m.offset = last, len = rep;
    }
    emit_match(pk, m.offset, len);
    // Index what follows; inside a very long run only its start and end are worth finding.
    uint32_t end = pos + len;
    for (uint32_t i = pos + 1; i < end; i++) {
        if (len > LONG_SKIP_HEAD + LONG_SKIP_TAIL && i == pos + LONG_SKIP_HEAD)
            i = end - LONG_SKIP_TAIL;
        mf_insert(pk.mf, i, nullptr);
    }
    return len;
}

static void pack_stream(Packer &pk) {
    uint32_t pos = 0;
    while (pos < pk.length && !pk.out.overflow) {
        uint32_t end = pk.length - pos < SEGMENT ? pk.length : pos + SEGMENT;
        end = prepare_width(pk, pos, end);
        uint32_t cut;
        Match long_match = {0, 0};
        collect_matches(pk, pos, end, &cut, &long_match);
        pack_segment(pk, pos, cut);
        pos = cut;
        if (long_match.len) pos += pack_long_match(pk, pos, long_match);
    }
}

// ---- Entry points -------------------------------------------------------------------------------

static uint32_t level_window(int level) {
    static const uint32_t windows[] = {1024, 2048, 4096, 8192, 16384, 32768, 40960, 57344};
    return level >= 0 && level <= 7 ? windows[level] : 65536;
}

static void packer_free(Packer &pk) {
    std::free(pk.mf.head3);
    std::free(pk.mf.head2);
    std::free(pk.mf.tree);
    std::free(pk.nodes);
    std::free(pk.cache);
    std::free(pk.cache_at);
    std::free(pk.steps);
    std::free(pk.byte_bits);
    std::free(pk.run_first);
    std::free(pk.run_last);
    std::free(pk.run_base);
}

static bool packer_alloc(Packer &pk, uint32_t window) {
    // A power-of-two ring of at least the window's size; the tree then reaches one slot less than
    // the ring (65535 for the largest window: only matches exactly 65536 back are not found).
    uint32_t ring = 1;
    while (ring < window) ring <<= 1;
    pk.mf.ring_mask = ring - 1;
    if (pk.mf.window > ring - 1) pk.mf.window = ring - 1;
    pk.mf.head3 = (uint32_t *)std::calloc(HASH_SIZE, sizeof(uint32_t));
    pk.mf.head2 = (uint32_t *)std::calloc(65536, sizeof(uint32_t));
    pk.mf.tree = (uint32_t *)std::malloc(2 * (size_t)ring * sizeof(uint32_t));
    pk.nodes = (Node *)std::malloc((SEGMENT + 1) * ARRIVALS * sizeof(Node));
    pk.cache_size = SEGMENT * 4 + MAX_MATCHES;
    pk.cache = (Match *)std::malloc(pk.cache_size * sizeof(Match));
    pk.cache_at = (uint32_t *)std::malloc((SEGMENT + 1) * sizeof(uint32_t));
    pk.steps = (Node *)std::malloc(SEGMENT * sizeof(Node));
    pk.byte_bits = (uint8_t *)std::malloc(SEGMENT);
    pk.run_first = (uint32_t *)std::malloc(SEGMENT / RUN_MIN * sizeof(uint32_t) + 4);
    pk.run_last = (uint32_t *)std::malloc(SEGMENT / RUN_MIN * sizeof(uint32_t) + 4);
    pk.run_base = (uint8_t *)std::malloc(SEGMENT / RUN_MIN + 1);
    return pk.mf.head3 && pk.mf.head2 && pk.mf.tree && pk.nodes && pk.cache && pk.cache_at &&
           pk.steps && pk.byte_bits && pk.run_first && pk.run_last && pk.run_base;
}

int32_t mem_pack_into(const void *source, int32_t length, int level, void *destination,
                      int64_t capacity) {
    if (!source || !destination || length <= 0)
        return mem_packer_set_error("no source, no destination or nothing to pack"), 0;
    if (capacity < MEM_PACK_HEADER_SIZE) return mem_packer_set_error("the block does not fit"), 0;
    if (capacity > 0x7FFFFFFF) capacity = 0x7FFFFFFF; // the result must fit its 32-bit length
    uint32_t window = level_window(level);
    if (window > (uint32_t)length) window = (uint32_t)length;
    Packer pk = {};
    pk.src = (const uint8_t *)source;
    pk.length = (uint32_t)length;
    pk.mf = {pk.src, pk.length, window, 0, nullptr, nullptr, nullptr, 0, 0};
    if (!packer_alloc(pk, window)) {
        packer_free(pk);
        return mem_packer_set_error("out of memory"), 0;
    }
    uint8_t *dst = (uint8_t *)destination;
    dst[0] = MEM_PACK_MAGIC0;
    dst[1] = MEM_PACK_MAGIC1;
    le_put32(dst + 2, (uint32_t)length);
    le_put32(dst + 6, mem_checksum(source, length));
    pk.out = {dst, capacity, MEM_PACK_HEADER_SIZE, 0, 0, false};
    pk.state = {MEM_PACK_FIRST_OFFSET, MEM_PACK_FIRST_LOWBITS, 8, 0};
    int width;
    uint8_t base;
    choose_width(pk.src, pk.length < 1024 ? pk.length : 1024, &width, &base);
    emit_width(pk, width, base);
    pk.next_zone = MODE_ZONE;
    pack_stream(pk);
    out_bits(pk.out, 0, 12); // end code
    out_flush(pk.out);
    packer_free(pk);
    if (pk.out.overflow) return mem_packer_set_error("the packed block does not fit"), 0;
    mem_packer_set_error("");
    return (int32_t)pk.out.pos;
}

int32_t mem_pack(const void *source, void *destination, int32_t length, int level) {
    return mem_pack_into(source, length, level, destination, mem_pack_bound(length));
}
