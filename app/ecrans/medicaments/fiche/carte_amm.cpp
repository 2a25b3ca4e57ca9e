/*
 * Shows an authorisation status as a coloured card whose lower part unfolds. definir() stores the
 * record, derives the status from it, then has colorer() and retranslate() bring colours and texts
 * into line; the constructor ends with the same call. A click on the card or its chevron reaches
 * basculer(), which flips the open state, turns the chevron and lets animerHauteur() move the
 * maximum height of the detail part. The cached status drives colours, the chevron's visibility
 * and whether the card may open, so it must be set before the others run.
 */
#include "ecrans/medicaments/fiche/carte_amm.h"

#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "ecrans/menu/lien_source.h"
#include "ecrans/menu/liens_sources.h"
#include "socle_ui/icones.h"
#include "socle_ui/route_modale.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace details_medicament {

namespace {

// Plain text format shows record data literally, even if it contains characters that look like
// markup. Word wrap makes a label's height depend on its width, which animerHauteur() has to allow
// for.
QLabel* etiquette(QWidget* parent, const char* nom, qreal taille, QFont::Weight graisse) {
    auto* resultat = new QLabel(parent);
    resultat->setObjectName(QString::fromLatin1(nom));
    resultat->setTextFormat(Qt::PlainText);
    resultat->setWordWrap(true);
    resultat->setFont(Theme::police(resultat->font(), taille, graisse));
    return resultat;
}

// The line is nothing but its filled background, so its colour is the Window role of the palette,
// which colorer() sets for the current status.
QWidget* separateur(QWidget* parent) {
    auto* ligne = new QWidget(parent);
    ligne->setObjectName(QStringLiteral("separateur"));
    ligne->setFixedHeight(1);
    ligne->setAutoFillBackground(true);
    return ligne;
}

// Zero and one have their own wording because the plural form would be wrong for them: 0 gives
// "today", 1 gives "in 1 day", 12 gives "in 12 days".
QString delai(int jours, const S& s) {
    if (jours == 0)
        return s.choisir(u"aujourd'hui", u"today", u"heute");
    if (jours == 1)
        return s.choisir(u"dans 1 jour", u"in 1 day", u"in 1 Tag");
    const QString n = QString::number(jours);
    return s.choisir(QStringLiteral("dans ") + n + QStringLiteral(" jours"),
                     QStringLiteral("in ") + n + QStringLiteral(" days"),
                     QStringLiteral("in ") + n + QStringLiteral(" Tagen"));
}

// The end date may be absent, so it is tested before being dereferenced; an absent date gives an
// empty string.
QString dateFin(const InfoAmm& info) {
    return info.fin() ? traduction::dateAffichee(*info.fin()) : QString();
}

} // namespace

// --- Chevron ------------------------------------------------------------------------------

ChevronAmm::ChevronAmm(QWidget* parent)
    : QAbstractButton(parent), _animation(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("chevron"));
    setFixedSize(28, 28);
    setCursor(Qt::PointingHandCursor);
    _animation->setDuration(CarteAmm::dureeAnimationMs);
    // Each step of the animation only stores the angle and asks for a repaint; paintEvent() does
    // the turning.
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& valeur) {
        _angle = valeur.toReal();
        update();
    });
}

void ChevronAmm::definirCouleur(const QColor& couleur) {
    _couleur = couleur;
    update();
}

void ChevronAmm::tourner(bool ouvert, bool animer) {
    const qreal cible = ouvert ? 180 : 0;
    // A turn still running has to stop first, otherwise its next step would overwrite the angle
    // set below.
    _animation->stop();
    if (!animer) {
        _angle = cible;
        update();
        return;
    }
    // Starting from the current angle avoids a jump when the direction changes midway: closing at
    // 90 degrees runs from 90 to 0, not from 180.
    _animation->setStartValue(_angle);
    _animation->setEndValue(cible);
    _animation->start();
}

void ChevronAmm::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    // Rotation acts around the painter's origin, so the origin is moved to the middle of the
    // button, the painter turned, and the origin moved back. Without both shifts the glyph would
    // swing around the top left corner.
    peintre.translate(rect().center() + QPointF(0.5, 0.5));
    peintre.rotate(_angle);
    peintre.translate(-(rect().center() + QPointF(0.5, 0.5)));
    Icones::dessiner(peintre, rect(), Icones::material(u"expand_more"), _couleur);
    if (hasFocus()) {
        // Dropping the rotation keeps the focus frame still while the glyph turns inside it.
        peintre.resetTransform();
        peintre.setPen(QPen(_couleur, 1, Qt::DotLine));
        peintre.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
}

