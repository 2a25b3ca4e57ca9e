/*
 * Builds the scrolling details page of one medicine, and holds the look-up, label, value and tip
 * functions that the desktop sheet calls too. The record given by the opener is shown at once
 * while futurMedicamentComplet searches the database; attendreComplet waits for that future, hands
 * the result to montrer and then asks for the tips. After construction, montrer is the one place
 * that changes _affiche, and it refreshes the name, the off-list notice, the authorisation card,
 * the fields and the leaflet section from it. A language change rebuilds the title, name and
 * fields from _affiche, with no new look-up.
 */
#include "ecrans/medicaments/fiche/details_medicament.h"

#include "donnees/commun/constantes.h"
#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/med_controller.h"
#include "donnees/medicaments/medicaments_db_helper.h"
#include "donnees/medicaments/modele_medicaments.h"
#include "donnees/medicaments/statut_amm.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/liste_fiche/fiche/dans_panneau.h"
#include "ecrans/medicaments/fiche/avis_hors_liste.h"
#include "ecrans/medicaments/fiche/carte_amm.h"
#include "ecrans/medicaments/fiche/etoile_favori.h"
#include "ecrans/medicaments/fiche/section_notice.h"
#include "ecrans/ordonnances/editeur/bouton_ajouter_a_ordonnance.h"
#include "ecrans/visite/visite_guidee.h"
#include "noyau/localisateur.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QCoro/QCoroFuture>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPromise>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace details_medicament {

// The record is taken by value so that it lives in the coroutine's frame: the caller's object may
// be gone by the time the database answers. A register match ends the search without a query. A
// row that is found replaces the whole record; nothing of the given one is merged into it.
QCoro::Task<Medicament> medicamentComplet(Medicament medicament) {
    if (!medicament.correspondanceDpml().isEmpty())
        co_return medicament;
    // These named locals stay alive while the coroutine is suspended, so any reference to them
    // held by the search is good until it has answered.
    const QString nom = medicament.nom();
    const QString forme = medicament.forme();
    const QString conditionnement = medicament.conditionnement();
    QCoro::Task<std::optional<nlohmann::ordered_json>> recherche =
        MedicamentsDBHelper::instance().findMed(nom, forme, conditionnement);
    const std::optional<nlohmann::ordered_json> ligne = co_await std::move(recherche);
    if (ligne)
        co_return Medicament::fromDbRow(*ligne);
    co_return medicament.copieHorsListe();
}

// Turns the coroutine into a QFuture, which can be copied and awaited in several places. The
// shared pointer keeps the promise alive once this function has returned, since the detached
// coroutine still has to write its result there.
QFuture<Medicament> futurMedicamentComplet(const Medicament& medicament) {
    auto promesse = std::make_shared<QPromise<Medicament>>();
    promesse->start();
    QFuture<Medicament> futur = promesse->future();
    // The lambda has no captures and gets everything as parameters. Parameters are kept in the
    // coroutine's frame, while captures would stay in the temporary closure, which is gone after
    // this statement even if the search still runs.
    socle::sansAttendre(
        [](std::shared_ptr<QPromise<Medicament>> promesse,
           Medicament medicament) -> QCoro::Task<void> {
            try {
                QCoro::Task<Medicament> tache = medicamentComplet(std::move(medicament));
                Medicament complet = co_await std::move(tache);
                promesse->addResult(std::move(complet));
            } catch (...) {
                // The failure is stored in the future and thrown again in whoever awaits it, so
                // each view decides what a failed look-up means.
                promesse->setException(std::current_exception());
            }
            // Reached after a result and after a failure alike. It has to come last: a finished
            // promise takes no more results or exceptions.
            promesse->finish();
        }(promesse, medicament),
        "Recherche du médicament complet");
    return futur;
}

