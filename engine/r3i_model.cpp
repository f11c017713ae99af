// Models from ".x" files on the GPU: one vertex and index buffer per mesh, triangles grouped by
// texture, material colours baked into the vertices; the frames and animations stay on the CPU
// (x_model poses them) and the texture files are named for the caller to load.
#include <cmath>
#include <cstring>

#include "engine/alpha_cut.h"
#include "engine/r3i_internal.h"

// ---- Constants ----------------------------------------------------------------------------------

// Grid cells across the model's largest side for each coarser copy: the first keeps about 60 %
// of the triangles of a tree, the second about 30 % (coarser grids lose the glow of far lamps).
static const float k_lod_cells[LOD_COARSE] = {10, 5};

// ---- Buffers ------------------------------------------------------------------------------------

void r3i_buffer_upload(GpuBuffer *buffer, const GpuVertex *vertices, size_t vertex_count,
                       const uint32_t *indices, size_t index_count) {
    glGenVertexArrays(1, &buffer->vao);
    glGenBuffers(1, &buffer->vbo);
    glGenBuffers(1, &buffer->ibo);
    glBindVertexArray(buffer->vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer->vbo);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(vertex_count * sizeof(GpuVertex)), vertices,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(index_count * sizeof(uint32_t)), indices,
                 GL_STATIC_DRAW);
    GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(ATTR_POSITION);
    glVertexAttribPointer(ATTR_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          (void *)offsetof(GpuVertex, position));
    glEnableVertexAttribArray(ATTR_NORMAL);
    glVertexAttribPointer(ATTR_NORMAL, 3, GL_FLOAT, GL_FALSE, stride,
                          (void *)offsetof(GpuVertex, normal));
    glEnableVertexAttribArray(ATTR_UV);
    glVertexAttribPointer(ATTR_UV, 2, GL_FLOAT, GL_FALSE, stride, (void *)offsetof(GpuVertex, uv));
    glEnableVertexAttribArray(ATTR_COLOUR);
    glVertexAttribPointer(ATTR_COLOUR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          (void *)offsetof(GpuVertex, colour));
    glEnableVertexAttribArray(ATTR_EMISSIVE);
    glVertexAttribPointer(ATTR_EMISSIVE, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          (void *)offsetof(GpuVertex, emissive));
    glBindVertexArray(0);
}

void r3i_buffer_free(GpuBuffer *buffer) {
    if (buffer->vao) glDeleteVertexArrays(1, &buffer->vao);
    if (buffer->vbo) glDeleteBuffers(1, &buffer->vbo);
    if (buffer->ibo) glDeleteBuffers(1, &buffer->ibo);
    *buffer = GpuBuffer();
}

// Points the instance attributes of the bound vertex array at `buffer` from instance `first`.
void r3i_instances_bind(GLuint buffer, size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    GLsizei stride = sizeof(GpuInstance);
    for (int row = 0; row < 4; row++) {
        glEnableVertexAttribArray(ATTR_ROW0 + row);
        glVertexAttribPointer(ATTR_ROW0 + row, 4, GL_FLOAT, GL_FALSE, stride,
                              (void *)(first * sizeof(GpuInstance) + row * 4 * sizeof(float)));
        glVertexAttribDivisor(ATTR_ROW0 + row, 1);
    }
    glEnableVertexAttribArray(ATTR_TINT);
    glVertexAttribPointer(ATTR_TINT, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          (void *)(first * sizeof(GpuInstance) + offsetof(GpuInstance, tint)));
    glVertexAttribDivisor(ATTR_TINT, 1);
}

// One placement for every vertex of a plain draw of the bound vertex array.
void r3i_instance_constant(const float *m, uint32_t tint) {
    for (int row = 0; row < 4; row++) {
        glDisableVertexAttribArray(ATTR_ROW0 + row);
        glVertexAttrib4f(ATTR_ROW0 + row, m[row * 4], m[row * 4 + 1], m[row * 4 + 2],
                         m[row * 4 + 3]);
    }
    glDisableVertexAttribArray(ATTR_TINT);
    glVertexAttrib4f(ATTR_TINT, (tint & 255) / 255.0f, ((tint >> 8) & 255) / 255.0f,
                     ((tint >> 16) & 255) / 255.0f, (tint >> 24) / 255.0f);
}

void r3i_instance_fill(GpuInstance *out, const float *matrix, uint32_t tint) {
    memcpy(out->rows, matrix, sizeof out->rows);
    out->tint = tint;
}

void r3i_sphere_of(const float *low, const float *high, float *centre, float *radius) {
    float r2 = 0;
    for (int j = 0; j < 3; j++) {
        centre[j] = (low[j] + high[j]) / 2;
        r2 += (high[j] - low[j]) * (high[j] - low[j]) / 4;
    }
    *radius = std::sqrt(r2);
}