// --- Card ---------------------------------------------------------------------------------

CarteAmm::Couleurs CarteAmm::couleurs(StatutAmm statut) {
    switch (statut) {
    case StatutAmm::valide:
        return {QColor::fromRgba(0xFF1B5E20), QColor::fromRgba(0xFFA5D6A7),
                QColor::fromRgba(0xFFE8F5E9)};
    case StatutAmm::expireBientot:
        return {QColor::fromRgba(0xFF6D4500), QColor::fromRgba(0xFFFFE082),
                QColor::fromRgba(0xFFFFF8E1)};
    case StatutAmm::expiree:
        return {QColor::fromRgba(0xFF8E1C1C), QColor::fromRgba(0xFFEF9A9A),
                QColor::fromRgba(0xFFFFEBEE)};
    case StatutAmm::inconnue:
        break;
    }
    return {QColor::fromRgba(0xFF222222), QColor::fromRgba(0xFFD0CFD8),
            QColor::fromRgba(0xFFF3F2F7)};
}

QString CarteAmm::titre(const InfoAmm& info, const S& s) {
    switch (info.statut()) {
    case StatutAmm::valide:
        return s.choisir(u"AMM valide", u"Marketing authorisation valid", u"Zulassung gültig");
    case StatutAmm::expireBientot:
        return s.choisir(u"AMM expire bientôt", u"Marketing authorisation expiring soon",
                         u"Zulassung läuft bald ab");
    case StatutAmm::expiree:
        return s.choisir(u"AMM expirée", u"Marketing authorisation expired",
                         u"Zulassung abgelaufen");
    case StatutAmm::inconnue:
        break;
    }
    return s.choisir(u"Aucune information disponible sur l'AMM",
                     u"No information available on the marketing authorisation",
                     u"Keine Informationen zur Zulassung verfügbar");
}

// Whole sentences are built per language because the date does not sit in the same place: the
// German expired text ends with it, the French and English ones go on after it. A status about to
// expire adds the delay, as in "Valid until ... (in 12 days)". The empty result for an unknown
// status makes retranslate() hide the label.
QString CarteAmm::ligne(const InfoAmm& info, const S& s) {
    const QString date = dateFin(info);
    const QString valide = s.choisir(u"Valide jusqu'au ", u"Valid until ", u"Gültig bis ");
    switch (info.statut()) {
    case StatutAmm::valide:
        return valide + date;
    case StatutAmm::expireBientot:
        return valide + date + QStringLiteral(" (") + delai(info.joursRestants(), s) +
               QStringLiteral(")");
    case StatutAmm::expiree:
        return s.choisir(QStringLiteral("Expirée depuis le ") + date +
                             QStringLiteral(" selon le répertoire DPML"),
                         QStringLiteral("Expired on ") + date +
                             QStringLiteral(" according to the DPML register"),
                         QStringLiteral("Laut DPML-Verzeichnis abgelaufen seit ") + date);
    case StatutAmm::inconnue:
        break;
    }
    return {};
}

