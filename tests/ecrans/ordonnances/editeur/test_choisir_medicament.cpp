// The medicine picker (search by name or INN over the catalogue, folded, first 50, reached
// and chosen with the keyboard too) and the templates page (list, empty and error states,
// deletion after confirmation).

#include "aides_ecran.h"
#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/medicaments/med_controller.h"
#include "donnees/medicaments/medicament.h"
#include "donnees/medicaments/medicaments_db_helper.h"
#include "ecrans/ordonnances/editeur/choisir_medicament_page.h"
#include "ecrans/ordonnances/editeur/modeles_page.h"
#include "fenetre_test.h"
#include "noyau/localisateur.h"
#include "socle_ui/route_modale.h"
#include "travailleur_retenu.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Feeds the picker from a catalogue written to the local database, and the templates page from a
// local service whose answers are set by control requests. The picker tests call catalogue()
// before opening a page, because it also registers the MedController; they then type, compare the
// results and, in choix and choixAuClavier, wait for the medicine the closed page hands back. The
// template tests set the service's answer first and, for a deletion, read the request journal
// afterwards. The bench, the service and the language are reset before each test or data row.
Medicament medicament(const QString& nom, const QString& dci, const QString& forme = {},
                      const QString& conditionnement = {}) {
    return Medicament({.nom = nom, .dci = dci, .forme = forme, .conditionnement = conditionnement});
}

QStringList noms(const QList<Medicament>& liste) {
    QStringList resultat;
    for (const Medicament& m : liste)
        resultat.append(m.nom());
    return resultat;
}

// Finds descendants by object name at any depth and keeps those on screen. isVisible is also false
// when a parent is hidden, so widgets that exist but are not shown are not counted.
template <typename T> QList<T*> visibles(const QWidget* racine, const QString& nom) {
    QList<T*> resultat;
    for (T* enfant : racine->findChildren<T*>(nom))
        if (enfant->isVisible())
            resultat.append(enfant);
    return resultat;
}

} // namespace

class TestChoisirMedicament final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    std::unique_ptr<FenetreTest> _fenetre;

    void catalogue() {
        std::vector<Json> lignes;
        // Numbers are padded to two digits, "01" to "60", so alphabetical and numeric order agree.
        // Sixty is ten more than the picker shows, which makes the limit of 50 visible.
        for (int i = 1; i <= 60; ++i)
            lignes.push_back(medicament(u"Paracétamol %1"_s.arg(i, 2, 10, QChar(u'0')),
                                        u"paracétamol"_s, u"Comprimé 500 mg"_s, u"Boîte de 8"_s)
                                 .toMap());
        // The form holds a "no information" text, which choix expects to be left out of the
        // subtitle.
        lignes.push_back(medicament(u"Ibuprofène 400"_s, u"ibuprofène"_s,
                                    u"Pas d'information disponible"_s, u"Boîte de 20"_s)
                             .toMap());
        // "amoxicill" does not occur in the name Clamoxyl, so a search for it can match through
        // the INN alone.
        lignes.push_back(medicament(u"Clamoxyl"_s, u"Amoxicilline"_s).toMap());
        attendre(MedicamentsDBHelper::instance().replaceAllMeds(lignes));
        MedController::Reglages reglages;
        reglages.cheminAsset = _banc.dossier().filePath(u"absent.json"_s);
        Localisateur::enregistrer(std::make_unique<MedController>(reglages));
    }

    // The future returned by push is dropped here. choix and choixAuClavier push their page
    // themselves because they wait for its result.
    template <typename P> P* ouvrir() {
        _fenetre = std::make_unique<FenetreTest>(new QWidget, QSize(900, 800));
        auto* page = new P;
        _fenetre->navigateur->push(page);
        return page;
    }

    // Declared after _banc because members are initialised in the order of declaration and this
    // one is built from the bench.
    ControleOrdonnances _controle{_banc};

    Json controle(const QByteArray& methode, const QString& chemin, const Json& corps = nullptr) {
        return _controle.demander(methode, chemin, corps);
    }

    // Sets the list that modeles.php answers with. modeles calls it a second time before
    // confirming the deletion, so that the answer to the deletion carries an empty list.
    void servirModeles(const Json& modeles) {
        controle("POST", u"/_controle/ordonnances/forcer"_s,
                 Json{{"chemin", "modeles.php"}, {"ok", true}, {"autres", {{"modeles", modeles}}}});
    }

    static Json modele(int id, const char* nom, std::vector<const char*> lignes) {
        // Starting from Json::array() makes a template without lines carry an empty list; a
        // default Json value would be null.
        Json liste = Json::array();
        for (const char* libelle : lignes)
            liste.push_back({{"libelle", libelle}, {"quantite", "1"}});
        return {{"id", id}, {"nom", nom}, {"lignes", liste}};
    }

