#include "ordonnances/ord_pdf.h"

#include <stdexcept>

// --- Still to build: each fails at once.
QCoro::Task<OrdImagesPdf> OrdImagesPdf::charger() {
    throw std::logic_error("operation not built yet");
}

QCoro::Task<QByteArray> genererPdfOrdonnance(Ordonnance, OrdImagesPdf) {
    throw std::logic_error("operation not built yet");
}