CarteAmm::CarteAmm(const Medicament& medicament, QString dpmlStand, QWidget* parent)
    : QWidget(parent), _hauteur(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("CarteAmm"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(14, 12, 10, 12);
    colonne->setSpacing(0);

    auto* tete = new QHBoxLayout;
    tete->setContentsMargins(0, 0, 0, 0);
    tete->setSpacing(8);
    auto* textes = new QVBoxLayout;
    textes->setContentsMargins(0, 0, 0, 0);
    textes->setSpacing(2);
    _titre = etiquette(this, "titre", 17, QFont::Bold);
    _ligne = etiquette(this, "ligne", 14.5, QFont::Normal);
    textes->addWidget(_titre);
    textes->addWidget(_ligne);
    tete->addLayout(textes, 1);
    _chevron = new ChevronAmm(this);
    tete->addWidget(_chevron, 0, Qt::AlignVCenter);
    colonne->addLayout(tete);
    // The chevron handles its own clicks as a button, so a click on it toggles through this
    // connection and not through the card's mouseReleaseEvent() as well.
    connect(_chevron, &ChevronAmm::clicked, this, &CarteAmm::basculer);

    _detail = new QWidget(this);
    _detail->setObjectName(QStringLiteral("detailAmm"));
    auto* detail = new QVBoxLayout(_detail);
    detail->setContentsMargins(0, 10, 0, 0);
    detail->setSpacing(10);
    _note = etiquette(_detail, "note", 13.5, QFont::Normal);
    detail->addWidget(_note);
    _separateurs.append(separateur(_detail));
    detail->addWidget(_separateurs.last());
    auto* champs = new QHBoxLayout;
    champs->setContentsMargins(0, 0, 0, 0);
    champs->setSpacing(12);
    // The label pointers are passed by reference so that the helper can fill the members with the
    // widgets it creates.
    const auto petitChamp = [&](const char* nomLegende, const char* nomValeur, QLabel*& legende,
                                QLabel*& valeur) {
        auto* champ = new QVBoxLayout;
        champ->setContentsMargins(0, 0, 0, 0);
        champ->setSpacing(2);
        legende = etiquette(_detail, nomLegende, 13, QFont::Normal);
        Theme::colorer(legende, Theme::grisLegende);
        valeur = etiquette(_detail, nomValeur, 15.5, QFont::Medium);
        Theme::colorer(valeur, Theme::presqueNoir);
        champ->addWidget(legende);
        champ->addWidget(valeur);
        // The stretch keeps caption and value at the top when the neighbouring field wraps onto
        // more lines.
        champ->addStretch(1);
        champs->addLayout(champ, 1);
    };
    petitChamp("legendeNumero", "numero", _legendeNumero, _numero);
    petitChamp("legendeDate", "dateAutorisation", _legendeDate, _date);
    detail->addLayout(champs);
    _separateurs.append(separateur(_detail));
    detail->addWidget(_separateurs.last());
    _source = etiquette(_detail, "source", 12.5, QFont::Normal);
    Theme::colorer(_source, Theme::grisLegende);
    detail->addWidget(_source);
    _lien = new LienSource(liens_sources::urlRepertoireAmm(), liens_sources::libelleRepertoireAmm(),
                           12.5, _detail);
    _lien->setObjectName(QStringLiteral("lienRepertoire"));
    detail->addWidget(_lien, 0, Qt::AlignLeft);
    colonne->addWidget(_detail);
    // Hidden from the start to match _deplie, which begins as false.
    _detail->hide();

    // Opening and closing: the open part grows from the top, and hides once closed.
    _hauteur->setDuration(dureeAnimationMs);
    connect(_hauteur, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& valeur) { _detail->setMaximumHeight(valeur.toInt()); });
    // finished comes only when the animation runs to its end, not after stop(), so a reversed
    // movement does not trigger the wrong ending. Once open, the height limit is lifted so that
    // the part can still grow when its text or width changes.
    connect(_hauteur, &QVariantAnimation::finished, this, [this] {
        if (_deplie)
            _detail->setMaximumHeight(QWIDGETSIZE_MAX);
        else
            _detail->hide();
    });

    // Has to come last: it touches the labels, the separators and the chevron, which must all
    // exist by then.
    definir(medicament, std::move(dpmlStand));
}

