/*
 * Finds medicines by name or INN as the user types and closes the page with the one chosen. The
 * catalogue arrives asynchronously; until then the stack shows a progress indicator and a search
 * runs over an empty list. Each change of the text scans the folded keys, and the matches become a
 * fresh list of row buttons. The page is the event filter of the field and of the rows, which is
 * how the arrow keys move the focus between them. The current index of the stack is shared state:
 * the keyboard code reads it to know whether rows are on show.
 */
#include "ecrans/ordonnances/editeur/choisir_medicament_page.h"

#include "donnees/commun/normaliser.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/index_medicaments.h"
#include "donnees/medicaments/med_controller.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/medicaments/badge_amm.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "ecrans/ordonnances/editeur/editeur_commun.h"
#include "noyau/localisateur.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/indicateur_progression.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

using namespace Qt::StringLiterals;

namespace choisir_medicament {

namespace {

// There is a single entry: a call with another list replaces both members together, so that they
// describe the same catalogue.
struct Cache {
    // Held so that its data cannot be taken by another list meanwhile.
    std::optional<QList<Medicament>> liste;
    // Parallel to liste: key i belongs to medicine i, and chercher() uses that index to get from a
    // matching key back to its medicine.
    QStringList cles;
};

// The static lives until the program ends, so a picker opened later with the same catalogue finds
// its keys ready.
Cache& cache() {
    static Cache c;
    return c;
}

} // namespace

// The reference points into the cache: a later call with a different list rewrites what it shows,
// so use it before making such a call.
const QStringList& cles(const QList<Medicament>& catalogue) {
    Cache& c = cache();
    // The list is recognised by its size and data address, not by its contents, which costs next
    // to nothing at a keystroke. QList shares its data between copies, so a copy of the catalogue
    // matches; a holder that changes its list detaches to another buffer and misses. Two empty
    // lists match without comparing addresses.
    if (c.liste && c.liste->size() == catalogue.size() &&
        (catalogue.isEmpty() || c.liste->constData() == catalogue.constData()))
        return c.cles;
    c.liste = catalogue;
    c.cles.clear();
    c.cles.reserve(catalogue.size());
    for (const Medicament& medicament : catalogue)
        c.cles.append(IndexMedicaments::cle(medicament));
    return c.cles;
}

QList<Medicament> chercher(const QList<Medicament>& catalogue, const QString& texte, int limite) {
    const QString requete = elements_bureau::normaliser(texte.trimmed());
    QList<Medicament> resultats;
    // The length is measured after trimming and folding, so blanks around the text do not count.
    // Returning here also leaves the key cache untouched.
    if (requete.size() < 2)
        return resultats;
    // A key is the name and the INN on two lines: the trimmed query holds no line break, so
    // it stands in the key only when it stands in the name or in the INN.
    const QStringList& toutes = cles(catalogue);
    // The scan stops once limite results are found, so the user gets the first matches in
    // catalogue order, not the closest ones.
    for (qsizetype i = 0; i < toutes.size() && resultats.size() < limite; ++i)
        if (toutes[i].contains(requete))
            resultats.append(catalogue[i]);
    return resultats;
}

} // namespace choisir_medicament

namespace {

// One result: the medicine's icon with its authorisation mark, its name and catalogue texts.
QAbstractButton* ligneResultat(const Medicament& medicament, QWidget* parent) {
    // lignes() finds the rows by this object name; changing it here alone would leave the arrow
    // keys without rows to reach.
    auto* bouton = new editeur_commun::LigneCliquable(u"resultat"_s, parent);
    auto* ligne = new QHBoxLayout(bouton);
    ligne->setContentsMargins(16, 8, 16, 8);
    ligne->setSpacing(16);
    auto* icone = new QLabel;
    icone->setPixmap(Icones::pixmap(Icones::material(u"medication"), 26, ord_ui::bleu,
                                    bouton->devicePixelRatioF()));
    icone->setFixedSize(30, 30);
    icone->setAlignment(Qt::AlignCenter);
    auto* badge = new BadgeAmm(medicament, icone, bouton);
    ligne->addWidget(badge, 0, Qt::AlignVCenter);
    auto* textes = new QVBoxLayout;
    textes->setSpacing(2);
    QLabel* nom = editeur_commun::etiquette(bouton, u"nom"_s, 15, Theme::texte);
    nom->setText(medicament.nom());
    textes->addWidget(nom);
    const QString sous = editeur_commun::sousTitre(medicament.dci(), medicament.forme(),
                                                   medicament.conditionnement());
    if (!sous.isEmpty()) {
        QLabel* details = editeur_commun::etiquette(bouton, u"details"_s, 13, ord_ui::secondaire);
        // Two lines at most, the last ending in an ellipsis.
        details->setText(details->fontMetrics().elidedText(sous, Qt::ElideRight, 2 * 520));
        // The elision above assumes lines of 520 pixels, so 1040 in all. In a narrower row the
        // text may wrap further, and this cap keeps the row at two lines. With a line spacing of
        // 16 it is 34 pixels.
        details->setMaximumHeight(2 * details->fontMetrics().lineSpacing() + 2);
        textes->addWidget(details);
    }
    ligne->addLayout(textes, 1);
    // Mouse events pass through the labels to the button, so the whole row reacts as one target.
    // The search is recursive and also reaches labels nested inside other children of the row.
    for (QLabel* enfant : bouton->findChildren<QLabel*>())
        enfant->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    return bouton;
}

} // namespace

