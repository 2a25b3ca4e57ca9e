/*
 * Shows the supporting documents of the signed-in doctor or pharmacy, one card per kind of
 * document, and lets photos be added or deleted until the account is verified. The session's
 * account is the source: compteCourant() copies what is needed, afficher() rebuilds the whole list
 * from it, and the cards send back signals that start _ajouter() or _supprimer(). _envoi holds the
 * kind being uploaded and is empty otherwise; it blocks a second upload and decides which card
 * shows the progress ring. _focus remembers the focused button from one rebuild to the next.
 */
#include "ecrans/ordonnances/commun/justificatifs_page.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_messages.h"
#include "donnees/ordonnances/ord_textes.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "donnees/ordonnances/service/pharma_api.h"
#include "donnees/ordonnances/service/pharma_session.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/ordonnances/commun/ord_cadre.h"
#include "ecrans/ordonnances/commun/ord_carte.h"
#include "ecrans/ordonnances/commun/ord_photo.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "ecrans/ordonnances/editeur/editeur_commun.h"
#include "ecrans/ordonnances/medecin/espace_medecin_compte.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/indicateur_progression.h"
#include "socle_ui/theme.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor vert = QColor::fromRgba(0xFF1E7E34);

// The largest photo sent, in bytes, and its longest side, in pixels.
constexpr qint64 octetsMax = 5 * 1024 * 1024;
constexpr double coteMax = 2400;

// What the page reads of either kind of account.
struct Compte {
    // Once true, the page offers neither adding, deleting nor the e-mail button, and the
    // introduction changes to say so.
    bool verifie = false;
    std::vector<OrdDocument> documents;
    QString nom;
    QString numero;
    QString email;
};

// Gives nothing while no account is present in the chosen session. The result owns its strings and
// its list of documents, so it does not depend on the session's value staying unchanged while the
// page is being built.
std::optional<Compte> compteCourant(bool pharmacie) {
    if (pharmacie) {
        const auto& compte = PharmaSession::instance().pharmacie().valeur();
        if (!compte)
            return std::nullopt;
        return Compte{compte->verifie(), compte->documents(), compte->nom(), compte->numeroOrdre(),
                      compte->email()};
    }
    const auto& medecin = OrdSession::instance().medecin().valeur();
    if (!medecin)
        return std::nullopt;
    return Compte{medecin->verifie(), medecin->documents(), u"Dr "_s + medecin->nomComplet(),
                  medecin->numeroOrdre(), medecin->email()};
}

// The glyph's name is also stored as a property, because the label itself would not tell which
// icon it shows: "etatType" names both the empty circle and the tick.
QLabel* icone(QWidget* parent, const QString& nom, const QString& glyphe, int taille,
              const QColor& couleur) {
    auto* label = new QLabel(parent);
    label->setObjectName(nom);
    label->setProperty("glyphe", glyphe);
    Icones::montrer(label, Icones::material(glyphe), taille, couleur);
    return label;
}

// Chosen outside the coroutines: g++ 12 cannot hold a string literal in their frame.
QString envoye(const S& s) {
    return s.choisir(u"Justificatif envoyé", u"Document sent", u"Nachweis gesendet");
}

QString questionSuppression(const S& s) {
    return s.choisir(u"Supprimer ce justificatif\u00a0?", u"Delete this document?",
                     u"Diesen Nachweis löschen?");
}

QString libelleSupprimer(const S& s) {
    return s.choisir(u"Supprimer", u"Delete", u"Löschen");
}

