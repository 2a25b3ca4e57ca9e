/*
 * Builds a scrolling page of cards that states where the data comes from, in three languages. The
 * constructor describes each card, construireCarte() turns the description into widgets without
 * text, and the labels are listed in _textes with their three versions. retranslate() then fills
 * them all, at the end of construction and on each language change. The page is also the event
 * filter of its cards, whose boxes it paints, and of the scrolled body, whose side margins it
 * recomputes on resize. The register card's date note has its own path, since it also changes when
 * the installed data does.
 */
#include "ecrans/menu/sources_page.h"

#include "donnees/commun/constantes.h"
#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/med_controller.h"
#include "ecrans/commun/en_tete_page.h"
#include "ecrans/menu/lien_source.h"
#include "ecrans/menu/liens_sources.h"
#include "noyau/localisateur.h"
#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

// Shared by both links, whose symbol is 2 larger: 15.5.
constexpr qreal tailleLien = 13.5;

// Dynamic properties that carry a card's colours from construireCarte() to eventFilter(). The
// presence of the first one is also what marks a widget as a card there.
constexpr const char* proprieteFond = "fondCarte";
constexpr const char* proprieteBordure = "bordureCarte";

// One text in the three languages, kept together until it is copied into _textes.
struct Trois {
    QString fr;
    QString en;
    QString de;
};

// What a card shows, before any widget exists except the link. Only the icon and texte are needed;
// an absent titre, a false avecNote or a null lien leaves that part out of the card altogether.
struct Carte {
    Icones::Glyphe icone;
    std::optional<Trois> titre;
    Trois texte;
    bool avecNote = false;
    // Created without a parent and handed to the card's frame by construireCarte(), so a
    // description that holds a link can serve for one card only.
    LienSource* lien = nullptr;
    QColor fond = Qt::white;
    QColor bordure = Theme::grisBordureClair;
    // Changes the weight of the text, not the colours, which are set separately.
    bool accent = false;
};

// The labels the page must reach after the build. cadre and texte are set for every card; titre
// and note stay null when the description does not ask for them.
struct CarteConstruite {
    QFrame* cadre = nullptr;
    QLabel* titre = nullptr;
    QLabel* texte = nullptr;
    QLabel* note = nullptr;
};

QFont policeDe(const QWidget* widget, qreal taille, QFont::Weight graisse) {
    return Theme::police(widget->font(), taille, graisse);
}

// Lays out the icon on the left and, in a column beside it, title, text, note and link. The labels
// stay empty: the caller must register title and text in _textes and fill the note itself. The
// frame comes back without a parent, so the caller must also place it in one.
CarteConstruite construireCarte(const Carte& carte) {
    CarteConstruite faite;
    faite.cadre = new QFrame;
    faite.cadre->setObjectName(QStringLiteral("carte"));
    // Painted by the page (rounded box, 1-pixel outline): no style sheet, so that the
    // colours of the labels inside hold.
    faite.cadre->setProperty(proprieteFond, carte.fond);
    faite.cadre->setProperty(proprieteBordure, carte.bordure);
    auto* ligne = new QHBoxLayout(faite.cadre);
    ligne->setContentsMargins(14, 14, 14, 14);
    ligne->setSpacing(12);
    auto* icone = new QLabel(faite.cadre);
    icone->setObjectName(QStringLiteral("icone"));
    Icones::montrer(icone, carte.icone, 22, Theme::grisLegende);
    // Keeps the icon level with the first line when the text wraps over several.
    ligne->addWidget(icone, 0, Qt::AlignTop);

    auto* colonne = new QVBoxLayout;
    colonne->setSpacing(0);
    colonne->setContentsMargins(0, 0, 0, 0);
    if (carte.titre) {
        faite.titre = new QLabel(faite.cadre);
        faite.titre->setObjectName(QStringLiteral("titreCarte"));
        faite.titre->setWordWrap(true);
        faite.titre->setTextFormat(Qt::PlainText);
        faite.titre->setFont(policeDe(faite.titre, 15.5, QFont::DemiBold));
        colonne->addWidget(faite.titre);
        colonne->addSpacing(4);
    }
    faite.texte = new QLabel(faite.cadre);
    faite.texte->setObjectName(QStringLiteral("texteCarte"));
    faite.texte->setWordWrap(true);
    // Must stay rich text, because retranslate() gives this label the markup made by
    // avecInterligne(). The title and the note receive bare strings and are plain text.
    faite.texte->setTextFormat(Qt::RichText);
    faite.texte->setFont(policeDe(faite.texte, 14.5, carte.accent ? QFont::Medium : QFont::Normal));
    Theme::colorer(faite.texte, Theme::presqueNoir);
    colonne->addWidget(faite.texte);
    if (carte.avecNote) {
        faite.note = new QLabel(faite.cadre);
        faite.note->setObjectName(QStringLiteral("noteCarte"));
        faite.note->setWordWrap(true);
        faite.note->setTextFormat(Qt::PlainText);
        faite.note->setFont(policeDe(faite.note, 13, QFont::Normal));
        Theme::colorer(faite.note, Theme::grisNote);
        // The gap above the note is a margin of the label and not a spacing of the column, so it
        // disappears with the note when that is hidden.
        faite.note->setContentsMargins(0, 4, 0, 0);
        colonne->addWidget(faite.note);
    }
    if (carte.lien != nullptr) {
        colonne->addSpacing(6);
        carte.lien->setParent(faite.cadre);
        // As wide as its content, wrapping only when the card is narrower.
        auto* rangee = new QHBoxLayout;
        rangee->setContentsMargins(0, 0, 0, 0);
        rangee->addWidget(carte.lien);
        // Takes the width the link leaves over, so that the clickable area ends with its text.
        rangee->addStretch(1);
        colonne->addLayout(rangee);
    }
    ligne->addLayout(colonne, 1);
    return faite;
}

