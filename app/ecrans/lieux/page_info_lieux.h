#pragma once

#include "socle_ui/icones.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class QLabel;
class QScrollArea;
class QToolButton;

// The information pages of the place sections (pharmacies, facilities): a header with the
// maker's logo that shrinks to a pinned bar as the page scrolls, a white sheet of three
// sections (heading and paragraph), and a contact block that writes a mail to the maker.
namespace info_lieux {

// One text in the three interface languages.
struct Trois {
    QString fr;
    QString en;
    QString de;
};

// A heading and its paragraph.
struct Section {
    Trois titre;
    Trois paragraphe;
};

// What sets one information page apart from another.
struct Habillage {
    // Resource path of the header picture, drawn at its pixel size divided by echelle
    // (shrunk further when the header is too small), tinted in teinte when one is given.
    QString image;
    qreal echelle = 1;
    std::optional<QColor> teinte;
    // The page's own primary colour (icons of the contact block); none for the
    // application theme's.
    std::optional<QColor> primaire;
    QList<Section> sections;
};

class EnTeteInfo;

// An icon and its text lines: every line but the last in the normal text style, the last
// in the small body style, stacked, with the icon at the right end of the row (16 pixels
// of space above and below). The icon is drawn in couleur.
class InfoItem final : public QWidget {
    Q_OBJECT
public:
    InfoItem(const Icones::Glyphe& icone, const QColor& couleur, const QStringList& lignes,
             QWidget* parent = nullptr);
};

// An icon in a column 72 pixels wide (24 pixels of space above and below it), the items
// stacked to its right, and a thin divider line under the whole block. The whole block is
// one button: a tap anywhere on it, its items included, clicks it. The icon is drawn in
// couleur.
class ContactCategory final : public QAbstractButton {
    Q_OBJECT
public:
    ContactCategory(const Icones::Glyphe& icone, const QColor& couleur,
                    const QList<InfoItem*>& elements, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* evenement) override;
};

} // namespace info_lieux

// The frame both information pages share. It carries the narrow-window drawer (its
// header's leading button opens it) unless it stands inside a wide browser's detail pane
// (DansPanneau). Its texts follow the interface language, but for the header title, the
// maker's name in every language.
class PageInfoLieux : public QWidget {
    Q_OBJECT
public:
    static constexpr int hauteurEnTeteMax = 256;
    static constexpr int hauteurEnTeteMin = 56;

    // The header's height once the page has scrolled by defilement pixels.
    static int hauteurEnTete(int defilement);

    // The maker's name, the header title.
    static QString titreEnTete();

protected:
    PageInfoLieux(info_lieux::Habillage habillage, QWidget* parent);

    bool event(QEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    struct TexteSection {
        QLabel* titre;
        QLabel* paragraphe;
        info_lieux::Section section;
    };

    QWidget* construireFeuille();
    void retranslate();
    void actualiserTiroir();
    void ouvrirTiroir();
    void placerEnTete();

    info_lieux::Habillage _habillage;
    QList<TexteSection> _textes;
    QScrollArea* _defilement;
    info_lieux::EnTeteInfo* _enTete;
    QToolButton* _boutonTiroir;
};
