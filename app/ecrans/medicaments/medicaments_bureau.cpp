/*
 * Shows the medicines in a list pane with four tabs (name, INN, classes, favourites) beside the
 * card of the chosen one. Changes of tab, filter, query, language or data lead to
 * reconstruireListe, which picks the medicines for the tab and hands them to resultat, or shows
 * the loading or failure page. Rows are plain numbers: painting, clicks and selection turn them
 * into medicines through medicamentAffiche, which reads the _base and _indices left by the last
 * resultat. The reads are coroutines stamped with the base revision, so an answer for an older
 * base is dropped. The selection is held as a medicine, not as a row, and so outlives these
 * rebuilds.
 */
#include "ecrans/medicaments/medicaments_bureau.h"

#include "donnees/commun/journal_ui.h"
#include "donnees/commun/normaliser.h"
#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/med_controller.h"
#include "donnees/medicaments/statut_amm.h"
#include "ecrans/commun/echec_lecture.h"
#include "ecrans/coque/commun_coque.h"
#include "ecrans/coque/raccourci_recherche.h"
#include "ecrans/lieux/liste_lieux.h"
#include "ecrans/liste_fiche/barre_filtres.h"
#include "ecrans/liste_fiche/choix_bureau.h"
#include "ecrans/liste_fiche/en_tete_liste.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "ecrans/liste_fiche/fiche/fiche_vide.h"
#include "ecrans/liste_fiche/ligne_bureau.h"
#include "ecrans/liste_fiche/liste_bureau.h"
#include "ecrans/liste_fiche/liste_et_fiche_bureau.h"
#include "ecrans/liste_fiche/message_liste.h"
#include "ecrans/liste_fiche/onglets_bureau.h"
#include "ecrans/medicaments/badge_amm.h"
#include "ecrans/medicaments/fiche/fiche_medicament_bureau.h"
#include "ecrans/medicaments/fiche/medicament_page_body.h"
#include "ecrans/visite/visite_guidee.h"
#include "noyau/localisateur.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

using namespace elements_bureau;

namespace {

constexpr int hauteurLigne = 62;
// Width kept at the end of a row for the star. Painting and the click test both use it, so the
// star reacts where it is drawn.
constexpr int largeurEtoile = 28;
constexpr int tailleEtoile = 20;

// The controller must be registered. Code that can run without it tests Localisateur::contient
// first.
MedController& controleur() {
    return Localisateur::trouver<MedController>();
}

// The pointer must hold an exception: rethrowing a null one is undefined behaviour.
void journaliserLecture(std::exception_ptr erreur) {
    try {
        std::rethrow_exception(erreur);
    } catch (const std::exception& e) {
        qCWarning(lcUi) << "Lecture des médicaments impossible :" << e.what();
    } catch (...) {
        qCWarning(lcUi) << "Lecture des médicaments impossible";
    }
}

// Zero and one have their own wording; from two on, the number is put before the plural, as in "2
// medicines".
QString compteMedicaments(const S& s, qsizetype n) {
    if (n == 0)
        return s.choisir(u"Aucun médicament", u"No medicines", u"Keine Arzneimittel");
    if (n == 1)
        return s.choisir(u"1 médicament", u"1 medicine", u"1 Arzneimittel");
    return QString::number(n) + s.choisir(u" médicaments", u" medicines", u" Arzneimittel");
}

// The 30-pixel packaging icon centred in the icon box.
QRectF boiteIcone(const QRect& zone) {
    // QRect::center() gives a whole pixel, and the added half moves to the middle of that pixel.
    // In a zone 41 wide starting at 0, the centre is 20 and the box runs from 5.5 to 35.5, leaving
    // 5.5 on both sides.
    const qreal cote = medicament_page_body::tailleIcone;
    return {zone.center().x() - cote / 2 + 0.5, zone.center().y() - cote / 2 + 0.5, cote, cote};
}

} // namespace

