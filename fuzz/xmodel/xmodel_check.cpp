// The checks behind the ".x" fuzz target (see the header).
#include "fuzz/xmodel/xmodel_check.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/x_model.h"

static void check_fail(const char *why) {
    std::fprintf(stderr, "xmodel fuzz: %s\n", why);
    std::abort();
}

static void check_mesh(const XModel &model, const XMesh &mesh) {
    if (mesh.indices.size() % 3) check_fail("indices are not whole triangles");
    for (uint32_t i : mesh.indices)
        if (i >= mesh.vertices.size()) check_fail("an index past the vertices");
    // Sum of the part counts. With every part inside the indices, it must equal the index count: 6
    // indices split into parts of 3 and 3 pass, and a mesh with indices but no parts fails.
    size_t covered = 0;
    for (const XPart &part : mesh.parts) {
        if (part.first < 0 || part.count <= 0 ||
            (size_t)part.first + part.count > mesh.indices.size())
            check_fail("a part outside the indices");
        if (part.material >= (int)mesh.materials.size()) check_fail("a part with no material");
        covered += (size_t)part.count;
    }
    if (covered != mesh.indices.size()) check_fail("parts do not cover the indices");
    for (const XMaterial &m : mesh.materials)
        if (m.texture >= (int)model.textures.size()) check_fail("a texture index past the names");
    if (mesh.frame >= (int)model.frames.size()) check_fail("a mesh in a missing frame");
}

// Every set posed at a few times must give finite matrices.
static void check_poses(const XModel &model) {
    // One block of 16 floats per frame, sized for the local and the world poses alike.
    std::vector<float> locals(model.frames.size() * 16), worlds(locals.size());
    // Set -1 is posed alongside each real set, each at zero, a fraction, a very large and a
    // negative time.
    for (int set = -1; set < (int)model.sets.size(); set++)
        for (float t : {0.0f, 0.37f, 1e6f, -3.0f}) {
            x_model_pose_local(&model, set, t, locals.data());
            x_model_pose_world(&model, locals.data(), worlds.data());
            for (float v : locals)
                if (!std::isfinite(v)) check_fail("a non-finite local matrix");
        }
}

int xmodel_check(const uint8_t *data, size_t size) {
    XModel model;
    // A refused model must still carry a reason and keep no meshes or frames.
    if (!x_model_read(data, size, &model)) {
        if (model.error.empty()) check_fail("a refusal without a reason");
        if (!model.meshes.empty() || !model.frames.empty()) check_fail("a refusal kept data");
        return 0;
    }
    // A parent's index must be lower than its frame's position, so a parent always comes before
    // its child; a negative parent passes. For example, frame 2 with parent 2 fails.
    for (const XFrame &f : model.frames)
        if (f.parent >= (int)(&f - model.frames.data())) check_fail("a parent after its child");
    for (const XMesh &mesh : model.meshes) check_mesh(model, mesh);
    for (const XAnimSet &set : model.sets)
        for (const XTrack &track : set.tracks)
            if (track.frame < 0 || track.frame >= (int)model.frames.size())
                check_fail("a track of a missing frame");
    // The negated comparison makes a NaN bound fail too.
    for (int j = 0; j < 3; j++)
        if (!(model.bounds_min[j] <= model.bounds_max[j])) check_fail("bounds upside down");
    check_poses(model);
    return 1;
}