ChoisirMedicamentPage::ChoisirMedicamentPage(QWidget* parent) : QWidget(parent) {
    setObjectName(u"ChoisirMedicamentPage"_s);
    ordTheme(this);
    setAutoFillBackground(true);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);

    // The title bar holds the search field.
    auto* tete = new QWidget(this);
    tete->setObjectName(u"teteChoix"_s);
    tete->setAutoFillBackground(true);
    QPalette paletteTete = tete->palette();
    paletteTete.setColor(QPalette::Window, Theme::primaire);
    tete->setPalette(paletteTete);
    tete->setFixedHeight(56);
    auto* ligneTete = new QHBoxLayout(tete);
    ligneTete->setContentsMargins(4, 0, 12, 0);
    ligneTete->setSpacing(8);
    // The field comes first among the children, so that it takes the focus when the page opens.
    _champ = new QLineEdit(tete);
    _champ->setObjectName(u"recherche"_s);
    _champ->setFrame(false);
    _champ->setStyleSheet(u"QLineEdit { border: none; background: transparent; }"_s);
    _champ->setFont(Theme::police(_champ->font(), 18));
    ligneTete->addWidget(_champ, 1);
    _retour = boutonBarreTitre(tete, u"arrow_back", u"retour"_s);
    connect(_retour, &QToolButton::clicked, this, [this] { Navigateur::revenirDepuis(this); });
    // The button was created after the field but stands to its left, hence the insertion at index
    // 0. The tab order is then set to follow what the eye sees.
    ligneTete->insertWidget(0, _retour);
    QWidget::setTabOrder(_retour, _champ);
    disposition->addWidget(tete);
    connect(_champ, &QLineEdit::textChanged, this, &ChoisirMedicamentPage::_chercher);
    _champ->installEventFilter(this);

    // The order of the addWidget() calls gives the indexes used in afficher() and lignes(): 0 for
    // the progress, 1 for the message, 2 for the results.
    _pile = new QStackedWidget(this);
    auto* attente = new QWidget;
    auto* centre = new QVBoxLayout(attente);
    centre->addWidget(new IndicateurProgression(attente), 0, Qt::AlignCenter);
    _pile->addWidget(attente);
    auto* vide = new QWidget;
    auto* centreVide = new QVBoxLayout(vide);
    centreVide->setContentsMargins(32, 24, 32, 24);
    _message = editeur_commun::etiquette(vide, u"message"_s, 15, ord_ui::secondaire);
    _message->setAlignment(Qt::AlignCenter);
    centreVide->addWidget(_message, 0, Qt::AlignCenter);
    _pile->addWidget(vide);
    _defilement = new QScrollArea;
    _defilement->setObjectName(u"resultats"_s);
    _defilement->setFrameShape(QFrame::NoFrame);
    _defilement->setWidgetResizable(true);
    _defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _defilement->setStyleSheet(u"QScrollArea#resultats, #listeResultats { background: white; }"_s);
    _pile->addWidget(_defilement);
    disposition->addWidget(_pile, 1);

    // These two calls stay last: both use the widgets made above, and a QCoro task runs at once up
    // to its first suspension, so charger() may reach them before the constructor ends.
    retranslate();
    socle::sansAttendre(charger(), "Chargement du catalogue");
}

QCoro::Task<void> ChoisirMedicamentPage::charger() {
    if (!Localisateur::contient<MedController>())
        co_return;
    // The page can be closed while the catalogue is being read; the pointer then turns null and
    // the coroutine leaves without touching a member.
    QPointer<ChoisirMedicamentPage> moi(this);
    auto liste = Localisateur::trouver<MedController>().listeMedicaments();
    // A catalogue that cannot be read leaves the progress indicator.
    QList<Medicament> catalogue = co_await liste;
    if (!moi)
        co_return;
    _catalogue = std::move(catalogue);
    // The keys are folded once here, while the page still shows its progress, rather than
    // at the first keystroke.
    (void)choisir_medicament::cles(_catalogue);
    // Set before the search, because afficher() stays on the progress indicator as long as this is
    // false.
    _charge = true;
    // What was typed before the catalogue came is searched now.
    _chercher(_champ->text());
}

void ChoisirMedicamentPage::_chercher(const QString& texte) {
    _resultats = choisir_medicament::chercher(_catalogue, texte, resultatsMax);
    afficher();
}

