// The wide place cards: the numbers read from a contact text, the tiles a pharmacy and a
// facility show (and leave out), and the links their buttons hand to the launcher, the
// copy of the coordinates with its message.

#include "banc_essai.h"
#include "ecrans/coque/coque_large.h"
#include "ecrans/lieux/fiches_lieux_bureau.h"
#include "ecrans/liste_fiche/fiche/en_tete_fiche.h"
#include "ecrans/liste_fiche/fiche/tuile_info.h"
#include "ecrans/liste_fiche/liste_et_fiche_bureau.h"
#include "faux_lanceur_url.h"
#include "fenetre_test.h"
#include "socle_ui/barre_message.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Builds the pharmacy behind the card tests. The location and coordinates carry spaces at both
// ends on purpose: the tiles are expected to read "Face au marché" and "4.05, 9.7", so a card that
// stopped trimming would fail.
Pharmacie pharmacie(const QString& ville = u"Maroua"_s, const QString& region = u"Extrême-Nord"_s,
                    const QString& contact = u"699 00 00 00"_s) {
    return Pharmacie({.nom = u"Pharmacie du Lac"_s,
                      .region = region,
                      .ville = ville,
                      .emplacement = u"  Face au marché "_s,
                      .contact = contact,
                      .coordonnees = u" 4.05, 9.7 "_s});
}

// The contact, coordinates and extra information hold three different wordings of "no
// information", with and without a capital. None of them has a tile in the list that
// ficheEtablissement expects, so each wording must count as empty.
Infrastructure etablissement(const QString& eMail, const QString& siteWeb) {
    return Infrastructure({.nom = u"Hôpital Laquintinie"_s,
                           .region = u"Littoral"_s,
                           .ville = u"Douala"_s,
                           .type = u"Hospital"_s,
                           .emplacement = u"Akwa"_s,
                           .contact = u"Pas d'information disponible"_s,
                           .coordonnees = u"pas d'information"_s,
                           .services = u"Urgences, Maternité"_s,
                           .eMail = eMail,
                           .siteWeb = siteWeb,
                           .responsable = u"Dr Ngo Bassa"_s,
                           .infoComp = u"Il n'y a pas d'information"_s,
                           .heures = u" 24h/24 "_s});
}

// Each tile of a card: caption, then its value when it has one.
QStringList tuiles(const QWidget* fiche) {
    // The search is recursive and follows the object tree, so expected lists depend on the order
    // in which tiles sit in that tree, not on measured positions on screen.
    QStringList resultat;
    for (const TuileInfo* tuile : fiche->findChildren<TuileInfo*>()) {
        QString ligne = tuile->libelle()->text();
        // A tile may have no value label at all, as "Région" does for an empty region; it then
        // gives its bare caption, which keeps it distinct from a tile whose value is an empty text
        // ("Région = ").
        if (tuile->valeur() != nullptr)
            ligne += u" = "_s + tuile->valeur()->text();
        resultat.append(ligne);
    }
    return resultat;
}

QStringList libelles(const QList<BoutonTuile*>& boutons) {
    QStringList resultat;
    for (const BoutonTuile* bouton : boutons)
        resultat.append(bouton->text());
    return resultat;
}

// "<text> cut by <ancestor>" for the first ancestor of the button up to the card's
// scrolled column that does not hold it whole; empty when every one does.
QString coupePar(const QAbstractButton* widget, const QWidget* colonne) {
    // The climb ends at the column, after testing it, because what lies above is the scrolling
    // part, which may rightly cut content. If the column were not an ancestor, the climb would go
    // on to the window.
    for (const QWidget* parent = widget->parentWidget(); parent != nullptr;
         parent = parent->parentWidget()) {
        // The button's rectangle is expressed in the ancestor's own coordinates. A button 120 wide
        // placed at x = 300 in an ancestor 400 wide reaches 419 and is reported; one that just
        // touches the edge is still whole.
        if (!parent->rect().contains(QRect(widget->mapTo(parent, QPoint()), widget->size())))
            return widget->text() + u" cut by "_s + parent->objectName() + u" ("_s +
                   QLatin1StringView(parent->metaObject()->className()) + u')';
        if (parent == colonne)
            break;
    }
    return {};
}

// A card shown in a window of its own.
template <typename F> std::unique_ptr<FenetreTest> montrer(F* fiche) {
    // The window lives only as long as the returned pointer, so each test keeps it in a local
    // variable until its last check, even when that variable is not used again.
    auto fenetre = std::make_unique<FenetreTest>(fiche, QSize(800, 700));
    return fenetre;
}

} // namespace

