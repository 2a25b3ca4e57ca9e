// The wide medicine browser over a small installed base: the search over name and INN
// (folded) in every tab, the INN order, the keyboard choosing the card, the favourite star
// and tab, and the category chips.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/base_chiffree.h"
#include "donnees/commun/preferences_affichage.h"
#include "donnees/medicaments/med_controller.h"
#include "ecrans/commun/echec_lecture.h"
#include "ecrans/liste_fiche/barre_filtres.h"
#include "ecrans/liste_fiche/choix_bureau.h"
#include "ecrans/liste_fiche/en_tete_liste.h"
#include "ecrans/liste_fiche/fiche/fiche_vide.h"
#include "ecrans/liste_fiche/liste_bureau.h"
#include "ecrans/liste_fiche/message_liste.h"
#include "ecrans/medicaments/fiche/fiche_medicament_bureau.h"
#include "ecrans/medicaments/medicaments_bureau.h"
#include "fenetre_test.h"
#include "noyau/localisateur.h"
#include "noyau/preferences.h"
#include "socle_ui/route_modale.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace {

QStringList noms(const QList<Medicament>& medicaments) {
    QStringList resultat;
    for (const Medicament& m : medicaments)
        resultat.append(m.nom());
    return resultat;
}

} // namespace

class TestMedicamentsBureau final : public QObject {
    Q_OBJECT

    BancEssai _banc;

    MedController& controleur() { return Localisateur::trouver<MedController>(); }

    // A shown browser once its list has arrived.
    std::unique_ptr<MedicamentsBureau> ouvrir() {
        auto bureau = std::make_unique<MedicamentsBureau>();
        bureau->resize(1100, 700);
        bureau->show();
        QApplication::setActiveWindow(bureau.get());
        [&] { QVERIFY(QTest::qWaitForWindowExposed(bureau.get())); }();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!bureau->chargement(), attenteStockage); }();
        return bureau;
    }

    static QString compte(const MedicamentsBureau& bureau) {
        return bureau.barreFiltres()->compte()->text();
    }

