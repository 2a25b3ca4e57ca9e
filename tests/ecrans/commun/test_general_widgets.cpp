// The contact cards of the narrow details pages: which cards show, their captions in the
// three languages, the tiles read from a contact text, and the links a tap on each tile
// hands to the launcher (checked, percent-encoded, the country code put in front once).

#include "attendre.h"
#include "banc_essai.h"
#include "ecrans/commun/functions_helper.h"
#include "ecrans/commun/general_widgets.h"
#include "ecrans/commun/tuile_lien.h"
#include "faux_lanceur_url.h"
#include "fenetre_test.h"

#include <QLabel>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Turns the short code of a data row into a built card. "tel", "mail" and "web" have their own
// branch, and another code, such as the "general" the rows use, falls through to the plain line
// with a fixed caption. The card comes back without a parent, so the caller has to take it over: a
// unique_ptr in cartesAffichees, the test window in tuilesEtLiens.
QWidget* creerCarte(const QString& carte, const QString& texte) {
    if (carte == u"tel")
        return general_widgets::createOneCardTel(texte);
    if (carte == u"mail")
        return general_widgets::createOneCardEMail(texte);
    if (carte == u"web")
        return general_widgets::createOneCardWebsite(texte);
    return general_widgets::createOneDetailsLineGeneral(u"Horaires :"_s, texte);
}

// findChildren searches the whole subtree and returns the tiles in child order, so the expected
// lists below rely on a card creating its tiles in the order of its text.
QList<TuileLien*> tuiles(const QWidget* carte) {
    return carte->findChildren<TuileLien*>();
}

QStringList textes(const QList<TuileLien*>& tuiles) {
    QStringList resultat;
    for (const TuileLien* tuile : tuiles)
        resultat.append(tuile->text());
    return resultat;
}

} // namespace

// Each behaviour has a table of rows and a test that reads them. The rows name a card by its short
// code, creerCarte builds it, and the test looks at the labels, the tiles or the calls recorded by
// the launcher double. The application language and the launcher's settings outlive a test, so
// init puts both back before every row.
class TestGeneralWidgets final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    FauxLanceurUrl _lanceur;

