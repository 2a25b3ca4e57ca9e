/*
 * Shows the news as a page of cards and one important item as a dialog. The page starts once, just
 * after it is first shown: it marks the items already held as read, then loads fresh ones and
 * marks those too. A pull past the top, the wheel and F5 ask for the same load, and one load runs
 * at a time. Cards are not updated in place: a change of the shared list, of the offline state or
 * of the language rebuilds the whole column. The coroutines hold their widget through a QPointer
 * and test it after waiting, since the user may have left meanwhile.
 */
#include "ecrans/actualites/actualites_page.h"

#include "donnees/actualites/actualites.h"
#include "donnees/generated/l10n.h"
#include "ecrans/actualites/carte_actualite.h"
#include "ecrans/commun/en_tete_page.h"
#include "noyau/lanceur_url.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/dialogue.h"
#include "socle_ui/icones.h"
#include "socle_ui/indicateur_progression.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <exception>

namespace {

constexpr int largeurCartes = 760;
// A pull counts once the list has been dragged this far, or the wheel turned this much
// (two notches), past the top.
constexpr qreal tractionMin = 80;
// Qt counts 120 for one notch of an ordinary wheel. Finer wheels and touchpads send smaller steps,
// which is why wheelEvent adds them up instead of testing each one.
constexpr int moletteMin = 240;

QFont police(const QWidget* widget, int pixels, QFont::Weight graisse) {
    return Theme::police(widget->font(), pixels, graisse);
}

QString texteEchecLien(const S& s) {
    return s.choisir(u"Impossible d'ouvrir le lien.", u"The link could not be opened.",
                     u"Der Link konnte nicht geöffnet werden.");
}

QString texteEnSavoirPlus(const S& s) {
    return s.choisir(u"En savoir plus", u"Learn more", u"Mehr erfahren");
}

// The content of the important-news dialog: the megaphone, the title, the text in a
// scrolling area, then "En savoir plus" (with a link only) and OK. Closes with true for
// "En savoir plus", false for OK.
class ContenuActualiteImportante final : public QWidget {
public:
    // Built without a parent; montrerActualiteImportante hands it to ouvrirDialogue. avecLien
    // decides whether the link button exists at all, so _enSavoirPlus stays null for an item
    // without a link.
    ContenuActualiteImportante(const Actualite& actualite, bool avecLien) {
        setObjectName(QStringLiteral("ActualiteImportante"));
        const QString langue = S::of(this).nomLocale();
        auto* colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(24, 24, 24, 12);
        colonne->setSpacing(16);

        auto* megaphone = new QLabel(this);
        megaphone->setObjectName(QStringLiteral("megaphone"));
        Icones::montrer(megaphone, Icones::material(u"campaign"), 32,
                        actualites_page::CarteActualite::accent);
        colonne->addWidget(megaphone, 0, Qt::AlignHCenter);

        auto* titre = new QLabel(actualite.titre().pour(langue), this);
        titre->setObjectName(QStringLiteral("titreDialogue"));
        // Plain text, so that characters such as < or & in a news item show as written instead of
        // being read as markup.
        titre->setTextFormat(Qt::PlainText);
        titre->setWordWrap(true);
        titre->setFont(police(titre, 22, QFont::Normal));
        colonne->addWidget(titre);

        auto* defilement = new QScrollArea(this);
        defilement->setObjectName(QStringLiteral("defilementDialogue"));
        defilement->setFrameShape(QFrame::NoFrame);
        defilement->setWidgetResizable(true);
        defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // No parent is needed here: setWidget below makes the scroll area its owner.
        auto* texte = new QLabel(actualite.texte().pour(langue));
        texte->setObjectName(QStringLiteral("texteDialogue"));
        texte->setTextFormat(Qt::PlainText);
        texte->setWordWrap(true);
        texte->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texte->setFont(police(texte, 15, QFont::Normal));
        texte->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        defilement->setWidget(texte);
        // A long text scrolls inside this height instead of stretching the dialog, so the buttons
        // below stay within reach.
        defilement->setMaximumHeight(320);
        colonne->addWidget(defilement, 1);

        auto* boutons = new QHBoxLayout;
        boutons->setSpacing(8);
        boutons->addStretch(1);
        if (avecLien) {
            _enSavoirPlus = new QPushButton(this);
            _enSavoirPlus->setObjectName(QStringLiteral("enSavoirPlus"));
            _enSavoirPlus->setCursor(Qt::PointingHandCursor);
            // The value given to fermerDialogue becomes the dialog's answer, which
            // montrerActualiteImportante reads as "open the link".
            QObject::connect(_enSavoirPlus, &QPushButton::clicked, this,
                             [this] { fermerDialogue(this, true); });
            boutons->addWidget(_enSavoirPlus);
        }
        // OK with the toolkit's own label in the current language.
        auto* standard = new QDialogButtonBox(QDialogButtonBox::Ok, this);
        standard->setObjectName(QStringLiteral("boutonsDialogue"));
        QObject::connect(standard, &QDialogButtonBox::accepted, this,
                         [this] { fermerDialogue(this, false); });
        boutons->addWidget(standard);
        colonne->addLayout(boutons);
        retranslate();
    }

protected:
    void changeEvent(QEvent* evenement) override {
        if (evenement->type() == QEvent::LanguageChange)
            retranslate();
        QWidget::changeEvent(evenement);
    }

private:
    void retranslate() {
        // The button is missing when the item has no link, and the constructor calls this in both
        // cases.
        if (_enSavoirPlus != nullptr)
            _enSavoirPlus->setText(texteEnSavoirPlus(S::of(this)));
    }

