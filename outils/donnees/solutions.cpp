/*
 * Builds a JSON document that presents a software maker's services, in a built-in form and a
 * served form. Both forms go through one assembly function, which adds the same headline, service
 * list and contact block, and differ only in version, introduction and project list. Small helpers
 * give the translated texts, services and projects their shape. The served form starts from the
 * built-in project list and appends to it. Nothing is shared between calls, and the ordered JSON
 * type keeps the keys in the order they are written here.
 */
#include "solutions.h"

#include <string>

namespace solutions {

namespace {

using json = nlohmann::ordered_json;

// The served document uses this number plus one, 4 against 3, so raising it moves both and keeps
// the served one ahead.
constexpr int versionAsset = 3;

// One text in three languages, keyed by language code. The library makes an object of the braces
// because each inner pair starts with a string.
json trois(const std::string& fr, const std::string& en, const std::string& de) {
    return json{{"fr", fr}, {"en", en}, {"de", de}};
}

// The icon is an untranslated key. Title and text are taken as JSON values, so the caller passes
// whole language objects.
json service(const std::string& icone, json titre, json texte) {
    return json{{"icone", icone}, {"titre", std::move(titre)}, {"texte", std::move(texte)}};
}

// Type and text are JSON values rather than strings, which lets documentServi pass an object
// holding a single language. No "actif" key is set here; a caller that needs it adds it to the
// result.
json realisation(const std::string& nom, const std::string& lien, json type, json texte) {
    return json{
        {"nom", nom}, {"lien", lien}, {"type", std::move(type)}, {"texte", std::move(texte)}};
}

// The order of the calls is the order of the array in the document.
json services() {
    json liste = json::array();
    liste.push_back(
        service("sante", trois("Logiciels de santé", "Healthcare software", "Gesundheitssoftware"),
                trois("Dossiers patients, pharmacies et laboratoires : des outils pensés pour les "
                      "soignants.",
                      "Patient records, pharmacies and laboratories: tools designed for carers.",
                      "Patientenakten, Apotheken und Labore: Werkzeuge für Pflegende.")));
    liste.push_back(service(
        "logiciel", trois("Logiciels sur mesure", "Custom software", "Individuelle Software"),
        trois("Applications de bureau et mobiles adaptées à votre activité.",
              "Desktop and mobile applications fitted to your business.",
              "Desktop- und Mobilanwendungen für Ihren Betrieb.")));
    liste.push_back(service("web", trois("Sites web", "Websites", "Webseiten"),
                            trois("Sites vitrines, boutiques en ligne et portails.",
                                  "Showcase sites, online shops and portals.",
                                  "Firmenauftritte, Onlineshops und Portale.")));
    liste.push_back(service("conseil", trois("Conseil", "Consulting", "Beratung"),
                            trois("Audit de vos outils et accompagnement de vos projets.",
                                  "A review of your tools and support for your projects.",
                                  "Prüfung Ihrer Werkzeuge und Begleitung Ihrer Projekte.")));
    liste.push_back(service("formation", trois("Formation", "Training", "Schulung"),
                            trois("Vos équipes formées à leurs nouveaux outils.",
                                  "Your teams trained on their new tools.",
                                  "Ihre Teams geschult für ihre neuen Werkzeuge.")));
    liste.push_back(service(
        "application", trois("Applications mobiles", "Mobile apps", "Mobile Apps"),
        trois("Android et iOS, en ligne comme hors ligne.", "Android and iOS, online and offline.",
              "Android und iOS, online wie offline.")));
    return liste;
}

// The projects common to both documents. Each call returns a fresh array, so documentServi can
// append to its own without changing what documentAsset gives.
json realisationsAsset() {
    json liste = json::array();
    liste.push_back(realisation(
        "Sorvane", "https://play.google.com/store/apps/details?id=com.brenlot.sorvane",
        trois("Application", "App", "App"),
        trois("Médicaments, pharmacies de garde et établissements de santé du Cameroun.",
              "Medicines, on-duty pharmacies and health facilities of Cameroon.",
              "Arzneimittel, Notdienst-Apotheken und Gesundheitseinrichtungen Kameruns.")));
    liste.push_back(realisation("Clinique des Palmiers", "https://www.cliniquedespalmiers.example/",
                                trois("Site web", "Website", "Webseite"),
                                trois("Site et prise de rendez-vous en ligne.",
                                      "Website and online appointments.",
                                      "Webseite und Online-Terminvergabe.")));
    return liste;
}

// The telephone and whatsapp entries hold the same digits grouped differently, so compare them
// without their spaces. The site has no scheme in front, unlike the project links.
json contact() {
    return json{
        {"email", "contact@plumwick.example"},
        {"telephone", "+237 6 99 00 00 00"},
        {"whatsapp", "+237 699 00 00 00"},
        {"site", "www.plumwick.example"},
        {"appel", trois("Un projet ? Parlons-en.", "A project in mind? Let's talk.",
                        "Ein Projekt? Sprechen wir darüber.")},
        {"objet", trois("Demande d'information", "Information request", "Informationsanfrage")},
        {"corps", trois("Bonjour,", "Hello,", "Guten Tag,")},
        {"messageWhatsapp", trois("Bonjour, je souhaite en savoir plus sur vos services.",
                                  "Hello, I would like to know more about your services.",
                                  "Guten Tag, ich möchte mehr über Ihre Leistungen erfahren.")}};
}

// The introduction may be a language object or a plain string; both fit the JSON parameter and are
// stored as given. A key added here appears in both documents, and its place in the braces sets
// its place in the output.
json document(int version, json intro, json realisations) {
    return json{{"version", version},
                {"accroche", trois("Le numérique au service de votre structure",
                                   "Digital tools for your organisation",
                                   "Digitale Lösungen für Ihr Unternehmen")},
                {"intro", std::move(intro)},
                {"services", services()},
                {"realisations", std::move(realisations)},
                {"contact", contact()}};
}

} // namespace

// Every text of this form carries all three languages, and none of its projects has an "actif"
// key.
json documentAsset() {
    return document(versionAsset,
                    trois("Nous concevons des logiciels, des sites web et des applications "
                          "mobiles, de l'idée à la mise en service.",
                          "We design software, websites and mobile apps, from the idea to "
                          "going live.",
                          "Wir entwickeln Software, Webseiten und mobile Apps, von der Idee bis "
                          "zum Betrieb."),
                    realisationsAsset());
}

// Ends with four projects: the two shared ones, one with a type in a single language, and one
// marked inactive.
json documentServi() {
    json realisations = realisationsAsset();
    // A type in English only: it shows in every language.
    realisations.push_back(realisation(
        "Laboratoire Horizon", "https://labohorizon.example/resultats", json{{"en", "Web portal"}},
        trois("Résultats d'analyses consultables en ligne.", "Test results available online.",
              "Laborergebnisse online abrufbar.")));
    json inactif = realisation("Ancien portail", "https://ancien.example/",
                               trois("Site web", "Website", "Webseite"),
                               trois("Retiré.", "Retired.", "Eingestellt."));
    // Set on this entry alone; the other projects lack the key instead of holding true. It must
    // come before the push below, which moves the object away.
    inactif["actif"] = false;
    realisations.push_back(std::move(inactif));
    // A plain string: the French text, shown in every language.
    return document(versionAsset + 1,
                    "Logiciels, sites web et applications mobiles : plus de dix ans "
                    "d'expérience au Cameroun.",
                    std::move(realisations));
}

} // namespace solutions