MedicamentsBureau::MedicamentsBureau(std::function<void()> onAccueil, QWidget* parent)
    : QWidget(parent), _onAccueil(std::move(onAccueil)) {
    setObjectName(QStringLiteral("MedicamentsBureau"));

    auto* volet = new QWidget;
    auto* colonne = new QVBoxLayout(volet);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    _tete = new EnTeteListe(QString(), {}, _onAccueil);
    colonne->addWidget(_tete);
    // An empty layout that keeps the place of the tab bar, because reconstruireOnglets replaces
    // the bar itself. _zoneBarre and _zoneFiche do the same for the filter bar and the card.
    _zoneOnglets = new QVBoxLayout;
    _zoneOnglets->setContentsMargins(0, 0, 0, 0);
    colonne->addLayout(_zoneOnglets);

    auto* zoneListe = new QWidget;
    // The order of the pages matters: loading is 0, the result 1 and the failure 2, and resultat
    // selects its page by index.
    _pileListe = new QStackedLayout(zoneListe);
    _chargement = new MessageListe(QString(), true);
    _pileListe->addWidget(_chargement);
    auto* resultat = new QWidget;
    auto* colonneResultat = new QVBoxLayout(resultat);
    colonneResultat->setContentsMargins(0, 0, 0, 0);
    colonneResultat->setSpacing(0);
    _zoneBarre = new QVBoxLayout;
    _zoneBarre->setContentsMargins(0, 0, 0, 0);
    colonneResultat->addLayout(_zoneBarre);
    auto* trait = new QWidget;
    trait->setFixedHeight(1);
    trait->setStyleSheet(QStringLiteral("background:%1;").arg(coque_large::grisLigne.name()));
    colonneResultat->addWidget(trait);
    // Handed to the list as its empty message; the pointer is kept because resultat changes the
    // text to suit the tab and the query.
    _vide = new MessageListe(QString(), false);
    _liste = new ListeBureau(_vide);
    colonneResultat->addWidget(_liste, 1);
    _pileListe->addWidget(resultat);
    _echec = new EchecLecture([this] { reessayer(); });
    _pileListe->addWidget(_echec);
    colonne->addWidget(zoneListe, 1);
    // An item view receives its mouse events on the viewport, so the filter that catches clicks on
    // the star has to sit there and not on the view.
    _liste->vue()->viewport()->installEventFilter(this);

    auto* fiche = new QWidget;
    _zoneFiche = new QVBoxLayout(fiche);
    _zoneFiche->setContentsMargins(0, 0, 0, 0);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(new RaccourciRecherche(
        _tete->champ(), new ListeEtFicheBureau(volet, fiche, QStringLiteral("medicaments"))));

    connect(_tete->champ(), &QLineEdit::textChanged, this, [this] { reconstruireListe(); });
    // Needs the widgets and layouts above, since it fills the tab bar, the list and the card. With
    // no catalogue yet, the list goes to its loading page.
    retranslate();
    montrerFiche();
    // Without the reference-data controller (a shell shown on its own) the list stays
    // loading.
    if (!Localisateur::contient<MedController>())
        return;
    MedController& med = controleur();
    med.revisionBase().ecouter(this, [this](int) { nouvelleBase(); });
    // On the favourites tab a change alters which rows exist, so the list is rebuilt. On the other
    // tabs it can only alter the stars, and a repaint keeps the rows and the scroll position.
    med.theFavorisBloc().medicaments().ecouter(this, [this](const ListeFavoris& liste) {
        _favoris = liste;
        if (_onglet == favoris)
            reconstruireListe();
        else
            _liste->vue()->viewport()->update();
    });
    // Takes the favourites known at this moment. There may be none yet, which reconstruireListe
    // shows as loading and estFavori treats as not a favourite.
    _favoris = med.theFavorisBloc().medicaments().valeur();
    med.theFavorisBloc().lectureEchouee().ecouter(this, [this] {
        if (_onglet == favoris)
            reconstruireListe();
    });
    nouvelleBase();
}

// --- Data arriving ---

void MedicamentsBureau::nouvelleBase() {
    // The revision is stored first because it stamps the read started below. Everything derived
    // from the old base is then dropped, failures included, while the tab, the filters and the
    // selection stay.
    _revision = controleur().revisionBase().valeur();
    _catalogue.reset();
    _resume.reset();
    // Lets the classes tab ask for the summary again, as the one of the old base is gone.
    _resumeDemande = false;
    _echecListe = false;
    _echecResume = false;
    // Shows the loading page before the read starts, so that a read which completes at once is not
    // covered by it afterwards.
    reconstruireListe();
    socle::sansAttendre(chargerListe(this, _revision), "Liste des médicaments");
}

