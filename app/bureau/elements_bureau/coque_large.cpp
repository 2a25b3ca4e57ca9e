/*
 * Builds the wide home: a side menu, a one-pixel line and a stack holding one slot per section. A
 * click on a section entry runs the callback given to the menu, which leads to _choisir; that
 * records the section, switches the stack, has _page build the navigator on the first visit, then
 * tells the menu what to highlight. The collapsed state travels the other way round: the head
 * buttons write only the stored preference, and the shell's listener on it resizes the menu.
 * Entries without a section start an action instead and leave the stack alone. The menu keeps its
 * own copy of the current section, so both copies must change together.
 */
#include "bureau/elements_bureau/coque_large.h"

#include "actualites/actualites.h"
#include "actualites/actualites_page.h"
#include "bureau/elements_bureau/dans_coque.h"
#include "constantes.h"
#include "generated/l10n.h"
#include "ordonnances/espace_medecin_page.h"
#include "ordonnances/espace_pharmacie_page.h"
#include "ordonnances/ord_reglages.h"
#include "ordonnances/verifier_ordonnance_page.h"
#include "pages/infrastructures_medicales_page.h"
#include "pages/medicaments_page.h"
#include "pages/pharmacies_page.h"
#include "socle/badge.h"
#include "socle/barre_message.h"
#include "socle/lanceur_url.h"
#include "socle/navigateur.h"
#include "socle/sans_attendre.h"
#include "solutions/solutions_page.h"
#include "ui/a_propos.h"
#include "ui/choix_langue.h"
#include "ui/preferences_affichage.h"
#include "ui/sources_page.h"
#include "visite/cibles_visite.h"
#include "visite/visite_guidee.h"

#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <chrono>
#include <exception>

Q_LOGGING_CATEGORY(lcCoqueLarge, "sorvane.elements_bureau")

namespace {

// A one-line label that ends with "…" when the row is too narrow for it; its text stays
// whole (accessibility, tests).
class LibelleCoupe final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Replaces QLabel's drawing: the text is shortened on each paint for the width of that moment,
    // so a resize needs no stored short form. The pen comes from the palette, which is how
    // _Entree::actualiser recolours the label.
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.setPen(palette().color(foregroundRole()));
        const QRect zone = contentsRect();
        peintre.drawText(zone, static_cast<int>(alignment()),
                         fontMetrics().elidedText(text(), Qt::ElideRight, zone.width()));
    }
};

using Rubrique = CoqueLarge::_Rubrique;

// The literals read 0xAARRGGBB; the leading FF makes each colour opaque, and fromRgba would keep
// another alpha if one were given.
const QColor bleuAccent = QColor::fromRgba(0xFF0B57D0);
const QColor fondSelection = QColor::fromRgba(0xFFDCE6F8);
const QColor presqueNoir = QColor::fromRgba(0xFF1F1F1F);
const QColor grisLigne = QColor::fromRgba(0xFFE4E4EA);
constexpr int margeMenu = 12;
// Side of the square that holds the glyph and its badge. It is larger than the glyph, so the
// margins and the spacing of an entry subtract the overhang, (tailleBoiteIcone - tailleIcone) / 2,
// on each side.
constexpr int tailleBoiteIcone = 28;
// An upper bound: paintEvent lowers it to half the entry's height when the entry is less than 48
// high.
constexpr int rayonSelection = 24;

// The enumerator's value serves as index in the stack, in _emplacements and in _navigateurs alike.
// The enumerators must therefore run from 0 without gaps and stay below nombreRubriques.
int indice(Rubrique rubrique) {
    return static_cast<int>(rubrique);
}

// Failures of the menu's actions are logged and dropped: they never leave a slot.
void signalerEchec(const char* action, const std::exception* erreur) {
    // A null erreur stands for something thrown that does not derive from std::exception, which
    // has no text to log.
    if (erreur != nullptr)
        qCWarning(lcCoqueLarge) << action << "a échoué :" << erreur->what();
    else
        qCWarning(lcCoqueLarge) << action << "a échoué";
}

void signalerEchecLien(const std::exception* erreur) {
    signalerEchec("L'ouverture du lien", erreur);
}

void signalerRefus(const QUrl& url) {
    // The scheme only: the rest of a link stays out of the log.
    qCInfo(lcCoqueLarge) << "Lien refusé par le système, schéma" << url.scheme();
}

using socle::sansAttendre;

