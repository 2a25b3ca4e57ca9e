#pragma once

#include "ecrans/visite/etape_visite.h"
#include "socle_ui/theme.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class QVariantAnimation;

namespace visite {

// The bubble of one step: icon, title and close button on top, the text, then the step
// counter (from two steps on) and the next button, all in white on blue. A click anywhere
// on it but on the close button goes to the next step. The content changes with a
// cross-fade of 180 ms when it is shown again for another step.
class Bulle final : public QWidget {
    Q_OBJECT
public:
    explicit Bulle(QWidget* parent = nullptr);

    // The step numero (from 0) of nombre steps.
    void definir(const EtapeVisite& etape, int numero, int nombre);
    int numero() const { return _numero; }
    bool derniere() const { return _numero == _nombre - 1; }

    QLabel* titre() const { return _titre; }
    QLabel* texte() const { return _texte; }
    // The dots; hidden with fewer than two steps.
    QLabel* compteur() const { return _compteur; }
    QPushButton* boutonSuivant() const { return _suivant; }
    QToolButton* boutonFermer() const { return _fermer; }

    bool hasHeightForWidth() const override;
    int heightForWidth(int largeur) const override;

    static inline const QColor couleur = Theme::accent;
    static constexpr qreal rayon = 18;

Q_SIGNALS:
    void surSuivant();
    void surFermer();

protected:
    void changeEvent(QEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void retranslate();
    void dessinerCompteur();
    void fondreDepuis(const QPixmap& ancienne);

    QWidget* _contenu;
    QLabel* _icone;
    QLabel* _titre;
    QToolButton* _fermer;
    QLabel* _texte;
    QLabel* _compteur;
    QPushButton* _suivant;
    // The previous content's picture while the cross-fade runs.
    QLabel* _ancienne;
    QPointer<QVariantAnimation> _fondu;
    EtapeVisite _etape;
    int _numero = -1;
    int _nombre = 0;
    bool _appui = false;
};

} // namespace visite
