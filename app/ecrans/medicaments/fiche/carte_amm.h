#pragma once

#include "donnees/medicaments/medicament.h"
#include "donnees/medicaments/statut_amm.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;
class QVariantAnimation;
class LienSource;
class S;

namespace details_medicament {

// The chevron that ends the head of an authorisation card: turns half a turn while the
// card is open. A button, so that the card opens from the keyboard too.
class ChevronAmm final : public QAbstractButton {
    Q_OBJECT
public:
    explicit ChevronAmm(QWidget* parent = nullptr);
    void definirCouleur(const QColor& couleur);
    // Turns to open (half a turn) or closed, animated when animer is set.
    void tourner(bool ouvert, bool animer);
    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    QColor _couleur;
    qreal _angle = 0;
    QVariantAnimation* _animation;
};

// The state of a medicine's marketing authorisation according to the national register,
// in one coloured line; unless the state is unknown, a tap opens the card on the
// authorisation number and date and the source of these data. Created closed.
class CarteAmm final : public QWidget {
    Q_OBJECT
public:
    static constexpr int dureeAnimationMs = 200;

    // The colours of a status: text and glyph, outline, background.
    struct Couleurs {
        QColor texte;
        QColor contour;
        QColor fond;
    };
    static Couleurs couleurs(StatutAmm statut);

    // The head's title and the line under it (empty: no line), in the language of s.
    static QString titre(const InfoAmm& info, const S& s);
    static QString ligne(const InfoAmm& info, const S& s);

    CarteAmm(const Medicament& medicament, QString dpmlStand, QWidget* parent = nullptr);

    // Another record (the complete one once looked up); the card stays open or closed,
    // and closes when the status becomes unknown.
    void definir(const Medicament& medicament, QString dpmlStand);

    const Medicament& med() const { return _medicament; }
    const QString& dpmlStand() const { return _dpmlStand; }
    StatutAmm statut() const { return _statut; }
    bool deplie() const { return _deplie; }
    void basculer();

    QLabel* titreVue() const { return _titre; }
    QLabel* ligneVue() const { return _ligne; }
    ChevronAmm* chevron() const { return _chevron; }
    // The open part (hidden while closed).
    QWidget* detail() const { return _detail; }

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    void retranslate();
    void colorer();
    void animerHauteur(bool ouvrir);

    Medicament _medicament;
    QString _dpmlStand;
    StatutAmm _statut = StatutAmm::inconnue;
    bool _deplie = false;

    QLabel* _titre;
    QLabel* _ligne;
    ChevronAmm* _chevron;
    QWidget* _detail;
    QLabel* _note;
    QList<QWidget*> _separateurs;
    QLabel* _legendeNumero;
    QLabel* _numero;
    QLabel* _legendeDate;
    QLabel* _date;
    QLabel* _source;
    LienSource* _lien;
    QVariantAnimation* _hauteur;
};

} // namespace details_medicament
