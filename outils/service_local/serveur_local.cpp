/*
 * Serves files of a local folder over HTTP to callers on this machine, with failures on demand.
 * The constructor sets up all the routes; lier must then succeed before ecouter, which blocks
 * until another thread calls arreter. A document request is counted, takes the mode that
 * m_simulations holds for its path, may be held for a while, and gets its bytes through resoudre
 * and lireFichier, altered or slowed as the mode says. The control routes change the same table
 * from other worker threads, so they can release an answer that is already being held.
 */
#include "serveur_local.h"

#include "ordonnances_locales_outils.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using json = nlohmann::ordered_json;

constexpr const char* typeJson = "application/json; charset=utf-8";
constexpr const char* typeTexte = "text/plain; charset=utf-8";

// Enough workers that held answers ("bloque") never starve the other requests.
constexpr std::size_t nombreTravailleurs = 64;
// A body of exactly 16,777,216 bytes still passes; avecCorps gives up at the piece that goes
// beyond.
constexpr std::size_t tailleCorpsMax = 16 * 1024 * 1024;

void repondreTexte(httplib::Response& reponse, int statut, const std::string& texte) {
    reponse.status = statut;
    reponse.set_content(texte + "\n", typeTexte);
}

// dump() throws on text that is not valid UTF-8; the exception handler then answers 500 in place
// of the 200 set here.
void repondreJson(httplib::Response& reponse, const json& valeur) {
    reponse.status = 200;
    reponse.set_content(valeur.dump(), typeJson);
}

// The server is stopping: a held answer ends without content.
void repondreIndisponible(httplib::Response& reponse) {
    reponse.set_header("Connection", "close");
    repondreTexte(reponse, 503, "Service arrêté");
}

std::optional<std::string> lireFichier(const std::filesystem::path& fichier) {
    std::ifstream flux(fichier, std::ios::binary);
    if (!flux)
        return std::nullopt;
    std::ostringstream contenu;
    // An empty file makes this insertion set the fail bit of contenu, not of flux, so the result
    // is an empty string rather than nothing.
    contenu << flux.rdbuf();
    if (flux.bad())
        return std::nullopt;
    return std::move(contenu).str();
}

// Wraps a handler so that it gets the request's body, read only when the request
// announces one (Content-Length or Transfer-Encoding).
using TraitementAvecCorps =
    std::function<void(const httplib::Request&, const std::string&, httplib::Response&)>;

httplib::Server::HandlerWithContentReader avecCorps(TraitementAvecCorps traitement) {
    return [traitement = std::move(traitement)](const httplib::Request& requete,
                                                httplib::Response& reponse,
                                                const httplib::ContentReader& lecteur) {
        std::string corps;
        if (requete.has_header("Content-Length") || requete.has_header("Transfer-Encoding")) {
            // Returning false from the receiver stops the reading, so lu is false for a broken
            // transfer and for a body over the limit alike; the handler is then not called.
            const bool lu = lecteur([&corps](const char* donnees, std::size_t taille) {
                corps.append(donnees, taille);
                return corps.size() <= tailleCorpsMax;
            });
            if (!lu)
                return repondreTexte(reponse, 400, "Corps illisible");
        }
        traitement(requete, corps, reponse);
    };
}

bool estBoucleLocale(const std::string& adresse) {
    return adresse.starts_with("127.") || adresse == "::1" || adresse.starts_with("::ffff:127.");
}

// Parsing runs without exceptions, so bad JSON comes back as a discarded value. No body counts as
// {}, while "[]" or "12" gives nothing, so callers can look up members without testing the type
// again.
std::optional<json> lireCorpsJson(const std::string& corps) {
    if (corps.empty())
        return json::object();
    json valeur = json::parse(corps, nullptr, false);
    if (valeur.is_discarded() || !valeur.is_object())
        return std::nullopt;
    return valeur;
}

} // namespace