// A word counts as capitals when toUpper leaves it unchanged, so digits and signs pass the test
// too: "500" goes through and comes out the same, and "(BIO)" gives "(bio)", as its first
// character is the bracket. "Bio" differs from "BIO" and is left alone.
QString majusculesInitiales(const QString& texte) {
    QStringList morceaux = texte.split(u' ');
    for (QString& morceau : morceaux) {
        // Two spaces in a row give an empty piece; it is passed over here and put back by the
        // join, so the spacing of the text does not change.
        if (morceau.size() <= 1 || morceau != morceau.toUpper())
            continue;
        morceau = morceau.left(1) + morceau.mid(1).toLower();
    }
    return morceaux.join(u' ');
}

// The switch has no default, so a compiler with switch warnings on can point to a field added to
// Champ and forgotten here; the empty string at the end is for a value outside the enum. The
// no-break space in the French labels keeps the colon on the same line as the word before it.
QString libelle(Champ champ, const S& s) {
    switch (champ) {
    case Champ::nom:
        return s.choisir(u"Nom commercial\u00A0:", u"Brand name:", u"Handelsname:");
    case Champ::dci:
        return s.choisir(u"D.C.I. / Principe actif\u00A0:", u"INN / Active ingredient:",
                         u"Wirkstoff (INN):");
    case Champ::classe:
        return s.choisir(u"Classe médicamenteuse\u00A0:", u"Therapeutic class:",
                         u"Arzneimittelklasse:");
    case Champ::forme:
        return s.choisir(u"Forme et dosage\u00A0:", u"Form and strength:",
                         u"Darreichungsform und Stärke:");
    case Champ::conditionnement:
        return s.choisir(u"Conditionnement\u00A0:", u"Pack:", u"Packung:");
    case Champ::prix:
        return s.choisir(u"Prix public\u00A0:", u"Public price:", u"Verkaufspreis:");
    case Champ::laboratoire:
        return s.choisir(u"Laboratoire\u00A0:", u"Pharmaceutical company:", u"Pharmaunternehmen:");
    case Champ::fabricant:
        return s.choisir(u"Fabricant\u00A0:", u"Manufacturer:", u"Hersteller:");
    }
    return {};
}

// Takes no S, unlike libelle and note: the words for an unknown price come from
// traduction::sCourant. A caller that keeps these texts on screen has to ask again when the
// language changes.
QString valeur(Champ champ, const Medicament& medicament) {
    switch (champ) {
    case Champ::nom:
        return ModeleMedicaments::nomAffiche(medicament);
    case Champ::dci:
        return traduction::valeurAffichee(medicament.dci());
    case Champ::classe:
        // The no-information marker is tested first because it has its own wording through
        // valeurAffichee; only a real class goes to classeAffichee.
        return traduction::estSansInfo(medicament.classe())
                   ? traduction::valeurAffichee(medicament.classe())
                   : traduction::classeAffichee(medicament.classe());
    case Champ::forme:
        return traduction::valeurAffichee(medicament.forme());
    case Champ::conditionnement:
        return traduction::valeurAffichee(medicament.conditionnement());
    case Champ::prix:
        return medicament.prixConnu()
                   ? medicament.prixAffiche()
                   : traduction::sCourant().choisir(u"non disponible", u"not available",
                                                    u"nicht verfügbar");
    case Champ::laboratoire:
        return traduction::valeurAffichee(medicament.laboratoire());
    case Champ::fabricant:
        // No marker is put in for an empty manufacturer. Both views ask avecFabricant first, which
        // rules that case out.
        return majusculesInitiales(medicament.fabricant());
    }
    return {};
}

// Only the class and the price can have a note, and each needs its own data: an ATC code for the
// one, a price source for the other. Without a value the caller makes no label, so no empty line
// is left under the field.
std::optional<QString> note(Champ champ, const Medicament& medicament, const S& s) {
    if (champ == Champ::classe && !medicament.codeAtc().isEmpty())
        return s.choisir(u"Code ATC\u00A0: ", u"ATC code: ", u"ATC-Code: ") + medicament.codeAtc();
    if (champ == Champ::prix && !medicament.prixSource().isEmpty())
        return s.choisir(u"Prix moyen indicatif, peut varier selon la pharmacie.",
                         u"Indicative average price, may vary between pharmacies.",
                         u"Unverbindlicher Durchschnittspreis, kann je nach Apotheke abweichen.");
    return std::nullopt;
}

