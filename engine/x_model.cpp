// DirectX text models: a bounded tokenizer, one reader per object kind, and the posing of frames
// from animation keys.
#include "engine/x_model.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

// ---- Constants ----------------------------------------------------------------------------------

#define X_HEADER_SIZE   16      // "xof 0303txt 0032"
#define X_NUMBER_MAX    64      // characters of one number
#define X_TIME_MAX      1e7f    // ticks: beyond any animation of ours
#define X_BOUND_POSES   64      // key poses sampled per set for the bounds
#define X_DEFAULT_TICKS 4800.0f // ticks per second when the file does not say

// ---- Types --------------------------------------------------------------------------------------

enum TokKind {
    TOK_END,    // no more input
    TOK_OPEN,   // {
    TOK_CLOSE,  // }
    TOK_WORD,   // a name or a number
    TOK_STRING, // "text" (without the quotes)
    TOK_GUID,   // <...> in template declarations
};

// A token points into the caller's buffer rather than holding a copy, so it is only meaningful
// while the data given to x_model_read is alive; TOK_END with length 0 marks both the end of input
// and a failure.
struct Tok {
    TokKind kind;
    const char *text; // not NUL-terminated
    size_t length;
};

// The reading position and what was read so far that later objects refer to.
struct XReader {
    const char *p;                        // next byte
    const char *end;                      // past the last byte
    int line;                             // of p, from 1
    int depth;                            // open braces
    size_t output_vertices;               // over all meshes, for X_OUTPUT_MAX
    std::string error;                    // first failure
    std::vector<std::string> track_names; // frame named by each track, resolved at the end
    std::vector<std::pair<std::string, XMaterial>> named_materials; // top-level Material objects
    XModel *model;
};

// A face as read: its corners' position and normal indices.
struct RawMesh {
    std::vector<float> positions;     // 3 per position
    std::vector<int> face_start;      // first corner of each face, plus one past the last
    std::vector<int> corner_position; // position index per corner
    std::vector<int> corner_normal;   // normal index per corner, empty without normals
    std::vector<float> normals;       // 3 per normal
    std::vector<float> uvs;           // 2 per position, empty without coordinates
    std::vector<int> face_material;   // one per face, or one for all, or empty
};

// ---- Errors -------------------------------------------------------------------------------------

