#pragma once

#include "socle_ui/icones.h"

#include <QAbstractButton>
#include <QString>
#include <QStringList>
#include <functional>

class Badge;
class QLabel;
class QTimer;

namespace coque_large {

// One entry of the side menu: glyph (with its count badge) and label, or the glyph alone
// in the collapsed rail, where the label shows as a tooltip once the pointer rests on it.
// The label fills the rest of the row; one too long for a line wraps onto a second.
// The selected entry has a rounded tinted background and its glyph and label in the
// accent blue. Tapping it runs its action.
class Entree final : public QAbstractButton {
public:
    static constexpr int hauteur = 48;
    static constexpr int tailleIcone = 22;
    static constexpr int delaiBulleMs = 300;
    static constexpr int lignesLibelleMax = 2;

    Entree(const QString& id, Icones::Glyphe icone, std::function<void()> onTap,
           QWidget* parent = nullptr);

    QString id() const { return objectName().mid(7); }
    const Icones::Glyphe& icone() const { return _icone; }
    QString libelle() const { return _libelle; }
    bool selectionnee() const { return _selectionnee; }
    bool reduit() const { return _reduit; }
    int badge() const { return _badge; }
    // The badge view over the glyph (hidden while the count is 0).
    Badge* vueBadge() const { return _vueBadge; }
    QLabel* vueLibelle() const { return _vueLibelle; }
    // The label's lines as drawn at its present width: at most lignesLibelleMax; a text
    // that needs more ends its last line with "…".
    QStringList lignesLibelle() const;

    void definirIcone(Icones::Glyphe icone);
    void definirLibelle(const QString& libelle);
    void definirSelectionnee(bool selectionnee);
    void definirReduit(bool reduit);
    void definirBadge(int nombre);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;
    void enterEvent(QEnterEvent* evenement) override;
    void leaveEvent(QEvent* evenement) override;

private:
    void actualiser();
    void declencher();
    void montrerBulle();

    Icones::Glyphe _icone;
    QString _libelle;
    bool _selectionnee = false;
    bool _reduit = false;
    int _badge = 0;
    std::function<void()> _onTap;

    QWidget* _boiteIcone;
    QLabel* _vueIcone;
    Badge* _vueBadge;
    QLabel* _vueLibelle;
    QTimer* _delaiBulle;
};

} // namespace coque_large
