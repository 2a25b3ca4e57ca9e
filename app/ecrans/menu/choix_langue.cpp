/*
 * Shows a dialog with one row per language choice and stores the one picked. An empty code stands
 * for the device language throughout: it is the first entry of the list, the result of its row
 * and, in choisirLangue(), the reason to pass no language to PreferencesAffichage. A row closes
 * the dialog with its code as result, which choisirLangue() waits for. The texts are taken when
 * the dialog is built, in the language current at that moment.
 */
#include "ecrans/menu/choix_langue.h"

#include "donnees/commun/journal_ui.h"
#include "donnees/commun/preferences_affichage.h"
#include "donnees/generated/l10n.h"
#include "socle_ui/dialogue.h"
#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString texteLangueAppareil() {
    return S::courant().choisir(u"Langue de l'appareil", u"Device language", u"Sprache des Geräts");
}

// One row of the dialog: the language's name, and a check mark when it is the current one.
QPushButton* ligne(QWidget* parent, const QString& code, const QString& texte, bool courante) {
    auto* bouton = new QPushButton(parent);
    // The device language has an empty code, so its row is named langue_appareil; French gives
    // langue_fr.
    bouton->setObjectName(QStringLiteral("langue_") +
                          (code.isEmpty() ? QStringLiteral("appareil") : code));
    bouton->setFlat(true);
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setMinimumHeight(44);
    auto* disposition = new QHBoxLayout(bouton);
    disposition->setContentsMargins(16, 0, 16, 0);
    auto* nom = new QLabel(texte, bouton);
    nom->setObjectName(QStringLiteral("nom"));
    disposition->addWidget(nom, 1);
    if (courante) {
        auto* coche = new QLabel(bouton);
        coche->setObjectName(QStringLiteral("coche"));
        Icones::montrer(coche, Icones::material(u"check"), 22,
                        parent->palette().color(QPalette::Highlight));
        disposition->addWidget(coche);
    }
    // code is captured by value because the click comes long after the caller's string is gone.
    QObject::connect(bouton, &QPushButton::clicked, bouton,
                     [bouton, code] { fermerDialogue(bouton, code); });
    return bouton;
}

QWidget* contenuDialogue(const QString& courante) {
    auto* contenu = new QWidget;
    contenu->setObjectName(QStringLiteral("choixLangue"));
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 16, 0, 8);
    colonne->setSpacing(0);
    auto* titre = new QLabel(S::courant().choisir(u"Langue", u"Language", u"Sprache"), contenu);
    titre->setObjectName(QStringLiteral("titre"));
    titre->setFont(
        Theme::police(titre->font(), Theme::taillePixels(titre->font()) * 1.3, QFont::Bold));
    titre->setContentsMargins(16, 0, 16, 8);
    colonne->addWidget(titre);
    const std::pair<QString, QString> entrees[] = {
        {QString(), texteLangueAppareil()},
        {QStringLiteral("fr"), QStringLiteral("Français")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("de"), QStringLiteral("Deutsch")}};
    // An empty current code matches the first entry, fr the second; a code outside the list leaves
    // all rows unchecked.
    for (const auto& [code, texte] : entrees)
        colonne->addWidget(ligne(contenu, code, texte, code == courante));
    return contenu;
}

} // namespace

namespace choix_langue {

// Any code other than these three, the empty one included, gives the device-language text.
QString nomLangue(const QString& code) {
    if (code == u"fr")
        return QStringLiteral("Français");
    if (code == u"en")
        return QStringLiteral("English");
    if (code == u"de")
        return QStringLiteral("Deutsch");
    return texteLangueAppareil();
}

QCoro::Task<void> choisirLangue(const QWidget* contexte) {
    const QString courante = PreferencesAffichage::langue().valeur();
    QWidget* contenu = contenuDialogue(courante);
    const std::optional<QVariant> choix = co_await ouvrirDialogue(contexte, contenu);
    // No value means the dialog closed without a choice. An empty string is a real choice: the
    // device language gives an empty code and so langue without a value, while English gives en.
    if (!choix)
        co_return;
    const QString code = choix->toString();
    std::optional<QString> langue;
    if (!code.isEmpty())
        langue = code;
    co_await PreferencesAffichage::choisirLangue(langue);
}

} // namespace choix_langue