private Q_SLOTS:
    void initTestCase() {
        RouteModale::definirAnimationsActives(false);
        _banc.activerCle();
        _banc.demarrerService();
    }

    void init() {
        _banc.reinitialiser();
        // Set again each time because captures changes the language and does not put it back.
        appliquerLangue(u"fr"_s);
        controle("POST", u"/_controle/ordonnances/reinitialiser"_s, Json::object());
    }

    void cleanup() {
        // The window goes first, so no page is left when the MedController is unregistered.
        _fenetre.reset();
        Localisateur::reinitialiser();
    }

    // An empty "message" means that the label must be hidden, not that it shows an empty text.
    void recherche_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("trouves");
        QTest::addColumn<QString>("message");
        const QString tapez = u"Tapez au moins 2 lettres du nom commercial ou de la DCI."_s;
        QStringList cinquante;
        // Built with the same padding as catalogue(): "Paracétamol 01" to "Paracétamol 50" are
        // expected, and 51 to 60 must be cut off.
        for (int i = 1; i <= 50; ++i)
            cinquante.append(u"Paracétamol %1"_s.arg(i, 2, 10, QChar(u'0')));
        QTest::newRow("60 correspondances, les 50 premières")
            << u"para"_s << cinquante << QString();
        // Case and accents are folded on both sides: here the accent is missing from the typed
        // text, in the next row it is missing from the name.
        QTest::newRow("capitales sans accent")
            << u"IBUPROFENE"_s << QStringList{u"Ibuprofène 400"_s} << QString();
        QTest::newRow("accent tapé, nom sans")
            << u"clämoxyl"_s << QStringList{u"Clamoxyl"_s} << QString();
        QTest::newRow("DCI seule") << u"  amoxicill "_s << QStringList{u"Clamoxyl"_s} << QString();
        // Three characters are typed, but one letter is left after trimming. That is below the
        // minimum of two, so the hint appears instead of "nothing found".
        QTest::newRow("une lettre entre espaces") << u" a "_s << QStringList() << tapez;
        QTest::newRow("rien") << u"zz"_s << QStringList()
                              << u"Aucun médicament trouvé. Vous pouvez ajouter une ligne libre."_s;
    }
    void recherche() {
        QFETCH(QString, texte);
        QFETCH(QStringList, trouves);
        QFETCH(QString, message);
        catalogue();
        auto* page = ouvrir<ChoisirMedicamentPage>();
        QTRY_VERIFY(page->charge());
        QVERIFY(page->champ()->hasFocus());
        // Typed as a whole: QTest has no keys for accented letters.
        page->champ()->insert(texte);
        // Compared without waiting: once the catalogue is loaded, the results follow the text at
        // once.
        QCOMPARE(noms(page->resultats()), trouves);
        QCOMPARE(visibles<QWidget>(page, u"resultat"_s).size(), trouves.size());
        auto* texteVide = page->findChild<QLabel*>(u"message"_s);
        QCOMPARE(texteVide->isVisible(), !message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(texteVide->text(), message);
    }

    // The subtitle leaves out the "no information" texts; a tap closes with the medicine.
    void choix() {
        catalogue();
        _fenetre = std::make_unique<FenetreTest>(new QWidget, QSize(900, 800));
        auto* page = new ChoisirMedicamentPage;
        auto tache = _fenetre->navigateur->push(page);
        QTRY_VERIFY(page->charge());
        QTest::keyClicks(page->champ(), u"ibu"_s);
        // value(0) gives null on an empty list, so a search without results fails at the check
        // below instead of crashing in first().
        QWidget* ligne = visibles<QWidget>(page, u"resultat"_s).value(0);
        QVERIFY(ligne != nullptr);
        QCOMPARE(ligne->findChild<QLabel*>(u"details"_s)->text(), u"ibuprofène · Boîte de 20"_s);
        QTest::mouseClick(ligne, Qt::LeftButton);
        const auto resultat = attendre(std::move(tache));
        // Tells a page closed with a medicine from one closed without a choice.
        QVERIFY(resultat.has_value());
        QCOMPARE(resultat->value<Medicament>().nom(), u"Ibuprofène 400"_s);
    }

    // From the field, Down reaches the results and Up comes back; Enter chooses the result
    // that has the focus.
    void choixAuClavier() {
        catalogue();
        _fenetre = std::make_unique<FenetreTest>(new QWidget, QSize(900, 800));
        auto* page = new ChoisirMedicamentPage;
        auto tache = _fenetre->navigateur->push(page);
        QTRY_VERIFY(page->charge());
        QTest::keyClicks(page->champ(), u"para"_s);
        const QList<QWidget*> lignes = visibles<QWidget>(page, u"resultat"_s);
        // Also guards the lignes[0] and lignes[1] used below.
        QCOMPARE(lignes.size(), 50);
        QTest::keyClick(page->champ(), Qt::Key_Down);
        QVERIFY(lignes[0]->hasFocus());
        QTest::keyClick(lignes[0], Qt::Key_Up);
        QVERIFY(page->champ()->hasFocus());
        QTest::keyClick(page->champ(), Qt::Key_Down);
        // The key goes to the first result because that is where the previous Down put the focus.
        // One more Down reaches the second, "Paracétamol 02".
        QTest::keyClick(lignes[0], Qt::Key_Down);
        QVERIFY(lignes[1]->hasFocus());
        QTest::keyClick(lignes[1], Qt::Key_Return);
        const auto resultat = attendre(std::move(tache));
        QVERIFY(resultat.has_value());
        QCOMPARE(resultat->value<Medicament>().nom(), u"Paracétamol 02"_s);
    }

    // Text typed before the catalogue came is searched once it is there.
    void tapeAvantLeCatalogue() {
        catalogue();
        // Holds the load back until porte.ouvrir(). It has to be created before the page, which is
        // still without its catalogue at the next check, and after catalogue(), which has by then
        // finished its own write.
        TravailleurRetenu porte;
        auto* page = ouvrir<ChoisirMedicamentPage>();
        QVERIFY(!page->charge());
        QTest::keyClicks(page->champ(), u"clam"_s);
        QVERIFY(page->resultats().isEmpty());
        porte.ouvrir();
        QTRY_VERIFY(page->charge());
        // Nothing is typed again after the load: "clam" has to be searched by the page itself.
        QCOMPARE(noms(page->resultats()), QStringList{u"Clamoxyl"_s});
    }

    void modeles() {
        servirModeles(Json::array({modele(7, "Paludisme", {"Coartem", "Doliprane", "Repos"}),
                                   modele(8, "Vide", {}), modele(9, "Une", {"Zinc"})}));
        auto* page = ouvrir<ModelesPage>();
        QTRY_COMPARE(visibles<QWidget>(page, u"modele"_s).size(), 3);
        QStringList resumes;
        for (QLabel* resume : visibles<QLabel>(page, u"resumeModele"_s))
            resumes.append(resume->text());
        // The inner parentheses keep the commas of the braced list from being read as separate
        // macro arguments. The three templates cover the plural, zero, which takes the French
        // singular and has no medicine to name, and one.
        QCOMPARE(resumes,
                 (QStringList{u"3 lignes · Coartem"_s, u"0 ligne"_s, u"1 ligne · Zinc"_s}));

        // Delete: declined, nothing; confirmed, the service's new list.
        QToolButton* supprimer = visibles<QToolButton>(page, u"supprimerModele"_s).first();
        QTest::mouseClick(supprimer, Qt::LeftButton);
        QLabel* question = nullptr;
        // Searched from the window, not from the page, because the dialog stands over the page.
        QTRY_VERIFY((question = visibles<QLabel>(&_fenetre->fenetre, u"texteDialogue"_s).value(0)));
        QCOMPARE(question->text(), u"Supprimer le modèle «\u00A0Paludisme\u00A0»\u00A0?"_s);
        QTest::mouseClick(visibles<QPushButton>(&_fenetre->fenetre, u"boutonAnnuler"_s).first(),
                          Qt::LeftButton);
        QTRY_VERIFY(visibles<QLabel>(&_fenetre->fenetre, u"texteDialogue"_s).isEmpty());
        const auto requetes = [this] {
            return controle("GET", u"/_controle/ordonnances/journal"_s).size();
        };
        const std::size_t avant = requetes();

        servirModeles(Json::array());
        QTest::mouseClick(supprimer, Qt::LeftButton);
        QPushButton* confirmer = nullptr;
        QTRY_VERIFY(
            (confirmer = visibles<QPushButton>(&_fenetre->fenetre, u"boutonConfirmer"_s).value(0)));
        // Opening the dialog again must send nothing; the request may follow only from the confirm
        // button. The control request just made by servirModeles must not show up in this count
        // either.
        QCOMPARE(requetes(), avant);
        QTest::mouseClick(confirmer, Qt::LeftButton);
        QTRY_VERIFY(!visibles<QLabel>(page, u"aucunModele"_s).isEmpty());
        const Json journal = controle("GET", u"/_controle/ordonnances/journal"_s);
        // The deletion is the last entry, so the empty page came from its own answer and not from
        // a further request for the list.
        QCOMPARE(journal.back().value("methode", ""), "POST");
        // Compared as text, so the order of the keys counts. 7 is the id of "Paludisme", the first
        // template.
        QCOMPARE(journal.back().value("corps", ""), R"({"action":"supprimer","id":7})");
    }

    // A failed load shows the service's message in a card.
    void modelesSansReseau() {
        _banc.service().simuler(u"ordonnances/modeles.php"_s, u"erreur500"_s);
        controle("POST", u"/_controle/ordonnances/forcer"_s,
                 Json{{"chemin", "modeles.php"}, {"brut", "html"}});
        auto* page = ouvrir<ModelesPage>();
        QLabel* erreur = nullptr;
        QTRY_VERIFY((erreur = visibles<QLabel>(page, u"erreur"_s).value(0)));
        // The wording is left open: the test asks for a visible label that is not empty.
        QVERIFY(!erreur->text().isEmpty());
    }

    // A new page is opened after each language change, so its texts are built in that language.
    void captures() {
        catalogue();
        for (const QString& langue : {u"fr"_s, u"en"_s, u"de"_s}) {
            appliquerLangue(langue);
            auto* page = ouvrir<ChoisirMedicamentPage>();
            QTRY_VERIFY(page->charge());
            QTest::keyClicks(page->champ(), u"par"_s);
            capturer(_fenetre->fenetre, u"editeur_choix_medicament_"_s + langue);
        }
    }
};

QTEST_MAIN(TestChoisirMedicament)
#include "test_choisir_medicament.moc"