    QPushButton* _enSavoirPlus = nullptr;
};

} // namespace

namespace actualites_page {

DefilementTirable::DefilementTirable(QWidget* parent) : QScrollArea(parent) {}

// A list too short to scroll has equal minimum and maximum, so it counts as being at the top all
// the time and can still be pulled.
bool DefilementTirable::enHaut() const {
    return verticalScrollBar()->value() <= verticalScrollBar()->minimum();
}

// Turns an upward wheel movement at the top into a pull. With moletteMin at 240, a first notch of
// 120 brings the sum to 120 and does nothing; the second reaches 240, emits tire and starts again
// from 0.
void DefilementTirable::wheelEvent(QWheelEvent* evenement) {
    const int pas = evenement->angleDelta().y();
    if (pas > 0 && enHaut()) {
        _cumulMolette += pas;
        if (_cumulMolette >= moletteMin) {
            _cumulMolette = 0;
            Q_EMIT tire();
        }
        // The step is used up here even below the threshold, so it does not travel on to a parent
        // widget that could scroll.
        evenement->accept();
        return;
    }
    // Any other movement breaks the pull: downwards, sideways (a vertical delta of 0), or upwards
    // while the list can still scroll. One notch up, one down and one up again thus leave 120, not
    // 240.
    _cumulMolette = 0;
    QScrollArea::wheelEvent(evenement);
}

// A drag can become a pull only if it starts with the left button while the list is at the top.
// Otherwise _departTraction stays empty and mouseMoveEvent ignores the drag.
void DefilementTirable::mousePressEvent(QMouseEvent* evenement) {
    _departTraction.reset();
    if (evenement->button() == Qt::LeftButton && enHaut())
        _departTraction = evenement->position().y();
    QScrollArea::mousePressEvent(evenement);
}

void DefilementTirable::mouseMoveEvent(QMouseEvent* evenement) {
    // The distance is measured from the press, downwards: pressed at y = 100, the pull counts from
    // y = 180. An upward drag gives a negative distance and never counts.
    if (_departTraction && evenement->position().y() - *_departTraction >= tractionMin) {
        // Emptied before the signal, so one drag emits tire once however far it goes on; another
        // pull needs a new press.
        _departTraction.reset();
        Q_EMIT tire();
    }
    QScrollArea::mouseMoveEvent(evenement);
}

void DefilementTirable::mouseReleaseEvent(QMouseEvent* evenement) {
    _departTraction.reset();
    QScrollArea::mouseReleaseEvent(evenement);
}

} // namespace actualites_page

