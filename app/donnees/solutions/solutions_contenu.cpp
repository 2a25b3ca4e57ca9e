/*
 * Turns the decoded services document into immutable records, from the top object down:
 * SolutionsContenu::fromJson checks the overall shape, then hands each element to the fromJson of
 * its own record. Only the structure is strict: a wrong container or element throws ErreurFormat,
 * so no half-built document ever comes out. Absent or oddly typed texts are tolerated and become
 * empty or their JSON text.
 */
#include "donnees/solutions/solutions_contenu.h"

#include <charconv>
#include <string>

namespace {

using Json = nlohmann::ordered_json;
using solutions::TexteTraduit;

// The member of an object, or null when it is absent.
const Json& membre(const Json& objet, const char* cle) {
    // Static so that the reference returned for an absent member outlives the call. The reference
    // to a member that is found lives only as long as objet.
    static const Json nul;
    const auto trouve = objet.find(cle);
    return trouve == objet.end() ? nul : *trouve;
}

// The text form of a value: a string as it is, "" for null, else its JSON text (7, 7.5,
// true).
std::string texteBrut(const Json& valeur) {
    if (valeur.is_string())
        return valeur.get<std::string>();
    if (valeur.is_null())
        return {};
    // With replace, invalid UTF-8 inside the value becomes U+FFFD; the default handler would throw
    // instead.
    return valeur.dump(-1, ' ', false, Json::error_handler_t::replace);
}

QString texteDe(const Json& objet, const char* cle) {
    return QString::fromStdString(texteBrut(membre(objet, cle)));
}

// An absent member arrives as null and gives a text without entries, not an error.
TexteTraduit traduitDe(const Json& objet, const char* cle) {
    return TexteTraduit::fromJson(membre(objet, cle));
}

void exigerObjet(const Json& valeur) {
    if (!valeur.is_object())
        throw SolutionsContenu::ErreurFormat("solutions.json : objet attendu");
}

} // namespace

SolutionsService SolutionsService::fromJson(const Json& objet) {
    exigerObjet(objet);
    SolutionsService service;
    service._icone = texteDe(objet, "icone");
    service._titre = traduitDe(objet, "titre");
    service._texte = traduitDe(objet, "texte");
    return service;
}

SolutionsRealisation SolutionsRealisation::fromJson(const Json& objet) {
    exigerObjet(objet);
    SolutionsRealisation realisation;
    realisation._nom = texteDe(objet, "nom");
    realisation._lien = texteDe(objet, "lien");
    const Json& actif = membre(objet, "actif");
    // An absent member, null, 0 and the string "false" all leave the project active.
    realisation._actif = !(actif.is_boolean() && !actif.get<bool>());
    realisation._type = traduitDe(objet, "type");
    realisation._texte = traduitDe(objet, "texte");
    return realisation;
}

SolutionsContact SolutionsContact::fromJson(const Json& objet) {
    exigerObjet(objet);
    SolutionsContact contact;
    contact._email = texteDe(objet, "email").trimmed();
    contact._telephone = texteDe(objet, "telephone").trimmed();
    contact._whatsapp = texteDe(objet, "whatsapp").trimmed();
    contact._site = texteDe(objet, "site").trimmed();
    contact._appel = traduitDe(objet, "appel");
    contact._objet = traduitDe(objet, "objet");
    contact._corps = traduitDe(objet, "corps");
    contact._messageWhatsapp = traduitDe(objet, "messageWhatsapp");
    return contact;
}

std::int64_t SolutionsContenu::versionDe(const Json& valeur) {
    const std::string texte = texteBrut(valeur);
    std::int64_t version = 0;
    const char* fin = texte.data() + texte.size();
    // from_chars accepts neither a leading blank nor a plus sign and stops at the first character
    // that is not a digit: "7.5" stops at the point, so lu differs from fin and the result is 0. A
    // number too large for 64 bits also gives 0.
    const auto [lu, erreur] = std::from_chars(texte.data(), fin, version);
    if (erreur != std::errc{} || lu != fin)
        return 0;
    return version;
}

SolutionsContenu SolutionsContenu::fromJson(const Json& valeur) {
    exigerObjet(valeur);
    const Json& services = membre(valeur, "services");
    const Json& realisations = membre(valeur, "realisations");
    const Json& contact = membre(valeur, "contact");
    // An absent member comes back as null and fails here; an empty list passes.
    if (!services.is_array() || !realisations.is_array() || !contact.is_object())
        throw ErreurFormat("solutions.json : services, realisations ou contact manquant");

    SolutionsContenu contenu(SolutionsContact::fromJson(contact));
    // A missing version is no error: it counts as 0, the lowest rank against a document with a
    // positive version.
    contenu._version = versionDe(membre(valeur, "version"));
    contenu._accroche = traduitDe(valeur, "accroche");
    contenu._intro = traduitDe(valeur, "intro");
    contenu._services.reserve(static_cast<qsizetype>(services.size()));
    for (const Json& service : services)
        contenu._services.append(SolutionsService::fromJson(service));
    contenu._realisations.reserve(static_cast<qsizetype>(realisations.size()));
    for (const Json& realisation : realisations)
        contenu._realisations.append(SolutionsRealisation::fromJson(realisation));
    return contenu;
}
