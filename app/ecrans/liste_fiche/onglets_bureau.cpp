#include "ecrans/liste_fiche/onglets_bureau.h"

#include "ecrans/coque/commun_coque.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

using namespace elements_bureau;

namespace {

constexpr int hauteurOnglet = 40;
constexpr int margeOnglet = 14;
constexpr qreal epaisseurSoulignement = 2.5;

class Onglet final : public QAbstractButton {
public:
    Onglet(const QString& libelle, bool choisi, QWidget* parent)
        : QAbstractButton(parent), _choisi(choisi) {
        setText(libelle);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setFont(police(parent, 14, choisi ? QFont::DemiBold : QFont::Medium));
        setFixedHeight(hauteurOnglet);
        setAccessibleName(libelle);
    }

    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(text()) + 2 * margeOnglet, hauteurOnglet};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setPen(_choisi ? bleuAccent : grisSecondaire);
        peintre.drawText(rect(), Qt::AlignCenter, text());
        if (_choisi) {
            const QRectF trait(margeOnglet, height() - epaisseurSoulignement,
                               width() - 2 * margeOnglet, epaisseurSoulignement);
            peintre.fillRect(trait, bleuAccent);
        }
        if (hasFocus()) {
            peintre.setPen(QPen(bleuAccent, 1, Qt::DotLine));
            peintre.drawRect(rect().adjusted(1, 1, -2, -2));
        }
    }

private:
    bool _choisi;
};

} // namespace

OngletsBureau::OngletsBureau(const QStringList& libelles, int index,
                             std::function<void(int)> onChoisir, QWidget* parent)
    : QWidget(parent), _index(index), _defilement(new QScrollArea(this)) {
    setObjectName(QStringLiteral("OngletsBureau"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 1);
    colonne->setSpacing(0);
    auto* rangee = new QWidget;
    auto* ligne = new QHBoxLayout(rangee);
    ligne->setContentsMargins(4, 0, 4, 0);
    ligne->setSpacing(0);
    for (int i = 0; i < libelles.size(); ++i) {
        auto* onglet = new Onglet(libelles[i], i == index, rangee);
        onglet->setObjectName(QStringLiteral("onglet%1").arg(i));
        connect(onglet, &QAbstractButton::clicked, this, [onChoisir, i] {
            if (onChoisir)
                onChoisir(i);
        });
        ligne->addWidget(onglet);
        _onglets.append(onglet);
    }
    ligne->addStretch(1);
    _defilement->setFrameShape(QFrame::NoFrame);
    _defilement->setWidgetResizable(true);
    _defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _defilement->setWidget(rangee);
    _defilement->setFixedHeight(hauteurOnglet);
    _defilement->viewport()->setAutoFillBackground(false);
    rangee->setAutoFillBackground(false);
    colonne->addWidget(_defilement);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void OngletsBureau::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    // Room for the scrollbar only while the tabs are wider than the row.
    const bool deborde = _defilement->widget()->sizeHint().width() > width();
    _defilement->setFixedHeight(
        hauteurOnglet + (deborde ? _defilement->horizontalScrollBar()->sizeHint().height() : 0));
}

void OngletsBureau::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.fillRect(QRect(0, height() - 1, width(), 1), coque_large::grisLigne);
}
