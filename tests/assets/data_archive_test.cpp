// The game's asset archives Data.dat and Data_low.dat: entry list and order, ZIP form,
// repeatable bytes, the difference between the two sets, and that every entry is usable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include <zlib.h>

#include "tests/assets/image_decode.h"
#include "tests/assets/x_text_reader.h"
#include "tests/assets/zip_reader.h"

// ---- expectations -----------------------------------------------------------------------------

// Entry order of the archives. The glyph images are in name order, so "100.png" comes before
// "32.png".
// clang-format off
static const char *const k_expected_names[] = {
    "data/",
    "data/Morvellantic.png",
    "data/anim_wolf_1.x",
    "data/Blood.png",
    "data/Blur.hlsl",
    "data/bomb.jpg",
    "data/bomb.x",
    "data/Box.x",
    "data/Burg.jpg",
    "data/Burg.x",
    "data/Burn.jpg",
    "data/bush.x",
    "data/Bush1.jpg",
    "data/Bush2.jpg",
    "data/BW.hlsl",
    "data/Cube.x",
    "data/evil-swordman-attack-Optimized.x",
    "data/evil-swordman-die-Optimized.x",
    "data/evil-swordman-Optimized.x",
    "data/evil-swordman_grp.jpg",
    "data/Fire0.jpg",
    "data/FireStones.jpg",
    "data/FireStones.x",
    "data/flare.jpg",
    "data/flare.x",
    "data/fog.png",
    "data/ground-tex.jpg",
    "data/ground-tex2.jpg",
    "data/info2.png",
    "data/key.jpg",
    "data/key.x",
    "data/Lager.jpg",
    "data/Lamp.jpg",
    "data/Lamp.x",
    "data/life.png",
    "data/LifeBar.png",
    "data/LifeBar2.png",
    "data/metallic03/",
    "data/metallic03/100.png", "data/metallic03/101.png", "data/metallic03/102.png",
    "data/metallic03/103.png", "data/metallic03/104.png", "data/metallic03/105.png",
    "data/metallic03/106.png", "data/metallic03/107.png", "data/metallic03/108.png",
    "data/metallic03/109.png", "data/metallic03/110.png", "data/metallic03/111.png",
    "data/metallic03/112.png", "data/metallic03/113.png", "data/metallic03/114.png",
    "data/metallic03/115.png", "data/metallic03/116.png", "data/metallic03/117.png",
    "data/metallic03/118.png", "data/metallic03/119.png", "data/metallic03/120.png",
    "data/metallic03/121.png", "data/metallic03/122.png", "data/metallic03/123.png",
    "data/metallic03/124.png", "data/metallic03/125.png", "data/metallic03/126.png",
    "data/metallic03/167.png", "data/metallic03/172.png", "data/metallic03/178.png",
    "data/metallic03/179.png", "data/metallic03/196.png", "data/metallic03/214.png",
    "data/metallic03/220.png", "data/metallic03/223.png", "data/metallic03/228.png",
    "data/metallic03/246.png", "data/metallic03/252.png", "data/metallic03/32.png",
    "data/metallic03/33.png", "data/metallic03/34.png", "data/metallic03/35.png",
    "data/metallic03/36.png", "data/metallic03/37.png", "data/metallic03/38.png",
    "data/metallic03/39.png", "data/metallic03/40.png", "data/metallic03/41.png",
    "data/metallic03/42.png", "data/metallic03/43.png", "data/metallic03/44.png",
    "data/metallic03/45.png", "data/metallic03/46.png", "data/metallic03/47.png",
    "data/metallic03/48.png", "data/metallic03/49.png", "data/metallic03/50.png",
    "data/metallic03/51.png", "data/metallic03/52.png", "data/metallic03/53.png",
    "data/metallic03/54.png", "data/metallic03/55.png", "data/metallic03/56.png",
    "data/metallic03/57.png", "data/metallic03/58.png", "data/metallic03/59.png",
    "data/metallic03/60.png", "data/metallic03/61.png", "data/metallic03/62.png",
    "data/metallic03/63.png", "data/metallic03/64.png", "data/metallic03/65.png",
    "data/metallic03/66.png", "data/metallic03/67.png", "data/metallic03/68.png",
    "data/metallic03/69.png", "data/metallic03/70.png", "data/metallic03/71.png",
    "data/metallic03/72.png", "data/metallic03/73.png", "data/metallic03/74.png",
    "data/metallic03/75.png", "data/metallic03/76.png", "data/metallic03/77.png",
    "data/metallic03/78.png", "data/metallic03/79.png", "data/metallic03/80.png",
    "data/metallic03/81.png", "data/metallic03/82.png", "data/metallic03/83.png",
    "data/metallic03/84.png", "data/metallic03/85.png", "data/metallic03/86.png",
    "data/metallic03/87.png", "data/metallic03/88.png", "data/metallic03/89.png",
    "data/metallic03/90.png", "data/metallic03/91.png", "data/metallic03/92.png",
    "data/metallic03/93.png", "data/metallic03/94.png", "data/metallic03/95.png",
    "data/metallic03/96.png", "data/metallic03/97.png", "data/metallic03/98.png",
    "data/metallic03/99.png",
    "data/Palm.x",
    "data/Palm_01.jpg",
    "data/plane.x",
    "data/Post_RadialBlur.hlsl",
    "data/POST_WATER_EFFECT.hlsl",
    "data/PSPs_oldscool.hlsl",
    "data/PSPs_sharp.hlsl",
    "data/PS_block_waves.hlsl",
    "data/OB.x",
    "data/Ostrabinde.png",
    "data/Schatztrue-Anim-Optimized.x",
    "data/Schatztrue-Optimized.x",
    "data/Schatztrue_grp.jpg",
    "data/shield.jpg",
    "data/shield.x",
    "data/Spikes.jpg",
    "data/Spikes.x",
    "data/Stonebox.jpg",
    "data/swordman-die-Optimized.x",
    "data/swordman-fight-Optimized.x",
    "data/swordman-fight2-Optimized.x",
    "data/swordman-hands-up-Optimized.x",
    "data/swordman-hit-Optimized.x",
    "data/swordman-Optimized.x",
    "data/swordman_grp.jpg",
    "data/text.jpg",
    "data/Tex_Wolf.jpg",
    "data/TEX_wolf2.jpg",
    "data/ToolTip.PNG",
    "data/Tor.jpg",
    "data/Tor.x",
    "data/Tree-Complex-Bird-Optimized.x",
    "data/Tree-Complex-Bird.jpg",
    "data/Tree-Complex-Dead-Optimized.x",
    "data/Tree-Complex-Dead.jpg",
    "data/Tree-Complex-Optimized.x",
    "data/Tree-Complex.jpg",
    "data/tree02.x",
    "data/tree51.x",
    "data/TreeTexture2.jpg",
    "data/wall2.jpg",
    "data/wappen.jpg",
    "data/wappen.x",
    "data/woodbox.jpg",
    "data/Woodwall.jpg",
    "data/Woodwall.x",
    "data/Woodwall2.x",
};
// clang-format on

