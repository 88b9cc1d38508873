/*
 * Builds indexed triangle meshes as four parallel per-vertex arrays (position, normal, uv, colour)
 * plus index triples. vertex() is the only place that appends a vertex, so the arrays stay the
 * same length and the index it returns stays valid. Shape helpers append their vertices and then
 * triangles that refer to them. Later passes such as transform and addBackSide work on everything
 * from a vertexCount()/triangleCount() recorded before a part was built. bakeLight reads the
 * stored normals at the moment it is called, and toJson's flags decide which arrays reach the
 * file.
 */
#include "Mesh.h"

#include <algorithm>

#include "Json.h"

namespace datagen {

int Mesh::vertex(const Vec3& p, const Vec3& n, const Vec2& t, const Color& c)
{
    pos.push_back(p);
    // Normals are stored at unit length, so the dot product in bakeLight is the cosine of the
    // angle to the light.
    nrm.push_back(n.normalized());
    uv.push_back(t);
    col.push_back(c);
    // The new vertex's index is the old size, e.g. 0 for the first vertex.
    return static_cast<int>(pos.size()) - 1;
}

void Mesh::addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color,
                   std::array<Vec2, 4> t)
{
    // By the right-hand rule, counter-clockwise corners give a normal toward the viewer:
    // a=(0,0,0), b=(1,0,0), d=(0,1,0) gives (1,0,0)×(0,1,0) = (0,0,1).
    Vec3 n = (b - a).cross(d - a).normalized();
    if (n.length() == 0)
        n = (c - b).cross(a - b).normalized() * -1.0;
    // Each quad gets its own four vertices rather than sharing them with neighbours, so adjoining
    // faces keep separate normals and edges stay hard.
    int i0 = vertex(a, n, t[0], color);
    int i1 = vertex(b, n, t[1], color);
    int i2 = vertex(c, n, t[2], color);
    int i3 = vertex(d, n, t[3], color);
    quad(i0, i1, i2, i3);
}

void Mesh::addBox(const Vec3& c, const Vec3& s, const Color& color)
{
    // The box spans center ± half the size on each axis.
    double x0 = c.x - s.x / 2, x1 = c.x + s.x / 2;
    double y0 = c.y - s.y / 2, y1 = c.y + s.y / 2;
    double z0 = c.z - s.z / 2, z1 = c.z + s.z / 2;
    addQuad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, color); // +z
    addQuad({x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, color); // -z
    addQuad({x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, color); // +x
    addQuad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, color); // -x
    addQuad({x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}, color); // +y
    addQuad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, color); // -y
}

void Mesh::addCylinder(double y0, double y1, double r0, double r1, int segments, const Color& color, bool caps)
{
    // base is the index of this cylinder's first vertex, so the quad indices below count from it.
    int base = vertexCount();
    // For a cone the side normal tilts by the radius change per unit height: r0=1, r1=0.5 over a
    // height of 1 gives slope 0.5, i.e. (sin, 0.5, cos) before normalising. The 1e-9 floor keeps
    // the divisor positive.
    double slope = (r0 - r1) / std::max(1e-9, y1 - y0);
    // segments+1 columns, so the first and last sit at the same place but carry u=0 and u=1, which
    // keeps the texture from wrapping backwards across the seam. Column i holds its bottom vertex
    // at base+2i and its top vertex at base+2i+1.
    for (int i = 0; i <= segments; ++i) {
        double a = 2 * kPi * i / segments;
        double s = std::sin(a), c = std::cos(a);
        Vec3 n{s, slope, c};
        vertex({r0 * s, y0, r0 * c}, n, {static_cast<double>(i) / segments, 0}, color);
        vertex({r1 * s, y1, r1 * c}, n, {static_cast<double>(i) / segments, 1}, color);
    }
    for (int i = 0; i < segments; ++i) {
        int a = base + 2 * i;
        // The quad runs bottom i, bottom i+1, top i+1, top i, which is counter-clockwise seen from
        // outside.
        quad(a, a + 2, a + 3, a + 1);
    }
    if (!caps)
        return;
    // The caps use their own vertices with straight up and down normals, so the rim does not blend
    // into the sides' shading.
    int top = vertex({0, y1, 0}, {0, 1, 0}, {0.5, 0.5}, color);
    int bottom = vertex({0, y0, 0}, {0, -1, 0}, {0.5, 0.5}, color);
    int rimTop = vertexCount();
    for (int i = 0; i <= segments; ++i) {
        double a = 2 * kPi * i / segments;
        vertex({r1 * std::sin(a), y1, r1 * std::cos(a)}, {0, 1, 0}, {0.5 + 0.5 * std::sin(a), 0.5 + 0.5 * std::cos(a)}, color);
    }
    int rimBottom = vertexCount();
    for (int i = 0; i <= segments; ++i) {
        double a = 2 * kPi * i / segments;
        vertex({r0 * std::sin(a), y0, r0 * std::cos(a)}, {0, -1, 0}, {0.5 + 0.5 * std::sin(a), 0.5 + 0.5 * std::cos(a)}, color);
    }
    for (int i = 0; i < segments; ++i) {
        triangle(top, rimTop + i, rimTop + i + 1);
        // The bottom fan lists its rim in reverse order so that it faces -y; the top fan faces +y.
        triangle(bottom, rimBottom + i + 1, rimBottom + i);
    }
}

