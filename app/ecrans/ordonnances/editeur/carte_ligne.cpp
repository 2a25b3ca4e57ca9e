/*
 * Edits one line of a prescription draft in place, each change being written straight to the
 * draft. The card holds no copy of the line: it finds it by position, so whoever reorders the
 * draft must call placer to keep the two in step. Typed text, suggestion chips and the check box
 * all end by rebuilding the line and calling the owner's modification callback. Moving and
 * deleting are only requested through callbacks that receive the position. Suggestion chips sit in
 * a scrolling strip that adjusts its own height.
 */
#include "ecrans/ordonnances/editeur/carte_ligne.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_brouillon.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/ordonnances/commun/ord_carte.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "ecrans/ordonnances/editeur/editeur_commun.h"
#include "socle_ui/icones.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace editeur_ordonnance {

namespace {

// Counted in UTF-16 units, as QString does. The field has no built-in limit, so the code applies
// this one at two places: on typing and when a chip is pressed.
constexpr int posologieMax = 500;
constexpr int champCourtMax = 80;

// fromRgba reads the alpha from the top byte, so the leading FF is what makes these colours
// opaque.
const QColor ambreFond = QColor::fromRgba(0xFFFFF3D6);
const QColor ambreTexte = QColor::fromRgba(0xFF6B4A00);
const QColor secondairePale = QColor(0, 0, 0, 100);

// A chip's label is also the exact text put in the field, so these stay the same in every
// interface language.
const QStringList aidesPosologie = {u"1 cp × 3/j"_s, u"1 cp × 2/j"_s, u"1 cp le soir"_s,
                                    u"1 c. à café × 3/j"_s, u"si douleur"_s};
const QStringList aidesDuree = {u"3 jours"_s, u"5 jours"_s, u"7 jours"_s, u"10 jours"_s,
                                u"1 mois"_s};

} // namespace

