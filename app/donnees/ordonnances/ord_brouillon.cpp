/*
 * Holds the prescription being written, mirrors it to the secure store and gives the service form
 * of it. The stored draft is loaded before an edit, then the edit is applied and saved. A client
 * key accompanies the content and is replaced on saving when the content differs from what the key
 * was made for. Store failures are logged and not passed on, so the draft in memory remains
 * usable.
 */
#include "donnees/ordonnances/ord_brouillon.h"

#include "donnees/medicaments/medicament.h"
#include "donnees/ordonnances/journal_ordonnances.h"
#include "donnees/ordonnances/lecture_ord.h"
#include "noyau/stockage_securise.h"

#include <sodium.h>
#include <stdexcept>

using Json = nlohmann::ordered_json;

namespace ord_brouillon {

// Gives 16 random bytes as lowercase hex. Hyphens before bytes 4, 6, 8 and 10 make groups of 8, 4,
// 4, 4 and 12 digits: 32 digits and 4 hyphens, the 36 reserved.
QString _nouvelleCle() {
    if (sodium_init() < 0)
        throw std::runtime_error("source d'aléa indisponible");
    unsigned char octets[16];
    randombytes_buf(octets, sizeof octets);
    QString cle;
    cle.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            cle += u'-';
        cle += QStringLiteral("%1").arg(octets[i], 2, 16, QLatin1Char('0'));
    }
    return cle;
}

} // namespace ord_brouillon

