// Test games for the player (see game_fixture.h).
#include "tests/player/game_fixture.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

#include <png.h>
#include <vorbis/vorbisenc.h>

#include "format/game_settings.h"
#include "gfx/memory_packer.h"
#include "player/game_zip.h"
#include "player/player.h"
#include "src/include/zpac/zpac.h"
#include "toolkit/text.h"

#ifndef MV_TEST_ZLIB
// Path of the zlib library loaded for levels when the build gives none.
#define MV_TEST_ZLIB "/lib/x86_64-linux-gnu/libz.so.1"
#endif

#define FIXTURE_PACK_LEVEL 1 // the packed format is the same at every level; 1 keeps tests quick

// ---- Files --------------------------------------------------------------------------------------

Bytes file_bytes(const std::string &path) {
    // A file that cannot be opened gives empty bytes.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int file_put(const std::string &path, const Bytes &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write((const char *)bytes.data(), (std::streamsize)bytes.size());
    // 1 only when the file opened and the whole write succeeded.
    return out.good();
}

Bytes text_bytes(const std::string &text) {
    return Bytes(text.begin(), text.end());
}

// Little-endian writers: put32(out, 0x11223344) appends 44 33 22 11.
static void put16(Bytes &out, uint32_t v) {
    out.push_back((uint8_t)v), out.push_back((uint8_t)(v >> 8));
}
static void put32(Bytes &out, uint32_t v) {
    put16(out, v & 0xFFFF), put16(out, v >> 16);
}

// ---- Levels -------------------------------------------------------------------------------------

std::string fixture_zlib_path() {
    return MV_TEST_ZLIB;
}

int fixture_zlib_ready() {
    // zlib is loaded only when g_zlib holds no library yet, so repeated calls reuse the first
    // load.
    return g_zlib.zlibLibrary || level_zlib_load(fixture_zlib_path());
}

LevelFixture level_fixture_default() {
    LevelFixture desc;
    game_settings_default(&desc.settings);
    return desc;
}

Bytes fixture_level(const LevelFixture &desc) {
    if (!fixture_zlib_ready()) return Bytes();
    char name[] = "/tmp/mv_player_level_XXXXXX";
    // mkstemp makes a unique empty file; it is closed at once because ZPAC_CreatePack is given
    // only its name.
    int fd = mkstemp(name);
    if (fd < 0) return Bytes();
    close(fd);
    std::vector<MapCell> cells(MAP_SAVED_CELLS);
    // Cells are indexed x * MAP_ARRAY_SIDE + y; object 1 lines the border of the 100 by 100 area,
    // where x or y is 0 or 99, and every other cell is 0; desc.cells then overrides cells by
    // index.
    for (int x = 0; x < 100; x++)
        for (int y = 0; y < 100; y++)
            cells[(size_t)x * MAP_ARRAY_SIDE + y].object_id =
                (x == 0 || y == 0 || x == 99 || y == 99);
    for (const auto &c : desc.cells) cells[(size_t)c.first] = c.second;
    std::vector<CellString> strings(CELL_STRING_COUNT);
    // Texts beyond CELL_STRING_COUNT are dropped.
    for (size_t i = 0; i < desc.texts.size() && i < strings.size(); i++) strings[i] = desc.texts[i];
    ZPAC_CreatePack(name, 0);
    const void *blocks[5] = {desc.width.data(), desc.height.data(), cells.data(), &desc.settings,
                             strings.data()};
    int32_t sizes[5] = {(int32_t)desc.width.size(), (int32_t)desc.height.size(),
                        (int32_t)(cells.size() * sizeof(MapCell)), desc.settings_size,
                        (int32_t)(strings.size() * sizeof(CellString))};
    // desc.entries limits how many of the five blocks (width, height, cells, settings, strings)
    // are written, and settings_size sets the settings block's length apart from the struct's.
    for (int i = 0; i < desc.entries && i < 5; i++) ZPAC_AddMemoryPack(blocks[i], sizes[i], 1);
    ZPAC_ClosePack();
    // The pack is read back and the temporary file deleted, so only the bytes remain.
    Bytes out = file_bytes(name);
    unlink(name);
    return out;
}

// ---- Archives -----------------------------------------------------------------------------------

