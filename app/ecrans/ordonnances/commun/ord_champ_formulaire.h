#pragma once

#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <map>

class QLabel;
class QLineEdit;
class S;

// One text field of a prescription form: a line edit in the decoration of ordChamp, and
// under it a red line for its error. The error follows the language: it is kept as a text
// in each language, not as the words shown. Object names: "edition" (the line edit),
// "erreurChamp" (the error line), and those of ordChamp.
class ChampFormulaire final : public QWidget {
    Q_OBJECT
public:
    // A text in the language of an S.
    using Texte = std::function<QString(const S&)>;
    // What makes the field invalid, by its text: the error, or nothing when it is valid.
    using Regle = std::function<Texte(const QString&)>;

    // Takes ownership of suffixe (shown at the field's end).
    explicit ChampFormulaire(Texte libelle, QWidget* suffixe = nullptr, QWidget* parent = nullptr);

    QLineEdit* edition() const { return _edition; }
    QString texte() const;

    void definirLibelle(Texte libelle);
    // Shows aide in small grey type under the field ("aideChamp"), except while an error
    // shows there; nothing removes it.
    void definirAide(Texte aide);
    void definirRegle(Regle regle) { _regle = std::move(regle); }
    // Checks the text against the rule and shows the result under the field; true when
    // valid (always without a rule).
    bool valider();
    // Shows erreur under the field (nothing: the line goes).
    void definirErreur(Texte erreur);
    // The error showing, or an empty text.
    QString erreur() const;

    // "Obligatoire" / "Required" / "Pflichtfeld" when the text is empty once trimmed (or
    // untouched, without rogner).
    static Regle obligatoire(bool rogner = true);

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void retranslate();

    Texte _libelle;
    Texte _aide;
    Texte _erreur;
    Regle _regle;
    QLineEdit* _edition;
    QLabel* _etiquette;
    QLabel* _ligneAide;
    QLabel* _ligneErreur;
};

// Validates every field (each shows its own error) and answers whether all are valid.
bool validerChamps(std::initializer_list<ChampFormulaire*> champs);

// A service failure that blames one input ("champ" of an OrdErreur) shows its message
// (messageErreurOrd) under the field of that key. True when one of champs was marked; the
// caller still shows the message as usual.
bool marquerChampEnErreur(const std::map<QString, ChampFormulaire*>& champs,
                          std::exception_ptr erreur);
