// Test-side ".x" reader: a tokenizer that keeps words, numbers, strings and braces, and a
// parser that knows the handful of templates the game's models use.
#include "tests/assets/x_text_reader.h"

#include <cctype>
#include <cstdlib>

// ---- tokens -----------------------------------------------------------------------------------

struct Tokens {
    std::vector<std::string> list; // separators ';' and ',' are dropped
    size_t at = 0;                 // next token
    std::string error;             // first problem met
};

// Braces become single tokens. A quoted string stays one token with its quotes, and an
// unterminated quote takes the rest of the text. Any other run ends at whitespace, a separator or
// a brace. Because ';' and ',' are skipped, "1.0;2.0," gives "1.0" and "2.0".
static std::vector<std::string> tokenize(const std::string &text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (std::isspace(uint8_t(c)) || c == ';' || c == ',') {
            i++;
        } else if (c == '{' || c == '}') {
            out.push_back(std::string(1, c)), i++;
        } else if (c == '"') {
            size_t end = text.find('"', i + 1);
            if (end == std::string::npos) end = text.size() - 1;
            out.push_back(text.substr(i, end - i + 1)), i = end + 1;
        } else {
            size_t start = i;
            while (i < text.size() && !std::isspace(uint8_t(text[i])) && text[i] != ';' &&
                   text[i] != ',' && text[i] != '{' && text[i] != '}')
                i++;
            out.push_back(text.substr(start, i - start));
        }
    }
    return out;
}

// Past the end this returns "" and records the error once. Every later read also sees "", so the
// loops that test error or peek stop instead of reading on.
static std::string next(Tokens *t) {
    if (t->at >= t->list.size()) {
        if (t->error.empty()) t->error = "unexpected end of file";
        return "";
    }
    return t->list[t->at++];
}

static std::string peek(const Tokens *t) {
    return t->at < t->list.size() ? t->list[t->at] : "";
}

// The whole token must parse. Either "3x" or "" sets the error and yields 0, so a count read after
// a failure is 0 and the loop it drives does not run.
static double number(Tokens *t) {
    std::string s = next(t);
    char *end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != 0) {
        if (t->error.empty()) t->error = "number expected, got '" + s + "'";
        return 0;
    }
    return v;
}

// Only the first error is kept, so the message names the earliest mismatch.
static void expect(Tokens *t, const char *what) {
    std::string s = next(t);
    if (s != what && t->error.empty())
        t->error = std::string("expected '") + what + "', got '" + s + "'";
}

// Opening of a data object: optional name, then "{".
static std::string open_object(Tokens *t) {
    std::string name;
    // A name is taken only when the next token is not "{". "Mesh body {" names the mesh body,
    // while "Mesh {" leaves the name empty.
    if (peek(t) != "{") name = next(t);
    expect(t, "{");
    return name;
}

// ---- templates --------------------------------------------------------------------------------

static void read_faces(Tokens *t, std::vector<int> *faces) {
    // Each face's three indices are appended flat, so face f uses entries 3f to 3f+2. The loop
    // stops after the face that set an error.
    int count = int(number(t));
    for (int f = 0; f < count && t->error.empty(); f++) {
        if (int(number(t)) != 3) t->error = "face that is not a triangle";
        for (int k = 0; k < 3; k++) faces->push_back(int(number(t)));
    }
}

static void read_material(Tokens *t, XTestMesh *mesh) {
    open_object(t);
    // The 11 numbers are split as 4 colour, 1 power, 3 specular and 3 emissive.
    for (int i = 0; i < 11; i++) number(t); // colour, power, specular, emissive
    std::string texture;
    while (t->error.empty() && peek(t) != "}") {
        if (next(t) != "TextureFilename") {
            t->error = "unexpected object in Material";
            break;
        }
        open_object(t);
        texture = next(t);
        expect(t, "}");
    }
    expect(t, "}");
    // Strips the quotes. A material without TextureFilename still pushes an empty string, which
    // keeps one entry per material.
    if (texture.size() >= 2) texture = texture.substr(1, texture.size() - 2);
    mesh->textures.push_back(texture);
}

