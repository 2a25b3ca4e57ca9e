/*
 * Runs a search page: a text field over a body that is replaced as a whole. The places come from a
 * task started elsewhere and awaited here, so typing can begin before they arrive. Their arrival,
 * each change of the text and a language change all lead to actualiserCorps, which chooses between
 * a loading text, a message for no result and the list. Leaving the page goes through the
 * navigator, with the chosen place as the result or with none.
 */
#include "ecrans/lieux/recherche_lieux.h"

#include "donnees/generated/l10n.h"
#include "ecrans/commun/barre_titre.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/navigateur.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

RechercheLieux::RechercheLieux(IconeLieu icone, OuvrirLieu ouvrir, QCoro::Task<Lieux> lieux,
                               GroupeLieu groupe, QWidget* parent)
    : QWidget(parent), _icone(std::move(icone)), _ouvrir(std::move(ouvrir)),
      _groupe(std::move(groupe)) {
    setObjectName(QStringLiteral("RechercheLieux"));
    setAutoFillBackground(true);
    _disposition = new QVBoxLayout(this);
    _disposition->setContentsMargins(0, 0, 0, 0);
    _disposition->setSpacing(0);

    auto* tete = new QWidget(this);
    tete->setObjectName(QStringLiteral("teteRecherche"));
    auto* ligneTete = new QHBoxLayout(tete);
    ligneTete->setContentsMargins(4, 4, 4, 4);
    // Created first: the field is first in the focus chain, so it has the focus at once.
    _champ = new QLineEdit(tete);
    _champ->setObjectName(QStringLiteral("champRecherche"));
    _champ->setFrame(false);
    _effacer = boutonBarreTitre(tete, u"close", QStringLiteral("effacer"));
    _retour = boutonBarreTitre(tete, u"arrow_back", QStringLiteral("retour"));
    ligneTete->addWidget(_retour);
    ligneTete->addWidget(_champ, 1);
    ligneTete->addWidget(_effacer);
    _disposition->addWidget(tete);
    // Giving the focus to the page gives it to the field.
    setFocusProxy(_champ);

    connect(_retour, &QToolButton::clicked, this, &RechercheLieux::fermer);
    // Clearing emits textChanged if there was text, so the body follows without a connection of
    // its own.
    connect(_effacer, &QToolButton::clicked, _champ, &QLineEdit::clear);
    connect(_champ, &QLineEdit::textChanged, this, &RechercheLieux::actualiserCorps);

    // Builds the first body, the loading text, before the places are awaited.
    retranslate();
    socle::sansAttendre(attendreLieux(this, std::move(lieux)), "Recherche de lieux");
}

// The wait can outlast the page, so the coroutine holds a QPointer, which becomes null when the
// page is deleted, and tests it after resuming. Both parameters are taken by value to live as long
// as the coroutine does.
QCoro::Task<void> RechercheLieux::attendreLieux(QPointer<RechercheLieux> moi,
                                                QCoro::Task<Lieux> lieux) {
    Lieux recus = co_await lieux;
    if (moi)
        moi->recevoirLieux(std::move(recus));
}

void RechercheLieux::recevoirLieux(Lieux lieux) {
    _lieux = std::move(lieux);
    actualiserCorps();
}

Lieux RechercheLieux::filtrer(const QString& requete) {
    if (!_lieux)
        return {};
    return _filtre.filtrer(*_lieux, requete);
}

// Closes the page that contains contexte and hands the place over as its result. Does nothing when
// no navigator or no containing page is found.
void RechercheLieux::choisir(QWidget* contexte, const LieuPartage& lieu) {
    Navigateur* navigateur = Navigateur::le(contexte);
    if (navigateur == nullptr)
        return;
    QWidget* page = navigateur->pageContenant(contexte);
    if (page != nullptr)
        navigateur->retirer(page, QVariant::fromValue(lieu));
}

// Closes the page as choisir does, but passes no place.
void RechercheLieux::fermer() {
    if (Navigateur* navigateur = Navigateur::le(this))
        navigateur->retirer(navigateur->pageContenant(this));
}

void RechercheLieux::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void RechercheLieux::retranslate() {
    const S& s = S::of(this);
    _champ->setPlaceholderText(s.choisir(u"Nom, ville ou quartier", u"Name, city or district",
                                         u"Name, Ort oder Stadtteil"));
    // The texts of the body are written when it is built, so a language change has to build it
    // again.
    actualiserCorps();
}

void RechercheLieux::actualiserCorps() {
    const QString requete = _champ->text();
    const QString nettoyee = requete.trimmed();
    const S& s = S::of(this);
    QWidget* nouveau = nullptr;
    // It may point to the label of the old body, which is about to be deleted.
    _texteCorps = nullptr;
    if (!_lieux) {
        _texteCorps =
            new QLabel(s.choisir(u"Chargement en cours…", u"Loading…", u"Wird geladen …"));
        _texteCorps->setObjectName(QStringLiteral("chargement"));
    } else if (Lieux trouves = filtrer(requete); trouves.isEmpty() && !nettoyee.isEmpty()) {
        _texteCorps = new QLabel(
            s.choisir(QStringLiteral("Aucun résultat pour «\u00A0%1\u00A0»").arg(nettoyee),
                      QStringLiteral("No results for \"%1\"").arg(nettoyee),
                      QStringLiteral("Keine Ergebnisse für „%1“").arg(nettoyee)));
        _texteCorps->setObjectName(QStringLiteral("sansResultat"));
        _texteCorps->setContentsMargins(24, 24, 24, 24);
        _texteCorps->setWordWrap(true);
    } else {
        // trouves was declared in the condition above and is still in scope in this branch.
        nouveau = new ListeLieux(std::move(trouves), _icone, _ouvrir, requete, _groupe);
    }
    if (_texteCorps != nullptr) {
        // The message repeats what the user typed; as plain text, typed tags such as <b> are shown
        // literally.
        _texteCorps->setTextFormat(Qt::PlainText);
        _texteCorps->setAlignment(Qt::AlignCenter);
        nouveau = _texteCorps;
    }
    if (_corps != nullptr) {
        _disposition->removeWidget(_corps);
        // deleteLater acts only once control is back in the event loop, so the old body is hidden
        // at once to keep it from showing beside the new one.
        _corps->hide();
        _corps->deleteLater();
    }
    _corps = nouveau;
    _disposition->addWidget(_corps, 1);
    _corps->show();
}
