#pragma once

#include "donnees/medicaments/colonnes_medicament.h"

#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

// A medicine-base document read straight from its bytes, for the bulk load: no tree of
// values is built, and nothing of the document is copied but the few texts that hold
// escapes, are repaired or are not JSON texts. The bytes are decoded as
// json_utils::decodeJsonBytes decodes them (same refusals, same texts, doubly encoded ones
// repaired): one pass checks the whole text and the document (so that a refused document
// is refused before anything is written) and reads each medicine into its row of
// medicaments_table, its texts pointing into the bytes; parcourir hands the rows over.
//
// The reader takes strict JSON only. Whatever it does not take goes to json_utils as
// before: either refused the same way (ErreurFormat, same message and position) or, in the
// few cases where nlohmann takes it (an integer beyond 64 bits, a decimal too small for a
// double, nesting deeper than 500 levels), read from the tree nlohmann builds. Either way
// the rows are those of Medicament::fromJson on the decoded document.
//
// The bytes must outlive the object. Used on one thread at a time (the database worker).
class DocumentMedBase final {
public:
    // Decodes and checks the bytes. Throws json_utils::ErreurFormat when they are not
    // JSON, and std::invalid_argument when the document is not an object or its
    // "medicaments" list is missing, null, empty or holds anything but objects (liste()).
    explicit DocumentMedBase(QByteArrayView octets);
    ~DocumentMedBase();
    DocumentMedBase(const DocumentMedBase&) = delete;
    DocumentMedBase& operator=(const DocumentMedBase&) = delete;

    // The number of medicines (at least 1).
    std::size_t nombre() const;

    // The text form of the document's "version" or "dpmlStand", as texte_json::texte
    // gives it; nullopt when the member is missing or null. No other member is kept:
    // any other key answers nullopt.
    std::optional<QString> membre(std::string_view cle) const;

    // Calls `f` with the row of each medicine, in the list's order. The row's texts hold
    // during the call only.
    void parcourir(const std::function<void(const colonnes_medicament::LigneDocument&)>& f) const;

    // The "medicaments" list of a decoded document, with the checks above
    // (std::invalid_argument).
    static const nlohmann::ordered_json& liste(const nlohmann::ordered_json& document);

private:
    struct Contenu;
    std::unique_ptr<Contenu> _contenu;
};
