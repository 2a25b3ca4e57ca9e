/*
 * Turns a prescription's dispensing state into one card and rebuilds that card whole when the
 * language changes. The constructor keeps the prescription and an insertion layout, then calls
 * retranslate, which empties the layout and, if there is a dispensing state, wraps the result of
 * contenu in a new OrdCarte. contenu stacks the heading, the round, the refill date and the
 * history, calling evenement once per dispensing. No label is remembered between rebuilds, so each
 * text is made afresh in the language of the moment.
 */
#include "ecrans/ordonnances/commun/carte_delivrances.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_textes.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "ecrans/ordonnances/commun/ord_carte.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "socle_ui/icones.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel* texte(const QString& contenu, const QString& nom, qreal taille, QFont::Weight graisse,
              const QColor& couleur) {
    QLabel* etiquette = elements_bureau::etiquette(contenu, taille, graisse, couleur);
    etiquette->setObjectName(nom);
    return etiquette;
}

// One dispensing event: its date, pharmacy and town; its round and lines; its substitutes.
QWidget* evenement(const S& s, const Delivrance& delivrance, int renouvellements) {
    // Made without a parent: contenu adds the block to its column, and the layout then gives it to
    // the card's root widget.
    auto* bloc = new QWidget;
    bloc->setObjectName(QStringLiteral("evenement"));
    auto* colonne = new QVBoxLayout(bloc);
    colonne->setContentsMargins(0, 0, 0, 10);
    colonne->setSpacing(2);

    QString enTete =
        ord_textes::date(s, delivrance.quand(), true) + u" – "_s + delivrance.pharmacieNom();
    if (!delivrance.pharmacieVille().isEmpty())
        enTete += u" ("_s + delivrance.pharmacieVille() + u")"_s;
    colonne->addWidget(
        texte(enTete, QStringLiteral("enTeteEvenement"), 14, QFont::DemiBold, Qt::black));

    QStringList parties;
    // Without allowed refills there is no round to count, so the details then name the lines only.
    if (renouvellements > 0)
        parties.append(libelleTour(s, delivrance.tour(), renouvellements));
    QList<int> numeros;
    // ordre counts from 0 while the reader counts from 1: lines with ordre 0 and 2 are listed as 1
    // and 3.
    for (const LigneDelivree& ligne : delivrance.lignes())
        numeros.append(ligne.ordre() + 1);
    // An event without lines has no line part (never a bare "Ligne ").
    if (!numeros.isEmpty())
        parties.append(ord_textes::lignes(s, numeros));
    // With no refills and no lines both parts are missing; the label is then left out, so no blank
    // row stands under the heading.
    if (!parties.isEmpty())
        colonne->addWidget(texte(parties.join(QStringLiteral(" · ")),
                                 QStringLiteral("detailsEvenement"), 13, QFont::Normal,
                                 ord_ui::secondaire));

    for (const LigneDelivree& ligne : delivrance.lignes()) {
        // A line dispensed as prescribed has no substitute name and gets no row. A line with ordre
        // 1 replaced by X reads "2. replaced by X" in English.
        if (ligne.substituePar().isEmpty())
            continue;
        const QString remplacement =
            QString::number(ligne.ordre() + 1) + u". "_s +
            s.choisir(u"remplacé par ", u"replaced by ", u"ersetzt durch ") + ligne.substituePar();
        colonne->addWidget(texte(remplacement, QStringLiteral("substitution"), 13, QFont::Normal,
                                 ord_ui::secondaire));
    }
    return bloc;
}

// Takes the state apart from the prescription so that the test for a missing state stays in
// retranslate; here etat can be used without checking.
QWidget* contenu(const S& s, const Ordonnance& ordonnance, const EtatDelivrance& etat) {
    auto* racine = new QWidget;
    auto* colonne = new QVBoxLayout(racine);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    auto* tete = new QHBoxLayout;
    tete->setContentsMargins(0, 0, 0, 0);
    tete->setSpacing(10);
    auto* icone = new QLabel(racine);
    icone->setObjectName(QStringLiteral("icone"));
    Icones::montrer(icone, Icones::material(u"local_pharmacy_outlined"), 22, ord_ui::bleu);
    tete->addWidget(icone);
    tete->addWidget(texte(s.choisir(u"Délivrances", u"Dispensing", u"Abgaben"),
                          QStringLiteral("titre"), 16, QFont::Bold, Qt::black),
                    1);
    colonne->addLayout(tete);

    // Rounds are counted against the refills the prescription allows.
    const int renouvellements = ordonnance.renouvellements();
    const QString& statut = ordonnance.statut();
    const bool ouverte = statut == u"valide" || statut == u"partielle";
    // For an open prescription, either refills or a past dispensing is enough to show the round.
    // With 0 refills and an empty history the line is left out; with 0 refills and one event it
    // appears.
    if (ouverte && (renouvellements > 0 || !etat.historique().empty())) {
        colonne->addSpacing(6);
        colonne->addWidget(texte(libelleTour(s, etat.tourCourant(), renouvellements),
                                 QStringLiteral("tourCourant"), 14, QFont::DemiBold, Qt::black));
    }
    // Depends only on the state giving a date, not on the status tested above.
    if (etat.prochainePossible().has_value()) {
        colonne->addSpacing(4);
        const QString date = ord_textes::date(s, *etat.prochainePossible());
        // The sentences are built whole, not as a prefix plus the date, because German puts a word
        // after the date.
        colonne->addWidget(texte(
            s.choisir(QString(u"Prochain renouvellement possible à partir du "_s + date + u"."_s),
                      QString(u"Next refill possible from "_s + date + u"."_s),
                      QString(u"Nächste Wiederholung ab "_s + date + u" möglich."_s)),
            QStringLiteral("prochainRenouvellement"), 14, QFont::Normal, ord_ui::brun));
    }
    colonne->addSpacing(8);
    if (etat.historique().empty())
        colonne->addWidget(texte(
            s.choisir(u"Pas encore délivrée.", u"Not dispensed yet.", u"Noch nicht abgegeben."),
            QStringLiteral("pasEncoreDelivree"), 14, QFont::Normal, ord_ui::secondaire));
    const auto& historique = etat.historique();
    // Walked from the end, so the entry stored last comes first on the card. This relies on the
    // history being stored oldest first.
    for (auto it = historique.rbegin(); it != historique.rend(); ++it)
        colonne->addWidget(evenement(s, *it, renouvellements));
    return racine;
}

} // namespace

// Both members must be set before retranslate runs, since it reads the prescription and fills the
// layout.
CarteDelivrances::CarteDelivrances(Ordonnance ordonnance, QWidget* parent)
    : QWidget(parent), _ordonnance(std::move(ordonnance)),
      _disposition(elements_bureau::emplacement(this)) {
    setObjectName(QStringLiteral("CarteDelivrances"));
    retranslate();
}

void CarteDelivrances::retranslate() {
    // Emptied before anything else, so that a second call replaces the card and does not add
    // another one under it. Without a state the layout simply stays empty.
    elements_bureau::vider(_disposition);
    const std::optional<EtatDelivrance>& etat = _ordonnance.delivrance();
    if (!etat.has_value())
        return;
    _disposition->addWidget(new OrdCarte(contenu(S::of(this), _ordonnance, *etat)));
}

void CarteDelivrances::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}
