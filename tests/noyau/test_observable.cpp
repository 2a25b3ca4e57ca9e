/*
 * Checks a value holder that signals its changes and a registry that owns one service per type.
 * Small service types record what happens to them: how often they are started, whether they can be
 * found at that moment, and in what order they are destroyed. The registry is shared by the whole
 * process, so it is emptied after each test. The records kept in statics and globals outlast that,
 * so a test that reads them first notes the count or clears the list.
 */
#include "noyau/localisateur.h"
#include "noyau/observable.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A type without ==: every definir counts as a change.
struct SansEgalite {
    int valeur = 0;
};

// Counts its start hooks and destructions; checks it can already be found when started.
struct ServiceDemarre {
    // Shared by all instances and never set back to zero, so tests compare it with a count taken
    // beforehand.
    static inline int destructions = 0;
    int demarrages = 0;
    bool trouvableAuDemarrage = false;

    ~ServiceDemarre() { ++destructions; }
    // Called by the registry during enregistrer. The lookup inside shows that the service is
    // stored before it is started, so a start hook may already use the registry.
    void auDemarrage() {
        ++demarrages;
        trouvableAuDemarrage = Localisateur::contient<ServiceDemarre>();
    }
};

// Has no auDemarrage: the hook is optional, and registering such a type must still compile and
// succeed.
struct ServiceSimple {
    int valeur = 42;
};

std::vector<QString> ordreDestruction;

// Each N makes a distinct type, so several can be registered side by side although the registry
// takes one service per type.
template <int N> struct ServiceNumerote {
    ~ServiceNumerote() { ordreDestruction.push_back(QString::number(N)); }
};

} // namespace

class TestObservable final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Some tests end with a service still registered; without this it would make the next
    // registration of that type fail.
    void cleanup() { Localisateur::reinitialiser(); }

    void changeSeulementSurValeurDifferente();
    void sansEgaliteChaqueValeurCompte();
    void ecouteurRetireAvecSonContexte();

    void crochetDeDemarrageUneFois();
    void serviceSansCrochet();
    void reinitialiserDetruitDuDernierAuPremier();
};

void TestObservable::changeSeulementSurValeurDifferente() {
    Observable<QStringList> liste(QStringList{u"a"_s});
    QSignalSpy changements(&liste, &SignalObservable::change);

    // The same content in another list object is no change: definir returns false and no signal is
    // sent.
    QVERIFY(!liste.definir(QStringList{u"a"_s}));
    QCOMPARE(changements.count(), 0);

    QVERIFY(liste.definir(QStringList{u"a"_s, u"b"_s}));
    QCOMPARE(changements.count(), 1);
    QCOMPARE(liste.valeur(), (QStringList{u"a"_s, u"b"_s}));

    QVERIFY(liste.definir({}));
    QCOMPARE(changements.count(), 2);
    QVERIFY(liste.valeur().isEmpty());
}

void TestObservable::sansEgaliteChaqueValeurCompte() {
    Observable<SansEgalite> simple;
    QSignalSpy changementsSimple(&simple, &SignalObservable::change);
    // Both calls pass identical values and still count, since nothing can compare them.
    QVERIFY(simple.definir(SansEgalite{}));
    QVERIFY(simple.definir(SansEgalite{}));
    QCOMPARE(changementsSimple.count(), 2);

    // std::vector claims == for any element type; its elements decide.
    Observable<std::vector<SansEgalite>> vecteur;
    QSignalSpy changementsVecteur(&vecteur, &SignalObservable::change);
    // Even an empty vector replacing an empty one counts. Calling == on this vector would not
    // compile, because its elements have none, so the holder must look at the element type before
    // using it.
    QVERIFY(vecteur.definir({}));
    QCOMPARE(changementsVecteur.count(), 1);
}

