// OpenGL for the engine: every function is fetched through SDL from the driver SDL opened, so the
// engine itself links no GL library (one less thing a player's machine must match). The calls
// keep their GL names: the defines below route them to the fetched pointers.
#pragma once
// It must come before SDL_opengl.h is included, because the extension header declares prototypes
// such as glGenVertexArrays only when it is set; without them decltype(&::name) in R3I_GL_DECLARE
// has nothing to name, and the header does not compile.
#define GL_GLEXT_PROTOTYPES 1 // prototypes only serve decltype below; nothing links them
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

// Each entry is one GL function the engine may call. A new function needs an entry here, which
// gives it a pointer type and an extern pointer through R3I_GL_DECLARE, and a matching rename
// among the defines at the end of this header. A call whose name has no rename goes to the plain
// GL prototype, which nothing links. Every name must have a prototype in the SDL GL headers,
// because its type is taken from that prototype.
#define R3I_GL_FUNCTIONS(X)                                                                        \
    X(glGetError)                                                                                  \
    X(glGetString)                                                                                 \
    X(glGetIntegerv) X(glEnable) X(glDisable) X(glBlendFunc) X(glDepthFunc) X(glDepthMask) X(      \
        glCullFace) X(glFrontFace) X(glViewport) X(glClear) X(glClearColor) X(glReadPixels)        \
        X(glReadBuffer) X(glPixelStorei) X(glGenTextures) X(glDeleteTextures) X(glBindTexture) X(  \
            glTexImage2D) X(glTexParameteri) X(glActiveTexture) X(glGenerateMipmap)                \
            X(glGenBuffers) X(glDeleteBuffers) X(glBindBuffer) X(glBufferData) X(                  \
                glBufferSubData) X(glGenVertexArrays) X(glDeleteVertexArrays) X(glBindVertexArray) \
                X(glEnableVertexAttribArray) X(glVertexAttribPointer) X(glVertexAttribDivisor) X(  \
                    glDrawArrays) X(glDrawElements) X(glDrawElementsInstanced) X(glCreateShader)   \
                    X(glShaderSource) X(glCompileShader) X(glGetShaderiv) X(glGetShaderInfoLog) X( \
                        glDeleteShader) X(glCreateProgram) X(glAttachShader)                       \
                        X(glBindAttribLocation) X(glBindFragDataLocation) X(glLinkProgram) X(      \
                            glGetProgramiv) X(glGetProgramInfoLog) X(glDeleteProgram)              \
                            X(glUseProgram) X(glGetUniformLocation) X(glUniform1i) X(glUniform1f)  \
                                X(glUniform2f) X(glUniform3f) X(glUniform4f) X(glUniform3fv)       \
                                    X(glUniform4fv) X(glUniformMatrix4fv) X(glGenFramebuffers)     \
                                        X(glDeleteFramebuffers) X(glBindFramebuffer) X(            \
                                            glFramebufferTexture2D) X(glFramebufferRenderbuffer)   \
                                            X(glCheckFramebufferStatus) X(glGenRenderbuffers)      \
                                                X(glDeleteRenderbuffers) X(glBindRenderbuffer)     \
                                                    X(glRenderbufferStorage) X(glGenSamplers) X(   \
                                                        glDeleteSamplers) X(glBindSampler)         \
                                                        X(glSamplerParameteri) X(glVertexAttrib4f) \
                                                            X(glFinish) X(glTexParameteriv)        \
                                                                X(glFlush)                         \
                                                                    X(glDisableVertexAttribArray)

// For glClear this yields r3i_glClear_type, the pointer type of the prototype with its calling
// convention, and declares the pointer r3i_glClear. The pasted names are not macro-expanded, but
// the plain argument in &::name is.
#define R3I_GL_DECLARE(name)                                                                       \
    typedef decltype(&::name) r3i_##name##_type;                                                   \
    extern r3i_##name##_type r3i_##name;
// Expands once per listed name. The helper is undefined right after, so its name stays local to
// this header.
R3I_GL_FUNCTIONS(R3I_GL_DECLARE)
#undef R3I_GL_DECLARE

// Fetches every function of the current context; 0 with the missing name in *missing.
int r3i_gl_load(const char **missing);

// Compiles and links a program from vertex and fragment sources (attribute locations bound by
// the names in `attributes`, NULL-terminated, in order). 0 with a reason in g_r3i.error.
GLuint r3i_gl_program(const char *vertex, const char *fragment, const char *const *attributes);

