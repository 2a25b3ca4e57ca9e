// The signature pad and the stamp and logo pages, driven as a doctor would: drawing with the
// mouse and a finger, the PNG at three times the frame, the upload and its failure, and the
// stamp picked in the file dialog, shrunk and sent.

#include "aides_ecran.h"
#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/commun/constantes.h"
#include "donnees/ordonnances/medecin.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "ecrans/ordonnances/commun/ord_bouton_principal.h"
#include "ecrans/ordonnances/medecin/image_ordonnance_page.h"
#include "ecrans/ordonnances/medecin/signature_page.h"
#include "faux_selecteur_fichiers.h"
#include "fenetre_test.h"
#include "socle_ui/barre_message.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Bytes that cannot be decoded give a null image of size 0 × 0, so the size comparisons in the
// tests fail on them without a separate check.
QImage imagePng(const QByteArray& octets) {
    QImage image;
    image.loadFromData(octets, "PNG");
    return image;
}

// Makes a photo-like source for the stamp: opaque, since RGB32 and JPEG carry no transparency. At
// 4000 × 3000 the ellipse fills the rectangle from (1000, 750), 2000 wide and 1500 high.
QByteArray jpeg(int largeur, int hauteur) {
    QImage dessin(largeur, hauteur, QImage::Format_RGB32);
    dessin.fill(QColor(240, 240, 250));
    QPainter peintre(&dessin);
    peintre.setPen(QPen(Qt::darkBlue, 12));
    peintre.drawEllipse(QRect(largeur / 4, hauteur / 4, largeur / 2, hauteur / 2));
    // The painter must be finished before the image is saved, so that the drawing is complete and
    // no longer in use.
    peintre.end();
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    dessin.save(&tampon, "JPEG", 90);
    return octets;
}

} // namespace

