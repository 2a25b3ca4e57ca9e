#pragma once

#include "noyau/client_http.h"

#include <QCoro/QCoroTask>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>

// The one way the module downloads its reference data (medicine base, leaflets, versions,
// pharmacy directory, on-duty rota), with the limits that keep a slow or stalled service
// from holding the application: the controller and the place stores all go through here.
namespace telechargement {

// The download limits, in this one place. A download fails as a network failure does when
// fewer than `octetsParFenetre` bytes arrive within any `fenetre` (nothing at all for that
// long included), so that no dialog waits long on a trickling service; a whole update of
// the data ends after `plafondMiseAJour`. Settings, so that tests run with short ones.
struct Limites {
    qint64 octetsParFenetre = 16 * 1024;
    std::chrono::milliseconds fenetre = std::chrono::seconds(60);
    std::chrono::milliseconds plafondMiseAJour = std::chrono::minutes(10);
};

// The downloads of one sequence of steps (a first install, a version check, an update, a
// leaflet load). Copies share one state, so a step given a copy reports to the sequence.
class Sequence final {
public:
    // Without a ceiling.
    Sequence();
    // Every download of the sequence must have ended `plafond` from now.
    static Sequence avecPlafond(std::chrono::milliseconds plafond);

    // True once one of its downloads was cancelled because the application is closing. The
    // sequence ends there: its steps start nothing more, and any further download of it is
    // refused without a request.
    bool interrompue() const;
    // Ends the sequence as above; telecharger() does it on such a cancellation.
    void interrompre();
    // The time left before the ceiling, 0 once it has passed; none without a ceiling.
    std::optional<std::chrono::milliseconds> tempsRestant() const;

private:
    struct Etat;
    std::shared_ptr<Etat> _etat;
};

enum class Methode { get, post };

// GET, or POST with an empty body, within the limits and the sequence's ceiling; no other
// header. Any status is an answer: the caller checks it. Throws socle::ErreurHttp when no
// complete answer came: delai_depasse when the transfer is too slow or the ceiling has passed
// (then without a request), annule when the application is closing (the sequence is then
// interrupted) or the sequence already was (without a request), and every other failure of
// the HTTP client.
QCoro::Task<socle::ReponseHttp> telecharger(Methode methode, QUrl url, Limites limites,
                                            Sequence sequence = Sequence());

} // namespace telechargement