// ---- Model table --------------------------------------------------------------------------------

Model3D *r3i_model_find(int id) {
    if (id <= 0 || id > (int)g_r3i.gpu.models.size()) return nullptr;
    Model3D *m = &g_r3i.gpu.models[(size_t)id - 1];
    return m->used ? m : nullptr;
}

static uint8_t unit_byte(float v) {
    return (uint8_t)(v <= 0 ? 0 : v >= 1 ? 255 : v * 255 + 0.5f);
}

// GPU vertices of one mesh: the material's colour and glow ride along with every vertex.
void r3i_mesh_vertices(const XMesh &mesh, std::vector<GpuVertex> *out) {
    out->resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); i++) {
        const XVertex &v = mesh.vertices[i];
        GpuVertex *g = &(*out)[i];
        memcpy(g->position, v.position, sizeof g->position);
        memcpy(g->normal, v.normal, sizeof g->normal);
        memcpy(g->uv, v.uv, sizeof g->uv);
        const XMaterial *mat = v.material >= 0 ? &mesh.materials[(size_t)v.material] : nullptr;
        for (int j = 0; j < 4; j++) g->colour[j] = mat ? unit_byte(mat->colour[j]) : 255;
        for (int j = 0; j < 3; j++) g->emissive[j] = mat ? unit_byte(mat->emissive[j]) : 0;
        g->emissive[3] = 0;
    }
}

// One mesh on the GPU with its parts by material.
static GpuBuffer mesh_upload(const XMesh &mesh) {
    std::vector<GpuVertex> vertices;
    GpuBuffer buffer;
    r3i_mesh_vertices(mesh, &vertices);
    r3i_buffer_upload(&buffer, vertices.data(), vertices.size(), mesh.indices.data(),
                      mesh.indices.size());
    for (const XPart &part : mesh.parts) {
        const XMaterial *mat =
            part.material >= 0 ? &mesh.materials[(size_t)part.material] : nullptr;
        int glow =
            mat && (mat->emissive[0] + mat->emissive[1] + mat->emissive[2]) / 3 >= GLOW_EMISSIVE;
        int alpha = mat ? unit_byte(mat->colour[3]) : 255;
        buffer.parts.push_back({part.first, part.count, mat ? mat->texture : -1, glow, alpha});
    }
    return buffer;
}

// How much the rest pose enlarges a mesh hung in `frame` (its longest row), so that the grid of a
// coarser copy is laid in the mesh's own units.
static float frame_scale(const Model3D *model, int frame) {
    if (frame < 0) return 1;
    const float *m = &model->rest[(size_t)frame * 16];
    float most = 0;
    for (int r = 0; r < 3; r++)
        most = std::fmax(most, std::sqrt(m[r * 4] * m[r * 4] + m[r * 4 + 1] * m[r * 4 + 1] +
                                         m[r * 4 + 2] * m[r * 4 + 2]));
    return most > 1e-6f ? most : 1;
}

// The coarser copies of a large model, with grids measured on its bounds. A copy that loses a
// thin part (its triangles no longer reach a cell and a half as far) is not made, nor any
// coarser one: the model then stays in the detail it last kept.
static void model_upload_coarse(Model3D *model) {
    float side = 0;
    for (int j = 0; j < 3; j++)
        side = std::fmax(side, model->x.bounds_max[j] - model->x.bounds_min[j]);
    for (int level = 0; level < LOD_COARSE; level++) {
        std::vector<XMesh> simple(model->x.meshes.size());
        for (size_t i = 0; i < simple.size(); i++) {
            const XMesh &mesh = model->x.meshes[i];
            float cell = side / k_lod_cells[level] / frame_scale(model, mesh.frame);
            x_mesh_simplify(&mesh, cell, &simple[i]);
            if (!x_mesh_keeps_shape(&mesh, &simple[i], 1.5f * cell)) return;
        }
        model->coarse_triangles[level] = 0;
        for (const XMesh &mesh : simple) {
            model->coarse[level].push_back(mesh_upload(mesh));
            model->coarse_triangles[level] += (int)(mesh.indices.size() / 3);
        }
    }
}

static void model_upload(Model3D *model) {
    for (XMesh &mesh : model->x.meshes) {
        model->meshes.push_back(mesh_upload(mesh));
        model->vertex_count += (int)mesh.vertices.size();
        model->triangle_count += (int)(mesh.indices.size() / 3);
    }
    // NOTE: only still models: a creature's small moving parts fall apart on a coarse grid, and
    // few of them are in view at once.
    if (model->vertex_count > BAKE_VERTICES_MAX && model->x.sets.empty())
        model_upload_coarse(model);
}

// Frees the CPU copy of large models (static batches instance those instead of baking them).
static void model_trim(Model3D *model) {
    if (model->vertex_count <= BAKE_VERTICES_MAX) return;
    for (XMesh &mesh : model->x.meshes) {
        std::vector<XVertex>().swap(mesh.vertices);
        std::vector<uint32_t>().swap(mesh.indices);
    }
}