Bytes fixture_zip(const std::vector<std::pair<std::string, Bytes>> &entries) {
    Bytes out, directory;
    // Entries are stored uncompressed: method 0 and the same size twice; each gets a local header,
    // its name and bytes, and a directory entry recording that header's offset.
    for (const auto &e : entries) {
        uint32_t crc = zip_crc32(e.second.data(), (int64_t)e.second.size());
        uint32_t offset = (uint32_t)out.size(), size = (uint32_t)e.second.size();
        put32(out, 0x04034b50), put16(out, 10), put16(out, 0), put16(out, 0);
        put16(out, 0), put16(out, 0), put32(out, crc), put32(out, size), put32(out, size);
        put16(out, (uint32_t)e.first.size()), put16(out, 0);
        out.insert(out.end(), e.first.begin(), e.first.end());
        out.insert(out.end(), e.second.begin(), e.second.end());
        put32(directory, 0x02014b50), put16(directory, 20), put16(directory, 10);
        put16(directory, 0), put16(directory, 0), put16(directory, 0), put16(directory, 0);
        put32(directory, crc), put32(directory, size), put32(directory, size);
        put16(directory, (uint32_t)e.first.size()), put16(directory, 0), put16(directory, 0);
        put16(directory, 0), put16(directory, 0), put32(directory, 0), put32(directory, offset);
        directory.insert(directory.end(), e.first.begin(), e.first.end());
    }
    // The directory follows all entry data, and the end record gives the entry count, the
    // directory's size and its offset.
    uint32_t directory_at = (uint32_t)out.size();
    out.insert(out.end(), directory.begin(), directory.end());
    put32(out, 0x06054b50), put16(out, 0), put16(out, 0);
    put16(out, (uint32_t)entries.size()), put16(out, (uint32_t)entries.size());
    put32(out, (uint32_t)directory.size()), put32(out, directory_at), put16(out, 0);
    return out;
}

// ---- Media --------------------------------------------------------------------------------------

Bytes fixture_png(int width, int height) {
    Bytes rgba((size_t)width * height * 4);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            uint8_t *p = &rgba[((size_t)y * width + x) * 4];
            // Red rises with x, green with y, blue stays 160: for width 64, column 61 has red
            // 255*61/64 = 243.
            p[0] = (uint8_t)(255 * x / width), p[1] = (uint8_t)(255 * y / height), p[2] = 160;
            p[3] = 255;
        }
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)width;
    image.height = (png_uint_32)height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t length = 0;
    // The first call, with no buffer, only sets length; the second writes the PNG into a buffer of
    // that size.
    png_image_write_to_memory(&image, nullptr, &length, 0, rgba.data(), 0, nullptr);
    Bytes out(length);
    png_image_write_to_memory(&image, out.data(), &length, 0, rgba.data(), 0, nullptr);
    out.resize(length);
    return out;
}

int fixture_png_size(const Bytes &png, int *width, int *height) {
    // The width and height are read big-endian from the IHDR chunk, whose type sits at byte 12;
    // input shorter than 24 bytes or without IHDR there gives 0.
    if (png.size() < 24 || memcmp(png.data() + 12, "IHDR", 4) != 0) return 0;
    *width = png[16] << 24 | png[17] << 16 | png[18] << 8 | png[19];
    *height = png[20] << 24 | png[21] << 16 | png[22] << 8 | png[23];
    return 1;
}

Bytes fixture_bmp(int width, int height) {
    // 24-bit rows are padded to a multiple of 4 bytes: width 7 gives 21 bytes, padded to 24.
    int stride = (width * 3 + 3) / 4 * 4;
    Bytes out;
    out.push_back('B'), out.push_back('M');
    // Pixels start at byte 54, after the 14-byte file header and the 40-byte info header.
    put32(out, (uint32_t)(54 + stride * height)), put32(out, 0), put32(out, 54);
    put32(out, 40), put32(out, (uint32_t)width), put32(out, (uint32_t)height), put16(out, 1);
    put16(out, 24), put32(out, 0), put32(out, (uint32_t)(stride * height));
    put32(out, 2835), put32(out, 2835), put32(out, 0), put32(out, 0);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++)
            out.push_back(200), out.push_back((uint8_t)(x * 4)), out.push_back(40);
        for (int pad = width * 3; pad < stride; pad++) out.push_back(0);
    }
    return out;
}

Bytes fixture_wav() {
    // One second of mono 16-bit samples at 22050 Hz: byte rate 44100, block align 2, RIFF size 36
    // plus the data bytes.
    const int rate = 22050, samples = rate;
    Bytes out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put32(out, (uint32_t)(36 + samples * 2));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16), put16(out, 1), put16(out, 1), put32(out, rate), put32(out, rate * 2);
    put16(out, 2), put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, (uint32_t)(samples * 2));
    for (int i = 0; i < samples; i++)
        put16(out, (uint16_t)(int16_t)(3000 * std::sin(i * 2 * M_PI * 440 / rate)));
    return out;
}

