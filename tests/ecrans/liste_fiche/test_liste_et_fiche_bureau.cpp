// The list/detail frame: the list-pane width and its clamps, dragging the split and
// remembering its width per list, the double click back to the default; the search
// shortcut; the list message.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/preferences_affichage.h"
#include "ecrans/coque/raccourci_recherche.h"
#include "ecrans/liste_fiche/liste_et_fiche_bureau.h"
#include "ecrans/liste_fiche/message_liste.h"
#include "noyau/preferences.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QString cleMedicaments = u"com.brenlot.largeurListe.medicaments"_qs;

// A frame of the given size, shown, over two plain panes.
struct Cadre {
    QWidget* liste = new QWidget;
    QWidget* fiche = new QWidget;
    ListeEtFicheBureau cadre;

    explicit Cadre(int largeur, const QString& id = u"medicaments"_qs) : cadre(liste, fiche, id) {
        cadre.resize(largeur, 700);
        cadre.show();
    }

    // The handle's event at a global x (the handle's own y is irrelevant).
    void souris(QEvent::Type type, double x) {
        QWidget* poignee = cadre.poignee();
        const QPointF global(x, 100);
        QMouseEvent evenement(type, poignee->mapFromGlobal(global), global, Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(poignee, &evenement);
    }

    void glisser(double de, const QList<double>& vers) {
        souris(QEvent::MouseButtonPress, de);
        for (double x : vers)
            souris(QEvent::MouseMove, x);
        souris(QEvent::MouseButtonRelease, vers.isEmpty() ? de : vers.last());
    }
};

} // namespace

class TestListeEtFicheBureau final : public QObject {
    Q_OBJECT

    BancEssai _banc;

    // A new run: the store read again from its file, the display preferences reloaded.
    void redemarrer() {
        Preferences::instance().ouvrir(_banc.cheminPreferences());
        PreferencesAffichage::reinitialiser();
        attendre(PreferencesAffichage::charger());
    }

private Q_SLOTS:
    void init() {
        QFile::remove(_banc.cheminPreferences());
        redemarrer();
    }

    void largeurParDefautBornee_data() {
        QTest::addColumn<int>("disponible");
        QTest::addColumn<double>("attendue");
        QTest::newRow("large: 504 ramenée à 500") << 1200 << 500.0;
        QTest::newRow("moyenne: 0.42 de la largeur") << 919 << 385.98;
        QTest::newRow("étroite: jamais sous 300") << 600 << 300.0;
        QTest::newRow("entre deux: défaut 340") << 700 << 340.0;
    }
    void largeurParDefautBornee() {
        QFETCH(int, disponible);
        QFETCH(double, attendue);
        Cadre c(disponible);
        QVERIFY(qFuzzyCompare(c.cadre.largeurListe(), attendue));
        QVERIFY(!c.cadre.largeurChoisie());
        // The panes and the handle follow the split line.
        const int x = qRound(attendue);
        QCOMPARE(c.liste->geometry(), QRect(0, 0, x, 700));
        QCOMPARE(c.fiche->geometry(), QRect(x + 1, 0, disponible - x - 1, 700));
        QCOMPARE(c.cadre.poignee()->geometry(), QRect(x - 2, 0, 8, 700));
        QCOMPARE(c.cadre.poignee()->cursor().shape(), Qt::SplitHCursor);
    }

