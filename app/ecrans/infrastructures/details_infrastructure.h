#pragma once

#include "donnees/infrastructures/infrastructure.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The details page of one medical facility in compact windows: under a tall picture header
// that shrinks to a pinned title bar as the page scrolls, a column of cards (name, region
// and town, location, phone numbers, e-mail addresses, web sites, opening hours, services,
// person in charge, coordinates with the web-map button) and a footer that writes to the
// maker. Cards whose value says "no information" stay out; the call, mail and web tiles
// and the map button launch their links without waiting (a failure reaches only the log).
//
// The header's leading button opens the section drawer, unless the page stands inside a
// wide browser's detail pane (DansPanneau).
class DetailsInfrastructure final : public QWidget {
    Q_OBJECT
public:
    static constexpr int hauteurEnTeteMax = 300;
    static constexpr int hauteurEnTeteMin = 56;
    explicit DetailsInfrastructure(Infrastructure infrastructure, QWidget* parent = nullptr);

    const Infrastructure& infrastructure() const { return _infrastructure; }
    // The header's current height: hauteurEnTeteMax at the top of the page, down to
    // hauteurEnTeteMin once scrolled that far.
    int hauteurEnTete() const;

protected:
    void changeEvent(QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    struct Texte {
        QPointer<QLabel> etiquette;
        QString fr;
        QString en;
        QString de;
    };
    class EnTete;

    QLabel* texteTraduit(QString fr, QString en, QString de, QLabel* etiquette);
    QWidget* carteGenerale(QString fr, QString en, QString de, const QString& valeur);
    QWidget* carteNom();
    QWidget* carteCoordonnees();
    QWidget* piedDePage();
    void retranslate();
    void placerEnTete();
    void ouvrirTiroir();
    void copierCoordonnees();

    Infrastructure _infrastructure;
    QList<Texte> _textes;
    EnTete* _enTete;
    QScrollArea* _defilement;
    QWidget* _contenu;
    QLabel* _region = nullptr;
    QPushButton* _valeurCoordonnees = nullptr;
    QPushButton* _boutonCarte = nullptr;
};