// Records the first reason (with the line) and returns 0.
static int fail(XReader *r, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Only the first failure is kept, so later reports caused by it (callers seeing TOK_END and saying
// the file ends) cannot replace the real cause. Returning 0 lets callers write "return fail(...)"
// or, with the comma operator, "return fail(...), t".
static int fail(XReader *r, const char *format, ...) {
    if (!r->error.empty()) return 0;
    char text[300];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    r->error = "line " + std::to_string(r->line) + ": " + text;
    return 0;
}

// Caps quoted input at 40 bytes so that a message about a huge word stays short.
static std::string tok_text(const Tok &t) {
    return std::string(t.text, t.length < 40 ? t.length : 40);
}

// ---- Tokens -------------------------------------------------------------------------------------

static int is_separator(char c) {
    // Since ';' and ',' count as blanks, "1;2,3;;" reads as the three words 1, 2 and 3, and no
    // reader ever checks separators itself.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';' || c == ',';
}

// A word stops at a blank or at any character that begins another token, so "Mesh{" gives the word
// Mesh and then '{'.
static int is_word_end(char c) {
    return is_separator(c) || c == '{' || c == '}' || c == '"' || c == '<' || c == '>';
}

// Skips blanks, the ';' and ',' separators and comments ("//" and "#" to the end of the line).
static void skip_blank(XReader *r) {
    while (r->p < r->end) {
        char c = *r->p;
        // A comment stops in front of its newline, so the next pass counts that newline here and
        // line stays right for error messages.
        if (c == '\n') r->line++;
        if (is_separator(c)) {
            r->p++;
        } else if (c == '#' || (c == '/' && r->p + 1 < r->end && r->p[1] == '/')) {
            while (r->p < r->end && *r->p != '\n') r->p++;
        } else {
            return;
        }
    }
}

// Scans one token up to `stop`; strings and GUIDs must close before the end of their line.
static Tok tok_scan(XReader *r) {
    skip_blank(r);
    Tok t = {TOK_END, r->p, 0};
    // At the end of input the token stays TOK_END with length 0.
    if (r->p >= r->end) return t;
    char c = *r->p;
    if (c == '{' || c == '}') {
        t.kind = c == '{' ? TOK_OPEN : TOK_CLOSE, t.length = 1, r->p++;
        return t;
    }
    // The text excludes the delimiters: "<AB-CD>" gives a TOK_GUID of the 5 bytes AB-CD at r->p +
    // 1.
    if (c == '"' || c == '<') {
        char close = c == '"' ? '"' : '>';
        const char *q = r->p + 1;
        while (q < r->end && *q != close && *q != '\n') q++;
        // The returned t is still TOK_END from its initialization, so the caller stops at once.
        if (q >= r->end || *q != close) return fail(r, "unclosed %c", c), t;
        t.kind = c == '"' ? TOK_STRING : TOK_GUID, t.text = r->p + 1,
        t.length = (size_t)(q - r->p - 1);
        r->p = q + 1;
        return t;
    }
    // A '>' only ever closes a GUID; on its own it is an error.
    if (c == '>') return fail(r, "stray '>'"), t;
    // Anything else runs to the next word end; numbers are words too and are checked by
    // read_float. The length is at least 1 because every character that ends a word was handled
    // above.
    const char *q = r->p;
    while (q < r->end && !is_word_end(*q)) q++;
    t.kind = TOK_WORD, t.length = (size_t)(q - r->p);
    r->p = q;
    return t;
}

// The next token; braces are counted here so that every reader keeps the nesting limit.
static Tok tok_next(XReader *r) {
    Tok t = tok_scan(r);
    // depth is raised before the comparison, so the first '{' that would go one level past
    // X_DEPTH_MAX fails and is returned as TOK_END.
    if (t.kind == TOK_OPEN && ++r->depth > X_DEPTH_MAX) {
        fail(r, "objects nested deeper than %d", X_DEPTH_MAX);
        t.kind = TOK_END;
    }
    if (t.kind == TOK_CLOSE) r->depth--;
    // Once any error is recorded every token becomes TOK_END, so every reading loop ends without
    // checking r->error itself.
    if (!r->error.empty()) t.kind = TOK_END;
    return t;
}

// Looks ahead without consuming: p and line are restored, depth is untouched because only tok_next
// counts braces, but an error met while scanning stays recorded.
static Tok tok_peek(XReader *r) {
    const char *p = r->p;
    int line = r->line;
    Tok t = tok_scan(r);
    r->p = p, r->line = line;
    return t;
}

// Whole words only: "Mesh" does not match "MeshNormals" because the lengths differ.
static int tok_is(const Tok &t, const char *word) {
    return t.kind == TOK_WORD && t.length == strlen(word) && memcmp(t.text, word, t.length) == 0;
}

// If tok_next already failed, fail keeps that earlier message; otherwise the end of file and a
// wrong token get different messages.
static int expect(XReader *r, TokKind kind, const char *what) {
    Tok t = tok_next(r);
    if (t.kind == kind) return 1;
    if (t.kind == TOK_END && r->error.empty()) return fail(r, "file ends where %s belongs", what);
    return fail(r, "%s expected, found '%s'", what, tok_text(t).c_str());
}

// The opening of a data object: an optional name, then '{'.
static int open_object(XReader *r, std::string *name) {
    // A name is a word directly before '{': "Frame Body {" names the frame Body, while "Frame {"
    // leaves *name unchanged.
    Tok t = tok_peek(r);
    if (t.kind == TOK_WORD) {
        tok_next(r);
        if (t.length > X_NAME_MAX) return fail(r, "name longer than %d bytes", X_NAME_MAX);
        if (name) name->assign(t.text, t.length);
    }
    return expect(r, TOK_OPEN, "'{'");
}

// Skips the rest of an object whose '{' was read, nested objects included.
static int skip_object(XReader *r) {
    // r->depth already counts the '{' just read, so the loop ends when its matching '}' takes
    // depth one below that level; nested braces rise and fall on the way.
    int depth = r->depth;
    while (r->depth >= depth) {
        Tok t = tok_next(r);
        if (t.kind == TOK_END) return r->error.empty() ? fail(r, "file ends inside an object") : 0;
    }
    return 1;
}

// ---- Numbers ------------------------------------------------------------------------------------

// A decimal number: [-+]digits[.digits][e[-+]digits]. Words such as "nan" or "inf" are refused,
// and so is any value a float cannot hold.
static int read_float(XReader *r, float *out) {
    Tok t = tok_next(r);
    if (t.kind != TOK_WORD) return fail(r, "number expected, found '%s'", tok_text(t).c_str());
    if (t.length >= X_NUMBER_MAX) return fail(r, "number too long");
    char text[X_NUMBER_MAX];
    memcpy(text, t.text, t.length);
    text[t.length] = 0;
    // i starts at 1 past a leading sign. Example: "-1.5e+3" passes the sign, digit 1, '.', digit 5
    // (digits 2), 'e', '+' and 3, ends on the NUL and gives -1500; ".5" is accepted, while "1e",
    // "e5" and "1.5x" are refused.
    size_t i = text[0] == '-' || text[0] == '+';
    size_t digits = 0;
    while (text[i] >= '0' && text[i] <= '9') i++, digits++;
    if (text[i] == '.')
        for (i++; text[i] >= '0' && text[i] <= '9'; i++) digits++;
    if (digits && (text[i] == 'e' || text[i] == 'E')) {
        i += 1 + (text[i + 1] == '-' || text[i + 1] == '+');
        // An exponent without digits clears digits so that the check below refuses the number.
        if (text[i] < '0' || text[i] > '9') digits = 0;
        while (text[i] >= '0' && text[i] <= '9') i++;
    }
    if (!digits || text[i]) return fail(r, "number expected, found '%s'", tok_text(t).c_str());
    // Parsed as a double, so that a value just past the float range is caught by the range test
    // instead of silently turning into infinity.
    double v = strtod(text, nullptr);
    // 3.0e38 lies below the largest float (about 3.4e38), so the cast cannot overflow.
    if (!std::isfinite(v) || std::fabs(v) > 3.0e38) return fail(r, "number out of range: %s", text);
    *out = (float)v;
    return 1;
}

static int read_int(XReader *r, int *out, int low, int high, const char *what) {
    float v = 0;
    if (!read_float(r, &v)) return 0;
    // The value goes through a float, so "2.5" fails here and "3.0" gives 3; integers above 2^24
    // come out rounded to what a float holds.
    if (v != std::floor(v)) return fail(r, "%s is not a whole number", what);
    if (v < (float)low || v > (float)high)
        return fail(r, "%s %.0f out of range %d..%d", what, (double)v, low, high);
    *out = (int)v;
    return 1;
}

// A count of items of at least `numbers` numbers each: within `limit`, and no more than the rest
// of the file can hold (two bytes a number at the least), so that nothing huge is allocated.
static int read_count(XReader *r, int *out, int limit, int numbers, const char *what) {
    // Example: 1000 items of 3 numbers need at least 6000 bytes left, since each number takes a
    // character and a separator. The product is taken in 64 bits so it cannot wrap.
    if (!read_int(r, out, 0, limit, what)) return 0;
    if ((uint64_t)*out * (uint64_t)numbers * 2 > (uint64_t)(r->end - r->p))
        return fail(r, "%s %d is more than the file holds", what, *out);
    return 1;
}

static int read_floats(XReader *r, float *out, int count) {
    for (int i = 0; i < count; i++)
        if (!read_float(r, out + i)) return 0;
    return 1;
}

// ---- Matrices -----------------------------------------------------------------------------------

void x_mat_identity(float *m) {
    // Indices 0, 5, 10 and 15 form the diagonal of a row-major 4x4 matrix.
    for (int i = 0; i < 16; i++) m[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

// Row-major product a times b; out is written while a and b are still being read, so it must not
// be the same array as either.
void x_mat_mul(const float *a, const float *b, float *out) {
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            out[i * 4 + j] = a[i * 4] * b[j] + a[i * 4 + 1] * b[4 + j] + a[i * 4 + 2] * b[8 + j] +
                             a[i * 4 + 3] * b[12 + j];
}

// p is a row vector with w = 1: the translation comes from m[12..14] and the fourth column is
// ignored, so there is no perspective divide.
void x_mat_point(const float *m, const float *p, float *out) {
    for (int j = 0; j < 3; j++)
        out[j] = p[0] * m[j] + p[1] * m[4 + j] + p[2] * m[8 + j] + m[12 + j];
}

// Splits a matrix into scale, rotation quaternion (x, y, z, w) and translation. A mirroring
// matrix gets a negative x scale.
static void mat_split(const float *m, float *scale, float *q, float *move) {
    // Each of the first three rows is one scaled axis: its length is the scale, and a zero-length
    // row becomes the matching unit axis so the rotation stays valid. Example: a row (0, 2, 0)
    // gives scale 2 and axis (0, 1, 0).
    float rows[3][3];
    for (int i = 0; i < 3; i++) {
        float len = std::sqrt(m[i * 4] * m[i * 4] + m[i * 4 + 1] * m[i * 4 + 1] +
                              m[i * 4 + 2] * m[i * 4 + 2]);
        scale[i] = len;
        for (int j = 0; j < 3; j++) rows[i][j] = len > 1e-12f ? m[i * 4 + j] / len : (i == j);
        move[i] = m[12 + i];
    }
    // Determinant of the normalized rows; a negative value means the axes are mirrored.
    float det = rows[0][0] * (rows[1][1] * rows[2][2] - rows[1][2] * rows[2][1]) -
                rows[0][1] * (rows[1][0] * rows[2][2] - rows[1][2] * rows[2][0]) +
                rows[0][2] * (rows[1][0] * rows[2][1] - rows[1][1] * rows[2][0]);
    // The mirroring is moved into the first axis: negating row 0 makes the rows a proper rotation,
    // and the negative x scale lets mat_join rebuild the same matrix.
    if (det < 0)
        for (int j = 0; j < 3; j++) rows[0][j] = -rows[0][j], scale[0] = -std::fabs(scale[0]);
    // a[i][j] of the column-vector rotation is rows[j][i].
    float trace = rows[0][0] + rows[1][1] + rows[2][2];
    // The trace branch is used when w is large; otherwise the branch of the largest diagonal entry
    // is taken, which keeps the divisor s away from zero. Example: identity rows give trace 3, s =
    // 0.25, w = 1 and x = y = z = 0.
    if (trace > 0) {
        float s = 0.5f / std::sqrt(trace + 1);
        q[3] = 0.25f / s;
        q[0] = (rows[1][2] - rows[2][1]) * s;
        q[1] = (rows[2][0] - rows[0][2]) * s;
        q[2] = (rows[0][1] - rows[1][0]) * s;
    } else if (rows[0][0] > rows[1][1] && rows[0][0] > rows[2][2]) {
        // fmax keeps rounding from driving the square root to zero or below.
        float s = 2 * std::sqrt(std::fmax(1 + rows[0][0] - rows[1][1] - rows[2][2], 1e-12f));
        q[3] = (rows[1][2] - rows[2][1]) / s, q[0] = 0.25f * s;
        q[1] = (rows[1][0] + rows[0][1]) / s, q[2] = (rows[2][0] + rows[0][2]) / s;
    } else if (rows[1][1] > rows[2][2]) {
        float s = 2 * std::sqrt(std::fmax(1 + rows[1][1] - rows[0][0] - rows[2][2], 1e-12f));
        q[3] = (rows[2][0] - rows[0][2]) / s, q[0] = (rows[1][0] + rows[0][1]) / s;
        q[1] = 0.25f * s, q[2] = (rows[2][1] + rows[1][2]) / s;
    } else {
        float s = 2 * std::sqrt(std::fmax(1 + rows[2][2] - rows[0][0] - rows[1][1], 1e-12f));
        q[3] = (rows[0][1] - rows[1][0]) / s, q[0] = (rows[2][0] + rows[0][2]) / s;
        q[1] = (rows[2][1] + rows[1][2]) / s, q[2] = 0.25f * s;
    }
}

// The inverse of mat_split: scale, then rotate, then move (row vectors).
static void mat_join(const float *scale, const float *q, const float *move, float *m) {
    float x = q[0], y = q[1], z = q[2], w = q[3];
    // Normalizing here lets keys blended linearly by keys_sample still give a pure rotation; a
    // zero quaternion is treated as the identity rotation.
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f) x = y = z = 0, w = len = 1;
    x /= len, y /= len, z /= len, w /= len;
    float rows[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)},
                        {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)},
                        {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)}};
    for (int i = 0; i < 3; i++) {
        // Each rotation row is multiplied by its own scale, the inverse of how mat_split measured
        // one scale per row.
        for (int j = 0; j < 3; j++) m[i * 4 + j] = rows[i][j] * scale[i];
        m[i * 4 + 3] = 0;
        m[12 + i] = move[i];
    }
    m[15] = 1;
}

