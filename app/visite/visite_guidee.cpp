/*
 * Decides when one-time tips may appear and remembers which were shown. conseils() is a coroutine
 * that waits for the start-up check and for other overlays, then filters the steps through
 * localisable() and hands the rest to the registered display function. The shared state is static
 * to the process: the check flag set by demarrerSiNouvelle(), the overlay flag, the waiting ids
 * and the replay count.
 */
#include "visite/visite_guidee.h"

#include "generated/l10n.h"
#include "socle/navigateur.h"
#include "socle/preferences.h"
#include "socle/sans_attendre.h"
#include "visite/cibles_visite.h"

#include <QCoro/QCoroTimer>
#include <QSet>
#include <chrono>

using namespace std::chrono_literals;

namespace {

Observable<bool>& enCoursValeur() {
    static Observable<bool> valeur(false);
    return valeur;
}

bool verifiee = false;
int compteurRevisions = 0;

QString cleConseils(QStringView id) {
    return QStringLiteral("com.brenlot.conseilsVus.") + id;
}

VisiteGuidee::AfficheurConseils& afficheurConseils() {
    static VisiteGuidee::AfficheurConseils afficheur;
    return afficheur;
}

QSet<QString>& demandesEnAttente() {
    static QSet<QString> ids;
    return ids;
}

// Shown, and its page the top one of every navigator above it.
bool auPremierPlan(const QWidget* vue) {
    return vue != nullptr && vue->isVisible() && Navigateur::estCourante(vue);
}

} // namespace

QCoro::Task<void> VisiteGuidee::demarrerSiNouvelle(QPointer<QWidget> /*contexte*/,
                                                   ActionMenu /*fermerMenu*/,
                                                   ActionMenu /*ouvrirMenu*/) {
    verifiee = true;
    co_return;
}

QCoro::Task<void> VisiteGuidee::revoir(QPointer<QWidget> /*contexte*/, ActionMenu /*fermerMenu*/,
                                       ActionMenu /*ouvrirMenu*/) {
    ++compteurRevisions;
    Preferences::instance().supprimer(cleConseils(u"liste"));
    Preferences::instance().supprimer(cleConseils(u"fiche"));
    co_return;
}

bool EtapeVisite::localisable(const QWidget* contexte) const {
    if (rectangle) {
        const std::optional<QRect> zone = rectangle();
        if (!zone || zone->isEmpty() || contexte == nullptr)
            return false;
        // Overlap is enough: in a window 400 wide, a target from x = 390 to 440 counts, one
        // starting at 400 does not.
        return contexte->window()->rect().intersects(*zone);
    }
    if (cle != nullptr) {
        const QWidget* vue = cle->vue();
        // A shown view can still have an empty visible region, for instance when it is scrolled
        // out of its parent's area.
        return vue != nullptr && vue->isVisible() && !vue->visibleRegion().isEmpty();
    }
    return true;
}

QCoro::Task<void> VisiteGuidee::conseils(QPointer<QWidget> contexte, QString id,
                                         ConstructeurEtapes etapes, int minimum) {
    const QString cle = cleConseils(id);
    if (demandesEnAttente().contains(id) || Preferences::instance().lireEntier(cle).value_or(0) > 0)
        co_return;
    // Recorded before the first wait, so a second call for the same id made meanwhile returns at
    // once.
    demandesEnAttente().insert(id);
    try {
        // At most 50 waits of 400 ms; after that the tips go on even if the check has not
        // finished.
        for (auto attendu = 0ms; !verifiee && attendu < 20s; attendu += 400ms)
            co_await QCoro::sleepFor(400ms);
        while (enCoursValeur().valeur())
            co_await QCoro::sleepFor(400ms);
        co_await QCoro::sleepFor(700ms);
        const AfficheurConseils& afficheur = afficheurConseils();
        // The page may have been closed or covered during the waits, so it is tested only now.
        if (contexte && auPremierPlan(contexte) && afficheur) {
            QList<EtapeVisite> montrees;
            bool avecCible = false;
            for (EtapeVisite& etape : etapes(S::courant())) {
                if (!etape.localisable(contexte))
                    continue;
                avecCible = avecCible || etape.aUneCible();
                montrees.append(std::move(etape));
            }
            if (avecCible && montrees.size() >= minimum) {
                afficheur(contexte, id, montrees);
                // Written after the display call: if that throws, or too few steps were found, the
                // tips can be asked for again.
                Preferences::instance().ecrireEntier(cle, 1);
            }
        }
    } catch (...) {
        socle::detail::journaliserEchec("Conseils", std::current_exception());
    }
    // Reached after success and after a caught failure alike, so the id does not stay blocked.
    demandesEnAttente().remove(id);
}

bool VisiteGuidee::conseilsEnAttente(const QString& id) {
    return demandesEnAttente().contains(id);
}

void VisiteGuidee::definirAfficheurConseils(AfficheurConseils afficheur) {
    afficheurConseils() = std::move(afficheur);
}

const Observable<bool>& VisiteGuidee::enCours() {
    return enCoursValeur();
}

bool VisiteGuidee::bloqueMessages() {
    return enCoursValeur().valeur() || !verifiee;
}

int VisiteGuidee::revisions() {
    return compteurRevisions;
}
