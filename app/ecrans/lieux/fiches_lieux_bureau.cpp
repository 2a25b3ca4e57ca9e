/*
 * Builds the two detail cards of the wide place browser, one for a pharmacy and one for a medical
 * facility, with the tile helpers they share. Each constructor mounts a scrolling panel around a
 * fixed holder, then construire empties that holder and fills it with a head and a grid of tiles.
 * A language change runs construire again, since the texts are chosen while the widgets are made.
 * The pharmacy card also has an on-duty badge, recomputed from the shared directory and rota after
 * each rebuild and whenever either is published. Links and calls are started from the tile buttons
 * without waiting for them.
 */
#include "ecrans/lieux/fiches_lieux_bureau.h"

#include "donnees/commun/carte.h"
#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/med_controller.h"
#include "ecrans/commun/functions_helper.h"
#include "ecrans/coque/commun_coque.h"
#include "ecrans/infrastructures/infrastructures_page_body.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "ecrans/liste_fiche/fiche/en_tete_fiche.h"
#include "ecrans/liste_fiche/fiche/grille_tuiles.h"
#include "ecrans/liste_fiche/fiche/panneau_fiche.h"
#include "ecrans/liste_fiche/fiche/tuile_info.h"
#include "ecrans/pharmacies/pharmacies_page_body.h"
#include "noyau/localisateur.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/disposition_flux.h"
#include "socle_ui/theme.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <chrono>

using namespace elements_bureau;
using namespace std::chrono_literals;

