#pragma once

#include "donnees/medicaments/statut_amm.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

class Medicament;

// The records of a prescription as the prescription service sends it, read by the rules
// of lecture_ord. Immutable: a change on the service yields a new record. Every fromJson
// takes a JSON object and throws lecture_ord::ErreurTypeOrd when a number field holds
// another kind of value (or the value is no object).

// The prescriber as printed on the prescription: the service's copy at issue time.
class MedecinOrdonnance final {
public:
    struct Champs {
        QString nom;
        QString prenom;
        QString specialite;
        QString numeroOrdre;
        QString structure;
        bool compteActif = false;
        QString telephone;
        QString ville;
        QString adresse;
    };

    MedecinOrdonnance() = default;
    explicit MedecinOrdonnance(Champs champs) : _c(std::move(champs)) {}
    static MedecinOrdonnance fromJson(const nlohmann::ordered_json& objet);

    const QString& nom() const { return _c.nom; }
    const QString& prenom() const { return _c.prenom; }
    const QString& specialite() const { return _c.specialite; }
    // Registration number with the medical council.
    const QString& numeroOrdre() const { return _c.numeroOrdre; }
    // Practice or institution name.
    const QString& structure() const { return _c.structure; }
    bool compteActif() const { return _c.compteActif; }
    const QString& telephone() const { return _c.telephone; }
    const QString& ville() const { return _c.ville; }
    const QString& adresse() const { return _c.adresse; }

    // Name then first name, the empty ones left out, joined by one space.
    QString nomComplet() const;

private:
    Champs _c;
};

// One prescribed line.
class LigneOrdonnance final {
public:
    struct Champs {
        QString libelle;
        QString dci;
        QString forme;
        QString conditionnement;
        QString amm;
        QString codeAtc;
        QString posologie;
        QString duree;
        QString quantite;
        bool nonSubstituable = false;
        bool texteLibre = false;
        QString finAmm;
        QString correspondanceDpml;
        int ordre = -1;
    };

    LigneOrdonnance() = default;
    explicit LigneOrdonnance(Champs champs) : _c(std::move(champs)) {}
    static LigneOrdonnance fromJson(const nlohmann::ordered_json& objet);

    // A line made from a catalogue medicine: its name, number, ATC code, end date and
    // register match unchanged, its INN, form and pack cleaned (nettoyer), quantity "1".
    static LigneOrdonnance depuisMedicament(const Medicament& medicament);

    // A catalogue text as a line keeps it: trimmed, and empty when it says there is no
    // information ("#", "Pas d'information…").
    static QString nettoyer(const QString& texte);

    // The line as the service takes it: the 11 keys "libelle" … "texte_libre", in order.
    nlohmann::ordered_json versServeur() const;

    // The authorisation status shown beside the line: unknown for a typed line, else the
    // catalogue rule applied to the line's own texts.
    StatutAmm statutAmm() const;

    // Medicine name, or the whole typed text of a free line.
    const QString& libelle() const { return _c.libelle; }
    const QString& dci() const { return _c.dci; }
    const QString& forme() const { return _c.forme; }
    const QString& conditionnement() const { return _c.conditionnement; }
    const QString& amm() const { return _c.amm; }
    const QString& codeAtc() const { return _c.codeAtc; }
    const QString& posologie() const { return _c.posologie; }
    const QString& duree() const { return _c.duree; }
    const QString& quantite() const { return _c.quantite; }
    bool nonSubstituable() const { return _c.nonSubstituable; }
    bool texteLibre() const { return _c.texteLibre; }
    const QString& finAmm() const { return _c.finAmm; }
    const QString& correspondanceDpml() const { return _c.correspondanceDpml; }
    // The line's number on the service, which dispensing refers to; -1 when unknown.
    int ordre() const { return _c.ordre; }
    const Champs& champs() const { return _c; }

private:
    Champs _c;
};

// The patient block.
class PatientOrdonnance final {
public:
    struct Champs {
        QString nom;
        std::optional<int> age;
        QString ageUnite = QStringLiteral("ans");
        std::optional<double> poidsKg;
        std::optional<QString> sexe;
    };

    PatientOrdonnance() = default;
    explicit PatientOrdonnance(Champs champs) : _c(std::move(champs)) {}
    static PatientOrdonnance fromJson(const nlohmann::ordered_json& objet);

