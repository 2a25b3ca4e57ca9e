// Window-size classes and the display preferences with their stored entries.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/preferences_affichage.h"
#include "ecrans/commun/mise_en_page.h"
#include "noyau/preferences.h"

#include <QTest>

// The size classes are a plain calculation, checked at their limits. The preferences live in
// static state backed by a store on disk, so the other tests write through one of the two, call
// redemarrer to drop what memory holds, and compare what comes back from the file.
class TestPreferencesAffichage final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    Preferences& _store = Preferences::instance();

    // A new run: the store read again from its file, memory back to the defaults.
    void redemarrer() {
        // The order matters: the store is reopened first, then the values in memory go back to
        // their defaults, then they are loaded from the store. Without the reset, a value left in
        // memory could pass for one read from the file.
        _store.ouvrir(_banc.cheminPreferences());
        PreferencesAffichage::reinitialiser();
        attendre(PreferencesAffichage::charger());
    }

private Q_SLOTS:
    void init() {
        // The file has to go before the store is reopened, otherwise the entries of the previous
        // row would be loaded again.
        QFile::remove(_banc.cheminPreferences());
        redemarrer();
    }

    void largeur_data() {
        QTest::addColumn<QSizeF>("taille");
        QTest::addColumn<Largeur>("attendue");
        // The height is looked at as well as the width: 1280 would be wide enough for the large
        // class, but a height of 470 makes the window compact, while 480 does not. For the width,
        // 1200 is the first large value and 600 the first medium one.
        QTest::newRow("1280×470") << QSizeF(1280, 470) << Largeur::compacte;
        QTest::newRow("1200×480") << QSizeF(1200, 480) << Largeur::grande;
        QTest::newRow("1199×800") << QSizeF(1199, 800) << Largeur::moyenne;
        QTest::newRow("600×480") << QSizeF(600, 480) << Largeur::moyenne;
        QTest::newRow("599×800") << QSizeF(599, 800) << Largeur::compacte;
        QTest::newRow("1280×760") << QSizeF(1280, 760) << Largeur::grande;
    }
    void largeur() {
        QFETCH(QSizeF, taille);
        QFETCH(Largeur, attendue);
        QCOMPARE(mise_en_page::largeurPour(taille), attendue);
    }

    void langue_data() {
        QTest::addColumn<QString>("stockee");
        QTest::addColumn<QString>("chargee");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("en");
        QTest::newRow("de") << QStringLiteral("de") << QStringLiteral("de");
        // A stored code has to match a supported one exactly. The region in "fr_FR" is not cut off
        // to get "fr"; the entry is ignored and the language stays empty, the same value as when
        // nothing was chosen.
        QTest::newRow("es ignorée") << QStringLiteral("es") << QString();
        QTest::newRow("fr_FR ignorée") << QStringLiteral("fr_FR") << QString();
    }
    void langue() {
        QFETCH(QString, stockee);
        QFETCH(QString, chargee);
        QVERIFY(_store.ecrireTexte(PreferencesAffichage::cleLangue, stockee));
        redemarrer();
        QCOMPARE(PreferencesAffichage::langue().valeur(), chargee);
    }

    void choixDeLangue() {
        int changements = 0;
        QObject contexte;
        // The counter makes sure that one choice notifies its listeners exactly once, neither
        // skipped nor repeated by the write to the store.
        PreferencesAffichage::langue().ecouter(&contexte, [&] { ++changements; });
        attendre(PreferencesAffichage::choisirLangue(QStringLiteral("de")));
        QCOMPARE(changements, 1);
        QCOMPARE(_store.lireTexte(PreferencesAffichage::cleLangue), QStringLiteral("de"));
        // The device language again: the entry goes, the next start follows the device.
        attendre(PreferencesAffichage::choisirLangue(std::nullopt));
        QVERIFY(!_store.contient(PreferencesAffichage::cleLangue));
        redemarrer();
        QCOMPARE(PreferencesAffichage::langue().valeur(), QString());
    }

    void menuEtListes_allerRetour() {
        attendre(PreferencesAffichage::reduireMenu(true));
        PreferencesAffichage::enregistrerVueListe(QStringLiteral("pharmacies"),
                                                  QStringLiteral("tuiles"));
        PreferencesAffichage::enregistrerLargeurListe(QStringLiteral("medicaments"), 412.5);
        PreferencesAffichage::enregistrerLargeurListe(QStringLiteral("lieux"), 300.0);
        // Saving an empty width removes the entry written on the line before. The last check looks
        // at the store itself, since a missing width read through PreferencesAffichage would not
        // show whether the key is gone.
        PreferencesAffichage::enregistrerLargeurListe(QStringLiteral("lieux"), std::nullopt);
        redemarrer();
        QCOMPARE(PreferencesAffichage::menuReduit().valeur(), true);
        QCOMPARE(PreferencesAffichage::vueListe(QStringLiteral("pharmacies")),
                 QStringLiteral("tuiles"));
        QCOMPARE(PreferencesAffichage::largeurListe(QStringLiteral("medicaments")), 412.5);
        QCOMPARE(PreferencesAffichage::largeurListe(QStringLiteral("lieux")), std::nullopt);
        QVERIFY(
            !_store.contient(PreferencesAffichage::prefixeLargeurListe + QStringLiteral("lieux")));
    }

    void mauvaisTypeArreteLaLecture() {
        // Keys are read in order; the boolean under a view-mode key ends the scan there.
        QVERIFY(_store.ecrireTexte(PreferencesAffichage::prefixeVueListe + QStringLiteral("a"),
                                   QStringLiteral("liste")));
        // Key a is read before this one and keeps "liste"; b has the wrong type and c comes after
        // it, so both have no value although c holds a valid text.
        QVERIFY(
            _store.ecrireBool(PreferencesAffichage::prefixeVueListe + QStringLiteral("b"), true));
        QVERIFY(_store.ecrireTexte(PreferencesAffichage::prefixeVueListe + QStringLiteral("c"),
                                   QStringLiteral("tuiles")));
        // The integer is not converted to a boolean: 3 does not count as true, and the menu stays
        // expanded.
        QVERIFY(_store.ecrireEntier(PreferencesAffichage::cleMenuReduit, 3)); // wrong type: default
        redemarrer();
        QCOMPARE(PreferencesAffichage::vueListe(QStringLiteral("a")), QStringLiteral("liste"));
        QCOMPARE(PreferencesAffichage::vueListe(QStringLiteral("b")), std::nullopt);
        QCOMPARE(PreferencesAffichage::vueListe(QStringLiteral("c")), std::nullopt);
        QCOMPARE(PreferencesAffichage::menuReduit().valeur(), false);
    }
};

// No widget is created here, so a core application without a graphical platform is enough.
QTEST_GUILESS_MAIN(TestPreferencesAffichage)
#include "test_preferences_affichage.moc"
