/*
 * Shows one prescription and runs what can be done with it: preview, save as PDF, cancel, issue
 * again. The page holds an optional record; when opened with only an id, it looks in the local
 * store first, then asks the service. Whatever changes, afficher throws the content away and
 * builds it again from three members: the record, the load error and the busy flag. The buttons
 * start coroutines that hold a QPointer to the page, because it can be destroyed while they wait.
 * Preview, saving and cancellation set _occupe while they work, and definirOccupe carries that
 * flag over to the buttons.
 */
#include "ecrans/ordonnances/editeur/ordonnance_page.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_brouillon.h"
#include "donnees/ordonnances/ord_locales.h"
#include "donnees/ordonnances/ord_messages.h"
#include "donnees/ordonnances/ord_textes.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/ordonnances/commun/carte_delivrances.h"
#include "ecrans/ordonnances/commun/dialogue_textes.h"
#include "ecrans/ordonnances/commun/ord_bouton_principal.h"
#include "ecrans/ordonnances/commun/ord_cadre.h"
#include "ecrans/ordonnances/commun/ord_carte.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "ecrans/ordonnances/commun/pastille_statut.h"
#include "ecrans/ordonnances/editeur/apercu_pdf_page.h"
#include "ecrans/ordonnances/editeur/editeur_ordonnance_page.h"
#include "ecrans/ordonnances/editeur/ord_pdf.h"
#include "ecrans/ordonnances/medecin/espace_medecin_compte.h"
#include "noyau/lanceur_url.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/dialogue.h"
#include "socle_ui/icones.h"
#include "socle_ui/indicateur_progression.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollBar>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

QLabel* icone(QStringView glyphe, const QColor& couleur, QWidget* parent) {
    auto* etiquette = new QLabel(parent);
    // The pixmap is drawn for the parent's pixel density, so it stays sharp on scaled screens;
    // without a parent the density is taken as 1.
    etiquette->setPixmap(Icones::pixmap(Icones::material(glyphe), 24, couleur,
                                        parent != nullptr ? parent->devicePixelRatioF() : 1.0));
    etiquette->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // The fixed width is a little more than the 24 of the glyph, so texts beside different icons
    // start at the same place.
    etiquette->setFixedWidth(28);
    return etiquette;
}

// A card of one icon and one text beside it.
OrdCarte* carteMessage(QStringView glyphe, const QColor& couleur, const QString& message,
                       const QString& nom, bool demiGras) {
    auto* contenu = new QWidget;
    auto* ligne = new QHBoxLayout(contenu);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(12);
    ligne->addWidget(icone(glyphe, couleur, contenu));
    QLabel* etiquette = ordTexte(message, contenu, u"texte"_s);
    if (demiGras)
        etiquette->setFont(Theme::police(etiquette->font(), 14, QFont::DemiBold));
    ligne->addWidget(etiquette, 1);
    auto* carte = new OrdCarte(contenu);
    carte->setObjectName(nom);
    return carte;
}

// An entry of the actions card: an icon, a title and an optional line under it.
QPushButton* entree(QStringView glyphe, const QColor& couleur, const QString& titre,
                    const QString& ligne, const QString& nom) {
    // The button has no text of its own: its icon and labels are child widgets in a layout. That
    // is why the accessible name has to be set by hand, as a screen reader would otherwise find no
    // title on the button.
    auto* bouton = new QPushButton;
    bouton->setObjectName(nom);
    bouton->setAccessibleName(titre);
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setFlat(true);
    bouton->setStyleSheet(u"QPushButton { border: none; text-align: left; padding: 0; }"
                          " QPushButton:hover, QPushButton:focus { background: rgba(0, 0, 0, 10);"
                          " border-radius: 8px; }"_s);
    auto* disposition = new QHBoxLayout(bouton);
    disposition->setContentsMargins(8, 10, 8, 10);
    disposition->setSpacing(16);
    QLabel* symbole = icone(glyphe, couleur, bouton);
    symbole->setAlignment(Qt::AlignCenter);
    disposition->addWidget(symbole);
    auto* colonne = new QVBoxLayout;
    colonne->setSpacing(2);
    QLabel* libelle = ordTexte(titre, bouton, u"titreEntree"_s);
    libelle->setFont(Theme::police(libelle->font(), 16));
    // The colour passed for the icon also decides the title's: red gives a red title, as for the
    // cancel entry, and any other colour leaves the title in the normal text colour.
    ordColorer(libelle, couleur == Theme::rouge ? Theme::rouge : Theme::texte);
    colonne->addWidget(libelle);
    if (!ligne.isEmpty()) {
        QLabel* detail = ordTexte(ligne, bouton, u"ligneEntree"_s);
        ordColorer(detail, ord_ui::secondaire);
        colonne->addWidget(detail);
    }
    disposition->addLayout(colonne, 1);
    // The labels cover most of the button. Making them transparent to the mouse leaves hovering,
    // pressing and the hand cursor to the button beneath.
    for (QLabel* enfant : bouton->findChildren<QLabel*>())
        enfant->setAttribute(Qt::WA_TransparentForMouseEvents);
    // QPushButton works out its size from its own text and icon, both empty here, and not from a
    // layout placed inside it. Without this minimum the entry would be too low for its labels.
    bouton->setMinimumHeight(disposition->sizeHint().height());
    return bouton;
}