// Reads the list for one revision of the base. It is static and holds a QPointer because the view
// may be destroyed during the wait.
QCoro::Task<void> MedicamentsBureau::chargerListe(QPointer<MedicamentsBureau> moi, int revision) {
    QCoro::Task<QList<Medicament>> tache = controleur().listeMedicaments();
    std::optional<QList<Medicament>> liste;
    try {
        liste = co_await std::move(tache);
    } catch (...) {
        journaliserLecture(std::current_exception());
    }
    // Drops an answer that comes too late. If the base goes from revision 4 to 5 during the wait,
    // the result asked for 4 stops here, and the read that nouvelleBase started for 5 fills the
    // list. The null test must come first, as the second test reads a member.
    if (moi.isNull() || moi->_revision != revision)
        co_return;
    // A failed read shows the failure, with a way to try again, rather than loading.
    moi->_echecListe = !liste;
    if (liste)
        moi->_catalogue = std::move(*liste);
    moi->reconstruireListe();
}

// Same pattern as chargerListe, for the summary that the classes tab needs. A failure leaves
// _resumeDemande set, so the read is not repeated by later rebuilds until reessayer or a new base
// clears it.
QCoro::Task<void> MedicamentsBureau::chargerResume(QPointer<MedicamentsBureau> moi, int revision) {
    QCoro::Task<categories::ResumeCategories> tache = controleur().resumeClasses();
    std::optional<categories::ResumeCategories> resume;
    try {
        resume = co_await std::move(tache);
    } catch (...) {
        journaliserLecture(std::current_exception());
    }
    if (moi.isNull() || moi->_revision != revision)
        co_return;
    moi->_echecResume = !resume;
    if (resume)
        moi->_resume = std::move(*resume);
    // The user may have changed tab during the wait; the rebuild serves the tab of the moment and
    // not necessarily the classes.
    moi->reconstruireListe();
}

void MedicamentsBureau::reessayer() {
    // Tested first because without the list no tab can show anything.
    if (_echecListe) {
        // The controller forgets a failed read: the list is read again.
        nouvelleBase();
        return;
    }
    if (_echecResume) {
        // Clearing the two flags is enough: on the classes tab, the rebuild finds neither a
        // summary nor a pending request and starts a new read.
        _echecResume = false;
        _resumeDemande = false;
        reconstruireListe();
        return;
    }
    if (_onglet == favoris)
        controleur().theFavorisBloc().reessayer();
}

// --- Building ---

void MedicamentsBureau::changeEvent(QEvent* evenement) {
    QWidget::changeEvent(evenement);
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
}

void MedicamentsBureau::retranslate() {
    const S& s = S::of(this);
    _tete->champ()->setPlaceholderText(
        s.choisir(u"Nom ou D.C.I.…", u"Name or INN…", u"Name oder Wirkstoff…"));
    _chargement->texte()->setText(
        s.choisir(u"Chargement des données…", u"Loading data…", u"Daten werden geladen …"));
    // The labels are given to the tab bar when it is created, so a new language needs a new bar.
    // The list is rebuilt for the same reason: its count, filters and messages are made in
    // resultat and classesOnglet.
    reconstruireOnglets();
    reconstruireListe();
    // Without a selection the pane holds the invitation to choose, which is made anew; the card of
    // a chosen medicine is left in place.
    if (!_selection)
        montrerFiche();
}

void MedicamentsBureau::reconstruireOnglets() {
    const S& s = S::of(this);
    // Deleted later and not at once, because a click on a tab arrives here through the callback of
    // that very bar, which is still running.
    if (_ongletsVue != nullptr)
        _ongletsVue->deleteLater();
    _ongletsVue = new OngletsBureau({u"A\u2013Z"_qs, s.choisir(u"D.C.I.", u"INN", u"Wirkstoff"),
                                     s.choisir(u"Classes", u"Classes", u"Klassen"),
                                     s.choisir(u"Favoris", u"Favorites", u"Favoriten")},
                                    _onglet, [this](int i) { choisirOnglet(i); });
    _zoneOnglets->addWidget(_ongletsVue);
}

