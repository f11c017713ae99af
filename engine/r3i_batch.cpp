// Meshes the game builds itself (ground) and static batches: the still geometry of one map area
// gathered once so that a frame draws it with a handful of calls, or skips it when out of view.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/r3i_internal.h"

// ---- Constants ----------------------------------------------------------------------------------

#define MESH_VERTICES_MAX (4 << 20)
// Caps the item count that R3I_CreateStaticBatch accepts in one call.
#define BATCH_ITEMS_MAX   (1 << 20)

// ---- Types --------------------------------------------------------------------------------------

// Baked triangles of one texture while a batch is built.
struct BakeGroup {
    // Each source vertex appears only once per bake call, so vertices shared by several triangles
    // are placed and tinted a single time.
    std::vector<GpuVertex> vertices;
    // These indices point into this group's own vertices; batch_upload_baked offsets them when
    // groups are merged into one buffer.
    std::vector<uint32_t> indices;
};

// ---- Meshes -------------------------------------------------------------------------------------

Mesh3D *r3i_mesh_find(int id) {
    // Ids are 1-based: id 1 is slot 0, and 0 or negative ids never match. A freed slot has used
    // cleared, so its id also gives null.
    if (id <= 0 || id > (int)g_r3i.gpu.meshes.size()) return nullptr;
    Mesh3D *m = &g_r3i.gpu.meshes[(size_t)id - 1];
    return m->used ? m : nullptr;
}

// The caller treats a zero result as failure, so the first failing rule decides the message.
static int mesh_check(const R3IVertex *vertices, int vertex_count, const uint32_t *indices,
                      int index_count) {
    // The index count must be a whole number of triangles: 6 passes, 7 is rejected.
    if (!vertices || !indices || vertex_count <= 0 || index_count <= 0 || index_count % 3)
        return r3i_fail("R3I_CreateMesh: no triangles");
    // The index limit is three vertex limits, enough for every vertex in its own triangle.
    if (vertex_count > MESH_VERTICES_MAX || index_count > 3 * MESH_VERTICES_MAX)
        return r3i_fail("R3I_CreateMesh: more than %d vertices", MESH_VERTICES_MAX);
    // Every index is checked here, so the upload and later bakes (which index a per-vertex table
    // by source index) never read past the vertex array.
    for (int i = 0; i < index_count; i++)
        if (indices[i] >= (uint32_t)vertex_count)
            return r3i_fail("R3I_CreateMesh: index %u out of range", indices[i]);
    return 1;
}

// The lowest alpha of the vertices' colours (255 for none).
static int colours_alpha_min(const std::vector<GpuVertex> &vertices) {
    // It starts at 255, so an empty list reports fully opaque.
    int lowest = 255;
    for (const GpuVertex &v : vertices) lowest = std::min(lowest, (int)v.colour[3]);
    return lowest;
}

R3I_EXPORT int R3I_CreateMesh(const R3IVertex *vertices, int vertex_count, const uint32_t *indices,
                              int index_count, int texture) {
    if (!g_r3i.window) return r3i_fail("R3I_CreateMesh: no window");
    if (!mesh_check(vertices, vertex_count, indices, index_count)) return 0;
    // The id is 1-based as in r3i_mesh_find; 0 means every slot is taken.
    int id = r3i_slot(&g_r3i.gpu.meshes, MESHES_MAX, [](const Mesh3D &m) { return m.used; });
    if (!id) return r3i_fail("R3I_CreateMesh: more than %d meshes", MESHES_MAX);
    Mesh3D *mesh = &g_r3i.gpu.meshes[(size_t)id - 1];
    *mesh = Mesh3D();
    mesh->used = 1;
    mesh->vertices.resize((size_t)vertex_count);
    // Bounds start near the float limits in the wrong order, so the first vertex sets both low and
    // high.
    float low[3] = {3e38f, 3e38f, 3e38f}, high[3] = {-3e38f, -3e38f, -3e38f};
    for (int i = 0; i < vertex_count; i++) {
        GpuVertex *g = &mesh->vertices[(size_t)i];
        memcpy(g->position, vertices[i].position, sizeof g->position);
        memcpy(g->normal, vertices[i].normal, sizeof g->normal);
        memcpy(g->uv, vertices[i].uv, sizeof g->uv);
        // The colour is copied as its four raw bytes, keeping their memory order.
        memcpy(g->colour, &vertices[i].colour, 4);
        // Meshes made here never glow.
        memset(g->emissive, 0, 4);
        for (int j = 0; j < 3; j++)
            low[j] = std::fmin(low[j], g->position[j]),
            high[j] = std::fmax(high[j], g->position[j]);
    }
    // CPU copies of vertices and indices are kept because static batches bake meshes from them
    // later.
    mesh->indices.assign(indices, indices + index_count);
    r3i_buffer_upload(&mesh->buffer, mesh->vertices.data(), mesh->vertices.size(), indices,
                      (size_t)index_count);
    // There is one part covering every index with glow 0; R3I_CreateStaticBatch reads this single
    // part back as parts[0].
    mesh->buffer.parts.push_back({0, index_count, texture, 0, colours_alpha_min(mesh->vertices)});
    mesh->triangle_count = index_count / 3;
    r3i_sphere_of(low, high, mesh->centre, &mesh->radius);
    return id;
}