// ---- Materials ----------------------------------------------------------------------------------

static int texture_index(XModel *model, const std::string &name) {
    // Each texture name is stored once: a second material naming the same file gets the first
    // one's index.
    for (size_t i = 0; i < model->textures.size(); i++)
        if (model->textures[i] == name) return (int)i;
    model->textures.push_back(name);
    return (int)model->textures.size() - 1;
}

// Material [name] { colour; power; specular; emissive; [TextureFilename { "file"; }] }
static int read_material(XReader *r, XMaterial *mat, std::string *name) {
    if (!open_object(r, name)) return 0;
    float v[11];
    // The eleven numbers come in file order: colour first, v[4] the power, v[5..7] specular and
    // v[8..10] emissive.
    if (!read_floats(r, v, 11)) return 0;
    memcpy(mat->colour, v, sizeof mat->colour);
    mat->power = v[4];
    memcpy(mat->specular, v + 5, sizeof mat->specular);
    memcpy(mat->emissive, v + 8, sizeof mat->emissive);
    // -1 stays when no TextureFilename child appears.
    mat->texture = -1;
    for (;;) {
        Tok t = tok_next(r);
        if (t.kind == TOK_CLOSE) return 1;
        if (t.kind != TOK_WORD) return expect(r, TOK_CLOSE, "'}' of Material");
        if (!open_object(r, nullptr)) return 0;
        // Both spellings of the child name are accepted; the child's '{' is already read, so any
        // other child is skipped whole by skip_object.
        if (!tok_is(t, "TextureFilename") && !tok_is(t, "TextureFileName")) {
            if (!skip_object(r)) return 0;
            continue;
        }
        Tok file = tok_next(r);
        if (file.kind != TOK_STRING) return fail(r, "texture file name expected");
        // Empty names and names holding a NUL are refused, so the stored string is never empty and
        // never cut short by a NUL.
        if (file.length == 0 || file.length > X_NAME_MAX)
            return fail(r, "texture file name of %zu bytes", file.length);
        if (memchr(file.text, 0, file.length)) return fail(r, "texture file name holds a NUL");
        mat->texture = texture_index(r->model, std::string(file.text, file.length));
        if (!expect(r, TOK_CLOSE, "'}' of TextureFilename")) return 0;
    }
}

// A reference "{ name }" to a top-level material.
static int read_material_reference(XReader *r, XMaterial *mat) {
    // The caller has already read the '{'. Only top-level materials read earlier in the file can
    // be found, and with two of one name the first one wins.
    Tok t = tok_next(r);
    if (t.kind != TOK_WORD) return fail(r, "material name expected");
    std::string name(t.text, t.length);
    if (!expect(r, TOK_CLOSE, "'}' of a material reference")) return 0;
    for (const auto &named : r->named_materials)
        if (named.first == name) return *mat = named.second, 1;
    return fail(r, "unknown material '%s'", tok_text(t).c_str());
}

// ---- Meshes -------------------------------------------------------------------------------------

// Faces: count, then per face its corner count and corner indices below `limit`. With `shape`,
// each face must have the corner count of the same face there (normal faces follow positions).
static int read_faces(XReader *r, int limit, const std::vector<int> *shape, std::vector<int> *start,
                      std::vector<int> *corners, const char *what) {
    int faces = 0;
    // Each face takes at least four numbers: its corner count and three indices.
    if (!read_count(r, &faces, X_FACES_MAX, 4, what)) return 0;
    // shape holds one start per face plus a final end, hence faces + 1.
    if (shape && faces + 1 != (int)shape->size())
        return fail(r, "%s: %d faces for %zu", what, faces, shape->size() - 1);
    // start begins with 0 and gains one entry per face, so face f spans corners start[f] up to
    // start[f + 1]; faces of 3 and 4 corners give {0, 3, 7}.
    start->assign(1, 0);
    corners->clear();
    for (int f = 0; f < faces; f++) {
        int n = 0;
        if (!read_int(r, &n, 3, X_POLYGON_MAX, "corner count")) return 0;
        if (shape && n != (*shape)[f + 1] - (*shape)[f])
            return fail(r, "%s: face %d has %d corners, not %d", what, f, n,
                        (*shape)[f + 1] - (*shape)[f]);
        // Checked before the loop, so a huge corner count fails before anything is pushed.
        if ((uint64_t)n * 2 > (uint64_t)(r->end - r->p)) return fail(r, "%s: file ends", what);
        for (int k = 0; k < n; k++) {
            int index = 0;
            if (!read_int(r, &index, 0, 0x7FFFFFFF, "face index")) return 0;
            // limit is the number of positions or normals, so every stored index is valid when the
            // mesh is built.
            if (index >= limit)
                return fail(r, "%s: index %d out of range (%d entries)", what, index, limit);
            corners->push_back(index);
        }
        start->push_back((int)corners->size());
    }
    return 1;
}

