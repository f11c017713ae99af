// The toolkit's strings are bytes in the Windows-1252 code page (the format of the project files);
// the desktop, the terminal and the game's fonts speak Unicode. Each caller decides what the five
// bytes the code page leaves unassigned become.
#pragma once
#include <cstdint>
#include <string>

// Code point of a Windows-1252 byte; 0 for the unassigned bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D.
static inline uint32_t cp1252_code_point(unsigned char c) {
    static const uint16_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    return c >= 0x80 && c < 0xA0 ? high[c - 0x80] : c;
}

// Appends a code point of the Basic Multilingual Plane (all a code page byte can become) as UTF-8.
static inline void utf8_append(std::string *out, uint32_t cp) {
    if (cp < 0x80) {
        *out += (char)cp;
    } else if (cp < 0x800) {
        *out += (char)(0xC0 | (cp >> 6));
        *out += (char)(0x80 | (cp & 0x3F));
    } else {
        *out += (char)(0xE0 | (cp >> 12));
        *out += (char)(0x80 | ((cp >> 6) & 0x3F));
        *out += (char)(0x80 | (cp & 0x3F));
    }
}
