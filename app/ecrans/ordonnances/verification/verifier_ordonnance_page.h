#pragma once

#include "donnees/ordonnances/hors_ligne/ord_hors_ligne.h"
#include "donnees/ordonnances/ordonnance.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <optional>

class BarreTitre;
class ChampFormulaire;
class IndicateurProgression;
class OrdBoutonPrincipal;
class QLabel;
class QPushButton;
class ListeDefilante;
class QVBoxLayout;

// The 22-character code found in text once trimmed: the path segment after "/o/" of a
// verification link (with an optional "/", query or fragment after it, so the whole QR text
// works too), or the whole text when it is a bare code. Letters and digits of ASCII only.
std::optional<QString> idOrdonnanceDepuis(const QString& texte);

// Checks a prescription by its code, for anyone; a signed-in pharmacy may go on to dispense
// it. The code field takes a typed code, a pasted link or what a USB scanner types (Enter
// verifies). The service answers first; when it does not know the code or cannot be
// reached, the signature in the QR text is checked on this computer with the registered
// PCs' keys. The PIN printed on the prescription unlocks the patient and the lines.
//
// Each verification, PIN step and new start supersedes the ones before it: a late answer
// of an earlier one changes nothing. Opened from the drawer and the pharmacy's account;
// also the first page of a wide-shell section, where it has no back button.
//
// Object names: "carteSaisie", "champCode", "verifier", "chargement", "cartePin",
// "champPin", "voirContenu", "recommencer"; the cards of verifier_ordonnance_cartes.h.
class VerifierOrdonnancePage final : public QWidget {
    Q_OBJECT
public:
    explicit VerifierOrdonnancePage(QWidget* parent = nullptr);

    bool modeSaisie() const { return _modeSaisie; }
    bool occupe() const { return _occupe; }
    const std::optional<QString>& code() const { return _code; }
    const std::optional<Ordonnance>& ordonnance() const { return _ordonnance; }
    const std::optional<VerificationHorsLigne>& resultatHorsLigne() const { return _horsLigne; }
    ChampFormulaire* champCode() const { return _champCode; }
    ChampFormulaire* champPin() const { return _champPin; }

    void _verifierCode();
    QCoro::Task<void> _verifier(QString code, QString texte);
    QCoro::Task<void> _avecPin();
    QCoro::Task<void> _delivrer();
    void _recommencer();

protected:
    void changeEvent(QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    void retranslate();
    void afficher();
    void definirOccupe(bool occupe);
    void actualiserRetour();
    QWidget* construireSaisie();
    QWidget* construirePin();

    bool _modeSaisie = true;
    bool _occupe = false;
    bool _focusDonne = false;
    // Counts verifications, PIN steps and new starts: an answer of an older one is dropped.
    std::uint64_t _generation = 0;
    std::optional<QString> _code;
    std::optional<Ordonnance> _ordonnance;
    std::exception_ptr _erreur;
    std::optional<VerificationHorsLigne> _horsLigne;
    std::exception_ptr _erreurPin;

    BarreTitre* _barre;
    ListeDefilante* _defilement;
    QWidget* _contenu;
    QVBoxLayout* _colonne;
    QWidget* _carteSaisie = nullptr;
    QLabel* _consigne = nullptr;
    ChampFormulaire* _champCode = nullptr;
    QPushButton* _boutonVerifier = nullptr;
    IndicateurProgression* _chargement;
    QWidget* _cartes;
    QVBoxLayout* _colonneCartes;
    QWidget* _cartePin = nullptr;
    QLabel* _invitationPin = nullptr;
    ChampFormulaire* _champPin = nullptr;
    QLabel* _compteurPin = nullptr;
    OrdBoutonPrincipal* _boutonPin = nullptr;
    QPushButton* _boutonRecommencer;
};