// Starts opening url; a refused or failed launch shows nothing.
QCoro::Task<void> lancerLien(QUrl url, lanceur_url::Mode mode) {
    // The try surrounds the co_await, so it catches a failure thrown at the call as well as one
    // that arrives when the coroutine resumes. url is a by-value parameter: the coroutine keeps
    // its own copy after the caller's temporary is gone.
    try {
        // A refusal comes back as false and is logged as information; only an exception counts as
        // a failure and gives a warning.
        const bool ouvert = co_await lanceur_url::ouvrir(url, mode);
        if (!ouvert)
            signalerRefus(url);
    } catch (const std::exception& erreur) {
        signalerEchecLien(&erreur);
    } catch (...) {
        signalerEchecLien(nullptr);
    }
}

// Shared by the two head buttons so that they have the same size and look; the tooltip is left to
// _Menu::retranslate because it depends on the language.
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

// ---------------------------------------------------------------------------------------
// The shell

CoqueLarge::CoqueLarge(QWidget* parent)
    : QWidget(parent), _ligne(new QFrame(this)), _pile(new QStackedWidget) {
    setObjectName(QStringLiteral("CoqueLarge"));
    // The callback captures the shell, which is the menu's parent and so outlives it. It runs only
    // on a click, by which time the slots created below exist.
    _menu = new _Menu(
        _rubrique, [this](_Rubrique rubrique) { _choisir(rubrique); },
        PreferencesAffichage::menuReduit().valeur(), this);

    _ligne->setObjectName(QStringLiteral("ligneCoque"));
    _ligne->setFixedWidth(1);
    _ligne->setAutoFillBackground(true);
    QPalette palette = _ligne->palette();
    palette.setColor(QPalette::Window, grisLigne);
    _ligne->setPalette(palette);

    _pile->setObjectName(QStringLiteral("sectionsCoque"));
    // Slots are appended in index order, so a slot's position in the stack equals its position in
    // _emplacements; _choisir and _page rely on that match. Each slot gets a layout now because
    // _page adds the navigator to it later.
    for (int index = 0; index < nombreRubriques; ++index) {
        auto* emplacement = new QWidget;
        emplacement->setObjectName(QStringLiteral("emplacement%1").arg(index));
        auto* disposition = new QVBoxLayout(emplacement);
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->setSpacing(0);
        _emplacements[static_cast<std::size_t>(index)] = emplacement;
        _pile->addWidget(emplacement);
    }
    _dansCoque = new DansCoque(_pile, this);

    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(0);
    rangee->addWidget(_menu);
    rangee->addWidget(_ligne);
    // The stretch of 1 gives this side all the width left by the menu and the line, both of which
    // have a fixed width.
    rangee->addWidget(_dansCoque, 1);

    // The stack is set first, then the starting section is built. _page accepts only the current
    // section, so the other slots stay empty at this point.
    _pile->setCurrentIndex(indice(_rubrique));
    _page(_rubrique);

    // This is the way back from the head buttons: they change the preference, and the menu follows
    // here. A change made elsewhere in the application has the same effect.
    PreferencesAffichage::menuReduit().ecouter(
        this, [this](bool reduit) { _menu->definirReduit(reduit); });
}

CoqueLarge::~CoqueLarge() = default;

// Null as long as _page has not built the section, so callers must test the result, as _choisir
// does.
Navigateur* CoqueLarge::navigateur(_Rubrique rubrique) const {
    return _navigateurs[static_cast<std::size_t>(indice(rubrique))];
}

// Unlike the navigator, the slot exists from construction on, even for a section never opened.
QWidget* CoqueLarge::emplacement(_Rubrique rubrique) const {
    return _emplacements[static_cast<std::size_t>(indice(rubrique))];
}

// Builds a section on its first visit and returns the slot in each case. A second call for the
// same section finds its navigator and changes nothing; a call for a section that is not current
// leaves its slot empty, so _rubrique has to be set beforehand.
QWidget* CoqueLarge::_page(_Rubrique rubrique) {
    const auto index = static_cast<std::size_t>(indice(rubrique));
    QWidget* emplacement = _emplacements[index];
    // A section never shown costs nothing: its slot stays an empty box.
    if (_navigateurs[index] != nullptr || rubrique != _rubrique)
        return emplacement;
    // The slot is hidden by the stack while its section is not current: nothing of it is
    // drawn then, and it comes back as it was left.
    auto* navigateur = new Navigateur(emplacement);
    emplacement->layout()->addWidget(navigateur);
    // Shown now, not at the next turn of the event loop, so that its first page gets the
    // focus.
    navigateur->show();
    // Stored before the push, so that navigateur() already answers, and a nested call to _page
    // builds no second navigator, while the first page is being created.
    _navigateurs[index] = navigateur;
    // Pushing gives the focus to the new page.
    sansAttendre(navigateur->push(_contenu(rubrique, navigateur)), "Rubrique");
    return emplacement;
}

