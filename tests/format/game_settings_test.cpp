// The game settings of a new map and the shader list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "format/game_settings.h"
#include "toolkit/text.h"

namespace {

// Reads the 4-byte number at a byte offset of the record by copying it out. This lets one helper
// check every field in the table below through its offsetof.
int32_t number_at(const GameSettings &s, size_t offset) {
    int32_t v;
    std::memcpy(&v, (const char *)&s + offset, 4);
    return v;
}

struct NumberCase {
    const char *field;
    size_t offset;
    int32_t value;
};

// Every byte of the record is written by the defaults, except logoPath, which map_new keeps.
TEST(GameSettingsDefaults, EveryFieldHasTheNewMapValue) {
    GameSettings s;
    // Filling with 0x5A first makes any byte that reset leaves alone show up as 0x5A, rather than
    // happening to be zero.
    std::memset(&s, 0x5A, sizeof s);
    game_settings_reset(&s);
    const NumberCase numbers[] = {
        {"blood", offsetof(GameSettings, blood), 1},
        {"lowPolygon", offsetof(GameSettings, lowPolygon), 0},
        {"cheats", offsetof(GameSettings, cheats), 1},
        {"showCredits", offsetof(GameSettings, showCredits), 0},
        {"shader", offsetof(GameSettings, shader), 0},
        {"winKillAll", offsetof(GameSettings, winKillAll), 0},
        {"winKillCount", offsetof(GameSettings, winKillCount), 0},
        {"winLifeSeconds", offsetof(GameSettings, winLifeSeconds), 0},
        {"winTreasureCount", offsetof(GameSettings, winTreasureCount), 0},
        {"winReachEnd", offsetof(GameSettings, winReachEnd), 1},
        {"specialWindow", offsetof(GameSettings, specialWindow), 0},
        {"useMenu", offsetof(GameSettings, useMenu), 1},
    };
    for (const NumberCase &c : numbers) EXPECT_EQ(number_at(s, c.offset), c.value) << c.field;
    // The title is a 50-byte field holding "Noname" and 44 zero bytes, so the padding after the
    // text is cleared too.
    EXPECT_EQ(std::string(s.title, 50), "Noname" + std::string(44, '\0'));
    EXPECT_EQ(std::string(s.iconPath, 200), std::string(200, '\0'));
    EXPECT_EQ(std::string(s.musicPath, 200), std::string(200, '\0'));
    EXPECT_EQ(std::string(s.startMessage, 200), std::string(200, '\0'));
    // Only the two messages are checked as text through text_field_get. The other text fields must
    // be zero in all 200 bytes.
    EXPECT_EQ(text_field_get(s.winMessage, 200), "You win");
    EXPECT_EQ(text_field_get(s.loseMessage, 200), "You lose");
    EXPECT_EQ(std::string(s.logoPath, 200), std::string(200, '\x5A')) << "left as it was";

    // game_settings_default must also clear logoPath and otherwise agree with reset byte for byte.
    // The two comparisons below cover everything but the bytes from logoPath up to blood.
    GameSettings whole;
    std::memset(&whole, 0x5A, sizeof whole);
    game_settings_default(&whole);
    EXPECT_EQ(std::string(whole.logoPath, 200), std::string(200, '\0'));
    EXPECT_EQ(std::memcmp((const char *)&whole, (const char *)&s, offsetof(GameSettings, logoPath)),
              0);
    EXPECT_EQ(std::memcmp((const char *)&whole + offsetof(GameSettings, blood),
                          (const char *)&s + offsetof(GameSettings, blood),
                          sizeof s - offsetof(GameSettings, blood)),
              0);
}

TEST(ShaderList, NamesByIndex) {
    // The order matters, since index i names shader i, and "Water effect " keeps its trailing
    // space.
    const char *const expected[SHADER_COUNT] = {
        "None",  "Radialblur", "Extreme Blur", "Black and White",
        "Sharp", "Oldscool",   "block waves",  "Water effect "};
    for (int32_t i = 0; i < SHADER_COUNT; i++) {
        EXPECT_STREQ(SHADER_ITEMS[i], expected[i]) << i;
        EXPECT_STREQ(game_shader_name(i), expected[i]) << i;
    }
    // A negative index, SHADER_COUNT itself and anything larger all give "unknown".
    for (int32_t outside : {-1, SHADER_COUNT, 1000})
        EXPECT_STREQ(game_shader_name(outside), "unknown") << outside;
}

} // namespace
