#include "donnees/medicaments/index_medicaments.h"

#include "donnees/commun/normaliser.h"
#include "donnees/medicaments/statut_amm.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// An INN that stands for "no INN".
bool sansDci(const QString& dci) {
    const QString nettoye = dci.trimmed();
    if (nettoye.isEmpty())
        return true;
    const QString minuscules = nettoye.toLower();
    return minuscules == u"pas d'information disponible" || minuscules == u"pas d'information" ||
           minuscules == u"#";
}

// Sorts by a key per record, keeping the keys of the records' own search.
MedicamentsCles trierPar(const MedicamentsCles& entree, const QStringList& clesTri) {
    std::vector<int> ordre(entree.medicaments.size());
    std::iota(ordre.begin(), ordre.end(), 0);
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&clesTri](int a, int b) { return clesTri[a] < clesTri[b]; });
    MedicamentsCles resultat;
    resultat.medicaments.reserve(entree.medicaments.size());
    resultat.cles.reserve(entree.cles.size());
    for (int i : ordre) {
        resultat.medicaments.append(entree.medicaments[i]);
        resultat.cles.append(entree.cles[i]);
    }
    return resultat;
}

} // namespace

QString IndexMedicaments::cle(const Medicament& medicament) {
    const QString texte = medicament.nom() + u'\n' + medicament.dci();
    return elements_bureau::normaliser(texte);
}

MedicamentsCles IndexMedicaments::avecCles(QList<Medicament> medicaments) {
    MedicamentsCles resultat{std::move(medicaments), {}};
    resultat.cles.reserve(resultat.medicaments.size());
    for (const Medicament& medicament : std::as_const(resultat.medicaments))
        resultat.cles.append(cle(medicament));
    return resultat;
}

std::optional<QList<int>> IndexMedicaments::filtrer(const QStringList& cles,
                                                    const QString& requete) {
    const QString q = elements_bureau::normaliser(requete.trimmed());
    if (q.isEmpty())
        return std::nullopt;
    QList<int> trouves;
    for (qsizetype i = 0; i < cles.size(); ++i)
        if (cles[i].contains(q))
            trouves.append(static_cast<int>(i));
    return trouves;
}

void IndexMedicaments::preparer(const QList<Medicament>& liste) {
    if (_prepare && _source.medicaments.size() == liste.size() &&
        (liste.isEmpty() || _source.medicaments.constData() == liste.constData()))
        return;
    _prepare = true;
    _source = avecCles(liste);
    QStringList clesDci;
    clesDci.reserve(liste.size());
    for (const Medicament& m : liste) {
        QString texte;
        if (sansDci(m.dci()))
            texte = QChar(0xFFFF) + m.nom();
        else
            texte = m.dci() + u' ' + m.nom();
        clesDci.append(elements_bureau::normaliser(texte));
    }
    _parDci = trierPar(_source, clesDci);
    _parCategorie.clear();
    _repereAmm.reset();
    for (int i = 0; i < std::min<qsizetype>(15, liste.size()); ++i) {
        if (statut_amm::infoAmm(liste[i]).statut() != StatutAmm::inconnue) {
            _repereAmm = i;
            break;
        }
    }
}

const MedicamentsCles& IndexMedicaments::deLaCategorie(const categories::ResumeCategories& resume,
                                                       const QString& categorie) {
    auto cache = _parCategorie.constFind(categorie);
    if (cache != _parCategorie.constEnd())
        return *cache;
    QList<Medicament> tous;
    const auto trouvee = resume.constFind(categorie);
    if (trouvee != resume.constEnd())
        for (const QList<Medicament>& sousClasse : trouvee->sousClasses())
            tous.append(sousClasse);
    MedicamentsCles avec = avecCles(std::move(tous));
    QStringList clesNom;
    clesNom.reserve(avec.medicaments.size());
    for (const Medicament& m : std::as_const(avec.medicaments))
        clesNom.append(m.nom().toLower());
    return *_parCategorie.insert(categorie, trierPar(avec, clesNom));
}
