#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

// A supporting document uploaded by a doctor or a pharmacy.
class OrdDocument final {
public:
    OrdDocument(std::int64_t id, QString type, std::optional<QDateTime> creeLe)
        : _id(id), _type(std::move(type)), _creeLe(std::move(creeLe)) {}
    // "cree_le" comes as a date, one space and a time, in UTC without a zone.
    static OrdDocument fromJson(const nlohmann::ordered_json& objet);

    std::int64_t id() const { return _id; }
    // The document kind chosen at upload.
    const QString& type() const { return _type; }
    const std::optional<QDateTime>& creeLe() const { return _creeLe; }

private:
    std::int64_t _id;
    QString _type;
    std::optional<QDateTime> _creeLe;
};

// The account status shared by both accounts.
class StatutCompte final {
public:
    explicit StatutCompte(const QString& statut) : _statut(statut) {}
    bool verifie() const { return _statut == u"verifie"; }
    // Documents under review.
    bool enAttente() const { return _statut == u"en_attente"; }
    bool refuse() const { return _statut == u"refuse"; }
    bool suspendu() const { return _statut == u"suspendu"; }

private:
    const QString& _statut;
};

// The signed-in doctor's account. Immutable; read with the rules of lecture_ord.
class Medecin final {
public:
    struct Champs {
        std::int64_t id = 0;
        QString email;
        bool emailVerifie = false;
        QString nom;
        QString prenom;
        QString specialite;
        QString numeroOrdre;
        QString telephone;
        QString pays;
        QString ville;
        QString adresse;
        QString structureNom;
        std::optional<QString> structureLieeNom;
        bool structureLieeLogo = false;
        QString statut;
        QString motifStatut;
        QString formatPapier = QStringLiteral("A5");
        bool aSignature = false;
        bool aCachet = false;
        bool aLogo = false;
        std::vector<OrdDocument> documents;
        bool identiteModifiable = false;
        bool peutEmettre = false;
    };

    explicit Medecin(Champs champs) : _c(std::move(champs)) {}
    // Throws lecture_ord::ErreurTypeOrd when a number field holds another kind of value.
    static Medecin fromJson(const nlohmann::ordered_json& objet);

    // The doctor's number on the service (also keys the offline store).
    std::int64_t id() const { return _c.id; }
    const QString& email() const { return _c.email; }
    bool emailVerifie() const { return _c.emailVerifie; }
    const QString& nom() const { return _c.nom; }
    const QString& prenom() const { return _c.prenom; }
    const QString& specialite() const { return _c.specialite; }
    const QString& numeroOrdre() const { return _c.numeroOrdre; }
    const QString& telephone() const { return _c.telephone; }
    // Country code, matched against the settings' countries.
    const QString& pays() const { return _c.pays; }
    const QString& ville() const { return _c.ville; }
    const QString& adresse() const { return _c.adresse; }
    // Practice name typed by the doctor.
    const QString& structureNom() const { return _c.structureNom; }
    // Name of the institution the account is attached to.
    const std::optional<QString>& structureLieeNom() const { return _c.structureLieeNom; }
    bool structureLieeLogo() const { return _c.structureLieeLogo; }
    const QString& statut() const { return _c.statut; }
    const QString& motifStatut() const { return _c.motifStatut; }
    // "A4" or "A5".
    const QString& formatPapier() const { return _c.formatPapier; }
    bool aSignature() const { return _c.aSignature; }
    bool aCachet() const { return _c.aCachet; }
    bool aLogo() const { return _c.aLogo; }
    const std::vector<OrdDocument>& documents() const { return _c.documents; }
    // Name, first name and council number may still be changed.
    bool identiteModifiable() const { return _c.identiteModifiable; }
    bool peutEmettre() const { return _c.peutEmettre; }

    QString nomComplet() const;
    bool verifie() const { return StatutCompte(_c.statut).verifie(); }
    bool enAttente() const { return StatutCompte(_c.statut).enAttente(); }
    bool refuse() const { return StatutCompte(_c.statut).refuse(); }
    bool suspendu() const { return StatutCompte(_c.statut).suspendu(); }
    int nombreDocuments() const { return static_cast<int>(_c.documents.size()); }

private:
    Champs _c;
};
