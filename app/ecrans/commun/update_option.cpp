/*
 * Turns three controller flags into one modal card over a translucent veil. Each flag change runs
 * actualiser(), which picks the dialog, has construire() rebuild the card and shows or hides the
 * overlay. The buttons just call the controller; the card changes when a flag does. The focus is
 * noted before the overlay takes it and handed back on hiding, so _affiche must be up to date
 * before the visibility or the focus changes, as retenirFocus() reads it during those changes.
 */
#include "ecrans/commun/update_option.h"

#include "donnees/generated/l10n.h"
#include "donnees/medicaments/med_controller.h"
#include "noyau/localisateur.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/indicateur_progression.h"
#include "socle_ui/theme.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <utility>

namespace {

// Empties a layout: its widgets go (later: one of them may be the button whose click is
// being handled), nested layouts are emptied and deleted. A nested layout is its own
// layout item, so it is deleted once.
void vider(QLayout* disposition) {
    // takeAt() hands over the item, so each one has to be deleted here. Stretches have neither
    // widget nor layout and go straight to the last branch.
    while (QLayoutItem* element = disposition->takeAt(0)) {
        if (QWidget* vue = element->widget())
            vue->deleteLater();
        if (QLayout* sous = element->layout()) {
            vider(sous);
            delete sous;
        } else {
            // Deleting a widget's item leaves the widget itself alone; deleteLater() above takes
            // care of that.
            delete element;
        }
    }
}

// Used opaque for the card and at 60 % for the veil around it.
const QColor fond = QColor::fromRgba(0xFFF4FCFE);

QPushButton* bouton(const QString& texte, const QColor& couleur, QWidget* parent) {
    auto* resultat = new QPushButton(texte, parent);
    resultat->setCursor(Qt::PointingHandCursor);
    resultat->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                       " border-radius: 4px; padding: 8px 16px; font-weight: 700; }")
            .arg(couleur.name()));
    return resultat;
}

// The text is escaped because it goes into rich text, where a < or & would be read as markup.
QString gras(const QString& texte) {
    return QStringLiteral("<span style=\"font-weight:700\">%1</span>").arg(texte.toHtmlEscaped());
}

QString note(const QString& texte) {
    // Both values go into a single arg() call, so a % sequence inside the text is not taken for a
    // placeholder.
    return QStringLiteral("<span style=\"color:%1; font-style:italic\">%2</span>")
        .arg(Theme::rougeVif.name(), texte.toHtmlEscaped());
}

// The offer text: two paragraphs assembled piece by piece, spaces kept as they are.
QString texteOffre(const S& s) {
    const QString premier =
        s.choisir(u"Les données de votre application ne sont pas actuelles. Pour les actualiser "
                  u"maintenant, veuillez cliquer sur",
                  u"The data in your app is not up to date. To update it now, please tap",
                  u"Die Daten Ihrer App sind nicht aktuell. Um sie jetzt zu aktualisieren, tippen "
                  u"Sie bitte auf");
    const QString actualiser = s.choisir(u"Actualiser", u"Update", u"Aktualisieren");
    const QString connexion = s.choisir(u"(Vous avez besoin d'une connexion internet).",
                                        u"(You need an internet connection).",
                                        u"(Sie benötigen eine Internetverbindung).");
    const QString second = s.choisir(u"Pour les actualiser plus tard, veuillez cliquer sur",
                                     u"To update it later, please tap",
                                     u"Um sie später zu aktualisieren, tippen Sie bitte auf");
    const QString reporter = s.choisir(u"Reporter", u"Later", u"Später");
    const QString rappel =
        s.choisir(u"(Ce message s'affichera la prochaine fois que vous ouvrirez l'application).",
                  u"(This message will appear again the next time you open the app.)",
                  u"(Diese Meldung erscheint beim nächsten Öffnen der App erneut.)");
    // With pre-wrap, the spaces on both sides of a bold word add up: the first paragraph has one
    // inside the bold span and another at the start of the note. Plain HTML would merge them.
    return QStringLiteral("<div style=\"white-space:pre-wrap\">") +
           QString(premier + u' ').toHtmlEscaped() + gras(actualiser + u' ') +
           note(u' ' + connexion) + QStringLiteral("<br>") +
           QString(second + u' ').toHtmlEscaped() + gras(u' ' + reporter + u' ') +
           note(u' ' + rappel) + QStringLiteral("</div>");
}

} // namespace