void CarteAmm::definir(const Medicament& medicament, QString dpmlStand) {
    _medicament = medicament;
    _dpmlStand = std::move(dpmlStand);
    // colorer(), retranslate() and basculer() read this cached status, so it is refreshed before
    // anything else uses it.
    _statut = statut_amm::infoAmm(_medicament).statut();
    const bool ouvrable = _statut != StatutAmm::inconnue;
    _chevron->setVisible(ouvrable);
    setCursor(ouvrable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // With an unknown status the chevron disappears and basculer() refuses to act, so a card left
    // open could no longer be closed. It is therefore closed here, at once and without animation;
    // the running height animation is stopped so that it no longer changes the hidden part.
    if (!ouvrable && _deplie) {
        _deplie = false;
        _hauteur->stop();
        _detail->hide();
        _chevron->tourner(false, false);
    }
    colorer();
    retranslate();
}

// The state flips first because the end of the height animation reads _deplie to decide between
// lifting the limit and hiding the part. The chevron is animated under the same conditions as the
// height, so both move together. The texts are refreshed because the chevron's accessible name
// says what the next click will do.
void CarteAmm::basculer() {
    if (_statut == StatutAmm::inconnue)
        return;
    _deplie = !_deplie;
    _chevron->tourner(_deplie, RouteModale::animationsActives() && isVisible());
    animerHauteur(_deplie);
    retranslate();
}

void CarteAmm::animerHauteur(bool ouvrir) {
    _hauteur->stop();
    // Shown before measuring and animating; when closing, the part stays visible until the
    // animation has finished.
    if (ouvrir)
        _detail->show();
    if (!RouteModale::animationsActives() || !isVisible()) {
        // An animation stopped halfway may have left a small limit behind, which would cut the
        // content off at the next opening, so it is removed even when closing.
        _detail->setMaximumHeight(QWIDGETSIZE_MAX);
        _detail->setVisible(ouvrir);
        return;
    }
    // The wrapped labels need a height computed for the real width; the card's own width stands in
    // while the part has none yet.
    const int pleine =
        _detail->layout()->heightForWidth(_detail->width() > 0 ? _detail->width() : width());
    // The larger value wins, so the size hint also covers a layout that reports -1 for no height
    // depending on width. With 150 for the width and a hint of 130, the part opens to 150.
    const int cible = ouvrir ? std::max(pleine, _detail->sizeHint().height()) : 0;
    // Closing starts from the height on screen, so a part only 60 px open shrinks from 60 to 0.
    _hauteur->setStartValue(ouvrir ? 0 : _detail->height());
    _hauteur->setEndValue(cible);
    // The limit is set before the start so that an opening part does not first appear at full
    // height.
    _detail->setMaximumHeight(ouvrir ? 0 : _detail->height());
    _hauteur->start();
}

void CarteAmm::colorer() {
    const Couleurs c = couleurs(_statut);
    Theme::colorer(_titre, c.texte);
    Theme::colorer(_ligne, c.texte);
    QColor note = c.texte;
    // The note takes the status colour slightly transparent, which sets it back from the title.
    note.setAlphaF(0.85);
    Theme::colorer(_note, note);
    _chevron->definirCouleur(c.texte);
    for (QWidget* ligne : std::as_const(_separateurs)) {
        QPalette palette = ligne->palette();
        palette.setColor(QPalette::Window, c.contour);
        ligne->setPalette(palette);
    }
    // The background and outline are not in any palette but drawn by paintEvent(), so a repaint
    // has to be requested.
    update();
}

// Rewrites the texts that depend on the language, the record or the open state, which is why
// definir(), basculer() and a language change all end up here. Showing a label inside the closed
// detail part only marks it as wanted; it appears when that part is shown.
void CarteAmm::retranslate() {
    const S& s = S::of(this);
    const InfoAmm info = statut_amm::infoAmm(_medicament);
    _titre->setText(titre(info, s));
    const QString texteLigne = ligne(info, s);
    _ligne->setText(texteLigne);
    _ligne->setVisible(!texteLigne.isEmpty());
    _chevron->setAccessibleName(
        _deplie ? s.choisir(u"Masquer le détail de l'AMM", u"Hide authorisation details",
                            u"Zulassungsdetails ausblenden")
                : s.choisir(u"Afficher le détail de l'AMM", u"Show authorisation details",
                            u"Zulassungsdetails anzeigen"));
    // The note qualifies an expired status only; for the others it is emptied and hidden so that
    // it takes no room in the layout.
    const bool avecNote = _statut == StatutAmm::expiree;
    _note->setText(avecNote ? s.choisir(u"Un renouvellement en cours peut ne pas encore y figurer.",
                                        u"A renewal in progress may not be listed there yet.",
                                        u"Eine laufende Verlängerung ist dort möglicherweise noch "
                                        u"nicht eingetragen.")
                            : QString());
    _note->setVisible(avecNote);
    _legendeNumero->setText(s.choisir(u"N° AMM", u"Authorisation no.", u"Zulassungs-Nr."));
    _numero->setText(_medicament.amm());
    _legendeDate->setText(s.choisir(u"Autorisée le", u"Authorised on", u"Zugelassen am"));
    // A missing date shows a dash, so the caption never stands over an empty value.
    _date->setText(info.autorisation() ? traduction::dateAffichee(*info.autorisation())
                                       : QStringLiteral("-"));
    // Without a register date the whole source line is hidden, since its sentence ends with that
    // date.
    _source->setVisible(!_dpmlStand.isEmpty());
    if (!_dpmlStand.isEmpty())
        _source->setText(s.choisir(u"Source\u00A0: répertoire DPML, mis à jour le ",
                                   u"Source: DPML register, updated on ",
                                   u"Quelle: DPML-Verzeichnis, Stand ") +
                         traduction::dateTexteAffichee(_dpmlStand));
}

void CarteAmm::paintEvent(QPaintEvent*) {
    const Couleurs c = couleurs(_statut);
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(QPen(c.contour, 1));
    peintre.setBrush(c.fond);
    peintre.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

void CarteAmm::mouseReleaseEvent(QMouseEvent* evenement) {
    // The position is checked on release, so pressing on the card and letting go outside it
    // cancels the click. An unknown status needs no test here because basculer() returns early.
    if (evenement->button() == Qt::LeftButton && rect().contains(evenement->pos()))
        basculer();
    QWidget::mouseReleaseEvent(evenement);
}

void CarteAmm::changeEvent(QEvent* evenement) {
    // Only texts change with the language; the open state and the colours stay as they are.
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

} // namespace details_medicament
