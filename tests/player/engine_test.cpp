// The engine through the player's own loader: decoding without a window, music on SDL's dummy
// audio device, and drawing checked pixel by pixel from a screenshot (needs an X display; the
// test script provides one).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/image_codec.h"
#include "player/engine_api.h"
#include "player/player.h"
#include "tests/player/game_fixture.h"
#include "tests/player/player_test_folder.h"

namespace {

class EngineTest : public PlayerFolderTest {
  protected:
    void SetUp() override {
        PlayerFolderTest::SetUp();
        ASSERT_EQ(engine_load(MV_ENGINE_DLL), 1) << g_player.error;
    }
    void TearDown() override {
        engine_unload();
        PlayerFolderTest::TearDown();
    }
};

// The 7 by 3 fixture BMP has every pixel at red 40 and blue 200, with green rising by 4 per
// column, so the first decoded pixel reads 40, 0, 200.
TEST_F(EngineTest, DecodesWithoutAWindow) {
    Bytes bmp = fixture_bmp(7, 3);
    int w = 0, h = 0;
    EXPECT_EQ(g_engine.R3I_ImageInfo(bmp.data(), (int64_t)bmp.size(), &w, &h), R3I_IMAGE_BMP);
    // Packing both sizes as w*10+h checks width and height in one comparison: 7 and 3 give 73.
    EXPECT_EQ(w * 10 + h, 73);
    uint8_t *rgba = g_engine.R3I_DecodeImage(bmp.data(), (int64_t)bmp.size(), &w, &h);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba[0], 40); // red 40, green 0, blue 200 at the left edge
    EXPECT_EQ(rgba[2], 200);
    g_engine.R3I_FreeImage(rgba);
    // Text that begins like a GIF header is none of the decoder's formats, so decoding must return
    // null and set the message checked next.
    Bytes text = text_bytes("GIF89a...");
    EXPECT_EQ(g_engine.R3I_DecodeImage(text.data(), (int64_t)text.size(), &w, &h), nullptr);
    EXPECT_NE(std::string(g_engine.R3I_GetLastError()).find("not PNG, BMP or JPEG"),
              std::string::npos);
    // Drawing calls without a window do nothing and fail cleanly.
    EXPECT_EQ(g_engine.R3I_LoadTexture(bmp.data(), (int64_t)bmp.size()), 0);
    g_engine.R3I_DrawText(R3I_FONT_BOLD, 0, 0, 20, 0, 0xFFFFFFFF, "nothing");
    g_engine.R3I_Present();
}

TEST_F(EngineTest, PlaysWavAndOggMusicInALoop) {
    // The dummy drivers let the engine start without a sound card or display; only the video
    // setting is undone at the end, so later tests still find the dummy audio driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(g_engine.R3I_Init(), 1) << g_engine.R3I_GetLastError();
    Bytes ogg = fixture_ogg(), wav = fixture_wav(), png = fixture_png(4, 4);
    ASSERT_GT(ogg.size(), 100u);
    EXPECT_EQ(g_engine.R3I_PlayMusic(wav.data(), (int64_t)wav.size()), 1)
        << g_engine.R3I_GetLastError();
    EXPECT_EQ(g_engine.R3I_PlayMusic(ogg.data(), (int64_t)ogg.size()), 1)
        << g_engine.R3I_GetLastError();
    // Long enough for the half-second piece to run out and start again.
    for (uint32_t start = g_engine.R3I_Ticks(); g_engine.R3I_Ticks() - start < 800;) {
    }
    // The busy wait above subtracts unsigned tick counts, so it ends after 800 ms even if the
    // counter wraps; a PNG is neither music format and must be refused.
    EXPECT_EQ(g_engine.R3I_PlayMusic(png.data(), (int64_t)png.size()), 0);
    EXPECT_NE(std::string(g_engine.R3I_GetLastError()).find("neither WAV nor Ogg"),
              std::string::npos);
    Bytes broken = ogg;
    // Sixty bytes keep the start of the Ogg stream but cut its headers, so PlayMusic must fail
    // instead of playing.
    broken.resize(60); // the headers are cut
    EXPECT_EQ(g_engine.R3I_PlayMusic(broken.data(), (int64_t)broken.size()), 0);
    g_engine.R3I_StopMusic();
    g_engine.R3I_Shutdown();
    unsetenv("SDL_VIDEODRIVER");
}