// _indicateur and _liste are created without a parent and join the body below. _colonne must start
// as null because the first reconstruire deletes it before making a new one.
ActualitesPage::ActualitesPage(QWidget* parent)
    : QWidget(parent), _defilement(new actualites_page::DefilementTirable(this)),
      _indicateur(new IndicateurProgression), _liste(new QWidget), _colonne(nullptr) {
    setObjectName(QStringLiteral("ActualitesPage"));
    setAutoFillBackground(true);

    // Title bar: back (when the page stands above another one) and the title.
    auto* tete = new EnTetePage(
        [](const S& s) { return s.choisir(u"Actualités", u"News", u"Neuigkeiten"); }, 20, this);
    tete->setObjectName(QStringLiteral("teteActualites"));

    // Body: the list, always draggable so that a pull works however short it is.
    _defilement->setObjectName(QStringLiteral("defilementActualites"));
    _defilement->setFrameShape(QFrame::NoFrame);
    _defilement->setWidgetResizable(true);
    _defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* corps = new QWidget;
    corps->setObjectName(QStringLiteral("corpsActualites"));
    corps->setAutoFillBackground(true);
    QPalette paletteCorps = corps->palette();
    paletteCorps.setColor(QPalette::Window, Theme::fondCorps);
    corps->setPalette(paletteCorps);
    _defilement->setPalette(paletteCorps);
    auto* colonneCorps = new QVBoxLayout(corps);
    colonneCorps->setContentsMargins(16, 12, 16, 24);
    colonneCorps->setSpacing(0);
    _indicateur->setParent(corps);
    _indicateur->setObjectName(QStringLiteral("indicateurActualites"));
    // Hidden explicitly: a child that was never hidden by hand would appear together with the
    // page. rafraichir shows it and chargerPuisMarquer hides it again.
    _indicateur->hide();
    colonneCorps->addWidget(_indicateur, 0, Qt::AlignHCenter);
    _liste->setParent(corps);
    _liste->setObjectName(QStringLiteral("listeActualites"));
    colonneCorps->addWidget(_liste);
    // The stretch takes the spare height, which keeps a short list at the top of the body.
    colonneCorps->addStretch(1);
    _defilement->setWidget(corps);
    connect(_defilement, &actualites_page::DefilementTirable::tire, this,
            &ActualitesPage::rafraichir);

    auto* cadre = new QVBoxLayout(this);
    cadre->setContentsMargins(0, 0, 0, 0);
    cadre->setSpacing(0);
    cadre->addWidget(tete);
    cadre->addWidget(_defilement, 1);

    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 works while the focus is on this page or inside it, and not for other widgets of the same
    // window.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &ActualitesPage::rafraichir);

    // These two listeners bring loaded data to the screen: chargerPuisMarquer receives no list
    // from the load, it relies on them for the display.
    Actualites::liste().ecouter(this, [this] { reconstruire(); });
    Actualites::horsLigne().ecouter(this, [this] { reconstruire(); });
    reconstruire();
    retranslate();
}

void ActualitesPage::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

// Showing the page again, for instance after another one covered it, does not start a new load:
// _demarree is never set back here.
void ActualitesPage::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    if (!_demarree) {
        _demarree = true;
        // After the first frame.
        QTimer::singleShot(0, this, &ActualitesPage::demarrer);
    }
}

void ActualitesPage::demarrer() {
    // The audience rule sees who is signed in now.
    Actualites::actualiserVisibles();
    // The items already held are marked now, without waiting for the network. Those the load
    // brings are handled by the second marquer, in chargerPuisMarquer.
    marquer();
    rafraichir();
}

// Requests made during a load are dropped, not queued. The flag goes up before the coroutine
// starts, and the coroutine lowers it once the load is over.
void ActualitesPage::rafraichir() {
    if (_rafraichissement)
        return;
    _rafraichissement = true;
    _indicateur->show();
    socle::sansAttendre(chargerPuisMarquer(QPointer<ActualitesPage>(this)), "Actualités");
}

