#pragma once

#include <cstdint>
#include <string_view>

// Small deterministic generator (SplitMix64). Used instead of <random>
// distributions so that a map looks the same with any standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return n <= 0 ? 0 : int(next() % std::uint64_t(n)); }
    bool chance(double p) { return uniform() < p; }

private:
    std::uint64_t state_;
};

// FNV-1a hash of the map code, mixed with a salt so that each stage of the
// generator (terrain, towns, names...) draws from its own stream.
inline std::uint64_t seedFrom(std::string_view text, std::uint64_t salt)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h ^ (salt * 0x9E3779B97F4A7C15ull);
}