// A row of chips that calls choisi with the text of the one pressed. It knows nothing of the
// field, so the caller decides whether the text is added or replaces.
Aides::Aides(const QStringList& textes, std::function<void(const QString&)> choisi, QWidget* parent)
    : QScrollArea(parent) {
    setObjectName(QStringLiteral("Aides"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    auto* rangee = new QWidget;
    rangee->setAutoFillBackground(false);
    auto* ligne = new QHBoxLayout(rangee);
    ligne->setContentsMargins(0, 4, 0, 4);
    ligne->setSpacing(6);
    for (const QString& texte : textes) {
        auto* puce = new QPushButton(texte, rangee);
        puce->setObjectName(QStringLiteral("aide"));
        puce->setCursor(Qt::PointingHandCursor);
        // Reached by the Tab key but not by a click, so pressing a chip with the mouse leaves the
        // focus in the text field.
        puce->setFocusPolicy(Qt::TabFocus);
        puce->setStyleSheet(QStringLiteral(
            "QPushButton { border: 1px solid #C4C7C5; border-radius: 8px; padding: 3px 8px;"
            " background: white; font-size: 12px; }"
            " QPushButton:hover, QPushButton:focus { background: #EEF4F8; }"));
        // Both are captured by value: the chips outlive the constructor's arguments.
        connect(puce, &QPushButton::clicked, this, [choisi, texte] { choisi(texte); });
        ligne->addWidget(puce);
    }
    ligne->addStretch();
    setWidget(rangee);
    // Said again because setWidget turns the background filling of its widget back on.
    rangee->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    ajusterHauteur();
}

void Aides::resizeEvent(QResizeEvent* evenement) {
    QScrollArea::resizeEvent(evenement);
    // Fixing the height can bring another resize, but the result depends on the width and not on
    // the height, so the second pass finds the same value and it settles.
    ajusterHauteur();
}

void Aides::ajusterHauteur() {
    // The scroll area shows its bar when the chips' minimum width exceeds its own.
    const bool deborde = widget()->minimumSizeHint().width() > width();
    const int barre = deborde ? horizontalScrollBar()->sizeHint().height() : 0;
    // The bar's height is added only when the bar shows, so it does not cover the chips. With
    // chips 36 high and a bar of 12, the strip is 38 high, or 50 when they overflow.
    setFixedHeight(widget()->sizeHint().height() + 2 + barre);
}

// The draft is held by reference and must outlive the card. The position must be that of an
// existing line, or the first read throws.
CarteLigne::CarteLigne(OrdBrouillon& brouillon, int position, Rappels rappels, QWidget* parent)
    : QWidget(parent), _brouillon(brouillon), _position(position), _rappels(std::move(rappels)) {
    setObjectName(QStringLiteral("CarteLigne"));
    // A reference into the draft, used only to fill the fields. The signals are connected after
    // that, so the filling does not write the line back.
    const LigneOrdonnance& lue = ligne();

    auto* contenu = new QWidget;
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);

    // Header: number, name and catalogue texts, menu.
    auto* tete = new QHBoxLayout;
    tete->setSpacing(8);
    _numero =
        editeur_commun::etiquette(contenu, QStringLiteral("numero"), 15, ord_ui::bleu, QFont::Bold);
    _numero->setWordWrap(false);
    tete->addWidget(_numero, 0, Qt::AlignTop);
    auto* textes = new QVBoxLayout;
    textes->setSpacing(2);
    QLabel* libelle =
        editeur_commun::etiquette(contenu, QStringLiteral("libelle"), 15, Qt::black, QFont::Bold);
    libelle->setText(lue.libelle());
    textes->addWidget(libelle);
    const QString details =
        editeur_commun::sousTitre(lue.dci(), lue.forme(), lue.conditionnement());
    if (!details.isEmpty()) {
        QLabel* sous =
            editeur_commun::etiquette(contenu, QStringLiteral("details"), 13, ord_ui::secondaire);
        sous->setText(details);
        textes->addWidget(sous);
    }
    // A line is either free text, with this mark, or from the catalogue, with a possible warning
    // below; retranslate tests both labels for null for that reason.
    if (lue.texteLibre()) {
        _marqueLibre =
            editeur_commun::etiquette(contenu, QStringLiteral("marqueLibre"), 12, secondairePale);
        QFont italique = _marqueLibre->font();
        italique.setItalic(true);
        _marqueLibre->setFont(italique);
        textes->addWidget(_marqueLibre);
    }
    tete->addLayout(textes, 1);
    _boutonMenu = new QToolButton(contenu);
    _boutonMenu->setObjectName(QStringLiteral("menuLigne"));
    _boutonMenu->setAutoRaise(true);
    _boutonMenu->setStyleSheet(styleBoutonBarreTitre());
    _boutonMenu->setIcon(Icones::icone(Icones::material(u"more_vert"), ord_ui::secondaire));
    _boutonMenu->setIconSize(QSize(22, 22));
    _boutonMenu->setFixedSize(40, 40);
    _boutonMenu->setPopupMode(QToolButton::InstantPopup);
    _menu = new QMenu(_boutonMenu);
    _boutonMenu->setMenu(_menu);
    tete->addWidget(_boutonMenu, 0, Qt::AlignTop);
    colonne->addLayout(tete);

    // The authorisation warning of a catalogue line.
    if (!lue.texteLibre()) {
        const StatutAmm statut = lue.statutAmm();
        // The other statuses give no box at all. The status is read once, when the card is built.
        if (statut == StatutAmm::expiree || statut == StatutAmm::inconnue) {
            auto* boite = new QFrame(contenu);
            boite->setObjectName(QStringLiteral("boiteAvertissement"));
            boite->setStyleSheet(QStringLiteral("QFrame#boiteAvertissement { background: %1;"
                                                " border-radius: 8px; }")
                                     .arg(ambreFond.name()));
            auto* ligneBoite = new QHBoxLayout(boite);
            ligneBoite->setContentsMargins(10, 8, 10, 8);
            ligneBoite->setSpacing(8);
            auto* icone = new QLabel(boite);
            Icones::montrer(icone, Icones::material(u"warning_amber"), 18, ambreTexte);
            ligneBoite->addWidget(icone, 0, Qt::AlignTop);
            _avertissement =
                editeur_commun::etiquette(boite, QStringLiteral("avertissement"), 13, ambreTexte);
            // The status travels with the label, so retranslate can choose the text without
            // reading the draft.
            _avertissement->setProperty("statut", static_cast<int>(statut));
            ligneBoite->addWidget(_avertissement, 1);
            colonne->addWidget(boite);
        }
    }

    // Posology, 1 to 3 lines.
    _posologie = new QPlainTextEdit(lue.posologie());
    _posologie->setObjectName(QStringLiteral("posologie"));
    _posologie->setTabChangesFocus(true);
    _posologie->setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: none; background: transparent; }"));
    _posologie->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _posologie->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _posologie->document()->setDocumentMargin(2);
    // The label is left empty here, like those of the two short fields; retranslate fills all
    // three.
    _champPosologie = ordChamp(_posologie, QString());
    colonne->addWidget(_champPosologie);
    // Made without a parent: the layout gives it to contenu.
    colonne->addWidget(new Aides(
        aidesPosologie, [this](const QString& texte) { _ajouterAide(_posologie, texte); }));

    auto* rangee = new QHBoxLayout;
    rangee->setSpacing(12);
    _duree = new QLineEdit(lue.duree());
    _duree->setObjectName(QStringLiteral("duree"));
    _duree->setMaxLength(champCourtMax);
    _quantite = new QLineEdit(lue.quantite());
    _quantite->setObjectName(QStringLiteral("quantite"));
    _quantite->setMaxLength(champCourtMax);
    _champDuree = ordChamp(_duree, QString());
    _champQuantite = ordChamp(_quantite, QString());
    rangee->addWidget(_champDuree, 3);
    rangee->addWidget(_champQuantite, 2);
    colonne->addLayout(rangee);
    // The last argument makes a chip replace the duration: "5 jours" then "7 jours" leaves "7
    // jours" alone.
    colonne->addWidget(
        new Aides(aidesDuree, [this](const QString& texte) { _ajouterAide(_duree, texte, true); }));

    _substitution = new QCheckBox(contenu);
    _substitution->setObjectName(QStringLiteral("nonSubstituable"));
    _substitution->setChecked(lue.nonSubstituable());
    colonne->addWidget(_substitution);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(new OrdCarte(contenu, {14, 12, 8, 14}));

    connect(_posologie, &QPlainTextEdit::textChanged, this, [this] {
        // The limit of the field: what passes it is cut off.
        if (_posologie->toPlainText().size() > posologieMax) {
            // After a paste that brings the text to 620 characters, the selection runs from 500 to
            // the end and 120 are removed. The nested run then finds exactly 500, passes the test
            // and saves, so the draft does not receive the overlong text.
            QTextCursor curseur = _posologie->textCursor();
            curseur.setPosition(posologieMax);
            curseur.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            curseur.removeSelectedText();
            return; // the removal runs this again
        }
        ajusterHauteurPosologie();
        _maj();
    });
    connect(_duree, &QLineEdit::textChanged, this, [this] { _maj(); });
    connect(_quantite, &QLineEdit::textChanged, this, [this] { _maj(); });
    connect(_substitution, &QCheckBox::toggled, this, [this](bool coche) {
        // The line may have left the draft while the card is still there; ligne() would then
        // throw.
        if (!rattachee())
            return;
        // The line is replaced whole: its fields are copied, one is changed and a new line is
        // built from them. The texts need no saving here, since each edit has already written
        // them.
        LigneOrdonnance::Champs champs = ligne().champs();
        champs.nonSubstituable = coche;
        ligne() = LigneOrdonnance(std::move(champs));
        if (_rappels.modifie)
            _rappels.modifie(false);
    });
    // Narrowing the card can wrap the text onto more lines without changing it, which textChanged
    // would not report.
    connect(_posologie->document()->documentLayout(),
            &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { ajusterHauteurPosologie(); });

    ajusterHauteurPosologie();
    // Neither move is offered until the owner calls placer with what the neighbours allow. The
    // call needs the number label and the menu, so it comes after both are built.
    placer(position, false, false);
    retranslate();
}

