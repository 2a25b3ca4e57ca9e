/*
 * Builds the doctor's offline prescriptions card, which registers this PC for offline issuing or
 * shows its state once registered, and the dialog that lists and revokes the account's PCs. The
 * card listens to two observable values: a change of PosteHorsLigne::poste() rebuilds its body, a
 * change of OrdSynchro::enAttente() refreshes the waiting line alone. Clicks start coroutines that
 * hold a QPointer to their widget and test it after a wait before touching that widget again.
 * Revoking this very PC first sends its offline prescriptions, then checks that none still waits,
 * then revokes, then forgets the local identity. A language change rebuilds the texts of both the
 * card and the list.
 */
#include "ecrans/ordonnances/medecin/carte_hors_ligne.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/hors_ligne/ord_synchro.h"
#include "donnees/ordonnances/hors_ligne/poste_hors_ligne.h"
#include "donnees/ordonnances/medecin.h"
#include "donnees/ordonnances/ord_locales.h"
#include "donnees/ordonnances/ord_messages.h"
#include "donnees/ordonnances/ord_textes.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "ecrans/ordonnances/commun/dialogue_textes.h"
#include "ecrans/ordonnances/commun/ord_carte.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/dialogue.h"
#include "socle_ui/icones.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace espace_medecin_page {

// Gives the instant as text in the language of s. It is declared outside the unnamed namespace, so
// it has external linkage, unlike the helpers below.
QString _dateHeure(const S& s, const std::optional<QDateTime>& instant) {
    // Both a missing instant and an invalid QDateTime end as a dash, so callers can pass a contact
    // date without testing it first.
    if (!instant || !instant->isValid())
        return u"–"_s;
    return ord_textes::date(s, *instant, true);
}

} // namespace espace_medecin_page

