#include "socle_ui/dialogue.h"

#include "noyau/journal.h"
#include "noyau/textes.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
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
    : RouteModale(parent), _carte(new QWidget(this)), _contenu(contenu) {
    setObjectName(QStringLiteral("Dialogue"));
    _carte->setObjectName(QStringLiteral("carteDialogue"));
    // A click on the card's own background is not a click on the barrier.
    _carte->setAttribute(Qt::WA_NoMousePropagation);
    QPalette palette = _carte->palette();
    palette.setColor(QPalette::Window, Qt::white);
    _carte->setPalette(palette);
    auto* disposition = new QVBoxLayout(_carte);
    disposition->setContentsMargins(0, 0, 0, 0);
    if (_contenu != nullptr)
        disposition->addWidget(_contenu);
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

void Dialogue::placer() {
    const QRect disponible =
        rect().adjusted(margeHorizontale, margeVerticale, -margeHorizontale, -margeVerticale);
    int largeur = std::clamp(_carte->sizeHint().width(), largeurMin, largeurMax);
    largeur = std::min(largeur, std::max(0, disponible.width()));
    int hauteur = _carte->hasHeightForWidth() ? _carte->heightForWidth(largeur) : -1;
    if (hauteur < 0)
        hauteur = _carte->sizeHint().height();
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
    QPushButton* boutonAnnuler = boutonTexte(annuler, QStringLiteral("boutonAnnuler"), contenu);
    QPushButton* boutonConfirmer =
        boutonTexte(libelleConfirmer, QStringLiteral("boutonConfirmer"), contenu);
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
