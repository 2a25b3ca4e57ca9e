#include "donnees/medicaments/filtre_recherche.h"

#include "donnees/commun/normaliser.h"
#include "donnees/medicaments/index_medicaments.h"

#include <QStringView>
#include <algorithm>

namespace {

// Where the name ends in a search key: at the line break that follows it (the name may
// hold line breaks of its own, which folding keeps).
qsizetype finNom(const QString& cle, const Medicament& medicament) {
    qsizetype position = -1;
    for (qsizetype sauts = medicament.nom().count(u'\n'); sauts >= 0; --sauts) {
        position = cle.indexOf(u'\n', position + 1);
        if (position < 0)
            return cle.size();
    }
    return position;
}

} // namespace

void FiltreRecherche::preparer(const QList<Medicament>& source) {
    if (_liste && _liste->size() == source.size() &&
        (source.isEmpty() || _liste->constData() == source.constData()))
        return;
    _liste = source;
    _cles.clear();
    _finsNom.clear();
    _cles.reserve(source.size());
    _finsNom.reserve(source.size());
    for (const Medicament& medicament : source) {
        QString cle = IndexMedicaments::cle(medicament);
        _finsNom.append(finNom(cle, medicament));
        _cles.append(std::move(cle));
    }
    _requete.reset();
    ++_preparations;
}

ListeMedicaments FiltreRecherche::filtrer(const QList<Medicament>& source, const QString& requete) {
    preparer(source);
    const QString q = elements_bureau::normaliser(requete);
    if (_requete == q && _resultats)
        return _resultats;
    _requete = q;
    QList<Medicament> trouves;
    for (qsizetype i = 0; i < _cles.size(); ++i) {
        const QStringView cle(_cles[i]);
        const qsizetype fin = _finsNom[i];
        const QStringView texte =
            _champ == Champ::nom ? cle.first(fin) : cle.sliced(std::min(fin + 1, cle.size()));
        if (texte.contains(q))
            trouves.append(source[i]);
    }
    _resultats = std::make_shared<const QList<Medicament>>(std::move(trouves));
    return _resultats;
}

namespace medicament_search {

FiltreRecherche& filtreNom() {
    static FiltreRecherche filtre(FiltreRecherche::Champ::nom);
    return filtre;
}

FiltreRecherche& filtreDci() {
    static FiltreRecherche filtre(FiltreRecherche::Champ::dci);
    return filtre;
}

} // namespace medicament_search
