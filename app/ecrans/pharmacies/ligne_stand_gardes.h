#pragma once

#include "noyau/observable.h"

#include <QDateTime>
#include <QLabel>
#include <optional>

// The line that dates the on-duty rota: "Calendrier des gardes à jour au " and the date
// of the last rota download (pharmacies_page_body::standGardes), in small grey type across
// the full width; hidden while no download moment is known. Follows the rota store's
// download moment, so it changes as soon as a download ends, and the language.
class LigneStandGardes final : public QLabel {
    Q_OBJECT
public:
    // `chargeesLe`: the rota store's download moment (PharmaGardesBloc::gardesChargeesLe),
    // which outlives the line.
    explicit LigneStandGardes(const Observable<std::optional<QDateTime>>& chargeesLe,
                              QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void actualiser();

    const Observable<std::optional<QDateTime>>& _chargeesLe;
};
