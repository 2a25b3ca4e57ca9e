// The supporting documents page against the stand-in service, through the fake file
// dialog and the fake URL launcher: the cards by kind of account and status, the file
// name a photo goes out under, the state while an upload runs, the deletion and its
// confirmation, the e-mail link, and a new doctor sending two photos from the account
// view. With SORVANE_CAPTURES naming a folder, pictures of the page in each language.

#include "aides_ecran.h"
#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "donnees/ordonnances/service/pharma_api.h"
#include "donnees/ordonnances/service/pharma_session.h"
#include "ecrans/ordonnances/commun/justificatifs_page.h"
#include "ecrans/ordonnances/medecin/espace_medecin_compte.h"
#include "ecrans/ordonnances/medecin/espace_medecin_page.h"
#include "faux_lanceur_url.h"
#include "faux_selecteur_fichiers.h"
#include "fenetre_test.h"
#include "noyau/travailleur_base.h"
#include "socle_ui/dialogue.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using justificatifs::CarteType;

namespace {

// A picture of w by h with some detail, so that it does not compress to almost nothing.
QByteArray image(int largeur, int hauteur, const char* format) {
    // The image starts with undefined pixels; the gradient fill below covers the whole rectangle,
    // so none of them reach the encoded file.
    QImage dessin(largeur, hauteur, QImage::Format_RGB32);
    QPainter peintre(&dessin);
    QLinearGradient degrade(0, 0, largeur, hauteur);
    degrade.setColorAt(0, QColor(3, 106, 156));
    degrade.setColorAt(1, QColor(250, 220, 120));
    peintre.fillRect(dessin.rect(), degrade);
    // One line every 37 pixels, each leaning the other way across the picture: a width of 200
    // gives six of them, at x = 0, 37, 74, 111, 148 and 185.
    for (int x = 0; x < largeur; x += 37)
        peintre.drawLine(x, 0, largeur - x, hauteur);
    // The painter has to let go of the image before it is encoded.
    peintre.end();
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    // The format is given explicitly because a buffer has no file name to deduce it from. This is
    // what lets a case put PNG bytes in a file named .jpg.
    QImageWriter ecrivain(&tampon, format);
    if (!ecrivain.write(dessin))
        qFatal("cannot write %s", format);
    return octets;
}

// The account documents the cards are checked against: one per kind of a pharmacy, and one
// of a kind neither account knows; the identity document has no date.
std::vector<OrdDocument> documentsEssai() {
    // Day, month, hour and minute are all single digits, so the expected strings show which of
    // them each language pads with a zero.
    const QDateTime mars(QDate(2026, 3, 5), QTime(8, 7));
    return {OrdDocument(1, u"carte_professionnelle"_s, mars),
            OrdDocument(2, u"autorisation"_s, mars), OrdDocument(3, u"piece_identite"_s, {}),
            OrdDocument(4, u"diplome"_s, mars)};
}

// Puts an account straight into the matching session, with no request to the service. The two
// sessions are separate: publishing a pharmacy leaves the doctor session as it was, and the
// reverse.
void publierCompte(bool pharmacie, bool verifie) {
    const QString statut = verifie ? u"verifie"_s : u"en_attente"_s;
    if (pharmacie) {
        ComptePharmacie::Champs champs;
        champs.nom = u"Pharmacie du Lac"_s;
        champs.numeroOrdre = u"PH-77"_s;
        champs.email = u"lac@exemple.cm"_s;
        champs.statut = statut;
        champs.documents = documentsEssai();
        PharmaSession::instance().publier(
            std::make_shared<const ComptePharmacie>(std::move(champs)));
    } else {
        Medecin::Champs champs;
        champs.nom = u"Mbarga"_s;
        champs.prenom = u"Paul"_s;
        champs.numeroOrdre = u"6554/2013"_s;
        champs.email = u"paul@exemple.cm"_s;
        champs.statut = statut;
        champs.documents = documentsEssai();
        OrdSession::instance().publier(std::make_shared<const Medecin>(std::move(champs)));
    }
}

// Texts of the labels with this object name anywhere under the root, in the order findChildren
// walks the tree. Comparing the whole list therefore checks the order of the cards as well as
// their wording.
QStringList textes(const QWidget* racine, const QString& nom) {
    QStringList resultat;
    for (const QLabel* label : racine->findChildren<QLabel*>(nom))
        resultat.append(label->text());
    return resultat;
}

// Null when the page has no card of that kind. The page's widgets change as documents and uploads
// come and go, so the cases call this again after each step instead of keeping a pointer.
CarteType* carte(const QWidget* page, const QString& cle) {
    return page->findChild<CarteType*>(u"carte_"_s + cle);
}

} // namespace

