#include "socle_ui/dialogue.h"

#include "noyau/journal.h"
#include "noyau/textes.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr qreal rayonCarte = 12.0;

QCoro::Task<std::optional<QVariant>> sansReponse() {
    co_return std::nullopt;
}

QCoro::Task<std::optional<bool>> enBooleen(QCoro::Task<std::optional<QVariant>> tache) {
    std::optional<QVariant> reponse = co_await tache;
    if (!reponse.has_value())
        co_return std::nullopt;
    co_return reponse->toBool();
}

// The navigator that dialogs go on: the outermost one above contexte, or, for a widget
// outside every navigator (an overlay), the first one of its window.
Navigateur* navigateurDesDialogues(const QWidget* contexte) {
    if (contexte == nullptr)
        return nullptr;
    if (Navigateur* racine = Navigateur::racine(contexte))
        return racine;
    return contexte->window()->findChild<Navigateur*>();
}

QPushButton* boutonTexte(const QString& libelle, const QString& nom, QWidget* parent) {
    auto* bouton = new QPushButton(libelle, parent);
    bouton->setObjectName(nom);
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setStyleSheet(
        QStringLiteral("QPushButton { border: none; border-radius: 4px; padding: 8px 12px;"
                       " color: %1; font-weight: 600; background: transparent; }"
                       " QPushButton:hover, QPushButton:focus { background: rgba(0, 0, 0, 18); }")
            .arg(Theme::primaireFonce.name()));
    return bouton;
}

} // namespace

Dialogue::Dialogue(QWidget* contenu, QWidget* parent)
    : RouteModale(parent), _carte(new QWidget(this)), _defilement(new QScrollArea(_carte)),
      _contenu(contenu) {
    setObjectName(QStringLiteral("Dialogue"));
    _carte->setObjectName(QStringLiteral("carteDialogue"));
    // A click on the card's own background is not a click on the barrier.
    _carte->setAttribute(Qt::WA_NoMousePropagation);
    QPalette palette = _carte->palette();
    palette.setColor(QPalette::Window, Qt::white);
    _carte->setPalette(palette);
    auto* disposition = new QVBoxLayout(_carte);
    disposition->setContentsMargins(0, 0, 0, 0);
    // The content scrolls only when the window is too low for it; the card is painted on
    // the barrier, so nothing in between fills a background.
    _defilement->setObjectName(QStringLiteral("defilementCarte"));
    _defilement->setFrameShape(QFrame::NoFrame);
    _defilement->setFocusPolicy(Qt::NoFocus);
    _defilement->setWidgetResizable(true);
    _defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _defilement->viewport()->setAutoFillBackground(false);
    disposition->addWidget(_defilement);
    if (_contenu != nullptr) {
        _defilement->setWidget(_contenu);
        _contenu->setAutoFillBackground(false);
        _contenu->installEventFilter(this);
    }
    // A field that takes the focus below the fold is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this,
            [defilement = QPointer<QScrollArea>(_defilement),
             vue = QPointer<QWidget>(_contenu)](QWidget*, QWidget* nouveau) {
                if (nouveau != nullptr && defilement && vue && vue->isAncestorOf(nouveau))
                    defilement->ensureWidgetVisible(nouveau, 0, 8);
            });
    placer();
}

QRect Dialogue::zoneContenu() const {
    return _carte->geometry();
}

void Dialogue::peindreSurBarriere(QPainter& peintre) {
    peintre.setRenderHint(QPainter::Antialiasing);
    const QRectF carte = QRectF(_carte->geometry());
    // A soft shadow: a few widening, fading outlines.
    for (int pas = 1; pas <= 6; ++pas) {
        QColor ombre(0, 0, 0, static_cast<int>((14 - 2 * pas) * ouverture()));
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(ombre);
        peintre.drawRoundedRect(carte.adjusted(-pas, -pas + 2, pas, pas + 2), rayonCarte + pas,
                                rayonCarte + pas);
    }
    peintre.setBrush(Qt::white);
    peintre.drawRoundedRect(carte, rayonCarte, rayonCarte);
}

void Dialogue::resizeEvent(QResizeEvent* evenement) {
    RouteModale::resizeEvent(evenement);
    placer();
}

bool Dialogue::event(QEvent* evenement) {
    // The card asks again when its content's size changes.
    if (evenement->type() == QEvent::LayoutRequest)
        placer();
    return RouteModale::event(evenement);
}

bool Dialogue::eventFilter(QObject* objet, QEvent* evenement) {
    // The content's layout changed (rows added, texts replaced): the card follows it.
    if (objet == _contenu && evenement->type() == QEvent::LayoutRequest)
        placer();
    return RouteModale::eventFilter(objet, evenement);
}