// The images and the PDF of a record; touches nothing of a page, so it may outlive one.
QCoro::Task<QByteArray> pdfDe(Ordonnance ordonnance) {
    // The record is taken by value, so the coroutine's frame keeps its own copy across both waits.
    // Images come first because the generator takes them as input; an exception from either step
    // reaches whoever awaits the result.
    auto chargement = OrdImagesPdf::charger();
    OrdImagesPdf images = co_await std::move(chargement);
    auto generation = genererPdfOrdonnance(std::move(ordonnance), std::move(images));
    co_return co_await std::move(generation);
}

} // namespace

namespace ordonnance_page {

QString nomFichierPdf(const QString& id) {
    // The id becomes part of a path, so one holding a slash or a dot throws instead of pointing to
    // another folder; so does an empty id or one of 65 characters. For example "aB12" gives
    // "ordonnance_aB12.pdf". Callers run this before making the PDF, so a refused id costs no
    // work.
    static const QRegularExpression permis(u"^[A-Za-z0-9]{1,64}$"_s);
    if (!permis.match(id).hasMatch())
        throw std::invalid_argument("identifiant d'ordonnance impropre à un nom de fichier");
    return u"ordonnance_"_s + id + u".pdf"_s;
}

// Lays out the record once, in the language of the moment, and has no way to update itself. After
// a change of language or of record, the page makes a new one.
Resume::Resume(Ordonnance ordonnance, QWidget* parent)
    : QWidget(parent), _ordonnance(std::move(ordonnance)) {
    setObjectName(u"resume"_s);
    const S& s = S::of(this);
    auto* contenu = new QWidget;
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(6);

    const std::optional<PatientOrdonnance>& patient = _ordonnance.patient();
    auto* tete = new QHBoxLayout;
    tete->setSpacing(8);
    // A record without a patient still gets this label, empty: with its stretch of 1 it keeps the
    // status badge at the right edge. The age line below is then left out.
    QLabel* nom = ordTexte(patient ? patient->nom() : QString(), contenu, u"nomPatient"_s);
    nom->setFont(Theme::police(nom->font(), 18, QFont::Bold));
    tete->addWidget(nom, 1);
    tete->addWidget(new PastilleStatut(_ordonnance.statut(), contenu), 0, Qt::AlignTop);
    colonne->addLayout(tete);
    if (patient)
        colonne->addWidget(ordTexte(agePatient(this, *patient), contenu, u"lignePatient"_s));

    // The expiry is a calendar date: shown as it stands, with no change of time zone.
    const QDateTime expiration(_ordonnance.expireLe().date(), QTime(12, 0));
    // The expiry carries noon because midnight does not exist on some days when clocks change in
    // certain time zones; only its day matters.
    QLabel* dates = ordTexte(s.choisir(u"Émise le", u"Issued on", u"Ausgestellt am") + u' ' +
                                 ord_textes::date(s, _ordonnance.dateEmission(), true) + u" · " +
                                 s.choisir(u"valable jusqu’au", u"valid until", u"gültig bis") +
                                 u' ' + ord_textes::date(s, expiration),
                             contenu, u"dates"_s);
    ordColorer(dates, ord_ui::secondaire);
    colonne->addWidget(dates);
    // The reason needs both the cancelled status and a text; a cancelled record without a reason
    // shows only its badge.
    if (_ordonnance.statut() == u"annulee" && !_ordonnance.motifAnnulation().isEmpty()) {
        QLabel* motif = ordTexte(s.choisir(u"Motif", u"Reason", u"Grund") + u" : " +
                                     _ordonnance.motifAnnulation(),
                                 contenu, u"motif"_s);
        ordColorer(motif, Theme::rouge);
        colonne->addWidget(motif);
    }

    colonne->addSpacing(4);
    colonne->addWidget(ordSeparateur(contenu));
    colonne->addSpacing(4);
    // Raised before it is used, so the lines are numbered from 1 in the order of the record.
    int numero = 0;
    for (const LigneOrdonnance& ligne : _ordonnance.lignes()) {
        auto* bloc = new QWidget(contenu);
        bloc->setObjectName(u"ligne"_s);
        auto* blocColonne = new QVBoxLayout(bloc);
        blocColonne->setContentsMargins(0, 2, 0, 2);
        blocColonne->setSpacing(2);
        QLabel* libelle = ordTexte(QString::number(++numero) + u". " + ligne.libelle(), bloc);
        libelle->setFont(Theme::police(libelle->font(), 14, QFont::DemiBold));
        blocColonne->addWidget(libelle);
        if (!ligne.posologie().isEmpty())
            blocColonne->addWidget(ordTexte(ligne.posologie(), bloc));
        // Empty parts are dropped before joining, so no separator is left dangling: "7 jours" and
        // "1 boîte" give "7 jours · 1 boîte", one of them alone is shown bare, and with neither
        // there is no grey line at all.
        QStringList details;
        for (const QString& detail : {ligne.duree(), ligne.quantite()})
            if (!detail.isEmpty())
                details.append(detail);
        if (!details.isEmpty()) {
            QLabel* gris = ordTexte(details.join(u" · "), bloc);
            ordColorer(gris, ord_ui::secondaire);
            blocColonne->addWidget(gris);
        }
        colonne->addWidget(bloc);
    }
    if (_ordonnance.renouvellements() > 0)
        colonne->addWidget(ordTexte(s.choisir(u"Renouvellements", u"Refills", u"Wiederholungen") +
                                        u" : " + QString::number(_ordonnance.renouvellements()),
                                    contenu, u"renouvellements"_s));
    // The PIN and the link go together: a record without a PIN shows neither, nor the separator
    // above them.
    if (const std::optional<QString>& pin = _ordonnance.pin()) {
        colonne->addSpacing(4);
        colonne->addWidget(ordSeparateur(contenu));
        colonne->addSpacing(4);
        QLabel* lignePin = ordTexte({}, contenu, u"pin"_s);
        // Rich text is needed for the bold PIN. Since the label then reads its text as HTML, the
        // caption and the PIN are both escaped; a "<" or "&" in them would otherwise be taken for
        // markup.
        lignePin->setTextFormat(Qt::RichText);
        lignePin->setText(QString(s.choisir(u"Code PIN", u"PIN", u"PIN") + u" : ").toHtmlEscaped() +
                          u"<b>" + pin->toHtmlEscaped() + u"</b>");
        lignePin->setTextInteractionFlags(Qt::TextSelectableByMouse);
        colonne->addWidget(lignePin);
        QLabel* lien = ordTexte(_ordonnance.url(), contenu, u"lien"_s);
        lien->setTextInteractionFlags(Qt::TextSelectableByMouse);
        ordColorer(lien, ord_ui::secondaire);
        colonne->addWidget(lien);
    }

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(new OrdCarte(contenu));
}

} // namespace ordonnance_page

