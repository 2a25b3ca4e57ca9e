/*
 * Builds the small widgets and applies the colours that the prescription screens share. The
 * functions keep no state between calls apart from one constant style string. Text colours go
 * through palettes, while outlines, rules and segmented buttons use style sheets. Widgets belong
 * to the parent given, except the decoration from ordChamp, which starts without one.
 */
#include "ecrans/ordonnances/commun/ord_ui.h"

#include "ecrans/coque/dans_coque.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int largeurContenuMax = 760;
// Taken off the window's width inside the shell, before the content is centred in what remains.
constexpr int largeurMenuCoque = 281;
constexpr int margeMin = 16;

// Shared by the label above a field and the help below it; plain text keeps any markup in them
// from being interpreted.
QLabel* petitTexte(const QString& texte, const QString& nom, QWidget* parent) {
    auto* etiquette = new QLabel(texte, parent);
    etiquette->setObjectName(nom);
    etiquette->setTextFormat(Qt::PlainText);
    etiquette->setWordWrap(true);
    etiquette->setFont(Theme::police(etiquette->font(), 12));
    QPalette palette = etiquette->palette();
    palette.setColor(QPalette::WindowText, ord_ui::secondaire);
    etiquette->setPalette(palette);
    return etiquette;
}

} // namespace

void afficherMessage(const QWidget* contexte, const QString& texte) {
    BarreMessage::afficher(contexte, texte, std::chrono::seconds(4));
}

QWidget* ordTheme(QWidget* vue) {
    QPalette palette = vue->palette();
    // The disabled group is left out, so a disabled view keeps the highlight it had.
    for (QPalette::ColorGroup groupe : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(groupe, QPalette::Highlight, ord_ui::bleu);
        palette.setColor(groupe, QPalette::HighlightedText, Qt::white);
    }
    vue->setPalette(palette);
    return vue;
}

// The result has no parent: the caller must place it in a layout or give it one. Adding champ and
// suffixe to the inner layout makes them children of the frame, so they are destroyed with the
// decoration.
QWidget* ordChamp(QWidget* champ, const QString& libelle, const QString& aide, QWidget* suffixe) {
    auto* decoration = new QWidget;
    decoration->setObjectName(QStringLiteral("ordChamp"));
    auto* colonne = new QVBoxLayout(decoration);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);
    colonne->addWidget(petitTexte(libelle, QStringLiteral("libelleChamp"), decoration));

    auto* cadre = new QFrame(decoration);
    cadre->setObjectName(QStringLiteral("cadreChamp"));
    // Selecting by object name keeps the outline off other frames nested inside, labels included.
    // The QLineEdit rule removes the field's own border, which would otherwise show as a second
    // one.
    cadre->setStyleSheet(QStringLiteral("QFrame#cadreChamp { border: 1px solid black;"
                                        " border-radius: 4px; background: white; }"
                                        " QLineEdit { border: none; background: transparent; }"));
    auto* ligne = new QHBoxLayout(cadre);
    ligne->setContentsMargins(10, 6, 6, 6);
    ligne->setSpacing(4);
    // The stretch of 1 gives the field the spare width and leaves the suffix at its natural size.
    ligne->addWidget(champ, 1);
    if (suffixe != nullptr)
        ligne->addWidget(suffixe);
    colonne->addWidget(cadre);

    if (!aide.isEmpty())
        colonne->addWidget(petitTexte(aide, QStringLiteral("aideChamp"), decoration));
    return decoration;
}

// A 1320-wide window gives sides of (1320 - 760) / 2 = 280; inside the shell, 1320 - 281 = 1039
// gives 139. A null contexte counts as width 0, and the negative result is raised to 16, as it is
// for windows too narrow for 760 plus margins.
QMargins ordMargesListe(const QWidget* contexte, int bas) {
    int largeur = contexte != nullptr ? contexte->window()->width() : 0;
    if (contexte != nullptr && DansCoque::of(contexte))
        largeur -= largeurMenuCoque;
    const int cote = std::max(margeMin, (largeur - largeurContenuMax) / 2);
    // A desktop window reserves no bottom padding of its own.
    return {cote, 16, cote, bas};
}

const QString& ordStyleSegments() {
    // Built on the first call and then reused, which makes returning a reference valid. Both
    // occurrences of %2 receive the brand colour, for the text and the border.
    static const QString style =
        QStringLiteral("#segments QPushButton { border: 1px solid #79747E; border-radius: 8px;"
                       " padding: 6px 14px; background: white; color: #1D1B20; }"
                       " #segments QPushButton:checked { background: %1; color: %2;"
                       " border-color: %2; font-weight: 600; }")
            .arg(QColor::fromRgba(0xFFCDE5F2).name(), ord_ui::bleu.name());
    return style;
}

QLabel* ordTexte(const QString& contenu, QWidget* parent, const QString& nom, QFont::Weight graisse,
                 const QColor& couleur) {
    auto* etiquette = new QLabel(contenu, parent);
    etiquette->setTextFormat(Qt::PlainText);
    etiquette->setWordWrap(true);
    etiquette->setFont(Theme::police(etiquette->font(), 14, graisse));
    if (!nom.isEmpty())
        etiquette->setObjectName(nom);
    // The default colour is invalid, and skipping it leaves the palette untouched.
    if (couleur.isValid())
        ordColorer(etiquette, couleur);
    return etiquette;
}

// Labels draw their text with WindowText and buttons with ButtonText, so both roles are set.
void ordColorer(QWidget* vue, const QColor& couleur) {
    QPalette palette = vue->palette();
    palette.setColor(QPalette::WindowText, couleur);
    palette.setColor(QPalette::ButtonText, couleur);
    vue->setPalette(palette);
}

QFrame* ordSeparateur(QWidget* parent) {
    auto* trait = new QFrame(parent);
    trait->setFrameShape(QFrame::HLine);
    trait->setFixedHeight(1);
    // The rule is the background itself, with the frame's border removed; an alpha of 31 out of
    // 255 is about 12 %.
    trait->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 31); border: none;"));
    return trait;
}
