// The guided tour's controller over a stand-in home with its drawer: its steps by window
// and prescription spaces, the start-up check (version stored, loads that never end, a covered
// home), the replay, and the one-time tips (after the tour, once per request, only with
// enough targets).

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_reglages.h"
#include "ecrans/visite/bulle_visite.h"
#include "ecrans/visite/calque_visite.h"
#include "ecrans/visite/cibles_visite.h"
#include "ecrans/visite/geometrie_visite.h"
#include "ecrans/visite/visite_guidee.h"
#include "ecrans/visite/voile_visite.h"
#include "fenetre_test.h"
#include "noyau/preferences.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/couche_superposee.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/route_modale.h"
#include "socle_ui/tiroir.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString cleVue = u"com.brenlot.visiteVue"_s;

// Never emitted: a load that never ends.
class Jamais final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void fini();
};

// Stands in for the home screen: the tour's targets on the page; in a narrow window the
// last three are in a drawer that opens on demand, as the narrow home has them.
class Accueil final : public QWidget {
public:
    explicit Accueil(bool large) : _large(large) {
        const auto bouton = [this](CleVisite& cle, QRect place) {
            auto* vue = new QPushButton(cle.libelle(), this);
            vue->setGeometry(place);
            cle.attacher(vue);
        };
        bouton(CiblesVisite::menu(), {20, 20, 48, 48});
        bouton(CiblesVisite::actualites(), {400, 20, 40, 40});
        bouton(CiblesVisite::medicaments(), {40, 200, 200, 120});
        bouton(CiblesVisite::solutions(), {40, 400, 400, 60});
        if (large) {
            bouton(CiblesVisite::inscription(), {700, 200, 200, 80});
            bouton(CiblesVisite::verifier(), {700, 300, 200, 40});
            bouton(CiblesVisite::langue(), {700, 600, 200, 40});
        }
    }

    void ouvrirMenu() {
        if (_large || Tiroir::ouvert(this) != nullptr)
            return;
        auto* contenu = new QWidget;
        int haut = 100;
        for (CleVisite* cle :
             {&CiblesVisite::inscription(), &CiblesVisite::verifier(), &CiblesVisite::langue()}) {
            auto* vue = new QPushButton(cle->libelle(), contenu);
            vue->setGeometry(10, haut, 200, 40);
            cle->attacher(vue);
            haut += 60;
        }
        socle::sansAttendre(Tiroir::ouvrir(this, contenu, 300), "Tiroir du test");
    }
    void fermerMenu() {
        if (Tiroir* tiroir = Tiroir::ouvert(this))
            tiroir->fermer();
    }

private:
    bool _large;
};

// A window laid out as the application's: the root navigator with the home as first page,
// the overlay layer above it.
struct Application {
    QWidget fenetre;
    Navigateur* navigateur = new Navigateur;
    CoucheSuperposee* couche = new CoucheSuperposee;
    Accueil* accueil;

    explicit Application(QSize taille) : accueil(new Accueil(taille.width() >= 1200)) {
        auto* pile = new QStackedLayout(&fenetre);
        pile->setStackingMode(QStackedLayout::StackAll);
        pile->addWidget(couche);
        pile->addWidget(navigateur);
        couche->raise();
        navigateur->push(accueil);
        fenetre.resize(taille);
        fenetre.show();
        QApplication::setActiveWindow(&fenetre);
    }

    // The overlay on screen, if any.
    visite::Visite* calque() const {
        for (auto* calque : couche->findChildren<visite::Visite*>())
            if (!calque->fermee())
                return calque;
        return nullptr;
    }
    VisiteGuidee::ActionMenu ouvrir() const {
        return [accueil = QPointer<Accueil>(accueil)] {
            if (accueil)
                accueil->ouvrirMenu();
        };
    }
    VisiteGuidee::ActionMenu fermer() const {
        return [accueil = QPointer<Accueil>(accueil)] {
            if (accueil)
                accueil->fermerMenu();
        };
    }
};

void appuyer(QWidget* cible, Qt::Key touche) {
    QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier);
    QApplication::sendEvent(cible, &appui);
}

// Runs a task nobody waits for and tells when it has ended.
std::shared_ptr<bool> lancer(QCoro::Task<void> tache) {
    auto fini = std::make_shared<bool>(false);
    socle::sansAttendre(
        [](QCoro::Task<void> tache, std::shared_ptr<bool> fini) -> QCoro::Task<void> {
            co_await tache;
            *fini = true;
        }(std::move(tache), fini),
        "Tâche du test");
    return fini;
}

