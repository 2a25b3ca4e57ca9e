// tolva: the program that opens Sorvane's main window and hosts the engine.

#include "arguments.h"
#include "arret_sur_signal.h"
#include "demarrage.h"
#include "fenetre_moteur.h"

#include <QApplication>
#include <cstdio>

namespace {

// The start sequence of the core on Qt.
class PlateformeQt final : public noyau::Plateforme {
public:
    PlateformeQt(int argc, char** argv) : _argc(argc), _argv(argv) {}

    std::vector<std::string> arguments() override { return commandLineArguments(_argc, _argv); }

    std::unique_ptr<noyau::FenetreDemarree> creerFenetre(noyau::ProjetMoteur projet) override {
        return std::make_unique<FenetreMoteur>(std::move(projet));
    }

    void boucle(noyau::FenetreDemarree& demarree) override {
        auto& fenetre = static_cast<FenetreMoteur&>(demarree);
        ArretSurSignal arret;
        QObject::connect(&arret, &ArretSurSignal::arretDemande, &arret, [&fenetre] {
            if (fenetre.handle() != nullptr)
                fenetre.handle()->close();
            else
                QCoreApplication::exit(0);
        });
        QApplication::exec();
    }

    void echec(const noyau::FenetreDemarree& fenetre) override {
        std::fprintf(stderr, "tolva : impossible de démarrer Sorvane (%s)\n",
                     fenetre.erreur().c_str());
    }

private:
    int _argc;
    char** _argv;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Brenlot"));
    QCoreApplication::setApplicationName(QStringLiteral("Sorvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.3.0+51"));
    // The window is closed through the engine-hosting window, which ends the loop itself.
    QApplication::setQuitOnLastWindowClosed(false);

    PlateformeQt plateforme(argc, argv);
    return noyau::demarrer(plateforme);
}
