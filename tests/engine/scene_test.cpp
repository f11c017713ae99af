// The renderer on the real Data.dat under X: the demo village without and with each of the seven
// screen effects, written as PNGs into the build folder (build/engine_scene_<n>.png) and compared:
// the 3D frame is not empty, every effect changes it clearly, the HUD drawn after the scene stays
// as it is, instancing groups repeated models, and a batch behind the camera is not drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include <SDL2/SDL.h>

#include "engine/image_codec.h"
#include "engine/r3i.h"
#include "tests/engine/demo_scene.h"

namespace {

#define SHOT_W 800
#define SHOT_H 600

struct Picture {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    const uint8_t *at(int x, int y) const { return &rgba[((size_t)y * width + x) * 4]; }
};

Picture load_png(const std::string &path) {
    Picture p;
    std::vector<uint8_t> bytes = read_file_bytes(path);
    uint8_t *rgba = r3i_image_decode(bytes.data(), (int64_t)bytes.size(), &p.width, &p.height);
    if (rgba) p.rgba.assign(rgba, rgba + (size_t)p.width * p.height * 4), free(rgba);
    return p;
}

// Share of pixels in the rectangle whose colour moved by more than `step` in some channel.
double changed(const Picture &a, const Picture &b, int x0, int y0, int x1, int y1, int step) {
    long moved = 0, all = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++, all++)
            for (int c = 0; c < 3; c++)
                if (std::abs(a.at(x, y)[c] - b.at(x, y)[c]) > step) {
                    moved++;
                    break;
                }
    return (double)moved / all;
}

class SceneTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!getenv("DISPLAY")) return;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // SDL ignores controllers while the window lacks the focus, which a window on a bare X
        // server may or may not get: the test wants them read either way.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(R3I_Init(), 1) << R3I_GetLastError();
        ASSERT_EQ(R3I_OpenWindow("Engine scene", SHOT_W, SHOT_H), 1) << R3I_GetLastError();
        R3I_SetFrameLimit(0);
        ASSERT_EQ(demo_scene_load(&s_scene, MV_TEST_DATA_DAT), 1) << s_scene.error;
    }
    static void TearDownTestSuite() { R3I_Shutdown(); }
    void SetUp() override {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    }
    // Draws the village at 0.4 s with effect `index` and a HUD box with text on top.
    static Picture shoot(int index) {
        std::vector<uint8_t> source;
        if (k_demo_effects[index]) source = demo_entry(&s_scene, k_demo_effects[index]);
        EXPECT_EQ(R3I_SetScreenEffect((const char *)source.data(), (int64_t)source.size()), 1)
            << R3I_GetLastError();
        R3I_Clear(R3I_RGBA(0, 0, 0, 255));
        demo_scene_draw(&s_scene, 0.4f, DemoLook{0, 0, 1});
        R3I_DrawRect(10, 10, 220, 40,
                     R3I_RGBA(20, 20, 30, 255)); // opaque: nothing of the scene shows
        R3I_DrawText(R3I_FONT_BOLD, 20, 18, 22, R3I_ALIGN_LEFT, R3I_RGBA(255, 220, 120, 255),
                     "Life 100");
        std::string path =
            std::string(MV_TEST_OUTPUT_DIR) + "/engine_scene_" + std::to_string(index) + ".png";
        EXPECT_EQ(R3I_SaveScreenshot(path.c_str()), 1) << R3I_GetLastError();
        R3I_Present();
        return load_png(path);
    }
    static DemoScene s_scene;
};

DemoScene SceneTest::s_scene;

TEST_F(SceneTest, TheVillageFillsTheFrameWithManyColours) {
    Picture p = shoot(0);
    ASSERT_EQ(p.width, SHOT_W);
    std::set<int> colours;
    for (int y = 200; y < 400; y += 2)
        for (int x = 250; x < 550; x += 2) {
            const uint8_t *c = p.at(x, y);
            colours.insert((c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4));
        }
    EXPECT_GT(colours.size(), 60u) << "the centre shows textured models, not one flat colour";
    // Sky above (blue over red), ground below (not the sky's colour).
    const uint8_t *sky = p.at(400, 5), *ground = p.at(400, 590);
    EXPECT_GT(sky[2], sky[0] + 30);
    EXPECT_GT(std::abs(ground[2] - sky[2]) + std::abs(ground[1] - sky[1]), 40);
}