// A short tone for the sound calls.
static std::vector<int16_t> test_tone(int samples) {
    std::vector<int16_t> pcm((size_t)samples);
    // A square wave: 25 samples at +8000, then 25 at -8000, repeating every 50 samples.
    for (int i = 0; i < samples; i++) pcm[(size_t)i] = (int16_t)(i % 50 < 25 ? 8000 : -8000);
    return pcm;
}

TEST_F(EngineTest, MixesSoundsOverTheMusic) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(g_engine.R3I_Init(), 1) << g_engine.R3I_GetLastError();
    Bytes wav = fixture_wav();
    ASSERT_EQ(g_engine.R3I_PlayMusic(wav.data(), (int64_t)wav.size()), 1);
    g_engine.R3I_SetMusicVolume(0.5f);
    std::vector<int16_t> tone = test_tone(4000);
    int sound = g_engine.R3I_LoadSound(tone.data(), (int)tone.size(), 22050);
    ASSERT_GT(sound, 0) << g_engine.R3I_GetLastError();
    // More at once than the mixer has voices: the oldest give way, nothing fails.
    for (int i = 0; i < 40; i++) EXPECT_EQ(g_engine.R3I_PlaySound(sound, 1, (i % 3) - 1.0f), 1);
    for (uint32_t start = g_engine.R3I_Ticks(); g_engine.R3I_Ticks() - start < 300;) {
    }
    // Each entry breaks one rule LoadSound must check: a null sample pointer, zero samples, and a
    // rate of 100; each must give handle 0.
    struct {
        const int16_t *pcm;
        int count, rate;
    } bad[] = {{nullptr, 10, 22050}, {tone.data(), 0, 22050}, {tone.data(), 100, 100}};
    for (const auto &b : bad) EXPECT_EQ(g_engine.R3I_LoadSound(b.pcm, b.count, b.rate), 0);
    // sound + 7 is a handle that was never handed out.
    EXPECT_EQ(g_engine.R3I_PlaySound(sound + 7, 1, 0), 0);
    g_engine.R3I_FreeSound(sound);
    EXPECT_EQ(g_engine.R3I_PlaySound(sound, 1, 0), 0); // freed while it may still play
    g_engine.R3I_Shutdown();
    unsetenv("SDL_VIDEODRIVER");
}

TEST_F(EngineTest, SoundsAreSilentWithoutADevice) {
    // An unknown audio driver name makes the audio device fail to open while Init still succeeds.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(g_engine.R3I_Init(), 1) << g_engine.R3I_GetLastError();
    std::vector<int16_t> tone = test_tone(500);
    int sound = g_engine.R3I_LoadSound(tone.data(), (int)tone.size(), 44100);
    EXPECT_GT(sound, 0); // loading works, so the game's set-up is the same
    // Without a device, playing reports 0 even though the handle is valid.
    EXPECT_EQ(g_engine.R3I_PlaySound(sound, 1, 0), 0);
    g_engine.R3I_SetMusicVolume(1);
    g_engine.R3I_Shutdown();
    // Puts back the dummy audio driver that the other sound tests rely on.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_VIDEODRIVER");
}

// Reads back a screenshot of what was drawn.
struct Shot {
    // Shot owns the decoded pixels and frees them in its destructor, so an ASSERT that returns
    // early does not leak them.
    uint8_t *rgba = nullptr;
    int width = 0, height = 0;
    ~Shot() { free(rgba); }
    // Pixels are rows of width RGBA bytes: (30,30) in a 320-wide shot starts at byte
    // (30*320+30)*4.
    const uint8_t *at(int x, int y) const { return rgba + ((size_t)y * width + x) * 4; }
};