void MedicamentsBureau::choisirOnglet(int onglet) {
    // Compared before _onglet is overwritten. Choosing the current tab again rebuilds the list but
    // does not send it back to the top.
    const bool autre = onglet != _onglet;
    _onglet = onglet;
    reconstruireOnglets();
    reconstruireListe();
    if (autre)
        _liste->vue()->scrollToTop();
}

void MedicamentsBureau::choisirCategorie(std::optional<QString> categorie) {
    _categorie = std::move(categorie);
    // A sub-class belongs to its category, so it cannot be kept when the category changes. No
    // category means all the classes.
    _sousClasse.reset();
    reconstruireListe();
}

void MedicamentsBureau::choisirSousClasse(std::optional<QString> sousClasse) {
    _sousClasse = std::move(sousClasse);
    reconstruireListe();
}

bool MedicamentsBureau::chargement() const {
    // The visible page is the state, with no separate flag to keep in step; echec() works the same
    // way.
    return _pileListe->currentWidget() == _chargement;
}

bool MedicamentsBureau::echec() const {
    return _pileListe->currentWidget() == _echec;
}

void MedicamentsBureau::montrerChargement() {
    _pileListe->setCurrentWidget(_chargement);
}

void MedicamentsBureau::montrerEchec() {
    _pileListe->setCurrentWidget(_echec);
}

// Chooses the content of the list pane from the tab and from the data that has arrived. It can be
// called at any time after construction of the widgets: missing data leads to the loading or
// failure page, and its later arrival calls this method again.
void MedicamentsBureau::reconstruireListe() {
    const S& s = S::of(this);
    // Applies to all tabs, favourites included: nothing is listed before the catalogue is there.
    if (!_catalogue) {
        if (_echecListe)
            montrerEchec();
        else
            montrerChargement();
        return;
    }
    // Done before the switch because the cases below read their medicines from the index.
    _index.preparer(*_catalogue);
    switch (_onglet) {
    case parNom:
        // Asked for here, once the catalogue is present, since the tips point at parts of a filled
        // list.
        demanderConseils();
        resultat(s, _index.source(), {}, false, true);
        break;
    case parDci:
        resultat(s, _index.parDci(), {}, true, false);
        break;
    case classes:
        if (!_resume) {
            // Looked at before asking, so that a failed read stays on screen until the user tries
            // again.
            if (_echecResume) {
                montrerEchec();
                return;
            }
            // The loading page and the flag both come before the start of the read. A summary that
            // arrives at once calls this method from within the call below; set afterwards, the
            // loading page would cover its result.
            montrerChargement();
            if (!_resumeDemande) {
                _resumeDemande = true;
                // A summary already computed arrives at once and rebuilds the list itself.
                socle::sansAttendre(chargerResume(this, _revision), "Résumé des classes");
            }
            return;
        }
        classesOnglet(s);
        break;
    case favoris: {
        if (!_favoris) {
            if (Localisateur::contient<MedController>() &&
                controleur().theFavorisBloc().lectureEchouee().valeur())
                montrerEchec();
            else
                montrerChargement();
            return;
        }
        // Sorts a copy, leaving _favoris in the order received. Upper and lower case count as
        // equal, and the stable sort keeps such names in their received order.
        QList<Medicament> tries = *_favoris;
        std::stable_sort(tries.begin(), tries.end(), [](const Medicament& a, const Medicament& b) {
            return a.nom().toLower() < b.nom().toLower();
        });
        // The favourites do not come from the index, so their search keys are made here. The last
        // argument is the message for a tab without favourites.
        resultat(s, IndexMedicaments::avecCles(std::move(tries)), {}, false, false,
                 s.choisir(u"Aucun favori. Ajoutez des médicaments avec l’étoile.",
                           u"No favourites yet. Add medicines with the star.",
                           u"Noch keine Favoriten. Fügen Sie Arzneimittel mit dem Stern hinzu."));
        break;
    }
    default:
        break;
    }
}

