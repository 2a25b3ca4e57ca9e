#pragma once

#include <QScrollArea>
#include <QStringList>
#include <QWidget>
#include <functional>

class LigneOrdonnance;
class OrdBrouillon;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace editeur_ordonnance {

// A row of quick-text chips that scrolls sideways; a tap hands the chip's text over. When
// the chips are wider than the row, the row grows by the scroll bar's height so that the
// bar stands under the chips, never over them.
class Aides final : public QScrollArea {
    Q_OBJECT
public:
    Aides(const QStringList& textes, std::function<void(const QString&)> choisi,
          QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void ajusterHauteur();
};

// The card of one line of the draft: its name and catalogue texts, the authorisation
// warning, posology, duration and quantity with their quick texts, the no-substitution
// switch and a menu to move or delete the line.
//
// The editor keeps one card per line and moves the card with its line, so the card keeps
// its inputs, their text and cursor. The card writes its line of the draft (at the
// position the editor gives it) at every change and reports the change without asking for
// a rebuild. After it was made, its inputs, not the line, are the source of the three texts.
class CarteLigne final : public QWidget {
    Q_OBJECT
public:
    using Rappel = std::function<void(int position)>;
    using Modifie = std::function<void(bool rafraichir)>;

    struct Rappels {
        Modifie modifie;
        Rappel supprimer;
        Rappel monter;
        Rappel descendre;
    };

    CarteLigne(OrdBrouillon& brouillon, int position, Rappels rappels, QWidget* parent = nullptr);

    // The line's position in the draft (0-based); the first shows "1.". Whether it may move
    // up (not the first) and down (not the last). A position of -1 detaches a removed card.
    void placer(int position, bool peutMonter, bool peutDescendre);
    int position() const { return _position; }

    QPlainTextEdit* posologie() const { return _posologie; }
    QLineEdit* duree() const { return _duree; }
    QLineEdit* quantite() const { return _quantite; }
    QMenu* menu() const { return _menu; }

    // Puts a quick text into an input: appended after ", " to what the input holds (when
    // it holds something once trimmed), or in place of it; the cursor goes to the end.
    void _ajouterAide(QPlainTextEdit* champ, const QString& texte, bool remplacer = false);
    void _ajouterAide(QLineEdit* champ, const QString& texte, bool remplacer = false);
    // Copies the three inputs into the line and reports the change.
    void _maj();

protected:
    void changeEvent(QEvent* evenement) override;

private:
    LigneOrdonnance& ligne() const;
    // Whether the card still stands for a line of the draft (a removed card does not).
    bool rattachee() const;
    static QString texteAjoute(const QString& actuel, const QString& texte, bool remplacer);
    void ajusterHauteurPosologie();
    void retranslate();
    void actualiserMenu();

    OrdBrouillon& _brouillon;
    int _position;
    bool _peutMonter = false;
    bool _peutDescendre = false;
    Rappels _rappels;

    QLabel* _numero;
    QLabel* _avertissement = nullptr;
    QLabel* _marqueLibre = nullptr;
    QToolButton* _boutonMenu;
    QMenu* _menu;
    QPlainTextEdit* _posologie;
    QLineEdit* _duree;
    QLineEdit* _quantite;
    QCheckBox* _substitution;
    QWidget* _champPosologie;
    QWidget* _champDuree;
    QWidget* _champQuantite;
};

} // namespace editeur_ordonnance
