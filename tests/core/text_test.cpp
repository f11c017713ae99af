// String operations and fixed text fields.
#include <gtest/gtest.h>

#include <cstring>

#include "toolkit/code_page.h"
#include "toolkit/text.h"

namespace {

// start is 1-based; a length of -1 is a marker, not a real length.
struct MidCase {
    const char *s;
    int64_t start, length; // length -1: the form without a length
    const char *expected;
};

// text_mid cuts a length that runs past the end. It returns "" for a start past the end, a
// negative or zero length, or a null string. It treats start 0 like 1, so "abcdef" from 0 with
// length 2 gives "ab".
TEST(Text, MidTable) {
    const MidCase cases[] = {
        {"abc", 5, -1, ""},     {"abcdef", 2, 3, "bcd"}, {"abcdef", 4, -1, "def"},
        {"abcdef", 6, 10, "f"}, {"abcdef", 7, 1, ""},    {"abcdef", 2, -5, ""},
        {"abcdef", 1, 0, ""},   {nullptr, 1, 3, ""},     {"abcdef", 0, 2, "ab"},
    };
    for (const MidCase &c : cases) {
        std::string got =
            c.length == -1 ? text_mid(c.s, c.start) : text_mid(c.s, c.start, c.length);
        EXPECT_EQ(got, c.expected) << (c.s ? c.s : "(null)") << " " << c.start << " " << c.length;
    }
}

// text_to_int skips leading spaces and tabs, takes one sign, then '$' for hexadecimal or '%' for
// binary, and stops at the first character that is no digit of that base. For "  -$1f" it skips
// the spaces, reads the minus and the hex prefix, and 1f is 31, so the result is -31. "%102" stops
// at the 2 and reads binary 10, which is 2. A missing digit after the prefix, or a space after the
// sign, gives 0.
TEST(Text, ToIntTable) {
    struct Case {
        const char *s;
        int64_t expected;
    } cases[] = {
        {"  -$1f", -31},
        {"%101", 5},
        {"12ab", 12},
        {"", 0},
        {nullptr, 0},
        {"\t+42", 42},
        {"-", 0},
        {"$FfX", 255},
        {"%102", 2},
        {"x12", 0},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775807", INT64_MAX},
        {" - 5", 0},
        {"$", 0},
    };
    for (const Case &c : cases) EXPECT_EQ(text_to_int(c.s), c.expected) << (c.s ? c.s : "(null)");
}

// INT64_MIN is in the list because its magnitude does not fit in int64_t, so negating it
// overflows.
TEST(Text, IntToTextRoundTrips) {
    for (int64_t v : {(int64_t)0, (int64_t)-1, (int64_t)7, (int64_t)-2147483648LL, INT64_MIN,
                      INT64_MAX, (int64_t)1000000})
        EXPECT_EQ(text_to_int(int_to_text(v).c_str()), v);
    EXPECT_EQ(int_to_text(-2147483648LL), "-2147483648");
    EXPECT_EQ(int_to_text(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(int_to_text(0), "0");
}

// Only spaces are trimmed; tabs at either end stay.
TEST(Text, TrimRemovesSpacesOnly) {
    EXPECT_EQ(text_trim("  a b  "), "a b");
    EXPECT_EQ(text_trim("\ta\t "), "\ta\t");
    EXPECT_EQ(text_trim("    "), "");
    EXPECT_EQ(text_trim(nullptr), "");
}

// ASCII letters shift case while their neighbours '{', '`', '[' and '@' stay put. Bytes above 0x7F
// are shifted too, and 0xBF is expected unchanged.
TEST(Text, UpperShiftsAsciiAndHighLetters) {
    EXPECT_EQ(text_upper("abz{`AZ09"), "ABZ{`AZ09");
    EXPECT_EQ(text_upper("\xE4\xFF\xDF\xC4"), "\xC4\xDF\xDF\xC4");
    EXPECT_EQ(text_upper("\xE0\xF7"), "\xC0\xD7");
    EXPECT_EQ(text_lower("ABZ[@az\xC4\xDF\xBF"), "abz[@az\xE4\xFF\xBF");
    EXPECT_EQ(text_lower(text_upper("mixed Case 12").c_str()), "mixed case 12");
}

// Matches are replaced left to right without overlap, so "aaaa" with "aa" gives "bb", and inserted
// text is not searched again, so "aaa" gives "aaaaaa". An empty search changes nothing, and the
// search is case-sensitive. A null string gives "", and a null replacement deletes the matches.
TEST(Text, ReplaceTable) {
    struct Case {
        const char *s, *search, *replacement, *expected;
    } cases[] = {
        {"aaaa", "aa", "b", "bb"}, {"abcabc", "bc", "X", "aXaX"},  {"abc", "x", "y", "abc"},
        {"abc", "", "y", "abc"},   {"aaa", "a", "aa", "aaaaaa"},   {"Abc", "a", "x", "Abc"},
        {nullptr, "a", "b", ""},   {"a.b.c", ".", nullptr, "abc"},
    };
    for (const Case &c : cases) EXPECT_EQ(text_replace(c.s, c.search, c.replacement), c.expected);
}

// Bytes compare as unsigned, so 0xE4 sorts after 'z'; a proper prefix is the smaller string.
TEST(Text, CompareTreatsNullAsEmptyAndBytesAsUnsigned) {
    EXPECT_TRUE(text_equal(nullptr, ""));
    EXPECT_FALSE(text_equal("a", "A"));
    EXPECT_TRUE(text_greater("\xE4", "z"));
    EXPECT_TRUE(text_greater("ab", "a"));
    EXPECT_FALSE(text_greater("a", "ab"));
    EXPECT_FALSE(text_greater("a", "a"));
    EXPECT_EQ(text_length(nullptr), 0);
    EXPECT_EQ(text_peek(nullptr), "");
    EXPECT_EQ(text_peek("hi"), "hi");
}

// text_field_set writes exactly the given field size. Short text is padded with NUL bytes, long
// text is cut with no terminator, and a null string zeroes the field. The bytes after the field,
// the "xx", stay untouched, and text_field_get reads at most that many bytes.
TEST(Text, FixedFieldPadsShortTextAndFillsWithoutNul) {
    char field[6];
    std::memset(field, 'x', sizeof field);
    text_field_set(field, 4, "ab");
    EXPECT_EQ(std::memcmp(field, "ab\0\0xx", 6), 0);
    EXPECT_EQ(text_field_get(field, 4), "ab");
    text_field_set(field, 4, "abcdefg");
    EXPECT_EQ(std::memcmp(field, "abcdxx", 6), 0); // no terminator, nothing past the field
    EXPECT_EQ(text_field_get(field, 4), "abcd");
    text_field_set(field, 4, nullptr);
    EXPECT_EQ(std::memcmp(field, "\0\0\0\0xx", 6), 0);
}

} // namespace

// The code page table and the encoder are shared by the editor's widgets, the game's fonts and
// mvtc; one wrong entry would show as a wrong character in all three.
TEST(CodePageTest, BytesBecomeTheirCharactersInUtf8) {
    // Bytes 0x80 through 0x9F map to code points other than their own value, or to 0 when
    // unassigned, while the sampled bytes from 0xA0 up map to themselves.
    struct Case {
        unsigned char byte;
        uint32_t code_point;
        const char *utf8;
    } cases[] = {
        {'A', 'A', "A"},
        {0x7F, 0x7F, "\x7F"},
        {0x80, 0x20AC, "\xE2\x82\xAC"},
        {0x81, 0, ""},
        {0x8A, 0x0160, "\xC5\xA0"},
        {0x9F, 0x0178, "\xC5\xB8"},
        {0xA0, 0xA0, "\xC2\xA0"},
        {0xE4, 0xE4, "\xC3\xA4"},
        {0xFF, 0xFF, "\xC3\xBF"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(cp1252_code_point(c.byte), c.code_point) << (int)c.byte;
        std::string out;
        // Code point 0 marks an unassigned byte and is not encoded, so its expected text is empty.
        // The other rows show one, two and three UTF-8 bytes for code points up to 0x7F, up to
        // 0x7FF and above.
        if (c.code_point) utf8_append(&out, c.code_point);
        EXPECT_EQ(out, c.utf8) << (int)c.byte;
    }
    int unassigned = 0;
    // Five bytes between 0x80 and 0x9F have no character.
    for (int b = 0x80; b < 0xA0; b++) unassigned += cp1252_code_point((unsigned char)b) == 0;
    EXPECT_EQ(unassigned, 5);
}
