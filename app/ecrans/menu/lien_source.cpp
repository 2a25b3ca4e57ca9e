/*
 * Draws a clickable link from a symbol and an underlined label, and hands its address to the
 * system browser on a click. The two child labels let the mouse through, so the button alone
 * handles hover, press and click. Its size hint is computed from the text on one line, and the
 * layout's height-for-width takes over when a narrower parent makes the label wrap. The first link
 * built also registers the accessibility factory for the class.
 */
#include "ecrans/menu/lien_source.h"

#include "ecrans/menu/liens_sources.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <cmath>

namespace {

// Qt asks the installed factories by class name; nullptr leaves other classes to the next factory.
QAccessibleInterface* interfaceLien(const QString& classe, QObject* objet) {
    if (classe == QLatin1StringView("LienSource") && objet != nullptr && objet->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(objet), QAccessible::Link);
    return nullptr;
}

void declarerAccessibilite() {
    static const bool declaree = [] {
        // The static initialiser runs once per process, so later links do not install it again.
        QAccessible::installFactory(&interfaceLien);
        return true;
    }();
    Q_UNUSED(declaree);
}

} // namespace

LienSource::LienSource(QUrl url, const QString& libelle, qreal taille, QWidget* parent)
    : QAbstractButton(parent), _url(std::move(url)), _symbole(new QLabel(this)),
      _libelle(new QLabel(libelle, this)) {
    declarerAccessibilite();
    setObjectName(QStringLiteral("LienSource"));
    setCursor(Qt::PointingHandCursor);
    // Repaints the row when the pointer enters or leaves, which paintEvent() depends on.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(libelle);
    // Maximum forbids growing past sizeHint() but allows shrinking, where the label wraps.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);

    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(2, 2, 4, 2);
    ligne->setSpacing(6);
    _symbole->setObjectName(QStringLiteral("symbole"));
    _symbole->setAttribute(Qt::WA_TransparentForMouseEvents);
    _symbole->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Inside a button a label would take the button's text colour.
    _symbole->setForegroundRole(QPalette::WindowText);
    _libelle->setForegroundRole(QPalette::WindowText);
    Icones::montrer(_symbole, Icones::material(u"open_in_new"), taille + 2, bleuAccent);
    ligne->addWidget(_symbole, 0, Qt::AlignTop);

    _libelle->setObjectName(QStringLiteral("libelle"));
    _libelle->setTextFormat(Qt::PlainText);
    _libelle->setWordWrap(true);
    _libelle->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont police = Theme::police(_libelle->font(), taille);
    police.setUnderline(true);
    _libelle->setFont(police);
    QPalette palette = _libelle->palette();
    palette.setColor(QPalette::WindowText, bleuAccent);
    _libelle->setPalette(palette);
    ligne->addWidget(_libelle, 1);

    connect(this, &QAbstractButton::clicked, this,
            [this] { socle::sansAttendre(liens_sources::ouvrirLien(_url), "Lien d'une source"); });
}

QString LienSource::libelle() const {
    return _libelle->text();
}

QSize LienSource::sizeHint() const {
    // As wide as the label on one line; narrower rows wrap it (heightForWidth).
    const QMargins marges = layout()->contentsMargins();
    // Rounded up with 2 pixels to spare, so that a fraction does not wrap the last word: an
    // advance of 100.3 gives 103, and with a symbol 16 wide the row is 2 + 16 + 6 + 103 + 4 = 131.
    const int texte = static_cast<int>(std::ceil(
                          QFontMetricsF(_libelle->font()).horizontalAdvance(_libelle->text()))) +
                      2;
    const int largeur =
        marges.left() + _symbole->sizeHint().width() + layout()->spacing() + texte + marges.right();
    return {largeur, heightForWidth(largeur)};
}

QSize LienSource::minimumSizeHint() const {
    return layout()->minimumSize();
}

void LienSource::paintEvent(QPaintEvent*) {
    // At rest nothing is painted and the parent's background shows through.
    if (!(underMouse() || isDown() || hasFocus()))
        return;
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    QColor teinte = bleuAccent;
    // Out of 255: a press is twice as strong as hover or focus.
    teinte.setAlpha(isDown() ? 40 : 20);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(teinte);
    peintre.drawRoundedRect(QRectF(rect()), 4, 4);
}
