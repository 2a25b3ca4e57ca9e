#include "lanceur_url/lanceur_url_plugin.h"

namespace {

void gererMethode(const char* /*methode*/, const char* /*argumentsJson*/, MoteurReponseRef reponse,
                  void* /*donnees*/) {
    MoteurReponseNonImplementee(reponse);
}

} // namespace

void LanceurUrlPluginEnregistrer(MoteurRegistrarRef registrar) {
    MoteurMessagerDefinirGestionnaire(MoteurRegistrarMessager(registrar), LANCEUR_URL_CANAL,
                                      &gererMethode, nullptr);
}
