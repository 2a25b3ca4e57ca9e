#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

// The generator's only source of chance: a Mersenne Twister with a fixed seed, read through
// distributions written here. The standard library's distributions are not specified bit for
// bit and differ between libraries; these do not, so one seed gives the same data everywhere.
class Alea final {
public:
    explicit Alea(std::uint32_t graine);

    // An independent stream for one part of the data, so that changing the size of one part
    // (more medicines, another rota date) leaves the others as they were.
    Alea derive(std::uint32_t sel) const;

    std::uint32_t brut();
    // Whole number in [min, max], both included (min <= max).
    int entier(int min, int max);
    // Real number in [0, 1).
    double reel();
    // Real number in [min, max).
    double reel(double min, double max);
    // True with probability p.
    bool chance(double p);
    // Index chosen with the given weights (all >= 0, at least one > 0).
    std::size_t indicePondere(std::span<const int> poids);

    template <typename T> const T& choisir(std::span<const T> valeurs) {
        return valeurs[static_cast<std::size_t>(entier(0, static_cast<int>(valeurs.size()) - 1))];
    }
    template <typename T> const T& choisir(const std::vector<T>& valeurs) {
        return choisir(std::span<const T>(valeurs));
    }
    template <typename T, std::size_t N> const T& choisir(const T (&valeurs)[N]) {
        return choisir(std::span<const T>(valeurs, N));
    }

    // Fisher-Yates, with this stream.
    template <typename T> void melanger(std::vector<T>& valeurs) {
        for (std::size_t i = valeurs.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(entier(0, static_cast<int>(i) - 1));
            std::swap(valeurs[i - 1], valeurs[j]);
        }
    }

private:
    std::uint32_t _graine;
    std::mt19937 _moteur;
};
