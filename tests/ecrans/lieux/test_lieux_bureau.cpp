// The wide pharmacy and facility browsers over the real stores: today's on-duty
// pharmacies from a stored directory and rota, grouped by town and dated by the rota's
// last download, the loading message before the stores have published, the no-on-duty
// text, the on-duty badge of the card, the note and the list following a new rota, and
// the facility tabs by exact type. When SORVANE_CAPTURES names a folder, pictures of both
// browsers with a card shown go there in each language.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/base_chiffree.h"
#include "donnees/medicaments/med_controller.h"
#include "donnees/pharmacies/garde.h"
#include "donnees/pharmacies/pharma_db_helper.h"
#include "donnees/pharmacies/pharma_gardes_bloc.h"
#include "donnees/pharmacies/pharma_gardes_db_helper.h"
#include "ecrans/commun/echec_lecture.h"
#include "ecrans/lieux/fiches_lieux_bureau.h"
#include "ecrans/lieux/lieux_bureau.h"
#include "ecrans/lieux/liste_lieux_bureau.h"
#include "ecrans/lieux/puce_lieux.h"
#include "ecrans/liste_fiche/liste_bureau.h"
#include "ecrans/liste_fiche/message_liste.h"
#include "ecrans/liste_fiche/onglets_bureau.h"
#include "fenetre_test.h"
#include "noyau/horloge.h"
#include "noyau/localisateur.h"
#include "noyau/preferences.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Vue = ListeLieuxBureau::Vue;

