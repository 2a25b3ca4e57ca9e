/*
 * Feeds a list view from two containers and a footer state without storing row numbers: positions
 * are worked out from the current container sizes. A read goes from data() through genre() to the
 * formatter for that kind of row. Texts are built at each read, so a language change needs nothing
 * but a signal. The methods that add or remove rows take their range from the old sizes, then
 * change the container between the begin and end calls. The footer is changed in place and never
 * affects the row count.
 */
#include "ecrans/ordonnances/medecin/modele_mes_ordonnances.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_textes.h"

#include <QStringList>

using namespace Qt::StringLiterals;

ModeleMesOrdonnances::ModeleMesOrdonnances(QObject* parent) : QAbstractListModel(parent) {}

int ModeleMesOrdonnances::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row of this flat list, and rows have no children. At the top level the
    // footer counts too, so the result is at least 1.
    if (parent.isValid())
        return 0;
    return nombreLocales() + nombreServeur() + 1;
}

ModeleMesOrdonnances::Genre ModeleMesOrdonnances::genre(int ligne) const {
    // The tests follow row order, so each needs only an upper bound. With 2 local and 3 server
    // rows, 0 and 1 are local, 2 to 4 are server and 5 is the footer.
    if (ligne < nombreLocales())
        return Genre::locale;
    if (ligne < lignePied())
        return Genre::serveur;
    return Genre::pied;
}

Qt::ItemFlags ModeleMesOrdonnances::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    // The footer stays enabled but is not selectable, so selecting rows picks prescriptions only.
    if (genre(index.row()) == Genre::pied)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant ModeleMesOrdonnances::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int ligne = index.row();
    const Genre g = genre(ligne);
    // Answered before the switch because it applies to all three kinds of row; the two formatters
    // do not handle this role.
    if (role == RoleGenre)
        return static_cast<int>(g);
    switch (g) {
    case Genre::locale:
        return donneesLocale(_locales[static_cast<std::size_t>(ligne)], role);
    case Genre::serveur:
        // Server rows start after the local ones: with 2 local rows, row 4 reads _serveur[2].
        return donneesServeur(_serveur[static_cast<std::size_t>(ligne - nombreLocales())], role);
    case Genre::pied:
        if (role == RolePied)
            return static_cast<int>(_pied);
        if (role == RoleMessagePied || role == Qt::DisplayRole)
            return _messagePied;
        return {};
    }
    return {};
}

QVariant ModeleMesOrdonnances::donneesLocale(const Ordonnance& ordonnance, int role) const {
    const S& s = S::courant();
    switch (role) {
    case RoleId:
        return ordonnance.id();
    case Qt::DisplayRole:
    case RoleTitre: {
        if (!ordonnance.patient())
            return QString();
        const PatientOrdonnance& patient = *ordonnance.patient();
        return lignePatient(s, patient.nom(), patient.age(), patient.ageUnite());
    }
    case RoleSousTitre: {
        // front() needs at least one element, so a prescription without lines gets an empty first
        // text.
        const QString premiere =
            ordonnance.lignes().empty() ? QString() : ordonnance.lignes().front().libelle();
        return QString(ord_textes::date(s, ordonnance.dateEmission(), true) + u'\n' +
                       premiereEtAutres(s, premiere, static_cast<int>(ordonnance.lignes().size())));
    }
    case RoleErreurEnvoi:
        return ordonnance.erreurEnvoi();
    default:
        return {};
    }
}

QVariant ModeleMesOrdonnances::donneesServeur(const OrdonnanceResume& resume, int role) const {
    const S& s = S::courant();
    switch (role) {
    case RoleId:
        return resume.id();
    case Qt::DisplayRole:
    case RoleTitre:
        return lignePatient(s, resume.patientNom(), resume.patientAge(), resume.patientAgeUnite());
    case RoleSousTitre: {
        QString texte = ord_textes::date(s, resume.dateEmission(), true) + u'\n' +
                        premiereEtAutres(s, resume.premiereLigne(), resume.nbLignes());
        // A prescription never dispensed keeps a two-line subtitle; a dispensing date adds a third
        // line.
        if (const std::optional<QDateTime>& derniere = resume.derniereDelivrance()) {
            texte += u'\n' +
                     s.choisir(u"Dernière délivrance\u00A0: ", u"Last dispensed: ",
                               u"Zuletzt abgegeben: ") +
                     ord_textes::date(s, *derniere, true);
            // The round follows the date only while the status is exactly "valide" and both counts
            // are above zero.
            if (resume.renouvellements() > 0 && resume.tourCourant() > 0 &&
                resume.statut() == u"valide")
                texte += u" · " + libelleTour(s, resume.tourCourant(), resume.renouvellements());
        }
        return texte;
    }
    case RoleStatut:
        return resume.statut();
    default:
        return {};
    }
}

