// Test helpers for packed blocks: a bit writer that builds streams command by command while it
// keeps the bytes a correct reader must produce, and a slow reference reader that decodes one bit
// at a time and reports what the stream contains (command counts, largest offset, low-bit counts)
// so the packer's output can be checked against the format's rules.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/memory_packer.h"

typedef std::vector<uint8_t> Bytes;

// ---- Writing streams by hand --------------------------------------------------------------------

struct StreamBuilder {
    std::vector<uint32_t> words; // finished words
    uint32_t word = 0;           // word being filled from its top bit
    int used = 0;                // bits in `word`
    Bytes expect;                // output of the commands so far
    bool valid = true;           // false once a command copies from before the start
    uint64_t last = 1;           // last match offset
    int low_bits = 8;            // offset low-bit count
    int width = 8;               // literal width
    uint8_t base = 0;            // literal base

    void bits(uint64_t v, int n) {
        for (int i = n - 1; i >= 0; i--) {
            word = word << 1 | (uint32_t)(v >> i & 1);
            if (++used == 32) {
                words.push_back(word);
                word = 0;
                used = 0;
            }
        }
    }
    void gamma(uint64_t x) { // x >= 2
        int top = 63;
        while (!(x >> top & 1)) top--;
        for (int i = top - 1; i >= 0; i--) {
            bits(x >> i & 1, 1);
            bits(i > 0, 1);
        }
    }
    void copy(uint64_t offset, uint64_t len) {
        if (offset == 0 || offset > expect.size() || len > (1u << 24)) {
            valid = false; // not modelled: the test expects a refusal
            return;
        }
        for (uint64_t i = 0; i < len; i++) expect.push_back(expect[expect.size() - offset]);
    }
    void width_cmd(int w, uint8_t b = 0) {
        bits(1, 3), bits(0, 4), bits(0, 1), bits(w == 8, 1);
        if (w == 7) bits(b, 8);
        width = w;
        base = w == 7 ? b : 0;
    }
    void literal(uint8_t byte) {
        bits(1, 1);
        bits((uint8_t)(byte - base), width);
        expect.push_back(byte);
    }
    void zero() {
        bits(1, 3), bits(1, 4);
        expect.push_back(0);
    }
    void near(int offset) { // 1..14
        bits(1, 3), bits(offset + 1, 4);
        copy(offset, 1);
    }
    void raw(const Bytes &data) { // a multiple of 256 bytes
        bits(1, 3), bits(0, 4), bits(1, 1);
        for (size_t i = 0; i < data.size(); i++) {
            bits(data[i], 8);
            if (i % 256 == 255) bits(i + 1 < data.size(), 1);
        }
        expect.insert(expect.end(), data.begin(), data.end());
    }
    void short_match(int offset, int len) { // offset 1..127, len 2..5
        bits(0, 3), bits(offset, 7), bits(len - 2, 2);
        last = offset;
        copy(offset, len);
    }
    static uint32_t bonus(uint64_t offset) {
        return offset <= 127     ? 4
               : offset <= 638   ? 0
               : offset <= 14334 ? 1
               : offset <= 65535 ? 2
                                 : 3;
    }
    void match(uint64_t offset, uint64_t len) { // len - bonus(offset) >= 2
        bits(1, 2);
        gamma((offset >> low_bits) + 3);
        if (low_bits) bits(offset & ((1ull << low_bits) - 1), low_bits);
        gamma(len - bonus(offset));
        last = offset;
        copy(offset, len);
    }
    void rep(uint64_t len) {
        bits(1, 2), gamma(2), gamma(len);
        copy(last, len);
    }
    void set_low_bits(int k) { // field of 4, 5 or 6 bits, the smallest that holds k
        int n = k < 16 ? 1 : k < 32 ? 2 : 3;
        bits(0, 3), bits(0, 7), bits(n, 2), bits(k, n + 3);
        low_bits = k;
    }
    void end() { bits(0, 12); }

    Bytes block(uint32_t size, uint32_t checksum) const {
        Bytes b = {'J', 'C', 0, 0, 0, 0, 0, 0, 0, 0};
        std::memcpy(&b[2], &size, 4);
        std::memcpy(&b[6], &checksum, 4);
        std::vector<uint32_t> all = words;
        if (used) all.push_back(word << (32 - used));
        for (uint32_t w : all)
            for (int i = 0; i < 4; i++) b.push_back((uint8_t)(w >> (8 * i)));
        return b;
    }
    Bytes block() const {
        return block((uint32_t)expect.size(), mem_checksum(expect.data(), (int64_t)expect.size()));
    }
};