bool avecFabricant(const Medicament& medicament) {
    return medicament.fabricantDifferent() && !medicament.fabricant().isEmpty();
}

// Runs in up to two passes. When the leaflet is still being read, the first pass only sets up a
// relay and returns; the relay calls the function again with a null notice, which skips the
// waiting branch, so there is no third pass. The conditions at the top are checked in both passes,
// as they may have changed during the wait.
void conseilsFiche(QWidget* contexte, const Medicament& medicament, SectionNotice* notice,
                   CleVisite& cleAmm, CleVisite& cleEffets) {
    if (statut_amm::infoAmm(medicament).statut() == StatutAmm::inconnue ||
        medicament.noticeId().isEmpty() || !Localisateur::contient<MedController>() ||
        Localisateur::trouver<MedController>().noticesEtatActuel() != NoticesEtat::pret)
        return;
    if (notice != nullptr && notice->lectureEnCours()) {
        // A slow read would leave the tips one target short when they look: they would not
        // show, this time. The relay goes with the first answer, or with the section.
        auto* relais = new QObject(notice);
        // The relay is the context object of the connection and a child of the section, so
        // replacing the section in montrer also drops the waiting request. The view is held by a
        // QPointer and the record by copy, because both are used long after this call has
        // returned.
        QObject::connect(notice, &SectionNotice::contenuChange, relais,
                         [contexte = QPointer<QWidget>(contexte), medicament, notice, relais,
                          amm = &cleAmm, effets = &cleEffets] {
                             // The content can change while the read is still going on; the relay
                             // then stays connected and waits for the next signal.
                             if (notice->lectureEnCours())
                                 return;
                             // Disconnecting first keeps a later change of content from asking for
                             // the tips again. The relay is deleted through the event loop because
                             // this very lambda runs on its behalf.
                             QObject::disconnect(notice, nullptr, relais, nullptr);
                             relais->deleteLater();
                             if (contexte)
                                 conseilsFiche(contexte, medicament, nullptr, *amm, *effets);
                         });
        return;
    }
    // The lambda below outlives this call, so it takes plain pointers to the keys, which are
    // members of the view. They may be followed only while garde is set.
    CleVisite* amm = &cleAmm;
    CleVisite* effets = &cleEffets;
    QPointer<QWidget> garde(contexte);
    const auto etapes = [garde, amm, effets](const S& s) {
        QList<EtapeVisite> liste;
        // The keys live as long as the view: without it, no target.
        if (!garde)
            return liste;
        EtapeVisite carte;
        carte.cible = amm;
        carte.icone = QStringLiteral("verified_outlined");
        carte.titre = s.choisir(u"Autorisation de mise sur le marché", u"Marketing authorisation",
                                u"Zulassung (AMM)");
        carte.texte = s.choisir(
            u"Statut de l'AMM et date de fin, d'après le répertoire officiel de la DPML.",
            u"Status of the marketing authorisation (AMM) and its end date, from the official "
            u"DPML register.",
            u"Status der Zulassung und Enddatum, laut dem offiziellen Verzeichnis der DPML.");
        liste.append(std::move(carte));
        EtapeVisite notice;
        notice.cible = effets;
        notice.icone = QStringLiteral("warning_amber_rounded");
        notice.titre =
            s.choisir(u"Effets indésirables et interactions", u"Side effects and interactions",
                      u"Nebenwirkungen und Wechselwirkungen");
        notice.texte = s.choisir(
            u"Les textes de la notice, à lire en entier avec « Afficher tout ». Ils viennent de "
            u"la base de données publique française des médicaments (BDPM).",
            u"The texts of the package leaflet; tap “Show all” to read them in full. They come "
            u"from the French public medicines database (BDPM) and are in French.",
            u"Die Texte der Packungsbeilage, ganz zu lesen mit „Alles anzeigen“. Sie stammen aus "
            u"der öffentlichen französischen Arzneimitteldatenbank (BDPM) und sind auf "
            u"Französisch.");
        liste.append(std::move(notice));
        return liste;
    };
    socle::sansAttendre(VisiteGuidee::conseils(contexte, QStringLiteral("fiche"), etapes, 2),
                        "Conseils de la fiche");
}

} // namespace details_medicament

