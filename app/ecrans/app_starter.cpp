#include "ecrans/app_starter.h"

#include "donnees/commun/base_chiffree.h"
#include "donnees/commun/journal.h"
#include "donnees/commun/preferences_affichage.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/favoris/favoris_db_helper.h"
#include "donnees/medicaments/med_controller.h"
#include "donnees/ordonnances/ord_locales.h"
#include "ecrans/app_home.h"
#include "ecrans/commun/update_option.h"
#include "noyau/localisateur.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/demande_retour.h"
#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QStackedLayout>
#include <QTimer>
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

// Tells the user, in one message, which stores of this PC were found damaged and carried
// into new files (what could be read was kept; the old files stay beside them).
void annoncerBasesReprises(const QWidget* fenetre) {
    const QStringList noms = base_chiffree::basesReprises().valeur();
    if (noms.isEmpty())
        return;
    const bool favoris = noms.contains(FavorisDBHelper::nomFichier());
    const bool ordonnances = noms.contains(OrdLocales::nomFichier());
    const S& s = S::courant();
    QString texte;
    if (favoris && ordonnances)
        texte = s.choisir(u"Les fichiers de vos favoris et des ordonnances hors ligne étaient "
                          u"endommagés. Tout ce qui pouvait encore être lu a été repris ; les "
                          u"anciens fichiers sont gardés à côté.",
                          u"The files of your favorites and offline prescriptions were damaged. "
                          u"Everything that could still be read has been recovered; the old "
                          u"files are kept alongside.",
                          u"Die Dateien Ihrer Favoriten und der Offline-Rezepte waren beschädigt. "
                          u"Alles, was noch lesbar war, wurde übernommen; die alten Dateien "
                          u"bleiben daneben erhalten.");
    else if (favoris)
        texte = s.choisir(u"Le fichier de vos favoris était endommagé. Tout ce qui pouvait encore "
                          u"être lu a été repris ; l’ancien fichier est gardé à côté.",
                          u"Your favorites file was damaged. Everything that could still be read "
                          u"has been recovered; the old file is kept alongside.",
                          u"Die Datei Ihrer Favoriten war beschädigt. Alles, was noch lesbar war, "
                          u"wurde übernommen; die alte Datei bleibt daneben erhalten.");
    else
        texte = s.choisir(u"Le fichier des ordonnances hors ligne de ce poste était endommagé. "
                          u"Tout ce qui pouvait encore être lu a été repris ; l’ancien fichier "
                          u"est gardé à côté.",
                          u"The offline prescriptions file on this computer was damaged. "
                          u"Everything that could still be read has been recovered; the old "
                          u"file is kept alongside.",
                          u"Die Datei der Offline-Rezepte dieses PCs war beschädigt. Alles, was "
                          u"noch lesbar war, wurde übernommen; die alte Datei bleibt daneben "
                          u"erhalten.");
    if (BarreMessage::afficher(fenetre, texte, std::chrono::seconds(12),
                               BarreMessage::Action{QStringLiteral("OK"), [] {}}) != nullptr)
        base_chiffree::oublierBasesReprises();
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
    // Told once the window shows this view (a store may have been carried over already).
    base_chiffree::basesReprises().ecouter(this, [this] { annoncerBasesReprises(this); });
    QTimer::singleShot(0, this, [this] { annoncerBasesReprises(this); });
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
