#pragma once

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QSizeF>
#include <QWidget>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>

class FondTiroir;
class Tiroir;

// The home screen, first page of the root navigator. In a large window it shows the wide
// shell (CoqueLarge); otherwise the narrow home: four section tiles, the services banner,
// the news button and a drawer with the secondary entries, laid out in two panels when
// the body is at least 600 wide and in one column below. It switches live when the window
// is resized across those limits; the layout it leaves is discarded with its state.
//
// After the first frame it waits 4 seconds, runs the tour's start-up check, then shows the
// first unread important news item; that check runs again whenever the news list changes,
// but never while an item is showing, while the tour blocks messages or while a page lies
// above the home.
class AppHome final : public QWidget {
    Q_OBJECT
public:
    enum class Disposition { coque, deuxPanneaux, colonne };

    // The tile grid of a narrow layout: one tile is largeurTuile x hauteurTuile, the tiles
    // are espacement apart in both directions with marge around the grid.
    struct Grille {
        int colonnes = 1;
        int rangees = 4;
        double largeurTuile = 0;
        double hauteurTuile = 0;
        double espacement = 0;
        double marge = 0;

        double ratio() const { return hauteurTuile > 0 ? largeurTuile / hauteurTuile : 0; }
        double hauteurTotale() const {
            return 2 * marge + rangees * hauteurTuile + (rangees - 1) * espacement;
        }
    };

    class _TexteTuile;

    explicit AppHome(QWidget* parent = nullptr);
    ~AppHome() override;

    Disposition disposition() const { return _disposition; }

    // Opens the narrow home's drawer when the narrow home is shown and nothing lies above
    // it; otherwise does nothing.
    void _ouvrirMenu();
    // Closes that drawer when it is open; otherwise does nothing.
    void _fermerMenu();
    // The important-news check: shows the first unread important item after the next
    // frame, unless one is showing, messages are blocked or a page lies above the home.
    void _messageImportant();

    // Two-panel grid for the right panel's width and height.
    static Grille grilleDeuxPanneaux(QSizeF disponible);
    // One-column grid for the grid's available width and height; coteCourt is the
    // window's shorter side.
    static Grille grilleColonne(QSizeF disponible, double coteCourt);
    // Starting size of the two-panel tile labels for a window of this size.
    static double tailleTexteDeuxPanneaux(QSizeF fenetre);

    // What shows an important item: actualites_page::montrerActualiteImportante unless
    // replaced (tests observe it here); an empty function restores it.
    using MontrerActualite = std::function<QCoro::Task<void>(QPointer<QWidget>)>;
    static void definirMontrerActualite(MontrerActualite montrer);
    // The wait between the first frame and the tour's start-up check (4 seconds).
    static void definirAttenteDemarrage(std::chrono::milliseconds attente);

protected:
    void resizeEvent(QResizeEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    struct Etroite;

    Disposition dispositionVoulue() const;
    void actualiserDisposition();
    void construireEtroite(Disposition disposition);
    void placer();
    void placerDeuxPanneaux();
    void placerColonne();
    void ouvrirTuile(int index);
    FondTiroir* fondTiroir();
    void retranslate();

    static QCoro::Task<void> _apresPremiereImage(QPointer<AppHome> accueil);
    static QCoro::Task<void> _montrerMessage(QPointer<AppHome> accueil);
    static QCoro::Task<void> _revoirVisite(QPointer<AppHome> accueil);

    Disposition _disposition = Disposition::colonne;
    bool _construite = false;
    QPointer<QWidget> _contenu;
    std::unique_ptr<Etroite> _etroite;
    QPointer<Tiroir> _tiroir;
    bool _messageEnCours = false;
};

// The self-fitting tile label: white, bold, centred. It starts at the given size and,
// while above 12, shrinks by 8 % until the text fits its own area: every word alone on
// one line no wider than the area, and the whole wrapped text no taller than it.
class AppHome::_TexteTuile final : public QLabel {
public:
    static constexpr double tailleMin = 12;
    static constexpr double facteur = 0.92;
    static constexpr double hauteurLibre = std::numeric_limits<double>::infinity();

    _TexteTuile(const QString& texte, double taille, QWidget* parent = nullptr);

    void definirTexte(const QString& texte);
    void definirTailleDepart(double taille);
    double tailleDepart() const { return _depart; }
    // The size in use (point size of the label's font).
    double tailleRetenue() const { return _retenue; }

    // The fitting loop: from depart, multiplied by facteur while above tailleMin and not
    // tient(size). The size that ends the loop is used, also when it fell to or below
    // tailleMin untested; a start at or below tailleMin is used unchanged.
    static double tailleAjustee(double depart, const std::function<bool(double)>& tient);
    // Whether texte fits in disponible at size taille in police (merged font); a height of
    // hauteurLibre means unbounded.
    static bool tient(const QString& texte, double taille, QSizeF disponible, const QFont& police);

protected:
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void ajuster();

    double _depart;
    double _retenue;
};