using namespace details_medicament;

namespace {

const QColor bleuBandeau = QColor::fromRgba(0xFF1976D2);
// Shared by the card and its two bands, so that their rounded corners fall exactly on each other.
constexpr int rayonCarte = 14;

// Makes every label of this page. Plain text format means that a "<" in a medicine's data is shown
// as it is and not read as markup. Word wrap is on by default; the title bar turns it off again.
QLabel* etiquette(QWidget* parent, const char* nom, int taille, QFont::Weight graisse,
                  const QColor& couleur) {
    auto* resultat = new QLabel(parent);
    resultat->setObjectName(QString::fromLatin1(nom));
    resultat->setTextFormat(Qt::PlainText);
    resultat->setWordWrap(true);
    resultat->setFont(Theme::police(resultat->font(), taille, graisse));
    QPalette palette = resultat->palette();
    palette.setColor(QPalette::WindowText, couleur);
    resultat->setPalette(palette);
    return resultat;
}

// A band of the card: rounded at the top or at the bottom only.
class Bandeau final : public QWidget {
public:
    Bandeau(const QColor& couleur, bool enHaut, QWidget* parent)
        : QWidget(parent), _couleur(couleur), _enHaut(enHaut) {}

protected:
    // Draws a fully rounded rectangle and lays a plain one over all of it but a strip of 14
    // pixels. For a top band 60 high the plain one goes from 14 down to 60: the upper corners stay
    // round and the lower ones are squared.
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        QPainterPath forme;
        const QRectF zone = rect();
        forme.addRoundedRect(zone, rayonCarte, rayonCarte);
        // Square corners on the side that joins the rest of the card.
        forme.addRect(_enHaut ? zone.adjusted(0, rayonCarte, 0, 0)
                              : zone.adjusted(0, 0, 0, -rayonCarte));
        // The two shapes overlap, and under the default odd-even rule the overlap would be left
        // unpainted. The rule must be set before simplified, which merges the shapes according to
        // it.
        forme.setFillRule(Qt::WindingFill);
        peintre.fillPath(forme.simplified(), _couleur);
    }

private:
    QColor _couleur;
    bool _enHaut;
};

// The white card of the page.
class CartePage final : public QWidget {
public:
    explicit CartePage(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(Qt::white);
        peintre.drawRoundedRect(rect(), rayonCarte, rayonCarte);
    }
};

} // namespace

