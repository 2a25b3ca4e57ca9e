// tolva: the program that opens Sorvane's main window and hosts the engine.

#include "arguments.h"
#include "arret_sur_signal.h"
#include "fenetre_moteur.h"

#include <QApplication>
#include <cstdio>
#include <moteur/moteur.h>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Brenlot"));
    QCoreApplication::setApplicationName(QStringLiteral("Sorvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.3.0+51"));
    // The window is closed through the engine-hosting window, which ends the loop itself.
    QApplication::setQuitOnLastWindowClosed(false);

    ProjetMoteur projet{"data/assets", "data/icudtl.dat", "data/app.so",
                        commandLineArguments(argc, argv)};

    FenetreMoteur fenetre(projet);
    if (!fenetre.open(QStringLiteral("Sorvane"), QPoint(10, 10), QSize(1280, 760))) {
        std::fprintf(stderr, "tolva : impossible de démarrer Sorvane (%s)\n",
                     fenetre.erreur().constData());
        return 1;
    }
    fenetre.setQuitOnDestroy(true);

    ArretSurSignal arret;
    QObject::connect(&arret, &ArretSurSignal::arretDemande, &arret, [&fenetre] {
        if (fenetre.handle() != nullptr)
            fenetre.handle()->close();
        else
            QCoreApplication::exit(0);
    });

    return QApplication::exec();
}
