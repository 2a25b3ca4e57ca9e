/*
 * Builds the side menu as a scrolling column and keeps it in step with state held elsewhere.
 * _lignes ties each entry to its labels and, where it has one, its section; selection, language
 * and collapse are applied by walking that list. Section entries call the shell, which answers
 * through definirRubrique(), while the others start a link, a dialog, the tour or a message. The
 * head buttons only write the preference, and the new state comes back through definirReduit().
 * Listeners on the prescription settings and unread count update the entries concerned.
 */
#include "ecrans/coque/menu_coque.h"

#include "donnees/actualites/actualites.h"
#include "donnees/commun/constantes.h"
#include "donnees/commun/preferences_affichage.h"
#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_reglages.h"
#include "ecrans/coque/commun_coque.h"
#include "ecrans/coque/coque_large.h"
#include "ecrans/coque/entree_coque.h"
#include "ecrans/coque/separateur_coque.h"
#include "ecrans/menu/a_propos.h"
#include "ecrans/menu/choix_langue.h"
#include "ecrans/visite/cibles_visite.h"
#include "ecrans/visite/visite_guidee.h"
#include "noyau/lanceur_url.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <exception>

namespace coque_large {

namespace {

// Shared by the constructor and actualiserMarges(), which takes the scroll bar's width out of the
// right-hand margin.
constexpr int margeMenu = 12;

// A null erreur means a failure with no exception to quote, such as a link that did not pass its
// check.
void signalerEchecLien(const std::exception* erreur) {
    signalerEchec("L'ouverture du lien", erreur);
}

void signalerRefus(const QUrl& url) {
    // The scheme only: the rest of a link stays out of the log.
    qCInfo(lcCoqueLarge) << "Lien refusé par le système, schéma" << url.scheme();
}

using socle::sansAttendre;

// Starts opening lien; a link that failed its check, a refused or a failed launch shows
// nothing.
QCoro::Task<void> lancerLien(std::optional<lanceur_url::LienVerifie> lien, lanceur_url::Mode mode) {
    // An empty link is logged and ends the task normally, so callers can pass on the result of the
    // link builders untested.
    if (!lien) {
        signalerEchecLien(nullptr);
        co_return;
    }
    try {
        // lien is a parameter taken by value, so it lives in the coroutine's frame and stays valid
        // across this wait, after the caller's temporary is gone.
        const bool ouvert = co_await lanceur_url::ouvrir(*lien, mode);
        if (!ouvert)
            signalerRefus(lien->url());
    } catch (const std::exception& erreur) {
        signalerEchecLien(&erreur);
    } catch (...) {
        signalerEchecLien(nullptr);
    }
}

// Makes a head button of 40 pixels around a 24 pixel glyph. It has no text; retranslate() gives it
// its tooltip.
QToolButton* boutonTete(const QString& nom, QStringView glyphe, QWidget* parent) {
    auto* bouton = new QToolButton(parent);
    bouton->setObjectName(nom);
    bouton->setAutoRaise(true);
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setIcon(Icones::icone(Icones::material(glyphe), presqueNoir));
    bouton->setIconSize(QSize(24, 24));
    bouton->setFixedSize(40, 40);
    return bouton;
}

} // namespace

// _reduit starts as the opposite of the wanted state so that the definirReduit() call further down
// does not return early. With reduit false, _reduit begins true, the values differ, and the width
// and visibilities get applied; starting equal would leave both heads visible and no width set.
Menu::Menu(Rubrique rubrique, std::function<void(Rubrique)> onChoisir, bool reduit, QWidget* parent)
    : QWidget(parent), _rubrique(rubrique), _onChoisir(std::move(onChoisir)), _reduit(!reduit),
      _defilement(new QScrollArea(this)) {
    setObjectName(QStringLiteral("menuCoque"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    _defilement->setObjectName(QStringLiteral("defilementMenu"));
    _defilement->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, and with no horizontal scroll bar a long label has
    // to wrap inside the menu instead of running out of it.
    _defilement->setWidgetResizable(true);
    _defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* contenu = new QWidget;
    contenu->setObjectName(QStringLiteral("contenuMenu"));
    contenu->setAutoFillBackground(true);
    contenu->setPalette(palette);
    // The scroll area takes ownership of contenu, which was made without a parent.
    _defilement->setWidget(contenu);
    auto* cadre = new QVBoxLayout(this);
    cadre->setContentsMargins(0, 0, 0, 0);
    cadre->addWidget(_defilement);

    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(margeMenu, margeMenu, margeMenu, margeMenu);
    colonne->setSpacing(2);

    // Head, expanded: icon, name, collapse button.
    _teteLarge = new QWidget(contenu);
    _teteLarge->setObjectName(QStringLiteral("teteLarge"));
    auto* rangee = new QHBoxLayout(_teteLarge);
    rangee->setContentsMargins(8, 4, 0, 12);
    rangee->setSpacing(12);
    auto* icone = new QLabel(_teteLarge);
    icone->setObjectName(QStringLiteral("iconeApplication"));
    icone->setFixedSize(40, 40);
    icone->setPixmap(QIcon(QStringLiteral(":/images/ic_launcher.png")).pixmap(40, 40));
    _nom = new QLabel(QStringLiteral("Sorvane"), _teteLarge);
    _nom->setObjectName(QStringLiteral("nomApplication"));
    _nom->setTextFormat(Qt::PlainText);
    // Ignored makes the layout disregard the name's own width, so a large font cannot push the
    // collapse button out of the menu.
    _nom->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _nom->setFont(Theme::police(_nom->font(), 20, QFont::Bold));
    _boutonReduire = boutonTete(QStringLiteral("boutonReduireMenu"), u"menu_open", _teteLarge);
    rangee->addWidget(icone);
    rangee->addWidget(_nom, 1);
    rangee->addWidget(_boutonReduire);
    colonne->addWidget(_teteLarge);

    // Head, collapsed: the expand button alone.
    _teteReduite = new QWidget(contenu);
    _teteReduite->setObjectName(QStringLiteral("teteReduite"));
    auto* rangeeReduite = new QHBoxLayout(_teteReduite);
    rangeeReduite->setContentsMargins(0, 4, 0, 12);
    _boutonAfficher = boutonTete(QStringLiteral("boutonAfficherMenu"), u"menu", _teteReduite);
    rangeeReduite->addWidget(_boutonAfficher, 0, Qt::AlignCenter);
    // Both heads stay in the column for good; definirReduit() shows one and hides the other.
    colonne->addWidget(_teteReduite);

    connect(_boutonReduire, &QToolButton::clicked, this,
            [] { sansAttendre(PreferencesAffichage::reduireMenu(true), "Le repli du menu"); });
    connect(_boutonAfficher, &QToolButton::clicked, this, [] {
        sansAttendre(PreferencesAffichage::reduireMenu(false), "Le déploiement du menu");
    });

    // Builds the click action for a section. The returned lambda holds its own copies of this and
    // cible, so it remains valid after the constructor's locals are gone.
    const auto section = [this](Rubrique cible) {
        return [this, cible] {
            if (_onChoisir)
                _onChoisir(cible);
        };
    };

    // Entries, top to bottom.
    Entree* medicaments =
        ajouter(contenu, QStringLiteral("medicaments"), u"medication", Rubrique::medicaments,
                QStringLiteral("Médicaments"), QStringLiteral("Medicines"),
                QStringLiteral("Medikamente"), section(Rubrique::medicaments));
    // Kept in a local because the guided tour takes it as a target further down; entries that are
    // no target are added directly.
    colonne->addWidget(medicaments);
    colonne->addWidget(ajouter(contenu, QStringLiteral("pharmacies"), u"local_pharmacy",
                               Rubrique::pharmacies, QStringLiteral("Pharmacies"),
                               QStringLiteral("Pharmacies"), QStringLiteral("Apotheken"),
                               section(Rubrique::pharmacies)));
    colonne->addWidget(ajouter(
        contenu, QStringLiteral("infrastructures"), u"local_hospital", Rubrique::infrastructures,
        QStringLiteral("Infrastructures Médicales"), QStringLiteral("Medical facilities"),
        QStringLiteral("Medizinische Einrichtungen"), section(Rubrique::infrastructures)));
    // This entry opens no section: its click shows a message and leaves the current section where
    // it is.
    colonne->addWidget(ajouter(contenu, QStringLiteral("laboratoires"), u"science", std::nullopt,
                               QStringLiteral("Laboratoires et imagerie médicale"),
                               QStringLiteral("Laboratories and medical imaging"),
                               QStringLiteral("Labore und medizinische Bildgebung"),
                               [this] { annoncerAVenir(); }));

    // The prescription block: the two area entries form one group for the tour.
    _separateurOrdonnances = new Separateur(contenu);
    _separateurs.append(_separateurOrdonnances);
    colonne->addWidget(_separateurOrdonnances);
    _groupeEspaces = new QWidget(contenu);
    _groupeEspaces->setObjectName(QStringLiteral("groupeEspaces"));
    auto* groupe = new QVBoxLayout(_groupeEspaces);
    groupe->setContentsMargins(0, 0, 0, 0);
    // The same gap as in the column, so the grouped entries are spaced like the rest.
    groupe->setSpacing(2);
    groupe->addWidget(ajouter(_groupeEspaces, QStringLiteral("medecin"), u"medical_services",
                              Rubrique::medecin, QStringLiteral("Espace médecin"),
                              QStringLiteral("Doctor area"), QStringLiteral("Arztbereich"),
                              section(Rubrique::medecin)));
    groupe->addWidget(ajouter(_groupeEspaces, QStringLiteral("pharmacie"), u"storefront",
                              Rubrique::pharmacie, QStringLiteral("Espace pharmacie"),
                              QStringLiteral("Pharmacy area"), QStringLiteral("Bereich Apotheke"),
                              section(Rubrique::pharmacie)));
    colonne->addWidget(_groupeEspaces);
    Entree* verifier =
        ajouter(contenu, QStringLiteral("verifier"), u"qr_code_scanner", Rubrique::verifier,
                QStringLiteral("Vérifier une ordonnance"), QStringLiteral("Verify a prescription"),
                QStringLiteral("Rezept prüfen"), section(Rubrique::verifier));
    colonne->addWidget(verifier);

    // This separator needs no named member: unlike the prescription one, it is not shown or hidden
    // with the settings.
    auto* separateur = new Separateur(contenu);
    _separateurs.append(separateur);
    colonne->addWidget(separateur);
    Entree* actualites =
        ajouter(contenu, QStringLiteral("actualites"), u"notifications_none", Rubrique::actualites,
                QStringLiteral("Actualités"), QStringLiteral("News"), QStringLiteral("Neuigkeiten"),
                section(Rubrique::actualites));
    colonne->addWidget(actualites);
    Entree* solutions =
        ajouter(contenu, QStringLiteral("solutions"), u"devices", Rubrique::solutions,
                QStringLiteral("Solutions informatiques"), QStringLiteral("IT solutions"),
                QStringLiteral("IT-Lösungen"), section(Rubrique::solutions));
    colonne->addWidget(solutions);
    colonne->addWidget(ajouter(contenu, QStringLiteral("sources"), u"checklist", Rubrique::sources,
                               QStringLiteral("Sources et avertissement"),
                               QStringLiteral("Sources and disclaimer"),
                               QStringLiteral("Quellen und Hinweise"), section(Rubrique::sources)));
    colonne->addWidget(
        ajouter(contenu, QStringLiteral("mail"), u"mail", std::nullopt,
                QStringLiteral("Nous envoyer un e-mail"), QStringLiteral("Send us an e-mail"),
                QStringLiteral("Uns eine E-Mail senden"), [this] { ecrireNousUnMail(); }));
    colonne->addWidget(ajouter(contenu, QStringLiteral("siteWeb"), u"language", std::nullopt,
                               QStringLiteral("Notre site web"), QStringLiteral("Our Website"),
                               QStringLiteral("Unsere Website"), [this] { ouvrirSiteWeb(); }));
    colonne->addWidget(ajouter(contenu, QStringLiteral("visite"), u"tour", std::nullopt,
                               QStringLiteral("Visite guidée"), QStringLiteral("Guided tour"),
                               QStringLiteral("Kurze Einführung"), [this] { revoirVisite(); }));
    Entree* langue = ajouter(contenu, QStringLiteral("langue"), u"translate", std::nullopt,
                             QStringLiteral("Langue"), QStringLiteral("Language"),
                             QStringLiteral("Sprache"), [this] { choisirLangue(); });
    colonne->addWidget(langue);
    // The about entry's label comes from the about dialog's own title (a_propos::titre).
    colonne->addWidget(ajouter(contenu, QStringLiteral("aPropos"), u"info_outline", std::nullopt,
                               {}, {}, {}, [this] { ouvrirAPropos(); }));
    // Takes the height left over, which keeps the entries together at the top of a tall window.
    colonne->addStretch(1);

    // Targets of the guided tour.
    CiblesVisite::medicaments().attacher(medicaments);
    // Attached to the box and not to one of its entries, so the target still stands when only one
    // of the two areas is visible.
    CiblesVisite::inscription().attacher(_groupeEspaces);
    CiblesVisite::verifier().attacher(verifier);
    CiblesVisite::actualites().attacher(actualites);
    CiblesVisite::solutions().attacher(solutions);
    CiblesVisite::langue().attacher(langue);

    // The listeners ignore the new value and read the settings again, so one update serves both of
    // them.
    OrdReglages::espaceVisible().ecouter(this, [this] { actualiserOrdonnances(); });
    OrdReglages::pharmaciesVisible().ecouter(this, [this] { actualiserOrdonnances(); });
    Actualites::nonLues().ecouter(this, [this] { actualiserActualites(); });

    // These calls set the first state without counting on the listeners to do it. They come after
    // all the entries are made, because they look some up by id and walk the full list.
    actualiserSelection();
    actualiserOrdonnances();
    actualiserActualites();
    definirReduit(reduit);
    retranslate();
    // The vertical bar can come and go as the content or window height changes; watching it lets
    // eventFilter() adjust the margins each time.
    _defilement->verticalScrollBar()->installEventFilter(this);
}

// Makes an entry and records it in _lignes; placing it in a layout is left to the caller. An entry
// made without this would miss the selection, language and collapse updates. An empty fr tells
// retranslate() to take the label from a_propos::titre() instead of the three texts.
Entree* Menu::ajouter(QWidget* parent, const QString& id, QStringView glyphe,
                      std::optional<Rubrique> rubrique, QString fr, QString en, QString de,
                      std::function<void()> action) {
    auto* entree = new Entree(id, Icones::material(glyphe), std::move(action), parent);
    // The list holds a plain pointer: the Qt parent owns the entry. The order of these calls is
    // the order entrees() returns.
    _lignes.push_back({entree, rubrique, std::move(fr), std::move(en), std::move(de)});
    return entree;
}

// Only moves the highlight and does not call _onChoisir, so the shell can call it from its own
// selection code without looping back.
void Menu::definirRubrique(Rubrique rubrique) {
    _rubrique = rubrique;
    actualiserSelection();
}

void Menu::definirReduit(bool reduit) {
    if (_reduit == reduit)
        return;
    // The focus stays on the head when its button goes away.
    const bool focusSurTete = _boutonReduire->hasFocus() || _boutonAfficher->hasFocus();
    // The focus had to be read before this point, since hiding a button takes the focus away from
    // it.
    _reduit = reduit;
    // With the usual margins of 12 on each side, 280 leaves 256 pixels for the entries and 72
    // leaves 48, which is exactly the square a collapsed entry asks for.
    setFixedWidth(reduit ? CoqueLarge::largeurMenuReduit : CoqueLarge::largeurMenu);
    _teteLarge->setVisible(!reduit);
    _teteReduite->setVisible(reduit);
    for (const Ligne& ligne : _lignes)
        ligne.entree->definirReduit(reduit);
    if (focusSurTete)
        (reduit ? _boutonAfficher : _boutonReduire)->setFocus(Qt::OtherFocusReason);
}

// Returns the entries in the order they were created, hidden ones included.
QList<Entree*> Menu::entrees() const {
    QList<Entree*> resultat;
    for (const Ligne& ligne : _lignes)
        resultat.append(ligne.entree);
    return resultat;
}

// isVisibleTo(this) disregards whether the menu itself is on screen, so the answer is usable
// before the window is shown. It does count the parents in between: an entry inside the hidden
// group is left out.
QList<Entree*> Menu::entreesVisibles() const {
    QList<Entree*> resultat;
    for (const Ligne& ligne : _lignes)
        if (ligne.entree->isVisibleTo(this))
            resultat.append(ligne.entree);
    return resultat;
}

// Returns nullptr for an unknown id. The update methods below use the result without testing it,
// so the ids they name must match those given to ajouter().
Entree* Menu::entree(QStringView id) const {
    for (const Ligne& ligne : _lignes)
        if (ligne.entree->id() == id)
            return ligne.entree;
    return nullptr;
}

bool Menu::eventFilter(QObject* objet, QEvent* evenement) {
    // Only the vertical bar's appearance and disappearance matter here. The event is then passed
    // on, so the bar still handles it.
    if (objet == _defilement->verticalScrollBar() &&
        (evenement->type() == QEvent::Show || evenement->type() == QEvent::Hide))
        actualiserMarges();
    return QWidget::eventFilter(objet, evenement);
}

void Menu::actualiserMarges() {
    // A scroll bar, when the window is too short for the whole menu, stands in the right
    // margin of the column rather than beside it, so the labels lose as little width as
    // possible.
    const QScrollBar* barre = _defilement->verticalScrollBar();
    // The bar's width is taken out of the margin: one 8 pixels wide leaves 12 - 8 = 4, and one of
    // 12 or more leaves 0, since max() rules out a negative margin.
    const int droite = barre->isVisibleTo(_defilement)
                           ? std::max(0, margeMenu - barre->sizeHint().width())
                           : margeMenu;
    // setContentsMargins() sets all four sides, so the three that do not change are given again.
    _defilement->widget()->layout()->setContentsMargins(margeMenu, margeMenu, droite, margeMenu);
}

void Menu::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

// Runs at construction and at each language change. The entries' ids are not translated, so
// lookups by id work in any language.
void Menu::retranslate() {
    const S& s = S::of(this);
    for (const Ligne& ligne : _lignes)
        ligne.entree->definirLibelle(ligne.fr.isEmpty() ? a_propos::titre()
                                                        : s.choisir(ligne.fr, ligne.en, ligne.de));
    _boutonReduire->setToolTip(s.choisir(u"Réduire le menu", u"Collapse menu", u"Menü einklappen"));
    _boutonAfficher->setToolTip(s.choisir(u"Afficher le menu", u"Expand menu", u"Menü ausklappen"));
}

// Visits every entry, so one pass clears the old selection and sets the new one. has_value() comes
// first because reading an empty optional is undefined.
void Menu::actualiserSelection() {
    // Entries without a section are never selected; while the current section has no
    // entry shown (its space was hidden meanwhile), none is.
    for (const Ligne& ligne : _lignes)
        ligne.entree->definirSelectionnee(ligne.rubrique.has_value() &&
                                          *ligne.rubrique == _rubrique);
}

void Menu::actualiserOrdonnances() {
    const bool espace = OrdReglages::espaceVisible().valeur();
    const bool pharmacies = OrdReglages::pharmaciesVisible().valeur();
    // The block shows when at least one area does. With only the pharmacy setting on, the
    // separator, the group, the pharmacy entry and the verify entry appear while the doctor entry
    // hides; with both off, all of them go.
    const bool bloc = espace || pharmacies;
    _separateurOrdonnances->setVisible(bloc);
    _groupeEspaces->setVisible(bloc);
    entree(u"medecin")->setVisible(espace);
    entree(u"pharmacie")->setVisible(pharmacies);
    // This entry stands outside _groupeEspaces, so hiding the group does not hide it.
    entree(u"verifier")->setVisible(bloc);
}

void Menu::actualiserActualites() {
    // With 3 unread items the badge gets 3 and the glyph becomes notifications_active; back at 0
    // the badge hides and notifications_none returns.
    const int nonLues = Actualites::nonLues().valeur();
    Entree* actualites = entree(u"actualites");
    actualites->definirBadge(nonLues);
    actualites->definirIcone(
        Icones::material(nonLues > 0 ? u"notifications_active" : u"notifications_none"));
}

void Menu::annoncerAVenir() {
    BarreMessage::afficher(this, S::of(this).choisir(u"À venir", u"Coming soon", u"Demnächst"),
                           std::chrono::seconds(4));
}

void Menu::ecrireNousUnMail() {
    // The link is checked as it is built, and lancerLien() deals with an empty result, so there is
    // nothing to test here.
    sansAttendre(
        lancerLien(lanceur_url::lienMail(constantes::adresseContact), lanceur_url::Mode::defaut),
        "L'e-mail de contact");
}

void Menu::ouvrirSiteWeb() {
    sansAttendre(
        lancerLien(lanceur_url::lienApplication(constantes::siteWeb), lanceur_url::Mode::externe),
        "Le site web");
}

void Menu::revoirVisite() {
    // An entry's action is a plain function and cannot wait on a coroutine, so the task is handed
    // over with a name for it. The language and about actions do the same.
    sansAttendre(VisiteGuidee::revoir(this), "La visite guidée");
}

void Menu::choisirLangue() {
    // The labels are not touched here; they follow through changeEvent() when a LanguageChange
    // event arrives.
    sansAttendre(choix_langue::choisirLangue(this), "Le choix de la langue");
}

void Menu::ouvrirAPropos() {
    sansAttendre(a_propos::ouvrirAPropos(this), "La fenêtre « À propos »");
}

} // namespace coque_large
