/*
 * Decides when the guided tour and the one-time tips appear, shows them over a window and notes in
 * the preferences what was seen. The start-up path waits for running loads, builds the steps for
 * the window, then hands them to `_lancer`, which filters them and awaits the overlay's result.
 * Tips wait for the start-up check and for a running tour before they take the same path or a
 * replacement display. A shared running flag keeps two overlays from being launched together, and
 * both it and the check must be settled on failure too, because other code waits on them.
 */
#include "ecrans/visite/visite_guidee.h"

#include "donnees/actualites/actualites.h"
#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_reglages.h"
#include "ecrans/commun/mise_en_page.h"
#include "ecrans/visite/calque_visite.h"
#include "ecrans/visite/cibles_visite.h"
#include "ecrans/visite/journal_visite.h"
#include "noyau/preferences.h"
#include "noyau/sans_attendre.h"
#include "noyau/vol_unique.h"
#include "socle_ui/couche_superposee.h"
#include "socle_ui/navigateur.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <memory>

using namespace std::chrono_literals;

namespace {

const QString cleVisiteVue = QStringLiteral("com.brenlot.visiteVue");
// The stored number is compared with this one: raising it to 3 would make the tour due again for
// someone whose entry says 2.
constexpr std::int64_t versionVisite = 2;

// `conseils` writes these keys and `revoir` removes them, so both must build them here. The id
// "liste" gives "com.brenlot.conseilsVus.liste".
QString cleConseils(QStringView id) {
    return QStringLiteral("com.brenlot.conseilsVus.") + id;
}

// True from just before the overlay is added until it has ended and the menu is closed. The local
// static is built on first use, so it does not depend on the initialisation order of other files.
Observable<bool>& enCoursValeur() {
    static Observable<bool> valeur(false);
    return valeur;
}

// The start-up check's completion: once, for the rest of the run.
struct Verification {
    SignalVolUnique signal;
    bool terminee = false;