namespace {

using espace_medecin_page::_dateHeure;

QString titreConfigurer(const S& s) {
    return s.choisir(u"Configurer ce poste", u"Set up this computer", u"Diesen PC einrichten");
}

QString texteNonConfigure(const S& s) {
    return s.choisir(
        u"Configurez ce poste pour émettre des ordonnances même sans Internet. Elles sont "
        u"signées sur le poste, imprimées avec un QR code vérifiable hors ligne, puis envoyées "
        u"au serveur dès que la connexion revient.",
        u"Set up this computer to issue prescriptions even without Internet. They are signed "
        u"on the computer, printed with a QR code that can be checked offline, and sent to the "
        u"server as soon as the connection is back.",
        u"Richten Sie diesen PC ein, um Rezepte auch ohne Internet auszustellen. Sie werden "
        u"auf dem PC signiert, mit einem offline prüfbaren QR-Code gedruckt und an den Server "
        u"gesendet, sobald die Verbindung wieder da ist.");
}

QString libelleContact(const S& s) {
    return s.choisir(u"Dernière connexion au serveur : ", u"Last connection to the server: ",
                     u"Letzte Verbindung zum Server: ");
}

QString titrePostes(const S& s) {
    return s.choisir(u"Postes de votre compte", u"Computers of your account", u"PCs Ihres Kontos");
}

// Zero and one have sentences of their own because the wording changes with the number in all
// three languages.
QString texteEnAttente(const S& s, int n) {
    if (n == 0)
        return s.choisir(u"Aucune ordonnance en attente d'envoi",
                         u"No prescriptions waiting to be sent",
                         u"Keine Rezepte warten auf das Senden");
    if (n == 1)
        return s.choisir(u"1 ordonnance en attente d'envoi", u"1 prescription waiting to be sent",
                         u"1 Rezept wartet auf das Senden");
    // The translated parts start with a space, so the number is simply put in front: 3 gives "3
    // ordonnances en attente d'envoi".
    return QString::number(n) + s.choisir(u" ordonnances en attente d'envoi",
                                          u" prescriptions waiting to be sent",
                                          u" Rezepte warten auf das Senden");
}

QLabel* icone(QStringView nom) {
    auto* etiquette = new QLabel;
    etiquette->setObjectName(u"icone"_s);
    Icones::montrer(etiquette, Icones::material(nom), 24, ord_ui::bleu);
    return etiquette;
}

// A thin separator: the alpha of 31 out of 255 leaves the black line at about 12 % opacity.
QFrame* trait() {
    auto* ligne = new QFrame;
    ligne->setFrameShape(QFrame::HLine);
    ligne->setStyleSheet(u"color: rgba(0, 0, 0, 31);"_s);
    return ligne;
}

// The text of a list value, whatever its JSON type.
QString texteDe(const Json& valeur) {
    // A string is taken out as it is, because dump() would keep its JSON quotes. Null becomes an
    // empty text, and a number such as 42 goes through dump() and gives "42".
    if (valeur.is_string())
        return QString::fromStdString(valeur.get<std::string>());
    if (valeur.is_null())
        return {};
    return QString::fromStdString(valeur.dump());
}

// Reads an identifier that may arrive as an integer or as a whole floating-point number. Other
// types, a string such as "12" included, give nothing.
std::optional<std::int64_t> entierDe(const Json& valeur) {
    if (valeur.is_number_integer())
        return valeur.get<std::int64_t>();
    if (valeur.is_number_float()) {
        const double nombre = valeur.get<double>();
        // The cast drops the fraction, so comparing back tells whole numbers apart: 7.0 gives 7,
        // while 7.5 is cut to 7, no longer matches and is refused.
        if (nombre == static_cast<double>(static_cast<std::int64_t>(nombre)))
            return static_cast<std::int64_t>(nombre);
    }
    return std::nullopt;
}

// A row that acts as a button: Space, Enter and a click run it.
class LigneCliquable final : public QWidget {
public:
    explicit LigneCliquable(std::function<void()> action) : _action(std::move(action)) {
        // StrongFocus lets the row be reached with Tab as well as by a click; without it a plain
        // QWidget would never receive the keys handled below.
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* evenement) override {
        // The action runs on release, and only inside the row, so pressing and then dragging away
        // before letting go cancels the click as on a real button.
        if (evenement->button() == Qt::LeftButton &&
            rect().contains(evenement->position().toPoint()))
            _action();
    }
    void keyPressEvent(QKeyEvent* evenement) override {
        // Key_Return is the main key and Key_Enter the one of the numeric keypad, so both have to
        // be tested.
        if (evenement->key() == Qt::Key_Space || evenement->key() == Qt::Key_Return ||
            evenement->key() == Qt::Key_Enter) {
            _action();
            return;
        }
        // Other keys go to the base class, which ignores them so that they can reach the parent
        // widget.
        QWidget::keyPressEvent(evenement);
    }

private:
    std::function<void()> _action;
};

// The rows of the PC list: 460 logical pixels wide where the window leaves room, narrower
// (the texts wrapping) in a narrow window, so that every row keeps its button.
class ColonnePostes final : public QWidget {
public:
    static constexpr int largeur = 460;
    ColonnePostes() { setMaximumWidth(largeur); }
    // Only the width is imposed; the height stays the one computed by the layout. No minimum width
    // is set, which is what lets the column shrink below 460.
    QSize sizeHint() const override { return {largeur, QWidget::sizeHint().height()}; }
};

// The list of the account's PCs, shown in a dialog that stays open across revocations.
class ListePostes final : public QWidget {
public:
    // The frame of the dialog is built once here; the title text and the rows come from
    // construire(), which has to run last because it fills _titre and _lignes.
    ListePostes(std::vector<Json> postes, QWidget* carte)
        : _postes(std::move(postes)), _carte(carte) {
        setObjectName(u"listePostes"_s);
        auto* colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(24, 24, 24, 12);
        colonne->setSpacing(12);
        _titre = elements_bureau::etiquette({}, 20, QFont::Normal, Qt::black);
        _titre->setObjectName(u"titreDialogue"_s);
        colonne->addWidget(_titre);
        auto* lignes = new ColonnePostes;
        _lignes = new QVBoxLayout(lignes);
        _lignes->setContentsMargins(0, 0, 0, 0);
        _lignes->setSpacing(0);
        colonne->addWidget(lignes);
        auto* boutons = new QDialogButtonBox(QDialogButtonBox::Close);
        _fermer = boutons->button(QDialogButtonBox::Close);
        _fermer->setObjectName(u"fermer"_s);
        // The Close button has the reject role, so clicking it emits rejected. The result is an
        // empty QVariant, as CarteHorsLigne::_postes() makes no use of it.
        connect(boutons, &QDialogButtonBox::rejected, this,
                [this] { fermerDialogue(this, QVariant()); });
        colonne->addWidget(boutons);
        construire();
    }

protected:
    // The title and rows are rebuilt from _postes in the new language, without asking the service
    // again.
    void changeEvent(QEvent* evenement) override {
        if (evenement->type() == QEvent::LanguageChange)
            construire();
        QWidget::changeEvent(evenement);
    }

private:
    // Empties the column and recreates a row for each object in _postes. It runs at construction,
    // on a language change and after a successful revocation, so it must not depend on the rows
    // left by an earlier run.
    void construire() {
        const S& s = S::of(this);
        _titre->setText(titrePostes(s));
        elements_bureau::vider(_lignes);
        const std::optional<PosteInfo> poste = PosteHorsLigne::poste().valeur();
        for (const Json& element : _postes) {
            // An element that is not an object has no fields to show and would otherwise appear as
            // a nameless revoked PC.
            if (!element.is_object())
                continue;
            // Any status other than "actif", or none at all, is shown as revoked. The contains()
            // test has to come first: reading a missing key through [] on a const JSON value is
            // undefined behaviour.
            const bool actif = element.contains("statut") && element["statut"] == "actif";
            const std::optional<std::int64_t> lu =
                element.contains("id") ? entierDe(element["id"]) : std::nullopt;
            // Kept apart from the number, because the fallback value 0 would otherwise pass for an
            // identifier that was really read.
            const bool aId = lu.has_value();
            const std::int64_t id = lu.value_or(0);
            QString titre = element.contains("nom") ? texteDe(element["nom"]) : QString();
            // Marks the row of the PC in use: with a registered id of 7, the element whose id is 7
            // and whose name is "Cabinet" reads "Cabinet (ce poste)".
            if (poste && aId && id == poste->id())
                titre += u" ("_s + s.choisir(u"ce poste", u"this computer", u"dieser PC") + u")"_s;
            QString sousTitre;
            if (actif) {
                std::optional<QDateTime> contact;
                if (element.contains("dernier_contact")) {
                    // A null or unreadable date yields an invalid QDateTime, which leaves contact
                    // empty; the row then ends with the dash from _dateHeure.
                    const QDateTime lu = QDateTime::fromString(texteDe(element["dernier_contact"]),
                                                               Qt::ISODateWithMs);
                    if (lu.isValid())
                        contact = lu;
                }
                sousTitre = libelleContact(s) + _dateHeure(s, contact);
            } else {
                sousTitre = s.choisir(u"Révoqué", u"Revoked", u"Gesperrt");
            }

            auto* ligne = new QWidget;
            ligne->setObjectName(u"poste"_s);
            auto* rangee = new QHBoxLayout(ligne);
            rangee->setContentsMargins(0, 8, 0, 8);
            rangee->setSpacing(16);
            rangee->addWidget(icone(actif ? u"computer" : u"block"));
            auto* textes = new QVBoxLayout;
            textes->setSpacing(2);
            QLabel* etiquetteTitre =
                elements_bureau::etiquette(titre, 16, QFont::Normal, Qt::black);
            etiquetteTitre->setObjectName(u"titrePoste"_s);
            textes->addWidget(etiquetteTitre);
            QLabel* etiquetteSous =
                elements_bureau::etiquette(sousTitre, 14, QFont::Normal, ord_ui::secondaire);
            etiquetteSous->setObjectName(u"sousTitrePoste"_s);
            textes->addWidget(etiquetteSous);
            rangee->addLayout(textes, 1);
            // Revoking needs an identifier to send, so an active PC without a readable id is
            // listed but gets no button.
            if (actif && aId) {
                auto* revoquer = new QPushButton(s.choisir(u"Révoquer", u"Revoke", u"Sperren"));
                revoquer->setObjectName(u"revoquer"_s);
                revoquer->setFlat(true);
                // The click comes long after this loop turn has ended, so the lambda takes the id
                // by value.
                const std::int64_t idPoste = id;
                connect(revoquer, &QPushButton::clicked, this, [this, idPoste] {
                    socle::sansAttendre(revoquerPoste(idPoste), "révocation d'un poste");
                });
                rangee->addWidget(revoquer);
            }
            _lignes->addWidget(ligne);
        }
    }

