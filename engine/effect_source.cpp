// Screen effects from GLSL 1.20 to the core profile of 3.3 (see the header).
#include "engine/effect_source.h"

#include <cstring>

// ---- Constants ----------------------------------------------------------------------------------

// Names of the old language and what stands in for them. `main` is renamed so that a main of
// ours can fill the texture coordinate first.
static const char *const k_renames[][2] = {
    {"texture2D", "texture"},
    {"texture2DLod", "textureLod"},
    {"gl_FragColor", "r3i_colour"},
    {"gl_TexCoord", "r3i_texcoord"},
    {"varying", "in"},
    {"main", "r3i_effect_main"},
};

static const char *const k_prologue = "#version 330 core\n"
                                      "in vec2 r3i_uv;\n"
                                      "out vec4 r3i_colour;\n"
                                      "vec4 r3i_texcoord[1];\n"
                                      "#line 1\n";

static const char *const k_epilogue = "\nvoid main() {\n"
                                      "    r3i_texcoord[0] = vec4(r3i_uv, 0.0, 1.0);\n"
                                      "    r3i_effect_main();\n"
                                      "}\n";

// ---- Translation --------------------------------------------------------------------------------

static int is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Copies one identifier, renamed when the table lists it.
static size_t copy_name(const char *p, size_t n, std::string *out) {
    size_t len = 0;
    while (len < n && is_name_char(p[len])) len++;
    for (const auto &rename : k_renames)
        if (strlen(rename[0]) == len && memcmp(p, rename[0], len) == 0) {
            *out += rename[1];
            return len;
        }
    out->append(p, len);
    return len;
}

// Walks the text once: comments are copied as they are, names through the table, the #version
// line is left out (its line stays, empty, so that compiler messages keep their line numbers).
int effect_translate(const char *source, size_t size, std::string *result, std::string *reason) {
    if (!source || size > EFFECT_SOURCE_MAX)
        return *reason = "no source or more than " + std::to_string(EFFECT_SOURCE_MAX) + " bytes",
               0;
    if (memchr(source, 0, size)) return *reason = "the source holds a NUL byte", 0;
    std::string out = k_prologue;
    size_t i = 0;
    int line_start = 1;
    while (i < size) {
        const char *p = source + i;
        size_t left = size - i;
        if (line_start && left >= 8 && memcmp(p, "#version", 8) == 0) {
            while (i < size && source[i] != '\n') i++; // the line stays, empty, for the numbering
        } else if (left >= 2 && p[0] == '/' && p[1] == '/') {
            while (i < size && source[i] != '\n') out += source[i++];
        } else if (left >= 2 && p[0] == '/' && p[1] == '*') {
            size_t len = 2;
            while (len < left && !(p[len - 1] == '*' && p[len] == '/' && len > 2)) len++;
            len = len < left ? len + 1 : left;
            out.append(p, len), i += len;
        } else if (is_name_char(*p) && !(*p >= '0' && *p <= '9')) {
            i += copy_name(p, left, &out);
        } else if (is_name_char(*p)) {
            while (i < size && is_name_char(source[i])) out += source[i++]; // numbers such as 2D
        } else {
            line_start = *p == '\n' || (line_start && (*p == ' ' || *p == '\t'));
            out += source[i++];
            continue;
        }
        line_start = 0;
    }
    *result = out + k_epilogue;
    return 1;
}
