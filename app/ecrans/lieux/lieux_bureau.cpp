/*
 * Sets up two desktop place browsers, one over the pharmacy stores and one over a facilities
 * store, by filling a ListeLieuxBureau::Arguments and leaving the display to that browser. The
 * browser calls contenuOnglet with a subscription object and a tab index; the callback listens to
 * the stores on that object and answers through afficher with a list, a text and a note. Neither
 * list nor text means loading, a text without a list means failure. Converted lists are kept per
 * source list object, so repeated answers on one subscription share the same data and the browser
 * can keep its computed keys.
 */
#include "ecrans/lieux/lieux_bureau.h"

#include "donnees/generated/l10n.h"
#include "donnees/medicaments/med_controller.h"
#include "ecrans/infrastructures/infrastructure_info_page.h"
#include "ecrans/infrastructures/infrastructures_page_body.h"
#include "ecrans/lieux/fiches_lieux_bureau.h"
#include "ecrans/lieux/liste_lieux_bureau.h"
#include "ecrans/pharmacies/pharma_info_page.h"
#include "ecrans/pharmacies/pharmacies_page_body.h"
#include "noyau/localisateur.h"

#include <QVBoxLayout>
#include <memory>

namespace {

// The places of a published list, shared: made again only for another list object, so
// that the browser keeps its keys and its chosen place across rebuilds.
template <typename T> class EnLieux {
public:
    // Converts at the first call for a list object and returns the kept result after that. The
    // reference stays valid as long as this object, but its content changes when another list
    // comes.
    const Lieux& de(const std::shared_ptr<const QList<T>>& liste) {
        // Pointers are compared, not contents: an equal list published in a new object is
        // converted again.
        if (liste != _source) {
            _source = liste;
            // A null list gives an empty result, not an error.
            _lieux = liste != nullptr ? enLieux(*liste) : Lieux();
        }
        return _lieux;
    }

private:
    // Owning the source, not just noting its address, keeps a later list from being allocated at
    // the same address and taken for the old one.
    std::shared_ptr<const QList<T>> _source;
    Lieux _lieux;
};

// Makes the browser fill its host without margins. Adding it to the host's layout also makes the
// host its parent, so the host deletes it.
void remplir(QWidget* hote, ListeLieuxBureau* navigateur) {
    auto* disposition = new QVBoxLayout(hote);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(navigateur);
}

} // namespace