private Q_SLOTS:
    // QTest calls this before each data row, not just once per test. Without it, legendes would
    // leave its last language in place, and siteNonOuvert_rienNeChange would leave a launcher that
    // refuses every link to the tests after it.
    void init() {
        appliquerLangue(u"fr"_s);
        _lanceur.vider();
        _lanceur.definirReponse(true);
        _lanceur.definirEnPanne(false);
    }

    // The comma is the one separator, and spaces inside an entry are dropped. Blanks at the start
    // go too, but a tab or line break at the end stays: in the second row the first part loses its
    // no-break space, tab and spaces and becomes "69900" followed by the tab that stood before the
    // comma.
    void entreesContact_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("entrees");
        QTest::newRow("groupes de chiffres")
            << u"699 00 00 00, 677 11 22 33"_s << QStringList{u"699000000"_s, u"677112233"_s};
        QTest::newRow("blancs de tête, fin gardée")
            << u"\u00A0\t 699 00\t,  677\n"_s << QStringList{u"69900\t"_s, u"677\n"_s};
        // An empty text gives a list of one empty entry, not an empty list, and "699,," gives
        // three entries. This is why the telephone card of an empty text still shows one tile
        // further down.
        QTest::newRow("vide") << QString() << QStringList{QString()};
        QTest::newRow("parties vides") << u"699,,"_s << QStringList{u"699"_s, QString(), QString()};
        QTest::newRow("point-virgule non reconnu")
            << u"699 00; 677 11"_s << QStringList{u"69900;67711"_s};
    }
    void entreesContact() {
        QFETCH(QString, texte);
        QFETCH(QStringList, entrees);
        QCOMPARE(functions_helper::entreesContact(texte), entrees);
    }

    void cartesAffichees_data() {
        QTest::addColumn<QString>("carte");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("affichee");
        QTest::newRow("général") << u"general"_s << u" 8h - 18h "_s << true;
        QTest::newRow("général sans information")
            << u"general"_s << u"PAS D'INFORMATION disponible"_s << false;
        // An empty telephone text still counts as something to show; the card is left out when
        // "pas" occurs in it. The search ignores case and word limits, so "699 PASSAGE" hides the
        // card although it holds digits.
        QTest::newRow("tél. vide: une tuile") << u"tel"_s << QString() << true;
        QTest::newRow("tél. « pas »") << u"tel"_s << u"Pas de numéro"_s << false;
        QTest::newRow("tél. « pas » dans un mot") << u"tel"_s << u"699 PASSAGE"_s << false;
        QTest::newRow("e-mail") << u"mail"_s << u"a@exemple.cm"_s << true;
        QTest::newRow("e-mail sans @") << u"mail"_s << u"Pas d'e-mail"_s << false;
        QTest::newRow("site www") << u"web"_s << u"WWW.Pharma.cm"_s << true;
        QTest::newRow("site sans www") << u"web"_s << u"https://pharma.cm"_s << false;
    }
    void cartesAffichees() {
        QFETCH(QString, carte);
        QFETCH(QString, texte);
        QFETCH(bool, affichee);
        const std::unique_ptr<QWidget> vue(creerCarte(carte, texte));
        // A builder returns a widget in both cases, never null in these rows. The object name
        // carteVide is what tells the placeholder from a real card.
        QCOMPARE(vue->objectName() != u"carteVide", affichee);
        if (!affichee) {
            QVERIFY(vue->isHidden());
            // The placeholder must take no height in the page. A bare widget without a layout has
            // a size hint of -1, which passes the first condition; a widget held at a maximum
            // height of 0 passes the second.
            QCOMPARE(vue->sizeHint().height() <= 0 || vue->maximumHeight() == 0, true);
        }
    }

    // Unlike the contact entries, the general value is displayed exactly as stored, with its
    // spaces at both ends. The labels are found by object name, so renaming legende or valeur in
    // the card means changing it here as well.
    void valeurGenerale_nonRognee() {
        const std::unique_ptr<QWidget> carte(
            general_widgets::createOneDetailsLineGeneral(u"Responsable :"_s, u" Dr Abena "_s));
        QCOMPARE(carte->findChild<QLabel*>(u"legende"_s)->text(), u"Responsable :"_s);
        QCOMPARE(carte->findChild<QLabel*>(u"valeur"_s)->text(), u" Dr Abena "_s);
    }

    void legendes_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QStringList>("legendes"); // telephone, e-mail, website
        QTest::newRow("fr") << u"fr"_s
                            << QStringList{u"Tél.\u00A0:"_s, u"e-mail.:"_s, u"Site web\u00A0:"_s};
        QTest::newRow("en") << u"en"_s << QStringList{u"Phone:"_s, u"e-mail.:"_s, u"Website:"_s};
        QTest::newRow("de") << u"de"_s << QStringList{u"Tel.:"_s, u"e-mail.:"_s, u"Website:"_s};
    }
    void legendes() {
        QFETCH(QString, langue);
        QFETCH(QStringList, legendes);
        // The cards start without a parent. Adding them to the layout of colonne makes them its
        // children, so they are destroyed with it at the end of the test.
        QWidget colonne;
        auto* disposition = new QVBoxLayout(&colonne);
        const QList<QWidget*> cartes = {general_widgets::createOneCardTel(u"699"_s),
                                        general_widgets::createOneCardEMail(u"a@b.cm"_s),
                                        general_widgets::createOneCardWebsite(u"www.b.cm"_s)};
        for (QWidget* carte : cartes)
            disposition->addWidget(carte);
        // Built in French, then switched: the captions follow the language.
        appliquerLangue(langue);
        const auto vues = [&cartes] {
            QStringList textes;
            for (QWidget* carte : cartes)
                textes.append(carte->findChild<QLabel*>(u"legende"_s)->text());
            return textes;
        };
        // QTRY_COMPARE evaluates vues() again at each attempt, so the captions are read afresh
        // from the labels while events run. A list of texts taken once before the call would stay
        // in French.
        QTRY_COMPARE(vues(), legendes);
    }

    // Each tile of the card, tapped in turn, and what reached the launcher.
    void tuilesEtLiens_data() {
        QTest::addColumn<QString>("carte");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("tuiles");
        QTest::addColumn<QStringList>("appels");
        // A recorded call reads as method, mode, then address. A number without an international
        // prefix gets +237 in front, both on the tile and in the link: "699 00 00 00" becomes
        // +237699000000.
        QTest::newRow("deux numéros en groupes")
            << u"tel"_s << u"699 00 00 00, 677 11 22 33"_s
            << QStringList{u"+237699000000"_s, u"+237677112233"_s}
            << QStringList{u"ouvrir defaut tel:+237699000000"_s,
                           u"ouvrir defaut tel:+237677112233"_s};
        // A number that already starts with + or 00 keeps its own prefix, and just the spaces go.
        // "00237 677 11 22 33" becomes 00237677112233, not +23700237677112233.
        QTest::newRow("indicatif déjà là") << u"tel"_s << u"+237 699 00 00 00,00237 677 11 22 33"_s
                                           << QStringList{u"+237699000000"_s, u"00237677112233"_s}
                                           << QStringList{u"ouvrir defaut tel:+237699000000"_s,
                                                          u"ouvrir defaut tel:00237677112233"_s};
        QTest::newRow("autre pays")
            << u"tel"_s << u"+33 1 23 45 67 89"_s << QStringList{u"+33123456789"_s}
            << QStringList{u"ouvrir defaut tel:+33123456789"_s};
        QTest::newRow("vide") << u"tel"_s << QString() << QStringList{u"+237"_s}
                              << QStringList{u"ouvrir defaut tel:+237"_s};
        // The semicolon does not split the text, so both numbers end up in one tile. The tile
        // still shows, but its content does not make a valid call link and the tap sends nothing.
        QTest::newRow("point-virgule: une tuile, aucun appel")
            << u"tel"_s << u"699 00; 677 11"_s << QStringList{u"+23769900;67711"_s}
            << QStringList{};
        QTest::newRow("deux adresses")
            << u"mail"_s << u"a@exemple.cm, b@exemple.cm"_s
            << QStringList{u"a@exemple.cm"_s, u"b@exemple.cm"_s}
            << QStringList{u"ouvrir defaut mailto:a@exemple.cm?subject=Sorvane%20App."_s,
                           u"ouvrir defaut mailto:b@exemple.cm?subject=Sorvane%20App."_s};
        // The whole address has to stay in the path of the mailto link. A bare ? would start the
        // header fields and let "cc=" be read as one, and a bare # would start a fragment, so they
        // become %3F and %23, while the @ and the = stay as they are.
        QTest::newRow("adresse à encoder")
            << u"mail"_s << u"évêché?cc=x#y@exemple.cm"_s
            << QStringList{u"évêché?cc=x#y@exemple.cm"_s}
            << QStringList{
                   u"ouvrir defaut "
                   "mailto:%C3%A9v%C3%AAch%C3%A9%3Fcc=x%23y@exemple.cm?subject=Sorvane%20App."_s};
        // A site takes two calls: the launcher is first asked whether it can open the address,
        // then told to open it in the integrated mode. The question carries no mode, which
        // explains the two spaces after peutOuvrir.
        QTest::newRow("site sans schéma")
            << u"web"_s << u"www.pharma.cm"_s << QStringList{u"www.pharma.cm"_s}
            << QStringList{u"peutOuvrir  https://www.pharma.cm"_s,
                           u"ouvrir integre https://www.pharma.cm"_s};
        // This text contains "www", which is enough for the card and its tile to show. The scheme
        // is checked later, at the tap, and the link stops there; the tel: row below checks the
        // same for a scheme that is accepted on the telephone card.
        QTest::newRow("site refusé") << u"web"_s << u"javascript:alert('www')"_s
                                     << QStringList{u"javascript:alert('www')"_s} << QStringList{};
        QTest::newRow("lien d'appel dans un site")
            << u"web"_s << u"tel:699www"_s << QStringList{u"tel:699www"_s} << QStringList{};
    }
    void tuilesEtLiens() {
        QFETCH(QString, carte);
        QFETCH(QString, texte);
        QFETCH(QStringList, tuiles);
        QFETCH(QStringList, appels);
        FenetreTest f(creerCarte(carte, texte), {480, 800});
        // The leading :: is needed because the fetched column tuiles hides the helper of the same
        // name in this function.
        const QList<TuileLien*> vues = ::tuiles(f.navigateur->pageCourante());
        QCOMPARE(textes(vues), tuiles);
        // The tiles are tapped one after the other, and the calls are compared afterwards as one
        // list. The comparison therefore also checks that they reach the launcher in tile order.
        for (TuileLien* tuile : vues) {
            QVERIFY(tuile->isVisible());
            QTest::mouseClick(tuile, Qt::LeftButton);
        }
        if (appels.isEmpty()) {
            // A refused link never reaches the launcher: give a wrong call the time to come.
            QTest::qWait(50);
            QVERIFY(_lanceur.appels().isEmpty());
        } else {
            QTRY_COMPARE(_lanceur.resume(), appels);
        }
    }

    // A launcher that cannot open the site, or fails: the page stays as it is, the log
    // says why.
    void siteNonOuvert_rienNeChange_data() {
        QTest::addColumn<bool>("enPanne");
        QTest::addColumn<int>("appels");
        QTest::newRow("ne peut pas l'ouvrir") << false << 1;
        QTest::newRow("lanceur en panne") << true << 1;
    }
    void siteNonOuvert_rienNeChange() {
        QFETCH(bool, enPanne);
        QFETCH(int, appels);
        _lanceur.definirReponse(false);
        _lanceur.definirEnPanne(enPanne);
        // The expected message has to be declared before the call that logs it. QTest also fails
        // the test if the warning does not come, so this line is itself a check that the log names
        // the address.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^Could not launch https://www\\.pharma\\.cm"_s));
        attendre(functions_helper::launchOneURLIntern(u"www.pharma.cm"_s));
        // One call means that the attempt ended at the question: a refusal or a breakdown at
        // peutOuvrir must not be followed by ouvrir. A launcher that accepts the same site gets
        // two calls, as in the table above.
        QCOMPARE(_lanceur.appels().size(), appels);
        QCOMPARE(_lanceur.appels().first().methode, u"peutOuvrir"_s);
    }

    void mailAuFabricant_avecSujet() {
        attendre(functions_helper::writeOneEmail(u"contact@sorvane.example"_s));
        QCOMPARE(
            _lanceur.resume(),
            QStringList{u"ouvrir defaut mailto:contact@sorvane.example?subject=Sorvane%20App."_s});
    }
};

QTEST_MAIN(TestGeneralWidgets)
#include "test_general_widgets.moc"
