/*
 * Shows the favourites as cards that open on a tap, or in their place a message when there are
 * none or when reading failed. Everything that changes the cards ends in construire: a new list, a
 * failed reading, a tap on a head, a change of language. It builds new cards from _liste and
 * _ouvertes and swaps them into the scroll area, so a card is never updated in place. As a rebuild
 * can start inside an event of a card, the old ones are deleted later, not at once.
 */
#include "ecrans/medicaments/favoris_body.h"

#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/commun/echec_lecture.h"
#include "ecrans/commun/mise_en_page.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "ecrans/liste_fiche/liste_avec_defilement.h"
#include "ecrans/medicaments/badge_amm.h"
#include "ecrans/medicaments/elements_catalogue.h"
#include "ecrans/medicaments/fiche/details_medicament.h"
#include "ecrans/medicaments/fiche/etoile_favori.h"
#include "ecrans/medicaments/fiche/medicament_page_body.h"
#include "socle_ui/icones.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

using elements_bureau::police;

namespace {

const QColor noir = QColor::fromRgba(0xFF000000);

// The label is made without a parent here, so the caller has to add it to a layout, which gives it
// one. nom becomes the object name, read as Latin-1.
QLabel* texte(const QString& contenu, qreal taille, QFont::Weight graisse, const QColor& couleur,
              const char* nom) {
    auto* etiquette = elements_bureau::etiquette(contenu, taille, graisse, couleur);
    etiquette->setObjectName(QString::fromLatin1(nom));
    etiquette->setWordWrap(true);
    return etiquette;
}

// The head of a card: a tap on it (but on the star) opens or closes the card.
class TeteCarte final : public QWidget {
public:
    TeteCarte(std::function<void()> basculer, QWidget* parent = nullptr)
        : QWidget(parent), _basculer(std::move(basculer)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Releasing outside the head cancels the tap, as on a button. _basculer rebuilds the list and
    // discards the card this head belongs to; the head survives the call only because construire
    // uses deleteLater.
    void mouseReleaseEvent(QMouseEvent* evenement) override {
        if (evenement->button() == Qt::LeftButton &&
            rect().contains(evenement->position().toPoint()))
            _basculer();
    }

private:
    std::function<void()> _basculer;
};

// A favourite's card: rounded, white to light grey, shaded while open.
class CarteFavori final : public QWidget {
public:
    // The content is fixed at construction: the head in every case, the lower row only when
    // ouverte is true. corps must outlive the card, since the head calls it on each tap.
    CarteFavori(const Medicament& m, bool ouverte, FavorisBody* corps, QWidget* parent = nullptr)
        : QWidget(parent), _ouverte(ouverte) {
        setObjectName(QStringLiteral("carteFavori"));
        setProperty("nom", m.nom());
        // The language comes from corps because the card's parent is not yet in the page while the
        // cards are being built.
        const S& s = S::of(corps);
        auto* colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(8, 8, 8, 8);
        colonne->setSpacing(6);

        // The lambda holds its own copy of m: _liste can be replaced while an old card still waits
        // to be deleted.
        auto* tete = new TeteCarte([corps, m] { corps->basculer(m); }, this);
        tete->setObjectName(QStringLiteral("teteCarte"));
        auto* ligne = new QHBoxLayout(tete);
        ligne->setContentsMargins(0, 0, 0, 0);
        ligne->setSpacing(10);
        auto* icone = new QWidget(tete);
        // A fixed width makes the names start at the same place on all cards, whatever the size of
        // the icon.
        icone->setFixedWidth(44);
        auto* centreIcone = new QVBoxLayout(icone);
        centreIcone->setContentsMargins(0, 0, 0, 0);
        centreIcone->addWidget(medicament_page_body::iconeMedicament(m), 0, Qt::AlignCenter);
        ligne->addWidget(icone);
        auto* textes = new QVBoxLayout;
        textes->setSpacing(2);
        textes->addWidget(texte(m.nom(), 16, QFont::Bold, Theme::indigo, "nom"));
        textes->addWidget(texte(traduction::valeurAffichee(m.conditionnement()), 14, QFont::Normal,
                                noir, "conditionnement"));
        if (m.horsListe())
            textes->addWidget(texte(s.choisir(u"Ne figure plus dans la liste actuelle",
                                              u"No longer in the current list",
                                              u"Nicht mehr in der aktuellen Liste"),
                                    12.5, QFont::Normal, Theme::orangeFonce, "horsListe"));
        ligne->addLayout(textes, 1);
        auto* droite = new QVBoxLayout;
        droite->setSpacing(0);
        auto* prix = texte(m.prixAffiche(), 12.5, QFont::Normal, noir, "prix");
        // texte() turns wrapping on; the price turns it off again to stay on one line, in at most
        // 180 pixels.
        prix->setWordWrap(false);
        prix->setAlignment(Qt::AlignRight);
        prix->setMaximumWidth(180);
        droite->addWidget(prix, 0, Qt::AlignRight);
        droite->addWidget(
            new details_medicament::EtoileFavori(
                m, {.taille = 24, .couleurVide = palette().color(QPalette::WindowText)}),
            0, Qt::AlignRight);
        ligne->addLayout(droite);
        colonne->addWidget(tete);

        // A closed card ends here, with its head alone.
        if (!ouverte)
            return;
        auto* bas = new QHBoxLayout;
        bas->setSpacing(8);
        // The record's INN as it stands, even empty.
        auto* dci = texte(m.dci(), 14, QFont::Normal, noir, "dci");
        dci->setMinimumHeight(30);
        // With the button's stretch of 1, the free width is shared about three to one.
        bas->addWidget(dci, 3);
        auto* details = new QPushButton(s.choisir(u"Détails", u"Details", u"Details"), this);
        details->setObjectName(QStringLiteral("details"));
        details->setFixedHeight(35);
        details->setFont(police(this, 14, QFont::Bold));
        details->setStyleSheet(QStringLiteral("QPushButton{background:#A5D6A7;border:none;"
                                              "border-radius:8px;color:#000000;}"
                                              "QPushButton:pressed{background:#81C784;}"));
        connect(details, &QPushButton::clicked, this,
                [this, m] { mise_en_page::ouvrirFiche(this, new DetailsMedicament(m)); });
        bas->addWidget(details, 1);
        colonne->addLayout(bas);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        // The outline is 0.6 wide, so 0.3 of it falls outside the path; drawing in by 0.5 keeps it
        // from being clipped at the widget's edge.
        const QRectF cadre = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath forme;
        forme.addRoundedRect(cadre, 12, 12);
        QLinearGradient degrade(cadre.topLeft(), cadre.bottomLeft());
        degrade.setColorAt(0, Qt::white);
        degrade.setColorAt(1, QColor::fromRgba(0xFFF3F3F3));
        peintre.fillPath(forme, degrade);
        // A black of alpha 31 out of 255, about 12 %, laid over the gradient and before the
        // outline, so that the border keeps its colour.
        if (_ouverte)
            peintre.fillPath(forme, QColor(0, 0, 0, 31));
        peintre.setPen(QPen(Theme::grisBordure, 0.6));
        peintre.drawPath(forme);
    }

private:
    bool _ouverte;
};

} // namespace

// favoris may be null: nothing is then listened to, _liste stays unset, and the page shows the
// message for no favourites.
FavorisBody::FavorisBody(FavorisBloc* favoris, QWidget* parent)
    : QWidget(parent), _bloc(favoris), _retour(new QToolButton), _titre(new QLabel),
      _vide(new QLabel) {
    setObjectName(QStringLiteral("favorisBody2"));
    setAutoFillBackground(true);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    auto* tete = new QWidget;
    tete->setObjectName(QStringLiteral("teteFavoris"));
    tete->setAutoFillBackground(true);
    QPalette fondTete = tete->palette();
    fondTete.setColor(QPalette::Window, Theme::primaire);
    fondTete.setColor(QPalette::WindowText, noir);
    tete->setPalette(fondTete);
    tete->setFixedHeight(56);
    auto* ligne = new QHBoxLayout(tete);
    ligne->setContentsMargins(4, 0, 16, 0);
    ligne->setSpacing(8);
    _retour->setObjectName(QStringLiteral("retour"));
    _retour->setAutoRaise(true);
    _retour->setStyleSheet(styleBoutonBarreTitre());
    _retour->setIcon(Icones::icone(Icones::material(u"arrow_back"), noir));
    _retour->setIconSize(QSize(24, 24));
    _retour->setFixedSize(48, 48);
    connect(_retour, &QToolButton::clicked, this, &FavorisBody::fermerMedicaments);
    ligne->addWidget(_retour);
    _titre->setObjectName(QStringLiteral("titre"));
    _titre->setTextFormat(Qt::PlainText);
    _titre->setFont(police(this, 20, QFont::Medium));
    ligne->addWidget(_titre, 1);
    colonne->addWidget(tete);

    auto* corps = new QWidget;
    _pile = new QStackedLayout(corps);
    _vide->setObjectName(QStringLiteral("aucunFavori"));
    _vide->setTextFormat(Qt::PlainText);
    _vide->setAlignment(Qt::AlignCenter);
    _vide->setWordWrap(true);
    _vide->setContentsMargins(16, 16, 16, 16);
    _vide->setFont(police(this, 20, QFont::Bold));
    QPalette rouge = _vide->palette();
    rouge.setColor(QPalette::WindowText, Theme::rougeVif);
    _vide->setPalette(rouge);
    // The order of insertion matters: the message is page 0, the list page 1 and the failure page
    // 2, and construire selects the list by its number.
    _pile->addWidget(_vide);
    // This function is what sets _defilement. It has to have run before construire, which uses the
    // scroll area without testing it.
    _pile->addWidget(new ListeAvecDefilement([this] {
        _defilement = new QScrollArea;
        _defilement->setObjectName(QStringLiteral("defilementFavoris"));
        _defilement->setFrameShape(QFrame::NoFrame);
        // The cards take the width of the area and their texts wrap, which is why no horizontal
        // bar is needed.
        _defilement->setWidgetResizable(true);
        _defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return _defilement;
    }));
    _echec = new EchecLecture([this] {
        if (_bloc)
            _bloc->reessayer();
    });
    _pile->addWidget(_echec);
    colonne->addWidget(corps, 1);

    // Called while there are no cards yet, so it only sets the texts; the cards are built once, by
    // the construire that ends the constructor.
    retranslate();
    // The listeners serve for later changes, while the value held now is read directly, so the
    // first display does not wait for one.
    if (favoris != nullptr) {
        favoris->medicaments().ecouter(this,
                                       [this](const ListeFavoris& liste) { recevoir(liste); });
        favoris->lectureEchouee().ecouter(this, [this] { construire(); });
        _liste = favoris->medicaments().valeur();
    }
    construire();
}

// _ouvertes is left as it is: cards that were open stay open when the list changes, and a
// favourite removed and then added back opens again if it still compares equal.
void FavorisBody::recevoir(const ListeFavoris& liste) {
    _liste = liste;
    construire();
}

void FavorisBody::basculer(const Medicament& medicament) {
    // remove tells whether the medicine was there, which makes the toggle: on the first tap it
    // returns false and the card is inserted as open, on the second it returns true and the card
    // closes.
    if (!_ouvertes.remove(medicament))
        _ouvertes.insert(medicament);
    construire();
}

// An unset _liste means that nothing has been read, an empty one that there are no favourites;
// only the first can lead to the failure page. _cartes is emptied before the old widgets go, so it
// never holds a card that is about to be deleted.
void FavorisBody::construire() {
    _cartes.clear();
    if (!_liste || _liste->isEmpty()) {
        // Favourites that could not be read are not "no favourites".
        if (!_liste && _bloc && _bloc->lectureEchouee().valeur())
            _pile->setCurrentWidget(_echec);
        else
            _pile->setCurrentWidget(_vide);
        // Not at once: a card may be handling the event that brought us here.
        if (QWidget* ancien = _defilement->takeWidget())
            ancien->deleteLater();
        return;
    }
    // Read before the content is taken out, since the bar loses its range with it.
    const int position = _defilement->verticalScrollBar()->value();
    auto* contenu = new QWidget;
    contenu->setObjectName(QStringLiteral("cartesFavoris"));
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(8, 8, 8, 8);
    colonne->setSpacing(6);
    for (const Medicament& m : *_liste) {
        auto* carte = new CarteFavori(m, _ouvertes.contains(m), this, contenu);
        colonne->addWidget(carte);
        _cartes.append(carte);
    }
    // Takes up the height left over, so that a few cards stay at the top at their own size.
    colonne->addStretch(1);
    // setWidget deletes the widget it replaces at once, which could destroy a card in the middle
    // of its own mouse event. Taking the old content out first gives it back to this code, which
    // can then put off the deletion.
    if (QWidget* ancien = _defilement->takeWidget())
        ancien->deleteLater();
    _defilement->setWidget(contenu);
    // The new content is not laid out yet, so the bar's range could still be too short and cut the
    // value down. On the next turn of the event loop the position holds, or stops at the new end:
    // 400 becomes 250 if the list now scrolls only that far. The timer is dropped if the scroll
    // area is destroyed first.
    QTimer::singleShot(0, _defilement, [defilement = _defilement, position] {
        defilement->verticalScrollBar()->setValue(position);
    });
    _pile->setCurrentIndex(1);
}

void FavorisBody::fermerMedicaments() {
    // The medicines page is the top page of the root navigator.
    Navigateur* racine = Navigateur::racine(this);
    // The page removed is the root navigator's page that contains this view, so whatever else that
    // page holds closes with it.
    if (racine != nullptr)
        racine->retirer(racine->pageContenant(this));
}

void FavorisBody::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void FavorisBody::retranslate() {
    const S& s = S::of(this);
    _titre->setText(s.choisir(u"Favoris", u"Favorites", u"Favoriten"));
    _vide->setText(s.choisir(u"Vous n'avez pas encore de favori", u"You don't have a favorite yet",
                             u"Sie haben noch keine Favoriten"));
    // The cards carry texts chosen when they were built, so they must be made again in the new
    // language; the open ones stay open through _ouvertes.
    if (!_cartes.isEmpty())
        construire();
}