static const char *const k_animated[] = {
    "data/anim_wolf_1.x",
    "data/evil-swordman-attack-Optimized.x",
    "data/evil-swordman-die-Optimized.x",
    "data/evil-swordman-Optimized.x",
    "data/Schatztrue-Anim-Optimized.x",
    "data/swordman-die-Optimized.x",
    "data/swordman-fight-Optimized.x",
    "data/swordman-fight2-Optimized.x",
    "data/swordman-hands-up-Optimized.x",
    "data/swordman-hit-Optimized.x",
    "data/swordman-Optimized.x",
};

// ---- fixture ----------------------------------------------------------------------------------

struct LoadedArchive {
    // The archive file's raw bytes; the other members are parsed from them, and the repeat-run
    // test compares them byte for byte.
    std::vector<uint8_t> bytes;
    // The parsed ZIP directory; its error is empty when reading succeeded, and the tests assert
    // that before using the entries.
    ZipTestArchive zip;
    // Filled only when the directory was read without error; an entry name that occurs twice keeps
    // the data of its last entry.
    std::map<std::string, std::vector<uint8_t>> files; // entry name -> data
};

// Reads the file, parses its directory and extracts each entry's data; a broken archive shows up
// in zip.error for the tests to report.
static LoadedArchive load_archive(const char *path) {
    LoadedArchive a;
    a.bytes = read_file_bytes(path);
    a.zip = zip_test_read(a.bytes);
    // With a broken directory the files map stays empty, so a later files.at() for any name throws
    // std::out_of_range.
    if (a.zip.error.empty())
        for (const ZipTestEntry &e : a.zip.entries) a.files[e.name] = zip_test_data(a.bytes, e);
    return a;
}

