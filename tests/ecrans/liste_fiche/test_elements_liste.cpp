// The head, tabs, filter chips and place filter of the wide list pane: the head's buttons
// inside and outside the shell, the clear button, tabs answering every tap and scrolling
// by their chevrons when too wide, a chip's text, tint and menu (a long one scrolling
// inside the screen), and the filter's folding and caching by list object.

#include "donnees/pharmacies/pharmacie.h"
#include "ecrans/coque/dans_coque.h"
#include "ecrans/lieux/filtre_lieux.h"
#include "ecrans/liste_fiche/barre_filtres.h"
#include "ecrans/liste_fiche/choix_bureau.h"
#include "ecrans/liste_fiche/en_tete_liste.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "ecrans/liste_fiche/onglets_bureau.h"
#include "fenetre_test.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace {

Pharmacie pharmacie(const QString& nom, const QString& ville, const QString& emplacement = {}) {
    return Pharmacie(
        {.nom = nom, .region = u"Littoral"_qs, .ville = ville, .emplacement = emplacement});
}

// A page that owns a drawer, as the section pages do.
class PageAvecTiroir final : public QWidget {
public:
    int demandes = 0;

protected:
    bool event(QEvent* evenement) override {
        if (evenement->type() == DemandeTiroir::type()) {
            ++demandes;
            evenement->accept();
            return true;
        }
        return QWidget::event(evenement);
    }
};

} // namespace

