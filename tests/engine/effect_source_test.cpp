// Screen-effect sources rewritten for the core profile, without GL: what is renamed and what is
// left alone, the numbering of lines kept for compiler messages, refusals with a reason, and the
// fuzz target's promises over mutations of the seven real effects.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "engine/effect_source.h"
#include "tests/support/mutations.h"

namespace {

// Success and refusal are folded into one string, so each case compares a single value.
std::string translate(const std::string &source) {
    std::string out, reason;
    return effect_translate(source.data(), source.size(), &out, &reason) ? out
                                                                         : "refused: " + reason;
}

// The part between our prologue and our epilogue.
std::string body(const std::string &out) {
    // rfind finds the epilogue's main, which comes after the body, where the source's own main has
    // already been renamed; "?" plus the whole output makes a missing marker fail visibly.
    size_t start = out.find("#line 1\n"), end = out.rfind("\nvoid main() {");
    if (start == std::string::npos || end == std::string::npos) return "?" + out;
    return out.substr(start + 8, end - start - 8);
}

TEST(EffectSource, OldNamesAreReplacedOutsideCommentsOnly) {
    struct {
        const char *source, *expected;
    } cases[] = {
        {"#version 120\nvoid main() {}", "\nvoid r3i_effect_main() {}"},
        {"x = texture2D(scene, gl_TexCoord[0].xy);", "x = texture(scene, r3i_texcoord[0].xy);"},
        {"gl_FragColor = texture2DLod(s, uv, 0.0);", "r3i_colour = textureLod(s, uv, 0.0);"},
        {"varying vec2 v; // texture2D main", "in vec2 v; // texture2D main"},
        {"/* gl_FragColor */ gl_FragColor", "/* gl_FragColor */ r3i_colour"},
        {"my_texture2D maintain main2 vec2 sampler2D",
         "my_texture2D maintain main2 vec2 sampler2D"},
        {"  #version 120\nfloat a;", "  \nfloat a;"},
        {"float a; // #version 120\n", "float a; // #version 120\n"},
        {"/* open comment main", "/* open comment main"},
    };
    for (const auto &c : cases) EXPECT_EQ(body(translate(c.source)), c.expected) << c.source;
    // The prologue must start with the core version line, and the epilogue must call the renamed
    // main.
    std::string out = translate("void main() {}");
    EXPECT_EQ(out.rfind("#version 330 core\n", 0), 0u);
    EXPECT_NE(out.find("r3i_effect_main();"), std::string::npos);
}

TEST(EffectSource, DamagedSourcesAreRefusedWithAReason) {
    std::string with_nul = "void main() {}";
    // std::string keeps its size, so the NUL in the middle reaches the translator.
    with_nul[3] = 0;
    EXPECT_EQ(translate(with_nul), "refused: the source holds a NUL byte");
    // One byte over EFFECT_SOURCE_MAX is refused, while exactly the limit is accepted.
    EXPECT_EQ(translate(std::string(EFFECT_SOURCE_MAX + 1, ' '))
                  .rfind("refused: no source or more than", 0),
              0u);
    EXPECT_EQ(translate(std::string(EFFECT_SOURCE_MAX, ' ')).rfind("refused", 0),
              std::string::npos);
    std::string out, reason;
    // A null source with a nonzero length must be refused rather than read.
    EXPECT_EQ(effect_translate(nullptr, 3, &out, &reason), 0);
}

TEST(EffectFuzzReplay, MutatedEffectsKeepOurVersionFirstAndOurMainLast) {
    // Each file gets its own fixed seed, so a failing mutation repeats on every run.
    unsigned salt = 1;
    for (const char *name : {"BW.hlsl", "Blur.hlsl", "POST_WATER_EFFECT.hlsl", "PSPs_oldscool.hlsl",
                             "PSPs_sharp.hlsl", "PS_block_waves.hlsl", "Post_RadialBlur.hlsl"}) {
        std::ifstream in(std::string(MV_TEST_SHADER_DIR) + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string original = text.str();
        // Guards against a missing file, which would read as empty and make the loop test nothing.
        ASSERT_GT(original.size(), 100u) << name;
        std::mt19937 gen(salt++);
        for (int i = 0; i < 300; i++) {
            std::string m = original, out, reason;
            mutate_bytes(&m, gen, 8);
            if (!effect_translate(m.data(), m.size(), &out, &reason)) {
                // Every refusal must carry a reason.
                EXPECT_FALSE(reason.empty());
                continue;
            }
            // The promises for any accepted mutation: our version line first, a closing brace and
            // newline last, and output no larger than four times the input plus 256.
            ASSERT_EQ(out.rfind("#version 330 core\n", 0), 0u);
            ASSERT_EQ(out.compare(out.size() - 2, 2, "}\n"), 0);
            ASSERT_LE(out.size(), m.size() * 4 + 256);
        }
    }
}

} // namespace
