#pragma once

#include "donnees/infrastructures/infrastructure.h"
#include "donnees/pharmacies/pharmacie.h"
#include "socle_ui/icones.h"

#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <functional>

class EnTeteFiche;
class PanneauFiche;
class QVBoxLayout;
class TuileInfo;

// The cards of the wide place browsers' right pane: a head (icon, name, town and region,
// and for a pharmacy a badge while it is on duty today) above the information tiles, whose
// buttons call, write, open the website or the web map, or copy the coordinates.

// A button of a tile's action row: a small outlined button, an 18-pixel glyph before its
// label. Runs its action on every click.
class BoutonTuile final : public QPushButton {
    Q_OBJECT
public:
    BoutonTuile(const Icones::Glyphe& icone, const QString& libelle, std::function<void()> action,
                QWidget* parent = nullptr);
};

namespace fiches_lieux_bureau {

// The callable numbers of a contact text, in order, duplicates kept: none when the text
// means "no information" or holds "pas" in any case. The text is split at every ",", ";"
// and "/"; each part keeps only its digits and "+" and gives no number when nothing is
// left. A part starting with "+" stays as it is, one starting with "00" gets "+" in place
// of the two zeros, any other gets the country calling code in front.
QStringList numerosDeTelephone(const QString& texte);

// The subtitle of a card head: the trimmed town unless it means "no information", then
// the region as displayed when it is not blank, joined by " · ".
QString lieu(const QString& ville, const QString& region);

// The telephone tile of a contact text: the number as value when there is one, no value
// when there are several, and one call button per number ("Appeler" for a single one,
// else its own number). Null when the text has no callable number.
TuileInfo* tuileTelephone(const QWidget* contexte, const QString& texte);

// The coordinates tile: the trimmed text, a button that opens the web map there and one
// that copies the trimmed text to the clipboard and says so at the bottom of the window.
TuileInfo* tuileCoordonnees(const QWidget* contexte, const QString& coordonnees);

} // namespace fiches_lieux_bureau

// The card of a pharmacy. Its on-duty badge follows the directory and today's rota of the
// reference-data controller's stores for as long as the card lives (no badge while either
// has given nothing, or when no controller is registered).
class FichePharmacieBureau final : public QWidget {
    Q_OBJECT
public:
    explicit FichePharmacieBureau(Pharmacie pharmacie, QWidget* parent = nullptr);

    const Pharmacie& pharmacie() const { return _pharmacie; }
    PanneauFiche* panneau() const { return _panneau; }
    EnTeteFiche* enTete() const { return _enTete; }
    // The on-duty badge, shown only while the pharmacy is on duty today.
    QWidget* badge() const { return _badge; }

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void construire();
    void actualiserBadge();

    Pharmacie _pharmacie;
    PanneauFiche* _panneau;
    QVBoxLayout* _emplacement;
    EnTeteFiche* _enTete = nullptr;
    QWidget* _badge = nullptr;
};

// The card of a medical facility.
class FicheEtablissementBureau final : public QWidget {
    Q_OBJECT
public:
    explicit FicheEtablissementBureau(Infrastructure infrastructure, QWidget* parent = nullptr);

    const Infrastructure& infrastructure() const { return _infrastructure; }
    PanneauFiche* panneau() const { return _panneau; }
    EnTeteFiche* enTete() const { return _enTete; }

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void construire();

    Infrastructure _infrastructure;
    PanneauFiche* _panneau;
    QVBoxLayout* _emplacement;
    EnTeteFiche* _enTete = nullptr;
};
