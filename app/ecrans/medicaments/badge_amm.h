#pragma once

#include "donnees/medicaments/medicament.h"
#include "donnees/medicaments/statut_amm.h"

#include <QColor>
#include <QWidget>
#include <optional>

class QPainter;
class S;

// The authorisation mark on a medicine's icon: a 19-pixel circle in the status colour,
// white-bordered, with the status glyph in white, over the icon's bottom-right corner and
// overhanging it by 5 pixels. No mark while the status is unknown.
class BadgeAmm final : public QWidget {
    Q_OBJECT
public:
    // How far the mark overhangs the icon; the badge keeps this much room on every side.
    static constexpr int debord = 5;
    static constexpr int diametre = 19;

    // The mark of one status: its Material Icons glyph and its fill colour.
    struct Marque {
        QString glyphe;
        QColor couleur;
    };
    static std::optional<Marque> marque(StatutAmm statut);
    // The mark's label for assistive technology, in the language of s; empty when unknown.
    static QString libelle(StatutAmm statut, const S& s);
    // Paints the mark of statut over the bottom-right corner of icone (nothing when the
    // status is unknown).
    static void dessinerMarque(QPainter& peintre, const QRectF& icone, StatutAmm statut);

    // Takes ownership of icone. The status is read from the record now.
    BadgeAmm(const Medicament& medicament, QWidget* icone, QWidget* parent = nullptr);

    StatutAmm statut() const { return _statut; }
    QWidget* icone() const { return _icone; }
    // The circle, carrying the accessible label; nullptr while the status is unknown.
    QWidget* marqueVue() const { return _marque; }

protected:
    void changeEvent(QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void retranslate();
    void placerMarque();

    StatutAmm _statut;
    QWidget* _icone;
    QWidget* _marque = nullptr;
};
