#pragma once

#include "qt_window.h"

#include <QByteArrayList>
#include <moteur/moteur.h>
#include <vector>

// The engine's start parameters, owned by the runner: paths relative to the program's
// folder and the arguments for the module's entry point.
struct ProjetMoteur {
    QByteArray dossierAssets;
    QByteArray fichierIcu;
    QByteArray module;
    QByteArrayList arguments;

    // A view of this project for the engine, valid while the project lives.
    MoteurProjet versMoteur(std::vector<const char*>& pointeurs) const;
};

// The main window that hosts the engine's view: makes the view controller when opened,
// registers the native plug-ins and shows itself once the first frame is drawn.
class FenetreMoteur final : public QtWindow {
public:
    explicit FenetreMoteur(ProjetMoteur projet);
    ~FenetreMoteur() override;

    // Why opening failed, for the user.
    const QByteArray& erreur() const { return _erreur; }

protected:
    bool handleMessage(QEvent* event) override;
    bool onOpened() override;
    void onDestroyed() override;

private:
    void registerNativePlugins();
    void detruireControleur();

    ProjetMoteur _project;
    MoteurControleurVueRef _viewController = nullptr;
    QByteArray _erreur;
};
