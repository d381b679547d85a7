#pragma once

#include <array>
#include <cstdint>

// 2-D gradient noise with fractal sums, seeded per map.
class GradientNoise {
public:
    explicit GradientNoise(std::uint64_t seed);

    double at(double x, double y) const;  // roughly in [-1, 1]
    double fbm(double x, double y, int octaves, double gain = 0.5) const;
    double ridged(double x, double y, int octaves) const;  // in [0, 1]

private:
    double gradient(int ix, int iy, double dx, double dy) const;
    std::array<std::uint8_t, 512> perm_{};
};
