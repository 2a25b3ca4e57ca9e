/*
 * Keeps the display preferences in function-local statics (two observables, two maps keyed by list
 * id) and copies each change to the Preferences store. charger() fills that memory from the store,
 * and the getters then answer from memory alone, so before it has run they give the defaults:
 * empty language, full menu, no list entry. The setters change memory first and write afterwards,
 * so a write that reports failure costs persistence but not the value shown. The default is stored
 * as the absence of an entry for the language and for a list's width.
 */
#include "donnees/commun/preferences_affichage.h"

#include "donnees/commun/journal_ui.h"
#include "noyau/preferences.h"

#include <QLoggingCategory>

namespace {

// Exact, case-sensitive match: "FR" or "fr_FR" is not known, and neither is the empty text, which
// stands for following the device.
bool langueConnue(const QString& code) {
    return code == u"fr" || code == u"en" || code == u"de";
}

// Built on first call, so no use can come before its construction. Keys are bare list ids; the
// store's prefix is added and removed where the store is accessed.
QMap<QString, QString>& vues() {
    static QMap<QString, QString> valeurs;
    return valeurs;
}

QMap<QString, double>& largeurs() {
    static QMap<QString, double> valeurs;
    return valeurs;
}

void signalerEchec(bool ecrit, const QString& cle) {
    if (!ecrit)
        qCWarning(lcUi) << "Préférence non enregistrée :" << cle;
}

// The per-list entries, in key order. A key of the right prefix that holds another type
// ends the scan there: what was read before it stays.
void chargerListes(const Preferences& preferences) {
    for (const QString& cle : preferences.cles()) {
        if (cle.startsWith(PreferencesAffichage::prefixeVueListe)) {
            const auto vue = preferences.lireTexte(cle);
            if (!vue)
                return;
            // mid() cuts the prefix off, leaving the bare id that vueListe() looks up. Inserting
            // replaces an entry already held for that id.
            vues().insert(cle.mid(PreferencesAffichage::prefixeVueListe.size()), *vue);
        } else if (cle.startsWith(PreferencesAffichage::prefixeLargeurListe)) {
            const auto largeur = preferences.lireReel(cle);
            if (!largeur)
                return;
            largeurs().insert(cle.mid(PreferencesAffichage::prefixeLargeurListe.size()), *largeur);
        }
    }
}

} // namespace

Observable<QString>& PreferencesAffichage::langue() {
    static Observable<QString> valeur;
    return valeur;
}

Observable<bool>& PreferencesAffichage::menuReduit() {
    static Observable<bool> valeur(false);
    return valeur;
}

QCoro::Task<void> PreferencesAffichage::charger() {
    try {
        const Preferences& preferences = Preferences::instance();
        const QString stockee = preferences.lireTexte(cleLangue).value_or(QString());
        // A stored code that is no longer known is read as empty, but its entry stays in the store
        // until choisirLangue() replaces or removes it.
        langue().definir(langueConnue(stockee) ? stockee : QString());
        menuReduit().definir(preferences.lireBool(cleMenuReduit).value_or(false));
        chargerListes(preferences);
    } catch (const std::exception& erreur) {
        qCWarning(lcUi) << "Préférences d'affichage illisibles :" << erreur.what();
    }
    // Nothing is awaited here; co_return is what makes the function a coroutine, as its Task
    // return type requires.
    co_return;
}

QCoro::Task<void> PreferencesAffichage::choisirLangue(std::optional<QString> code) {
    // Absent and unknown codes both become the empty text, so the test below covers the two cases
    // with one removal.
    const QString choisie = code && langueConnue(*code) ? *code : QString();
    langue().definir(choisie);
    if (choisie.isEmpty())
        Preferences::instance().supprimer(cleLangue);
    else
        signalerEchec(Preferences::instance().ecrireTexte(cleLangue, choisie), cleLangue);
    co_return;
}

QCoro::Task<void> PreferencesAffichage::reduireMenu(bool reduit) {
    menuReduit().definir(reduit);
    signalerEchec(Preferences::instance().ecrireBool(cleMenuReduit, reduit), cleMenuReduit);
    co_return;
}

std::optional<QString> PreferencesAffichage::vueListe(const QString& id) {
    const auto trouvee = vues().constFind(id);
    // Absence is reported as nullopt, which keeps it distinct from a view stored as an empty text.
    return trouvee == vues().constEnd() ? std::nullopt : std::optional<QString>(*trouvee);
}

std::optional<double> PreferencesAffichage::largeurListe(const QString& id) {
    const auto trouvee = largeurs().constFind(id);
    return trouvee == largeurs().constEnd() ? std::nullopt : std::optional<double>(*trouvee);
}

void PreferencesAffichage::enregistrerVueListe(const QString& id, const QString& vue) {
    vues().insert(id, vue);
    signalerEchec(Preferences::instance().ecrireTexte(prefixeVueListe + id, vue),
                  prefixeVueListe + id);
}

void PreferencesAffichage::enregistrerLargeurListe(const QString& id,
                                                   std::optional<double> largeur) {
    const QString cle = prefixeLargeurListe + id;
    if (largeur) {
        largeurs().insert(id, *largeur);
        signalerEchec(Preferences::instance().ecrireReel(cle, *largeur), cle);
    } else {
        largeurs().remove(id);
        Preferences::instance().supprimer(cle);
    }
}

// Clears memory only: the store keeps its entries, and a later charger() would read them back.
void PreferencesAffichage::reinitialiser() {
    langue().definir(QString());
    menuReduit().definir(false);
    vues().clear();
    largeurs().clear();
}