    void terminer() {
        if (terminee)
            return;
        // Set before the signal, so that whoever the signal wakes already finds the check
        // complete.
        terminee = true;
        Q_EMIT signal.termine();
    }
};

Verification& verification() {
    static Verification unique;
    return unique;
}

int compteurRevisions = 0;

VisiteGuidee::Attentes& attentes() {
    static VisiteGuidee::Attentes valeurs;
    return valeurs;
}

// While this is empty, the start-up check awaits `chargementsEnCours` instead.
std::function<QCoro::Task<void>()>& chargementsRemplaces() {
    static std::function<QCoro::Task<void>()> chargements;
    return chargements;
}

// While this is empty, tips are shown by the overlay through `_lancer`.
VisiteGuidee::AfficheurConseils& afficheurConseils() {
    static VisiteGuidee::AfficheurConseils afficheur;
    return afficheur;
}

// Ids whose `conseils` coroutine has not ended yet, whether it is still waiting or already showing
// its tips.
QSet<QString>& conseilsEnAttente_() {
    static QSet<QString> ids;
    return ids;
}

// The settings and news loads that run now, awaited together; none is started here.
QCoro::Task<void> chargementsEnCours() {
    std::optional<QCoro::Task<void>> reglages;
    std::optional<QCoro::Task<void>> actualites;
    if (OrdReglages::chargementEnCours())
        reglages.emplace(OrdReglages::charger());
    if (Actualites::chargementEnCours())
        actualites.emplace(Actualites::charger());
    // Both already run: awaiting one after the other waits for the later of the two.
    if (reglages)
        co_await *reglages;
    // Reached only if the settings load did not throw: its failure leaves this coroutine at once,
    // without awaiting the news.
    if (actualites)
        co_await *actualites;
}

void completerVerification() {
    verification().terminer();
}

QCoro::Task<void> attendreVerification() {
    Verification& v = verification();
    // The signal is emitted only once, so a caller arriving after it would wait forever without
    // this test.
    if (!v.terminee)
        co_await qCoro(&v.signal, &SignalVolUnique::termine);
}

// Awaits tache for at most duree: whether it ended in time. Its failure, when it ended in
// time, is thrown again here; later, it is only logged.
QCoro::Task<bool> auPlus(QCoro::Task<void> tache, std::chrono::milliseconds duree) {
    struct Course {
        SignalVolUnique signal;
        // `finie` means that the wait is over, through the task or the timer; `tacheFinie` means
        // that the task itself ended. Only the second one decides the result.
        bool finie = false;
        bool tacheFinie = false;
        std::exception_ptr erreur;

        void finir() {
            if (finie)
                return;
            finie = true;
            Q_EMIT signal.termine();
        }
    };
    // Shared by this coroutine and the one started below, because either may end first: after a
    // timeout the task still needs somewhere to write its outcome.
    const auto course = std::make_shared<Course>();
    // The lambda captures nothing and receives both values as parameters. Parameters are kept in
    // the coroutine's frame, whereas captures would die with the temporary lambda at its first
    // suspension.
    socle::sansAttendre(
        [](QCoro::Task<void> tache, std::shared_ptr<Course> course) -> QCoro::Task<void> {
            try {
                co_await tache;
            } catch (...) {
                course->erreur = std::current_exception();
            }
            course->tacheFinie = true;
            // Too late for the caller, who went on without it.
            if (course->finie && course->erreur)
                socle::detail::journaliserEchec("Attente de la visite guidée", course->erreur);
            course->finir();
        }(std::move(tache), course),
        "Attente de la visite guidée");
    // A task that ended without suspending has already emitted the signal, and awaiting it now
    // would never return.
    if (!course->finie) {
        // The signal object is the timer's context: when the shared state is destroyed the timer
        // goes with it, so the raw pointer is not used afterwards.
        QTimer::singleShot(duree, &course->signal, [c = course.get()] { c->finir(); });
        co_await qCoro(&course->signal, &SignalVolUnique::termine);
    }
    // With a limit of 2 s, a task failing after 1 s throws here; one failing after 3 s has already
    // given false to the caller.
    if (course->tacheFinie && course->erreur)
        std::rethrow_exception(course->erreur);
    co_return course->tacheFinie;
}

// The view is attached, shown, and in the window of contexte.
bool vueMontee(const CleVisite& cle, const QWidget* contexte) {
    const QWidget* vue = cle.vue();
    // The window must be the same because the view's rectangle is computed in its own window's
    // coordinates and would point at the wrong place in another one.
    return vue != nullptr && vue->isVisible() && contexte != nullptr &&
           vue->window() == contexte->window();
}

// The steps that can be shown now over the window of contexte, in their order.
QList<EtapeVisite> retenir(const QWidget* contexte, const QList<EtapeVisite>& etapes,
                           bool avecMenu) {
    const QRectF ecran(QPointF(0, 0), QSizeF(contexte->window()->size()));
    QList<EtapeVisite> retenues;
    for (const EtapeVisite& etape : etapes) {
        bool garder = true;
        // Without a drawer to open, a `dansMenu` step is tested below like the others. A step with
        // neither zone nor key passes no test and is kept.
        if (etape.dansMenu && avecMenu) {
            // Looked at once the drawer is open, by the overlay.
            garder = true;
        } else if (etape.zone) {
            const std::optional<QRect> zone = etape.zone();
            // The zone must overlap the window by some area: in a 400 wide window, one that starts
            // at x = 400 only touches the edge and is dropped.
            garder = zone && !QRectF(*zone).isEmpty() && QRectF(*zone).intersects(ecran);
        } else if (etape.cible != nullptr) {
            garder = vueMontee(*etape.cible, contexte);
        }
        if (garder)
            retenues.append(etape);
    }
    return retenues;
}

bool assezDEtapes(const QList<EtapeVisite>& etapes, int minimum) {
    // Steps shown in the middle count towards the minimum but are not enough alone. With a minimum
    // of 2, the welcome step and one visible target pass, the welcome step by itself does not. An
    // empty list fails whatever the minimum.
    return etapes.size() >= minimum &&
           std::any_of(etapes.cbegin(), etapes.cend(),
                       [](const EtapeVisite& etape) { return etape.aUneCible(); });
}

EtapeVisite etape(CleVisite* cible, bool dansMenu, const char16_t* icone, QString titre,
                  QString texte) {
    // `zone` stays empty, so the tour's steps follow their key or, without one, are centred.
    EtapeVisite resultat;
    resultat.cible = cible;
    resultat.dansMenu = dansMenu;
    resultat.icone = QString::fromUtf16(icone);
    resultat.titre = std::move(titre);
    resultat.texte = std::move(texte);
    return resultat;
}

} // namespace

