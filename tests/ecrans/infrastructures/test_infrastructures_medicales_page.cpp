// The facilities page: its bottom tabs in a compact window (built on first visit, the same
// tab going back to its first page, back requests), the exact type filter of a facility
// tab and its search, the region grid and the page of one region, a failed download, and
// the wide browser over the page's store in any wider window. When SORVANE_CAPTURES names
// a folder, pictures of each tab in each language.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/constantes.h"
#include "donnees/infrastructures/infrastructures_bloc.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/coque/dans_coque.h"
#include "ecrans/infrastructures/infrastructures_medicales_page.h"
#include "ecrans/infrastructures/infrastructures_one_region_page.h"
#include "ecrans/infrastructures/infrastructures_page_body.h"
#include "ecrans/lieux/grille_regions.h"
#include "ecrans/lieux/lieux_bureau.h"
#include "ecrans/lieux/liste_lieux.h"
#include "ecrans/lieux/pastille_nombre.h"
#include "ecrans/lieux/recherche_lieux.h"
#include "fenetre_test.h"
#include "socle_ui/demande_retour.h"
#include "socle_ui/route_modale.h"

#include <QAbstractButton>
#include <QDir>
#include <QListView>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace {

struct Fiche {
    const char* nom;
    const char* type;
    const char* region;
};

// Facilities of every type, one of another case, one of an unknown type, one with a
// region that is none of the ten.
constexpr Fiche fiches[] = {
    {"Hôpital Laquintinie", "Hospital", "Littoral"},
    {"Hôpital Central", "Hospital", "Centre"},
    {"Hôpital Général", "Hospital", "Centre"},
    {"hôpital régional", "hospital", "Nord"},
    {"Hôpital de district", "Hospital", "Centre "},
    {"Centre de santé Bonamoussadi", "Centre", "Littoral"},
    {"Dispensaire Évodoula", "Dispensaire", "Centre"},
    {"Clinique Soleil", "Clinique", "Centre"},
};

QByteArray document() {
    nlohmann::ordered_json liste = nlohmann::ordered_json::array();
    for (const Fiche& fiche : fiches)
        liste.push_back({{"Nom", fiche.nom},
                         {"Region", fiche.region},
                         {"Ville", "Ville"},
                         {"Type", fiche.type},
                         {"Emplacement", "Quartier"},
                         {"Contact", "699 00 00 00"},
                         {"Coordonnees", "4.05,9.7"},
                         {"Services", ""},
                         {"EMail", ""},
                         {"SiteWeb", ""},
                         {"Responsable", ""},
                         {"InfoComp", ""},
                         {"Heures", ""},
                         {"Logo", ""},
                         {"FichierImage", ""}});
    return QByteArray::fromStdString(liste.dump());
}

QStringList noms(const Lieux& lieux) {
    QStringList resultat;
    for (const LieuPartage& lieu : lieux)
        resultat.append(lieu->nom());
    return resultat;
}

QStringList noms(const ListeLieux* liste) {
    QStringList resultat;
    const QAbstractItemModel* modele = liste->vue()->model();
    for (int rang = 0; rang < modele->rowCount(); ++rang)
        if (const QString nom = modele->index(rang, 0).data().toString(); !nom.isEmpty())
            resultat.append(nom);
    return resultat;
}

} // namespace

class TestInfrastructuresMedicalesPage final : public QObject {
    Q_OBJECT

    BancEssai _banc;

    // A compact window showing a new facilities page, its list published.
    struct Compacte {
        explicit Compacte(QSize taille = QSize(400, 500)) : fenetre(new QWidget, taille) {
            page = new InfrastructuresMedicalesPage;
            fenetre.navigateur->push(page);
        }
        PageInfrastructures* onglet(int index) const {
            return qobject_cast<PageInfrastructures*>(page->navigateur(index)->page(0));
        }
        FenetreTest fenetre;
        InfrastructuresMedicalesPage* page;
    };

private Q_SLOTS:
    void initTestCase() {
        RouteModale::definirAnimationsActives(false);
        _banc.demarrerService();
    }
    void init() {
        _banc.reinitialiser();
        _banc.servir(u"infraPureJSON.php"_s, document());
        appliquerLangue(u"en"_s);
    }

