/*
 * Builds the card of one news item and paints its rounded frame by hand. The constructor creates
 * just the parts the item calls for, then leaves the wording to retranslate, which runs again at
 * each language change and picks the item's title and text for the current locale. The link button
 * goes through ouvrirLien to ouvrirLienActualite.
 */
#include "ecrans/actualites/carte_actualite.h"

#include "donnees/generated/l10n.h"
#include "ecrans/actualites/actualites_page.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace actualites_page {

namespace {

QFont police(const QWidget* widget, int pixels, QFont::Weight graisse) {
    return Theme::police(widget->font(), pixels, graisse);
}

QLabel* etiquette(const QString& nom, QWidget* parent) {
    auto* resultat = new QLabel(parent);
    resultat->setObjectName(nom);
    // QLabel's default format guesses from the content, so a text that holds tags would otherwise
    // be rendered as markup.
    resultat->setTextFormat(Qt::PlainText);
    resultat->setWordWrap(true);
    return resultat;
}

} // namespace

CarteActualite::CarteActualite(Actualite actualite, bool nouvelle, QWidget* parent)
    : QFrame(parent), _actualite(std::move(actualite)), _nouvelle(nouvelle),
      _date(etiquette(QStringLiteral("dateActualite"), this)),
      _titre(etiquette(QStringLiteral("titreActualite"), this)),
      _texte(etiquette(QStringLiteral("texteActualite"), this)) {
    setObjectName(QStringLiteral("CarteActualite"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(16, 14, 16, 10);
    colonne->setSpacing(6);

    auto* haut = new QHBoxLayout;
    haut->setContentsMargins(0, 0, 0, 0);
    // The date and the mark share one row and stay on one line, unlike the title and text, which
    // wrap.
    _date->setWordWrap(false);
    _date->setFont(police(_date, 13, QFont::Normal));
    Theme::colorer(_date, Theme::grisLegende);
    _date->setVisible(_actualite.date().has_value());
    haut->addWidget(_date, 1);
    if (_nouvelle) {
        _marque = etiquette(QStringLiteral("marqueNouveau"), this);
        _marque->setWordWrap(false);
        _marque->setFont(police(_marque, 11, QFont::Bold));
        _marque->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1;"
                                              " border-radius: 4px; padding: 2px 6px; }")
                                   .arg(accent.name()));
        haut->addWidget(_marque, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    // A row not yet added to the column has no owner, so it is deleted when there is neither a
    // date nor a mark. Deleting a layout leaves its widgets alone: _date stays a hidden child of
    // the card.
    if (_actualite.date() || _nouvelle)
        colonne->addLayout(haut);
    else
        delete haut;

    _titre->setFont(police(_titre, 17, QFont::Bold));
    colonne->addWidget(_titre);
    _texte->setFont(police(_texte, 15, QFont::Normal));
    _texte->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    _texte->setCursor(Qt::IBeamCursor);
    colonne->addWidget(_texte);

    if (_actualite.uriLien()) {
        _lien = new QPushButton(this);
        _lien->setObjectName(QStringLiteral("lienActualite"));
        _lien->setCursor(Qt::PointingHandCursor);
        _lien->setIcon(Icones::icone(Icones::material(u"open_in_new"), accent));
        _lien->setIconSize(QSize(18, 18));
        _lien->setStyleSheet(
            QStringLiteral("QPushButton { border: none; border-radius: 4px; padding: 6px 8px;"
                           " color: %1; font-weight: 600; background: transparent; }"
                           " QPushButton:hover, QPushButton:focus { background: rgba(3, 106, "
                           "156, 24); }")
                .arg(accent.name()));
        connect(_lien, &QPushButton::clicked, this, &CarteActualite::ouvrirLien);
        colonne->addWidget(_lien, 0, Qt::AlignLeft);
    } else {
        // Stands in for the button's room: 4 here and the bottom margin of 10 make 14, the same as
        // the top margin.
        colonne->addSpacing(4);
    }
    retranslate();
}

QString CarteActualite::dateLongue(const S& s, const QDateTime& moment) {
    const QString langue = s.nomLocale();
    // The pattern sets the order of day and month, while the month's name comes from the QLocale
    // of the same language. The conversion to local time must precede date(): 23:30 UTC on 4 March
    // is already 5 March at UTC+1.
    const QString motif = s.choisir(u"d MMMM yyyy", u"MMMM d, yyyy", u"d. MMMM yyyy");
    return QLocale(langue).toString(moment.toLocalTime().date(), motif);
}

void CarteActualite::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(evenement);
}

void CarteActualite::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    const qreal epaisseur = _nouvelle ? 2.0 : 1.0;
    peintre.setPen(QPen(_nouvelle ? accent : Theme::grisBordureClair, epaisseur));
    peintre.setBrush(Qt::white);
    // A pen is centred on the path it draws, so the rectangle shrinks by half its width to keep
    // the whole border inside the widget: 1 on each side for a new item (pen 2), 0.5 otherwise.
    const qreal demi = epaisseur / 2;
    peintre.drawRoundedRect(QRectF(rect()).adjusted(demi, demi, -demi, -demi), 12, 12);
}

void CarteActualite::retranslate() {
    const S& s = S::of(this);
    const QString langue = s.nomLocale();
    if (const auto& date = _actualite.date())
        _date->setText(dateLongue(s, *date));
    // _marque and _lien stay null when the constructor did not need them, hence the tests here and
    // below.
    if (_marque != nullptr)
        _marque->setText(s.choisir(u"Nouveau", u"New", u"Neu"));
    _titre->setText(_actualite.titre().pour(langue));
    const QString texte = _actualite.texte().pour(langue);
    _texte->setText(texte);
    // A hidden label takes no room in the column, so an item without text in this language leaves
    // no gap.
    _texte->setVisible(!texte.isEmpty());
    if (_lien != nullptr)
        _lien->setText(s.choisir(u"En savoir plus", u"Learn more", u"Mehr erfahren"));
}

void CarteActualite::ouvrirLien() {
    // The task receives a QPointer to the card, which becomes null if the card is deleted while
    // the link is being opened.
    if (const auto lien = _actualite.uriLien())
        socle::sansAttendre(ouvrirLienActualite(this, *lien), "Lien d'une actualité");
}

} // namespace actualites_page