void ModeleMesOrdonnances::definirLocales(std::vector<Ordonnance> locales) {
    const int avant = nombreLocales();
    const int apres = static_cast<int>(locales.size());
    // The rows both lists have change in place; only the difference is removed or
    // inserted.
    if (apres < avant) {
        // Going from 5 rows to 3 removes rows 3 and 4. Local rows come first, so vector positions
        // are also model rows.
        beginRemoveRows({}, apres, avant - 1);
        _locales.erase(_locales.begin() + apres, _locales.end());
        endRemoveRows();
    } else if (apres > avant) {
        // Going from 2 rows to 5 inserts rows 2 to 4, moved from the tail of the new list. Its
        // first 2 elements are left for the loop below, so none is moved twice.
        beginInsertRows({}, avant, apres - 1);
        _locales.insert(_locales.end(), std::make_move_iterator(locales.begin() + avant),
                        std::make_move_iterator(locales.end()));
        endInsertRows();
    }
    const int communes = std::min(avant, apres);
    for (int i = 0; i < communes; ++i)
        _locales[static_cast<std::size_t>(i)] = std::move(locales[static_cast<std::size_t>(i)]);
    if (communes > 0)
        Q_EMIT dataChanged(index(0), index(communes - 1));
}

void ModeleMesOrdonnances::ajouterServeur(std::vector<OrdonnanceResume> lignes) {
    // An empty page must stop here: the range below would end before it starts, which
    // beginInsertRows() does not accept.
    if (lignes.empty())
        return;
    // New rows take the footer's place and push it down: with 2 local and 20 server rows, a page
    // of 20 fills rows 22 to 41 and the footer moves to 42.
    const int premiere = lignePied();
    beginInsertRows({}, premiere, premiere + static_cast<int>(lignes.size()) - 1);
    _serveur.insert(_serveur.end(), std::make_move_iterator(lignes.begin()),
                    std::make_move_iterator(lignes.end()));
    endInsertRows();
}

void ModeleMesOrdonnances::viderServeur() {
    if (_serveur.empty())
        return;
    // The range depends on the size of _serveur, so it is computed before clear().
    beginRemoveRows({}, nombreLocales(), lignePied() - 1);
    _serveur.clear();
    endRemoveRows();
}

void ModeleMesOrdonnances::definirPied(Pied pied, QString message) {
    // Setting the same state and message again emits nothing, so repeated calls cost the views no
    // repaint.
    if (pied == _pied && message == _messagePied)
        return;
    _pied = pied;
    _messagePied = std::move(message);
    const QModelIndex ligne = index(lignePied());
    Q_EMIT dataChanged(ligne, ligne);
}

void ModeleMesOrdonnances::retraduire() {
    // The footer row always exists, so both ends of this range are valid even with no
    // prescription.
    Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

QString ModeleMesOrdonnances::lignePatient(const S& s, const QString& nom,
                                           const std::optional<int>& age, const QString& unite) {
    QString texteAge;
    if (age) {
        const int n = *age;
        const QString nombre = QString::number(n);
        const bool un = ord_textes::singulier(s, n);
        const auto mot = [&](QStringView fr, QStringView en, QStringView de) -> QString {
            return nombre + u' ' + s.choisir(fr, en, de);
        };
        // Any unit other than "mois", an empty one included, is shown as years.
        if (unite == u"mois")
            texteAge = un ? mot(u"mois", u"month", u"Monat") : mot(u"mois", u"months", u"Monate");
        else
            texteAge = un ? mot(u"an", u"year", u"Jahr") : mot(u"ans", u"years", u"Jahre");
    }
    QStringList parties;
    if (!nom.isEmpty())
        parties.append(nom);
    if (!texteAge.isEmpty())
        parties.append(texteAge);
    return parties.join(u", ");
}

QString ModeleMesOrdonnances::premiereEtAutres(const S& s, const QString& premiere, int nombre) {
    // Counts of 0 and 1 leave no other line to announce. From 2 up, the suffix counts the rest: 3
    // lines give " + 2 autres" in French.
    if (nombre < 2)
        return premiere;
    const int autres = nombre - 1;
    const QString k = QString::number(autres);
    const bool un = ord_textes::singulier(s, autres);
    const QString mot =
        un ? s.choisir(u"autre", u"more", u"weiteres") : s.choisir(u"autres", u"more", u"weitere");
    return premiere + u" + " + k + u' ' + mot;
}