// An unknown or already freed id does nothing. The reset clears used, so the slot can be reused
// and the id stops resolving.
R3I_EXPORT void R3I_FreeMesh(int id) {
    Mesh3D *mesh = r3i_mesh_find(id);
    if (!mesh) return;
    r3i_buffer_free(&mesh->buffer);
    *mesh = Mesh3D();
}

// ---- Baking -------------------------------------------------------------------------------------

static void grow(float *low, float *high, const float *p) {
    // This widens the box low..high so that it contains p.
    for (int j = 0; j < 3; j++)
        low[j] = std::fmin(low[j], p[j]), high[j] = std::fmax(high[j], p[j]);
}

// Cofactors of the upper 3 x 3: the inverse transpose up to a factor, right for normals even
// under uneven scales. Returns the determinant (negative: the matrix mirrors).
static float normal_matrix(const float *m, float *c) {
    // Example: a scale of (2,1,1) gives c[0]=1, c[4]=2, c[8]=2, so normals stretch half as much
    // along x as along y and z, which is the inverse scale, up to a factor.
    c[0] = m[5] * m[10] - m[6] * m[9], c[1] = m[6] * m[8] - m[4] * m[10],
    c[2] = m[4] * m[9] - m[5] * m[8];
    c[3] = m[2] * m[9] - m[1] * m[10], c[4] = m[0] * m[10] - m[2] * m[8],
    c[5] = m[1] * m[8] - m[0] * m[9];
    c[6] = m[1] * m[6] - m[2] * m[5], c[7] = m[2] * m[4] - m[0] * m[6],
    c[8] = m[0] * m[5] - m[1] * m[4];
    // The determinant is expanded along the first row, using the cofactors just computed.
    return m[0] * c[0] + m[1] * c[1] + m[2] * c[2];
}

// Appends triangles placed by `m` and tinted: positions moved, normals turned, colours times the
// tint, and the winding reversed when the placement mirrors.
static void bake(BakeGroup *group, const GpuVertex *vertices, size_t vertex_count,
                 const uint32_t *indices, int first, int count, const float *m, uint32_t tint,
                 float *low, float *high) {
    float c[9];
    float det = normal_matrix(m, c);
    // Maps each source vertex to its baked index, with UINT32_MAX meaning not yet baked, so each
    // vertex is transformed once per call.
    std::vector<uint32_t> moved(vertex_count, UINT32_MAX); // source vertex -> baked vertex
    // The tint's bytes are read in memory order, matching the colour bytes they scale.
    const uint8_t *t = (const uint8_t *)&tint;
    for (int i = 0; i < count; i++) {
        // When mirrored, k=0 stays 0, 1 becomes 2 and 2 becomes 1, so triangle (a,b,c) is emitted
        // as (a,c,b) and stays front-facing.
        int k = i % 3, turned = det < 0 && k ? 3 - k : k; // mirrored: corners 0, 2, 1
        // first + i - k is the first corner of the current triangle.
        uint32_t src = indices[first + i - k + turned];
        if (moved[src] == UINT32_MAX) {
            GpuVertex v = vertices[src];
            x_mat_point(m, vertices[src].position, v.position);
            const float *n = vertices[src].normal;
            float out[3], len = 0;
            for (int j = 0; j < 3; j++)
                out[j] = n[0] * c[j] + n[1] * c[3 + j] + n[2] * c[6 + j], len += out[j] * out[j];
            // With a mirroring matrix the cofactors point the normal backwards, so dividing by a
            // negative length turns it the right way again.
            len = std::sqrt(len) * (det < 0 ? -1 : 1);
            // A zero-length result, from a flat matrix or a zero normal, keeps the source normal
            // instead of dividing by zero.
            for (int j = 0; j < 3; j++) v.normal[j] = len != 0 ? out[j] / len : n[j];
            // Integer scaling: a colour byte of 200 with a tint byte of 128 gives 200*128/255 =
            // 100.
            for (int j = 0; j < 4; j++) v.colour[j] = (uint8_t)(v.colour[j] * t[j] / 255);
            grow(low, high, v.position);
            // The new vertex's index is the group's size before the push.
            moved[src] = (uint32_t)group->vertices.size();
            group->vertices.push_back(v);
        }
        // One index is appended per corner, so count indices in give count indices out.
        group->indices.push_back(moved[src]);
    }
}