namespace {

QDateTime local(int jour, int heure) {
    return QDateTime(QDate(2026, 12, jour), QTime(heure, 0));
}

nlohmann::ordered_json pharmacie(const QString& nom, const QString& ville, const QString& region,
                                 const QString& emplacement) {
    return Pharmacie({.nom = nom,
                      .region = region,
                      .ville = ville,
                      .emplacement = emplacement,
                      .contact = u"677 00 00 03 / 699 00 00 04"_s,
                      .coordonnees = u"4.05, 9.7"_s})
        .toMap();
}

nlohmann::ordered_json jour(const QString& date, const QString& pharmacies) {
    return Garde({.theDate = date, .groupe = u"G"_s, .pharmacies = pharmacies}).toMap();
}

// The stored directory and rota, the rota's last download on 13 December, and the
// controller whose stores read them.
void demarrerStores(const QString& rotaDuJour) {
    attendre(PharmaDBHelper::instance().replaceAllPharmacies(
        {pharmacie(u"Pharmacie Akwa"_s, u"Douala"_s, u"Littoral"_s, u"Bd de la Liberté"_s),
         pharmacie(u"Pharmacie Centrale"_s, u"Yaoundé"_s, u"Centre"_s, u"Poste centrale"_s),
         pharmacie(u"Pharmacie de l'Espoir"_s, QString(), u"Nord-Ouest"_s, u"Up Station"_s),
         pharmacie(u"Pharmacie du Lac"_s, u"Maroua"_s, u"Extrême-Nord"_s, u"Face au lac"_s),
         pharmacie(u"Pharmacie du Lac"_s, u"Maroua"_s, u"Extrême-Nord"_s, u"Domayo"_s),
         pharmacie(u"Pharmacie du Lac"_s, u"Garoua"_s, u"Nord"_s, u"Roumdé Adjia"_s)}));
    attendre(PharmaGardesDBHelper::instance().replaceAllGardes(
        {jour(u"14.12.2026"_s, rotaDuJour), jour(u"15.12.2026"_s, u"Pharmacie Akwa"_s)}));
    Preferences::instance().ecrireTexte(PharmaGardesBloc::cleGardesChargeesLe(),
                                        u"2026-12-13T18:00:00"_s);
    MedController::Reglages reglages;
    reglages.delaiPrechargement = std::chrono::hours(1);
    QVERIFY(Localisateur::enregistrer(std::make_unique<MedController>(reglages)));
}

// The names of the places shown in the list views, in order.
QStringList affiches(const ListeLieuxBureau* liste) {
    QStringList noms;
    for (const LieuPartage& lieu : liste->affiches())
        noms.append(lieu->nom() + u" (" + lieu->ville() + u')');
    return noms;
}

// The group titles of the list view, in order.
QStringList groupes(const ListeLieuxBureau* liste) {
    QStringList titres;
    const ModeleListeBureau* modele = liste->liste()->modele();
    for (int r = 0; r < modele->rowCount(); ++r)
        if (modele->ligne(r)->element < 0)
            titres.append(modele->ligne(r)->nom);
    return titres;
}

bool enChargement(const ListeLieuxBureau* liste) {
    return liste->contenuAffiche()->objectName() == u"chargement"_s;
}

QString messageVide(const ListeLieuxBureau* liste) {
    auto* message = qobject_cast<MessageListe*>(liste->contenuAffiche());
    if (message == nullptr && liste->contenuAffiche() == liste->liste())
        message = liste->liste()->findChild<MessageListe*>(u"vide"_s);
    return message != nullptr && message->isVisible() ? message->texte()->text() : QString();
}

void choisirPremier(ListeLieuxBureau* liste) {
    liste->liste()->vue()->setFocus();
    QTest::keyClick(liste->liste()->vue(), Qt::Key_Down);
}

void choisirOnglet(ListeLieuxBureau* liste, int onglet) {
    QTest::mouseClick(liste->onglets()->onglets()[onglet], Qt::LeftButton);
}

const char* const documentInfrastructures = R"([
{"Nom":"centre de santé de Bonamoussadi","Region":"Littoral","Ville":"Douala","Type":"Centre","Emplacement":"Carrefour Kotto","Contact":"677 11 22 33","Coordonnees":"4.0891,9.7437","Services":"Médecine générale","EMail":"","SiteWeb":"","Responsable":"","InfoComp":"Sur rendez-vous","Heures":"8h - 17h","Logo":"","FichierImage":""},
{"Nom":"Clinique des Anges","Region":"Centre","Ville":"Yaoundé","Type":"hospital","Emplacement":"Bastos","Contact":"","Coordonnees":"","Services":"","EMail":"","SiteWeb":"","Responsable":"","InfoComp":"","Heures":"","Logo":"","FichierImage":""},
{"Nom":"Hôpital Laquintinie","Region":"Littoral","Ville":"Douala","Type":"Hospital","Emplacement":"Akwa","Contact":"233 42 38 62, 699 00 00 01","Coordonnees":"4.0500, 9.7000","Services":"Urgences, Maternité","EMail":"contact@laquintinie.cm","SiteWeb":"www.laquintinie.cm","Responsable":"Dr Ngo Bassa","InfoComp":"","Heures":"24h/24 - 7j/7","Logo":"","FichierImage":""},
{"Nom":"Hôpital Régional","Region":"Nord","Ville":"Garoua","Type":"Hospital ","Emplacement":"Centre-ville","Contact":"","Coordonnees":"","Services":"","EMail":"","SiteWeb":"","Responsable":"","InfoComp":"","Heures":"","Logo":"","FichierImage":""},
{"Nom":"Évodoula Dispensaire","Region":"Centre","Ville":"Évodoula","Type":"Dispensaire","Emplacement":"#","Contact":"#","Coordonnees":"#","Services":"Soins de base","EMail":"","SiteWeb":"","Responsable":"","InfoComp":"","Heures":"7h - 18h","Logo":"","FichierImage":""}
])";

} // namespace

class TestLieuxBureau final : public QObject {
    Q_OBJECT

    BancEssai _banc;

private Q_SLOTS:
    void initTestCase() {
        _banc.activerCle();
        _banc.demarrerService();
    }
    void init() {
        _banc.reinitialiser();
        appliquerLangue(u"fr"_s);
        socle::Horloge::definir(local(14, 10));
    }
    void cleanup() {
        Localisateur::reinitialiser();
        socle::Horloge::reinitialiser();
    }

