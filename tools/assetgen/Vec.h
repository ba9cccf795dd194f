// Small vector maths for the rendered sprites (ship, asteroid).
#pragma once

#include <cmath>

namespace orvex::assetgen {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline Vec3 normalize(Vec3 a) {
    float l = length(a);
    return l > 0 ? a * (1.0f / l) : a;
}

// Screen space everywhere: x right, y down, z towards the viewer.
// The one light of every sprite comes from the top-left, in front of the picture.
inline Vec3 lightDirection() { return normalize({-0.62f, -0.70f, 0.55f}); }

}  // namespace orvex::assetgen
