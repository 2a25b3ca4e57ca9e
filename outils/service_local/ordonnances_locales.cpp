/*
 * Runs the prescription service's HTTP requests through one path and keeps its state in memory.
 * route() binds a file name and a member function to the server; servir() then counts and journals
 * the request, applies the simulated failure, and takes the body from a forced answer or from the
 * handler. The state is guarded by m_verrou, which is not recursive: handlers lock it themselves,
 * so servir() calls them without holding it, while compte() and medecinConnecte() expect it held.
 * The registered lambdas capture this, so the object must outlive the server's use of its routes.
 */
#include "ordonnances_locales.h"

#include "generateur_ordonnances.h"
#include "generateur_prescriptions.h"
#include "ordonnances_locales_outils.h"

#include <random>

using namespace ord_locales;
using json = nlohmann::ordered_json;

OrdonnancesLocales::OrdonnancesLocales(TableSimulations& simulations,
                                       const std::filesystem::path& donnees)
    : m_simulations(simulations) {
    // A negative result alone is a failure: libsodium returns 1 when it was already initialised.
    // It has to come before reinitialiser(), which hashes the sample passwords.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium indisponible");
    // An empty folder is passed on as an empty path; joined to the name it would become the
    // relative path "medBaseJSON.php", looked up in the working directory.
    m_catalogue = generateur_prescriptions::lignesCatalogue(
        donnees.empty() ? std::filesystem::path() : donnees / "medBaseJSON.php", 40);
    reinitialiser();
}

// Holds the lock for the whole rebuild, so a request that takes it sees the old state or the new
// one, not a mixture. The two nested reset functions run under this same lock and must not take it
// again.
void OrdonnancesLocales::reinitialiser() {
    std::lock_guard verrou(m_verrou);
    m_comptes = generateur_ordonnances::comptes();
    m_limiteAppareils = m_comptes.value("limite_appareils", 3);
    m_sessions.clear();
    m_images.clear();
    // Pictures are keyed by doctor id, then by type. Signatures become PNG and the other types
    // JPEG, so both formats are served; image() tells them apart by their first bytes.
    for (const json& medecin : m_comptes["medecins"]) {
        const std::int64_t id = medecin["compte"]["id"].get<std::int64_t>();
        for (const json& type : medecin["images"]) {
            m_images[id][type.get<std::string>()] = type == "signature"
                                                        ? generateur_ordonnances::imagePng()
                                                        : generateur_ordonnances::imageJpeg();
        }
    }
    m_appareils.clear();
    m_prochainAppareil = 1;
    m_forcees.clear();
    m_journal = json::array();
    // Works on the accounts loaded above, so it cannot move before them: it turns their plain
    // passwords into hashes and sets the next document id past theirs.
    reinitialiserComptes();

    // Prescriptions
    reinitialiserOrdonnances();
}