// ---- A slow reference reader --------------------------------------------------------------------

struct RefReport {
    bool ok = false;                // ended with the end code inside the block, size matched
    bool starts_with_width = false; // the first command set the literal width
    Bytes out;                      // decoded bytes
    uint64_t max_offset = 0;        // largest offset of any copy
    int min_low_bits = 99;          // smallest low-bit count the stream set
    int low_bit_commands = 0;       // how often it was set
    int literals = 0, matches = 0, reps = 0, shorts = 0, nears = 0, zeros = 0, raws = 0;
    int widths = 0;      // literal-width commands
    int first_width = 0; // width and base set by the first command
    int first_base = -1;
};

inline RefReport ref_decode(const Bytes &block) {
    RefReport r;
    if (block.size() < 10 || block[0] != 'J' || block[1] != 'C') return r;
    uint32_t size, sum;
    std::memcpy(&size, &block[2], 4);
    std::memcpy(&sum, &block[6], 4);
    size_t nbits = (block.size() - 10) / 4 * 32, at = 0;
    bool past = false;
    auto bit = [&]() -> uint64_t {
        if (at >= nbits) {
            past = true;
            return 0;
        }
        size_t w = 10 + at / 32 * 4;
        uint32_t word =
            block[w] | block[w + 1] << 8 | block[w + 2] << 16 | (uint32_t)block[w + 3] << 24;
        return word >> (31 - at++ % 32) & 1;
    };
    auto get = [&](int n) {
        uint64_t v = 0;
        while (n--) v = v << 1 | bit();
        return v;
    };
    auto gamma = [&]() {
        uint64_t v = 1;
        for (int i = 0; i < 40; i++) {
            v = v << 1 | bit();
            if (!bit()) return v;
        }
        past = true;
        return (uint64_t)0;
    };
    uint64_t last = 1;
    int k = 8, width = 8, first = 1;
    uint8_t base = 0;
    auto copy = [&](uint64_t off, uint64_t len) {
        if (off == 0 || off > r.out.size() || len > size - r.out.size()) return false;
        if (off > r.max_offset) r.max_offset = off;
        for (uint64_t i = 0; i < len; i++) r.out.push_back(r.out[r.out.size() - off]);
        return true;
    };
    while (!past) {
        bool was_first = first;
        first = 0;
        if (bit()) {
            r.literals++;
            r.out.push_back((uint8_t)(get(width) + base));
            if (r.out.size() > size) return r;
        } else if (bit()) {
            uint64_t g = gamma();
            if (g == 2) {
                r.reps++;
                if (!copy(last, gamma())) return r;
            } else {
                r.matches++;
                if (k >= 32 && g > 3) return r;
                uint64_t off = (g - 3) << k | get(k);
                last = off;
                if (!copy(off, gamma() + StreamBuilder::bonus(off))) return r;
            }
        } else if (bit()) {
            uint64_t v = get(4);
            if (v == 1) {
                r.zeros++;
                r.out.push_back(0);
            } else if (v >= 2) {
                r.nears++;
                if (!copy(v - 1, 1)) return r;
            } else if (get(1)) {
                r.raws++;
                do {
                    for (int i = 0; i < 256; i++) r.out.push_back((uint8_t)get(8));
                } while (get(1));
            } else {
                r.widths++;
                r.starts_with_width |= was_first;
                width = 7 + (int)get(1);
                base = width == 7 ? (uint8_t)get(8) : 0;
                if (was_first) r.first_width = width, r.first_base = base;
            }
        } else {
            uint64_t o = get(7), len = get(2) + 2;
            if (o) {
                r.shorts++;
                last = o;
                if (!copy(o, len)) return r;
            } else if (len == 2) {
                r.ok = !past && r.out.size() == size &&
                       (sum == 0 || sum == mem_checksum(r.out.data(), (int64_t)r.out.size()));
                return r;
            } else {
                k = (int)get((int)len + 1);
                r.low_bit_commands++;
                if (k < r.min_low_bits) r.min_low_bits = k;
            }
        }
        if (r.out.size() > size) return r;
    }
    return r;
}