// Builds the two filters and the medicines of the classes tab. The summary must be present, as it
// is used without a test.
void MedicamentsBureau::classesOnglet(const S& s) {
    const categories::ResumeCategories& resume = *_resume;
    // Pairs of the key in the summary and the name as shown. The choice is stored by key, so it
    // still holds when the language changes the shown name and the order.
    QList<QPair<QString, QString>> categories;
    for (auto it = resume.constBegin(); it != resume.constEnd(); ++it)
        categories.append({it.key(), traduction::categorieAffichee(it.key())});
    const auto parNomAffiche = [](const QPair<QString, QString>& a,
                                  const QPair<QString, QString>& b) {
        return normaliser(a.second) < normaliser(b.second);
    };
    std::stable_sort(categories.begin(), categories.end(), parNomAffiche);

    QList<QPair<QString, QString>> sousClasses;
    // The end iterator stands both for no chosen category and for one that the current summary
    // does not contain, which can happen after a new base. The tests below cover the two cases
    // together.
    const auto categorie = _categorie ? resume.constFind(*_categorie) : resume.constEnd();
    if (categorie != resume.constEnd()) {
        for (auto it = categorie->sousClasses().constBegin();
             it != categorie->sousClasses().constEnd(); ++it)
            sousClasses.append({it.key(), traduction::classeAffichee(it.key())});
        std::stable_sort(sousClasses.begin(), sousClasses.end(), parNomAffiche);
    }

    MedicamentsCles medicaments;
    // Three levels: no category gives the whole catalogue, a category alone gives its medicines,
    // and a sub-class gives just its own. A sub-class absent from the summary yields an empty list
    // through value(), and a missing category with a sub-class leaves the list empty.
    if (!_categorie) {
        medicaments = _index.source();
    } else if (!_sousClasse) {
        medicaments = _index.deLaCategorie(resume, *_categorie);
    } else if (categorie != resume.constEnd()) {
        medicaments = IndexMedicaments::avecCles(categorie->sousClasses().value(*_sousClasse));
    }

    QList<QWidget*> filtres{choixBureau<QString>(
        _categorie, s.choisir(u"Toutes les classes", u"All classes", u"Alle Klassen"), categories,
        [this](std::optional<QString> choisie) { choisirCategorie(std::move(choisie)); })};
    // With a single sub-class, a second filter would offer no real choice, so it appears from two
    // on.
    if (_categorie && sousClasses.size() >= 2)
        filtres.append(choixBureau<QString>(
            _sousClasse,
            s.choisir(u"Toutes les sous-classes", u"All subclasses", u"Alle Unterklassen"),
            sousClasses,
            [this](std::optional<QString> choisie) { choisirSousClasse(std::move(choisie)); }));
    resultat(s, medicaments, filtres, false, false);
}

// Installs a set of medicines as the content of the list: applies the query, then replaces the
// count, the filters, the empty message and the rows, and finally brings the result page forward.
void MedicamentsBureau::resultat(const S& s, const MedicamentsCles& medicaments,
                                 QList<QWidget*> filtres, bool dci, bool principale,
                                 std::optional<QString> vide) {
    _recherche = _tete->champ()->text();
    // Stored before the filtering because _indices holds positions in _base. The two must change
    // together, or rows would point at the wrong medicines.
    _base = medicaments;
    _indices = IndexMedicaments::filtrer(_base.cles, _recherche);
    _dci = dci;
    _principale = principale;
    // No index list means that the whole base is shown. With five medicines and the indices 1 and
    // 4, the count is 2.
    const int nombre = static_cast<int>(_indices ? _indices->size() : _base.medicaments.size());

    // Deferred deletion: a choice in one of the filters of this bar leads here while its callback
    // is still running.
    if (_barre != nullptr)
        _barre->deleteLater();
    _barre = new BarreFiltres(filtres, compteMedicaments(s, nombre));
    _zoneBarre->addWidget(_barre);

    // The message of the tab applies when the query is blank. With a query, the emptiness may come
    // from the search, so the general message is used.
    _vide->texte()->setText(vide && _recherche.trimmed().isEmpty()
                                ? *vide
                                : s.choisir(u"Aucun médicament trouvé.", u"No medicine found.",
                                            u"Kein Arzneimittel gefunden."));
    // The callbacks receive a row number and look the medicine up when they run, so they follow
    // the current _base and _indices.
    _liste->definir(
        nombre, hauteurLigne,
        [this](QPainter* peintre, const QStyleOptionViewItem& option, int element,
               bool selectionne) { peindreLigne(peintre, option, element, selectionne); },
        [this](int element) { choisir(element); });
    // Finds the row of the selected medicine again, since a filter or a tab may have moved it. If
    // it is not among the rows, none is highlighted, but _selection and the card stay.
    std::optional<int> selectionnee;
    if (_selection) {
        for (int i = 0; i < nombre; ++i) {
            if (medicamentAffiche(i) == *_selection) {
                selectionnee = i;
                break;
            }
        }
    }
    _liste->definirSelection(selectionnee);
    _pileListe->setCurrentIndex(1);
}

