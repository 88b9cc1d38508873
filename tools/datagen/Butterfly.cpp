/*
 * Generates the butterfly meshes for the data generator. The body is an elongated sphere with a
 * round head and two tilted cylinder antennae, optionally vertex-coloured and light-baked. Each
 * wing is a fan over an outline made of two lobes, with UVs mapped from its position and a back
 * side added. The legs are six thin cylinders. writeButterflyMeshes builds the body, both wings
 * and the legs and writes each as a JSON file under meshes/, and addButterflyJobs registers that
 * writer as a job in the "meshes" group.
 */
#include "Butterfly.h"

#include <algorithm>
#include <cmath>

#include "Jobs.h"
#include "Paint.h"

namespace datagen {

namespace {

std::vector<Vec2> wingOutline(bool left)
{
    // The fan's first point is the hinge at the origin.
    std::vector<Vec2> pts{{0, 0}};
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        // 49 points with t from 4 to 176 degrees, in steps of 172 / 48 degrees.
        double t = 4.0 + 172.0 * i / steps; // degrees from straight up, round the outer side
        double upper = 0.26 * std::exp(-std::pow((t - 55.0) / 40.0, 2));
        double lower = 0.19 * std::exp(-std::pow((t - 138.0) / 28.0, 2));
        // The radius is the larger of two Gaussian lobes, the upper one peaking at 0.26
        // (kWingSpan) at 55 degrees and the lower at 0.19 at 138 degrees; the 0.035 floor keeps
        // the outline from closing onto the hinge between and beyond them.
        double r = std::max({upper, lower, 0.035});
        // The angle is measured from +x, so t = 0 points to +y and t = 90 to -x; the left wing
        // keeps x <= 0 and the right one mirrors it.
        double a = rad(90.0 + t);
        double x = r * std::cos(a), y = r * std::sin(a);
        pts.push_back({left ? x : -x, y});
    }
    return pts;
}

} // namespace

Mesh butterflyBody(const std::string& name, bool vertexColors)
{
    Mesh m(name);
    m.colorComponents = vertexColors ? 3 : 0;
    Color body = vertexColors ? rgb(0.22, 0.14, 0.08) : Color{1, 1, 1, 1};
    m.addSphere({0, 0.0, 0}, {0.024, 0.11, 0.022}, 10, 8, body);
    m.addSphere({0, 0.12, 0}, {0.028, 0.028, 0.028}, 8, 6, body);
    // The vertex count before each cylinder marks where its vertices start, so transform moves
    // only the new antenna and not the body.
    int from = m.vertexCount();
    m.addCylinder(0, 0.09, 0.004, 0.003, 4, body, false);
    // The two antennae lean 22 degrees to either side and start at y = 0.14, 0.006 off the centre
    // line.
    m.transform(from, Mat3::rotZ(-22), {0.006, 0.14, 0});
    from = m.vertexCount();
    m.addCylinder(0, 0.09, 0.004, 0.003, 4, body, false);
    m.transform(from, Mat3::rotZ(22), {-0.006, 0.14, 0});
    // Light is baked only into vertex colours, so a plain body stays flat white.
    if (vertexColors)
        m.bakeLight({0.3, 0.6, 0.8}, 0.45);
    return m;
}

Mesh butterflyWing(const std::string& name, bool left, bool textured)
{
    Mesh m(name);
    m.withUVs = textured;
    if (textured)
        m.textures = {"wing"};
    // u = |x| / span runs from 0 at the hinge to 1 at the tip on both wings, and v maps y from
    // -span..span to 0..1: the point (-0.13, 0.13) gets (0.5, 0.75).
    auto uvOf = [](const Vec2& p) { return Vec2{std::fabs(p.x) / kWingSpan, 0.5 + p.y / (2 * kWingSpan)}; };
    m.addFan(wingOutline(left), 0.0, {1, 1, 1, 1}, uvOf);
    m.addBackSide(0, 0);
    return m;
}

Mesh butterflyLegs(const std::string& name)
{
    Mesh m(name);
    m.colorComponents = 3;
    Color leg = rgb(0.12, 0.08, 0.05);
    // Three pairs times two sides gives six legs: pair 0 sits at y = 0.03 tilted -70 degrees, pair
    // 2 at y = -0.03 tilted -30.
    for (int pair = 0; pair < 3; ++pair)
        for (int side = -1; side <= 1; side += 2) {
            // Marks where this leg's vertices start so the transform below moves only them.
            int from = m.vertexCount();
            m.addCylinder(0, 0.07, 0.003, 0.002, 4, leg, false);
            // Hanging below the body (-z) and splayed sideways.
            m.transform(from, Mat3::rotZ(side * 60.0) * Mat3::rotX(-70.0 + pair * 20.0),
                        {side * 0.01, 0.03 - pair * 0.03, -0.015});
        }
    return m;
}

namespace {

void writeButterflyMeshes(const Context&, FileSet& out)
{
    Mesh body = butterflyBody("butterfly_body", true);
    out.addJson("meshes/butterfly_body.vms", body.toJson(), false);
    Mesh left = butterflyWing("butterfly_wing_left", true, true);
    out.addJson("meshes/butterfly_wing_left.vms", left.toJson(), false);
    Mesh right = butterflyWing("butterfly_wing_right", false, true);
    out.addJson("meshes/butterfly_wing_right.vms", right.toJson(), false);
    Mesh legs = butterflyLegs("butterfly_legs");
    out.addJson("meshes/butterfly_legs.vms", legs.toJson(), false);
}

} // namespace

void addButterflyJobs(std::vector<Job>& jobs)
{
    jobs.push_back({"meshes", "butterfly", writeButterflyMeshes});
}

} // namespace datagen
