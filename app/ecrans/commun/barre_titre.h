#pragma once

#include <QString>
#include <QStringView>
#include <QWidget>
#include <functional>

class QColor;
class QHBoxLayout;
class QLabel;
class QToolButton;
class S;

// The title bar of the pages of the narrow section tabs, 56 high in the theme's primary
// colour: a leading button, the title on one line, then the actions added to it. The
// leading button is either the menu button, which asks the enclosing section page for its
// drawer (DemandeTiroir), or a back arrow that closes the page on its navigator.
class BarreTitre final : public QWidget {
    Q_OBJECT
public:
    enum class Tete { menu, retour };
    // The title in the current language.
    using Titre = std::function<QString(const S&)>;

    BarreTitre(Titre titre, Tete tete, QWidget* parent = nullptr);

    // Adds an action button at the end of the bar: a Material Icons glyph.
    QToolButton* ajouterAction(QStringView glyphe, const QString& nom);

    QToolButton* boutonTete() const { return _tete; }
    QLabel* titre() const { return _titre; }

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void retranslate();
    void revenir();

    Titre _texte;
    QHBoxLayout* _ligne;
    QToolButton* _tete;
    QLabel* _titre;
};

// A 48-pixel button named nom showing a 24-pixel Material Icons glyph in couleur, in the
// style's own raised-under-the-pointer look.
QToolButton* boutonGlyphe(QWidget* parent, QStringView glyphe, const QString& nom,
                          const QColor& couleur);
// A 48-pixel button of a title bar named nom: a Material Icons glyph in near black.
QToolButton* boutonBarreTitre(QWidget* parent, QStringView glyphe, const QString& nom);
// The style of the round buttons of a title bar: no panel, a light shade when hovered or
// focused, over any bar colour.
QString styleBoutonBarreTitre();