// Turns a row into a medicine: with the indices 1 and 4, row 1 is the medicine at position 4 of
// the base. The row must exist, as no bound is tested here. The reference points into _base and
// must not be kept past the next resultat.
const Medicament& MedicamentsBureau::medicamentAffiche(int element) const {
    return _base.medicaments[_indices ? (*_indices)[element] : element];
}

QList<Medicament> MedicamentsBureau::affiches() const {
    QList<Medicament> resultat;
    // _base still holds the previous result while another page is in front, so it must not be
    // reported as shown.
    if (chargement() || echec())
        return resultat;
    const int nombre = static_cast<int>(_indices ? _indices->size() : _base.medicaments.size());
    resultat.reserve(nombre);
    for (int i = 0; i < nombre; ++i)
        resultat.append(medicamentAffiche(i));
    return resultat;
}

// --- Rows ---

bool MedicamentsBureau::estFavori(const Medicament& medicament) const {
    return _favoris && _favoris->contains(medicament);
}

void MedicamentsBureau::peindreLigne(QPainter* peintre, const QStyleOptionViewItem& option,
                                     int element, bool) const {
    const Medicament& m = medicamentAffiche(element);
    QString titre = m.nom();
    QStringList sousTitre;
    // On the INN tab the INN is the title, followed by the name and the packaging. On the others
    // the name is the title, followed by the packaging and the INN. Missing details are left out,
    // and a medicine without an INN keeps its name as the title.
    if (_dci) {
        if (!traduction::estSansInfo(m.dci()))
            titre = m.dci();
        sousTitre << m.nom();
        if (!traduction::estSansInfo(m.conditionnement()))
            sousTitre << m.conditionnement();
    } else {
        if (!traduction::estSansInfo(m.conditionnement()))
            sousTitre << m.conditionnement();
        if (!traduction::estSansInfo(m.dci()))
            sousTitre << m.dci();
    }
    LigneBureau ligne;
    ligne.titreBrut = titre;
    ligne.sousTitre = sousTitre.join(u" · "_qs);
    if (m.prixConnu())
        ligne.info = m.prixAffiche();
    ligne.recherche = _recherche;
    // Captures the medicine by reference, which works because ligne.peindre runs before this
    // method returns and the base does not change meanwhile.
    ligne.peindreIcone = [&m](QPainter* p, const QRect& zone) {
        const QRectF icone = boiteIcone(zone);
        const QString cle = m.iconeConditionnement();
        Icones::dessiner(*p, icone, medicament_page_body::findIcon(cle),
                         medicament_page_body::findColor(cle));
        // Drawn after the icon, so that the mark lies on top of it.
        BadgeAmm::dessinerMarque(*p, icone, statut_amm::infoAmm(m).statut());
    };
    const bool favori = estFavori(m);
    ligne.largeurFin = largeurEtoile;
    ligne.peindreFin = [favori](QPainter* p, const QRect& zone) {
        const QRectF etoile(zone.center().x() - tailleEtoile / 2.0 + 0.5,
                            zone.center().y() - tailleEtoile / 2.0 + 0.5, tailleEtoile,
                            tailleEtoile);
        Icones::dessiner(*p, etoile, Icones::material(favori ? u"star" : u"star_border"),
                         favori ? Theme::orangeFavori : grisSecondaire);
    };
    ligne.peindre(peintre, option.rect, option.font);
}