// Each case puts an account in a session, either directly with publierCompte or through the
// service with _controle, opens the page in a window, acts on it, then checks the widgets, the
// session and the requests the service logged. The sessions, the language and the fakes outlive a
// case, so init() has to bring them back to a known state before each data row.
class TestJustificatifs final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    // Built from _banc, so it must stay declared after it: members are constructed in declaration
    // order and destroyed in reverse.
    ControleOrdonnances _controle{_banc};
    FauxSelecteurFichiers _selecteur;
    FauxLanceurUrl _lanceur;

    // A picture file in the case folder, for the file dialog to pick.
    QString ecrire(const QString& nom, const QByteArray& octets) {
        // The name is kept as given, capitals and misleading extension included, since some cases
        // depend on it.
        const QString chemin = _banc.dossier().filePath(nom);
        QFile fichier(chemin);
        // A short write counts as a failure too. qFatal is used because the QtTest macros return
        // without a value, which a function returning a string cannot do.
        if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size())
            qFatal("cannot write %s", qPrintable(chemin));
        // The file is flushed and closed as the function returns, so the page reads it complete.
        return chemin;
    }

    // The uploads and deletions the service received, in order.
    Json envois() {
        // Works on the service's log, so a request appears here even when the service refused it.
        // Requests to other addresses are left out, which lets the cases compare exact counts.
        Json resultat = Json::array();
        for (const Json& entree : _controle.journal()) {
            const std::string cible = entree.value("cible", "");
            // The suffix matches both addresses: ordonnances/fichiers.php for a doctor and
            // ordonnances/pharmacie_fichiers.php for a pharmacy.
            if (cible.ends_with("fichiers.php"))
                resultat.push_back(entree);
        }
        return resultat;
    }

    // The returned pointer is only borrowed: the page is destroyed some time after the navigator
    // pops it, so a case that pops must not use it afterwards except through a QPointer.
    static JustificatifsPage* ouvrir(FenetreTest& f, bool pharmacie) {
        auto* page = new JustificatifsPage(pharmacie);
        (void)f.navigateur->push(page);
        return page;
    }

