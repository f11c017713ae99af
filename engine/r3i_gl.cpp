// Fetching the GL functions and building shader programs.
#include "engine/r3i_gl.h"

#include <string>

#include "engine/r3i_internal.h"

// Defines one function pointer per name in the R3I_GL_FUNCTIONS list.
#define R3I_GL_DEFINE(name) r3i_##name##_type r3i_##name;
R3I_GL_FUNCTIONS(R3I_GL_DEFINE)
#undef R3I_GL_DEFINE

int r3i_gl_load(const char **missing) {
    *missing = nullptr;
// Every function is fetched even after a failure, and only the first missing name is reported.
#define R3I_GL_FETCH(name)                                                                         \
    r3i_##name = (r3i_##name##_type)SDL_GL_GetProcAddress(#name);                                  \
    if (!r3i_##name && !*missing) *missing = #name;
    R3I_GL_FUNCTIONS(R3I_GL_FETCH)
#undef R3I_GL_FETCH
    return *missing == nullptr;
}

// Returns 0 on failure, with up to 1023 characters of the compile log passed to r3i_fail.
static GLuint shader_compile(GLenum kind, const char *source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[1024] = "";
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    r3i_fail("shader does not compile: %s", log);
    return 0;
}

GLuint r3i_gl_program(const char *vertex, const char *fragment, const char *const *attributes) {
    GLuint vs = shader_compile(GL_VERTEX_SHADER, vertex);
    // The fragment shader is compiled only if the vertex shader compiled.
    GLuint fs = vs ? shader_compile(GL_FRAGMENT_SHADER, fragment) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute i gets location i. Both bindings must come before the link to take effect.
    for (GLuint i = 0; attributes && attributes[i]; i++)
        glBindAttribLocation(program, i, attributes[i]);
    glBindFragDataLocation(program, 0, "r3i_colour");
    glLinkProgram(program);
    // The shaders stay attached to the linked program, so deleting them here only frees them
    // together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    char log[1024] = "";
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    r3i_fail("shader program does not link: %s", log);
    return 0;
}