R3I_EXPORT int R3I_LoadModel(const void *data, int64_t size) {
    if (!g_r3i.window) return r3i_fail("R3I_LoadModel: no window");
    if (!data || size <= 0) return r3i_fail("R3I_LoadModel: no data");
    XModel x;
    if (!x_model_read(data, (size_t)size, &x))
        return r3i_fail("R3I_LoadModel: %s", x.error.c_str());
    int id = r3i_slot(&g_r3i.gpu.models, MODELS_MAX, [](const Model3D &m) { return m.used; });
    if (!id) return r3i_fail("R3I_LoadModel: more than %d models", MODELS_MAX);
    Model3D *model = &g_r3i.gpu.models[(size_t)id - 1];
    *model = Model3D();
    model->used = 1;
    model->x = std::move(x);
    model->textures.assign(model->x.textures.size(), 0);
    std::vector<float> locals(model->x.frames.size() * 16);
    model->rest.resize(locals.size());
    x_model_pose_local(&model->x, -1, 0, locals.data());
    x_model_pose_world(&model->x, locals.data(), model->rest.data());
    r3i_sphere_of(model->x.bounds_min, model->x.bounds_max, model->centre, &model->radius);
    model_upload(model);
    model_trim(model);
    return id;
}

R3I_EXPORT void R3I_FreeModel(int id) {
    Model3D *model = r3i_model_find(id);
    if (!model) return;
    for (GpuBuffer &buffer : model->meshes) r3i_buffer_free(&buffer);
    for (std::vector<GpuBuffer> &level : model->coarse)
        for (GpuBuffer &buffer : level) r3i_buffer_free(&buffer);
    *model = Model3D();
}

void r3i_models_free_all() {
    for (size_t i = 0; i < g_r3i.gpu.models.size(); i++) R3I_FreeModel((int)i + 1);
    for (size_t i = 0; i < g_r3i.gpu.meshes.size(); i++) R3I_FreeMesh((int)i + 1);
    for (size_t i = 0; i < g_r3i.gpu.batches.size(); i++) R3I_FreeStaticBatch((int)i + 1);
}

// ---- Passes -------------------------------------------------------------------------------------

int r3i_part_pass(const GpuPart *part, int texture, int tint_alpha_min) {
    if (part->glow) return PASS_GLOW;
    int cut_free = alpha_cut_free(r3i_texture_alpha_min(texture), part->alpha_min, tint_alpha_min);
    return cut_free ? PASS_SOLID : PASS_CUT;
}

// ---- Questions ----------------------------------------------------------------------------------

R3I_EXPORT int R3I_ModelInfo(int id, R3IModelInfo *info) {
    Model3D *model = r3i_model_find(id);
    if (!model || !info) return r3i_fail("R3I_ModelInfo: no model %d", id);
    memcpy(info->bounds_min, model->x.bounds_min, sizeof info->bounds_min);
    memcpy(info->bounds_max, model->x.bounds_max, sizeof info->bounds_max);
    info->meshes = (int)model->meshes.size();
    info->vertices = model->vertex_count;
    info->triangles = model->triangle_count;
    info->frames = (int)model->x.frames.size();
    info->sets = (int)model->x.sets.size();
    info->textures = (int)model->x.textures.size();
    return 1;
}

R3I_EXPORT const char *R3I_ModelTextureName(int id, int index) {
    Model3D *model = r3i_model_find(id);
    if (!model || index < 0 || index >= (int)model->x.textures.size()) return "";
    return model->x.textures[(size_t)index].c_str();
}

R3I_EXPORT int R3I_SetModelTexture(int id, int index, int texture) {
    Model3D *model = r3i_model_find(id);
    if (!model || index < 0 || index >= (int)model->textures.size())
        return r3i_fail("R3I_SetModelTexture: no texture %d of model %d", index, id);
    if (texture && !r3i_texture_name(texture))
        return r3i_fail("R3I_SetModelTexture: no texture %d", texture);
    model->textures[(size_t)index] = texture;
    return 1;
}

R3I_EXPORT const char *R3I_ModelSetName(int id, int set) {
    Model3D *model = r3i_model_find(id);
    if (!model || set < 0 || set >= (int)model->x.sets.size()) return "";
    return model->x.sets[(size_t)set].name.c_str();
}

R3I_EXPORT float R3I_ModelSetDuration(int id, int set) {
    Model3D *model = r3i_model_find(id);
    return model ? x_model_set_seconds(&model->x, set) : 0;
}

R3I_EXPORT int R3I_ModelFindSet(int id, const char *name) {
    Model3D *model = r3i_model_find(id);
    return model ? x_model_find_set(&model->x, name) : -1;
}
