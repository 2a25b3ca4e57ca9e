/*
 * Implements one menu row as a button that paints its own background and leaves glyph, badge and
 * label to child widgets. Most setters store a value and call actualiser(), which pushes the whole
 * state into the children, margins and tooltip; the badge count goes straight to its view. A click
 * passes through declencher(), which runs the action and stops its exceptions. When collapsed, a
 * single-shot timer started as the pointer enters shows the label as a tooltip.
 */
#include "ecrans/coque/entree_coque.h"

#include "ecrans/coque/commun_coque.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "socle_ui/badge.h"
#include "socle_ui/theme.h"

#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <exception>

namespace coque_large {

using elements_bureau::bleuAccent;

namespace {

const QColor fondSelection = QColor::fromRgba(0xFFDCE6F8);
constexpr int tailleBoiteIcone = 28;
constexpr int rayonSelection = 24;
// The label runs to 8 pixels from the row's end, clear of the rounded corners.
constexpr int margeFinLibelle = 8;

// texte laid out in largeur pixels with police: its lines, at most lignesMax; when the
// text goes on beyond them, the last line ends with "…".
QStringList couperEnLignes(const QString& texte, const QFont& police, int largeur, int lignesMax) {
    QStringList lignes;
    // With lignesMax at 0 the size test in the loop would never hold, and nothing would cap the
    // number of lines.
    if (texte.isEmpty() || largeur <= 0 || lignesMax <= 0)
        return lignes;
    QTextLayout mise(texte, police);
    QTextOption option;
    // A word is broken inside only when it is too wide for a line by itself.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mise.setTextOption(option);
    const QFontMetrics mesures(police);
    mise.beginLayout();
    for (QTextLine ligne = mise.createLine(); ligne.isValid(); ligne = mise.createLine()) {
        ligne.setLineWidth(largeur);
        // With lignesMax at 2, the first line is cut where the layout breaks it. When the second
        // begins, size() is 1, so it takes all that remains and the loop ends. A text that fits on
        // one line never gets here.
        if (lignes.size() == lignesMax - 1) {
            // The last line shown takes the rest of the text.
            const QString reste = texte.mid(ligne.textStart()).simplified();
            // elidedText() returns the text unchanged when it fits, so "…" appears only on
            // overflow.
            lignes.append(mesures.elidedText(reste, Qt::ElideRight, largeur));
            break;
        }
        // Trimming drops the space left at the break, which would shift an aligned line.
        lignes.append(texte.mid(ligne.textStart(), ligne.textLength()).trimmed());
    }
    mise.endLayout();
    return lignes;
}

// The entry's label: it fills its area, wraps onto a second line when one is too short
// and ends with "…" only when two are not enough. Its text stays whole (accessibility,
// tests).
class LibelleEntree final : public QLabel {
public:
    using QLabel::QLabel;

