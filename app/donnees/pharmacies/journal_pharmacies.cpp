/*
 * Turns a captured exception into one warning in a Qt log category: the error is rethrown here so
 * that its dynamic type and text can be read, and the type name is made readable where the
 * compiler's ABI offers it.
 */
#include "donnees/pharmacies/journal_pharmacies.h"

#include <QString>
#include <string>
#include <typeinfo>
#include <utility>

#if defined(__GNUG__)
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#endif

Q_LOGGING_CATEGORY(lcPharmacies, "sorvane.pharmacies")

namespace journal_pharmacies {

namespace {

std::string nomType(const std::type_info& type) {
#if defined(__GNUG__)
    int etat = 0;
    // The demangler returns memory from malloc, so std::free has to release it; when demangling
    // fails, the raw name is used instead.
    std::unique_ptr<char, void (*)(void*)> lisible(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &etat), std::free);
    if (etat == 0 && lisible)
        return lisible.get();
#endif
    return type.name();
}

} // namespace

void journaliserErreur(std::exception_ptr erreur) {
    journaliserErreur(&lcPharmacies, std::move(erreur));
}

void journaliserErreur(Categorie categorie, std::exception_ptr erreur) {
    if (!erreur)
        return;
    // The messages of the HTTP client and of the database layer carry no query string,
    // header value or key.
    try {
        std::rethrow_exception(erreur);
    } catch (const std::exception& e) {
        qCWarning(categorie).noquote()
            << "Error:" << QString::fromStdString(nomType(typeid(e))) + u':' << e.what();
    } catch (...) {
        qCWarning(categorie) << "Error: unknown";
    }
}

} // namespace journal_pharmacies
