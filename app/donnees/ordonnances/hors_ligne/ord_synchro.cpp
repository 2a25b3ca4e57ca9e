/*
 * Sends the prescriptions stored offline to the service and removes those it accepts. The timer
 * and direct calls go through lancer, which runs executer: it loads the session, has envoyer send
 * the doctor's waiting rows in batches, then publishes how many rows remain. appliquerResultats
 * pairs results with rows by position, so a batch's order must not change between sending and
 * applying. The timer, the current run, the counter and the test sender live in one static Etat.
 */
#include "donnees/ordonnances/hors_ligne/ord_synchro.h"

#include "donnees/ordonnances/hors_ligne/poste_hors_ligne.h"
#include "donnees/ordonnances/journal_ordonnances.h"
#include "donnees/ordonnances/lecture_ord.h"
#include "donnees/ordonnances/ord_erreur.h"
#include "donnees/ordonnances/ord_locales.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "noyau/sans_attendre.h"
#include "noyau/vol_unique.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

constexpr std::size_t tailleLot = 50;

struct Etat {
    // Owned by the application object; the QPointer turns null when that object destroys the
    // timer, so no dangling pointer is left here.
    QPointer<QTimer> minuterie;
    socle::VolUnique<int> vol;
    Observable<int> enAttente{0};
    OrdSynchro::Envoi envoi;
};

Etat& etat() {
    static Etat valeurs;
    return valeurs;
}

// The PC a row was signed on: the "a=" line of its summary.
std::optional<std::int64_t> posteDe(const OrdLocale& ligne) {
    const QStringList lignes = ligne.resume().split(u'\n');
    for (qsizetype i = 1; i < lignes.size(); ++i) {
        if (lignes[i].startsWith(u"a=")) {
            bool ok = false;
            const std::int64_t id = lignes[i].mid(2).toLongLong(&ok);
            if (ok)
                return id;
        }
    }
    return std::nullopt;
}

// The texts go out as stored: the signature covers the bytes of the summary, whose "h" line is the
// hash of the content, so neither may be reformatted on the way.
Json article(const OrdLocale& ligne) {
    return Json{{"resume", lecture_ord::json(ligne.resume())},
                {"signature", lecture_ord::json(ligne.signature())},
                {"contenu", lecture_ord::json(ligne.contenu())},
                {"pin", lecture_ord::json(ligne.pin())},
                {"cle_client", lecture_ord::json(ligne.cleClient())}};
}

struct Lot {
    std::int64_t poste = 0;
    std::vector<OrdLocale> lignes;
};

// Newest first, at most 50 rows a batch, each batch under one PC.
std::vector<Lot> lots(std::vector<OrdLocale> lignes) {
    std::vector<Lot> resultat;
    for (OrdLocale& ligne : lignes) {
        const std::optional<std::int64_t> poste = posteDe(ligne);
        if (!poste)
            continue;
        // Only neighbouring rows are grouped, which keeps the order received: PCs 7, 7, 9, 7 give
        // three batches, and 120 rows of one PC give 50, 50 and 20.
        if (resultat.empty() || resultat.back().poste != *poste ||
            resultat.back().lignes.size() == tailleLot)
            resultat.push_back(Lot{*poste, {}});
        resultat.back().lignes.push_back(std::move(ligne));
    }
    return resultat;
}

// Records the contact for this PC's identity, when it is still `posteId`.
QCoro::Task<void> noterContactDe(std::int64_t posteId) {
    // Read again here because the identity may have changed while the network call was awaited;
    // the contact must not be credited to another PC.
    const std::optional<PosteInfo> poste = co_await PosteHorsLigne::lire();
    if (poste && poste->id() == posteId)
        co_await PosteHorsLigne::noterContact();
}

// Whether result k may apply to row k: an object whose "id", when it carries one, is that
// row's. A result that names another row would clear or refuse the wrong prescription, so
// its row stays waiting for the next run.
bool repondA(const Json& resultat, const OrdLocale& ligne, std::size_t k) {
    if (!resultat.is_object()) {
        qCWarning(lcOrdonnances) << "Envoi des ordonnances hors ligne : le résultat" << k
                                 << "n'est pas un objet ; sa ligne reste en attente";
        return false;
    }
    const std::optional<QString> id = lecture_ord::texteOuRien(resultat, "id");
    if (!id || *id == ligne.id())
        return true;
    qCWarning(lcOrdonnances) << "Envoi des ordonnances hors ligne : le résultat" << k
                             << "nomme une autre ordonnance ; sa ligne reste en attente";
    return false;
}

// Applies one batch's answer: result k answers row k of the batch, in the order sent. Rows
// without a result, or whose result does not apply to them, stay waiting. Answers the rows
// accepted.
QCoro::Task<int> appliquerResultats(const Json& resultats, std::vector<OrdLocale> lignes) {
    int acceptees = 0;
    if (!resultats.is_array())
        co_return 0;
    const std::size_t nombre = std::min(lignes.size(), resultats.size());
    for (std::size_t k = 0; k < nombre; ++k) {
        const Json& resultat = resultats[k];
        if (!repondA(resultat, lignes[k], k))
            continue;
        const QString statut = lecture_ord::texte(resultat, "statut");
        const QString cible = lignes[k].id();
        // "deja" is handled like "ok": the row leaves the store and is counted. Any other status,
        // a missing one included, marks the row with the result's code, or "inconnue" when there
        // is none.
        if (statut == u"ok" || statut == u"deja") {
            co_await OrdLocales::supprimer(cible);
            ++acceptees;
        } else {
            QString code = lecture_ord::texte(resultat, "code");
            if (code.isEmpty())
                code = u"inconnue"_s;
            co_await OrdLocales::marquerErreur(cible, code);
        }
    }
    co_return acceptees;
}

