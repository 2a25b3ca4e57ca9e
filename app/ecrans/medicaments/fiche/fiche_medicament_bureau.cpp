/*
 * Shows one medicine as a desktop sheet: a header, the off-list notice, the authorisation card, a
 * grid of tiles and the leaflet box, stacked in one panel. The constructor builds fixed hosts, and
 * montrer empties and refills those whose contents depend on the record. As on the narrow page,
 * the given record is shown first and attendreComplet puts the looked-up one in its place, then
 * asks for the tips. The look-up, the labels and the values come from the functions of
 * details_medicament.
 */
#include "ecrans/medicaments/fiche/fiche_medicament_bureau.h"

#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/med_controller.h"
#include "donnees/medicaments/modele_medicaments.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "ecrans/liste_fiche/fiche/en_tete_fiche.h"
#include "ecrans/liste_fiche/fiche/grille_tuiles.h"
#include "ecrans/liste_fiche/fiche/panneau_fiche.h"
#include "ecrans/liste_fiche/fiche/tuile_info.h"
#include "ecrans/medicaments/badge_amm.h"
#include "ecrans/medicaments/fiche/avis_hors_liste.h"
#include "ecrans/medicaments/fiche/carte_amm.h"
#include "ecrans/medicaments/fiche/details_medicament.h"
#include "ecrans/medicaments/fiche/etoile_favori.h"
#include "ecrans/medicaments/fiche/medicament_page_body.h"
#include "ecrans/medicaments/fiche/section_notice.h"
#include "ecrans/ordonnances/editeur/bouton_ajouter_a_ordonnance.h"
#include "noyau/localisateur.h"
#include "noyau/sans_attendre.h"

#include <QCoro/QCoroFuture>
#include <QEvent>
#include <QVBoxLayout>

using namespace details_medicament;
using elements_bureau::emplacement;
using elements_bureau::vider;

namespace {

// The white box with a light grey outline that holds the leaflet section.
class BoiteNotice final : public QWidget {
public:
    explicit BoiteNotice(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override { elements_bureau::peindreCadre(this, 12); }
};

// Uses the raw substance and form and leaves out whichever has no information, so the separator
// appears only between two real values. With neither, the result is empty.
QString sousTitre(const Medicament& medicament) {
    QStringList parties;
    if (!traduction::estSansInfo(medicament.dci()))
        parties.append(medicament.dci());
    if (!traduction::estSansInfo(medicament.forme()))
        parties.append(medicament.forme());
    return parties.join(QStringLiteral(" · "));
}

} // namespace

FicheMedicamentBureau::FicheMedicamentBureau(Medicament medicament, QWidget* parent)
    : QWidget(parent), _medicament(std::move(medicament)), _affiche(_medicament),
      _med(futurMedicamentComplet(_medicament)) {
    setObjectName(QStringLiteral("FicheMedicamentBureau"));
    auto* hoteTete = new QWidget;
    hoteTete->setObjectName(QStringLiteral("hoteTete"));
    _emplacementTete = emplacement(hoteTete);

    _avis = new QWidget;
    _avis->setObjectName(QStringLiteral("hoteAvis"));
    // The margin of 14 belongs to the host, and _avis is that host: hiding it removes the gap
    // along with the notice.
    emplacement(_avis, QMargins(0, 0, 0, 14))->addWidget(new AvisHorsListe(false));

    auto* hoteAmm = new QWidget;
    hoteAmm->setObjectName(QStringLiteral("hoteAmm"));
    _carteAmm = new CarteAmm(_affiche, {});
    _cleAmm.attacher(_carteAmm);
    emplacement(hoteAmm, QMargins(0, 0, 0, 16))->addWidget(_carteAmm);

    auto* hoteTuiles = new QWidget;
    hoteTuiles->setObjectName(QStringLiteral("hoteTuiles"));
    _emplacementTuiles = emplacement(hoteTuiles);

    auto* hoteNotice = new QWidget;
    hoteNotice->setObjectName(QStringLiteral("hoteNotice"));
    // Points to the outer host and not to the outlined box, so that hiding it also takes away the
    // 16 pixels above the box.
    _boiteNotice = hoteNotice;
    auto* boite = new BoiteNotice;
    boite->setObjectName(QStringLiteral("boiteNotice"));
    emplacement(hoteNotice, QMargins(0, 16, 0, 0))->addWidget(boite);
    _emplacementNotice = emplacement(boite, QMargins(8, 0, 8, 12));

    // The order of the hosts in this list is given to the panel as the order of its sections.
    _panneau = new PanneauFiche({hoteTete, _avis, hoteAmm, hoteTuiles, hoteNotice}, this);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_panneau);

