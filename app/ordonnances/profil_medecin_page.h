#pragma once

#include "ordonnances/medecin.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

class BarreTitre;
class ChampFormulaire;
class OrdBoutonPrincipal;
class OrdTitreSection;
class QLabel;
class QVBoxLayout;
class S;

// The signed-in doctor's identity and place of practice. Compares every field, trimmed,
// with the doctor as the page found it, and sends only what changed; closes after a save,
// or at once when nothing changed. Once the identity is locked by the service (after the
// verification), name, first names and council number are read-only.
class ProfilMedecinPage final : public QWidget {
    Q_OBJECT
public:
    enum class Clavier { texte, telephone };
    using Texte = std::function<QString(const S&)>;

    explicit ProfilMedecinPage(QWidget* parent = nullptr);

    // The eight keys of the profile, in the form's order.
    static const std::vector<QString>& cles();
    ChampFormulaire* champ(const QString& cle) const;

    QCoro::Task<void> _enregistrer();

protected:
    void changeEvent(QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    ChampFormulaire* _champ(const QString& cle, Texte libelle, Clavier clavier = Clavier::texte,
                            bool obligatoire = false, bool verrouille = false);
    void retranslate();
    static QString valeur(const Medecin& medecin, const QString& cle);

    Medecin _initial;
    std::vector<std::pair<QString, ChampFormulaire*>> _champs;
    QVBoxLayout* _colonne;
    OrdTitreSection* _identite;
    OrdTitreSection* _lieu;
    QLabel* _note = nullptr;
    QLabel* _email;
    OrdBoutonPrincipal* _bouton;
};
