// The doctor's and the pharmacy's sessions: the token kept in the secure store, read once
// per run, and the account published to observers.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "donnees/ordonnances/service/pharma_session.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

std::shared_ptr<const Medecin> medecin(const char* nom) {
    return std::make_shared<const Medecin>(Medecin::fromJson(Json{{"id", 7}, {"nom", nom}}));
}

const QString cleMedecin = QString::fromUtf16(OrdSession::entreeJeton);
const QString clePharmacie = QString::fromUtf16(PharmaSession::entreeJeton);

} // namespace

class TestSessionsOrd final : public QObject {
    Q_OBJECT

    BancEssai _banc;

private Q_SLOTS:
    void init() { _banc.stockage().vider(); }

    // A token stored in an earlier run is held after charger(); the account waits for a
    // profile answer. Every call answers the one reading.
    void jetonDUnePrecedenteSession() {
        _banc.stockage().definir(cleMedecin, u"jeton-ancien"_s);
        OrdSession session;
        QSignalSpy changements(&session.medecin(), &SignalObservable::change);
        auto premiere = session.charger();
        auto seconde = session.charger();
        attendre(std::move(premiere));
        attendre(std::move(seconde));
        QCOMPARE(session.jeton().value_or(QString()), u"jeton-ancien"_s);
        QVERIFY(session.medecin().valeur() == nullptr);
        QCOMPARE(changements.count(), 0);

        _banc.stockage().definir(cleMedecin, u"autre"_s);
        attendre(session.charger());
        QCOMPARE(session.jeton().value_or(QString()), u"jeton-ancien"_s);
    }

    // A sign-in before any reading: the reading never runs, so the stored token cannot
    // replace the new one.
    void ouvrirAvantCharger() {
        _banc.stockage().definir(cleMedecin, u"jeton-ancien"_s);
        OrdSession session;
        attendre(session.ouvrir(u"jeton-neuf"_s, medecin("Nana")));
        attendre(session.charger());
        QCOMPARE(session.jeton().value_or(QString()), u"jeton-neuf"_s);
        QCOMPARE(_banc.stockage().valeur(cleMedecin), u"jeton-neuf"_s);
    }

    // A sign-out while the first reading runs wins over it.
    void effacerPendantLaLecture() {
        _banc.stockage().definir(cleMedecin, u"jeton-ancien"_s);
        OrdSession session;
        auto lecture = session.charger();
        attendre(session.effacer());
        attendre(std::move(lecture));
        QVERIFY(!session.jeton());
        QVERIFY(!_banc.stockage().contient(cleMedecin));
    }

    // Each new record notifies, even with the same content; none after none does not.
    void observateursDuCompte() {
        OrdSession session;
        QSignalSpy changements(&session.medecin(), &SignalObservable::change);
        attendre(session.ouvrir(u"j1"_s, medecin("Nana")));
        session.publier(medecin("Nana"));
        QCOMPARE(changements.count(), 2);
        attendre(session.effacer());
        attendre(session.effacer());
        QCOMPARE(changements.count(), 3);
        QVERIFY(!session.jeton());
        QVERIFY(!_banc.stockage().contient(cleMedecin));
    }

    // Without a usable store a session still works for the run, and nothing is thrown.
    void stockageEnPanne() {
        _banc.stockage().definir(cleMedecin, u"jeton-ancien"_s);
        _banc.stockage().definirEnPanne(true);
        OrdSession lue;
        attendre(lue.charger());
        QVERIFY(!lue.jeton());
        OrdSession ouverte;
        attendre(ouverte.ouvrir(u"jeton-neuf"_s, medecin("Nana")));
        QCOMPARE(ouverte.jeton().value_or(QString()), u"jeton-neuf"_s);
        attendre(ouverte.effacer());
        QVERIFY(!ouverte.jeton());
    }

    // The two sides keep their own entries.
    void deuxSessionsIndependantes() {
        OrdSession docteur;
        PharmaSession pharmacie;
        attendre(docteur.ouvrir(u"jd"_s, medecin("Nana")));
        attendre(pharmacie.ouvrir(u"jp"_s, std::make_shared<const ComptePharmacie>(
                                               ComptePharmacie::fromJson(Json::object()))));
        attendre(docteur.effacer());
        QVERIFY(!_banc.stockage().contient(cleMedecin));
        QCOMPARE(_banc.stockage().valeur(clePharmacie), u"jp"_s);
        QVERIFY(pharmacie.pharmacie().valeur() != nullptr);
    }
};

QTEST_GUILESS_MAIN(TestSessionsOrd)
#include "test_sessions_ord.moc"