// ---- Start-up check and tour --------------------------------------------------------------

QCoro::Task<void> VisiteGuidee::demarrerSiNouvelle(QPointer<QWidget> contexte,
                                                   ActionMenu fermerMenu, ActionMenu ouvrirMenu) {
    // Each way out completes the check: tour not due, tour ended or failure. Otherwise
    // `bloqueMessages` would stay true and tips would wait for their full time limit.
    try {
        if (!_aMontrer() || contexte.isNull()) {
            completerVerification();
            co_return;
        }
        QCoro::Task<void> chargements =
            chargementsRemplaces() ? chargementsRemplaces()() : chargementsEnCours();
        QCoro::Task<bool> attente = auPlus(std::move(chargements), attentes().chargements);
        // The result is ignored: when the loads take too long, the tour goes on with the settings
        // known by then. A load that fails in time throws here, and no tour is started.
        co_await attente;
        const std::chrono::milliseconds image(0);
        // A zero sleep returns to the event loop once, so that events already pending are handled
        // before the page is examined.
        co_await QCoro::sleepFor(image);
        // The waits may have outlived the page. The QPointer is null if the widget was destroyed,
        // and another page may have become the current one.
        if (!contexte.isNull() && Navigateur::estCourante(contexte)) {
            QCoro::Task<void> tour = demarrer(contexte, fermerMenu, ouvrirMenu);
            co_await tour;
        }
    } catch (...) {
        // Completed before the exception goes on, since the line after the block is then not
        // reached.
        completerVerification();
        throw;
    }
    completerVerification();
}

QCoro::Task<void> VisiteGuidee::demarrer(QPointer<QWidget> contexte, ActionMenu fermerMenu,
                                         ActionMenu ouvrirMenu) {
    if (enCoursValeur().valeur() || contexte.isNull())
        co_return;
    // The presence of `ouvrirMenu` tells whether there is a drawer; `_lancer` applies the same
    // test when it filters the steps.
    QList<EtapeVisite> etapes = _etapes(contexte, static_cast<bool>(ouvrirMenu));
    QCoro::Task<bool> lancement =
        _lancer(contexte, std::move(etapes), 2, std::move(fermerMenu), std::move(ouvrirMenu));
    const bool montree = co_await lancement;
    // A tour that could not be shown, for want of steps or of a layer, is not noted and stays due.
    if (montree)
        _marquerVue();
}

QCoro::Task<void> VisiteGuidee::revoir(QPointer<QWidget> contexte, ActionMenu fermerMenu,
                                       ActionMenu ouvrirMenu) {
    // Counted before anything can fail, so `revisions` changes even if no tour follows.
    ++compteurRevisions;
    for (const char16_t* id : {u"liste", u"fiche"}) {
        // The first failed removal ends the loop, but the tour is still replayed.
        if (!Preferences::instance().supprimer(cleConseils(QStringView(id))))
            break;
    }
    if (contexte.isNull())
        co_return;
    // Goes straight to `demarrer`, past `_aMontrer`, so a tour already seen is shown again.
    QCoro::Task<void> tour = demarrer(contexte, std::move(fermerMenu), std::move(ouvrirMenu));
    co_await tour;
}

bool VisiteGuidee::_aMontrer() {
    const Preferences& preferences = Preferences::instance();
    const std::optional<std::int64_t> vue = preferences.lireEntier(cleVisiteVue);
    // An entry of another type cannot be read: the tour is then not due.
    if (!vue && preferences.contient(cleVisiteVue))
        return false;
    // No entry counts as 0: absent or 1 makes the tour due, 2 or more does not.
    return vue.value_or(0) < versionVisite;
}