// The initialisers rely on the order of the members in the class: the parameter is moved into
// _medicament first, and _affiche and the look-up then read _medicament, never the emptied
// parameter. The search therefore starts before any widget exists.
DetailsMedicament::DetailsMedicament(Medicament medicament, QWidget* parent)
    : QWidget(parent), _medicament(std::move(medicament)), _affiche(_medicament),
      _medFuture(futurMedicamentComplet(_medicament)) {
    setObjectName(QStringLiteral("DetailsMedicament"));
    setAutoFillBackground(true);
    QPalette palettePage = palette();
    palettePage.setColor(QPalette::Window, Theme::fondCorps);
    setPalette(palettePage);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);

    // Title bar: back (pushed as a page of its own), the title, the prescription action.
    auto* tete = new QWidget(this);
    tete->setObjectName(QStringLiteral("teteDetails"));
    tete->setAutoFillBackground(true);
    QPalette paletteTete = tete->palette();
    paletteTete.setColor(QPalette::Window, Theme::primaire);
    tete->setPalette(paletteTete);
    tete->setFixedHeight(56);
    auto* ligneTete = new QHBoxLayout(tete);
    ligneTete->setContentsMargins(4, 0, 8, 0);
    ligneTete->setSpacing(8);
    _retour = boutonGlyphe(tete, u"arrow_back", QStringLiteral("retour"), Theme::presqueNoir);
    // Hidden until showEvent, since whether there is a page to go back to is known only once this
    // one has its place.
    _retour->hide();
    connect(_retour, &QToolButton::clicked, this, &DetailsMedicament::revenir);
    ligneTete->addWidget(_retour);
    ligneTete->addSpacing(8);
    _titre = etiquette(tete, "titrePage", 18, QFont::Medium, Theme::presqueNoir);
    _titre->setWordWrap(false);
    ligneTete->addWidget(_titre, 1);
    // The button is given the shared future and not a record, so it waits for the same look-up and
    // starts no second one.
    ligneTete->addWidget(new BoutonAjouterAOrdonnance(_medFuture, tete));
    disposition->addWidget(tete);

    // Body: one scrolling card, at least as tall as the visible area.
    _defilement = new QScrollArea(this);
    _defilement->setObjectName(QStringLiteral("defilementDetails"));
    _defilement->setFrameShape(QFrame::NoFrame);
    _defilement->setWidgetResizable(true);
    _defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _defilement->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { width: 10px; background: transparent; border: none; margin: 0px; }"
        "QScrollBar::handle:vertical { background: rgba(0, 0, 0, 110); border-radius: 3px;"
        " min-height: 40px; margin: 0px 2px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    // Made without a parent: setWidget below hands it to the scroll area, which then owns it.
    auto* fond = new QWidget;
    fond->setObjectName(QStringLiteral("fondDetails"));
    auto* marges = new QVBoxLayout(fond);
    marges->setContentsMargins(12, 12, 12, 12);
    _carte = new CartePage(fond);
    _carte->setObjectName(QStringLiteral("carteDetails"));
    marges->addWidget(_carte);
    _defilement->setWidget(fond);
    // The height of the card depends on the viewport and not on this widget's own size, hence a
    // filter on the viewport in place of a resizeEvent.
    _defilement->viewport()->installEventFilter(this);
    disposition->addWidget(_defilement, 1);

    auto* colonne = new QVBoxLayout(_carte);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    // Head: the name on a blue band, the star at the right.
    auto* bandeau = new Bandeau(bleuBandeau, true, _carte);
    bandeau->setObjectName(QStringLiteral("enTete"));
    auto* ligneBandeau = new QHBoxLayout(bandeau);
    // The star is 42 wide (26 + 16) with 8 to its right, so 50 are taken on that side before the
    // layout's spacing. The 56 on the left balance this and keep the centred name near the middle
    // of the band.
    ligneBandeau->setContentsMargins(56, 12, 8, 12);
    _nom = etiquette(bandeau, "nom", 20, QFont::Bold, Qt::white);
    _nom->setAlignment(Qt::AlignCenter);
    ligneBandeau->addWidget(_nom, 1);
    // The star is built once, with the opener's record, and montrer does not replace it when the
    // complete record arrives.
    ligneBandeau->addWidget(
        new EtoileFavori(_medicament, {.taille = 26, .couleurVide = Qt::white}, bandeau));
    colonne->addWidget(bandeau);

    auto* corps = new QWidget(_carte);
    corps->setObjectName(QStringLiteral("corpsDetails"));
    auto* colonneCorps = new QVBoxLayout(corps);
    colonneCorps->setContentsMargins(16, 16, 16, 16);
    colonneCorps->setSpacing(14);
    _avis = new AvisHorsListe(true, corps);
    colonneCorps->addWidget(_avis);
    _carteAmm = new CarteAmm(_affiche, {}, corps);
    // The key has to be attached to the card before the tips are asked for, as it is what their
    // first step points to.
    _cleAmm.attacher(_carteAmm);
    colonneCorps->addWidget(_carteAmm);
    _champs = new QWidget(corps);
    _champs->setObjectName(QStringLiteral("champs"));
    // The layout installs itself on _champs; construireChamps gets it back through layout() and
    // counts on it being a QVBoxLayout.
    new QVBoxLayout(_champs);
    colonneCorps->addWidget(_champs);
    _emplacementNotice = new QVBoxLayout;
    _emplacementNotice->setContentsMargins(0, 0, 0, 0);
    colonneCorps->addLayout(_emplacementNotice);
    colonne->addWidget(corps);
    // Takes up the spare height when the contents are shorter than the card's minimum, which
    // pushes the footer down to the bottom edge.
    colonne->addStretch(1);

    // Footer, 16 pixels below the rest.
    colonne->addSpacing(16);
    auto* pied = new Bandeau(Theme::sarcelle, false, _carte);
    pied->setObjectName(QStringLiteral("piedDePage"));
    auto* lignesPied = new QVBoxLayout(pied);
    lignesPied->setContentsMargins(16, 12, 16, 12);
    lignesPied->setSpacing(2);
    _merci = etiquette(pied, "merci", 13, QFont::Normal, Qt::white);
    _merci->setAlignment(Qt::AlignCenter);
    _merci->setText(QStringLiteral("Powered by the Plumwick Group "));
    QLabel* contact = etiquette(pied, "contact", 13, QFont::Normal, Qt::white);
    contact->setAlignment(Qt::AlignCenter);
    contact->setText(constantes::adresseContact);
    lignesPied->addWidget(_merci);
    lignesPied->addWidget(contact);
    colonne->addWidget(pied);

    // The record passed is _affiche itself, so the comparison in montrer finds no difference; the
    // call goes through because no leaflet section has been placed yet.
    montrer(_affiche);
    retranslate();
    // Comes last because the coroutine may go on at once if the future is already finished, and
    // montrer then needs all the widgets above.
    socle::sansAttendre(attendreComplet(this, _medFuture), "Détails du médicament");
}

