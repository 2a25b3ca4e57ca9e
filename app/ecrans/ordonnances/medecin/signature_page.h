#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QWidget>
#include <optional>

class BarreTitre;
class OrdBoutonPrincipal;
class QLabel;
class QPainter;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace signature {

using Trait = QList<QPointF>;

// Paints the strokes it reads from its list at every paint: navy, 2.6 wide, round caps and
// joins; a stroke of one point is a dot of the line's width. No background.
class PeintreSignature final {
public:
    explicit PeintreSignature(const QList<Trait>& traits) : _traits(traits) {}

    void paint(QPainter& peintre, const QSizeF& taille) const;
    bool shouldRepaint(const PeintreSignature&) const { return true; }

private:
    const QList<Trait>& _traits;
};

class CadreSignature;

} // namespace signature

// The doctor draws a signature in a frame with the mouse, a pen or a finger; it is sent as a
// transparent PNG at three times the frame's size. The signature the service keeps shows
// above the frame.
class SignaturePage final : public QWidget {
    Q_OBJECT
public:
    explicit SignaturePage(QWidget* parent = nullptr);

    // The strokes drawn so far, in the frame's logical coordinates.
    const QList<signature::Trait>& traits() const { return _traits; }
    // The frame's logical size: its width and 2.2 times less high.
    QSizeF tailleCadre() const { return _tailleCadre; }
    QWidget* cadre() const;
    bool dessinEnCours() const { return _dessin; }

    // The PNG of the strokes at three times the frame's size, transparent around them.
    QByteArray _versPng() const;

protected:
    void changeEvent(QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    friend class signature::CadreSignature;

    QCoro::Task<void> _chargerActuelle();
    QCoro::Task<void> _enregistrer();

    // The frame's pointer: a press starts a stroke, a move extends it, a release ends it.
    void commencer(QPointF point);
    void prolonger(QPointF point);
    void terminer();
    void effacer();
    void tailleCadreChangee(QSizeF taille);
    void actualiser();
    void retranslate();

    QList<signature::Trait> _traits;
    QSizeF _tailleCadre;
    std::optional<QByteArray> _actuelle;
    bool _envoi = false;
    bool _dessin = false;

    BarreTitre* _barre;
    QScrollArea* _defilement;
    QVBoxLayout* _colonne;
    QWidget* _carteActuelle;
    QLabel* _titreActuelle;
    QLabel* _imageActuelle;
    QLabel* _consigne;
    signature::CadreSignature* _cadre;
    QPushButton* _effacer;
    OrdBoutonPrincipal* _enregistrerBouton;
};
