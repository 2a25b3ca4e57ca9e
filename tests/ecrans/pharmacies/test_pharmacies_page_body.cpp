// What the pharmacy screens share: today's on-duty pharmacies matched against the rota
// (folding, empty names, the run-wide memo), the row icon, the town an on-duty pharmacy
// is listed under, the dating line of the rota, and the on-duty list read from the stores.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/medicaments/med_controller.h"
#include "donnees/pharmacies/garde.h"
#include "donnees/pharmacies/pharma_db_helper.h"
#include "donnees/pharmacies/pharma_gardes_db_helper.h"
#include "ecrans/pharmacies/ligne_stand_gardes.h"
#include "ecrans/pharmacies/pharmacies_page_body.h"
#include "fenetre_test.h"
#include "noyau/horloge.h"
#include "noyau/localisateur.h"

#include <QImage>
#include <QTest>
#include <chrono>

using namespace Qt::StringLiterals;

namespace {

// Fields left out of the initialiser keep their defaults, so a test names only what it needs;
// without ville and region the entry has an empty town and region.
Pharmacie pharmacie(const QString& nom, const QString& ville = {}, const QString& region = {}) {
    return Pharmacie({.nom = nom, .region = region, .ville = ville});
}

// Each call allocates a new list, so two calls with the same names give equal contents behind
// different pointers. The memo test depends on this.
ListePharmacies annuaire(const QStringList& noms) {
    QList<Pharmacie> liste;
    for (const QString& nom : noms)
        liste.append(pharmacie(nom));
    return std::make_shared<const QList<Pharmacie>>(std::move(liste));
}

// A null list becomes the single name "<nul>", so comparing with an empty list also checks that
// the function returned a list and not a null pointer.
QStringList noms(const ListePharmacies& liste) {
    QStringList resultat;
    if (liste == nullptr)
        return {u"<nul>"_s};
    for (const Pharmacie& pharmacie : *liste)
        resultat.append(pharmacie.nom());
    return resultat;
}

// The opaque pixels of the icon at 40 by 40: whether every one of them is the given colour.
bool touteDeCouleur(const QIcon& icone, QRgb couleur) {
    const QImage image = icone.pixmap(40, 40).toImage().convertToFormat(QImage::Format_ARGB32);
    int opaques = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255) {
                // Pixels with partial alpha, such as smoothed edges, are not compared, since
                // blending can shift their colour.
                ++opaques;
                if (image.pixel(x, y) != couleur)
                    return false;
            }
    // An icon that painted nothing opaque gives false, so a blank picture cannot pass for a tinted
    // one.
    return opaques > 0;
}

} // namespace

// Each case starts in French on a reset bench. The matching tests pass their lists in directly,
// and only listeGardes goes through the tables and the controller.
class TestPharmaciesPageBody final : public QObject {
    Q_OBJECT

    BancEssai _banc;

private Q_SLOTS:
    void initTestCase() { _banc.activerCle(); }
    // Qt Test calls this before each data row as well as each test, so a row that switched the
    // language does not affect the next one.
    void init() {
        _banc.reinitialiser();
        appliquerLangue(u"fr"_s);
    }
    // Runs even when a check made the test return early, so the fixed clock and the registered
    // controller do not leak into the next test.
    void cleanup() {
        Localisateur::reinitialiser();
        socle::Horloge::reinitialiser();
    }

    void pharmaciesDeGarde_data() {
        QTest::addColumn<QStringList>("annuaire");
        QTest::addColumn<QStringList>("rota");
        QTest::addColumn<QStringList>("deGarde");
        // Case and outer blanks are ignored in the comparison, but the result keeps the
        // directory's spelling, not the rota's.
        QTest::newRow("capitales et blanc final")
            << QStringList{u"Pharmacie Centrale"_s, u"Pharmacie du Lac"_s}
            << QStringList{u"PHARMACIE DU LAC "_s} << QStringList{u"Pharmacie du Lac"_s};
        // One rota name selects every entry that folds to it: here one name gives two pharmacies.
        QTest::newRow("deux entrées différant par la casse")
            << QStringList{u"Pharmacie du Lac"_s, u"PHARMACIE DU LAC"_s, u"Pharmacie X"_s}
            << QStringList{u"pharmacie du lac"_s}
            << QStringList{u"Pharmacie du Lac"_s, u"PHARMACIE DU LAC"_s};
        QTest::newRow("accents") << QStringList{u"Pharmacie de l'Évêché"_s}
                                 << QStringList{u"  pharmacie de l'eveche"_s}
                                 << QStringList{u"Pharmacie de l'Évêché"_s};
        // The rota order C, Z, A comes back as A, C: the directory sets the order, and Z has no
        // entry to return.
        QTest::newRow("ordre de l'annuaire, nom inconnu écarté")
            << QStringList{u"A"_s, u"B"_s, u"C"_s} << QStringList{u"C"_s, u"Z"_s, u"A"_s}
            << QStringList{u"A"_s, u"C"_s};
        // Blank names would fold to the same empty text and match each other, so they have to be
        // left out before comparing.
        QTest::newRow("nom vide du rota") << QStringList{QString(), u"  "_s, u"A"_s}
                                          << QStringList{QString(), u" "_s} << QStringList{};
        // The blank entry stays out although the rota holds a blank name too, and A is still
        // found.
        QTest::newRow("nom vide de l'annuaire")
            << QStringList{QString(), u"A"_s} << QStringList{u"A"_s, QString()}
            << QStringList{u"A"_s};
        QTest::newRow("jour sans rota") << QStringList{u"A"_s} << QStringList{} << QStringList{};
    }
    void pharmaciesDeGarde() {
        QFETCH(QStringList, annuaire);
        QFETCH(QStringList, rota);
        QFETCH(QStringList, deGarde);
        // The fetched variable annuaire hides the helper function of the same name, hence the ::
        // in front of the call.
        const ListePharmacies resultat = pharmacies_page_body::pharmaciesDeGarde(
            ::annuaire(annuaire), std::make_shared<const QStringList>(rota));
        QCOMPARE(noms(resultat), deGarde);
    }

