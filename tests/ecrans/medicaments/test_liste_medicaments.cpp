// The medicine rows of the narrow screens: packaging icons, the authorisation mark in
// every state, row heights, the highlighted search, unfolding, the details button, the
// favourite star following the store, and the one-time tips of the list.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/favoris/favoris_bloc.h"
#include "donnees/medicaments/med_controller.h"
#include "ecrans/liste_fiche/liste_avec_defilement.h"
#include "ecrans/medicaments/badge_amm.h"
#include "ecrans/medicaments/fiche/details_medicament.h"
#include "ecrans/medicaments/fiche/etoile_favori.h"
#include "ecrans/medicaments/fiche/medicament_page_body.h"
#include "ecrans/visite/visite_guidee.h"
#include "fenetre_test.h"
#include "noyau/horloge.h"
#include "noyau/localisateur.h"
#include "socle_ui/route_modale.h"

#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The fixed "today" of the suite: init() sets the application clock to this day, so a record
// ending in 10 days ends on 2026-06-25 and 400 days gives 2027-07-20, whatever the real date is.
const QDate aujourdhui(2026, 6, 15);
// In a table of end dates: none.
constexpr int sansDate = std::numeric_limits<int>::min();

// A record whose authorisation ends in `jours` days; no end date (unknown status) when
// jours is empty.
Medicament medicament(const QString& nom, std::optional<int> jours = std::nullopt,
                      const QString& icone = u"Comprimés"_s) {
    // One flag fills or empties the number, the end date and the match together, so a record
    // without days has none of the three.
    const bool connue = jours.has_value();
    return Medicament(
        {.nom = nom,
         .dci = u"ibuprofène"_s,
         .forme = u"Comprimé"_s,
         .conditionnement = u"Boîte de 20"_s,
         .iconeConditionnement = icone,
         .prixPublic = u"1 500"_s,
         .amm = connue ? u"AMM-%1"_s.arg(nom) : QString(),
         .finAmm = connue ? aujourdhui.addDays(*jours).toString(Qt::ISODate) : QString(),
         .correspondanceDpml = connue ? u"sûre"_s : QString()});
}

// Every call makes a new shared object, even for equal contents. depliage() relies on this to tell
// "same list" from "equal list".
ListeMedicaments liste(QList<Medicament> medicaments) {
    return std::make_shared<const QList<Medicament>>(std::move(medicaments));
}

} // namespace

// Drives the list widget as a user would: ecran() shows it in a small window, cliquer() sends real
// mouse clicks, and the results are read back from the model roles, the row rectangles and the
// navigator. Qt Test runs init() and cleanup() around every test function and every data row, so
// the clock, the language and the located controller start afresh each time.
class TestListeMedicaments final : public QObject {
    Q_OBJECT

    BancEssai _banc;

    // Registers the controller on first use and returns the located one afterwards. cleanup()
    // empties the locator, so no test sees the controller of the one before.
    MedController& controleur() {
        if (!Localisateur::contient<MedController>())
            Localisateur::enregistrer(std::make_unique<MedController>());
        return Localisateur::trouver<MedController>();
    }

    // A shown window whose first page is the list inside its scroll frame.
    struct Ecran {
        std::unique_ptr<FenetreTest> fenetre;
        // Plain pointer for the test's use; this struct deletes only the window.
        SliverListeMedicaments* liste = nullptr;
    };
    Ecran ecran(ListeMedicaments medicaments, bool conseils = false) {
        Ecran e;
        // The builder captures the local result and the argument by reference, so it has to run
        // before ecran() returns. It can give the list away only once, since the argument is moved
        // into the widget.
        auto* cadre = new ListeAvecDefilement([&] {
            e.liste = new SliverListeMedicaments(std::move(medicaments), false, {}, conseils);
            return e.liste;
        });
        e.fenetre = std::make_unique<FenetreTest>(cadre, QSize(420, 300));
        return e;
    }