// Only works out the path; _enregistrer creates the folder. An empty location throws, because QDir
// treats an empty path as the current directory and the files would land wherever the program was
// started.
QString OrdonnancePage::dossierPdf() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        throw std::runtime_error("dossier des documents introuvable");
    return QDir(documents).filePath(u"Sorvane/Ordonnances"_s);
}

OrdonnancePage::OrdonnancePage(QString id, std::optional<Ordonnance> ordonnance,
                               bool vientDEtreEmise, QWidget* parent)
    : QWidget(parent), _id(std::move(id)), _ordonnance(std::move(ordonnance)),
      _vientDEtreEmise(vientDEtreEmise),
      _barre(new BarreTitre(
          [](const S& s) { return s.choisir(u"Ordonnance", u"Prescription", u"Rezept"); },
          BarreTitre::Tete::retour, this)),
      _defilement(new ListeDefilante(u"defilement"_s, this)) {
    setObjectName(u"OrdonnancePage"_s);
    ordFond(this);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(_barre);
    disposition->addWidget(_defilement, 1);
    // Shown before any loading, so the page has content from the start: the record if one was
    // given, else the progress indicator. A record given by the caller is displayed as it is, with
    // no request.
    afficher();
    if (!_ordonnance)
        socle::sansAttendre(_charger(), "Chargement d'une ordonnance");
}