    // With neither view loaded the answer is an empty list, not a null one; a null one would read
    // "<nul>" here.
    void pharmaciesDeGarde_sansDonnees() {
        QCOMPARE(noms(pharmacies_page_body::pharmaciesDeGarde(nullptr, nullptr)), QStringList{});
    }

    // The very same views answer the very same list; new views, even equal ones, are
    // worked out again.
    void pharmaciesDeGarde_memo() {
        const ListePharmacies liste = annuaire({u"A"_s, u"B"_s});
        const NomsDeGarde rota = std::make_shared<const QStringList>(QStringList{u"b"_s});
        const ListePharmacies premier = pharmacies_page_body::pharmaciesDeGarde(liste, rota);
        // Comparing two shared pointers compares addresses, so this checks that the list was
        // reused, not merely rebuilt with equal contents.
        QCOMPARE(pharmacies_page_body::pharmaciesDeGarde(liste, rota), premier);

        // Same directory, another rota: the memo has to look at both arguments, or B would come
        // back instead of A.
        const NomsDeGarde autreRota = std::make_shared<const QStringList>(QStringList{u"a"_s});
        const ListePharmacies second = pharmacies_page_body::pharmaciesDeGarde(liste, autreRota);
        QCOMPARE(noms(second), QStringList{u"A"_s});
        const ListePharmacies copie = annuaire({u"A"_s, u"B"_s});
        const ListePharmacies troisieme = pharmacies_page_body::pharmaciesDeGarde(copie, autreRota);
        // second is still held here, so its list cannot have been freed and its address reused; a
        // different pointer really means a new list.
        QVERIFY(troisieme != second);
        QCOMPARE(noms(troisieme), QStringList{u"A"_s});
    }

