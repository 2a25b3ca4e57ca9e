#pragma once

#include "donnees/ordonnances/medecin.h"
#include "ecrans/ordonnances/commun/ord_espace_commun.h"

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QScrollArea>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QVBoxLayout;
class S;

// The account view of the doctor's space and its pieces.
namespace espace_medecin {

// The support mailbox shown on a refused or suspended account (a build setting).
QString adresseSupport();

// A flat text button named nom in couleur, with the icon glyphe (none when empty) of
// tailleIcone pixels.
QPushButton* boutonTexte(const QString& libelle, const QColor& couleur, const QString& glyphe,
                         int tailleIcone, QWidget* parent, const QString& nom);

// The registered-PC card of a verified doctor, placed under the prescriptions card.
QWidget* carteDuPoste(const Medecin& medecin);

// A row of the account: a leading icon in the brand colour, the title over its subtitle
// (none when empty), a chevron at the end when asked. The whole row is one button: it
// takes the focus and Space like any button. Object names: "titreLigne", "sousTitreLigne".
class LigneCompte final : public QAbstractButton {
    Q_OBJECT
public:
    LigneCompte(const QString& glyphe, const QString& titre, const QString& sousTitre, bool chevron,
                QWidget* parent = nullptr);

    QString titre() const;
    QString sousTitre() const;
    void definirSousTitre(const QString& texte);
    void definirTitreGras(bool gras);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    void actualiserCouleurs();

    QString _glyphe;
    QLabel* _icone;
    QLabel* _titre;
    QLabel* _sousTitre;
    QLabel* _chevron;
};

// The status card: icon, title, reason line, text, in the colour of the status.
class CarteStatut final : public QWidget {
    Q_OBJECT
public:
    CarteStatut(const Medecin& medecin, QWidget* parent = nullptr);
};

// The prescriptions card: "Nouvelle ordonnance" (its subtitle follows the draft's line
// count) and "Mes ordonnances". ouvrir receives the page to push.
class CarteOrdonnances final : public QWidget {
    Q_OBJECT
public:
    CarteOrdonnances(const Medecin& medecin, std::function<void(QWidget*)> ouvrir,
                     QWidget* parent = nullptr);

    LigneCompte* nouvelle() const { return _nouvelle; }

private:
    void actualiser();

    bool _peutEmettre;
    LigneCompte* _nouvelle;
};

// One onboarding step (shared with the pharmacy's space).
using Etape = ord_espace::Etape;

// What the doctor's space shows while a doctor is signed in: a scrolling list of the
// status card, the prescriptions and PC cards (verified account), the steps (account under
// review), the account rows with the paper size, and the deletion. It follows the doctor
// it is given (the page gives it every republication) and the draft's line count; a
// language change builds it again. Its actions talk to the service themselves and show
// their outcome in the message bar.
class VueCompte final : public ord_espace::ListeCompte {
    Q_OBJECT
public:
    explicit VueCompte(QWidget* parent = nullptr);

    void definirMedecin(std::shared_ptr<const Medecin> medecin);
    const std::shared_ptr<const Medecin>& medecin() const { return _medecin; }

    // The actions, public for the page's keyboard and for tests.
    QCoro::Task<void> _changerMdp();
    QCoro::Task<void> _renvoyerEmail();
    QCoro::Task<void> _supprimerCompte();
    QCoro::Task<void> _changerFormat(QString format);
    void _ouvrir(QWidget* page);

protected:
    bool aUnCompte() const override { return _medecin != nullptr; }
    void remplir(QVBoxLayout* colonne, QWidget* contenu) override;

private:
    QWidget* carteEtapes(const S& s, const Medecin& medecin);
    QWidget* carteCompte(const S& s, const Medecin& medecin);

    std::shared_ptr<const Medecin> _medecin;
};

} // namespace espace_medecin