// Static, with a QPointer in place of this: the page can be closed while the search runs, and the
// coroutine still resumes afterwards. No member may be touched before the pointer has been tested.
QCoro::Task<void> DetailsMedicament::attendreComplet(QPointer<DetailsMedicament> moi,
                                                     QFuture<Medicament> futur) {
    // A failed look-up leaves the given record, and asks for no tips.
    Medicament complet = co_await futur;
    if (!moi)
        co_return;
    moi->montrer(complet);
    // _notice is read after montrer, which may just have replaced the section; a pointer taken
    // earlier could be to the old one.
    conseilsFiche(moi, complet, moi->_notice, moi->_cleAmm, moi->_cleEffets);
}

void DetailsMedicament::montrer(const Medicament& medicament) {
    // Without a MedController no section is ever placed, so this stays true and each call rebuilds
    // the page, even for an equal record.
    const bool premiere = _notice == nullptr && !_emplacementNotice->count();
    // The off-list flag is compared beside the map, so that a record that differs in this flag
    // alone is shown anew.
    const bool autre =
        medicament.toMap() != _affiche.toMap() || medicament.horsListe() != _affiche.horsListe();
    if (!premiere && !autre)
        return;
    _affiche = medicament;
    const QString dpmlStand = Localisateur::contient<MedController>()
                                  ? Localisateur::trouver<MedController>().dpmlStand()
                                  : QString();
    _nom->setText(ModeleMedicaments::nomAffiche(_affiche));
    _avis->setVisible(_affiche.horsListe());
    _carteAmm->definir(_affiche, dpmlStand);
    construireChamps();
    if (_notice != nullptr) {
        // Deletion waits for the event loop, so the old section is hidden now to keep it from
        // showing beside the new one. The pointer is cleared because the new section is made only
        // when there is a controller.
        _notice->hide();
        _notice->deleteLater();
        _notice = nullptr;
    }
    if (Localisateur::contient<MedController>()) {
        _notice = new SectionNotice(_affiche, Localisateur::trouver<MedController>(), &_cleEffets);
        _emplacementNotice->addWidget(_notice);
    }
}

