// The file selector plug-in with Qt's own dialog, driven as a user would: the module's
// call opens it, the user picks a file or cancels, the answer comes back on the channel.

#include "attendre.h"
#include "noyau/client_canal.h"
#include "reponse_canal.h"
#include "selecteur_fichiers/selecteur_fichiers_plugin.h"
#include "socle_ui/selecteur_fichiers.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <list>
#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace {

using Json = nlohmann::ordered_json;

// Gives the JSON as compact UTF-8 text, the form in which the channel takes its arguments.
QByteArray texte(const Json& json) {
    return QByteArray::fromStdString(json.dump());
}

// One group of extensions.
Json groupe(const char* nom, Json extensions) {
    // nlohmann turns a braced list of pairs that start with a string into an object, so this gives
    // for example {"nom":"Images","extensions":["jpg","png"]}.
    return Json{{"nom", nom}, {"extensions", std::move(extensions)}};
}

// The file dialog on screen, if any.
QFileDialog* dialogueOuvert() {
    for (QWidget* fenetre : QApplication::topLevelWidgets())
        if (auto* dialogue = qobject_cast<QFileDialog*>(fenetre); dialogue && dialogue->isVisible())
            return dialogue;
    return nullptr;
}

// The names the dialog lists in its current folder, sorted.
QStringList nomsAffiches(QFileDialog* dialogue) {
    // "listView" is the object name inside Qt's own dialog, so this works only with native dialogs
    // turned off. An absent view gives an empty list instead of a crash.
    auto* liste = dialogue->findChild<QListView*>(u"listView"_s);
    if (liste == nullptr || liste->model() == nullptr)
        return {};
    QStringList noms;
    // Only the rows under the view's root index belong to the folder on display. They load in the
    // background, so callers should poll the result instead of reading it once.
    const QModelIndex racine = liste->rootIndex();
    for (int ligne = 0; ligne < liste->model()->rowCount(racine); ++ligne)
        noms << liste->model()->index(ligne, 0, racine).data().toString();
    noms.sort();
    return noms;
}

} // namespace

// The tests share one engine and one folder of sample files. Each opens a dialog through the
// plug-in, finds it among the top-level windows and acts on it, then reads the answer. cleanup()
// closes whatever is left, so that the next test does not meet a dialog still open.
class TestSelecteurFichiersPlugin final : public QObject {
    Q_OBJECT

    MoteurMoteurRef _moteur = nullptr;
    QTemporaryDir _dossier;
    // Calls hold the address of their element until the answer comes, and a list keeps those
    // addresses valid as more calls are added.
    std::list<ReponseCanal> _reponses;

    // Makes a call and leaves its answer to come.
    ReponseCanal& appeler(const char* methode, const QByteArray& arguments) {
        ReponseCanal& reponse = _reponses.emplace_back();
        MoteurMessagerAppeler(MoteurObtenirMessager(_moteur), SELECTEUR_FICHIERS_CANAL, methode,
                              arguments.constData(), &ReponseCanal::recevoir, &reponse);
        return reponse;
    }

    QByteArray demandeImages() const {
        return texte({{"groupes", {groupe("Images", {"jpg", "jpeg", "png"})}},
                      {"dossier", _dossier.path().toStdString()}});
    }

private Q_SLOTS:
    void initTestCase() {
        // Qt's own dialog, the one a test can drive, whatever the desktop offers.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        QVERIFY(_dossier.isValid());
        // Three images with different letter case and two other files, so a filter has both
        // something to match and something to leave out.
        for (const QString& nom : {u"IMG_0001.JPG"_s, u"scan.Jpeg"_s, u"photo.png"_s,
                                   u"notes.txt"_s, u"ordonnance.pdf"_s}) {
            QFile fichier(_dossier.filePath(nom));
            // Writing one byte must return 1. The file closes when the loop body ends, before a
            // dialog lists the folder.
            QVERIFY(fichier.open(QIODevice::WriteOnly) && fichier.write("x") == 1);
        }
        _moteur = MoteurCreer(nullptr);
        SelecteurFichiersPluginEnregistrer(MoteurObtenirRegistrar(_moteur, "selecteur_fichiers"));
        socle::ClientCanal::definirMessager(MoteurObtenirMessager(_moteur));
    }

