/*
 * Push button that swaps its label for a centred turning indicator while work runs. Each setter
 * stores its value and calls actualiser, which derives the enabled state, the text, the style
 * property and the indicator's visibility from _action, _libelle and _occupe. A click goes to
 * appuye, which runs the stored action. Nothing here changes the busy state by itself: the owner
 * turns it on and off through definirOccupe.
 */
#include "ecrans/ordonnances/commun/ord_bouton_principal.h"

#include "ecrans/ordonnances/commun/ord_ui.h"
#include "socle_ui/indicateur_progression.h"
#include "socle_ui/theme.h"

#include <QStyle>

namespace {

constexpr int cote = 20;

} // namespace

OrdBoutonPrincipal::OrdBoutonPrincipal(const QString& libelle, std::function<void()> action,
                                       QWidget* parent)
    : QPushButton(parent), _action(std::move(action)), _libelle(libelle),
      _indicateur(new IndicateurProgression(this)) {
    setObjectName(QStringLiteral("OrdBoutonPrincipal"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(Theme::police(font(), 16, QFont::Medium));
    // The occupe selector matches the dynamic property that actualiser sets, so both must keep the
    // same name.
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                 " border-radius: 22px; padding: 14px 24px; }"
                                 " QPushButton:hover { background: %2; }"
                                 " QPushButton[occupe=\"true\"] { color: transparent; }"
                                 " QPushButton:disabled { background: rgba(0, 0, 0, 31);"
                                 " color: rgba(0, 0, 0, 97); }")
                      .arg(ord_ui::bleu.name(), ord_ui::bleu.lighter(115).name()));
    _indicateur->setFixedSize(cote, cote);
    _indicateur->definirEpaisseur(2);
    QPalette palette = _indicateur->palette();
    palette.setColor(QPalette::Highlight, Qt::white);
    _indicateur->setPalette(palette);
    _indicateur->hide();
    connect(this, &QPushButton::clicked, this, &OrdBoutonPrincipal::appuye);
    actualiser();
}

void OrdBoutonPrincipal::definirLibelle(const QString& libelle) {
    _libelle = libelle;
    actualiser();
}

void OrdBoutonPrincipal::definirAction(std::function<void()> action) {
    _action = std::move(action);
    actualiser();
}

void OrdBoutonPrincipal::definirOccupe(bool occupe) {
    _occupe = occupe;
    actualiser();
}

void OrdBoutonPrincipal::appuye() {
    // Being busy does not disable the button, so this test is what drops a press made meanwhile.
    if (_occupe || !_action)
        return;
    // A copy: the action may replace itself.
    const std::function<void()> action = _action;
    action();
}

void OrdBoutonPrincipal::actualiser() {
    setEnabled(static_cast<bool>(_action));
    setText(_libelle);
    // While busy the label turns transparent: it keeps its room, so the button keeps its
    // size, and the indicator stands in its place.
    setProperty("occupe", _occupe);
    // Qt does not re-evaluate style sheet selectors when a dynamic property changes; unpolishing
    // and polishing again applies the occupe rule.
    style()->unpolish(this);
    style()->polish(this);
    _indicateur->setVisible(_occupe);
    _indicateur->move((width() - cote) / 2, (height() - cote) / 2);
}

void OrdBoutonPrincipal::resizeEvent(QResizeEvent* evenement) {
    QPushButton::resizeEvent(evenement);
    // actualiser also runs before the layout has given the final size, so the indicator is centred
    // again here: at 300 by 50 it goes to (140, 15).
    _indicateur->move((width() - cote) / 2, (height() - cote) / 2);
}