PharmaciesBureau::PharmaciesBureau(std::function<void()> accueil, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("PharmaciesBureau"));
    // One memo per tab, because each holds a single source list: a shared one would convert again
    // at each tab change.
    struct Memo {
        EnLieux<Pharmacie> toutes;
        EnLieux<Pharmacie> deGarde;
    };
    // Shared ownership, since the callback that uses the memo outlives this constructor and its
    // copies must all see the same memo.
    const auto memo = std::make_shared<Memo>();

    ListeLieuxBureau::Arguments a{
        .indication = {QStringLiteral("Pharmacie, ville, quartier…"),
                       QStringLiteral("Pharmacy, city, area…"),
                       QStringLiteral("Apotheke, Stadt, Viertel…")},
        .onglets = {{QStringLiteral("Garde"), QStringLiteral("On duty"),
                     QStringLiteral("Notdienst")},
                    {QStringLiteral("Toutes"), QStringLiteral("All"), QStringLiteral("Alle")}},
        .contenuOnglet =
            [memo](QObject* abonnement, int onglet, const ListeLieuxBureau::Afficher& afficher) {
                // Without the controller (screens built alone) the tab stays on loading.
                if (!Localisateur::contient<MedController>()) {
                    // Three empty values are the loading state. No subscription is made here, so
                    // the state lasts until contenuOnglet is called again.
                    afficher(std::nullopt, std::nullopt, std::nullopt);
                    return;
                }
                MedController& controleur = Localisateur::trouver<MedController>();
                PharmaciesBloc& annuaire = controleur.startPharmaBloc();
                PharmaGardesBloc& gardes = controleur.startGardesBloc();
                // A new subscription (the failure's button among others) reads again what
                // could not be read.
                annuaire.reessayer();
                // The rota is retried just for the on-duty tab; the directory serves both tabs, as
                // the on-duty pharmacies are picked out of it.
                if (onglet == 0)
                    gardes.reessayer();
                // Data that could not be read show as a failure, not as loading.
                const auto echec = [afficher] { afficher(std::nullopt, QString(), std::nullopt); };
                if (onglet != 0) {
                    const auto envoyer = [memo, &annuaire, afficher, echec] {
                        const ListePharmacies& liste = annuaire.pharmacies().valeur();
                        // The failure flag counts only while there is no list: a list that is
                        // present is shown even if the flag is set.
                        if (liste == nullptr && annuaire.lectureEchouee().valeur())
                            echec();
                        else if (liste == nullptr)
                            afficher(std::nullopt, std::nullopt, std::nullopt);
                        else
                            afficher(memo->toutes.de(liste), std::nullopt, std::nullopt);
                    };
                    annuaire.pharmacies().ecouter(abonnement, envoyer);
                    annuaire.lectureEchouee().ecouter(abonnement, envoyer);
                    // Answers at once with what the stores hold now, so that the tab does not
                    // depend on a later change.
                    envoyer();
                    return;
                }
                const auto envoyer = [memo, &annuaire, &gardes, afficher, echec] {
                    const ListePharmacies& liste = annuaire.pharmacies().valeur();
                    const NomsDeGarde& noms = gardes.gardes().valeur();
                    // One failed source without data is enough for a failure, even if the other
                    // has loaded, because the on-duty list is made from both.
                    if ((liste == nullptr && annuaire.lectureEchouee().valeur()) ||
                        (noms == nullptr && gardes.lectureEchouee().valeur())) {
                        echec();
                        return;
                    }
                    if (liste == nullptr || noms == nullptr) {
                        afficher(std::nullopt, std::nullopt, std::nullopt);
                        return;
                    }
                    // The text travels with the list and is displayed by the browser just when
                    // that list is empty.
                    afficher(memo->deGarde.de(pharmacies_page_body::pharmaciesDeGarde(liste, noms)),
                             S::courant().choisir(
                                 u"Aucune information de garde disponible pour le moment.",
                                 u"No on-duty information available at the moment.",
                                 u"Derzeit sind keine Notdienst-Informationen verfügbar."),
                             pharmacies_page_body::standGardes(nullptr,
                                                               gardes.gardesChargeesLe().valeur()));
                };
                annuaire.pharmacies().ecouter(abonnement, envoyer);
                gardes.gardes().ecouter(abonnement, envoyer);
                // The load date is listened to as well, so that the note follows a new load even
                // if the names stay the same.
                gardes.gardesChargeesLe().ecouter(abonnement, envoyer);
                annuaire.lectureEchouee().ecouter(abonnement, envoyer);
                gardes.lectureEchouee().ecouter(abonnement, envoyer);
                envoyer();
            },
        .iconeDe = &pharmacies_page_body::iconePharmacie,
        .ficheDe = [](const LieuPartage& lieu) -> QWidget* {
            // The browser handles places as Lieu; a place of another concrete type gives nullptr,
            // for which the browser shows an empty card.
            const auto pharmacie = std::dynamic_pointer_cast<const Pharmacie>(lieu);
            return pharmacie != nullptr ? new FichePharmacieBureau(*pharmacie) : nullptr;
        },
        .texteNombre = [](int n) { return S::courant().nombrePharmacies(n); },
        .texteAucun = {QStringLiteral("Aucune pharmacie trouvée."),
                       QStringLiteral("No pharmacy found."),
                       QStringLiteral("Keine Apotheke gefunden.")},
        .iconeFicheVide = Icones::material(u"local_pharmacy_outlined"),
        .texteFicheVide =
            {QStringLiteral("Choisissez une pharmacie dans la liste pour afficher sa fiche."),
             QStringLiteral("Select a pharmacy in the list to see its details."),
             QStringLiteral("Wählen Sie eine Apotheke in der Liste, um ihre Details zu sehen.")},
        .pageInfos = new PharmaInfo,
        .accueil = std::move(accueil),
        .idListe = QStringLiteral("pharmacies"),
        .villeParOnglet = {{0, &pharmacies_page_body::villeDeGarde}},
    };
    // The browser's constructor already calls contenuOnglet, before _navigateur is assigned, so
    // that callback must not use the member.
    _navigateur = new ListeLieuxBureau(std::move(a));
    remplir(this, _navigateur);
}

