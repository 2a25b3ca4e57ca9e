// The runner's core on the stand-in engine and a window of the test's own: the order of
// the start-up calls, the window hidden until the first frame, a refused view ending
// with 1 before any window shows, a close that destroys the controller before the loop
// ends; and the pure helpers (DPI rectangles, the window kept inside the screen, title-bar
// choice).

#include "demarrage.h"
#include "geometrie.h"
#include "hote_moteur.h"

#include <QFile>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <moteur_factice/moteur_factice.h>

using namespace Qt::StringLiterals;

namespace {

// Lines the test adds to the stand-in's journal, between the engine's own.
void noter(const std::string& ligne) {
    std::ofstream journal(qgetenv(MOTEUR_FACTICE_JOURNAL).toStdString(),
                          std::ios::app | std::ios::binary);
    journal << ligne << '\n';
}

// Stand-ins for the four plug-ins' registration functions: each notes that it was
// called, and with the registrar the engine gave for its name.
template <int N> void enregistrer(MoteurRegistrarRef registrar) {
    noter("enregistrer " + std::to_string(N) + (registrar != nullptr ? "" : " sans registrar"));
}
const noyau::PluginNatif kPlugins[] = {
    {"un", &enregistrer<1>},
    {"deux", &enregistrer<2>},
    {"trois", &enregistrer<3>},
    {"quatre", &enregistrer<4>},
};

// A window as a window system would give it: physical pixels at the stand-in's DPI,
// hidden until revealed, destroyed by a close that ends the loop when asked to.
class FenetreEssai final : public noyau::FenetreDemarree, public noyau::FenetreHote {
public:
    explicit FenetreEssai(noyau::ProjetMoteur projet) : _hote(std::move(projet), *this, kPlugins) {}
    // As the window layers do: the controller goes before the native window.
    ~FenetreEssai() override {
        _hote.detruire();
        noter("fenetre detruite");
    }

    bool ouvrir(std::string_view titre, noyau::Point origine, noyau::Taille taille) override {
        _rectangle = noyau::rectanglePourDpi(origine, taille, MoteurDpiMoniteur(nullptr));
        noter("ouvrir " + std::string(titre));
        return _hote.ouvrir();
    }
    void setQuitOnDestroy(bool quitOnDestroy) override { _quitter = quitOnDestroy; }
    std::string erreur() const override { return _hote.erreur(); }

    // The user closes the window: the native window is destroyed.
    void fermer() {
        _visible = false;
        _hote.detruire();
        if (_quitter)
            _quitte = true;
    }

    bool visible() const { return _visible; }
    bool quitte() const { return _quitte; }

private:
    noyau::Taille tailleClientPhysique() const override {
        return {_rectangle.largeur, _rectangle.hauteur};
    }
    void attacherVue(void* vue) override { noter(vue != nullptr ? "vue attachee" : "vue nulle"); }
    void reveler() override {
        noter("revelee");
        _visible = true;
    }

    noyau::HoteMoteur _hote;
    noyau::Rectangle _rectangle;
    bool _visible = false;
    bool _quitter = false;
    bool _quitte = false;
};

class PlateformeEssai final : public noyau::Plateforme {
public:
    std::vector<std::string> arguments() override { return {"--un", "é"}; }

    std::unique_ptr<noyau::FenetreDemarree> creerFenetre(noyau::ProjetMoteur projet) override {
        auto fenetre = std::make_unique<FenetreEssai>(std::move(projet));
        _fenetre = fenetre.get();
        return fenetre;
    }

    // The loop: the engine draws a frame, then the user closes the window.
    void boucle(noyau::FenetreDemarree&) override {
        visibleAvantImage = _fenetre->visible();
        MoteurFacticeDessinerImage();
        visibleApresImage = _fenetre->visible();
        _fenetre->fermer();
        QVERIFY(_fenetre->quitte());
        noter("fin de boucle");
    }

    void echec(const noyau::FenetreDemarree& fenetre) override {
        erreur = fenetre.erreur();
        visibleAvantImage = _fenetre->visible();
        // Whatever the engine would still draw must not show the window.
        MoteurFacticeDessinerImage();
        visibleApresImage = _fenetre->visible();
    }

    bool visibleAvantImage = true;
    bool visibleApresImage = false;
    std::string erreur;

private:
    FenetreEssai* _fenetre = nullptr;
};

} // namespace

Q_DECLARE_METATYPE(noyau::Rectangle)

class TestNoyau final : public QObject {
    Q_OBJECT

    QTemporaryDir _dossier;
    int _numero = 0;

