#pragma once

#include "table_simulations.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <httplib.h>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The prescription service of the stand-in, with state: the sample accounts, sign-ins with
// random tokens, the doctors' pictures and registered PCs, the prescriptions (45 samples of
// the first doctor who may issue, dispensed at the first pharmacy) with their dispensing
// rounds, and the templates. Serves only its own files under
// "/apps/sorvane/API/ordonnances/"; every other file there stays with the document server.
//
// Controls, for tests (JSON bodies):
//   POST /_controle/ordonnances/reinitialiser   back to the sample accounts; optional
//                                               {"limite_appareils": n}
//   POST /_controle/ordonnances/forcer          {"chemin": "profil.php", "statut": 4xx,
//        then either "brut": "html" | "liste", or the envelope: "ok", "erreur", "champ" and
//        "autres" (an object of further keys), each written only when given}
//   GET  /_controle/ordonnances/journal         every request received, in order: "methode",
//        "cible" (the raw target), "jeton", "type_contenu", "corps", "parties" (multipart)
//   GET  /_controle/ordonnances/config          the settings that "config.php" answers
//   POST /_controle/ordonnances/config          {key: value, ...} set in the settings; a null
//                                               value removes the key
//   POST /_controle/ordonnances/compte          {"email", "pharmacie": false, "compte": {keys
//        of the account record}, "conditions_a_accepter": bool}; a new "statut" also sets
//        "identite_modifiable" and "peut_emettre" / "peut_delivrer" unless given
//   POST /_controle/ordonnances/regler          any of {"delivrance_ouverte": false,
//        "avancer_jours": n (the service's clock moves on)}
// The failure modes of /_controle/simuler apply to these files too; "lent:<ms>" on one file
// (for instance "ordonnances/creer.php") makes only that file's answers late.
class OrdonnancesLocales final {
public:
    // `donnees`: the data folder, whose medicine base gives the sample prescriptions' lines.
    explicit OrdonnancesLocales(TableSimulations& simulations,
                                const std::filesystem::path& donnees = {});
    OrdonnancesLocales(const OrdonnancesLocales&) = delete;
    OrdonnancesLocales& operator=(const OrdonnancesLocales&) = delete;

    // Registers the routes and the controls; before the generic document routes.
    void installer(httplib::Server& serveur);
    // Adds a request to the journal (the document server's files of the service too, such as
    // "messages.php").
    void noter(const httplib::Request& requete, const std::string& corps);
    // Sample accounts again, no session, no PC, nothing forced, an empty journal.
    void reinitialiser();

private:
    using Json = nlohmann::ordered_json;
    using Traitement = Json (OrdonnancesLocales::*)(const httplib::Request&, const std::string&,
                                                    httplib::Response&);

    struct Session {
        bool pharmacie = false;
        std::int64_t compte = 0;
    };
    struct Appareil {
        std::int64_t id = 0;
        std::string nom;
        std::string cle;
        std::int64_t medecin = 0;
        bool revoque = false;
        std::string dernierContact; // ISO-8601 UTC, "" before any contact
    };

    void route(httplib::Server& serveur, const char* methode, const std::string& fichier,
               Traitement traitement);
    void servir(const std::string& fichier, const httplib::Request& requete,
                const std::string& corps, httplib::Response& reponse, Traitement traitement);

    // Each answers the envelope, or fills a raw answer itself and answers null.
    Json connexion(const httplib::Request&, const std::string& corps, httplib::Response&);
    Json connexionPharmacie(const httplib::Request&, const std::string& corps, httplib::Response&);
    Json profil(const httplib::Request&, const std::string&, httplib::Response&);
    Json image(const httplib::Request&, const std::string&, httplib::Response&);
    Json envoiFichier(const httplib::Request&, const std::string&, httplib::Response&);
    Json appareils(const httplib::Request&, const std::string& corps, httplib::Response&);
    Json clesAppareils(const httplib::Request&, const std::string&, httplib::Response&);

    // The doctor's account of the request's token, under the lock; nullptr when none.
    Json* medecinConnecte(const httplib::Request& requete);
    Json connecter(const std::string& corps, bool pharmacie, httplib::Response& reponse);
    Json* compte(bool pharmacie, std::int64_t id);

    void forcer(const std::string& corps, httplib::Response& reponse);
    void lireJournal(httplib::Response& reponse);

    TableSimulations& m_simulations;
    std::mutex m_verrou;
    Json m_comptes;
    int m_limiteAppareils = 3;
    std::map<std::string, Session> m_sessions;
    // Per doctor, per image type, the bytes.
    std::map<std::int64_t, std::map<std::string, std::string>> m_images;
    std::vector<Appareil> m_appareils;
    std::int64_t m_prochainAppareil = 1;
    std::map<std::string, Json> m_forcees;
    Json m_journal = Json::array();