    // Whether rows of this doctor issued on this PC still wait to be sent.
    static QCoro::Task<bool> lignesEnAttente(std::int64_t medecinId, std::int64_t posteId) {
        // Being static, this coroutine holds no pointer to the dialog and can finish even if the
        // dialog is destroyed while the rows are read.
        const std::vector<OrdLocale> lignes = co_await OrdLocales::duMedecin(medecinId);
        // The marker is compared with whole lines of the summary, hence the split below: for PC 7,
        // "a=7" matches the line "a=7" but not "a=70", which a plain substring search would
        // accept.
        const QString marque = u"a="_s + QString::number(posteId);
        for (const OrdLocale& ligne : lignes) {
            if (ligne.statut() == u"attente" && ligne.resume().split(u'\n').contains(marque))
                co_return true;
        }
        co_return false;
    }

    // Asks for confirmation, then revokes the PC and shows the list the service sends back. For
    // the PC in use, the offline prescriptions are sent first, and the method stops with a message
    // if some still wait.
    QCoro::Task<void> revoquerPoste(std::int64_t id) {
        // The dialog can be destroyed during any co_await below. The guard then becomes null, and
        // no member may be used any more, while the locals of the coroutine stay valid.
        QPointer<ListePostes> garde(this);
        const S& s = S::of(this);
        auto question = confirmer(
            this, {},
            s.choisir(u"Révoquer ce poste ? Il ne pourra plus émettre d'ordonnances hors ligne.",
                      u"Revoke this computer? It will no longer be able to issue offline "
                      u"prescriptions.",
                      u"Diesen PC sperren? Er kann dann keine Offline-Rezepte mehr ausstellen."),
            s.choisir(u"Révoquer", u"Revoke", u"Sperren"),
            s.choisir(u"Annuler", u"Cancel", u"Abbrechen"));
        const std::optional<bool> oui = co_await question;
        // The answer has three states: yes, no, or an empty optional. Only an explicit yes goes
        // on.
        if (!garde || oui != std::optional<bool>(true))
            co_return;
        try {
            // A copy, not a reference: it is used again after the sending has been awaited, when
            // the shared value may have changed.
            const std::optional<PosteInfo> poste = PosteHorsLigne::poste().valeur();
            const bool cePoste = poste && poste->id() == id;
            if (cePoste) {
                // The service refuses what a revoked PC signed: what this one issued offline
                // goes out first, and nothing is revoked while some of it still waits.
                co_await OrdSynchro::lancer();
                const bool attente = co_await lignesEnAttente(poste->medecin(), poste->id());
                if (!garde)
                    co_return;
                if (attente) {
                    // The language may have changed during the waits, so the texts are fetched
                    // again instead of using s.
                    const S& sApres = S::of(this);
                    afficherMessage(
                        this, sApres.choisir(u"Des ordonnances hors ligne de ce poste attendent "
                                             u"l'envoi. Envoyez-les avant de révoquer ce poste.",
                                             u"Offline prescriptions from this computer are "
                                             u"waiting to be sent. Send them before revoking it.",
                                             u"Offline-Rezepte dieses PCs warten auf das Senden. "
                                             u"Senden Sie sie vor dem Sperren."));
                    co_return;
                }
            }
            // The revocation comes before oublier(): if the service refuses, the exception skips
            // the next step and this PC keeps its identity.
            std::vector<Json> liste = co_await OrdApi::revoquerAppareil(id);
            // Done before the guard is tested, so that the identity of a PC just revoked is
            // forgotten even if the dialog has been closed in the meantime.
            if (cePoste)
                co_await PosteHorsLigne::oublier();
            if (!garde)
                co_return;
            _postes = std::move(liste);
            construire();
        } catch (const std::exception& erreur) {
            // Catches failures of the sending, the local reading, the revocation and the
            // forgetting alike. The rows on screen are left as they were.
            if (garde)
                afficherMessage(this, messageErreurOrd(this, erreur));
        }
    }

