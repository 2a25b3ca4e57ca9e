/*
 * Serves a shared medicine list to Qt views, with a favourite flag and an authorisation status per
 * row. definir swaps the list under a model reset, while definirFavoris replaces the favourites
 * set and signals that role alone. _liste is never null: the constructor and definir put an empty
 * list in place of none, and the other methods dereference it unchecked. data works out the status
 * at each read, whereas premierAvecAmm keeps its answer until the list object changes.
 */
#include "donnees/medicaments/modele_medicaments.h"

#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/statut_amm.h"

#include <algorithm>

ModeleMedicaments::ModeleMedicaments(QObject* parent)
    : QAbstractListModel(parent), _liste(std::make_shared<const QList<Medicament>>()) {}

QString ModeleMedicaments::nomAffiche(const Medicament& medicament) {
    // Trimming serves the test only: a name with spaces around it is returned as stored.
    return medicament.nom().trimmed().isEmpty() ? traduction::valeurAffichee(medicament.nom())
                                                : medicament.nom();
}

QString ModeleMedicaments::libelleStatut(StatutAmm statut, const S& s) {
    switch (statut) {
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
    return {};
}

void ModeleMedicaments::definir(ListeMedicaments medicaments) {
    if (!medicaments)
        medicaments = std::make_shared<const QList<Medicament>>();
    // Compares addresses, not contents: an equal list in a new object still resets the views.
    if (medicaments == _liste)
        return;
    beginResetModel();
    _liste = std::move(medicaments);
    // Held no longer, the old list's address may come back with another list.
    _listePremier = nullptr;
    endResetModel();
}

void ModeleMedicaments::definirFavoris(const std::shared_ptr<const QList<Medicament>>& favoris) {
    QSet<Medicament> nouveaux;
    if (favoris)
        nouveaux = QSet<Medicament>(favoris->cbegin(), favoris->cend());
    // Set before the signal, because views call data, and so estFavori, while handling
    // dataChanged.
    _favoris = std::move(nouveaux);
    // An empty list has no last row to name (its rank would be -1). Otherwise the whole range is
    // signalled, since old and new favourites are not compared.
    if (!_liste->isEmpty())
        Q_EMIT dataChanged(index(0), index(int(_liste->size()) - 1), {RoleFavori});
}

int ModeleMedicaments::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(_liste->size());
}

const Medicament* ModeleMedicaments::medicament(int rang) const {
    return rang >= 0 && rang < _liste->size() ? &_liste->at(rang) : nullptr;
}

QVariant ModeleMedicaments::data(const QModelIndex& index, int role) const {
    const Medicament* ligne = index.isValid() ? medicament(index.row()) : nullptr;
    if (ligne == nullptr)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return nomAffiche(*ligne);
    case Qt::AccessibleDescriptionRole:
        return libelleStatut(statut_amm::infoAmm(*ligne).statut(), S::courant());
    case RoleStatut:
        return int(statut_amm::infoAmm(*ligne).statut());
    case RoleFavori:
        return estFavori(*ligne);
    default:
        return {};
    }
}

int ModeleMedicaments::premierAvecAmm() {
    // A cached -1 counts as an answer too, so a list without a known status is not scanned again.
    // The initial null never equals _liste.get(), which forces the first scan.
    if (_listePremier == _liste.get())
        return _premierAvecAmm;
    _listePremier = _liste.get();
    _premierAvecAmm = -1;
    // A list of 12 rows is scanned to its end, one of 500 only up to rank 29.
    const int fin = std::min<int>(int(_liste->size()), rangsPremierAvecAmm);
    for (int rang = 0; rang < fin; ++rang) {
        if (statut_amm::infoAmm(_liste->at(rang)).statut() != StatutAmm::inconnue) {
            _premierAvecAmm = rang;
            break;
        }
    }
    return _premierAvecAmm;
}
