#pragma once

#include "donnees/ordonnances/ordonnance.h"

#include <QAbstractListModel>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

class S;

// The rows of the pharmacy's dispensing history, top to bottom: the error card of the
// last load (when it failed), the empty-history card (when nothing is shown, loaded or
// loading), the dispensings in the order received, then one footer row (a progress
// indicator, "Afficher plus" or nothing). Rows are inserted and removed, never reset, so a
// view keeps its place.
//
// Texts come in the language of the current S; after a language change, retraduire()
// tells the views.
class ModeleMesDelivrances final : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Genre { erreur, vide, delivrance, pied };
    enum class Pied { rien, chargement, plus };

    enum Role {
        RoleGenre = Qt::UserRole + 1,
        // The dispensing time: numeric date, hours and minutes, in local time.
        RoleQuand,
        RoleStatut,
        // "Dr " and the doctor's name.
        RoleMedecin,
        // The round (with refills only) and the line count, joined by " · ".
        RoleDetail,
        // The prescription's identifier.
        RoleOrdonnance,
        RolePied
    };

    explicit ModeleMesDelivrances(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The error card's text; none removes the card.
    void definirErreur(std::optional<QString> message);
    void definirVide(bool vide);
    void ajouter(std::vector<DelivranceResume> lignes);
    void vider();
    void definirPied(Pied pied);

    const std::optional<QString>& erreur() const { return _erreur; }
    bool vide() const { return _vide; }
    const std::deque<DelivranceResume>& delivrances() const { return _delivrances; }
    Pied pied() const { return _pied; }

    Genre genre(int ligne) const;
    int premiereDelivrance() const { return (_erreur ? 1 : 0) + (_vide ? 1 : 0); }
    int lignePied() const { return premiereDelivrance() + nombreDelivrances(); }

    // Every text is to be read again.
    void retraduire();

    // "1 ligne", "3 lignes" (English "line", German "Zeile"), by the language's plural.
    static QString nombreLignes(const S& s, int nombre);
    // The round label when the prescription has refills, then the line count, joined by
    // " · ".
    static QString detail(const S& s, const DelivranceResume& resume);

private:
    int nombreDelivrances() const { return static_cast<int>(_delivrances.size()); }

    std::optional<QString> _erreur;
    bool _vide = false;
    // A deque: a new page never moves the rows already there.
    std::deque<DelivranceResume> _delivrances;
    Pied _pied = Pied::rien;
};