// clang-format off
#define glGetError r3i_glGetError
// These renames must stay below the expansion above. If they came first, the plain argument in
// &::name would expand, and each decltype would name the pointer it is declaring. From here on,
// every GL call in a file that includes this header goes through a fetched pointer, so such calls
// belong after r3i_gl_load has returned nonzero for the current context.
#define glGetString r3i_glGetString
#define glGetIntegerv r3i_glGetIntegerv
#define glEnable r3i_glEnable
#define glDisable r3i_glDisable
#define glBlendFunc r3i_glBlendFunc
#define glDepthFunc r3i_glDepthFunc
#define glDepthMask r3i_glDepthMask
#define glCullFace r3i_glCullFace
#define glFrontFace r3i_glFrontFace
#define glViewport r3i_glViewport
#define glClear r3i_glClear
#define glClearColor r3i_glClearColor
#define glReadPixels r3i_glReadPixels
#define glReadBuffer r3i_glReadBuffer
#define glPixelStorei r3i_glPixelStorei
#define glGenTextures r3i_glGenTextures
#define glDeleteTextures r3i_glDeleteTextures
#define glBindTexture r3i_glBindTexture
#define glTexImage2D r3i_glTexImage2D
#define glTexParameteri r3i_glTexParameteri
#define glActiveTexture r3i_glActiveTexture
#define glGenerateMipmap r3i_glGenerateMipmap
#define glGenBuffers r3i_glGenBuffers
#define glDeleteBuffers r3i_glDeleteBuffers
#define glBindBuffer r3i_glBindBuffer
#define glBufferData r3i_glBufferData
#define glBufferSubData r3i_glBufferSubData
#define glGenVertexArrays r3i_glGenVertexArrays
#define glDeleteVertexArrays r3i_glDeleteVertexArrays
#define glBindVertexArray r3i_glBindVertexArray
#define glEnableVertexAttribArray r3i_glEnableVertexAttribArray
#define glVertexAttribPointer r3i_glVertexAttribPointer
#define glVertexAttribDivisor r3i_glVertexAttribDivisor
#define glDrawArrays r3i_glDrawArrays
#define glDrawElements r3i_glDrawElements
#define glDrawElementsInstanced r3i_glDrawElementsInstanced
#define glCreateShader r3i_glCreateShader
#define glShaderSource r3i_glShaderSource
#define glCompileShader r3i_glCompileShader
#define glGetShaderiv r3i_glGetShaderiv
#define glGetShaderInfoLog r3i_glGetShaderInfoLog
#define glDeleteShader r3i_glDeleteShader
#define glCreateProgram r3i_glCreateProgram
#define glAttachShader r3i_glAttachShader
#define glBindAttribLocation r3i_glBindAttribLocation
#define glBindFragDataLocation r3i_glBindFragDataLocation
#define glLinkProgram r3i_glLinkProgram
#define glGetProgramiv r3i_glGetProgramiv
#define glGetProgramInfoLog r3i_glGetProgramInfoLog
#define glDeleteProgram r3i_glDeleteProgram
#define glUseProgram r3i_glUseProgram
#define glGetUniformLocation r3i_glGetUniformLocation
#define glUniform1i r3i_glUniform1i
#define glUniform1f r3i_glUniform1f
#define glUniform2f r3i_glUniform2f
#define glUniform3f r3i_glUniform3f
#define glUniform4f r3i_glUniform4f
#define glUniform3fv r3i_glUniform3fv
#define glUniform4fv r3i_glUniform4fv
#define glUniformMatrix4fv r3i_glUniformMatrix4fv
#define glGenFramebuffers r3i_glGenFramebuffers
#define glDeleteFramebuffers r3i_glDeleteFramebuffers
#define glBindFramebuffer r3i_glBindFramebuffer
#define glFramebufferTexture2D r3i_glFramebufferTexture2D
#define glFramebufferRenderbuffer r3i_glFramebufferRenderbuffer
#define glCheckFramebufferStatus r3i_glCheckFramebufferStatus
#define glGenRenderbuffers r3i_glGenRenderbuffers
#define glDeleteRenderbuffers r3i_glDeleteRenderbuffers
#define glBindRenderbuffer r3i_glBindRenderbuffer
#define glRenderbufferStorage r3i_glRenderbufferStorage
#define glGenSamplers r3i_glGenSamplers
#define glDeleteSamplers r3i_glDeleteSamplers
#define glBindSampler r3i_glBindSampler
#define glSamplerParameteri r3i_glSamplerParameteri
#define glVertexAttrib4f r3i_glVertexAttrib4f
#define glFinish r3i_glFinish
#define glTexParameteriv r3i_glTexParameteriv
#define glFlush r3i_glFlush
// Each name in R3I_GL_FUNCTIONS has one rename here, in the same order; keep both lists matched
// when adding or removing a function.
#define glDisableVertexAttribArray r3i_glDisableVertexAttribArray
// clang-format on
