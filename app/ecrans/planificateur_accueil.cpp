/*
 * Decides when the home shows the guided tour and important news by itself. The constructor
 * subscribes to the news list and starts apresPremiereImage(), which waits for the first image and
 * a delay, runs the tour check, then tries a message; each news publication tries one too. The
 * coroutines reach the scheduler through a QPointer and test it after their waits, because the
 * home may be gone by then. _messageEnCours keeps two messages from overlapping.
 */
#include "ecrans/planificateur_accueil.h"

#include "donnees/actualites/actualites.h"
#include "donnees/commun/journal.h"
#include "ecrans/actualites/actualites_page.h"
#include "noyau/premiere_image.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/tiroir.h"

#include <QCoro/QCoroTimer>
#include <QLoggingCategory>
#include <QWidget>
#include <exception>

namespace accueil {

namespace {

// One delay for the whole process, 4 seconds unless definirAttenteDemarrage() writes through this
// reference.
std::chrono::milliseconds& attenteDemarrage() {
    static std::chrono::milliseconds attente = std::chrono::seconds(4);
    return attente;
}

// Empty until definirMontrerActualite() sets it; montrerMessage() then falls back on
// montrerParDefaut().
Planificateur::MontrerActualite& montrerActualite() {
    static Planificateur::MontrerActualite montrer;
    return montrer;
}

QCoro::Task<void> montrerParDefaut(QPointer<QWidget> contexte) {
    return actualites_page::montrerActualiteImportante(std::move(contexte));
}

void journaliserErreur(const char* etape, const char* raison) {
    qCWarning(lcModule) << etape << raison;
}

// Whether no page lies above the home. Its own drawer does not count: it is part of the
// home, not a page above it; a dialog or any other page does.
bool rienAuDessus(const QWidget* accueil) {
    if (Navigateur::estCourante(accueil))
        return true;
    Navigateur* navigateur = Navigateur::le(accueil);
    if (navigateur == nullptr || navigateur->profondeur() < 2)
        return false;
    // With the home at index 0 and its drawer at 1, the depth is 2 and dessus is 1. The page just
    // below the drawer must be the one that holds the home, and the navigator itself must be
    // current, or something else covers the home.
    const int dessus = navigateur->profondeur() - 1;
    return qobject_cast<Tiroir*>(navigateur->page(dessus)) != nullptr &&
           navigateur->page(dessus - 1) == navigateur->pageContenant(accueil) &&
           Navigateur::estCourante(navigateur);
}

} // namespace

// The home is the QObject parent, so the scheduler is destroyed with it and the coroutines'
// QPointers become null.
Planificateur::Planificateur(QWidget* accueil, VisiteGuidee::ActionMenu fermerMenu,
                             VisiteGuidee::ActionMenu ouvrirMenu)
    : QObject(accueil), _accueil(accueil), _fermerMenu(std::move(fermerMenu)),
      _ouvrirMenu(std::move(ouvrirMenu)) {
    // From the start of the home to its end: a new news list may bring an important item.
    Actualites::liste().ecouter(this, [this] { messageImportant(); });
    socle::sansAttendre(apresPremiereImage(QPointer<Planificateur>(this)),
                        "Après la première image");
}

void Planificateur::definirMontrerActualite(MontrerActualite montrer) {
    montrerActualite() = std::move(montrer);
}

void Planificateur::definirAttenteDemarrage(std::chrono::milliseconds attente) {
    attenteDemarrage() = attente;
}

QCoro::Task<void> Planificateur::apresPremiereImage(QPointer<Planificateur> planificateur) {
    co_await PremiereImage::instance().attendre();
    // Read only now, so a delay set before the first image still counts.
    const std::chrono::milliseconds attente = attenteDemarrage();
    co_await QCoro::sleepFor(attente);
    if (planificateur.isNull())
        co_return;
    // Copied into the coroutine's frame: the tour may outlast the scheduler, whose members would
    // then be gone.
    QPointer<QWidget> contexte = planificateur->_accueil;
    VisiteGuidee::ActionMenu fermer = planificateur->_fermerMenu;
    VisiteGuidee::ActionMenu ouvrir = planificateur->_ouvrirMenu;
    try {
        co_await VisiteGuidee::demarrerSiNouvelle(contexte, fermer, ouvrir);
    } catch (const std::exception& erreur) {
        // A failed tour check is only logged, so the news message still gets its turn.
        journaliserErreur("Start-up tour check failed:", erreur.what());
    }
    if (!planificateur.isNull())
        planificateur->messageImportant();
}

void Planificateur::messageImportant() {
    // A refused call is dropped, not queued; a later publication can try again.
    if (_messageEnCours || VisiteGuidee::bloqueMessages() || !Actualites::importantAAfficher())
        return;
    socle::sansAttendre(montrerMessage(QPointer<Planificateur>(this)), "Actualité importante");
}

QCoro::Task<void> Planificateur::montrerMessage(QPointer<Planificateur> planificateur) {
    // After the next frame; the list may have changed meanwhile, so everything is checked again.
    const std::chrono::milliseconds image(0);
    co_await QCoro::sleepFor(image);
    // Two calls may both reach the wait before either shows anything. The first to resume sets the
    // flag, and the second stops here while that message is up.
    if (planificateur.isNull() || planificateur->_messageEnCours ||
        VisiteGuidee::bloqueMessages() || !rienAuDessus(planificateur->_accueil))
        co_return;
    planificateur->_messageEnCours = true;
    QPointer<QWidget> contexte = planificateur->_accueil;
    // A copy, so that definirMontrerActualite() can replace the function while this one is still
    // running.
    const MontrerActualite montrer =
        montrerActualite() ? montrerActualite() : MontrerActualite(&montrerParDefaut);
    try {
        co_await montrer(contexte);
    } catch (const std::exception& erreur) {
        journaliserErreur("Important news item not shown:", erreur.what());
    }
    // Reached after an exception as well; a flag left at true would block every later message.
    if (!planificateur.isNull())
        planificateur->_messageEnCours = false;
}

void Planificateur::revoirVisite() {
    socle::sansAttendre(rejouerVisite(QPointer<Planificateur>(this)), "Visite guidée revue");
}

// The replay copies the menu actions like the start-up path, but no news message is tried after
// it, and a failure is only logged.
QCoro::Task<void> Planificateur::rejouerVisite(QPointer<Planificateur> planificateur) {
    const std::chrono::milliseconds attente(350);
    co_await QCoro::sleepFor(attente);
    if (planificateur.isNull())
        co_return;
    QPointer<QWidget> contexte = planificateur->_accueil;
    VisiteGuidee::ActionMenu fermer = planificateur->_fermerMenu;
    VisiteGuidee::ActionMenu ouvrir = planificateur->_ouvrirMenu;
    try {
        co_await VisiteGuidee::revoir(contexte, fermer, ouvrir);
    } catch (const std::exception& erreur) {
        journaliserErreur("Guided tour replay failed:", erreur.what());
    }
}

} // namespace accueil