    // Today's on-duty pharmacies grouped by town (the region for a pharmacy without a
    // town), every group open, dated by the rota's last download; the card's badge shows
    // on every record of the same name and town as an on-duty pharmacy. A new rota
    // download moves the note, the list and the badge without anything else being done.
    void gardeDuJour() {
        demarrerStores(u"PHARMACIE DU LAC #pharmacie de l'espoir#"_s);
        FenetreTest f(new PharmaciesBureau, {1100, 700});
        auto* bureau = qobject_cast<PharmaciesBureau*>(f.navigateur->pageCourante());
        ListeLieuxBureau* liste = bureau->liste();
        // Neither store has published yet.
        QVERIFY(enChargement(liste));
        QTRY_VERIFY_WITH_TIMEOUT(!enChargement(liste), attenteStockage);

        QCOMPARE(affiches(liste),
                 (QStringList{u"Pharmacie du Lac (Garoua)"_s, u"Pharmacie du Lac (Maroua)"_s,
                              u"Pharmacie du Lac (Maroua)"_s, u"Pharmacie de l'Espoir ()"_s}));
        QCOMPARE(groupes(liste), (QStringList{u"Garoua"_s, u"Maroua"_s, u"Nord-Ouest"_s}));
        QCOMPARE(liste->liste()->modele()->visibles().size(), 4);
        QVERIFY(liste->note()->isVisible());
        QCOMPARE(liste->note()->text(), u"Calendrier des gardes à jour au 13/12/2026"_s);

        appliquerLangue(u"en"_s);
        QTRY_COMPARE(liste->note()->text(), u"On-duty schedule as of 12/13/2026"_s);
        QCOMPARE(groupes(liste).value(2), u"North-West"_s);

        // The "all" tab groups by region, collapsed; a pharmacy off duty has no badge.
        choisirOnglet(liste, 1);
        QCOMPARE(liste->affiches().size(), 6);
        QVERIFY(liste->liste()->modele()->visibles().isEmpty());
        QVERIFY(!liste->note()->isVisible());
        QTest::keyClicks(liste->champ(), u"akwa"_s);
        choisirPremier(liste);
        auto* fiche = qobject_cast<FichePharmacieBureau*>(liste->ficheAffichee());
        QVERIFY(fiche != nullptr);
        QCOMPARE(fiche->pharmacie().nom(), u"Pharmacie Akwa"_s);
        QVERIFY(!fiche->badge()->isVisible());
        liste->champ()->clear();

        // Both Maroua records carry the badge.
        choisirOnglet(liste, 0);
        QPointer<FichePharmacieBureau> maroua;
        for (int ligne = 1; ligne <= 2; ++ligne) {
            liste->liste()->vue()->setFocus();
            QTest::keyClick(liste->liste()->vue(), Qt::Key_Home);
            for (int i = 0; i < ligne; ++i)
                QTest::keyClick(liste->liste()->vue(), Qt::Key_Down);
            maroua = qobject_cast<FichePharmacieBureau*>(liste->ficheAffichee());
            QVERIFY(maroua != nullptr);
            QCOMPARE(maroua->pharmacie().ville(), u"Maroua"_s);
            QVERIFY(maroua->badge()->isVisible());
        }

        // A new rota the day after.
        _banc.servir(u"gardePureJSON.php"_s,
                     R"([{"Date":"15.12.2026","Groupe":"G","Pharmacies":"Pharmacie Centrale"}])");
        socle::Horloge::definir(local(15, 11));
        QVERIFY(
            attendre(Localisateur::trouver<MedController>().startGardesBloc().reloadAndRefresh()));
        QTRY_COMPARE(liste->note()->text(), u"On-duty schedule as of 12/15/2026"_s);
        QCOMPARE(affiches(liste), QStringList{u"Pharmacie Centrale (Yaoundé)"_s});
        QVERIFY(maroua != nullptr);
        QVERIFY(!maroua->badge()->isVisible());
    }

    // Both stores published, nobody on duty today: the list says so, the tiles do not.
    void aucuneGarde() {
        demarrerStores(u"Pharmacie Inconnue"_s);
        PharmaciesBureau bureau;
        bureau.resize(1100, 700);
        bureau.show();
        ListeLieuxBureau* liste = bureau.liste();
        QTRY_VERIFY_WITH_TIMEOUT(!enChargement(liste), attenteStockage);
        QCOMPARE(messageVide(liste), u"Aucune information de garde disponible pour le moment."_s);
        QTest::mouseClick(liste->boutonVue(Vue::tuiles), Qt::LeftButton);
        QCOMPARE(messageVide(liste), u"Aucune pharmacie trouvée."_s);
        QTest::mouseClick(liste->boutonVue(Vue::liste), Qt::LeftButton);
    }

