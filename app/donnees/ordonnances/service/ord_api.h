#pragma once

#include "donnees/ordonnances/medecin.h"
#include "donnees/ordonnances/ordonnance.h"
#include "noyau/client_http.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <chrono>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

// The request layer of the prescription service, and the operations of the doctor's side
// built on it. Every member is static.
//
// An answer is judged by its JSON envelope, never by its HTTP status: an object whose "ok" is
// JSON true is a success and is returned whole; anything else throws OrdErreur. An exchange
// that brings no answer within its bound (20 s, 120 s for an upload), or fails in any way
// before one (connection, TLS, size), is "reseau" with status 0; the request is not
// cancelled then and its late answer is dropped. Nothing is retried, nothing is logged.
// The session token is read when a request starts. Used on the UI thread.
class OrdApi final {
public:
    using Json = nlohmann::ordered_json;
    using Entetes = QList<std::pair<QByteArray, QByteArray>>;

    // One request, ready to go: its headers (and so the token) already taken.
    struct Requete {
        QByteArray methode = "GET";
        QUrl url;
        Entetes entetes;
        QByteArray corps;
        // The content type when the headers do not carry it (multipart).
        QByteArray typeContenu;
    };

    OrdApi() = delete;

    // The endpoint's relative reference ("detail.php?id=...") resolved against the base
    // address of the service.
    static QUrl _url(const QString& chemin);
    // "Content-Type: application/json" when json, and "X-Ord-Jeton" with the pharmacy's
    // token when pharmacie, else the doctor's, when that session holds one.
    static Entetes _entetes(bool json = true, bool pharmacie = false);

    static QCoro::Task<Json> _get(QString chemin, bool pharmacie = false);
    // The body is the JSON text of corps, in UTF-8.
    static QCoro::Task<Json> _post(QString chemin, Json corps, bool pharmacie = false);
    // A multipart form of one text field "type" and one file part "fichier", bound by the
    // upload delay.
    static QCoro::Task<Json> _envoyerFichier(QString chemin, QString type, QByteArray octets,
                                             QString nomFichier, bool pharmacie = false);
    // Runs the request within delai, then reads the answer with _traiter.
    static QCoro::Task<Json> _envoyer(Requete requete, std::chrono::milliseconds delai,
                                      bool pharmacie = false);
    // The envelope check. On "non_connecte", the matching session is cleared before the
    // error is thrown.
    static QCoro::Task<Json> _traiter(socle::ReponseHttp reponse, bool pharmacie = false);

    // The bound of an ordinary request and of an upload.
    static std::chrono::milliseconds delaiRequete();
    static std::chrono::milliseconds delaiEnvoi();
    // Tests shorten both bounds; the real ones come back with nothing given.
    static void _definirDelaisPourTests(std::optional<std::chrono::milliseconds> requete = {},
                                        std::optional<std::chrono::milliseconds> envoi = {});

    // The value as a query component: UTF-8, form encoded (space as "+", every byte but
    // letters, digits and "*-._" percent-encoded).
    static QString encoderRequete(const QString& valeur);

    // The signed-in doctor's stored image of that type ("signature", "cachet", "logo",
    // "logo_structure"), or none when the service has none. Without network, the copy the
    // offline store keeps for that doctor answers (an empty copy: none); with no copy, or no
    // doctor known, "reseau". An answer that arrives after the session it was asked under
    // has ended is dropped ("reseau" as well), so it is never taken for the next doctor's.
    static QCoro::Task<std::optional<QByteArray>> image(QString type);
    // The images the prescription PDF took, by type, for the session held: under another
    // token, or none, the map is empty. Emptied after an image changes.
    static std::map<QString, std::optional<QByteArray>>& cacheImages();

    // --- The doctor's operations. Each throws the OrdErreur of the answer unchanged, or a
    // type error when a success answer lacks a key it reads.