ServeurLocal::ServeurLocal(std::filesystem::path racine, TableSimulations& simulations,
                           bool journal)
    : m_racine(std::move(racine)), m_simulations(simulations),
      m_ordonnances(simulations, m_racine) {
    m_serveur.new_task_queue = [] { return new httplib::ThreadPool(nombreTravailleurs); };
    // Headers and body leave in separate writes: without this, each answer waits for a delayed ACK.
    m_serveur.set_tcp_nodelay(true);
    // httplib also sets SO_REUSEPORT, which would let two instances share one port and
    // split the requests between them.
    m_serveur.set_socket_options([](socket_t socket) {
        const int oui = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
    });

    // Runs before any route is matched: Unhandled lets the request go on, Handled ends it with the
    // 403 already written.
    m_serveur.set_pre_routing_handler(
        [](const httplib::Request& requete, httplib::Response& reponse) {
            if (estBoucleLocale(requete.remote_addr))
                return httplib::Server::HandlerResponse::Unhandled;
            repondreTexte(reponse, 403, "Interdit");
            return httplib::Server::HandlerResponse::Handled;
        });

    // The prescription service's own files first: the rest falls through to the documents.
    m_ordonnances.installer(m_serveur);
    // Group 1 is the path below the prefix, which servirDocument reads from matches[1], so a route
    // leading there must capture it: "/apps/sorvane/API/medBaseJSON.php" gives "medBaseJSON.php".
    const std::string motifDocument = R"(/apps/sorvane/API/(.*))";
    m_serveur.Get(motifDocument,
                  [this](const httplib::Request& requete, httplib::Response& reponse) {
                      if (requete.matches[1].str().starts_with("ordonnances/"))
                          m_ordonnances.noter(requete, requete.body);
                      servirDocument(requete, reponse);
                  });
    // Callers post with an empty body, not always with "Content-Length: 0", which
    // httplib would refuse: the body is read only when the request announces one.
    m_serveur.Post(motifDocument, avecCorps([this](const httplib::Request& requete,
                                                   const std::string&, httplib::Response& reponse) {
                       servirDocument(requete, reponse);
                   }));
    m_serveur.Post("/_controle/simuler",
                   avecCorps([this](const httplib::Request&, const std::string& corps,
                                    httplib::Response& reponse) { simuler(corps, reponse); }));
    m_serveur.Post(
        "/_controle/reinitialiser",
        avecCorps([this](const httplib::Request&, const std::string& corps,
                         httplib::Response& reponse) { reinitialiser(corps, reponse); }));
    m_serveur.Get("/_controle/compteur",
                  [this](const httplib::Request& requete, httplib::Response& reponse) {
                      lireCompteur(requete, reponse);
                  });

    // httplib calls this for error statuses set by the handlers too. The test keeps their own text
    // and fills in only bare errors, such as an unknown route.
    m_serveur.set_error_handler([](const httplib::Request&, httplib::Response& reponse) {
        if (reponse.body.empty())
            repondreTexte(reponse, reponse.status,
                          reponse.status == 404 ? "Introuvable" : "Requête refusée");
    });
    m_serveur.set_exception_handler(
        [](const httplib::Request& requete, httplib::Response& reponse, std::exception_ptr) {
            std::cerr << "service_local: échec du traitement de " << requete.path << '\n';
            repondreTexte(reponse, 500, "Erreur interne");
        });

    if (journal) {
        m_serveur.set_logger([](const httplib::Request& requete, const httplib::Response& reponse) {
            std::cerr << requete.method << ' ' << requete.path << ' ' << reponse.status << '\n';
        });
    }
}

int ServeurLocal::lier(int port) {
    const std::string hote = "127.0.0.1";
    if (port == 0)
        return m_serveur.bind_to_any_port(hote);
    // bind_to_port only tells success from failure, whereas bind_to_any_port already returns the
    // port or -1.
    return m_serveur.bind_to_port(hote, port) ? port : -1;
}