// Creates the root page of a section, with the navigator as parent. The switch has no default,
// which lets the compiler warn when a new enumerator is not handled.
QWidget* CoqueLarge::_contenu(_Rubrique rubrique, QWidget* parent) {
    switch (rubrique) {
    case _Rubrique::medicaments:
        return new MedicamentsPage(parent);
    case _Rubrique::pharmacies:
        return new PharmaciesPage(parent);
    case _Rubrique::infrastructures:
        return new InfrastructuresMedicalesPage(parent);
    case _Rubrique::medecin:
        return new EspaceMedecinPage(parent);
    case _Rubrique::pharmacie:
        return new EspacePharmaciePage(parent);
    case _Rubrique::verifier:
        return new VerifierOrdonnancePage(parent);
    case _Rubrique::actualites:
        return new ActualitesPage(parent);
    case _Rubrique::solutions:
        return new SolutionsPage(parent);
    case _Rubrique::sources:
        return new SourcesPage(parent);
    }
    // Reached only for a value outside the enumerators; an empty widget keeps the push from
    // receiving null.
    return new QWidget(parent);
}

// Called on each click on a section entry. Choosing another section keeps the one left behind,
// with its pages, in its hidden slot; choosing the current one again goes back to its first page.
void CoqueLarge::_choisir(_Rubrique rubrique) {
    if (rubrique == _rubrique) {
        // Back to the section's root page, which keeps its state.
        if (Navigateur* courant = navigateur(rubrique))
            courant->popJusquAuPremier();
        return;
    }
    // The order matters: _page builds nothing unless _rubrique already names the section, and the
    // stack is switched before it so that the new page is in the visible slot when it takes the
    // focus.
    _rubrique = rubrique;
    _pile->setCurrentIndex(indice(rubrique));
    _page(rubrique);
    // Updates the menu's own copy of the section, without which the highlight would stay on the
    // previous entry.
    _menu->definirRubrique(rubrique);
}

// ---------------------------------------------------------------------------------------
// Menu entry

CoqueLarge::_Entree::_Entree(const QString& id, Icones::Glyphe icone, std::function<void()> onTap,
                             QWidget* parent)
    : QAbstractButton(parent), _icone(std::move(icone)), _onTap(std::move(onTap)),
      _boiteIcone(new QWidget(this)), _vueIcone(new QLabel(_boiteIcone)),
      _vueLibelle(new LibelleCoupe(this)), _delaiBulle(new QTimer(this)) {
    setObjectName(QStringLiteral("entree_") + id);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the entry when the pointer enters or leaves, which the hover tint in
    // paintEvent needs.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    _boiteIcone->setObjectName(QStringLiteral("boiteIcone"));
    _boiteIcone->setFixedSize(tailleBoiteIcone, tailleBoiteIcone);
    // Mouse events pass through the box, with the glyph and badge inside it, to the button
    // underneath; the label gets the same setting, so the whole row is clickable.
    _boiteIcone->setAttribute(Qt::WA_TransparentForMouseEvents);
    _vueIcone->setObjectName(QStringLiteral("icone"));
    _vueIcone->setAlignment(Qt::AlignCenter);
    _vueIcone->setGeometry(0, 0, tailleBoiteIcone, tailleBoiteIcone);
    // Created after the glyph in the same box, so it is stacked above it.
    _vueBadge = new Badge(_boiteIcone);

    _vueLibelle->setObjectName(QStringLiteral("libelle"));
    _vueLibelle->setTextFormat(Qt::PlainText);
    _vueLibelle->setAttribute(Qt::WA_TransparentForMouseEvents);
    _vueLibelle->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    // One line; a label too long for the row ends with an ellipsis.
    _vueLibelle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* rangee = new QHBoxLayout(this);
    // Measured from the glyph, not from its box, the gap to the label is 14. With a 24-pixel
    // glyph, for example, the box overhangs by 2, the spacing becomes 12, and 12 + 2 gives 14
    // again.
    rangee->setSpacing(14 - (tailleBoiteIcone - tailleIcone) / 2);
    rangee->addWidget(_boiteIcone);
    rangee->addWidget(_vueLibelle, 1);

    _delaiBulle->setSingleShot(true);
    _delaiBulle->setInterval(delaiBulleMs);
    connect(_delaiBulle, &QTimer::timeout, this, &_Entree::montrerBulle);
    connect(this, &QAbstractButton::clicked, this, &_Entree::declencher);
    // Must come last: actualiser uses the child views and casts the layout installed above.
    actualiser();
}