// Gives write access to the draft's own line. A position past the end throws, and so does a
// negative one, which the cast turns into a huge index.
LigneOrdonnance& CarteLigne::ligne() const {
    return _brouillon.lignes().at(static_cast<std::size_t>(_position));
}

void CarteLigne::placer(int position, bool peutMonter, bool peutDescendre) {
    _position = position;
    _peutMonter = peutMonter;
    _peutDescendre = peutDescendre;
    // Positions start at 0 and the display at 1: position 0 reads "1.".
    _numero->setText(QString::number(position + 1) + u'.');
    actualiserMenu();
}

void CarteLigne::actualiserMenu() {
    const S& s = S::of(this);
    // The menu is rebuilt whole, since both the language and the allowed moves change its entries.
    // Clearing it deletes the old actions.
    _menu->clear();
    auto ajouter = [this](const QString& texte, const QString& valeur, const Rappel& rappel) {
        QAction* action = _menu->addAction(texte);
        action->setObjectName(valeur);
        // The position is read when the entry is chosen, not when the menu is built. A callback
        // left empty makes the entry do nothing.
        connect(action, &QAction::triggered, this, [this, rappel] {
            if (rappel)
                rappel(_position);
        });
    };
    if (_peutMonter)
        ajouter(s.choisir(u"Monter", u"Move up", u"Nach oben"), QStringLiteral("haut"),
                _rappels.monter);
    if (_peutDescendre)
        ajouter(s.choisir(u"Descendre", u"Move down", u"Nach unten"), QStringLiteral("bas"),
                _rappels.descendre);
    ajouter(s.choisir(u"Supprimer", u"Delete", u"Löschen"), QStringLiteral("suppr"),
            _rappels.supprimer);
}