private Q_SLOTS:
    void initTestCase() {
        _banc.activerCle();
        RouteModale::definirAnimationsActives(false);
    }

    void init() {
        _banc.reinitialiser();
        Preferences::instance().ouvrir(_banc.cheminPreferences());
        PreferencesAffichage::reinitialiser();
        attendre(PreferencesAffichage::charger());
        appliquerLangue(u"fr"_qs);
        MedController::Reglages reglages;
        // The pictures show the shipped base; the tests a small one.
        if (qstrcmp(QTest::currentTestFunction(), "captures") != 0)
            reglages.cheminAsset = QFINDTESTDATA("fixtures/medBase-petit.json");
        Localisateur::enregistrer(std::make_unique<MedController>(reglages));
        QVERIFY(attendre(controleur().checkIfFirstInstall()));
        // The version check and leaflet load that follow an install end first.
        attendre(controleur().attendreTravaux());
    }

    void cleanup() {
        if (Localisateur::contient<MedController>())
            attendre(controleur().attendreTravaux());
        Localisateur::reinitialiser();
        BancEssai::fermerBases();
    }

    void rechercheDansChaqueOnglet() {
        auto bureau = ouvrir();
        QCOMPARE(compte(*bureau), u"7 médicaments"_qs);
        QLineEdit* champ = bureau->enTete()->champ();

        champ->setText(u"  PARACÉ"_qs); // INN, capitals and accents
        QCOMPARE(noms(bureau->affiches()), (QStringList{u"Doliprane"_qs, u"Efferalgan"_qs}));
        champ->setText(u"doliprane parac"_qs); // name and INN together: nothing
        QVERIFY(bureau->affiches().isEmpty());
        QCOMPARE(compte(*bureau), u"Aucun médicament"_qs);
        QCOMPARE(bureau->messageVide()->texte()->text(), u"Aucun médicament trouvé."_qs);
        champ->setText(u"elixir"_qs); // name with an accent, query without
        QCOMPARE(compte(*bureau), u"1 médicament"_qs);

        // By INN: the same search applies; a record without INN comes last.
        champ->clear();
        bureau->choisirOnglet(MedicamentsBureau::parDci);
        const QStringList parDci = noms(bureau->affiches());
        QCOMPARE(parDci.first(), u"Augmentin"_qs); // "amoxicilline +" before "amoxicilline a"
        QCOMPARE(parDci.last(), u"Élixir Sans DCI"_qs);
        champ->setText(u"amox"_qs);
        QCOMPARE(noms(bureau->affiches()), (QStringList{u"Augmentin"_qs, u"Amoxil"_qs}));

        // Favourites: the empty tab's text, unless a search finds nothing.
        bureau->choisirOnglet(MedicamentsBureau::favoris);
        QTRY_VERIFY_WITH_TIMEOUT(!bureau->chargement(), attenteStockage);
        QCOMPARE(bureau->messageVide()->texte()->text(), u"Aucun médicament trouvé."_qs);
        champ->setText(u"   "_qs);
        QCOMPARE(bureau->messageVide()->texte()->text(),
                 u"Aucun favori. Ajoutez des médicaments avec l’étoile."_qs);
    }

    void clavierEtFiche() {
        auto bureau = ouvrir();
        QVERIFY(qobject_cast<FicheVide*>(bureau->fiche()) != nullptr);
        QListView* vue = bureau->liste()->vue();
        vue->setFocus();
        QTest::keyClick(vue, Qt::Key_Down);
        QVERIFY(bureau->selection().has_value());
        QCOMPARE(bureau->selection()->nom(), u"Amoxil"_qs);
        auto* fiche = qobject_cast<FicheMedicamentBureau*>(bureau->fiche());
        QVERIFY(fiche != nullptr);
        QCOMPARE(fiche->medicament().nom(), u"Amoxil"_qs);
        QTest::keyClick(vue, Qt::Key_End); // lower-case names in code-unit order: É last
        QCOMPARE(bureau->selection()->nom(), u"Élixir Sans DCI"_qs);

        // Filtered out, the medicine keeps its card; no row is selected.
        bureau->enTete()->champ()->setText(u"doli"_qs);
        QCOMPARE(bureau->selection()->nom(), u"Élixir Sans DCI"_qs);
        QVERIFY(!bureau->liste()->selection().has_value());
        auto* derniere = qobject_cast<FicheMedicamentBureau*>(bureau->fiche());
        QCOMPARE(derniere->medicament().nom(), u"Élixir Sans DCI"_qs);
        // The card's lookup in the base ends before the base goes.
        QTRY_VERIFY_WITH_TIMEOUT(derniere->med().isFinished(), attenteStockage);
    }

    void etoileEtOngletFavoris() {
        auto bureau = ouvrir();
        QListView* vue = bureau->liste()->vue();
        QTRY_VERIFY(!bureau->zoneEtoile(1).isEmpty()); // once laid out
        const QRect etoile = bureau->zoneEtoile(1);    // Augmentin
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, etoile.center());
        QVERIFY(!bureau->selection().has_value()); // the star does not choose the row
        QTRY_VERIFY_WITH_TIMEOUT(controleur().theFavorisBloc().medicaments().valeur() &&
                                     controleur().theFavorisBloc().medicaments().valeur()->size() ==
                                         1,
                                 attenteStockage);
        bureau->choisirOnglet(MedicamentsBureau::favoris);
        QCOMPARE(noms(bureau->affiches()), QStringList{u"Augmentin"_qs});

        // The star of the favourites tab removes it.
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, bureau->zoneEtoile(0).center());
        QTRY_VERIFY_WITH_TIMEOUT(bureau->affiches().isEmpty(), attenteStockage);
    }

    void pucesDeClasses() {
        auto bureau = ouvrir();
        bureau->choisirOnglet(MedicamentsBureau::classes);
        QTRY_VERIFY_WITH_TIMEOUT(!bureau->chargement(), attenteStockage);
        QCOMPARE(bureau->affiches().size(), 7); // no category: the whole catalogue
        QCOMPARE(bureau->barreFiltres()->findChildren<ChoixBureau*>().size(), 1);

        const categories::ResumeCategories resume = attendre(controleur().resumeClasses());
        QString avecDeux;
        for (auto it = resume.constBegin(); it != resume.constEnd(); ++it)
            if (it->sousClasses().size() >= 2)
                avecDeux = it.key();
        QVERIFY(!avecDeux.isEmpty());
        bureau->choisirCategorie(avecDeux);
        QCOMPARE(bureau->barreFiltres()->findChildren<ChoixBureau*>().size(), 2);
        const QString sousClasse = resume.value(avecDeux).sousClasses().firstKey();
        bureau->choisirSousClasse(sousClasse);
        QCOMPARE(bureau->affiches(), resume.value(avecDeux).sousClasses().value(sousClasse));
        // Another category clears the sub-class; the all entry shows everything again.
        bureau->choisirCategorie(std::nullopt);
        QCOMPARE(bureau->affiches().size(), 7);
    }

    // A catalogue that cannot be read (the databases will not open: no key yet) shows the
    // failure and a button in its tabs, never an endless loading; once it can be read, the
    // button reads it.
    void lectureEnEchec_reessayer() {
        BancEssai::fermerBases();
        base_chiffree::oublierCle();
        MedicamentsBureau bureau;
        bureau.resize(1100, 700);
        bureau.show();
        QTRY_VERIFY_WITH_TIMEOUT(bureau.echec(), attenteStockage);
        QVERIFY(bureau.vueEchec()->isVisible());
        QCOMPARE(bureau.vueEchec()->texte()->text(),
                 u"Les données enregistrées n’ont pas pu être lues."_qs);
        QVERIFY(bureau.affiches().isEmpty());
        bureau.choisirOnglet(MedicamentsBureau::favoris);
        QTRY_VERIFY_WITH_TIMEOUT(bureau.echec(), attenteStockage);
        bureau.choisirOnglet(MedicamentsBureau::parNom);
        QVERIFY(bureau.echec());

        _banc.activerCle();
        QTest::mouseClick(bureau.vueEchec()->bouton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!bureau.chargement() && !bureau.echec(), attenteStockage);
        QCOMPARE(compte(bureau), u"7 médicaments"_qs);
        bureau.choisirOnglet(MedicamentsBureau::favoris);
        QVERIFY(bureau.echec());
        QTest::mouseClick(bureau.vueEchec()->bouton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!bureau.chargement() && !bureau.echec(), attenteStockage);
        QCOMPARE(bureau.messageVide()->texte()->text(),
                 u"Aucun favori. Ajoutez des médicaments avec l’étoile."_qs);
    }

    void captures() {
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES names no folder");
        QDir().mkpath(dossier);
        for (const QString& langue : {u"fr"_qs, u"en"_qs, u"de"_qs}) {
            appliquerLangue(langue);
            auto bureau = ouvrir();
            bureau->enTete()->champ()->setText(u"amox"_qs);
            QListView* vue = bureau->liste()->vue();
            vue->setFocus();
            QTest::keyClick(vue, Qt::Key_Down);
            QTest::keyClick(vue, Qt::Key_Down);
            QTest::qWait(400);
            QVERIFY(
                bureau->grab().save(dossier + u"/medicaments_bureau_"_qs + langue + u".png"_qs));
            auto* fiche = qobject_cast<FicheMedicamentBureau*>(bureau->fiche());
            QTRY_VERIFY_WITH_TIMEOUT(fiche->med().isFinished(), attenteStockage);
        }
    }
};

QTEST_MAIN(TestMedicamentsBureau)
#include "test_medicaments_bureau.moc"
