/*
 * Shows the medicine categories as a scrolling grid of painted tiles, or a progress indicator
 * while there is no summary. definir() stores the summary and construire() turns it into tiles,
 * sorted by displayed name, in a new container that replaces the old one in the scroll area. The
 * container has no layout: it computes columns and tile sizes from its width and places its
 * children when resized. A click leads to ouvrir(), which opens the category's page with data from
 * the summary held at that moment. A language change rebuilds the grid, since names are fixed when
 * a tile is made.
 */
#include "ecrans/medicaments/grille_categories.h"

#include "donnees/commun/normaliser.h"
#include "donnees/commun/traduction.h"
#include "ecrans/commun/mise_en_page.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "ecrans/liste_fiche/liste_avec_defilement.h"
#include "ecrans/medicaments/elements_catalogue.h"
#include "ecrans/medicaments/subcategories_page.h"
#include "socle_ui/indicateur_progression.h"
#include "socle_ui/theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace elements_catalogue;
using elements_bureau::police;

namespace {

constexpr int marge = 8;
constexpr int ecart = 10;
constexpr int largeurMax = 200;
constexpr qreal rapport = 1.3;
// The leading 0x66 is the alpha, 40 percent, so the tile's own colours show through while it is
// pressed.
const QColor vertEclat = QColor::fromRgba(0x664CAF50);

// One category tile, painted.
class TuileCategorie final : public QAbstractButton {
public:
    TuileCategorie(const QString& categorie, const CategoryInfo& info, QWidget* parent)
        : QAbstractButton(parent), _categorie(categorie), _couleur(getCategoryColor(categorie)),
          _glyphe(getCategoryIcon(categorie)), _compte(QStringLiteral("%1 (%2)")
                                                           .arg(info.totalMedicaments())
                                                           .arg(info.nombreSousClasses())) {
        setObjectName(QStringLiteral("tuileCategorie"));
        // The untranslated key, kept beside the displayed name, which changes with the language.
        setProperty("categorie", categorie);
        setCursor(Qt::PointingHandCursor);
        setText(traduction::categorieAffichee(categorie));
        setAccessibleDescription(_compte);
    }

    const QString& compte() const { return _compte; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards, so that the outline of width 1, centred on the path, lies wholly
        // inside the tile.
        const QRectF cadre = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath forme;
        forme.addRoundedRect(cadre, 12, 12);
        QLinearGradient degrade(cadre.topLeft(), cadre.bottomRight());
        degrade.setColorAt(0, _couleur);
        QColor fin = _couleur;
        fin.setAlphaF(0.7f);
        degrade.setColorAt(1, fin);
        peintre.fillPath(forme, degrade);
        if (isDown())
            peintre.fillPath(forme, vertEclat);
        peintre.setPen(QPen(hasFocus() ? Qt::white : Theme::grisBordure, hasFocus() ? 2 : 1));
        peintre.drawPath(forme);

        // Glyph, name (two lines at most), count label: centred together.
        const QFont fonteNom = police(this, 12, QFont::Bold);
        const QFont fonteCompte = police(this, 11, QFont::Bold);
        const int largeurTexte = width() - 16;
        const QStringList lignes = lignesNom(fonteNom, largeurTexte);
        const QFontMetrics mesuresNom(fonteNom);
        const QFontMetrics mesuresCompte(fonteCompte);
        const int hauteurNom = int(lignes.size()) * mesuresNom.height();
        const QSize etiquette(mesuresCompte.horizontalAdvance(_compte) + 12,
                              mesuresCompte.height() + 4);
        // Must add up the same steps as the drawing below. With two name lines of 16 and a label
        // 18 high: 28 + 6 + 32 + 6 + 18 = 90, so in a tile 140 high drawing starts at y = 25.
        const int total = 28 + 6 + hauteurNom + 6 + etiquette.height();
        int y = (height() - total) / 2;
        Icones::dessiner(peintre, QRectF((width() - 28) / 2.0, y, 28, 28), _glyphe, Qt::white);
        y += 28 + 6;
        peintre.setPen(Qt::white);
        peintre.setFont(fonteNom);
        for (const QString& ligne : lignes) {
            peintre.drawText(QRect(8, y, largeurTexte, mesuresNom.height()), Qt::AlignCenter,
                             ligne);
            y += mesuresNom.height();
        }
        y += 6;
        const QRectF boite((width() - etiquette.width()) / 2.0, y, etiquette.width(),
                           etiquette.height());
        QPainterPath fond;
        fond.addRoundedRect(boite, 8, 8);
        peintre.fillPath(fond, QColor(255, 255, 255, 77));
        peintre.setFont(fonteCompte);
        peintre.drawText(boite, Qt::AlignCenter, _compte);
    }

private:
    // The name on two lines at most, the second ending with an ellipsis when it goes on.
    QStringList lignesNom(const QFont& fonte, int largeur) const {
        QStringList lignes;
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        QTextLayout disposition(text(), fonte);
        disposition.setTextOption(option);
        disposition.beginLayout();
        for (QTextLine ligne = disposition.createLine(); ligne.isValid();
             ligne = disposition.createLine()) {
            // The line has to be given its width before its text length means anything, since that
            // is what breaks it.
            ligne.setLineWidth(largeur);
            if (lignes.size() == 1) {
                // The second line takes all the remaining text, not just what Qt would wrap onto
                // it; elidedText leaves it as it is when it fits.
                lignes.append(QFontMetrics(fonte).elidedText(text().mid(ligne.textStart()),
                                                             Qt::ElideRight, largeur));
                break;
            }
            // Trimmed because the space at the break would push the centred line off centre.
            lignes.append(text().mid(ligne.textStart(), ligne.textLength()).trimmed());
        }
        disposition.endLayout();
        return lignes;
    }