// A verified account gets the same notice whatever its kind. Otherwise the kind decides which
// papers are asked for, and the photo advice follows after a blank line for both.
QString introduction(const S& s, bool pharmacie, bool verifie) {
    if (verifie)
        return s.choisir(u"Votre compte est vérifié : les justificatifs ne peuvent plus être "
                         u"modifiés. Pour un changement, contactez-nous.",
                         u"Your account is verified: the documents can no longer be changed. "
                         u"Please contact us for any change.",
                         u"Ihr Konto ist geprüft: Die Nachweise können nicht mehr geändert "
                         u"werden. Für Änderungen kontaktieren Sie uns bitte.");
    const QString description =
        pharmacie
            ? s.choisir(u"Une photo de la carte professionnelle du pharmacien titulaire (ou de "
                        u"l’attestation de l’Ordre) et de l’autorisation d’ouverture de "
                        u"l’officine.",
                        u"A photo of the responsible pharmacist’s professional card (or the "
                        u"Council certificate) and of the pharmacy’s opening authorisation.",
                        u"Ein Foto des Berufsausweises der verantwortlichen Apothekerin oder des "
                        u"verantwortlichen Apothekers (oder der Bescheinigung der Kammer) und der "
                        u"Betriebserlaubnis der Apotheke.")
            : s.choisir(u"Une photo de votre carte professionnelle (ou de l'attestation "
                        u"d'inscription à l'Ordre) et de votre pièce d'identité.",
                        u"A photo of your professional card (or medical council certificate) "
                        u"and of your ID.",
                        u"Ein Foto Ihres Berufsausweises (oder der Bescheinigung der "
                        u"Ärztekammer) und Ihres Ausweises.");
    return description + u"\n\n"_s +
           s.choisir(u"Conseil\u00a0: photo nette et bien éclairée, document entier visible, sans "
                     u"reflet.",
                     u"Tip: a sharp, well-lit photo showing the whole document, without glare.",
                     u"Tipp: scharfes, gut beleuchtetes Foto, ganzes Dokument sichtbar, ohne "
                     u"Spiegelung.");
}

} // namespace

namespace justificatifs {

// The order of these lists is the order of the cards. A cle does more than name a card: it is
// compared with OrdDocument::type(), sent as the type of an upload and used in the file name, so
// changing one would detach the documents already stored under it. The lists are static, so the
// returned reference stays valid.
const std::vector<TypeDocument>& types(bool pharmacie) {
    static const TypeDocument carte{u"carte_professionnelle"_s,
                                    u"Carte professionnelle ou attestation de l'Ordre"_s,
                                    u"Professional card or medical council certificate"_s,
                                    u"Arztausweis oder Bescheinigung der Ärztekammer"_s};
    static const TypeDocument autorisation{
        u"autorisation"_s, u"Autorisation d’ouverture de l’officine"_s,
        u"Pharmacy opening authorisation"_s, u"Betriebserlaubnis der Apotheke"_s};
    static const TypeDocument identite{u"piece_identite"_s, u"Pièce d'identité"_s,
                                       u"Identity document"_s, u"Ausweisdokument"_s};
    static const TypeDocument autre{u"autre"_s, u"Autre document (facultatif)"_s,
                                    u"Other document (optional)"_s,
                                    u"Weiteres Dokument (optional)"_s};
    static const std::vector<TypeDocument> medecin{carte, identite, autre};
    static const std::vector<TypeDocument> officine{carte, autorisation, identite, autre};
    return pharmacie ? officine : medecin;
}

QString extension(const QByteArray& octets) {
    // The length is given explicitly and covers the eight bytes that open a PNG file. Content that
    // does not start with them is named "jpg", whatever it holds, so this tells apart two formats
    // and validates neither.
    static const QByteArray signaturePng("\x89PNG\r\n\x1a\n", 8);
    return octets.startsWith(signaturePng) ? u"png"_s : u"jpg"_s;
}

std::optional<lanceur_url::LienVerifie> lienPdf(const QString& nom, const QString& numero,
                                                const QString& email) {
    // With the name "Dr X" and the number "123" the subject reads "Justificatifs – Dr X (123)".
    // Subject and body do not follow the application's language: they are addressed to the
    // support, and the body ends by asking for the PDF to be attached, as the link is built from
    // text alone.
    const QString sujet = u"Justificatifs – "_s + nom + u" ("_s + numero + u")"_s;
    const QString corps = u"Compte / Account : "_s + email + u"\nN° d'Ordre : "_s + numero +
                          u"\n\n(Joindre le PDF / Attach the PDF)\n"_s;
    return lanceur_url::lienMail(espace_medecin::adresseSupport(), sujet, corps);
}

// A card is a picture of one moment: its texts, rows and buttons are fixed here and never updated,
// and a change is shown by building another card. s and documents are used during the construction
// and not kept.
CarteType::CarteType(const S& s, const TypeDocument& type,
                     const std::vector<OrdDocument>& documents, bool envoiEnCours, bool suppression,
                     bool ajout, QWidget* parent)
    : QWidget(parent), _cle(type.cle) {
    setObjectName(u"carte_"_s + type.cle);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);