// Card text with a line height of 1.4: the label shows it as rich text.
QString avecInterligne(const QString& texte) {
    // The text is escaped before it is wrapped: "a < b" becomes "a &lt; b" and shows as written,
    // where a bare "<" could be read as the start of a tag.
    return QStringLiteral("<div style=\"line-height:140%;\">") + texte.toHtmlEscaped() +
           QStringLiteral("</div>");
}

// An empty answer covers both a missing controller and a controller without a date; noteRegistre()
// turns either into no note.
QString dpmlStandInstalle() {
    if (!Localisateur::contient<MedController>())
        return {};
    return Localisateur::trouver<MedController>().dpmlStand();
}

} // namespace

// The order matters in two places: _centrage must exist before the filter is installed on corps,
// because eventFilter() reads it, and retranslate() must come last, because it uses the labels
// created on the way.
SourcesPage::SourcesPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SourcesPage"));
    setAutoFillBackground(true);

    // Page head: back (when the page was pushed above another one) and the title.
    auto* tete = new EnTetePage(
        [](const S& s) {
            return s.choisir(u"Sources et avertissement", u"Sources and disclaimer",
                             u"Quellen und Hinweise");
        },
        18, this);
    tete->setObjectName(QStringLiteral("teteSources"));

    // Body: the text column, at most largeurTexteMax wide and centred, margins at least 16.
    auto* defilement = new QScrollArea(this);
    defilement->setObjectName(QStringLiteral("defilementSources"));
    defilement->setFrameShape(QFrame::NoFrame);
    // The body takes the width of the viewport, so its labels wrap instead of running off the
    // side, and each change of width reaches eventFilter() as a Resize.
    defilement->setWidgetResizable(true);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* corps = new QWidget;
    corps->setObjectName(QStringLiteral("corpsSources"));
    corps->setAutoFillBackground(true);
    QPalette paletteCorps = corps->palette();
    paletteCorps.setColor(QPalette::Window, Theme::fondCorps);
    corps->setPalette(paletteCorps);
    defilement->setPalette(paletteCorps);
    // Starting values: eventFilter() replaces left and right according to the width and keeps the
    // top 16 and the bottom 24.
    _centrage = new QHBoxLayout(corps);
    _centrage->setContentsMargins(16, 16, 16, 24);
    _centrage->setSpacing(0);
    auto* colonneTexte = new QWidget(corps);
    colonneTexte->setObjectName(QStringLiteral("colonneTexte"));
    _centrage->addWidget(colonneTexte);
    corps->installEventFilter(this);
    auto* colonne = new QVBoxLayout(colonneTexte);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    // Builds a card, hands it to the text column and lists its labels for retranslate(). The
    // strings are copied into _textes, so the description may go away afterwards. The widgets are
    // returned for a caller that needs one later, as the register card does for its note.
    const auto ajouterCarte = [&](const Carte& description) {
        const CarteConstruite carte = construireCarte(description);
        carte.cadre->setParent(colonneTexte);
        // The page draws the card's box from here on; without the filter the frame would show
        // neither fill nor outline.
        carte.cadre->installEventFilter(this);
        if (carte.titre != nullptr)
            _textes.append(
                {carte.titre, description.titre->fr, description.titre->en, description.titre->de});
        // The final true asks for the 1.4 line height, hence for markup; the title's entry above
        // leaves it out and gets the bare string.
        _textes.append(
            {carte.texte, description.texte.fr, description.texte.en, description.texte.de, true});
        colonne->addWidget(carte.cadre);
        colonne->addSpacing(10);
        return carte;
    };

    // 1. Independence statement.
    Carte independance;
    independance.icone = Icones::material(u"account_balance");
    independance.texte = {
        QStringLiteral(
            "Sorvane est une application indépendante de The Plumwick Group. Ce n'est pas une "
            "application gouvernementale : elle ne représente ni le Ministère de la Santé publique "
            "du Cameroun (MINSANTE), ni la DPML, ni l'ANSM (France), ni aucune autre "
            "administration."),
        QStringLiteral(
            "Sorvane is an independent app by The Plumwick Group. It is not a government app: it "
            "does not represent the Cameroon Ministry of Public Health (MINSANTE), the DPML, the "
            "ANSM "
            "(France) or any other authority."),
        QStringLiteral("Sorvane ist eine unabhängige App von The Plumwick Group. Sie ist keine "
                       "Regierungs-App: "
                       "Sie vertritt weder das Gesundheitsministerium Kameruns (MINSANTE) noch die "
                       "DPML, die ANSM "
                       "(Frankreich) oder eine andere Behörde.")};
    // Written as alpha, red, green, blue: the leading FF makes the colour opaque.
    independance.fond = QColor::fromRgba(0xFFFFF8E1);
    independance.bordure = QColor::fromRgba(0xFFFFE082);
    independance.accent = true;
    ajouterCarte(independance);

    // 2. Official sources.
    colonne->addWidget(titreSection(QStringLiteral("Sources officielles des données"),
                                    QStringLiteral("Official data sources"),
                                    QStringLiteral("Offizielle Datenquellen")));

    // 3. Authorisation status and numbers.
    Carte registre;
    registre.icone = Icones::material(u"verified");
    registre.titre = Trois{QStringLiteral("Statut et numéros d'AMM"),
                           QStringLiteral("Marketing authorisation (AMM) status and numbers"),
                           QStringLiteral("Zulassungsstatus und -nummern (AMM)")};
    registre.texte = {
        QStringLiteral(
            "Répertoire des médicaments homologués du Ministère de la Santé publique du Cameroun "
            "(MINSANTE/SG/DPML)."),
        QStringLiteral("Directory of approved medicines of the Cameroon Ministry of Public Health "
                       "(MINSANTE/SG/DPML)."),
        QStringLiteral(
            "Verzeichnis der zugelassenen Arzneimittel des Gesundheitsministeriums Kameruns "
            "(MINSANTE/SG/DPML).")};
    // The date line shows only while a date is known.
    registre.avecNote = true;
    // The label is derived from the address itself, so it is the same in each language and needs
    // no entry in _textes.
    registre.lien = new LienSource(liens_sources::urlRepertoireAmm(),
                                   liens_sources::libelleRepertoireAmm(), tailleLien);
    // Kept for actualiserNoteRegistre(). This is the only card built with a note; for the others
    // the field is null.
    _noteRegistre = ajouterCarte(registre).note;

    // 4. Side effects and interactions.
    Carte notices;
    notices.icone = Icones::material(u"description");
    notices.titre = Trois{QStringLiteral("Effets indésirables et interactions"),
                          QStringLiteral("Side effects and interactions"),
                          QStringLiteral("Nebenwirkungen und Wechselwirkungen")};
    notices.texte = {
        QStringLiteral(
            "Base de données publique des médicaments (ANSM, France). Les textes proviennent de la "
            "notice d'un médicament français contenant la même substance active ; le dosage et le "
            "conditionnement peuvent différer."),
        QStringLiteral("French public medicines database (base de données publique des "
                       "médicaments, ANSM). The "
                       "texts come from the leaflet of a French medicine containing the same "
                       "active ingredient; "
                       "strength and pack size may differ. The texts are in French."),
        QStringLiteral(
            "Öffentliche Arzneimitteldatenbank Frankreichs (base de données publique des "
            "médicaments, "
            "ANSM). Die Texte stammen aus dem Beipackzettel eines französischen Arzneimittels mit "
            "demselben Wirkstoff; Stärke und Packungsgröße können abweichen. Die Texte sind auf "
            "Französisch.")};
    notices.lien = new LienSource(liens_sources::urlBaseMedicaments(),
                                  liens_sources::libelleBaseMedicaments(), tailleLien);
    ajouterCarte(notices);

    // 5. Other data.
    colonne->addWidget(titreSection(QStringLiteral("Autres données"), QStringLiteral("Other data"),
                                    QStringLiteral("Weitere Daten")));

    // 6. Prices.
    Carte prix;
    prix.icone = Icones::material(u"sell");
    prix.titre = Trois{QStringLiteral("Prix"), QStringLiteral("Prices"), QStringLiteral("Preise")};
    prix.texte = {
        QStringLiteral(
            "Prix publics indicatifs. Ils peuvent varier selon la ville et la pharmacie."),
        QStringLiteral("Indicative public prices. They may vary by city and pharmacy."),
        QStringLiteral(
            "Unverbindliche Richtpreise. Sie können je nach Stadt und Apotheke abweichen.")};
    ajouterCarte(prix);

    // 7. Places.
    Carte lieux;
    lieux.icone = Icones::material(u"local_pharmacy");
    lieux.titre = Trois{QStringLiteral("Pharmacies, pharmacies de garde et infrastructures"),
                        QStringLiteral("Pharmacies, on-duty pharmacies and facilities"),
                        QStringLiteral("Apotheken, Notdienste und Einrichtungen")};
    lieux.texte = {
        QStringLiteral(
            "Informations rassemblées par l'équipe de Sorvane. Elles peuvent changer : en cas de "
            "doute, appelez l'établissement."),
        QStringLiteral(
            "Information collected by the Sorvane team. It may change: if in doubt, call the "
            "facility."),
        QStringLiteral("Vom Sorvane-Team zusammengetragen. Angaben können sich ändern: Rufen Sie "
                       "im Zweifel die "
                       "Einrichtung an.")};
    ajouterCarte(lieux);

    // 8. Disclaimer.
    colonne->addWidget(titreSection(QStringLiteral("Avertissement"), QStringLiteral("Disclaimer"),
                                    QStringLiteral("Hinweis")));

    // 9. Disclaimer text.
    Carte avertissement;
    // No titre here: the section heading just above already names the card, so construireCarte()
    // leaves the title label out.
    avertissement.icone = Icones::material(u"health_and_safety");
    avertissement.texte = {
        QStringLiteral(
            "Les informations de Sorvane sont fournies à titre indicatif. Elles ne remplacent pas "
            "l'avis d'un médecin ou d'un pharmacien."),
        QStringLiteral(
            "The information in Sorvane is provided for guidance only. It does not replace the "
            "advice of a doctor or pharmacist."),
        QStringLiteral(
            "Die Angaben in Sorvane dienen nur zur Orientierung. Sie ersetzen nicht den Rat einer "
            "Ärztin, eines Arztes oder einer Apotheke.")};
    ajouterCarte(avertissement);

    // 10. Space, 11. contact line (plain text, not a link).
    colonne->addSpacing(8);
    // Not listed in _textes, because its text joins a translated lead-in to a fixed address;
    // retranslate() sets it on its own.
    _contact = new QLabel(colonneTexte);
    _contact->setObjectName(QStringLiteral("contact"));
    _contact->setTextFormat(Qt::PlainText);
    _contact->setWordWrap(true);
    _contact->setFont(policeDe(_contact, 12.5, QFont::Normal));
    Theme::colorer(_contact, Theme::grisNote);
    colonne->addWidget(_contact);
    // Absorbs the spare height in a tall window, so that the cards keep their natural height and
    // stay at the top.
    colonne->addStretch(1);

    defilement->setWidget(corps);
    auto* cadre = new QVBoxLayout(this);
    cadre->setContentsMargins(0, 0, 0, 0);
    cadre->setSpacing(0);
    cadre->addWidget(tete);
    // The head stands outside the scroll area, so it stays in view; the stretch gives the
    // remaining height to the body.
    cadre->addWidget(defilement, 1);
    // The date follows each saved base (a first install finished after the page opened,
    // an update).
    if (Localisateur::contient<MedController>())
        Localisateur::trouver<MedController>().dpmlStandSuivi().ecouter(
            this, [this] { actualiserNoteRegistre(); });
    // Until this call the labels listed in _textes, the note and the contact line are empty.
    retranslate();
}

