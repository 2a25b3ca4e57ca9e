// The doctor's and the pharmacy's registration forms against the stand-in service: what a
// registration sends and what the space shows after it, the field checks, the terms, the
// country choice, the pick from the pharmacy directory, a refusal of the service on one
// field, and, when SORVANE_CAPTURES names a folder, pictures of both forms in each language.

#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/medicaments/med_controller.h"
#include "donnees/ordonnances/ord_reglages.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "donnees/ordonnances/service/pharma_session.h"
#include "donnees/pharmacies/pharmacies_bloc.h"
#include "ecrans/lieux/recherche_lieux.h"
#include "ecrans/ordonnances/commun/entree_espace_medecin.h"
#include "ecrans/ordonnances/commun/ord_bouton_principal.h"
#include "ecrans/ordonnances/commun/ord_champ_formulaire.h"
#include "ecrans/ordonnances/medecin/espace_medecin_compte.h"
#include "ecrans/ordonnances/medecin/espace_medecin_page.h"
#include "ecrans/ordonnances/medecin/inscription_medecin_page.h"
#include "ecrans/ordonnances/pharmacie/inscription_pharmacie_page.h"
#include "faux_lanceur_url.h"
#include "fenetre_test.h"
#include "noyau/localisateur.h"
#include "noyau/travailleur_base.h"
#include "socle_ui/barre_message.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Valeurs = QMap<QString, QString>;

namespace {

// Yields an empty string when no bar is up, so a test can compare with QString() to say that
// nothing was announced.
QString message(const QWidget* contexte) {
    BarreMessage* barre = BarreMessage::courante(contexte);
    return barre != nullptr ? barre->texte() : QString();
}

// A form every check accepts, by field key.
Valeurs valeursValables(bool pharmacie) {
    // The outer spaces are there to be tested: the requests are expected with "6554/2013",
    // "Douala" and "Mbarga" trimmed, but with the password still " secret-12 ", spaces included.
    Valeurs valeurs{
        {u"numero_ordre"_s, u" 6554/2013 "_s},    {u"ville"_s, u" Douala "_s},
        {u"telephone"_s, u"+237 699 00 00 00"_s}, {u"email"_s, u"nouveau@exemple.cm"_s},
        {u"mot_de_passe"_s, u" secret-12 "_s},    {u"confirmation"_s, u" secret-12 "_s}};
    if (pharmacie) {
        valeurs[u"nom"_s] = u"Pharmacie Neuve"_s;
        valeurs[u"responsable"_s] = u"Awa Ngo"_s;
    } else {
        valeurs[u"nom"_s] = u" Mbarga "_s;
    }
    return valeurs;
}

// QMap iterates in key order, so "confirmation" is typed before "mot_de_passe", whatever the order
// on screen. A key left out leaves its field untouched, which the directory test relies on. Each
// key must name a field of the page, because the result of champ() is used unchecked.
void remplir(FormulaireInscription* page, const Valeurs& valeurs) {
    for (auto it = valeurs.cbegin(); it != valeurs.cend(); ++it) {
        QLineEdit* edition = page->champ(it.key())->edition();
        edition->clear();
        // The key simulation knows Latin-1 only: other letters go in as a paste would.
        bool latin1 = true;
        // "é" (U+00E9) and the no-break space (U+00A0) are below 0x100 and get typed; the "Œ" of
        // "CMŒ1" (U+0152) is not, so that whole value is inserted in one go. An empty value stays
        // on the typing branch and leaves the field cleared.
        for (QChar c : it.value())
            latin1 = latin1 && c.unicode() < 0x100;
        if (latin1)
            QTest::keyClicks(edition, it.value());
        else
            edition->insert(it.value());
    }
}

// The click is handled before this returns, so field errors can be read straight after it.
// Whatever depends on the service's answer comes later through the event loop and has to be
// awaited with a QTRY macro.
void soumettre(FormulaireInscription* page) {
    QTest::mouseClick(page->bouton(), Qt::LeftButton);
}

void accepter(FormulaireInscription* page) {
    page->findChild<QCheckBox*>(u"conditions"_s)->setChecked(true);
}

} // namespace

