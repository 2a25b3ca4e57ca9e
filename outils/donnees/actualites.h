#pragma once

#include <nlohmann/json.hpp>

// The maker's news as the prescription service hands them out ("messages.php").
namespace actualites {

// The answer: {"ok": true, "messages": [...]}. A dozen items in three languages spread
// over months, one of them important with a secure link, and the odd forms a reader must
// cope with: an Android-only item, each audience, an id given as text and one as a real
// number, a title given as plain text, dates written with a blank, with "Z" and without
// zone, a plain http link and an element that is not an object.
nlohmann::ordered_json messages();

} // namespace actualites