static const LoadedArchive &standard_set() {
    // A function-local static is built on the first call and shared by every later test in the
    // process, so each archive is read and unpacked once.
    static LoadedArchive a = load_archive(MV_TEST_DATA_DAT);
    return a;
}

static const LoadedArchive &low_set() {
    static LoadedArchive a = load_archive(MV_TEST_DATA_LOW_DAT);
    return a;
}

// Both sets, loaded on first use (not while ctest only lists the tests).
static std::vector<const LoadedArchive *> both_sets() {
    return {&standard_set(), &low_set()};
}

// The size check comes first so that s.size() - tail.size() cannot wrap around, e.g. for "a.x"
// against ".jpg".
static bool ends_with(const std::string &s, const std::string &tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

static std::string text_of(const std::vector<uint8_t> &bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Positions are stored flat as x, y, z floats, so each mesh adds positions.size() / 3 vertices; a
// mesh of 24 floats counts 8.
static size_t total_vertices(const XTestModel &m) {
    size_t n = 0;
    for (const XTestMesh &mesh : m.meshes) n += mesh.positions.size() / 3;
    return n;
}

// ---- archive form -----------------------------------------------------------------------------

TEST(DataArchive, EntriesAreExactlyTheListInOrder) {
    const size_t expected = sizeof(k_expected_names) / sizeof(k_expected_names[0]);
    // Guards the table itself: adding or dropping a name without updating this count fails here,
    // before the entries are compared one by one.
    ASSERT_EQ(expected, 191u);
    for (const LoadedArchive *a : both_sets()) {
        ASSERT_EQ(a->zip.error, "");
        ASSERT_EQ(a->zip.entries.size(), expected);
        for (size_t i = 0; i < expected; i++)
            EXPECT_EQ(a->zip.entries[i].name, k_expected_names[i]) << "entry " << i;
    }
}

TEST(DataArchive, EveryEntryIsStoredWithItsCrcAndNoComment) {
    for (const LoadedArchive *a : both_sets()) {
        ASSERT_EQ(a->zip.error, "");
        EXPECT_EQ(a->zip.comment_length, 0);
        for (const ZipTestEntry &e : a->zip.entries) {
            SCOPED_TRACE(e.name);
            // Method 0 is the ZIP "stored" method, so the data is uncompressed and its stored size
            // must equal its size.
            EXPECT_EQ(e.method, 0);
            // With no flag bits set there is no data descriptor after the data, so the header's
            // sizes and CRC are the only ones.
            EXPECT_EQ(e.flags, 0);
            EXPECT_EQ(e.stored_size, e.size);
            const std::vector<uint8_t> &data = a->files.at(e.name);
            // zlib's crc32 started from 0 gives the standard ZIP checksum of the extracted bytes.
            uint32_t crc = uint32_t(crc32(0L, data.data(), uInt(data.size())));
            EXPECT_EQ(e.crc, crc);
            // Fixed timestamps keep the archive the same from build to build.
            EXPECT_EQ(e.time, a->zip.entries[0].time);
            EXPECT_EQ(e.date, a->zip.entries[0].date);
            bool folder = ends_with(e.name, "/");
            // Folder entries (names ending in "/") must be empty, and every other entry must hold
            // at least one byte.
            EXPECT_EQ(folder ? 0u : 1u, e.size > 0 ? 1u : 0u);
            // Bit 0x10 of the external attributes is the MS-DOS directory attribute; it must be
            // set on folder entries and only on them.
            EXPECT_EQ((e.external & 0x10) != 0, folder);
        }
    }
}

TEST(DataArchive, AnotherRunGivesIdenticalBytes) {
    std::string dir = testing::TempDir();
    std::string out = dir + "repeat_Data.dat", out_low = dir + "repeat_Data_low.dat";
    // Each path is wrapped in double quotes for the shell, so build or temporary folders with
    // spaces in their names still work.
    std::string command = std::string("\"") + MV_TEST_MAKE_ASSETS + "\" \"" + out + "\" \"" +
                          out_low + "\" \"" + MV_TEST_FONT_DIR + "\" \"" + MV_TEST_SHADER_DIR +
                          "\"";
    // The tool that built the archives runs again with the same inputs into the test's temporary
    // folder; a non-zero exit stops the test.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::vector<uint8_t> again = read_file_bytes(out), again_low = read_file_bytes(out_low);
    // Both outputs are removed before any comparison, so a failed expectation leaves no files
    // behind.
    std::remove(out.c_str());
    std::remove(out_low.c_str());
    // Without this check, an unreadable archive and an unreadable rerun would both be empty and
    // compare equal.
    ASSERT_FALSE(standard_set().bytes.empty());
    EXPECT_TRUE(again == standard_set().bytes);
    EXPECT_TRUE(again_low == low_set().bytes);
}

// ---- low-polygon set --------------------------------------------------------------------------

// Only models and textures may differ; each that does is lighter: fewer vertices, half-size
// pictures. Pictures of the screens, glyphs and shaders are the same files.
TEST(DataArchive, LowSetIsLighterInModelsAndTexturesOnly) {
    const LoadedArchive &std_set = standard_set(), &low = low_set();
    // Entries are looked up by name below, so both archives must first hold the same number of
    // them.
    ASSERT_EQ(std_set.zip.entries.size(), low.zip.entries.size());
    int differing = 0;
    for (const ZipTestEntry &e : std_set.zip.entries) {
        const std::vector<uint8_t> &a = std_set.files.at(e.name), &b = low.files.at(e.name);
        // Entries with identical bytes are the files both sets share; only the others are checked
        // and counted.
        if (a == b) continue;
        SCOPED_TRACE(e.name);
        differing++;
        if (ends_with(e.name, ".jpg")) {
            DecodedJpeg big = decode_jpeg(a.data(), a.size()),
                        small = decode_jpeg(b.data(), b.size());
            // Each differing texture is exactly half size in both directions: a 512 x 512 picture
            // must become 256 x 256.
            EXPECT_EQ(small.width * 2, big.width);
            EXPECT_EQ(small.height * 2, big.height);
        } else if (ends_with(e.name, ".x")) {
            XTestModel big = x_test_read(text_of(a)), small = x_test_read(text_of(b));
            EXPECT_LT(total_vertices(small), total_vertices(big));
            EXPECT_EQ(small.frames, big.frames); // same skeleton, so the same animations apply
        } else {
            ADD_FAILURE() << "differs although it is neither a model nor a texture";
        }
    }
    // The number of differing entries must fall inside this range, so a low set that changes
    // almost nothing, or too much, fails.
    EXPECT_GE(differing, 40);
    EXPECT_LE(differing, 67);
    // In integer arithmetic: for a standard archive of 1,000,000 bytes, the low one must stay
    // under 750,000.
    EXPECT_LT(low.bytes.size(), std_set.bytes.size() * 3 / 4);
}

// ---- pictures ---------------------------------------------------------------------------------

TEST(DataArchive, GlyphsAreMetalLettersOfOneHeightOnTransparentGround) {
    for (const LoadedArchive *a : both_sets()) {
        int height = -1;
        for (const ZipTestEntry &e : a->zip.entries) {
            // Sixteen is the length of "data/metallic03/"; the folder entry itself is skipped by
            // the trailing-slash check.
            if (e.name.compare(0, 16, "data/metallic03/") != 0 || ends_with(e.name, "/")) continue;
            SCOPED_TRACE(e.name);
            const std::vector<uint8_t> &data = a->files.at(e.name);
            DecodedPng png = decode_png(data.data(), data.size());
            ASSERT_EQ(png.ok, 1);
            // PNG colour type 6 is truecolour with alpha, which a transparent ground needs.
            EXPECT_EQ(png.color_type, 6);
            // The first glyph sets the height that every later glyph of the same set must match.
            if (height < 0) height = png.height;
            EXPECT_EQ(png.height, height);
            EXPECT_EQ(png.rgba[3], 0); // top-left corner is see-through
            int opaque = 0, lightest = 0, darkest = 255;
            for (size_t i = 0; i < png.rgba.size(); i += 4) {
                // Pixels with alpha below 250 count as edge or ground and are left out of the
                // brightness range.
                if (png.rgba[i + 3] < 250) continue;
                opaque++;
                // Grey is the integer mean of red, green and blue, e.g. (200, 150, 100) gives 150.
                int grey = (png.rgba[i] + png.rgba[i + 1] + png.rgba[i + 2]) / 3;
                lightest = std::max(lightest, grey), darkest = std::min(darkest, grey);
            }
            // This glyph alone must have no opaque pixel, so the light and dark checks do not
            // apply to it.
            if (e.name == "data/metallic03/32.png") {
                EXPECT_EQ(opaque, 0);
            } else {
                EXPECT_GE(lightest, 150); // the light face of the metal
                EXPECT_LE(darkest, 70);   // and its dark outline
            }
        }
    }
}

TEST(DataArchive, ScreenPicturesAreRgbaOverlays) {
    for (const ZipTestEntry &e : standard_set().zip.entries) {
        bool picture = ends_with(e.name, ".png") || ends_with(e.name, ".PNG");
        // Glyphs are checked by the previous test, so only the other pictures remain, in both the
        // ".png" and ".PNG" spellings.
        if (!picture || e.name.compare(0, 16, "data/metallic03/") == 0) continue;
        SCOPED_TRACE(e.name);
        const std::vector<uint8_t> &data = standard_set().files.at(e.name);
        DecodedPng png = decode_png(data.data(), data.size());
        ASSERT_EQ(png.ok, 1);
        EXPECT_EQ(png.color_type, 6);
        EXPECT_GE(png.width, 32);
        int clear = 0, solid = 0;
        // Index 3 and every fourth byte after it are alpha values; a pixel counts as clear at 0
        // and as solid above 100, so one with alpha 50 counts as neither.
        for (size_t i = 3; i < png.rgba.size(); i += 4)
            clear += png.rgba[i] == 0, solid += png.rgba[i] > 100;
        EXPECT_GT(clear, 0);
        EXPECT_GT(solid, 0);
    }
}

TEST(DataArchive, TexturesAreSquareColourJpegsOfPowerOfTwoSize) {
    for (const LoadedArchive *a : both_sets()) {
        int textures = 0;
        for (const ZipTestEntry &e : a->zip.entries) {
            if (!ends_with(e.name, ".jpg")) continue;
            SCOPED_TRACE(e.name);
            textures++;
            const std::vector<uint8_t> &data = a->files.at(e.name);
            DecodedJpeg jpeg = decode_jpeg(data.data(), data.size());
            ASSERT_EQ(jpeg.ok, 1);
            EXPECT_EQ(jpeg.components, 3);
            EXPECT_EQ(jpeg.width, jpeg.height);
            EXPECT_GE(jpeg.width, 64);
            // A positive width is a power of two exactly when width & (width - 1) is 0: 256 & 255
            // gives 0, while 384 & 383 gives 256.
            EXPECT_EQ(jpeg.width & (jpeg.width - 1), 0); // what older graphics cards need
        }
        // Both sets hold the same names, so each must contain the same count of textures.
        EXPECT_EQ(textures, 32);
    }
}

// ---- models -----------------------------------------------------------------------------------

static void check_mesh(const XTestMesh &m, const LoadedArchive &archive) {
    // Faces are triangles stored as three vertex indices each, just as positions are three floats
    // each.
    size_t vertices = m.positions.size() / 3, faces = m.faces.size() / 3;
    ASSERT_GT(vertices, 0u);
    ASSERT_GT(faces, 0u);
    // An ASSERT inside this helper returns only from check_mesh, so the calling test goes on with
    // the next mesh.
    for (int index : m.faces) ASSERT_TRUE(index >= 0 && size_t(index) < vertices);
    EXPECT_EQ(m.normals.size(), m.positions.size());
    // Normals are indexed by the same triangles as positions, one normal per vertex.
    EXPECT_EQ(m.normal_faces, m.faces);
    // Two texture coordinates per vertex, each of them between 0 and 1.
    EXPECT_EQ(m.uvs.size(), vertices * 2);
    for (float uv : m.uvs) EXPECT_TRUE(uv >= 0.0f && uv <= 1.0f);
    EXPECT_EQ(m.face_materials.size(), faces);
    ASSERT_GT(m.material_count, 0);
    // One texture per material, and each face's material index must name one of them.
    EXPECT_EQ(m.textures.size(), size_t(m.material_count));
    for (int material : m.face_materials) EXPECT_TRUE(material >= 0 && material < m.material_count);
    for (const std::string &texture : m.textures) {
        EXPECT_TRUE(ends_with(texture, ".jpg")) << texture;
        // Texture names are relative to the "data/" folder and must be entries of the same
        // archive, so the low set's models find the low set's pictures.
        EXPECT_EQ(archive.files.count("data/" + texture), 1u) << texture;
    }
}

TEST(DataArchive, ModelsParseWithConsistentCounts) {
    for (const LoadedArchive *a : both_sets()) {
        int models = 0;
        for (const ZipTestEntry &e : a->zip.entries) {
            if (!ends_with(e.name, ".x")) continue;
            SCOPED_TRACE(e.name);
            models++;
            std::string text = text_of(a->files.at(e.name));
            // Every model must begin with this text-format header of the X file format.
            ASSERT_EQ(text.compare(0, 16, "xof 0303txt 0032"), 0);
            XTestModel model = x_test_read(text);
            ASSERT_EQ(model.error, "");
            ASSERT_FALSE(model.meshes.empty());
            for (const XTestMesh &mesh : model.meshes) check_mesh(mesh, *a);
            std::set<std::string> unique(model.frames.begin(), model.frames.end());
            EXPECT_EQ(unique.size(), model.frames.size()); // animations find frames by name
        }
        // Each set must contain 35 ".x" entries.
        EXPECT_EQ(models, 35);
    }
}

// The engine culls back faces: a triangle wound against its normals would vanish.
TEST(DataArchive, TrianglesAreWoundTheWayTheirNormalsPoint) {
    // Only the standard set's models are checked here.
    for (const ZipTestEntry &e : standard_set().zip.entries) {
        if (!ends_with(e.name, ".x")) continue;
        XTestModel model = x_test_read(text_of(standard_set().files.at(e.name)));
        for (const XTestMesh &m : model.meshes) {
            int wrong = 0;
            for (size_t f = 0; f < m.faces.size(); f += 3) {
                const float *a = &m.positions[size_t(m.faces[f]) * 3],
                            *b = &m.positions[size_t(m.faces[f + 1]) * 3],
                            *c = &m.positions[size_t(m.faces[f + 2]) * 3];
                float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]},
                      v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
                // g is the cross product of the two edges leaving a, so its direction follows the
                // winding a, b, c.
                float g[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                              u[0] * v[1] - u[1] * v[0]};
                float dot = 0;
                // g is compared with the sum of the three corner normals.
                for (int k = 0; k < 3; k++)
                    for (int corner = 0; corner < 3; corner++)
                        dot += g[k] * m.normals[size_t(m.faces[f + corner]) * 3 + k];
                // A dot product of zero or below counts as wrong, and so does a degenerate
                // triangle whose cross product is zero.
                wrong += dot <= 0;
            }
            EXPECT_EQ(wrong, 0) << e.name << " mesh " << m.name;
        }
    }
}