namespace {

QString texteJson(const Json& valeur) {
    // With the replace handler, invalid UTF-8 becomes a replacement character; the default handler
    // would throw and the draft could not be saved.
    return QString::fromStdString(valeur.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace

OrdBrouillon& OrdBrouillon::instance() {
    static OrdBrouillon brouillon;
    return brouillon;
}

OrdBrouillon::OrdBrouillon(QString entreeStockage) : _entree(std::move(entreeStockage)) {
    nouvelleCle();
}

// Key and content snapshot must change together, because saving compares against the snapshot to
// decide whether the key still fits.
void OrdBrouillon::nouvelleCle() {
    _cleClient = ord_brouillon::_nouvelleCle();
    _contenuDeLaCle = contenu();
}

bool OrdBrouillon::vide() const {
    // The number of renewals does not count: a draft with only that set is still empty.
    return _lignes.empty() && _patient.nom().trimmed().isEmpty();
}

// Adds to the service form two fields that only the stored draft keeps. They are absent from
// contenu, so a change in them alone does not renew the key.
Json OrdBrouillon::ligneStockee(const LigneOrdonnance& ligne) {
    Json objet = ligne.versServeur();
    objet["fin_amm"] = lecture_ord::json(ligne.finAmm());
    objet["correspondance_dpml"] = lecture_ord::json(ligne.correspondanceDpml());
    return objet;
}

Json OrdBrouillon::contenu() const {
    Json lignes = Json::array();
    for (const LigneOrdonnance& ligne : _lignes)
        lignes.push_back(ligne.versServeur());
    Json objet = Json::object();
    objet["patient"] = _patient.toJson();
    objet["renouvellements"] = _renouvellements;
    objet["lignes"] = std::move(lignes);
    return objet;
}

Json OrdBrouillon::versServeur() const {
    Json objet = Json::object();
    objet["cle_client"] = lecture_ord::json(_cleClient);
    // A named copy, since the loop moves the values out of it and items() refers to it throughout.
    Json reste = contenu();
    for (auto& [cle, valeur] : reste.items())
        objet[cle] = std::move(valeur);
    return objet;
}

Json OrdBrouillon::formeStockee() const {
    Json lignes = Json::array();
    for (const LigneOrdonnance& ligne : _lignes)
        lignes.push_back(ligneStockee(ligne));
    Json objet = Json::object();
    objet["patient"] = _patient.toJson();
    objet["renouvellements"] = _renouvellements;
    objet["lignes"] = std::move(lignes);
    objet["cle_client"] = lecture_ord::json(_cleClient);
    return objet;
}

QCoro::Task<void> OrdBrouillon::charger() {
    auto lancer = [this] { return lire(); };
    (void)co_await _chargement.obtenir(lancer);
}

QCoro::Task<bool> OrdBrouillon::lire() {
    // Remembered before the wait; vider raises the counter, and a text read under the old value is
    // then ignored.
    const std::uint64_t generation = _generation;
    const QString cle = _entree;
    std::optional<QString> stocke;
    try {
        stocke = co_await socle::StockageSecurise::lire(cle);
    } catch (...) {
        journal_ordonnances::journaliserEchec("Lecture du brouillon", std::current_exception());
    }
    // A clearing asked meanwhile wins over what was stored before it.
    if (stocke && generation == _generation) {
        try {
            lireTexte(*stocke);
        } catch (...) {
            journal_ordonnances::journaliserEchec("Lecture du brouillon", std::current_exception());
        }
    }
    // Published even after a failed or ignored reading, so observers see the count of the lines
    // really held.
    _nombreLignes.definir(static_cast<int>(_lignes.size()));
    co_return true;
}

// Each step keeps what it set when a later one fails.
void OrdBrouillon::lireTexte(const QString& texte) {
    // Parsing and the object check come before any assignment, so a text that fails either leaves
    // the draft untouched.
    const Json stocke = Json::parse(texte.toStdString());
    lecture_ord::exigerObjet(stocke, "brouillon");
    const Json* patient = lecture_ord::membre(stocke, "patient");
    _patient = PatientOrdonnance::fromJson(patient == nullptr || patient->is_null() ? Json::object()
                                                                                    : *patient);
    _renouvellements = lecture_ord::entier(stocke, "renouvellements", 0);
    _lignes.clear();
    // Read into a separate list first: a line that throws leaves the draft with no lines rather
    // than some of them.
    std::vector<LigneOrdonnance> lues =
        lecture_ord::liste<LigneOrdonnance>(stocke, "lignes", &LigneOrdonnance::fromJson);
    _lignes.insert(_lignes.end(), lues.begin(), lues.end());
    if (const std::optional<QString> cle = lecture_ord::texteOuRien(stocke, "cle_client")) {
        _cleClient = *cle;
        // The stored key was made for the stored content.
        _contenuDeLaCle = contenu();
    }
}

QCoro::Task<void> OrdBrouillon::enregistrer() {
    // Must precede formeStockee, which writes the key. Saving unchanged content keeps the key;
    // adding a line or changing the renewals gives a new one.
    if (contenu() != _contenuDeLaCle)
        nouvelleCle();
    _nombreLignes.definir(static_cast<int>(_lignes.size()));
    const QString cle = _entree;
    // Serialised before the suspension, so edits made during the write do not alter what is being
    // stored.
    const QString texte = texteJson(formeStockee());
    try {
        co_await socle::StockageSecurise::ecrire(cle, texte);
    } catch (...) {
        journal_ordonnances::journaliserEchec("Enregistrement du brouillon",
                                              std::current_exception());
    }
}

QCoro::Task<void> OrdBrouillon::vider() {
    // Memory is cleared before the store is asked to delete, so the draft is already empty for
    // callers while the deletion runs.
    ++_generation;
    _patient = PatientOrdonnance();
    _lignes.clear();
    _renouvellements = 0;
    nouvelleCle();
    _nombreLignes.definir(0);
    const QString cle = _entree;
    try {
        co_await socle::StockageSecurise::supprimer(cle);
    } catch (...) {
        journal_ordonnances::journaliserEchec("Suppression du brouillon", std::current_exception());
    }
}

QCoro::Task<void> OrdBrouillon::reprendre(Ordonnance ordonnance) {
    // The stored draft is loaded first; a first loading after this copy would overwrite it.
    co_await charger();
    // A prescription without a patient leaves the draft's current patient in place.
    if (ordonnance.patient())
        _patient = PatientOrdonnance::fromJson(ordonnance.patient()->toJson());
    _renouvellements = ordonnance.renouvellements();
    _lignes.clear();
    // Each line is rebuilt from its stored form, so the two fields left out of the service form
    // are handed over as well.
    for (const LigneOrdonnance& ligne : ordonnance.lignes())
        _lignes.push_back(LigneOrdonnance::fromJson(ligneStockee(ligne)));
    co_await enregistrer();
}

QCoro::Task<void> OrdBrouillon::ajouterMedicament(Medicament medicament) {
    // Loading first makes the new line join the stored ones; otherwise the save below would
    // replace them with this line alone.
    co_await charger();
    _lignes.push_back(LigneOrdonnance::depuisMedicament(medicament));
    co_await enregistrer();
}