    // The source of the rows: construire() reads it again each time, and the service's answer to a
    // revocation replaces it as a whole.
    std::vector<Json> _postes;
    QPointer<QWidget> _carte;
    QLabel* _titre;
    QVBoxLayout* _lignes;
    QPushButton* _fermer;
};

// The card itself. Its body has two forms, chosen by enregistrePourMedecin(): the waiting line and
// the access to the PC list, or the button that registers this PC.
class CarteHorsLigne final : public QWidget {
public:
    CarteHorsLigne(const Medecin& medecin, QWidget* parent)
        : QWidget(parent), _medecinId(medecin.id()), _medecin(medecin) {
        setObjectName(u"carteHorsLigne"_s);
        auto* colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(0, 0, 0, 0);
        auto* corps = new QWidget;
        _corps = new QVBoxLayout(corps);
        _corps->setContentsMargins(0, 0, 0, 0);
        _corps->setSpacing(8);
        colonne->addWidget(new OrdCarte(corps));
        // Both listeners are in place before the reading of the identity starts below, so a value
        // published by that reading reaches the card.
        PosteHorsLigne::poste().ecouter(this, [this] { construire(); });
        // A new count changes only the waiting line; the rest of the body, with its focus, is left
        // alone.
        OrdSynchro::enAttente().ecouter(this, [this] { actualiserAttente(); });
        construire();
        socle::sansAttendre(PosteHorsLigne::lire(), "lecture de l'identité du poste");
    }

protected:
    void changeEvent(QEvent* evenement) override {
        if (evenement->type() == QEvent::LanguageChange)
            construire();
        QWidget::changeEvent(evenement);
    }

private:
    // A PC registered for another doctor counts as not configured here, so the card offers to set
    // it up instead of showing that doctor's state.
    bool enregistrePourMedecin() const {
        const std::optional<PosteInfo>& poste = PosteHorsLigne::poste().valeur();
        return poste && poste->medecin() == _medecinId;
    }