TEST_F(SceneTest, EveryScreenEffectChangesTheSceneButNotTheHud) {
    Picture none = shoot(0);
    for (int index = 1; index < 8; index++) {
        SCOPED_TRACE(k_demo_effects[index]);
        Picture p = shoot(index);
        ASSERT_EQ(p.width, SHOT_W);
        // Even the mildest (sharpening) moves a good share of the textured pixels.
        double share = changed(none, p, 0, 60, SHOT_W, SHOT_H, 3);
        EXPECT_GT(share, 0.06) << "the 3D frame changed"; // sharpening: 10 %, the others 55..100 %
        EXPECT_LT(changed(none, p, 12, 12, 228, 48, 2), 0.01) << "the HUD box stayed sharp";
    }
    R3I_SetScreenEffect(nullptr, 0);
    Picture again = shoot(0);
    EXPECT_LT(changed(none, again, 0, 0, SHOT_W, SHOT_H, 2), 0.001) << "no effect is no effect";
}

TEST_F(SceneTest, RepeatedModelsAreInstancedAndHiddenBatchesSkipped) {
    R3I_SetScreenEffect(nullptr, 0);
    demo_scene_draw(&s_scene, 0.0f, DemoLook{0, 0, 1});
    R3ISceneStats few;
    ASSERT_EQ(R3I_SceneStats(&few), 1);
    demo_scene_draw(&s_scene, 0.0f, DemoLook{300, 0, 1});
    R3ISceneStats many;
    R3I_SceneStats(&many);
    EXPECT_EQ(few.batches_drawn, 1);
    EXPECT_EQ(few.batches_culled, 1) << "the batch behind the camera";
    EXPECT_GT(many.instances, few.instances + 100);
    // 300 more models of six kinds (trees by kind, fighters by pose) cost far fewer calls.
    EXPECT_LT(many.draw_calls - few.draw_calls, 150);
    EXPECT_GT(many.triangles, few.triangles);
}

// Mean brightness of a rectangle.
double brightness(const Picture &p, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) sum += p.at(x, y)[0] + p.at(x, y)[1] + p.at(x, y)[2];
    return sum / ((x1 - x0) * (y1 - y0) * 3.0);
}

TEST_F(SceneTest, AtNightTheLampAndTheFireLightTheGroundAroundThem) {
    R3I_SetScreenEffect(nullptr, 0);
    Picture shots[2];
    for (int lit = 0; lit < 2; lit++) {
        R3I_Clear(R3I_RGBA(0, 0, 0, 255));
        demo_scene_draw(&s_scene, 0.4f, DemoLook{0, 1, lit});
        std::string path =
            std::string(MV_TEST_OUTPUT_DIR) + "/engine_scene_night" + (lit ? "" : "_dark") + ".png";
        ASSERT_EQ(R3I_SaveScreenshot(path.c_str()), 1);
        R3I_Present();
        shots[lit] = load_png(path);
    }
    // Ground at the foot of the lamp (left of centre) and round the fire (right).
    EXPECT_GT(brightness(shots[1], 230, 300, 310, 340),
              brightness(shots[0], 230, 300, 310, 340) + 15);
    EXPECT_GT(brightness(shots[1], 580, 350, 720, 420),
              brightness(shots[0], 580, 350, 720, 420) + 15);
    // The flame glows by itself: bright even without lights.
    EXPECT_GT(brightness(shots[0], 640, 360, 670, 380),
              2 * brightness(shots[0], 380, 500, 420, 540));
    // Far from both (the bottom corners) the lights change little.
    EXPECT_LT(
        std::abs(brightness(shots[1], 0, 560, 60, 600) - brightness(shots[0], 0, 560, 60, 600)), 6);
}