void ChoisirMedicamentPage::afficher() {
    if (!_charge) {
        _pile->setCurrentIndex(0);
        return;
    }
    if (_resultats.isEmpty()) {
        // The message depends on the text, not just on the language: "a" asks for more letters,
        // while a longer text without a match says that nothing was found.
        retranslate();
        _pile->setCurrentIndex(1);
        return;
    }
    auto* liste = new QWidget;
    liste->setObjectName(u"listeResultats"_s);
    auto* colonne = new QVBoxLayout(liste);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    for (qsizetype i = 0; i < _resultats.size(); ++i) {
        if (i > 0) {
            auto* trait = new QFrame(liste);
            trait->setFixedHeight(1);
            trait->setStyleSheet(u"background: rgba(0, 0, 0, 31); border: none;"_s);
            colonne->addWidget(trait);
        }
        QAbstractButton* ligne = ligneResultat(_resultats[i], liste);
        // The handler keeps its own copy, since the next search replaces _resultats and an index
        // into it would then mean another medicine.
        const Medicament medicament = _resultats[i];
        connect(ligne, &QAbstractButton::clicked, this,
                [this, medicament] { choisir(medicament); });
        ligne->installEventFilter(this);
        colonne->addWidget(ligne);
    }
    colonne->addStretch();
    _defilement->setWidget(liste); // the previous list goes
    // setWidget() has just deleted the former list, so the pointer is renewed at once for
    // lignes().
    _liste = liste;
    _pile->setCurrentIndex(2);
}

void ChoisirMedicamentPage::choisir(const Medicament& medicament) {
    if (Navigateur* navigateur = Navigateur::le(this))
        navigateur->retirer(navigateur->pageContenant(this), QVariant::fromValue(medicament));
}

QList<QAbstractButton*> ChoisirMedicamentPage::lignes() const {
    // After a search without results the former list still exists behind the message. Without the
    // index test, Down would give the focus to a row nobody can see.
    if (_liste == nullptr || _pile->currentIndex() != 2)
        return {};
    return _liste->findChildren<QAbstractButton*>(u"resultat"_s, Qt::FindDirectChildrenOnly);
}

// With the Tab reason a line edit normally selects its text, so typing after a return to the field
// replaces the query. The field is outside the scroll area, so only rows are scrolled into view.
void ChoisirMedicamentPage::allerA(QWidget* cible) {
    cible->setFocus(Qt::TabFocusReason);
    if (cible != _champ)
        _defilement->ensureWidgetVisible(cible, 0, 0);
}

bool ChoisirMedicamentPage::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objet, evenement);
    const auto* touche = static_cast<QKeyEvent*>(evenement);
    // The keypad flag is ignored so that Enter on the numeric keypad counts as plain Enter. A
    // combination such as Shift+Down keeps its default handling.
    if ((touche->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QWidget::eventFilter(objet, evenement);
    const QList<QAbstractButton*> resultats = lignes();
    if (objet == _champ) {
        if (touche->key() != Qt::Key_Down || resultats.isEmpty())
            return QWidget::eventFilter(objet, evenement);
        allerA(resultats.first());
        return true;
    }
    // An object that is not a button casts to null, which is not in the list and gives -1, as does
    // a row no longer on show.
    const auto position = resultats.indexOf(qobject_cast<QAbstractButton*>(objet));
    if (position < 0)
        return QWidget::eventFilter(objet, evenement);
    switch (touche->key()) {
    case Qt::Key_Down:
        // The last row keeps the focus.
        if (position + 1 < resultats.size())
            allerA(resultats[position + 1]);
        // The key is consumed even on the last row, so the button's own arrow handling does not
        // move the focus elsewhere.
        return true;
    case Qt::Key_Up:
        allerA(position > 0 ? static_cast<QWidget*>(resultats[position - 1]) : _champ);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The click may close the page, so nothing of the page is used after it.
        resultats[position]->click();
        return true;
    default:
        return QWidget::eventFilter(objet, evenement);
    }
}

void ChoisirMedicamentPage::retranslate() {
    const S& s = S::of(this);
    _champ->setPlaceholderText(
        s.choisir(u"Nom ou DCI du médicament", u"Medicine name or INN", u"Name oder Wirkstoff"));
    // The threshold mirrors the minimum length in chercher(); the two have to change together.
    if (_champ->text().trimmed().size() >= 2)
        _message->setText(
            s.choisir(u"Aucun médicament trouvé. Vous pouvez ajouter une ligne libre.",
                      u"No medicine found. You can add a free-text line.",
                      u"Kein Arzneimittel gefunden. Sie können eine Freitextzeile hinzufügen."));
    else
        _message->setText(
            s.choisir(u"Tapez au moins 2 lettres du nom commercial ou de la DCI.",
                      u"Type at least 2 letters of the brand name or INN.",
                      u"Mindestens 2 Buchstaben des Handelsnamens oder Wirkstoffs eingeben."));
}

void ChoisirMedicamentPage::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void ChoisirMedicamentPage::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    // The search field takes the focus when the page opens.
    if (!std::exchange(_focusDonne, true))
        _champ->setFocus(Qt::OtherFocusReason);
}
