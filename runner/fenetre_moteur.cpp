/*
 * Joins a Qt window to the engine host. Opening creates the native surface, then onOpened() starts
 * the engine, which measures the client area, embeds its view and has reveler() called for a
 * frame. Events go to the engine while a controller exists, then to QtWindow; closing comes back
 * through onDestroyed(), which ends the engine.
 */
#include "fenetre_moteur.h"

#include "plugins_natifs.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>

Q_LOGGING_CATEGORY(lcRunner, "sorvane.runner")

FenetreMoteur::FenetreMoteur(noyau::ProjetMoteur projet)
    : _hote(std::move(projet), *this, noyau::pluginsNatifs()) {}

// By the time ~QtWindow runs, virtual calls no longer reach this class's onDestroyed(), so the
// host is ended here.
FenetreMoteur::~FenetreMoteur() {
    // The controller goes before the native window, as when the user closes it.
    _hote.detruire();
}

bool FenetreMoteur::ouvrir(std::string_view titre, noyau::Point origine, noyau::Taille taille) {
    return open(QString::fromUtf8(titre.data(), static_cast<qsizetype>(titre.size())),
                QPoint(origine.x, origine.y), QSize(taille.largeur, taille.hauteur));
}

bool FenetreMoteur::handleMessage(QEvent* event) {
    if (MoteurControleurVueRef controleur = _hote.controleur(); controleur != nullptr) {
        intptr_t resultat = 0;
        // When the engine takes the event, QtWindow::handleMessage() is skipped; a zero result
        // still lets QWidget handle it.
        if (MoteurControleurVueTraiterMessageFenetre(controleur, handle(), event, &resultat))
            return resultat != 0;
    }
    if (event->type() == QEvent::ApplicationFontChange)
        _hote.rechargerPolices();
    return QtWindow::handleMessage(event);
}

bool FenetreMoteur::onOpened() {
    if (!QtWindow::onOpened())
        return false;
    return _hote.ouvrir();
}

void FenetreMoteur::onDestroyed() {
    _hote.detruire();
    QtWindow::onDestroyed();
}

noyau::Taille FenetreMoteur::tailleClientPhysique() const {
    // Qt measures in logical pixels; the engine in the monitor's physical ones.
    const QRect zone = clientArea();
    const QScreen* ecran = QGuiApplication::screenAt(handle()->geometry().topLeft());
    // At 144 DPI, a client area of 1280 by 760 becomes 1920 by 1140.
    return noyau::taillePourDpi({zone.width(), zone.height()},
                                MoteurDpiMoniteur(const_cast<QScreen*>(ecran)));
}

void FenetreMoteur::attacherVue(void* fenetreNative) {
    attachContent(static_cast<QWidget*>(fenetreNative));
}

void FenetreMoteur::reveler() {
    reveal();
    qCInfo(lcRunner) << "Fenêtre affichée";
}
