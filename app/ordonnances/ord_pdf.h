#pragma once

#include "ordonnances/ordonnance.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <optional>

// The images printed on a prescription: PNG or JPEG bytes as the service stores them, or
// none. Immutable.
class OrdImagesPdf final {
public:
    OrdImagesPdf(std::optional<QByteArray> signature = {}, std::optional<QByteArray> cachet = {},
                 std::optional<QByteArray> logo = {})
        : _signature(std::move(signature)), _cachet(std::move(cachet)), _logo(std::move(logo)) {}

    // The signed-in doctor's images, from OrdApi::cacheImages or else the service.
    static QCoro::Task<OrdImagesPdf> charger();

    const std::optional<QByteArray>& signature() const { return _signature; }
    const std::optional<QByteArray>& cachet() const { return _cachet; }
    // The structure's logo when the service has one, else the doctor's own.
    const std::optional<QByteArray>& logo() const { return _logo; }

private:
    std::optional<QByteArray> _signature;
    std::optional<QByteArray> _cachet;
    std::optional<QByteArray> _logo;
};

// The PDF document of a prescription.
QCoro::Task<QByteArray> genererPdfOrdonnance(Ordonnance ordonnance, OrdImagesPdf images);