// Qt Test runs the private slots in declaration order and takes each "_data" slot as the table of
// rows for the slot of the same name. The members are shared by all the cases, so what one case
// changes in them must be put back in init(), in cleanup() or by the case itself.
class TestInscription final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    // Built from a reference to _banc, so it has to stay declared after it: members are
    // constructed in declaration order and destroyed in reverse.
    ControleOrdonnances _controle{_banc};
    std::unique_ptr<FauxLanceurUrl> _lanceur;

    // The registrations the service received, as "target body".
    QStringList inscriptions() {
        // The search matches both "inscription.php" and "pharmacie_inscription.php", so one helper
        // serves both forms. The empty defaults let an entry lacking either key through without an
        // exception.
        QStringList lignes;
        for (const Json& entree : _controle.journal()) {
            const std::string cible = entree.value("cible", "");
            if (cible.find("inscription.php") != std::string::npos)
                lignes.append(QString::fromStdString(cible + " " + entree.value("corps", "")));
        }
        return lignes;
    }

    // Feeds the settings directly, with no request: one pair gives
    // {"pays":[{"code":"GA","nom":"Gabon"}]}. Callers do this before opening the form, so that it
    // is built with the list already in place.
    static void definirPays(const std::vector<std::pair<const char*, const char*>>& pays) {
        // Starting from an explicit array keeps an empty list as [] where a default Json would be
        // null, and makes each push_back below add one object.
        Json liste = Json::array();
        for (const auto& [code, nom] : pays)
            liste.push_back({{"code", code}, {"nom", nom}});
        OrdReglages::_appliquer(Json{{"pays", liste}});
    }

    // Returns the concrete page type, so that callers reach members such as codePays() without a
    // cast. The page goes on top of the root page that FenetreTest received, which is why a depth
    // of 1 later means the form is gone.
    template <typename Page> static Page* ouvrir(FenetreTest& f) {
        auto* page = new Page;
        (void)f.navigateur->push(page);
        return page;
    }