void OrdonnancePage::changeEvent(QEvent* evenement) {
    QWidget::changeEvent(evenement);
    // The content is built again in the new language; the record and the place in the
    // list stay.
    if (evenement->type() == QEvent::LanguageChange)
        afficher();
}

void OrdonnancePage::afficher() {
    // Read before the content is removed: a scroll bar clamps its value to its range, so the
    // position could be lost once the list is empty.
    const int position = _defilement->verticalScrollBar()->value();
    // The old content may hold the button whose press led here: it goes later.
    _defilement->definirContenu(nullptr);
    // These point into the content being removed. construireContenu sets only the buttons it
    // creates, so the others must be null here: a cancelled record, for instance, has no preview
    // or save button, and definirOccupe relies on the null test.
    _apercuBouton = nullptr;
    _enregistrerBouton = nullptr;
    _emettreBouton = nullptr;
    _annulerBouton = nullptr;
    // The loading state places its own margins.
    _defilement->suivreMarges(_ordonnance.has_value());
    _defilement->definirContenu(construireContenu());
    // New buttons start enabled. Applying the flag again keeps them blocked when the content is
    // rebuilt in the middle of an action, for example by a change of language during a save.
    definirOccupe(_occupe);
    _defilement->verticalScrollBar()->setValue(position);
}