// The vector is sized before its numbers are read; when a number fails it is left partly filled,
// and the error ends the read.
static int read_vectors(XReader *r, std::vector<float> *out, int width, const char *what) {
    int count = 0;
    if (!read_count(r, &count, X_VERTICES_MAX, width, what)) return 0;
    out->resize((size_t)count * width);
    return read_floats(r, out->data(), count * width);
}

static int read_normals(XReader *r, RawMesh *raw) {
    std::vector<int> start;
    if (!read_vectors(r, &raw->normals, 3, "normal count")) return 0;
    int count = (int)(raw->normals.size() / 3);
    // Normal faces are checked against raw->face_start, so the position faces must already be
    // read; their starts equal the position starts and are dropped, keeping only the normal index
    // of each corner.
    if (!read_faces(r, count, &raw->face_start, &start, &raw->corner_normal, "MeshNormals"))
        return 0;
    return expect(r, TOK_CLOSE, "'}' of MeshNormals");
}

static int read_uvs(XReader *r, RawMesh *raw) {
    if (!read_vectors(r, &raw->uvs, 2, "texture coordinate count")) return 0;
    // Texture coordinates are one per position, not per corner, so the two counts must match.
    if (raw->uvs.size() / 2 != raw->positions.size() / 3)
        return fail(r, "%zu texture coordinates for %zu positions", raw->uvs.size() / 2,
                    raw->positions.size() / 3);
    return expect(r, TOK_CLOSE, "'}' of MeshTextureCoords");
}

static int read_material_list(XReader *r, RawMesh *raw, XMesh *mesh) {
    int materials = 0, indices = 0, faces = (int)raw->face_start.size() - 1;
    if (!read_count(r, &materials, X_MATERIALS_MAX, 1, "material count")) return 0;
    if (!read_count(r, &indices, X_FACES_MAX, 1, "material index count")) return 0;
    // One material index per face, or a single index that applies to every face.
    if (indices != faces && indices != 1)
        return fail(r, "%d material indices for %d faces", indices, faces);
    raw->face_material.resize((size_t)indices);
    for (int &m : raw->face_material)
        if (!read_int(r, &m, 0, materials - 1, "material index")) return 0;
    for (;;) {
        Tok t = tok_next(r);
        if (t.kind == TOK_CLOSE) break;
        // Materials follow the indices, each inline or as a "{ name }" reference; this test stops
        // before an extra material is read.
        if ((int)mesh->materials.size() >= materials)
            return fail(r, "more materials than the %d announced", materials);
        XMaterial mat = {};
        if (t.kind == TOK_OPEN) {
            if (!read_material_reference(r, &mat)) return 0;
        } else if (tok_is(t, "Material")) {
            if (!read_material(r, &mat, nullptr)) return 0;
        } else {
            return fail(r, "Material expected in MeshMaterialList, found '%s'",
                        tok_text(t).c_str());
        }
        mesh->materials.push_back(mat);
    }
    if ((int)mesh->materials.size() != materials)
        return fail(r, "%zu materials where %d were announced", mesh->materials.size(), materials);
    return 1;
}

// Object kinds that belong somewhere else: meeting one in the wrong place means a broken file.
static int misplaced(const Tok &t) {
    // Kinds handled somewhere in this reader; a word not in the list is an unknown object, which
    // the callers skip.
    static const char *const kinds[] = {"Frame",
                                        "Mesh",
                                        "FrameTransformMatrix",
                                        "MeshNormals",
                                        "MeshTextureCoords",
                                        "MeshMaterialList",
                                        "Material",
                                        "TextureFilename",
                                        "AnimationSet",
                                        "Animation",
                                        "AnimationKey",
                                        "AnimTicksPerSecond"};
    for (const char *kind : kinds)
        if (tok_is(t, kind)) return 1;
    return 0;
}

static int read_mesh_children(XReader *r, RawMesh *raw, XMesh *mesh) {
    for (;;) {
        Tok t = tok_next(r);
        if (t.kind == TOK_CLOSE) return 1;
        if (t.kind != TOK_WORD) return expect(r, TOK_CLOSE, "'}' of Mesh");
        if (!open_object(r, nullptr)) return 0;
        int ok = 1;
        if (tok_is(t, "MeshNormals"))
            ok = read_normals(r, raw);
        else if (tok_is(t, "MeshTextureCoords"))
            ok = read_uvs(r, raw);
        else if (tok_is(t, "MeshMaterialList"))
            ok = read_material_list(r, raw, mesh);
        else if (misplaced(t))
            return fail(r, "%s inside a Mesh", tok_text(t).c_str());
        else
            ok = skip_object(r); // vertex colours, skin weights...: not used by the game
        if (!ok) return 0;
    }
}

// Per-position normals from the faces when the file has none (clockwise fronts).
static void mesh_guess_normals(RawMesh *raw) {
    // One normal slot per position, and every corner uses its position's slot, so faces sharing a
    // position blend their normals. The cross product is added unnormalized, so larger faces weigh
    // more; vertex_fill normalizes, and only each face's first three corners set its direction.
    raw->normals.assign(raw->positions.size(), 0.0f);
    const float *p = raw->positions.data();
    for (size_t f = 0; f + 1 < raw->face_start.size(); f++) {
        const int *c = raw->corner_position.data() + raw->face_start[f];
        const float *a = p + c[0] * 3, *b = p + c[1] * 3, *d = p + c[2] * 3;
        float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        float v[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
        float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                      u[0] * v[1] - u[1] * v[0]};
        for (int k = raw->face_start[f]; k < raw->face_start[f + 1]; k++)
            for (int j = 0; j < 3; j++) raw->normals[raw->corner_position[k] * 3 + j] += n[j];
    }
    raw->corner_normal = raw->corner_position;
}

static void vertex_fill(const RawMesh *raw, int position, int normal, int material, XVertex *v) {
    memcpy(v->position, &raw->positions[(size_t)position * 3], sizeof v->position);
    const float *n = &raw->normals[(size_t)normal * 3];
    float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A zero-length normal, as from a face whose corners lie on a line, becomes (0, 1, 0).
    for (int j = 0; j < 3; j++) v->normal[j] = len > 1e-12f ? n[j] / len : (j == 1);
    // Coordinates are looked up by position, matching read_uvs.
    v->uv[0] = raw->uvs.empty() ? 0 : raw->uvs[(size_t)position * 2];
    v->uv[1] = raw->uvs.empty() ? 0 : raw->uvs[(size_t)position * 2 + 1];
    v->material = material;
}