    // Reads object "medecin", publishes it as the signed-in doctor and keeps its JSON text
    // in the offline cache ("profil", with "profil_jeton"), without waiting for the write;
    // the images another doctor left in that cache go then.
    static Medecin _profil(const Json& reponse);
    // How many offline copies of the profile are still being written (tests wait for 0).
    static int _copiesProfilEnCours();
    // Object "ordonnance".
    static Ordonnance _ordonnance(const Json& reponse);
    // List "modeles", lenient.
    static std::vector<ModeleOrdonnance> _modeles(const Json& reponse);
    // The answer's object `cle`, or the token text; a type error when missing or of another
    // kind.
    static const Json& _objet(const Json& reponse, const char* cle);
    static QString _jeton(const Json& reponse);
    // Whether a paged answer has a next page: only when "suivante" is JSON true.
    static bool _suivante(const Json& reponse);
    // Sign-in and registration: object "medecin", then text "jeton", then the session opened
    // (and awaited) with both; the images of the PDF go and the profile is kept offline.
    static QCoro::Task<Medecin> _ouvrirSession(Json reponse);

    static QCoro::Task<Medecin> connexion(QString email, QString motDePasse);
    static QCoro::Task<Medecin> inscription(Json champs);
    // Asks for a reset link: "role" is "pharmacie" when pharmacie, else "medecin". Sent with
    // the doctor's headers for either role.
    static QCoro::Task<Json> motDePasseOublie(QString email, bool pharmacie = false);
    // Never fails: the local session and the draft are cleared whatever the service says.
    static QCoro::Task<void> deconnexion();
    static QCoro::Task<Medecin> profil();
    // The cached profile, only while the token it was written under is held; never fails.
    static QCoro::Task<std::optional<Medecin>> profilHorsLigne();
    static QCoro::Task<Medecin> accepterConditions();
    static QCoro::Task<Medecin> modifierProfil(Json champs);
    static QCoro::Task<Json> changerMotDePasse(QString actuel, QString nouveau);
    static QCoro::Task<Json> renvoyerConfirmation();
    // Once the service accepted: the session and the draft go; for the published doctor, or
    // else the one whose profile was kept for this token, this PC's identity when it is that
    // doctor's, the doctor's offline rows and the offline cache go too.
    static QCoro::Task<void> supprimerCompte(QString motDePasse);
    static QCoro::Task<Medecin> envoyerFichier(QString type, QByteArray octets, QString nomFichier);
    static QCoro::Task<Medecin> supprimerImage(QString type);
    static QCoro::Task<Medecin> supprimerDocument(std::int64_t id);
    static QCoro::Task<Ordonnance> emettre(Json brouillon);
    static QCoro::Task<Ordonnance> ordonnance(QString code);
    static QCoro::Task<Ordonnance> verifier(QString code, std::optional<QString> pin = {});
    static QCoro::Task<Ordonnance> annuler(QString code, QString motif);
    // (rows, more): more only when "suivante" is JSON true.
    static QCoro::Task<std::pair<std::vector<OrdonnanceResume>, bool>>
    mesOrdonnances(int page, QString recherche = {});
    static QCoro::Task<std::vector<ModeleOrdonnance>> modeles();
    static QCoro::Task<std::vector<ModeleOrdonnance>> enregistrerModele(QString nom, Json lignes);
    static QCoro::Task<std::vector<ModeleOrdonnance>> supprimerModele(std::int64_t id);
    // List "appareils", strict: each element copied.
    static QCoro::Task<std::vector<Json>> appareils();
    static QCoro::Task<std::vector<Json>> revoquerAppareil(std::int64_t id);
    // "resultats", which must be a list.
    static QCoro::Task<Json> synchroniser(std::int64_t appareilId, Json ordonnances);
    // The settings answer object.
    static QCoro::Task<Json> config();

    // Registers this PC's public key (standard Base64) under a name. Answers a copy of the
    // answer's object "appareil" (the new PC's "id" and "nom").
    static QCoro::Task<Json> enregistrerAppareil(QString nom, QString clePublique);
    // The answer object of every registered PC's key (its list "appareils").
    static QCoro::Task<Json> clesAppareils();

    // The maker's news: the answer object (its list "messages"), with the doctor's token
    // while a doctor is signed in.
    static QCoro::Task<Json> messages();
};
