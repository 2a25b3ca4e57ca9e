/*
 * Lists the templates and turns clicks into a choice or a deletion. Two members hold the state:
 * the last list received and the error of the last load, if it failed. The coroutines _charger()
 * and _supprimer() change them when the service answers, and afficher() then builds the whole
 * content anew from them instead of patching rows. Both coroutines can outlive the page, so after
 * a wait they check a guarded pointer before they touch a member.
 */
#include "ecrans/ordonnances/editeur/modeles_page.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_messages.h"
#include "donnees/ordonnances/ord_textes.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/ordonnances/commun/ord_cadre.h"
#include "ecrans/ordonnances/commun/ord_carte.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "ecrans/ordonnances/editeur/editeur_commun.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/indicateur_progression.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"
#include "socle_ui/tirer_pour_actualiser.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ModelesPage::ModelesPage(QWidget* parent) : QWidget(parent) {
    setObjectName(u"ModelesPage"_s);
    ordFond(this, ord_ui::fondGris);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    _barre =
        new BarreTitre([](const S& s) { return s.choisir(u"Modèles", u"Templates", u"Vorlagen"); },
                       BarreTitre::Tete::retour, this);
    disposition->addWidget(_barre);
    _defilement = new ListeDefilante(u"listeModeles"_s);
    _defilement->viewport()->setAutoFillBackground(false);
    _tirer = new TirerPourActualiser(
        _defilement, [this] { return _charger(); }, this);
    disposition->addWidget(_tirer, 1);
    // Nothing is loaded yet, so this first call shows the progress indicator. The scroll area has
    // to exist by now, because afficher() fills it, and _charger() ends in afficher() too.
    afficher();
    socle::sansAttendre(_charger(), "Chargement des modèles");
}

QCoro::Task<void> ModelesPage::_charger() {
    // The page may be closed while the request runs. The guarded pointer then reads null, and the
    // coroutine ends without touching the destroyed object.
    QPointer<ModelesPage> moi(this);
    std::optional<std::vector<ModeleOrdonnance>> reponse;
    std::exception_ptr erreur;
    try {
        auto chargement = OrdApi::modeles();
        reponse = co_await chargement;
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!moi)
        co_return;
    if (reponse.has_value()) {
        _modeles = std::move(reponse);
        _erreur = nullptr;
    } else {
        // The list of an earlier load is kept, so a failed refresh puts the error above the rows
        // already known instead of emptying the page.
        _erreur = erreur;
    }
    afficher();
}

// The template is taken by value: a reload during the question or the request replaces _modeles
// and the rows, and a reference into them would dangle.
QCoro::Task<void> ModelesPage::_supprimer(ModeleOrdonnance modele) {
    QPointer<ModelesPage> moi(this);
    const S& s = S::of(this);
    const QString question =
        s.choisir(u"Supprimer le modèle «\u00A0"_s + modele.nom() + u"\u00A0»\u00A0?"_s,
                  u"Delete the template “"_s + modele.nom() + u"”?"_s,
                  u"Vorlage „"_s + modele.nom() + u"“ löschen?"_s);
    auto dialogue = editeur_commun::confirmer(this, QString(), question,
                                              s.choisir(u"Supprimer", u"Delete", u"Löschen"));
    const std::optional<bool> reponse = co_await dialogue;
    // An empty optional also differs from true, so a dialog that ends without an answer counts as
    // a refusal, just like false.
    if (!moi || reponse != true)
        co_return;
    std::optional<std::vector<ModeleOrdonnance>> liste;
    std::exception_ptr erreur;
    try {
        auto suppression = OrdApi::supprimerModele(modele.id());
        liste = co_await suppression;
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!moi)
        co_return;
    if (liste.has_value()) {
        // The answer to a deletion is itself a list, taken as the new state, so no second load
        // follows. On failure the shown list stays and only a message appears.
        _modeles = std::move(liste);
        afficher();
    } else {
        afficherMessage(this, messageErreurOrd(this, erreur));
    }
}