    // "nom", "age", "age_unite", "poids_kg", "sexe", in order; none is written as null.
    nlohmann::ordered_json toJson() const;

    const QString& nom() const { return _c.nom; }
    const std::optional<int>& age() const { return _c.age; }
    // "mois" or "ans".
    const QString& ageUnite() const { return _c.ageUnite; }
    const std::optional<double>& poidsKg() const { return _c.poidsKg; }
    // "F", "M" or none.
    const std::optional<QString>& sexe() const { return _c.sexe; }

private:
    Champs _c;
};

// One line handed out.
class LigneDelivree final {
public:
    LigneDelivree() = default;
    LigneDelivree(int ordre, QString substituePar)
        : _ordre(ordre), _substituePar(std::move(substituePar)) {}
    static LigneDelivree fromJson(const nlohmann::ordered_json& objet);

    int ordre() const { return _ordre; }
    // The product given instead; "" when the prescribed one was given.
    const QString& substituePar() const { return _substituePar; }

private:
    int _ordre = -1;
    QString _substituePar;
};

// One dispensing event.
class Delivrance final {
public:
    struct Champs {
        QDateTime quand;
        int tour = 0;
        QString pharmacieNom;
        QString pharmacieVille;
        std::vector<LigneDelivree> lignes;
    };

    explicit Delivrance(Champs champs) : _c(std::move(champs)) {}
    static Delivrance fromJson(const nlohmann::ordered_json& objet);

    const QDateTime& quand() const { return _c.quand; }
    int tour() const { return _c.tour; }
    const QString& pharmacieNom() const { return _c.pharmacieNom; }
    const QString& pharmacieVille() const { return _c.pharmacieVille; }
    const std::vector<LigneDelivree>& lignes() const { return _c.lignes; }

private:
    Champs _c;
};

// The dispensing state of one prescription.
class EtatDelivrance final {
public:
    struct Champs {
        int tourCourant = 0;
        int renouvellements = 0;
        std::optional<QDateTime> prochainePossible;
        std::set<int> lignesDelivrees;
        std::vector<Delivrance> historique;
    };

    explicit EtatDelivrance(Champs champs) : _c(std::move(champs)) {}
    static EtatDelivrance fromJson(const nlohmann::ordered_json& objet);

    // 0 for the first dispensing, n for the n-th refill.
    int tourCourant() const { return _c.tourCourant; }
    int renouvellements() const { return _c.renouvellements; }
    // Earliest date of the next refill.
    const std::optional<QDateTime>& prochainePossible() const { return _c.prochainePossible; }
    // The `ordre` of each line already dispensed in the current round.
    const std::set<int>& lignesDelivrees() const { return _c.lignesDelivrees; }
    const std::vector<Delivrance>& historique() const { return _c.historique; }

private:
    Champs _c;
};

// One prescription.
class Ordonnance final {
public:
    struct Champs {
        QString id;
        QString url;
        QDateTime dateEmission;
        QDateTime expireLe;
        QString statut;
        QString motifAnnulation;
        int renouvellements = 0;
        QString formatPapier = QStringLiteral("A5");
        MedecinOrdonnance medecin;
        std::optional<PatientOrdonnance> patient;
        std::vector<LigneOrdonnance> lignes;
        std::optional<QString> pin;
        std::optional<EtatDelivrance> delivrance;
        std::optional<QString> qr;
        bool enAttente = false;
        QString erreurEnvoi;
    };

    explicit Ordonnance(Champs champs) : _c(std::move(champs)) {}
    // Also reads the map of a prescription issued offline, with its two local keys
    // "en_attente" and "erreur_envoi".
    static Ordonnance fromJson(const nlohmann::ordered_json& objet);

    // Offered for cancellation: accepted by the service and "valide" or "partielle".
    bool annulable() const;
    // Offered for dispensing: "valide" or "partielle" (an offline issue included).
    bool delivrable() const;

