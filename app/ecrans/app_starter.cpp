#include "ecrans/app_starter.h"

#include "donnees/commun/journal.h"
#include "donnees/commun/preferences_affichage.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/med_controller.h"
#include "ecrans/app_home.h"
#include "ecrans/commun/update_option.h"
#include "noyau/localisateur.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/demande_retour.h"
#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QStackedLayout>
#include <QTranslator>

namespace {

std::function<QStringList()>& sourceLocales() {
    static std::function<QStringList()> source = [] { return QLocale::system().uiLanguages(); };
    return source;
}

// The check runs behind the home screen; its answer changes nothing here.
QCoro::Task<void> verifierDonnees() {
    try {
        MedController& controleur = Localisateur::trouver<MedController>();
        co_await controleur.checkIfFirstInstall();
    } catch (const std::exception& erreur) {
        qCWarning(lcModule) << "Vérification des données interrompue :" << erreur.what();
    }
}

} // namespace

AppStarter::AppStarter(QWidget* parent)
    : QWidget(parent), _navigateur(new Navigateur), _superposee(new CoucheSuperposee) {
    setObjectName(QStringLiteral("AppStarter"));
    Icones::charger();
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        Theme::appliquer(*application);
    if (!Localisateur::contient<MedController>())
        Localisateur::enregistrer(std::make_unique<MedController>());
    _couche = new UpdateOption;

    // The root navigator below, the overlay layer above it, both full size. Message bars
    // come between the two (BarreMessage places them under the layer).
    auto* pile = new QStackedLayout(this);
    pile->setStackingMode(QStackedLayout::StackAll);
    pile->addWidget(_superposee);
    pile->addWidget(_navigateur);
    _navigateur->setObjectName(QStringLiteral("navigateurRacine"));
    _superposee->raise();
    _superposee->ajouter(_couche);
    socle::sansAttendre(_navigateur->push(new AppHome), "Accueil");
    // Alt+Left, the mouse's back button and Escape go back a page.
    new RetourPlateforme(this);

    // Each build in a language checks the data again (a change of the preference too).
    PreferencesAffichage::langue().ecouter(this, [this] {
        appliquerLangue();
        socle::sansAttendre(verifierDonnees(), "Vérification des données");
    });
    appliquerLangue();
    socle::sansAttendre(verifierDonnees(), "Vérification des données");
    // The system tells the application object when its locale changes.
    QCoreApplication::instance()->installEventFilter(this);
}

AppStarter::~AppStarter() = default;

QString AppStarter::resoudreLangue(const QStringList& localesAppareil) {
    if (localesAppareil.isEmpty())
        return QStringLiteral("fr");
    // QLocale maps deprecated codes to current ones ("iw" is Hebrew).
    switch (QLocale(localesAppareil.first()).language()) {
    case QLocale::English:
        return QStringLiteral("en");
    case QLocale::German:
        return QStringLiteral("de");
    default:
        return QStringLiteral("fr");
    }
}

void AppStarter::definirLocalesAppareil(std::function<QStringList()> source) {
    sourceLocales() = std::move(source);
}

QString AppStarter::langueActive() {
    const QString choisie = PreferencesAffichage::langue().valeur();
    return choisie.isEmpty() ? resoudreLangue(sourceLocales()()) : choisie;
}

bool AppStarter::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == QCoreApplication::instance() && evenement->type() == QEvent::LocaleChange)
        suivreLangueAppareil();
    return QWidget::eventFilter(objet, evenement);
}

void AppStarter::suivreLangueAppareil() {
    // A stored language holds whatever the device says.
    if (!PreferencesAffichage::langue().valeur().isEmpty())
        return;
    try {
        if (langueActive() != _langueAppliquee)
            appliquerLangue();
    } catch (const std::exception& erreur) {
        qCWarning(lcModule) << "Langue de l'appareil non suivie :" << erreur.what();
    } catch (...) {
        qCWarning(lcModule) << "Langue de l'appareil non suivie.";
    }
}

void AppStarter::appliquerLangue() {
    const QString langue = langueActive();
    _langueAppliquee = langue;
    // Formatting and the texts chosen where no view is at hand follow this locale.
    QLocale::setDefault(QLocale(langue));
    S::definirCourant(langue);

    // Qt's own texts (standard buttons, dialogs) in the same language.
    if (_traducteurQt != nullptr) {
        QCoreApplication::removeTranslator(_traducteurQt);
        delete _traducteurQt;
        _traducteurQt = nullptr;
    }
    auto traducteur = std::make_unique<QTranslator>();
    if (langue != u"en" &&
        traducteur->load(QLocale(langue), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        _traducteurQt = traducteur.release();
        QCoreApplication::installTranslator(_traducteurQt);
    }
    // Every widget re-sets its texts in place (QEvent::LanguageChange reaches them all).
    QEvent changement(QEvent::LanguageChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &changement);
}