// Click area of the star of a row, in viewport coordinates. A row without a content area gives an
// empty rectangle, which contains no point.
QRect MedicamentsBureau::zoneEtoile(int element) const {
    const QRect contenu = _liste->zoneContenu(element);
    if (contenu.isEmpty())
        return {};
    return LigneBureau::zoneFin(contenu, largeurEtoile);
}

bool MedicamentsBureau::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet != _liste->vue()->viewport())
        return QWidget::eventFilter(objet, evenement);
    const auto type = evenement->type();
    // Other events go on to the view untouched.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    const auto* souris = static_cast<QMouseEvent*>(evenement);
    const QPoint point = souris->position().toPoint();
    const QModelIndex index = _liste->vue()->indexAt(point);
    const LigneListeBureau* ligne = _liste->modele()->ligne(index.row());
    // Outside a star, or on a line that stands for no medicine (a negative element), the event
    // goes on to the view, which handles the choice of the row.
    if (ligne == nullptr || ligne->element < 0 || !zoneEtoile(ligne->element).contains(point))
        return false;
    // The star takes the press: the row is not chosen.
    if (type == QEvent::MouseButtonRelease && souris->button() == Qt::LeftButton)
        basculerFavori(ligne->element);
    // Press, release and double click are all swallowed over the star, whatever the button; the
    // favourite changes on a left release.
    return true;
}

void MedicamentsBureau::basculerFavori(int element) {
    // A copy, because a change of favourites can rebuild the list and replace the base that a
    // reference would point into.
    const Medicament m = medicamentAffiche(element);
    FavorisBloc& bloc = controleur().theFavorisBloc();
    // The star is not altered here. The new state comes back through the favourites listener of
    // the constructor, which repaints or rebuilds the list.
    if (estFavori(m))
        socle::sansAttendre(bloc.deleteFromFav(m), "Retrait d'un favori");
    else
        socle::sansAttendre(bloc.addNewFav(m), "Ajout d'un favori");
}

// --- Selection and card ---

void MedicamentsBureau::choisir(int element) {
    const Medicament m = medicamentAffiche(element);
    // The highlight is set before the early return, so it is right even when the medicine was
    // already selected. In that case the existing card is kept instead of being built again.
    _liste->definirSelection(element);
    if (_selection && *_selection == m)
        return;
    _selection = m;
    montrerFiche();
}

void MedicamentsBureau::montrerFiche() {
    if (_fiche != nullptr) {
        // Taken out of the layout at once, because the deletion waits for the event loop and the
        // old card would otherwise share the space with the new one. The deferred deletion also
        // allows for a call coming from the card itself.
        _zoneFiche->removeWidget(_fiche);
        _fiche->deleteLater();
    }
    if (_selection) {
        _fiche = new FicheMedicamentBureau(*_selection);
    } else {
        _fiche = new FicheVide(
            Icones::material(u"medication_outlined"),
            {u"Choisissez un médicament dans la liste pour afficher sa fiche."_qs,
             u"Select a medicine in the list to see its details."_qs,
             u"Wählen Sie ein Arzneimittel in der Liste, um seine Details zu sehen."_qs});
    }
    _zoneFiche->addWidget(_fiche);
}

// --- Tips ---

