/*
 * Paints one row by sharing out its width: the icon takes the left end, the end part the right
 * end, the info and note column stands next to that, and the title and subtitle get what remains
 * between. The running edge droite carries the free space from one step to the next. Nothing is
 * kept between calls, so each row is measured anew from its box and the list's font.
 */
#include "ecrans/liste_fiche/ligne_bureau.h"

#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "ecrans/liste_fiche/texte_surligne.h"
#include "socle_ui/theme.h"

#include <QFont>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cmath>

using elements_bureau::bleuAccent;

namespace {

constexpr int coteIcone = 34;
constexpr int largeurColonneDroite = 140;

// The line height for a font size, rounded up so that no line is cut: 13 gives 17.55, hence 18.
int hauteurTexte(qreal taille) {
    return static_cast<int>(std::ceil(1.35 * taille));
}

QFont policeA(const QFont& base, qreal pixels, QFont::Weight graisse = QFont::Normal) {
    return Theme::police(base, pixels, graisse);
}

} // namespace

QRect LigneBureau::zoneIcone(const QRect& boite) {
    return {boite.left(), boite.top() + (boite.height() - coteIcone) / 2, coteIcone, coteIcone};
}

QRect LigneBureau::zoneFin(const QRect& boite, int largeurFin) {
    // QRect::right() is the last pixel inside the box, hence the + 1: in a box from 0 to 299, a
    // part 40 wide starts at 260 and ends at 299.
    return {boite.right() - largeurFin + 1, boite.top(), largeurFin, boite.height()};
}

void LigneBureau::peindre(QPainter* peintre, const QRect& boite, const QFont& base) const {
    const QRect zoneIcone = LigneBureau::zoneIcone(boite);
    if (peindreIcone)
        peindreIcone(peintre, zoneIcone);
    else
        icone.paint(peintre, zoneIcone);
    // The last free pixel, itself included; this is why 1 is taken off when stepping left of a box
    // and added back when a width is computed.
    int droite = boite.right();
    if (largeurFin > 0) {
        const QRect fin = zoneFin(boite, largeurFin);
        if (peindreFin)
            peindreFin(peintre, fin);
        droite = fin.left() - 8 - 1;
    }
    const bool colonneDroite = info.has_value() || note.has_value();
    if (colonneDroite) {
        const QFont policeInfo = policeA(base, 14);
        const QFont policeNote = policeA(base, 12);
        // As wide as its longer text, at most 140 and a third of the row.
        qreal texte = 0;
        if (info)
            texte = QFontMetricsF(policeInfo).horizontalAdvance(*info);
        if (note)
            texte = std::max(texte, QFontMetricsF(policeNote).horizontalAdvance(*note));
        // In a row 300 wide, a text of 90.2 gives min(140, 100, 91) = 91; a longer one stops at
        // 100 and is cut.
        const int largeur =
            std::min({largeurColonneDroite, boite.width() / 3, static_cast<int>(std::ceil(texte))});
        const QRect colonne(droite - largeur + 1, boite.top(), largeur, boite.height());
        const int hInfo = info ? hauteurTexte(14) : 0;
        const int hNote = note ? hauteurTexte(12) : 0;
        // Info and note are centred as one block; a missing one counts for no height, so the other
        // is centred alone.
        int haut = colonne.top() + (colonne.height() - hInfo - hNote) / 2;
        if (info) {
            dessinerTexteRiche(peintre, QRect(colonne.left(), haut, colonne.width(), hInfo),
                               texteSurligne(*info, recherche), policeInfo, bleuAccent,
                               Qt::AlignRight, true);
            haut += hInfo;
        }
        if (note) {
            peintre->setFont(policeNote);
            peintre->setPen(elements_bureau::grisNoteClair);
            peintre->drawText(
                QRect(colonne.left(), haut, colonne.width(), hNote),
                Qt::AlignRight | Qt::AlignVCenter,
                QFontMetrics(policeNote).elidedText(*note, Qt::ElideRight, colonne.width()));
        }
        // Empty texts make a column of no width, which must not cost the title the gap of 10.
        if (largeur > 0)
            droite = colonne.left() - 10 - 1;
    }
    const int gauche = zoneIcone.right() + 1 + 12;
    // In a very narrow row the right edge can fall left of the title's start; the width is then 0,
    // not negative.
    const int largeur = std::max(0, droite - gauche + 1);
    const int hTitre = hauteurTexte(15);
    const int hSous = sousTitre.isEmpty() ? 0 : hauteurTexte(13);
    const int haut = boite.top() + (boite.height() - hTitre - hSous) / 2;
    // Both lines are cut with an ellipsis at the column's end, highlight included.
    const QFont policeTitre = policeA(base, 15, QFont::DemiBold);
    dessinerTexteRiche(peintre, QRect(gauche, haut, largeur, hTitre),
                       titreBrut.isEmpty() ? titre : texteSurligne(titreBrut, recherche),
                       policeTitre, QColor::fromRgba(0xFF1F1F1F), Qt::AlignLeft, true);
    if (hSous > 0)
        dessinerTexteRiche(peintre, QRect(gauche, haut + hTitre, largeur, hSous),
                           texteSurligne(sousTitre, recherche), policeA(base, 13),
                           elements_bureau::grisSecondaire, Qt::AlignLeft, true);
}
