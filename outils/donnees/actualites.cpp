/*
 * Builds one fixed JSON answer holding a list of news items, some regular and some deliberately
 * odd, to exercise a reader. Each item is written out literally and appended in order, with
 * trois() supplying the texts in three languages. The ordered JSON type keeps keys as inserted, so
 * the output stays the same from run to run. Nothing is read or stored, and each call returns a
 * fresh value.
 */
#include "actualites.h"

#include <string>

namespace actualites {

namespace {

using json = nlohmann::ordered_json;

// The pairs become a JSON object because each inner list starts with a string and has two
// elements. Keys come out as fr, en, de.
json trois(const std::string& fr, const std::string& en, const std::string& de) {
    return json{{"fr", fr}, {"en", en}, {"de", de}};
}

} // namespace

json messages() {
    // Starting from an explicit array keeps the type right even if no item were added; a default
    // value would be written as null.
    json liste = json::array();
    // The plainest regular item: it has neither "cible" nor "plateforme", so a reader must cope
    // with both keys being absent.
    liste.push_back(json{
        {"id", 1},
        {"titre", trois("Bienvenue sur Sorvane", "Welcome to Sorvane", "Willkommen bei Sorvane")},
        {"texte", trois("Retrouvez ici les nouvelles de l'équipe Sorvane.",
                        "Find the news of the Sorvane team here.",
                        "Hier finden Sie die Neuigkeiten des Sorvane-Teams.")},
        {"date", "2026-06-02T09:00:00Z"}});
    // Here the audience and platform are spelled out as "tous" and "toutes", next to the first
    // item that omits them. The date has a blank instead of "T" and no zone.
    liste.push_back(json{{"id", 2},
                         {"titre", trois("Nouvelles pharmacies de garde", "New on-duty pharmacies",
                                         "Neue Notdienst-Apotheken")},
                         {"texte", trois("Le tour de garde couvre désormais toutes les régions.",
                                         "The rota now covers every region.",
                                         "Der Notdienstplan deckt jetzt alle Regionen ab.")},
                         {"cible", "tous"},
                         {"plateforme", "toutes"},
                         {"date", "2026-07-15 08:30:00"}});
    // Sent as text: an item without a numeric id is not shown.
    liste.push_back(json{{"id", "3"},
                         {"titre", trois("Identifiant en texte", "Id as text", "Kennung als Text")},
                         {"date", "2026-07-20"}});
    // The literal 4.0 is stored as a floating-point number and written with its decimal part, so a
    // reader that accepts only integer types would miss this item. Its date carries an offset:
    // 10:00 at +01:00 is 09:00 UTC.
    liste.push_back(
        json{{"id", 4.0},
             {"titre", trois("Base des médicaments mise à jour", "Medicine base updated",
                             "Arzneimitteldatenbank aktualisiert")},
             {"texte", trois("Plus de 6 000 médicaments, avec leurs prix indicatifs.",
                             "More than 6,000 medicines, with their indicative prices.",
                             "Über 6.000 Arzneimittel mit ihren Richtpreisen.")},
             {"plateforme", "windows"},
             {"date", "2026-08-03T10:00:00+01:00"}});
    // Limited by "plateforme" alone, with no "cible", so the platform test can be checked
    // separately from the audience test.
    liste.push_back(
        json{{"id", 5},
             {"titre", trois("Sorvane sur Android", "Sorvane on Android", "Sorvane auf Android")},
             {"texte", trois("Réservé au téléphone.", "For phones only.", "Nur für Telefone.")},
             {"plateforme", "android"},
             {"date", "2026-08-20T12:00:00Z"}});
    // The reverse case of the Android item: an audience is given and the platform is left out.
    liste.push_back(
        json{{"id", 6},
             {"titre", trois("Ordonnances hors ligne", "Offline prescriptions", "Offline-Rezepte")},
             {"texte", trois("Les médecins peuvent émettre une ordonnance sans réseau.",
                             "Doctors can issue a prescription without network.",
                             "Ärztinnen und Ärzte können Rezepte ohne Netz ausstellen.")},
             {"cible", "medecins"},
             {"date", "2026-09-10T07:45:00Z"}});
    liste.push_back(
        json{{"id", 7},
             {"titre", trois("Délivrance simplifiée", "Simpler dispensing", "Einfachere Abgabe")},
             {"texte", trois("Les pharmacies voient l'historique de leurs délivrances.",
                             "Pharmacies see the history of their dispensing.",
                             "Apotheken sehen den Verlauf ihrer Abgaben.")},
             {"cible", "pharmacies"},
             {"date", "2026-09-25T16:00:00Z"}});
    // The date has the "T" but neither "Z" nor an offset, so the reader has to choose a zone for
    // it.
    liste.push_back(
        json{{"id", 8},
             {"titre", trois("Pour les professionnels", "For professionals", "Für Fachleute")},
             {"texte", trois("Une vérification plus rapide des ordonnances.",
                             "Faster prescription checks.", "Schnellere Rezeptprüfung.")},
             {"cible", "professionnels"},
             {"date", "2026-10-05T09:15:00"}});
    // A title given as plain text instead of one per language: not shown.
    liste.push_back(json{{"id", 9}, {"titre", "Titre sans langues"}, {"date", "2026-10-12"}});
    // The one item with "important" as a real boolean, and its link uses https. Adjacent literals
    // form a single text, so the blank at the end of each piece must stay.
    liste.push_back(
        json{{"id", 10},
             {"titre", trois("Mise à jour importante", "Important update", "Wichtiges Update")},
             {"texte", trois("Installez la nouvelle version de Sorvane pour garder l'accès aux "
                             "ordonnances électroniques.",
                             "Install the new version of Sorvane to keep access to electronic "
                             "prescriptions.",
                             "Installieren Sie die neue Version von Sorvane, um weiterhin auf "
                             "elektronische Rezepte zugreifen zu können.")},
             {"lien", "https://sorvane.example/mise-a-jour"},
             {"important", true},
             {"date", "2026-11-28T08:00:00Z"}});
    // A plain http link is not offered.
    liste.push_back(json{
        {"id", 11},
        {"titre", trois("Nos solutions informatiques", "Our IT solutions", "Unsere IT-Lösungen")},
        {"texte", trois("Découvrez ce que l'équipe réalise.", "See what the team builds.",
                        "Sehen Sie, was das Team entwickelt.")},
        {"lien", "http://sorvane.example/solutions"},
        {"cible", "visiteurs"},
        {"date", "2026-12-01 14:30"}});
    // Two irregularities at once: "important" is the text "true" rather than a boolean, and there
    // is no date at all. A reader that sorts by date needs a rule for this item.
    liste.push_back(json{{"id", 12},
                         {"titre", trois("Joyeuses fêtes", "Happy holidays", "Frohe Feiertage")},
                         {"texte", trois("Toute l'équipe Sorvane vous souhaite de belles fêtes.",
                                         "The whole Sorvane team wishes you happy holidays.",
                                         "Das ganze Sorvane-Team wünscht Ihnen frohe Feiertage.")},
                         {"important", "true"}});
    // A bare string as an array element: looking up "id" in it without first checking for an
    // object would fail.
    liste.push_back("pas un objet");
    // Both pairs start with a string, so the braces make an object and not an array of arrays. The
    // list is copied into it.
    return json{{"ok", true}, {"messages", liste}};
}

} // namespace actualites
