// Deterministic mutations for the fuzz replay tests: a few flipped bits, a cut, or a 32-bit value
// near an interesting edge written at a random place. Works on std::string and byte vectors.
#pragma once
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
