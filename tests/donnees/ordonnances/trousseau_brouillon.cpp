// A long draft through the real secure-storage plug-in and the system keyring: 30 lines
// with long texts outgrow one Windows credential, and must still read back whole after a
// restart. Run under dbus-run-session with an unlocked gnome-keyring-daemon (see
// tests/plugins/test_stockage_securise.cpp); the entry carries a per-run UUID.

#include "attendre.h"
#include "donnees/ordonnances/ord_brouillon.h"
#include "noyau/client_canal.h"
#include "noyau/stockage_securise.h"
#include "stockage_securise/stockage_securise_plugin.h"

#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

// Saves a long draft through the real storage plug-in and reads it back through a second draft
// object on the same entry. Setup must create the engine, register the plug-in and hand over the
// messenger before any storage call; cleanup deletes the entry while that channel still works,
// then takes it apart.
class TestTrousseauBrouillon final : public QObject {
    Q_OBJECT

    MoteurMoteurRef _moteur = nullptr;
    QString _entree;

private Q_SLOTS:
    void initTestCase() {
        const MoteurProjet projet{}; // never executed: only the messenger is used
        _moteur = MoteurCreer(&projet);
        QVERIFY(_moteur != nullptr);
        StockageSecurisePluginEnregistrer(MoteurObtenirRegistrar(_moteur, "stockage_securise"));
        socle::ClientCanal::definirMessager(MoteurObtenirMessager(_moteur));
        _entree =
            u"test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces) + u"-ordBrouillon"_s;
    }

    void cleanupTestCase() {
        // Qt Test runs this even after a failed setup; without an engine there is no channel to
        // delete through.
        if (_moteur == nullptr)
            return;
        attendre(socle::StockageSecurise::supprimer(_entree));
        QVERIFY(!attendre(socle::StockageSecurise::lire(_entree)));
        // Detached before the engine goes, so that the channel client never holds a messenger of a
        // destroyed engine.
        socle::ClientCanal::definirMessager(nullptr);
        MoteurDetruire(_moteur);
    }

    void brouillonDeTrenteLignes() {
        OrdBrouillon brouillon(_entree);
        attendre(brouillon.charger());
        brouillon.definirPatient(PatientOrdonnance(
            {.nom = u"Awa Ndiaye-Kouassi « Éléonore »"_s, .age = 34, .poidsKg = 61.5}));
        brouillon.definirRenouvellements(2);
        // About 345 bytes of UTF-8 once repeated. The accents and the emoji also check that
        // multi-byte characters survive storage.
        const QString longue =
            u"Prendre un comprimé matin, midi et soir après le repas, "
            u"pendant sept jours ; ne pas dépasser 3 g par jour. 💊 "_s.repeated(3);
        for (int i = 0; i < 30; ++i) {
            brouillon.lignes().push_back(LigneOrdonnance({
                .libelle = u"Médicament n° %1 — Amoxicilline/acide clavulanique"_s.arg(i),
                .dci = u"Amoxicilline trihydratée, clavulanate de potassium"_s,
                .forme = u"Comprimé pelliculé 1 g/125 mg"_s,
                .conditionnement = u"Boîte de 16 comprimés sous plaquettes"_s,
                .amm = u"AMM-%1"_s.arg(1000 + i),
                .codeAtc = u"J01CR02"_s,
                .posologie = longue,
                .duree = u"7 jours"_s,
                .quantite = u"2 boîtes"_s,
                .nonSubstituable = i % 2 == 0,
                .texteLibre = false,
                .finAmm = u"2030-01-01"_s,
                .correspondanceDpml = u"sûre"_s,
            }));
        }
        attendre(brouillon.enregistrer());
        const std::string ecrit = brouillon.formeStockee().dump();
        // Guards the test itself: a draft of 10240 bytes or less would not prove that long values
        // are stored whole.
        QVERIFY(ecrit.size() > 2560 * 4);

        // Shares nothing with the first object but the entry name, so what it shows must come from
        // storage, as after a restart.
        OrdBrouillon relu(_entree);
        attendre(relu.charger());
        // Comparing the full dumps covers the patient, the renewals and the lines in one check.
        QCOMPARE(QString::fromStdString(relu.formeStockee().dump()), QString::fromStdString(ecrit));
        QCOMPARE(relu.nombreLignes().valeur(), 30);
    }
};

QTEST_GUILESS_MAIN(TestTrousseauBrouillon)
#include "trousseau_brouillon.moc"