void VisiteGuidee::_marquerVue() {
    // A failed write is only logged, as the tour has already been shown.
    if (!Preferences::instance().ecrireEntier(cleVisiteVue, versionVisite))
        qCWarning(lcVisite) << "La visite guidée vue n'a pas pu être notée";
}

QList<EtapeVisite> VisiteGuidee::_etapes(const QWidget* contexte, bool avecMenu) {
    const bool etroite = mise_en_page::largeurFenetre(contexte) != Largeur::grande;
    // The empty list is refused by `assezDEtapes`: nothing is shown and the tour is not marked as
    // seen.
    if (etroite && !avecMenu)
        return {};
    // Both settings are read once, now. This is why the start-up path first waits for a running
    // settings load.
    const bool medecins = OrdReglages::espaceVisible().valeur();
    const bool pharmacies = OrdReglages::pharmaciesVisible().valeur();
    const S& s = S::of(contexte);
    QList<EtapeVisite> etapes;
    // Without a target, this step survives the filter wherever the tour runs, but cannot make a
    // tour on its own.
    etapes.append(
        etape(nullptr, false, u"auto_awesome",
              s.choisir(u"Nouveautés de Sorvane", u"What's new in Sorvane", u"Neu in Sorvane"),
              s.choisir(u"Découvrez en quelques étapes ce qui a changé dans l'application.",
                        u"Discover in a few steps what has changed in the app.",
                        u"Entdecken Sie in wenigen Schritten, was sich in der App geändert hat.")));
    etapes.append(etape(
        &CiblesVisite::medicaments(), false, u"medication",
        s.choisir(u"Médicaments", u"Medicines", u"Medikamente"),
        s.choisir(u"Recherche par nom, D.C.I. ou classe, validité de l'AMM, effets indésirables "
                  u"et interactions. Dans la liste et les fiches, de petites bulles vous montrent "
                  u"tout cela.",
                  u"Search by name, INN or class, marketing authorisation validity, side effects "
                  u"and interactions. Small bubbles show you all this in the list and on the "
                  u"details pages.",
                  u"Suche nach Name, Wirkstoff oder Klasse, Gültigkeit der Zulassung, "
                  u"Nebenwirkungen und Wechselwirkungen. In der Liste und auf den Detailseiten "
                  u"zeigen kleine Blasen, wie es geht.")));
    etapes.append(etape(
        &CiblesVisite::actualites(), false, u"notifications_active",
        s.choisir(u"Actualités", u"News", u"Neuigkeiten"),
        s.choisir(u"La cloche vous signale les nouvelles de l'équipe Sorvane. Le chiffre indique "
                  u"les messages non lus.",
                  u"The bell shows news from the Sorvane team. The number shows unread messages.",
                  u"Die Glocke zeigt Neuigkeiten des Sorvane-Teams. Die Zahl nennt die "
                  u"ungelesenen Mitteilungen.")));
    etapes.append(etape(
        &CiblesVisite::solutions(), false, u"devices",
        s.choisir(u"Solutions informatiques", u"IT solutions", u"IT-Lösungen"),
        s.choisir(u"The Plumwick Group, l'équipe derrière Sorvane, crée aussi des logiciels, des "
                  u"applications et des sites web pour les pharmacies, les hôpitaux, les "
                  u"cliniques et les entreprises. Découvrez nos services ici.",
                  u"The Plumwick Group, the team behind Sorvane, also builds software, apps and "
                  u"websites for pharmacies, hospitals, clinics and businesses. Discover our "
                  u"services here.",
                  u"The Plumwick Group, das Team hinter Sorvane, entwickelt auch Software, Apps "
                  u"und Webseiten für Apotheken, Krankenhäuser, Kliniken und Unternehmen. Hier "
                  u"finden Sie unsere Leistungen.")));
    // It comes before the steps that lie in the drawer and announces them. Its own target is
    // outside, hence `dansMenu` false.
    if (etroite)
        etapes.append(etape(
            &CiblesVisite::menu(), false, u"menu", s.choisir(u"Le menu", u"The menu", u"Das Menü"),
            s.choisir(u"Touchez le logo pour ouvrir le menu. Voici ce que vous y trouvez.",
                      u"Tap the logo to open the menu. Here is what you will find there.",
                      u"Tippen Sie auf das Logo, um das Menü zu öffnen. Das finden Sie dort.")));
    // With both areas hidden, the account step and the verification step are left out together.
    if (medecins || pharmacies) {
        QString titre;
        QString texte;
        if (medecins && pharmacies) {
            titre = s.choisir(u"Médecins et pharmacies", u"Doctors and pharmacies",
                              u"Ärzte und Apotheken");
            texte = s.choisir(
                u"Créez votre compte ici. Après vérification de votre inscription à l'Ordre, les "
                u"médecins établissent des ordonnances électroniques sécurisées et les "
                u"pharmacies les délivrent. D'autres fonctions vous attendent : modèles, "
                u"renouvellements, historique.",
                u"Create your account here. Once your registration with the professional "
                u"council is verified, doctors issue secure electronic prescriptions and "
                u"pharmacies dispense them. More features await you: templates, renewals, "
                u"history.",
                u"Legen Sie hier Ihr Konto an. Nach Prüfung Ihrer Eintragung bei der Kammer "
                u"(Ordre) stellen Ärzte sichere elektronische Rezepte aus, und Apotheken lösen "
                u"sie ein. Dazu gibt es weitere Funktionen: Vorlagen, Folgerezepte, Verlauf.");
        } else if (medecins) {
            titre = s.choisir(u"Espace médecin", u"Doctor area", u"Arztbereich");
            texte = s.choisir(
                u"Médecins : créez votre compte ici. Après vérification de votre inscription à "
                u"l'Ordre, vous établissez des ordonnances électroniques sécurisées, avec "
                u"modèles, renouvellements et historique.",
                u"Doctors: create your account here. Once your registration with the medical "
                u"council is verified, you issue secure electronic prescriptions, with "
                u"templates, renewals and history.",
                u"Ärzte: Legen Sie hier Ihr Konto an. Nach Prüfung Ihrer Eintragung bei der "
                u"Ärztekammer (Ordre) stellen Sie sichere elektronische Rezepte aus, mit "
                u"Vorlagen, Folgerezepten und Verlauf.");
        } else {
            titre = s.choisir(u"Espace pharmacie", u"Pharmacy area", u"Bereich Apotheke");
            texte = s.choisir(
                u"Pharmacies d'officine : créez votre compte ici. Après vérification de votre "
                u"inscription à l'Ordre, vous délivrez les ordonnances électroniques Sorvane et "
                u"gardez l'historique de vos délivrances.",
                u"Pharmacies: create your account here. Once your registration with the "
                u"pharmacists' council is verified, you dispense Sorvane electronic "
                u"prescriptions and keep a history of what you dispensed.",
                u"Apotheken: Legen Sie hier Ihr Konto an. Nach Prüfung Ihrer Eintragung bei der "
                u"Apothekerkammer (Ordre) lösen Sie elektronische Sorvane-Rezepte ein und "
                u"behalten den Verlauf Ihrer Abgaben.");
        }
        // In a large window `etroite` is false, and the view must then be visible from the start
        // for the step to be kept.
        etapes.append(etape(&CiblesVisite::inscription(), etroite, u"medical_services",
                            std::move(titre), std::move(texte)));
        etapes.append(etape(
            &CiblesVisite::verifier(), etroite, u"qr_code_scanner",
            s.choisir(u"Vérifier une ordonnance", u"Verify a prescription", u"Rezept prüfen"),
            s.choisir(u"Scannez son QR code ou saisissez le code imprimé dessous : vous voyez "
                      u"aussitôt si l'ordonnance est authentique. Avec le code PIN imprimé, vous "
                      u"voyez aussi le patient et les médicaments. Cela fonctionne uniquement "
                      u"pour les ordonnances établies avec Sorvane.",
                      u"Scan its QR code or enter the code printed below it: you see at once "
                      u"whether the prescription is genuine. With the printed PIN you also see "
                      u"the patient and the medicines. This only works for prescriptions issued "
                      u"with Sorvane.",
                      u"Scannen Sie den QR-Code oder geben Sie den Code darunter ein: Sie sehen "
                      u"sofort, ob das Rezept echt ist. Mit der aufgedruckten PIN sehen Sie auch "
                      u"Patient und Arzneimittel. Das funktioniert nur für Rezepte, die mit "
                      u"Sorvane ausgestellt wurden.")));
    }
    etapes.append(etape(
        &CiblesVisite::langue(), etroite, u"translate",
        s.choisir(u"Langue", u"Language", u"Sprache"),
        s.choisir(u"Sorvane existe en français, en anglais et en allemand. Choisissez ici votre "
                  u"langue, ou celle de votre appareil.",
                  u"Sorvane is available in French, English and German. Choose your language "
                  u"here, or use your device's language.",
                  u"Sorvane gibt es auf Französisch, Englisch und Deutsch. Wählen Sie hier Ihre "
                  u"Sprache oder die des Geräts.")));
    // Before filtering, a large window has 7 steps with an area visible and 5 without; a narrower
    // one has 8 or 6, because of the menu step.
    return etapes;
}