// Each test builds a card from a made-up record, shows it, then reads its tiles and buttons or
// clicks one and compares the launch recorded in place of a real one. The bench and the recorder
// are shared by all tests, so the language and the recorded launches are reset before each one.
class TestFichesLieuxBureau final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    FauxLanceurUrl _lanceur;

    // Clicks the button and answers the one launch it made: "mode url".
    QString lancement(QAbstractButton* bouton) {
        // Emptied before the click; otherwise a launch left from an earlier click would end the
        // wait below at once and be taken for this one.
        _lanceur.vider();
        if (bouton == nullptr)
            return u"<pas de bouton>"_s;
        QTest::mouseClick(bouton, Qt::LeftButton);
        // The launch may come after the click has returned, hence a wait of up to five seconds. A
        // button that launches nothing gives "<rien>", distinct from a button that does not exist.
        if (!QTest::qWaitFor([this] { return !_lanceur.appels().isEmpty(); }, 5000))
            return u"<rien>"_s;
        // Leaves time for an unwanted second launch to arrive. It would be joined with " | " and
        // make the comparison fail instead of passing unnoticed.
        QTest::qWait(20);
        return _lanceur.resume().join(u" | ");
    }

private Q_SLOTS:
    // Qt Test runs this before every data row too, so a row that ends in German or English does
    // not set the language of the next one.
    void init() {
        appliquerLangue(u"fr"_s);
        _lanceur.vider();
    }

    void numerosDeTelephone_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("numeros");
        QTest::newRow("dièse") << u"#"_s << QStringList{};
        QTest::newRow("blancs") << u"   "_s << QStringList{};
        // The word "pas" in any case discards the whole text, even though it holds a complete
        // number.
        QTest::newRow("pas, en capitales") << u"699 00 00 01 (PAS le dimanche)"_s << QStringList{};
        // Spaces, hyphens and dots are dropped, and a number without an international prefix gets
        // +237: 699 00-00.01 becomes 699000001, then +237699000001.
        QTest::newRow("un numéro") << u"699 00-00.01"_s << QStringList{u"+237699000001"_s};
        // Three separators cut the text into numbers kept in their written order. The trailing
        // comma adds no empty entry, and the repeated 677000003 is expected twice.
        QTest::newRow("barre, point-virgule et virgule, doublon gardé")
            << u"677 00 00 03 / 699 00 00 04; 677000003,"_s
            << QStringList{u"+237677000003"_s, u"+237699000004"_s, u"+237677000003"_s};
        QTest::newRow("partie sans chiffre")
            << u"Tél. : , 233 42 38 62"_s << QStringList{u"+237233423862"_s};
        // A leading 00 is replaced by "+", so 0033 1 23 45 becomes +3312345, and a number already
        // starting with "+" keeps its own prefix. Neither gets +237.
        QTest::newRow("00 et + d'un autre pays")
            << u"0033 1 23 45, +44 20 7946"_s << QStringList{u"+3312345"_s, u"+44207946"_s};
    }
    void numerosDeTelephone() {
        QFETCH(QString, texte);
        QFETCH(QStringList, numeros);
        QCOMPARE(fiches_lieux_bureau::numerosDeTelephone(texte), numeros);
    }

    void fichePharmacie_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QString>("ville");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("sousTitre"); // "<aucun>": no subtitle line
        QTest::addColumn<QStringList>("tuiles");
        QTest::newRow("fr") << u"fr"_s << u" Maroua "_s << u"Extrême-Nord"_s
                            << u"Maroua · Extrême-Nord"_s
                            << QStringList{u"Emplacement = Face au marché"_s, u"Ville = Maroua"_s,
                                           u"Région = Extrême-Nord"_s, u"Tél. = +237699000000"_s,
                                           u"Coordonnées = 4.05, 9.7"_s};
        // "#" counts as no information. The subtitle drops the town and its separator, while the
        // town's tile stays and says so. The region is translated, but the location is shown as
        // stored.
        QTest::newRow("en, sans ville")
            << u"en"_s << u"#"_s << u"Extrême-Nord"_s << u"Far North"_s
            << QStringList{u"Location = Face au marché"_s, u"City = No information available"_s,
                           u"Region = Far North"_s, u"Phone = +237699000000"_s,
                           u"Coordinates = 4.05, 9.7"_s};
        // A missing region is not treated like a missing town: its tile keeps only the caption,
        // with no replacement text.
        QTest::newRow("de, sans région")
            << u"de"_s << u"Maroua"_s << QString() << u"Maroua"_s
            << QStringList{u"Lage = Face au marché"_s, u"Stadt = Maroua"_s, u"Region"_s,
                           u"Tel. = +237699000000"_s, u"Koordinaten = 4.05, 9.7"_s};
        QTest::newRow("ni ville ni région")
            << u"fr"_s << QString() << u" "_s << u"<aucun>"_s
            << QStringList{u"Emplacement = Face au marché"_s,
                           u"Ville = Pas d'information disponible"_s, u"Région"_s,
                           u"Tél. = +237699000000"_s, u"Coordonnées = 4.05, 9.7"_s};
    }
    void fichePharmacie() {
        QFETCH(QString, langue);
        QFETCH(QString, ville);
        QFETCH(QString, region);
        QFETCH(QString, sousTitre);
        QFETCH(QStringList, tuiles);
        appliquerLangue(langue);
        auto* fiche = new FichePharmacieBureau(pharmacie(ville, region));
        const auto fenetre = montrer(fiche);
        QCOMPARE(fiche->enTete()->titre()->text(), u"Pharmacie du Lac"_s);
        QLabel* sous = fiche->enTete()->sousTitre();
        QCOMPARE(sous != nullptr ? sous->text() : u"<aucun>"_s, sousTitre);
        // The "::" is needed because the fetched column of the same name hides the helper function
        // here.
        QCOMPARE(::tuiles(fiche), tuiles);
        // Without a controller there is no rota to follow: no badge.
        QVERIFY(!fiche->badge()->isVisible());
    }

    // One number: a value and "Appeler"; several: no value, one button per number.
    void tuileTelephone_data() {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<bool>("valeur");
        QTest::addColumn<QStringList>("boutons");
        QTest::addColumn<QString>("lancement"); // of the last button
        QTest::newRow("un numéro") << u"699 00 00 00"_s << true << QStringList{u"Appeler"_s}
                                   << u"ouvrir defaut tel:+237699000000"_s;
        QTest::newRow("deux numéros")
            << u"677 00 00 03 / 0044 20 79"_s << false
            << QStringList{u"+237677000003"_s, u"+442079"_s} << u"ouvrir defaut tel:+442079"_s;
    }
    void tuileTelephone() {
        QFETCH(QString, contact);
        QFETCH(bool, valeur);
        QFETCH(QStringList, boutons);
        QFETCH(QString, lancement);
        auto* fiche = new FichePharmacieBureau(pharmacie(u"Maroua"_s, u"Extrême-Nord"_s, contact));
        const auto fenetre = montrer(fiche);
        auto* tuile = fiche->findChild<TuileInfo*>(u"tuileTelephone"_s);
        QVERIFY(tuile != nullptr);
        QCOMPARE(tuile->valeur() != nullptr, valeur);
        const QList<BoutonTuile*> vus = tuile->findChildren<BoutonTuile*>();
        QCOMPARE(libelles(vus), boutons);
        // The comparison above leaves the test on a mismatch, so the list cannot be empty when its
        // last button is taken. "this->" reaches the method hidden by the fetched column.
        QCOMPARE(this->lancement(vus.constLast()), lancement);
    }

    // In the card pane of a 1280, 1340 or 800 window (the shell's menu and the list pane
    // beside it), every button of the telephone and coordinates tiles shows whole: they
    // wrap inside the tile and the tile grows to hold them.
    void boutonsEntiers_data() {
        QTest::addColumn<int>("fenetre");
        QTest::addColumn<QString>("langue");
        QTest::newRow("1280") << 1280 << u"fr"_s;
        QTest::newRow("1340") << 1340 << u"fr"_s;
        QTest::newRow("800") << 800 << u"fr"_s;
        QTest::newRow("1280, de") << 1280 << u"de"_s;
    }
    void boutonsEntiers() {
        QFETCH(int, fenetre);
        QFETCH(QString, langue);
        appliquerLangue(langue);
        auto* fiche = new FichePharmacieBureau(pharmacie(
            u"Maroua"_s, u"Extrême-Nord"_s, u"677 00 00 03 / 699 00 00 04 / 233 42 38 62"_s));
        // The wide shell's menu takes its share from 1200 pixels up.
        const int largeur = fenetre >= 1200 ? fenetre - CoqueLarge::largeurMenu - 1 : fenetre;
        ListeEtFicheBureau cadre(new QWidget, fiche, u"essai"_s);
        cadre.resize(largeur, 700);
        cadre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cadre));
        const QList<BoutonTuile*> boutons = fiche->findChildren<BoutonTuile*>();
        // Three numbers give three call buttons, and the coordinates tile adds the map and copy
        // buttons.
        QCOMPARE(boutons.size(), 5);
        auto* colonne = fiche->findChild<QWidget*>(u"colonne"_s);
        QVERIFY(colonne != nullptr);
        for (const BoutonTuile* bouton : boutons) {
            // Retried because wrapping and the growth of the tile may need several passes of the
            // event loop before the geometry settles.
            QTRY_COMPARE(coupePar(bouton, colonne), QString());
            QVERIFY2(bouton->isVisible(), qPrintable(bouton->text()));
        }
    }

    void coordonnees() {
        auto* fiche = new FichePharmacieBureau(pharmacie());
        const auto fenetre = montrer(fiche);
        // The link carries the coordinates without any space and with the comma encoded as %2C,
        // whereas the copy below keeps the space after the comma.
        QCOMPARE(lancement(fiche->findChild<BoutonTuile*>(u"boutonCarte"_s)),
                 u"ouvrir externe https://www.google.com/maps/search/?api=1&query=4.05%2C9.7"_s);

        QGuiApplication::clipboard()->clear();
        // The map button has just recorded a launch; without this, the final check that copying
        // launches nothing would fail.
        _lanceur.vider();
        QTest::mouseClick(fiche->findChild<BoutonTuile*>(u"boutonCopier"_s), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"4.05, 9.7"_s);
        BarreMessage* barre = BarreMessage::courante(fiche);
        QVERIFY(barre != nullptr);
        QCOMPARE(barre->texte(), u"Les coordonnées ont été copiées"_s);
        QCOMPARE(barre->duree(), 4000ms);
        QVERIFY(_lanceur.appels().isEmpty());
    }

    // Fields without information leave their tile out; the mail tile needs only "@".
    void ficheEtablissement() {
        auto* fiche = new FicheEtablissementBureau(
            etablissement(u"Écrire à contact@laquintinie.cm "_s, u"www.laquintinie.cm"_s));
        const auto fenetre = montrer(fiche);
        QCOMPARE(fiche->enTete()->sousTitre()->text(), u"Douala · Littoral"_s);
        QCOMPARE(
            tuiles(fiche),
            (QStringList{u"Emplacement = Akwa"_s, u"Heures d'ouverture = 24h/24"_s,
                         u"Service(s) = Urgences, Maternité"_s, u"Responsable = Dr Ngo Bassa"_s,
                         u"E-mail = Écrire à contact@laquintinie.cm"_s,
                         u"Site web = www.laquintinie.cm"_s}));
        QCOMPARE(fiche->findChild<BoutonTuile*>(u"boutonSite"_s)->text(), u"Site web"_s);

        // The language changes while the card is on screen, so the texts are awaited. The buttons
        // are looked up again by name instead of reusing earlier pointers.
        appliquerLangue(u"en"_s);
        QTRY_COMPARE(tuiles(fiche).value(1), u"Opening hours = 24h/24"_s);
        QCOMPARE(fiche->findChild<BoutonTuile*>(u"boutonSite"_s)->text(), u"Website"_s);
        QCOMPARE(fiche->findChild<BoutonTuile*>(u"boutonMail"_s)->text(), u"Email"_s);
    }

    void liensEtablissement_data() {
        QTest::addColumn<QString>("eMail");
        QTest::addColumn<QString>("siteWeb");
        QTest::addColumn<QString>("mail"); // "<aucun>": no mail button
        QTest::addColumn<QString>("site"); // "<aucun>": no website button
        QTest::newRow("hôte nu, adresse seule")
            << u" contact@laquintinie.cm "_s << u" www.laquintinie.cm "_s
            << u"ouvrir defaut mailto:contact@laquintinie.cm"_s
            << u"ouvrir externe https://www.laquintinie.cm"_s;
        // An address that already has a scheme is opened unchanged, so http is not turned into
        // https. Without "@" there is no mail button.
        QTest::newRow("adresse en http, pas d'arobase")
            << u"contact.laquintinie.cm"_s << u"http://laquintinie.cm/accueil"_s << u"<aucun>"_s
            << u"ouvrir externe http://laquintinie.cm/accueil"_s;
        QTest::newRow("site sans point")
            << QString() << u"laquintinie"_s << u"<aucun>"_s << u"<aucun>"_s;
    }
    void liensEtablissement() {
        QFETCH(QString, eMail);
        QFETCH(QString, siteWeb);
        QFETCH(QString, mail);
        QFETCH(QString, site);
        auto* fiche = new FicheEtablissementBureau(etablissement(eMail, siteWeb));
        const auto fenetre = montrer(fiche);
        // Absence is tested before the click so that a missing button gives "<aucun>", the value
        // the data rows use, and not the text lancement returns for a null button.
        const auto essayer = [this, fiche](const QString& nom) {
            auto* bouton = fiche->findChild<BoutonTuile*>(nom);
            return bouton == nullptr ? u"<aucun>"_s : lancement(bouton);
        };
        QCOMPARE(essayer(u"boutonMail"_s), mail);
        QCOMPARE(essayer(u"boutonSite"_s), site);
    }
};

QTEST_MAIN(TestFichesLieuxBureau)
#include "test_fiches_lieux_bureau.moc"