    // The point is in viewport coordinates, as visualRect() gives them. Pending events are
    // processed before returning, so the caller can check the effect at once.
    void cliquer(SliverListeMedicaments* liste, QPoint point) {
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, point);
        QApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase() {
        _banc.activerCle();
        RouteModale::definirAnimationsActives(false);
        appliquerLangue(u"fr"_s);
        // The tour's start-up check is over: tips wait for nothing else.
        attendre(VisiteGuidee::demarrerSiNouvelle(nullptr, {}, {}));
    }

    void init() {
        _banc.reinitialiser();
        // Ten in the morning of the fixed day; the end dates of medicament() are counted from that
        // same day.
        socle::Horloge::definir(aujourdhui.startOfDay().addSecs(10 * 3600));
    }

    void cleanup() {
        // The controller's running work is awaited before the locator lets go of it. The test for
        // presence avoids creating a controller just to tear it down.
        if (Localisateur::contient<MedController>())
            attendre(Localisateur::trouver<MedController>().attendreTravaux());
        Localisateur::reinitialiser();
        // badge() leaves the language in English, and a failed comparison returns early, so French
        // is restored here rather than in the tests.
        appliquerLangue(u"fr"_s);
    }

    void icones_data() {
        QTest::addColumn<QString>("motCle");
        QTest::addColumn<uint>("glyphe");
        // Written as 0xAARRGGBB with full opacity; rgba() includes the alpha, so the FF is part of
        // the comparison.
        QTest::addColumn<QRgb>("couleur");
        QTest::newRow("comprimes") << u"Comprimés"_s << 0xF490u << QRgb(0xFFCC9900);
        // Both spellings of this keyword are expected to match, although the lookup is otherwise
        // case-sensitive.
        QTest::newRow("seringue") << u"seringue"_s << 0xF48Eu << QRgb(0xFFFF3300);
        QTest::newRow("Seringue") << u"Seringue"_s << 0xF48Eu << QRgb(0xFFFF3300);
        QTest::newRow("gouttes") << u"Gouttes auriculaires"_s << 0xF1FBu << QRgb(0xFF772034);
        QTest::newRow("spray") << u"Spray"_s << 0xF5BDu << QRgb(0xFF693148);
        // Exact and case-sensitive: anything else is the circled i in blue grey.
        QTest::newRow("minuscules") << u"comprimés"_s << 0xF05Au << QRgb(0xFF607D8B);
        // A record without a packaging keyword gets the same fallback as an unrecognised one.
        QTest::newRow("vide") << QString() << 0xF05Au << QRgb(0xFF607D8B);
    }

    void icones() {
        QFETCH(QString, motCle);
        QFETCH(uint, glyphe);
        QFETCH(QRgb, couleur);
        const Icones::Glyphe trouve = medicament_page_body::findIcon(motCle);
        // The expected text is built from the code point by the same helper, and the font is
        // checked apart, because a code point shows the right picture only in the right font.
        QCOMPARE(trouve.texte, Icones::fontAwesome(char32_t(glyphe), true).texte);
        QCOMPARE(trouve.police, Icones::Police::fontAwesomeSolide);
        QCOMPARE(medicament_page_body::findColor(motCle).rgba(), couleur);
    }