namespace {

const QColor vertFondBadge = QColor::fromRgba(0xFFE6F4EA);
const QColor vertTexteBadge = QColor::fromRgba(0xFF137333);
constexpr int tailleIconeEtablissement = 30;

// The picture of a card head: the icon drawn at `cote` pixels.
QLabel* image(const QIcon& icone, int cote) {
    auto* resultat = new QLabel;
    resultat->setObjectName(QStringLiteral("image"));
    resultat->setAlignment(Qt::AlignCenter);
    // An icon may give a smaller pixmap than the size asked for; the centred alignment covers that
    // case.
    resultat->setPixmap(icone.pixmap(QSize(cote, cote)));
    return resultat;
}

// A row of tile buttons that wraps to further lines when the tile is narrow.
QWidget* rangeeBoutons(const QList<BoutonTuile*>& boutons) {
    auto* rangee = new QWidget;
    rangee->setObjectName(QStringLiteral("actions"));
    auto* flux = new DispositionFlux(rangee, 8, 8);
    flux->setContentsMargins(0, 0, 0, 0);
    for (BoutonTuile* bouton : boutons)
        flux->addWidget(bouton);
    QSizePolicy politique(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The height depends on the width: buttons that fit on one line in a wide tile need several in
    // a narrow one, and the parent layout has to reserve the room.
    politique.setHeightForWidth(true);
    rangee->setSizePolicy(politique);
    return rangee;
}

// A text field of a facility that carries information: not the "no information" marker,
// and no "pas d'information" anywhere in it.
bool aInformation(const QString& texte) {
    // The text is lowered first and searched as a whole, so "Pas d'information pour le moment"
    // also counts as empty although it is longer than the plain phrase.
    return !traduction::estSansInfo(texte) && !texte.toLower().contains(u"pas d'information");
}

// The green pill that says a pharmacy is on duty today.
class BadgeGarde final : public QWidget {
public:
    BadgeGarde() {
        setObjectName(QStringLiteral("badgeGarde"));
        auto* ligne = new QHBoxLayout(this);
        ligne->setContentsMargins(10, 4, 12, 4);
        ligne->setSpacing(6);
        auto* lune = new QLabel(this);
        Icones::montrer(lune, Icones::material(u"nightlight_round"), 14, vertTexteBadge);
        ligne->addWidget(lune);
        // The text is fixed at construction; a change of language is handled by the card, which
        // makes a new badge.
        auto* texte = etiquette(S::of(this).choisir(u"De garde aujourd\u2019hui", u"On duty today",
                                                    u"Heute im Notdienst"),
                                13, QFont::DemiBold, vertTexteBadge);
        texte->setObjectName(QStringLiteral("texteBadge"));
        // Keeps the pill on one line, as its rounded shape supposes.
        texte->setWordWrap(false);
        ligne->addWidget(texte);
        // Fixed both ways, so a layout with room to spare does not stretch the pill.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(vertFondBadge);
        // Half the height as radius turns both ends into half circles: a pill 24 high gets a
        // radius of 12.
        const qreal rayon = height() / 2.0;
        peintre.drawRoundedRect(QRectF(rect()), rayon, rayon);
    }
};

// The scrolling panel that fills a card, over a holder replaced as a whole (set in
// emplacementFiche).
PanneauFiche* monterPanneau(QWidget* fiche, QVBoxLayout*& emplacementFiche) {
    // The holder stays for the life of the card and just its contents are replaced, so the panel
    // and the layout handed back through emplacementFiche remain usable across rebuilds.
    auto* hote = new QWidget;
    hote->setObjectName(QStringLiteral("contenuFiche"));
    emplacementFiche = emplacement(hote);
    auto* resultat = new PanneauFiche({hote}, fiche);
    auto* disposition = new QVBoxLayout(fiche);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(resultat);
    return resultat;
}

} // namespace

// `action` may be empty: the button then does nothing by itself and the caller connects its own
// handler, as the copy button does.
BoutonTuile::BoutonTuile(const Icones::Glyphe& icone, const QString& libelle,
                         std::function<void()> action, QWidget* parent)
    : QPushButton(libelle, parent) {
    setObjectName(QStringLiteral("BoutonTuile"));
    setIcon(Icones::icone(icone, bleuAccent));
    setIconSize({18, 18});
    setCursor(Qt::PointingHandCursor);
    setFont(police(this, 13, QFont::Medium));
    // The three colours fill the markers in order: text, border, background under the pointer.
    setStyleSheet(
        QStringLiteral("QPushButton{color:%1;background:white;border:1px solid %2;"
                       "border-radius:8px;padding:5px 12px 5px 10px;}"
                       "QPushButton:hover{background:%3;}")
            .arg(bleuAccent.name(), coque_large::grisLigne.name(), teinteSelection.name()));
    connect(this, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

namespace fiches_lieux_bureau {

// Splits a free text into numbers ready to dial, in the order written. "0049 30 12; 70 11 22"
// gives "+493012" for the first part, and for the second the result of indicatifPays() followed by
// "701122". Repeated numbers are kept.
QStringList numerosDeTelephone(const QString& texte) {
    // Wider than the usual test: a text with "pas" anywhere in it, such as "Pas de numéro", yields
    // no number at all.
    if (traduction::estSansInfo(texte) || texte.toLower().contains(u"pas"))
        return {};
    // Static, so the two patterns are compiled once and not at each call.
    static const QRegularExpression separateurs(QStringLiteral("[,;/]"));
    static const QRegularExpression horsNumero(QStringLiteral("[^0-9+]"));
    QStringList numeros;
    for (QString partie : texte.split(separateurs)) {
        // Removes spaces, dots, dashes and words, leaving digits and plus signs; this must come
        // before the prefix tests below, which look at the first characters.
        partie.remove(horsNumero);
        // Nothing is left of a part made of words or of the gap between two separators, and a bare
        // country code must not become a number.
        if (partie.isEmpty())
            continue;
        // Three cases: an international number is kept, a leading "00" is replaced by "+", and the
        // rest is taken as a national number and given the country code.
        if (partie.startsWith(u'+'))
            numeros.append(partie);
        else if (partie.startsWith(u"00"))
            numeros.append(u'+' + partie.mid(2));
        else
            numeros.append(functions_helper::indicatifPays() + partie);
    }
    return numeros;
}

// The subtitle of a card head. The dot stands between the parts just when both are present; with
// neither, the result is empty.
QString lieu(const QString& ville, const QString& region) {
    QStringList parties;
    if (!traduction::estSansInfo(ville))
        parties.append(ville.trimmed());
    if (!region.trimmed().isEmpty())
        parties.append(traduction::regionAffichee(region).trimmed());
    return parties.join(QStringLiteral(" \u00B7 "));
}

// Answers null when the text holds no number, so callers must test the result before adding it to
// their tiles.
TuileInfo* tuileTelephone(const QWidget* contexte, const QString& texte) {
    const QStringList numeros = numerosDeTelephone(texte);
    if (numeros.isEmpty())
        return nullptr;
    const S& s = S::of(contexte);
    // With one number, the tile shows it as its value and the button says "Call". With several,
    // the value stays empty and each button carries its own number, so the user can tell them
    // apart.
    const bool seul = numeros.size() == 1;
    QList<BoutonTuile*> boutons;
    for (const QString& numero : numeros)
        boutons.append(new BoutonTuile(
            Icones::material(u"call"), seul ? s.choisir(u"Appeler", u"Call", u"Anrufen") : numero,
            [numero] {
                socle::sansAttendre(functions_helper::launchOneCall(numero), "Appel d'un lieu");
            }));
    auto* tuile =
        new TuileInfo(Icones::material(u"phone"), s.choisir(u"Tél.\u00A0:", u"Phone:", u"Tel.:"),
                      seul ? numeros.first() : QString(), std::nullopt, rangeeBoutons(boutons));
    tuile->setObjectName(QStringLiteral("tuileTelephone"));
    return tuile;
}

TuileInfo* tuileCoordonnees(const QWidget* contexte, const QString& coordonnees) {
    const S& s = S::of(contexte);
    // The trimmed text is what the tile shows, what is copied and what goes to the map; the
    // handlers hold copies of it, as they run long after this function has returned.
    const QString texte = coordonnees.trimmed();
    auto* carte = new BoutonTuile(
        Icones::material(u"map"),
        s.choisir(u"Ouvrir dans Google Maps", u"Open in Google Maps", u"In Google Maps öffnen"),
        [texte] {
            socle::sansAttendre(carte::ouvrirCarteDansNavigateur(texte), "Carte d'un lieu");
        });
    carte->setObjectName(QStringLiteral("boutonCarte"));
    auto* copie = new BoutonTuile(Icones::material(u"content_copy"),
                                  s.choisir(u"Copier", u"Copy", u"Kopieren"), {});
    copie->setObjectName(QStringLiteral("boutonCopier"));
    // Connected after construction because the handler needs the button itself, to place the
    // message and find the language. The language is read at the click, not when the tile was
    // made.
    QObject::connect(copie, &QPushButton::clicked, copie, [texte, bouton = QPointer(copie)] {
        QGuiApplication::clipboard()->setText(texte);
        if (bouton)
            BarreMessage::afficher(bouton,
                                   S::of(bouton).choisir(u"Les coordonnées ont été copiées",
                                                         u"Coordinates copied",
                                                         u"Koordinaten kopiert"),
                                   4s);
    });
    auto* tuile = new TuileInfo(Icones::material(u"place"),
                                s.choisir(u"Coordonnées\u00A0:", u"Coordinates:", u"Koordinaten:"),
                                texte, std::nullopt, rangeeBoutons({carte, copie}));
    tuile->setObjectName(QStringLiteral("tuileCoordonnees"));
    return tuile;
}

} // namespace fiches_lieux_bureau

using namespace fiches_lieux_bureau;

// The steps depend on each other: monterPanneau sets _emplacement, which construire fills, and
// construire creates _badge, which the listeners and actualiserBadge use.
FichePharmacieBureau::FichePharmacieBureau(Pharmacie pharmacie, QWidget* parent)
    : QWidget(parent), _pharmacie(std::move(pharmacie)) {
    setObjectName(QStringLiteral("FichePharmacieBureau"));
    _panneau = monterPanneau(this, _emplacement);
    construire();

    // The badge follows the directory and today's rota for as long as the card is shown.
    if (Localisateur::contient<MedController>()) {
        MedController& controleur = Localisateur::trouver<MedController>();
        // Both sources are followed because the badge needs both and either may be published first
        // or change later.
        controleur.startPharmaBloc().pharmacies().ecouter(this, [this] { actualiserBadge(); });
        controleur.startGardesBloc().gardes().ecouter(this, [this] { actualiserBadge(); });
    }
    // Takes account of lists that are already there when the card opens.
    actualiserBadge();
}

void FichePharmacieBureau::construire() {
    // Emptied first, or a rebuild would add a second head and grid below the old ones.
    vider(_emplacement);
    const S& s = S::of(this);
    _badge = new BadgeGarde;
    // Hidden explicitly, since a child widget otherwise appears with its parent; actualiserBadge
    // shows it when the pharmacy is on duty.
    _badge->setVisible(false);
    _enTete = new EnTeteFiche(image(pharmacies_page_body::iconePharmacie(_pharmacie), 40),
                              _pharmacie.nom(), lieu(_pharmacie.ville(), _pharmacie.region()), {},
                              _badge);

    QList<QWidget*> tuiles;
    if (!traduction::estSansInfo(_pharmacie.emplacement()))
        tuiles.append(new TuileInfo(Icones::material(u"signpost"),
                                    s.choisir(u"Emplacement\u00A0:", u"Location:", u"Lage:"),
                                    _pharmacie.emplacement().trimmed()));
    // The town and region tiles are always present, unlike the location, phone and coordinates
    // tiles, which are left out when they have nothing to show.
    tuiles.append(new TuileInfo(Icones::material(u"location_city"),
                                s.choisir(u"Ville\u00A0:", u"City:", u"Stadt:"),
                                traduction::valeurAffichee(_pharmacie.ville())));
    tuiles.append(new TuileInfo(Icones::material(u"map"),
                                s.choisir(u"Région\u00A0:", u"Region:", u"Region:"),
                                traduction::regionAffichee(_pharmacie.region()).trimmed()));
    if (TuileInfo* telephone = tuileTelephone(this, _pharmacie.contact()))
        tuiles.append(telephone);
    if (!traduction::estSansInfo(_pharmacie.coordonnees()))
        tuiles.append(tuileCoordonnees(this, _pharmacie.coordonnees()));

    _emplacement->addWidget(_enTete);
    _emplacement->addWidget(new GrilleTuiles(tuiles));
}

// Works the state out afresh from the current lists instead of storing it, so it can be called at
// any time once the badge exists. Without a controller, or while one of the two lists is null, the
// badge is hidden.
void FichePharmacieBureau::actualiserBadge() {
    bool deGarde = false;
    if (Localisateur::contient<MedController>()) {
        MedController& controleur = Localisateur::trouver<MedController>();
        const ListePharmacies& annuaire = controleur.startPharmaBloc().pharmacies().valeur();
        const NomsDeGarde& noms = controleur.startGardesBloc().gardes().valeur();
        if (annuaire != nullptr && noms != nullptr) {
            const ListePharmacies garde = pharmacies_page_body::pharmaciesDeGarde(annuaire, noms);
            deGarde = std::any_of(garde->cbegin(), garde->cend(), [this](const Pharmacie& p) {
                // Name and town must both match: a pharmacy of the same name on duty in another
                // town must not light this badge.
                return p.nom() == _pharmacie.nom() && p.ville() == _pharmacie.ville();
            });
        }
    }
    _badge->setVisible(deGarde);
}

void FichePharmacieBureau::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange) {
        construire();
        // Must follow construire, which has just replaced the badge by a new, hidden one.
        actualiserBadge();
    }
    QWidget::changeEvent(evenement);
}

// The card shows its own copy of the facility and follows no store; after construction, its
// content changes just with the language.
FicheEtablissementBureau::FicheEtablissementBureau(Infrastructure infrastructure, QWidget* parent)
    : QWidget(parent), _infrastructure(std::move(infrastructure)) {
    setObjectName(QStringLiteral("FicheEtablissementBureau"));
    _panneau = monterPanneau(this, _emplacement);
    construire();
}

// The order in which tiles are appended here is the order given to the grid. A tile with no usable
// value is left out, so the grid may hold few tiles or none.
void FicheEtablissementBureau::construire() {
    vider(_emplacement);
    const S& s = S::of(this);
    const Infrastructure& infra = _infrastructure;
    _enTete = new EnTeteFiche(
        image(infrastructures_page_body::iconeInfrastructure(infra), tailleIconeEtablissement),
        infra.nom(), lieu(infra.ville(), infra.region()), {});

    QList<QWidget*> tuiles;
    // Appends a plain text tile, or nothing when the value carries no information. It captures the
    // local variables by reference, so it must not be kept beyond this function.
    const auto texte = [&](QStringView glyphe, const QString& libelle, const QString& valeur) {
        if (aInformation(valeur))
            tuiles.append(new TuileInfo(Icones::material(glyphe), libelle, valeur.trimmed()));
    };
    texte(u"signpost", s.choisir(u"Emplacement\u00A0:", u"Location:", u"Lage:"),
          infra.emplacement());
    if (TuileInfo* telephone = tuileTelephone(this, infra.contact()))
        tuiles.append(telephone);
    texte(u"schedule",
          s.choisir(u"Heures d'ouverture\u00A0:", u"Opening hours:", u"Öffnungszeiten:"),
          infra.heures());
    texte(u"medical_services", s.choisir(u"Service(s)\u00A0:", u"Service(s):", u"Leistung(en):"),
          infra.services());
    texte(u"person", s.choisir(u"Responsable\u00A0:", u"Person in charge:", u"Verantwortlich:"),
          infra.responsable());

    // An "@" is all that is asked of the text; a remark in words without one gives no tile and so
    // no mail button.
    if (infra.eMail().contains(u'@')) {
        const QString adresse = infra.eMail().trimmed();
        const QString libelle = s.choisir(u"E-mail", u"Email", u"E-Mail");
        // The address is captured by value, because the click comes after this function has ended.
        auto* bouton = new BoutonTuile(Icones::material(u"send"), libelle, [adresse] {
            socle::sansAttendre(functions_helper::ecrireMail(adresse, QString()),
                                "Courriel d'un établissement");
        });
        bouton->setObjectName(QStringLiteral("boutonMail"));
        auto* tuile = new TuileInfo(Icones::material(u"email"), libelle, adresse, std::nullopt,
                                    rangeeBoutons({bouton}));
        tuile->setObjectName(QStringLiteral("tuileMail"));
        tuiles.append(tuile);
    }

    const QString site = infra.siteWeb().trimmed();
    // The dot sets a site apart from a remark in words: "en construction" has none and gets no
    // tile.
    if (aInformation(site) && site.contains(u'.')) {
        const QString libelle = s.choisir(u"Site web\u00A0:", u"Website:", u"Website:");
        auto* bouton =
            new BoutonTuile(Icones::material(u"open_in_new"), sansDeuxPoints(libelle), [site] {
                const QString adresse =
                    site.startsWith(u"http") ? site : QStringLiteral("https://") + site;
                socle::sansAttendre(functions_helper::launchOneURLExtern(adresse),
                                    "Site d'un établissement");
            });
        bouton->setObjectName(QStringLiteral("boutonSite"));
        auto* tuile = new TuileInfo(Icones::material(u"language"), libelle, site, std::nullopt,
                                    rangeeBoutons({bouton}));
        tuile->setObjectName(QStringLiteral("tuileSite"));
        tuiles.append(tuile);
    }

    texte(u"info_outline", s.choisir(u"Informations", u"Information", u"Informationen"),
          infra.infoComp());
    // Tested with aInformation, so a longer sentence saying there is no information gives no map
    // button either.
    if (aInformation(infra.coordonnees()))
        tuiles.append(tuileCoordonnees(this, infra.coordonnees()));

    _emplacement->addWidget(_enTete);
    _emplacement->addWidget(new GrilleTuiles(tuiles));
}

void FicheEtablissementBureau::changeEvent(QEvent* evenement) {
    // Rebuilding is enough here, as this card has no badge to bring up to date afterwards.
    if (evenement->type() == QEvent::LanguageChange)
        construire();
    QWidget::changeEvent(evenement);
}
