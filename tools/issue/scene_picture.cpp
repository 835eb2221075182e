// The rendered 3-D scene: mirror and coloured spheres on a checkered plane
// under a sky, ray traced with shadows, highlights and reflections. Only
// +, -, *, / and square roots of doubles are used, which IEEE arithmetic
// rounds the same way on every machine, so the picture is the same everywhere.
#include <array>
#include <cmath>
#include <optional>

#include "tools/issue/pictures.h"

namespace tools::issue {
namespace {

struct Vec {
  double x = 0, y = 0, z = 0;
  Vec operator+(Vec o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec operator-(Vec o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec operator*(double s) const { return {x * s, y * s, z * s}; }
  double Dot(Vec o) const { return x * o.x + y * o.y + z * o.z; }
  Vec Unit() const { return *this * (1.0 / std::sqrt(Dot(*this))); }
  Vec Times(Vec o) const { return {x * o.x, y * o.y, z * o.z}; }
};

struct Sphere {
  Vec centre;
  double radius;
  Vec colour;         // 0-1 per component
  double reflection;  // share of the colour that comes from the mirror image
};

constexpr int kDepth = 3;  // reflections of reflections of reflections
const Vec kLight = Vec{-0.5, 1.0, -0.6}.Unit();

const std::array<Sphere, 4> kSpheres = {{
    {{0.0, 1.3, 5.0}, 1.3, {0.9, 0.9, 0.95}, 0.75},
    {{-2.4, 0.8, 4.0}, 0.8, {0.95, 0.2, 0.15}, 0.25},
    {{2.2, 0.7, 3.6}, 0.7, {0.2, 0.8, 0.3}, 0.25},
    {{1.0, 0.45, 2.2}, 0.45, {0.95, 0.75, 0.1}, 0.3},
}};

struct Hit {
  double distance;
  Vec point;
  Vec normal;
  Vec colour;
  double reflection;
};

std::optional<Hit> Trace(Vec origin, Vec direction) {
  std::optional<Hit> nearest;
  for (const Sphere& s : kSpheres) {
    const Vec offset = origin - s.centre;
    const double b = offset.Dot(direction);
    const double c = offset.Dot(offset) - s.radius * s.radius;
    const double discriminant = b * b - c;
    if (discriminant < 0) continue;
    const double t = -b - std::sqrt(discriminant);
    if (t < 1e-6 || (nearest && t >= nearest->distance)) continue;
    const Vec point = origin + direction * t;
    nearest = Hit{t, point, (point - s.centre) * (1.0 / s.radius), s.colour, s.reflection};
  }
  if (direction.y < 0) {  // the floor, y = 0
    const double t = -origin.y / direction.y;
    if (t > 1e-6 && (!nearest || t < nearest->distance)) {
      const Vec point = origin + direction * t;
      const bool odd =
          (static_cast<long>(std::floor(point.x)) + static_cast<long>(std::floor(point.z))) & 1;
      const Vec colour = odd ? Vec{0.9, 0.9, 0.85} : Vec{0.15, 0.2, 0.6};
      nearest = Hit{t, point, {0, 1, 0}, colour, 0.2};
    }
  }
  return nearest;
}

Vec Sky(Vec direction) {
  const double up = direction.y < 0 ? 0 : direction.y;
  return Vec{0.75, 0.8, 0.95} * (1 - up) + Vec{0.15, 0.25, 0.7} * up;
}

Vec Shade(Vec origin, Vec direction, int depth) {
  const std::optional<Hit> hit = Trace(origin, direction);
  if (!hit) return Sky(direction);
  const bool lit = !Trace(hit->point + hit->normal * 1e-4, kLight);
  const double diffuse = lit ? std::max(0.0, hit->normal.Dot(kLight)) : 0.0;
  Vec colour = hit->colour * (0.2 + 0.8 * diffuse);
  const Vec mirrored = direction - hit->normal * (2 * direction.Dot(hit->normal));
  if (lit) {
    double specular = std::max(0.0, mirrored.Dot(kLight));
    for (int i = 0; i < 5; ++i) specular *= specular;  // to the 32nd power
    colour = colour + Vec{1, 1, 1} * specular;
  }
  if (depth < kDepth && hit->reflection > 0) {
    const Vec reflected = Shade(hit->point + hit->normal * 1e-4, mirrored, depth + 1);
    colour = colour * (1 - hit->reflection) + reflected.Times(hit->colour) * hit->reflection;
  }
  return colour;
}

std::uint8_t ToByte(double v) {
  const double clamped = v < 0 ? 0 : v > 1 ? 1 : v;
  return static_cast<std::uint8_t>(clamped * 255 + 0.5);
}

}  // namespace

RgbCanvas DrawScenePicture() {
  RgbCanvas canvas(kScreenWidth, kScreenHeight);
  const Vec eye{0.0, 1.6, -2.5};
  // Four rays a pixel, averaged, smooth the edges.
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      Vec sum;
      for (int sub = 0; sub < 4; ++sub) {
        const double sx = (x + 0.25 + 0.5 * (sub & 1) - kScreenWidth / 2.0) / 200.0;
        const double sy = (kScreenHeight / 2.0 - (y + 0.25 + 0.5 * (sub >> 1))) / 200.0 - 0.12;
        sum = sum + Shade(eye, Vec{sx, sy, 1.0}.Unit(), 0);
      }
      const Vec c = sum * 0.25;
      canvas.At(x, y) = {ToByte(c.x), ToByte(c.y), ToByte(c.z)};
    }
  }
  return canvas;
}

}  // namespace tools::issue
