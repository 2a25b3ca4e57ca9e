// A pharmacy's work as a user goes through it on the stand-in service, from the wide
// shell's section and from the drawer: it signs in, verifies a prescription by its pasted
// link, unlocks it with the PIN, dispenses two of its three lines and finds the dispensing
// in its history. And with the service stopped, a prescription issued offline on a
// registered PC reads as validly signed, without any dispensing offered.

#include "aides_ecran.h"
#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/ordonnances/hors_ligne/cles_postes.h"
#include "donnees/ordonnances/hors_ligne/ord_hors_ligne.h"
#include "donnees/ordonnances/hors_ligne/ord_synchro.h"
#include "donnees/ordonnances/hors_ligne/poste_hors_ligne.h"
#include "donnees/ordonnances/ord_reglages.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "ecrans/coque/coque_large.h"
#include "ecrans/coque/entree_coque.h"
#include "ecrans/coque/menu_coque.h"
#include "ecrans/menu/drawer_menu.h"
#include "ecrans/menu/fond_tiroir.h"
#include "ecrans/ordonnances/commun/ord_bouton_principal.h"
#include "ecrans/ordonnances/commun/ord_champ_formulaire.h"
#include "ecrans/ordonnances/commun/pastille_statut.h"
#include "ecrans/ordonnances/pharmacie/delivrer_page.h"
#include "ecrans/ordonnances/pharmacie/espace_pharmacie_page.h"
#include "ecrans/ordonnances/pharmacie/espace_pharmacie_vues.h"
#include "ecrans/ordonnances/pharmacie/mes_delivrances_page.h"
#include "ecrans/ordonnances/pharmacie/modele_mes_delivrances.h"
#include "ecrans/ordonnances/verification/verifier_ordonnance_page.h"
#include "fenetre_test.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/route_modale.h"
#include "socle_ui/tiroir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

Json ligne(const char* libelle, const char* quantite) {
    return {{"libelle", libelle},
            {"posologie", "1 cp x 3/j"},
            {"duree", "5 jours"},
            {"quantite", quantite}};
}

// A three-line prescription as the sample doctor writes it.
Json brouillon(const char* cle) {
    return {{"cle_client", cle},
            {"patient", {{"nom", "Ngo Bassa Clarisse"}, {"age", 34}, {"age_unite", "ans"}}},
            {"renouvellements", 0},
            {"lignes", Json::array({ligne("Paracétamol 500 mg", "1 boîte"),
                                    ligne("Amoxicilline 1 g", "2 boîtes"),
                                    ligne("Ibuprofène 400 mg", "1 boîte")})}};
}

template <typename T> T* pageDessus(Navigateur* navigateur) {
    return qobject_cast<T*>(navigateur->pageCourante());
}

// The visible label named nom inside the visible card named carte, or an empty text.
QString texteDans(const QWidget* racine, const QString& carte, const QString& nom) {
    const QWidget* vue = visible<QWidget>(racine, carte);
    const QLabel* label = vue != nullptr ? visible<QLabel>(vue, nom) : nullptr;
    return label != nullptr ? label->text() : QString();
}

void cliquer(QAbstractButton* bouton) {
    QVERIFY(bouton != nullptr);
    QTRY_VERIFY(bouton->isVisible() && bouton->isEnabled());
    QTest::mouseClick(bouton, Qt::LeftButton);
}

} // namespace

class TestParcoursPharmacie final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    ControleOrdonnances _controle{_banc};

    // The window of the wide shell or of the narrow layout, and the navigator the
    // pharmacy's pages open on.
    struct Fenetre {
        std::unique_ptr<FenetreTest> fenetre;
        Navigateur* navigateur = nullptr;
    };

    static Fenetre ouvrir(bool large, const QString& entreeLarge, const QString& entreeTiroir) {
        Fenetre f;
        if (large) {
            auto* coque = new CoqueLarge;
            f.fenetre = std::make_unique<FenetreTest>(coque, QSize(1280, 1000));
            QTest::mouseClick(coque->menu()->entree(entreeLarge), Qt::LeftButton);
            f.navigateur =
                coque->navigateur(entreeLarge == u"pharmacie" ? coque_large::Rubrique::pharmacie
                                                              : coque_large::Rubrique::verifier);
        } else {
            auto* page = new QWidget;
            f.fenetre = std::make_unique<FenetreTest>(page, QSize(480, 800));
            FondTiroir* fond = drawer_menu::medDrawer(page);
            Tiroir::ouvrir(page, fond, fond->largeur());
            QTest::mouseClick(fond->findChild<QPushButton*>(entreeTiroir), Qt::LeftButton);
            f.navigateur = f.fenetre->navigateur;
        }
        return f;
    }