void CoqueLarge::_Entree::definirIcone(Icones::Glyphe icone) {
    _icone = std::move(icone);
    actualiser();
}

void CoqueLarge::_Entree::definirLibelle(const QString& libelle) {
    _libelle = libelle;
    actualiser();
}

void CoqueLarge::_Entree::definirSelectionnee(bool selectionnee) {
    if (_selectionnee == selectionnee)
        return;
    _selectionnee = selectionnee;
    actualiser();
}

// Switches between rail and full row. On leaving the rail, a waiting or visible tooltip is
// dropped, since the label itself can be read again.
void CoqueLarge::_Entree::definirReduit(bool reduit) {
    if (_reduit == reduit)
        return;
    _reduit = reduit;
    if (!reduit) {
        _delaiBulle->stop();
        QToolTip::hideText();
    }
    actualiser();
}

// Goes straight to the badge view: neither the colours nor the layout handled by actualiser depend
// on the number.
void CoqueLarge::_Entree::definirBadge(int nombre) {
    _badge = nombre;
    _vueBadge->definirNombre(nombre);
}

// Carries the entry's whole state over to its views. The setters for icon, label, selection and
// collapsed state end here, and it can be repeated freely because it sets each property outright
// instead of toggling it.
void CoqueLarge::_Entree::actualiser() {
    const QColor couleur = _selectionnee ? bleuAccent : presqueNoir;
    Icones::montrer(_vueIcone, _icone, tailleIcone, couleur);

    QFont police = _vueLibelle->font();
    police.setPixelSize(15);
    police.setWeight(_selectionnee ? QFont::DemiBold : QFont::Medium);
    _vueLibelle->setFont(police);
    QPalette palette = _vueLibelle->palette();
    palette.setColor(QPalette::WindowText, couleur);
    _vueLibelle->setPalette(palette);
    _vueLibelle->setText(_libelle);
    _vueLibelle->setVisible(!_reduit);

    // The cast relies on the constructor having installed a QHBoxLayout; the layout must not be
    // replaced by another kind.
    auto* rangee = static_cast<QHBoxLayout*>(layout());
    if (_reduit) {
        // With the label hidden, the layout holds only the icon box, which is then centred in the
        // square entry.
        rangee->setContentsMargins(0, 0, 0, 0);
        rangee->setAlignment(_boiteIcone, Qt::AlignCenter);
    } else {
        // The left margin also allows for the box's overhang, so the glyph starts 16 from the
        // edge: with a 24-pixel glyph the margin is 14 and the overhang 2.
        rangee->setContentsMargins(16 - (tailleBoiteIcone - tailleIcone) / 2, 0, 16, 0);
        rangee->setAlignment(_boiteIcone, Qt::AlignVCenter | Qt::AlignLeft);
    }
    // In the rail the glyph is all there is: the label goes to the tooltip.
    setToolTip(_reduit ? _libelle : QString());
    // Set in both modes, so assistive tools can still name the entry in the rail, where its label
    // is hidden.
    setAccessibleName(_libelle);
    // The size hint depends on _reduit, so the surrounding layout has to ask for it again.
    updateGeometry();
    update();
}

// Square in the rail, otherwise as wide as the layout asks. The label's Ignored policy makes it
// count for no width there, so a long translation cannot widen the menu.
QSize CoqueLarge::_Entree::sizeHint() const {
    if (_reduit)
        return {hauteur, hauteur};
    return {layout()->sizeHint().width(), hauteur};
}

// A square in both modes: the row may become narrower than its hint, and the label is then cut
// with an ellipsis.
QSize CoqueLarge::_Entree::minimumSizeHint() const {
    return {hauteur, hauteur};
}

bool CoqueLarge::_Entree::event(QEvent* evenement) {
    // The rail shows its own tooltip, sooner than the style's.
    if (evenement->type() == QEvent::ToolTip)
        return true;
    return QAbstractButton::event(evenement);
}

// Only the rail starts the delay; in the expanded menu the label is already on screen.
void CoqueLarge::_Entree::enterEvent(QEnterEvent* evenement) {
    if (_reduit)
        _delaiBulle->start();
    QAbstractButton::enterEvent(evenement);
}