// The control routes go straight to the server instead of through route(), so they are not
// counted, journaled or touched by simulated failures and forced answers.
void OrdonnancesLocales::installer(httplib::Server& serveur) {
    installerComptes(serveur);
    route(serveur, "GET", "cles_appareils.php", &OrdonnancesLocales::clesAppareils);

    serveur.Post("/_controle/ordonnances/reinitialiser", [this](const httplib::Request& requete,
                                                                httplib::Response& reponse) {
        const json corps = corpsJson(requete.body);
        reinitialiser();
        // Applied after the reset, which would overwrite it, and with a lock of its own, since
        // reinitialiser() takes and releases m_verrou itself. A value such as "2" or 2.5 is
        // ignored and the limit of the sample accounts stays.
        if (corps.contains("limite_appareils") && corps["limite_appareils"].is_number_integer()) {
            std::lock_guard verrou(m_verrou);
            m_limiteAppareils = corps["limite_appareils"].get<int>();
        }
        reponse.set_content(R"({"reinitialise":true})", typeJson);
    });
    serveur.Post("/_controle/ordonnances/forcer",
                 [this](const httplib::Request& requete, httplib::Response& reponse) {
                     forcer(requete.body, reponse);
                 });
    serveur.Get(
        "/_controle/ordonnances/journal",
        [this](const httplib::Request&, httplib::Response& reponse) { lireJournal(reponse); });

    // Prescriptions
    route(serveur, "POST", "creer.php", &OrdonnancesLocales::creer);
    route(serveur, "GET", "detail.php", &OrdonnancesLocales::detail);
    route(serveur, "GET", "verifier.php", &OrdonnancesLocales::verifier);
    route(serveur, "POST", "verifier.php", &OrdonnancesLocales::verifier);
    route(serveur, "POST", "annuler.php", &OrdonnancesLocales::annuler);
    route(serveur, "GET", "liste.php", &OrdonnancesLocales::liste);
    route(serveur, "GET", "modeles.php", &OrdonnancesLocales::modeles);
    route(serveur, "POST", "modeles.php", &OrdonnancesLocales::modeles);
    route(serveur, "POST", "delivrer.php", &OrdonnancesLocales::delivrer);
    route(serveur, "GET", "delivrances.php", &OrdonnancesLocales::delivrances);
    route(serveur, "POST", "synchroniser.php", &OrdonnancesLocales::synchroniser);
    serveur.Post("/_controle/ordonnances/regler",
                 [this](const httplib::Request& requete, httplib::Response& reponse) {
                     regler(requete.body, reponse);
                 });
}

// The path is registered as a regular expression, so the dot before the extension is escaped:
// "creer.php" gives "/apps/sorvane/API/ordonnances/creer\.php". The file name must contain a dot,
// or insert() throws. A method other than "GET" is registered as a POST.
void OrdonnancesLocales::route(httplib::Server& serveur, const char* methode,
                               const std::string& fichier, Traitement traitement) {
    std::string motif = "/apps/sorvane/API/ordonnances/" + fichier;
    motif.insert(motif.rfind('.'), "\\");
    if (std::string(methode) == "GET") {
        serveur.Get(motif, [this, fichier, traitement](const httplib::Request& requete,
                                                       httplib::Response& reponse) {
            servir(fichier, requete, requete.body, reponse, traitement);
        });
        return;
    }
    // Posts with a content reader: the server tries those before any plain post route, so
    // the document server's catch-all would take them otherwise.
    serveur.Post(motif, [this, fichier, traitement](const httplib::Request& requete,
                                                    httplib::Response& reponse,
                                                    const httplib::ContentReader& lecteur) {
        // With a content reader the body has not been read yet and the request is const, so body
        // and parts are gathered in a copy that the handlers can read like an ordinary request.
        httplib::Request lue = requete;
        if (requete.is_multipart_form_data()) {
            std::vector<httplib::MultipartFormData> parties;
            // The first callback opens a part, the second may run several times for it; appending
            // to the last element puts the pieces of a large upload back together.
            lecteur(
                [&parties](const httplib::MultipartFormData& partie) {
                    parties.push_back(partie);
                    return true;
                },
                [&parties](const char* donnees, std::size_t taille) {
                    parties.back().content.append(donnees, taille);
                    return true;
                });
            // Parts move only once reading has ended, because the callbacks still append to the
            // vector. The target is a multimap, so two parts of the same name are both kept.
            for (httplib::MultipartFormData& partie : parties)
                lue.files.emplace(partie.name, std::move(partie));
        } else if (requete.has_header("Content-Length") ||
                   requete.has_header("Transfer-Encoding")) {
            lecteur([&lue](const char* donnees, std::size_t taille) {
                lue.body.append(donnees, taille);
                return true;
            });
        }
        servir(fichier, lue, lue.body, reponse, traitement);
    });
}