TEST(DataArchive, FightersWolfAndChestCarryKeyframeAnimations) {
    // Only the standard set's animated models are checked.
    for (const char *name : k_animated) {
        SCOPED_TRACE(name);
        XTestModel model = x_test_read(text_of(standard_set().files.at(name)));
        ASSERT_EQ(model.error, "");
        // sets maps each animation set's name to its tracks, and each set must hold at least one
        // track.
        ASSERT_FALSE(model.sets.empty());
        for (const auto &set : model.sets) {
            ASSERT_FALSE(set.second.empty()) << set.first;
            for (const XTestTrack &track : set.second) {
                // Each track must name a frame that exists in the model.
                EXPECT_NE(std::find(model.frames.begin(), model.frames.end(), track.frame),
                          model.frames.end());
                EXPECT_EQ(track.key_type, 4); // matrix keys
                ASSERT_GE(track.keys.size(), 2u);
                for (size_t k = 0; k < track.keys.size(); k++) {
                    // Sixteen values per key make one 4 x 4 matrix.
                    EXPECT_EQ(track.keys[k].values, 16);
                    if (k > 0) {
                        // Key times must rise strictly, so no two keys of a track share a moment.
                        EXPECT_GT(track.keys[k].time, track.keys[k - 1].time);
                    }
                }
            }
        }
    }
}

