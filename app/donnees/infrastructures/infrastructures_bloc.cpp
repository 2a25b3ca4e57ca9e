#include "donnees/infrastructures/infrastructures_bloc.h"

#include "donnees/commun/constantes.h"
#include "donnees/commun/json_utils.h"
#include "donnees/infrastructures/journal_infrastructures.h"
#include "donnees/lieux/tri_lieux.h"
#include "donnees/pharmacies/journal_pharmacies.h"
#include "noyau/sans_attendre.h"

#include <QPointer>
#include <QTimer>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// The facilities of a downloaded answer, in document order; throws for anything but a JSON
// array of facility objects (an empty one included).
QList<Infrastructure> infrastructuresDe(const socle::ReponseHttp& reponse) {
    if (!reponse.ok())
        throw std::runtime_error("HTTP " + std::to_string(reponse.statut));
    const nlohmann::ordered_json document = json_utils::decodeJsonResponse(reponse);
    if (!document.is_array())
        throw std::invalid_argument(std::string("la liste des établissements n'est pas une "
                                                "liste (") +
                                    document.type_name() + ")");
    QList<Infrastructure> infrastructures;
    infrastructures.reserve(static_cast<qsizetype>(document.size()));
    for (const nlohmann::ordered_json& element : document)
        infrastructures.append(Infrastructure::fromJson(element));
    return infrastructures;
}

} // namespace

InfrastructuresBloc::InfrastructuresBloc(QObject* parent, telechargement::Limites limites)
    : QObject(parent), _limites(limites), _infrastructures(nullptr, this) {
    // The download never runs inside the constructor.
    QTimer::singleShot(
        0, this, [this] { socle::sansAttendre(_charger(), "Téléchargement des établissements"); });
}

QCoro::Task<void> InfrastructuresBloc::_charger() {
    QPointer<InfrastructuresBloc> garde(this);
    const telechargement::Sequence sequence;
    QList<Infrastructure> liste;
    try {
        const QUrl url = constantes::urlInfrastructuresAPI();
        const socle::ReponseHttp reponse = co_await telechargement::telecharger(
            telechargement::Methode::post, url, _limites, sequence);
        liste = infrastructuresDe(reponse);
    } catch (...) {
        // The list stays as it was: empty.
        liste.clear();
        journal_pharmacies::journaliserErreur(&lcInfrastructures, std::current_exception());
    }
    // The store is gone with its page, or the application is closing: nothing to show.
    if (garde.isNull() || sequence.interrompue())
        co_return;
    _infrastructures.definir(
        std::make_shared<const QList<Infrastructure>>(tri_lieux::triesParNom(std::move(liste))));
}
