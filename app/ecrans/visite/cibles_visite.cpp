/*
 * Hands out the keys that tie the guided tour to the views it points at. Each function keeps its
 * key in a static local, built on the first call and shared from then on, so attaching and looking
 * up use the same object.
 */
#include "ecrans/visite/cibles_visite.h"

CleVisite& CiblesVisite::medicaments() {
    static CleVisite cle(QStringLiteral("visite médicaments"));
    return cle;
}

CleVisite& CiblesVisite::actualites() {
    static CleVisite cle(QStringLiteral("visite actualités"));
    return cle;
}

CleVisite& CiblesVisite::solutions() {
    static CleVisite cle(QStringLiteral("visite solutions"));
    return cle;
}

CleVisite& CiblesVisite::menu() {
    static CleVisite cle(QStringLiteral("visite menu"));
    return cle;
}

CleVisite& CiblesVisite::inscription() {
    static CleVisite cle(QStringLiteral("visite inscription"));
    return cle;
}

CleVisite& CiblesVisite::verifier() {
    static CleVisite cle(QStringLiteral("visite vérifier"));
    return cle;
}

CleVisite& CiblesVisite::langue() {
    static CleVisite cle(QStringLiteral("visite langue"));
    return cle;
}