// Makes a section heading and lists it for translation. The label is returned without text or
// parent: retranslate() gives it the first, and adding it to the column gives it the second.
QWidget* SourcesPage::titreSection(QString fr, QString en, QString de) {
    auto* titre = new QLabel;
    titre->setWordWrap(true);
    titre->setTextFormat(Qt::PlainText);
    _textes.append({titre, std::move(fr), std::move(en), std::move(de)});
    titre->setObjectName(QStringLiteral("titreSection"));
    titre->setFont(policeDe(titre, 15, QFont::Bold));
    // The column has no spacing of its own, so after a card the gap is the card's 10 plus these
    // 20, 30 in all, against 8 before the next card: a heading sits closer to what it introduces.
    titre->setContentsMargins(0, 20, 0, 8);
    return titre;
}

// Serves two kinds of watched widget: the cards, for painting, and the scrolled body, for its
// width. Other events go on to the base class.
bool SourcesPage::eventFilter(QObject* objet, QEvent* evenement) {
    // property() gives an invalid value where the name was never set, so the body's own Paint
    // events do not enter this branch.
    if (evenement->type() == QEvent::Paint && objet->property(proprieteFond).isValid()) {
        auto* cadre = static_cast<QWidget*>(objet);
        QPainter peintre(cadre);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setPen(QPen(objet->property(proprieteBordure).value<QColor>(), 1));
        peintre.setBrush(objet->property(proprieteFond).value<QColor>());
        // A 1-pixel pen is centred on the path, so half of it would fall outside the frame. With
        // the inset, a card 300 wide has its path from 0.5 to 299.5 and its outline covers 0 to
        // 300 exactly.
        peintre.drawRoundedRect(QRectF(cadre->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        // Ends the frame's own painting, which could draw over the box. The labels are separate
        // widgets and still paint themselves on top.
        return true;
    }
    // The parent widget of _centrage is corps, the body; the cards are watched by the same filter
    // and their Resize events must not change the margins.
    if (evenement->type() == QEvent::Resize && objet == _centrage->parentWidget()) {
        // Side margins (W - 760) / 2, at least 16: the column is centred and at most 760 wide.
        const int largeur = static_cast<QWidget*>(objet)->width();
        // Width 1001: 241 left over, split into 120 and 121, so the column gets exactly 760. Width
        // 780: 20 left over, and each half of 10 is raised to 16, leaving 748. Below 760 nothing
        // is left over and both margins are 16.
        const int reste = std::max(0, largeur - largeurTexteMax);
        const int gauche = std::max(margeMin, reste / 2);
        // Takes the odd pixel that the integer division drops on the left.
        const int droite = std::max(margeMin, reste - reste / 2);
        const QMargins marges = _centrage->contentsMargins();
        // Setting margins invalidates the layout, so it is done only when a value really changes,
        // not for each step of a resize.
        if (marges.left() != gauche || marges.right() != droite)
            _centrage->setContentsMargins(gauche, marges.top(), droite, marges.bottom());
    }
    // The Resize is only observed, not consumed: the body must still receive it to lay out its
    // column.
    return QWidget::eventFilter(objet, evenement);
}

// Joins the lead-in in the language of s to the date as formatted for display. An empty date gives
// an empty note, so the lead-in never stands alone.
QString SourcesPage::noteRegistre(const S& s, const QString& dpmlStand) {
    if (dpmlStand.isEmpty())
        return {};
    return s.choisir(u"Données du répertoire mises à jour le ", u"Directory data updated on ",
                     u"Stand des Verzeichnisses: ") +
           traduction::dateTexteAffichee(dpmlStand);
}

void SourcesPage::changeEvent(QEvent* evenement) {
    // The event is still passed to the base class after the texts have been replaced.
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

// Reads the date afresh on each call, from retranslate() for a new language and from the listener
// for a new date. It needs _noteRegistre, so it may run only once the register card is built.
void SourcesPage::actualiserNoteRegistre() {
    const QString note = noteRegistre(S::of(this), dpmlStandInstalle());
    _noteRegistre->setText(note);
    // An empty label would still take up its top margin and a line, so it is hidden and comes back
    // as soon as a date is known.
    _noteRegistre->setHidden(note.isEmpty());
}

// Rewrites the listed labels in the current language, then the two texts that are not in the list:
// the register's note, which depends on a date, and the contact line.
void SourcesPage::retranslate() {
    const S& s = S::of(this);
    for (const Texte& texte : std::as_const(_textes)) {
        // The entry outlives its label if that is deleted, so a null one is skipped.
        if (texte.etiquette.isNull())
            continue;
        const QString choisi = s.choisir(texte.fr, texte.en, texte.de);
        texte.etiquette->setText(texte.interligne ? avecInterligne(choisi) : choisi);
        // Gets the bare text even when the label shows markup, so that a screen reader does not
        // meet the tags.
        texte.etiquette->setAccessibleName(choisi);
    }
    actualiserNoteRegistre();
    _contact->setText(s.choisir(u"Questions ou suggestions : ", u"Questions or suggestions: ",
                                u"Fragen oder Vorschläge: ") +
                      constantes::adresseContact);
}
