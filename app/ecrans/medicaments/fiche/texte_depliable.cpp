/*
 * Shows a text under a height limit that a button lifts and restores. The constructor decides
 * once, from the text alone, whether the button and the fade exist; their null pointers later mark
 * a text that is always shown whole. A click flips _deplie, then retranslate() renews the button's
 * wording and actualiser() the height and the fade. Resizing runs actualiser() again, because the
 * fade lies outside the layout.
 */
#include "ecrans/medicaments/fiche/texte_depliable.h"

#include "donnees/generated/l10n.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace details_medicament {

namespace {

// Used both for the line height in the HTML and for the height limit in actualiser(); with two
// different values the cut would no longer fall between lines.
constexpr qreal interligne = 1.4;
const QColor bleuBouton = QColor::fromRgba(0xFF1565C0);

// Fades the last line shown into the ground.
class Fondu final : public QWidget {
public:
    explicit Fondu(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("fondu"));
        // The fade lies over the label, so mouse events must pass through to what is below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        QLinearGradient degrade(0, 0, 0, height());
        // White at both ends with only the alpha rising, so the fade blends in on a white ground
        // only.
        degrade.setColorAt(0, QColor(255, 255, 255, 0));
        degrade.setColorAt(1, QColor(255, 255, 255, 255));
        peintre.fillRect(rect(), degrade);
    }
};

} // namespace

TexteDepliable::TexteDepliable(QString texte, QWidget* parent)
    : QWidget(parent), _texte(std::move(texte)), _etiquette(new QLabel(this)) {
    setObjectName(QStringLiteral("TexteDepliable"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(2);
    _etiquette->setObjectName(QStringLiteral("texte"));
    _etiquette->setWordWrap(true);
    _etiquette->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Rich text only for the line height; the text itself is escaped, never markup.
    _etiquette->setTextFormat(Qt::RichText);
    _etiquette->setFont(Theme::police(_etiquette->font(), 15.5));
    QPalette palette = _etiquette->palette();
    palette.setColor(QPalette::WindowText, Theme::presqueNoir);
    _etiquette->setPalette(palette);
    // pre-wrap keeps the line breaks and spaces that HTML would merge. The text is inserted last,
    // so a "%1" inside it is not taken for a placeholder.
    _etiquette->setText(
        QStringLiteral("<div style=\"line-height:%1%; white-space:pre-wrap;\">%2</div>")
            .arg(qRound(interligne * 100))
            .arg(_texte.toHtmlEscaped()));
    colonne->addWidget(_etiquette);
    if (estLong(_texte)) {
        _fondu = new Fondu(this);
        _bouton = new QPushButton(this);
        _bouton->setObjectName(QStringLiteral("afficherTout"));
        _bouton->setFlat(true);
        _bouton->setCursor(Qt::PointingHandCursor);
        _bouton->setStyleSheet(
            QStringLiteral("QPushButton { padding: 0px; border: none; text-align: left; "
                           "color: %1; font-size: 15px; }")
                .arg(bleuBouton.name()));
        colonne->addWidget(_bouton, 0, Qt::AlignLeft);
        connect(_bouton, &QPushButton::clicked, this, &TexteDepliable::basculer);
    }
    retranslate();
    actualiser();
}

// The width plays no part, so resizing never adds or removes the button: five line breaks and 450
// units stay short even if they wrap onto many lines.
bool TexteDepliable::estLong(const QString& texte) {
    return texte.count(u'\n') >= lignesCourtes || texte.size() > 450;
}

void TexteDepliable::basculer() {
    _deplie = !_deplie;
    retranslate();
    actualiser();
}

void TexteDepliable::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void TexteDepliable::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    actualiser();
}

void TexteDepliable::retranslate() {
    if (_bouton == nullptr)
        return;
    const S& s = S::of(this);
    _bouton->setText(_deplie ? s.choisir(u"Afficher moins", u"Show less", u"Weniger anzeigen")
                             : s.choisir(u"Afficher tout", u"Show all", u"Alles anzeigen"));
}

void TexteDepliable::actualiser() {
    const bool court = _bouton != nullptr && !_deplie;
    // Rounded up so that no line is clipped: a line spacing of 20 gives 28, and six lines give a
    // limit of 168.
    const int ligne = int(std::ceil(QFontMetricsF(_etiquette->font()).lineSpacing() * interligne));
    _etiquette->setMaximumHeight(court ? lignesCourtes * ligne : QWIDGETSIZE_MAX);
    if (_fondu != nullptr) {
        _fondu->setVisible(court);
        if (court) {
            // Covers exactly the last line's height at the label's bottom edge.
            _fondu->setGeometry(_etiquette->x(), _etiquette->y() + _etiquette->height() - ligne,
                                _etiquette->width(), ligne);
            _fondu->raise();
        }
    }
}

} // namespace details_medicament