bool ServeurLocal::ecouter() {
    return m_serveur.listen_after_bind();
}

void ServeurLocal::arreter() {
    // httplib waits for its workers before ecouter can return, so the ones held in m_simulations
    // must be released too; stopping the listener alone would leave a "bloque" request waiting.
    m_simulations.arreter();
    m_serveur.stop();
}

std::optional<std::filesystem::path> ServeurLocal::resoudre(const std::string& relatif) const {
    namespace fs = std::filesystem;
    if (relatif.empty() || relatif.find('\0') != std::string::npos ||
        relatif.find('\\') != std::string::npos)
        return std::nullopt;

    const fs::path demande(relatif);
    // Joining an absolute path to m_racine with "/" would replace the folder instead of extending
    // it.
    if (demande.has_root_name() || demande.has_root_directory())
        return std::nullopt;
    for (const fs::path& element : demande) {
        if (element == "..")
            return std::nullopt;
    }

    // A link inside the folder may still point outside: compare the resolved path.
    std::error_code erreur;
    const fs::path complet = fs::weakly_canonical(m_racine / demande, erreur);
    if (erreur)
        return std::nullopt;
    // Compares whole path elements, not characters: with the folder "/srv/data",
    // "/srv/data2/a.php" differs at "data2" and is refused. The folder itself is refused too,
    // since nothing remains after it. m_racine is used as it was given, so it must already be in
    // canonical form for the prefix to match.
    const auto [finRacine, finComplet] =
        std::mismatch(m_racine.begin(), m_racine.end(), complet.begin(), complet.end());
    if (finRacine != m_racine.end() || finComplet == complet.end())
        return std::nullopt;
    if (!fs::is_regular_file(complet, erreur))
        return std::nullopt;
    return complet;
}

void ServeurLocal::servirDocument(const httplib::Request& requete, httplib::Response& reponse) {
    using enum ModeSimulation::Type;
    const std::string relatif = requete.matches[1].str();
    // Counted before anything can fail or wait, so held, failed and missing documents are
    // included.
    m_simulations.compter(relatif);

    ModeSimulation mode = m_simulations.mode(relatif);
    if (mode.type == Bloque) {
        if (!m_simulations.attendreFinBlocage(relatif))
            return repondreIndisponible(reponse);
        // The held answer follows the mode that ended the wait: going from "bloque" to a simulated
        // 500 makes the waiting request fail with 500.
        mode = m_simulations.mode(relatif);
    }
    if (mode.type == Lent) {
        if (!m_simulations.attendreDelai(relatif, mode, std::chrono::milliseconds(mode.delaiMs)))
            return repondreIndisponible(reponse);
        // The delay is the whole effect of this mode. Clearing it serves the plain file, even when
        // the wait was cut short by a new mode.
        mode = {};
    }

    // These two modes answer without looking at the disk, so they also work for a document that
    // has no file.
    switch (mode.type) {
    case Erreur500:
        return repondreTexte(reponse, 500, "Erreur interne simulée");
    case JsonMalforme:
        reponse.status = 200;
        reponse.set_content(R"({"0":"1","1":[{"nom":"tronqu)", typeJson);
        return;
    default:
        break;
    }

    const auto fichier = resoudre(relatif);
    const auto contenu = fichier ? lireFichier(*fichier) : std::nullopt;
    if (!contenu)
        return repondreTexte(reponse, 404, "Introuvable");

    std::string corps;
    if (mode.type == Bom)
        corps = "\xEF\xBB\xBF" + *contenu;
    else if (mode.type == DoubleEncodage)
        corps = ord_locales::doublementEncode(*contenu);
    else
        corps = *contenu;

    // contenu has a value only when fichier has one, so the dereference is valid here. Extensions
    // other than ".txt", ".php" included, go out as JSON.
    const char* type = fichier->extension() == ".txt" ? typeTexte : typeJson;
    reponse.status = 200;
    if (mode.type == Filet)
        return servirEnFilet(relatif, mode, std::move(corps), type, reponse);
    reponse.set_content(std::move(corps), type);
}