// _contenu is built on _carte, so _carte has to stay declared before it in the class.
UpdateOption::UpdateOption(QWidget* parent)
    : QWidget(parent), _controleur(Localisateur::trouver<MedController>()),
      _carte(new QWidget(this)), _contenu(new QVBoxLayout(_carte)), _titre(nullptr) {
    setObjectName(QStringLiteral("UpdateOption"));
    _carte->setObjectName(QStringLiteral("carteMiseAJour"));
    _carte->setAttribute(Qt::WA_StyledBackground);
    // The #carteMiseAJour selector keeps the background and the rounded corners off the labels and
    // buttons inside the card.
    _carte->setStyleSheet(QStringLiteral("#carteMiseAJour { background: %1; border-radius: 12px; }")
                              .arg(fond.name()));
    _contenu->setContentsMargins(24, 20, 24, 20);
    _contenu->setSpacing(16);
    auto* centre = new QHBoxLayout(this);
    centre->addStretch();
    // The stretches on both sides centre the card, and AlignVCenter leaves it at its own height
    // instead of filling the window. Its width stays between 280 and 560 pixels.
    centre->addWidget(_carte, 0, Qt::AlignVCenter);
    centre->addStretch();
    _carte->setMaximumWidth(560);
    _carte->setMinimumWidth(280);

    // Hidden until a flag says otherwise: nothing covers the pages by default.
    hide();
    // The focus falls back on the overlay itself when the dialog has nothing to focus.
    setFocusPolicy(Qt::ClickFocus);
    // Passing this as the context ends the connection with the overlay, so the lambda cannot run
    // on a destroyed object.
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(application, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* nouveau) { retenirFocus(nouveau); });
    _controleur.dataUpdating().ecouter(this, [this] { actualiser(); });
    _controleur.dataUpdateFailed().ecouter(this, [this] { actualiser(); });
    _controleur.newDataUpdateAvailable().ecouter(this, [this] { actualiser(); });
    // Picks up a flag that was already set before the listeners were added.
    actualiser();
}

// Chooses one dialog by rank: a running update hides a failure, and a failure hides the offer.
// With dataUpdating and newDataUpdateAvailable both true, for instance, the progress dialog shows.
void UpdateOption::actualiser() {
    Dialogue dialogue = Dialogue::aucun;
    if (_controleur.dataUpdating().valeur())
        dialogue = Dialogue::progression;
    else if (_controleur.dataUpdateFailed().valeur())
        dialogue = Dialogue::echec;
    else if (_controleur.newDataUpdateAvailable().valeur())
        dialogue = Dialogue::offre;
    // Nothing to do when the same dialog is wanted and the visibility agrees with it. In the
    // constructor, with no flag set, both sides are true and nothing is built. isHidden() tells
    // the overlay's own state, whereas isVisible() would also be false while the parent is not
    // shown yet.
    if (dialogue == _affiche && (dialogue == Dialogue::aucun) == isHidden())
        return;
    _affiche = dialogue;
    construire(dialogue);
    setVisible(dialogue != Dialogue::aucun);
    if (dialogue != Dialogue::aucun) {
        // Puts the overlay above siblings that were added or raised since the last dialog.
        raise();
        QWidget* actuel = QApplication::focusWidget();
        // A focus already inside the overlay is not noted, so going from the offer to the progress
        // dialog keeps the page's widget in _focusAvant.
        if (actuel != nullptr && actuel != this && !isAncestorOf(actuel))
            _focusAvant = actuel;
        setFocus();
        return;
    }
    // The page gets the focus back where it was.
    QWidget* retour = std::exchange(_focusAvant, nullptr);
    if (retour != nullptr && retour->isVisible() && retour->isEnabled())
        retour->setFocus(Qt::OtherFocusReason);
}

void UpdateOption::retenirFocus(QWidget* nouveau) {
    if (_affiche == Dialogue::aucun || !isVisible() || _retientFocus || nouveau == nullptr ||
        nouveau == this || isAncestorOf(nouveau) || nouveau->window() != window())
        return;
    // Another overlay above the pages (the guided tour) may hold it.
    if (parentWidget() != nullptr && parentWidget()->isAncestorOf(nouveau))
        return;
    // The latest widget to receive the focus replaces the one noted earlier, and will get it back
    // when the dialog goes.
    _focusAvant = nouveau;
    // setFocus() causes another focusChanged signal; the flag makes that nested call return at
    // once.
    _retientFocus = true;
    setFocus(Qt::OtherFocusReason);
    _retientFocus = false;
}

