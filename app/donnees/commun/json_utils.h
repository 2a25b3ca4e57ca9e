#pragma once

#include <QByteArrayView>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace socle {
struct ReponseHttp;
}

// Decoding of the JSON documents the module downloads or ships.
//
// The maker's documents are not always clean UTF-8: some carry a byte order mark, some hold
// malformed bytes, and some texts were encoded twice ("MÃ©dicament" for "Médicament": the
// UTF-8 bytes read as Latin-1 and encoded again). Decoding copes with all three.
//
// Plain functions on values, without global state: safe on a worker thread.
namespace json_utils {

// The text is not JSON (syntax error, empty or truncated document). The decoding functions
// throw this and nothing else for a bad document: nlohmann's own exceptions never leave
// them.
class ErreurFormat final : public std::runtime_error {
public:
    ErreurFormat(const std::string& message, std::size_t position);
    // 1-based offset, in the decoded text, of the byte where reading stopped (0 when the
    // parser gave none).
    std::size_t position() const { return _position; }

private:
    std::size_t _position;
};

// Decodes a JSON document:
//  1. the bytes are read as UTF-8, each malformed sequence replaced by U+FFFD (maximal
//     subpart rule); valid input is not copied;
//  2. one leading U+FEFF (EF BB BF) is dropped, a second one is kept;
//  3. the text is parsed as strict JSON (top-level scalars allowed; 7 stays an integer and
//     7.0 a float; key order kept); throws ErreurFormat when it is not JSON, anything but
//     white space after the value (a NUL byte included) making it not JSON. What JSON
//     allows is taken even where a double or UTF-8 cannot hold it: a number beyond a
//     double's range is +/-infinity (a tiny one 0 or its nearest double), and an escaped
//     surrogate that is not half of a pair is U+FFFD;
//  4. doubly encoded texts are repaired (_fixMojibake).
// Takes QByteArray, std::string, std::string_view or a literal alike.
nlohmann::ordered_json decodeJsonBytes(QByteArrayView octets);

// The two halves of decodeJsonBytes, for a reader that parses the text itself:
//  - texteADecoder: steps 1 and 2, with the refusals that come before parsing (a second
//    U+FEFF, a NUL byte; ErreurFormat). The text points into `octets` when they are strict
//    UTF-8, else into `remplace`;
//  - decoderTexte: steps 3 and 4 on that text.
std::string_view texteADecoder(QByteArrayView octets, std::string& remplace);
nlohmann::ordered_json decoderTexte(std::string_view texte);

// decodeJsonBytes of the answer's body. The status is not looked at: check it first.
nlohmann::ordered_json decodeJsonResponse(const socle::ReponseHttp& reponse);

// Repairs, in place, every string value of the document (_fixDoubleEncodedString), at any
// depth. Object keys are never changed; numbers, booleans and null are left alone.
void _fixMojibake(nlohmann::ordered_json& valeur);

// When the UTF-8 text holds "Ã" (U+00C3) or "Â" (U+00C2), and every one of its characters
// is at most U+00FF, and those characters taken as bytes form strict UTF-8, answers that
// UTF-8 text; otherwise answers the text unchanged. So "MÃ©dicament" gives "Médicament",
// while "Âge", or "Ã" beside a "’", stay as they are.
std::string _fixDoubleEncodedString(std::string texte);

// _fixDoubleEncodedString of a view: the view itself when the text stays as it is, else the
// repaired text, kept in `tampon`.
std::string_view reparerTexte(std::string_view texte, std::string& tampon);

} // namespace json_utils