static void bake_model(std::map<std::pair<int, int>, BakeGroup> *groups, const Model3D *model,
                       const float *m, uint32_t tint, float *low, float *high) {
    // The buffer is reused across meshes, and r3i_mesh_vertices refills it for each one.
    std::vector<GpuVertex> vertices;
    for (size_t i = 0; i < model->x.meshes.size(); i++) {
        const XMesh &mesh = model->x.meshes[i];
        float placed[16];
        // A mesh on a frame is placed by that frame's rest matrix combined with m; a mesh with a
        // negative frame uses m alone.
        if (mesh.frame >= 0)
            x_mat_mul(&model->rest[(size_t)mesh.frame * 16], m, placed);
        else
            memcpy(placed, m, sizeof placed);
        r3i_mesh_vertices(mesh, &vertices);
        for (const GpuPart &part : model->meshes[i].parts) {
            // A negative texture index in the part means no texture, and becomes id 0.
            int texture = part.texture >= 0 ? model->textures[(size_t)part.texture] : 0;
            // The map's operator[] creates the group the first time its texture and glow pair
            // appears.
            bake(&(*groups)[{texture, part.glow}], vertices.data(), vertices.size(),
                 mesh.indices.data(), part.first, part.count, placed, tint, low, high);
        }
    }
}

// The corners of a model's bounds placed by `m`.
static void grow_placed_box(const float *box_low, const float *box_high, const float *m, float *low,
                            float *high) {
    // Bits 0, 1 and 2 of c choose high or low on x, y and z. For example, c=5 gives (high x, low
    // y, high z). All eight corners are placed so that rotated boxes are covered too.
    for (int c = 0; c < 8; c++) {
        float p[3] = {c & 1 ? box_high[0] : box_low[0], c & 2 ? box_high[1] : box_low[1],
                      c & 4 ? box_high[2] : box_low[2]},
              q[3];
        x_mat_point(m, p, q);
        grow(low, high, q);
    }
}

// ---- Static batches -----------------------------------------------------------------------------

// Merges the baked groups into one buffer with one part per texture.
static void batch_upload_baked(Batch3D *batch, std::map<std::pair<int, int>, BakeGroup> *groups) {
    std::vector<GpuVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<GpuPart> parts;
    // std::map visits groups in key order, so parts come out sorted by texture, then glow.
    for (auto &entry : *groups) {
        // This offsets group-local indices: if the first group holds 100 vertices, the second
        // group's index 0 becomes 100.
        uint32_t base = (uint32_t)vertices.size();
        // first is the part's offset into the merged index list, counted in indices.
        parts.push_back({(int)indices.size(), (int)entry.second.indices.size(), entry.first.first,
                         entry.first.second, colours_alpha_min(entry.second.vertices)});
        vertices.insert(vertices.end(), entry.second.vertices.begin(), entry.second.vertices.end());
        for (uint32_t i : entry.second.indices) indices.push_back(base + i);
    }
    // Triangles are counted before the empty check, which adds 0 when nothing was baked.
    batch->triangle_count += (int)(indices.size() / 3);
    // With nothing baked, no buffer is made and parts stays empty, so r3i_batch_draw draws nothing
    // for this batch.
    if (indices.empty()) return;
    r3i_buffer_upload(&batch->baked, vertices.data(), vertices.size(), indices.data(),
                      indices.size());
    batch->baked.parts = parts;
}

// Each model adds instances times its triangles: 10 placements of a 500-triangle model add 5000.
static void batch_keep_instances(Batch3D *batch, std::map<int, std::vector<GpuInstance>> *lists) {
    for (auto &entry : *lists) {
        batch->triangle_count +=
            (int)entry.second.size() * r3i_model_find(entry.first)->triangle_count;
        // The instance lists are moved out, which leaves the local map's lists empty just before
        // it is discarded.
        batch->models.push_back({entry.first, std::move(entry.second)});
    }
}