TEST_F(SceneTest, DamagedModelsAndEffectsAreRefusedWithAReason) {
    const char bad_model[] =
        "xof 0303txt 0032\nFrame F { Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,7;; } }";
    EXPECT_EQ(R3I_LoadModel(bad_model, sizeof bad_model - 1), 0);
    EXPECT_NE(std::string(R3I_GetLastError()).find("index 7 out of range"), std::string::npos)
        << R3I_GetLastError();
    std::string huge(70000, ' '), with_nul = "void main() {}", open_comment = "/* void main() {}";
    with_nul[4] = 0;
    struct {
        std::string source;
        const char *reason;
    } effects[] = {
        {"void main() { gl_FragColor = vec4(undefined_name); }", "does not compile"},
        {open_comment, "does not compile"},
        {with_nul, "NUL byte"},
        {huge, "more than 65536 bytes"}, // EFFECT_SOURCE_MAX
    };
    for (const auto &e : effects) {
        EXPECT_EQ(R3I_SetScreenEffect(e.source.data(), (int64_t)e.source.size()), 0) << e.reason;
        EXPECT_NE(std::string(R3I_GetLastError()).find(e.reason), std::string::npos)
            << R3I_GetLastError();
    }
    // A program in the old language with a comment naming what is renamed still compiles.
    const char old[] = "#version 120\n// texture2D(scene, gl_TexCoord[0].xy) /* main */\n"
                       "uniform sampler2D scene;\nvoid main() {\n"
                       "    gl_FragColor = texture2D(scene, gl_TexCoord[0].xy) * 0.5;\n}\n";
    EXPECT_EQ(R3I_SetScreenEffect(old, sizeof old - 1), 1) << R3I_GetLastError();
    R3I_SetScreenEffect(nullptr, 0);
    int model = s_scene.models[DEMO_HERO];
    EXPECT_EQ(std::string(R3I_ModelSetName(model, 0)), "Walk");
    EXPECT_NEAR(R3I_ModelSetDuration(model, 0), 1.0f, 0.01f);
    EXPECT_EQ(std::string(R3I_ModelTextureName(model, 0)), "swordman_grp.jpg");
    EXPECT_EQ(std::string(R3I_ModelTextureName(model, 1)), "");
}

TEST_F(SceneTest, KeysAreReportedByNameWhileHeldAndOnceWhenPressed) {
    struct {
        SDL_Scancode code;
        int key;
    } cases[] = {{SDL_SCANCODE_W, R3I_KEY_W},          {SDL_SCANCODE_D, R3I_KEY_D},
                 {SDL_SCANCODE_UP, R3I_KEY_UP},        {SDL_SCANCODE_LSHIFT, R3I_KEY_SHIFT},
                 {SDL_SCANCODE_RSHIFT, R3I_KEY_SHIFT}, {SDL_SCANCODE_RETURN, R3I_KEY_ENTER},
                 {SDL_SCANCODE_F11, R3I_KEY_F11},      {SDL_SCANCODE_RALT, R3I_KEY_ALT},
                 {SDL_SCANCODE_SPACE, R3I_KEY_SPACE},  {SDL_SCANCODE_ESCAPE, R3I_KEY_ESCAPE}};
    // A lost focus releases every key (other tests' windows on the same display take it now and
    // then): window events are kept out while the keys are checked.
    SDL_EventState(SDL_WINDOWEVENT, SDL_IGNORE);
    for (const auto &c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.code));
        SDL_Event e = {};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = c.code;
        SDL_PushEvent(&e);
        R3I_PollEvents();
        EXPECT_EQ(R3I_KeyDown(c.key), 1);
        EXPECT_EQ(R3I_KeyPressed(c.key), 1);
        R3I_PollEvents();
        EXPECT_EQ(R3I_KeyDown(c.key), 1) << "still held";
        EXPECT_EQ(R3I_KeyPressed(c.key), 0) << "pressed once";
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        R3I_PollEvents();
        EXPECT_EQ(R3I_KeyDown(c.key), 0);
    }
    SDL_EventState(SDL_WINDOWEVENT, SDL_ENABLE);
    EXPECT_EQ(R3I_KeyDown(R3I_KEY_COUNT), 0);
    EXPECT_EQ(R3I_KeyDown(-1), 0);
}

TEST_F(SceneTest, MouseMotionIsGatheredPerPoll) {
    for (int dx : {5, -12, 30}) {
        SDL_Event e = {};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = dx;
        e.motion.yrel = -dx / 2;
        SDL_PushEvent(&e);
    }
    R3I_PollEvents();
    int dx = 0, dy = 0;
    R3I_MouseMotion(&dx, &dy);
    EXPECT_EQ(dx * 1000 + dy, 23 * 1000 - 11); // 5 - 12 + 30 and -2 + 6 - 15
    R3I_PollEvents();
    R3I_MouseMotion(&dx, &dy);
    EXPECT_EQ(dx * 1000 + dy, 0) << "motion counts once";
}

