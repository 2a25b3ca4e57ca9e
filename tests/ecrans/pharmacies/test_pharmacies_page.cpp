// The pharmacies page: its four bottom tabs in a compact window (built on first visit, the
// same tab going back to its first page, back requests), a first start offline, the
// on-duty list and the region counts from stored data, and the wide browser of any wider
// window. When SORVANE_CAPTURES names a folder, pictures of each tab in each language.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/constantes.h"
#include "donnees/medicaments/med_controller.h"
#include "donnees/pharmacies/garde.h"
#include "donnees/pharmacies/pharma_db_helper.h"
#include "donnees/pharmacies/pharma_gardes_bloc.h"
#include "donnees/pharmacies/pharma_gardes_db_helper.h"
#include "donnees/pharmacies/pharmacies_bloc.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/coque/dans_coque.h"
#include "ecrans/lieux/grille_regions.h"
#include "ecrans/lieux/lieux_bureau.h"
#include "ecrans/lieux/liste_lieux.h"
#include "ecrans/lieux/pastille_nombre.h"
#include "ecrans/pharmacies/pharmacies_one_region_page.h"
#include "ecrans/pharmacies/pharmacies_onglets.h"
#include "ecrans/pharmacies/pharmacies_page.h"
#include "fenetre_test.h"
#include "noyau/horloge.h"
#include "noyau/localisateur.h"
#include "socle_ui/route_modale.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QToolButton>
#include <chrono>

using namespace Qt::StringLiterals;

namespace {

Pharmacie pharmacie(const QString& nom, const QString& ville, const QString& region) {
    return Pharmacie({.nom = nom, .region = region, .ville = ville});
}

// A directory of five pharmacies (one with a region written in another case) and a rota
// for 14 December 2026 naming two of them.
void stockerDonnees() {
    socle::Horloge::definir(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    attendre(PharmaDBHelper::instance().replaceAllPharmacies(
        {pharmacie(u"Pharmacie Bonanjo"_s, u"Douala"_s, u"Littoral"_s).toMap(),
         pharmacie(u"Pharmacie Centrale"_s, u"Douala"_s, u"Littoral"_s).toMap(),
         pharmacie(u"Pharmacie du Lac"_s, u"Maroua"_s, u"Extrême-Nord"_s).toMap(),
         pharmacie(u"Pharmacie Mvog-Mbi"_s, u"Yaoundé"_s, u"Centre"_s).toMap(),
         pharmacie(u"Pharmacie Nkongsamba"_s, u"Nkongsamba"_s, u"littoral"_s).toMap()}));
    attendre(PharmaGardesDBHelper::instance().replaceAllGardes(
        {Garde({.theDate = u"14.12.2026"_s,
                .groupe = u"G"_s,
                .pharmacies = u"pharmacie du lac#PHARMACIE CENTRALE"_s})
             .toMap()}));
}

// The texts of the place list's rows, titles and names, in order.
QStringList lignes(const ListeLieux* liste) {
    QStringList resultat;
    const QAbstractItemModel* modele = liste->vue()->model();
    for (int rang = 0; rang < modele->rowCount(); ++rang) {
        const QString texte = modele->index(rang, 0).data().toString();
        if (!texte.isEmpty())
            resultat.append(texte);
    }
    return resultat;
}

// The first child shown under racine (racine itself may be hidden).
template <typename T> T* visible(const QWidget* racine, const QString& nom = {}) {
    for (T* enfant : racine->findChildren<T*>(nom))
        if (enfant->isVisibleTo(racine))
            return enfant;
    return nullptr;
}

} // namespace

class TestPharmaciesPage final : public QObject {
    Q_OBJECT

    BancEssai _banc;

    static void demarrerControleur() {
        MedController::Reglages reglages;
        reglages.delaiPrechargement = std::chrono::hours(1);
        QVERIFY(Localisateur::enregistrer(std::make_unique<MedController>(reglages)));
    }

private Q_SLOTS:
    void initTestCase() {
        RouteModale::definirAnimationsActives(false);
        _banc.activerCle();
    }
    void init() {
        _banc.reinitialiser();
        appliquerLangue(u"en"_s);
    }
    void cleanup() {
        Localisateur::reinitialiser();
        socle::Horloge::reinitialiser();
    }

