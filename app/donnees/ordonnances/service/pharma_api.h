#pragma once

#include "donnees/ordonnances/pharmacie_compte.h"
#include "donnees/ordonnances/service/ord_api.h"

// The pharmacy's side of the prescription service: the request layer of OrdApi with the
// pharmacy's token, and a "non_connecte" answer clearing only the pharmacy's session.
class PharmaApi final {
public:
    using Json = OrdApi::Json;

    PharmaApi() = delete;

    static QCoro::Task<Json> _get(QString chemin);
    static QCoro::Task<Json> _post(QString chemin, Json corps);
    static QCoro::Task<Json> _envoyerFichier(QString chemin, QString type, QByteArray octets,
                                             QString nomFichier);

    // Reads object "pharmacie" and publishes it as the signed-in pharmacy.
    static ComptePharmacie _profil(const Json& reponse);
    // Sign-in and registration: object "pharmacie", then text "jeton", then the session
    // opened (and awaited) with both.
    static QCoro::Task<ComptePharmacie> _ouvrirSession(Json reponse);

    static QCoro::Task<ComptePharmacie> connexion(QString email, QString motDePasse);
    static QCoro::Task<ComptePharmacie> inscription(Json champs);
    // Never fails: the pharmacy's session is cleared whatever the service says.
    static QCoro::Task<void> deconnexion();
    static QCoro::Task<ComptePharmacie> profil();
    static QCoro::Task<ComptePharmacie> modifierProfil(Json champs);
    static QCoro::Task<Json> changerMotDePasse(QString actuel, QString nouveau);
    static QCoro::Task<Json> renvoyerConfirmation();
    static QCoro::Task<void> supprimerCompte(QString motDePasse);
    static QCoro::Task<ComptePharmacie> envoyerDocument(QString type, QByteArray octets,
                                                        QString nomFichier);
    static QCoro::Task<ComptePharmacie> supprimerDocument(std::int64_t id);
    static QCoro::Task<std::pair<std::vector<DelivranceResume>, bool>> delivrances(int page);
    // lignes: [{"ordre", "quantite", "substitue_par"}] as built by the dispensing page.
    static QCoro::Task<Ordonnance> delivrer(QString code, QString pin, Json lignes,
                                            QString cleClient);
};