std::optional<QRect> MedicamentsBureau::rectangleBadgeAmm() const {
    // The marker is a position in the list by name, so it has a meaning on the name tab alone,
    // where the base is that list.
    const std::optional<int> repere = _index.repereAmm();
    if (_onglet != parNom || !repere || chargement() || echec())
        return std::nullopt;
    int element = *repere;
    // With a query, the position must be turned into a row: marker 7 among the indices 2, 7 and 9
    // is row 1. If the query has filtered it out, there is nothing to point at.
    if (_indices) {
        const auto trouve = std::find(_indices->begin(), _indices->end(), *repere);
        if (trouve == _indices->end())
            return std::nullopt;
        element = static_cast<int>(trouve - _indices->begin());
    }
    const QRect contenu = _liste->zoneContenu(element);
    QWidget* viewport = _liste->vue()->viewport();
    // A row scrolled out of view, even partly, gives no rectangle.
    if (contenu.isEmpty() || !viewport->rect().contains(contenu))
        return std::nullopt;
    const QRectF icone = boiteIcone(LigneBureau::zoneIcone(contenu));
    // A QRect of width w starting at x ends at x + w - 1. The + 1 therefore makes the last pixel
    // of the mark fall exactly BadgeAmm::debord beyond the truncated right and bottom edges of the
    // icon.
    const QRect marque(static_cast<int>(icone.right()) + BadgeAmm::debord - BadgeAmm::diametre + 1,
                       static_cast<int>(icone.bottom()) + BadgeAmm::debord - BadgeAmm::diametre + 1,
                       BadgeAmm::diametre, BadgeAmm::diametre);
    // Given in window coordinates, not in those of the viewport.
    return QRect(viewport->mapTo(window(), marque.topLeft()), marque.size());
}

// Asks for the guided tips of the list once in the life of this view, although the name tab calls
// it at each rebuild.
void MedicamentsBureau::demanderConseils() {
    if (_conseilsDemandes)
        return;
    _conseilsDemandes = true;
    // Waits for the next turn of the event loop, because the caller has yet to fill the list that
    // the tips point at. With this as context, the call is dropped if the view is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            return;
        // The steps and their zones can be asked for after the view has gone, so they hold a
        // guarded pointer and test it.
        QPointer<MedicamentsBureau> moi(this);
        socle::sansAttendre(
            VisiteGuidee::conseils(
                this, QStringLiteral("liste"),
                [moi](const S& s) {
                    QList<EtapeVisite> etapes;
                    if (moi.isNull())
                        return etapes;
                    EtapeVisite curseur;
                    // The zone is a function and not a fixed rectangle: the place is worked out
                    // when asked for, after any scrolling or change of tab, and no value means
                    // that there is nothing to point at.
                    curseur.zone = [moi]() -> std::optional<QRect> {
                        if (moi.isNull() || moi->_onglet != parNom)
                            return std::nullopt;
                        return moi->_liste->curseur();
                    };
                    curseur.icone = QStringLiteral("swap_vert");
                    curseur.titre =
                        s.choisir(u"Parcourir vite la liste", u"Move through the list quickly",
                                  u"Schnell durch die Liste");
                    curseur.texte = s.choisir(
                        u"Faites glisser cette barre vers le haut ou le bas : vous parcourez "
                        u"toute la liste en un instant.",
                        u"Drag this bar up or down to move through the whole list in an "
                        u"instant.",
                        u"Ziehen Sie diese Leiste nach oben oder unten: So blättern Sie im Nu "
                        u"durch die ganze Liste.");
                    etapes.append(curseur);
                    EtapeVisite badge;
                    // rectangleBadgeAmm makes its own test of the tab, so the pointer is the one
                    // thing to check here.
                    badge.zone = [moi]() -> std::optional<QRect> {
                        return moi.isNull() ? std::nullopt : moi->rectangleBadgeAmm();
                    };
                    badge.icone = QStringLiteral("verified_outlined");
                    badge.titre = s.choisir(u"Validité de l'AMM", u"Marketing authorisation",
                                            u"Gültigkeit der Zulassung");
                    badge.texte = s.choisir(
                        u"Le petit rond sur l'icône indique l'autorisation de mise sur le "
                        u"marché : coche verte = valide, horloge = expire bientôt, point "
                        u"d'exclamation rouge = expirée. Sans rond : pas d'information.",
                        u"The small circle on the icon shows the marketing authorisation: "
                        u"green tick = valid, clock = expiring soon, red exclamation mark = "
                        u"expired. No circle: no information.",
                        u"Der kleine Kreis am Symbol zeigt die Zulassung (AMM): grüner Haken = "
                        u"gültig, Uhr = läuft bald ab, rotes Ausrufezeichen = abgelaufen. Kein "
                        u"Kreis: keine Angabe.");
                    etapes.append(badge);
                    return etapes;
                }),
            "Conseils de la liste");
    });
}