// Turns the faces into triangles over shared vertices, one vertex per distinct (position,
// normal, material) corner, with the triangles grouped by material.
static int mesh_build(XReader *r, RawMesh *raw, XMesh *mesh) {
    if (raw->corner_normal.empty()) mesh_guess_normals(raw);
    int faces = (int)raw->face_start.size() - 1, materials = (int)mesh->materials.size();
    // With no materials every face gets -1 and the file's material indices are ignored.
    if (materials == 0) raw->face_material.clear();
    std::unordered_map<uint64_t, uint32_t> seen;
    std::vector<std::vector<uint32_t>> by_material((size_t)materials + 1);
    for (int f = 0; f < faces; f++) {
        int m = raw->face_material.empty()
                    ? (materials ? 0 : -1)
                    : raw->face_material[raw->face_material.size() == 1 ? 0 : (size_t)f];
        uint32_t corner[X_POLYGON_MAX];
        int first = raw->face_start[f], n = raw->face_start[f + 1] - first;
        for (int k = 0; k < n; k++) {
            int pos = raw->corner_position[first + k], nor = raw->corner_normal[first + k];
            // Position, normal and material + 1 are packed into one key, so corners that agree on
            // all three share a vertex. Example: position 5, normal 5, material 0 give 5 | 5 << 21
            // | 1 << 42.
            uint64_t key = (uint64_t)pos | (uint64_t)nor << 21 | (uint64_t)(m + 1) << 42;
            auto found = seen.find(key);
            if (found == seen.end()) {
                // output_vertices counts across all meshes of the model, not per mesh.
                if (++r->output_vertices > X_OUTPUT_MAX)
                    return fail(r, "more than %d vertices in the model", X_OUTPUT_MAX);
                XVertex v;
                vertex_fill(raw, pos, nor, m, &v);
                found = seen.emplace(key, (uint32_t)mesh->vertices.size()).first;
                mesh->vertices.push_back(v);
            }
            corner[k] = found->second;
        }
        // Slot 0 holds faces without a material (m = -1); slot m + 1 holds material m.
        std::vector<uint32_t> &out = by_material[(size_t)m + 1];
        // A fan: a face of n corners gives n - 2 triangles, so the quad 0, 1, 2, 3 becomes (0, 1,
        // 2) and (0, 2, 3).
        for (int k = 1; k + 1 < n; k++)
            out.insert(out.end(), {corner[0], corner[k], corner[k + 1]});
    }
    for (size_t i = 0; i < by_material.size(); i++) {
        if (by_material[i].empty()) continue;
        // Parts come out in material order with empty slots skipped; a part's material is its slot
        // minus one, -1 meaning none.
        XPart part = {(int)mesh->indices.size(), (int)by_material[i].size(), (int)i - 1};
        mesh->indices.insert(mesh->indices.end(), by_material[i].begin(), by_material[i].end());
        mesh->parts.push_back(part);
    }
    return 1;
}

// Mesh [name] { positions; faces; [MeshNormals] [MeshTextureCoords] [MeshMaterialList] }
static int read_mesh(XReader *r, int frame) {
    XModel *model = r->model;
    if (model->meshes.size() >= X_MESHES_MAX) return fail(r, "more than %d meshes", X_MESHES_MAX);
    XMesh mesh;
    // frame is -1 for a mesh read at the top level.
    mesh.frame = frame;
    RawMesh raw;
    if (!open_object(r, &mesh.name)) return 0;
    if (!read_vectors(r, &raw.positions, 3, "position count")) return 0;
    int positions = (int)(raw.positions.size() / 3);
    if (!read_faces(r, positions, nullptr, &raw.face_start, &raw.corner_position, "Mesh faces"))
        return 0;
    if (!read_mesh_children(r, &raw, &mesh) || !mesh_build(r, &raw, &mesh)) return 0;
    // The mesh is added only after it is built, so a failing mesh leaves meshes unchanged.
    model->meshes.push_back(std::move(mesh));
    return 1;
}

// ---- Frames -------------------------------------------------------------------------------------

static int read_frame(XReader *r, int parent) {
    XModel *model = r->model;
    if (model->frames.size() >= X_FRAMES_MAX) return fail(r, "more than %d frames", X_FRAMES_MAX);
    XFrame frame;
    frame.parent = parent;
    x_mat_identity(frame.local);
    if (!open_object(r, &frame.name)) return 0;
    int index = (int)model->frames.size();
    // The frame is stored before its children are read, so its index is fixed and every child gets
    // a larger index than its parent, which x_model_pose_world relies on.
    model->frames.push_back(frame);
    for (;;) {
        Tok t = tok_next(r);
        if (t.kind == TOK_CLOSE) return 1;
        if (t.kind != TOK_WORD) return expect(r, TOK_CLOSE, "'}' of Frame");
        int ok = 1;
        // The matrix is written through model->frames[index] because the local copy is already
        // stored.
        if (tok_is(t, "FrameTransformMatrix"))
            ok = open_object(r, nullptr) &&
                 read_floats(r, model->frames[(size_t)index].local, 16) &&
                 expect(r, TOK_CLOSE, "'}' of FrameTransformMatrix");
        else if (tok_is(t, "Frame"))
            ok = read_frame(r, index);
        else if (tok_is(t, "Mesh"))
            ok = read_mesh(r, index);
        else if (misplaced(t))
            return fail(r, "%s inside a Frame", tok_text(t).c_str());
        else
            ok = open_object(r, nullptr) && skip_object(r);
        if (!ok) return 0;
    }
}

// ---- Animations ---------------------------------------------------------------------------------

static int add_key(XReader *r, XKeys *keys, float time, const float *values, int count) {
    // Times must not decrease; repeated times are allowed, as in 0, 10, 10, 20.
    if (!keys->times.empty() && time < keys->times.back())
        return fail(r, "key time %.0f comes after %.0f", (double)time, (double)keys->times.back());
    keys->times.push_back(time);
    keys->values.insert(keys->values.end(), values, values + count);
    return 1;
}

// AnimationKey { type; count; time; values-count; values... }: 0 rotation (w, x, y, z), 1 scale,
// 2 position, 3 and 4 matrix (split into the three channels).
static int read_key(XReader *r, XTrack *track, float *duration) {
    static const int widths[5] = {4, 3, 3, 16, 16};
    int type = 0, count = 0;
    if (!open_object(r, nullptr) || !read_int(r, &type, 0, 4, "key type")) return 0;
    // widths is indexed only after read_int held the type to 0..4. Each key takes at least a time,
    // a size and widths[type] values.
    if (!read_count(r, &count, X_KEYS_MAX, 2 + widths[type], "key count")) return 0;
    for (int k = 0; k < count; k++) {
        float time = 0, v[16];
        int width = 0;
        if (!read_float(r, &time) || !read_int(r, &width, 0, 16, "key size")) return 0;
        if (width != widths[type]) return fail(r, "key of %d values for type %d", width, type);
        if (time < 0 || time > X_TIME_MAX) return fail(r, "key time %g out of range", (double)time);
        if (!read_floats(r, v, width)) return 0;
        // duration is the largest key time of any track in the set.
        if (time > *duration) *duration = time;
        int ok = 1;
        if (type == 0) {
            // The file gives w first; it is reordered to the x, y, z, w that mat_split and
            // mat_join use.
            float q[4] = {v[1], v[2], v[3], v[0]};
            ok = add_key(r, &track->rotation, time, q, 4);
        } else if (type == 1) {
            ok = add_key(r, &track->scale, time, v, 3);
        } else if (type == 2) {
            ok = add_key(r, &track->position, time, v, 3);
        } else {
            float s[3], q[4], t[3];
            // A matrix key becomes one key in each of the three channels at the same time.
            mat_split(v, s, q, t);
            ok = add_key(r, &track->rotation, time, q, 4) &&
                 add_key(r, &track->scale, time, s, 3) && add_key(r, &track->position, time, t, 3);
        }
        if (!ok) return 0;
    }
    return expect(r, TOK_CLOSE, "'}' of AnimationKey");
}

