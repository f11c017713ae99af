// Byte strings in the system's code page. A null `const char *` reads as "" everywhere.
// Results are returned as owned std::string values.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

int64_t text_length(const char *s);
std::string text_mid(const char *s, int64_t start);                 // 1-based, to the end
std::string text_mid(const char *s, int64_t start, int64_t length); // negative length = 0
std::string text_trim(const char *s);  // spaces (byte 32) only, both ends
std::string text_upper(const char *s); // bytes 0x61-0x7A and 0xE0-0xFF lose 0x20
std::string text_lower(const char *s); // bytes 0x41-0x5A and 0xC0-0xDF gain 0x20
int64_t text_to_int(const char *s);    // sign, "$" hex, "%" binary or decimal
std::string int_to_text(int64_t value);
std::string text_replace(const char *s, const char *search, const char *replacement);
int text_equal(const char *a, const char *b);   // 1 when byte-for-byte equal
int text_greater(const char *a, const char *b); // 1 when a > b at the first differing byte
std::string text_peek(const void *address);     // NUL-terminated text at address; 0 gives ""

// Fixed text fields inside records: at most `size` bytes, NUL-padded, no NUL when full.
void text_field_set(char *field, size_t size, const char *text);
std::string text_field_get(const char *field, size_t size);

inline const char *text_c(const std::string &s) {
    return s.c_str();
}