class TestElementsListe final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { appliquerLangue(u"en"_qs); }

    void enTeteHorsCoque() {
        PageAvecTiroir page;
        auto* disposition = new QVBoxLayout(&page);
        int accueils = 0;
        auto* tete = new EnTeteListe(u"Search"_qs, {}, [&accueils] { ++accueils; });
        disposition->addWidget(tete);
        page.show();
        QVERIFY(tete->boutonMenu()->isVisible());
        QVERIFY(tete->boutonAccueil()->isVisible());
        QCOMPARE(tete->boutonAccueil()->toolTip(), u"Home"_qs);
        QTest::mouseClick(tete->boutonMenu(), Qt::LeftButton);
        QCOMPARE(page.demandes, 1);
        QTest::mouseClick(tete->boutonAccueil(), Qt::LeftButton);
        QCOMPARE(accueils, 1);
        appliquerLangue(u"de"_qs);
        QTRY_COMPARE(tete->boutonAccueil()->toolTip(), u"Startseite"_qs);
        appliquerLangue(u"en"_qs);
    }

    void enTeteDansCoque() {
        auto* tete = new EnTeteListe(u"Search"_qs, {new QToolButton}, [] {});
        DansCoque coque(tete);
        coque.show();
        QVERIFY(!tete->boutonMenu()->isVisible());
        QVERIFY(!tete->boutonAccueil()->isVisible());
        // The field comes first, then the caller's action.
        QVERIFY(tete->champ()->x() < 10);
    }

    void effacerVideEtGardeLeFocus() {
        EnTeteListe tete(u"Search"_qs, {});
        tete.show();
        QVERIFY(!tete.actionEffacer()->isVisible());
        tete.champ()->setText(u"para"_qs);
        QVERIFY(tete.actionEffacer()->isVisible());
        QApplication::setActiveWindow(&tete);
        tete.actionEffacer()->trigger();
        QCOMPARE(tete.champ()->text(), QString());
        QVERIFY(!tete.actionEffacer()->isVisible());
        QVERIFY(tete.champ()->hasFocus());
    }

    void ongletsRepondentAChaqueTap() {
        QList<int> choisis;
        OngletsBureau onglets({u"Name"_qs, u"INN"_qs, u"Class"_qs}, 1,
                              [&choisis](int i) { choisis.append(i); });
        onglets.resize(400, 60);
        onglets.show();
        QTest::mouseClick(onglets.onglets()[2], Qt::LeftButton);
        QTest::mouseClick(onglets.onglets()[1], Qt::LeftButton); // the selected one too
        QCOMPARE(choisis, (QList<int>{2, 1}));
    }

    // Tabs wider than their row: no platform bar under them; the right chevron scrolls
    // until the last tab shows whole and answers a tap, the wheel scrolls back to the
    // first, a tab given the keyboard focus scrolls into view. Wide enough, no chevron.
    void ongletsTropLarges() {
        QList<int> choisis;
        OngletsBureau onglets({u"Krankenhäuser"_qs, u"Gesundheitszentren"_qs, u"Ambulanzen"_qs}, 0,
                              [&choisis](int i) { choisis.append(i); });
        onglets.resize(340, onglets.sizeHint().height());
        onglets.show();
        QVERIFY(QTest::qWaitForWindowExposed(&onglets));
        QApplication::setActiveWindow(&onglets);
        QCOMPARE(onglets.sizeHint().height(), 41); // the tabs and their line, nothing under
        QVERIFY(!onglets.defilement()->horizontalScrollBar()->isVisible());
        QTRY_VERIFY(onglets.flecheDroite()->isVisible());
        QVERIFY(!onglets.flecheGauche()->isVisible());
        // Whole inside the row and clear of the chevrons shown.
        const auto entier = [&onglets](int i) {
            const QWidget* onglet = onglets.onglets()[i];
            const QRect zone(onglet->mapTo(&onglets, QPoint()), onglet->size());
            for (const QAbstractButton* fleche : {onglets.flecheGauche(), onglets.flecheDroite()})
                if (fleche->isVisible() && zone.intersects(fleche->geometry()))
                    return false;
            return onglets.rect().contains(zone);
        };
        QVERIFY(entier(0));
        QVERIFY(!entier(2));

        for (int i = 0; i < 5 && !entier(2); ++i)
            QTest::mouseClick(onglets.flecheDroite(), Qt::LeftButton);
        QVERIFY(entier(2));
        QVERIFY(!onglets.flecheDroite()->isVisible());
        QVERIFY(onglets.flecheGauche()->isVisible());
        QTest::mouseClick(onglets.onglets()[2], Qt::LeftButton);
        QCOMPARE(choisis, QList<int>{2});

        QWidget* page = onglets.defilement()->viewport();
        for (int i = 0; i < 10 && !entier(0); ++i) {
            const QPointF centre = page->rect().center();
            QWheelEvent roue(centre, page->mapToGlobal(centre), QPoint(), QPoint(0, 120),
                             Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(page, &roue);
        }
        QVERIFY(entier(0));
        QVERIFY(!onglets.flecheGauche()->isVisible());

        onglets.onglets()[2]->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(entier(2));

        onglets.resize(700, onglets.height());
        QTRY_VERIFY(!onglets.flecheDroite()->isVisible());
        QVERIFY(!onglets.flecheGauche()->isVisible());
    }

    void puceLibelleEtTeinte_data() {
        QTest::addColumn<QVariant>("valeur"); // invalid: none
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<bool>("teinte");
        QTest::newRow("aucune") << QVariant() << u"All"_qs << false;
        QTest::newRow("choisie") << QVariant(u"b"_qs) << u"Bee"_qs << true;
        QTest::newRow("doublon: la derniere") << QVariant(u"a"_qs) << u"Ay again"_qs << true;
        QTest::newRow("inconnue") << QVariant(u"z"_qs) << u"All"_qs << true;
    }
    void puceLibelleEtTeinte() {
        QFETCH(QVariant, valeur);
        const ChoixBureau puce(
            valeur.isValid() ? ChoixBureau::Valeur(valeur) : std::nullopt, u"All"_qs,
            {{u"a"_qs, u"Ay"_qs}, {u"b"_qs, u"Bee"_qs}, {u"a"_qs, u"Ay again"_qs}}, {});
        QTEST(puce.libelle(), "libelle");
        QTEST(puce.teinte(), "teinte");
    }

    void puceMenu() {
        std::optional<std::optional<QString>> recu;
        std::unique_ptr<ChoixBureau> puce(
            choixBureau<QString>(u"b"_qs, u"All"_qs, {{u"a"_qs, u"Ay"_qs}, {u"b"_qs, u"Bee"_qs}},
                                 [&recu](std::optional<QString> v) { recu = v; }));
        puce->show();

        QTest::mouseClick(puce.get(), Qt::LeftButton);
        MenuChoix* menu = puce->menu();
        QVERIFY(menu != nullptr);
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->entrees(), (QStringList{u"All"_qs, u"Ay"_qs, u"Bee"_qs}));
        QCOMPARE(menu->grasse(), 2);
        QVERIFY(menu->width() >= 200);
        QCOMPARE(menu->zoneEntree(1).height(), 48);
        // The divider between "All" and the values.
        QVERIFY(menu->zoneEntree(1).top() > menu->zoneEntree(0).bottom() + 1);

        QTest::mouseClick(menu->vue()->viewport(), Qt::LeftButton, {},
                          menu->zoneEntree(1).center());
        QTRY_VERIFY(recu.has_value());
        QCOMPARE(*recu, std::optional<QString>(u"a"_qs));

        recu.reset();
        puce->ouvrirMenu();
        QTest::keyClick(puce->menu()->vue(), Qt::Key_Home);
        QTest::keyClick(puce->menu()->vue(), Qt::Key_Return);
        QTRY_VERIFY(recu.has_value());
        QCOMPARE(*recu, std::nullopt);

        // Dismissing calls nothing.
        recu.reset();
        puce->ouvrirMenu();
        QPointer<MenuChoix> ouvert = puce->menu();
        QTest::keyClick(ouvert->vue(), Qt::Key_Escape);
        QTRY_VERIFY(ouvert.isNull());
        QVERIFY(!recu.has_value());
    }

    // A menu of 23 values stays 420 pixels tall at most and inside the screen (above its
    // chip near the screen's bottom), scrolls, and reaches its last entry by pointer (the
    // wheel, then a click) and by keyboard. The entry under the pointer is the highlighted
    // one, and the keyboard moves on from it.
    void puceMenuLong_data() {
        QTest::addColumn<bool>("enBas");
        QTest::newRow("chip at the top") << false;
        QTest::newRow("chip at the bottom") << true;
    }
    void puceMenuLong() {
        QFETCH(bool, enBas);
        std::optional<int> recu;
        ChoixBureau::Choix choix;
        for (int i = 1; i <= 23; ++i)
            choix.append({i, u"Catégorie %1"_qs.arg(i)});
        QWidget fenetre;
        const QRect ecran = fenetre.screen()->availableGeometry();
        fenetre.setGeometry(ecran.left(), ecran.top(), 400, ecran.height());
        ChoixBureau puce(
            std::nullopt, u"Toutes"_qs, choix,
            [&recu](ChoixBureau::Valeur v) { recu = v ? v->toInt() : 0; }, &fenetre);
        puce.move(20, enBas ? ecran.height() - 60 : 20);
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));

        QTest::mouseClick(&puce, Qt::LeftButton);
        MenuChoix* menu = puce.menu();
        QVERIFY(menu != nullptr && menu->isVisible());
        QVERIFY(menu->height() <= 420);
        QVERIFY2(ecran.contains(menu->geometry()), qPrintable(u"%1,%2 %3x%4"_qs.arg(menu->x())
                                                                  .arg(menu->y())
                                                                  .arg(menu->width())
                                                                  .arg(menu->height())));
        QVERIFY(!menu->geometry().intersects(QRect(puce.mapToGlobal(QPoint()), puce.size())));
        QWidget* page = menu->vue()->viewport();
        QVERIFY(menu->vue()->verticalScrollBar()->isVisible());
        QVERIFY(!page->rect().contains(menu->zoneEntree(23)));

        for (int i = 0; i < 40 && !page->rect().contains(menu->zoneEntree(23)); ++i) {
            const QPointF centre = page->rect().center();
            QWheelEvent roue(centre, page->mapToGlobal(centre), QPoint(), QPoint(0, -120),
                             Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(page, &roue);
        }
        const QRect derniere = menu->zoneEntree(23);
        QVERIFY(page->rect().contains(derniere));
        QTest::mouseMove(page, derniere.center());
        QTRY_COMPARE(menu->surlignee(), 23);
        QCOMPARE(page->grab().toImage().pixelColor(derniere.left() + 4, derniere.center().y()),
                 elements_bureau::teinteSelection);
        QTest::keyClick(menu->vue(), Qt::Key_Up);
        QCOMPARE(menu->surlignee(), 22);
        QTest::mouseClick(page, Qt::LeftButton, {}, derniere.center());
        QTRY_COMPARE(recu, std::optional<int>(23));

        recu.reset();
        puce.ouvrirMenu();
        menu = puce.menu();
        QTest::keyClick(menu->vue(), Qt::Key_End);
        QCOMPARE(menu->surlignee(), 23);
        QVERIFY(menu->vue()->viewport()->rect().contains(menu->zoneEntree(23)));
        QTest::keyClick(menu->vue(), Qt::Key_Enter);
        QTRY_COMPARE(recu, std::optional<int>(23));
    }

    void barreFiltres() {
        BarreFiltres barre({new QLabel(u"chip"_qs)}, u"12 results"_qs);
        QCOMPARE(barre.compte()->text(), u"12 results"_qs);
    }

    void filtreLieux() {
        const QList<Pharmacie> lieux{
            pharmacie(u"Pharmacie de l'Évêché"_qs, u"Douala"_qs),
            pharmacie(u"Pharmacie du Lac"_qs, u"Yaoundé"_qs),
            pharmacie(u"Grande Pharmacie"_qs, u"Buea"_qs, u"Près du lac"_qs)};
        FiltreLieux<Pharmacie> filtre;
        // Capitals, accents and blanks: name, town and location match folded.
        QCOMPARE(filtre.filtrer(lieux, u"  ÉVÊCHÉ "_qs).size(), 1);
        QCOMPARE(filtre.filtrer(lieux, u"yaounde"_qs), (QList<Pharmacie>{lieux[1]}));
        QCOMPARE(filtre.filtrer(lieux, u"LAC"_qs), (QList<Pharmacie>{lieux[1], lieux[2]}));
        // Blanks only: the given list object itself.
        const QList<Pharmacie> tous = filtre.filtrer(lieux, u"   "_qs);
        QCOMPARE(tous.constData(), lieux.constData());

        // The same query on a new list object is filtered again.
        QList<Pharmacie> autres = lieux;
        autres.append(pharmacie(u"Pharmacie Lac Bleu"_qs, u"Kribi"_qs));
        QCOMPARE(filtre.filtrer(autres, u"LAC"_qs).size(), 3);
        // The same object and query answers the cached result.
        const QList<Pharmacie> premier = filtre.filtrer(autres, u"lac"_qs);
        QCOMPARE(filtre.filtrer(autres, u" Lac"_qs).constData(), premier.constData());
    }
};

QTEST_MAIN(TestElementsListe)
#include "test_elements_liste.moc"
