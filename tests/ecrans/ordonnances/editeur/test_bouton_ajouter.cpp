// The add-to-prescription button of the medicine screens: shown only to a signed-in doctor
// who may issue, its draft-line badge, the press that appends to the stored draft, and the
// message that opens the editor.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/medicaments/medicament.h"
#include "donnees/ordonnances/medecin.h"
#include "donnees/ordonnances/ord_brouillon.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "ecrans/ordonnances/editeur/bouton_ajouter_a_ordonnance.h"
#include "ecrans/ordonnances/editeur/editeur_ordonnance_page.h"
#include "fenetre_test.h"
#include "socle_ui/badge.h"
#include "socle_ui/barre_message.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <memory>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Follows a press on the button through the draft and its stored copy to the message bar and the
// editor page. The session and the draft are singletons that outlive a test: cleanup clears the
// session but leaves the draft as it is. QtTest runs the functions in the order they are declared,
// so ajouteAuBrouillonStocke has to stay first, while the draft is still unread, and
// unSeulMedicament empties the draft before it counts.
const QString entree = QString::fromUtf16(OrdBrouillon::entree);

// Waits until the session is open, so a caller can check the button's visibility on the next line.
void connecter(bool peutEmettre) {
    auto medecin = std::make_shared<const Medecin>(
        Medecin::fromJson(Json{{"id", 12}, {"nom", "Nana"}, {"peut_emettre", peutEmettre}}));
    attendre(OrdSession::instance().ouvrir(u"jeton-12"_s, medecin));
}

// The future is already finished, so the button gets its medicine without a catalogue being
// loaded.
QFuture<Medicament> pret(const QString& nom) {
    return QtFuture::makeReadyFuture(Medicament({.nom = nom, .amm = u"AMM-5"_s}));
}

} // namespace

class TestBoutonAjouter final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    std::unique_ptr<FenetreTest> _fenetre;

    BoutonAjouterAOrdonnance* placer(QFuture<Medicament> futur) {
        auto* page = new QWidget;
        auto* colonne = new QVBoxLayout(page);
        auto* bouton = new BoutonAjouterAOrdonnance(std::move(futur), page);
        colonne->addWidget(bouton);
        colonne->addStretch();
        _fenetre = std::make_unique<FenetreTest>(page, QSize(600, 500));
        return bouton;
    }

private Q_SLOTS:
    void initTestCase() { appliquerLangue(u"fr"_s); }

    void cleanup() {
        // The window goes before the session, so that no button of the finished test is left to
        // react to the sign-out.
        _fenetre.reset();
        attendre(OrdSession::instance().effacer());
    }

    // First of the program: the draft has not been read yet. One press reads the stored
    // draft, appends, and counts every line of it.
    void ajouteAuBrouillonStocke() {
        // The same line is stored twice on purpose: lines are counted, not merged by name, so 2
        // stored plus 1 added gives the 3 in the message and the badge.
        const Json ligne = {{"libelle", "Existant"}, {"quantite", "1"}};
        // Written straight to the storage, past OrdBrouillon, so that the press itself has to read
        // it.
        _banc.stockage().definir(
            entree, QString::fromStdString(Json{{"patient", {{"nom", "Awa"}, {"age", 4}}},
                                                {"renouvellements", 0},
                                                {"lignes", Json::array({ligne, ligne})}}
                                               .dump()));
        connecter(true);
        BoutonAjouterAOrdonnance* bouton = placer(pret(u"Clamoxyl"_s));
        QVERIFY(bouton->isVisible());
        // Two lines are already stored, yet the badge stays hidden because the draft has not been
        // read.
        QVERIFY(!bouton->badge()->isVisible());
        QCOMPARE(bouton->bouton()->toolTip(), u"Ajouter à une ordonnance"_s);

        QTest::mouseClick(bouton->bouton(), Qt::LeftButton);
        BarreMessage* barre = nullptr;
        // The press works asynchronously. Assigning inside the condition keeps the pointer from
        // the attempt that succeeded.
        QTRY_VERIFY((barre = BarreMessage::courante(bouton)) != nullptr);
        QCOMPARE(barre->texte(), u"Ajouté à l’ordonnance (3 médicaments)"_s);
        QCOMPARE(OrdBrouillon::instance().lignes().size(), std::size_t(3));
        QCOMPARE(OrdBrouillon::instance().lignes().back().libelle(), u"Clamoxyl"_s);
        QCOMPARE(OrdBrouillon::instance().patient().nom(), u"Awa"_s);
        QVERIFY(_banc.stockage().valeur(entree).contains(u"Clamoxyl"_s));
        QVERIFY(bouton->badge()->isVisible());
        QCOMPARE(bouton->badge()->texte(), u"3"_s);

        // "Ouvrir" opens the editor on the same draft.
        auto* ouvrir = barre->findChild<QPushButton*>(u"actionMessage"_s);
        QCOMPARE(ouvrir->text(), u"Ouvrir"_s);
        QTest::mouseClick(ouvrir, Qt::LeftButton);
        EditeurOrdonnancePage* editeur = nullptr;
        // The cast gives null while another page is on top, so this waits for the editor itself.
        QTRY_VERIFY((editeur = qobject_cast<EditeurOrdonnancePage*>(
                         _fenetre->navigateur->pageCourante())) != nullptr);
        QTRY_COMPARE(editeur->cartes().size(), std::size_t(3));
    }

    // One line in the draft: the singular.
    void unSeulMedicament() {
        // The first test leaves three lines in the draft. Without this the message would announce
        // 4 medicines instead of the singular.
        attendre(OrdBrouillon::instance().vider());
        connecter(true);
        BoutonAjouterAOrdonnance* bouton = placer(pret(u"Zinc"_s));
        QTest::mouseClick(bouton->bouton(), Qt::LeftButton);
        QTRY_VERIFY(BarreMessage::courante(bouton) != nullptr);
        QCOMPARE(BarreMessage::courante(bouton)->texte(),
                 u"Ajouté à l’ordonnance (1 médicament)"_s);
        QCOMPARE(bouton->badge()->texte(), u"1"_s);
    }

    // Only a signed-in doctor who may issue sees it; it follows sign-in and sign-out.
    void visibilite() {
        // Placed before any sign-in and kept throughout: the same button has to follow the session
        // as it changes, not just read it when built.
        BoutonAjouterAOrdonnance* bouton = placer(pret(u"Zinc"_s));
        QVERIFY(!bouton->isVisible());
        // Being signed in is not enough, since this doctor has peut_emettre set to false.
        connecter(false);
        QVERIFY(!bouton->isVisible());
        connecter(true);
        QVERIFY(bouton->isVisible());
        attendre(OrdSession::instance().effacer());
        QVERIFY(!bouton->isVisible());
    }
};

QTEST_MAIN(TestBoutonAjouter)
#include "test_bouton_ajouter.moc"