    // Accounts
    // The settings "config.php" answers beside "ok".
    static Json configParDefaut();
    void reinitialiserComptes();
    void installerComptes(httplib::Server& serveur);
    Json* pharmacieConnectee(const httplib::Request& requete);
    Json* compteParEmail(bool pharmacie, const std::string& email);
    static std::string cleTentatives(bool pharmacie, const std::string& email);
    bool tropDeTentatives(const std::string& cle);
    void noterEchec(const std::string& cle);
    Json inscription(const httplib::Request&, const std::string& corps, httplib::Response&);
    Json inscriptionPharmacie(const httplib::Request&, const std::string& corps,
                              httplib::Response&);
    Json inscrire(const std::string& corps, bool pharmacie, httplib::Response& reponse);
    Json motDePasseOublie(const httplib::Request&, const std::string& corps, httplib::Response&);
    Json deconnexion(const httplib::Request&, const std::string&, httplib::Response&);
    Json profilPharmacie(const httplib::Request&, const std::string&, httplib::Response&);
    Json actionProfil(const httplib::Request&, const std::string& corps, httplib::Response&);
    Json actionProfilPharmacie(const httplib::Request&, const std::string& corps,
                               httplib::Response&);
    Json agirSurProfil(const httplib::Request& requete, const std::string& corps, bool pharmacie,
                       httplib::Response& reponse);
    Json modifierProfil(const Json& demande, bool pharmacie, Json& element,
                        httplib::Response& reponse);
    // The account, its sessions and pictures go; its PCs are revoked.
    void supprimerCompteSous(bool pharmacie, std::int64_t id);
    Json fichiersPharmacie(const httplib::Request&, const std::string& corps, httplib::Response&);
    Json traiterFichiers(const httplib::Request& requete, const std::string& corps, bool pharmacie,
                         httplib::Response& reponse);
    Json appareilsDe(std::int64_t medecin) const;
    Json listeAppareils(const httplib::Request&, const std::string&, httplib::Response&);
    Json config(const httplib::Request&, const std::string&, httplib::Response&);
    void modifierCompteControle(const std::string& corps, httplib::Response& reponse);

    Json m_config;
    // Per side and e-mail, the times of the recent failed password checks.
    std::map<std::string, std::deque<std::chrono::steady_clock::time_point>> m_tentatives;
    std::int64_t m_prochainDocument = 1;
    // Prescriptions
    struct Ordonnance {
        std::string id;
        std::int64_t medecin = 0;
        std::string cleClient;
        std::string pin;
        std::string statut = "valide"; // "valide", "partielle", "delivree", "annulee"
        std::string motif;
        std::string formatPapier = "A5";
        Json medecinCopie = Json::object();
        Json patient = Json::object();
        Json lignes = Json::array(); // the 11 keys of a line and its "ordre"
        int renouvellements = 0;
        std::int64_t emission = 0;   // seconds since the epoch, UTC
        std::int64_t expiration = 0; // last second of validity
        int tourCourant = 0;
        std::set<int> lignesDelivrees;
        // Each {"quand" (seconds), "tour", "pharmacie" (id), "nom", "ville", "lignes",
        // "statut" (after it), "cle"}.
        Json historique = Json::array();
        std::optional<std::int64_t> prochainePossible;
        int essaisPin = 0;
        std::int64_t pinBloqueJusqua = 0;
        std::string resume;    // the signed summary of an offline issue
        std::string signature; // base64url
    };
    enum class Vue { Medecin, Publique, AvecPin };

    Json creer(const httplib::Request&, const std::string& corps, httplib::Response&);
    Json detail(const httplib::Request&, const std::string&, httplib::Response&);
    Json verifier(const httplib::Request&, const std::string& corps, httplib::Response&);
    Json annuler(const httplib::Request&, const std::string& corps, httplib::Response&);
    Json liste(const httplib::Request&, const std::string&, httplib::Response&);
    Json modeles(const httplib::Request&, const std::string& corps, httplib::Response&);
    Json delivrer(const httplib::Request&, const std::string& corps, httplib::Response&);
    Json delivrances(const httplib::Request&, const std::string&, httplib::Response&);
    Json synchroniser(const httplib::Request&, const std::string& corps, httplib::Response&);
    void regler(const std::string& corps, httplib::Response& reponse);

    // Under the lock.
    void reinitialiserOrdonnances();
    std::int64_t maintenant() const;
    Ordonnance* ordonnance(const std::string& id);
    std::string statutCourant(const Ordonnance& ordonnance) const;
    Json versJson(const Ordonnance& ordonnance, Vue vue) const;
    Json modelesDe(std::int64_t medecin) const;
    Ordonnance nouvelle(const Json& medecin, std::int64_t emission);
    // The PIN check shared by verification and dispensing; an error envelope, or null.
    Json controlerPin(Ordonnance& ordonnance, const Json& demande, httplib::Response& reponse);
    // Records one dispensing; an error envelope, or null.
    Json enregistrerDelivrance(Ordonnance& ordonnance, const Json& pharmacie, const Json& lignes,
                               const std::string& cle, std::int64_t quand,
                               httplib::Response& reponse);
    Json synchroniserUne(const Json& element, const Json& fiche, const Appareil& appareil);

    std::vector<Json> m_catalogue; // lines made from the medicine base, for the samples
    std::vector<Ordonnance> m_ordonnances;
    std::map<std::int64_t, Json> m_modeles; // per doctor, the list of {"id", "nom", "lignes"}
    std::int64_t m_prochainModele = 1;
    std::int64_t m_decalage = 0; // seconds added to the clock
    bool m_delivranceOuverte = true;
};
