// Entry point of the application module: the engine calls it once, after loading the
#include "donnees/commun/journal.h"
// module, with the arguments of the runner (which the module does not read).

#include "donnees/commun/plateforme.h"
#include "donnees/commun/preferences_affichage.h"
#include "ecrans/app_starter.h"
#include "ecrans/erreur_demarrage.h"
#include "ecrans/main.h"
#include "noyau/client_canal.h"
#include "noyau/premiere_image.h"
#include "noyau/sans_attendre.h"
#include "noyau/travailleur_base.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <moteur/moteur.h>

namespace {

MoteurMoteurRef s_moteur = nullptr;

// `raison` is null for a failure that is not a std::exception: the window then says the
// error is unknown.
void montrerErreur(const char* raison) {
    qCCritical(lcModule) << "Démarrage impossible :"
                         << (raison != nullptr ? raison : "erreur inconnue");
    sorvane::attacherRacine(new ErreurDemarrage(QString::fromUtf8(raison)));
}

} // namespace

namespace sorvane {

void attacherRacine(QWidget* racine) {
    if (s_moteur != nullptr)
        MoteurAttacherVueRacine(s_moteur, racine);
}

QCoro::Task<void> main() {
    try {
        // 2. The display preferences load while the platform is prepared.
        QCoro::Task<void> preferences = PreferencesAffichage::charger();
        // 3–4. SQLite, the database worker, the key and the databases folder.
        static_assert(plateforme::estOrdinateur);
        QCoro::Task<void> preparation = plateforme::preparerPlateforme();
        co_await preparation;
        // 5. The first frame already uses the stored language.
        co_await preferences;
        // 6. The root view; the engine says when its first frame is drawn.
        attacherRacine(new AppStarter);
        if (s_moteur != nullptr)
            MoteurDefinirRappelProchaineImage(
                s_moteur, [](void*) { PremiereImage::instance().signaler(); }, nullptr);
    } catch (const std::exception& erreur) {
        montrerErreur(erreur.what());
    } catch (...) {
        montrerErreur(nullptr);
    }
}

} // namespace sorvane

extern "C" MOTEUR_EXPORT void moteur_module_principal(MoteurMoteurRef moteur, int,
                                                      const char* const*) {
    s_moteur = moteur;
    socle::ClientCanal::definirMessager(MoteurObtenirMessager(moteur));
    if (QCoreApplication::organizationName().isEmpty())
        QCoreApplication::setOrganizationName(QStringLiteral("Brenlot"));
    if (QCoreApplication::applicationName().isEmpty())
        QCoreApplication::setApplicationName(QStringLiteral("Sorvane"));
    // The database thread ends with the application, before the process exits: the
    // libraries it uses (SQLCipher's crypto) tear themselves down at exit.
    if (QCoreApplication* application = QCoreApplication::instance())
        socle::TravailleurBase::instance().arreterAvec(*application);
    // Runs on through the event loop; the engine does not wait for it.
    socle::sansAttendre(sorvane::main(), "Démarrage");
}
