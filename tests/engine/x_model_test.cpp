// The engine's ".x" reader: every model of both asset archives (counts, sizes, animation sets and
// their keys, poses between keys), a hand-written file with the parts of the format our models do
// not use, and a table of damaged files that must each be refused with a reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "engine/x_model.h"
#include "tests/assets/zip_reader.h"

namespace {

// ---- Archives -----------------------------------------------------------------------------------

struct Archive {
    // Keyed by the entry's name with its first five characters dropped, which is the bare file
    // name such as "Tor.x" that k_models uses, and holding the whole file as text.
    std::map<std::string, std::string> models; // "Tor.x" -> text
};

// Reads and unzips each archive at most once for the whole test run and hands back the cached
// copy; `low` must be 0 (Data.dat) or 1 (the low set), since it indexes two-element arrays. Only
// entries ending in ".x" are kept.
const Archive &archive(int low) {
    static Archive loaded[2];
    static int done[2];
    if (!done[low]) {
        // Marked done before the read, so a second call never reads the archive again, even if
        // this one found no models.
        done[low] = 1;
        std::vector<uint8_t> bytes = read_file_bytes(low ? MV_TEST_DATA_LOW_DAT : MV_TEST_DATA_DAT);
        ZipTestArchive zip = zip_test_read(bytes);
        for (const ZipTestEntry &e : zip.entries) {
            // Needs at least one character before ".x", so an entry named just ".x" is skipped;
            // the size check also keeps compare() inside the string.
            if (e.name.size() < 3 || e.name.compare(e.name.size() - 2, 2, ".x") != 0) continue;
            std::vector<uint8_t> data = zip_test_data(bytes, e);
            loaded[low].models[e.name.substr(5)] = std::string(data.begin(), data.end());
        }
    }
    return loaded[low];
}

// The reader's return value is not looked at: tests judge success by `error` being empty, and a
// refused file leaves meshes, frames and sets empty (checked in the damaged-file table).
XModel read_model(const std::string &text) {
    XModel model;
    x_model_read(text.data(), text.size(), &model);
    return model;
}

// Counts triangles as indices / 3 per mesh, summed over all meshes; the hand-written model's 9
// indices give 3.
int triangles(const XModel &m) {
    size_t n = 0;
    for (const XMesh &mesh : m.meshes) n += mesh.indices.size() / 3;
    return (int)n;
}

// Lowest and highest y of every vertex in the rest pose.
void rest_heights(const XModel &m, float *low, float *high) {
    // One 4 x 4 matrix of 16 floats per frame, first the local poses, then the same poses combined
    // with their parents.
    std::vector<float> locals(m.frames.size() * 16), worlds(locals.size());
    // Set -1 at time 0 is the rest pose: no animation is applied, so the file's own frame matrices
    // are used.
    x_model_pose_local(&m, -1, 0, locals.data());
    x_model_pose_world(&m, locals.data(), worlds.data());
    *low = 1e9f, *high = -1e9f;
    for (const XMesh &mesh : m.meshes)
        for (const XVertex &v : mesh.vertices) {
            float p[3];
            // Each mesh hangs on one frame, and that frame's world matrix carries the vertex into
            // model space; only y (p[1]) is kept. This needs mesh.frame >= 0, which holds for the
            // archive models.
            x_mat_point(&worlds[(size_t)mesh.frame * 16], v.position, p);
            *low = std::fmin(*low, p[1]), *high = std::fmax(*high, p[1]);
        }
}

// ---- Every model --------------------------------------------------------------------------------

struct ModelCase {
    // The name the archive map is searched by, also used in failure traces.
    const char *file;
    // Expected counts of frames and meshes after reading.
    int frames, meshes;
    // The model's single texture file name; the test requires exactly one texture per model.
    const char *texture;
    float bottom, top; // rest-pose heights (+-0.03)
};

// One entry per model of each archive: the first test demands that both archives hold exactly this
// many ".x" files, so adding a model to an archive needs a row here.
const ModelCase k_models[] = {
    {"Box.x", 1, 1, "woodbox.jpg", 0, 0.8f},
    {"Burg.x", 1, 1, "Burg.jpg", 0, 2.7f},
    {"Cube.x", 1, 1, "wall2.jpg", 0, 1.0f},
    {"FireStones.x", 1, 1, "FireStones.jpg", -0.04f, 0.17f},
    {"Lamp.x", 1, 1, "Lamp.jpg", 0, 1.79f},
    {"OB.x", 1, 1, "wall2.jpg", 0, 1.85f},
    {"Palm.x", 1, 1, "Palm_01.jpg", 0, 1.39f},
    {"Schatztrue-Anim-Optimized.x", 2, 2, "Schatztrue_grp.jpg", 0, 0.47f},
    {"Schatztrue-Optimized.x", 2, 2, "Schatztrue_grp.jpg", 0, 0.47f},
    {"Spikes.x", 1, 1, "Spikes.jpg", 0, 0.35f},
    {"Tor.x", 3, 3, "Tor.jpg", 0, 1.15f},
    {"Tree-Complex-Bird-Optimized.x", 1, 1, "Tree-Complex-Bird.jpg", -0.01f, 1.74f},
    {"Tree-Complex-Dead-Optimized.x", 1, 1, "Tree-Complex-Dead.jpg", -0.01f, 1.46f},
    {"Tree-Complex-Optimized.x", 1, 1, "Tree-Complex.jpg", -0.01f, 1.61f},
    {"Woodwall.x", 1, 1, "Woodwall.jpg", 0, 0.9f},
    {"Woodwall2.x", 1, 1, "Woodwall.jpg", 0, 1.05f},
    {"anim_wolf_1.x", 8, 7, "Tex_Wolf.jpg", -0.01f, 0.56f},
    {"bomb.x", 1, 1, "bomb.jpg", 0, 0.68f},
    {"bush.x", 1, 1, "Bush1.jpg", -0.02f, 0.52f},
    {"evil-swordman-Optimized.x", 8, 7, "evil-swordman_grp.jpg", 0, 1.09f},
    {"evil-swordman-attack-Optimized.x", 8, 7, "evil-swordman_grp.jpg", 0, 1.09f},
    {"evil-swordman-die-Optimized.x", 8, 7, "evil-swordman_grp.jpg", 0, 1.09f},
    {"flare.x", 1, 1, "flare.jpg", 0, 0.8f},
    {"key.x", 1, 1, "key.jpg", 0.35f, 0.55f},
    {"plane.x", 1, 1, "ground-tex.jpg", 0, 0},
    {"shield.x", 1, 1, "shield.jpg", 0.1f, 0.8f},
    {"swordman-Optimized.x", 8, 7, "swordman_grp.jpg", 0, 1.10f},
    {"swordman-die-Optimized.x", 8, 7, "swordman_grp.jpg", 0, 1.10f},
    {"swordman-fight-Optimized.x", 8, 7, "swordman_grp.jpg", 0, 1.10f},
    {"swordman-fight2-Optimized.x", 8, 7, "swordman_grp.jpg", 0, 1.10f},
    {"swordman-hands-up-Optimized.x", 8, 7, "swordman_grp.jpg", 0, 1.10f},
    {"swordman-hit-Optimized.x", 8, 7, "swordman_grp.jpg", 0, 1.10f},
    {"tree02.x", 1, 1, "TreeTexture2.jpg", 0, 1.8f},
    {"tree51.x", 1, 1, "TreeTexture2.jpg", 0, 1.45f},
    {"wappen.x", 1, 1, "wappen.jpg", 0, 1.1f},
};

TEST(XModelArchive, EveryModelOfBothSetsReadsWithItsFramesTextureAndHeight) {
    for (int low = 0; low < 2; low++) {
        // Equal counts plus a successful find for every row mean the archive has no model this
        // table leaves out.
        EXPECT_EQ(archive(low).models.size(), std::size(k_models)) << "low " << low;
        for (const ModelCase &c : k_models) {
            SCOPED_TRACE(std::string(c.file) + (low ? " (low)" : ""));
            auto found = archive(low).models.find(c.file);
            // An ASSERT inside the loop ends the whole test, so the models after a missing one,
            // and the low set, go unchecked.
            ASSERT_NE(found, archive(low).models.end());
            XModel m = read_model(found->second);
            // An empty error means the reader accepted the file; the checks below would be
            // meaningless otherwise.
            ASSERT_EQ(m.error, "");
            EXPECT_EQ((int)m.frames.size(), c.frames);
            EXPECT_EQ((int)m.meshes.size(), c.meshes);
            ASSERT_EQ(m.textures.size(), 1u);
            EXPECT_EQ(m.textures[0], c.texture);
            float bottom = 0, top = 0;
            rest_heights(m, &bottom, &top);
            EXPECT_NEAR(bottom, c.bottom, 0.03f);
            EXPECT_NEAR(top, c.top, 0.03f);
            // Two triangles are the least a drawable model can have, for example the ground
            // plane's single quad.
            EXPECT_GE(triangles(m), 2);
            // Minimum never above maximum on each of x, y and z, so the bounds describe a real
            // box.
            for (int j = 0; j < 3; j++) EXPECT_LE(m.bounds_min[j], m.bounds_max[j]);
        }
    }
}

TEST(XModelArchive, LowSetHasFewerTrianglesOnRoundModelsOnly) {
    for (const ModelCase &c : k_models) {
        SCOPED_TRACE(c.file);
        int full = triangles(read_model(archive(0).models.at(c.file)));
        int low = triangles(read_model(archive(1).models.at(c.file)));
        // The low set may keep or reduce a model's triangles but never add any.
        EXPECT_LE(low, full);
        std::string file = c.file;
        // The box and the ground plane are flat-sided, so the low set has nothing to reduce there.
        if (file == "Box.x" || file == "plane.x") {
            EXPECT_EQ(low, full);
        }
        // find() == 0 means the name starts with "Tree-Complex", which covers the three complex
        // trees; each must lose triangles.
        if (file.find("Tree-Complex") == 0) {
            EXPECT_LT(low, full);
        }
    }
}

TEST(XModelArchive, EveryVertexHasAUnitNormalAndEveryCornerAMaterial) {
    for (const ModelCase &c : k_models) {
        SCOPED_TRACE(c.file);
        XModel m = read_model(archive(0).models.at(c.file));
        for (const XMesh &mesh : m.meshes) {
            // Every mesh needs at least one part, that is, a run of indices drawn with one
            // material.
            ASSERT_FALSE(mesh.parts.empty());
            for (const XVertex &v : mesh.vertices) {
                float len = std::sqrt(v.normal[0] * v.normal[0] + v.normal[1] * v.normal[1] +
                                      v.normal[2] * v.normal[2]);
                // Normals within 0.001 of unit length; lighting would brighten or darken surfaces
                // otherwise.
                ASSERT_NEAR(len, 1.0f, 1e-3f);
                // A negative material means a corner with no material; every vertex must carry
                // one.
                ASSERT_GE(v.material, 0);
            }
        }
    }
}

// ---- Animations ---------------------------------------------------------------------------------

struct SetCase {
    const char *file;
    const char *set;
    // Length of the set in seconds, compared within 0.01.
    float seconds;
    int tracks;
    // Number of rotation keys in the set's first track.
    int first_track_keys;
};

// anim_wolf_1.x appears twice because one file holds both its Run and Attack sets.
const SetCase k_sets[] = {
    {"swordman-Optimized.x", "Walk", 1.0f, 4, 3},
    {"swordman-die-Optimized.x", "Die", 1.0f, 3, 4},
    {"swordman-fight-Optimized.x", "Fight", 1.0f, 2, 5},
    {"swordman-fight2-Optimized.x", "Fight2", 1.0f, 2, 4},
    {"swordman-hands-up-Optimized.x", "HandsUp", 1.0f, 3, 3},
    {"swordman-hit-Optimized.x", "Hit", 0.5f, 3, 3},
    {"evil-swordman-Optimized.x", "Walk", 1.0f, 4, 3},
    {"evil-swordman-attack-Optimized.x", "Attack", 1.0f, 2, 4},
    {"evil-swordman-die-Optimized.x", "DieSideways", 1.0f, 4, 4},
    {"anim_wolf_1.x", "Run", 0.667f, 6, 3},
    {"anim_wolf_1.x", "Attack", 0.5f, 2, 4},
    {"Schatztrue-Anim-Optimized.x", "Open", 1.333f, 1, 5},
    {"Tor.x", "Open", 1.0f, 2, 4},
};

TEST(XModelArchive, FightersWolfChestAndGateCarryTheirAnimationSets) {
    for (const SetCase &c : k_sets) {
        SCOPED_TRACE(std::string(c.file) + " " + c.set);
        XModel m = read_model(archive(0).models.at(c.file));
        // A negative result means no set of that name, which stops the test here.
        int set = x_model_find_set(&m, c.set);
        ASSERT_GE(set, 0);
        EXPECT_NEAR(x_model_set_seconds(&m, set), c.seconds, 0.01f);
        const XAnimSet &s = m.sets[(size_t)set];
        ASSERT_EQ((int)s.tracks.size(), c.tracks);
        EXPECT_EQ((int)s.tracks[0].rotation.times.size(), c.first_track_keys);
        // The first track's position keys must match its rotation keys in number.
        EXPECT_EQ(s.tracks[0].position.times.size(), s.tracks[0].rotation.times.size());
    }
    // Models without animation must read with no sets at all.
    for (const char *still : {"Box.x", "tree02.x", "Schatztrue-Optimized.x", "Lamp.x"})
        EXPECT_TRUE(read_model(archive(0).models.at(still)).sets.empty()) << still;
}

// The angle about x of a frame's local matrix, in degrees.
float angle_x(const float *m) {
    // For a turn about x, element 5 holds the cosine and element 6 the sine, so atan2 returns the
    // angle in -180..180 degrees; a matrix with m[5] = m[6] = 0.7071 gives 45.
    return std::atan2(m[6], m[5]) * 180.0f / 3.14159265f;
}

// Poses every frame of the model, then takes the first frame whose name matches; an unknown name
// records a failure and returns 0 so the caller's check fails too.
float frame_angle(const XModel &m, int set, float seconds, const char *frame) {
    std::vector<float> locals(m.frames.size() * 16);
    x_model_pose_local(&m, set, seconds, locals.data());
    for (size_t f = 0; f < m.frames.size(); f++)
        if (m.frames[f].name == frame) return angle_x(&locals[f * 16]);
    ADD_FAILURE() << "no frame " << frame;
    return 0;
}

// The walk runs 1 s and puts tick 15 at 0.5 s, so 0.125 s is tick 3.75, where the leg is a quarter
// of the way from 25 to -25: 25 - 50 x 3.75 / 15 = 12.5 degrees.
TEST(XModelArchive, PosesInterpolateBetweenKeysAndLoop) {
    // The walk swings the left leg from 25 degrees (tick 0) to -25 (tick 15) and back (tick 30).
    XModel m = read_model(archive(0).models.at("swordman-Optimized.x"));
    int walk = x_model_find_set(&m, "Walk");
    struct {
        float seconds, degrees;
    } cases[] = {{0, 25},    {0.125f, 12.5f}, {0.25f, 0}, {0.5f, -25},
                 {0.75f, 0}, {1.25f, 0},      {-0.25f, 0}};
    // Only magnitudes are compared, so these checks hold whichever way round the matrix turns the
    // leg; the product check below catches the direction.
    for (auto c : cases)
        EXPECT_NEAR(std::fabs(frame_angle(m, walk, c.seconds, "LegL")), std::fabs(c.degrees), 0.5f)
            << c.seconds;
    // A negative product means the angles at 0.05 s and 0.45 s have opposite signs: the leg passed
    // through straight between them.
    EXPECT_LT(frame_angle(m, walk, 0.05f, "LegL") * frame_angle(m, walk, 0.45f, "LegL"), 0)
        << "the leg swings through";
    // The rest pose leaves the legs straight; the gate's doors swing open by the end of "Open".
    EXPECT_NEAR(frame_angle(m, -1, 0.3f, "LegL"), 0, 0.01f);
    // The gate's set 0 is used directly; k_sets shows its one set is "Open" at 1 s.
    XModel gate = read_model(archive(0).models.at("Tor.x"));
    std::vector<float> rest(gate.frames.size() * 16), open(rest.size());
    x_model_pose_local(&gate, -1, 0, rest.data());
    // 0.999 s is just inside the end of the 1 s set, so the pose is the opened one and not the
    // start of a loop.
    x_model_pose_local(&gate, 0, 0.999f, open.data());
    // Frame 0 is skipped: only the frames after it, the doors, are expected to turn.
    for (size_t f = 1; f < gate.frames.size(); f++) {
        // Uses the x and z entries of each matrix's first row; when a door turns about the
        // vertical, their dot product is the cosine of the turn, and below 0.2 means within about
        // 12 degrees of a right angle.
        float dot = rest[f * 16] * open[f * 16] + rest[f * 16 + 2] * open[f * 16 + 2];
        EXPECT_LT(std::fabs(dot), 0.2f) << gate.frames[f].name << " turned about a right angle";
    }
}

// ---- A hand-written file ------------------------------------------------------------------------

const char *k_hand = R"(xof 0303txt 0032
// Parts of the format the game's own models do not use.
template Header { <3D82AB43-62DA-11cf-AB39-0020AF71E433> WORD major; }
Header { 1; 0; 1; }
Material Red { 1.0;0.0;0.0;1.0;; 5.0; 0.0;0.0;0.0;; 0.5;0.0;0.0;; TextureFilename { "red.png"; } }
AnimTicksPerSecond { 10; }
Frame Root {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 2,0,0,1;; }
  Frame Arm {
    FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,1,0,1;; }
    Mesh Quad {
      5; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 0;2;0;;
      2; 4;0,3,2,1;, 3;3,4,2;;
      MeshNormals { 2; 0;0;-1;, 0;0;1;; 2; 4;0,0,0,0;, 3;1,1,1;; }
      MeshTextureCoords { 5; 0;1;, 1;1;, 1;0;, 0;0;, 0;0;; }
      MeshMaterialList { 2; 2; 1, 0;;
        { Red }
        Material { 0;0;1;1;; 1; 0;0;0;; 0;0;0;; }
      }
      VertexDuplicationIndices { 5; 5; 0, 1, 2, 3, 4;; }
    }
  }
}
AnimationSet Wave {
  Animation { { Arm } AnimationKey { 0; 2; 0; 4; 1,0,0,0;;, 10; 4; 0.7071068,0.7071068,0,0;;; }
              AnimationKey { 2; 2; 0; 3; 0,1,0;;, 10; 3; 0,3,0;;; } }
}
)";