void DetailsMedicament::construireChamps() {
    // Values follow the language: the fields are made again at each change.
    auto* colonne = static_cast<QVBoxLayout*>(_champs->layout());
    // takeAt gives the layout item to the caller but leaves the widget a child of _champs, so the
    // two are disposed of separately. The loop ends when the layout is empty and takeAt returns
    // null, which also covers the first call.
    while (QLayoutItem* element = colonne->takeAt(0)) {
        if (QWidget* ancien = element->widget()) {
            ancien->hide();
            ancien->deleteLater();
        }
        delete element;
    }
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(12);
    const S& s = S::of(this);
    // Captures by reference, which is fine because it is used only inside this function. Each call
    // appends one block with label, value and, if there is one, note.
    const auto champ = [&](Champ quel, const QString& texte) {
        auto* bloc = new QWidget(_champs);
        bloc->setObjectName(QStringLiteral("champ"));
        auto* lignes = new QVBoxLayout(bloc);
        lignes->setContentsMargins(0, 0, 0, 0);
        lignes->setSpacing(2);
        QLabel* titre = etiquette(bloc, "libelle", 15, QFont::Bold, Theme::presqueNoir);
        titre->setText(libelle(quel, s));
        QLabel* valeurVue = etiquette(bloc, "valeur", 16, QFont::Normal, Theme::bleuFonce);
        valeurVue->setText(texte);
        valeurVue->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lignes->addWidget(titre);
        lignes->addWidget(valeurVue);
        if (const std::optional<QString> texteNote = note(quel, _affiche, s)) {
            QLabel* noteVue = etiquette(bloc, "note", 12, QFont::Normal, Theme::grisLegende);
            noteVue->setText(*texteNote);
            lignes->addWidget(noteVue);
        }
        colonne->addWidget(bloc);
    };
    // The order of this list is the order on the screen. The manufacturer follows on its own
    // because it alone depends on the record.
    for (Champ quel : {Champ::nom, Champ::dci, Champ::classe, Champ::forme, Champ::conditionnement,
                       Champ::prix, Champ::laboratoire})
        champ(quel, valeur(quel, _affiche));
    if (avecFabricant(_affiche))
        champ(Champ::fabricant, valeur(Champ::fabricant, _affiche));
}

void DetailsMedicament::retranslate() {
    _titre->setText(S::of(this).choisir(u"Détails du médicament", u"Medicine details",
                                        u"Details des Medikaments"));
}

void DetailsMedicament::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange) {
        retranslate();
        _nom->setText(ModeleMedicaments::nomAffiche(_affiche));
        construireChamps();
    }
    QWidget::changeEvent(evenement);
}

// The navigator is looked for here because the parent may still be null at construction. The page
// can be shown several times, so the unique connection keeps the slot from being called once per
// showing. The button is also set directly, as no route change need follow.
void DetailsMedicament::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    if (Navigateur* navigateur = Navigateur::le(parentWidget()))
        connect(navigateur, &Navigateur::routesChangees, this, &DetailsMedicament::actualiserRetour,
                Qt::UniqueConnection);
    actualiserRetour();
}

bool DetailsMedicament::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == _defilement->viewport() && evenement->type() == QEvent::Resize) {
        // The card fills at least the visible height, so the footer sits at the bottom.
        const QMargins marges = _carte->parentWidget()->layout()->contentsMargins();
        // With a viewport 600 high and margins of 12 above and below, the card gets a minimum of
        // 576 and fits without scrolling. Longer contents still make it grow.
        _carte->setMinimumHeight(_defilement->viewport()->height() - marges.top() -
                                 marges.bottom());
    }
    return QWidget::eventFilter(objet, evenement);
}

// Inside a pane the button stays hidden whatever pages lie below; elsewhere it shows when the
// navigator has a page under this one.
void DetailsMedicament::actualiserRetour() {
    if (DansPanneau::of(this)) {
        _retour->hide();
        return;
    }
    _retour->setVisible(Navigateur::aUnePageDessous(this));
}

void DetailsMedicament::revenir() {
    Navigateur::revenirDepuis(this);
}