private Q_SLOTS:
    void initTestCase() {
        RouteModale::definirAnimationsActives(false);
        _banc.activerCle();
        _banc.demarrerService();
    }

    void init() {
        _controle.nouveauCas();
        appliquerLangue(u"fr"_s);
        OrdReglages::appliquerVisibilite(true, true);
    }

    void cleanup() { ControleOrdonnances::pointerSur(_banc.service().base()); }

    void delivrance_data() {
        QTest::addColumn<bool>("large");
        QTest::newRow("coque large") << true;
        QTest::newRow("tiroir") << false;
    }
    void delivrance() {
        QFETCH(bool, large);
        _controle.connecterMedecin(12);
        const Ordonnance emise = attendre(OrdApi::emettre(brouillon("parcours-1")));
        QVERIFY(emise.pin());
        attendre(OrdSession::instance().effacer());

        Fenetre f = ouvrir(large, u"pharmacie"_s, u"entreeEspacePharmacie"_s);
        QVERIFY(f.navigateur != nullptr);

        // Sign-in with the sample pharmacy's details.
        EspacePharmaciePage* espace = nullptr;
        QTRY_VERIFY((espace = pageDessus<EspacePharmaciePage>(f.navigateur)) != nullptr);
        QTRY_VERIFY(espace->charge());
        auto* connexion = espace->vueConnexion();
        QTest::keyClicks(connexion->email()->edition(), u"pharmacie@exemple.cm"_s);
        QTest::keyClicks(connexion->motDePasse()->edition(), u"ordonnance-40"_s);
        QTest::keyClick(connexion->motDePasse()->edition(), Qt::Key_Return);
        QTRY_COMPARE(espace->vueCourante(), espace->vueCompte());

        // "Délivrer une ordonnance", then the link pasted into the code field.
        cliquer(visible<QAbstractButton>(espace, u"ligneDelivrer"_s));
        VerifierOrdonnancePage* verification = nullptr;
        QTRY_VERIFY((verification = pageDessus<VerifierOrdonnancePage>(f.navigateur)) != nullptr);
        QLineEdit* code = verification->champCode()->edition();
        // The offscreen platform's own window activation can come late and leave no window
        // active: make the test window the active one again before reading the focus.
        QApplication::setActiveWindow(&f.fenetre->fenetre);
        QTRY_VERIFY(code->hasFocus());
        QApplication::clipboard()->setText(emise.url());
        QTest::keyClick(code, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(code->text(), emise.url());
        QTest::keyClick(code, Qt::Key_Return);
        QTRY_COMPARE(texteDans(verification, u"resultat"_s, u"texte"_s),
                     u"Ordonnance authentique"_s);

        // The PIN unlocks the patient and the lines.
        QLineEdit* pin = nullptr;
        QTRY_VERIFY((pin = verification->champPin()->edition())->isVisible());
        QTest::keyClicks(pin, *emise.pin());
        QTest::keyClick(pin, Qt::Key_Return);
        QTRY_COMPARE(texteDans(verification, u"resultat"_s, u"nomPatient"_s),
                     u"Ngo Bassa Clarisse"_s);

        // Two of the three lines dispensed.
        cliquer(visible<QAbstractButton>(verification, u"delivrer"_s));
        DelivrerPage* delivrance = nullptr;
        QTRY_VERIFY((delivrance = pageDessus<DelivrerPage>(f.navigateur)) != nullptr);
        QWidget* troisieme = delivrance->findChild<QWidget*>(u"ligne2"_s);
        QVERIFY(troisieme != nullptr);
        auto* coche = troisieme->findChild<QCheckBox*>(u"coche"_s);
        QTRY_VERIFY(coche->isVisible() && coche->isChecked());
        QTest::mouseClick(coche, Qt::LeftButton, {}, QPoint(8, coche->height() / 2));
        QVERIFY(!coche->isChecked());
        cliquer(delivrance->boutonConfirmer());

        QTRY_COMPARE(pageDessus<VerifierOrdonnancePage>(f.navigateur), verification);
        QTRY_VERIFY(verification->ordonnance() &&
                    verification->ordonnance()->statut() == u"partielle"_s);
        const auto textePastille = [verification] {
            const auto* pastille = visible<PastilleStatut>(verification, {});
            return pastille != nullptr ? pastille->text() : QString();
        };
        QTRY_COMPARE(textePastille(), u"Partiellement délivrée"_s);

        // Back in the space, "Mes délivrances" lists it with its two lines.
        cliquer(visible<QToolButton>(verification, u"retour"_s));
        QTRY_COMPARE(pageDessus<EspacePharmaciePage>(f.navigateur), espace);
        cliquer(visible<QAbstractButton>(espace, u"ligneMesDelivrances"_s));
        MesDelivrancesPage* historique = nullptr;
        QTRY_VERIFY((historique = pageDessus<MesDelivrancesPage>(f.navigateur)) != nullptr);
        QTRY_VERIFY(!historique->modele()->delivrances().empty());
        // The newest first: the sample pharmacy's earlier dispensings follow.
        const DelivranceResume& recente = historique->modele()->delivrances().front();
        QCOMPARE(recente.ordonnance(), emise.id());
        QCOMPARE(recente.nbLignes(), 2);
        QCOMPARE(recente.statut(), u"partielle"_s);
    }

    // With the service stopped, the QR text of a prescription issued offline on a PC whose
    // key this computer holds: a valid signature, and nothing to dispense.
    void horsLigne_data() { delivrance_data(); }
    void horsLigne() {
        QFETCH(bool, large);
        OrdSynchro::_definirEnvoiPourTests([](std::int64_t, Json) -> QCoro::Task<Json> {
            throw OrdErreur(u"reseau"_s);
            co_return Json::array();
        });
        const Medecin medecin =
            attendre(OrdApi::connexion(u"medecin.verifie@exemple.cm"_s, u"ordonnance-12"_s));
        QTRY_VERIFY_WITH_TIMEOUT(attendre(OrdApi::profilHorsLigne()).has_value(), 10000);
        PosteHorsLigne::_reinitialiserPourTests();
        (void)attendre(PosteHorsLigne::enregistrer(medecin, u"Poste accueil"_s));
        (void)attendre(ClesPostes::actualiser());
        _controle.connecterPharmacie(40);

        ControleOrdonnances::pointerSur(BancEssai::adresseSansService());
        const Ordonnance emise = attendre(emettreHorsLigne(medecin, brouillon("parcours-2")));
        QVERIFY(emise.qr());

        Fenetre f = ouvrir(large, u"verifier"_s, u"entreeVerifier"_s);
        VerifierOrdonnancePage* verification = nullptr;
        QTRY_VERIFY((verification = pageDessus<VerifierOrdonnancePage>(f.navigateur)) != nullptr);
        QLineEdit* code = verification->champCode()->edition();
        QTRY_VERIFY(code->hasFocus());
        // A USB scanner types the whole QR text, then Enter.
        QTest::keyClicks(code, *emise.qr());
        QTest::keyClick(code, Qt::Key_Return);
        QTRY_COMPARE(texteDans(verification, u"carteHorsLigne"_s, u"texte"_s),
                     u"Signature valable, vérifiée sur cet appareil."_s);
        QCOMPARE(texteDans(verification, u"carteHorsLigne"_s, u"nombreLignes"_s), u"3 lignes"_s);
        QVERIFY(visible<QAbstractButton>(verification, u"delivrer"_s) == nullptr);
        OrdSynchro::_definirEnvoiPourTests();
    }
};

QTEST_MAIN(TestParcoursPharmacie)
#include "test_parcours_pharmacie.moc"