// ---- Coarser copies -----------------------------------------------------------------------------

// Largest side of the model's bounds.
float model_side(const XModel &m) {
    // Largest extent over x, y and z; the grid tests divide it by a cell count to get one cell's
    // size.
    float side = 0;
    for (int j = 0; j < 3; j++) side = std::fmax(side, m.bounds_max[j] - m.bounds_min[j]);
    return side;
}

// Coarser grids keep fewer triangles, never more, and every index stays in range.
TEST(XModelSimplify, CoarserGridsKeepFewerTrianglesOfEveryLargeModel) {
    const struct {
        const char *file;
        float most_at_10; // share of the triangles a 10-cell grid may keep
    } cases[] = {
        {"Tree-Complex-Optimized.x", 0.65f},
        {"Tree-Complex-Bird-Optimized.x", 0.5f},
        {"tree51.x", 0.65f},
        {"bush.x", 0.8f},
        {"swordman-Optimized.x", 0.3f},
        {"anim_wolf_1.x", 0.3f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        XModel m = read_model(archive(0).models.at(c.file));
        // `previous` starts at the full count, so even the finest grid must not add triangles.
        int full = triangles(m), previous = full;
        // Fewer cells across the model means bigger cells: a side of 2.8 gives cells of 0.2 at 14
        // and about 0.93 at 3, each step coarser than the last.
        for (float cells : {14.0f, 10.0f, 5.0f, 3.0f}) {
            int kept = 0;
            for (const XMesh &mesh : m.meshes) {
                XMesh simple;
                x_mesh_simplify(&mesh, model_side(m) / cells, &simple);
                // Parts survive simplifying one for one, even when a part loses all its triangles.
                ASSERT_EQ(simple.parts.size(), mesh.parts.size());
                for (uint32_t i : simple.indices) ASSERT_LT(i, simple.vertices.size());
                kept += (int)(simple.indices.size() / 3);
            }
            EXPECT_LE(kept, previous) << cells;
            if (cells == 10.0f) {
                EXPECT_LE(kept, c.most_at_10 * full);
                // Integer division: a model of 1000 triangles must keep more than 100 at the
                // 10-cell grid.
                EXPECT_GT(kept, full / 10); // still the model, not a few shards
            }
            previous = kept;
        }
    }
}

// A flat square of 2 x 2 quads (3 x 3 vertices 1 apart, facing -z), one part, one material.
XMesh square_of_quads() {
    XMesh square;
    // Frame -1 ties the mesh to no frame; it is only simplified and compared, never posed.
    square.frame = -1;
    // A white material with texture -1, the value the reader gives a material without a texture
    // file.
    square.materials.push_back(XMaterial{{1, 1, 1, 1}, 0, {0, 0, 0}, {0, 0, 0}, -1});
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 3; x++)
            square.vertices.push_back(XVertex{{(float)x, (float)y, 0}, {0, 0, -1}, {0, 0}, 0});
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 2; x++) {
            // `a` is a quad's lower-left corner, a + 1 its right neighbour, a + 3 the one above
            // and a + 4 the diagonal; the quad at (1, 1) has a = 4 and gives triangles 4, 7, 5 and
            // 5, 7, 8.
            uint32_t a = (uint32_t)(y * 3 + x);
            square.indices.insert(square.indices.end(), {a, a + 3, a + 1, a + 1, a + 3, a + 4});
        }
    // One part spanning all 24 indices, 8 triangles of 3 corners.
    square.parts.push_back(XPart{0, 24, 0});
    return square;
}