QCoro::Task<bool> VisiteGuidee::_lancer(QPointer<QWidget> contexte, QList<EtapeVisite> etapes,
                                        int minimum, ActionMenu fermerMenu, ActionMenu ouvrirMenu) {
    // Repeated here because `conseils` calls this directly, and a tour may have started during its
    // waits.
    if (enCoursValeur().valeur() || contexte.isNull())
        co_return false;
    QList<EtapeVisite> retenues = retenir(contexte, etapes, static_cast<bool>(ouvrirMenu));
    if (!assezDEtapes(retenues, minimum))
        co_return false;
    CoucheSuperposee* couche = CoucheSuperposee::de(contexte);
    if (couche == nullptr) {
        qCWarning(lcVisite) << "Pas de couche où montrer la visite guidée";
        co_return false;
    }
    // Nothing is awaited between the test at the top and this line, so two callers on the same
    // thread cannot both get through.
    enCoursValeur().definir(true);
    bool montree = true;
    try {
        // The overlay takes the opening action first, the reverse of this function's order. Both
        // are passed without being moved, since `fermerMenu` is needed again after the tour.
        auto* calque = new visite::Visite(std::move(retenues), ouvrirMenu, fermerMenu);
        couche->ajouter(calque);
        // Under whatever the layer already holds (the data-update overlay stays on top).
        calque->lower();
        QCoro::Task<std::optional<bool>> fin = calque->resultat();
        // Suspended here for as long as the overlay is shown.
        const std::optional<bool> resultat = co_await fin;
        // An overlay that ends without a value counts as shown, and so will not come back.
        montree = resultat.value_or(true);
    } catch (...) {
        // The flag must fall on failure too: left true, it would refuse later tours and keep
        // waiting tips polling without end.
        if (fermerMenu)
            fermerMenu();
        enCoursValeur().definir(false);
        throw;
    }
    // The menu is closed while the flag is still true, so observers of `enCours` learn of the end
    // only once the drawer has been dealt with.
    if (fermerMenu)
        fermerMenu();
    enCoursValeur().definir(false);
    co_return montree;
}