static void read_mesh_children(Tokens *t, XTestMesh *mesh) {
    while (t->error.empty() && peek(t) != "}") {
        std::string type = next(t);
        open_object(t);
        if (type == "MeshNormals") {
            int count = int(number(t));
            // Normals are stored flat, x y z per normal, and are followed by their own triangle
            // list.
            for (int i = 0; i < count * 3; i++) mesh->normals.push_back(float(number(t)));
            read_faces(t, &mesh->normal_faces);
        } else if (type == "MeshTextureCoords") {
            int count = int(number(t));
            for (int i = 0; i < count * 2; i++) mesh->uvs.push_back(float(number(t)));
        } else if (type == "MeshMaterialList") {
            // The material count and the per-face indices come before the Material objects. These
            // are read for as long as the next token is "Material".
            mesh->material_count = int(number(t));
            int count = int(number(t));
            for (int i = 0; i < count; i++) mesh->face_materials.push_back(int(number(t)));
            while (t->error.empty() && peek(t) == "Material") next(t), read_material(t, mesh);
        } else {
            t->error = "unknown object in Mesh: " + type;
        }
        expect(t, "}");
    }
}

static void read_mesh(Tokens *t, XTestModel *model) {
    XTestMesh mesh;
    mesh.name = open_object(t);
    int count = int(number(t));
    // Positions are stored flat, x y z per vertex.
    for (int i = 0; i < count * 3; i++) mesh.positions.push_back(float(number(t)));
    read_faces(t, &mesh.faces);
    read_mesh_children(t, &mesh);
    expect(t, "}");
    // The mesh is pushed even after an error, so partial data sits alongside model.error.
    model->meshes.push_back(mesh);
}

static void read_frame(Tokens *t, XTestModel *model) {
    // Names are pushed as each frame opens, so through recursion a parent's name comes before
    // those of its nested frames.
    model->frames.push_back(open_object(t));
    while (t->error.empty() && peek(t) != "}") {
        std::string type = next(t);
        if (type == "FrameTransformMatrix") {
            open_object(t);
            for (int i = 0; i < 16; i++) number(t);
            expect(t, "}");
        } else if (type == "Mesh") {
            read_mesh(t, model);
        } else if (type == "Frame") {
            read_frame(t, model);
        } else {
            t->error = "unknown object in Frame: " + type;
        }
    }
    expect(t, "}");
}

static void read_animation(Tokens *t, std::vector<XTestTrack> *tracks) {
    open_object(t);
    XTestTrack track;
    // An Animation first holds a reference to its frame in its own braces: "{ name }".
    expect(t, "{");
    track.frame = next(t);
    expect(t, "}");
    if (next(t) != "AnimationKey") t->error = "AnimationKey expected";
    open_object(t);
    track.key_type = int(number(t));
    int keys = int(number(t));
    for (int k = 0; k < keys && t->error.empty(); k++) {
        XTestKey key;
        key.time = int(number(t));
        key.values = int(number(t));
        // The values are only consumed; each key keeps only its time and count.
        for (int v = 0; v < key.values; v++) number(t);
        track.keys.push_back(key);
    }
    expect(t, "}");
    // The first expect closes AnimationKey, the second closes Animation.
    expect(t, "}");
    tracks->push_back(track);
}

// ---- file -------------------------------------------------------------------------------------

XTestModel x_test_read(const std::string &text) {
    XTestModel model;
    const std::string header = "xof 0303txt 0032";
    // The header must start the text exactly. The comma expression sets the error and then returns
    // the model.
    if (text.compare(0, header.size(), header) != 0) return model.error = "no text header", model;
    Tokens t;
    t.list = tokenize(text.substr(header.size()));
    while (t.error.empty() && t.at < t.list.size()) {
        std::string type = next(&t);
        if (type == "Frame") {
            read_frame(&t, &model);
        } else if (type == "Mesh") {
            read_mesh(&t, &model);
        } else if (type == "AnimTicksPerSecond") {
            open_object(&t);
            number(&t);
            expect(&t, "}");
        } else if (type == "AnimationSet") {
            std::vector<XTestTrack> tracks;
            std::string name = open_object(&t);
            while (t.error.empty() && peek(&t) == "Animation")
                next(&t), read_animation(&t, &tracks);
            expect(&t, "}");
            model.sets.push_back({name, tracks});
        } else {
            t.error = "unknown top-level object: " + type;
        }
    }
    // The meshes, frames and sets gathered before an error are returned along with it.
    model.error = t.error;
    return model;
}