    // These pointers lead into the caller's vector, so they are good until the constructor ends
    // and must not be captured by a signal handler.
    std::vector<const OrdDocument*> duType;
    for (const OrdDocument& document : documents)
        if (document.type() == type.cle)
            duType.push_back(&document);

    auto* tete = new QHBoxLayout;
    tete->setSpacing(12);
    // One document of the kind is enough for the tick. Several may exist, and each gets its own
    // row below.
    tete->addWidget(duType.empty() ? icone(this, u"etatType"_s, u"radio_button_unchecked"_s, 24,
                                           ord_ui::secondaire)
                                   : icone(this, u"etatType"_s, u"check_circle"_s, 24, vert));
    QLabel* libelle =
        editeur_commun::etiquette(this, u"libelleType"_s, 15, Theme::texte, QFont::DemiBold);
    libelle->setText(s.choisir(type.fr, type.en, type.de));
    tete->addWidget(libelle, 1);
    colonne->addLayout(tete);

    // The rows under the header line up with its label.
    constexpr int retrait = 36;
    // The indent of 36 is the 24 pixels of the state icon plus the 12 of spacing in the header, so
    // the three numbers have to change together.
    for (const OrdDocument* document : duType) {
        auto* ligne = new QWidget(this);
        ligne->setObjectName(u"document"_s);
        auto* rangee = new QHBoxLayout(ligne);
        rangee->setContentsMargins(retrait, 0, 0, 0);
        rangee->setSpacing(12);
        rangee->addWidget(icone(ligne, u"iconeDocument"_s, u"image"_s, 22, ord_ui::bleu));
        auto* textes = new QVBoxLayout;
        textes->setSpacing(2);
        QLabel* titre = editeur_commun::etiquette(ligne, u"titreDocument"_s, 15, Theme::texte);
        titre->setText(envoye(s));
        textes->addWidget(titre);
        // A document without a creation date keeps its row and simply has no date line.
        if (document->creeLe()) {
            QLabel* date =
                editeur_commun::etiquette(ligne, u"dateDocument"_s, 13, ord_ui::secondaire);
            date->setText(ord_textes::date(s, *document->creeLe(), true));
            textes->addWidget(date);
        }
        rangee->addLayout(textes, 1);
        if (suppression) {
            auto* supprimer = new QToolButton(ligne);
            supprimer->setObjectName(u"supprimerDocument"_s);
            supprimer->setAutoRaise(true);
            supprimer->setStyleSheet(styleBoutonBarreTitre());
            supprimer->setIcon(
                Icones::icone(Icones::material(u"delete_outline"), ord_ui::secondaire));
            supprimer->setIconSize(QSize(22, 22));
            supprimer->setFixedSize(40, 40);
            supprimer->setToolTip(libelleSupprimer(s));
            supprimer->setAccessibleName(libelleSupprimer(s));
            // The id is copied because the handler runs long after the document pointer has
            // stopped being valid.
            const std::int64_t id = document->id();
            // this-> is needed: the local button named supprimer hides the signal of the same
            // name.
            connect(supprimer, &QToolButton::clicked, this,
                    [this, id] { Q_EMIT this->supprimer(id); });
            rangee->addWidget(supprimer, 0, Qt::AlignVCenter);
        }
        colonne->addWidget(ligne);
    }

