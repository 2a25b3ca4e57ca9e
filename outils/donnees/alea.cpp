#include "alea.h"

#include <numeric>

namespace {

// SplitMix32-style mixing, so that neighbouring salts give unrelated seeds.
std::uint32_t melangerBits(std::uint32_t x) {
    x += 0x9E3779B9u;
    x = (x ^ (x >> 16)) * 0x85EBCA6Bu;
    x = (x ^ (x >> 13)) * 0xC2B2AE35u;
    return x ^ (x >> 16);
}

} // namespace

Alea::Alea(std::uint32_t graine) : _graine(graine), _moteur(graine) {}

Alea Alea::derive(std::uint32_t sel) const {
    return Alea(melangerBits(_graine ^ melangerBits(sel)));
}

std::uint32_t Alea::brut() {
    return static_cast<std::uint32_t>(_moteur());
}

int Alea::entier(int min, int max) {
    const auto etendue = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    // Multiply-shift: maps 32 random bits onto the range; the bias (below 2^-20 for the
    // ranges used here) does not matter for sample data, and the result is exact everywhere.
    const std::uint64_t tire = (static_cast<std::uint64_t>(brut()) * etendue) >> 32;
    return static_cast<int>(min + static_cast<std::int64_t>(tire));
}

double Alea::reel() {
    return static_cast<double>(brut()) / 4294967296.0;
}

double Alea::reel(double min, double max) {
    return min + (max - min) * reel();
}

bool Alea::chance(double p) {
    return reel() < p;
}

std::size_t Alea::indicePondere(std::span<const int> poids) {
    const int total = std::accumulate(poids.begin(), poids.end(), 0);
    int tire = entier(0, total - 1);
    for (std::size_t i = 0; i < poids.size(); ++i) {
        if (tire < poids[i])
            return i;
        tire -= poids[i];
    }
    return poids.size() - 1;
}