    // Offline with nothing stored: no one on duty, the directory still loading, grey zero
    // badges; the tabs are built on their first visit, the current tab's entry goes back
    // to its first page, and back requests close the tab's page first, then the section.
    void premierDemarrageHorsLigne() {
        demarrerControleur();
        FenetreTest fenetre(new QWidget, QSize(400, 500));
        auto* page = new PharmaciesPage;
        fenetre.navigateur->push(page);
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre.fenetre));
        QVERIFY(page->barreDuBas()->isVisible());
        QVERIFY(page->bureau() == nullptr);
        QCOMPARE(page->item(0)->text(), u"On duty"_s);
        QCOMPARE(page->item(3)->text(), u"Information"_s);
        QVERIFY(page->item(4) == nullptr);
        QCOMPARE(page->boutonAccueil()->toolTip(), u"Home"_s);
        QVERIFY(page->navigateur(0) != nullptr);
        for (int onglet : {1, 2, 3})
            QVERIFY(page->navigateur(onglet) == nullptr);

        QTRY_VERIFY_WITH_TIMEOUT(visible<QLabel>(page, u"vide"_s) != nullptr, attenteStockage);
        QCOMPARE(visible<QLabel>(page, u"vide"_s)->text(),
                 u"No on-duty information available at the moment."_s);
        // The title bar's menu button opens the drawer over the whole page, bar included.
        auto* gardes = qobject_cast<OngletGardes*>(page->navigateur(0)->page(0));
        QTest::mouseClick(gardes->barre()->boutonTete(), Qt::LeftButton);
        QCOMPARE(fenetre.navigateur->profondeur(), 3);
        QVERIFY(fenetre.navigateur->pop());

        QTest::mouseClick(page->item(1), Qt::LeftButton);
        QCOMPARE(page->ongletCourant(), 1);
        QVERIFY(page->navigateur(1) != nullptr);
        QVERIFY(page->navigateur(2) == nullptr);
        QVERIFY(visible<QWidget>(page->navigateur(1), u"chargement"_s) != nullptr);

        QTest::mouseClick(page->item(2), Qt::LeftButton);
        auto* regions = qobject_cast<OngletRegionsPharmacies*>(page->navigateur(2)->page(0));
        QVERIFY(regions != nullptr);
        QCOMPARE(regions->tuiles().size(), 10);
        for (TuileRegion* tuile : regions->tuiles()) {
            QVERIFY(tuile->pastille() != nullptr);
            QCOMPARE(tuile->pastille()->nombre(), 0);
            QVERIFY(tuile->pastille()->couleurAffichee() != QColor::fromRgba(0xFF006400));
        }
        // The directory, downloaded and found empty, still shows as loading.
        QVERIFY(visible<QWidget>(page->navigateur(1), u"chargement"_s) != nullptr);

        // A region opens in the tab, under the bar; its entry closes it, then does nothing.
        QTest::mouseClick(regions->tuiles().at(constantes::listeDesRegion.indexOf(u"Littoral"_s)),
                          Qt::LeftButton);
        QCOMPARE(page->navigateur(2)->profondeur(), 2);
        QCOMPARE(titresVisibles(page->navigateur(2)), QStringList{u"Pharmacies: Littoral"_s});
        QVERIFY(page->barreDuBas()->isVisible());
        QTest::mouseClick(page->item(2), Qt::LeftButton);
        QCOMPARE(page->navigateur(2)->profondeur(), 1);
        QTest::mouseClick(page->item(2), Qt::LeftButton);
        QCOMPARE(page->navigateur(2)->profondeur(), 1);
        QCOMPARE(page->ongletCourant(), 2);

