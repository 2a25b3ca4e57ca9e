#pragma once

#include <QPointer>
#include <QWidget>

class MedController;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The data-update overlay, stacked above every page: the update offer, the running update
// and its failure, as MedController's three flags say. It has no state of its own. While a
// dialog shows, it covers the whole window and takes every pointer input, and the keyboard
// focus stays inside it (Tab cycles there; a page that takes the focus gives it back);
// once the dialog goes, the focus returns to where it was. Otherwise it is hidden and lets
// everything through.
class UpdateOption final : public QWidget {
    Q_OBJECT
public:
    enum class Dialogue { aucun, progression, echec, offre };

    explicit UpdateOption(QWidget* parent = nullptr);

    Dialogue dialogueAffiche() const { return _affiche; }

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    bool focusNextPrevChild(bool suivant) override;

private:
    void actualiser();
    // Keeps the focus inside while a dialog shows: called on every focus change.
    void retenirFocus(QWidget* nouveau);
    void construire(Dialogue dialogue);
    void retranslate();

    MedController& _controleur;
    Dialogue _affiche = Dialogue::aucun;
    QWidget* _carte;
    QVBoxLayout* _contenu;
    QLabel* _titre;
    // Where the focus was when the dialog came, given back when it goes.
    QPointer<QWidget> _focusAvant;
    bool _retientFocus = false;
};
