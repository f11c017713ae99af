// Deterministic mutations for the fuzz replay tests: a few flipped bits, a cut, or a 32-bit value
// near an interesting edge written at a random place; or a few random bytes, often in the header,
// and sometimes a cut. Works on std::string and byte vectors.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

template <typename ByteString>
void mutate_once(ByteString *m, std::mt19937 &gen, const std::vector<uint32_t> &edges) {
    if (m->empty()) return;
    switch (gen() % 3) {
    case 0:
        for (int k = 0; k < 4; k++) (*m)[gen() % m->size()] ^= (uint8_t)(1 << (gen() % 8));
        break;
    case 1:
        m->resize(gen() % m->size());
        break;
    default: {
        if (m->size() < 4) break;
        size_t at = gen() % (m->size() - 3);
        uint32_t v = edges[gen() % edges.size()];
        for (int k = 0; k < 4; k++) (*m)[at + k] = (uint8_t)(v >> (8 * k));
    }
    }
}

// 1..max_edits bytes set to random values, half of them within the first 64 bytes (headers hold
// the sizes), then a cut one time in four. The order of gen() calls is fixed: replayed inputs
// stay the same.
template <typename ByteString> void mutate_bytes(ByteString *m, std::mt19937 &gen, int max_edits) {
    if (m->empty()) return;
    int edits = 1 + (int)(gen() % max_edits);
    for (int k = 0; k < edits; k++) {
        size_t at = gen() % m->size();
        if (gen() % 2) at = gen() % std::min<size_t>(m->size(), 64);
        (*m)[at] = (uint8_t)gen();
    }
    if (gen() % 4 == 0) m->resize(gen() % m->size());
}