QCoro::Task<void> marquerLot(const Lot& lot, QString code) {
    for (const OrdLocale& ligne : lot.lignes) {
        const QString id = ligne.id();
        co_await OrdLocales::marquerErreur(id, code);
    }
}

QCoro::Task<int> envoyer(std::int64_t medecinId) {
    // This PC may have no identity while rows still wait. They are sent all the same, since each
    // batch takes its PC id from the rows' own summaries.
    const std::optional<PosteInfo> poste = co_await PosteHorsLigne::duMedecin(medecinId);
    std::vector<OrdLocale> lignes = co_await OrdLocales::duMedecin(medecinId);
    std::vector<OrdLocale> enAttente;
    for (OrdLocale& ligne : lignes) {
        if (ligne.statut() == u"attente")
            enAttente.push_back(std::move(ligne));
    }

    if (enAttente.empty()) {
        if (!poste)
            co_return 0;
        // Nothing to send: only whether the service is reachable, for the 30-day contact.
        try {
            (void)co_await OrdApi::appareils();
            co_await noterContactDe(poste->id());
        } catch (...) {
            journal_ordonnances::journaliserEchec("Contact avec le service",
                                                  std::current_exception());
        }
        co_return 0;
    }

    int acceptees = 0;
    try {
        // Each batch's answer is applied before the next is sent, so a stop midway keeps the
        // removals and the count of the earlier batches.
        for (Lot& lot : lots(std::move(enAttente))) {
            Json articles = Json::array();
            for (const OrdLocale& ligne : lot.lignes)
                articles.push_back(article(ligne));
            const std::int64_t posteLot = lot.poste;
            Json resultats;
            // C++ forbids co_await inside a catch handler, so the refusal is kept here and dealt
            // with after the try block. Other codes are rethrown at once and leave this batch's
            // rows unmarked.
            std::optional<OrdErreur> refus;
            try {
                auto tache = etat().envoi ? etat().envoi(posteLot, std::move(articles))
                                          : OrdApi::synchroniser(posteLot, std::move(articles));
                resultats = co_await std::move(tache);
            } catch (const OrdErreur& erreur) {
                if (erreur.code() != u"appareil_revoque" && erreur.code() != u"appareil_inconnu")
                    throw;
                refus = erreur;
            }
            if (refus) {
                // The PC's key is no longer accepted: its rows can never go, and this PC
                // loses the identity only when it is that PC.
                co_await marquerLot(lot, refus->code());
                const std::optional<PosteInfo> actuel = co_await PosteHorsLigne::lire();
                if (actuel && actuel->id() == posteLot)
                    co_await PosteHorsLigne::oublier();
                // Leaves the loop for the handler below: later batches wait for another run, and
                // the contact is not noted.
                throw *refus;
            }
            acceptees += co_await appliquerResultats(resultats, std::move(lot.lignes));
        }
        if (poste)
            co_await noterContactDe(poste->id());
    } catch (const OrdErreur& erreur) {
        // Only OrdErreur ends here, so executer can still update the counter; exceptions of other
        // types pass on to its caller.
        qCInfo(lcOrdonnances) << "Envoi des ordonnances hors ligne arrêté :" << erreur.code();
    }
    co_return acceptees;
}

QCoro::Task<int> executer() {
    OrdSession& session = OrdSession::instance();
    // The token and the doctor are read only once the session is loaded. If either is missing, the
    // run ends with the counter as it was.
    co_await session.charger();
    const OrdSession::PtrCompte medecin = session.medecin().valeur();
    if (!session.jeton() || !medecin)
        co_return 0;
    const std::int64_t medecinId = medecin->id();
    const int acceptees = co_await envoyer(medecinId);
    const std::vector<OrdLocale> restantes = co_await OrdLocales::duMedecin(medecinId);
    // Counts the doctor's rows of whatever status, so those marked with an error are included and
    // not just those waiting to be sent.
    etat().enAttente.definir(int(restantes.size()));
    co_return acceptees;
}

} // namespace

void OrdSynchro::demarrer() {
    Etat& e = etat();
    // A repeated call keeps the existing timer but still launches an upload. The application
    // object must exist by then, as it becomes the timer's parent.
    if (e.minuterie.isNull()) {
        auto* minuterie = new QTimer(QCoreApplication::instance());
        minuterie->setObjectName(u"OrdSynchro"_s);
        minuterie->setInterval(300s);
        QObject::connect(minuterie, &QTimer::timeout, minuterie, [] {
            socle::sansAttendre(lancer(), "Envoi périodique des ordonnances hors ligne");
        });
        minuterie->start();
        e.minuterie = minuterie;
    }
    socle::sansAttendre(lancer(), "Envoi des ordonnances hors ligne");
}

QCoro::Task<int> OrdSynchro::lancer() {
    // The timer, demarrer and emettreHorsLigne all come through here; running executer directly
    // could send the same rows twice at once.
    return etat().vol.executer([] { return executer(); });
}

const Observable<int>& OrdSynchro::enAttente() {
    return etat().enAttente;
}

void OrdSynchro::_definirEnvoiPourTests(Envoi envoi) {
    // envoyer looks at this for each batch, so a change made during a run applies from the next
    // batch sent.
    etat().envoi = std::move(envoi);
}
