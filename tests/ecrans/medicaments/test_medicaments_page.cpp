// The medicines page: the bottom tabs of a compact window (built when first shown, the
// same tab going back to its first page, the blank item doing nothing, back requests), the
// wide browser in any wider window, and the switch between them on a resize.

#include "banc_essai.h"
#include "ecrans/coque/dans_coque.h"
#include "ecrans/medicaments/medicaments_bureau.h"
#include "ecrans/medicaments/medicaments_page.h"
#include "fenetre_test.h"
#include "socle_ui/route_modale.h"

#include <QAbstractButton>
#include <QTest>
#include <QToolButton>

class TestMedicamentsPage final : public QObject {
    Q_OBJECT

    BancEssai _banc;

private Q_SLOTS:
    void initTestCase() {
        RouteModale::definirAnimationsActives(false);
        appliquerLangue(u"en"_qs);
    }

    void ongletsCompacts() {
        FenetreTest fenetre(new QWidget, QSize(400, 500));
        auto* page = new MedicamentsPage;
        fenetre.navigateur->push(page);
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre.fenetre));
        QVERIFY(page->barreDuBas()->isVisible());
        QVERIFY(page->bureau() == nullptr);
        QCOMPARE(page->item(1)->text(), u"INN"_qs);
        QCOMPARE(page->boutonAccueil()->toolTip(), u"Home"_qs);
        // Only the first tab is built at first.
        QVERIFY(page->navigateur(0) != nullptr);
        QVERIFY(page->navigateur(1) == nullptr);

        QTest::mouseClick(page->item(1), Qt::LeftButton);
        QCOMPARE(page->ongletCourant(), 1);
        QVERIFY(page->navigateur(1) != nullptr);
        // A page opened in the tab; the same tab again goes back to its first page.
        page->navigateur(1)->push(new QWidget);
        QCOMPARE(page->navigateur(1)->profondeur(), 2);
        page->_onItemTapped(1);
        QCOMPARE(page->navigateur(1)->profondeur(), 1);
        // The blank item changes nothing.
        page->_onItemTapped(3);
        QCOMPARE(page->ongletCourant(), 1);

        // A back request closes a page of the tab first, then the medicines page.
        page->navigateur(1)->push(new QWidget);
        QVERIFY(page->demandeRetour());
        QCOMPARE(page->navigateur(1)->profondeur(), 1);
        QCOMPARE(fenetre.navigateur->profondeur(), 2);
        QVERIFY(page->demandeRetour());
        QTRY_COMPARE(fenetre.navigateur->profondeur(), 1);
    }

    void largeurDeFenetre() {
        FenetreTest fenetre(new QWidget, QSize(1000, 700));
        auto* page = new MedicamentsPage;
        fenetre.navigateur->push(page);
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre.fenetre));
        QVERIFY(page->bureau() != nullptr);
        QVERIFY(!page->barreDuBas()->isVisible());
        // Compact again: the tabs, where they were.
        fenetre.fenetre.resize(400, 500);
        QTRY_VERIFY(page->barreDuBas()->isVisible());
        QCOMPARE(page->ongletCourant(), 0);
    }

    void dansLaCoque() {
        auto* page = new MedicamentsPage;
        DansCoque coque(page);
        coque.resize(1000, 700);
        coque.show();
        QVERIFY(QTest::qWaitForWindowExposed(&coque));
        QVERIFY(page->bureau() != nullptr);
        // Inside the shell a back request does nothing.
        QVERIFY(!page->demandeRetour());
    }
};

QTEST_MAIN(TestMedicamentsPage)
#include "test_medicaments_page.moc"