// Requests are counted from a mark in the service's journal: connecter() sets it after the
// sign-in, and a test moves it again before the step it wants to count alone.
class TestSignaturePage final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    // Stands in for the file dialog: a click on the choose button gets the path last given to
    // definirChoix().
    FauxSelecteurFichiers _selecteur;
    QTemporaryDir _dossier;

    ControleOrdonnances _controle{_banc};

    Json demander(const QByteArray& methode, const QString& chemin, const Json& corps = nullptr) {
        return _controle.demander(methode, chemin, corps);
    }

    // Signs in a sample doctor at the stand-in (12 keeps a signature and a stamp, 13 none).
    void connecter(int id) {
        // The mark is moved after the sign-in, so its requests do not count in requetes().
        _controle.connecterMedecin(id);
        viderJournal();
    }

    // Nothing is erased at the service, only the starting mark moves. init() leaves the mark
    // alone, so a test must pass through connecter() or this method before it relies on
    // requetes().
    void viderJournal() { _debutJournal = journal().size(); }
    Json journal() { return _controle.journal(); }
    // The requests received since the last viderJournal().
    Json requetes() { return _controle.journalDepuis(_debutJournal); }
    std::size_t _debutJournal = 0;

    // Widens the window until the frame is `largeur` wide.
    static void cadreDe(FenetreTest& f, SignaturePage* page, int largeur) {
        // Each pass adds the missing width to the window: with a window of 600, a frame of 560 and
        // a target of 400, the window becomes 440. The frame need not follow pixel for pixel,
        // hence up to four passes before the final comparison.
        for (int essai = 0; essai < 4 && page->cadre()->width() != largeur; ++essai) {
            f.fenetre.resize(f.fenetre.width() + largeur - page->cadre()->width(),
                             f.fenetre.height());
            // Lets the layout take in the new window size before the frame's width is read again.
            QCoreApplication::processEvents();
        }
        QCOMPARE(page->cadre()->width(), largeur);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(_dossier.isValid());
        _banc.activerCle();
        _banc.demarrerService();
    }

    // The service address is set again for each test because signatureActuelleEtEnvoi() points it
    // elsewhere and may stop before putting it back. Each change of the variable goes with a
    // recharger(), which makes the constants take it in.
    void init() {
        _banc.reinitialiser();
        _banc.stockage().vider();
        qputenv("SORVANE_SERVICE_LOCAL", _banc.service().base().toString().toUtf8());
        constantes::recharger();
        demander("POST", u"/_controle/ordonnances/reinitialiser"_s, Json::object());
        attendre(OrdSession::instance().effacer());
        appliquerLangue(u"fr"_s);
        // Forgets the path chosen in an earlier test, so no dialog can pick it up by accident.
        _selecteur.definirChoix({});
    }

    // Both heights match a ratio of 2.2 applied to the final width: 1200 / 2.2 = 545.45 gives 545,
    // and 1500 / 2.2 = 681.8 gives 682. Rounding the frame's height first would give 182 × 3 = 546
    // for the first row.
    void pngATroisFoisLeCadre_data() {
        QTest::addColumn<int>("largeur");
        QTest::addColumn<QSize>("png");
        QTest::newRow("400") << 400 << QSize(1200, 545);
        QTest::newRow("500") << 500 << QSize(1500, 682);
    }
    void pngATroisFoisLeCadre() {
        QFETCH(int, largeur);
        QFETCH(QSize, png);
        // Doctor 13 keeps no signature, which the count of zero requests at the end depends on.
        connecter(13);
        auto* page = new SignaturePage;
        FenetreTest f(page, {largeur + 200, 800});
        cadreDe(f, page, largeur);

        auto* effacer = page->findChild<QPushButton*>(u"effacer"_s);
        auto* enregistrer = page->findChild<OrdBoutonPrincipal*>(u"enregistrer"_s);
        // With no stroke there is nothing to erase or save; both buttons follow the list of
        // strokes, and go back to this state after the erase below.
        QVERIFY(!effacer->isEnabled());
        QVERIFY(!enregistrer->isEnabled());

        // One click without a move: a dot as wide as the line.
        QTest::mouseClick(page->cadre(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(page->traits().size(), 1);
        QVERIFY(effacer->isEnabled());
        QVERIFY(enregistrer->isEnabled());

        const QImage image = imagePng(page->_versPng());
        QCOMPARE(image.size(), png);
        // The corner lies away from the dot and must be fully transparent: the PNG carries the ink
        // only, with no background.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        // The click at (10, 10) in the frame lands at (30, 30) in the image, which is three times
        // larger.
        const QColor centre = image.pixelColor(30, 30);
        QCOMPARE(centre.alpha(), 255);
        // rgb() includes the alpha in its top byte, so 0xFF0B1F44 is masked down to the three
        // colour bytes before the comparison.
        QCOMPARE(centre.rgb() & 0xFFFFFF, 0x0B1F44u);
        // The dot's radius is 1.3 × 3 = 3.9 pixels: nothing beyond it.
        QCOMPARE(qAlpha(image.pixel(30 + 5, 30)), 0);

        QTest::mouseClick(effacer, Qt::LeftButton);
        QVERIFY(page->traits().isEmpty());
        QVERIFY(!enregistrer->isEnabled());
        // No signature kept at the service: none asked for.
        QCOMPARE(requetes().size(), 0u);
    }

    // A finger's stroke is one stroke: no mouse event is made from it as well.
    void unTraitAuDoigt() {
        auto* page = new SignaturePage;
        FenetreTest f(page, {600, 800});
        QPointingDevice* ecran = QTest::createTouchDevice();
        QWidget* cadre = page->cadre();
        // Each touchEvent() sequence is sent when its temporary is destroyed at the end of the
        // statement, so these four lines are four separate events of the same finger, number 0.
        QTest::touchEvent(cadre, ecran).press(0, QPoint(20, 20), cadre);
        QTest::touchEvent(cadre, ecran).move(0, QPoint(60, 40), cadre);
        QTest::touchEvent(cadre, ecran).move(0, QPoint(90, 50), cadre);
        QTest::touchEvent(cadre, ecran).release(0, QPoint(90, 50), cadre);
        // Gives any mouse event derived from the touch the time to arrive; without it, a second
        // stroke could go unnoticed by the count.
        QCoreApplication::processEvents();
        QCOMPARE(page->traits().size(), 1);
        // The press and the two moves make the three points; the release, at the same place as the
        // last move, adds none.
        QCOMPARE(page->traits().first().size(), 3);
        QVERIFY(!page->dessinEnCours());
    }

    void signatureActuelleEtEnvoi() {
        // Doctor 12 has a signature at the service, so the page has one to fetch and show.
        connecter(12);
        // Above the account view, which it goes back to once saved.
        FenetreTest f(new QWidget, {600, 800});
        auto* page = new SignaturePage;
        f.navigateur->push(page);
        // The kept signature is asked for and shown above the frame.
        QTRY_VERIFY(page->findChild<QWidget*>(u"carteSignatureActuelle"_s)->isVisible());
        QVERIFY(!page->findChild<QLabel*>(u"signatureActuelle"_s)->pixmap().isNull());

        QTest::mousePress(page->cadre(), Qt::LeftButton, {}, QPoint(20, 30));
        QTest::mouseMove(page->cadre(), QPoint(80, 60));
        QTest::mouseRelease(page->cadre(), Qt::LeftButton, {}, QPoint(80, 60));
        QCOMPARE(page->traits().size(), 1);

        // Without the service: the message, the strokes kept, the button ready again.
        qputenv("SORVANE_SERVICE_LOCAL", BancEssai::adresseSansService().toString().toUtf8());
        constantes::recharger();
        auto* enregistrer = page->findChild<OrdBoutonPrincipal*>(u"enregistrer"_s);
        QTest::mouseClick(enregistrer, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(
            messageAffiche(page),
            u"Pas de connexion au serveur. Vérifiez votre connexion internet."_s, attenteStockage);
        // The strokes survive the failure, so the second click below sends them without drawing
        // again.
        QCOMPARE(page->traits().size(), 1);
        // The button may leave its busy state a little after the message appears, hence the wait
        // before checking that it is enabled.
        QTRY_VERIFY(!enregistrer->occupe());
        QVERIFY(enregistrer->isEnabled());

        qputenv("SORVANE_SERVICE_LOCAL", _banc.service().base().toString().toUtf8());
        constantes::recharger();
        // Leaves out the request that fetched the kept signature, so that the upload is the only
        // one counted.
        viderJournal();
        // Becomes null when the page is deleted, which is how the end of a successful save is
        // seen. From then on page must not be used, and messages are read from the navigator.
        QPointer<SignaturePage> garde(page);
        QTest::mouseClick(enregistrer, Qt::LeftButton);
        QTRY_VERIFY2_WITH_TIMEOUT(garde.isNull(), qPrintable(messageAffiche(f.navigateur)),
                                  attenteStockage);
        QCOMPARE(messageAffiche(f.navigateur), u"Signature enregistrée"_s);
        const Json envoi = requetes();
        QCOMPARE(envoi.size(), 1u);
        QCOMPARE(envoi[0]["cible"].get<std::string>(),
                 "/apps/sorvane/API/ordonnances/fichiers.php");
        // Without this flag the loop would also succeed on a request that has no file part. Every
        // other part must hold the kind of file, "signature".
        bool fichier = false;
        for (const Json& partie : envoi[0]["parties"]) {
            if (partie["nom"] == "fichier") {
                fichier = true;
                QCOMPARE(partie["fichier"].get<std::string>(), "signature.png");
            } else {
                QCOMPARE(partie["contenu"].get<std::string>(), "signature");
            }
        }
        QVERIFY(fichier);
    }

    // Follows one stamp from absent to sent to deleted on a single page; it needs doctor 13, who
    // has none at the start.
    void cachetChoisiEtSupprime() {
        connecter(13);
        auto* page = new ImageOrdonnancePage(u"cachet"_s);
        FenetreTest f(page, {600, 800});
        auto* absent = page->findChild<QLabel*>(u"nonEnregistre"_s);
        auto* supprimer = page->findChild<QPushButton*>(u"supprimer"_s);
        QVERIFY(absent->isVisible());
        QCOMPARE(absent->text(), u"Non enregistré"_s);
        QVERIFY(!supprimer->isVisible());
        // With no stamp known for this doctor, opening the page must not ask the service for one.
        QCOMPARE(requetes().size(), 0u);

        const QString chemin = _dossier.filePath(u"tampon.jpg"_s);
        QFile fichier(chemin);
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write(jpeg(4000, 3000));
        // Closing flushes the bytes to disk before the page opens the same path.
        fichier.close();
        // Set before the click, because the dialog's answer is taken from it as soon as the button
        // is pressed.
        _selecteur.definirChoix(chemin);
        QTest::mouseClick(page->findChild<OrdBoutonPrincipal*>(u"choisir"_s), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(messageAffiche(page), u"Image enregistrée"_s, attenteStockage);
        QVERIFY(supprimer->isVisible());
        QVERIFY(page->imageMontree().has_value());
        // The 4000 × 3000 picture is scaled by 0.3 on both sides, so the longer one becomes 1200
        // and the 4:3 shape is kept.
        QCOMPARE(imagePng(*page->imageMontree()).size(), QSize(1200, 900));
        const Json envoi = requetes();
        QCOMPARE(envoi.size(), 1u);
        for (const Json& partie : envoi[0]["parties"]) {
            // The picture is sent as PNG, so the name keeps its base and changes its extension:
            // tampon.jpg becomes tampon.png.
            if (partie["nom"] == "fichier")
                QCOMPARE(partie["fichier"].get<std::string>(), "tampon.png");
        }

        QTest::mouseClick(supprimer, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(messageAffiche(page), u"Image supprimée"_s, attenteStockage);
        QVERIFY(!page->imageMontree().has_value());
        // Hiding the button may follow the message by a turn of the event loop, so it is waited
        // for.
        QTRY_VERIFY(!supprimer->isVisible());
    }

    // Makes pictures for a person to look at and compares nothing. It runs only when the variable
    // names a folder, which must already exist since saving does not create it.
    void captures() {
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES names no folder");
        connecter(12);
        for (const QString& langue : {u"fr"_s, u"en"_s, u"de"_s}) {
            appliquerLangue(langue);
            auto* page = new SignaturePage;
            FenetreTest f(page, {700, 760});
            QTRY_VERIFY(page->findChild<QWidget*>(u"carteSignatureActuelle"_s)->isVisible());
            QTest::mousePress(page->cadre(), Qt::LeftButton, {}, QPoint(40, 120));
            // Sixty moves, from x = 40 to 394, draw a wave of 40 pixels around y = 120. At x = 40
            // the sine is about 0.97, so y is 120 - 38 = 82.
            for (int x = 40; x < 400; x += 6)
                QTest::mouseMove(page->cadre(), QPoint(x, 120 - int(40 * std::sin(x / 30.0))));
            QTest::mouseRelease(page->cadre(), Qt::LeftButton, {}, QPoint(400, 120));
            QVERIFY(f.fenetre.grab().save(dossier + u"/signature_"_s + langue + u".png"_s));
            auto* cachet = new ImageOrdonnancePage(u"cachet"_s);
            FenetreTest g(cachet, {700, 760});
            QTRY_VERIFY(cachet->imageMontree().has_value());
            QTest::qWait(50);
            QVERIFY(g.fenetre.grab().save(dossier + u"/cachet_"_s + langue + u".png"_s));
        }
    }
};

QTEST_MAIN(TestSignaturePage)
#include "test_signature_page.moc"