// Reaches the page through the pointer alone, because the page may be deleted during the load.
// Nothing of the page may be touched between the co_await and the null test.
QCoro::Task<void> ActualitesPage::chargerPuisMarquer(QPointer<ActualitesPage> page) {
    QCoro::Task<void> chargement = Actualites::charger();
    co_await chargement;
    if (page.isNull())
        co_return;
    page->_rafraichissement = false;
    page->_indicateur->hide();
    page->marquer();
}

void ActualitesPage::marquer() {
    // A copy, so the loop and marquerLues work on the same items even if the shared list changes
    // in between.
    const QList<Actualite> liste = Actualites::liste().valeur();
    bool nouvelles = false;
    for (const Actualite& actualite : liste) {
        if (!Actualites::estLue(actualite)) {
            // The id is noted before the item is marked as read, so its card keeps being built as
            // new while this page lives. With A read and B unread, B alone enters _nouvelles and
            // the rebuild passes true for B's card.
            _nouvelles.insert(actualite.id());
            nouvelles = true;
        }
    }
    if (nouvelles)
        reconstruire();
    socle::sansAttendre(Actualites::marquerLues(liste), "Actualités lues");
}

void ActualitesPage::reconstruire() {
    // The list is small (a few dozen items at most): built again as a whole.
    // The old rows leave at once but are deleted later: this may run from one of their
    // own handlers.
    delete _colonne;
    // Direct children are enough, as deeper widgets go with their row. The layout was deleted
    // first because a widget accepts no second one; that deletes the nested row layouts too but
    // leaves the widgets, which are collected here.
    for (QWidget* ancien : _liste->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        ancien->hide();
        // Detached at once, so that another rebuild before the deferred deletion does not find the
        // same widgets again.
        ancien->setParent(nullptr);
        ancien->deleteLater();
    }
    _colonne = new QVBoxLayout(_liste);
    _colonne->setContentsMargins(0, 0, 0, 0);
    _colonne->setSpacing(12);
    const QList<Actualite>& liste = Actualites::liste().valeur();
    const S& s = S::of(this);

    // The notice speaks of saved news, so it needs some to introduce. Offline with three items
    // gives the notice and three cards; offline with none gives just the empty message below.
    if (Actualites::horsLigne().valeur() && !liste.isEmpty()) {
        auto* avis = new QWidget(_liste);
        avis->setObjectName(QStringLiteral("avisHorsLigne"));
        auto* ligne = new QHBoxLayout(avis);
        ligne->setContentsMargins(4, 4, 4, 4);
        ligne->setSpacing(8);
        auto* icone = new QLabel(avis);
        Icones::montrer(icone, Icones::material(u"cloud_off"), 20, Theme::grisLegende);
        ligne->addWidget(icone, 0, Qt::AlignTop);
        auto* texte = new QLabel(avis);
        texte->setObjectName(QStringLiteral("texteHorsLigne"));
        texte->setTextFormat(Qt::PlainText);
        texte->setWordWrap(true);
        texte->setFont(police(texte, 14, QFont::Normal));
        Theme::colorer(texte, Theme::grisLegende);
        texte->setText(
            s.choisir(u"Pas de connexion : voici les dernières actualités enregistrées.",
                      u"No connection: these are the last saved news.",
                      u"Keine Verbindung: Das sind die zuletzt gespeicherten Neuigkeiten."));
        ligne->addWidget(texte, 1);
        _colonne->addWidget(avis);
    }

    if (liste.isEmpty()) {
        auto* vide = new QWidget(_liste);
        vide->setObjectName(QStringLiteral("aucuneActualite"));
        auto* colonne = new QVBoxLayout(vide);
        colonne->setContentsMargins(16, 64, 16, 16);
        colonne->setSpacing(16);
        auto* megaphone = new QLabel(vide);
        megaphone->setObjectName(QStringLiteral("megaphone"));
        Icones::montrer(megaphone, Icones::material(u"campaign"), 72, Theme::grisLegende);
        colonne->addWidget(megaphone, 0, Qt::AlignHCenter);
        auto* texte = new QLabel(vide);
        texte->setObjectName(QStringLiteral("texteAucuneActualite"));
        texte->setTextFormat(Qt::PlainText);
        texte->setWordWrap(true);
        texte->setAlignment(Qt::AlignCenter);
        texte->setFont(police(texte, 16, QFont::Normal));
        Theme::colorer(texte, Theme::grisLegende);
        texte->setText(s.choisir(u"Aucune actualité pour le moment.", u"No news yet.",
                                 u"Noch keine Neuigkeiten."));
        colonne->addWidget(texte);
        _colonne->addWidget(vide);
    }

    for (const Actualite& actualite : liste) {
        auto* carte = new actualites_page::CarteActualite(
            actualite, _nouvelles.contains(actualite.id()), _liste);
        carte->setMaximumWidth(largeurCartes);
        // Centred: the card takes the width up to its maximum, the sides share the rest.
        auto* rangee = new QHBoxLayout;
        rangee->setContentsMargins(0, 0, 0, 0);
        rangee->addStretch(1);
        // The factors 1, 1000 and 1 give the card nearly all of a narrow row: about 500 of 501
        // pixels. In a row of 1000 it stops at its maximum of 760 and each side gets 120.
        rangee->addWidget(carte, 1000);
        rangee->addStretch(1);
        _colonne->addLayout(rangee);
    }
}