void ServeurLocal::servirEnFilet(const std::string& relatif, ModeSimulation mode, std::string corps,
                                 const char* type, httplib::Response& reponse) {
    // The length is announced, as a trickling service's would be; the body is never
    // compressed (httplib compresses only whole bodies and chunked ones), so each piece
    // leaves as it is written.
    auto texte = std::make_shared<const std::string>(std::move(corps));
    // httplib calls the provider after this function has returned, and again until the announced
    // size is written. It therefore captures copies, and shares the text so that copying the
    // callable does not copy the body.
    reponse.set_content_provider(
        texte->size(), type,
        [this, relatif, mode, texte](std::size_t position, std::size_t reste,
                                     httplib::DataSink& sortie) {
            // The first piece leaves without a wait. With octets 100, delaiMs 50 and a body of 250
            // bytes, pieces of 100, 100 and 50 leave, with 50 ms before the second and the third.
            // Returning false makes httplib abandon the answer.
            if (position > 0 && !m_simulations.attendreDelai(
                                    relatif, mode, std::chrono::milliseconds(mode.delaiMs)))
                return false;
            // Once the mode has changed, the rest leaves at once.
            const std::size_t morceau = m_simulations.mode(relatif) == mode
                                            ? std::min(reste, std::size_t(mode.octets))
                                            : reste;
            return sortie.write(texte->data() + position, morceau);
        });
}

void ServeurLocal::simuler(const std::string& texte, httplib::Response& reponse) {
    const auto corps = lireCorpsJson(texte);
    if (!corps || !corps->contains("chemin") || !(*corps)["chemin"].is_string() ||
        !corps->contains("mode") || !(*corps)["mode"].is_string())
        return repondreTexte(reponse, 400, R"(Corps attendu : {"chemin": "...", "mode": "..."})");

    const std::string chemin =
        TableSimulations::normaliserChemin((*corps)["chemin"].get<std::string>());
    const auto mode = ModeSimulation::depuisTexte((*corps)["mode"].get<std::string>());
    // "/" and "/apps/sorvane/API/" both normalise to an empty path, which names no document.
    if (chemin.empty() || !mode)
        return repondreTexte(reponse, 400, "Chemin ou mode inconnu");

    m_simulations.definir(chemin, *mode);
    repondreJson(reponse, json{{"chemin", chemin}, {"mode", mode->texte()}});
}

void ServeurLocal::reinitialiser(const std::string& texte, httplib::Response& reponse) {
    const auto corps = lireCorpsJson(texte);
    if (!corps)
        return repondreTexte(reponse, 400, R"(Corps attendu : vide ou {"compteurs": true})");
    const auto compteurs = corps->find("compteurs");
    if (compteurs != corps->end() && !compteurs->is_boolean())
        return repondreTexte(reponse, 400, R"(Corps attendu : vide ou {"compteurs": true})");
    // A missing member means false, so an empty body clears the modes and keeps the counters. A
    // null or a number was refused above, before anything changed.
    const bool compteursAussi = compteurs != corps->end() && compteurs->get<bool>();
    m_simulations.reinitialiser(compteursAussi);
    m_ordonnances.reinitialiser();
    repondreJson(reponse, json{{"reinitialise", true}, {"compteurs", compteursAussi}});
}

void ServeurLocal::lireCompteur(const httplib::Request& requete, httplib::Response& reponse) {
    if (!requete.has_param("chemin"))
        return repondreTexte(reponse, 400, "Paramètre attendu : chemin");
    const std::string chemin =
        TableSimulations::normaliserChemin(requete.get_param_value("chemin"));
    // A path that was never requested gives 0 rather than an error.
    repondreJson(reponse, json{{"chemin", chemin}, {"compteur", m_simulations.compteur(chemin)}});
}