    // Each facility tab lists exactly its type, case included; its search covers that
    // type only; the grid counts exact region names only, and opens a region in the tab.
    void ongletsParType() {
        Compacte f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.fenetre.fenetre));
        QVERIFY(f.page->bureau() == nullptr);
        QCOMPARE(f.page->item(1)->text(), u"Health centres"_s);
        PageInfrastructures* hopitaux = f.onglet(0);
        QCOMPARE(titresVisibles(hopitaux), QStringList{u"Hospitals"_s});
        QTRY_VERIFY_WITH_TIMEOUT(hopitaux->liste() != nullptr, attenteStockage);
        QCOMPARE(noms(hopitaux->liste()),
                 (QStringList{u"Hôpital Central"_s, u"Hôpital de district"_s, u"Hôpital Général"_s,
                              u"Hôpital Laquintinie"_s}));
        // The filter runs once per published list.
        const ListeInfrastructures liste = f.page->store().infrastructures().valeur();
        QVERIFY(hopitaux->_filtre(liste) == hopitaux->_filtre(liste));
        QCOMPARE(noms(attendre(hopitaux->_pourRecherche())), noms(hopitaux->liste()));

        // The grid: "Centre " (trailing space) is in no cell; an empty cell still opens.
        QTest::mouseClick(hopitaux->sousOnglets(), Qt::LeftButton, {},
                          hopitaux->sousOnglets()->tabRect(1).center());
        QVERIFY(hopitaux->findChild<QScrollArea*>(u"defilementRegions"_s)->isVisible());
        const QStringList& regions = constantes::listeDesRegion;
        QList<int> nombres;
        for (TuileRegion* tuile : hopitaux->tuiles())
            nombres.append(tuile->pastille()->nombre());
        QList<int> attendus(regions.size(), 0);
        attendus[regions.indexOf(u"Centre"_s)] = 2;
        attendus[regions.indexOf(u"Littoral"_s)] = 1;
        QCOMPARE(nombres, attendus);
        QCOMPARE(hopitaux->tuiles().at(regions.indexOf(u"Nord-Ouest"_s))->nomAffiche(),
                 u"North-West"_s);

        QTest::mouseClick(hopitaux->tuiles().at(regions.indexOf(u"Centre"_s)), Qt::LeftButton);
        auto* region =
            qobject_cast<InfrastructuresOneRegionPage*>(f.page->navigateur(0)->pageCourante());
        QVERIFY(region != nullptr);
        QVERIFY(f.page->barreDuBas()->isVisible());
        QCOMPARE(titresVisibles(region), QStringList{u"Facilities: Centre"_s});
        QCOMPARE(noms(region->liste()), (QStringList{u"Hôpital Central"_s, u"Hôpital Général"_s}));

        // The other types, built on their first visit.
        QVERIFY(f.page->navigateur(1) == nullptr);
        f.page->_onItemTapped(1);
        QTRY_VERIFY(f.onglet(1)->liste() != nullptr);
        QCOMPARE(noms(f.onglet(1)->liste()), QStringList{u"Centre de santé Bonamoussadi"_s});
        f.page->_onItemTapped(2);
        QTRY_VERIFY(f.onglet(2)->liste() != nullptr);
        QCOMPARE(noms(f.onglet(2)->liste()), QStringList{u"Dispensaire Évodoula"_s});
        QVERIFY(f.page->navigateur(3) == nullptr);
        f.page->_onItemTapped(3);
        QCOMPARE(f.page->navigateur(3)->page(0)->metaObject()->className(), "InfrastructureInfo");
        // Back on the hospitals: the region page and the sub-tab as they were left.
        f.page->_onItemTapped(0);
        QCOMPARE(f.page->navigateur(0)->pageCourante(), region);
        QCOMPARE(hopitaux->sousOnglets()->currentIndex(), 1);
    }

    // The current entry and back requests close the search or a region page first; then
    // back closes the page, never inside the shell.
    void retourEtEntreeCourante() {
        Compacte f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.fenetre.fenetre));
        Navigateur* navigateur = f.page->navigateur(0);
        QTest::mouseClick(f.onglet(0)->barre()->findChild<QToolButton*>(u"rechercher"_s),
                          Qt::LeftButton);
        QVERIFY(qobject_cast<RechercheLieux*>(navigateur->pageCourante()) != nullptr);
        QVERIFY(f.page->barreDuBas()->isVisible());
        QTest::mouseClick(f.page->item(0), Qt::LeftButton);
        QCOMPARE(navigateur->profondeur(), 1);
        QTest::mouseClick(f.page->item(0), Qt::LeftButton);
        QCOMPARE(navigateur->profondeur(), 1);

        f.onglet(0)->tuiles().at(0)->click();
        QCOMPARE(navigateur->profondeur(), 2);
        QVERIFY(f.page->demandeRetour());
        QCOMPARE(navigateur->profondeur(), 1);
        QCOMPARE(f.fenetre.navigateur->profondeur(), 2);
        QVERIFY(f.page->demandeRetour());
        QTRY_COMPARE(f.fenetre.navigateur->profondeur(), 1);

        auto* dansCoque = new InfrastructuresMedicalesPage;
        DansCoque coque(dansCoque);
        coque.resize(400, 500);
        coque.show();
        QVERIFY(QTest::qWaitForWindowExposed(&coque));
        dansCoque->navigateur(0)->push(new QWidget);
        QVERIFY(dansCoque->demandeRetour());
        QVERIFY(!dansCoque->demandeRetour());
    }

    // The desktop's back gestures reach the page: Alt+Left closes the page opened in the tab,
    // the mouse's back button then the facilities page. Inside the wide shell, once the tab
    // is on its first page, they do nothing.
    void gestesRetour() {
        RetourPlateforme retour;
        {
            Compacte f;
            QVERIFY(QTest::qWaitForWindowActive(&f.fenetre.fenetre));
            Navigateur* navigateur = f.page->navigateur(0);
            f.onglet(0)->tuiles().at(0)->click();
            QCOMPARE(navigateur->profondeur(), 2);
            QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Left, Qt::AltModifier);
            QCOMPARE(navigateur->profondeur(), 1);
            QCOMPARE(f.fenetre.navigateur->profondeur(), 2);
            QTest::mousePress(f.page->item(1), Qt::BackButton);
            QTRY_COMPARE(f.fenetre.navigateur->profondeur(), 1);
        }
        auto* section = new Navigateur;
        auto* page = new InfrastructuresMedicalesPage;
        section->push(page);
        FenetreTest coque(new DansCoque(section), QSize(400, 500));
        QVERIFY(QTest::qWaitForWindowActive(&coque.fenetre));
        page->navigateur(0)->push(new QWidget);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(page->navigateur(0)->profondeur(), 1);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Left, Qt::AltModifier);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
        QTest::mousePress(page->item(1), Qt::BackButton);
        QCOMPARE(section->profondeur(), 1);
        QVERIFY(page->isVisible());
    }

    // A failed download: empty lists, every cell at 0, a search that finds nothing.
    void telechargementEchoue() {
        _banc.servir(u"infraPureJSON.php"_s, "{pas du JSON");
        Compacte f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.fenetre.fenetre));
        PageInfrastructures* hopitaux = f.onglet(0);
        QTRY_VERIFY_WITH_TIMEOUT(hopitaux->liste() != nullptr, attenteStockage);
        QCOMPARE(noms(hopitaux->liste()), QStringList{});
        for (TuileRegion* tuile : hopitaux->tuiles())
            QCOMPARE(tuile->pastille()->nombre(), 0);
        QCOMPARE(attendre(hopitaux->_pourRecherche()).size(), 0);
    }

    // Any wider window: the wide browser over the page's store, no bottom bar; back to
    // compact, the same store and tab.
    void fenetreLarge() {
        Compacte f(QSize(1100, 700));
        QVERIFY(QTest::qWaitForWindowExposed(&f.fenetre.fenetre));
        QVERIFY(f.page->bureau() != nullptr);
        QVERIFY(!f.page->barreDuBas()->isVisible());
        InfrastructuresBloc* store = &f.page->store();
        f.fenetre.fenetre.resize(400, 500);
        QTRY_VERIFY(f.page->barreDuBas()->isVisible());
        QVERIFY(f.page->bureau() == nullptr);
        QCOMPARE(&f.page->store(), store);
        QCOMPARE(f.page->ongletCourant(), 0);
    }

    void captures() {
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES names no folder");
        QDir().mkpath(dossier);
        const QStringList nomsOnglets{u"hopitaux"_s, u"centres"_s, u"dispensaires"_s, u"infos"_s};
        for (const QString& langue : {u"fr"_s, u"en"_s, u"de"_s}) {
            appliquerLangue(langue);
            Compacte f(QSize(400, 700));
            QVERIFY(QTest::qWaitForWindowExposed(&f.fenetre.fenetre));
            for (int onglet = 0; onglet < 4; ++onglet) {
                f.page->_onItemTapped(onglet);
                if (onglet < 3)
                    QTRY_VERIFY_WITH_TIMEOUT(f.onglet(onglet)->liste() != nullptr, attenteStockage);
                QTest::qWait(300);
                QVERIFY(f.fenetre.fenetre.grab().save(dossier + u"/infrastructures_"_s +
                                                      nomsOnglets[onglet] + u'_' + langue +
                                                      u".png"_s));
            }
            // The region grid of the hospitals.
            f.page->_onItemTapped(0);
            f.onglet(0)->sousOnglets()->setCurrentIndex(1);
            QTest::qWait(100);
            QVERIFY(f.fenetre.fenetre.grab().save(dossier + u"/infrastructures_grille_"_s + langue +
                                                  u".png"_s));
        }
    }
};

QTEST_MAIN(TestInfrastructuresMedicalesPage)
#include "test_infrastructures_medicales_page.moc"