// Animation [name] { { FrameName } AnimationKey... }
static int read_animation(XReader *r, XAnimSet *set) {
    if (set->tracks.size() >= X_TRACKS_MAX) return fail(r, "more than %d animations", X_TRACKS_MAX);
    XTrack track = {};
    std::string frame;
    if (!open_object(r, nullptr)) return 0;
    for (;;) {
        Tok t = tok_next(r);
        if (t.kind == TOK_CLOSE) break;
        int ok = 1;
        // A frame reference "{ Name }"; when more than one appears, the last one wins.
        if (t.kind == TOK_OPEN) {
            Tok name = tok_next(r);
            if (name.kind != TOK_WORD || name.length > X_NAME_MAX)
                return fail(r, "frame name expected");
            frame.assign(name.text, name.length);
            ok = expect(r, TOK_CLOSE, "'}' of a frame reference");
        } else if (tok_is(t, "AnimationKey")) {
            ok = read_key(r, &track, &set->duration);
        } else if (t.kind == TOK_WORD && !misplaced(t)) {
            // Unknown words are skipped whole; kinds known to belong elsewhere fall to the error
            // below.
            ok = open_object(r, nullptr) && skip_object(r); // AnimationOptions
        } else {
            return fail(r, "'%s' inside an Animation", tok_text(t).c_str());
        }
        if (!ok) return 0;
    }
    if (frame.empty()) return fail(r, "animation without a frame");
    // Names are pushed in the same order as the tracks, so resolve_tracks can walk both side by
    // side.
    r->track_names.push_back(frame);
    track.frame = -1;
    set->tracks.push_back(std::move(track));
    return 1;
}

static int read_animation_set(XReader *r) {
    XModel *model = r->model;
    if (model->sets.size() >= X_SETS_MAX) return fail(r, "more than %d animation sets", X_SETS_MAX);
    XAnimSet set;
    // duration starts at 0 and grows through read_key.
    set.duration = 0;
    if (!open_object(r, &set.name)) return 0;
    for (;;) {
        Tok t = tok_next(r);
        if (t.kind == TOK_CLOSE) break;
        // Only Animation objects may appear inside a set.
        if (!tok_is(t, "Animation"))
            return fail(r, "'%s' inside an AnimationSet", tok_text(t).c_str());
        if (!read_animation(r, &set)) return 0;
    }
    model->sets.push_back(std::move(set));
    return 1;
}

// Tracks name their frames; the names become indices once every frame is known.
static int resolve_tracks(XReader *r) {
    size_t n = 0;
    for (XAnimSet &set : r->model->sets)
        for (XTrack &track : set.tracks) {
            // n follows the order in which sets and tracks were added, which is the order
            // read_animation pushed the names. If two frames share a name, the first one wins.
            const std::string &name = r->track_names[n++];
            for (size_t f = 0; f < r->model->frames.size() && track.frame < 0; f++)
                if (r->model->frames[f].name == name) track.frame = (int)f;
            if (track.frame < 0)
                return fail(r, "animation set '%s' moves an unknown frame '%.40s'",
                            set.name.c_str(), name.c_str());
        }
    return 1;
}

// ---- File ---------------------------------------------------------------------------------------

static int read_header(XReader *r) {
    const char *p = r->p;
    // Layout: "xof ", four version bytes that are not checked, "txt " and the float size. Both
    // float sizes are accepted because numbers are read as text either way.
    if (r->end - p < X_HEADER_SIZE || memcmp(p, "xof ", 4) != 0)
        return fail(r, "not a DirectX model");
    if (memcmp(p + 8, "txt ", 4) != 0) return fail(r, "not a text model (%.4s)", p + 8);
    if (memcmp(p + 12, "0032", 4) != 0 && memcmp(p + 12, "0064", 4) != 0)
        return fail(r, "unknown float size %.4s", p + 12);
    r->p += X_HEADER_SIZE;
    return 1;
}

static int read_top_object(XReader *r, const Tok &t) {
    XModel *model = r->model;
    // Frames and meshes at the top level get parent or frame -1.
    if (tok_is(t, "Frame")) return read_frame(r, -1);
    if (tok_is(t, "Mesh")) return read_mesh(r, -1);
    if (tok_is(t, "AnimationSet")) return read_animation_set(r);
    if (tok_is(t, "AnimTicksPerSecond")) {
        int ticks = 0;
        // Ticks must lie within 1..1000000; the last AnimTicksPerSecond read applies to every set,
        // wherever it stands in the file.
        if (!open_object(r, nullptr) || !read_int(r, &ticks, 1, 1000000, "ticks per second"))
            return 0;
        model->ticks_per_second = (float)ticks;
        return expect(r, TOK_CLOSE, "'}' of AnimTicksPerSecond");
    }
    if (tok_is(t, "Material")) {
        std::pair<std::string, XMaterial> named;
        if (r->named_materials.size() >= X_MATERIALS_MAX) return fail(r, "too many materials");
        if (!read_material(r, &named.second, &named.first)) return 0;
        r->named_materials.push_back(named);
        return 1;
    }
    // Template declarations are skipped whole, GUIDs included.
    if (tok_is(t, "template")) return open_object(r, nullptr) && skip_object(r);
    // Strings, GUIDs, braces and kinds that belong only inside other objects fail at the top
    // level.
    if (t.kind != TOK_WORD || misplaced(t))
        return fail(r, "'%s' at the top level", tok_text(t).c_str());
    return open_object(r, nullptr) && skip_object(r); // Header and objects the game does not use
}

static void bounds_add(XModel *model, const float *p) {
    for (int j = 0; j < 3; j++) {
        if (p[j] < model->bounds_min[j]) model->bounds_min[j] = p[j];
        if (p[j] > model->bounds_max[j]) model->bounds_max[j] = p[j];
    }
}

// Grows the bounds by the corners of every mesh's own box placed in one pose.
static void bounds_pose(XModel *model, const std::vector<float> &boxes, int set, float seconds) {
    // locals and worlds hold 16 floats per frame, the layout the posing functions expect.
    std::vector<float> locals(model->frames.size() * 16), worlds(locals.size());
    x_model_pose_local(model, set, seconds, locals.data());
    x_model_pose_world(model, locals.data(), worlds.data());
    float identity[16];
    x_mat_identity(identity);
    for (size_t m = 0; m < model->meshes.size(); m++) {
        const float *box = &boxes[m * 6];
        int frame = model->meshes[m].frame;
        // A mesh outside any frame (frame -1) is placed with the identity.
        const float *world = frame >= 0 ? &worlds[(size_t)frame * 16] : identity;
        for (int c = 0; c < 8; c++) {
            // Bits 1, 2 and 4 of c pick max or min on x, y and z; c = 5 takes max x, min y and max
            // z.
            float p[3] = {box[(c & 1) ? 3 : 0], box[(c & 2) ? 4 : 1], box[(c & 4) ? 5 : 2]}, q[3];
            x_mat_point(world, p, q);
            bounds_add(model, q);
        }
    }
}

