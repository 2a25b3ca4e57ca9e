/*
 * Fills a stack of three views (waiting text, result list, failure) from one asynchronous read of
 * the catalogue and from the text in the field. The constructor builds the widgets, then starts
 * attendreCatalogue, which stores the catalogue and calls actualiser. Edits to the field and the
 * return key lead to actualiser too, so it is the single place that filters and switches to the
 * list. The page now showing in the stack is itself the state: echec() reads it, and actualiser
 * relies on it to keep a failure on screen.
 */
#include "ecrans/medicaments/medicament_search.h"

#include "donnees/commun/journal_ui.h"
#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/med_controller.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/commun/echec_lecture.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "ecrans/liste_fiche/liste_avec_defilement.h"
#include "ecrans/medicaments/elements_catalogue.h"
#include "ecrans/medicaments/fiche/medicament_page_body.h"
#include "noyau/localisateur.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Rethrows the stored exception to reach its what(). The pointer must not be null, which holds for
// a call made from inside a catch block with std::current_exception().
void journaliserLecture(std::exception_ptr erreur) {
    try {
        std::rethrow_exception(erreur);
    } catch (const std::exception& e) {
        qCWarning(lcUi) << "Lecture du catalogue impossible :" << e.what();
    } catch (...) {
        qCWarning(lcUi) << "Lecture du catalogue impossible";
    }
}

QToolButton* boutonTete(QWidget* parent, const char* nom, QStringView glyphe) {
    auto* bouton = new QToolButton(parent);
    bouton->setObjectName(QString::fromLatin1(nom));
    bouton->setAutoRaise(true);
    bouton->setStyleSheet(styleBoutonBarreTitre());
    bouton->setIcon(Icones::icone(Icones::material(glyphe), Theme::presqueNoir));
    bouton->setIconSize(QSize(24, 24));
    bouton->setFixedSize(48, 48);
    return bouton;
}

} // namespace

RechercheMedicaments::RechercheMedicaments(bool parDci, QWidget* parent)
    : QWidget(parent), _parDci(parDci),
      _filtre(parDci ? medicament_search::filtreDci() : medicament_search::filtreNom()) {
    setObjectName(parDci ? QStringLiteral("DCISearch") : QStringLiteral("MedicamentSearch"));
    setAutoFillBackground(true);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);

    auto* tete = new QWidget(this);
    tete->setObjectName(QStringLiteral("teteRecherche"));
    // The palette colour set below is painted because the widget fills its own background.
    tete->setAutoFillBackground(true);
    QPalette fondTete = tete->palette();
    fondTete.setColor(QPalette::Window, Theme::primaire);
    tete->setPalette(fondTete);
    tete->setFixedHeight(56);
    auto* ligneTete = new QHBoxLayout(tete);
    ligneTete->setContentsMargins(4, 4, 4, 4);
    // Created first: the field is first in the focus chain, so it has the focus at once.
    _champ = new QLineEdit(tete);
    _champ->setObjectName(QStringLiteral("champRecherche"));
    _champ->setFrame(false);
    _champ->setFont(elements_bureau::police(this, 18));
    _champ->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;}"));
    _effacer = boutonTete(tete, "effacer", u"close");
    _retour = boutonTete(tete, "retour", u"arrow_back");
    ligneTete->addWidget(_retour);
    ligneTete->addWidget(_champ, 1);
    ligneTete->addWidget(_effacer);
    disposition->addWidget(tete);
    // Focus given to the page goes on to the query field, so typing works without a click.
    setFocusProxy(_champ);

    auto* corps = new QWidget(this);
    _pile = new QStackedLayout(corps);
    _attente = new QLabel;
    _attente->setObjectName(QStringLiteral("attente"));
    _attente->setTextFormat(Qt::PlainText);
    _attente->setAlignment(Qt::AlignCenter);
    _attente->setWordWrap(true);
    _pile->addWidget(_attente);
    // The builder creates the list and records it in _liste. actualiser uses that pointer without
    // a null test, so the builder must have run before a catalogue arrives. This is the second
    // page added, hence index 1 in actualiser.
    _pile->addWidget(new ListeAvecDefilement([this] {
        _liste = new SliverListeMedicaments(std::make_shared<const QList<Medicament>>(), _parDci,
                                            QString(), false);
        return _liste;
    }));
    _echec = new EchecLecture([this] {
        // Back to the waiting text before the new read: actualiser leaves the failure view in
        // place as long as there is no catalogue.
        _pile->setCurrentWidget(_attente);
        socle::sansAttendre(attendreCatalogue(this), "Catalogue de la recherche");
    });
    _pile->addWidget(_echec);
    disposition->addWidget(corps, 1);

    connect(_retour, &QToolButton::clicked, this, [this] { elements_catalogue::fermerPage(this); });
    // Clearing a non-empty field emits textChanged, which refreshes the results through the
    // connection below.
    connect(_effacer, &QToolButton::clicked, _champ, &QLineEdit::clear);
    connect(_champ, &QLineEdit::textChanged, this, &RechercheMedicaments::actualiser);
    // Submitting shows the results, which the body already holds.
    connect(_champ, &QLineEdit::returnPressed, this, &RechercheMedicaments::actualiser);

    retranslate();
    if (Localisateur::contient<MedController>())
        socle::sansAttendre(attendreCatalogue(this), "Catalogue de la recherche");
}

// Static, with a QPointer instead of this, because the page can be closed while the read is
// suspended. The pointer then turns null and the result is dropped.
QCoro::Task<void> RechercheMedicaments::attendreCatalogue(QPointer<RechercheMedicaments> moi) {
    QCoro::Task<QList<Medicament>> tache =
        Localisateur::trouver<MedController>().listeMedicaments();
    std::optional<QList<Medicament>> catalogue;
    try {
        catalogue = co_await std::move(tache);
    } catch (...) {
        journaliserLecture(std::current_exception());
    }
    // Must come before any access to a member, since the page may have been destroyed during the
    // wait.
    if (moi.isNull())
        co_return;
    // A failed read shows the failure, with a way to try again, rather than waiting.
    if (!catalogue) {
        moi->_pile->setCurrentWidget(moi->_echec);
        co_return;
    }
    moi->_catalogue = std::move(catalogue);
    // Filters with the text as it is now, so a query typed during the wait applies at once.
    moi->actualiser();
}

bool RechercheMedicaments::echec() const {
    return _pile->currentWidget() == _echec;
}

void RechercheMedicaments::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void RechercheMedicaments::retranslate() {
    // The hint is taken without a view, in the language of the moment.
    const S& s = traduction::sCourant();
    _champ->setPlaceholderText(_parDci ? s.choisir(u"D.C.I.", u"INN", u"Wirkstoff")
                                       : s.choisir(u"Médicament", u"Medicine", u"Medikament"));
    _attente->setText(_parDci ? s.choisir(u"Chargement en cours…", u"Loading…", u"Wird geladen …")
                              : s.choisir(u"Aucune donnée", u"No data", u"Keine Daten"));
}

void RechercheMedicaments::actualiser() {
    if (!_catalogue) {
        // Typing after a failed read must not replace the failure view and its retry button with
        // the waiting text.
        if (!echec())
            _pile->setCurrentWidget(_attente);
        return;
    }
    const QString requete = _champ->text();
    // Filters the whole catalogue again rather than the previous results, so deleting a letter
    // brings medicines back.
    _liste->definir(_filtre.filtrer(*_catalogue, requete), _parDci, requete);
    _pile->setCurrentIndex(1);
}
