#pragma once

#include "donnees/ordonnances/service/ord_api.h"
#include "ecrans/ordonnances/commun/ord_cadre.h"
#include "socle_ui/theme.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QFont>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class BarreTitre;
class ChampFormulaire;
class OrdBoutonPrincipal;
class OrdTitreSection;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class S;
class TirerPourActualiser;

namespace espace_medecin {
class LigneCompte;
class VueErreur;
} // namespace espace_medecin

// What the doctor's and the pharmacy's spaces have in common: the page frame, the sign-in
// form, the status card, the onboarding steps, the account rows and actions, and the
// profile form. Each space gives its own texts and its own side of the service.
namespace ord_espace {

// A text in the language of an S.
using Texte = std::function<QString(const S&)>;

inline const QColor vert = QColor::fromRgba(0xFF1E7E34);
inline const QColor rouge = QColor::fromRgba(0xFFB3261E);
inline const QColor ambre = QColor::fromRgba(0xFF8A5A00);
inline const QColor gris38 = QColor(0, 0, 0, 97);
inline const QColor bleuClair = Theme::bleuClair;

// A wrapping plain-text label of taille pixels in couleur.
QLabel* texte(const QString& contenu, int taille, QFont::Weight graisse, const QColor& couleur,
              QWidget* parent, const QString& nom = {});
// A text with a line height of 1.4 (its words also its accessible name).
QLabel* texteAere(const QString& contenu, QWidget* parent, const QString& nom);
// A Material icon of taille pixels.
QLabel* icone(const QString& glyphe, int taille, const QColor& couleur, QWidget* parent);
// The 1-pixel line between the rows of a card.
QFrame* separateur(QWidget* parent);

// "Aucun justificatif envoyé", "1 justificatif envoyé", "n justificatifs envoyés".
QString justificatifs(const S& s, qint64 n);

// The texts of a status card that differ from one side to the other.
struct TextesStatut {
    // The text of a verified account.
    QString verifie;
    // The text of an account still being checked (any status but the three others).
    QString enCours;
    // Between "Motif" and the reason, the same in every language.
    QString separateurMotif = QStringLiteral("\u00a0: ");
};

// Fills carte with the status card of an account: icon and bold title in the status
// colour, "Motif", the separator and the reason when there is one, then the text. A refused or
// suspended account reads the contact text with the support mailbox. Object names:
// "iconeStatut" (its "glyphe" property), "titreStatut", "motifStatut", "texteStatut".
void remplirCarteStatut(QWidget* carte, const S& s, const QString& statut, const QString& motif,
                        const TextesStatut& textes);

// One onboarding step: done, in progress, or to do; its explanation and button only when
// given.
class Etape final : public QWidget {
    Q_OBJECT
public:
    Etape(bool faite, bool enCours, const QString& titre, const QString& explication = {},
          QWidget* bouton = nullptr, QWidget* parent = nullptr);
};

// The four steps of an account under review: created, e-mail confirmed (with "Renvoyer
// l'e-mail" while it is not), documents sent (its explication while none is, and always a
// button to the documents), and the team's check in progress. The buttons call renvoyer
// and ouvrirJustificatifs in the context of contexte. Object name "carteEtapes".
QWidget* carteEtapes(const S& s, bool emailVerifie, int documents,
                     const QString& explicationJustificatifs, QObject* contexte,
                     std::function<void()> renvoyer, std::function<void()> ouvrirJustificatifs);

// The account actions, shown in vue's message bar while vue lives.
//
// The password change dialog; a new password under 8 characters is refused here.
QCoro::Task<void> changerMotDePasse(QWidget* vue,
                                    QCoro::Task<OrdApi::Json> (*appel)(QString, QString));
// The confirmation e-mail sent again.
QCoro::Task<void> renvoyerConfirmation(QWidget* vue, QCoro::Task<OrdApi::Json> (*appel)());
// The deletion dialog with explication, then the deletion confirmed by the password. The
// session is cleared on success, so vue goes: the message goes to the window's bar.
QCoro::Task<void> supprimerCompte(QWidget* vue, QString explication,
                                  QCoro::Task<void> (*appel)(QString));

// The scrolling list of an account view, built again (at the same place, with the same
// control focused) for each new account and each language change.
class ListeCompte : public ListeDefilante {
    Q_OBJECT
public:
    explicit ListeCompte(QWidget* parent = nullptr);

protected:
    // Whether there is an account to show.
    virtual bool aUnCompte() const = 0;
    // Adds the account's cards to colonne, in contenu.
    virtual void remplir(QVBoxLayout* colonne, QWidget* contenu) = 0;
    void construire();

    void changeEvent(QEvent* evenement) override;
};

// The rows of an account card, separated by 1-pixel dividers.
class CarteLignes final {
public:
    CarteLignes();

    void ajouter(QWidget* ligne);
    // A row named nom with the icon glyphe.
    espace_medecin::LigneCompte* ligne(const char* nom, const char* glyphe, const QString& titre,
                                       const QString& sousTitre, bool chevron);
    // The last two rows of every account: "Changer le mot de passe" and "Se déconnecter",
    // connected in the context of contexte.
    void ajouterSession(const S& s, QObject* contexte, std::function<void()> changerMdp,
                        std::function<void()> deconnecter);
    // Where rows are placed (a child for ajouter), and the finished card.
    QWidget* contenu() const { return _contenu; }
    QWidget* carte() const;

private:
    QWidget* _contenu;
    QVBoxLayout* _colonne;
};

// Pushes page on the navigator of contexte (deletes it when there is none).
void ouvrirPage(QWidget* contexte, QWidget* page);

// The red "Supprimer le compte" button under an account view, with the icon glyphe.
QPushButton* boutonSupprimer(QWidget* parent, const QString& glyphe);

// The sign-in form of a space: e-mail and password, the forgotten-password link, the
// sign-in button, and below the card the button that opens registration while
// registration is open. A sign-in publishes the account in the session; the page follows
// from there.
class VueConnexionCommune : public ListeDefilante {
    Q_OBJECT
public:
    struct Textes {
        // The icon over the introduction, and the introduction.
        QString glyphe;
        Texte presentation;
        // The create-account button and its icon.
        Texte creer;
        QString glypheCreer;
        // The forgotten-password request names the pharmacy's role.
        bool pharmacie = false;
    };