void CoqueLarge::_Entree::leaveEvent(QEvent* evenement) {
    // Stopped in both modes, so a short pass of the pointer over an entry never brings up its
    // tooltip later.
    _delaiBulle->stop();
    if (_reduit)
        QToolTip::hideText();
    QAbstractButton::leaveEvent(evenement);
}

// Runs when the delay ends, so the conditions are tested afresh: the menu may have been expanded
// or the pointer may have left meanwhile.
void CoqueLarge::_Entree::montrerBulle() {
    if (_reduit && underMouse() && !toolTip().isEmpty())
        QToolTip::showText(QCursor::pos(), toolTip(), this);
}

// Paints the background only; the glyph, badge and label are child widgets and draw themselves on
// top.
void CoqueLarge::_Entree::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(Qt::NoPen);
    const QRectF zone = QRectF(rect());
    // Half the height is the largest useful radius: a 40-high entry gets 20 and becomes a pill, a
    // 60-high one keeps 24.
    const qreal rayon = std::min<qreal>(rayonSelection, zone.height() / 2);
    if (_selectionnee) {
        peintre.setBrush(fondSelection);
        peintre.drawRoundedRect(zone, rayon, rayon);
    }
    // A translucent black layer over the selection fill, so a selected entry still reacts.
    // Pressing uses alpha 24; hover or keyboard focus uses 14.
    if (underMouse() || isDown() || hasFocus()) {
        peintre.setBrush(QColor(0, 0, 0, isDown() ? 24 : 14));
        peintre.drawRoundedRect(zone, rayon, rayon);
    }
}

void CoqueLarge::_Entree::declencher() {
    // The tooltip goes first, because the action may open a dialog or page and the tip would
    // otherwise linger over it.
    _delaiBulle->stop();
    QToolTip::hideText();
    if (!_onTap)
        return;
    // Qt does not support exceptions passing through a signal's delivery, so they end here. Only
    // what the action throws before it returns is caught; work that goes on afterwards is outside
    // this block.
    try {
        _onTap();
    } catch (const std::exception& erreur) {
        signalerEchec("Une entrée du menu", &erreur);
    } catch (...) {
        signalerEchec("Une entrée du menu", nullptr);
    }
}

// ---------------------------------------------------------------------------------------
// Separator

CoqueLarge::_Separateur::_Separateur(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("separateur"));
    setFixedHeight(1);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, grisLigne);
    setPalette(palette);
}

// ---------------------------------------------------------------------------------------
// Side menu