// A square of 2 x 2 quads: a grid as fine as its own corners keeps all of it,
// one cell across collapses it entirely, a zero cell copies it.
TEST(XModelSimplify, GridDecidesWhatMerges) {
    XMesh square = square_of_quads();
    const struct {
        float cell;
        int triangles, vertices;
    } cases[] = {{0.5f, 8, 9}, {1.0f, 8, 9}, {1.5f, 2, 4}, {10.0f, 0, 1}, {0.0f, 8, 9}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        XMesh simple;
        x_mesh_simplify(&square, c.cell, &simple);
        EXPECT_EQ((int)simple.indices.size() / 3, c.triangles);
        EXPECT_EQ((int)simple.vertices.size(), c.vertices);
        ASSERT_EQ(simple.parts.size(), 1u);
        // The one part must cover exactly the indices that remain.
        EXPECT_EQ(simple.parts[0].count, c.triangles * 3);
        // Merged vertices keep facing -z, since every normal they came from did.
        for (const XVertex &v : simple.vertices) EXPECT_NEAR(v.normal[2], -1, 1e-5f);
    }
}

// A copy whose triangles no longer reach the model's sides does not keep its shape.
TEST(XModelSimplify, ShapeKeptOnlyWhileTheTrianglesReachTheSides) {
    XMesh square = square_of_quads();
    const struct {
        float cell, tolerance;
        int kept;
    } cases[] = {{1.0f, 0.1f, 1}, {1.5f, 2.0f, 1}, {1.5f, 0.1f, 0}, {10.0f, 5.0f, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        XMesh simple;
        x_mesh_simplify(&square, c.cell, &simple);
        EXPECT_EQ(x_mesh_keeps_shape(&square, &simple, c.tolerance), c.kept);
    }
}

TEST(XModelHand, TemplatesReferencesPolygonsAndSeparateKeysAreRead) {
    XModel m = read_model(k_hand);
    ASSERT_EQ(m.error, "");
    // Root and Arm, with Arm's parent being frame 0, Root.
    ASSERT_EQ(m.frames.size(), 2u);
    EXPECT_EQ(m.frames[1].parent, 0);
    ASSERT_EQ(m.meshes.size(), 1u);
    const XMesh &mesh = m.meshes[0];
    EXPECT_EQ(mesh.frame, 1);
    // The quad face becomes two triangles and the triangle face one: 3 x 3 = 9 indices.
    EXPECT_EQ(mesh.indices.size(), 9u) << "a quad gives two triangles, a triangle one";
    // The corners of the triangle use the other normal: positions 2, 3, 4 appear twice.
    EXPECT_EQ(mesh.vertices.size(), 7u);
    // The face materials are "1, 0": the quad takes material 1 and the triangle material 0, and
    // the parts come in material order, the triangle's first.
    ASSERT_EQ(mesh.parts.size(), 2u);
    EXPECT_EQ(mesh.parts[0].material, 0); // the triangle, red by reference
    EXPECT_EQ(mesh.parts[0].count, 3);
    EXPECT_EQ(mesh.parts[1].count, 6);
    EXPECT_FLOAT_EQ(mesh.materials[0].colour[0], 1.0f);
    // Red's blocks are colour, power 5, specular, then emissive 0.5, 0, 0.
    EXPECT_FLOAT_EQ(mesh.materials[0].emissive[0], 0.5f);
    // Texture 0 indexes m.textures ("red.png"); the inline blue material has no texture file,
    // hence -1.
    EXPECT_EQ(mesh.materials[0].texture, 0);
    EXPECT_EQ(mesh.materials[1].texture, -1);
    ASSERT_EQ(m.textures.size(), 1u);
    EXPECT_EQ(m.textures[0], "red.png");
    EXPECT_EQ(m.ticks_per_second, 10.0f);
    // Halfway through the wave the arm has turned 45 degrees about x and risen to y = 2.
    std::vector<float> locals(32), worlds(32);
    // At 10 ticks per second 0.5 s is tick 5, halfway between the keys at 0 and 10: the rotation
    // goes from none to 90 degrees about x, so 45, and the position from y = 1 to y = 3, so 2,
    // which lands in element 13 of Arm's matrix (starting at 16).
    x_model_pose_local(&m, 0, 0.5f, locals.data());
    EXPECT_NEAR(angle_x(&locals[16]), 45.0f, 0.1f);
    EXPECT_NEAR(locals[16 + 13], 2.0f, 1e-4f);
    x_model_pose_world(&m, locals.data(), worlds.data());
    // Root moves by x = 2, and Arm's world matrix takes that move in element 12.
    EXPECT_NEAR(worlds[16 + 12], 2.0f, 1e-4f) << "the parent's move is added";
    // The top rises to y = 1 + 2f + 2 cos(90f degrees), highest (3.42) near f = 0.44; the
    // bounds sample the poses, so they come close to it from below.
    EXPECT_NEAR(m.bounds_max[1], 3.42f, 0.03f) << "bounds cover the raised pose";
}

// ---- Damaged files ------------------------------------------------------------------------------

std::string replace(std::string text, const std::string &from, const std::string &to) {
    // Only the first match is replaced; a missing pattern fails the test and returns the text
    // unchanged, so the table row would not be damaged at all.
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Nests `depth` frames, puts one triangle mesh in the innermost and closes every frame, giving a
// valid file whose only fault is its depth.
std::string deep_frames(int depth) {
    std::string text = "xof 0303txt 0032\n";
    for (int i = 0; i < depth; i++) text += "Frame F" + std::to_string(i) + " {\n";
    text += "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n";
    for (int i = 0; i < depth; i++) text += "}\n";
    return text;
}

TEST(XModelDamaged, EveryDamagedFileIsRefusedWithItsReason) {
    const std::string good = k_hand;
    // The undamaged file must read, or every refusal below could come from the base text instead
    // of the damage.
    ASSERT_EQ(read_model(good).error, "");
    struct {
        std::string text;
        const char *reason;
    } cases[] = {
        {"", "not a DirectX model"},
        {"xof 0303bin 0032 ....", "not a text model"},
        {"xof 0303txt 0016\n", "unknown float size"},
        {"xof 0303txt 0032\nHeader { 1; 0; 1; }\n", "no mesh"},
        {good.substr(0, good.size() / 2), "Mesh faces 2 is more than the file holds"},
        {good.substr(0, good.find("MeshNormals")), "file ends where '}' of Mesh belongs"},
        {replace(good, "5; 0;0;0;,", "4000000000; 0;0;0;,"),
         "position count 4000000000 out of range"},
        {replace(good, "5; 0;0;0;,", "900000; 0;0;0;,"), "more than the file holds"},
        {replace(good, "2; 4;0,3,2,1;", "1000000; 4;0,3,2,1;"), "more than the file holds"},
        {replace(good, "3;3,4,2;;", "3;3,9,2;;"), "index 9 out of range (5 entries)"},
        {replace(good, "3;3,4,2;;", "2;3,4;;"), "corner count 2 out of range"},
        {replace(good, "4;0,0,0,0;", "4;0,0,7,0;"), "MeshNormals: index 7 out of range"},
        {replace(good, "2; 4;0,0,0,0;, 3;1,1,1;;", "1; 4;0,0,0,0;;"), "MeshNormals: 1 faces for 2"},
        {replace(good, "1;1;, 1;0;", "nan;1;, 1;0;"), "number expected, found 'nan'"},
        {replace(good, "0;1;0;, 0;2;0;;", "0;1e39;0;, 0;2;0;;"), "number out of range"},
        {replace(good, "0;1;0;, 0;2;0;;", "0;inf;0;, 0;2;0;;"), "number expected, found 'inf'"},
        {replace(good, "2; 2; 1, 0;;", "2; 2; 1, 5;;"), "material index 5 out of range"},
        {replace(good, "2; 2; 1, 0;;", "3; 2; 1, 0;;"), "2 materials where 3 were announced"},
        {replace(good, "{ Red }", "{ Green }"), "unknown material 'Green'"},
        {replace(good, "MeshTextureCoords { 5;", "MeshTextureCoords { 4;"),
         "texture coordinates for"},
        {replace(good, "{ Arm }", "{ Leg }"), "unknown frame 'Leg'"},
        {replace(good, "10; 3; 0,3,0", "-1; 3; 0,3,0"), "key time -1 out of range"},
        {replace(good, "AnimationKey { 2; 2; 0;", "AnimationKey { 2; 2; 12;"), "comes after"},
        {replace(good, "0; 3; 0,1,0", "0; 4; 0,1,0"), "key of 4 values for type 2"},
        {replace(good, "AnimationKey { 0;", "AnimationKey { 7;"), "key type 7 out of range"},
        {replace(good, "VertexDuplicationIndices", "Frame Inner { } Foo"), "Frame inside a Mesh"},
        {replace(good, "\nHeader {", "\nMeshNormals {"), "MeshNormals' at the top level"},
        {good + "}\n", "'}' at the top level"},
        {replace(good, "AnimationSet Wave {", "AnimationSet Wave { Mesh {"),
         "'Mesh' inside an AnimationSet"},
        {replace(good, "\"red.png\"", "\"red.png"), "unclosed \""},
        {replace(good, "\"red.png\"", "\"\""), "texture file name of 0 bytes"},
        {deep_frames(60), "nested deeper than 48"},
    };
    // The error only has to contain the reason, so line prefixes and other detail may surround it.
    for (const auto &c : cases) {
        XModel m = read_model(c.text);
        EXPECT_NE(m.error.find(c.reason), std::string::npos)
            << "expected \"" << c.reason << "\", got \"" << m.error << "\"";
        // A refused file yields nothing at all, no half-read meshes, frames or sets.
        EXPECT_TRUE(m.meshes.empty() && m.frames.empty() && m.sets.empty()) << c.reason;
    }
    // 40 levels read fine, so the limit lies between 40 and 60.
    EXPECT_EQ(read_model(deep_frames(40)).error, "") << "nesting within the limit is fine";
}

TEST(XModelDamaged, ReasonsNameTheLine) {
    std::string text = replace(k_hand, "3;3,4,2;;", "3;3,9,2;;");
    EXPECT_EQ(read_model(text).error.rfind("line 13: ", 0), 0u) << read_model(text).error;
}

} // namespace
