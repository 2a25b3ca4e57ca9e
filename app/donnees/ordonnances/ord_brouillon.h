#pragma once

#include "donnees/ordonnances/ordonnance.h"
#include "noyau/memo.h"
#include "noyau/observable.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

class Medicament;

// The one prescription a doctor is writing on this PC. It survives restarts in the
// secure store (it holds patient data) under "com.brenlot.ordBrouillon", as the JSON text
// of its stored form:
//   {"patient": {...}, "renouvellements": n, "lignes": [...], "cle_client": "..."}
// each line with the 11 keys the service takes, then "fin_amm" and "correspondance_dpml".
//
// The client key (cle_client) lets the service recognise one issue sent twice. It is
// made anew when the content to issue changes, not at every save: issuing again after a
// time-out that the service did process then sends the same key, and the service answers
// with the prescription it made instead of making a second one. Clearing always makes a
// new key.
//
// Storage failures never reach the caller: they are logged and the draft stays in
// memory. Used on the UI thread.
class OrdBrouillon final {
public:
    static constexpr char16_t entree[] = u"com.brenlot.ordBrouillon";

    // The one draft of the run, made on first use.
    static OrdBrouillon& instance();

    // The application uses instance(); a test makes its own, and may keep it under another
    // secure-store key.
    explicit OrdBrouillon(QString entreeStockage = QString::fromUtf16(entree));
    OrdBrouillon(const OrdBrouillon&) = delete;
    OrdBrouillon& operator=(const OrdBrouillon&) = delete;

    // The patient block, replaced as a whole by the editor.
    const PatientOrdonnance& patient() const { return _patient; }
    void definirPatient(PatientOrdonnance patient) { _patient = std::move(patient); }
    // The lines in prescription order: one list for the whole run, edited in place by
    // the editor, which then calls enregistrer().
    std::vector<LigneOrdonnance>& lignes() { return _lignes; }
    const std::vector<LigneOrdonnance>& lignes() const { return _lignes; }
    int renouvellements() const { return _renouvellements; }
    void definirRenouvellements(int nombre) { _renouvellements = nombre; }
    // The key sent as "cle_client" with the issue request.
    const QString& cleClient() const { return _cleClient; }
    // The number of lines as of the last load, save or clearing.
    const Observable<int>& nombreLignes() const { return _nombreLignes; }

    // No line and a patient name that is empty once trimmed.
    bool vide() const;

    // Reads the stored draft, once per run: every call answers the same reading.
    QCoro::Task<void> charger();
    // Writes the draft; a new client key first when the content to issue changed since
    // the key was made.
    QCoro::Task<void> enregistrer();
    // Empties the draft (new client key) and removes the stored one. A save still
    // running ends first, so it cannot bring the draft back.
    QCoro::Task<void> vider();

    // The issue form: "cle_client", "patient", "renouvellements", "lignes" (11 keys each).
    nlohmann::ordered_json versServeur() const;
    // The stored form (see above).
    nlohmann::ordered_json formeStockee() const;

    // The prescription's patient (when it has one), refills and lines (numbers dropped),
    // then saved; waits for charger() first.
    QCoro::Task<void> reprendre(Ordonnance ordonnance);
    // Appends the medicine's line and saves; waits for charger() first, so a line added
    // before the stored draft was read is kept.
    QCoro::Task<void> ajouterMedicament(Medicament medicament);

    // A line as the draft stores it: the 11 keys of versServeur(), then "fin_amm" and
    // "correspondance_dpml".
    static nlohmann::ordered_json ligneStockee(const LigneOrdonnance& ligne);

private:
    QCoro::Task<bool> lire();
    void lireTexte(const QString& texte);
    // The issue form without its key: what a key is made for.
    nlohmann::ordered_json contenu() const;
    void nouvelleCle();

    QString _entree;
    PatientOrdonnance _patient;
    std::vector<LigneOrdonnance> _lignes;
    int _renouvellements = 0;
    QString _cleClient;
    nlohmann::ordered_json _contenuDeLaCle;
    Observable<int> _nombreLignes{0};
    socle::Memo<bool> _chargement;
    // Counts clearings: a reading that one overtook keeps its result to itself.
    std::uint64_t _generation = 0;
};

namespace ord_brouillon {

// 16 bytes of the secure random source as 32 lower-case hexadecimal digits, cut 8-4-4-4-12
// and joined by "-".
QString _nouvelleCle();

} // namespace ord_brouillon