// At most one card stands above the rows: the error first, else the wait while no list has ever
// arrived, else the hint for an empty list. An absent list and an empty one are therefore
// different states.
void ModelesPage::afficher() {
    const S& s = S::of(this);
    auto* liste = new QWidget;
    liste->setObjectName(u"contenuModeles"_s);
    liste->setAutoFillBackground(false);
    auto* colonne = new QVBoxLayout(liste);
    colonne->setSpacing(0);

    if (_erreur) {
        QLabel* texte = editeur_commun::etiquette(liste, u"erreur"_s, 15, Theme::texte);
        texte->setText(messageErreurOrd(s, _erreur));
        colonne->addWidget(new OrdCarte(texte));
    } else if (!_modeles.has_value()) {
        auto* attente = new IndicateurProgression(liste);
        attente->setObjectName(u"attente"_s);
        colonne->addWidget(attente, 0, Qt::AlignHCenter);
    } else if (_modeles->empty()) {
        QLabel* texte = editeur_commun::etiquette(liste, u"aucunModele"_s, 15, ord_ui::secondaire);
        texte->setTextFormat(Qt::RichText);
        texte->setText(
            u"<div style=\"line-height: 140%;\">"_s +
            s.choisir(u"Aucun modèle pour l’instant. Préparez une ordonnance, puis "
                      u"enregistrez-la comme modèle avec le bouton en haut de l’éditeur.",
                      u"No templates yet. Prepare a prescription, then save it as a template "
                      u"with the button at the top of the editor.",
                      u"Noch keine Vorlagen. Bereiten Sie ein Rezept vor und speichern Sie es "
                      u"dann mit dem Knopf oben im Editor als Vorlage.")
                .toHtmlEscaped() +
            u"</div>"_s);
        texte->setAccessibleName(texte->text());
        colonne->addWidget(new OrdCarte(texte));
    }

    // Without a list, value_or() gives an empty vector and the loop adds no row. The loop runs
    // over a copy that is gone afterwards, so nothing built here may keep a reference to an
    // element.
    for (const ModeleOrdonnance& modele : _modeles.value_or(std::vector<ModeleOrdonnance>())) {
        auto* ligne = new editeur_commun::LigneCliquable(u"modele"_s);
        auto* rangee = new QHBoxLayout(ligne);
        rangee->setContentsMargins(16, 10, 8, 10);
        rangee->setSpacing(16);
        auto* icone = new QLabel(ligne);
        Icones::montrer(icone, Icones::material(u"bookmark"), 24, ord_ui::bleu);
        rangee->addWidget(icone, 0, Qt::AlignVCenter);
        auto* textes = new QVBoxLayout;
        textes->setSpacing(2);
        QLabel* nom =
            editeur_commun::etiquette(ligne, u"nomModele"_s, 15, Theme::texte, QFont::DemiBold);
        nom->setText(modele.nom());
        textes->addWidget(nom);
        const qsizetype nombre = static_cast<qsizetype>(modele.lignes().size());
        QString resume =
            ord_textes::singulier(s, nombre)
                ? QString::number(nombre) + s.choisir(u" ligne", u" line", u" Zeile")
                : QString::number(nombre) + s.choisir(u" lignes", u" lines", u" Zeilen");
        // Calling front() on an empty vector is undefined, so a template without lines shows its
        // count alone. With three lines the text reads "3 lines · " followed by the first label.
        if (nombre > 0)
            resume += u" · "_s + modele.lignes().front().libelle();
        QLabel* details =
            editeur_commun::etiquette(ligne, u"resumeModele"_s, 13, ord_ui::secondaire);
        // The text is cut at 900 pixels whatever the row's width, and the height limit below
        // leaves room for two lines of this font.
        details->setText(details->fontMetrics().elidedText(resume, Qt::ElideRight, 900));
        details->setMaximumHeight(2 * details->fontMetrics().lineSpacing() + 2);
        textes->addWidget(details);
        rangee->addLayout(textes, 1);
        // A click on a label must reach the row beneath it. The delete button is created after
        // this loop and is no label, so it keeps its own clicks.
        for (QLabel* enfant : ligne->findChildren<QLabel*>())
            enfant->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* supprimer = new QToolButton(ligne);
        supprimer->setObjectName(u"supprimerModele"_s);
        supprimer->setAutoRaise(true);
        supprimer->setStyleSheet(styleBoutonBarreTitre());
        supprimer->setIcon(Icones::icone(Icones::material(u"delete_outline"), ord_ui::secondaire));
        supprimer->setIconSize(QSize(22, 22));
        supprimer->setFixedSize(40, 40);
        supprimer->setToolTip(s.choisir(u"Supprimer", u"Delete", u"Löschen"));
        rangee->addWidget(supprimer, 0, Qt::AlignVCenter);
        // The closure holds its own copy of the template, since the click comes long after the
        // loop.
        connect(supprimer, &QToolButton::clicked, this, [this, modele] {
            socle::sansAttendre(_supprimer(modele), "Suppression d'un modèle");
        });
        connect(ligne, &QAbstractButton::clicked, this, [this, modele] { choisir(modele); });
        colonne->addWidget(new OrdCarte(ligne, {0, 0, 0, 0}));
    }
    colonne->addStretch();
    _defilement->definirContenu(liste);
}

// The page is closed with a shared copy that no longer depends on _modeles. Outside a navigator
// the click does nothing. The variant must hold exactly the type Choix, because QVariant finds a
// value by its type.
void ModelesPage::choisir(const ModeleOrdonnance& modele) {
    if (Navigateur* navigateur = Navigateur::le(this))
        navigateur->retirer(navigateur->pageContenant(this),
                            QVariant::fromValue(std::make_shared<const ModeleOrdonnance>(modele)));
}

void ModelesPage::changeEvent(QEvent* evenement) {
    // The texts of the rows are picked once, when they are built, so a new language needs new
    // rows. The data is reused and no request is sent.
    if (evenement->type() == QEvent::LanguageChange && _defilement != nullptr)
        afficher();
    QWidget::changeEvent(evenement);
}
