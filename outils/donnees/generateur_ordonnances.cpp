/*
 * Builds the demonstration accounts as JSON and two small pictures as raw file bytes, from
 * constants alone, so repeated calls give the same result. comptes() makes its records through
 * medecin() and officine(), then alters the one it has just added where a case differs from the
 * defaults. imagePng() draws pixels, wraps them in a zlib stream and frames that with
 * ajouterBloc(), which relies on crc32() and ajouter32(). imageJpeg() returns bytes held as a
 * constant.
 */
#include "generateur_ordonnances.h"

#include <array>
#include <cstdint>

namespace generateur_ordonnances {

namespace {

using json = nlohmann::ordered_json;

// The record goes under "compte", while the sign-in data and the list of kept pictures stay beside
// it. statut, peutEmettre and the picture flags are not checked against one another, so the caller
// must pass a combination that makes sense. The e-mail counts as confirmed, and the reason and
// documents stay empty, unless comptes() overwrites them.
json medecin(int id, const char* email, const char* nom, const char* prenom, const char* numero,
             const char* statut, bool peutEmettre, bool signature, bool cachet) {
    json compte = json::object();
    compte["id"] = id;
    compte["email"] = email;
    compte["email_verifie"] = true;
    compte["nom"] = nom;
    compte["prenom"] = prenom;
    compte["specialite"] = "Médecine générale";
    compte["numero_ordre"] = numero;
    // The last digit of the id completes the number, so 12 ends in 02; ids sharing a last digit
    // share a telephone.
    compte["telephone"] = "+237 6 99 00 00 0" + std::to_string(id % 10);
    compte["pays"] = "CM";
    compte["ville"] = "Douala";
    compte["adresse"] = "Rue des Palmiers";
    compte["structure_nom"] = "Cabinet des Palmiers";
    compte["statut"] = statut;
    compte["motif_statut"] = "";
    compte["format_papier"] = "A5";
    compte["a_signature"] = signature;
    compte["a_cachet"] = cachet;
    compte["a_logo"] = false;
    compte["documents"] = json::array();
    // statut is a char pointer, so it becomes a std::string first: a bare != would compare
    // addresses, not texts.
    compte["identite_modifiable"] = std::string(statut) != "verifie";
    compte["peut_emettre"] = peutEmettre;
    // Built from the same flags as "a_signature" and "a_cachet", so the list and the record agree:
    // a signature without a stamp gives ["signature"], and neither gives an empty array rather
    // than null.
    json images = json::array();
    if (signature)
        images.push_back("signature");
    if (cachet)
        images.push_back("cachet");
    return json{{"email", email},
                {"mot_de_passe", "ordonnance-" + std::to_string(id)},
                {"compte", compte},
                {"images", images}};
}

// Unlike medecin(), derives the rights from statut alone: "verifie" gives a confirmed e-mail, the
// right to dispense and a locked identity, and another status gives the reverse of all three.
json officine(int id, const char* email, const char* nom, const char* responsable,
              const char* statut) {
    const bool verifie = std::string(statut) == "verifie";
    json compte = json::object();
    compte["id"] = id;
    compte["email"] = email;
    compte["email_verifie"] = verifie;
    compte["nom"] = nom;
    compte["responsable"] = responsable;
    // Id 40 gives CM-OP-1240. The telephone below takes the id whole, so its length holds for
    // two-digit ids.
    compte["numero_ordre"] = "CM-OP-" + std::to_string(1200 + id);
    compte["telephone"] = "+237 6 77 00 00 " + std::to_string(id);
    compte["ville"] = "Douala";
    compte["adresse"] = "Boulevard de la Liberté";
    compte["pays"] = "CM";
    compte["statut"] = statut;
    compte["motif_statut"] = "";
    compte["documents"] = json::array();
    compte["identite_modifiable"] = !verifie;
    compte["peut_delivrer"] = verifie;
    return json{
        {"email", email}, {"mot_de_passe", "ordonnance-" + std::to_string(id)}, {"compte", compte}};
}

// The CRC-32 that PNG blocks carry, computed bit by bit without a table: it starts from all ones
// and is inverted at the end.
std::uint32_t crc32(const std::string& octets) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : octets) {
        // A plain char may be signed: without the cast, byte 0x89 would widen to 0xFFFFFF89 and
        // spoil the upper 24 bits.
        crc ^= static_cast<unsigned char>(c);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied or skipped without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes the most significant byte first, as PNG fields and the zlib checksum require, whatever
// the machine's own byte order: 200 gives 00 00 00 C8.
void ajouter32(std::string& sortie, std::uint32_t valeur) {
    for (int decalage = 24; decalage >= 0; decalage -= 8)
        sortie.push_back(static_cast<char>((valeur >> decalage) & 0xFF));
}

// Writes length, type, data and checksum. The length counts the data alone, but the checksum
// covers type and data, hence the joined string. type must have four characters; empty data, as
// for IEND, gives length 0 and a checksum of the type.
void ajouterBloc(std::string& png, const char* type, const std::string& donnees) {
    ajouter32(png, static_cast<std::uint32_t>(donnees.size()));
    const std::string bloc = std::string(type) + donnees;
    png += bloc;
    ajouter32(png, crc32(bloc));
}

} // namespace

json comptes() {
    json medecins = json::array();
    medecins.push_back(medecin(12, "medecin.verifie@exemple.cm", "Mballa", "Irène", "CM-OM-4521",
                               "verifie", true, true, true));
    medecins.push_back(medecin(13, "medecin.attente@exemple.cm", "Tchoua", "Paul", "CM-OM-7788",
                               "en_attente", false, false, false));
    // back() is the doctor just added, so such changes must stay between its push_back and the
    // next one.
    medecins.back()["compte"]["email_verifie"] = false;
    medecins.back()["compte"]["documents"].push_back(
        json{{"id", 1}, {"type", "carte_professionnelle"}, {"cree_le", "2026-11-02 10:00:00"}});
    // Verified, but the terms of use changed since the last issue.
    medecins.push_back(medecin(14, "medecin.conditions@exemple.cm", "Ngo Bassa", "Esther",
                               "CM-OM-3107", "verifie", true, true, false));
    medecins.back()["conditions_a_accepter"] = true;
    medecins.push_back(medecin(15, "medecin.refuse@exemple.cm", "Abena", "Louis", "CM-OM-9902",
                               "refuse", false, false, false));
    medecins.back()["compte"]["motif_statut"] = "Justificatif illisible";

    json pharmacies = json::array();
    pharmacies.push_back(officine(40, "pharmacie@exemple.cm", "Pharmacie du Rond-Point",
                                  "Dr Alice Ekambi", "verifie"));
    pharmacies.push_back(officine(41, "pharmacie.attente@exemple.cm", "Pharmacie de la Gare",
                                  "Dr Samuel Fouda", "en_attente"));

    return json{{"medecins", medecins}, {"pharmacies", pharmacies}, {"limite_appareils", 3}};
}

std::string imagePng() {
    // 8 × 8 pixels, RGB, one uncompressed deflate block.
    constexpr int cote = 8;
    // A row is one filter byte and 8 × 3 colour bytes, so the eight rows make 200 bytes.
    std::string lignes;
    for (int y = 0; y < cote; ++y) {
        lignes.push_back('\0'); // no filter
        for (int x = 0; x < cote; ++x) {
            // Marks the two diagonals: x = 0 and 7 in row 0, x = 3 and 4 in row 3.
            const bool trait = x == y || x + y == cote - 1;
            lignes += trait ? std::string("\x1e\x5a\xa0", 3) : std::string("\xf5\xf5\xf5", 3);
        }
    }
    // Adler-32, taken over the raw rows and not over the block header added below. The modulus
    // keeps both sums under 65536, so they can later be packed into one 32-bit value.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char c : lignes) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block has a 16-bit length, so this single block can carry at most 65535 bytes; a
    // much larger picture would need several.
    const auto taille = static_cast<std::uint16_t>(lignes.size());
    std::string zlib = "\x78\x01";
    zlib.push_back('\x01'); // last block, stored
    // Deflate wants the length low byte first, then its complement, unlike the other multi-byte
    // fields here: 200 gives C8 00 37 FF.
    zlib.push_back(static_cast<char>(taille & 0xFF));
    zlib.push_back(static_cast<char>(taille >> 8));
    zlib.push_back(static_cast<char>(~taille & 0xFF));
    zlib.push_back(static_cast<char>((~taille >> 8) & 0xFF));
    zlib += lignes;
    ajouter32(zlib, (b << 16) | a);

    std::string entete;
    ajouter32(entete, cote);
    ajouter32(entete, cote);
    // The explicit length keeps the three zero bytes, which would otherwise end the text; with
    // width and height the header reaches the required 13 bytes.
    entete += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no interlace

    // The signature opens the file, then IHDR has to be the first block and IEND the last.
    std::string png = "\x89PNG\r\n\x1a\n";
    ajouterBloc(png, "IHDR", entete);
    ajouterBloc(png, "IDAT", zlib);
    ajouterBloc(png, "IEND", std::string());
    return png;
}

std::string imageJpeg() {
    // A 16 × 16 picture (a light square on blue), drawn once and saved as JPEG at quality 40.
    static const char octets[] =
        "\xff\xd8\xff\xe0\x00\x10\x4a\x46\x49\x46\x00\x01\x01\x01\x00\x60\x00\x60\x00\x00\xff\xdb"
        "\x00\x43\x00\x14\x0e\x0f\x12\x0f\x0d\x14\x12\x10\x12\x17\x15\x14\x18\x1e\x32\x21\x1e\x1c"
        "\x1c\x1e\x3d\x2c\x2e\x24\x32\x49\x40\x4c\x4b\x47\x40\x46\x45\x50\x5a\x73\x62\x50\x55\x6d"
        "\x56\x45\x46\x64\x88\x65\x6d\x77\x7b\x81\x82\x81\x4e\x60\x8d\x97\x8c\x7d\x96\x73\x7e\x81"
        "\x7c\xff\xdb\x00\x43\x01\x15\x17\x17\x1e\x1a\x1e\x3b\x21\x21\x3b\x7c\x53\x46\x53\x7c\x7c"
        "\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c"
        "\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c"
        "\x7c\x7c\x7c\x7c\xff\xc0\x00\x11\x08\x00\x10\x00\x10\x03\x01\x22\x00\x02\x11\x01\x03\x11"
        "\x01\xff\xc4\x00\x1f\x00\x00\x01\x05\x01\x01\x01\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\xff\xc4\x00\xb5\x10\x00\x02\x01\x03\x03"
        "\x02\x04\x03\x05\x05\x04\x04\x00\x00\x01\x7d\x01\x02\x03\x00\x04\x11\x05\x12\x21\x31\x41"
        "\x06\x13\x51\x61\x07\x22\x71\x14\x32\x81\x91\xa1\x08\x23\x42\xb1\xc1\x15\x52\xd1\xf0\x24"
        "\x33\x62\x72\x82\x09\x0a\x16\x17\x18\x19\x1a\x25\x26\x27\x28\x29\x2a\x34\x35\x36\x37\x38"
        "\x39\x3a\x43\x44\x45\x46\x47\x48\x49\x4a\x53\x54\x55\x56\x57\x58\x59\x5a\x63\x64\x65\x66"
        "\x67\x68\x69\x6a\x73\x74\x75\x76\x77\x78\x79\x7a\x83\x84\x85\x86\x87\x88\x89\x8a\x92\x93"
        "\x94\x95\x96\x97\x98\x99\x9a\xa2\xa3\xa4\xa5\xa6\xa7\xa8\xa9\xaa\xb2\xb3\xb4\xb5\xb6\xb7"
        "\xb8\xb9\xba\xc2\xc3\xc4\xc5\xc6\xc7\xc8\xc9\xca\xd2\xd3\xd4\xd5\xd6\xd7\xd8\xd9\xda\xe1"
        "\xe2\xe3\xe4\xe5\xe6\xe7\xe8\xe9\xea\xf1\xf2\xf3\xf4\xf5\xf6\xf7\xf8\xf9\xfa\xff\xc4\x00"
        "\x1f\x01\x00\x03\x01\x01\x01\x01\x01\x01\x01\x01\x01\x00\x00\x00\x00\x00\x00\x01\x02\x03"
        "\x04\x05\x06\x07\x08\x09\x0a\x0b\xff\xc4\x00\xb5\x11\x00\x02\x01\x02\x04\x04\x03\x04\x07"
        "\x05\x04\x04\x00\x01\x02\x77\x00\x01\x02\x03\x11\x04\x05\x21\x31\x06\x12\x41\x51\x07\x61"
        "\x71\x13\x22\x32\x81\x08\x14\x42\x91\xa1\xb1\xc1\x09\x23\x33\x52\xf0\x15\x62\x72\xd1\x0a"
        "\x16\x24\x34\xe1\x25\xf1\x17\x18\x19\x1a\x26\x27\x28\x29\x2a\x35\x36\x37\x38\x39\x3a\x43"
        "\x44\x45\x46\x47\x48\x49\x4a\x53\x54\x55\x56\x57\x58\x59\x5a\x63\x64\x65\x66\x67\x68\x69"
        "\x6a\x73\x74\x75\x76\x77\x78\x79\x7a\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x92\x93\x94\x95"
        "\x96\x97\x98\x99\x9a\xa2\xa3\xa4\xa5\xa6\xa7\xa8\xa9\xaa\xb2\xb3\xb4\xb5\xb6\xb7\xb8\xb9"
        "\xba\xc2\xc3\xc4\xc5\xc6\xc7\xc8\xc9\xca\xd2\xd3\xd4\xd5\xd6\xd7\xd8\xd9\xda\xe2\xe3\xe4"
        "\xe5\xe6\xe7\xe8\xe9\xea\xf2\xf3\xf4\xf5\xf6\xf7\xf8\xf9\xfa\xff\xda\x00\x0c\x03\x01\x00"
        "\x02\x11\x03\x11\x00\x3f\x00\x66\x95\xa6\x7f\x69\x79\xbf\xbe\xf2\xfc\xbc\x7f\x0e\x73\x9c"
        "\xfb\xfb\x51\xaa\xe9\x9f\xd9\xbe\x57\xef\xbc\xcf\x33\x3f\xc3\x8c\x63\x1e\xfe\xf4\x69\x5a"
        "\x9f\xf6\x6f\x9b\xfb\x9f\x33\xcc\xc7\xf1\x63\x18\xcf\xb7\xbd\x1a\xae\xa7\xfd\xa5\xe5\x7e"
        "\xe7\xcb\xf2\xf3\xfc\x59\xce\x71\xed\xed\x5d\xbe\xff\x00\x3f\x91\xcb\xee\xf2\xf9\x9f\xff"
        "\xd9";
    // sizeof counts the literal's final terminator, so one is taken off. The length must be passed
    // because the data contains zero bytes: reading it as a plain C string would stop after four
    // bytes.
    return std::string(octets, sizeof octets - 1);
}

} // namespace generateur_ordonnances