    montrer(_affiche, true);
    socle::sansAttendre(attendreComplet(this, _med), "Fiche du médicament");
}

QCoro::Task<void> FicheMedicamentBureau::attendreComplet(QPointer<FicheMedicamentBureau> moi,
                                                         QFuture<Medicament> futur) {
    // A failed look-up leaves the given record, and asks for no tips.
    Medicament complet = co_await futur;
    // The sheet may have been closed during the search, so nothing of it is used before this test.
    if (!moi)
        co_return;
    moi->montrer(complet, false);
    conseilsFiche(moi, complet, moi->_notice, moi->_cleAmm, moi->_cleEffets);
}

void FicheMedicamentBureau::montrer(const Medicament& medicament, bool premiere) {
    // The first call passes _affiche itself, which would compare as equal; the flag lets it
    // through so that the empty hosts get filled.
    if (!premiere && medicament.toMap() == _affiche.toMap() &&
        medicament.horsListe() == _affiche.horsListe())
        return;
    _affiche = medicament;
    const bool controleur = Localisateur::contient<MedController>();
    const QString dpmlStand =
        controleur ? Localisateur::trouver<MedController>().dpmlStand() : QString();

    vider(_emplacementTete);
    // The star and the prescription button are made again with each header. The star keeps the
    // opener's record, and the button gets the same future as before, so no new search is started.
    auto* favori = new EtoileFavori(
        _medicament, {.taille = 26, .couleurVide = QColor(0, 0, 0, 138), .avecInfobulle = true});
    _enTete = new EnTeteFiche(medicament_page_body::iconeMedicament(_affiche),
                              ModeleMedicaments::nomAffiche(_affiche), sousTitre(_affiche),
                              {favori, new BoutonAjouterAOrdonnance(_med)});
    _emplacementTete->addWidget(_enTete);

    _avis->setVisible(_affiche.horsListe());
    _carteAmm->definir(_affiche, dpmlStand);
    construireTuiles();

    vider(_emplacementNotice);
    // The section was in the host just emptied, so the old pointer must not be kept;
    // attendreComplet passes _notice on and accepts null for a sheet without a leaflet.
    _notice = nullptr;
    // Both are needed: an id to have a leaflet at all, and the controller that the section is
    // built with. Otherwise the whole box is hidden and not left as an empty frame.
    const bool avecNotice = !_affiche.noticeId().isEmpty() && controleur;
    _boiteNotice->setVisible(avecNotice);
    if (avecNotice) {
        _notice = new SectionNotice(_affiche, Localisateur::trouver<MedController>(), &_cleEffets);
        _emplacementNotice->addWidget(_notice);
    }
}

// Labels, values and notes are fixed texts once a tile is made, so the grid is rebuilt for a new
// record and for a new language. The name and the substance have no tile, as the header already
// carries them.
void FicheMedicamentBureau::construireTuiles() {
    vider(_emplacementTuiles);
    const S& s = S::of(this);
    QList<QWidget*> tuiles;
    const auto tuile = [&](QStringView glyphe, Champ champ) {
        tuiles.append(new TuileInfo(Icones::material(glyphe), libelle(champ, s),
                                    valeur(champ, _affiche), note(champ, _affiche, s)));
    };
    tuile(u"category_outlined", Champ::classe);
    tuile(u"medication_outlined", Champ::forme);
    tuile(u"inventory_2_outlined", Champ::conditionnement);
    tuile(u"payments_outlined", Champ::prix);
    tuile(u"science_outlined", Champ::laboratoire);
    if (avecFabricant(_affiche))
        tuile(u"factory_outlined", Champ::fabricant);
    _tuiles = new GrilleTuiles(tuiles);
    _emplacementTuiles->addWidget(_tuiles);
}

void FicheMedicamentBureau::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange) {
        // The title alone is replaced in the header: the subtitle is raw data with no translated
        // words, and the star handles its own language change.
        if (_enTete != nullptr)
            _enTete->titre()->setText(ModeleMedicaments::nomAffiche(_affiche));
        construireTuiles();
    }
    QWidget::changeEvent(evenement);
}
