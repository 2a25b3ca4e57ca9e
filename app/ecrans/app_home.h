#pragma once

#include <QPointer>
#include <QWidget>

class FondTiroir;
class Tiroir;

namespace accueil {
class AccueilEtroit;
class Planificateur;
} // namespace accueil

// The home screen, first page of the root navigator. In a large window it shows the wide
// shell (CoqueLarge); otherwise the narrow home (accueil::AccueilEtroit) and its drawer
// with the secondary entries, laid out in two panels when the body is at least 600 wide
// and in one column below. It switches live when the window is resized across those
// limits; the layout it leaves is discarded with its state.
//
// What it does later on its own (the start-up tour, the important news) is in
// accueil::Planificateur.
class AppHome final : public QWidget {
    Q_OBJECT
public:
    enum class Disposition { coque, deuxPanneaux, colonne };

    explicit AppHome(QWidget* parent = nullptr);
    ~AppHome() override;

    Disposition disposition() const { return _disposition; }

    // Opens the narrow home's drawer when the narrow home is shown and nothing lies above
    // it; otherwise does nothing.
    void _ouvrirMenu();
    // Closes that drawer when it is open; otherwise does nothing.
    void _fermerMenu();

protected:
    void resizeEvent(QResizeEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    Disposition dispositionVoulue() const;
    void actualiserDisposition();
    void placer();
    FondTiroir* fondTiroir();

    Disposition _disposition = Disposition::colonne;
    bool _construite = false;
    QPointer<QWidget> _contenu;
    QPointer<accueil::AccueilEtroit> _etroite;
    QPointer<Tiroir> _tiroir;
    accueil::Planificateur* _planificateur;
};
