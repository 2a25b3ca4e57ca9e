#include "fenetre_moteur.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <impression/impression_plugin.h>
#include <lanceur_url/lanceur_url_plugin.h>
#include <selecteur_fichiers/selecteur_fichiers_plugin.h>
#include <stockage_securise/stockage_securise_plugin.h>

Q_LOGGING_CATEGORY(lcRunner, "sorvane.runner")

MoteurProjet ProjetMoteur::versMoteur(std::vector<const char*>& pointeurs) const {
    pointeurs.clear();
    for (const QByteArray& argument : arguments)
        pointeurs.push_back(argument.constData());
    MoteurProjet projet{};
    projet.dossierAssets = dossierAssets.constData();
    projet.fichierIcu = fichierIcu.constData();
    projet.module = module.constData();
    projet.pointEntree = nullptr;
    projet.nombreArguments = static_cast<int>(pointeurs.size());
    projet.arguments = pointeurs.empty() ? nullptr : pointeurs.data();
    return projet;
}

FenetreMoteur::FenetreMoteur(ProjetMoteur projet) : _project(std::move(projet)) {}

FenetreMoteur::~FenetreMoteur() {
    detruireControleur();
}

bool FenetreMoteur::handleMessage(QEvent* event) {
    if (_viewController != nullptr) {
        intptr_t resultat = 0;
        if (MoteurControleurVueTraiterMessageFenetre(_viewController, handle(), event, &resultat))
            return resultat != 0;
    }
    if (event->type() == QEvent::ApplicationFontChange && _viewController != nullptr)
        MoteurRechargerPolicesSysteme(MoteurControleurVueMoteur(_viewController));
    return QtWindow::handleMessage(event);
}

bool FenetreMoteur::onOpened() {
    if (!QtWindow::onOpened())
        return false;

    // The engine measures in physical pixels.
    const QRect zone = clientArea();
    const QScreen* ecran = QGuiApplication::screenAt(handle()->geometry().topLeft());
    const double echelle = MoteurDpiMoniteur(const_cast<QScreen*>(ecran)) / 96.0;
    std::vector<const char*> pointeurs;
    const MoteurProjet projet = _project.versMoteur(pointeurs);
    detruireControleur();
    _viewController =
        MoteurControleurVueCreer(static_cast<int>(zone.width() * echelle),
                                 static_cast<int>(zone.height() * echelle), MoteurCreer(&projet));
    if (_viewController == nullptr || MoteurControleurVueMoteur(_viewController) == nullptr ||
        MoteurControleurVueVue(_viewController) == nullptr) {
        _erreur = _viewController != nullptr
                      ? QByteArray(MoteurControleurVueErreur(_viewController))
                      : QByteArray("moteur indisponible");
        return false;
    }

    registerNativePlugins();
    attachContent(
        static_cast<QWidget*>(MoteurVueFenetreNative(MoteurControleurVueVue(_viewController))));
    MoteurDefinirRappelProchaineImage(
        MoteurControleurVueMoteur(_viewController),
        [](void* donnees) {
            auto* fenetre = static_cast<FenetreMoteur*>(donnees);
            fenetre->reveal();
            qCInfo(lcRunner) << "Fenêtre affichée";
        },
        this);
    MoteurControleurVueForcerRedessin(_viewController);
    return true;
}

void FenetreMoteur::registerNativePlugins() {
    MoteurMoteurRef moteur = MoteurControleurVueMoteur(_viewController);
    SelecteurFichiersPluginEnregistrer(MoteurObtenirRegistrar(moteur, "selecteur_fichiers"));
    StockageSecurisePluginEnregistrer(MoteurObtenirRegistrar(moteur, "stockage_securise"));
    ImpressionPluginEnregistrer(MoteurObtenirRegistrar(moteur, "impression"));
    LanceurUrlPluginEnregistrer(MoteurObtenirRegistrar(moteur, "lanceur_url"));
}

void FenetreMoteur::onDestroyed() {
    detruireControleur();
    QtWindow::onDestroyed();
}

void FenetreMoteur::detruireControleur() {
    if (_viewController == nullptr)
        return;
    MoteurControleurVueRef controleur = std::exchange(_viewController, nullptr);
    MoteurControleurVueDetruire(controleur);
}