private Q_SLOTS:
    void initTestCase() {
        _banc.activerCle();
        _banc.demarrerService();
        _lanceur = std::make_unique<FauxLanceurUrl>();
    }

    // Runs before each row of a data table, not just once per function. French comes first because
    // the expected texts are French and a previous case may have ended in German. The journal has
    // to hold no earlier registration, since the cases compare the whole list.
    void init() {
        appliquerLangue(u"fr"_s);
        _controle.nouveauCas();
        OrdReglages::_reinitialiserPourTests();
        _lanceur->vider();
    }

    // Runs even when a check has failed and left the test function early, so the controller
    // registered by the directory test cannot leak into the next case.
    void cleanup() {
        ControleOrdonnances::finirEcritures();
        Localisateur::reinitialiser();
    }

    // From the doctor's sign-in view: "Créer un compte", the form filled as a new doctor
    // would, one request with every key in order, then the space shows the new account.
    void medecinDepuisLEspace() {
        // A local object, so the window goes away on each exit path, including the early return of
        // a failed check.
        FenetreTest f(new QWidget, {900, 900});
        ouvrirEspaceMedecin(f.navigateur);
        auto* espace = qobject_cast<EspaceMedecinPage*>(f.navigateur->pageCourante());
        QVERIFY(espace != nullptr);
        // The space loads asynchronously, so the button is looked up only once loading is over.
        QTRY_VERIFY(espace->charge());
        QTest::mouseClick(espace->findChild<QPushButton*>(u"creerCompte"_s), Qt::LeftButton);
        auto* page = qobject_cast<InscriptionMedecinPage*>(f.navigateur->pageCourante());
        QVERIFY(page != nullptr);

        remplir(page, valeursValables(false));
        accepter(page);
        soumettre(page);
        // Comparing with the pointer taken earlier proves that the form gave way to the very page
        // it was opened from, not to a fresh copy of it.
        QTRY_COMPARE(f.navigateur->pageCourante(), espace);
        // ordered_json dumps keys in insertion order, so the comparison below also fixes the order
        // of the keys; plain json would sort them. Optional fields left blank are sent as "", and
        // the password confirmation is not sent at all.
        const Json attendu{{"nom", "Mbarga"},
                           {"prenom", ""},
                           {"specialite", ""},
                           {"numero_ordre", "6554/2013"},
                           {"structure_nom", ""},
                           {"pays", "CM"},
                           {"ville", "Douala"},
                           {"adresse", ""},
                           {"telephone", "+237 699 00 00 00"},
                           {"email", "nouveau@exemple.cm"},
                           {"mot_de_passe", " secret-12 "},
                           {"accepte_conditions", true},
                           {"appareil", "Sorvane windows"}};
        // Comparing the whole list also proves that a single request left: a double submit would
        // give two lines.
        QCOMPARE(inscriptions(), QStringList{u"/apps/sorvane/API/ordonnances/inscription.php "_s +
                                             QString::fromStdString(attendu.dump())});
        QTRY_COMPARE(espace->vueCourante()->objectName(), u"VueCompte"_s);
        QCOMPARE(espace->vueCompte()->medecin()->email(), u"nouveau@exemple.cm"_s);
        QVERIFY(!espace->vueCompte()->findChildren<QWidget*>(u"Etape"_s).isEmpty());
    }

    // Each check on its field, in a form otherwise valid with the terms box cleared: a
    // failing check shows under its field, a passing one lets the submit reach the terms
    // message; nothing is sent either way.
    void verifications_data() {
        // Column names must match the QFETCH names in verifications(). An empty "erreur" marks a
        // value the check accepts.
        QTest::addColumn<bool>("pharmacie");
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QString>("erreur");

        const QString email = u"Adresse e-mail non valable."_s;
        const QString telephone = u"Numéro de téléphone non valable."_s;
        const QString ordre = u"Numéro d'Ordre non valable."_s;
        QTest::newRow("e-mail simple") << false << u"email"_s << u"a@b.c"_s << QString();
        QTest::newRow("e-mail sans point") << false << u"email"_s << u"a@b"_s << email;
        QTest::newRow("e-mail avec espace") << false << u"email"_s << u"a b@c.d"_s << email;
        QTest::newRow("e-mail à deux @") << false << u"email"_s << u"a@@b.c"_s << email;
        // The no-break space must be refused like the ordinary one. The escape takes exactly four
        // hexadecimal digits, so the "b" after it is a letter of the address.
        QTest::newRow("e-mail avec espace insécable")
            << false << u"email"_s << u"a\u00a0b@c.d"_s << email;
        // Punctuation is accepted around the digits, 12 of them here. With the 5 refused in the
        // next row, the table shows that a minimum exists without fixing its exact value.
        QTest::newRow("téléphone ponctué")
            << false << u"telephone"_s << u"+237 (699) 00-00.00"_s << QString();
        QTest::newRow("téléphone de 5 chiffres")
            << false << u"telephone"_s << u"12345"_s << telephone;
        QTest::newRow("téléphone avec lettre")
            << false << u"telephone"_s << u"699 00 00 0a"_s << telephone;
        QTest::newRow("numéro d'Ordre de l'exemple")
            << false << u"numero_ordre"_s << u"6554/2013"_s << QString();
        // The slash of "6554/2013" passes but an underscore does not, so punctuation is not
        // accepted wholesale.
        QTest::newRow("numéro d'Ordre souligné")
            << false << u"numero_ordre"_s << u"65_54"_s << ordre;
        QTest::newRow("numéro d'Ordre accentué")
            << false << u"numero_ordre"_s << u"CMŒ1"_s << ordre;
        QTest::newRow("numéro d'Ordre d'un caractère")
            << false << u"numero_ordre"_s << u"6"_s << ordre;
        // With the one-character row above, this shows a bound at each end; the accepted example
        // has 9 characters.
        QTest::newRow("numéro d'Ordre de 41 caractères")
            << false << u"numero_ordre"_s << QString(41, u'1') << ordre;
        // Same input as the doctor's row, but the pharmacy form has its own wording for the error.
        QTest::newRow("numéro de pharmacien souligné")
            << true << u"numero_ordre"_s << u"65_54"_s
            << u"Numéro d'inscription à l'Ordre des pharmaciens non valable."_s;
        // Three spaces count as missing, so the check looks at the trimmed value.
        QTest::newRow("nom blanc") << false << u"nom"_s << u"   "_s << u"Obligatoire"_s;
        QTest::newRow("responsable vide")
            << true << u"responsable"_s << QString() << u"Obligatoire"_s;
        // Long enough at 8 characters, yet reported as missing rather than accepted: a password
        // made only of spaces is no password.
        QTest::newRow("mot de passe de 8 espaces")
            << false << u"mot_de_passe"_s << u"        "_s << u"Obligatoire"_s;
        QTest::newRow("mot de passe de 8 lettres")
            << false << u"mot_de_passe"_s << u"abcdefgh"_s << QString();
        // Together with the row above, this pins the limit: 8 passes, 7 fails.
        QTest::newRow("mot de passe de 7 lettres")
            << false << u"mot_de_passe"_s << u"abcdefg"_s << u"8 caractères au moins"_s;
        // Differs from " secret-12 " by one trailing space, so the two passwords are compared as
        // typed, without trimming.
        QTest::newRow("confirmation avec espace final")
            << false << u"confirmation"_s << u" secret-12  "_s
            << u"Les deux mots de passe sont différents."_s;
    }
    void verifications() {
        QFETCH(bool, pharmacie);
        QFETCH(QString, cle);
        QFETCH(QString, saisie);
        QFETCH(QString, erreur);

        FenetreTest f(new QWidget, {900, 900});
        // The two page types do not convert to each other, so one branch is cast to the common
        // base to give the conditional a type; the other then converts by itself.
        FormulaireInscription* page =
            pharmacie ? static_cast<FormulaireInscription*>(ouvrir<InscriptionPharmaciePage>(f))
                      : ouvrir<InscriptionMedecinPage>(f);
        Valeurs valeurs = valeursValables(pharmacie);
        valeurs[cle] = saisie;
        // The confirmation follows the password, otherwise these rows would also carry a mismatch
        // between the two fields.
        if (cle == u"mot_de_passe")
            valeurs[u"confirmation"_s] = saisie;
        remplir(page, valeurs);
        soumettre(page);
        QCOMPARE(page->champ(cle)->erreur(), erreur);
        // The terms box is left unticked on purpose, which makes its message the sign that the
        // field checks passed. When a field is wrong the bar stays silent.
        QCOMPARE(message(page), erreur.isEmpty()
                                    ? u"Veuillez accepter les conditions d'utilisation."_s
                                    : QString());
        QVERIFY(inscriptions().isEmpty());
        QCOMPARE(f.navigateur->pageCourante(), page);
        // A submit stopped by the form itself must leave the button usable for another try.
        QVERIFY(!page->bouton()->occupe());
    }

    // The country choice: none with one country (its code is sent), a drop-down over
    // every country starting on the first with more; the one chosen is sent.
    void pays_data() {
        QTest::addColumn<int>("nombre");
        QTest::addColumn<QString>("envoye");
        QTest::newRow("un pays") << 1 << u"GA"_s;
        QTest::newRow("trois pays") << 3 << u"CI"_s;
    }
    void pays() {
        QFETCH(int, nombre);
        QFETCH(QString, envoye);

        // The list is applied before the form is created below, because the presence of the
        // drop-down depends on how many countries there are.
        if (nombre == 1)
            definirPays({{"GA", "Gabon"}});
        else
            definirPays({{"CM", "Cameroun"}, {"SN", "Sénégal"}, {"CI", "Côte d'Ivoire"}});
        FenetreTest f(new QWidget, {900, 900});
        auto* page = ouvrir<InscriptionMedecinPage>(f);
        auto* choix = page->findChild<QComboBox*>(u"choixPays"_s);
        // findChild() gives null when no such child exists, so this one line covers both rows: no
        // drop-down for 1 country, one for 3.
        QCOMPARE(choix != nullptr, nombre > 1);
        if (choix != nullptr) {
            QStringList noms;
            for (int i = 0; i < choix->count(); ++i)
                noms.append(choix->itemText(i));
            QCOMPARE(noms, (QStringList{u"Cameroun"_s, u"Sénégal"_s, u"Côte d'Ivoire"_s}));
            QCOMPARE(choix->currentIndex(), 0);
            QCOMPARE(page->codePays(), u"CM"_s);
            // Index 2 is "CI", not the starting "CM", so a form that ignored the choice and sent
            // its default would fail.
            choix->setCurrentIndex(2);
        }
        remplir(page, valeursValables(false));
        accepter(page);
        soumettre(page);
        QTRY_COMPARE(inscriptions().size(), 1);
        // The dump is compact, so the text sought is "pays":"CI", with quotes and comma; the comma
        // is there because other keys follow this one.
        QVERIFY(inscriptions().constFirst().contains(u"\"pays\":\""_s + envoye + u"\","_s));
    }

    // A pick from the directory fills name and town, keeps the address when the pick has
    // none, and is sent as "nom_liste" only while the name is still the picked one.
    void pharmacieDepuisLAnnuaire_data() {
        QTest::addColumn<bool>("nomModifie");
        QTest::newRow("nom gardé") << false;
        QTest::newRow("une lettre changée") << true;
    }
    void pharmacieDepuisLAnnuaire() {
        QFETCH(bool, nomModifie);

        // A directory of two, the picked one with no location of its own.
        _banc.servir(u"pharmaPureJSON.php"_s,
                     R"([{"Nom":"Pharmacie du Lac","Region":"Extrême-Nord","Ville":"Kaélé",)"
                     R"("Emplacement":"#","Contact":"698 40 08 46"},)"
                     R"({"Nom":"Pharmacie du Lac Deïdo","Region":"Littoral","Ville":"Douala",)"
                     R"("Emplacement":"Youpwé","Contact":"656099992"}])");
        // An hour is far longer than the test, which keeps the delayed preload from firing in the
        // middle of it.
        MedController::Reglages reglages;
        reglages.delaiPrechargement = std::chrono::hours(1);
        QVERIFY(Localisateur::enregistrer(std::make_unique<MedController>(reglages)));
        FenetreTest f(new QWidget, {900, 900});
        auto* page = ouvrir<InscriptionPharmaciePage>(f);
        QLineEdit* adresse = page->champ(u"adresse"_s)->edition();
        // Typed before the pick, so that there is an address the pick could wrongly erase.
        QTest::keyClicks(adresse, u"Rue de la Gare"_s);
        // This text has a typographic apostrophe (U+2019), unlike the straight ones of most other
        // messages here; the comparison is exact, so the two are not interchangeable.
        QCOMPARE(page->findChild<QLabel*>(u"noteListe"_s)->text(),
                 u"Remplit le nom, la ville et l’adresse."_s);

        QTest::mouseClick(page->findChild<QPushButton*>(u"choisirDansListe"_s), Qt::LeftButton);
        auto* recherche = qobject_cast<RechercheLieux*>(f.navigateur->pageCourante());
        QVERIFY(recherche != nullptr);
        // The directory arrives asynchronously, so the filter is asked again until it finds
        // something, with a timeout of its own in place of the default of QTRY_VERIFY.
        QTRY_VERIFY_WITH_TIMEOUT(!recherche->filtrer(u"Pharmacie du Lac"_s).isEmpty(),
                                 attenteStockage);
        // The second pharmacy's name begins with the first one's, so the filter can return both;
        // only an exact match of the name is kept.
        LieuPartage lac;
        for (const LieuPartage& lieu : recherche->filtrer(u"Pharmacie du Lac"_s))
            if (lieu->nom() == u"Pharmacie du Lac")
                lac = lieu;
        QVERIFY(lac != nullptr);
        RechercheLieux::choisir(recherche->champ(), lac);
        QTRY_COMPARE(f.navigateur->pageCourante(), page);
        // The return to the form and the filling of its fields are not assumed to happen together,
        // so the name is awaited too. The town and the address are then compared directly.
        QTRY_COMPARE(page->champ(u"nom"_s)->texte(), u"Pharmacie du Lac"_s);
        QCOMPARE(page->champ(u"ville"_s)->texte(), u"Kaélé"_s);
        QCOMPARE(adresse->text(), u"Rue de la Gare"_s);
        QCOMPARE(page->findChild<QLabel*>(u"noteListe"_s)->text(),
                 u"Dans la liste\u00a0: Pharmacie du Lac"_s);

        Valeurs valeurs = valeursValables(true);
        // remplir() clears each field it is given, so name and town are taken out to leave the
        // picked values standing.
        valeurs.remove(u"nom"_s);
        valeurs.remove(u"ville"_s);
        remplir(page, valeurs);
        if (nomModifie) {
            QLineEdit* nom = page->champ(u"nom"_s)->edition();
            // Backspace removes the character before the cursor, so the cursor goes to the end
            // first: "Pharmacie du Lac" becomes "Pharmacie du La", then "Pharmacie du Lak".
            nom->setCursorPosition(nom->text().size());
            QTest::keyClick(nom, Qt::Key_Backspace);
            QTest::keyClicks(nom, u"k"_s);
        }
        accepter(page);
        soumettre(page);
        // Depth 1 is the root page alone: the form closes itself after a successful registration.
        QTRY_COMPARE(f.navigateur->profondeur(), 1);
        // After the one-letter change "nom_liste" is still sent, as an empty string, so both rows
        // expect the same keys in the same order.
        const Json attendu{{"nom", nomModifie ? "Pharmacie du Lak" : "Pharmacie du Lac"},
                           {"responsable", "Awa Ngo"},
                           {"numero_ordre", "6554/2013"},
                           {"pays", "CM"},
                           {"ville", "Kaélé"},
                           {"adresse", "Rue de la Gare"},
                           {"telephone", "+237 699 00 00 00"},
                           {"nom_liste", nomModifie ? "" : "Pharmacie du Lac"},
                           {"email", "nouveau@exemple.cm"},
                           {"mot_de_passe", " secret-12 "},
                           {"accepte_conditions", true},
                           {"appareil", "Sorvane windows"}};
        QCOMPARE(inscriptions(),
                 QStringList{u"/apps/sorvane/API/ordonnances/pharmacie_inscription.php "_s +
                             QString::fromStdString(attendu.dump())});
        QVERIFY(PharmaSession::instance().jeton().has_value());
        // The token is there as soon as the form has closed, whereas the pharmacy's record comes
        // later and has to be awaited.
        QTRY_VERIFY(PharmaSession::instance().pharmacie().valeur() != nullptr);
    }

    // The service's refusal naming one field: only the bar says it, no field is marked,
    // the form keeps what was typed and can be sent again.
    void refusDuService() {
        FenetreTest f(new QWidget, {900, 900});
        auto* page = ouvrir<InscriptionMedecinPage>(f);
        Valeurs valeurs = valeursValables(false);
        valeurs[u"email"_s] = u"medecin.verifie@exemple.cm"_s;
        remplir(page, valeurs);
        accepter(page);
        soumettre(page);
        QTRY_VERIFY(!message(page).isEmpty());
        QCOMPARE(message(page), u"Un compte existe déjà avec cette adresse e-mail."_s);
        for (const QString& cle : {u"email"_s, u"nom"_s, u"mot_de_passe"_s})
            QVERIFY2(page->champ(cle)->erreur().isEmpty(), qPrintable(cle));
        QCOMPARE(f.navigateur->pageCourante(), page);
        // The spaces are still in the field, so trimming applies to the values sent and not to
        // what the user sees.
        QCOMPARE(page->champ(u"nom"_s)->texte(), u" Mbarga "_s);
        QCOMPARE(page->champ(u"mot_de_passe"_s)->texte(), u" secret-12 "_s);
        QVERIFY(!page->bouton()->occupe());
        // A refused registration must not leave the doctor signed in.
        QVERIFY(!OrdSession::instance().jeton());
    }

    // Enter walks the fields in order, the eye shows and masks both passwords at once,
    // "Lire les conditions" opens the terms page in the browser, and the texts follow the
    // language.
    void clavierOeilEtConditions() {
        FenetreTest f(new QWidget, {900, 900});
        auto* page = ouvrir<InscriptionPharmaciePage>(f);
        QLineEdit* nom = page->champ(u"nom"_s)->edition();
        nom->setFocus();
        QTest::keyClick(nom, Qt::Key_Return);
        // hasFocus() is true only in the active window, so this check needs the test window to be
        // active.
        QVERIFY(page->champ(u"responsable"_s)->edition()->hasFocus());
        QLineEdit* confirmation = page->champ(u"confirmation"_s)->edition();
        confirmation->setFocus();
        QTest::keyClick(confirmation, Qt::Key_Return);
        // Enter on the last field neither moves on nor sends anything.
        QVERIFY(confirmation->hasFocus());
        QVERIFY(inscriptions().isEmpty());

        QLineEdit* motDePasse = page->champ(u"mot_de_passe"_s)->edition();
        QCOMPARE(motDePasse->echoMode(), QLineEdit::Password);
        QCOMPARE(confirmation->echoMode(), QLineEdit::Password);
        const QList<QToolButton*> yeux = page->findChildren<QToolButton*>(u"oeil"_s);
        QCOMPARE(yeux.size(), 2);
        // Shown with one eye, masked with the other: this proves the state is shared. If each eye
        // kept its own, the second click would be that eye's first and would reveal, leaving the
        // confirmation readable.
        QTest::mouseClick(yeux.last(), Qt::LeftButton);
        QCOMPARE(motDePasse->echoMode(), QLineEdit::Normal);
        QCOMPARE(confirmation->echoMode(), QLineEdit::Normal);
        QTest::mouseClick(yeux.first(), Qt::LeftButton);
        QCOMPARE(confirmation->echoMode(), QLineEdit::Password);

        QTest::mouseClick(page->findChild<QPushButton*>(u"lireConditions"_s), Qt::LeftButton);
        QTRY_COMPARE(_lanceur->appels().size(), 1);
        QCOMPARE(_lanceur->appels().constFirst().url,
                 u"https://www.sorvane.example/privacy/ordonnances.php"_s);
        QCOMPARE(message(page), QString());
        // A browser that does not take it: the user is told.
        _lanceur->definirReponse(false);
        QTest::mouseClick(page->findChild<QPushButton*>(u"lireConditions"_s), Qt::LeftButton);
        QTRY_COMPARE(message(page), u"Impossible d'ouvrir le lien."_s);
        // The launcher is shared by all the cases, so its answer is put back for those that
        // follow.
        _lanceur->definirReponse(true);

        // A language change re-sets every text in place and keeps what was typed.
        QTest::keyClicks(motDePasse, u"abc"_s);
        appliquerLangue(u"de"_s);
        // The new texts arrive through the event loop, so the button is awaited; once it has
        // changed, the other texts are compared without waiting.
        QTRY_COMPARE(page->bouton()->text(), u"Apothekenkonto erstellen"_s);
        QCOMPARE(page->findChild<QLabel*>(u"noteListe"_s)->text(),
                 u"Füllt Name, Ort und Adresse aus."_s);
        QCOMPARE(page->champ(u"mot_de_passe"_s)->findChild<QLabel*>(u"aideChamp"_s)->text(),
                 u"Mindestens 8 Zeichen"_s);
        QCOMPARE(page->findChild<QPushButton*>(u"lireConditions"_s)->text(),
                 u"Bedingungen lesen"_s);
        QCOMPARE(motDePasse->text(), u"abc"_s);
    }

    // Pictures of both forms in each language, the doctor's after a submit with errors.
    void captures() {
        // Without the variable the case is reported as skipped, not passed, so a normal run writes
        // no files.
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES names no folder");
        QDir().mkpath(dossier);
        // Two countries, because with a single one the drop-down would be absent from the
        // pictures.
        definirPays({{"CM", "Cameroun"}, {"SN", "Sénégal"}});
        for (const QString& langue : {u"fr"_s, u"en"_s, u"de"_s}) {
            appliquerLangue(langue);
            {
                FenetreTest f(new QWidget, {1000, 1400});
                auto* page = ouvrir<InscriptionMedecinPage>(f);
                // Only two fields are filled, and "a@b" lacks its dot, so the picture shows a
                // format error beside the errors of the required fields left empty.
                remplir(page, {{u"nom"_s, u"Mbarga"_s}, {u"email"_s, u"a@b"_s}});
                soumettre(page);
                QVERIFY(QTest::qWaitForWindowExposed(&f.fenetre));
                // save() returns false when the file cannot be written, which makes an unusable
                // folder fail the case. Names come out as "inscription_medecin_fr.png".
                QVERIFY(f.fenetre.grab().save(dossier + u"/inscription_medecin_"_s + langue +
                                              u".png"_s));
            }
            {
                // The inner braces destroy the doctor's window before this one opens, so a single
                // form is on screen at a time.
                FenetreTest f(new QWidget, {1000, 1400});
                ouvrir<InscriptionPharmaciePage>(f);
                QVERIFY(QTest::qWaitForWindowExposed(&f.fenetre));
                QVERIFY(f.fenetre.grab().save(dossier + u"/inscription_pharmacie_"_s + langue +
                                              u".png"_s));
            }
        }
    }
};

// Creates the QApplication that widgets need, then runs the class. The .moc include after it is
// required because a Q_OBJECT class is defined in a .cpp file: without it the meta-object code
// would be missing at link time.
QTEST_MAIN(TestInscription)
#include "test_inscription.moc"