// Counting and journaling come first, so blocked or failed requests leave a trace too. A simulated
// 500 or malformed body wins over a forced answer, and in all three cases the handler does not run
// and the accounts stay as they were.
void OrdonnancesLocales::servir(const std::string& fichier, const httplib::Request& requete,
                                const std::string& corps, httplib::Response& reponse,
                                Traitement traitement) {
    using enum ModeSimulation::Type;
    const std::string relatif = dossier + fichier;
    m_simulations.compter(relatif);
    noter(requete, corps);

    ModeSimulation mode = m_simulations.mode(relatif);
    // Waits without m_verrou, so other requests and the control that ends the blocking can go on.
    if (mode.type == Bloque) {
        if (!m_simulations.attendreFinBlocage(relatif)) {
            reponse.status = 503;
            reponse.set_header("Connection", "close");
            return;
        }
        // Read again because the wait may have ended through a change of mode: a request released
        // by a switch to Erreur500 gets the 500 below.
        mode = m_simulations.mode(relatif);
    }
    if (mode.type == Lent) {
        if (!m_simulations.attendreDelai(relatif, mode, std::chrono::milliseconds(mode.delaiMs))) {
            reponse.status = 503;
            return;
        }
        mode = {};
    }
    if (mode.type == Erreur500) {
        reponse.status = 500;
        reponse.set_content("Erreur interne simulée\n", "text/plain; charset=utf-8");
        return;
    }
    if (mode.type == JsonMalforme) {
        reponse.status = 200;
        reponse.set_content(R"({"ok":true,"medecin":{"nom":"tronqu)", typeJson);
        return;
    }

    // The forced answer is copied so that the lock can be released here; holding it further would
    // deadlock in the handlers, which lock the same mutex.
    std::optional<json> forcee;
    {
        std::lock_guard verrou(m_verrou);
        const auto trouvee = m_forcees.find(fichier);
        if (trouvee != m_forcees.end())
            forcee = trouvee->second;
    }
    json enveloppe;
    reponse.status = 200;
    if (forcee) {
        reponse.status = forcee->value("statut", 200);
        const std::string brut = texte(*forcee, "brut");
        if (brut == "html") {
            reponse.set_content("<!DOCTYPE html>\n<html><body><h1>Erreur</h1></body></html>\n",
                                "text/html; charset=utf-8");
            return;
        }
        if (brut == "liste") {
            reponse.set_content("[]", typeJson);
            return;
        }
        // Keys that were not given stay out: {"chemin": "profil.php", "statut": 409, "erreur":
        // "x"} answers status 409 with {"erreur":"x"} and no "ok". The keys of "autres" are merged
        // last and replace earlier ones of the same name.
        enveloppe = json::object();
        for (const char* cle : {"ok", "erreur", "champ"}) {
            if (forcee->contains(cle))
                enveloppe[cle] = (*forcee)[cle];
        }
        if (forcee->contains("autres") && (*forcee)["autres"].is_object())
            enveloppe.update((*forcee)["autres"]);
    } else {
        // A null envelope means that the handler has filled the response itself, as image() does
        // with picture bytes; the encoding faults below then do not apply.
        enveloppe = (this->*traitement)(requete, corps, reponse);
        if (enveloppe.is_null())
            return;
    }

    // The encoding faults work on the finished text, so they reach forced envelopes as well. Read
    // as Latin-1 and encoded again, "é" (C3 A9) becomes C3 83 C2 A9.
    std::string texteCorps = enveloppe.dump();
    if (mode.type == Bom)
        texteCorps = "\xEF\xBB\xBF" + texteCorps;
    else if (mode.type == DoubleEncodage)
        texteCorps = doublementEncode(texteCorps);
    reponse.set_content(std::move(texteCorps), typeJson);
}

