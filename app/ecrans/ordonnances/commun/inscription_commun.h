#pragma once

#include "ecrans/ordonnances/commun/ord_champ_formulaire.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

class OrdBoutonPrincipal;
class OrdTitreSection;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class S;

// The keyboard a registration field asks for.
enum class ClavierInscription { aucun, texte, telephone, email };

// How FormulaireInscription::_champ builds a field: its help text under it, its extra check
// (given the trimmed text, or the text as typed in a password field), its keyboard, whether
// it is a password field and whether it is required (" *" after its label).
struct OptionsChamp {
    ChampFormulaire::Texte aide;
    ChampFormulaire::Regle autre;
    ClavierInscription clavier = ClavierInscription::aucun;
    bool mdp = false;
    bool obligatoire = false;
};

// What the doctor's and the pharmacy's registration forms share: the page (title bar over a
// scrolling list of sections, each a title and a card, then the main button), the fields with
// their checks, the password eye, the country choice, the terms box and link, and the submit.
// Each form adds its fields and says what it sends and to which operation.
//
// Object names: "champ_" + key for each field, "oeil" for the eyes, "choixPays" (the
// country drop-down, only with two countries or more), "conditions" (the terms box),
// "lireConditions" (the terms link), "creerCompte" (the main button).
class FormulaireInscription : public QWidget {
    Q_OBJECT
public:
    using Texte = ChampFormulaire::Texte;
    using Regle = ChampFormulaire::Regle;
    using Json = nlohmann::ordered_json;

    using Clavier = ClavierInscription;
    using Options = OptionsChamp;

    // A text in the three languages.
    static Texte texte(const char16_t* fr, const char16_t* en, const char16_t* de);

    ChampFormulaire* champ(const QString& cle) const;
    // The country code sent in "pays".
    const QString& codePays() const { return _codePays; }
    bool conditionsAcceptees() const { return _conditionsAcceptees; }
    bool masque() const { return _masque; }
    OrdBoutonPrincipal* bouton() const { return _bouton; }

    // Validates, checks the terms, then sends the form; the form closes after a success.
    QCoro::Task<void> _envoyer();

    // The terms page of the prescription service on the maker's web site.
    static QUrl adresseConditions();

    // The extra checks, each on the text it is given.
    static Regle regleNumeroOrdre(Texte message);
    static Regle regleTelephone();
    static Regle regleEmail();
    static Regle regleLongueur();

protected:
    FormulaireInscription(Texte titre, QWidget* parent);

    // Adds a section (its title, then its card) to the list; answers the card's column.
    QVBoxLayout* _section(Texte titre);
    // Builds a field, registers it under cle (Enter moves to the next one registered) and
    // answers it; the caller places it.
    ChampFormulaire* _champ(const QString& cle, Texte libelle, Options options = {});
    // The text of cle's field, trimmed.
    QString _texte(const QString& cle) const;
    // The end of the place-of-practice card, the same in both forms: the country choice,
    // then town, address and phone.
    void _champsLieu(QVBoxLayout* carte);
    // The account section, the same in both forms: e-mail, password and its confirmation,
    // then the terms box and the terms link.
    void _sectionCompte();
    // The password as typed.
    QString _motDePasse() const;
    // The main button, last in the list.
    void _boutonPrincipal(Texte libelle);
    // Re-sets a label's text (or a button's) at each language change.
    void _traduire(QLabel* etiquette, Texte texte);
    void _traduire(QPushButton* bouton, Texte texte);

    // The request, keys in the order the service expects; the confirmation is not sent.
    virtual Json _requete() const = 0;
    // The operation of this form: it opens the session on success, throws on failure.
    virtual QCoro::Task<void> _inscrire(Json requete) = 0;
    // Re-sets the texts the form keeps of its own (the base re-sets the rest).
    virtual void retranslate();

    void changeEvent(QEvent* evenement) override;

private:
    void basculerMasque();
    void ouvrirConditions();
    void actualiserYeux();
    // The country drop-down with its label, or nothing with a single country.
    QWidget* _choixPays();
    void conditions(QVBoxLayout* carte);
    Regle regleComplete(bool obligatoire, bool mdp, Regle autre) const;

    QString _codePays;
    bool _conditionsAcceptees = false;
    bool _masque = true;
    std::vector<std::pair<QString, ChampFormulaire*>> _champs;
    std::vector<QToolButton*> _yeux;
    std::vector<std::function<void(const S&)>> _traductions;
    QVBoxLayout* _colonne;
    OrdBoutonPrincipal* _bouton = nullptr;
    QComboBox* _pays = nullptr;
    QCheckBox* _caseConditions = nullptr;
};