void Mesh::addSphere(const Vec3& center, const Vec3& radii, int segments, int rings, const Color& color)
{
    int base = vertexCount();
    // rings+1 rows from pole to pole, each with segments+1 columns that duplicate the seam as the
    // cylinder does.
    for (int r = 0; r <= rings; ++r) {
        double lat = kPi * r / rings; // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            double lon = 2 * kPi * s / segments;
            Vec3 unit{std::sin(lat) * std::sin(lon), std::cos(lat), std::sin(lat) * std::cos(lon)};
            Vec3 p{center.x + unit.x * radii.x, center.y + unit.y * radii.y, center.z + unit.z * radii.z};
            // Dividing the unit direction by the radii gives the ellipsoid's surface normal, which
            // vertex() then normalises. For radii (2,1,1), the point at unit (1,0,0) gets
            // (0.5,0,0), which becomes (1,0,0).
            Vec3 n{unit.x / radii.x, unit.y / radii.y, unit.z / radii.z};
            // v runs from 1 at the top pole down to 0 at the bottom.
            vertex(p, n, {static_cast<double>(s) / segments, 1.0 - static_cast<double>(r) / rings}, color);
        }
    }
    int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            int a = base + r * row + s;
            int b = a + row;
            // Every vertex of the first row sits at the top pole, so there triangle (a, b, a+1)
            // would have zero area and is skipped. Likewise, the last row skips the triangle whose
            // b and b+1 both lie on the bottom pole.
            if (r > 0)
                triangle(a, b, a + 1);
            if (r < rings - 1)
                triangle(a + 1, b, b + 1);
        }
}

void Mesh::addFan(const std::vector<Vec2>& outline, double z, const Color& color,
                  const std::function<Vec2(const Vec2&)>& uvOf)
{
    int base = vertexCount();
    for (const Vec2& p : outline)
        vertex({p.x, p.y, z}, {0, 0, 1}, uvOf ? uvOf(p) : Vec2{}, color);
    // Outlines with fewer than three points still add their vertices but no triangles.
    for (size_t i = 1; i + 1 < outline.size(); ++i) {
        const Vec2 &a = outline[0], &b = outline[i], &c = outline[i + 1];
        // Each fan triangle whose points turn clockwise is emitted reversed, so every triangle
        // faces +z. For example, with a=(0,0), b=(0,1), c=(1,1) the cross is 0·1 − 1·1 = −1, so b
        // and c are swapped.
        double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (cross >= 0)
            triangle(base, base + static_cast<int>(i), base + static_cast<int>(i) + 1);
        else
            triangle(base, base + static_cast<int>(i) + 1, base + static_cast<int>(i));
    }
}

void Mesh::addStroke(const std::vector<Vec2>& pts, double w, double z, const Color& color)
{
    // Each segment becomes a separate quad. Fewer than two points draws nothing, and a zero-length
    // segment is skipped because it has no direction.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[i + 1];
        double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
        if (l == 0)
            continue;
        // (nx, ny) is the segment direction turned 90° and scaled to half the width. Example:
        // a=(0,0), b=(2,0), w=0.2 gives n=(0,0.1) and e=(0.1,0), so the quad spans x from -0.1 to
        // 2.1 and y from -0.1 to 0.1.
        double nx = -dy / l * w / 2, ny = dx / l * w / 2;
        // Extend a little so joints close.
        double ex = dx / l * w / 2, ey = dy / l * w / 2;
        addQuad({a.x - nx - ex, a.y - ny - ey, z}, {b.x - nx + ex, b.y - ny + ey, z},
                {b.x + nx + ex, b.y + ny + ey, z}, {a.x + nx - ex, a.y + ny - ey, z}, color);
    }
}

void Mesh::transform(int from, const Mat3& m, const Vec3& t)
{
    // Using m for the normals too keeps them perpendicular only for rotations and uniform scales;
    // the four-argument form takes a separate normal matrix for other cases.
    transform(from, m, m, t);
}

void Mesh::transform(int from, const Mat3& m, const Mat3& normalMatrix, const Vec3& t)
{
    // Everything from index from to the current end moves, so the caller records vertexCount()
    // before building the part to be placed.
    for (int i = from; i < vertexCount(); ++i) {
        pos[i] = m * pos[i] + t;
        nrm[i] = (normalMatrix * nrm[i]).normalized();
    }
}

