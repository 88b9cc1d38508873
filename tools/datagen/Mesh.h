// A mesh being built for a VELMSH file: positions, normals, one texture
// layer, one vertex-colour layer, triangles wound counter-clockwise from the
// side shown, and the helpers the scenes build their shapes with.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <cjson/cJSON.h>

#include "Image.h"
#include "Vec.h"

namespace datagen {

class Mesh {
public:
    explicit Mesh(std::string name) : name(std::move(name)) {}

    // Which arrays the file gets.
    bool withNormals = true;
    bool withUVs = false;
    int colorComponents = 0; // 0, 3 or 4
    std::vector<std::string> textures;
    bool hasMaterial = false;
    Color material;
    std::array<const char*, 2> wrap = {nullptr, nullptr};
    std::vector<std::pair<std::string, double>> numberProperties;
    std::vector<std::pair<std::string, std::string>> textProperties;

    int vertexCount() const { return static_cast<int>(pos.size()); }
    int triangleCount() const { return static_cast<int>(tris.size()); }

    int vertex(const Vec3& p, const Vec3& n = {0, 0, 1}, const Vec2& uv = {}, const Color& c = {1, 1, 1, 1});
    void triangle(int a, int b, int c) { tris.push_back({a, b, c}); }
    // Corners counter-clockwise seen from the front.
    void quad(int a, int b, int c, int d)
    {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    // A flat quad from four corners (counter-clockwise from the front), uvs
    // (0,0) (1,0) (1,1) (0,1) unless given.
    void addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color,
                 std::array<Vec2, 4> uv = {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}});
    void addBox(const Vec3& center, const Vec3& size, const Color& color);
    // Along y from y0 to y1, radius r, with caps.
    void addCylinder(double y0, double y1, double r0, double r1, int segments, const Color& color, bool caps = true);
    // Unit sphere scaled by radii, uv from longitude/latitude.
    void addSphere(const Vec3& center, const Vec3& radii, int segments, int rings, const Color& color);
    // Flat polygon in the XY plane facing +z, fanned from its first point.
    void addFan(const std::vector<Vec2>& outline, double z, const Color& color,
                const std::function<Vec2(const Vec2&)>& uvOf = nullptr);
    // Line of quads in the XY plane (width w), facing +z.
    void addStroke(const std::vector<Vec2>& points, double w, double z, const Color& color);

    // Moves vertices [from, end) by M then t; normals by the normal matrix.
    void transform(int from, const Mat3& m, const Vec3& t);
    void transform(int from, const Mat3& m, const Mat3& normalMatrix, const Vec3& t);
    // Appends a mirrored copy of vertices [from, end) and their triangles
    // with opposite normals and winding: the back side.
    void addBackSide(int from, int fromTriangle);
    // Bakes a fixed light into the colours from the normals.
    void bakeLight(const Vec3& towardLight, double ambient);

    std::vector<Vec3> pos, nrm;
    std::vector<Vec2> uv;
    std::vector<Color> col;
    std::vector<std::array<int, 3>> tris;

    cJSON* toJson() const;
    const std::string& fileName() const { return name; }

private:
    std::string name;
};

} // namespace datagen