// Returns a new widget without a parent, which afficher hands to the scrolling list. It has three
// forms: the load error with a refresh button, the progress indicator, or the full record. It also
// fills the button members that afficher has just cleared.
QWidget* OrdonnancePage::construireContenu() {
    const S& s = S::of(this);
    auto* contenu = new QWidget;
    contenu->setObjectName(u"contenu"_s);
    auto* colonne = new QVBoxLayout(contenu);

    if (!_ordonnance) {
        colonne->setContentsMargins(24, 24, 24, 24);
        colonne->addStretch(1);
        if (_erreurChargement) {
            QLabel* message =
                ordTexte(messageErreurOrd(s, _erreurChargement), contenu, u"erreurChargement"_s);
            message->setAlignment(Qt::AlignCenter);
            colonne->addWidget(message);
            auto* actualiser =
                new QPushButton(s.choisir(u"Actualiser", u"Refresh", u"Aktualisieren"), contenu);
            actualiser->setObjectName(u"actualiser"_s);
            actualiser->setFlat(true);
            actualiser->setCursor(Qt::PointingHandCursor);
            actualiser->setStyleSheet(
                u"QPushButton { color: %1; border: none; padding: 8px 12px; font-weight: 500; }"_s
                    .arg(ord_ui::bleu.name()));
            // A QCoro task runs at once up to its first wait, so this press already makes _charger
            // rebuild the content that holds the pressed button.
            connect(actualiser, &QPushButton::clicked, this,
                    [this] { socle::sansAttendre(_charger(), "Chargement d'une ordonnance"); });
            colonne->addWidget(actualiser, 0, Qt::AlignHCenter);
        } else {
            auto* indicateur = new IndicateurProgression(contenu);
            indicateur->setObjectName(u"chargement"_s);
            colonne->addWidget(indicateur, 0, Qt::AlignCenter);
        }
        colonne->addStretch(1);
        return contenu;
    }

    const Ordonnance& ordonnance = *_ordonnance;
    const bool annulee = ordonnance.statut() == u"annulee";
    colonne->setSpacing(0);
    // _annuler replaces the record but leaves _vientDEtreEmise set, so the status is tested too:
    // otherwise a prescription issued and then cancelled on this page would still invite printing.
    if (_vientDEtreEmise && !annulee)
        colonne->addWidget(carteMessage(
            u"check_circle", Theme::vert,
            s.choisir(u"Ordonnance émise. Imprimez-la ou partagez-la avec le patient.",
                      u"Prescription issued. Print it or share it with the patient.",
                      u"Rezept ausgestellt. Drucken Sie es oder teilen Sie es mit dem Patienten."),
            u"emise"_s, true));
    // A record still waiting to be sent gets one of two cards. A non-empty error code means the
    // server refused it, and the card gives the code and the support address; an empty one means
    // it has simply not been sent yet.
    if (ordonnance.enAttente()) {
        if (!ordonnance.erreurEnvoi().isEmpty()) {
            const QString adresse = espace_medecin::adresseSupport();
            colonne->addWidget(carteMessage(
                u"error", Theme::rouge,
                s.choisir(u"Le serveur a refusé cette ordonnance (code : ",
                          u"The server rejected this prescription (code: ",
                          u"Der Server hat dieses Rezept abgelehnt (Code: ") +
                    ordonnance.erreurEnvoi() +
                    s.choisir(u"). Contactez " + adresse + u".", u"). Contact " + adresse + u".",
                              u"). Bitte " + adresse + u" kontaktieren."),
                u"horsLigne"_s, false));
        } else {
            colonne->addWidget(carteMessage(
                u"cloud_off", ord_ui::bleu,
                s.choisir(
                    u"Émise hors ligne sur ce poste, pas encore envoyée au serveur. Elle le "
                    u"sera dès que la connexion revient. D'ici là, la pharmacie peut "
                    u"vérifier la signature du QR code sans Internet, mais pas encore la "
                    u"délivrer.",
                    u"Issued offline on this computer, not yet sent to the server. It will be "
                    u"sent as soon as the connection is back. Until then, a pharmacy can "
                    u"check the QR code signature without Internet but cannot dispense it "
                    u"yet.",
                    u"Offline auf diesem PC ausgestellt, noch nicht an den Server gesendet. "
                    u"Das geschieht, sobald die Verbindung wieder da ist. Bis dahin kann "
                    u"eine Apotheke die Signatur des QR-Codes ohne Internet prüfen, das "
                    u"Rezept aber noch nicht einlösen."),
                u"horsLigne"_s, false));
        }
    }
    colonne->addWidget(new ordonnance_page::Resume(ordonnance, contenu));
    if (ordonnance.delivrance())
        colonne->addWidget(new CarteDelivrances(ordonnance, contenu));

    // A cancelled record offers neither preview nor saving, and no note about the PDF. Its actions
    // card stays, so it can still be issued again.
    if (!annulee) {
        colonne->addSpacing(4);
        _apercuBouton = new OrdBoutonPrincipal(
            s.choisir(u"Voir et imprimer", u"View and print", u"Ansehen und drucken"),
            [this] { socle::sansAttendre(_apercu(), "Aperçu d'une ordonnance"); }, contenu);
        _apercuBouton->setObjectName(u"apercu"_s);
        colonne->addWidget(_apercuBouton);
        colonne->addSpacing(10);
        _enregistrerBouton = new QPushButton(
            Icones::icone(Icones::material(u"save_alt"), ord_ui::bleu),
            s.choisir(u"Enregistrer le PDF", u"Save PDF", u"PDF speichern"), contenu);
        _enregistrerBouton->setObjectName(u"enregistrer"_s);
        _enregistrerBouton->setCursor(Qt::PointingHandCursor);
        _enregistrerBouton->setFont(Theme::police(_enregistrerBouton->font(), 15, QFont::Medium));
        // A colour set in a style sheet applies to the disabled state as well, so that state needs
        // its own rule; without it the button would not look greyed while the page is busy.
        _enregistrerBouton->setStyleSheet(
            u"QPushButton { color: %1; background: transparent; border: 1px solid #79747E;"
            " border-radius: 22px; padding: 12px 24px; }"
            " QPushButton:hover, QPushButton:focus { background: rgba(3, 106, 156, 20); }"
            " QPushButton:disabled { color: rgba(0, 0, 0, 97); border-color: rgba(0, 0, 0, 31); }"_s
                .arg(ord_ui::bleu.name()));
        connect(_enregistrerBouton, &QPushButton::clicked, this,
                [this] { socle::sansAttendre(_partager(), "Enregistrement d'une ordonnance"); });
        colonne->addWidget(_enregistrerBouton);
        colonne->addSpacing(8);
        QLabel* note = ordTexte(
            s.choisir(u"Le PDF contient les données du patient\u00A0: partagez-le seulement "
                      u"avec lui.",
                      u"The PDF contains the patient’s data: share it only with them.",
                      u"Das PDF enthält Daten des Patienten: Teilen Sie es nur mit ihm."),
            contenu, u"notePdf"_s);
        note->setFont(Theme::police(note->font(), 12));
        note->setAlignment(Qt::AlignCenter);
        ordColorer(note, ord_ui::secondaire);
        colonne->addWidget(note);
        colonne->addSpacing(16);
    }
    colonne->addWidget(construireActions());
    colonne->addStretch(1);
    return contenu;
}

