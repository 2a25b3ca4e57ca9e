// A module for the engine to load in tests: its entry point shows a plain root view.

#include <QLabel>
#include <moteur/moteur.h>

extern "C" MOTEUR_EXPORT void moteur_module_principal(MoteurMoteurRef moteur, int,
                                                      const char* const*) {
    auto* racine = new QLabel(QStringLiteral("module d'essai"));
    racine->setObjectName(QStringLiteral("racine_essai"));
    MoteurAttacherVueRacine(moteur, racine);
}