void TestObservable::ecouteurRetireAvecSonContexte() {
    Observable<int> nombre(1);
    // Held by a pointer so that it can be destroyed in the middle of the test, while the
    // observable lives on.
    auto contexte = std::make_unique<QObject>();
    QList<int> lusSansArgument;
    QList<int> recus;

    // This listener takes no argument and reads the observable itself. Seeing 2 and then 3 shows
    // that the new value is stored before the signal goes out.
    const QMetaObject::Connection connexion =
        nombre.ecouter(contexte.get(), [&] { lusSansArgument << nombre.valeur(); });
    QVERIFY(connexion);
    nombre.ecouter(contexte.get(), [&](const int& valeur) { recus << valeur; });

    QVERIFY(nombre.definir(2));
    QVERIFY(!nombre.definir(2));
    QVERIFY(nombre.definir(3));
    QCOMPARE(lusSansArgument, (QList<int>{2, 3}));
    QCOMPARE(recus, (QList<int>{2, 3}));

    // Destroying the context ends both connections. The change to 4 still succeeds, but neither
    // list grows; a listener left behind could touch objects that are gone.
    contexte.reset();
    QVERIFY(nombre.definir(4));
    QCOMPARE(lusSansArgument, (QList<int>{2, 3}));
    QCOMPARE(recus, (QList<int>{2, 3}));
}

void TestObservable::crochetDeDemarrageUneFois() {
    const int destructionsAvant = ServiceDemarre::destructions;
    auto service = std::make_unique<ServiceDemarre>();
    // Ownership moves to the registry below, so this plain pointer is kept to recognise the
    // instance; it is valid until the registry is emptied.
    ServiceDemarre* const premier = service.get();

    QVERIFY(!Localisateur::contient<ServiceDemarre>());
    QVERIFY(Localisateur::enregistrer(std::move(service)));
    QVERIFY(Localisateur::contient<ServiceDemarre>());
    QCOMPARE(&Localisateur::trouver<ServiceDemarre>(), premier);
    QCOMPARE(premier->demarrages, 1);
    QVERIFY(premier->trouvableAuDemarrage);

    // A second registration of the type is refused: the first stays, started once, and the
    // second is destroyed without being started.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"déjà enregistré"_s));
    QVERIFY(!Localisateur::enregistrer(std::make_unique<ServiceDemarre>()));
    // Exactly one more destruction: the refused instance. The registry took ownership of it even
    // though it said no, so the caller gets nothing back.
    QCOMPARE(ServiceDemarre::destructions, destructionsAvant + 1);
    QCOMPARE(&Localisateur::trouver<ServiceDemarre>(), premier);
    QCOMPARE(premier->demarrages, 1);
}

void TestObservable::serviceSansCrochet() {
    QVERIFY(Localisateur::enregistrer(std::make_unique<ServiceSimple>()));
    QCOMPARE(Localisateur::trouver<ServiceSimple>().valeur, 42);
    // Services are found by their exact type. This also shows that the one registered by the
    // previous test is gone.
    QVERIFY(!Localisateur::contient<ServiceDemarre>());
}

void TestObservable::reinitialiserDetruitDuDernierAuPremier() {
    // The list is global, so anything recorded earlier would spoil the comparison.
    ordreDestruction.clear();
    QVERIFY(Localisateur::enregistrer(std::make_unique<ServiceNumerote<1>>()));
    QVERIFY(Localisateur::enregistrer(std::make_unique<ServiceNumerote<2>>()));
    QVERIFY(Localisateur::enregistrer(std::make_unique<ServiceNumerote<3>>()));

    Localisateur::reinitialiser();
    // Registered 1, 2, 3 and destroyed 3, 2, 1: a service may rely on those registered before it
    // until its own end.
    QCOMPARE(ordreDestruction, (std::vector<QString>{u"3"_s, u"2"_s, u"1"_s}));
    QVERIFY(!Localisateur::contient<ServiceNumerote<1>>());

    // After a reset the type can be registered again.
    QVERIFY(Localisateur::enregistrer(std::make_unique<ServiceNumerote<1>>()));
}

QTEST_GUILESS_MAIN(TestObservable)
#include "test_observable.moc"
