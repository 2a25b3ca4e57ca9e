/*
 * Keeps the interface language as one observable value shared by the whole process and mirrors it
 * in the stored preferences. An empty string means that no known language is chosen, and both
 * loading and choosing reduce an unknown code to it.
 */
#include "ui/preferences_affichage.h"

#include "socle/preferences.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPreferencesAffichage, "sorvane.ui")

namespace {

const QString cleLangue = QStringLiteral("com.brenlot.langue");

bool langueConnue(const QString& code) {
    return code == u"fr" || code == u"en" || code == u"de";
}

} // namespace

Observable<QString>& PreferencesAffichage::langue() {
    static Observable<QString> valeur;
    return valeur;
}

QCoro::Task<void> PreferencesAffichage::charger() {
    try {
        const QString stockee = Preferences::instance().lireTexte(cleLangue).value_or(QString());
        langue().definir(langueConnue(stockee) ? stockee : QString());
    } catch (const std::exception& erreur) {
        qCWarning(lcPreferencesAffichage) << "Préférences d'affichage illisibles :" << erreur.what();
    }
    co_return;
}

QCoro::Task<void> PreferencesAffichage::choisirLangue(std::optional<QString> code) {
    const QString choisie = code && langueConnue(*code) ? *code : QString();
    langue().definir(choisie);
    // Following the device is stored as the absence of the key, which charger() reads back as
    // empty.
    if (choisie.isEmpty())
        Preferences::instance().supprimer(cleLangue);
    else if (!Preferences::instance().ecrireTexte(cleLangue, choisie))
        qCWarning(lcPreferencesAffichage) << "Langue non enregistrée";
    co_return;
}
