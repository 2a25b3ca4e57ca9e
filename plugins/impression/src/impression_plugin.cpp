#include "impression/impression_plugin.h"

namespace {

void gererMethode(const char* /*methode*/, const char* /*argumentsJson*/, MoteurReponseRef reponse,
                  void* /*donnees*/) {
    MoteurReponseNonImplementee(reponse);
}

} // namespace

void ImpressionPluginEnregistrer(MoteurRegistrarRef registrar) {
    MoteurMessagerDefinirGestionnaire(MoteurRegistrarMessager(registrar), IMPRESSION_CANAL,
                                      &gererMethode, nullptr);
}