// Each animation file of a figure moves it its own way.
TEST(DataArchive, AnimationFilesOfOneFigureDiffer) {
    std::map<std::string, std::set<std::string>> seen; // figure -> animation sections
    for (const char *name : k_animated) {
        std::string text = text_of(standard_set().files.at(name));
        // The figure is the name up to its first '-': "data/swordman-die-Optimized.x" and
        // "data/swordman-Optimized.x" both give "data/swordman", while a name without '-' such as
        // "data/anim_wolf_1.x" stays whole.
        std::string figure = std::string(name).substr(0, std::string(name).find('-'));
        // Everything from the first "AnimationSet" to the end of the file counts as that file's
        // animations.
        std::string animations = text.substr(text.find("AnimationSet"));
        // insert().second is false when the same text was already seen for this figure, and the
        // failure then names the file.
        EXPECT_TRUE(seen[figure].insert(animations).second) << name;
    }
}

// ---- shaders ----------------------------------------------------------------------------------

TEST(DataArchive, ShadersAreFragmentPrograms) {
    int shaders = 0;
    for (const ZipTestEntry &e : standard_set().zip.entries) {
        if (!ends_with(e.name, ".hlsl")) continue;
        SCOPED_TRACE(e.name);
        shaders++;
        std::string text = text_of(standard_set().files.at(e.name));
        // The files carry the ".hlsl" name, but these checks require GLSL fragment programs that
        // read the scene through a sampler.
        EXPECT_NE(text.find("void main"), std::string::npos);
        EXPECT_NE(text.find("gl_FragColor"), std::string::npos);
        EXPECT_NE(text.find("uniform sampler2D scene"), std::string::npos);
        int depth = 0, lowest = 0;
        // depth rises at each '{' and falls at each '}'; lowest keeps its minimum, so a '}' before
        // its '{' drives it below zero.
        for (char c : text) depth += (c == '{') - (c == '}'), lowest = std::min(lowest, depth);
        EXPECT_EQ(depth, 0);
        // Together with depth back at 0, this means the braces balance and never close early;
        // braces inside comments or strings count too.
        EXPECT_EQ(lowest, 0);
    }
    // The standard set must contain seven ".hlsl" entries.
    EXPECT_EQ(shaders, 7);
}