    explicit VueConnexionCommune(Textes textes, QWidget* parent = nullptr);

    ChampFormulaire* email() const { return _email; }
    ChampFormulaire* motDePasse() const { return _motDePasse; }
    OrdBoutonPrincipal* bouton() const { return _bouton; }

    QCoro::Task<void> _connecter();
    QCoro::Task<void> _mdpOublie();

protected:
    // The sign-in of this side; throws OrdErreur.
    virtual QCoro::Task<void> seConnecter(QString email, QString motDePasse) = 0;
    // The registration page of this side.
    virtual QWidget* pageInscription() const = 0;

    void changeEvent(QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    void retranslate();
    void basculerMasque();

    Textes _textes;
    QVBoxLayout* _colonne;
    QLabel* _presentation;
    ChampFormulaire* _email;
    QToolButton* _oeil;
    ChampFormulaire* _motDePasse;
    QPushButton* _oublie;
    OrdBoutonPrincipal* _bouton;
    QPushButton* _creer;
    bool _masque = true;
};

// The frame of a space: its title bar (a back button only with a page below), and one of
// its views: a progress indicator until the stored token has been read, the sign-in view
// without a token, the account view inside pull-to-refresh (F5 included) while an account
// is published, the error view of the last refresh while none is, else the progress
// indicator. The side's page calls afficherVue() whenever its session changes.
class PageEspace : public QWidget {
    Q_OBJECT
public:
    // Once the stored token has been read.
    bool charge() const { return _charge; }
    // The view showing now.
    QWidget* vueCourante() const;
    espace_medecin::VueErreur* vueErreur() const { return _erreurVue; }
    TirerPourActualiser* tirer() const { return _tirer; }

Q_SIGNALS:
    // After each refresh.
    void actualise();

protected:
    // titre: the title bar's text; reessayer: the error view's "Actualiser"; deconnecter:
    // its "Se déconnecter"; actualiser: the pull-to-refresh action.
    PageEspace(Texte titre, VueConnexionCommune* connexion, ListeCompte* compte,
               std::function<void()> reessayer, std::function<QCoro::Task<void>()> deconnecter,
               std::function<QCoro::Task<void>()> actualiser, QWidget* parent);

    virtual bool aUnJeton() const = 0;
    // Whether an account is published; montrerCompte() gives it to the account view.
    virtual bool aUnCompte() const = 0;
    virtual void montrerCompte() = 0;

    void marquerCharge() { _charge = true; }
    // The failure of the last refresh (none: it succeeded).
    void definirErreur(std::exception_ptr erreur) { _erreurActualisation = std::move(erreur); }
    void afficherVue();

    void showEvent(QShowEvent* evenement) override;

private:
    void actualiserRetour();

    bool _charge = false;
    std::exception_ptr _erreurActualisation;
    BarreTitre* _barre;
    QStackedWidget* _pile;
    QWidget* _attente;
    VueConnexionCommune* _connexion;
    espace_medecin::VueErreur* _erreurVue;
    ListeCompte* _compte;
    TirerPourActualiser* _tirer;
};

// The profile form of an account: titled sections of cards of fields, the account's
// e-mail (not editable here) and "Enregistrer". Compares every field, trimmed, with the
// value the account had when the page opened, and sends only what changed; closes after
// a save, or at once when nothing changed. A failure that blames a field shows under it.
class PageProfil : public QWidget {
    Q_OBJECT
public:
    enum class Clavier { texte, telephone };
    using Texte = ord_espace::Texte;

    ChampFormulaire* champ(const QString& cle) const;

    QCoro::Task<void> _enregistrer();

protected:
    PageProfil(QString email, QWidget* parent);

    // A section title (its text set by retranslate) and the card under it, whose column
    // the fields go into.
    OrdTitreSection* ajouterSection();
    QVBoxLayout* ajouterCarte();
    // The grey note that explains the locked identity, at the top of carte.
    void ajouterNote(QVBoxLayout* carte);
    // A field of key cle starting with valeur: " *" after a required label, a lock at the
    // end of a locked one (read-only, never checked and never sent: it is not the user's
    // to fill).
    ChampFormulaire* _champ(const QString& cle, Texte libelle, const QString& valeur,
                            Clavier clavier = Clavier::texte, bool obligatoire = false,
                            bool verrouille = false);
    // Ends the form: the e-mail line and the button, then the texts.
    void terminer();

    // Sends the changes; throws OrdErreur.
    virtual QCoro::Task<void> envoyer(OrdApi::Json changes) = 0;
    virtual void retranslate();

    void changeEvent(QEvent* evenement) override;

private:
    QString _adresse;
    std::vector<std::pair<QString, ChampFormulaire*>> _champs;
    // The value each field had when the page opened; none for a locked field, never sent.
    std::vector<std::optional<QString>> _anciennes;
    QVBoxLayout* _colonne;
    QLabel* _note = nullptr;
    QLabel* _email = nullptr;
    OrdBoutonPrincipal* _bouton = nullptr;
};

} // namespace ord_espace
