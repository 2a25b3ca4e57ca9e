// The engine with a module loaded: frames and the next-frame callback, registrars, the
// failures of start-up, and the order in which the controller shuts things down.

#include "moteur.h" // the engine's own object, to watch its destruction
#include "vue_moteur.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <moteur/moteur.h>

using namespace Qt::StringLiterals;

namespace {

// A root view that counts the frames it is painted in.
class RacineComptee final : public QWidget {
public:
    int images = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++images; }
};

// What a next-frame callback saw.
struct Rappel {
    int appels = 0;
    int imagesVues = -1; // frames the root had been painted in when the callback ran
    RacineComptee* racine = nullptr;

    static void recevoir(void* donnees) {
        auto* rappel = static_cast<Rappel*>(donnees);
        ++rappel->appels;
        rappel->imagesVues = rappel->racine->images;
    }
};

QByteArray moduleEssai() {
    return qgetenv("SORVANE_MODULE_ESSAI");
}

MoteurControleurVueRef creerControleur(const QByteArray& module,
                                       const char* pointEntree = nullptr) {
    MoteurProjet projet{};
    projet.module = module.isNull() ? nullptr : module.constData();
    projet.pointEntree = pointEntree;
    return MoteurControleurVueCreer(400, 300, MoteurCreer(&projet));
}

} // namespace

class TestMoteur final : public QObject {
    Q_OBJECT

    QTemporaryDir _dossier;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(QFile::exists(QString::fromLocal8Bit(moduleEssai())));
        QVERIFY(_dossier.isValid());
    }

    void prochaineImage_data() {
        QTest::addColumn<bool>("hoteAffiche");
        QTest::newRow("hôte caché") << false;
        QTest::newRow("hôte affiché") << true;
    }

    void prochaineImage() {
        // The callback runs once, after a frame, whether the window that holds the view is
        // shown or not (the runner shows it only then). Forcing a redraw draws a frame.
        QFETCH(bool, hoteAffiche);
        MoteurControleurVueRef controleur = creerControleur(moduleEssai());
        MoteurMoteurRef moteur = MoteurControleurVueMoteur(controleur);
        QVERIFY(moteur != nullptr);
        auto* vue =
            static_cast<QWidget*>(MoteurVueFenetreNative(MoteurControleurVueVue(controleur)));
        QVERIFY(vue != nullptr);
        QWidget hote; // as the runner's window: sized, shown only after the first frame
        hote.resize(400, 300);
        auto* disposition = new QVBoxLayout(&hote);
        disposition->addWidget(vue);
        if (hoteAffiche) {
            hote.show();
            QVERIFY(QTest::qWaitForWindowExposed(&hote));
        }
        auto* racine = new RacineComptee;
        MoteurAttacherVueRacine(moteur, racine);
        QTest::qWait(20); // let the paints the attachment asks for go by

        Rappel rappel{0, -1, racine};
        MoteurDefinirRappelProchaineImage(moteur, &Rappel::recevoir, &rappel);
        QCOMPARE(rappel.appels, 0); // never inside the call
        QTRY_COMPARE(rappel.appels, 1);
        QVERIFY(rappel.imagesVues > 0);
        QCOMPARE(vue->isVisible(), hoteAffiche);

        const int images = racine->images;
        MoteurControleurVueForcerRedessin(controleur);
        QTRY_VERIFY(racine->images > images);
        QTest::qWait(20);
        QCOMPARE(rappel.appels, 1);

        disposition->removeWidget(vue);
        vue->setParent(nullptr);
        MoteurControleurVueDetruire(controleur);
    }

    void registrarParNom() {
        MoteurMoteurRef moteur = MoteurCreer(nullptr);
        MoteurRegistrarRef impression = MoteurObtenirRegistrar(moteur, "impression");
        QVERIFY(impression != nullptr);
        QCOMPARE(MoteurObtenirRegistrar(moteur, "impression"), impression);
        QVERIFY(MoteurObtenirRegistrar(moteur, "lanceur_url") != impression);
        // Every registrar speaks on the engine's one messenger.
        QCOMPARE(MoteurRegistrarMessager(impression), MoteurObtenirMessager(moteur));
        MoteurDetruire(moteur);
    }

    void demarrageImpossible_data() {
        QTest::addColumn<QByteArray>("module");
        QTest::addColumn<QByteArray>("pointEntree");
        QTest::addColumn<QByteArray>("raison");
        const QByteArray texte = _dossier.filePath(u"texte.so"_s).toLocal8Bit();
        QFile fichier(QString::fromLocal8Bit(texte));
        QVERIFY(fichier.open(QIODevice::WriteOnly) && fichier.write("pas une bibliothèque") > 0);
        QTest::newRow("aucun module") << QByteArray() << QByteArray() << QByteArray("aucun module");
        QTest::newRow("module absent") << _dossier.filePath(u"absent.so"_s).toLocal8Bit()
                                       << QByteArray() << QByteArray("module introuvable");
        QTest::newRow("pas une bibliothèque") << texte << QByteArray() << QByteArray("illisible");
        QTest::newRow("point d'entrée absent")
            << moduleEssai() << QByteArray("absent") << QByteArray("« absent » absent du module");
    }

    void demarrageImpossible() {
        QFETCH(QByteArray, module);
        QFETCH(QByteArray, pointEntree);
        QFETCH(QByteArray, raison);
        MoteurControleurVueRef controleur =
            creerControleur(module, pointEntree.isEmpty() ? nullptr : pointEntree.constData());
        QVERIFY(controleur != nullptr);
        QVERIFY(MoteurControleurVueMoteur(controleur) == nullptr);
        QVERIFY(MoteurControleurVueVue(controleur) == nullptr);
        const QByteArray erreur(MoteurControleurVueErreur(controleur));
        QVERIFY2(erreur.contains(raison), erreur.constData());
        MoteurControleurVueDetruire(controleur);
    }

    void destructionRacinePuisMoteur() {
        // The module's root view may still talk to the engine while it goes: it is deleted
        // first.
        MoteurControleurVueRef controleur = creerControleur(moduleEssai());
        MoteurMoteurRef ref = MoteurControleurVueMoteur(controleur);
        QVERIFY(ref != nullptr);
        QObject* moteur = moteur::Moteur::depuis(ref);
        auto* vue =
            static_cast<QWidget*>(MoteurVueFenetreNative(MoteurControleurVueVue(controleur)));
        auto* racine = vue->findChild<QWidget*>(u"racine_essai"_s);
        QVERIFY(racine != nullptr);
        QStringList ordre;
        connect(racine, &QObject::destroyed, this, [&ordre] { ordre << u"racine"_s; });
        connect(moteur, &QObject::destroyed, this, [&ordre] { ordre << u"moteur"_s; });
        MoteurControleurVueDetruire(controleur);
        QCOMPARE(ordre, (QStringList{u"racine"_s, u"moteur"_s}));
    }
};

QTEST_MAIN(TestMoteur)
#include "test_moteur.moc"
