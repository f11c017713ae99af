// Keyboard snapshot and mouse-button state, fed through the same functions the native layer
// uses.
#include <gtest/gtest.h>

#include "gfx/input.h"

namespace {

// Each test starts with the keyboard stopped, every key and button released and the program in
// front. The query loop clears any pressed-since flag left on the three buttons.
class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        keyboard_shutdown();
        input_release_all();
        input_set_foreground(1);
        for (int b : {MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE}) mouse_button_state(b);
    }
    void TearDown() override {
        keyboard_shutdown();
        input_release_all();
    }
};

// key_down answers 128 for a key held in the last snapshot. -1 asks whether any key is held and
// answers 1 or 0. Codes outside 0..255 answer 0.
TEST_F(InputTest, KeyDownAnswersFromTheLastSnapshotOnly) {
    EXPECT_EQ(keyboard_init(), 1);
    EXPECT_EQ(keyboard_init(), 0); // already started
    input_set_key(KEY_UP, 1);
    EXPECT_EQ(key_down(KEY_UP), 0); // held, but no snapshot yet
    EXPECT_EQ(keyboard_examine(), 1);
    EXPECT_EQ(key_down(KEY_UP), 128);
    input_set_key(KEY_UP, 0);
    input_set_key(KEY_LEFT, 1);
    EXPECT_EQ(key_down(KEY_UP), 128); // still the old snapshot
    EXPECT_EQ(key_down(KEY_LEFT), 0);
    keyboard_examine();
    EXPECT_EQ(key_down(KEY_UP), 0);
    EXPECT_EQ(key_down(KEY_LEFT), 128);
    EXPECT_EQ(key_down(-1), 1);
    EXPECT_EQ(key_down(256), 0);
    EXPECT_EQ(key_down(-5), 0);
}

// Code 255 is seen by key_down(255) but is not counted by the any-key query -1.
TEST_F(InputTest, AnyKeyIgnoresCode255) {
    keyboard_init();
    input_set_key(255, 1);
    keyboard_examine();
    EXPECT_EQ(key_down(255), 128);
    EXPECT_EQ(key_down(-1), 0);
    input_set_key(0, 1);
    keyboard_examine();
    EXPECT_EQ(key_down(-1), 1);
}

// In the background, examine answers 0 and empties the snapshot. A key held when focus was lost
// counts as released after the next examine.
TEST_F(InputTest, BackgroundProgramSeesNoKeysUntilItIsInFrontAgain) {
    keyboard_init();
    input_set_key(KEY_DOWN, 1);
    keyboard_examine();
    ASSERT_EQ(key_down(KEY_DOWN), 128);
    input_set_foreground(0);
    EXPECT_EQ(keyboard_examine(), 0);
    EXPECT_EQ(key_down(KEY_DOWN), 0);
    EXPECT_EQ(key_down(-1), 0);
    input_set_foreground(1);
    EXPECT_EQ(key_down(KEY_DOWN), 0); // until the next examine
    EXPECT_EQ(keyboard_examine(), 1);
    EXPECT_EQ(key_down(KEY_DOWN), 0); // losing the focus released the key
}

TEST_F(InputTest, NotStartedKeyboardAnswersNothing) {
    input_set_key(KEY_RIGHT, 1);
    EXPECT_EQ(keyboard_examine(), 0);
    EXPECT_EQ(key_down(KEY_RIGHT), 0);
}

// Both flags together, read as int16, give -32767. Each query clears the pressed-since flag. A
// press and release between two queries is reported once as pressed-since only. Unknown button 99
// answers 0.
TEST_F(InputTest, ButtonStateDownNowAndPressedSince) {
    EXPECT_EQ(mouse_button_state(MOUSE_RIGHT), 0);
    input_set_button(MOUSE_RIGHT, 1);
    int first = mouse_button_state(MOUSE_RIGHT);
    EXPECT_EQ(first, MOUSE_DOWN_NOW | MOUSE_PRESSED_SINCE);
    EXPECT_EQ((int16_t)first, -32767);
    EXPECT_EQ(mouse_button_state(MOUSE_RIGHT), MOUSE_DOWN_NOW); // held, no new press
    input_set_button(MOUSE_RIGHT, 0);
    EXPECT_EQ(mouse_button_state(MOUSE_RIGHT), 0);
    // A click between two queries is still seen once.
    input_set_button(MOUSE_LEFT, 1);
    input_set_button(MOUSE_LEFT, 0);
    EXPECT_EQ(mouse_button_state(MOUSE_LEFT), MOUSE_PRESSED_SINCE);
    EXPECT_EQ(mouse_button_state(MOUSE_LEFT), 0);
    EXPECT_EQ(mouse_button_state(99), 0);
}

// Letters map to the same code whichever case they are in. An unknown symbol gives -1.
TEST_F(InputTest, NativeKeySymbolsMapToScanCodes) {
    struct {
        int keysym, code;
    } cases[] = {{0xff52, KEY_UP},  {0xff54, KEY_DOWN},   {0xff51, KEY_LEFT},   {0xff53, KEY_RIGHT},
                 {'a', KEY_A},      {'A', KEY_A},         {'1', KEY_1},         {'0', KEY_0},
                 {' ', KEY_SPACE},  {0xff1b, KEY_ESCAPE}, {0xff0d, KEY_RETURN}, {0xffbe, KEY_F1},
                 {0xffc9, KEY_F12}, {0x12345, -1}};
    for (auto c : cases) EXPECT_EQ(input_key_from_native(c.keysym), c.code) << c.keysym;
}

// There is no override until input_set_pointer. Window 0 then gets its coordinates back, other
// windows also report an override but with x = -1, and input_pointer_live removes it.
TEST_F(InputTest, PointerOverrideBelongsToOneWindow) {
    int x = 0, y = 0;
    EXPECT_EQ(input_pointer_override(0, &x, &y), 0);
    input_set_pointer(0, 12, 34);
    ASSERT_EQ(input_pointer_override(0, &x, &y), 1);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 34);
    ASSERT_EQ(input_pointer_override(1, &x, &y), 1);
    EXPECT_EQ(x, -1);
    input_pointer_live();
    EXPECT_EQ(input_pointer_override(0, &x, &y), 0);
}

} // namespace