        // Back: the region page first, then the pharmacies page.
        QTest::mouseClick(regions->tuiles().at(0), Qt::LeftButton);
        QVERIFY(page->demandeRetour());
        QCOMPARE(page->navigateur(2)->profondeur(), 1);
        QCOMPARE(fenetre.navigateur->profondeur(), 2);
        QVERIFY(page->demandeRetour());
        QTRY_COMPARE(fenetre.navigateur->profondeur(), 1);
    }

    // From stored data: the on-duty pharmacies by town, the whole directory, the region
    // counts of exact region names only, and the pharmacies of one region.
    void donneesStockees() {
        stockerDonnees();
        demarrerControleur();
        FenetreTest fenetre(new QWidget, QSize(400, 500));
        auto* page = new PharmaciesPage;
        fenetre.navigateur->push(page);
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre.fenetre));

        QTRY_VERIFY_WITH_TIMEOUT(visible<ListeLieux>(page) != nullptr, attenteStockage);
        QCOMPARE(lignes(visible<ListeLieux>(page)),
                 (QStringList{u"Douala (1)"_s, u"Pharmacie Centrale"_s, u"Maroua (1)"_s,
                              u"Pharmacie du Lac"_s}));

        page->_onItemTapped(1);
        QTRY_VERIFY(visible<ListeLieux>(page->navigateur(1)) != nullptr);
        QCOMPARE(lignes(visible<ListeLieux>(page->navigateur(1))).size(), 5);

        page->_onItemTapped(2);
        auto* regions = qobject_cast<OngletRegionsPharmacies*>(page->navigateur(2)->page(0));
        QList<int> nombres;
        for (TuileRegion* tuile : regions->tuiles())
            nombres.append(tuile->pastille()->nombre());
        const QStringList& noms = constantes::listeDesRegion;
        QList<int> attendus(noms.size(), 0);
        attendus[noms.indexOf(u"Littoral"_s)] = 2;
        attendus[noms.indexOf(u"Centre"_s)] = 1;
        attendus[noms.indexOf(u"Extrême-Nord"_s)] = 1;
        QCOMPARE(nombres, attendus);

        QTest::mouseClick(regions->tuiles().at(noms.indexOf(u"Littoral"_s)), Qt::LeftButton);
        auto* region = page->navigateur(2)->pageCourante();
        QTRY_VERIFY(visible<ListeLieux>(region) != nullptr);
        QCOMPARE(lignes(visible<ListeLieux>(region)),
                 (QStringList{u"Pharmacie Bonanjo"_s, u"Pharmacie Centrale"_s}));
    }

    // Any wider window: the wide browser alone; inside the shell, back does nothing.
    void fenetreLarge() {
        demarrerControleur();
        FenetreTest fenetre(new QWidget, QSize(1100, 700));
        auto* page = new PharmaciesPage;
        fenetre.navigateur->push(page);
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre.fenetre));
        QVERIFY(page->bureau() != nullptr);
        QVERIFY(!page->barreDuBas()->isVisible());
        QVERIFY(!page->boutonAccueil()->isVisible());

        auto* dansCoque = new PharmaciesPage;
        DansCoque coque(dansCoque);
        coque.resize(1100, 700);
        coque.show();
        QVERIFY(QTest::qWaitForWindowExposed(&coque));
        QVERIFY(dansCoque->bureau() != nullptr);
        QVERIFY(!dansCoque->demandeRetour());

        // The stores the browsers started have settled before the next test removes their
        // files.
        MedController& controleur = Localisateur::trouver<MedController>();
        QTRY_VERIFY_WITH_TIMEOUT(controleur.startPharmaBloc().pharmacies().valeur() != nullptr &&
                                     controleur.startGardesBloc().gardes().valeur() != nullptr,
                                 attenteStockage);
    }

    void captures() {
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES names no folder");
        QDir().mkpath(dossier);
        stockerDonnees();
        demarrerControleur();
        const QStringList nomsOnglets{u"garde"_s, u"toutes"_s, u"regions"_s, u"infos"_s};
        for (const QString& langue : {u"fr"_s, u"en"_s, u"de"_s}) {
            appliquerLangue(langue);
            FenetreTest fenetre(new QWidget, QSize(400, 700));
            auto* page = new PharmaciesPage;
            fenetre.navigateur->push(page);
            QVERIFY(QTest::qWaitForWindowExposed(&fenetre.fenetre));
            for (int onglet = 0; onglet < 4; ++onglet) {
                page->_onItemTapped(onglet);
                QTest::qWait(300);
                QVERIFY(fenetre.fenetre.grab().save(
                    dossier + u"/pharmacies_"_s + nomsOnglets[onglet] + u'_' + langue + u".png"_s));
            }
        }
    }
};

QTEST_MAIN(TestPharmaciesPage)
#include "test_pharmacies_page.moc"
