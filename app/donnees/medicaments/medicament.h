#pragma once

#include <QList>
#include <QString>
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>

// The fields of a Medicament, in order (see Medicament::Champs). Kept outside the class so
// that it is complete where the record's constructors are looked at.
struct ChampsMedicament {
    QString nom;
    QString dci;
    QString classe;
    QString forme;
    QString conditionnement;
    QString iconeConditionnement;
    QString prixPublic;
    QString effets;
    QString interactions;
    QString particularites;
    QString laboratoire;
    QString amm;
    QString dateAutorisation;
    QString finAmm;
    QString fabricant;
    bool fabricantDifferent = false;
    QString correspondanceDpml;
    QString codeAtc;
    QString prixSource;
    QString noticeId;
    bool horsListe = false;
};

// The one record of a medicine: built from the medicine-base document, stored in the
// medicine database and, shortened to eleven texts, in the favourites database.
// Immutable; every text field holds the empty text when its source has none.
class Medicament final {
public:
    // Every field by name, for the one constructor:
    //   Medicament({.nom = u"Doliprane"_s, .forme = ..., .horsListe = false})
    using Champs = ChampsMedicament;

    // An empty record (every text empty, both flags false); lets lists and optionals hold
    // records.
    Medicament() = default;
    explicit Medicament(Champs champs);

    // One object of the "medicaments" list of the medicine-base document. Never fails: a
    // missing or null key gives the empty text, numbers and booleans their text form.
    static Medicament fromJson(const nlohmann::ordered_json& objet);

    // A row of medicaments_table or of favoris_table (keys matched without regard to
    // case). A missing column gives the empty text; fabricantdifferent counts only as the
    // integer 1.
    static Medicament fromDbRow(const nlohmann::ordered_json& ligne, bool horsListe = false);

    // Row map of medicaments_table: the twenty columns in table order, without _id.
    nlohmann::ordered_json toMap() const;
    // Row map of favoris_table: the eleven texts, keys "nom" … "laboratoire".
    nlohmann::ordered_json toFavMap() const;

    // The same record, standing for a favourite that the current base no longer holds.
    Medicament copieHorsListe() const;

    // Whether prixPublic reads as an amount (digits, spaces, dots, commas).
    bool prixConnu() const;
    // The trimmed price followed by " FCFA", or "price not available" in the language of
    // the formatting locale.
    QString prixAffiche() const;

    // Diagnostic text: name, INN, class and laboratory.
    QString toString() const;

    const QString& nom() const { return _c.nom; }
    const QString& dci() const { return _c.dci; }
    const QString& classe() const { return _c.classe; }
    const QString& forme() const { return _c.forme; }
    const QString& conditionnement() const { return _c.conditionnement; }
    const QString& iconeConditionnement() const { return _c.iconeConditionnement; }
    const QString& prixPublic() const { return _c.prixPublic; }
    const QString& effets() const { return _c.effets; }
    const QString& interactions() const { return _c.interactions; }
    const QString& particularites() const { return _c.particularites; }
    const QString& laboratoire() const { return _c.laboratoire; }
    const QString& amm() const { return _c.amm; }
    const QString& dateAutorisation() const { return _c.dateAutorisation; }
    const QString& finAmm() const { return _c.finAmm; }
    const QString& fabricant() const { return _c.fabricant; }
    bool fabricantDifferent() const { return _c.fabricantDifferent; }
    const QString& correspondanceDpml() const { return _c.correspondanceDpml; }
    const QString& codeAtc() const { return _c.codeAtc; }
    const QString& prixSource() const { return _c.prixSource; }
    const QString& noticeId() const { return _c.noticeId; }
    bool horsListe() const { return _c.horsListe; }

    // Two records are the same medicine when name, form, pack and public price are equal
    // texts; every other field, horsListe included, is ignored. Favourites are recognised
    // this way.
    friend bool operator==(const Medicament& a, const Medicament& b) {
        return a._c.nom == b._c.nom && a._c.forme == b._c.forme &&
               a._c.conditionnement == b._c.conditionnement && a._c.prixPublic == b._c.prixPublic;
    }

private:
    Champs _c;
};

// Exclusive-or of the hashes of name, form, pack and public price.
size_t qHash(const Medicament& medicament, size_t graine = 0) noexcept;

template <> struct std::hash<Medicament> {
    size_t operator()(const Medicament& medicament) const noexcept { return qHash(medicament); }
};
