#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

class BarreTitre;
class IndicateurProgression;
class OrdBoutonPrincipal;
class OrdBrouillon;
class Ordonnance;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class ListeDefilante;
class QStackedWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace editeur_ordonnance {
class CarteLigne;
}

// The doctor's editor of the one prescription draft: the patient, the lines (from the
// catalogue, typed, or copied from a template), the refills, and the issue, online or,
// without network on a PC registered for the doctor, signed on this PC. The draft is saved
// 600 ms after the last change, at once after every change of the lines, before an issue
// and when the editor closes. After an issue the prescription page takes its place.
class EditeurOrdonnancePage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int delaiEnregistrementMs = 600;
    static constexpr int renouvellementsMax = 12;

    explicit EditeurOrdonnancePage(QWidget* parent = nullptr);
    ~EditeurOrdonnancePage() override;

    // Whether the draft's first load has filled the inputs; whether an issue runs.
    bool charge() const { return _charge; }
    bool envoiEnCours() const { return _envoi; }

    // The message of the first missing item, or none when the draft can be issued.
    std::optional<QString> _manque() const;
    // Re-arms the autosave; with rafraichir, also brings the screen up to date.
    void _modifie(bool rafraichir = false);
    // Copies the three patient inputs into the draft.
    void _majPatient();
    // A weight as the weight input shows it: "70" for 70.0, "72,5" for 72.5.
    static QString _formatPoids(double poids);

    QCoro::Task<void> _ajouterMedicament();
    QCoro::Task<void> _ajouterLigneLibre();
    QCoro::Task<void> _utiliserModele();
    QCoro::Task<void> _supprimerLigne(int position);
    QCoro::Task<void> _deplacer(int position, int pas);
    QCoro::Task<void> _vider();
    QCoro::Task<void> _enregistrerModele();
    QCoro::Task<void> _emettre();
    // The online issue, with one acceptance of new terms of use; throws the failure.
    QCoro::Task<Ordonnance> _envoyer();

    const std::vector<editeur_ordonnance::CarteLigne*>& cartes() const { return _cartes; }

protected:
    void changeEvent(QEvent* evenement) override;

private:
    QCoro::Task<void> charger();
    void construire();
    // Brings the screen up to the draft: cards, enabled states, texts, actions.
    void rafraichir();
    void synchroniserCartes();
    void retirerCartes();
    void remplirPatient();
    void retranslate();
    void actualiserIndice();
    // Rebuilds and saves after a change of the lines.
    QCoro::Task<void> enregistrerStructure();

    OrdBrouillon& _brouillon;
    bool _charge = false;
    bool _envoi = false;
    QTimer* _minuterie;

    BarreTitre* _barre;
    QToolButton* _actionModele;
    QToolButton* _actionVider;
    QStackedWidget* _pile;
    IndicateurProgression* _attente;
    ListeDefilante* _defilement;
    QWidget* _contenu;
    QVBoxLayout* _colonne;

    QLabel* _titrePatient;
    QLineEdit* _nom;
    QLineEdit* _age;
    QLineEdit* _poids;
    QWidget* _champNom;
    QWidget* _champAge;
    QWidget* _champPoids;
    QButtonGroup* _unites;
    QPushButton* _ans;
    QPushButton* _mois;
    QButtonGroup* _sexes;

    QLabel* _titreLignes;
    QVBoxLayout* _dispositionCartes;
    std::vector<editeur_ordonnance::CarteLigne*> _cartes;
    QPushButton* _boutonMedicament;
    QPushButton* _boutonLibre;
    QPushButton* _boutonModele;

    QLabel* _libelleRenouvellements;
    QToolButton* _moins;
    QToolButton* _plus;
    QLabel* _nombreRenouvellements;

    QLabel* _texteManque;
    OrdBoutonPrincipal* _bouton;
    QLabel* _indice;
};