    QString _categorie;
    QColor _couleur;
    Icones::Glyphe _glyphe;
    QString _compte;
};

// The tiles' container: as many columns as tiles at most 200 wide fit, each 1.3 times as
// wide as high, 10 apart, 8 around.
class ConteneurTuiles final : public QWidget {
public:
    explicit ConteneurTuiles(QWidget* parent = nullptr) : QWidget(parent) {
        QSizePolicy politique(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The container has no layout, so the scroll area looks at this flag to learn that the
        // height depends on the width.
        politique.setHeightForWidth(true);
        setSizePolicy(politique);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override {
        const Mesures m = mesures(largeur);
        // Division rounded up: 5 tiles in 2 columns need 3 rows, so at width 400 the height is 16
        // + 3 * 144 + 2 * 10 = 468. Every child counts as a tile, so nothing else may be given
        // this parent.
        const int rangees = (int(children().size()) + m.colonnes - 1) / m.colonnes;
        // Without tiles the row term would be -10; the maximum leaves just the two margins.
        return 2 * marge + std::max(0, rangees * m.hauteur + (rangees - 1) * ecart);
    }
    QSize sizeHint() const override { return {400, heightForWidth(400)}; }

protected:
    void resizeEvent(QResizeEvent*) override {
        const Mesures m = mesures(width());
        int i = 0;
        // Children come in creation order, which is the sorted order construire() adds them in;
        // the grid fills row by row.
        for (QObject* enfant : children()) {
            auto* tuile = qobject_cast<QWidget*>(enfant);
            if (tuile == nullptr)
                continue;
            const int colonne = i % m.colonnes;
            const int rangee = i / m.colonnes;
            // The column offset is computed from the unrounded width, so rounding does not add up
            // from column to column.
            tuile->setGeometry(int(marge + colonne * (m.largeur + ecart)),
                               marge + rangee * (m.hauteur + ecart), int(m.largeur), m.hauteur);
            ++i;
        }
    }

private:
    struct Mesures {
        int colonnes;
        qreal largeur;
        int hauteur;
    };
    // For a width of 400: 384 usable, 384 / 210 rounded up gives 2 columns, each (384 - 10) / 2 =
    // 187 wide and 187 / 1.3, rounded to 144, high. The sizing and the placing both use this, so
    // they cannot disagree.
    static Mesures mesures(int largeurTotale) {
        // Both lower bounds serve widths smaller than the margins: the column count stays at least
        // 1 and is a valid divisor.
        const qreal utile = std::max(1, largeurTotale - 2 * marge);
        const int colonnes = std::max(1, int(std::ceil(utile / (largeurMax + ecart))));
        const qreal largeur = (utile - (colonnes - 1) * ecart) / colonnes;
        return {colonnes, largeur, int(std::round(largeur / rapport))};
    }
};

} // namespace

GrilleCategories::GrilleCategories(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GrilleCategories"));
    _pile = new QStackedLayout(this);
    auto* attente = new QWidget;
    auto* centre = new QVBoxLayout(attente);
    auto* progression = new IndicateurProgression(attente);
    progression->setObjectName(QStringLiteral("progression"));
    QPalette bleu = progression->palette();
    bleu.setColor(QPalette::Highlight, QColor::fromRgba(0xFF2196F3));
    progression->setPalette(bleu);
    centre->addWidget(progression, 0, Qt::AlignCenter);
    // The order of insertion matters: construire() selects the pages by index, 0 for waiting and 1
    // for the grid.
    _pile->addWidget(attente);
    _pile->addWidget(new ListeAvecDefilement([this] {
        // construire() uses _defilement without a check, so this factory must have run before the
        // first summary arrives.
        _defilement = new QScrollArea;
        _defilement->setObjectName(QStringLiteral("defilementCategories"));
        _defilement->setFrameShape(QFrame::NoFrame);
        _defilement->setWidgetResizable(true);
        _defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return _defilement;
    }));
}

// Returns the untranslated keys, sorted by the normalised name shown to the user. Names that are
// equal once normalised keep the summary's own order.
QStringList GrilleCategories::ordre(const categories::ResumeCategories& resume) {
    QList<QPair<QString, QString>> noms;
    for (auto it = resume.constBegin(); it != resume.constEnd(); ++it)
        noms.append(
            {elements_bureau::normaliser(traduction::categorieAffichee(it.key())), it.key()});
    std::stable_sort(noms.begin(), noms.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList resultat;
    for (const auto& nom : std::as_const(noms))
        resultat.append(nom.second);
    return resultat;
}

// No value brings back the waiting page, while an empty summary shows a grid without tiles.
void GrilleCategories::definir(std::optional<categories::ResumeCategories> resume) {
    _resume = std::move(resume);
    construire();
}

void GrilleCategories::construire() {
    // These pointers lead to tiles of the container about to be replaced, so they are dropped
    // first.
    _tuiles.clear();
    if (!_resume) {
        _pile->setCurrentIndex(0);
        return;
    }
    auto* conteneur = new ConteneurTuiles;
    conteneur->setObjectName(QStringLiteral("tuiles"));
    for (const QString& categorie : ordre(*_resume)) {
        auto* tuile = new TuileCategorie(categorie, _resume->value(categorie), conteneur);
        // The key is captured by value, because the loop variable refers to a list that is gone by
        // the time of a click.
        connect(tuile, &QAbstractButton::clicked, this, [this, categorie] { ouvrir(categorie); });
        _tuiles.append(tuile);
    }
    // setWidget() would delete the previous container at once; taking it out first allows a
    // deferred deletion, so a tile still handling an event survives until it is done.
    if (QWidget* ancien = _defilement->takeWidget())
        ancien->deleteLater();
    // Comes after the tiles are made: they are placed only in the container's resizeEvent, which
    // has to find them. The scroll area owns the container from here on.
    _defilement->setWidget(conteneur);
    _pile->setCurrentIndex(1);
}

void GrilleCategories::ouvrir(const QString& categorie) {
    // The summary may have been replaced or removed since the tile was made, so the key is looked
    // up again.
    if (!_resume || !_resume->contains(categorie))
        return;
    const CategoryInfo info = _resume->value(categorie);
    mise_en_page::ouvrirFiche(
        this, new SubcategoriesPage(categorie, info.sousClasses(), info.totalMedicaments()));
}

void GrilleCategories::changeEvent(QEvent* evenement) {
    // Names and order follow the language.
    if (evenement->type() == QEvent::LanguageChange && _resume)
        construire();
    QWidget::changeEvent(evenement);
}
