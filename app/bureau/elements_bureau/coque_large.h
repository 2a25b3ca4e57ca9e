#pragma once

#include "socle/icones.h"

#include <QAbstractButton>
#include <QFrame>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class DansCoque;
class Navigateur;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QToolButton;
class Badge;

// The frame of the application in a large window: the side menu on the left, a 1 pixel
// line, and the current section filling the rest. Each section has its own navigator,
// made on its first display and kept while the shell lives, so a section keeps its pages
// while the user visits the others. The shell opens on the medicine section.
//
// Only the sections area stands inside a DansCoque: the menu does not, nor any page
// pushed on the root navigator (which covers the whole window, menu included).
class CoqueLarge final : public QWidget {
    Q_OBJECT
public:
    // The sections, in the order of their slots.
    enum class _Rubrique {
        medicaments,
        pharmacies,
        infrastructures,
        medecin,
        pharmacie,
        verifier,
        actualites,
        solutions,
        sources,
    };
    static constexpr int nombreRubriques = 9;

    static constexpr int largeurMenu = 280;
    static constexpr int largeurMenuReduit = 72;

    class _Entree;
    class _Menu;
    class _Separateur;

    explicit CoqueLarge(QWidget* parent = nullptr);
    ~CoqueLarge() override;

    _Rubrique rubrique() const { return _rubrique; }
    // The section's navigator; nullptr until the section was first shown.
    Navigateur* navigateur(_Rubrique rubrique) const;
    // The section's slot in the sections area: empty until the section was first shown.
    QWidget* emplacement(_Rubrique rubrique) const;
    _Menu* menu() const { return _menu; }

private:
    // The slot of a section; makes its navigator when the section is current and has none.
    QWidget* _page(_Rubrique rubrique);
    // The root page of a section, made with its navigator as parent.
    static QWidget* _contenu(_Rubrique rubrique, QWidget* parent);
    // Chosen from the menu: the current section goes back to its root page, another one
    // becomes current.
    void _choisir(_Rubrique rubrique);

    _Rubrique _rubrique = _Rubrique::medicaments;
    std::array<QPointer<Navigateur>, nombreRubriques> _navigateurs;
    std::array<QWidget*, nombreRubriques> _emplacements{};
    _Menu* _menu;
    QFrame* _ligne;
    QStackedWidget* _pile;
    DansCoque* _dansCoque;
};

// One entry of the side menu: glyph (with its count badge) and label, or the glyph alone
// in the collapsed rail, where the label shows as a tooltip once the pointer rests on it.
// The selected entry has a rounded tinted background and its glyph and label in the
// accent blue. Tapping it runs its action.
class CoqueLarge::_Entree final : public QAbstractButton {
public:
    static constexpr int hauteur = 48;
    static constexpr int tailleIcone = 22;
    static constexpr int delaiBulleMs = 300;

    _Entree(const QString& id, Icones::Glyphe icone, std::function<void()> onTap,
            QWidget* parent = nullptr);

    QString id() const { return objectName().mid(7); }
    const Icones::Glyphe& icone() const { return _icone; }
    QString libelle() const { return _libelle; }
    bool selectionnee() const { return _selectionnee; }
    bool reduit() const { return _reduit; }
    int badge() const { return _badge; }
    // The badge view over the glyph (hidden while the count is 0).
    Badge* vueBadge() const { return _vueBadge; }
    QLabel* vueLibelle() const { return _vueLibelle; }

    void definirIcone(Icones::Glyphe icone);
    void definirLibelle(const QString& libelle);
    void definirSelectionnee(bool selectionnee);
    void definirReduit(bool reduit);
    void definirBadge(int nombre);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;
    void enterEvent(QEnterEvent* evenement) override;
    void leaveEvent(QEvent* evenement) override;

private:
    void actualiser();
    void declencher();
    void montrerBulle();

    Icones::Glyphe _icone;
    QString _libelle;
    bool _selectionnee = false;
    bool _reduit = false;
    int _badge = 0;
    std::function<void()> _onTap;

    QWidget* _boiteIcone;
    QLabel* _vueIcone;
    Badge* _vueBadge;
    QLabel* _vueLibelle;
    QTimer* _delaiBulle;
};

// The thin horizontal line between groups of menu entries.
class CoqueLarge::_Separateur final : public QFrame {
public:
    explicit _Separateur(QWidget* parent = nullptr);
};

// The side menu: head (icon, name and collapse button, or only the expand button when
// collapsed), then the section and action entries. The prescription block follows the
// two visibility flags of the prescription settings, the news entry's badge the unread
// count.
class CoqueLarge::_Menu final : public QWidget {
public:
    _Menu(_Rubrique rubrique, std::function<void(_Rubrique)> onChoisir, bool reduit,
          QWidget* parent = nullptr);

    _Rubrique rubrique() const { return _rubrique; }
    void definirRubrique(_Rubrique rubrique);
    bool reduit() const { return _reduit; }
    void definirReduit(bool reduit);

    // Every entry, in menu order, the hidden ones too.
    QList<_Entree*> entrees() const;
    // The entries shown, in menu order.
    QList<_Entree*> entreesVisibles() const;
    // The entry of that id ("medicaments", "laboratoires", "mail", ...), or nullptr.
    _Entree* entree(QStringView id) const;
    // The separator in front of the prescription block.
    _Separateur* separateurOrdonnances() const { return _separateurOrdonnances; }

    QToolButton* boutonReduire() const { return _boutonReduire; }
    QToolButton* boutonAfficher() const { return _boutonAfficher; }

protected:
    void changeEvent(QEvent* evenement) override;

private:
    struct Ligne {
        _Entree* entree;
        std::optional<_Rubrique> rubrique;
        QString fr;
        QString en;
        QString de;
    };

    _Entree* ajouter(QWidget* parent, const QString& id, QStringView glyphe,
                     std::optional<_Rubrique> rubrique, QString fr, QString en, QString de,
                     std::function<void()> action);
    void retranslate();
    void actualiserSelection();
    void actualiserOrdonnances();
    void actualiserActualites();

    void annoncerAVenir();
    void ecrireNousUnMail();
    void ouvrirSiteWeb();
    void revoirVisite();
    void choisirLangue();
    void ouvrirAPropos();

    _Rubrique _rubrique;
    std::function<void(_Rubrique)> _onChoisir;
    bool _reduit;

    std::vector<Ligne> _lignes;
    QScrollArea* _defilement;
    QWidget* _teteLarge;
    QWidget* _teteReduite;
    QLabel* _nom;
    QToolButton* _boutonReduire;
    QToolButton* _boutonAfficher;
    _Separateur* _separateurOrdonnances;
    QWidget* _groupeEspaces;
    QList<_Separateur*> _separateurs;
};
