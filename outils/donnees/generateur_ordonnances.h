#pragma once

#include <nlohmann/json.hpp>
#include <string>

// The sample accounts of the stand-in prescription service: a verified doctor who may issue,
// a doctor whose documents are under review, a pharmacy, with their sign-in e-mails and
// passwords, and the pictures the first doctor keeps (signature as PNG, stamp as JPEG).
namespace generateur_ordonnances {

// {"medecins": [...], "pharmacies": [...], "limite_appareils": n}. Each account holds the
// record the service sends ("medecin" or "pharmacie" object) under "compte", and
// "email", "mot_de_passe" beside it; a doctor's "images" names the types it keeps.
nlohmann::ordered_json comptes();

// A small picture, as the bytes of a PNG file (drawn here) and of a JPEG file.
std::string imagePng();
std::string imageJpeg();

} // namespace generateur_ordonnances
