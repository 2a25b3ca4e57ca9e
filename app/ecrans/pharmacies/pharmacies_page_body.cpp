/*
 * Holds what the pharmacy views share: row icons, opening a details page, the matching of rota
 * names against the directory and the text that dates the rota. listeGardes() waits for both
 * stores and passes their values to pharmaciesDeGarde(), which the on-duty tab calls directly.
 * Both ways go through one memo, kept without a lock, so calls must stay on one thread.
 */
#include "ecrans/pharmacies/pharmacies_page_body.h"

#include "donnees/commun/normaliser.h"
#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "donnees/lieux/lieu.h"
#include "donnees/medicaments/med_controller.h"
#include "donnees/pharmacies/pharmacie.h"
#include "ecrans/commun/mise_en_page.h"
#include "ecrans/pharmacies/details_pharmacie.h"
#include "noyau/localisateur.h"
#include "noyau/premiere_valeur.h"
#include "socle_ui/theme.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <memory>

namespace {

constexpr int tailleIcone = 40;

// The picture scaled to fit 40 by 40 (and twice that for high-density screens), tinted
// when a colour is given.
QIcon icone(const QString& chemin, std::optional<QColor> teinte) {
    QImage image(chemin);
    // A picture that cannot be read gives an empty icon.
    if (image.isNull())
        return {};
    // The tint below needs an alpha channel, which this format guarantees.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (teinte) {
        QPainter peintre(&image);
        // SourceIn keeps the picture's transparency and replaces its colour, so only the drawn
        // shape takes the tint.
        peintre.setCompositionMode(QPainter::CompositionMode_SourceIn);
        peintre.fillRect(image.rect(), *teinte);
    }
    QIcon resultat;
    // The sizes are 40 and 80. The proportions are kept: a picture of 200 by 100 gives 40 by 20
    // and 80 by 40.
    for (const int cote : {tailleIcone, 2 * tailleIcone})
        resultat.addPixmap(QPixmap::fromImage(
            image.scaled(cote, cote, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return resultat;
}

// The folding of the rota's matching: trimmed, then lower case without diacritics.
QString plier(const QString& nom) {
    return elements_bureau::normaliser(nom.trimmed());
}

// The memo of today's on-duty pharmacies: the views of the last call and its answer.
struct CacheGardes {
    // Holding the directory also keeps it alive, so a newer one cannot be allocated at the same
    // address and pass for it in the comparison.
    ListePharmacies annuaire;
    NomsDeGarde noms;
    ListePharmacies resultat;
};

CacheGardes& cacheGardes() {
    static CacheGardes cache;
    return cache;
}

} // namespace

namespace pharmacies_page_body {

QIcon iconePharmacie(const Lieu& pharmacie) {
    // Made once and kept for the run (never destroyed: no picture outlives the application
    // object in a destructor of its own).
    if (pharmacie.nom().contains(u"24")) {
        static const QIcon* const jourEtNuit =
            new QIcon(icone(QStringLiteral(":/images/Icon_24_heures.png"), Theme::vertVif));
        return *jourEtNuit;
    }
    static const QIcon* const logo =
        new QIcon(icone(QStringLiteral(":/images/pharmacy_logo_1.png"), std::nullopt));
    return *logo;
}

void ouvrirPharmacie(const QWidget* contexte, const Pharmacie& pharmacie) {
    mise_en_page::ouvrirFiche(contexte, new DetailPharmacie(pharmacie), true);
}

QString villeDeGarde(const Lieu& lieu) {
    const QString ville = lieu.ville().trimmed();
    // A town made only of spaces is empty once trimmed, and the place then goes under its region.
    if (!ville.isEmpty())
        return ville;
    return traduction::regionAffichee(lieu.region());
}

ListePharmacies pharmaciesDeGarde(const ListePharmacies& annuaire, const NomsDeGarde& noms) {
    CacheGardes& cache = cacheGardes();
    // resultat is null only before the first call. Without that test, a first call with two null
    // arguments would match the blank memo and answer null.
    if (cache.resultat != nullptr && cache.annuaire == annuaire && cache.noms == noms)
        return cache.resultat;

    // The rota names are folded once into a set, so each pharmacy costs one lookup instead of a
    // comparison with every name.
    QSet<QString> plies;
    if (noms != nullptr) {
        for (const QString& nom : *noms) {
            QString plie = plier(nom);
            // A day without rota has no name: an empty name matches nothing.
            if (!plie.isEmpty())
                plies.insert(std::move(plie));
        }
    }
    QList<Pharmacie> deGarde;
    if (annuaire != nullptr && !plies.isEmpty()) {
        for (const Pharmacie& pharmacie : *annuaire) {
            const QString plie = plier(pharmacie.nom());
            if (!plie.isEmpty() && plies.contains(plie))
                deGarde.append(pharmacie);
        }
    }
    // A list object is made even when nothing matches, so the answer is not null and callers can
    // dereference it.
    cache = {annuaire, noms, std::make_shared<const QList<Pharmacie>>(std::move(deGarde))};
    return cache.resultat;
}

std::optional<QString> standGardes(const QWidget* contexte,
                                   const std::optional<QDateTime>& moment) {
    // An invalid moment counts as none, as it has no date to print.
    if (!moment || !moment->isValid())
        return std::nullopt;
    const S& s = S::of(contexte);
    const QDate date = moment->date();
    const QString jour = QString::number(date.day());
    const QString mois = QString::number(date.month());
    const QString annee = QString::number(date.year());
    QString texte;
    // For 5 March 2024 this gives 3/5/2024 in English and 5.3.2024 in German. Any other locale
    // name takes the French form, padded to two digits: 05/03/2024.
    if (s.nomLocale() == u"en")
        texte = mois + u'/' + jour + u'/' + annee;
    else if (s.nomLocale() == u"de")
        texte = jour + u'.' + mois + u'.' + annee;
    else
        texte = jour.rightJustified(2, u'0') + u'/' + mois.rightJustified(2, u'0') + u'/' + annee;
    return s.choisir(u"Calendrier des gardes à jour au ", u"On-duty schedule as of ",
                     u"Stand des Notdienstplans: ") +
           texte;
}

QCoro::Task<ListePharmacies> listeGardes() {
    MedController& controleur = Localisateur::trouver<MedController>();
    const PharmaciesBloc& pharmacies = controleur.startPharmaBloc();
    const PharmaGardesBloc& gardes = controleur.startGardesBloc();
    // The waits run one after the other. The references to the blocs are used across them, so the
    // controller must live until both are over.
    QCoro::Task<ListePharmacies> attenteAnnuaire = socle::premiereValeur(pharmacies.pharmacies());
    const ListePharmacies annuaire = co_await attenteAnnuaire;
    QCoro::Task<NomsDeGarde> attenteNoms = socle::premiereValeur(gardes.gardes());
    const NomsDeGarde noms = co_await attenteNoms;
    co_return pharmaciesDeGarde(annuaire, noms);
}

} // namespace pharmacies_page_body