    void cleanupTestCase() {
        // Detaches the client first, because the messenger belongs to the engine destroyed on the
        // next line.
        socle::ClientCanal::definirMessager(nullptr);
        MoteurDetruire(_moteur);
    }

    void cleanup() {
        // A check that fails midway leaves its test with the dialog still open. Rejecting it here
        // keeps that failure from spreading, since a second call is refused while a dialog is up.
        if (QFileDialog* reste = dialogueOuvert())
            reste->reject();
        QTRY_VERIFY(dialogueOuvert() == nullptr);
    }

    void fichierChoisi() {
        // Through the module's own call: the path and the name of the file typed in.
        QCoro::Task<std::optional<selecteur_fichiers::FichierChoisi>> choix =
            selecteur_fichiers::ouvrirFichier(
                {{u"Images"_s, {u"jpg"_s, u"png"_s}}, {u"Documents PDF"_s, {u"pdf"_s}}},
                u"Choisir une photo"_s, _dossier.path());
        // A QCoro task starts running when it is called, so the dialog can appear while choix is
        // still unfinished.
        QTRY_VERIFY(dialogueOuvert() != nullptr);
        QFileDialog* dialogue = dialogueOuvert();
        QCOMPARE(dialogue->windowTitle(), u"Choisir une photo"_s);
        QCOMPARE(dialogue->windowModality(), Qt::WindowModal);
        // Both sides go through QDir, so differences in how the path is written do not matter.
        QCOMPARE(dialogue->directory().absolutePath(), QDir(_dossier.path()).absolutePath());
        QCOMPARE(dialogue->nameFilters().size(), 2);
        QVERIFY(dialogue->nameFilters().first().startsWith(u"Images ("_s));
        // Another object name internal to Qt's dialog; the null check stops the test should it not
        // be found.
        auto* nom = dialogue->findChild<QLineEdit*>(u"fileNameEdit"_s);
        QVERIFY(nom != nullptr);
        nom->setText(u"IMG_0001.JPG"_s); // typed at once: no completion list in the way
        QTest::keyClick(nom, Qt::Key_Return);
        // The result is taken only after Return was pressed, because the call cannot finish while
        // the dialog waits for the user.
        const std::optional<selecteur_fichiers::FichierChoisi> fichier = attendre(std::move(choix));
        QVERIFY(fichier.has_value());
        QCOMPARE(fichier->chemin, QDir(_dossier.path()).absoluteFilePath(u"IMG_0001.JPG"_s));
        QCOMPARE(fichier->nom, u"IMG_0001.JPG"_s);
    }

    void annule() {
        ReponseCanal& reponse = appeler("ouvrirFichier", demandeImages());
        QTRY_VERIFY(dialogueOuvert() != nullptr);
        QTest::keyClick(dialogueOuvert(), Qt::Key_Escape);
        QTRY_VERIFY(reponse.recue);
        QVERIFY(reponse.succes);
        // Cancelling counts as success with a JSON null, which keeps it apart from an error.
        QCOMPARE(reponse.resultat, QByteArray("null"));
    }

    void extensionsSansCasse() {
        // "jpg" and "jpeg" offer the camera's capitals and any mix; nothing else shows.
        ReponseCanal& reponse =
            appeler("ouvrirFichier", texte({{"groupes", {groupe("JPEG", {"jpg", "jpeg"})}},
                                            {"titre", nullptr},
                                            {"dossier", _dossier.path().toStdString()}}));
        QTRY_VERIFY(dialogueOuvert() != nullptr);
        const QStringList attendus{u"IMG_0001.JPG"_s, u"scan.Jpeg"_s};
        // Polled, since the dialog fills its list some time after it becomes visible.
        QTRY_COMPARE(nomsAffiches(dialogueOuvert()), attendus);
        // The patterns themselves take any case, for dialogs that match them to the letter
        // (the desktop's own).
        const QString filtre = dialogueOuvert()->nameFilters().value(0);
        // Captures what stands between the last parentheses of the filter. A filter "X (a b)"
        // gives "a b", which the split turns into the patterns "a" and "b".
        static const QRegularExpression motifs(u"\\(([^)]*)\\)$"_s);
        const QStringList patrons = motifs.match(filtre).captured(1).split(u' ');
        // QDir ignores case in name filters unless CaseSensitive is given. Without that flag a
        // plain lower-case pattern would also match IMG_0001.JPG, and the check would prove
        // nothing.
        QCOMPARE(QDir(_dossier.path()).entryList(patrons, QDir::Files | QDir::CaseSensitive),
                 attendus);
        dialogueOuvert()->reject();
        QTRY_VERIFY(reponse.recue);
        QCOMPARE(reponse.resultat, QByteArray("null"));
    }