    // Empties the body and builds it again for the current registration and language. It may run
    // while an operation is in progress, so the new buttons take their state from _occupe.
    void construire() {
        const S& s = S::of(this);
        elements_bureau::vider(_corps);
        // The widgets just cleared must not be reached through old pointers. Null also tells
        // actualiserAttente() and definirOccupe() which form of the body is present.
        _attente = nullptr;
        _envoyerBouton = nullptr;
        _configurerBouton = nullptr;

        auto* tete = new QHBoxLayout;
        tete->setSpacing(16);
        tete->addWidget(icone(u"cloud_off"), 0, Qt::AlignTop);
        auto* textes = new QVBoxLayout;
        textes->setSpacing(2);
        QLabel* titre = elements_bureau::etiquette(
            s.choisir(u"Ordonnances hors ligne", u"Offline prescriptions", u"Offline-Rezepte"), 16,
            QFont::DemiBold, Qt::black);
        titre->setObjectName(u"titreCarte"_s);
        textes->addWidget(titre);
        QString sousTitre;
        const bool enregistre = enregistrePourMedecin();
        if (enregistre) {
            const PosteInfo& poste = *PosteHorsLigne::poste().valeur();
            sousTitre = s.choisir(u"Ce poste : ", u"This computer: ", u"Dieser PC: ") +
                        poste.nom() + u"\n"_s + libelleContact(s) + _dateHeure(s, poste.contact());
        } else {
            sousTitre = texteNonConfigure(s);
        }
        QLabel* sous = elements_bureau::etiquette(sousTitre, 14, QFont::Normal, ord_ui::secondaire);
        sous->setObjectName(u"sousTitreCarte"_s);
        sous->setWordWrap(true);
        textes->addWidget(sous);
        tete->addLayout(textes, 1);
        auto* enTete = new QWidget;
        enTete->setLayout(tete);
        tete->setContentsMargins(0, 0, 0, 0);
        _corps->addWidget(enTete);

        if (enregistre) {
            _corps->addWidget(trait());
            auto* attente = new QWidget;
            attente->setObjectName(u"ligneAttente"_s);
            auto* rangee = new QHBoxLayout(attente);
            rangee->setContentsMargins(0, 0, 0, 0);
            rangee->setSpacing(16);
            _iconeAttente = new QLabel;
            rangee->addWidget(_iconeAttente);
            _attente = elements_bureau::etiquette({}, 15, QFont::Normal, Qt::black);
            _attente->setObjectName(u"texteAttente"_s);
            rangee->addWidget(_attente, 1);
            _envoyerBouton =
                new QPushButton(s.choisir(u"Envoyer maintenant", u"Send now", u"Jetzt senden"));
            _envoyerBouton->setObjectName(u"envoyerMaintenant"_s);
            _envoyerBouton->setFlat(true);
            connect(_envoyerBouton, &QPushButton::clicked, this, [this] {
                socle::sansAttendre(_envoyer(), "envoi des ordonnances hors ligne");
            });
            rangee->addWidget(_envoyerBouton);
            _corps->addWidget(attente);
            _corps->addWidget(trait());

            auto* postes = new LigneCliquable(
                [this] { socle::sansAttendre(_postes(), "liste des postes du compte"); });
            postes->setObjectName(u"lignePostes"_s);
            auto* rangeePostes = new QHBoxLayout(postes);
            rangeePostes->setContentsMargins(0, 4, 0, 4);
            rangeePostes->setSpacing(16);
            rangeePostes->addWidget(icone(u"devices"));
            rangeePostes->addWidget(
                elements_bureau::etiquette(titrePostes(s), 15, QFont::Normal, Qt::black), 1);
            rangeePostes->addWidget(icone(u"chevron_right"));
            _corps->addWidget(postes);
            // The label and icon were created empty; this call fills them and sets the visibility
            // and state of the send button.
            actualiserAttente();
        } else {
            _configurerBouton = new QPushButton(titreConfigurer(s));
            _configurerBouton->setObjectName(u"configurer"_s);
            _configurerBouton->setIcon(Icones::icone(Icones::material(u"computer"), Qt::white));
            _configurerBouton->setStyleSheet(
                u"QPushButton { background: %1; color: white; border: none; border-radius: 18px;"
                u" padding: 8px 20px; } QPushButton:disabled { background: rgba(0,0,0,31);"
                u" color: rgba(0,0,0,97); }"_s.arg(ord_ui::bleu.name()));
            // If the body is rebuilt during a registration, the new button must start disabled,
            // otherwise a second registration could be started.
            _configurerBouton->setEnabled(!_occupe);
            connect(_configurerBouton, &QPushButton::clicked, this,
                    [this] { socle::sansAttendre(_configurer(), "configuration du poste"); });
            _corps->addWidget(_configurerBouton, 0, Qt::AlignLeft);
        }
    }

