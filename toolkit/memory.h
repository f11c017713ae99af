// Memory blocks (zero-filled), waiting, and the toolkit's random generator.
#pragma once
#include <cstdint>

void *mem_alloc(int64_t size);                // zero-filled; size <= 0 or no memory gives 0
void *mem_realloc(void *block, int64_t size); // size <= 0: 0, block untouched; grown part zeroed
void mem_free(void *block);
void mem_copy(const void *source, void *destination, int64_t length); // NOTE: source first
int64_t mem_size(const void *block); // usable size of a block from mem_alloc, 0 for null

void delay_ms(int milliseconds);

void random_seed(uint32_t seed);
// 0..max; max == -1 gives all 32 bits. Seeds itself from thread id ^ ticks when never seeded.
uint32_t random_number(int64_t max);