// ---- Tips -------------------------------------------------------------------------------

QCoro::Task<void> VisiteGuidee::conseils(QPointer<QWidget> contexte, QString id,
                                         ConstructeurEtapes construire, int minimum) {
    // A second call for the same id gives up while the first is pending. It returns before the
    // insertion, so it does not remove the first one's entry.
    if (conseilsEnAttente_().contains(id))
        co_return;
    conseilsEnAttente_().insert(id);
    const QString cle = cleConseils(id);
    try {
        const Preferences& preferences = Preferences::instance();
        const std::optional<std::int64_t> vus = preferences.lireEntier(cle);
        const bool illisible = !vus && preferences.contient(cle);
        // Seen means a number above 0. As for the tour, an entry of another type counts as not
        // due, so it is neither shown nor overwritten.
        if (!illisible && vus.value_or(0) <= 0) {
            // The wait is limited because the check may not end, for instance if no start-up check
            // is run. Either way the tips then go on, as the result is not used.
            QCoro::Task<bool> attenteVerification =
                auPlus(attendreVerification(), attentes().verification);
            co_await attenteVerification;
            // A tour can last longer than the limit above, so this wait has none. The interval is
            // read again at each turn.
            while (enCoursValeur().valeur()) {
                const std::chrono::milliseconds sondage = attentes().sondage;
                co_await QCoro::sleepFor(sondage);
            }
            const std::chrono::milliseconds avant = attentes().avantConseils;
            co_await QCoro::sleepFor(avant);
            const std::chrono::milliseconds image(0);
            co_await QCoro::sleepFor(image);
            // The page may have been closed, hidden or covered during the waits. The tips are then
            // not noted as seen and remain due for a later call.
            if (!contexte.isNull() && _auPremierPlan(contexte)) {
                // Built only now, so that the steps reflect the page and its language after the
                // waits.
                QList<EtapeVisite> etapes = construire(S::of(contexte));
                bool montree = false;
                if (const AfficheurConseils afficheur = afficheurConseils()) {
                    // This path bypasses `_lancer`, so the filter, the running flag and the
                    // minimum are applied here. It does not set the flag itself.
                    const QList<EtapeVisite> retenues = retenir(contexte, etapes, false);
                    montree = !enCoursValeur().valeur() && assezDEtapes(retenues, minimum);
                    if (montree)
                        afficheur(contexte, id, retenues);
                } else {
                    // Without menu actions, a step marked `dansMenu` is kept only if its target is
                    // already visible.
                    QCoro::Task<bool> lancement =
                        _lancer(contexte, std::move(etapes), minimum, {}, {});
                    montree = co_await lancement;
                }
                // Noted after the display, so tips that were not shown are not lost.
                if (montree && !Preferences::instance().ecrireEntier(cle, 1))
                    qCWarning(lcVisite) << "Des conseils vus n'ont pas pu être notés";
            }
        }
    } catch (...) {
        // Failures end here in the log, so the caller sees none and the removal below is still
        // reached.
        socle::detail::journaliserEchec("Conseils", std::current_exception());
    }
    // Without this, the id would stay pending and later calls for it would return at once.
    conseilsEnAttente_().remove(id);
}

