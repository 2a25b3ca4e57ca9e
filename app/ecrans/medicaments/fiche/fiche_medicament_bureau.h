#pragma once

#include "donnees/medicaments/medicament.h"
#include "ecrans/visite/cibles_visite.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPointer>
#include <QWidget>

class EnTeteFiche;
class PanneauFiche;
class QVBoxLayout;

namespace details_medicament {
class AvisHorsListe;
class CarteAmm;
class SectionNotice;
} // namespace details_medicament

// The details of one medicine in the detail pane of the wide browser: the card head (icon
// with its authorisation mark, name, INN and form, the favourite and prescription
// actions), the off-list notice, the authorisation card, the information tiles and the
// leaflet section. The browser makes a new one for each record it selects. Shows the given
// record at once and the complete one as soon as it is looked up.
class FicheMedicamentBureau final : public QWidget {
    Q_OBJECT
public:
    explicit FicheMedicamentBureau(Medicament medicament, QWidget* parent = nullptr);

    const Medicament& medicament() const { return _medicament; }
    // The record shown now.
    const Medicament& affiche() const { return _affiche; }
    const QFuture<Medicament>& med() const { return _med; }

    PanneauFiche* panneau() const { return _panneau; }
    EnTeteFiche* enTete() const { return _enTete; }
    details_medicament::CarteAmm* carteAmm() const { return _carteAmm; }
    details_medicament::SectionNotice* sectionNotice() const { return _notice; }
    CleVisite& cleAmm() { return _cleAmm; }
    CleVisite& cleEffets() { return _cleEffets; }

protected:
    void changeEvent(QEvent* evenement) override;

private:
    static QCoro::Task<void> attendreComplet(QPointer<FicheMedicamentBureau> moi,
                                             QFuture<Medicament> futur);
    void montrer(const Medicament& medicament, bool premiere);
    void construireTuiles();

    Medicament _medicament;
    Medicament _affiche;
    QFuture<Medicament> _med;
    CleVisite _cleAmm{QStringLiteral("conseil AMM")};
    CleVisite _cleEffets{QStringLiteral("conseil effets")};

    PanneauFiche* _panneau;
    QVBoxLayout* _emplacementTete;
    EnTeteFiche* _enTete = nullptr;
    QWidget* _avis;
    details_medicament::CarteAmm* _carteAmm;
    QVBoxLayout* _emplacementTuiles;
    QWidget* _tuiles = nullptr;
    QWidget* _boiteNotice;
    QVBoxLayout* _emplacementNotice;
    details_medicament::SectionNotice* _notice = nullptr;
};
