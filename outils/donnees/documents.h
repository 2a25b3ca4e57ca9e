#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// Writing of the generated documents.
namespace documents {

// Compact JSON as a PHP service sends it (UTF-8, no escapes beyond JSON's own), except that
// each element of a list of records (and each entry of a map of records) stands on a line
// of its own, so that a change of one record shows as a change of one line.
std::string serialiser(const nlohmann::ordered_json& document);

// Writes through a temporary file beside the target and a rename: a reader never sees a
// half-written document. Throws std::runtime_error on failure.
void ecrire(const std::filesystem::path& chemin, std::string_view contenu);

// FNV-1a, 32 bits: the version numbers are derived from the content they describe, so the
// same data always carry the same version and other data another one.
std::uint32_t empreinte(std::string_view octets);

// A version number in [1000, 99999] derived from the content.
int version(std::string_view contenu);

} // namespace documents
