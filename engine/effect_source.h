// The game's screen effects are fragment programs in GLSL 1.20 (`gl_TexCoord[0]`, `texture2D`,
// `gl_FragColor`, with `uniform sampler2D scene; uniform vec2 texel; uniform float time;`). This
// rewrites one for the 3.3 core profile: the #version line dropped for ours, those names replaced
// outside comments, `main` renamed and wrapped by a main of ours that fills the texture
// coordinate from the input `r3i_uv`; the output is `r3i_colour`. No GL here (tests and the fuzz
// target reach it); the GL compiler judges the rest.
#pragma once
#include <cstddef>
#include <string>

#define EFFECT_SOURCE_MAX (64 << 10) // bytes of one effect's source

// Returns 1 with the new source in *result, or 0 with a reason (too long, a NUL byte).
int effect_translate(const char *source, size_t size, std::string *result, std::string *reason);
