#pragma once

#include <nlohmann/json.hpp>

// The maker's services document: the copy built into the module and the one the stand-in
// serves, a version higher, with one project more, an inactive one, an introduction given
// as a plain string and a text in English only.
namespace solutions {

nlohmann::ordered_json documentAsset();
nlohmann::ordered_json documentServi();

} // namespace solutions