    // A stored directory and rota that cannot be read (the databases will not open: no
    // key yet) show the failure and a button in both tabs, never an endless loading; once
    // they can be read, the button reads them.
    void lectureEnEchec_reessayer() {
        demarrerStores(u"Pharmacie Akwa"_s);
        BancEssai::fermerBases();
        base_chiffree::oublierCle();
        PharmaciesBureau bureau;
        bureau.resize(1100, 700);
        bureau.show();
        ListeLieuxBureau* liste = bureau.liste();
        const auto enEchec = [liste] {
            return liste->contenuAffiche()->objectName() == u"echecLecture"_s;
        };
        QTRY_VERIFY_WITH_TIMEOUT(enEchec(), attenteStockage);
        auto* echec = qobject_cast<EchecLecture*>(liste->contenuAffiche());
        QCOMPARE(echec->texte()->text(), u"Les données enregistrées n’ont pas pu être lues."_s);
        choisirOnglet(liste, 1);
        QTRY_VERIFY_WITH_TIMEOUT(enEchec(), attenteStockage);

        _banc.activerCle();
        QTest::mouseClick(echec->bouton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!enChargement(liste) && !enEchec(), attenteStockage);
        QCOMPARE(liste->affiches().size(), 6);
        choisirOnglet(liste, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!enChargement(liste) && !enEchec(), attenteStockage);
        QCOMPARE(affiches(liste), QStringList{u"Pharmacie Akwa (Douala)"_s});
    }

    // Each tab holds the facilities of exactly its type: "hospital" and "Hospital " are in
    // no tab. A new card for each chosen facility.
    void typesEtablissements() {
        _banc.servir(u"infraPureJSON.php"_s, documentInfrastructures);
        InfrastructuresBloc store(nullptr);
        EtablissementsBureau bureau(store);
        bureau.resize(1100, 700);
        bureau.show();
        ListeLieuxBureau* liste = bureau.liste();
        QVERIFY(enChargement(liste));
        QTRY_VERIFY_WITH_TIMEOUT(!enChargement(liste), attenteStockage);

        QCOMPARE(affiches(liste), QStringList{u"Hôpital Laquintinie (Douala)"_s});
        choisirOnglet(liste, 1);
        QCOMPARE(affiches(liste), QStringList{u"centre de santé de Bonamoussadi (Douala)"_s});
        choisirOnglet(liste, 2);
        QCOMPARE(affiches(liste), QStringList{u"Évodoula Dispensaire (Évodoula)"_s});

        // The tab's list is kept for the same store list.
        const ListeInfrastructures& publiee = store.infrastructures().valeur();
        QCOMPARE(bureau.duType(publiee, u"Centre"_s).constData(),
                 bureau.duType(publiee, u"Centre"_s).constData());

        QTest::mouseClick(liste->pucesRegions()[2], Qt::LeftButton); // Centre
        choisirPremier(liste);
        auto* fiche = qobject_cast<FicheEtablissementBureau*>(liste->ficheAffichee());
        QVERIFY(fiche != nullptr);
        QCOMPARE(fiche->infrastructure().nom(), u"Évodoula Dispensaire"_s);
    }

    void captures() {
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES names no folder");
        QDir().mkpath(dossier);
        demarrerStores(u"PHARMACIE DU LAC #pharmacie de l'espoir#"_s);
        _banc.servir(u"infraPureJSON.php"_s, documentInfrastructures);
        InfrastructuresBloc store(nullptr);
        for (const QString& langue : {u"fr"_s, u"en"_s, u"de"_s}) {
            appliquerLangue(langue);
            {
                PharmaciesBureau bureau;
                bureau.resize(1100, 700);
                bureau.show();
                QVERIFY(QTest::qWaitForWindowExposed(&bureau));
                QTRY_VERIFY_WITH_TIMEOUT(!enChargement(bureau.liste()), attenteStockage);
                choisirPremier(bureau.liste());
                QTest::keyClick(bureau.liste()->liste()->vue(), Qt::Key_Down);
                QTest::qWait(50);
                QVERIFY(
                    bureau.grab().save(dossier + u"/pharmacies_bureau_"_s + langue + u".png"_s));
            }
            {
                EtablissementsBureau bureau(store);
                bureau.resize(1100, 700);
                bureau.show();
                QVERIFY(QTest::qWaitForWindowExposed(&bureau));
                QTRY_VERIFY_WITH_TIMEOUT(!enChargement(bureau.liste()), attenteStockage);
                QTest::mouseClick(bureau.liste()->pucesRegions()[5], Qt::LeftButton); // Littoral
                choisirPremier(bureau.liste());
                QTest::qWait(50);
                QVERIFY(bureau.grab().save(dossier + u"/etablissements_bureau_"_s + langue +
                                           u".png"_s));
            }
        }
    }
};

QTEST_MAIN(TestLieuxBureau)
#include "test_lieux_bureau.moc"
