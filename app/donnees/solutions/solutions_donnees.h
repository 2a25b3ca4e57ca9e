#pragma once

#include "donnees/solutions/solutions_contenu.h"

#include <QCoro/QCoroTask>
#include <QLatin1StringView>
#include <chrono>
#include <optional>

// Where the services document comes from: the copy built into the module, the last
// accepted download kept in the preferences, and the maker's service. Static members only;
// everything runs on the UI thread.
class SolutionsDonnees final {
public:
    SolutionsDonnees() = delete;

    // The preference entry holding the JSON text of the last accepted download.
    static constexpr QLatin1StringView cleCache{"com.brenlot.solutionsJson"};
    // The built-in copy.
    static constexpr QLatin1StringView cheminAsset{":/data/solutions.json"};
    // The bound on a whole request to the service.
    static constexpr std::chrono::milliseconds delaiParDefaut{10000};

    // The document to show at once: the built-in one, or the cached download when its
    // version is at least as high (an unreadable cache is skipped). Fails when the
    // built-in copy cannot be read or is not a valid document.
    static QCoro::Task<SolutionsContenu> local();

    // The service's document when its version is not lower than that of affiche; it then
    // replaces the cached copy. None for anything else (no answer in time, a status other
    // than 200, an invalid document, a lower version, a failed write). Never fails.
    static QCoro::Task<std::optional<SolutionsContenu>> serveur(SolutionsContenu affiche);

    // For tests: the bound on a whole request (delaiParDefaut until changed).
    static void definirDelai(std::chrono::milliseconds delai);
};
