#pragma once

#include <QWidget>

class MedController;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The data-update overlay, stacked above every page: the update offer, the running update
// and its failure, as MedController's three flags say. It has no state of its own. While a
// dialog shows, it covers the whole window and takes every pointer input; otherwise it is
// hidden and lets everything through.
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

private:
    void actualiser();
    void construire(Dialogue dialogue);
    void retranslate();

    MedController& _controleur;
    Dialogue _affiche = Dialogue::aucun;
    QWidget* _carte;
    QVBoxLayout* _contenu;
    QLabel* _titre;
};