    // Computed afresh from the present width and font, so what is painted and what lignesLibelle()
    // reports agree.
    QStringList lignes() const {
        return couperEnLignes(text(), font(), contentsRect().width(), Entree::lignesLibelleMax);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.setPen(palette().color(foregroundRole()));
        const QRect zone = contentsRect();
        const QStringList texte = lignes();
        // For a height of 48 and a line spacing of 20, two lines start at (48 - 40) / 2 = 4 and a
        // single one at (48 - 20) / 2 = 14.
        const int interligne = fontMetrics().lineSpacing();
        const Qt::Alignment alignement =
            (alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        // The block of lines is centred in the height.
        int haut = zone.top() + (zone.height() - static_cast<int>(texte.size()) * interligne) / 2;
        for (const QString& ligne : texte) {
            peintre.drawText(QRect(zone.left(), haut, zone.width(), interligne),
                             static_cast<int>(alignement), ligne);
            haut += interligne;
        }
    }
};

} // namespace

// Members are initialised in the order the class declares them: _boiteIcone has to stay ahead of
// _vueIcone, which takes it as parent.
Entree::Entree(const QString& id, Icones::Glyphe icone, std::function<void()> onTap,
               QWidget* parent)
    : QAbstractButton(parent), _icone(std::move(icone)), _onTap(std::move(onTap)),
      _boiteIcone(new QWidget(this)), _vueIcone(new QLabel(_boiteIcone)),
      _vueLibelle(new LibelleEntree(this)), _delaiBulle(new QTimer(this)) {
    // id() removes this prefix with mid(7), the length of "entree_"; the two must change together.
    setObjectName(QStringLiteral("entree_") + id);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the row when the pointer enters or leaves, which the underMouse() test in
    // paintEvent() needs.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    _boiteIcone->setObjectName(QStringLiteral("boiteIcone"));
    _boiteIcone->setFixedSize(tailleBoiteIcone, tailleBoiteIcone);
    // Also covers the glyph and badge inside the box, so a press on them reaches the button
    // itself.
    _boiteIcone->setAttribute(Qt::WA_TransparentForMouseEvents);
    _vueIcone->setObjectName(QStringLiteral("icone"));
    _vueIcone->setAlignment(Qt::AlignCenter);
    _vueIcone->setGeometry(0, 0, tailleBoiteIcone, tailleBoiteIcone);
    _vueBadge = new Badge(_boiteIcone);

    _vueLibelle->setObjectName(QStringLiteral("libelle"));
    _vueLibelle->setTextFormat(Qt::PlainText);
    _vueLibelle->setAttribute(Qt::WA_TransparentForMouseEvents);
    _vueLibelle->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    // The label takes the row's width, never asks for more: a long one wraps.
    _vueLibelle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* rangee = new QHBoxLayout(this);
    // The 22 pixel glyph leaves 3 pixels on each side of its 28 pixel box, so a spacing of 14 - 3
    // = 11 puts the label 14 pixels from the glyph.
    rangee->setSpacing(14 - (tailleBoiteIcone - tailleIcone) / 2);
    rangee->addWidget(_boiteIcone);
    rangee->addWidget(_vueLibelle, 1);

    _delaiBulle->setSingleShot(true);
    _delaiBulle->setInterval(delaiBulleMs);
    connect(_delaiBulle, &QTimer::timeout, this, &Entree::montrerBulle);
    // clicked comes from the keyboard as well as the mouse, so both run the action.
    connect(this, &QAbstractButton::clicked, this, &Entree::declencher);
    // The label is still empty at this point; the owner gives it later through definirLibelle().
    actualiser();
}

void Entree::definirIcone(Icones::Glyphe icone) {
    _icone = std::move(icone);
    actualiser();
}

void Entree::definirLibelle(const QString& libelle) {
    _libelle = libelle;
    actualiser();
}

void Entree::definirSelectionnee(bool selectionnee) {
    // The menu calls this on all its entries at each change, so those that keep their state stop
    // here without being restyled.
    if (_selectionnee == selectionnee)
        return;
    _selectionnee = selectionnee;
    actualiser();
}

void Entree::definirReduit(bool reduit) {
    if (_reduit == reduit)
        return;
    _reduit = reduit;
    // Back in the expanded state the label is visible, so a pending or displayed tooltip has to
    // go.
    if (!reduit) {
        _delaiBulle->stop();
        QToolTip::hideText();
    }
    actualiser();
}

void Entree::definirBadge(int nombre) {
    _badge = nombre;
    _vueBadge->definirNombre(nombre);
}

// Applies the whole state at once, whichever setter called it. It casts layout() to the
// QHBoxLayout made in the constructor, so it can only run once that exists and the layout type
// must not change.
void Entree::actualiser() {
    const QColor couleur = _selectionnee ? bleuAccent : presqueNoir;
    Icones::montrer(_vueIcone, _icone, tailleIcone, couleur);

    _vueLibelle->setFont(
        Theme::police(_vueLibelle->font(), 15, _selectionnee ? QFont::DemiBold : QFont::Medium));
    QPalette palette = _vueLibelle->palette();
    palette.setColor(QPalette::WindowText, couleur);
    _vueLibelle->setPalette(palette);
    _vueLibelle->setText(_libelle);
    // A hidden label takes no room in the layout, which lets the rail centre the glyph's box over
    // the full width.
    _vueLibelle->setVisible(!_reduit);

    auto* rangee = static_cast<QHBoxLayout*>(layout());
    if (_reduit) {
        rangee->setContentsMargins(0, 0, 0, 0);
        rangee->setAlignment(_boiteIcone, Qt::AlignCenter);
    } else {
        // 16 - (28 - 22) / 2 = 13: with the 3 pixels inside the box, the glyph starts 16 pixels
        // from the row's edge.
        rangee->setContentsMargins(16 - (tailleBoiteIcone - tailleIcone) / 2, 0, margeFinLibelle,
                                   0);
        rangee->setAlignment(_boiteIcone, Qt::AlignVCenter | Qt::AlignLeft);
    }
    // In the rail the glyph is all there is: the label goes to the tooltip.
    setToolTip(_reduit ? _libelle : QString());
    setAccessibleName(_libelle);
    // The size hint depends on the label and on the collapsed state, so the enclosing layout has
    // to ask for it again.
    updateGeometry();
    update();
}

QSize Entree::sizeHint() const {
    if (_reduit)
        return {hauteur, hauteur};
    return {layout()->sizeHint().width(), hauteur};
}

QSize Entree::minimumSizeHint() const {
    // The minimum does not depend on the label, so a long translation cannot force the row wider.
    return {hauteur, hauteur};
}

// toolTip() still serves as the store that montrerBulle() reads; swallowing this event only stops
// Qt from showing it as well.
bool Entree::event(QEvent* evenement) {
    // The rail shows its own tooltip, sooner than the style's.
    if (evenement->type() == QEvent::ToolTip)
        return true;
    return QAbstractButton::event(evenement);
}

void Entree::enterEvent(QEnterEvent* evenement) {
    if (_reduit)
        _delaiBulle->start();
    QAbstractButton::enterEvent(evenement);
}

void Entree::leaveEvent(QEvent* evenement) {
    // The timer stops in either state, but hideText() acts on the application's one tooltip, so it
    // is kept to the rail.
    _delaiBulle->stop();
    if (_reduit)
        QToolTip::hideText();
    QAbstractButton::leaveEvent(evenement);
}

void Entree::montrerBulle() {
    // The pointer or the label may have changed during the 300 ms wait, so the conditions are
    // tested again.
    if (_reduit && underMouse() && !toolTip().isEmpty())
        QToolTip::showText(QCursor::pos(), toolTip(), this);
}

void Entree::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(Qt::NoPen);
    const QRectF zone = QRectF(rect());
    // At a height of 48 this is min(24, 24) = 24, giving fully rounded ends; a lower row takes
    // half its height instead.
    const qreal rayon = std::min<qreal>(rayonSelection, zone.height() / 2);
    if (_selectionnee) {
        peintre.setBrush(fondSelection);
        peintre.drawRoundedRect(zone, rayon, rayon);
    }
    // A translucent veil drawn over the selection tint, so both states can show together: alpha 24
    // while pressed, 14 for hover or focus.
    if (underMouse() || isDown() || hasFocus()) {
        peintre.setBrush(QColor(0, 0, 0, isDown() ? 24 : 14));
        peintre.drawRoundedRect(zone, rayon, rayon);
    }
}

void Entree::declencher() {
    // The tooltip goes before the action runs, so it does not linger over whatever the action
    // opens.
    _delaiBulle->stop();
    QToolTip::hideText();
    if (!_onTap)
        return;
    // Qt does not support exceptions passing through its signal dispatch, so both kinds end here
    // as a log line.
    try {
        _onTap();
    } catch (const std::exception& erreur) {
        signalerEchec("Une entrée du menu", &erreur);
    } catch (...) {
        signalerEchec("Une entrée du menu", nullptr);
    }
}

QStringList Entree::lignesLibelle() const {
    // The cast holds because the constructor always puts a LibelleEntree in _vueLibelle.
    return static_cast<const LibelleEntree*>(_vueLibelle)->lignes();
}

} // namespace coque_large
