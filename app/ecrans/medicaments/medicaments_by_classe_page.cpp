/*
 * Builds the page of one sub-class and keeps it in step with the filter text and the language.
 * Typing in the field stores the text in _recherche and runs actualiser(), which takes the kept
 * records from _getFilteredMedicaments() and shows either the list or the nothing-found text. A
 * language change goes through retranslate(), which rewrites the fixed texts and then runs
 * actualiser() too. The class's own list is set once, so each filter starts again from the full
 * class.
 */
#include "ecrans/medicaments/medicaments_by_classe_page.h"

#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "ecrans/liste_fiche/liste_avec_defilement.h"
#include "ecrans/medicaments/elements_catalogue.h"
#include "ecrans/medicaments/fiche/medicament_page_body.h"

#include <QEvent>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace elements_catalogue;
using elements_bureau::police;

// A null list is replaced by an empty one here, so the rest of the page reads _medicaments without
// a null check.
MedicamentsByClassePage::MedicamentsByClassePage(QString classe, ListeMedicaments medicaments,
                                                 QWidget* parent)
    : QWidget(parent), _classe(std::move(classe)),
      _medicaments(medicaments ? std::move(medicaments)
                               : std::make_shared<const QList<Medicament>>()),
      _barre(new BarreTitreCatalogue(bleuCatalogue, Qt::white)), _compte(new QLabel),
      _champ(new ChampFiltreCatalogue), _resultats(new QLabel), _aucun(new AucunResultatCatalogue) {
    setObjectName(QStringLiteral("MedicamentsByClassePage"));
    setAutoFillBackground(true);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(_barre);

    // The count of the class on a band of the catalogue blue at 10 %.
    auto* bande = new QWidget;
    bande->setObjectName(QStringLiteral("bande"));
    bande->setAutoFillBackground(true);
    QPalette fondBande = bande->palette();
    // The alpha goes on a copy, so bleuCatalogue itself keeps its value for the count's text
    // below.
    QColor teinte = bleuCatalogue;
    teinte.setAlphaF(0.1f);
    fondBande.setColor(QPalette::Window, teinte);
    bande->setPalette(fondBande);
    auto* ligneBande = new QVBoxLayout(bande);
    ligneBande->setContentsMargins(16, 12, 16, 12);
    _compte->setObjectName(QStringLiteral("compte"));
    _compte->setTextFormat(Qt::PlainText);
    _compte->setFont(police(this, 14, QFont::Medium));
    QPalette bleu = _compte->palette();
    bleu.setColor(QPalette::WindowText, bleuCatalogue);
    _compte->setPalette(bleu);
    ligneBande->addWidget(_compte);
    colonne->addWidget(bande);

    ajouterFiltre(this, colonne, _champ, _resultats);

    auto* corps = new QWidget;
    _pile = new QStackedLayout(corps);
    // The list must be the first page, since actualiser() returns to it by index 0. The builder
    // must also have run before retranslate() below, because actualiser() uses _liste as soon as
    // there is a record to show.
    _pile->addWidget(new ListeAvecDefilement([this] {
        _liste = new SliverListeMedicaments(_medicaments, false, QString(), false);
        return _liste;
    }));
    _pile->addWidget(_aucun);
    colonne->addWidget(corps, 1);

    connect(_champ, &QLineEdit::textChanged, this, [this](const QString& texte) {
        _recherche = texte;
        actualiser();
    });
    retranslate();
}

ListeMedicaments MedicamentsByClassePage::_getFilteredMedicaments() const {
    if (_recherche.isEmpty())
        return _medicaments;
    // Lowered once, outside the loop. Accents and spaces still count: "PARA" finds "Paracétamol",
    // but "paracetamol" does not.
    const QString recherche = _recherche.toLower();
    QList<Medicament> gardes;
    for (const Medicament& m : *_medicaments)
        if (m.nom().toLower().contains(recherche) || m.dci().toLower().contains(recherche) ||
            m.conditionnement().toLower().contains(recherche))
            gardes.append(m);
    return std::make_shared<const QList<Medicament>>(std::move(gardes));
}

void MedicamentsByClassePage::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void MedicamentsByClassePage::retranslate() {
    const S& s = S::of(this);
    _barre->titre()->setText(traduction::classeAffichee(_classe));
    // Counts the whole class, not the filtered rows, so typing does not change it.
    _compte->setText(QString::number(_medicaments->size()) +
                     s.choisir(u" médicament(s) dans cette classe", u" medicine(s) in this class",
                               u" Medikament(e) in dieser Klasse"));
    _champ->setPlaceholderText(
        s.choisir(u"Rechercher un médicament…", u"Search for a medicine…", u"Medikament suchen …"));
    actualiser();
}

void MedicamentsByClassePage::actualiser() {
    const S& s = S::of(this);
    const ListeMedicaments montres = _getFilteredMedicaments();
    _resultats->setVisible(!_recherche.isEmpty());
    _resultats->setText(texteResultats(s, montres->size()));
    // A class without records lands here too, even with an empty filter. The hidden list keeps its
    // earlier rows until the next non-empty result.
    if (montres->isEmpty()) {
        _aucun->texte()->setText(texteAucunResultat(s, _recherche));
        _pile->setCurrentWidget(_aucun);
        return;
    }
    _liste->definir(montres, false, _recherche);
    _pile->setCurrentIndex(0);
}