bool VisiteGuidee::_auPremierPlan(const QWidget* contexte) {
    // Stricter than the test before the tour, which does not ask for the widget to be visible.
    return contexte != nullptr && contexte->isVisible() && Navigateur::estCourante(contexte);
}

bool VisiteGuidee::conseilsEnAttente(const QString& id) {
    return conseilsEnAttente_().contains(id);
}

// ---- State, geometry and settings -------------------------------------------------------

const Observable<bool>& VisiteGuidee::enCours() {
    return enCoursValeur();
}

bool VisiteGuidee::bloqueMessages() {
    // Also true from the launch until the start-up check completes, even though no tour is shown
    // yet.
    return enCoursValeur().valeur() || !verification().terminee;
}

std::optional<QRect> VisiteGuidee::rectangle(const CleVisite& cle) {
    const QWidget* vue = cle.vue();
    // A view with no area counts as not shown, since it leaves nothing to point at.
    if (vue == nullptr || !vue->isVisible() || vue->size().isEmpty())
        return std::nullopt;
    // Goes through all the parents up to the window: a view at (10, 20) in a panel at (0, 50) of
    // the window gives (10, 70).
    return QRect(vue->mapTo(vue->window(), QPoint(0, 0)), vue->size());
}

int VisiteGuidee::revisions() {
    return compteurRevisions;
}

void VisiteGuidee::definirAttentes(const Attentes& valeurs) {
    // A wait already under way keeps its duration; the new values apply to those that start later.
    attentes() = valeurs;
}

void VisiteGuidee::definirChargements(std::function<QCoro::Task<void>()> chargements) {
    // An empty function brings back the wait for the real loads.
    chargementsRemplaces() = std::move(chargements);
}

void VisiteGuidee::definirAfficheurConseils(AfficheurConseils afficheur) {
    // An empty function brings back the overlay. `conseils` takes its own copy when it shows the
    // tips, so a later change does not affect that display.
    afficheurConseils() = std::move(afficheur);
}
