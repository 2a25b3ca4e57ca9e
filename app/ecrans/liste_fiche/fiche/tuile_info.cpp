/*
 * Lays a tile out as a row: the glyph at the left and, beside it, a column with the label, then
 * the value, the note and the action when there are any. The constructor builds it all once;
 * painting only draws the frame behind the child widgets.
 */
#include "ecrans/liste_fiche/fiche/tuile_info.h"

#include "ecrans/coque/commun_coque.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace elements_bureau;

TuileInfo::TuileInfo(const Icones::Glyphe& icone, const QString& libelle, const QString& valeur,
                     const std::optional<QString>& note, QWidget* action, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("TuileInfo"));
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(14, 14, 14, 14);
    ligne->setSpacing(12);
    auto* glyphe = new QLabel(this);
    glyphe->setObjectName(QStringLiteral("icone"));
    Icones::montrer(glyphe, icone, 20, grisSecondaire);
    // Held at the top, so that the glyph stays level with the label when the column grows taller.
    ligne->addWidget(glyphe, 0, Qt::AlignTop);

    auto* colonne = new QVBoxLayout;
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    _libelle = etiquette(sansDeuxPoints(libelle), 12.5, QFont::Normal, grisSecondaire);
    _libelle->setObjectName(QStringLiteral("libelle"));
    colonne->addWidget(_libelle);
    colonne->addSpacing(3);
    if (!valeur.isEmpty()) {
        _valeur = etiquette(valeur, 15, QFont::Normal, coque_large::presqueNoir, true);
        _valeur->setObjectName(QStringLiteral("valeur"));
        colonne->addWidget(_valeur);
    }
    // Only an absent note is left out: one that is present but empty still gets its label and
    // spacing.
    if (note.has_value()) {
        colonne->addSpacing(4);
        _note = etiquette(*note, 12, QFont::Normal, grisNoteClair);
        _note->setObjectName(QStringLiteral("note"));
        colonne->addWidget(_note);
    }
    if (action != nullptr) {
        // The whole column's width: a row of buttons wraps inside the tile, and the tile's
        // height, asked for that width, holds every line.
        colonne->addSpacing(6);
        colonne->addWidget(action);
    }
    // The stretch gives the column all the width the glyph leaves.
    ligne->addLayout(colonne, 1);
}

void TuileInfo::paintEvent(QPaintEvent*) {
    peindreCadre(this, 12);
}
