// Small vector and rotation helpers for building geometry and aiming
// cameras. Angles are degrees where they end up in files.
#pragma once

#include <cmath>

namespace datagen {

constexpr double kPi = 3.14159265358979323846;

inline double deg(double radians) { return radians * 180.0 / kPi; }
inline double rad(double degrees) { return degrees * kPi / 180.0; }

struct Vec2 {
    double x = 0, y = 0;
};

struct Vec3 {
    double x = 0, y = 0, z = 0;

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    double dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 cross(const Vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double length() const { return std::sqrt(dot(*this)); }
    Vec3 normalized() const
    {
        double l = length();
        return l > 0 ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
};

inline Vec3 lerp(const Vec3& a, const Vec3& b, double t) { return a + (b - a) * t; }

// Row-major 3x3 matrix.
struct Mat3 {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    Vec3 operator*(const Vec3& v) const
    {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    Mat3 operator*(const Mat3& o) const
    {
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        return r;
    }
    static Mat3 rotX(double degrees);
    static Mat3 rotY(double degrees);
    static Mat3 rotZ(double degrees);
    static Mat3 scale(double sx, double sy, double sz);
    // The engine's Euler order: about y, then z, then x (x applied first to
    // the point).
    static Mat3 euler(const Vec3& degrees) { return rotY(degrees.y) * rotZ(degrees.z) * rotX(degrees.x); }
};

inline Mat3 Mat3::rotX(double d)
{
    double c = std::cos(rad(d)), s = std::sin(rad(d));
    Mat3 r;
    r.m[1][1] = c; r.m[1][2] = -s;
    r.m[2][1] = s; r.m[2][2] = c;
    return r;
}

inline Mat3 Mat3::rotY(double d)
{
    double c = std::cos(rad(d)), s = std::sin(rad(d));
    Mat3 r;
    r.m[0][0] = c; r.m[0][2] = s;
    r.m[2][0] = -s; r.m[2][2] = c;
    return r;
}

inline Mat3 Mat3::rotZ(double d)
{
    double c = std::cos(rad(d)), s = std::sin(rad(d));
    Mat3 r;
    r.m[0][0] = c; r.m[0][1] = -s;
    r.m[1][0] = s; r.m[1][1] = c;
    return r;
}

inline Mat3 Mat3::scale(double sx, double sy, double sz)
{
    Mat3 r;
    r.m[0][0] = sx; r.m[1][1] = sy; r.m[2][2] = sz;
    return r;
}

// Rotation (x, y, z in degrees, no roll) that turns -z towards direction d.
Vec3 aimAlong(const Vec3& d);
// The same for looking from eye at target.
inline Vec3 aimAt(const Vec3& eye, const Vec3& target) { return aimAlong(target - eye); }

} // namespace datagen
