/*
 * Turns a number of items and an optional grouping function into the flat rows of a list.
 * definir() does all the work in one pass: it writes the rows and, beside them, tables that give
 * an item's row, pixel offset and visible order without a search. The other methods only read that
 * result, so the rows stay the same until definir() runs again.
 */
#include "ecrans/liste_fiche/modele_liste_bureau.h"

ModeleListeBureau::ModeleListeBureau(QObject* parent) : QAbstractListModel(parent) {}

// Take titles A, A, B, rows of 50 and B toggled while groups are open by default. The rows are
// header A, items 0 and 1, header B. Offsets are 34, 84 and -1, and the total height is 34 + 50 +
// 50 + 34 = 168.
void ModeleListeBureau::definir(int nombreElements, int hauteurLigne, Groupe groupe,
                                bool repliesParDefaut, QSet<QString> basculees, Texte texte) {
    beginResetModel();
    _lignes.clear();
    _visibles.clear();
    _positions.clear();
    _rangs.clear();
    _ordres.clear();
    // This function is kept and called later from data(), so whatever it captures must outlive its
    // use here; groupe is needed only during the rebuild.
    _texte = std::move(texte);
    _nombreElements = std::max(0, nombreElements);
    _hauteurLigne = hauteurLigne;
    _lignes.reserve(_nombreElements);
    _visibles.reserve(_nombreElements);
    _positions.fill(-1, _nombreElements);
    _rangs.fill(-1, _nombreElements);
    _ordres.fill(-1, _nombreElements);
    int y = 0;
    int i = 0;
    while (i < _nombreElements) {
        int fin = _nombreElements;
        if (groupe) {
            const QString titre = groupe(i);
            // Only neighbours are joined: titles A, B, A give two headers A, which collapse
            // together because the toggled set knows titles alone.
            fin = i + 1;
            while (fin < _nombreElements && groupe(fin) == titre)
                ++fin;
            const bool replie = repliesParDefaut != basculees.contains(titre);
            _lignes.append({-1, titre, fin - i, replie});
            y += hauteurEnTeteGroupe;
            // Items of a collapsed group are skipped and keep the -1 set above.
            if (replie) {
                i = fin;
                continue;
            }
        }
        for (int k = i; k < fin; ++k) {
            _rangs[k] = static_cast<int>(_lignes.size());
            _ordres[k] = static_cast<int>(_visibles.size());
            _lignes.append({k, {}, 0, false});
            _visibles.append(k);
            _positions[k] = y;
            y += _hauteurLigne;
        }
        i = fin;
    }
    _hauteurTotale = y;
    endResetModel();
}

int ModeleListeBureau::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_lignes.size());
}

// The pointer leads into the row list and is valid only until the next definir(); a row out of
// range gives null.
const LigneListeBureau* ModeleListeBureau::ligne(int rang) const {
    return rang >= 0 && rang < _lignes.size() ? &_lignes[rang] : nullptr;
}

int ModeleListeBureau::hauteurRang(int rang) const {
    const LigneListeBureau* l = ligne(rang);
    if (l == nullptr)
        return 0;
    return l->element < 0 ? hauteurEnTeteGroupe : _hauteurLigne;
}

QVariant ModeleListeBureau::data(const QModelIndex& index, int role) const {
    const LigneListeBureau* l = index.isValid() ? ligne(index.row()) : nullptr;
    if (l == nullptr)
        return {};
    const bool enTete = l->element < 0;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (enTete)
            return l->nom;
        return _texte ? _texte(l->element) : QVariant();
    case Qt::SizeHintRole:
        return QSize(0, hauteurRang(index.row()));
    case RoleEnTete:
        return enTete;
    case RoleElement:
        return l->element;
    case RoleReplie:
        return enTete ? QVariant(l->replie) : QVariant();
    case RoleNombre:
        return enTete ? QVariant(l->nombre) : QVariant();
    default:
        return {};
    }
}
