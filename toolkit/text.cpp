// Byte-string operations. Every `const char *` argument may be null and then reads as "".
#include "toolkit/text.h"

#include <cstring>

static const char *nz(const char *s) {
    return s ? s : "";
}

// ---- Measuring and cutting ----------------------------------------------------------------------

int64_t text_length(const char *s) {
    return (int64_t)std::strlen(nz(s));
}

// INT64_MAX as the length takes everything from start to the end.
std::string text_mid(const char *s, int64_t start) {
    return text_mid(s, start, INT64_MAX);
}

// start is 1-based, and values below 1 count as 1. For "hello", start 2 with length 10 gives
// "ello", since available is 4; start 6 gives "".
std::string text_mid(const char *s, int64_t start, int64_t length) {
    s = nz(s);
    int64_t size = (int64_t)std::strlen(s);
    if (start < 1) start = 1;
    if (length <= 0 || start > size) return "";
    int64_t available = size - (start - 1);
    return std::string(s + start - 1, (size_t)(length < available ? length : available));
}

// Only the space byte is trimmed, so tabs and other control bytes stay.
std::string text_trim(const char *s) {
    s = nz(s);
    size_t begin = 0, end = std::strlen(s);
    while (begin < end && s[begin] == ' ') begin++;
    while (end > begin && s[end - 1] == ' ') end--;
    return std::string(s + begin, end - begin);
}

// NOTE: the whole range 0xE0-0xFF is shifted, 0xF7 and 0xFF included; stored texts depend on it.
std::string text_upper(const char *s) {
    std::string out = nz(s);
    for (char &c : out) {
        unsigned char b = (unsigned char)c;
        // A byte such as 0xE9 becomes 0xC9, which text_lower maps back.
        if ((b >= 0x61 && b <= 0x7A) || b >= 0xE0) c = (char)(b - 0x20);
    }
    return out;
}

std::string text_lower(const char *s) {
    std::string out = nz(s);
    for (char &c : out) {
        unsigned char b = (unsigned char)c;
        // Mirrors text_upper for bytes 0x41–0x5A and 0xC0–0xDF.
        if ((b >= 0x41 && b <= 0x5A) || (b >= 0xC0 && b <= 0xDF)) c = (char)(b + 0x20);
    }
    return out;
}

// ---- Numbers ------------------------------------------------------------------------------------

static int digit_value(unsigned char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    // A digit not below the base ends the number, e.g. '2' in binary; letters only go up to f.
    return v < base ? v : -1;
}

// Overflow wraps modulo 2^64 (unsigned arithmetic) instead of being undefined.
int64_t text_to_int(const char *s) {
    const unsigned char *p = (const unsigned char *)nz(s);
    while (*p == ' ' || *p == '\t') p++;
    int negative = 0;
    // Only one sign is taken, and it comes before the '$' or '%' base prefix.
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    int base = 10;
    // '$' selects hexadecimal and '%' binary: "-$1F" gives -31, "%102" gives 2 because the scan
    // stops at '2', and an input with no digits gives 0.
    if (*p == '$')
        base = 16, p++;
    else if (*p == '%')
        base = 2, p++;
    uint64_t value = 0;
    for (int d; (d = digit_value(*p, base)) >= 0; p++) value = value * (uint64_t)base + (uint64_t)d;
    return (int64_t)(negative ? 0 - value : value);
}

std::string int_to_text(int64_t value) {
    char digits[24];
    int n = 0;
    // Negation is done on the unsigned value, so INT64_MIN yields 2^63 (19 digits, well within the
    // 24-byte buffer).
    uint64_t magnitude = value < 0 ? 0 - (uint64_t)value : (uint64_t)value; // safe for INT64_MIN
    // Digits are produced least significant first and reversed by the loop that follows.
    do digits[n++] = (char)('0' + magnitude % 10);
    while ((magnitude /= 10) != 0);
    std::string out = value < 0 ? "-" : "";
    while (n > 0) out += digits[--n];
    return out;
}

// ---- Search, replace, compare -------------------------------------------------------------------

std::string text_replace(const char *s, const char *search, const char *replacement) {
    s = nz(s);
    search = nz(search);
    size_t search_length = std::strlen(search);
    if (search_length == 0) return s; // nothing to find; avoids an endless scan
    std::string out;
    // Matches are found left to right without overlap, and the scan resumes after each match in
    // the source, so inserted text is never searched again; "aaa" with "aa"→"b" gives "ba".
    for (const char *hit; (hit = std::strstr(s, search)) != nullptr; s = hit + search_length) {
        out.append(s, (size_t)(hit - s));
        out += nz(replacement);
    }
    out += s;
    return out;
}

int text_equal(const char *a, const char *b) {
    return std::strcmp(nz(a), nz(b)) == 0;
}

// strcmp compares as unsigned char, which is the rule wanted for the system's code page.
int text_greater(const char *a, const char *b) {
    return std::strcmp(nz(a), nz(b)) > 0;
}

// The address is read up to its first zero byte.
std::string text_peek(const void *address) {
    return address ? (const char *)address : "";
}

// ---- Fixed text fields --------------------------------------------------------------------------

void text_field_set(char *field, size_t size, const char *text) {
    // Copies at most size bytes and zero-fills the rest. A text of size bytes or more leaves no
    // terminating zero; e.g. size 4 with "abcdef" stores "abcd".
    size_t length = std::strlen(nz(text));
    if (length > size) length = size;
    std::memcpy(field, nz(text), length);
    std::memset(field + length, 0, size - length);
}

std::string text_field_get(const char *field, size_t size) {
    // Stops at the first zero or at size, so an unterminated field such as "abcd" still reads back
    // whole.
    const void *nul = std::memchr(field, 0, size);
    return std::string(field, nul ? (size_t)((const char *)nul - field) : size);
}
