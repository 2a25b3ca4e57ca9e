#pragma once

#include <nlohmann/json.hpp>
#include <string>

// The sample accounts of the stand-in prescription service: a verified doctor who may issue,
// a doctor whose documents are under review (e-mail not confirmed, one document sent), a
// verified doctor who must accept the changed terms of use, a refused doctor, a verified
// pharmacy and one under review, with their sign-in e-mails and passwords ("ordonnance-"
// and the account's id), and the pictures the doctors keep (signature as PNG, stamp as JPEG).
namespace generateur_ordonnances {

// {"medecins": [...], "pharmacies": [...], "limite_appareils": n}. Each account holds the
// record the service sends ("medecin" or "pharmacie" object) under "compte", and
// "email", "mot_de_passe" beside it; a doctor's "images" names the types it keeps, and
// "conditions_a_accepter": true marks the one whose next issue asks for the terms.
nlohmann::ordered_json comptes();

// A small picture, as the bytes of a PNG file (drawn here) and of a JPEG file.
std::string imagePng();
std::string imageJpeg();

} // namespace generateur_ordonnances