    // The 22-character prescription code.
    const QString& id() const { return _c.id; }
    // Public verification link.
    const QString& url() const { return _c.url; }
    const QDateTime& dateEmission() const { return _c.dateEmission; }
    const QDateTime& expireLe() const { return _c.expireLe; }
    // "valide", "partielle", "delivree", "annulee", "expiree" or what the service sent.
    const QString& statut() const { return _c.statut; }
    const QString& motifAnnulation() const { return _c.motifAnnulation; }
    // Refills allowed after the first dispensing.
    int renouvellements() const { return _c.renouvellements; }
    // "A4" or "A5".
    const QString& formatPapier() const { return _c.formatPapier; }
    const MedecinOrdonnance& medecin() const { return _c.medecin; }
    // None on a verification answer obtained without the PIN.
    const std::optional<PatientOrdonnance>& patient() const { return _c.patient; }
    const std::vector<LigneOrdonnance>& lignes() const { return _c.lignes; }
    const std::optional<QString>& pin() const { return _c.pin; }
    const std::optional<EtatDelivrance>& delivrance() const { return _c.delivrance; }
    // The signed QR text of an offline issue.
    const std::optional<QString>& qr() const { return _c.qr; }
    // Issued offline and not yet accepted by the service.
    bool enAttente() const { return _c.enAttente; }
    // Code of the last refused upload of an offline issue.
    const QString& erreurEnvoi() const { return _c.erreurEnvoi; }

private:
    Champs _c;
};

// One row of the doctor's prescription list.
class OrdonnanceResume final {
public:
    struct Champs {
        QString id;
        QDateTime dateEmission;
        QString statut;
        QString patientNom;
        std::optional<int> patientAge;
        QString patientAgeUnite = QStringLiteral("ans");
        int nbLignes = 0;
        QString premiereLigne;
        int renouvellements = 0;
        int tourCourant = 0;
        std::optional<QDateTime> derniereDelivrance;
    };

    explicit OrdonnanceResume(Champs champs) : _c(std::move(champs)) {}
    static OrdonnanceResume fromJson(const nlohmann::ordered_json& objet);

    const QString& id() const { return _c.id; }
    const QDateTime& dateEmission() const { return _c.dateEmission; }
    const QString& statut() const { return _c.statut; }
    const QString& patientNom() const { return _c.patientNom; }
    const std::optional<int>& patientAge() const { return _c.patientAge; }
    const QString& patientAgeUnite() const { return _c.patientAgeUnite; }
    int nbLignes() const { return _c.nbLignes; }
    // Name of the first line.
    const QString& premiereLigne() const { return _c.premiereLigne; }
    int renouvellements() const { return _c.renouvellements; }
    int tourCourant() const { return _c.tourCourant; }
    const std::optional<QDateTime>& derniereDelivrance() const { return _c.derniereDelivrance; }

private:
    Champs _c;
};

// One row of the pharmacy's dispensing history.
class DelivranceResume final {
public:
    struct Champs {
        QDateTime quand;
        int tour = 0;
        int renouvellements = 0;
        QString ordonnance;
        QString statut;
        QString medecin;
        int nbLignes = 0;
    };

    explicit DelivranceResume(Champs champs) : _c(std::move(champs)) {}
    static DelivranceResume fromJson(const nlohmann::ordered_json& objet);

    const QDateTime& quand() const { return _c.quand; }
    int tour() const { return _c.tour; }
    int renouvellements() const { return _c.renouvellements; }
    // The prescription code.
    const QString& ordonnance() const { return _c.ordonnance; }
    // The prescription's status after that dispensing.
    const QString& statut() const { return _c.statut; }
    // The prescriber's name as one text.
    const QString& medecin() const { return _c.medecin; }
    int nbLignes() const { return _c.nbLignes; }

private:
    Champs _c;
};

// A template of the doctor.
class ModeleOrdonnance final {
public:
    ModeleOrdonnance(std::int64_t id, QString nom, std::vector<LigneOrdonnance> lignes)
        : _id(id), _nom(std::move(nom)), _lignes(std::move(lignes)) {}
    static ModeleOrdonnance fromJson(const nlohmann::ordered_json& objet);

    std::int64_t id() const { return _id; }
    const QString& nom() const { return _nom; }
    const std::vector<LigneOrdonnance>& lignes() const { return _lignes; }

private:
    std::int64_t _id;
    QString _nom;
    std::vector<LigneOrdonnance> _lignes;
};
