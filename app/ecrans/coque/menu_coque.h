#pragma once

#include "ecrans/coque/rubrique_coque.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QScrollArea;
class QToolButton;

namespace coque_large {

class Entree;
class Separateur;

// The side menu: head (icon, name and collapse button, or only the expand button when
// collapsed), then the section and action entries. The prescription block follows the
// two visibility flags of the prescription settings, the news entry's badge the unread
// count.
class Menu final : public QWidget {
public:
    Menu(Rubrique rubrique, std::function<void(Rubrique)> onChoisir, bool reduit,
         QWidget* parent = nullptr);

    Rubrique rubrique() const { return _rubrique; }
    void definirRubrique(Rubrique rubrique);
    bool reduit() const { return _reduit; }
    void definirReduit(bool reduit);

    // Every entry, in menu order, the hidden ones too.
    QList<Entree*> entrees() const;
    // The entries shown, in menu order.
    QList<Entree*> entreesVisibles() const;
    // The entry of that id ("medicaments", "laboratoires", "mail", ...), or nullptr.
    Entree* entree(QStringView id) const;
    // The separator in front of the prescription block.
    Separateur* separateurOrdonnances() const { return _separateurOrdonnances; }

    QToolButton* boutonReduire() const { return _boutonReduire; }
    QToolButton* boutonAfficher() const { return _boutonAfficher; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    struct Ligne {
        Entree* entree;
        std::optional<Rubrique> rubrique;
        QString fr;
        QString en;
        QString de;
    };

    Entree* ajouter(QWidget* parent, const QString& id, QStringView glyphe,
                    std::optional<Rubrique> rubrique, QString fr, QString en, QString de,
                    std::function<void()> action);
    void retranslate();
    void actualiserSelection();
    void actualiserOrdonnances();
    void actualiserActualites();
    void actualiserMarges();

    void annoncerAVenir();
    void ecrireNousUnMail();
    void ouvrirSiteWeb();
    void revoirVisite();
    void choisirLangue();
    void ouvrirAPropos();

    Rubrique _rubrique;
    std::function<void(Rubrique)> _onChoisir;
    bool _reduit;

    std::vector<Ligne> _lignes;
    QScrollArea* _defilement;
    QWidget* _teteLarge;
    QWidget* _teteReduite;
    QLabel* _nom;
    QToolButton* _boutonReduire;
    QToolButton* _boutonAfficher;
    Separateur* _separateurOrdonnances;
    QWidget* _groupeEspaces;
    QList<Separateur*> _separateurs;
};

} // namespace coque_large
