// Texts between the toolkit and FLTK: the toolkit's strings are bytes in the Windows-1252 code
// page (the format of the project files and what text_upper assumes), FLTK shows UTF-8.
#include <cstring>
#include <string>

#include "toolkit/code_page.h"
#include "toolkit/platform/fl_internal.h"

// ---- Constants --------------------------------------------------------------------------------

#define ANSI_UNKNOWN '?' // a character the code page cannot hold

// ---- UTF-8 ------------------------------------------------------------------------------------

// Length of the valid UTF-8 sequence at p (1 for ASCII), 0 when it is not valid UTF-8.
static int utf8_sequence(const unsigned char *p, unsigned *cp) {
    if (p[0] < 0x80) return *cp = p[0], 1;
    int n = (p[0] & 0xE0) == 0xC0 ? 2 : (p[0] & 0xF0) == 0xE0 ? 3 : (p[0] & 0xF8) == 0xF0 ? 4 : 0;
    if (!n) return 0;
    unsigned v = p[0] & (0x3F >> (n - 1));
    for (int i = 1; i < n; i++) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        v = (v << 6) | (p[i] & 0x3F);
    }
    static const unsigned smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < smallest[n] || v > 0x10FFFF) return 0;
    *cp = v;
    return n;
}

// 1 when the text holds at least one multi-byte UTF-8 sequence and nothing invalid: such a text
// (a file path from the system, say) is shown as it is.
static int looks_utf8(const char *text) {
    int multi = 0;
    for (const unsigned char *p = (const unsigned char *)text; *p;) {
        unsigned cp;
        int n = utf8_sequence(p, &cp);
        if (!n) return 0;
        multi |= n > 1;
        p += n;
    }
    return multi;
}

// ---- Conversions ------------------------------------------------------------------------------

std::string fl_from_ansi(const char *text) {
    const char *t = text ? text : "";
    if (looks_utf8(t)) return t;
    std::string out;
    for (const unsigned char *p = (const unsigned char *)t; *p; p++) {
        uint32_t c = cp1252_code_point(*p);
        utf8_append(&out, c ? c : ANSI_UNKNOWN);
    }
    return out;
}

static char ansi_of(unsigned cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return (char)cp;
    for (unsigned c = 0x80; c < 0xA0; c++)
        if (cp1252_code_point((unsigned char)c) == cp) return (char)c;
    return ANSI_UNKNOWN;
}

std::string fl_to_ansi(const char *text) {
    std::string out;
    for (const unsigned char *p = (const unsigned char *)(text ? text : ""); *p;) {
        unsigned cp;
        int n = utf8_sequence(p, &cp);
        if (!n) { // not UTF-8 after all: the byte stands for itself
            out += (char)*p++;
            continue;
        }
        out += ansi_of(cp);
        p += n;
    }
    return out;
}
