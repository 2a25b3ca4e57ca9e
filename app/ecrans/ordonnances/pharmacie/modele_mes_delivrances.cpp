/*
 * Presents the dispensing history to a view as a flat list whose rows are computed, not stored.
 * The error text, the empty flag and the deque of dispensings decide how many rows precede the
 * footer, and genre() turns a row number back into its kind. Each setter therefore changes its
 * field between the begin and end calls of the insertion or removal, so that rowCount() and the
 * announced rows agree. The footer row is always present and stays last.
 */
#include "ecrans/ordonnances/pharmacie/modele_mes_delivrances.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_textes.h"

using namespace Qt::StringLiterals;

ModeleMesDelivrances::ModeleMesDelivrances(QObject* parent) : QAbstractListModel(parent) {}

// With an error card and three dispensings the footer is row 4 and the count is 5. A valid parent
// has no children, as the list is flat.
int ModeleMesDelivrances::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return lignePied() + 1;
}

// The tests follow the order of the rows. A row past the dispensings is taken for the footer, so
// the caller must pass one within range.
ModeleMesDelivrances::Genre ModeleMesDelivrances::genre(int ligne) const {
    if (_erreur && ligne == 0)
        return Genre::erreur;
    if (_vide && ligne == (_erreur ? 1 : 0))
        return Genre::vide;
    if (ligne < lignePied())
        return Genre::delivrance;
    return Genre::pied;
}

Qt::ItemFlags ModeleMesDelivrances::flags(const QModelIndex& index) const {
    if (!index.isValid() ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    // Rows are enabled but not selectable.
    return Qt::ItemIsEnabled;
}

// Invalid indexes, and those that fail checkIndex(), give an empty value before any row is read.
QVariant ModeleMesDelivrances::data(const QModelIndex& index, int role) const {
    if (!index.isValid() ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Genre g = genre(index.row());
    if (role == RoleGenre)
        return static_cast<int>(g);
    const S& s = S::courant();
    switch (g) {
    case Genre::erreur:
        return role == Qt::DisplayRole ? QVariant(*_erreur) : QVariant();
    case Genre::vide:
        return role == Qt::DisplayRole
                   ? QVariant(s.choisir(u"Aucune délivrance pour l’instant.",
                                        u"Nothing dispensed yet.", u"Noch keine Abgaben."))
                   : QVariant();
    case Genre::pied:
        return role == RolePied ? QVariant(static_cast<int>(_pied)) : QVariant();
    case Genre::delivrance:
        break;
    }
    // The cards above shift the dispensings: with the error card shown, row 3 is element 2.
    const DelivranceResume& resume =
        _delivrances[static_cast<std::size_t>(index.row() - premiereDelivrance())];
    switch (role) {
    case Qt::DisplayRole:
    case RoleQuand:
        return ord_textes::date(s, resume.quand(), true);
    case RoleStatut:
        return resume.statut();
    case RoleMedecin:
        return QString(u"Dr "_s + resume.medecin());
    case RoleDetail:
        return detail(s, resume);
    case RoleOrdonnance:
        return resume.ordonnance();
    default:
        return {};
    }
}

// Goes from the old state to the new one with the smallest signal: a text change, an insertion, a
// removal, or nothing when the text is the same or there is none on either side.
void ModeleMesDelivrances::definirErreur(std::optional<QString> message) {
    if (message && _erreur) {
        if (*message != *_erreur) {
            _erreur = std::move(message);
            Q_EMIT dataChanged(index(0), index(0));
        }
    } else if (message) {
        beginInsertRows({}, 0, 0);
        _erreur = std::move(message);
        endInsertRows();
    } else if (_erreur) {
        beginRemoveRows({}, 0, 0);
        _erreur.reset();
        endRemoveRows();
    }
}

void ModeleMesDelivrances::definirVide(bool vide) {
    if (vide == _vide)
        return;
    // The empty card sits under the error card when there is one, as genre() expects.
    const int ligne = _erreur ? 1 : 0;
    if (vide) {
        beginInsertRows({}, ligne, ligne);
        _vide = true;
        endInsertRows();
    } else {
        beginRemoveRows({}, ligne, ligne);
        _vide = false;
        endRemoveRows();
    }
}

void ModeleMesDelivrances::ajouter(std::vector<DelivranceResume> lignes) {
    // An empty batch would announce a last row before the first, which Qt does not accept.
    if (lignes.empty())
        return;
    // New rows take the footer's place and push it down: with 20 dispensings and no card, 10 more
    // become rows 20 to 29 and the footer moves to row 30.
    const int premiere = lignePied();
    beginInsertRows({}, premiere, premiere + static_cast<int>(lignes.size()) - 1);
    _delivrances.insert(_delivrances.end(), std::make_move_iterator(lignes.begin()),
                        std::make_move_iterator(lignes.end()));
    endInsertRows();
}

void ModeleMesDelivrances::vider() {
    if (_delivrances.empty())
        return;
    // The range must be computed before clear(), since lignePied() depends on the number of
    // dispensings.
    beginRemoveRows({}, premiereDelivrance(), lignePied() - 1);
    _delivrances.clear();
    endRemoveRows();
}

void ModeleMesDelivrances::definirPied(Pied pied) {
    if (pied == _pied)
        return;
    // Stored before the signal, because views read the value back when they receive it.
    _pied = pied;
    const QModelIndex ligne = index(lignePied());
    Q_EMIT dataChanged(ligne, ligne);
}

void ModeleMesDelivrances::retraduire() {
    // The footer row makes the range valid even without any dispensing. No role is named, which
    // tells views that all of them may have changed.
    Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

QString ModeleMesDelivrances::nombreLignes(const S& s, int nombre) {
    if (ord_textes::singulier(s, nombre))
        return QString::number(nombre) + u' ' + s.choisir(u"ligne", u"line", u"Zeile");
    return QString::number(nombre) + u' ' + s.choisir(u"lignes", u"lines", u"Zeilen");
}

// A prescription with no refills and three lines gives "3 lignes" alone, without a separator.
QString ModeleMesDelivrances::detail(const S& s, const DelivranceResume& resume) {
    const QString lignes = nombreLignes(s, resume.nbLignes());
    if (resume.renouvellements() > 0)
        return libelleTour(s, resume.tour(), resume.renouvellements()) + u" · " + lignes;
    return lignes;
}