// Reads _ordonnance without testing it, so it may be called only once a record is loaded, as
// construireContenu does.
QWidget* OrdonnancePage::construireActions() {
    const S& s = S::of(this);
    auto* contenu = new QWidget;
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);
    _emettreBouton = entree(u"content_copy", ord_ui::bleu,
                            s.choisir(u"Émettre à nouveau", u"Issue again", u"Erneut ausstellen"),
                            s.choisir(u"Nouvelle ordonnance avec le même contenu",
                                      u"New prescription with the same content",
                                      u"Neues Rezept mit demselben Inhalt"),
                            u"emettreANouveau"_s);
    connect(_emettreBouton, &QPushButton::clicked, this, [this] {
        socle::sansAttendre(_emettreANouveau(), "Nouvelle émission d'une ordonnance");
    });
    colonne->addWidget(_emettreBouton);
    // Without this entry _annulerBouton stays null, as afficher left it.
    if (_ordonnance->annulable()) {
        colonne->addWidget(ordSeparateur(contenu));
        _annulerBouton =
            entree(u"block", Theme::rouge,
                   s.choisir(u"Annuler l’ordonnance", u"Cancel prescription", u"Rezept stornieren"),
                   {}, u"annulerOrdonnance"_s);
        connect(_annulerBouton, &QPushButton::clicked, this,
                [this] { socle::sansAttendre(_annuler(), "Annulation d'une ordonnance"); });
        colonne->addWidget(_annulerBouton);
    }
    auto* carte = new OrdCarte(contenu, {8, 8, 8, 8});
    carte->setObjectName(u"actions"_s);
    return carte;
}

// The flag is what the coroutines test before starting; the buttons only show it. The preview
// button has its own busy state, the others are disabled. Null buttons are skipped, so this can be
// called in any state of the page.
void OrdonnancePage::definirOccupe(bool occupe) {
    _occupe = occupe;
    if (_apercuBouton != nullptr)
        _apercuBouton->definirOccupe(occupe);
    for (QPushButton* bouton : {_enregistrerBouton, _emettreBouton, _annulerBouton})
        if (bouton != nullptr)
            bouton->setEnabled(!occupe);
}

// Common end of the preview and the save: shows the error if there is one, then frees the buttons.
// A null pointer means there is nothing to report. The caller must have checked that the page
// still exists.
void OrdonnancePage::terminer(std::exception_ptr erreur) {
    if (erreur)
        afficherMessage(this, messageErreurOrd(this, erreur));
    definirOccupe(false);
}

// Serves the first load and the refresh button alike. Clearing the old error before afficher is
// what brings the progress indicator back in place of the error message.
QCoro::Task<void> OrdonnancePage::_charger() {
    QPointer<OrdonnancePage> garde(this);
    _erreurChargement = nullptr;
    afficher();
    std::optional<Ordonnance> trouvee;
    // Errors are kept here and not shown from the catch blocks, because the page may be gone by
    // then: the guard has to be tested before any member is touched.
    std::exception_ptr erreur;
    try {
        // A prescription issued on this PC and not sent yet is read from the store,
        // never asked of the service.
        auto lecture = OrdLocales::parId(_id);
        const std::optional<OrdLocale> locale = co_await std::move(lecture);
        if (locale)
            trouvee = locale->ordonnance();
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!garde)
        co_return;
    // The service is asked only when the store was read and has no such record. A failed read is
    // not taken for a missing record: its error is shown instead, and refreshing tries the store
    // again.
    if (!trouvee && !erreur) {
        try {
            auto requete = OrdApi::ordonnance(_id);
            trouvee = co_await std::move(requete);
        } catch (...) {
            erreur = std::current_exception();
        }
        if (!garde)
            co_return;
    }
    if (trouvee)
        _ordonnance = std::move(trouvee);
    else
        _erreurChargement = erreur;
    afficher();
}

