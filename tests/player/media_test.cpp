// Music and logo are told apart by their first bytes, whatever name the export gave them.
#include <gtest/gtest.h>

#include "player/player.h"
#include "tests/player/game_fixture.h"

namespace {

// Pads the signature with NUL bytes to `size`, so length limits can be tested apart from the
// signature.
Bytes with_tail(std::string head, size_t size) {
    head.resize(size, '\0');
    return text_bytes(head);
}

struct MagicCase {
    const char *what;
    Bytes bytes;
    MediaKind kind;
};

TEST(MediaKind, TableOfFirstBytes) {
    // The cases mark minimum lengths: the whole 8-byte PNG signature, more than two JPEG bytes,
    // BMP longer than 20 bytes, and RIFF with WAVE at bytes 8 to 11.
    const MagicCase cases[] = {
        {"PNG", with_tail("\x89PNG\r\n\x1a\n", 64), MEDIA_PNG},
        {"PNG signature alone", with_tail("\x89PNG\r\n\x1a\n", 8), MEDIA_PNG},
        {"PNG with a broken signature", with_tail("\x89PNG\r\n\x1a\r", 64), MEDIA_UNKNOWN},
        {"JPEG (JFIF)", with_tail("\xff\xd8\xff\xe0", 64), MEDIA_JPEG},
        {"JPEG (Exif)", with_tail("\xff\xd8\xff\xe1", 64), MEDIA_JPEG},
        {"two bytes of JPEG", with_tail("\xff\xd8", 2), MEDIA_UNKNOWN},
        {"BMP", with_tail("BM", 64), MEDIA_BMP},
        {"BMP too short for a header", with_tail("BM", 20), MEDIA_UNKNOWN},
        {"text starting with BM", text_bytes("BMX"), MEDIA_UNKNOWN},
        {"Ogg", with_tail("OggS", 64), MEDIA_OGG},
        {"WAV", with_tail(std::string("RIFF\x24\0\0\0WAVE", 12), 64), MEDIA_WAV},
        {"RIFF that is not WAVE (AVI)", with_tail(std::string("RIFF\x24\0\0\0AVI ", 12), 64),
         MEDIA_UNKNOWN},
        {"RIFF cut before its kind", with_tail("RIFF", 8), MEDIA_UNKNOWN},
        {"MP3", with_tail("ID3\x03", 64), MEDIA_UNKNOWN},
        {"GIF", with_tail("GIF89a", 64), MEDIA_UNKNOWN},
        {"empty", Bytes(), MEDIA_UNKNOWN},
        {"real PNG", fixture_png(4, 4), MEDIA_PNG},
        {"real BMP", fixture_bmp(4, 4), MEDIA_BMP},
        {"real WAV", fixture_wav(), MEDIA_WAV},
    };
    // Each case is checked on its bytes alone; no name or extension is given.
    for (const MagicCase &c : cases)
        EXPECT_EQ(media_detect(c.bytes.data(), (int64_t)c.bytes.size()), c.kind) << c.what;
    // A null pointer is unknown even with a nonzero size.
    EXPECT_EQ(media_detect(nullptr, 100), MEDIA_UNKNOWN);
}

TEST(MediaKind, NamesForTheReport) {
    // The names used when the report describes a record.
    EXPECT_STREQ(media_kind_name(MEDIA_WAV), "WAV");
    EXPECT_STREQ(media_kind_name(MEDIA_OGG), "Ogg");
    EXPECT_STREQ(media_kind_name(MEDIA_JPEG), "JPEG");
    EXPECT_STREQ(media_kind_name(MEDIA_UNKNOWN), "unknown");
}

} // namespace