CoqueLarge::_Menu::_Menu(_Rubrique rubrique, std::function<void(_Rubrique)> onChoisir, bool reduit,
                         QWidget* parent)
    : QWidget(parent), _rubrique(rubrique), _onChoisir(std::move(onChoisir)), _reduit(!reduit),
      _defilement(new QScrollArea(this)) {
    setObjectName(QStringLiteral("menuCoque"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    _defilement->setObjectName(QStringLiteral("defilementMenu"));
    _defilement->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, and with the horizontal bar switched off the menu
    // scrolls only vertically.
    _defilement->setWidgetResizable(true);
    _defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Has no parent at first; setWidget below hands it over to the scroll area, which deletes it.
    auto* contenu = new QWidget;
    contenu->setObjectName(QStringLiteral("contenuMenu"));
    contenu->setAutoFillBackground(true);
    contenu->setPalette(palette);
    _defilement->setWidget(contenu);
    auto* cadre = new QVBoxLayout(this);
    cadre->setContentsMargins(0, 0, 0, 0);
    cadre->addWidget(_defilement);

    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(margeMenu, margeMenu, margeMenu, margeMenu);
    colonne->setSpacing(2);

    // Head, expanded: icon, name, collapse button.
    _teteLarge = new QWidget(contenu);
    // Both heads stay in the column for good, and definirReduit shows one and hides the other.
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
    // Ignored keeps the name from imposing a minimum width on the head.
    _nom->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont police = _nom->font();
    police.setPixelSize(20);
    police.setBold(true);
    _nom->setFont(police);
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
    colonne->addWidget(_teteReduite);

    // The buttons do not touch the menu. They store the preference, the shell's listener receives
    // the new value and calls definirReduit, so the display and the stored setting cannot take
    // separate paths.
    connect(_boutonReduire, &QToolButton::clicked, this,
            [] { sansAttendre(PreferencesAffichage::reduireMenu(true), "Le repli du menu"); });
    connect(_boutonAfficher, &QToolButton::clicked, this, [] {
        sansAttendre(PreferencesAffichage::reduireMenu(false), "Le déploiement du menu");
    });

    // Makes the action of a section entry. The returned lambda copies cible and the menu pointer,
    // so it remains valid after this constructor's local variables are gone.
    const auto section = [this](_Rubrique cible) {
        return [this, cible] {
            if (_onChoisir)
                _onChoisir(cible);
        };
    };

    // Entries, top to bottom.
    _Entree* medicaments =
        ajouter(contenu, QStringLiteral("medicaments"), u"medication", _Rubrique::medicaments,
                QStringLiteral("Médicaments"), QStringLiteral("Medicines"),
                QStringLiteral("Medikamente"), section(_Rubrique::medicaments));
    colonne->addWidget(medicaments);
    colonne->addWidget(ajouter(contenu, QStringLiteral("pharmacies"), u"local_pharmacy",
                               _Rubrique::pharmacies, QStringLiteral("Pharmacies"),
                               QStringLiteral("Pharmacies"), QStringLiteral("Apotheken"),
                               section(_Rubrique::pharmacies)));
    colonne->addWidget(ajouter(
        contenu, QStringLiteral("infrastructures"), u"local_hospital", _Rubrique::infrastructures,
        QStringLiteral("Infrastructures Médicales"), QStringLiteral("Medical facilities"),
        QStringLiteral("Medizinische Einrichtungen"), section(_Rubrique::infrastructures)));
    // nullopt marks an entry that runs an action without opening a section, so it is never
    // highlighted.
    colonne->addWidget(ajouter(contenu, QStringLiteral("laboratoires"), u"science", std::nullopt,
                               QStringLiteral("Laboratoires et imagerie médicale"),
                               QStringLiteral("Laboratories and medical imaging"),
                               QStringLiteral("Labore und medizinische Bildgebung"),
                               [this] { annoncerAVenir(); }));

    // The prescription block: the two area entries form one group for the tour.
    _separateurOrdonnances = new _Separateur(contenu);
    _separateurs.append(_separateurOrdonnances);
    colonne->addWidget(_separateurOrdonnances);
    // An extra container lets the two entries be hidden together and be given to the tour as one
    // target.
    _groupeEspaces = new QWidget(contenu);
    _groupeEspaces->setObjectName(QStringLiteral("groupeEspaces"));
    auto* groupe = new QVBoxLayout(_groupeEspaces);
    groupe->setContentsMargins(0, 0, 0, 0);
    groupe->setSpacing(2);
    groupe->addWidget(ajouter(_groupeEspaces, QStringLiteral("medecin"), u"medical_services",
                              _Rubrique::medecin, QStringLiteral("Espace médecin"),
                              QStringLiteral("Doctor area"), QStringLiteral("Arztbereich"),
                              section(_Rubrique::medecin)));
    groupe->addWidget(ajouter(_groupeEspaces, QStringLiteral("pharmacie"), u"storefront",
                              _Rubrique::pharmacie, QStringLiteral("Espace pharmacie"),
                              QStringLiteral("Pharmacy area"), QStringLiteral("Bereich Apotheke"),
                              section(_Rubrique::pharmacie)));
    colonne->addWidget(_groupeEspaces);
    _Entree* verifier =
        ajouter(contenu, QStringLiteral("verifier"), u"qr_code_scanner", _Rubrique::verifier,
                QStringLiteral("Vérifier une ordonnance"), QStringLiteral("Verify a prescription"),
                QStringLiteral("Rezept prüfen"), section(_Rubrique::verifier));
    colonne->addWidget(verifier);

    auto* separateur = new _Separateur(contenu);
    _separateurs.append(separateur);
    colonne->addWidget(separateur);
    _Entree* actualites =
        ajouter(contenu, QStringLiteral("actualites"), u"notifications_none", _Rubrique::actualites,
                QStringLiteral("Actualités"), QStringLiteral("News"), QStringLiteral("Neuigkeiten"),
                section(_Rubrique::actualites));
    colonne->addWidget(actualites);
    _Entree* solutions =
        ajouter(contenu, QStringLiteral("solutions"), u"devices", _Rubrique::solutions,
                QStringLiteral("Solutions informatiques"), QStringLiteral("IT solutions"),
                QStringLiteral("IT-Lösungen"), section(_Rubrique::solutions));
    colonne->addWidget(solutions);
    colonne->addWidget(ajouter(
        contenu, QStringLiteral("sources"), u"checklist", _Rubrique::sources,
        QStringLiteral("Sources et avertissement"), QStringLiteral("Sources and disclaimer"),
        QStringLiteral("Quellen und Hinweise"), section(_Rubrique::sources)));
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
    _Entree* langue = ajouter(contenu, QStringLiteral("langue"), u"translate", std::nullopt,
                              QStringLiteral("Langue"), QStringLiteral("Language"),
                              QStringLiteral("Sprache"), [this] { choisirLangue(); });
    colonne->addWidget(langue);
    // The about entry's label comes from the about dialog's own title (a_propos::titre).
    colonne->addWidget(ajouter(contenu, QStringLiteral("aPropos"), u"info_outline", std::nullopt,
                               {}, {}, {}, [this] { ouvrirAPropos(); }));
    // Absorbs the spare height at the bottom, so the entries stay packed at the top of a tall
    // window.
    colonne->addStretch(1);

    // Targets of the guided tour.
    CiblesVisite::medicaments().attacher(medicaments);
    CiblesVisite::inscription().attacher(_groupeEspaces);
    CiblesVisite::verifier().attacher(verifier);
    CiblesVisite::actualites().attacher(actualites);
    CiblesVisite::solutions().attacher(solutions);
    CiblesVisite::langue().attacher(langue);

    // The listeners ignore the value that changed; the handlers read the current ones again, which
    // gives one path for start-up and for later changes.
    OrdReglages::espaceVisible().ecouter(this, [this] { actualiserOrdonnances(); });
    OrdReglages::pharmaciesVisible().ecouter(this, [this] { actualiserOrdonnances(); });
    Actualites::nonLues().ecouter(this, [this] { actualiserActualites(); });

    // These first calls need the complete list of entries, because the handlers look entries up by
    // id and use the result directly.
    actualiserSelection();
    actualiserOrdonnances();
    actualiserActualites();
    // _reduit was initialised to the opposite of reduit so that this call passes the equality test
    // and really sets the width, the heads and the entries. Starting with the same value would
    // leave them unset.
    definirReduit(reduit);
    retranslate();
}

CoqueLarge::_Entree* CoqueLarge::_Menu::ajouter(QWidget* parent, const QString& id,
                                                QStringView glyphe,
                                                std::optional<_Rubrique> rubrique, QString fr,
                                                QString en, QString de,
                                                std::function<void()> action) {
    // The entry belongs to its parent widget; _lignes only refers to it. Placing it in a layout is
    // left to the caller, since some entries go into the column and others into the group.
    auto* entree = new _Entree(id, Icones::material(glyphe), std::move(action), parent);
    _lignes.push_back({entree, rubrique, std::move(fr), std::move(en), std::move(de)});
    return entree;
}

// Called by the shell after it has switched sections; it does not call _onChoisir, so there is no
// loop back to the shell.
void CoqueLarge::_Menu::definirRubrique(_Rubrique rubrique) {
    _rubrique = rubrique;
    actualiserSelection();
}

// Applies the collapsed or expanded form to the whole menu. An unchanged value returns early, so
// neither the layout nor the focus is disturbed.
void CoqueLarge::_Menu::definirReduit(bool reduit) {
    if (_reduit == reduit)
        return;
    // The focus stays on the head when its button goes away.
    const bool focusSurTete = _boutonReduire->hasFocus() || _boutonAfficher->hasFocus();
    _reduit = reduit;
    setFixedWidth(reduit ? largeurMenuReduit : largeurMenu);
    _teteLarge->setVisible(!reduit);
    _teteReduite->setVisible(reduit);
    for (const Ligne& ligne : _lignes)
        ligne.entree->definirReduit(reduit);
    // The focus was read before the heads were swapped, because Qt moves it away from a widget
    // being hidden. It goes to the counterpart button, which is visible by now, so a keyboard user
    // can toggle the menu repeatedly.
    if (focusSurTete)
        (reduit ? _boutonAfficher : _boutonReduire)->setFocus(Qt::OtherFocusReason);
}

// In order of creation, which is also the order on screen from top to bottom, hidden entries
// included.
QList<CoqueLarge::_Entree*> CoqueLarge::_Menu::entrees() const {
    QList<_Entree*> resultat;
    for (const Ligne& ligne : _lignes)
        resultat.append(ligne.entree);
    return resultat;
}

// isVisibleTo ignores whether the menu itself is on screen, so the answer is right even before the
// window is shown. An entry scrolled out of view still counts; one inside a hidden group does not.
QList<CoqueLarge::_Entree*> CoqueLarge::_Menu::entreesVisibles() const {
    QList<_Entree*> resultat;
    for (const Ligne& ligne : _lignes)
        if (ligne.entree->isVisibleTo(this))
            resultat.append(ligne.entree);
    return resultat;
}

// Returns null for an unknown id. The callers in this class dereference the result at once, so the
// ids they use must match those given to ajouter.
CoqueLarge::_Entree* CoqueLarge::_Menu::entree(QStringView id) const {
    for (const Ligne& ligne : _lignes)
        if (ligne.entree->id() == id)
            return ligne.entree;
    return nullptr;
}

// Qt sends LanguageChange when a translator is installed or removed; the texts are then replaced
// in place and the entries, with their selection and badge, stay.
void CoqueLarge::_Menu::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

// Each line keeps its three texts, so a language change only picks another one. An empty French
// text is the sign to take the about dialog's title, so an ordinary entry must not leave it empty.
void CoqueLarge::_Menu::retranslate() {
    const S& s = S::of(this);
    for (const Ligne& ligne : _lignes)
        ligne.entree->definirLibelle(ligne.fr.isEmpty() ? a_propos::titre()
                                                        : s.choisir(ligne.fr, ligne.en, ligne.de));
    _boutonReduire->setToolTip(s.choisir(u"Réduire le menu", u"Collapse menu", u"Menü einklappen"));
    _boutonAfficher->setToolTip(s.choisir(u"Afficher le menu", u"Expand menu", u"Menü ausklappen"));
}

void CoqueLarge::_Menu::actualiserSelection() {
    // Entries without a section are never selected; while the current section has no
    // entry shown (its space was hidden meanwhile), none is.
    for (const Ligne& ligne : _lignes)
        ligne.entree->definirSelectionnee(ligne.rubrique.has_value() &&
                                          *ligne.rubrique == _rubrique);
}

// The separator, the group and the verify entry appear as soon as one of the two areas is enabled.
// With espace true and pharmacies false, for example, only the pharmacy entry is hidden; with both
// false the whole block goes. The current section is not changed, so an open page stays even if
// its entry disappears.
void CoqueLarge::_Menu::actualiserOrdonnances() {
    const bool espace = OrdReglages::espaceVisible().valeur();
    const bool pharmacies = OrdReglages::pharmaciesVisible().valeur();
    const bool bloc = espace || pharmacies;
    _separateurOrdonnances->setVisible(bloc);
    _groupeEspaces->setVisible(bloc);
    entree(u"medecin")->setVisible(espace);
    entree(u"pharmacie")->setVisible(pharmacies);
    entree(u"verifier")->setVisible(bloc);
}

// Keeps badge and bell in step: 3 unread items give the number 3 and the active bell, 0 passes
// zero to the badge and restores the plain bell.
void CoqueLarge::_Menu::actualiserActualites() {
    const int nonLues = Actualites::nonLues().valeur();
    _Entree* actualites = entree(u"actualites");
    actualites->definirBadge(nonLues);
    actualites->definirIcone(
        Icones::material(nonLues > 0 ? u"notifications_active" : u"notifications_none"));
}

// Only shows a message for four seconds; the current section and its highlight stay as they are.
void CoqueLarge::_Menu::annoncerAVenir() {
    BarreMessage::afficher(this, S::of(this).choisir(u"À venir", u"Coming soon", u"Demnächst"),
                           std::chrono::seconds(4));
}

void CoqueLarge::_Menu::ecrireNousUnMail() {
    // The click returns without waiting for the mail program; lancerLien logs a refusal or a
    // failure itself.
    sansAttendre(
        lancerLien(lanceur_url::lienMail(constantes::adresseContact), lanceur_url::Mode::defaut),
        "L'e-mail de contact");
}

void CoqueLarge::_Menu::ouvrirSiteWeb() {
    sansAttendre(lancerLien(constantes::siteWeb, lanceur_url::Mode::externe), "Le site web");
}

void CoqueLarge::_Menu::revoirVisite() {
    sansAttendre(VisiteGuidee::revoir(this), "La visite guidée");
}

void CoqueLarge::_Menu::choisirLangue() {
    // No label is changed here: the menu's texts follow when a LanguageChange event reaches
    // changeEvent.
    sansAttendre(choix_langue::choisirLangue(this), "Le choix de la langue");
}

void CoqueLarge::_Menu::ouvrirAPropos() {
    sansAttendre(a_propos::ouvrirAPropos(this), "La fenêtre « À propos »");
}