QCoro::Task<void> OrdonnancePage::_apercu() {
    // _occupe is set before the first wait, so a second press finds it true and leaves at once.
    if (_occupe || !_ordonnance)
        co_return;
    QPointer<OrdonnancePage> garde(this);
    definirOccupe(true);
    // A copy, since the page and its record may be gone or replaced by the time the PDF is ready.
    const Ordonnance ordonnance = *_ordonnance;
    std::exception_ptr erreur;
    // The file name is built here only for its check and then dropped: an id that could not name a
    // file is refused before any PDF is made, just as when saving.
    try {
        (void)ordonnance_page::nomFichierPdf(ordonnance.id());
        auto construction = pdfDe(ordonnance);
        const QByteArray pdf = co_await std::move(construction);
        // If the page was closed during the generation, or no navigator is found, the PDF is
        // dropped without an error.
        Navigateur* navigateur = garde ? Navigateur::le(this) : nullptr;
        if (navigateur != nullptr) {
            // Busy until the preview is closed.
            auto apercu = navigateur->push(new ordonnance_page::ApercuPdfPage(ordonnance, pdf));
            co_await std::move(apercu);
        }
    } catch (...) {
        erreur = std::current_exception();
    }
    if (garde)
        terminer(erreur);
}

// Makes the PDF and writes it to the documents folder. The busy state covers both steps, and a
// failure in either is shown by terminer.
QCoro::Task<void> OrdonnancePage::_partager() {
    if (_occupe || !_ordonnance)
        co_return;
    QPointer<OrdonnancePage> garde(this);
    definirOccupe(true);
    const Ordonnance ordonnance = *_ordonnance;
    std::exception_ptr erreur;
    try {
        const QString nom = ordonnance_page::nomFichierPdf(ordonnance.id());
        auto construction = pdfDe(ordonnance);
        QByteArray pdf = co_await std::move(construction);
        auto enregistrement = _enregistrer(std::move(pdf), nom);
        co_await std::move(enregistrement);
    } catch (...) {
        erreur = std::current_exception();
    }
    if (garde)
        terminer(erreur);
}

QCoro::Task<void> OrdonnancePage::_enregistrer(QByteArray pdf, QString nomFichier) {
    QPointer<OrdonnancePage> garde(this);
    const QString dossier = dossierPdf();
    // mkpath creates the missing parents too and also succeeds when the folder already exists.
    if (!QDir().mkpath(dossier))
        throw std::runtime_error("dossier des ordonnances impossible à créer");
    // The name depends on the id alone, so saving the same prescription again replaces its earlier
    // file.
    const QString chemin = QDir(dossier).filePath(nomFichier);
    // Written away from the UI thread; a page closed meanwhile still gets its file.
    QFuture<bool> ecriture = QtConcurrent::run([chemin, pdf = std::move(pdf)] {
        // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed
        // write leaves an earlier PDF of the same name intact.
        QSaveFile fichier(chemin);
        if (!fichier.open(QIODevice::WriteOnly))
            return false;
        // write returns the number of bytes taken, or -1 on error; either a short count or -1
        // differs from the size and gives up the file.
        if (fichier.write(pdf) != pdf.size()) {
            fichier.cancelWriting();
            return false;
        }
        return fichier.commit();
    });
    const bool ecrit = co_await std::move(ecriture);
    // The worker reports failure as false. Turning it into an exception sends it the same way as
    // the other errors, to the catch of _partager.
    if (!ecrit)
        throw std::runtime_error("écriture du PDF impossible");
    // The file is in place by now; without a page only the message is skipped.
    if (!garde)
        co_return;
    const S& s = S::of(this);
    BarreMessage::masquerCourante(this);
    BarreMessage::afficher(
        this,
        s.choisir(u"PDF enregistré dans ", u"PDF saved in ", u"PDF gespeichert in ") +
            QDir::toNativeSeparators(dossier),
        std::chrono::seconds(8),
        BarreMessage::Action{s.choisir(u"Ouvrir", u"Open", u"Öffnen"), [chemin] {
                                 // The path is captured by copy and the page not at all: the press
                                 // can come after this coroutine has ended and its locals are
                                 // gone.
                                 socle::sansAttendre(lanceur_url::ouvrirFichierLocal(chemin),
                                                     "Ouverture d'un PDF enregistré");
                             }});
}

