/*
 * Asks for one or more texts in a dialog and hands them back through a coroutine. demanderTextes
 * builds the DialogueTextes content, opens it and waits; the buttons close the dialog with a
 * QVariant, whose type tells a confirmation from a cancellation. The list of line edits is the
 * shared state: its order, that of the requested fields, sets both the path of the Enter key and
 * the order of the answers.
 */
#include "ecrans/ordonnances/commun/dialogue_textes.h"

#include "donnees/generated/l10n.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "socle_ui/dialogue.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ord_ui {

namespace {

// Adds up the hints for one field. A masked e-mail field without capitals gets the e-mail,
// no-uppercase, hidden, sensitive and no-prediction hints together. They only guide the input
// method: a physical keyboard can still enter other characters, so the caller has to check the
// texts.
Qt::InputMethodHints indications(const ChampDialogue& champ) {
    Qt::InputMethodHints resultat;
    if (champ.clavier.has_value()) {
        switch (*champ.clavier) {
        case ChampDialogue::Clavier::texte:
            break;
        case ChampDialogue::Clavier::email:
            resultat |= Qt::ImhEmailCharactersOnly;
            break;
        case ChampDialogue::Clavier::telephone:
            resultat |= Qt::ImhDialableCharactersOnly;
            break;
        case ChampDialogue::Clavier::nombre:
            resultat |= Qt::ImhFormattedNumbersOnly;
            break;
        case ChampDialogue::Clavier::url:
            resultat |= Qt::ImhUrlCharactersOnly;
            break;
        }
    }
    // aucune is the default of ChampDialogue, so automatic capitals are off unless a field asks
    // for phrases.
    if (champ.majuscules == ChampDialogue::Majuscules::aucune)
        resultat |= Qt::ImhNoAutoUppercase;
    if (champ.masque)
        resultat |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
    return resultat;
}

QPushButton* boutonTexte(const QString& nom, QWidget* parent) {
    auto* bouton = new QPushButton(parent);
    bouton->setObjectName(nom);
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setStyleSheet(
        QStringLiteral("QPushButton { border: none; border-radius: 4px; padding: 8px 12px;"
                       " color: %1; font-weight: 600; background: transparent; }"
                       " QPushButton:hover, QPushButton:focus { background: rgba(0, 0, 0, 18); }")
            .arg(bleu.name()));
    return bouton;
}

} // namespace

DialogueTextes::DialogueTextes(const QString& titre, const std::optional<QString>& explication,
                               const QList<ChampDialogue>& champs, const QString& libelleConfirmer,
                               const QString& libelleAnnuler, QWidget* parent)
    : QWidget(parent), _libelleAnnuler(libelleAnnuler) {
    setObjectName(QStringLiteral("DialogueTextes"));
    ordTheme(this);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(24, 20, 24, 12);
    colonne->setSpacing(16);

    auto* etiquetteTitre = new QLabel(titre, this);
    etiquetteTitre->setObjectName(QStringLiteral("titreDialogue"));
    // Plain text, so that a title containing markup characters shows them as they are; the
    // explanation below is treated alike.
    etiquetteTitre->setTextFormat(Qt::PlainText);
    etiquetteTitre->setWordWrap(true);
    etiquetteTitre->setFont(Theme::police(etiquetteTitre->font(), 20, QFont::Medium));
    colonne->addWidget(etiquetteTitre);

    // The explanation and the fields at their full height: the dialog grows to hold them
    // and scrolls only when the window is too low.
    auto* pile = new QVBoxLayout;
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(0);
    if (explication.has_value()) {
        auto* etiquette = new QLabel(*explication, this);
        etiquette->setObjectName(QStringLiteral("explication"));
        etiquette->setTextFormat(Qt::PlainText);
        etiquette->setWordWrap(true);
        etiquette->setFont(Theme::police(etiquette->font(), 14));
        pile->addWidget(etiquette);
        pile->addSpacing(12);
    }
    for (qsizetype i = 0; i < champs.size(); ++i) {
        const ChampDialogue& champ = champs[i];
        auto* edition = new QLineEdit(champ.initial);
        edition->setObjectName(QStringLiteral("champ"));
        edition->setInputMethodHints(indications(champ));
        // The limit also cuts the initial text already in the field: "abcdef" with a limit of 4
        // becomes "abcd". A negative limit counts as 0, which lets nothing be entered.
        if (champ.longueurMax.has_value())
            edition->setMaxLength(std::max(0, *champ.longueurMax));
        if (champ.masque) {
            edition->setEchoMode(QLineEdit::Password);
            // U+2022, the bullet.
            edition->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
        }
        // The gap goes before each field but the first, so none is left over under the last one.
        if (i > 0)
            pile->addSpacing(12);
        pile->addWidget(ordChamp(edition, champ.libelle, champ.aide.value_or(QString())));
        // Appended in the order of champs; textes and keyPressEvent both rely on it.
        _champs.append(edition);
    }
    colonne->addLayout(pile);

    auto* boutons = new QHBoxLayout;
    boutons->setSpacing(8);
    boutons->addStretch();
    _annuler = boutonTexte(QStringLiteral("boutonAnnuler"), this);
    QPushButton* confirmer = boutonTexte(QStringLiteral("boutonConfirmer"), this);
    confirmer->setText(libelleConfirmer);
    // Enter in the last field confirms.
    confirmer->setDefault(true);
    boutons->addWidget(_annuler);
    boutons->addWidget(confirmer);
    colonne->addLayout(boutons);
    // An invalid QVariant marks the cancellation. Confirming wraps a QStringList even when every
    // field is blank, so two blank fields answer two empty strings and not nothing.
    connect(_annuler, &QPushButton::clicked, this, [this] { fermerDialogue(this, QVariant()); });
    connect(confirmer, &QPushButton::clicked, this,
            [this] { fermerDialogue(this, QVariant(textes())); });
    // Comes last because it writes to _annuler, which has no value before the buttons are made.
    retranslate();
}

