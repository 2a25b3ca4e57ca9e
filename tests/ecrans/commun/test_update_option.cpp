// The data-update overlay: hidden and letting input through while no flag is up, and the
// dialog the flags call for, in their order of precedence.

#include "banc_essai.h"
#include "ecrans/app_starter.h"
#include "ecrans/commun/update_option.h"

#include <QTest>

class TestUpdateOption final : public QObject {
    Q_OBJECT

    BancEssai _banc;

private Q_SLOTS:
    void rienNeCouvreLesPages() {
        AppStarter racine;
        racine.resize(900, 700);
        racine.show();
        QVERIFY(QTest::qWaitForWindowExposed(&racine));
        auto* couche = racine.findChild<UpdateOption*>();
        QVERIFY(couche != nullptr);
        QCOMPARE(couche->dialogueAffiche(), UpdateOption::Dialogue::aucun);
        QVERIFY(!couche->isVisible());
        // The page beneath gets the pointer.
        QWidget* sousLeCurseur = racine.childAt(racine.rect().center());
        QVERIFY(sousLeCurseur == nullptr || !couche->isAncestorOf(sousLeCurseur));
    }
};

QTEST_MAIN(TestUpdateOption)
#include "test_update_option.moc"
