// The module's file picking over the selector channel: what it asks and what it makes
// of the answers.

#include "attendre.h"
#include "faux_selecteur_fichiers.h"
#include "noyau/client_canal.h"
#include "socle_ui/selecteur_fichiers.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The fake is a member and so serves every test of the class; its recorded calls and prepared
// answers are therefore reset before each one.
class TestSelecteurFichiers final : public QObject {
    Q_OBJECT

    FauxSelecteurFichiers _selecteur;

    // Asks with two fixed groups and blocks until the answer. A channel error comes out of it as
    // an exception.
    static std::optional<selecteur_fichiers::FichierChoisi> ouvrir(QString titre = {},
                                                                   QString dossier = {}) {
        return attendre(selecteur_fichiers::ouvrirFichier(
            {{u"Images"_s, {u"jpg"_s, u"png"_s}}, {u"PDF"_s, {u"pdf"_s}}}, std::move(titre),
            std::move(dossier)));
    }

private Q_SLOTS:
    void init() {
        _selecteur.vider();
        _selecteur.definirChoix({});
        _selecteur.definirErreur({});
    }

    void demande() {
        // Both answers are ignored, since no choice is prepared and only the recorded requests
        // matter: one with both options, one with neither.
        ouvrir(u"Choisir un justificatif"_s, u"/home/moi/Documents"_s);
        ouvrir();
        QCOMPARE(_selecteur.appels().size(), 2);
        const FauxSelecteurFichiers::Appel complet = _selecteur.appels().first();
        QCOMPARE(complet.methode, u"ouvrirFichier"_s);
        // The fake records each group as its label, a colon and its extensions separated by
        // spaces, in the order given.
        QCOMPARE(complet.groupes, (QStringList{u"Images: jpg png"_s, u"PDF: pdf"_s}));
        QCOMPARE(complet.titre, u"Choisir un justificatif"_s);
        QCOMPARE(complet.dossier, u"/home/moi/Documents"_s);
        QVERIFY(_selecteur.appels().last().titre.isEmpty());
        QVERIFY(_selecteur.appels().last().dossier.isEmpty());
    }

    void reponses() {
        _selecteur.definirChoix(u"/home/moi/Images/IMG_0001.JPG"_s);
        const auto fichier = ouvrir();
        QVERIFY(fichier.has_value());
        QCOMPARE(fichier->chemin, u"/home/moi/Images/IMG_0001.JPG"_s);
        // The name is the last part of the path, with the capitals of its extension kept.
        QCOMPARE(fichier->nom, u"IMG_0001.JPG"_s);

        _selecteur.definirChoix({});
        // An empty choice becomes an empty optional, not a file with an empty path.
        QVERIFY(!ouvrir().has_value()); // cancelled
    }

    void echec() {
        _selecteur.definirErreur(u"occupe"_s);
        try {
            ouvrir();
            // Reached only when the call returns normally; the expected error jumps over it to the
            // handler.
            QFAIL("no error");
        } catch (const socle::ErreurCanal& erreur) {
            QCOMPARE(erreur.code(), u"occupe"_s);
        }
    }
};

QTEST_MAIN(TestSelecteurFichiers)
#include "test_selecteur_fichiers.moc"
