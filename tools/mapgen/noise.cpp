/*
 * Computes smooth pseudo-random values from a shuffled table. Each sample blends the gradients at
 * the four corners of its lattice cell, and the fractal functions sum such samples at doubling
 * frequency, one for rolling shapes and one for sharp crests. Both divide by the sum of weights,
 * so they need at least one octave.
 */
#include "noise.h"

#include "rng.h"

#include <cmath>
#include <numeric>

namespace {

double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
double lerp(double a, double b, double t) { return a + (b - a) * t; }

} // namespace

GradientNoise::GradientNoise(std::uint64_t seed)
{
    std::array<std::uint8_t, 256> p{};
    std::iota(p.begin(), p.end(), 0);
    Rng rng(seed);
    for (int i = 255; i > 0; --i) {
        const int j = rng.below(i + 1);
        std::swap(p[i], p[j]);
    }
    for (int i = 0; i < 512; ++i)
        perm_[i] = p[i & 255];
}

double GradientNoise::gradient(int ix, int iy, double dx, double dy) const
{
    static const double gx[8] = {1, -1, 0, 0, 0.7071, -0.7071, 0.7071, -0.7071};
    static const double gy[8] = {0, 0, 1, -1, 0.7071, 0.7071, -0.7071, -0.7071};
    // The masks wrap negative and large coordinates into the table, so the pattern repeats every
    // 256 cells on both axes.
    const int h = perm_[(perm_[ix & 255] + iy) & 511] & 7;
    return gx[h] * dx + gy[h] * dy;
}

double GradientNoise::at(double x, double y) const
{
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const double dx = x - fx, dy = y - fy;
    const double u = fade(dx), v = fade(dy);
    const double a = lerp(gradient(ix, iy, dx, dy), gradient(ix + 1, iy, dx - 1, dy), u);
    const double b = lerp(gradient(ix, iy + 1, dx, dy - 1), gradient(ix + 1, iy + 1, dx - 1, dy - 1), u);
    // At a cell centre each corner contributes at most 0.7071, so 1.4 stretches the peak there to
    // about 0.99.
    return 1.4 * lerp(a, b, v);
}

double GradientNoise::fbm(double x, double y, int octaves, double gain) const
{
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * at(x, y);
        norm += amp;
        amp *= gain;
        // Rotate a little between octaves to hide the lattice.
        const double nx = 1.6 * x + 1.2 * y + 17.3;
        // The step scales by 2, as 1.6² + 1.2² = 4. Both lines need the old x, hence nx.
        y = -1.2 * x + 1.6 * y + 5.1;
        x = nx;
    }
    return sum / norm;
}

double GradientNoise::ridged(double x, double y, int octaves) const
{
    double sum = 0, amp = 1, norm = 0, weight = 1;
    for (int o = 0; o < octaves; ++o) {
        double r = 1.0 - std::abs(at(x, y));
        r *= r;
        sum += amp * r * weight;
        norm += amp;
        // Detail is damped where this octave is low: r = 0.4 gives the next one weight 0.6, and
        // from 2/3 up it counts in full.
        weight = std::min(1.0, r * 1.5);
        amp *= 0.5;
        const double nx = 1.6 * x + 1.2 * y + 3.7;
        y = -1.2 * x + 1.6 * y + 11.9;
        x = nx;
    }
    return sum / norm;
}