    // The progress ring takes the place of the add button. While one card uploads, the page passes
    // ajout as false to the others, so they show neither; the delete buttons stay, as they depend
    // on suppression alone.
    if (envoiEnCours) {
        auto* attente = new IndicateurProgression(this);
        attente->setObjectName(u"envoiEnCours"_s);
        attente->setFixedSize(24, 24);
        attente->definirEpaisseur(2.5);
        auto* rangee = new QHBoxLayout;
        rangee->setContentsMargins(retrait, 8, 0, 4);
        rangee->addWidget(attente);
        rangee->addStretch(1);
        colonne->addLayout(rangee);
    } else if (ajout) {
        QPushButton* bouton = espace_medecin::boutonTexte(
            s.choisir(u"Ajouter une photo", u"Add a photo", u"Foto hinzufügen"), ord_ui::bleu,
            u"add_a_photo"_s, 18, this, u"ajouterPhoto"_s);
        auto* rangee = new QHBoxLayout;
        rangee->setContentsMargins(retrait - 12, 0, 0, 0);
        rangee->addWidget(bouton);
        rangee->addStretch(1);
        colonne->addLayout(rangee);
        // Sends the kind's key and leaves the work to the page, which may replace this very card
        // while handling the signal.
        connect(bouton, &QPushButton::clicked, this, [this] { Q_EMIT ajouter(_cle); });
    }
}

} // namespace justificatifs

JustificatifsPage::JustificatifsPage(bool pharmacie, QWidget* parent)
    : QWidget(parent), _pharmacie(pharmacie) {
    setObjectName(u"JustificatifsPage"_s);
    ordFond(this, ord_ui::fondGris);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(new BarreTitre(
        [](const S& s) {
            return s.choisir(u"Justificatifs", u"Supporting documents", u"Nachweise");
        },
        BarreTitre::Tete::retour, this));
    // The list must exist before the first afficher(), which reads its scroll bar and its content.
    _defilement = new ListeDefilante(u"listeJustificatifs"_s, this);
    _defilement->viewport()->setAutoFillBackground(false);
    disposition->addWidget(_defilement, 1);

    // The page listens to the one session that matches its kind, so a change of the account, such
    // as a new document or the verification, redraws the list. The direct call below does the
    // first display.
    if (_pharmacie)
        PharmaSession::instance().pharmacie().ecouter(this, [this] { afficher(); });
    else
        OrdSession::instance().medecin().ecouter(this, [this] { afficher(); });
    afficher();
}