    void unSeulDialogue() {
        ReponseCanal& premiere = appeler("ouvrirFichier", demandeImages());
        QTRY_VERIFY(dialogueOuvert() != nullptr);
        // Announced before the second call, since that call logs the warning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"déjà ouvert"_s));
        ReponseCanal& seconde = appeler("ouvrirFichier", demandeImages());
        QTRY_VERIFY(seconde.recue);
        QVERIFY(!seconde.succes);
        QCOMPARE(seconde.code, QByteArray(SELECTEUR_FICHIERS_ERREUR_OCCUPE));
        // The refused call must not answer or close the one already waiting.
        QVERIFY(!premiere.recue);
        dialogueOuvert()->reject();
        QTRY_VERIFY(premiere.recue);
        QCOMPARE(premiere.resultat, QByteArray("null"));
        // Once closed, the next call opens a dialog again.
        ReponseCanal& suivante = appeler("ouvrirFichier", demandeImages());
        // Shows that the busy state ends with the dialog: a plug-in that stayed busy would refuse
        // this call and no dialog would appear.
        QTRY_VERIFY(dialogueOuvert() != nullptr);
        dialogueOuvert()->reject();
        QTRY_VERIFY(suivante.recue);
    }

    void argumentsInvalides_data() {
        QTest::addColumn<QByteArray>("methode");
        QTest::addColumn<QByteArray>("arguments");
        QTest::addColumn<QByteArray>("code");
        const QByteArray invalides(MOTEUR_ERREUR_ARGUMENTS);
        const QByteArray ouvrir("ouvrirFichier");
        // Callers pass Json::array() so that a single extension is plainly a one-element array and
        // not a bare value.
        const auto avec = [](Json extensions) {
            return texte({{"groupes", {groupe("Images", std::move(extensions))}}});
        };
        QTest::newRow("JSON illisible") << ouvrir << QByteArray("{") << invalides;
        QTest::newRow("pas un objet") << ouvrir << QByteArray("[]") << invalides;
        QTest::newRow("sans groupes") << ouvrir << QByteArray("{}") << invalides;
        QTest::newRow("aucun groupe") << ouvrir << texte({{"groupes", Json::array()}}) << invalides;
        QTest::newRow("groupe sans nom")
            << ouvrir << texte({{"groupes", {Json{{"extensions", {"jpg"}}}}}}) << invalides;
        QTest::newRow("aucune extension") << ouvrir << avec(Json::array()) << invalides;
        QTest::newRow("extension non texte") << ouvrir << avec(Json::array({1})) << invalides;
        QTest::newRow("joker") << ouvrir << avec(Json::array({"*"})) << invalides;
        QTest::newRow("point devant") << ouvrir << avec(Json::array({".jpg"})) << invalides;
        // Placed in a filter such as "Images (*.jpg)", this text would close the parenthesis early
        // and open a second group that matches everything.
        QTest::newRow("parenthèse") << ouvrir << avec(Json::array({"jpg) (*"})) << invalides;
        QTest::newRow("titre non texte")
            << ouvrir << texte({{"groupes", {groupe("A", Json::array({"a"}))}}, {"titre", 1}})
            << invalides;
        // The arguments are valid here, so the unknown method name alone accounts for the error.
        QTest::newRow("autre méthode")
            << QByteArray("enregistrerFichier") << avec(Json::array({"jpg"}))
            << QByteArray(MOTEUR_ERREUR_NON_IMPLEMENTE);
    }

    void argumentsInvalides() {
        QFETCH(QByteArray, methode);
        QFETCH(QByteArray, arguments);
        QFETCH(QByteArray, code);
        ReponseCanal& reponse = appeler(methode.constData(), arguments);
        QTRY_VERIFY(reponse.recue);
        QVERIFY(!reponse.succes);
        QCOMPARE(reponse.code, code);
        // Looks for a dialog once the refusal has arrived, so a call that reported an error and
        // still opened one would fail.
        QVERIFY(dialogueOuvert() == nullptr);
    }
};

QTEST_MAIN(TestSelecteurFichiersPlugin)
#include "test_selecteur_fichiers_plugin.moc"