TEST_F(EngineTest, DrawsRectanglesImagesAndText) {
    // The test needs a real window, so it is skipped when no X display is set.
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    ASSERT_EQ(g_engine.R3I_Init(), 1) << g_engine.R3I_GetLastError();
    ASSERT_EQ(g_engine.R3I_OpenWindow("Engine \xe4 test", 320, 240), 1)
        << g_engine.R3I_GetLastError();
    // The engine keeps one window; a second OpenWindow while the first is open must fail.
    EXPECT_EQ(g_engine.R3I_OpenWindow("second", 320, 240), 0) << "one window at a time";
    Bytes png = fixture_png(64, 64), glyph = fixture_bmp(8, 12);
    int texture = g_engine.R3I_LoadTexture(png.data(), (int64_t)png.size());
    ASSERT_GT(texture, 0) << g_engine.R3I_GetLastError();
    int tw = 0, th = 0;
    EXPECT_EQ(g_engine.R3I_TextureSize(texture, &tw, &th), 1);
    // Width and height packed as tw*1000+th: 64 and 64 give 64064.
    EXPECT_EQ(tw * 1000 + th, 64064);
    // Glyph 'A' gets the 8 by 12 BMP, which R3I_FONT_GLYPHS draws.
    ASSERT_EQ(g_engine.R3I_SetGlyph('A', glyph.data(), (int64_t)glyph.size()), 1);
    float small = g_engine.R3I_TextWidth(R3I_FONT_BOLD, 20, "Hello"),
          large = g_engine.R3I_TextWidth(R3I_FONT_BOLD, 40, "Hello");
    EXPECT_GT(small, 30);
    // Text width scales with size: twice the size should give about twice the width, within 0.15.
    EXPECT_NEAR(large / small, 2.0, 0.15);
    // The 8 by 12 glyph drawn 24 high is scaled by 2 to 16 wide, so "AA" measures 32.
    EXPECT_EQ(g_engine.R3I_TextWidth(R3I_FONT_GLYPHS, 24, "AA"), 32); // 8 x 12 scaled to 24 high

    g_engine.R3I_Clear(R3I_RGBA(0, 0, 255, 255));
    g_engine.R3I_DrawRect(10, 10, 50, 50, R3I_RGBA(255, 0, 0, 255));
    g_engine.R3I_DrawImage(texture, 100, 10, 64, 64, R3I_RGBA(255, 255, 255, 255));
    g_engine.R3I_DrawText(R3I_FONT_BOLD, 10, 150, 40, R3I_ALIGN_LEFT, R3I_RGBA(255, 255, 255, 255),
                          "Hello");
    g_engine.R3I_DrawText(R3I_FONT_GLYPHS, 250, 10, 24, R3I_ALIGN_LEFT, 0xFFFFFFFF, "A");
    std::string file = path("shot.png");
    ASSERT_EQ(g_engine.R3I_SaveScreenshot(file.c_str()), 1) << g_engine.R3I_GetLastError();
    g_engine.R3I_Present();

    Bytes bytes = file_bytes(file);
    Shot shot;
    shot.rgba = r3i_image_decode(bytes.data(), (int64_t)bytes.size(), &shot.width, &shot.height);
    ASSERT_NE(shot.rgba, nullptr);
    ASSERT_EQ(shot.width, 320);
    // Each channel may differ from the expected value by at most 11.
    auto near = [](const uint8_t *p, int r, int g, int b) {
        return abs(p[0] - r) < 12 && abs(p[1] - g) < 12 && abs(p[2] - b) < 12;
    };
    EXPECT_TRUE(near(shot.at(30, 30), 255, 0, 0)) << "the rectangle";
    EXPECT_TRUE(near(shot.at(5, 5), 0, 0, 255)) << "the cleared background";
    // The 64 by 64 image is drawn at 100,10 in its own size, so shot pixel (102,12) is image pixel
    // (2,2): red and green 255*2/64 = 7, near 8, blue 160; (161,71) is image (61,61): 255*61/64 =
    // 243.
    EXPECT_TRUE(near(shot.at(102, 12), 8, 8, 160)) << "the image's top left";
    EXPECT_TRUE(near(shot.at(161, 71), 243, 243, 160)) << "the image's bottom right";
    // Shot pixel (254,20) lies in the glyph drawn at 250,10 at scale 2, so it is glyph column 2,
    // whose green is 2*4 = 8 beside red 40 and blue 200.
    const uint8_t *g = shot.at(254, 20);
    EXPECT_TRUE(near(g, 40, 8, 200))
        << "the glyph image: " << (int)g[0] << "," << (int)g[1] << "," << (int)g[2];
    // Counts white pixels in the box of the 40-high text: from x 10 across its measured width, y
    // 150 to 200.
    int white = 0;
    for (int y = 150; y < 200; y++)
        for (int x = 10; x < 10 + (int)large; x++) white += near(shot.at(x, y), 255, 255, 255);
    EXPECT_GT(white, 150) << "the text";
    // From 20 pixels right of the measured width up to x 240, every pixel in the text's rows must
    // still be the blue background.
    int stray = 0;
    for (int y = 150; y < 200; y++)
        for (int x = (int)large + 20; x < 240; x++) stray += !near(shot.at(x, y), 0, 0, 255);
    EXPECT_EQ(stray, 0) << "nothing drawn past the text's measured width";
    g_engine.R3I_Shutdown();
}

} // namespace