void Mesh::addBackSide(int from, int fromTriangle)
{
    int end = vertexCount();
    int endTri = triangleCount();
    // The copies are appended in the same order, so vertex i's copy is i+offset. This assumes the
    // triangles from fromTriangle on use only vertices at or after from.
    int offset = end - from;
    for (int i = from; i < end; ++i)
        vertex(pos[i], -nrm[i], uv[i], col[i]);
    for (int t = fromTriangle; t < endTri; ++t) {
        auto tr = tris[t];
        // Swapping the last two indices reverses the winding, so the copy faces the other way.
        triangle(tr[0] + offset, tr[2] + offset, tr[1] + offset);
    }
}

void Mesh::bakeLight(const Vec3& towardLight, double ambient)
{
    Vec3 l = towardLight.normalized();
    for (int i = 0; i < vertexCount(); ++i) {
        // k runs from ambient, for a normal facing away from the light, up to 1, for one facing
        // it; e.g. ambient 0.3 at 60° gives 0.3 + 0.7·0.5 = 0.65. Alpha is left unchanged.
        double k = ambient + (1.0 - ambient) * std::max(0.0, nrm[i].dot(l));
        col[i].r *= k;
        col[i].g *= k;
        col[i].b *= k;
    }
}

cJSON* Mesh::toJson() const
{
    cJSON* root = json::document("VELMSH", "2.0");
    json::add(root, "name", name);
    if (hasMaterial) {
        cJSON* m = cJSON_CreateObject();
        json::add(m, "diffuse_color_rgba", json::nums({material.r, material.g, material.b, material.a}, 3));
        json::add(root, "material", m);
    }
    // v is reused as the flat buffer for positions, normals, colours and uvs in turn, cleared
    // before each.
    std::vector<double> v;
    v.reserve(pos.size() * 3);
    for (const Vec3& p : pos) {
        v.push_back(p.x);
        v.push_back(p.y);
        v.push_back(p.z);
    }
    json::add(root, "vertices_xyz", json::nums(v));
    // A mesh with no triangles writes no "triangles" key at all.
    if (!tris.empty()) {
        std::vector<int> t;
        t.reserve(tris.size() * 3);
        for (const auto& tr : tris)
            t.insert(t.end(), tr.begin(), tr.end());
        json::add(root, "triangles", json::ints(t));
    }
    if (withNormals && !pos.empty()) {
        v.clear();
        for (const Vec3& n : nrm) {
            v.push_back(n.x);
            v.push_back(n.y);
            v.push_back(n.z);
        }
        json::add(root, "vertex_normals_xyz", json::nums(v));
    }
    // Any colorComponents value other than 3 or 4 leaves the colour layer out. Colours are clamped
    // to 0..1 and written with 3 decimals, while positions, normals and uvs use the default 4.
    if (colorComponents == 3 || colorComponents == 4) {
        v.clear();
        for (const Color& c : col) {
            v.push_back(std::clamp(c.r, 0.0, 1.0));
            v.push_back(std::clamp(c.g, 0.0, 1.0));
            v.push_back(std::clamp(c.b, 0.0, 1.0));
            if (colorComponents == 4)
                v.push_back(std::clamp(c.a, 0.0, 1.0));
        }
        cJSON* layer = cJSON_CreateObject();
        json::add(layer, "name", "colors");
        json::add(layer, "values", json::nums(v, 3));
        json::add(layer, "format", "float");
        json::add(layer, "components", colorComponents == 4 ? "rgba" : "rgb");
        cJSON* layers = cJSON_CreateArray();
        cJSON_AddItemToArray(layers, layer);
        json::add(root, "vertex_colors", layers);
    }
    if (withUVs) {
        v.clear();
        for (const Vec2& t : uv) {
            v.push_back(t.x);
            v.push_back(t.y);
        }
        cJSON* layer = cJSON_CreateObject();
        json::add(layer, "name", "uv");
        json::add(layer, "tex_coords_uv", json::nums(v));
        json::addInt(layer, "tex_index", 0);
        // The wrap modes are written only when both are set.
        if (wrap[0] && wrap[1])
            json::add(layer, "wrap", json::strings({wrap[0], wrap[1]}));
        cJSON* layers = cJSON_CreateArray();
        cJSON_AddItemToArray(layers, layer);
        json::add(root, "texture_layers", layers);
    }
    if (!textures.empty()) {
        cJSON* list = cJSON_CreateArray();
        for (const std::string& t : textures) {
            cJSON* e = cJSON_CreateObject();
            json::add(e, "name", t);
            cJSON_AddItemToArray(list, e);
        }
        json::add(root, "textures", list);
    }
    // Properties are written numbers first, then text, each in the order they were added.
    if (!numberProperties.empty() || !textProperties.empty()) {
        cJSON* props = cJSON_CreateObject();
        for (const auto& [k, val] : numberProperties)
            json::add(props, k.c_str(), val);
        for (const auto& [k, val] : textProperties)
            json::add(props, k.c_str(), val);
        json::add(root, "properties", props);
    }
    return root;
}

} // namespace datagen
