#pragma once

#include "donnees/ordonnances/ordonnance.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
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

// The PDF document of a prescription: A4 or A5 by its paper format, as many pages as its
// lines need, each with the footer of the QR code, PIN and validity. Fixed texts are French
// then English whatever the interface's language. Throws when a font cannot be loaded or
// the document cannot be laid out; an image that does not decode is left out.
QCoro::Task<QByteArray> genererPdfOrdonnance(Ordonnance ordonnance, OrdImagesPdf images);

// Tests load the document's three fonts from another folder (one missing a file, say); none
// puts back the built-in ones.
void definirPolicesPdfPourTests(std::optional<QString> dossier = {});