// Lets the event loop run for a while, for the checks that something did not happen.
void patienter(int ms) {
    QTimer marqueur;
    marqueur.setSingleShot(true);
    QSignalSpy fin(&marqueur, &QTimer::timeout);
    marqueur.start(ms);
    QVERIFY(fin.wait(ms + 5000));
}

EtapeVisite conseil(QRect zone, QString titre) {
    EtapeVisite etape;
    etape.zone = [zone] { return std::optional<QRect>(zone); };
    etape.icone = u"swap_vert"_s;
    etape.titre = std::move(titre);
    etape.texte = u"Un conseil."_s;
    return etape;
}

} // namespace

class TestVisiteGuidee final : public QObject {
    Q_OBJECT

    BancEssai _banc;

private Q_SLOTS:
    void initTestCase() {
        RouteModale::definirAnimationsActives(false);
        visite::Visite::definirAttenteMenu(30ms);
        VisiteGuidee::definirAttentes(
            {.chargements = 300ms, .verification = 50ms, .sondage = 20ms, .avantConseils = 20ms});
    }

    void init() {
        _banc.reinitialiser();
        appliquerLangue(u"fr"_s);
        OrdReglages::appliquerVisibilite(true, true);
    }

    void cleanup() {
        VisiteGuidee::definirChargements({});
        QTRY_VERIFY(!VisiteGuidee::enCours().valeur());
    }

    void etapes_data() {
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<bool>("medecins");
        QTest::addColumn<bool>("pharmacies");
        QTest::addColumn<bool>("avecMenu");
        QTest::addColumn<int>("nombre");
        QTest::addColumn<QString>("espaces");
        const QSize large(1280, 760);
        const QSize etroite(500, 800);
        QTest::newRow("large, aucun espace") << large << false << false << false << 5 << u""_s;
        QTest::newRow("large, médecins")
            << large << true << false << false << 7 << u"Espace médecin"_s;
        QTest::newRow("large, pharmacies")
            << large << false << true << false << 7 << u"Espace pharmacie"_s;
        QTest::newRow("étroite avec menu, aucun espace")
            << etroite << false << false << true << 6 << u""_s;
        QTest::newRow("étroite avec menu, les deux")
            << etroite << true << true << true << 8 << u"Médecins et pharmacies"_s;
        QTest::newRow("étroite sans menu") << etroite << true << true << false << 0 << u""_s;
    }
    void etapes() {
        QFETCH(QSize, taille);
        QFETCH(bool, medecins);
        QFETCH(bool, pharmacies);
        QFETCH(bool, avecMenu);
        QFETCH(int, nombre);
        QFETCH(QString, espaces);
        OrdReglages::appliquerVisibilite(medecins, pharmacies);
        QWidget fenetre;
        fenetre.resize(taille);
        fenetre.show();
        const QList<EtapeVisite> etapes = VisiteGuidee::_etapes(&fenetre, avecMenu);
        QCOMPARE(etapes.size(), nombre);
        if (nombre == 0)
            return;
        QCOMPARE(etapes.first().cible, nullptr);
        QCOMPARE(etapes.first().titre, u"Nouveautés de Sorvane"_s);
        // The prescription spaces' step, titled by the spaces offered.
        QString titreEspaces;
        for (const EtapeVisite& etape : etapes)
            if (etape.cible == &CiblesVisite::inscription())
                titreEspaces = etape.titre;
        QCOMPARE(titreEspaces, espaces);
        // In a narrow window, the steps after the menu's are in the drawer.
        const bool etroite = taille.width() < 1200;
        for (int i = 0; i < etapes.size(); ++i)
            QCOMPARE(etapes.at(i).dansMenu, etroite && i >= 5);
    }