// Rebuilds the content from the session, from _envoi and from the current language; nothing is
// patched in place. Without an account the list is left with its stretch and no card. It can be
// called from a handler of one of the buttons it is about to replace.
void JustificatifsPage::afficher() {
    const S& s = S::of(this);
    auto* liste = new QWidget;
    liste->setObjectName(u"contenuJustificatifs"_s);
    liste->setAutoFillBackground(false);
    auto* colonne = new QVBoxLayout(liste);
    colonne->setSpacing(0);

    if (const std::optional<Compte> compte = compteCourant(_pharmacie)) {
        QLabel* texte = editeur_commun::etiquette(liste, u"introduction"_s, 15, Theme::texte);
        texte->setText(introduction(s, _pharmacie, compte->verifie));
        colonne->addWidget(new OrdCarte(texte));

        const bool modifiable = !compte->verifie;
        for (const justificatifs::TypeDocument& type : justificatifs::types(_pharmacie)) {
            // The last three arguments are the state of the card: uploading if _envoi is its own
            // key, deletion allowed until the account is verified, and adding allowed if, besides
            // that, no upload is running.
            auto* carte =
                new justificatifs::CarteType(s, type, compte->documents, _envoi == type.cle,
                                             modifiable, modifiable && _envoi.isEmpty());
            // The key is a reference into the card, but _ajouter() takes its parameter by value,
            // so the coroutine keeps its own copy after the card is gone.
            connect(carte, &justificatifs::CarteType::ajouter, this, [this](const QString& cle) {
                socle::sansAttendre(_ajouter(cle), "Envoi d'un justificatif");
            });
            connect(carte, &justificatifs::CarteType::supprimer, this, [this](std::int64_t id) {
                socle::sansAttendre(_supprimer(id), "Suppression d'un justificatif");
            });
            colonne->addWidget(new OrdCarte(carte));
        }

        if (modifiable) {
            QPushButton* mail = espace_medecin::boutonTexte(
                s.choisir(u"Un document en PDF\u00a0? Envoyez-le par e-mail",
                          u"A PDF document? Send it by e-mail",
                          u"Ein PDF-Dokument? Per E-Mail senden"),
                ord_ui::bleu, u"mail"_s, 18, liste, u"pdfParEmail"_s);
            // The three texts are copied into the handler because compte is local to this block
            // and gone by the time the button is pressed.
            connect(mail, &QPushButton::clicked, this,
                    [this, nom = compte->nom, numero = compte->numero, email = compte->email] {
                        _pdfParEmail(nom, numero, email);
                    });
            colonne->addWidget(mail, 0, Qt::AlignLeft);
        }
    }
    colonne->addStretch();

    // The list is built again with the same scroll position and the focus on the same
    // button of the same card; the old one goes once the event that rebuilt it (perhaps a
    // click on one of its buttons) is over.
    const int position = _defilement->verticalScrollBar()->value();
    QWidget* ancienne = _defilement->widget();
    QWidget* focus = QApplication::focusWidget();
    // The focus is noted if it lies in the outgoing list; on the first display there is no such
    // list. An older note in _focus is otherwise left alone, which is how it survives the redraws
    // of an upload.
    if (ancienne != nullptr && focus != nullptr && ancienne->isAncestorOf(focus)) {
        QString cle;
        // Climbs from the focused widget to the list and takes the key of the card met on the way.
        // The key stays empty for a button outside the cards, such as the e-mail one, and the
        // search below then covers the whole list.
        for (QWidget* parent = focus; parent != ancienne; parent = parent->parentWidget()) {
            if (auto* carte = qobject_cast<justificatifs::CarteType*>(parent))
                cle = carte->cle();
        }
        _focus = std::pair{cle, focus->objectName()};
    }
    _defilement->definirContenu(liste);
    // Restored after the swap, since the value belongs to the new content. The scroll bar limits
    // it to its range, so a list that became shorter ends at its bottom.
    _defilement->verticalScrollBar()->setValue(position);
    // A button that is gone for now (the add button during an upload) gets the focus back
    // when it returns, unless the focus went to another window meanwhile.
    focus = QApplication::focusWidget();
    // The focus is read again because replacing the content may have moved it. It is taken back if
    // nothing has it, or if it is on this page; a focus elsewhere is left where it is.
    if (_focus && (focus == nullptr || focus == this || isAncestorOf(focus))) {
        QWidget* cadre = liste;
        if (!_focus->first.isEmpty())
            cadre = liste->findChild<justificatifs::CarteType*>(u"carte_"_s + _focus->first);
        if (QWidget* cible =
                cadre != nullptr ? cadre->findChild<QWidget*>(_focus->second) : nullptr) {
            cible->setFocus(Qt::OtherFocusReason);
            // Pressing the add button of "autre" notes {"autre", "ajouterPhoto"}. During the
            // upload that button does not exist, so the note is kept while _envoi is filled; the
            // redraw at the end finds the button, gives it the focus and clears the note. A target
            // missing with no upload running is forgotten, so that it cannot take the focus much
            // later.
            _focus.reset();
        } else if (_envoi.isEmpty()) {
            _focus.reset();
        }
    }
}

