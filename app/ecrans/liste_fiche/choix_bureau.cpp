/*
 * Paints a filter chip and turns a pick in its menu into a call of the owner's callback. A click
 * builds a new MenuChoix in which entry 0 stands for all values and entry i + 1 for pair i of
 * _choix; the picked entry goes back through that shift to changer(), which runs the callback from
 * the event loop. The chip does not update _valeur after a pick: its label and tint stay as
 * constructed until the owner builds another chip.
 */
#include "ecrans/liste_fiche/choix_bureau.h"

#include "ecrans/coque/commun_coque.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "socle_ui/icones.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <cmath>

using namespace elements_bureau;

namespace {

constexpr int largeurTexteMax = 220;
constexpr int hauteurPuce = 32;
constexpr qreal rayonPuce = 16;
constexpr int margeGauche = 12;
constexpr int margeDroite = 6;
constexpr int coteFleche = 20;

} // namespace

ChoixBureau::ChoixBureau(Valeur valeur, const QString& libelleTous, Choix choix,
                         std::function<void(Valeur)> onChanger, QWidget* parent)
    : QAbstractButton(parent), _valeur(std::move(valeur)), _libelleTous(libelleTous),
      _choix(std::move(choix)), _onChanger(std::move(onChanger)) {
    setObjectName(QStringLiteral("ChoixBureau"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFont(police(this, 13.5, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setText(libelle());
    setAccessibleName(libelle());
    connect(this, &QAbstractButton::clicked, this, &ChoixBureau::ouvrirMenu);
}

// A chosen value that matches no pair gives the all-values label, while teinte() still answers
// true and the chip is painted blue.
QString ChoixBureau::libelle() const {
    if (!_valeur)
        return _libelleTous;
    QString resultat = _libelleTous;
    for (const auto& [valeur, libelleChoix] : _choix)
        if (valeur == *_valeur)
            resultat = libelleChoix;
    return resultat;
}

QSize ChoixBureau::sizeHint() const {
    // Rounded up, so that a text that fits is never cut by a fraction of a pixel.
    const int texte =
        std::min(static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + 1,
                 largeurTexteMax);
    // A text measured at 100.3 pixels counts as 101 + 1 = 102, and the chip asks for 12 + 102 + 2
    // + 20 + 6 = 142. Past 220 pixels of text the chip stops at 260 and paintEvent() elides the
    // rest.
    return {margeGauche + texte + 2 + coteFleche + margeDroite, hauteurPuce};
}

void ChoixBureau::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    const QRectF cadre = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath forme;
    forme.addRoundedRect(cadre, rayonPuce, rayonPuce);
    QColor contour = coque_large::grisLigne;
    QColor encre = coque_large::presqueNoir;
    if (teinte()) {
        peintre.fillPath(forme, teinteSelection);
        contour = bleuAccent;
        contour.setAlphaF(0.4);
        encre = bleuAccent;
    } else {
        peintre.fillPath(forme, Qt::white);
    }
    peintre.setPen(QPen(contour, 1));
    peintre.drawPath(forme);
    // The sum of sizeHint() taken backwards; the two must change together, or texts that should
    // fit get cut.
    const int largeurTexte = width() - margeGauche - 2 - coteFleche - margeDroite;
    peintre.setPen(encre);
    peintre.drawText(QRect(margeGauche, 0, largeurTexte, height()), Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, largeurTexte));
    Icones::dessiner(peintre,
                     QRectF(width() - margeDroite - coteFleche, (height() - coteFleche) / 2.0,
                            coteFleche, coteFleche),
                     Icones::material(u"arrow_drop_down"), encre);
    if (hasFocus()) {
        peintre.setPen(QPen(bleuAccent, 1, Qt::DotLine));
        peintre.drawPath(forme);
    }
}

// The chip is the timer's context object, so the call is dropped if the chip is destroyed before
// the timer fires.
void ChoixBureau::changer(Valeur valeur) {
    // After the menu has finished with its event: the owner usually rebuilds its filters,
    // this chip and its menu with them.
    QTimer::singleShot(0, this, [this, valeur = std::move(valeur)] {
        if (_onChanger)
            _onChanger(valeur);
    });
}

void ChoixBureau::ouvrirMenu() {
    // _menu is a QPointer and reads null once its menu is deleted, so only a menu that still
    // exists is closed.
    if (_menu)
        _menu->close();
    QStringList entrees{_libelleTous};
    int grasse = -1;
    for (const auto& [valeur, libelleChoix] : _choix) {
        // The index is read before the append: with the second pair chosen, entrees already holds
        // the all-values label and the first pair, so grasse is 2. Without a chosen value it stays
        // at -1. With duplicate values the last one wins, as in libelle().
        if (_valeur && valeur == *_valeur)
            grasse = static_cast<int>(entrees.size());
        entrees.append(libelleChoix);
    }
    auto* menu = new MenuChoix(entrees, grasse, this);
    connect(menu, &MenuChoix::choisie, this, [this](int entree) {
        changer(entree == 0 ? Valeur() : Valeur(_choix[entree - 1].first));
    });
    _menu = menu;
    menu->ouvrirSous(this);
}
