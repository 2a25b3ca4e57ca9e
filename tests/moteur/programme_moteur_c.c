/* A C11 program that knows the engine only through its header: it starts an engine as
 * the runner does and stops it. Built against the stand-in engine, it must need no Qt. */

#include "moteur/moteur.h"

#include <stdio.h>

/* The counter travels as an untyped pointer; the cast must match what main registers, the address
   of its static int. */
static void compterImage(void* donnees) {
    int* images = (int*)donnees;
    ++*images;
}

static void repondreEcho(const char* methode, const char* argumentsJson, MoteurReponseRef reponse,
                         void* donnees) {
    (void)methode;
    (void)donnees;
    MoteurReponseSucces(reponse, argumentsJson);
}

int main(int argc, char** argv) {
    static int images = 0;
    /* argc - 1 goes with argv + 1, which drops the program's own name: run with "un" and "deux",
       argc is 3 and the engine receives two arguments. */
    const MoteurProjet projet = {.dossierAssets = "data/assets",
                                 .fichierIcu = "data/icudtl.dat",
                                 .module = "data/app.so",
                                 .pointEntree = NULL,
                                 .nombreArguments = argc - 1,
                                 .arguments = (const char* const*)(argv + 1)};
    MoteurControleurVueRef controleur = MoteurControleurVueCreer(1280, 760, MoteurCreer(&projet));
    MoteurMoteurRef moteur = MoteurControleurVueMoteur(controleur);
    /* The error text is read before the controller is destroyed, since it is obtained from that
       controller. */
    if (moteur == NULL || MoteurControleurVueVue(controleur) == NULL) {
        fprintf(stderr, "pas de vue : %s\n", MoteurControleurVueErreur(controleur));
        MoteurControleurVueDetruire(controleur);
        return 1;
    }
    MoteurMessagerDefinirGestionnaire(
        MoteurRegistrarMessager(MoteurObtenirRegistrar(moteur, "essai")), "sorvane/essai",
        &repondreEcho, NULL);
    if (MoteurVueFenetreNative(MoteurControleurVueVue(controleur)) == NULL)
        return 1;
    MoteurDefinirRappelProchaineImage(moteur, &compterImage, &images);
    MoteurControleurVueForcerRedessin(controleur);
    /* programmeC compares standard output byte for byte, so nothing else may be printed there;
       errors go to stderr. */
    printf("dpi %u\n", MoteurDpiMoniteur(NULL));
    MoteurControleurVueDetruire(controleur);
    return 0;
}