    void survolDeLaPoignee() {
        Cadre c(1200);
        QEnterEvent entree(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(c.cadre.poignee(), &entree);
        QVERIFY(c.cadre.survol());
        QEvent sortie(QEvent::Leave);
        QCoreApplication::sendEvent(c.cadre.poignee(), &sortie);
        QVERIFY(!c.cadre.survol());
    }

    void glissementBorneEtRetenuParListe() {
        {
            Cadre c(1200);
            // Each update adds its own movement to the width of the last layout.
            c.souris(QEvent::MouseButtonPress, 500);
            c.souris(QEvent::MouseMove, 450);
            QCOMPARE(c.cadre.largeurListe(), 450.0);
            QCOMPARE(c.liste->width(), 450);
            c.souris(QEvent::MouseMove, 2000);
            QCOMPARE(c.cadre.largeurListe(), 840.0);
            // Back from beyond the bound: the movement counts from where the pane stopped.
            c.souris(QEvent::MouseMove, 1900);
            QCOMPARE(c.cadre.largeurListe(), 740.0);
            QVERIFY(!Preferences::instance().lireReel(cleMedicaments));
            c.souris(QEvent::MouseButtonRelease, 1900);
            QCOMPARE(Preferences::instance().lireReel(cleMedicaments), 740.0);
        }
        {
            Cadre c(1200);
            c.glisser(740, {-500});
            QCOMPARE(c.cadre.largeurListe(), 300.0);
            QCOMPARE(Preferences::instance().lireReel(cleMedicaments), 300.0);
        }
        // Another list keeps its own width; the same list finds its width again, also in
        // a new run, clamped again to the room it has.
        Cadre autre(1200, u"lieux"_qs);
        QCOMPARE(autre.cadre.largeurListe(), 500.0);
        redemarrer();
        Cadre suivant(1200);
        QCOMPARE(suivant.cadre.largeurChoisie(), 300.0);
        QCOMPARE(suivant.cadre.largeurListe(), 300.0);
        suivant.glisser(300, {700});
        suivant.cadre.resize(800, 700);
        QCOMPARE(suivant.cadre.largeurListe(), 440.0);
        suivant.cadre.resize(1200, 700);
        QCOMPARE(suivant.cadre.largeurListe(), 700.0);
    }

    void doubleClicRevientAuDefaut() {
        Cadre c(1200);
        c.glisser(500, {400});
        QCOMPARE(Preferences::instance().lireReel(cleMedicaments), 400.0);
        c.souris(QEvent::MouseButtonPress, 400);
        c.souris(QEvent::MouseButtonRelease, 400);
        c.souris(QEvent::MouseButtonDblClick, 400);
        c.souris(QEvent::MouseButtonRelease, 400);
        QCOMPARE(c.cadre.largeurListe(), 500.0);
        QVERIFY(!c.cadre.largeurChoisie());
        QVERIFY(!Preferences::instance().cles().contains(cleMedicaments));
        QVERIFY(!PreferencesAffichage::largeurListe(u"medicaments"_qs));
    }

    void ctrlFDonneLeFocusALaRecherche() {
        auto* champ = new QLineEdit;
        auto* liste = new QWidget;
        auto* rangee = new QLineEdit;
        auto* colonne = new QVBoxLayout(liste);
        colonne->addWidget(champ);
        colonne->addWidget(rangee);
        QWidget fenetre;
        auto* disposition = new QVBoxLayout(&fenetre);
        auto* raccourci = new RaccourciRecherche(
            champ, new ListeEtFicheBureau(liste, new QWidget, u"medicaments"_qs));
        disposition->addWidget(raccourci);
        fenetre.resize(1000, 600);
        fenetre.show();
        QApplication::setActiveWindow(&fenetre);
        QVERIFY(QTest::qWaitForWindowActive(&fenetre));

        // Before any click the holder has the focus and the shortcut already works.
        QCOMPARE(QApplication::focusWidget(), raccourci);
        QTest::keyClick(raccourci, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), champ);

        rangee->setFocus();
        QTest::keyClick(rangee, Qt::Key_F, Qt::MetaModifier);
        QCOMPARE(QApplication::focusWidget(), champ);
        rangee->setFocus();
        QTest::keyClick(rangee, Qt::Key_F);
        QCOMPARE(QApplication::focusWidget(), rangee);
    }

    void messageDeListe() {
        MessageListe chargement(u"Chargement…"_qs, true);
        QVERIFY(chargement.findChild<QWidget*>(u"chargement"_qs));
        QCOMPARE(chargement.texte()->text(), u"Chargement…"_qs);
        QCOMPARE(chargement.texte()->textFormat(), Qt::PlainText);
        MessageListe vide(u"<b>Aucun</b>"_qs, false);
        QVERIFY(!vide.findChild<QWidget*>(u"chargement"_qs));
        QCOMPARE(vide.texte()->textFormat(), Qt::PlainText);
        QCOMPARE(vide.layout()->contentsMargins(), QMargins(24, 24, 24, 24));
    }
};

QTEST_MAIN(TestListeEtFicheBureau)
#include "test_liste_et_fiche_bureau.moc"