    // One row per status: the mark's glyph, colour and accessible label, or no mark.
    void badge_data() {
        // A plain int column, so the absence of a date travels as sansDate and badge() turns it
        // back into an empty optional.
        QTest::addColumn<int>("jours");
        QTest::addColumn<int>("statut");
        QTest::addColumn<QString>("glyphe");
        QTest::addColumn<QRgb>("couleur");
        QTest::addColumn<QString>("libelleFr");
        QTest::addColumn<QString>("libelleEn");
        QTest::newRow("valide") << 400 << int(StatutAmm::valide) << u"check"_s << QRgb(0xFF2E7D32)
                                << u"AMM valide"_s << u"Marketing authorisation valid"_s;
        QTest::newRow("expireBientot")
            << 10 << int(StatutAmm::expireBientot) << u"schedule"_s << QRgb(0xFF7A4F00)
            << u"AMM expire bientôt"_s << u"Marketing authorisation expiring soon"_s;
        QTest::newRow("expiree") << -3 << int(StatutAmm::expiree) << u"priority_high"_s
                                 << QRgb(0xFFC62828) << u"AMM expirée"_s
                                 << u"Marketing authorisation expired"_s;
        // The empty glyph stands for "no mark expected" in badge(); the colour is then not
        // compared.
        QTest::newRow("inconnue") << sansDate << int(StatutAmm::inconnue) << QString() << QRgb(0)
                                  << QString() << QString();
    }

    void badge() {
        QFETCH(int, jours);
        QFETCH(int, statut);
        QFETCH(QString, glyphe);
        QFETCH(QRgb, couleur);
        QFETCH(QString, libelleFr);
        QFETCH(QString, libelleEn);
        const Medicament m = medicament(
            u"Ibuprofène 400"_s, jours == sansDate ? std::nullopt : std::optional<int>(jours));
        // The caller owns the returned badge, which has no parent here, hence the unique_ptr.
        std::unique_ptr<BadgeAmm> badge(medicament_page_body::iconeMedicament(m));
        QCOMPARE(int(badge->statut()), statut);
        const std::optional<BadgeAmm::Marque> marque = BadgeAmm::marque(badge->statut());
        QCOMPARE(marque.has_value(), !glyphe.isEmpty());
        // The status, the mark computed from it and the child widget must agree: with no mark
        // there is no widget at all.
        QCOMPARE(badge->marqueVue() != nullptr, !glyphe.isEmpty());
        if (marque) {
            QCOMPARE(marque->glyphe, glyphe);
            QCOMPARE(marque->couleur.rgba(), couleur);
            QCOMPARE(badge->marqueVue()->accessibleName(), libelleFr);
            // The language changes while the badge is alive, so its label has to follow without
            // being rebuilt; the retry gives the event loop time to deliver the change. English
            // stays on for the row check below.
            appliquerLangue(u"en"_s);
            QTRY_COMPARE(badge->marqueVue()->accessibleName(), libelleEn);
        }
        // The list's rows read the same status.
        Ecran e = ecran(liste({m}));
        const QModelIndex rang = e.liste->modele()->index(0);
        QCOMPARE(rang.data(ModeleMedicaments::RoleStatut).toInt(), statut);
        QCOMPARE(rang.data(Qt::AccessibleDescriptionRole).toString(),
                 marque ? libelleEn : QString());
    }

    void hauteurs() {
        // At normal text size the unfolded part adds 16 + 40 = 56 to the closed height.
        QCOMPARE(medicament_page_body::hauteurEntree(), 88.1);
        QCOMPARE(medicament_page_body::hauteurDepliee(), 144.1);
        // Larger text: 2 × 1.35 × 21 = 56.7 is above 40, so the unfolded part grows.
        QCOMPARE(medicament_page_body::hauteurDepliee(1.5),
                 medicament_page_body::hauteurEntree(1.5) + 16 + 56.7);
    }