// Bounds over the rest pose and up to X_BOUND_POSES poses of each set, so that a model that
// lies down or swings its arms stays inside them.
static void model_bounds(XModel *model) {
    // Bounds start inverted so that the first point sets both ends.
    for (int j = 0; j < 3; j++) model->bounds_min[j] = 3e38f, model->bounds_max[j] = -3e38f;
    std::vector<float> boxes;
    for (const XMesh &mesh : model->meshes) {
        float box[6] = {3e38f, 3e38f, 3e38f, -3e38f, -3e38f, -3e38f};
        for (const XVertex &v : mesh.vertices)
            for (int j = 0; j < 3; j++)
                box[j] = std::fmin(box[j], v.position[j]),
                box[3 + j] = std::fmax(box[3 + j], v.position[j]);
        // A mesh without vertices adds a point at its frame's origin instead of an inverted box.
        if (mesh.vertices.empty()) memset(box, 0, sizeof box);
        boxes.insert(boxes.end(), box, box + 6);
    }
    // Set -1 gives the rest pose: x_model_pose_local leaves the frames as read.
    bounds_pose(model, boxes, -1, 0);
    for (size_t s = 0; s < model->sets.size(); s++) {
        float seconds = x_model_set_seconds(model, (int)s);
        // k runs from 0 to X_BOUND_POSES - 1 over the duration, so a 2-second set is sampled at 0,
        // 2/64 s, 4/64 s and so on; sets of zero length add nothing.
        for (int k = 0; k < X_BOUND_POSES && seconds > 0; k++)
            bounds_pose(model, boxes, (int)s, seconds * k / X_BOUND_POSES);
    }
    // If no point was added at all, the bounds collapse to the origin.
    if (model->bounds_min[0] > model->bounds_max[0])
        for (int j = 0; j < 3; j++) model->bounds_min[j] = model->bounds_max[j] = 0;
}

int x_model_read(const void *data, size_t size, XModel *model) {
    *model = XModel();
    model->ticks_per_second = X_DEFAULT_TICKS;
    XReader r = {};
    r.p = (const char *)data, r.end = r.p + size, r.line = 1, r.model = model;
    // Recording the error here makes the next test skip the header and every object.
    if (!data || size > X_FILE_MAX) fail(&r, "no data or more than %d bytes", X_FILE_MAX);
    if (r.error.empty() && read_header(&r))
        for (Tok t = tok_next(&r); t.kind != TOK_END; t = tok_next(&r))
            if (!read_top_object(&r, t)) break;
    if (r.error.empty() && r.depth != 0) fail(&r, "unbalanced braces");
    if (r.error.empty() && model->meshes.empty()) fail(&r, "no mesh");
    // Frame names are resolved only after every frame is read, so an animation may name a frame
    // that appears later.
    if (r.error.empty()) resolve_tracks(&r);
    if (!r.error.empty()) {
        *model = XModel();
        model->error = r.error;
        return 0;
    }
    // Bounds need resolved tracks because they pose the model.
    model_bounds(model);
    return 1;
}

// ---- Posing -------------------------------------------------------------------------------------

// Interpolates one channel at `tick` into out (width 3 linear, width 4 slerp); 0 when empty.
static int keys_sample(const XKeys *keys, int width, float tick, float *out) {
    size_t n = keys->times.size();
    if (n == 0) return 0;
    size_t hi = 0;
    while (hi < n && keys->times[hi] <= tick) hi++; // short tracks: a scan is enough
    // Before the first key the first value is used; at or after the last key, the last. Example:
    // times {0, 10}, tick 5 gives hi = 1 and f = 0.5, while tick 10 gives hi = 2 and the last
    // value.
    if (hi == 0 || hi == n) {
        memcpy(out, &keys->values[(hi ? n - 1 : 0) * width], sizeof(float) * width);
        return 1;
    }
    const float *a = &keys->values[(hi - 1) * width], *b = &keys->values[hi * width];
    float span = keys->times[hi] - keys->times[hi - 1];
    float f = span > 0 ? (tick - keys->times[hi - 1]) / span : 0;
    if (width == 3) {
        for (int j = 0; j < 3; j++) out[j] = a[j] + (b[j] - a[j]) * f;
        return 1;
    }
    float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3],
          sign = dot < 0 ? -1.0f : 1.0f;
    dot *= sign;
    float wa = 1 - f, wb = f * sign;
    // Near-equal rotations would divide by a sine close to zero; the linear blend is not
    // normalized here, which mat_join does.
    if (dot < 0.9995f) { // slerp; nearly equal rotations interpolate linearly
        float angle = std::acos(dot), s = std::sin(angle);
        wa = std::sin((1 - f) * angle) / s, wb = std::sin(f * angle) / s * sign;
    }
    for (int j = 0; j < 4; j++) out[j] = a[j] * wa + b[j] * wb;
    return 1;
}

float x_model_set_seconds(const XModel *model, int set) {
    // Duration is in ticks: 9600 ticks at the default 4800 per second give 2 seconds.
    if (set < 0 || set >= (int)model->sets.size() || model->ticks_per_second <= 0) return 0;
    return model->sets[(size_t)set].duration / model->ticks_per_second;
}

int x_model_find_set(const XModel *model, const char *name) {
    // A null name finds nothing; with repeated names the first set wins.
    for (size_t i = 0; i < model->sets.size(); i++)
        if (name && model->sets[i].name == name) return (int)i;
    return -1;
}

void x_model_pose_local(const XModel *model, int set, float seconds, float *locals) {
    for (size_t f = 0; f < model->frames.size(); f++)
        memcpy(locals + f * 16, model->frames[f].local, sizeof(float) * 16);
    // A set of -1 or out of range gives the rest pose.
    if (set < 0 || set >= (int)model->sets.size()) return;
    const XAnimSet *s = &model->sets[(size_t)set];
    float tick = seconds * model->ticks_per_second;
    if (!std::isfinite(tick)) tick = 0;
    // Wraps into [0, duration): the inner fmod keeps the sign, so tick -1 with duration 10 gives
    // -1, then 9, then 9. A non-finite tick was already set to 0.
    if (s->duration > 0) tick = std::fmod(std::fmod(tick, s->duration) + s->duration, s->duration);
    for (const XTrack &track : s->tracks) {
        float *local = locals + (size_t)track.frame * 16;
        float scale[3], q[4], move[3];
        // Splitting the rest matrix first means a channel with no keys keeps its rest value, since
        // keys_sample leaves its output untouched when empty.
        mat_split(local, scale, q, move);
        keys_sample(&track.rotation, 4, tick, q);
        keys_sample(&track.scale, 3, tick, scale);
        keys_sample(&track.position, 3, tick, move);
        mat_join(scale, q, move, local);
    }
}