    // Refreshes the waiting line from the current count. The count can change while the card shows
    // its unconfigured form, which has no such line, hence the test on _attente.
    void actualiserAttente() {
        if (_attente == nullptr)
            return;
        const int n = OrdSynchro::enAttente().valeur();
        // With n at 0 the icon is cloud_done and the send button is hidden; with n at 2 it is
        // cloud_upload and the button shows.
        Icones::montrer(_iconeAttente, Icones::material(n == 0 ? u"cloud_done" : u"cloud_upload"),
                        24, ord_ui::bleu);
        _attente->setText(texteEnAttente(S::of(this), n));
        _envoyerBouton->setVisible(n != 0);
        _envoyerBouton->setEnabled(!_occupe);
    }

    // Records the busy state and applies it to whichever button exists. The flag outlives the
    // buttons, so a later rebuild can apply it again.
    void definirOccupe(bool occupe) {
        _occupe = occupe;
        if (_envoyerBouton != nullptr)
            _envoyerBouton->setEnabled(!occupe);
        if (_configurerBouton != nullptr)
            _configurerBouton->setEnabled(!occupe);
    }

    // Starts the sending by hand. The flag refuses a second run while one is in progress and is
    // released on success and failure alike, provided the card still exists.
    QCoro::Task<void> _envoyer() {
        if (_occupe)
            co_return;
        QPointer<CarteHorsLigne> garde(this);
        definirOccupe(true);
        try {
            co_await OrdSynchro::lancer();
        } catch (const std::exception&) {
            // The upload deals with its own failures.
        }
        if (garde)
            definirOccupe(false);
    }