    QStringList journal() const {
        QFile fichier(qEnvironmentVariable(MOTEUR_FACTICE_JOURNAL));
        if (!fichier.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(fichier.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private Q_SLOTS:
    void init() {
        QVERIFY(_dossier.isValid());
        qputenv(MOTEUR_FACTICE_JOURNAL, _dossier.filePath(u"journal%1"_s.arg(++_numero)).toUtf8());
        qunsetenv(MOTEUR_FACTICE_SANS_VUE);
        qunsetenv(MOTEUR_FACTICE_DPI);
    }

    void demarrage_ordreDesAppels_puisFermeture() {
        qputenv(MOTEUR_FACTICE_DPI, "144");
        PlateformeEssai plateforme;
        QCOMPARE(noyau::demarrer(plateforme), 0);
        QVERIFY(!plateforme.visibleAvantImage);
        QVERIFY(plateforme.visibleApresImage);
        const QStringList attendu{
            u"ouvrir Sorvane"_s,
            u"moteur data/app.so"_s,
            u"argument --un"_s,
            u"argument é"_s,
            u"controleur 1920 1140"_s,
            u"registrar un"_s,
            u"enregistrer 1"_s,
            u"registrar deux"_s,
            u"enregistrer 2"_s,
            u"registrar trois"_s,
            u"enregistrer 3"_s,
            u"registrar quatre"_s,
            u"enregistrer 4"_s,
            u"vue attachee"_s,
            u"prochaine_image"_s,
            u"redessin"_s,
            u"image"_s,
            u"revelee"_s,
            // Closing destroys the controller before the loop ends.
            u"detruire"_s,
            u"fin de boucle"_s,
            u"fenetre detruite"_s,
        };
        QCOMPARE(journal(), attendu);
    }

    void vueRefusee_codeUn_jamaisAffichee() {
        qputenv(MOTEUR_FACTICE_SANS_VUE, "1");
        PlateformeEssai plateforme;
        QCOMPARE(noyau::demarrer(plateforme), 1);
        QCOMPARE(QString::fromStdString(plateforme.erreur),
                 QStringLiteral(MOTEUR_FACTICE_ERREUR_SANS_VUE));
        QVERIFY(!plateforme.visibleAvantImage);
        QVERIFY(!plateforme.visibleApresImage);
        const QStringList lignes = journal();
        QVERIFY2(lignes.filter(u"registrar"_s).isEmpty(), qPrintable(lignes.join(u'\n')));
        QVERIFY(!lignes.contains(u"revelee"_s));
        QVERIFY(!lignes.contains(u"fin de boucle"_s));
        // The refused controller is still freed, before the window goes.
        QCOMPARE(lignes.mid(lignes.indexOf(u"sans_vue"_s) + 1),
                 (QStringList{u"detruire"_s, u"fenetre detruite"_s}));
    }

    void rectanglePourDpi_data() {
        QTest::addColumn<unsigned>("dpi");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("largeur");
        QTest::addColumn<int>("hauteur");
        QTest::newRow("100 %") << 96u << 10 << 10 << 1280 << 760;
        QTest::newRow("125 %") << 120u << 12 << 12 << 1600 << 950;
        QTest::newRow("150 %") << 144u << 15 << 15 << 1920 << 1140;
        // Truncated towards zero: 10 × 1.75 = 17.5, 760 × 1.75 = 1330.
        QTest::newRow("175 %") << 168u << 17 << 17 << 2240 << 1330;
    }
    void rectanglePourDpi() {
        QFETCH(unsigned, dpi);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, largeur);
        QFETCH(int, hauteur);
        QCOMPARE(noyau::rectanglePourDpi(noyau::kOrigineFenetre, noyau::kTailleFenetre, dpi),
                 (noyau::Rectangle{x, y, largeur, hauteur}));
    }

    // The window keeps its size where the screen's available area holds it; otherwise it
    // takes the area's length on that side, and it is moved to stand inside the area.
    void dansLaZone_data() {
        QTest::addColumn<noyau::Rectangle>("zone");
        QTest::addColumn<noyau::Rectangle>("attendu");
        QTest::newRow("tient") << noyau::Rectangle{0, 0, 1920, 1040}
                               << noyau::Rectangle{10, 10, 1280, 760};
        QTest::newRow("écran de 860 x 660")
            << noyau::Rectangle{0, 0, 860, 660} << noyau::Rectangle{0, 0, 860, 660};
        QTest::newRow("trop étroit seulement")
            << noyau::Rectangle{0, 0, 1024, 900} << noyau::Rectangle{0, 10, 1024, 760};
        QTest::newRow("juste la largeur: décalée")
            << noyau::Rectangle{0, 0, 1280, 800} << noyau::Rectangle{0, 10, 1280, 760};
        QTest::newRow("panneaux en haut et à gauche")
            << noyau::Rectangle{64, 32, 1216, 1048} << noyau::Rectangle{64, 32, 1216, 760};
        QTest::newRow("zone inconnue")
            << noyau::Rectangle{0, 0, 0, 0} << noyau::Rectangle{10, 10, 1280, 760};
    }
    void dansLaZone() {
        QFETCH(noyau::Rectangle, zone);
        QFETCH(noyau::Rectangle, attendu);
        const noyau::Rectangle voulu{noyau::kOrigineFenetre.x, noyau::kOrigineFenetre.y,
                                     noyau::kTailleFenetre.largeur, noyau::kTailleFenetre.hauteur};
        const noyau::Rectangle obtenu = noyau::dansLaZone(voulu, zone);
        QCOMPARE(QRect(obtenu.x, obtenu.y, obtenu.largeur, obtenu.hauteur),
                 QRect(attendu.x, attendu.y, attendu.largeur, attendu.hauteur));
    }

    void choixBarreTitre() {
        using noyau::ChoixBarreTitre;
        QCOMPARE(noyau::choixBarreTitre(0u), ChoixBarreTitre::sombre);
        QCOMPARE(noyau::choixBarreTitre(1u), ChoixBarreTitre::claire);
        QCOMPARE(noyau::choixBarreTitre(2u), ChoixBarreTitre::claire);
        QCOMPARE(noyau::choixBarreTitre(std::nullopt), ChoixBarreTitre::aucunAppel);
    }
};

QTEST_GUILESS_MAIN(TestNoyau)
#include "test_noyau.moc"
