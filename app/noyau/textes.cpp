/*
 * Keeps the language choice in an atomic function pointer; choisir() loads it once, so the null
 * test and the call use the same function.
 */
#include "noyau/textes.h"

#include <atomic>

namespace socle::textes {

namespace {
std::atomic<Choix> s_choix{nullptr};
} // namespace

void definirChoix(Choix choix) noexcept {
    s_choix.store(choix, std::memory_order_release);
}

QString choisir(QStringView fr, QStringView en, QStringView de) {
    const Choix choix = s_choix.load(std::memory_order_acquire);
    return choix != nullptr ? choix(fr, en, de) : fr.toString();
}

} // namespace socle::textes