    // The whole tour, every target on screen: the overlay shows each step around its
    // target, opens the drawer for a narrow window's last steps, closes it at the end and
    // records the tour as seen.
    void tourComplet_data() {
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<int>("nombre");
        QTest::newRow("large") << QSize(1280, 760) << 7;
        QTest::newRow("étroite") << QSize(500, 800) << 8;
    }
    void tourComplet() {
        QFETCH(QSize, taille);
        QFETCH(int, nombre);
        Application app(taille);
        const auto fini = lancer(VisiteGuidee::demarrer(app.accueil, app.fermer(), app.ouvrir()));
        QTRY_VERIFY(app.calque() != nullptr);
        visite::Visite* calque = app.calque();
        QVERIFY(VisiteGuidee::enCours().valeur());
        QVERIFY(VisiteGuidee::bloqueMessages());
        QCOMPARE(calque->etapes().size(), nombre);
        for (int i = 0; i < nombre; ++i) {
            QTRY_VERIFY(!calque->enMouvement());
            QCOMPARE(calque->etapeCourante(), i);
            const EtapeVisite& etape = calque->etapes().at(i);
            QCOMPARE(Tiroir::ouvert(app.accueil) != nullptr, etape.dansMenu);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(calque));
            if (etape.cible != nullptr) {
                const std::optional<QRect> zone = VisiteGuidee::rectangle(*etape.cible);
                QVERIFY2(zone.has_value(), qPrintable(etape.titre));
                QTRY_COMPARE(calque->voile()->trou(),
                             visite::trou(QRectF(*zone), QSizeF(calque->size())));
            }
            appuyer(calque, Qt::Key_Right);
        }
        QTRY_VERIFY(*fini);
        QCOMPARE(Tiroir::ouvert(app.accueil), nullptr);
        QVERIFY(!VisiteGuidee::enCours().valeur());
        QCOMPARE(Preferences::instance().lireEntier(cleVue), 2);
    }

    // Closing on the first step still records the tour.
    void fermeeALaPremiereEtape() {
        Application app({1280, 760});
        const auto fini = lancer(VisiteGuidee::demarrer(app.accueil, {}, {}));
        QTRY_VERIFY(app.calque() != nullptr && !app.calque()->enMouvement());
        appuyer(app.calque(), Qt::Key_Escape);
        QTRY_VERIFY(*fini);
        QCOMPARE(Preferences::instance().lireEntier(cleVue), 2);
    }

    // The start-up check shows nothing and stores nothing when the tour was seen or when a
    // page covers the home; it always ends.
    void demarrageSansVisite_data() {
        QTest::addColumn<bool>("dejaVue");
        QTest::addColumn<bool>("couvert");
        QTest::newRow("déjà vue") << true << false;
        QTest::newRow("accueil couvert") << false << true;
    }
    void demarrageSansVisite() {
        QFETCH(bool, dejaVue);
        QFETCH(bool, couvert);
        if (dejaVue)
            QVERIFY(Preferences::instance().ecrireEntier(cleVue, 2));
        Application app({1280, 760});
        if (couvert)
            app.navigateur->push(new QWidget);
        QSignalSpy changements(&VisiteGuidee::enCours(), &SignalObservable::change);
        attendre(VisiteGuidee::demarrerSiNouvelle(app.accueil, {}, {}));
        QCOMPARE(changements.size(), 0);
        QVERIFY(!VisiteGuidee::bloqueMessages());
        QCOMPARE(Preferences::instance().lireEntier(cleVue),
                 dejaVue ? std::optional<std::int64_t>(2) : std::nullopt);
    }

    // Loads that never end hold the tour back for the wait's length only.
    void chargementsSansFin() {
        Jamais jamais;
        VisiteGuidee::definirChargements(
            [&jamais]() -> QCoro::Task<void> { co_await qCoro(&jamais, &Jamais::fini); });
        Application app({1280, 760});
        QElapsedTimer horloge;
        horloge.start();
        const auto fini = lancer(VisiteGuidee::demarrerSiNouvelle(app.accueil, {}, {}));
        QTRY_VERIFY_WITH_TIMEOUT(app.calque() != nullptr, 5000);
        QVERIFY(horloge.elapsed() >= 300);
        // Closed before any step showed, the tour would be due again: close it once one has.
        QTRY_VERIFY(app.calque()->uneEtapeMontree());
        appuyer(app.calque(), Qt::Key_Escape);
        QTRY_VERIFY(*fini);
        QCOMPARE(Preferences::instance().lireEntier(cleVue), 2);
    }

    // A tip asked for while the tour shows comes once the tour has closed.
    void conseilApresLaVisite() {
        Application app({1280, 760});
        const auto tour = lancer(VisiteGuidee::demarrer(app.accueil, {}, {}));
        QTRY_VERIFY(app.calque() != nullptr);
        visite::Visite* visite = app.calque();
        const auto tip = lancer(VisiteGuidee::conseils(app.accueil, u"liste"_s, [](const S&) {
            return QList<EtapeVisite>{conseil({600, 300, 20, 20}, u"Astuce"_s)};
        }));
        patienter(150);
        QCOMPARE(app.calque(), visite);
        appuyer(visite, Qt::Key_Escape);
        QTRY_VERIFY(*tour);
        QTRY_VERIFY(app.calque() != nullptr);
        QTRY_COMPARE(app.calque()->bulle()->titre()->text(), u"Astuce"_s);
        appuyer(app.calque(), Qt::Key_Escape);
        QTRY_VERIFY(*tip);
        QCOMPARE(Preferences::instance().lireEntier(u"com.brenlot.conseilsVus.liste"_s), 1);
    }

    // A tip set with fewer steps on screen than its minimum shows nothing and stays due.
    void conseilsIncomplets() {
        QVERIFY(Preferences::instance().ecrireEntier(cleVue, 2));
        Application app({1280, 760});
        CleVisite absente(u"absente"_s);
        QSignalSpy changements(&VisiteGuidee::enCours(), &SignalObservable::change);
        attendre(VisiteGuidee::conseils(
            app.accueil, u"fiche"_s,
            [&absente](const S&) {
                EtapeVisite sansVue = conseil({}, u"Deux"_s);
                sansVue.zone = nullptr;
                sansVue.cible = &absente;
                return QList<EtapeVisite>{conseil({600, 300, 20, 20}, u"Un"_s), sansVue};
            },
            2));
        QCOMPARE(changements.size(), 0);
        QVERIFY(!Preferences::instance().contient(u"com.brenlot.conseilsVus.fiche"_s));
    }

    // A second request for the same tips while the first waits ends at once; one overlay.
    void conseilDemandeDeuxFois() {
        Application app({1280, 760});
        int constructions = 0;
        const auto construire = [&constructions](const S&) {
            ++constructions;
            return QList<EtapeVisite>{conseil({600, 300, 20, 20}, u"Astuce"_s)};
        };
        const auto premier = lancer(VisiteGuidee::conseils(app.accueil, u"liste"_s, construire));
        QVERIFY(VisiteGuidee::conseilsEnAttente(u"liste"_s));
        attendre(VisiteGuidee::conseils(app.accueil, u"liste"_s, construire));
        QVERIFY(!*premier);
        QTRY_VERIFY(app.calque() != nullptr);
        appuyer(app.calque(), Qt::Key_Escape);
        QTRY_VERIFY(*premier);
        QCOMPARE(constructions, 1);
        QVERIFY(!VisiteGuidee::conseilsEnAttente(u"liste"_s));
    }

    // The replay forgets the tips "liste" and "fiche" only; a narrow window without drawer
    // has no tour to replay.
    void revoir() {
        Preferences& preferences = Preferences::instance();
        for (const QString& id : {u"liste"_s, u"fiche"_s, u"autre"_s})
            QVERIFY(preferences.ecrireEntier(u"com.brenlot.conseilsVus."_s + id, 1));
        QVERIFY(preferences.ecrireEntier(cleVue, 2));
        Application app({500, 800});
        QSignalSpy changements(&VisiteGuidee::enCours(), &SignalObservable::change);
        attendre(VisiteGuidee::revoir(app.accueil));
        QCOMPARE(changements.size(), 0);
        QVERIFY(!preferences.contient(u"com.brenlot.conseilsVus.liste"_s));
        QVERIFY(!preferences.contient(u"com.brenlot.conseilsVus.fiche"_s));
        QCOMPARE(preferences.lireEntier(u"com.brenlot.conseilsVus.autre"_s), 1);
        QCOMPARE(preferences.lireEntier(cleVue), 2);
    }

    // Pictures of the tour for a review, when SORVANE_CAPTURES names a folder: a wide window
    // on the medicines step, a narrow one on the drawer's language step.
    void captures() {
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES names no folder");
        QDir().mkpath(dossier);
        for (const QString& langue : {u"fr"_s, u"en"_s, u"de"_s}) {
            appliquerLangue(langue);
            for (const auto& [nom, taille, etape] :
                 {std::tuple(u"visite_large"_s, QSize(1280, 760), 1),
                  std::tuple(u"visite_etroite"_s, QSize(500, 800), 7)}) {
                Application app(taille);
                const auto fini =
                    lancer(VisiteGuidee::demarrer(app.accueil, app.fermer(), app.ouvrir()));
                QTRY_VERIFY(app.calque() != nullptr);
                visite::Visite* calque = app.calque();
                for (int i = 0; i < etape; ++i) {
                    QTRY_VERIFY(!calque->enMouvement());
                    appuyer(calque, Qt::Key_Right);
                }
                QTRY_VERIFY(!calque->enMouvement() && calque->etapeCourante() == etape);
                QTest::qWait(100);
                QVERIFY(
                    app.fenetre.grab().save(dossier + u"/"_s + nom + u"_"_s + langue + u".png"_s));
                appuyer(calque, Qt::Key_Escape);
                QTRY_VERIFY(*fini);
            }
        }
        appliquerLangue(u"fr"_s);
    }
};

QTEST_MAIN(TestVisiteGuidee)
#include "test_visite_guidee.moc"
