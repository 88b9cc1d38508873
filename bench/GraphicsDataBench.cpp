// Loading costs of the graphics data: decoding a large run-length TGA and
// reading a 10k-triangle mesh document. Inputs are generated in memory.
#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/VelMesh.h"
#include "graphics/VelTGA.h"

namespace {

// 1024 x 1024, 32 bits, type 10: runs of 1 to 128 pixels mixed with raw packets.
std::vector<uint8_t> runLengthImage()
{
    // The 18-byte TGA header is byte 2 image type, bytes 12 to 15 width and height little-endian
    // (1024 gives 0x00, 0x04), and byte 16 bits per pixel.
    const int side = 1024;
    std::vector<uint8_t> file(18, 0);
    file[2] = 10;
    file[12] = side & 0xFF;
    file[13] = side >> 8;
    file[14] = side & 0xFF;
    file[15] = side >> 8;
    file[16] = 32;
    // The count of pixels still to cover, 1,048,576, which stops the last packet from running past
    // the image.
    size_t left = size_t(side) * side;
    uint32_t seed = 1;
    while (left > 0) {
        // A fixed linear congruential sequence from seed 1, so every run decodes identical bytes.
        seed = seed * 1103515245u + 12345u;
        // Bits 16 and up give a length of 1 to 128, clipped to what is left.
        const size_t run = std::min<size_t>(1 + (seed >> 16) % 128, left);
        // Bit 8 picks the packet kind. A run packet has header 0x80|(run-1) and one 4-byte pixel,
        // so run 5 gives 0x84. A raw packet has header run-1 and run*4 bytes.
        if (seed & 0x100) {
            file.push_back(uint8_t(0x80 | (run - 1)));
            for (int c = 0; c < 4; ++c)
                file.push_back(uint8_t(seed >> (c * 8)));
        } else {
            file.push_back(uint8_t(run - 1));
            for (size_t i = 0; i < run * 4; ++i)
                file.push_back(uint8_t(i * 7 + seed));
        }
        left -= run;
    }
    return file;
}

void DecodeRunLengthTGA(benchmark::State& state)
{
    // Built once, so only decoding is timed.
    const std::vector<uint8_t> file = runLengthImage();
    for (auto _ : state) {
        uint32_t w = 0, h = 0;
        uint8_t bpp = 0;
        uint8_t* pixels = decodeTGA(file.data(), file.size(), &w, &h, &bpp, 1);
        benchmark::DoNotOptimize(pixels);
        // The decoded buffer is freed each iteration, so memory does not grow across iterations.
        delete[] pixels;
    }
}
BENCHMARK(DecodeRunLengthTGA)->Unit(benchmark::kMillisecond);

// A grid of 51 x 100 quads (10,000 triangles) with vertex normals, one
// texture layer and one RGBA colour layer.
std::string meshDocument()
{
    // 51 by 101 vertices (5151) make 50 by 100 quads, two triangles each: 10,000.
    const int columns = 51;
    const int rows = 101;
    cJSON* root = cJSON_CreateObject();
    cJSON* vertices = cJSON_AddArrayToObject(root, "vertices_xyz");
    cJSON* normals = cJSON_AddArrayToObject(root, "vertex_normals_xyz");
    cJSON* uvs = cJSON_CreateArray();
    cJSON* colours = cJSON_CreateArray();
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            // Heights are 0.01 times (x*y) mod 7, so z ranges from 0 to 0.06.
            for (double v : {x * 0.1, y * 0.1, 0.01 * ((x * y) % 7)})
                cJSON_AddItemToArray(vertices, cJSON_CreateNumber(v));
            for (double v : {0.0, 0.0, 1.0})
                cJSON_AddItemToArray(normals, cJSON_CreateNumber(v));
            // With x up to 50 and y up to 100, u and v each span 0 to 1.
            cJSON_AddItemToArray(uvs, cJSON_CreateNumber(x / 50.0));
            cJSON_AddItemToArray(uvs, cJSON_CreateNumber(y / 100.0));
            for (double v : {x / 50.0, y / 100.0, 0.5, 1.0})
                cJSON_AddItemToArray(colours, cJSON_CreateNumber(v));
        }
    }
    cJSON* triangles = cJSON_AddArrayToObject(root, "triangles");
    for (int y = 0; y + 1 < rows; ++y) {
        for (int x = 0; x + 1 < columns; ++x) {
            const int a = y * columns + x;
            // Two triangles per quad from corner a. At x=0, y=0 they are (0,1,51) and (1,52,51).
            for (int v : {a, a + 1, a + columns, a + 1, a + columns + 1, a + columns})
                cJSON_AddItemToArray(triangles, cJSON_CreateNumber(v));
        }
    }
    cJSON* layer = cJSON_CreateObject();
    // The detached uv and colour arrays are owned by root once attached, so the single
    // cJSON_Delete frees them.
    cJSON_AddItemToObject(layer, "tex_coords_uv", uvs);
    cJSON_AddItemToArray(cJSON_AddArrayToObject(root, "texture_layers"), layer);
    cJSON* colourLayer = cJSON_CreateObject();
    cJSON_AddItemToObject(colourLayer, "values", colours);
    cJSON_AddStringToObject(colourLayer, "format", "float");
    cJSON_AddStringToObject(colourLayer, "components", "rgba");
    cJSON_AddItemToArray(cJSON_AddArrayToObject(root, "vertex_colors"), colourLayer);
    char* text = cJSON_PrintUnformatted(root);
    // The text is copied before cJSON_free releases it.
    std::string out(text);
    cJSON_free(text);
    cJSON_Delete(root);
    return out;
}

void ParseAndReadMesh(benchmark::State& state)
{
    // Generated once, so only parsing and reading are timed.
    const std::string text = meshDocument();
    for (auto _ : state) {
        cJSON* json = cJSON_Parse(text.c_str());
        auto* mesh = new VelMesh;
        benchmark::DoNotOptimize(mesh->fromJSON(json, ""));
        velRelease(mesh);
        cJSON_Delete(json);
    }
}
BENCHMARK(ParseAndReadMesh)->Unit(benchmark::kMillisecond);

}  // namespace
