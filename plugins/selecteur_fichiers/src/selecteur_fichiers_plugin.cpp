#include "selecteur_fichiers/selecteur_fichiers_plugin.h"

namespace {

void gererMethode(const char* /*methode*/, const char* /*argumentsJson*/, MoteurReponseRef reponse,
                  void* /*donnees*/) {
    MoteurReponseNonImplementee(reponse);
}

} // namespace

void SelecteurFichiersPluginEnregistrer(MoteurRegistrarRef registrar) {
    MoteurMessagerDefinirGestionnaire(MoteurRegistrarMessager(registrar), SELECTEUR_FICHIERS_CANAL,
                                      &gererMethode, nullptr);
}