QStringList DialogueTextes::textes() const {
    QStringList resultat;
    resultat.reserve(_champs.size());
    for (const QLineEdit* champ : _champs)
        resultat.append(champ->text());
    return resultat;
}

// Only the built-in cancel word follows the language. A label given by the caller is put back
// unchanged, and the title, explanation and confirm label keep the text they were opened with.
void DialogueTextes::retranslate() {
    _annuler->setText(_libelleAnnuler.isEmpty()
                          ? S::of(this).choisir(u"Annuler", u"Cancel", u"Abbrechen")
                          : _libelleAnnuler);
}

void DialogueTextes::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

// QLineEdit leaves Enter unaccepted, so the key pressed in a field arrives here through its
// parents. The keypad modifier is masked out, since the numeric keypad's Enter carries it; Enter
// with Shift or Ctrl is not treated as a step.
void DialogueTextes::keyPressEvent(QKeyEvent* evenement) {
    // With several fields, Enter first walks them in order; only the last one lets the key
    // go on to the dialog, which confirms.
    if ((evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter) &&
        (evenement->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // When a button has the focus the cast gives null, which is not in the list, so rang is -1
        // and the key passes on. With three fields, ranks 0 and 1 move forward; at rank 2 the next
        // would be 3, outside the list.
        const qsizetype rang = _champs.indexOf(qobject_cast<QLineEdit*>(focusWidget()));
        if (rang >= 0 && rang + 1 < _champs.size()) {
            _champs[rang + 1]->setFocus(Qt::TabFocusReason);
            evenement->accept();
            return;
        }
    }
    // The base class ignores the key, which lets it travel up to the surrounding dialog.
    QWidget::keyPressEvent(evenement);
}

void DialogueTextes::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    // Only the first field takes the focus, once, when the dialog opens.
    if (!std::exchange(_focusDonne, true) && !_champs.isEmpty())
        _champs.first()->setFocus(Qt::OtherFocusReason);
}

} // namespace ord_ui

// The texts and fields are taken by value because a coroutine outlives the call that started it,
// and references could dangle after the suspension. contexte is a bare pointer and is used only
// before the wait.
QCoro::Task<std::optional<QStringList>>
demanderTextes(const QWidget* contexte, QList<ChampDialogue> champs, QString libelleConfirmer,
               QString titre, QString annuler, std::optional<QString> texte) {
    auto* contenu = new ord_ui::DialogueTextes(titre, texte, champs, libelleConfirmer, annuler);
    QCoro::Task<std::optional<QVariant>> dialogue = ouvrirDialogue(contexte, contenu);
    // From here on only the answer is read: contenu is not touched again, as the dialog may have
    // gone with it.
    const std::optional<QVariant> reponse = co_await dialogue;
    // Cancel closes with an empty value, dismissal with none: both give nothing.
    if (!reponse.has_value() || reponse->typeId() != QMetaType::QStringList)
        co_return std::nullopt;
    co_return reponse->toStringList();
}
