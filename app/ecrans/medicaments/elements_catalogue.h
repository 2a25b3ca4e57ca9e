#pragma once

#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QColor>
#include <QLineEdit>
#include <QString>
#include <QWidget>

class ChampFiltreCatalogue;
class QLabel;
class QToolButton;
class QVBoxLayout;
class S;

// What the narrow catalogue pages share: the category glyphs and colours, the sub-class
// colours, a title bar, the filter field, and the counted and nothing-found texts.
namespace elements_catalogue {

// The glyph and colour of a main category, by exact match of its French name; any other
// name takes the medication glyph and the catalogue blue.
Icones::Glyphe getCategoryIcon(const QString& categorie);
QColor getCategoryColor(const QString& categorie);
// The colour of the row at position i of a list of sub-classes (twelve in turn).
QColor getSubClassColor(int i);

// The catalogue blue of the class pages.
inline const QColor bleuCatalogue = Theme::bleuClair;
inline const QColor grisResultat = Theme::grisLegende;

// "m résultat(s) trouvé(s)" in the language of s.
QString texteResultats(const S& s, qsizetype m);
// "Aucun résultat pour « q »" in the language of s, q as typed.
QString texteAucunResultat(const S& s, const QString& q);

// Adds to colonne, the column of page, the filter field with its margins, then the line
// that counts what the filter keeps, in grey.
void ajouterFiltre(QWidget* page, QVBoxLayout* colonne, ChampFiltreCatalogue* champ,
                   QLabel* resultats);

// Closes the page that holds widget on its navigator (nothing when it is the first page).
void fermerPage(QWidget* widget);

} // namespace elements_catalogue

// A title bar: a back arrow that closes the page holding the bar, then the title, on a
// plain background.
class BarreTitreCatalogue final : public QWidget {
    Q_OBJECT
public:
    BarreTitreCatalogue(const QColor& fond, const QColor& encre, QWidget* parent = nullptr);

    QToolButton* retour() const { return _retour; }
    QLabel* titre() const { return _titre; }

private:
    QToolButton* _retour;
    QLabel* _titre;
};

// The filter field of the class pages: one line, light grey with a rounded outline, a
// search glyph at its left and, while it holds text, a clear button at its right.
class ChampFiltreCatalogue final : public QLineEdit {
    Q_OBJECT
public:
    explicit ChampFiltreCatalogue(QWidget* parent = nullptr);

    QAction* actionEffacer() const { return _effacer; }

private:
    QAction* _effacer;
};

// What a filter that matches nothing shows: a search-off glyph over the text, centred.
class AucunResultatCatalogue final : public QWidget {
    Q_OBJECT
public:
    explicit AucunResultatCatalogue(QWidget* parent = nullptr);

    QLabel* texte() const { return _texte; }

private:
    QLabel* _texte;
};