// Asks for a reason, sends it to the service and shows the record that comes back. The page
// becomes busy only after the dialogue, so backing out leaves nothing to undo.
QCoro::Task<void> OrdonnancePage::_annuler() {
    if (_occupe || !_ordonnance)
        co_return;
    QPointer<OrdonnancePage> garde(this);
    const S& s = S::of(this);
    ChampDialogue champ;
    champ.libelle = s.choisir(u"Motif", u"Reason", u"Grund");
    champ.longueurMax = 255;
    champ.majuscules = ChampDialogue::Majuscules::phrases;
    const QString titre =
        s.choisir(u"Annuler l’ordonnance", u"Cancel prescription", u"Rezept stornieren");
    const QString explication = s.choisir(
        u"La page de vérification affichera «\u00A0annulée\u00A0». Indiquez le motif\u00A0:",
        u"The verification page will show “cancelled”. Give the reason:",
        u"Die Prüfseite zeigt dann „storniert“. Geben Sie den Grund an:");
    auto dialogue = demanderTextes(this, {champ}, titre, titre,
                                   s.choisir(u"Retour", u"Back", u"Zurück"), explication);
    const std::optional<QStringList> reponse = co_await std::move(dialogue);
    // Closing the dialogue without an answer gives no value, and nothing is sent.
    if (!garde || !reponse)
        co_return;
    // value(0) gives an empty string if the list is empty, and trimming makes a reason of spaces
    // count as empty; both are refused without a request.
    const QString motif = reponse->value(0).trimmed();
    if (motif.isEmpty()) {
        // The texts are looked up again instead of using s from before the wait, as the language
        // may have changed while the dialogue was open.
        afficherMessage(this, S::of(this).choisir(u"Le motif est obligatoire.",
                                                  u"The reason is required.",
                                                  u"Der Grund ist erforderlich."));
        co_return;
    }
    definirOccupe(true);
    const QString id = _ordonnance->id();
    std::optional<Ordonnance> annulee;
    std::exception_ptr erreur;
    try {
        auto requete = OrdApi::annuler(id, motif);
        annulee = co_await std::move(requete);
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!garde)
        co_return;
    if (annulee) {
        // The service's answer replaces the whole record, so the status, the reason and the
        // buttons offered all follow from it. _occupe is still true here, so the rebuilt buttons
        // start blocked until the last line frees them.
        _ordonnance = std::move(annulee);
        afficher();
        afficherMessage(this, S::of(this).choisir(u"Ordonnance annulée", u"Prescription cancelled",
                                                  u"Rezept storniert"));
    } else {
        // On failure the record and the content stay as they were, so the cancellation can be
        // tried again.
        afficherMessage(this, messageErreurOrd(this, erreur));
    }
    definirOccupe(false);
}

// Issues nothing itself: it puts the content of this record into the shared draft and opens the
// editor on it. The record shown here is not changed.
QCoro::Task<void> OrdonnancePage::_emettreANouveau() {
    if (_occupe || !_ordonnance)
        co_return;
    QPointer<OrdonnancePage> garde(this);
    // Copied before the waits, because reprendre needs it even if the page has been closed
    // meanwhile.
    const Ordonnance ordonnance = *_ordonnance;
    OrdBrouillon& brouillon = OrdBrouillon::instance();
    auto chargement = brouillon.charger();
    co_await std::move(chargement);
    // The draft is loaded first, then tested: an empty one is filled without a question, while one
    // with content is replaced only after a clear yes.
    if (!brouillon.vide()) {
        if (!garde)
            co_return;
        const S& s = S::of(this);
        auto question =
            confirmer(this, QString(),
                      s.choisir(u"Votre brouillon actuel sera remplacé. Continuer\u00A0?",
                                u"Your current draft will be replaced. Continue?",
                                u"Ihr aktueller Entwurf wird ersetzt. Fortfahren?"),
                      s.choisir(u"Remplacer", u"Replace", u"Ersetzen"),
                      s.choisir(u"Annuler", u"Cancel", u"Abbrechen"));
        const std::optional<bool> oui = co_await std::move(question);
        // An optional without a value is not equal to true, so closing the question counts as a
        // no, like the cancel button.
        if (!garde || oui != true)
            co_return;
    }
    // This step needs no page. If the page closes during it, the draft has been handed the record
    // all the same and only the opening of the editor is skipped.
    auto reprise = brouillon.reprendre(ordonnance);
    co_await std::move(reprise);
    if (!garde)
        co_return;
    // The editor's result is not awaited: this coroutine has nothing left to do once the editor is
    // pushed.
    if (Navigateur* navigateur = Navigateur::le(this))
        socle::sansAttendre(navigateur->push(new EditeurOrdonnancePage), "Ouverture de l'éditeur");
}
