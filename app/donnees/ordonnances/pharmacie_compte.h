/*
 * Holds one pharmacy account as a value filled once: a Champs goes in through the constructor and
 * is then read through const accessors. Strings and documents come back by reference, so they last
 * as long as the account object does.
 */
#pragma once

#include "donnees/ordonnances/medecin.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <vector>

// The signed-in pharmacy's account. Immutable; read with the rules of lecture_ord.
class ComptePharmacie final {
public:
    // A plain aggregate, so that fromJson can name the fields it sets. A flag left out stays
    // false, which grants nothing.
    struct Champs {
        QString email;
        bool emailVerifie = false;
        QString nom;
        // Pharmacist in charge.
        QString responsable;
        QString numeroOrdre;
        QString telephone;
        QString ville;
        QString adresse;
        QString statut;
        QString motifStatut;
        std::vector<OrdDocument> documents;
        bool identiteModifiable = false;
        bool peutDelivrer = false;
    };

    explicit ComptePharmacie(Champs champs) : _c(std::move(champs)) {}
    // Throws lecture_ord::ErreurTypeOrd when a number field holds another kind of value.
    static ComptePharmacie fromJson(const nlohmann::ordered_json& objet);

    const QString& email() const { return _c.email; }
    bool emailVerifie() const { return _c.emailVerifie; }
    const QString& nom() const { return _c.nom; }
    const QString& responsable() const { return _c.responsable; }
    const QString& numeroOrdre() const { return _c.numeroOrdre; }
    const QString& telephone() const { return _c.telephone; }
    const QString& ville() const { return _c.ville; }
    const QString& adresse() const { return _c.adresse; }
    const QString& statut() const { return _c.statut; }
    const QString& motifStatut() const { return _c.motifStatut; }
    const std::vector<OrdDocument>& documents() const { return _c.documents; }
    bool identiteModifiable() const { return _c.identiteModifiable; }
    // The pharmacy may record dispensing.
    bool peutDelivrer() const { return _c.peutDelivrer; }

    // The four status tests build a StatutCompte from the stored text at each call. The text stays
    // the single source, so statut() and these answers cannot drift apart.
    bool verifie() const { return StatutCompte(_c.statut).verifie(); }
    bool enAttente() const { return StatutCompte(_c.statut).enAttente(); }
    bool refuse() const { return StatutCompte(_c.statut).refuse(); }
    bool suspendu() const { return StatutCompte(_c.statut).suspendu(); }
    int nombreDocuments() const { return static_cast<int>(_c.documents.size()); }

private:
    Champs _c;
};