// The order is that of the tab labels in the constructor below: contenuOnglet takes the type at
// the tab's index.
const QStringList EtablissementsBureau::typesOnglets = {
    QStringLiteral("Hospital"), QStringLiteral("Centre"), QStringLiteral("Dispensaire")};

EtablissementsBureau::EtablissementsBureau(InfrastructuresBloc& store,
                                           std::function<void()> accueil, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("EtablissementsBureau"));
    ListeLieuxBureau::Arguments a{
        .indication = {QStringLiteral("Établissement, ville, quartier…"),
                       QStringLiteral("Facility, city, area…"),
                       QStringLiteral("Einrichtung, Stadt, Viertel…")},
        .onglets = {{QStringLiteral("Hôpitaux"), QStringLiteral("Hospitals"),
                     QStringLiteral("Krankenhäuser")},
                    {QStringLiteral("Centres de santé"), QStringLiteral("Health centres"),
                     QStringLiteral("Gesundheitszentren")},
                    {QStringLiteral("Dispensaires"), QStringLiteral("Dispensaries"),
                     QStringLiteral("Ambulanzen")}},
        // The browser is a child of this one: its subscriptions end before this state goes.
        .contenuOnglet =
            [this, &store](QObject* abonnement, int onglet,
                           const ListeLieuxBureau::Afficher& afficher) {
                // QList::value gives an empty string for an index outside the list instead of
                // failing.
                const QString type = typesOnglets.value(onglet);
                const auto envoyer = [this, &store, afficher, type] {
                    const ListeInfrastructures& liste = store.infrastructures().valeur();
                    if (liste == nullptr)
                        afficher(std::nullopt, std::nullopt, std::nullopt);
                    else
                        afficher(duType(liste, type), std::nullopt, std::nullopt);
                };
                store.infrastructures().ecouter(abonnement, envoyer);
                envoyer();
            },
        .iconeDe = &infrastructures_page_body::iconeInfrastructure,
        .ficheDe = [](const LieuPartage& lieu) -> QWidget* {
            const auto infrastructure = std::dynamic_pointer_cast<const Infrastructure>(lieu);
            return infrastructure != nullptr ? new FicheEtablissementBureau(*infrastructure)
                                             : nullptr;
        },
        .texteNombre = [](int n) { return S::courant().nombreEtablissements(n); },
        .texteAucun = {QStringLiteral("Aucun établissement trouvé."),
                       QStringLiteral("No facility found."),
                       QStringLiteral("Keine Einrichtung gefunden.")},
        .iconeFicheVide = Icones::material(u"local_hospital_outlined"),
        .texteFicheVide = {QStringLiteral(
                               "Choisissez un établissement dans la liste pour afficher sa fiche."),
                           QStringLiteral("Select a facility in the list to see its details."),
                           QStringLiteral("Wählen Sie eine Einrichtung in der Liste, um ihre "
                                          "Details zu sehen.")},
        .pageInfos = new InfrastructureInfo,
        .accueil = std::move(accueil),
        .idListe = QStringLiteral("etablissements"),
        .villeParOnglet = {},
    };
    // The browser's constructor calls back into duType; this works because _listeVue and _parType
    // are initialised before this body runs.
    _navigateur = new ListeLieuxBureau(std::move(a));
    remplir(this, _navigateur);
}

// Filters once per type and list object: going from hospitals to centres and back filters twice,
// and the third request returns the kept result.
Lieux EtablissementsBureau::duType(const ListeInfrastructures& liste, const QString& type) {
    // Both members change together, otherwise results of the former list would be served for the
    // new one.
    if (liste != _listeVue) {
        _listeVue = liste;
        _parType.clear();
    }
    const auto trouve = _parType.find(type);
    if (trouve != _parType.end())
        return trouve->second;
    // This local hides the method's name in the rest of the body. A null list leaves it empty, and
    // that empty result is kept too.
    QList<Infrastructure> duType;
    if (liste != nullptr)
        for (const Infrastructure& infrastructure : *liste)
            if (infrastructure.type() == type)
                duType.append(infrastructure);
    // enLieux copies each facility into its own shared object, so the places stay usable after the
    // store drops its list.
    return _parType.emplace(type, enLieux(duType)).first->second;
}