void OrdonnancesLocales::noter(const httplib::Request& requete, const std::string& corps) {
    json entree = json::object();
    entree["methode"] = requete.method;
    entree["cible"] = requete.target;
    // A missing token header is journaled as null, a header sent empty as "".
    entree["jeton"] = requete.has_header("X-Ord-Jeton")
                          ? json(requete.get_header_value("X-Ord-Jeton"))
                          : json(nullptr);
    entree["type_contenu"] = requete.get_header_value("Content-Type");
    // Bytes that are not UTF-8 show as U+FFFD.
    entree["corps"] = json::parse(json(corps).dump(-1, ' ', false, json::error_handler_t::replace));
    json parties = json::array();
    // Parts with a file name are recorded by size and digest without their bytes, which keeps
    // uploads out of the journal; plain form fields keep their content.
    for (const auto& [nom, partie] : requete.files) {
        json element{{"nom", nom},
                     {"fichier", partie.filename},
                     {"type_contenu", partie.content_type},
                     {"taille", partie.content.size()},
                     {"empreinte", sha256Hex(partie.content)}};
        if (partie.filename.empty())
            element["contenu"] = partie.content;
        parties.push_back(std::move(element));
    }
    entree["parties"] = std::move(parties);
    std::lock_guard verrou(m_verrou);
    m_journal.push_back(std::move(entree));
}

// The pointer leads into m_comptes: use it under the lock and drop it once an account is added or
// erased, since either may move the elements.
json* OrdonnancesLocales::compte(bool pharmacie, std::int64_t id) {
    for (json& element : m_comptes[pharmacie ? "pharmacies" : "medecins"]) {
        if (element["compte"]["id"] == id)
            return &element;
    }
    return nullptr;
}

// A pharmacy's token counts as no session here, so a doctor's route gives it the same refusal as
// an unknown token.
json* OrdonnancesLocales::medecinConnecte(const httplib::Request& requete) {
    const auto session = m_sessions.find(requete.get_header_value("X-Ord-Jeton"));
    if (session == m_sessions.end() || session->second.pharmacie)
        return nullptr;
    return compte(false, session->second.compte);
}

json OrdonnancesLocales::clesAppareils(const httplib::Request&, const std::string&,
                                       httplib::Response&) {
    std::lock_guard verrou(m_verrou);
    json liste = json::array();
    for (const Appareil& appareil : m_appareils) {
        const json* medecin = compte(false, appareil.medecin);
        // Stays empty when the doctor's account has been deleted, because its PCs remain in the
        // list. Otherwise it is the first 32 characters of the digest of
        // "nom|prenom|numero_ordre", computed at each request, so it follows a change of identity.
        std::string empreinte;
        if (medecin != nullptr) {
            const json& fiche = (*medecin)["compte"];
            empreinte = sha256Hex(texte(fiche, "nom") + "|" + texte(fiche, "prenom") + "|" +
                                  texte(fiche, "numero_ordre"))
                            .substr(0, 32);
        }
        liste.push_back({{"id", appareil.id}, {"cle", appareil.cle}, {"empreinte", empreinte}});
    }
    return json{{"ok", true}, {"appareils", liste}};
}

// "chemin" must be the bare file name, such as "profil.php", since servir() looks it up that way.
// It holds for GET and POST of that file until "retirer" or a reset, and a second order for the
// same file replaces the first.
void OrdonnancesLocales::forcer(const std::string& corps, httplib::Response& reponse) {
    json demande = corpsJson(corps);
    const std::string chemin = texte(demande, "chemin");
    if (chemin.empty()) {
        reponse.status = 400;
        reponse.set_content("Corps attendu : {\"chemin\": \"...\", ...}\n",
                            "text/plain; charset=utf-8");
        return;
    }
    std::lock_guard verrou(m_verrou);
    if (demande.value("retirer", false))
        m_forcees.erase(chemin);
    else
        m_forcees[chemin] = std::move(demande);
    reponse.set_content(R"({"force":true})", typeJson);
}

void OrdonnancesLocales::lireJournal(httplib::Response& reponse) {
    std::lock_guard verrou(m_verrou);
    // Form fields and headers are journaled as received and may not be UTF-8; the replace handler
    // keeps dump() from throwing on them.
    reponse.set_content(m_journal.dump(-1, ' ', false, json::error_handler_t::replace), typeJson);
}
