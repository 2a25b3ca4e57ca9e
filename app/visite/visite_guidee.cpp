#include "visite/visite_guidee.h"

#include "socle/preferences.h"

namespace {

Observable<bool>& enCoursValeur() {
    static Observable<bool> valeur(false);
    return valeur;
}

bool verifiee = false;
int compteurRevisions = 0;

QString cleConseils(const char* id) {
    return QStringLiteral("com.brenlot.conseilsVus.") + QLatin1StringView(id);
}

} // namespace

QCoro::Task<void> VisiteGuidee::demarrerSiNouvelle(QPointer<QWidget> /*contexte*/,
                                                   ActionMenu /*fermerMenu*/,
                                                   ActionMenu /*ouvrirMenu*/) {
    verifiee = true;
    co_return;
}

QCoro::Task<void> VisiteGuidee::revoir(QPointer<QWidget> /*contexte*/, ActionMenu /*fermerMenu*/,
                                       ActionMenu /*ouvrirMenu*/) {
    ++compteurRevisions;
    Preferences::instance().supprimer(cleConseils("liste"));
    Preferences::instance().supprimer(cleConseils("fiche"));
    co_return;
}

const Observable<bool>& VisiteGuidee::enCours() {
    return enCoursValeur();
}

bool VisiteGuidee::bloqueMessages() {
    return enCoursValeur().valeur() || !verifiee;
}

int VisiteGuidee::revisions() {
    return compteurRevisions;
}