void CarteLigne::ajusterHauteurPosologie() {
    // From one to three lines, then the field scrolls.
    const int lignes = std::clamp(
        static_cast<int>(_posologie->document()->documentLayout()->documentSize().height()), 1, 3);
    const int marges = 2 * static_cast<int>(_posologie->document()->documentMargin()) +
                       2 * _posologie->frameWidth() + 2;
    // With a line spacing of 17, a document margin of 2 and no frame, the margins come to 6: one
    // line is 23 high and three are 57.
    const int hauteur = lignes * _posologie->fontMetrics().lineSpacing() + marges;
    // Setting the height only when it differs avoids needless layout passes, as this runs on each
    // edit.
    if (_posologie->height() != hauteur)
        _posologie->setFixedHeight(hauteur);
}

// When adding, "1 cp × 3/j" and "si douleur" give "1 cp × 3/j, si douleur". A field that is empty
// or holds only spaces takes the chip's text alone, without a leading comma.
QString CarteLigne::texteAjoute(const QString& actuel, const QString& texte, bool remplacer) {
    const QString garde = actuel.trimmed();
    if (!remplacer && !garde.isEmpty())
        return garde + u", " + texte;
    return texte;
}

void CarteLigne::_ajouterAide(QPlainTextEdit* champ, const QString& texte, bool remplacer) {
    const QString nouveau = texteAjoute(champ->toPlainText(), texte, remplacer);
    {
        // With its signals blocked, the field does not run the textChanged handler. The three
        // things that handler does are therefore done here: the cut to the limit, the height and
        // the saving, the last one once.
        const QSignalBlocker bloqueur(champ);
        champ->setPlainText(nouveau.left(posologieMax));
        champ->moveCursor(QTextCursor::End);
    }
    ajusterHauteurPosologie();
    _maj();
}

void CarteLigne::_ajouterAide(QLineEdit* champ, const QString& texte, bool remplacer) {
    const QString nouveau = texteAjoute(champ->text(), texte, remplacer);
    {
        const QSignalBlocker bloqueur(champ);
        champ->setText(nouveau);
        // The field cuts the text to its own maximum length, so the end is measured on what it
        // kept and not on nouveau.
        champ->setCursorPosition(static_cast<int>(champ->text().size()));
    }
    _maj();
}

// With three lines, positions 0 to 2 are attached. The sign is tested first, since a negative
// value would become a huge one in the cast.
bool CarteLigne::rattachee() const {
    return _position >= 0 && static_cast<std::size_t>(_position) < _brouillon.lignes().size();
}

// Writes the three texts together, whichever changed, and keeps the other fields as the draft has
// them, the check box's included. A detached card neither writes nor calls the owner.
void CarteLigne::_maj() {
    if (!rattachee())
        return;
    LigneOrdonnance::Champs champs = ligne().champs();
    champs.posologie = _posologie->toPlainText();
    champs.duree = _duree->text();
    champs.quantite = _quantite->text();
    ligne() = LigneOrdonnance(std::move(champs));
    if (_rappels.modifie)
        _rappels.modifie(false);
}

void CarteLigne::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

// Only the interface's own words are set again. What the doctor typed and the medicine's name stay
// as they are, and the draft is not written.
void CarteLigne::retranslate() {
    const S& s = S::of(this);
    editeur_commun::libellerChamp(_champPosologie,
                                  s.choisir(u"Posologie", u"Dosage", u"Dosierung"));
    editeur_commun::libellerChamp(_champDuree, s.choisir(u"Durée", u"Duration", u"Dauer"));
    editeur_commun::libellerChamp(_champQuantite, s.choisir(u"Quantité", u"Quantity", u"Menge"));
    _substitution->setText(
        s.choisir(u"Non substituable", u"Do not substitute", u"Nicht austauschbar"));
    if (_marqueLibre != nullptr)
        _marqueLibre->setText(s.choisir(u"Ligne libre", u"Free-text line", u"Freitextzeile"));
    if (_avertissement != nullptr) {
        // The box exists for two statuses only, so the other branch is the unknown one. A new
        // status that gets a box needs its own text here.
        if (_avertissement->property("statut").toInt() == static_cast<int>(StatutAmm::expiree))
            _avertissement->setText(
                s.choisir(u"AMM expirée selon le répertoire de la DPML.",
                          u"Marketing authorisation expired according to the DPML register.",
                          u"Zulassung laut Verzeichnis der DPML abgelaufen."));
        else
            _avertissement->setText(
                s.choisir(u"Aucune AMM trouvée dans le répertoire de la DPML.",
                          u"No marketing authorisation found in the DPML register.",
                          u"Keine Zulassung im Verzeichnis der DPML gefunden."));
    }
    // The menu entries hold translated text too, so they are built again in the new language.
    actualiserMenu();
}

} // namespace editeur_ordonnance
