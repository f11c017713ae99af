// Little-endian fields of files and blocks, read and written byte by byte so that neither the
// host's byte order nor the field's alignment matters.
#pragma once
#include <cstdint>

static inline uint32_t le_get16(const unsigned char *p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8;
}

static inline uint32_t le_get32(const unsigned char *p) {
    return le_get16(p) | le_get16(p + 2) << 16;
}

static inline uint64_t le_get64(const unsigned char *p) {
    return (uint64_t)le_get32(p) | (uint64_t)le_get32(p + 4) << 32;
}

static inline void le_put16(unsigned char *p, uint32_t v) {
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
}

static inline void le_put32(unsigned char *p, uint32_t v) {
    le_put16(p, v);
    le_put16(p + 2, v >> 16);
}

static inline void le_put64(unsigned char *p, uint64_t v) {
    le_put32(p, (uint32_t)v);
    le_put32(p + 4, (uint32_t)(v >> 32));
}