    void surligne_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("recherche");
        QTest::addColumn<int>("debut"); // -1: no highlight
        QTest::addColumn<int>("longueur");
        QTest::newRow("debut") << u"Ibuprofène 400"_s << u"IBU"_s << 0 << 3;
        // Case and accents are ignored, but positions refer to the original text: three letters
        // precede "profène", which is seven long.
        QTest::newRow("accent") << u"Ibuprofène 400"_s << u"profene"_s << 3 << 7;
        QTest::newRow("vide") << u"Ibuprofène 400"_s << QString() << -1 << 0;
        QTest::newRow("absente") << u"Ibuprofène 400"_s << u"para"_s << -1 << 0;
        // Not trimmed: the leading space is part of what is looked for.
        QTest::newRow("non rogne") << u"Ibuprofène 400"_s << u" ibu"_s << -1 << 0;
        // Folding changes the length (a separate accent goes): no highlight.
        QTest::newRow("longueur changee") << u"Ibupro\u0301fen"_s << u"bu"_s << -1 << 0;
    }

    void surligne() {
        QFETCH(QString, texte);
        QFETCH(QString, recherche);
        QFETCH(int, debut);
        QFETCH(int, longueur);
        // The offsets index the original text, so they hold only if folding keeps its length. In
        // the last row ten code units fold to nine, and "bu" is refused even though it stands
        // before the accent.
        const auto occurrence = medicament_page_body::surligne(texte, recherche);
        QCOMPARE(occurrence.has_value(), debut >= 0);
        if (occurrence) {
            QCOMPARE(int(occurrence->debut), debut);
            QCOMPARE(int(occurrence->longueur), longueur);
        }
    }

    void depliage() {
        controleur();
        // Kept in a variable because the same shared object is handed to the list again further
        // down; ecran() moves only its own copy of the pointer.
        const ListeMedicaments medicaments =
            liste({medicament(u"Alpha"_s, 400), medicament(u"Beta"_s), medicament(u"Gamma"_s)});
        Ecran e = ecran(medicaments);
        SliverListeMedicaments* vue = e.liste;
        const QRect premiere = vue->visualRect(vue->modele()->index(0));
        // Whole pixels: 88.1 is rounded up to 89, and the unfolded 144.1 to 145.
        QCOMPARE(premiere.height(), 89);
        cliquer(vue, premiere.center());
        QCOMPARE(vue->ouvert(), 0);
        QCOMPARE(vue->visualRect(vue->modele()->index(0)).height(), 145);
        // Another row moves the unfolding there; the same row folds it.
        const QRect deuxieme = vue->visualRect(vue->modele()->index(1));
        // A point near the top of the row stays in its closed part, whether the row is 89 or 145
        // high; the centre would move as it unfolds.
        cliquer(vue, deuxieme.topLeft() + QPoint(100, 20));
        QCOMPARE(vue->ouvert(), 1);
        // Opening this row folded the first one and moved this one back up, so its rectangle is
        // asked for once more.
        cliquer(vue, vue->visualRect(vue->modele()->index(1)).topLeft() + QPoint(100, 20));
        QCOMPARE(vue->ouvert(), std::nullopt);

        // The same list object keeps the unfolded row, another one folds it.
        vue->basculer(2);
        // Only the third argument differs from what the list was built with, and that alone must
        // not fold the row.
        vue->definir(medicaments, false, u"al"_s);
        QCOMPARE(vue->ouvert(), 2);
        // Same contents in a new object: identity decides, not equality.
        vue->definir(liste(*medicaments), false, u"al"_s);
        QCOMPARE(vue->ouvert(), std::nullopt);

        // The details button pushes the medicine's details.
        vue->basculer(0);
        QApplication::processEvents();
        const QRect details = vue->zoneDetails(0);
        // An empty rectangle would send the click to a meaningless point, so it is ruled out
        // first.
        QVERIFY(!details.isEmpty());
        cliquer(vue, details.center());
        // The list page plus the pushed one.
        QCOMPARE(e.fenetre->navigateur->profondeur(), 2);
        auto* page = qobject_cast<DetailsMedicament*>(e.fenetre->navigateur->pageCourante());
        QVERIFY(page != nullptr);
        QCOMPARE(page->oneMed().nom(), u"Alpha"_s);
    }

    // The star follows the favourites store, also after a change made in another view.
    void etoileSuitLesFavoris() {
        MedController& med = controleur();
        FavorisBloc& bloc = med.theFavorisBloc();
        // The favourites are loaded asynchronously and the value is null until then, so the test
        // waits before building the list.
        QTRY_VERIFY_WITH_TIMEOUT(bloc.medicaments().valeur() != nullptr, attenteStockage);
        Ecran e = ecran(liste({medicament(u"Alpha"_s, 400), medicament(u"Beta"_s)}));
        SliverListeMedicaments* vue = e.liste;
        // Asks the model anew at each call, so the retrying checks below see the store's later
        // changes.
        const auto favori = [vue](int rang) {
            return vue->modele()->index(rang).data(ModeleMedicaments::RoleFavori).toBool();
        };
        QVERIFY(!favori(1));
        cliquer(vue, vue->zoneEtoile(1).center());
        QTRY_VERIFY_WITH_TIMEOUT(favori(1), attenteStockage);
        // The star is not a tap on the row.
        QCOMPARE(vue->ouvert(), std::nullopt);
        QVERIFY(!favori(0));

        // Removed from the details page: the row's star turns outlined.
        auto* page = new DetailsMedicament(medicament(u"Beta"_s));
        e.fenetre->navigateur->push(page);
        auto* etoile = page->findChild<details_medicament::EtoileFavori*>();
        QVERIFY(etoile != nullptr);
        // Already filled before any click on this page: it reads the favourite set from the list.
        QVERIFY(etoile->favori());
        QTest::mouseClick(etoile, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!etoile->favori(), attenteStockage);
        // The list is still alive under the pushed page and must update there.
        QTRY_VERIFY(!favori(1));
    }

    // The tips "liste" point at the scroll bar's thumb and at the first known mark.
    void conseilsDeLaListe() {
        controleur();
        QList<QString> montres;
        QList<EtapeVisite> etapes;
        // Replaces the display of tips by a recorder, so the test sees which tips are asked for
        // and with which steps.
        VisiteGuidee::definirAfficheurConseils(
            [&](QWidget*, const QString& id, const QList<EtapeVisite>& liste) {
                montres.append(id);
                etapes = liste;
            });
        QList<Medicament> medicaments;
        // Forty rows of 89 pixels make 3560, far more than the 300 of the window, so there is
        // something to scroll. Only row 1 has an authorisation, so the second tip must skip row 0,
        // which has no mark.
        for (int i = 0; i < 40; ++i)
            medicaments.append(medicament(u"M%1"_s.arg(i, 2, 10, QChar(u'0')),
                                          i == 1 ? std::optional<int>(400) : std::nullopt));
        Ecran e = ecran(liste(medicaments), true);
        // Comparing the whole list of identifiers also proves that the tips were shown just once
        // so far.
        QTRY_COMPARE_WITH_TIMEOUT(montres, QList<QString>{u"liste"_s}, attenteStockage);
        QCOMPARE(etapes.size(), 2);
        QCOMPARE(etapes.at(0).titre, u"Parcourir vite la liste"_s);
        QCOMPARE(etapes.at(1).icone, u"verified_outlined"_s);
        // The target is computed when asked for, and may be absent.
        const std::optional<QRect> badge = etapes.at(1).zone();
        QVERIFY(badge.has_value());
        const QRect icone = e.liste->zoneIcone(1);
        // The tip's zone is in window coordinates while zoneIcone() answers in viewport
        // coordinates, hence the mapping. Only the corner is compared, not the size.
        QCOMPARE(badge->topLeft(), e.liste->viewport()->mapTo(e.liste->window(), icone.topLeft()));
        // The recorder refers to local variables of this function, so it must not stay installed
        // after them.
        VisiteGuidee::definirAfficheurConseils({});
    }
};

// Creates the application and runs the slots. The class is declared in a .cpp, so its moc output
// has to be included after it for the Q_OBJECT definitions to exist.
QTEST_MAIN(TestListeMedicaments)
#include "test_liste_medicaments.moc"
