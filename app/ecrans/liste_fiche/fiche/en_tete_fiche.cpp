/*
 * Arranges the head of a card as one row: picture box, text column, actions. The column takes the
 * spare width, and the subtitle and badge are added together with the spacing above them, so a
 * missing one leaves no gap.
 */
#include "ecrans/liste_fiche/fiche/en_tete_fiche.h"

#include "ecrans/coque/commun_coque.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace elements_bureau;

namespace {

constexpr int cotePhoto = 56;
constexpr int margePhoto = 6;

// The white rounded box the picture sits in.
class CadrePhoto final : public QWidget {
public:
    // A null image still gives the 56-pixel box, painted empty, so the titles of cards with and
    // without a picture start at the same place.
    explicit CadrePhoto(QWidget* image) {
        setObjectName(QStringLiteral("cadrePhoto"));
        setFixedSize(cotePhoto, cotePhoto);
        auto* disposition = new QVBoxLayout(this);
        disposition->setContentsMargins(margePhoto, margePhoto, margePhoto, margePhoto);
        if (image != nullptr) {
            // Fitted inside, a small margin all round.
            image->setMaximumSize(cotePhoto - 2 * margePhoto, cotePhoto - 2 * margePhoto);
            // The picture may take up to 56 - 2 * 6 = 44 pixels a side. With an alignment the
            // layout centres a smaller one at its preferred size instead of stretching it.
            disposition->addWidget(image, 0, Qt::AlignCenter);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override { peindreCadre(this, 14); }
};

} // namespace

EnTeteFiche::EnTeteFiche(QWidget* image, const QString& titre, const QString& sousTitre,
                         const QList<QWidget*>& actions, QWidget* badge, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("EnTeteFiche"));
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(0, 0, 0, 18);
    ligne->setSpacing(0);
    // The box is made without a parent; adding it to the layout of this widget makes it a child.
    ligne->addWidget(new CadrePhoto(image), 0, Qt::AlignTop);
    ligne->addSpacing(16);

    auto* colonne = new QVBoxLayout;
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    _titre = etiquette(titre, 22, QFont::DemiBold, coque_large::presqueNoir, true);
    _titre->setObjectName(QStringLiteral("titre"));
    colonne->addWidget(_titre);
    if (!sousTitre.isEmpty()) {
        colonne->addSpacing(4);
        _sousTitre = etiquette(sousTitre, 14.5, QFont::Normal, grisSecondaire);
        _sousTitre->setObjectName(QStringLiteral("sousTitre"));
        colonne->addWidget(_sousTitre);
    }
    if (badge != nullptr) {
        colonne->addSpacing(8);
        colonne->addWidget(badge, 0, Qt::AlignLeft);
    }
    // The stretch goes to the column alone, which pushes the actions to the right end; their top
    // alignment keeps them level with the title when it wraps.
    ligne->addLayout(colonne, 1);
    for (QWidget* action : actions)
        ligne->addWidget(action, 0, Qt::AlignTop);
}