void Dialogue::keyPressEvent(QKeyEvent* evenement) {
    const bool entree =
        (evenement->key() == Qt::Key_Return && evenement->modifiers() == Qt::NoModifier) ||
        (evenement->key() == Qt::Key_Enter &&
         (evenement->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
    if (entree) {
        if (QPushButton* bouton = boutonDeEntree()) {
            evenement->accept();
            if (bouton->isEnabled())
                bouton->click();
            return;
        }
    }
    RouteModale::keyPressEvent(evenement);
}

QPushButton* Dialogue::boutonDeEntree() const {
    // The push button that has the focus (a QDialog makes each one auto-default)...
    auto* focus = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (focus != nullptr && _carte->isAncestorOf(focus))
        return focus;
    // ...otherwise the content's default button. A field that keeps Enter for itself (a
    // multi-line text) never lets the key come this far.
    for (QPushButton* bouton : _carte->findChildren<QPushButton*>())
        if (bouton->isDefault() && bouton->isVisibleTo(_carte))
            return bouton;
    return nullptr;
}

void Dialogue::placer() {
    const QRect disponible =
        rect().adjusted(margeHorizontale, margeVerticale, -margeHorizontale, -margeVerticale);
    const QSize souhait = _contenu != nullptr ? _contenu->sizeHint() : QSize(0, 0);
    int largeur = std::clamp(souhait.width(), largeurMin, largeurMax);
    largeur = std::min(largeur, std::max(0, disponible.width()));
    // The whole content at that width: a dialog's height is not capped, only the window
    // bounds it (the content then scrolls).
    int hauteur = _contenu != nullptr && _contenu->hasHeightForWidth()
                      ? _contenu->heightForWidth(largeur)
                      : -1;
    if (hauteur < 0)
        hauteur = souhait.height();
    // A content that fits never shows a scroll bar (the bar, once shown, would narrow the
    // content, lengthen its wrapped texts and so keep itself there).
    const bool tient = hauteur <= disponible.height();
    _defilement->setVerticalScrollBarPolicy(tient ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    hauteur = std::clamp(hauteur, 0, std::max(0, disponible.height()));
    QRect geometrie(0, 0, largeur, hauteur);
    geometrie.moveCenter(rect().center());
    _carte->setGeometry(geometrie);
    update();
}

QCoro::Task<std::optional<QVariant>> ouvrirDialogue(const QWidget* contexte, QWidget* contenu) {
    Navigateur* navigateur = navigateurDesDialogues(contexte);
    if (navigateur == nullptr) {
        qCWarning(lcSocle) << "Aucun navigateur pour ouvrir un dialogue depuis" << contexte;
        delete contenu;
        return sansReponse();
    }
    return navigateur->push(new Dialogue(contenu));
}

bool fermerDialogue(const QWidget* widget, const QVariant& valeur) {
    RouteModale* route = RouteModale::de(widget);
    if (route == nullptr)
        return false;
    route->fermer(valeur);
    return true;
}

QWidget* contenuConfirmation(const QString& titre, const QString& texte,
                             const QString& libelleConfirmer, const QString& libelleAnnuler) {
    auto* contenu = new QWidget;
    contenu->setObjectName(QStringLiteral("confirmation"));
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(24, 20, 24, 12);
    colonne->setSpacing(16);
    if (!titre.isEmpty()) {
        auto* etiquetteTitre = new QLabel(titre, contenu);
        etiquetteTitre->setObjectName(QStringLiteral("titreDialogue"));
        etiquetteTitre->setWordWrap(true);
        etiquetteTitre->setTextFormat(Qt::PlainText);
        etiquetteTitre->setFont(Theme::police(etiquetteTitre->font(), 20, QFont::Medium));
        colonne->addWidget(etiquetteTitre);
    }
    auto* etiquetteTexte = new QLabel(texte, contenu);
    etiquetteTexte->setObjectName(QStringLiteral("texteDialogue"));
    etiquetteTexte->setWordWrap(true);
    etiquetteTexte->setTextFormat(Qt::PlainText);
    etiquetteTexte->setFont(Theme::police(etiquetteTexte->font(), 16));
    colonne->addWidget(etiquetteTexte);

    const QString annuler = libelleAnnuler.isEmpty()
                                ? socle::textes::choisir(u"Annuler", u"Cancel", u"Abbrechen")
                                : libelleAnnuler;
    auto* boutons = new QHBoxLayout;
    boutons->setSpacing(8);
    boutons->addStretch();
    // Confirm is the default action: made first, it comes first in the focus chain and so
    // has the focus when the dialog opens (Tab then reaches cancel), and Enter runs it.
    QPushButton* boutonConfirmer =
        boutonTexte(libelleConfirmer, QStringLiteral("boutonConfirmer"), contenu);
    boutonConfirmer->setDefault(true);
    QPushButton* boutonAnnuler = boutonTexte(annuler, QStringLiteral("boutonAnnuler"), contenu);
    boutons->addWidget(boutonAnnuler);
    boutons->addWidget(boutonConfirmer);
    colonne->addLayout(boutons);
    QObject::connect(boutonAnnuler, &QPushButton::clicked, contenu,
                     [contenu] { fermerDialogue(contenu, false); });
    QObject::connect(boutonConfirmer, &QPushButton::clicked, contenu,
                     [contenu] { fermerDialogue(contenu, true); });
    return contenu;
}

QCoro::Task<std::optional<bool>> confirmer(const QWidget* contexte, QString titre, QString texte,
                                           QString libelleConfirmer, QString libelleAnnuler) {
    QWidget* contenu = contenuConfirmation(titre, texte, libelleConfirmer, libelleAnnuler);
    return enBooleen(ouvrirDialogue(contexte, contenu));
}
