// A stand-in for one of the four native plug-ins, for the Windows cross build where the
// real ones (built on Qt) are not available: the same library name and the same exported
// registration function, which sets a handler on the plug-in's channel that answers
// every method as not implemented. The build defines the one *_CONSTRUCTION macro of
// the plug-in it stands for.

#if defined(SELECTEUR_FICHIERS_CONSTRUCTION)
#include <selecteur_fichiers/selecteur_fichiers_plugin.h>
#elif defined(STOCKAGE_SECURISE_CONSTRUCTION)
#include <stockage_securise/stockage_securise_plugin.h>
#elif defined(IMPRESSION_CONSTRUCTION)
#include <impression/impression_plugin.h>
#elif defined(LANCEUR_URL_CONSTRUCTION)
#include <lanceur_url/lanceur_url_plugin.h>
#else
#error "Name the plug-in this library stands for"
#endif

namespace {

void repondre(const char*, const char*, MoteurReponseRef reponse, void*) {
    MoteurReponseNonImplementee(reponse);
}

void enregistrer(MoteurRegistrarRef registrar, const char* canal) {
    MoteurMessagerDefinirGestionnaire(MoteurRegistrarMessager(registrar), canal, &repondre,
                                      nullptr);
}

} // namespace

extern "C" {

#if defined(SELECTEUR_FICHIERS_CONSTRUCTION)
void SelecteurFichiersPluginEnregistrer(MoteurRegistrarRef registrar) {
    enregistrer(registrar, SELECTEUR_FICHIERS_CANAL);
}
#elif defined(STOCKAGE_SECURISE_CONSTRUCTION)
void StockageSecurisePluginEnregistrer(MoteurRegistrarRef registrar) {
    enregistrer(registrar, STOCKAGE_SECURISE_CANAL);
}
#elif defined(IMPRESSION_CONSTRUCTION)
void ImpressionPluginEnregistrer(MoteurRegistrarRef registrar) {
    enregistrer(registrar, IMPRESSION_CANAL);
}
#elif defined(LANCEUR_URL_CONSTRUCTION)
void LanceurUrlPluginEnregistrer(MoteurRegistrarRef registrar) {
    enregistrer(registrar, LANCEUR_URL_CANAL);
}
#endif

} // extern "C"
