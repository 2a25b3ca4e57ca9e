/*
 * Supplies the two source addresses with the texts that stand for them, and opens an address
 * through the launcher after a check.
 */
#include "ecrans/menu/liens_sources.h"

#include "donnees/commun/journal_ui.h"
#include "noyau/lanceur_url.h"

#include <QLoggingCategory>
#include <exception>

namespace {

void journaliserErreur(const char* raison) {
    qCWarning(lcUi) << "A source link could not be opened:" << raison;
}

} // namespace

namespace liens_sources {

const QUrl& urlRepertoireAmm() {
    static const QUrl url(QStringLiteral("https://www.dpml.cm/repertoireDesAmm/index.php"));
    return url;
}

const QUrl& urlBaseMedicaments() {
    static const QUrl url(QStringLiteral("https://base-donnees-publique.medicaments.gouv.fr/"));
    return url;
}

QString libelleRepertoireAmm() {
    const QUrl& url = urlRepertoireAmm();
    QString chemin = url.path();
    // Cuts after the last slash, then drops that slash: "/a/b.php" becomes "/a/" and then "/a".
    chemin.truncate(chemin.lastIndexOf(u'/') + 1);
    if (chemin.endsWith(u'/'))
        chemin.chop(1);
    return url.host() + chemin;
}

QString libelleBaseMedicaments() {
    return urlBaseMedicaments().host();
}

// The address is taken by value because the coroutine may still need it after the caller's own
// copy is gone.
QCoro::Task<void> ouvrirLien(QUrl url) {
    const std::optional<lanceur_url::LienVerifie> lien = lanceur_url::lienApplication(url);
    // ouvrir() takes only a checked address, so a refused one ends here.
    if (!lien) {
        journaliserErreur("not a web address");
        co_return;
    }
    try {
        co_await lanceur_url::ouvrir(*lien, lanceur_url::Mode::externe);
    } catch (const std::exception& erreur) {
        journaliserErreur(erreur.what());
    }
}

} // namespace liens_sources