void x_model_pose_world(const XModel *model, const float *locals, float *worlds) {
    for (size_t f = 0; f < model->frames.size(); f++) {
        int parent = model->frames[f].parent;
        // Relies on each parent preceding its children (see read_frame): world = local times the
        // parent's world, in row vectors.
        if (parent < 0)
            memcpy(worlds + f * 16, locals + f * 16, sizeof(float) * 16);
        else
            x_mat_mul(locals + f * 16, worlds + (size_t)parent * 16, worlds + f * 16);
    }
}

// ---- Simplifying --------------------------------------------------------------------------------

// A corner's cluster: its part, the side its normal faces most (six), and its cube by three grid
// coordinates of 16 bits each (a mesh is never more than 65,536 cells across: the cell is a
// fraction of its size). Corners facing different sides stay apart, so a pole thinner than a
// cell keeps four sides instead of collapsing into a line.
static uint64_t cluster_key(const XVertex &v, const float *low, float cell, int part) {
    const float *n = v.normal;
    // Picks the axis of the largest normal component; ties favour x, then y.
    int axis = std::fabs(n[0]) >= std::fabs(n[1]) && std::fabs(n[0]) >= std::fabs(n[2]) ? 0
               : std::fabs(n[1]) >= std::fabs(n[2])                                     ? 1
                                                                                        : 2;
    // side is 0..5: +x, -x, +y, -y, +z, -z.
    uint64_t side = (uint64_t)(axis * 2 + (n[axis] < 0));
    // Bits 0-47 hold the three grid cells, 48-50 the side and 51-62 the part.
    uint64_t key = (uint64_t)(part & 0xFFF) << 51 | side << 48;
    for (int j = 0; j < 3; j++) {
        float c = std::floor((v.position[j] - low[j]) / cell);
        // Cells are clamped to 0..65535. Example: with low 0 and cell 0.5, a coordinate of 1.2
        // falls in cell 2.
        uint64_t k = c <= 0 ? 0 : c >= 65535 ? 65535 : (uint64_t)c;
        key |= k << (16 * j);
    }
    return key;
}

// The cluster of every corner of `part`, adding clusters to `out` (positions and normals summed,
// finished by cluster_finish) and counting the corners of each in `counts`.
static void cluster_part(const XMesh *mesh, const XPart &part, int p, const float *low, float cell,
                         std::unordered_map<uint64_t, uint32_t> *clusters, std::vector<int> *counts,
                         XMesh *out, std::vector<uint32_t> *corners) {
    // corners gets one cluster per index of the part, so corners[t], [t + 1] and [t + 2] are
    // triangle t after clustering.
    corners->clear();
    for (int i = part.first; i < part.first + part.count; i++) {
        const XVertex &v = mesh->vertices[mesh->indices[(size_t)i]];
        uint64_t key = cluster_key(v, low, cell, p);
        // emplace inserts only a new key, numbering it as the next output vertex; an existing key
        // returns its cluster.
        auto found = clusters->emplace(key, (uint32_t)out->vertices.size());
        uint32_t c = found.first->second;
        if (found.second) {
            // The first corner's remaining fields, such as uv and material, are kept; position and
            // normal are cleared to be summed.
            XVertex first = v;
            memset(first.position, 0, sizeof first.position);
            memset(first.normal, 0, sizeof first.normal);
            out->vertices.push_back(first);
            counts->push_back(0);
        }
        XVertex *sum = &out->vertices[c];
        for (int j = 0; j < 3; j++)
            sum->position[j] += v.position[j], sum->normal[j] += v.normal[j];
        (*counts)[c]++;
        corners->push_back(c);
    }
}

// Means of the summed clusters; a normal that cancels out (both sides of a thin sheet) keeps the
// direction of a corner's own.
static void cluster_finish(const std::vector<int> &counts, XMesh *out) {
    for (size_t c = 0; c < out->vertices.size(); c++) {
        XVertex *v = &out->vertices[c];
        float len = 0;
        for (int j = 0; j < 3; j++)
            v->position[j] /= (float)counts[c], len += v->normal[j] * v->normal[j];
        len = std::sqrt(len);
        for (int j = 0; j < 3; j++) v->normal[j] = len > 1e-6f ? v->normal[j] / len : 0;
    }
}

void x_mesh_simplify(const XMesh *mesh, float cell, XMesh *out) {
    // !(cell > 0) also catches NaN; an unusable cell returns an unchanged copy.
    if (!(cell > 0) || !std::isfinite(cell)) {
        *out = *mesh;
        return;
    }
    out->name = mesh->name;
    out->frame = mesh->frame;
    out->materials = mesh->materials;
    out->vertices.clear(), out->indices.clear(), out->parts.clear();
    // low is taken over every vertex, so all parts share one grid.
    float low[3] = {3e38f, 3e38f, 3e38f};
    for (const XVertex &v : mesh->vertices)
        for (int j = 0; j < 3; j++) low[j] = std::fmin(low[j], v.position[j]);
    // One map serves all parts, but the part in the key keeps clusters of different parts apart;
    // counts runs parallel to out->vertices.
    std::unordered_map<uint64_t, uint32_t> clusters;
    std::vector<int> counts;
    std::vector<uint32_t> corners;
    for (size_t p = 0; p < mesh->parts.size(); p++) {
        const XPart &part = mesh->parts[p];
        // A part is kept even when all of its triangles collapse, leaving count 0.
        XPart kept = {(int)out->indices.size(), 0, part.material};
        cluster_part(mesh, part, (int)p, low, cell, &clusters, &counts, out, &corners);
        for (size_t t = 0; t + 2 < corners.size(); t += 3) {
            uint32_t a = corners[t], b = corners[t + 1], c = corners[t + 2];
            if (a == b || b == c || a == c) continue; // collapsed into a line or a point
            out->indices.insert(out->indices.end(), {a, b, c});
            kept.count += 3;
        }
        out->parts.push_back(kept);
    }
    // Sums become means only after every part, since a cluster may gain corners until the end.
    cluster_finish(counts, out);
}

// Bounds of the corners the triangles use; 0 when there are none.
static int drawn_bounds(const XMesh *mesh, float *low, float *high) {
    for (int j = 0; j < 3; j++) low[j] = 3e38f, high[j] = -3e38f;
    for (uint32_t i : mesh->indices)
        for (int j = 0; j < 3; j++)
            low[j] = std::fmin(low[j], mesh->vertices[i].position[j]),
            high[j] = std::fmax(high[j], mesh->vertices[i].position[j]);
    // With no indices the bounds stay inverted, and 0 tells the caller so.
    return !mesh->indices.empty();
}

// Only shrinking is checked: the simplified drawn box may not pull inside the full one by more
// than tolerance on any side. Example: full x 0..10, simple x 0.5..10, tolerance 0.25 gives 0. A
// full mesh with no triangles always passes; a simple one with none fails otherwise.
int x_mesh_keeps_shape(const XMesh *full, const XMesh *simple, float tolerance) {
    float low[3], high[3], simple_low[3], simple_high[3];
    if (!drawn_bounds(full, low, high)) return 1;
    if (!drawn_bounds(simple, simple_low, simple_high)) return 0;
    for (int j = 0; j < 3; j++)
        if (simple_low[j] - low[j] > tolerance || high[j] - simple_high[j] > tolerance) return 0;
    return 1;
}