private Q_SLOTS:
    // Runs once, before the first case. The same service then answers every case, which is why the
    // per-case reset is in init().
    void initTestCase() {
        _banc.activerCle();
        _banc.demarrerService();
    }

    // Runs before each data row, not just each test function. The language must be set again
    // because langues() ends in English and captures() in German, while the other cases expect
    // French texts.
    void init() {
        appliquerLangue(u"fr"_s);
        _controle.nouveauCas();
        _selecteur.vider();
        // With no choice set, the fake dialog answers as if it had been cancelled;
        // envoiSansSucces() starts from that state.
        _selecteur.definirChoix({});
        _lanceur.vider();
    }

    // QtTest calls this even when a check failed and left the case early, so a failing row does
    // not skip it.
    void cleanup() { ControleOrdonnances::finirEcritures(); }

    // The cards by kind of account and status: labels in order, the documents of each
    // kind (with a date when there is one), and the actions an unverified account has.
    void cartes_data() {
        QTest::addColumn<bool>("pharmacie");
        QTest::addColumn<bool>("verifie");
        QTest::addColumn<QStringList>("libelles");
        QTest::addColumn<QStringList>("dates");

        // A doctor has three cards and a pharmacy four, the extra one being the licence to open,
        // in second place.
        const QStringList medecin{u"Carte professionnelle ou attestation de l'Ordre"_s,
                                  u"Pièce d'identité"_s, u"Autre document (facultatif)"_s};
        const QStringList pharmacie{u"Carte professionnelle ou attestation de l'Ordre"_s,
                                    u"Autorisation d’ouverture de l’officine"_s,
                                    u"Pièce d'identité"_s, u"Autre document (facultatif)"_s};
        // Of the four documents published, a pharmacy shows three, and the identity document has
        // no date, which leaves two. A doctor has no card for the licence either, so only the
        // professional card's date remains.
        const QStringList deuxDates{u"05/03/2026 08:07"_s, u"05/03/2026 08:07"_s};
        QTest::newRow("médecin en attente")
            << false << false << medecin << QStringList{u"05/03/2026 08:07"_s};
        QTest::newRow("médecin vérifié")
            << false << true << medecin << QStringList{u"05/03/2026 08:07"_s};
        QTest::newRow("pharmacie en attente") << true << false << pharmacie << deuxDates;
        QTest::newRow("pharmacie vérifiée") << true << true << pharmacie << deuxDates;
    }
    // Opens the page before there is an account, then publishes one and takes it away again, so
    // the same page goes through its empty, filled and emptied states.
    void cartes() {
        QFETCH(bool, pharmacie);
        QFETCH(bool, verifie);
        QFETCH(QStringList, libelles);
        QFETCH(QStringList, dates);

        // The plain QWidget is the window's first page; the documents page is pushed on top of it.
        FenetreTest f(new QWidget, {900, 1000});
        JustificatifsPage* page = ouvrir(f, pharmacie);
        // No account yet: nothing but the title bar.
        QVERIFY(page->findChildren<CarteType*>().isEmpty());
        QVERIFY(page->findChild<QLabel*>(u"introduction"_s) == nullptr);

        publierCompte(pharmacie, verifie);
        // No waiting here: the page has to rebuild its cards during the publication itself.
        QCOMPARE(textes(page, u"libelleType"_s), libelles);
        // The unknown kind shows nowhere; the undated identity document has no subtitle.
        QCOMPARE(page->findChildren<QWidget*>(u"document"_s).size(), pharmacie ? 3 : 2);
        QCOMPARE(textes(page, u"dateDocument"_s), dates);
        // An undated document still counts as held: it has its row, and below its card shows the
        // tick.
        QCOMPARE(carte(page, u"piece_identite"_s)->findChildren<QWidget*>(u"document"_s).size(), 1);
        // The "autre" card is empty although a document of an unknown kind was published, so such
        // a document is not filed there as a fallback. The icon is read from the label's "glyphe"
        // property.
        QCOMPARE(carte(page, u"autre"_s)
                     ->findChild<QLabel*>(u"etatType"_s)
                     ->property("glyphe")
                     .toString(),
                 u"radio_button_unchecked"_s);
        QCOMPARE(carte(page, u"piece_identite"_s)
                     ->findChild<QLabel*>(u"etatType"_s)
                     ->property("glyphe")
                     .toString(),
                 u"check_circle"_s);

        // These are looked up once for both branches; for a verified account the lists are empty
        // and the mail button is null.
        const QString intro = page->findChild<QLabel*>(u"introduction"_s)->text();
        const auto ajouts = page->findChildren<QPushButton*>(u"ajouterPhoto"_s);
        const auto suppressions = page->findChildren<QToolButton*>(u"supprimerDocument"_s);
        QPushButton* mail = page->findChild<QPushButton*>(u"pdfParEmail"_s);
        if (verifie) {
            QCOMPARE(intro, u"Votre compte est vérifié : les justificatifs ne peuvent plus être "
                            u"modifiés. Pour un changement, contactez-nous."_s);
            QVERIFY(ajouts.isEmpty());
            QVERIFY(suppressions.isEmpty());
            QVERIFY(mail == nullptr);
        } else {
            QVERIFY(
                intro.endsWith(u"\n\nConseil\u00a0: photo nette et bien éclairée, document entier "
                               u"visible, sans reflet."_s));
            // Comparing with the flag checks both directions: the pharmacy text must start this
            // way and the doctor text must not.
            QCOMPARE(intro.startsWith(u"Une photo de la carte professionnelle du pharmacien"_s),
                     pharmacie);
            // A kind that already holds a document can take another.
            QCOMPARE(ajouts.size(), libelles.size());
            QCOMPARE(ajouts.first()->text(), u"Ajouter une photo"_s);
            // One delete button per document shown, the undated one included.
            QCOMPARE(suppressions.size(), pharmacie ? 3 : 2);
            QCOMPARE(suppressions.first()->toolTip(), u"Supprimer"_s);
            QVERIFY(mail != nullptr);
            QCOMPARE(mail->text(), u"Un document en PDF\u00a0? Envoyez-le par e-mail"_s);
        }

        // Signed out while the page shows: the body empties.
        if (pharmacie)
            PharmaSession::instance().publier(nullptr);
        else
            OrdSession::instance().publier(nullptr);
        // Checked without running the event loop. Cards merely waiting for deleteLater would still
        // be found, so they must leave the page's tree at once.
        QVERIFY(page->findChildren<CarteType*>().isEmpty());
    }

    // The page stays open while the language changes twice, so its texts and dates must be redone
    // in place. A pharmacy under review is used because it has the most to translate: four cards,
    // the buttons and the mail link.
    void langues() {
        publierCompte(true, false);
        FenetreTest f(new QWidget, {900, 1000});
        JustificatifsPage* page = ouvrir(f, true);
        appliquerLangue(u"de"_s);
        // Delivers the language events queued for any object now, without waiting for the event
        // loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        // value(1) gives an empty string when the list is too short, so the check can retry while
        // the cards are being rebuilt. Index 1 is the licence, a card that only a pharmacy has.
        QTRY_COMPARE(textes(page, u"libelleType"_s).value(1), u"Betriebserlaubnis der Apotheke"_s);
        QCOMPARE(page->findChild<QPushButton*>(u"ajouterPhoto"_s)->text(), u"Foto hinzufügen"_s);
        // German drops the zeros of day and month but keeps that of the hour; English below also
        // puts the month first.
        QCOMPARE(textes(page, u"dateDocument"_s).first(), u"5.3.2026 08:07"_s);
        appliquerLangue(u"en"_s);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QTRY_COMPARE(textes(page, u"titreDocument"_s).first(), u"Document sent"_s);
        QCOMPARE(page->findChild<QPushButton*>(u"pdfParEmail"_s)->text(),
                 u"A PDF document? Send it by e-mail"_s);
        QCOMPARE(textes(page, u"dateDocument"_s).first(), u"3/5/2026 08:07"_s);
    }

    // The name a photo goes out under follows its content; a picture within the limits
    // goes out byte for byte.
    void envoi_data() {
        QTest::addColumn<bool>("pharmacie");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QString>("nomEnvoye");
        QTest::addColumn<bool>("inchange");

        // The only row over the limits. Being redrawn, the picture leaves as PNG although it came
        // in as JPEG, and its bytes differ from the file's.
        QTest::newRow("JPEG trop grand, réduit en PNG")
            << false << u"piece_identite"_s << u"CNI.JPG"_s << image(3000, 2000, "jpeg")
            << u"piece_identite.png"_s << false;
        // The name sent is built from the kind of document, not from the user's file name, and
        // .jpeg becomes .jpg.
        QTest::newRow("JPEG dans les limites")
            << false << u"carte_professionnelle"_s << u"carte.jpeg"_s << image(1000, 800, "jpeg")
            << u"carte_professionnelle.jpg"_s << true;
        // The bytes decide the extension: this file claims to be a JPEG but holds a PNG.
        QTest::newRow("PNG nommé .jpg") << false << u"autre"_s << u"scan.jpg"_s
                                        << image(800, 600, "png") << u"autre.png"_s << true;
        QTest::newRow("pharmacie, PNG en capitales")
            << true << u"autorisation"_s << u"SCAN.PNG"_s << image(640, 480, "png")
            << u"autorisation.png"_s << true;
    }
    // Goes through the real path, from the click on the card to the logged request and back to the
    // card, so it also covers the session update that follows an accepted upload.
    void envoi() {
        QFETCH(bool, pharmacie);
        QFETCH(QString, type);
        QFETCH(QString, fichier);
        QFETCH(QByteArray, contenu);
        QFETCH(QString, nomEnvoye);
        QFETCH(bool, inchange);

        // Accounts under review, without documents.
        if (pharmacie)
            _controle.connecterPharmacie(41);
        else
            _controle.connecterMedecin(13);
        FenetreTest f(new QWidget, {900, 1000});
        JustificatifsPage* page = ouvrir(f, pharmacie);
        const int avant =
            static_cast<int>(carte(page, type)->findChildren<QWidget*>(u"document"_s).size());
        // The choice must be in place before the click, which opens the dialog.
        _selecteur.definirChoix(ecrire(fichier, contenu));
        QTest::mouseClick(carte(page, type)->findChild<QPushButton*>(u"ajouterPhoto"_s),
                          Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(messageAffiche(page), u"Justificatif envoyé"_s, attenteStockage);
        // No retry: by the time the message shows, the upload must already be marked as over.
        QVERIFY(page->envoiEnCours().isEmpty());

        const Json recus = envois();
        // Exactly one request, so the reduction of a large picture does not lead to a second
        // upload.
        QCOMPARE(recus.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(recus[0].value("cible", "")),
                 pharmacie ? u"/apps/sorvane/API/ordonnances/pharmacie_fichiers.php"_s
                           : u"/apps/sorvane/API/ordonnances/fichiers.php"_s);
        // The parts of the form are found by name, so their order in the request does not matter.
        QString typeEnvoye;
        Json partieFichier;
        for (const Json& partie : recus[0]["parties"]) {
            if (partie.value("nom", "") == "type")
                typeEnvoye = QString::fromStdString(partie.value("contenu", ""));
            if (partie.value("nom", "") == "fichier")
                partieFichier = partie;
        }
        QCOMPARE(typeEnvoye, type);
        QCOMPARE(QString::fromStdString(partieFichier.value("fichier", "")), nomEnvoye);
        // The log gives a SHA-256 in hexadecimal for the file part, so the picture is compared by
        // its digest.
        const QByteArray empreinte =
            QCryptographicHash::hash(contenu, QCryptographicHash::Sha256).toHex();
        // The result of the comparison is itself compared with the flag. The row with the large
        // picture therefore fails if the original bytes go out, and the others fail if the picture
        // was encoded again.
        QCOMPARE(QByteArray::fromStdString(partieFichier.value("empreinte", "")) == empreinte,
                 inchange);
        // The account the answer published shows the new document.
        QTRY_COMPARE(carte(page, type)->findChildren<QWidget*>(u"document"_s).size(), avant + 1);
        QCOMPARE(
            carte(page, type)->findChild<QLabel*>(u"etatType"_s)->property("glyphe").toString(),
            u"check_circle"_s);
    }

    // Nothing picked, or a refusal of the service: nothing changes but the message.
    void envoiSansSucces() {
        _controle.connecterMedecin(13);
        FenetreTest f(new QWidget, {900, 1000});
        JustificatifsPage* page = ouvrir(f, false);
        // Counted beforehand so that the last check holds whatever the account starts with.
        const qsizetype documents = page->findChildren<QWidget*>(u"document"_s).size();
        attendre(page->_ajouter(u"autre"_s)); // the dialog cancelled
        // A cancelled dialog must end the operation before any request, and without a message.
        QVERIFY(envois().empty());
        QVERIFY(messageAffiche(page).isEmpty());

        // Set after the cancelled attempt; the next upload to this address gets the error and a
        // 409 status.
        _controle.forcerEnveloppe("fichiers.php", {{"erreur", "trop_de_documents"}}, 409);
        _selecteur.definirChoix(ecrire(u"a.png"_s, image(300, 200, "png")));
        attendre(page->_ajouter(u"autre"_s));
        QCOMPARE(envois().size(), std::size_t(1));
        QVERIFY(!messageAffiche(page).isEmpty());
        // The wording of the refusal is left open; it must only exist and differ from the success
        // message.
        QVERIFY(messageAffiche(page) != u"Justificatif envoyé"_s);
        QVERIFY(page->envoiEnCours().isEmpty());
        // The three cards of a doctor offer to add again, so a refusal does not leave the page
        // locked.
        QCOMPARE(page->findChildren<QPushButton*>(u"ajouterPhoto"_s).size(), 3);
        QCOMPARE(page->findChildren<QWidget*>(u"document"_s).size(), documents);
    }

    // While one upload runs: its card turns, no card offers to add, deletes still work.
    void pendantEnvoi() {
        _controle.connecterMedecin(13);
        // Gives the account one document before the page opens, so that there is a delete button
        // to check during the upload. This must come before the service is blocked, or the wait
        // would not end.
        attendre(OrdApi::envoyerFichier(u"carte_professionnelle"_s, image(200, 100, "png"),
                                        u"carte_professionnelle.png"_s));
        FenetreTest f(new QWidget, {900, 1000});
        JustificatifsPage* page = ouvrir(f, false);
        // From here the answer to an upload is held back, which keeps the page in its sending
        // state for as long as the checks need.
        QVERIFY(_banc.service().simuler(u"ordonnances/fichiers.php"_s, u"bloque"_s));
        _selecteur.definirChoix(ecrire(u"id.jpg"_s, image(400, 300, "jpeg")));
        // Pressed from the keyboard.
        auto* ajouter =
            carte(page, u"piece_identite"_s)->findChild<QPushButton*>(u"ajouterPhoto"_s);
        // The key needs the focus on the button, and the last check expects the focus to come back
        // there.
        ajouter->setFocus();
        QTest::keyClick(ajouter, Qt::Key_Space);
        QTRY_COMPARE(page->envoiEnCours(), u"piece_identite"_s);
        // The buttons are removed, not just disabled, so the pointer "ajouter" must not be used
        // from here on.
        QVERIFY(page->findChildren<QPushButton*>(u"ajouterPhoto"_s).isEmpty());
        QVERIFY(carte(page, u"piece_identite"_s)->findChild<QWidget*>(u"envoiEnCours"_s));
        QCOMPARE(page->findChildren<QWidget*>(u"envoiEnCours"_s).size(), 1);
        // A second add started some other way is dropped.
        attendre(page->_ajouter(u"autre"_s));
        // Still the one call from the first photo: the second attempt is dropped before the dialog
        // opens, not after a file was picked.
        QCOMPARE(_selecteur.appels().size(), 1);

        auto* supprimer = page->findChild<QToolButton*>(u"supprimerDocument"_s);
        QVERIFY(supprimer != nullptr && supprimer->isEnabled());

        // Lets the held answer go, and the upload finishes normally.
        QVERIFY(_banc.service().simuler(u"ordonnances/fichiers.php"_s, u"normal"_s));
        QTRY_COMPARE_WITH_TIMEOUT(messageAffiche(page), u"Justificatif envoyé"_s, attenteStockage);
        QCOMPARE(page->findChildren<QPushButton*>(u"ajouterPhoto"_s).size(), 3);
        QVERIFY(page->findChild<QWidget*>(u"envoiEnCours"_s) == nullptr);
        // The focus is back on the button that started it, for the next photo.
        QTRY_VERIFY(QApplication::focusWidget() != nullptr);
        // The button is looked up again because the one that was pressed disappeared during the
        // upload: the page has to give the focus to its replacement.
        QCOMPARE(QApplication::focusWidget(),
                 carte(page, u"piece_identite"_s)->findChild<QPushButton*>(u"ajouterPhoto"_s));
    }

    // The page closed while its upload runs: the answer still lands in the session, and
    // nothing shows.
    void fermeePendantEnvoi() {
        _controle.connecterMedecin(13);
        FenetreTest f(new QWidget, {900, 1000});
        // A QPointer becomes null when the page is destroyed, which is how the case knows the page
        // is really gone.
        QPointer<JustificatifsPage> page = ouvrir(f, false);
        QVERIFY(_banc.service().simuler(u"ordonnances/fichiers.php"_s, u"bloque"_s));
        _selecteur.definirChoix(ecrire(u"id.jpg"_s, image(400, 300, "jpeg")));
        QTest::mouseClick(carte(page, u"autre"_s)->findChild<QPushButton*>(u"ajouterPhoto"_s),
                          Qt::LeftButton);
        // The upload must have started before the page is closed, otherwise the case would only
        // test closing an idle page.
        QTRY_COMPARE(page->envoiEnCours(), u"autre"_s);
        // Read while the answer is held back, so the new document is not in this count.
        const int documents = OrdSession::instance().medecin().valeur()->nombreDocuments();
        QVERIFY(f.navigateur->pop());
        // The page goes some time after the pop. Waiting for it before unblocking guarantees that
        // the answer arrives with no page left to receive it.
        QTRY_VERIFY(page.isNull());
        QVERIFY(_banc.service().simuler(u"ordonnances/fichiers.php"_s, u"normal"_s));
        QTRY_COMPARE_WITH_TIMEOUT(OrdSession::instance().medecin().valeur()->nombreDocuments(),
                                  documents + 1, attenteStockage);
        // Searched from the navigator, as a message could now only appear on what remains in the
        // window.
        QVERIFY(messageAffiche(f.navigateur).isEmpty());
    }

    // Only "Supprimer" sends the deletion; cancelling or dismissing sends nothing.
    void suppression_data() {
        // The last row confirms like the first one; only the service's answer differs.
        QTest::addColumn<QString>("geste");
        QTest::addColumn<QString>("refus"); // the service's answer, empty: success
        QTest::newRow("supprimer") << u"supprimer"_s << QString();
        QTest::newRow("annuler") << u"annuler"_s << QString();
        QTest::newRow("Échap") << u"Échap"_s << QString();
        QTest::newRow("refusée") << u"supprimer"_s << u"documents_verrouilles"_s;
    }
    void suppression() {
        QFETCH(QString, geste);
        QFETCH(QString, refus);

        _controle.connecterPharmacie(41);
        // The document is created through the service so that it has a real identifier, which the
        // deletion request must carry.
        const ComptePharmacie compte = attendre(
            PharmaApi::envoyerDocument(u"autre"_s, image(200, 100, "png"), u"autre.png"_s));
        const std::int64_t id = compte.documents().at(0).id();
        // Set after the upload above, which goes to the same address and would otherwise be
        // refused.
        if (!refus.isEmpty())
            _controle.forcerEnveloppe("pharmacie_fichiers.php", {{"erreur", refus.toStdString()}},
                                      403);
        // Already counts the upload that prepared the case, hence comparisons with this number and
        // not with zero.
        const std::size_t avant = envois().size();
        FenetreTest f(new QWidget, {900, 1000});
        JustificatifsPage* page = ouvrir(f, true);
        QTest::mouseClick(page->findChild<QToolButton*>(u"supprimerDocument"_s), Qt::LeftButton);
        Dialogue* dialogue = nullptr;
        // The assignment sits inside the retried condition: the lookup is repeated until the
        // dialog exists. It is searched from the window, not from the page.
        QTRY_VERIFY((dialogue = f.fenetre.findChild<Dialogue*>()) != nullptr);
        QCOMPARE(dialogue->findChild<QLabel*>(u"texteDialogue"_s)->text(),
                 u"Supprimer ce justificatif\u00a0?"_s);
        auto* annuler = dialogue->findChild<QPushButton*>(u"boutonAnnuler"_s);
        auto* confirmer = dialogue->findChild<QPushButton*>(u"boutonConfirmer"_s);
        QCOMPARE(annuler->text(), u"Annuler"_s);
        QCOMPARE(confirmer->text(), u"Supprimer"_s);
        if (geste == u"supprimer")
            QTest::mouseClick(confirmer, Qt::LeftButton);
        else if (geste == u"annuler")
            QTest::mouseClick(annuler, Qt::LeftButton);
        else
            QTest::keyClick(annuler, Qt::Key_Escape);
        QTRY_VERIFY(f.fenetre.findChild<Dialogue*>() == nullptr);

        if (geste != u"supprimer") {
            // Gives work queued by the closing dialog a turn before the requests are counted.
            QCoreApplication::processEvents();
            QCOMPARE(envois().size(), avant);
            QCOMPARE(page->findChildren<QWidget*>(u"document"_s).size(), 1);
            return;
        }
        QTRY_COMPARE(envois().size(), avant + 1);
        // The latest entry is the deletion, the earlier one being the upload that prepared the
        // case.
        const Json corps = Json::parse(envois().back().value("corps", "{}"));
        // ordered_json compares keys in order too, so the body must hold "action" first, then
        // "id", and nothing else.
        QVERIFY2((corps == Json{{"action", "supprimer_document"}, {"id", id}}),
                 corps.dump().c_str());
        if (refus.isEmpty()) {
            QTRY_VERIFY(page->findChildren<QWidget*>(u"document"_s).isEmpty());
            // A successful deletion is silent: the row going away is the only sign. A refusal
            // shows a message and keeps the row.
            QVERIFY(messageAffiche(page).isEmpty());
        } else {
            QTRY_VERIFY(!messageAffiche(page).isEmpty());
            QCOMPARE(page->findChildren<QWidget*>(u"document"_s).size(), 1);
        }
    }

    // The subject and body go out as URI components: only letters, digits and - _ . ! ~ * '
    // ( ) as they are, a space as %20, UTF-8 for the rest.
    void lienParEmail() {
        // Written out already encoded: %E2%80%93 is the dash, %2F the slash, %C2%B0 the degree
        // sign and %0A a line break, while the brackets and the apostrophe stay as they are. The
        // surname comes before the first name.
        const QString attendu =
            u"mailto:"_s + espace_medecin::adresseSupport() +
            u"?subject=Justificatifs%20%E2%80%93%20Dr%20Mbarga%20Paul%20(6554%2F2013)"
            u"&body=Compte%20%2F%20Account%20%3A%20paul%40exemple.cm%0AN%C2%B0%20d'Ordre%20%3A%20"
            u"6554%2F2013%0A%0A(Joindre%20le%20PDF%20%2F%20Attach%20the%20PDF)%0A"_s;
        publierCompte(false, false);
        FenetreTest f(new QWidget, {900, 1000});
        JustificatifsPage* page = ouvrir(f, false);
        QTest::mouseClick(page->findChild<QPushButton*>(u"pdfParEmail"_s), Qt::LeftButton);
        // The whole record is compared, so the click must open this link once and nothing else.
        QTRY_COMPARE(_lanceur.resume(), QStringList{u"ouvrir defaut "_s + attendu});

        // A pharmacy is named by its name alone.
        const auto lien = justificatifs::lienPdf(u"Pharmacie du Lac"_s, u"PH-77"_s, u"x@y.z"_s);
        // The link is optional, so it is checked before it is read.
        QVERIFY(lien.has_value());
        // Fully encoded, because the default form of toString would turn %20 back into spaces and
        // the text would not match.
        QVERIFY(lien->url()
                    .toString(QUrl::FullyEncoded)
                    .contains(
                        u"?subject=Justificatifs%20%E2%80%93%20Pharmacie%20du%20Lac%20(PH-77)&"_s));
    }

    // A new doctor registers, opens the documents from the account's steps, sends two
    // photos through the file dialog, and the account shows them on return.
    void nouveauMedecin() {
        // The optional fields are sent as empty strings. No account is connected by _controle
        // here: registering must itself open the session, as checked just below.
        attendre(OrdApi::inscription(Json{{"nom", "Mbarga"},
                                          {"prenom", "Paul"},
                                          {"specialite", ""},
                                          {"numero_ordre", "6554/2013"},
                                          {"structure_nom", ""},
                                          {"pays", "CM"},
                                          {"ville", "Yaoundé"},
                                          {"adresse", ""},
                                          {"telephone", "+237 699 00 00 00"},
                                          {"email", "paul.mbarga@exemple.cm"},
                                          {"mot_de_passe", "un-mot-de-passe-1"},
                                          {"accepte_conditions", true},
                                          {"appareil", "Sorvane windows"}}));
        ControleOrdonnances::finirEcritures();
        QVERIFY(OrdSession::instance().medecin().valeur() != nullptr);

        FenetreTest f(new QWidget, {1000, 1000});
        ouvrirEspaceMedecin(f.navigateur);
        auto* espace = qobject_cast<EspaceMedecinPage*>(f.navigateur->pageCourante());
        QVERIFY(espace != nullptr);
        QTRY_VERIFY(espace->charge() && espace->vueCompte() != nullptr);
        auto* etape = espace->vueCompte()->findChild<QPushButton*>(u"etapeJustificatifs"_s);
        QVERIFY(etape != nullptr);
        QCOMPARE(etape->text(), u"Ajouter les justificatifs"_s);
        QTest::mouseClick(etape, Qt::LeftButton);
        JustificatifsPage* page = nullptr;
        // The page is opened by the application this time, so the pointer comes from the
        // navigator, and the cast gives null until the documents page is the current one.
        QTRY_VERIFY((page = qobject_cast<JustificatifsPage*>(f.navigateur->pageCourante())));

        const QList<std::pair<QString, QString>> photos{
            {u"carte_professionnelle"_s, ecrire(u"carte.jpg"_s, image(1200, 800, "jpeg"))},
            {u"piece_identite"_s, ecrire(u"cni.png"_s, image(900, 600, "png"))}};
        for (const auto& [type, chemin] : photos) {
            // Replaces the previous choice, so each turn picks its own file.
            _selecteur.definirChoix(chemin);
            QPushButton* ajouter = nullptr;
            // The add buttons are absent while an upload runs, so the second turn may have to wait
            // for its button to return.
            QTRY_VERIFY((ajouter = carte(page, type)->findChild<QPushButton*>(u"ajouterPhoto"_s)));
            QTest::mouseClick(ajouter, Qt::LeftButton);
            // The account is new and each kind is used once, so one document per card is the exact
            // count.
            QTRY_COMPARE_WITH_TIMEOUT(
                carte(page, type)->findChildren<QWidget*>(u"document"_s).size(), 1,
                attenteStockage);
            // The next photo must not start earlier: an add made during an upload is ignored.
            QTRY_VERIFY(page->envoiEnCours().isEmpty());
        }
        QCOMPARE(OrdSession::instance().medecin().valeur()->nombreDocuments(), 2);

        QVERIFY(f.navigateur->pop());
        // The same page object must come back, so its account view has to pick up the new
        // documents without being reopened.
        QTRY_COMPARE(f.navigateur->pageCourante(), espace);
        QTRY_COMPARE(espace->vueCompte()
                         ->findChild<espace_medecin::LigneCompte*>(u"ligneJustificatifs"_s)
                         ->sousTitre(),
                     u"2 justificatifs envoyés"_s);
        // The step's button changes its text once documents exist; it read "Ajouter les
        // justificatifs" before.
        QCOMPARE(espace->vueCompte()->findChild<QPushButton*>(u"etapeJustificatifs"_s)->text(),
                 u"Voir les justificatifs"_s);
    }

    // Pictures of the page for a doctor under review with one document, and for a verified
    // pharmacy, in each language.
    void captures() {
        // Without the variable the case is reported as skipped, so ordinary runs write no
        // pictures.
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES names no folder");
        QDir().mkpath(dossier);
        // Built here instead of with publierCompte, which would give the doctor more than one
        // document.
        Medecin::Champs medecin;
        medecin.nom = u"Mbarga"_s;
        medecin.prenom = u"Paul"_s;
        medecin.numeroOrdre = u"6554/2013"_s;
        medecin.statut = u"en_attente"_s;
        medecin.documents = {
            OrdDocument(1, u"carte_professionnelle"_s, QDateTime(QDate(2026, 3, 5), QTime(8, 7)))};
        OrdSession::instance().publier(std::make_shared<const Medecin>(medecin));
        // The doctor and the pharmacy can both be signed in, as each page reads only the session
        // of its own kind of account.
        publierCompte(true, true);
        for (const QString& langue : {u"fr"_s, u"en"_s, u"de"_s}) {
            // Set before the windows are created, so each page is built directly in this language.
            appliquerLangue(langue);
            for (const bool pharmacie : {false, true}) {
                // A new window for each picture, closed at the end of the turn. Three languages
                // and two accounts give six files.
                FenetreTest f(new QWidget, {900, 900});
                ouvrir(f, pharmacie);
                // The window must be on screen before it is grabbed, so that its layout is final.
                QVERIFY(QTest::qWaitForWindowExposed(&f.fenetre));
                // A name reads, for example, justificatifs_medecin_en_attente_fr.png. A picture
                // that cannot be saved fails the case.
                QVERIFY(f.fenetre.grab().save(
                    dossier + u"/justificatifs_"_s +
                    (pharmacie ? u"pharmacie_verifiee_"_s : u"medecin_en_attente_"_s) + langue +
                    u".png"_s));
            }
        }
    }
};

QTEST_MAIN(TestJustificatifs)
#include "test_justificatifs.moc"
