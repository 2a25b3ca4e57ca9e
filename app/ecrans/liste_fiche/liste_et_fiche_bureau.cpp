/*
 * Lays a list pane and a detail pane side by side with a one-pixel slot between them, and lets an
 * invisible handle over the slot move the split. Resizing, dragging and the double click all end
 * in disposer(), which limits the wished width in _largeur to the room there is and keeps the
 * outcome in _largeurPosee. Painting and the next drag step start from that outcome. The stored
 * width is read at construction and written when a drag ends or a double click clears it.
 */
#include "ecrans/liste_fiche/liste_et_fiche_bureau.h"

#include "donnees/commun/preferences_affichage.h"
#include "ecrans/coque/commun_coque.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "socle_ui/theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

using elements_bureau::bleuAccent;

namespace {

// The invisible handle reaches this far left and right of the split line.
constexpr int poigneeAGauche = 2;
constexpr int poigneeADroite = 6;

// The result is at least largeurMin, so the std::clamp calls below get a low bound no greater than
// the high one: 1000 gives 640, and 600 gives 300 rather than 240.
double borneHaute(double disponible) {
    return std::max(disponible - ListeEtFicheBureau::reserveFiche, ListeEtFicheBureau::largeurMin);
}

void peindreFond(QWidget* widget, const QColor& couleur) {
    widget->setAutoFillBackground(true);
    QPalette fond = widget->palette();
    fond.setColor(QPalette::Window, couleur);
    widget->setPalette(fond);
}

} // namespace

ListeEtFicheBureau::ListeEtFicheBureau(QWidget* liste, QWidget* fiche, const QString& idListe,
                                       QWidget* parent)
    : QWidget(parent), _liste(liste), _fiche(fiche), _idListe(idListe), _poignee(new QWidget(this)),
      _largeur(PreferencesAffichage::largeurListe(idListe)) {
    setObjectName(QStringLiteral("ListeEtFicheBureau"));
    liste->setParent(this);
    fiche->setParent(this);
    peindreFond(liste, Qt::white);
    peindreFond(fiche, Theme::fondSecondaire);

    _poignee->setObjectName(QStringLiteral("poignee"));
    _poignee->setCursor(Qt::SplitHCursor);
    _poignee->setAttribute(Qt::WA_Hover);
    _poignee->installEventFilter(this);
    // The handle was created before the panes became children, so it has to be raised above them
    // to receive the mouse.
    _poignee->raise();
    disposer();
}

// With 1000 available the default is 420 and a chosen 800 is cut to 640. With 600 the default of
// 340 is cut to 300.
double ListeEtFicheBureau::largeurPour(double disponible, std::optional<double> choisie) {
    const double defaut = std::clamp(0.42 * disponible, largeurDefautMin, largeurDefautMax);
    return std::clamp(choisie.value_or(defaut), largeurMin, borneHaute(disponible));
}

void ListeEtFicheBureau::disposer() {
    // _largeur is left as it is, so a width squeezed by a narrow window comes back when the window
    // widens.
    _largeurPosee = largeurPour(width(), _largeur);
    const int x = static_cast<int>(std::lround(_largeurPosee));
    if (_liste)
        _liste->setGeometry(0, 0, x, height());
    if (_fiche)
        _fiche->setGeometry(x + 1, 0, std::max(width() - x - 1, 0), height());
    _poignee->setGeometry(x - poigneeAGauche, 0, poigneeAGauche + poigneeADroite, height());
    _poignee->raise();
    update();
}

void ListeEtFicheBureau::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    disposer();
}

void ListeEtFicheBureau::paintEvent(QPaintEvent*) {
    // The one-pixel slot between the panes; the hovered line is drawn by the handle.
    QPainter peintre(this);
    peintre.fillRect(static_cast<int>(std::lround(_largeurPosee)), 0, 1, height(),
                     coque_large::grisLigne);
}

void ListeEtFicheBureau::definirSurvol(bool survol) {
    if (_survol == survol)
        return;
    _survol = survol;
    _poignee->update();
    update();
}

bool ListeEtFicheBureau::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet != _poignee)
        return QWidget::eventFilter(objet, evenement);
    switch (evenement->type()) {
    case QEvent::Enter:
        definirSurvol(true);
        break;
    case QEvent::Leave:
        definirSurvol(false);
        break;
    case QEvent::Paint:
        if (_survol) {
            // Three pixels thick, centred on the slot and overflowing onto both panes.
            QPainter peintre(_poignee);
            peintre.fillRect(poigneeAGauche - 1, 0, 3, _poignee->height(), bleuAccent);
        }
        return true;
    case QEvent::MouseButtonPress: {
        const auto* souris = static_cast<QMouseEvent*>(evenement);
        if (souris->button() == Qt::LeftButton)
            _xGlisse = souris->globalPosition().x();
        return true;
    }
    case QEvent::MouseMove: {
        const auto* souris = static_cast<QMouseEvent*>(evenement);
        if (!_xGlisse)
            break;
        // Global coordinates are needed because the handle itself moves with each layout, which
        // would shift a local x.
        const double x = souris->globalPosition().x();
        // Each move adds its own small step to the width in place: from 420, a pointer going from
        // 500 to 510 gives 430, and 510 becomes the new reference.
        _largeur = std::clamp(_largeurPosee + (x - *_xGlisse), largeurMin, borneHaute(width()));
        _xGlisse = x;
        disposer();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (_xGlisse && static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton) {
            _xGlisse.reset();
            PreferencesAffichage::enregistrerLargeurListe(_idListe, _largeur);
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        // Ending the drag here keeps the release that follows the double click from saving a width
        // again.
        _xGlisse.reset();
        _largeur.reset();
        PreferencesAffichage::enregistrerLargeurListe(_idListe, std::nullopt);
        disposer();
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(objet, evenement);
}