// Half a second of a 440 Hz tone as Ogg Vorbis (mono, 22050 Hz).
Bytes fixture_ogg() {
    const int rate = 22050, samples = rate / 2;
    vorbis_info info;
    vorbis_info_init(&info);
    // VBR quality 0.3; empty bytes are returned if the encoder cannot be set up.
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.3f) != 0) return Bytes();
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    Bytes out;
    ogg_page page;
    auto take = [&](int flush) {
        while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            out.insert(out.end(), page.header, page.header + page.header_len);
            out.insert(out.end(), page.body, page.body + page.body_len);
        }
    };
    // The three header packets are flushed onto their own pages before any audio.
    take(1);
    float **buffer = vorbis_analysis_buffer(&dsp, samples);
    for (int i = 0; i < samples; i++)
        buffer[0][i] = 0.3f * (float)std::sin(i * 2 * M_PI * 440 / rate);
    vorbis_analysis_wrote(&dsp, samples);
    // Writing 0 samples marks the end of input, so the last blocks come out of blockout.
    vorbis_analysis_wrote(&dsp, 0);
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            // take(0) takes only full pages; the final take(1) flushes whatever is left.
            take(0);
        }
    }
    take(1);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// ---- Games --------------------------------------------------------------------------------------

std::vector<FixtureRecord> fixture_records(const std::string &engine_path, const Bytes &level,
                                           const Bytes &archive, const Bytes &music,
                                           const Bytes &logo) {
    // The four records every game holds, all asked to be packed; the engine and zlib are read from
    // disk.
    std::vector<FixtureRecord> records = {
        {RECORD_ENGINE, file_bytes(engine_path), 1},
        {RECORD_ZLIB, file_bytes(fixture_zlib_path()), 1},
        {RECORD_MAP, level, 1},
        {RECORD_DATA, archive, 1},
    };
    if (!music.empty()) records.push_back({RECORD_MUSIC, music, 1});
    // Music is packed and the logo stored plain, each added only when not empty.
    if (!logo.empty()) records.push_back({RECORD_LOGO, logo, 0});
    return records;
}

Bytes fixture_record_bytes(const FixtureRecord &record) {
    Bytes data = record.data;
    int packed = 0;
    // Packs only when asked and the data is not empty; if mem_pack returns 0 or less, the plain
    // bytes are kept with flag 0.
    if (record.packed && !data.empty()) {
        Bytes block((size_t)mem_pack_bound((int64_t)data.size()));
        int32_t n = mem_pack(data.data(), block.data(), (int32_t)data.size(), FIXTURE_PACK_LEVEL);
        if (n > 0) block.resize((size_t)n), data.swap(block), packed = 1;
    }
    Bytes out;
    put32(out, 1);
    char name[64] = {0};
    // Names are zero-padded to 64 bytes; a name of 64 bytes or more is cut to 64 with no
    // terminating zero.
    memcpy(name, record.name.data(), std::min<size_t>(64, record.name.size()));
    out.insert(out.end(), name, name + 64);
    // The stored size comes before the original size, so a plain record carries the same value
    // twice.
    put32(out, (uint32_t)data.size()), put32(out, (uint32_t)record.data.size());
    put32(out, (uint32_t)packed);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes fixture_game_bytes(const Bytes &host, const std::vector<FixtureRecord> &records) {
    Bytes game = host, block;
    for (const FixtureRecord &r : records) {
        Bytes bytes = fixture_record_bytes(r);
        block.insert(block.end(), bytes.begin(), bytes.end());
    }
    // An 80-byte zero terminator ends the block, and the trailer holds the block's size including
    // it: one record with 10 stored bytes gives 90 + 80 = 170, written after the block.
    block.resize(block.size() + 80, 0);
    game.insert(game.end(), block.begin(), block.end());
    put32(game, (uint32_t)block.size());
    return game;
}

int fixture_game(const std::string &out, const std::string &host,
                 const std::vector<FixtureRecord> &records) {
    Bytes image = file_bytes(host);
    if (image.empty()) return 0;
    // The game is made executable with 0755; 0 if the host is empty or missing or writing fails.
    return file_put(out, fixture_game_bytes(image, records)) && chmod(out.c_str(), 0755) == 0;
}