    // Asks for a name, then registers this PC for the doctor of the card. On success nothing is
    // redrawn here: the listener on PosteHorsLigne::poste() is what switches the card to its other
    // form.
    QCoro::Task<void> _configurer() {
        if (_occupe)
            co_return;
        QPointer<CarteHorsLigne> garde(this);
        const S& s = S::of(this);
        ChampDialogue champ;
        champ.libelle = s.choisir(u"Nom du poste", u"Computer name", u"Name des PCs");
        // The machine's host name is only a suggestion that the doctor can replace, up to 120
        // characters.
        champ.initial = QSysInfo::machineHostName();
        champ.longueurMax = 120;
        auto dialogue = demanderTextes(this, {champ}, titreConfigurer(s), titreConfigurer(s), {},
                                       texteNonConfigure(s));
        const std::optional<QStringList> textes = co_await dialogue;
        // A dialog closed without an answer ends here, before the card is marked busy, so there is
        // nothing to release.
        if (!garde || !textes || textes->isEmpty())
            co_return;
        // Spaces around the name are dropped; a name made of spaces alone becomes empty and
        // registers nothing.
        const QString nom = textes->first().trimmed();
        if (nom.isEmpty())
            co_return;
        // Set before the registration is awaited, so that a rebuild triggered meanwhile creates
        // its button disabled.
        definirOccupe(true);
        try {
            co_await PosteHorsLigne::enregistrer(_medecin, nom);
        } catch (const std::exception& erreur) {
            if (garde)
                afficherMessage(this, messageErreurOrd(this, erreur));
        }
        if (garde)
            definirOccupe(false);
    }

    // Fetches the list before opening the dialog, so a failure shows a message on the card and no
    // empty dialog appears.
    QCoro::Task<void> _postes() {
        QPointer<CarteHorsLigne> garde(this);
        std::vector<Json> postes;
        try {
            postes = co_await OrdApi::appareils();
        } catch (const std::exception& erreur) {
            if (garde)
                afficherMessage(this, messageErreurOrd(this, erreur));
            co_return;
        }
        if (!garde)
            co_return;
        QWidget* contenu = ordTheme(new ListePostes(std::move(postes), this));
        // Waits until the dialog ends. Nothing after this touches the card, so the guard needs no
        // further test.
        co_await ouvrirDialogue(this, contenu);
    }

    std::int64_t _medecinId;
    // A copy, because the registration runs long after the constructor's argument may be gone.
    Medecin _medecin;
    bool _occupe = false;
    QVBoxLayout* _corps;
    // Not reset by construire(), so it may be used only when _attente is not null, as
    // actualiserAttente() checks.
    QLabel* _iconeAttente = nullptr;
    QLabel* _attente = nullptr;
    QPushButton* _envoyerBouton = nullptr;
    QPushButton* _configurerBouton = nullptr;
};

} // namespace

// The one way in for other code, as the class is private to this unit. With a parent, Qt deletes
// the card along with it; without one, the caller owns it.
QWidget* carteHorsLigne(const Medecin& medecin, QWidget* parent) {
    return new CarteHorsLigne(medecin, parent);
}
