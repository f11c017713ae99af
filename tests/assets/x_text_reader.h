// A reader of DirectX text models for the tests: checks the structure and every count, and
// keeps what the tests look at (meshes, frames, materials, animations).
#pragma once

#include <string>
#include <vector>

struct XTestMesh {
    std::string name;
    std::vector<float> positions;  // 3 per vertex
    std::vector<int> faces;        // 3 per triangle (other polygons are reported as errors)
    std::vector<float> normals;    // 3 per normal
    std::vector<int> normal_faces; // 3 per triangle
    std::vector<float> uvs;        // 2 per vertex
    std::vector<int> face_materials;
    int material_count = 0;
    std::vector<std::string> textures; // TextureFilename of each material
};

struct XTestKey {
    int time = 0;
    int values = 0; // count of floats in the key (16 for a matrix)
};

struct XTestTrack {
    std::string frame;
    int key_type = -1;
    std::vector<XTestKey> keys;
};

struct XTestModel {
    std::vector<XTestMesh> meshes;
    std::vector<std::string> frames;
    std::vector<std::pair<std::string, std::vector<XTestTrack>>> sets; // name, tracks
    std::string error;                                                 // empty when the file parsed
};

XTestModel x_test_read(const std::string &text);