void ActualitesPage::retranslate() {
    // The texts of the notice and of the empty message are chosen while the rows are built, so a
    // new language needs new rows.
    reconstruire();
}

namespace actualites_page {

// Without a navigator around contexte nothing happens, and no page is created.
void ouvrirActualites(QWidget* contexte) {
    if (Navigateur* navigateur = Navigateur::le(contexte))
        socle::sansAttendre(navigateur->push(new ActualitesPage), "Page des actualités");
}

// The parameter is a QPointer taken by value: the coroutine keeps its own copy, which becomes null
// if the widget is deleted during one of the waits.
QCoro::Task<void> montrerActualiteImportante(QPointer<QWidget> contexte) {
    const std::optional<Actualite> actualite = Actualites::importantAAfficher();
    if (!actualite)
        co_return;
    // Read before it shows, so that it shows once only.
    QCoro::Task<void> marquage = Actualites::marquerLues({*actualite});
    co_await marquage;
    if (contexte.isNull())
        co_return;
    const std::optional<QUrl> lien = actualite->uriLien();
    QWidget* contenu = new ContenuActualiteImportante(*actualite, lien.has_value());
    QCoro::Task<std::optional<QVariant>> dialogue = ouvrirDialogue(contexte, contenu);
    const std::optional<QVariant> reponse = co_await dialogue;
    // The link opens only on an explicit true. OK answers false, and a dialog that ends without an
    // answer gives an empty optional; both stop here.
    if (!reponse || !reponse->toBool() || !lien || contexte.isNull())
        co_return;
    QCoro::Task<void> ouverture = ouvrirLienActualite(contexte, *lien);
    co_await ouverture;
}

// Three outcomes lead to the same message: lienDeDonnees gives no link, ouvrir answers false, or
// it throws. In each case ouvert is still false at the end.
QCoro::Task<void> ouvrirLienActualite(QPointer<QWidget> contexte, QUrl uri) {
    bool ouvert = false;
    if (const auto lien = lanceur_url::lienDeDonnees(uri.toString(QUrl::FullyEncoded))) {
        try {
            QCoro::Task<bool> ouverture = lanceur_url::ouvrir(*lien, lanceur_url::Mode::externe);
            // Awaited inside the try block, because an exception from the task comes out at the
            // co_await.
            ouvert = co_await ouverture;
        } catch (const std::exception& erreur) {
            qCWarning(lcActualites) << "News link not opened:" << erreur.what();
        }
    }
    // The context is tested again, as it may have gone while the link was being opened; the
    // failure then stays without a message.
    if (!ouvert && !contexte.isNull())
        BarreMessage::afficher(contexte, texteEchecLien(S::of(contexte)), std::chrono::seconds(4));
}

} // namespace actualites_page