R3I_EXPORT int R3I_CreateStaticBatch(const R3IPlacement *items, int count) {
    if (!g_r3i.window) return r3i_fail("R3I_CreateStaticBatch: no window");
    if (!items || count <= 0 || count > BATCH_ITEMS_MAX)
        return r3i_fail("R3I_CreateStaticBatch: %d items", count);
    std::map<std::pair<int, int>, BakeGroup> groups;   // by texture id and glow
    std::map<int, std::vector<GpuInstance>> instances; // by model id
    float low[3] = {3e38f, 3e38f, 3e38f}, high[3] = {-3e38f, -3e38f, -3e38f};
    // Every item is checked before a slot is taken, so a failure here leaves no batch and nothing
    // on the GPU.
    for (int i = 0; i < count; i++) {
        const R3IPlacement *item = &items[i];
        Model3D *model = r3i_model_find(item->model);
        Mesh3D *mesh = r3i_mesh_find(item->mesh);
        // An item whose model id resolves is treated as a model even if its mesh id also resolves.
        if (mesh && !model) {
            GpuPart part = mesh->buffer.parts[0];
            bake(&groups[{part.texture, 0}], mesh->vertices.data(), mesh->vertices.size(),
                 mesh->indices.data(), 0, part.count, item->matrix, item->tint, low, high);
        } else if (model && model->vertex_count <= BAKE_VERTICES_MAX) {
            bake_model(&groups, model, item->matrix, item->tint, low, high);
        } else if (model) {
            GpuInstance instance;
            r3i_instance_fill(&instance, item->matrix, item->tint);
            instances[item->model].push_back(instance);
            grow_placed_box(model->x.bounds_min, model->x.bounds_max, item->matrix, low, high);
        } else {
            // The message reports the zero-based index of the first item that resolves to neither.
            return r3i_fail("R3I_CreateStaticBatch: item %d has no model or mesh", i);
        }
    }
    // The slot is taken only after every item has been accepted.
    int id = r3i_slot(&g_r3i.gpu.batches, BATCHES_MAX, [](const Batch3D &b) { return b.used; });
    if (!id) return r3i_fail("R3I_CreateStaticBatch: more than %d batches", BATCHES_MAX);
    Batch3D *batch = &g_r3i.gpu.batches[(size_t)id - 1];
    *batch = Batch3D();
    batch->used = 1;
    // The bounds cover both the baked vertices and the placed boxes of instanced models.
    memcpy(batch->low, low, sizeof low);
    memcpy(batch->high, high, sizeof high);
    batch_upload_baked(batch, &groups);
    batch_keep_instances(batch, &instances);
    return id;
}

R3I_EXPORT void R3I_FreeStaticBatch(int id) {
    // Ids follow the same 1-based rule as r3i_mesh_find.
    if (id <= 0 || id > (int)g_r3i.gpu.batches.size()) return;
    Batch3D *batch = &g_r3i.gpu.batches[(size_t)id - 1];
    if (!batch->used) return;
    r3i_buffer_free(&batch->baked);
    *batch = Batch3D();
}

// ---- Drawing ------------------------------------------------------------------------------------

static void bind_texture(int texture) {
    // An unknown texture falls back to the white texture, so the vertex colours alone show.
    GLuint name = r3i_texture_name(texture);
    glBindTexture(GL_TEXTURE_2D, name ? name : g_r3i.gpu.white);
}

// The baked parts of one pass (their tints are baked into the vertex colours).
void r3i_batch_draw(const Batch3D *batch, GLint part_uniform, int pass) {
    R3ISceneStats *stats = &g_r3i.scene.stats;
    // State is set lazily, so a batch with no part in this pass changes no GL state.
    int bound = 0;
    for (const GpuPart &part : batch->baked.parts) {
        if (r3i_part_pass(&part, part.texture, 255) != pass) continue;
        if (!bound) {
            float identity[16];
            x_mat_identity(identity);
            // Placement is already baked into the vertices, so the part matrix is the identity.
            glUniformMatrix4fv(part_uniform, 1, GL_FALSE, identity);
            glBindVertexArray(batch->baked.vao);
            // The instance constant is the identity with every tint byte 255, since tints are
            // already in the vertex colours.
            r3i_instance_constant(identity, 0xFFFFFFFFu);
            bound = 1;
        }
        bind_texture(part.texture);
        // The offset is in bytes: a part starting at index 300 starts 1200 bytes into the index
        // buffer.
        glDrawElements(GL_TRIANGLES, part.count, GL_UNSIGNED_INT,
                       (void *)(part.first * sizeof(uint32_t)));
        stats->draw_calls++, stats->triangles += part.count / 3;
    }
}