    void iconePharmacie_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("jourEtNuit");
        QTest::newRow("24h/24") << u"Pharmacie 24h/24"_s << true;
        // The digits 24 inside 124 are enough, so this street number gives the day-and-night
        // picture too.
        QTest::newRow("numéro de rue") << u"Pharmacie du 124 rue Joss"_s << true;
        // Here 2 and 4 are separated by a hyphen and do not count as 24.
        QTest::newRow("sans 24") << u"Pharmacie du Lac 2-4"_s << false;
    }
    void iconePharmacie() {
        QFETCH(QString, nom);
        QFETCH(bool, jourEtNuit);
        const QIcon icone = pharmacies_page_body::iconePharmacie(pharmacie(nom));
        QVERIFY(!icone.isNull());
        // An icon may answer with a smaller size than the one asked for, so this checks that it
        // fills the whole 40 by 40.
        QCOMPARE(icone.actualSize(QSize(40, 40)), QSize(40, 40));
        // The day-and-night picture is tinted green all over; the logo is not.
        QCOMPARE(touteDeCouleur(icone, 0xFF4CAF50), jourEtNuit);
    }

    void villeDeGarde_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QString>("ville");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("groupe");
        QTest::newRow("ville rognée")
            << u"fr"_s << u"  Bamenda "_s << u"Nord-Ouest"_s << u"Bamenda"_s;
        QTest::newRow("sans ville, anglais")
            << u"en"_s << QString() << u"Nord-Ouest"_s << u"North-West"_s;
        // The no-break space counts as blank too, so this town is treated as missing and the
        // region takes its place.
        QTest::newRow("ville blanche, français")
            << u"fr"_s << u" \u00A0"_s << u"Nord-Ouest"_s << u"Nord-Ouest"_s;
        QTest::newRow("sans ville, allemand")
            << u"de"_s << QString() << u"Extrême-Nord"_s << u"Extrême-Nord"_s;
    }
    void villeDeGarde() {
        QFETCH(QString, langue);
        QFETCH(QString, ville);
        QFETCH(QString, region);
        QFETCH(QString, groupe);
        // The region name is translated when villeDeGarde is called, so the language has to be set
        // first.
        appliquerLangue(langue);
        QCOMPARE(pharmacies_page_body::villeDeGarde(pharmacie(u"P"_s, ville, region)), groupe);
    }

    void standGardes_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QString>("texte");
        QTest::newRow("fr") << u"fr"_s << u"Calendrier des gardes à jour au 05/03/2026"_s;
        QTest::newRow("en") << u"en"_s << u"On-duty schedule as of 3/5/2026"_s;
        QTest::newRow("de") << u"de"_s << u"Stand des Notdienstplans: 5.3.2026"_s;
    }
    void standGardes() {
        QFETCH(QString, langue);
        QFETCH(QString, texte);
        appliquerLangue(langue);
        // A quarter of an hour before midnight: the line must still give 5 March, without the
        // time.
        const QDateTime moment(QDate(2026, 3, 5), QTime(23, 45));
        QCOMPARE(pharmacies_page_body::standGardes(nullptr, moment), std::optional(texte));
        // Without a moment there is no value at all, which differs from an empty text.
        QCOMPARE(pharmacies_page_body::standGardes(nullptr, std::nullopt), std::nullopt);
    }

    // Hidden without a download moment; follows the store and the language.
    void ligneStandGardes() {
        // Declared before parent so that it is destroyed after it, and so outlives the line that
        // observes it.
        Observable<std::optional<QDateTime>> chargeesLe;
        QWidget parent;
        auto* disposition = new QVBoxLayout(&parent);
        auto* ligne = new LigneStandGardes(chargeesLe);
        disposition->addWidget(ligne);
        parent.show();
        // The parent is already shown, so the line is invisible by its own doing and not because
        // of its parent.
        QVERIFY(!ligne->isVisible());

        chargeesLe.definir(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        QVERIFY(ligne->isVisible());
        QCOMPARE(ligne->text(), u"Calendrier des gardes à jour au 14/12/2026"_s);
        appliquerLangue(u"en"_s);
        QTRY_COMPARE(ligne->text(), u"On-duty schedule as of 12/14/2026"_s);
        chargeesLe.definir(std::nullopt);
        QVERIFY(!ligne->isVisible());
    }

    // The on-duty list from what the stores read from their tables.
    void listeGardes() {
        socle::Horloge::definir(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        attendre(PharmaDBHelper::instance().replaceAllPharmacies(
            {pharmacie(u"Pharmacie du Lac"_s, u"Maroua"_s, u"Extrême-Nord"_s).toMap(),
             pharmacie(u"Pharmacie Centrale"_s, u"Douala"_s, u"Littoral"_s).toMap(),
             pharmacie(u"Pharmacie de l'Espoir"_s, QString(), u"Nord-Ouest"_s).toMap()}));
        // Names are separated by #. The blank before the first # must be trimmed, and the last #
        // leaves an empty name that must match nothing. The second rota is for the day after the
        // fixed clock, so Pharmacie Centrale stays out.
        attendre(PharmaGardesDBHelper::instance().replaceAllGardes(
            {Garde({.theDate = u"14.12.2026"_s,
                    .groupe = u"G"_s,
                    .pharmacies = u"PHARMACIE DU LAC #pharmacie de l'espoir#"_s})
                 .toMap(),
             Garde({.theDate = u"15.12.2026"_s,
                    .groupe = u"G"_s,
                    .pharmacies = u"Pharmacie Centrale"_s})
                 .toMap()}));
        // One hour puts the preloading beyond the end of the test, so it does not interfere with
        // the reading that listeGardes asks for.
        MedController::Reglages reglages;
        reglages.delaiPrechargement = std::chrono::hours(1);
        QVERIFY(Localisateur::enregistrer(std::make_unique<MedController>(reglages)));

        const ListePharmacies deGarde = attendre(pharmacies_page_body::listeGardes());
        // In the order of the stored directory.
        QCOMPARE(noms(deGarde), (QStringList{u"Pharmacie du Lac"_s, u"Pharmacie de l'Espoir"_s}));
        appliquerLangue(u"en"_s);
        // The entry at index 1 is Pharmacie de l'Espoir, stored without a town, so it is listed
        // under its region, in English.
        QCOMPARE(pharmacies_page_body::villeDeGarde(deGarde->at(1)), u"North-West"_s);
    }
};

QTEST_MAIN(TestPharmaciesPageBody)
#include "test_pharmacies_page_body.moc"