// A click whose press and release land in one poll still shows for that poll (menus and the
// title card look for it); typed characters come once, printable ASCII only, and cut to size.
TEST_F(SceneTest, QuickClicksAndTypedTextCountForOnePoll) {
    SDL_Event e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    R3I_PollEvents();
    EXPECT_EQ(R3I_MouseButtons() & R3I_MOUSE_LEFT, R3I_MOUSE_LEFT);
    R3I_PollEvents();
    EXPECT_EQ(R3I_MouseButtons() & R3I_MOUSE_LEFT, 0) << "released: gone on the next poll";

    for (const char *piece : {"mv", "g\xc3\xa4od"}) {
        e = {};
        e.type = SDL_TEXTINPUT;
        strncpy(e.text.text, piece, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }
    R3I_PollEvents();
    char text[8] = {};
    EXPECT_EQ(R3I_TypedText(text, sizeof text), 5);
    EXPECT_STREQ(text, "mvgod") << "the non-ASCII letter is dropped";
    EXPECT_EQ(R3I_TypedText(text, 3), 2);
    EXPECT_STREQ(text, "mv");
    R3I_PollEvents();
    EXPECT_EQ(R3I_TypedText(text, sizeof text), 0) << "typed text counts once";
    EXPECT_EQ(R3I_TypedText(nullptr, 4), 0);
}

// A game controller plugged in while the game runs: opened on the event, read by name, dropped
// when it goes.
TEST_F(SceneTest, AControllerPluggedInIsOpenedAndRead) {
    SDL_VirtualJoystickDesc desc = {};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    for (int i = 0; i < 5; i++) R3I_PollEvents();
    ASSERT_EQ(R3I_ControllerCount(), 1);
    SDL_Joystick *pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr);
    struct {
        int sdl_axis;
        Sint16 value;
        int axis;
        float expected;
    } cases[] = {{SDL_CONTROLLER_AXIS_LEFTX, 32767, R3I_AXIS_LEFT_X, 1.0f},
                 {SDL_CONTROLLER_AXIS_LEFTY, -32768, R3I_AXIS_LEFT_Y, -1.0f},
                 {SDL_CONTROLLER_AXIS_RIGHTX, 3000, R3I_AXIS_RIGHT_X, 0.0f}, // inside the dead zone
                 {SDL_CONTROLLER_AXIS_RIGHTY, 16384, R3I_AXIS_RIGHT_Y, 0.41f}};
    for (const auto &c : cases) {
        SDL_JoystickSetVirtualAxis(pad, c.sdl_axis, c.value);
        for (int i = 0; i < 3; i++) R3I_PollEvents();
        EXPECT_NEAR(R3I_ControllerAxis(c.axis), c.expected, 0.02f) << c.axis;
    }
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    for (int i = 0; i < 3; i++) R3I_PollEvents();
    EXPECT_EQ(R3I_ControllerButtons(), R3I_BUTTON_A | R3I_BUTTON_START);
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    for (int i = 0; i < 5; i++) R3I_PollEvents();
    EXPECT_EQ(R3I_ControllerCount(), 0);
    EXPECT_EQ(R3I_ControllerAxis(R3I_AXIS_LEFT_X), 0.0f);
}

TEST_F(SceneTest, FullscreenTakesTheDesktopAndWindowedGivesTheWindowBack) {
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    ASSERT_EQ(R3I_SetFullscreen(R3I_FULLSCREEN_DESKTOP), 1) << R3I_GetLastError();
    for (int i = 0; i < 20; i++) R3I_PollEvents(), SDL_Delay(10);
    int w = 0, h = 0;
    R3I_WindowSize(&w, &h);
    EXPECT_EQ(R3I_GetFullscreen(), R3I_FULLSCREEN_DESKTOP);
    EXPECT_EQ(w * 10000 + h, desktop.w * 10000 + desktop.h);
    ASSERT_EQ(R3I_SetFullscreen(R3I_WINDOWED), 1);
    for (int i = 0; i < 20; i++) R3I_PollEvents(), SDL_Delay(10);
    R3I_WindowSize(&w, &h);
    EXPECT_EQ(w * 10000 + h, SHOT_W * 10000 + SHOT_H);
    EXPECT_EQ(R3I_SetFullscreen(7), 0);
}

} // namespace