// Picks a photo, uploads it and redraws twice, once to show the progress and once to show the
// result. Each wait may outlast the page, hence the test of garde before members are used again.
QCoro::Task<void> JustificatifsPage::_ajouter(QString type) {
    QPointer<JustificatifsPage> garde(this);
    if (!_envoi.isEmpty())
        co_return;
    auto choix = choisirPhoto(this, octetsMax, coteMax);
    std::optional<OrdPhoto> photo = co_await choix;
    // One upload at a time: a second add pressed while the file dialog was open is dropped.
    if (!garde || !photo || !_envoi.isEmpty())
        co_return;
    // Filled before afficher(), which reads it to show the ring on this card and to withdraw the
    // add buttons.
    _envoi = type;
    afficher();

    // The name joins the kind and the detected format, for instance "carte_professionnelle.png";
    // the name of the chosen file is not used.
    const QString nom = type + u'.' + justificatifs::extension(photo->octets);
    std::exception_ptr erreur;
    try {
        // The answer of the service is dropped: the list is drawn from the session alone, so the
        // new document appears once the session's account contains it. An exception is kept for
        // later, so that success and failure share the ending below.
        if (_pharmacie) {
            auto envoi = PharmaApi::envoyerDocument(type, photo->octets, nom);
            (void)co_await envoi;
        } else {
            auto envoi = OrdApi::envoyerFichier(type, photo->octets, nom);
            (void)co_await envoi;
        }
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!garde)
        co_return;
    afficherMessage(this, erreur ? messageErreurOrd(this, erreur) : envoye(S::of(this)));
    // Cleared before the redraw and after a failure as well; otherwise the ring would stay, and
    // later attempts would return at the first test of _ajouter().
    _envoi.clear();
    afficher();
}

// Asks first, then deletes. It does not redraw the page: the row goes away when the account in the
// session changes and the listener calls afficher(). Success shows no message, failure does.
QCoro::Task<void> JustificatifsPage::_supprimer(std::int64_t id) {
    QPointer<JustificatifsPage> garde(this);
    const S& s = S::of(this);
    auto question =
        editeur_commun::confirmer(this, QString(), questionSuppression(s), libelleSupprimer(s));
    const std::optional<bool> reponse = co_await question;
    // Two outcomes stop here besides a closed page: an explicit no, and no answer at all, which is
    // the empty optional. Comparing with an optional that holds true covers both.
    if (!garde || reponse != std::optional<bool>(true))
        co_return;
    std::exception_ptr erreur;
    try {
        if (_pharmacie) {
            auto suppression = PharmaApi::supprimerDocument(id);
            (void)co_await suppression;
        } else {
            auto suppression = OrdApi::supprimerDocument(id);
            (void)co_await suppression;
        }
    } catch (...) {
        erreur = std::current_exception();
    }
    if (garde && erreur)
        afficherMessage(this, messageErreurOrd(this, erreur));
}

void JustificatifsPage::_pdfParEmail(const QString& nom, const QString& numero,
                                     const QString& email) {
    // Whether a mail program took the link changes nothing here.
    if (const auto lien = justificatifs::lienPdf(nom, numero, email))
        socle::sansAttendre(lanceur_url::ouvrir(*lien), "Justificatif PDF par e-mail");
}

void JustificatifsPage::changeEvent(QEvent* evenement) {
    // The cards hold finished texts, so a new language needs a full rebuild; the title bar was
    // given a function instead and is not touched here. The null test covers a change that arrives
    // before the list has been created.
    if (evenement->type() == QEvent::LanguageChange && _defilement != nullptr)
        afficher();
    QWidget::changeEvent(evenement);
}