// A child widget's default handling passes Tab up to its parent, so the key lands here from the
// card's buttons too. The loop follows the window's circular focus chain, which also holds the
// page's widgets, and skips whatever is not an enabled, visible Tab stop inside the overlay.
bool UpdateOption::focusNextPrevChild(bool suivant) {
    // Tab and Backtab go round the dialog's own controls; the page beneath is out of reach.
    QWidget* depart = focusWidget() != nullptr ? focusWidget() : this;
    QWidget* widget = depart;
    for (int pas = 0; pas < 100000; ++pas) {
        widget = suivant ? widget->nextInFocusChain() : widget->previousInFocusChain();
        // Back at the start means a full round without another stop. With a single button, the
        // focus stays where it is.
        if (widget == nullptr || widget == depart)
            break;
        if (isAncestorOf(widget) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
            widget->isVisibleTo(this)) {
            widget->setFocus(suivant ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // Reporting success even when nothing was found keeps Qt from treating the key as unhandled.
    return true;
}

void UpdateOption::keyPressEvent(QKeyEvent* evenement) {
    // No key reaches anything beneath while a dialog shows.
    evenement->accept();
}

// Rebuilds the card from nothing for the given dialog, without touching _affiche or the
// visibility; actualiser() looks after both. For aucun it leaves the card empty.
void UpdateOption::construire(Dialogue dialogue) {
    vider(_contenu);
    // vider() has scheduled the old title for deletion, so the pointer must not outlive this call.
    _titre = nullptr;
    if (dialogue == Dialogue::aucun)
        return;
    const S& s = S::of(this);
    _titre = new QLabel(_carte);
    _titre->setObjectName(QStringLiteral("titre"));
    _titre->setAlignment(Qt::AlignCenter);
    // The title is 1.3 times the label's own size, so a 16-pixel font gives 20.8.
    _titre->setFont(
        Theme::police(_titre->font(), Theme::taillePixels(_titre->font()) * 1.3, QFont::Bold));
    _contenu->addWidget(_titre);

    if (dialogue == Dialogue::progression) {
        _titre->setText(
            s.choisir(u"Mise à jour en cours…", u"Updating…", u"Aktualisierung läuft …"));
        auto* ligne = new QHBoxLayout;
        ligne->setSpacing(16);
        ligne->addWidget(new IndicateurProgression(_carte));
        auto* avis =
            new QLabel(s.choisir(u"Veuillez ne pas fermer l'application pendant la mise à jour.",
                                 u"Please do not close the app during the update.",
                                 u"Bitte schließen Sie die App während der Aktualisierung nicht."),
                       _carte);
        avis->setObjectName(QStringLiteral("texte"));
        avis->setWordWrap(true);
        // The stretch factor gives the message all the width the indicator leaves, and the text
        // wraps within it.
        ligne->addWidget(avis, 1);
        _contenu->addLayout(ligne);
    } else if (dialogue == Dialogue::echec) {
        _titre->setText(s.choisir(u"Mise à jour impossible", u"Update failed",
                                  u"Aktualisierung fehlgeschlagen"));
        auto* texte = new QLabel(
            s.choisir(u"La mise à jour n'a pas pu être effectuée. Veuillez vérifier votre "
                      u"connexion internet et réessayer plus tard.",
                      u"The update could not be completed. Please check your internet connection "
                      u"and try again later.",
                      u"Die Aktualisierung konnte nicht durchgeführt werden. Bitte prüfen Sie Ihre "
                      u"Internetverbindung und versuchen Sie es später erneut."),
            _carte);
        texte->setObjectName(QStringLiteral("texte"));
        texte->setWordWrap(true);
        _contenu->addWidget(texte);
        auto* ok = bouton(QStringLiteral("OK"), Theme::vertVif, _carte);
        ok->setObjectName(QStringLiteral("ok"));
        connect(ok, &QPushButton::clicked, this, [this] { _controleur.dismissUpdateError(); });
        _contenu->addWidget(ok, 0, Qt::AlignRight);
    } else {
        _titre->setText(
            s.choisir(u"Actualisation des données", u"Data update", u"Datenaktualisierung"));
        // Created without a parent because setWidget() below makes the scroll area its owner;
        // emptying the card then removes both.
        auto* texte = new QLabel(texteOffre(s));
        texte->setObjectName(QStringLiteral("texte"));
        texte->setTextFormat(Qt::RichText);
        texte->setWordWrap(true);
        auto* defilement = new QScrollArea(_carte);
        defilement->setWidget(texte);
        // The label follows the width of the viewport, so the text wraps there and needs no
        // horizontal bar.
        defilement->setWidgetResizable(true);
        defilement->setFrameShape(QFrame::NoFrame);
        defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        defilement->setStyleSheet(QStringLiteral("background: transparent;"));
        _contenu->addWidget(defilement);
        // The buttons sit outside the scroll area and stay in view when a long text has to scroll.
        auto* boutons = new QHBoxLayout;
        boutons->addStretch();
        auto* plusTard =
            bouton(s.choisir(u"Reporter", u"Later", u"Später"), Theme::rougeVif, _carte);
        plusTard->setObjectName(QStringLiteral("reporter"));
        connect(plusTard, &QPushButton::clicked, this,
                [this] { _controleur.postponeDataUpdate(); });
        auto* maintenant =
            bouton(s.choisir(u"Actualiser", u"Update", u"Aktualisieren"), Theme::vertVif, _carte);
        maintenant->setObjectName(QStringLiteral("actualiser"));
        // No result is used here: progress and failure come back through the flags and replace
        // this card.
        connect(maintenant, &QPushButton::clicked, this, [this] {
            socle::sansAttendre(_controleur.updateAllOutdatedNow(), "Mise à jour des données");
        });
        boutons->addWidget(plusTard);
        boutons->addWidget(maintenant);
        _contenu->addLayout(boutons);
    }
}

// The texts are chosen while the card is built, so a new language means building the current
// dialog again.
void UpdateOption::retranslate() {
    construire(_affiche);
}

void UpdateOption::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

// A press on the card's bare background is passed up to the overlay and ends here as well.
void UpdateOption::mousePressEvent(QMouseEvent* evenement) {
    // A tap outside the dialog does nothing, and nothing beneath receives it.
    evenement->accept();
}

void UpdateOption::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    QColor voile = fond;
    // At 0.6 the page beneath still shows through at 40 %.
    voile.setAlphaF(0.6);
    peintre.fillRect(rect(), voile);
}
