#include "noyau/localisateur.h"

#include "noyau/journal.h"

#include <QLoggingCategory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct Registre {
    std::mutex verrou;
    std::unordered_map<std::type_index, void*> parType;
    // In registration order, so that reinitialiser() can undo it backwards.
    std::vector<std::pair<std::type_index, std::unique_ptr<void, void (*)(void*)>>> possessions;
};

// Deliberately never destroyed: registrations live until the process ends.
Registre& registre() {
    static auto* const unique = new Registre;
    return *unique;
}

} // namespace

bool Localisateur::inscrire(std::type_index type, Possession service) {
    if (!service) {
        qCWarning(lcSocle) << "Enregistrement d'un service nul refusé :" << type.name();
        return false;
    }
    {
        Registre& r = registre();
        const std::lock_guard verrou(r.verrou);
        if (!r.parType.contains(type)) {
            r.parType.emplace(type, service.get());
            r.possessions.emplace_back(type, std::move(service));
            return true;
        }
    }
    // The duplicate is destroyed outside the lock, in case its destructor looks services up.
    qCWarning(lcSocle) << "Service déjà enregistré, le nouveau est détruit :" << type.name();
    return false;
}

void* Localisateur::chercher(std::type_index type) {
    Registre& r = registre();
    const std::lock_guard verrou(r.verrou);
    const auto trouve = r.parType.find(type);
    return trouve == r.parType.end() ? nullptr : trouve->second;
}

void Localisateur::absent(std::type_index type) {
    qFatal("Localisateur : aucun service enregistré pour le type %s", type.name());
}

void Localisateur::reinitialiser() {
    Registre& r = registre();
    for (;;) {
        Possession service(nullptr, nullptr);
        {
            const std::lock_guard verrou(r.verrou);
            if (r.possessions.empty())
                return;
            auto& [type, dernier] = r.possessions.back();
            r.parType.erase(type);
            service = std::move(dernier);
            r.possessions.pop_back();
        }
        // Destroyed outside the lock: its destructor may still look up the services
        // registered before it, which are still there.
        service.reset();
    }
}
