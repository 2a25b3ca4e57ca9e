#include "donnees/medicaments/document_med_base.h"

#include "donnees/commun/json_utils.h"
#include "donnees/commun/texte_json.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace col = colonnes_medicament;
using Json = nlohmann::ordered_json;

namespace {

// Never a null pointer, even when empty: SQLite would bind a null pointer as NULL.
constexpr std::string_view vide("");

// The largest text (and the most rebuilt text) the rows can point into.
constexpr std::size_t tailleMax = (std::size_t(1) << 31) - 1;

// The fewest bytes of text the reservation of rows counts per medicine.
constexpr std::size_t octetsParLigneEstimes = 256;

// Nesting beyond this is left to nlohmann (which takes any depth).
constexpr int profondeurMax = 500;

[[noreturn]] void leverSansMedicaments() {
    throw std::invalid_argument("base de médicaments sans médicaments");
}

[[noreturn]] void leverPasUneListe() {
    throw std::invalid_argument("\"medicaments\" n'est pas une liste");
}

[[noreturn]] void leverElementFautif(std::size_t position) {
    throw std::invalid_argument("élément " + std::to_string(position) +
                                " de \"medicaments\" n'est pas un objet");
}

bool estChiffre(char c) {
    return c >= '0' && c <= '9';
}

void ajouterUtf8(std::string& sortie, std::uint32_t point) {
    if (point < 0x80) {
        sortie += char(point);
    } else if (point < 0x800) {
        sortie += char(0xC0 | (point >> 6));
        sortie += char(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        sortie += char(0xE0 | (point >> 12));
        sortie += char(0x80 | ((point >> 6) & 0x3F));
        sortie += char(0x80 | (point & 0x3F));
    } else {
        sortie += char(0xF0 | (point >> 18));
        sortie += char(0x80 | ((point >> 12) & 0x3F));
        sortie += char(0x80 | ((point >> 6) & 0x3F));
        sortie += char(0x80 | (point & 0x3F));
    }
}

// The text nlohmann gives a number token: an integer's decimal digits ("-0" gives "0"), a
// decimal's shortest text with ".0" added to a whole value. False for what this reader
// leaves to nlohmann: an integer beyond 64 bits (nlohmann makes it a decimal) and a decimal
// out of a double's range (an infinity, or for a tiny one 0; json_utils decides).
bool texteNombre(std::string_view jeton, bool entier, std::string& tampon) {
    const char* debut = jeton.data();
    const char* fin = debut + jeton.size();
    char chiffres[24];
    std::to_chars_result ecrit{};
    if (entier && jeton.front() == '-') {
        std::int64_t valeur = 0;
        const auto [fait, erreur] = std::from_chars(debut, fin, valeur);
        if (erreur != std::errc() || fait != fin)
            return false;
        ecrit = std::to_chars(chiffres, chiffres + sizeof chiffres, valeur);
    } else if (entier) {
        std::uint64_t valeur = 0;
        const auto [fait, erreur] = std::from_chars(debut, fin, valeur);
        if (erreur != std::errc() || fait != fin)
            return false;
        ecrit = std::to_chars(chiffres, chiffres + sizeof chiffres, valeur);
    } else {
        double valeur = 0;
        const auto [fait, erreur] = std::from_chars(debut, fin, valeur);
        if (erreur != std::errc() || fait != fin)
            return false;
        tampon = Json(valeur).dump();
        return true;
    }
    tampon.assign(chiffres, ecrit.ptr);
    return true;
}

// A strict reader of the decoded text, in place: strings without escapes are views into
// the text, nothing else is kept. Each step answers false where the text is not JSON, or
// is beyond what this reader takes (then nlohmann decides). The text never holds a NUL
// byte (json_utils::texteADecoder refuses one), nor malformed UTF-8.
class Lecteur {
public:
    explicit Lecteur(std::string_view texte)
        : _debut(texte.data()), _p(_debut), _fin(_debut + texte.size()) {}

    std::size_t position() const { return std::size_t(_p - _debut); }
    void aller(std::size_t position) { _p = _debut + position; }

    // The next character after white space, NUL at the end of the text.
    char suivant() {
        while (_p != _fin && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t'))
            ++_p;
        return _p == _fin ? '\0' : *_p;
    }
    bool prendre(char c) {
        if (suivant() != c)
            return false;
        ++_p;
        return true;
    }
    bool finDuTexte() { return suivant() == '\0' && _p == _fin; }

    // The string that starts here: a view into the text, or into `tampon` when it holds
    // escapes.
    bool texte(std::string_view& resultat, std::string& tampon) {
        if (!prendre('"'))
            return false;
        const char* arret = finDeSegment(_p);
        if (arret != _fin && *arret == '"') {
            resultat = std::string_view(_p, std::size_t(arret - _p));
            _p = arret + 1;
            return true;
        }
        tampon.clear();
        while (true) {
            tampon.append(_p, arret);
            _p = arret;
            if (_p == _fin || static_cast<unsigned char>(*_p) < 0x20)
                return false;
            if (*_p++ == '"')
                break;
            if (_p == _fin || !echappement(tampon))
                return false;
            arret = finDeSegment(_p);
        }
        resultat = tampon;
        return true;
    }

    // The number token that starts here; `entier` when it has no fraction and no exponent.
    bool nombre(std::string_view& jeton, bool& entier) {
        const char* debut = _p;
        if (_p != _fin && *_p == '-')
            ++_p;
        if (_p == _fin || !estChiffre(*_p))
            return false;
        if (*_p++ != '0')
            chiffres();
        entier = true;
        if (_p != _fin && *_p == '.') {
            entier = false;
            ++_p;
            if (_p == _fin || !estChiffre(*_p))
                return false;
            chiffres();
        }
        if (_p != _fin && (*_p == 'e' || *_p == 'E')) {
            entier = false;
            if (++_p != _fin && (*_p == '+' || *_p == '-'))
                ++_p;
            if (_p == _fin || !estChiffre(*_p))
                return false;
            chiffres();
        }
        jeton = std::string_view(debut, std::size_t(_p - debut));
        return true;
    }

    // The literal true, false or null that starts here.
    bool litteral(std::string_view mot) {
        if (std::size_t(_fin - _p) < mot.size() || std::string_view(_p, mot.size()) != mot)
            return false;
        _p += mot.size();
        return true;
    }

    // Reads the value that starts here, checking it and keeping nothing.
    bool sauter(int profondeur = 0) {
        switch (suivant()) {
        case '"': {
            std::string_view texteLu;
            return texte(texteLu, _tampon);
        }
        case '{':
        case '[': {
            const bool objet = *_p++ == '{';
            if (profondeur >= profondeurMax)
                return false;
            if (prendre(objet ? '}' : ']'))
                return true;
            do {
                std::string_view cle;
                if (objet && (!texte(cle, _tampon) || !prendre(':')))
                    return false;
                if (!sauter(profondeur + 1))
                    return false;
            } while (prendre(','));
            return prendre(objet ? '}' : ']');
        }
        case 't':
            return litteral("true");
        case 'f':
            return litteral("false");
        case 'n':
            return litteral("null");
        default: {
            std::string_view jeton;
            bool entier = false;
            return nombre(jeton, entier) && texteNombre(jeton, entier, _tampon);
        }
        }
    }

    // Reads the value that starts here, checking it, and gives its text form as
    // texteValeur does (`resultat` nullopt for null). False where sauter() would be.
    bool texteValeurVerifie(std::optional<std::string_view>& resultat, std::string& tampon,
                            int profondeur) {
        switch (suivant()) {
        case '"': {
            std::string_view texteLu;
            if (!texte(texteLu, tampon))
                return false;
            resultat = json_utils::reparerTexte(texteLu, tampon);
            return true;
        }
        case '{':
        case '[': {
            const std::size_t debut = position();
            if (!sauter(profondeur))
                return false;
            aller(debut);
            resultat = texteValeur(tampon);
            return true;
        }
        case 't':
        case 'f':
        case 'n': {
            const char initiale = *_p;
            if (!litteral(initiale == 't' ? "true" : (initiale == 'f' ? "false" : "null")))
                return false;
            resultat = initiale == 'n'
                           ? std::nullopt
                           : std::optional<std::string_view>(initiale == 't' ? "true" : "false");
            return true;
        }
        default: {
            std::string_view jeton;
            bool entier = false;
            if (!nombre(jeton, entier) || !texteNombre(jeton, entier, tampon))
                return false;
            resultat = std::string_view(tampon);
            return true;
        }
        }
    }

    // Whether a view lies inside the text (else it lies in a buffer).
    bool dansLeTexte(std::string_view vue) const {
        return vue.data() >= _debut && vue.data() + vue.size() <= _fin;
    }

    // The text form of the value that starts here (texte_json::utf8 of the decoded value),
    // into `tampon` unless it is a view into the text; nullopt for null. The value has
    // been checked already.
    std::optional<std::string_view> texteValeur(std::string& tampon) {
        suivant();
        const std::size_t debut = position();
        switch (*_p) {
        case '"': {
            std::string_view texteLu;
            texte(texteLu, tampon);
            return json_utils::reparerTexte(texteLu, tampon);
        }
        case 't':
            _p += 4;
            return std::string_view("true");
        case 'f':
            _p += 5;
            return std::string_view("false");
        case 'n':
            _p += 4;
            return std::nullopt;
        case '{':
        case '[': {
            // Rare: objects and lists as nlohmann writes them once decoded.
            sauter();
            const std::string_view brut(_debut + debut, position() - debut);
            tampon = json_utils::decoderTexte(brut).dump();
            return std::string_view(tampon);
        }
        default: {
            std::string_view jeton;
            bool entier = false;
            nombre(jeton, entier);
            texteNombre(jeton, entier, tampon);
            return std::string_view(tampon);
        }
        }
    }

private:
    void chiffres() {
        while (_p != _fin && estChiffre(*_p))
            ++_p;
    }

    // The first '"', '\' or control character from p on (the end of the text if none),
    // sixteen bytes at a time over plain text where SSE2 is there (every x86-64), then eight.
    const char* finDeSegment(const char* p) const {
#if defined(__SSE2__)
        const __m128i guillemet = _mm_set1_epi8('"');
        const __m128i barre = _mm_set1_epi8('\\');
        const __m128i controle = _mm_set1_epi8(0x1F);
        while (_fin - p >= 16) {
            const __m128i bloc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // A byte at most 0x1F (unsigned) is its own maximum with 0x1F.
            const __m128i trouves = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bloc, guillemet), _mm_cmpeq_epi8(bloc, barre)),
                _mm_cmpeq_epi8(_mm_max_epu8(bloc, controle), controle));
            const int masque = _mm_movemask_epi8(trouves);
            if (masque != 0)
                return p + __builtin_ctz(static_cast<unsigned>(masque));
            p += 16;
        }
#endif
        constexpr std::uint64_t uns = 0x0101010101010101ULL;
        constexpr std::uint64_t hauts = 0x8080808080808080ULL;
        while (_fin - p >= 8) {
            std::uint64_t bloc;
            std::memcpy(&bloc, p, sizeof bloc);
            const std::uint64_t guillemets = bloc ^ (uns * '"');
            const std::uint64_t barres = bloc ^ (uns * '\\');
            const std::uint64_t trouves = ((guillemets - uns) & ~guillemets) |
                                          ((barres - uns) & ~barres) |
                                          ((bloc - uns * 0x20) & ~bloc);
            if ((trouves & hauts) != 0)
                break;
            p += 8;
        }
        while (p != _fin && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20)
            ++p;
        return p;
    }

    bool hexadecimal(std::uint32_t& point) {
        if (_fin - _p < 4)
            return false;
        point = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *_p++;
            point <<= 4;
            if (estChiffre(c))
                point |= std::uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                point |= std::uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                point |= std::uint32_t(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // The escape after a '\' (surrogate pairs joined; a lone surrogate is left to
    // json_utils, which reads it as U+FFFD).
    bool echappement(std::string& sortie) {
        switch (*_p++) {
        case '"':
            sortie += '"';
            return true;
        case '\\':
            sortie += '\\';
            return true;
        case '/':
            sortie += '/';
            return true;
        case 'b':
            sortie += '\b';
            return true;
        case 'f':
            sortie += '\f';
            return true;
        case 'n':
            sortie += '\n';
            return true;
        case 'r':
            sortie += '\r';
            return true;
        case 't':
            sortie += '\t';
            return true;
        case 'u': {
            std::uint32_t point = 0;
            if (!hexadecimal(point) || (point >= 0xDC00 && point <= 0xDFFF))
                return false;
            if (point >= 0xD800 && point <= 0xDBFF) {
                std::uint32_t bas = 0;
                if (_fin - _p < 2 || _p[0] != '\\' || _p[1] != 'u')
                    return false;
                _p += 2;
                if (!hexadecimal(bas) || bas < 0xDC00 || bas > 0xDFFF)
                    return false;
                point = 0x10000 + ((point - 0xD800) << 10) + (bas - 0xDC00);
            }
            ajouterUtf8(sortie, point);
            return true;
        }
        default:
            return false;
        }
    }

    const char* _debut;
    const char* _p;
    const char* _fin;
    std::string _tampon;
};

// The column index of a member of a medicine (col::indexCle). Members come in the same
// order in every medicine, so the column after the previous member's is tried first.
std::size_t indexMembre(std::string_view cle, std::size_t precedent) {
    const std::size_t attendu = precedent + 1;
    if (attendu < col::nombre && col::colonnes[attendu].cleDocument == cle)
        return attendu;
    return col::indexCle(cle);
}

// What the checking pass found of the last "medicaments" member.
struct Liste {
    std::size_t position = 0;
    bool nulle = false;
    bool liste = false;
    std::size_t nombre = 0;
    std::optional<std::size_t> premierFautif;
};

} // namespace

// The document: checked in place (the text, the positions of its members) or, when the
// reader left it to nlohmann, as nlohmann's tree (arbre, listeArbre).
struct DocumentMedBase::Contenu {
    std::string remplace;
    std::string_view texte;
    std::optional<Liste> liste;
    std::optional<std::size_t> version;
    std::optional<std::size_t> dpmlStand;
    std::optional<Json> arbre;
    const Json* listeArbre = nullptr;
    // A text of a row: a piece of the text, or of `textesPropres` (the texts that had to be
    // rebuilt) when `propre` is set. Positions rather than views keep a row small (fewer
    // pages to touch) and stay right when textesPropres grows.
    struct Morceau {
        std::uint32_t debut = 0;
        std::uint32_t taille : 31 = 0;
        std::uint32_t propre : 1 = 0;
    };
    struct LigneLue {
        std::array<Morceau, col::nombre> textes;
        bool fabricantDifferent = false;
        bool indicatif = false;
    };
    // The rows of the last "medicaments" list, read in the checking pass (while its
    // elements are all objects), so that the text is read once.
    std::vector<LigneLue> lignes;
    std::string textesPropres;

    std::string_view vue(const Morceau& morceau) const {
        if (morceau.taille == 0)
            return vide;
        return (morceau.propre ? std::string_view(textesPropres) : texte)
            .substr(morceau.debut, morceau.taille);
    }
    std::string tampon;
    std::string tamponCle;

    // The checking pass over the whole text: false when the reader does not take it.
    // Members repeated: the last one counts, as in nlohmann's tree.
    bool verifier() {
        // Room for the rows at once, rather than growing (each growth copies them all and
        // touches new pages): a medicine of the base takes some 450 bytes of text, so this
        // is enough for the usual document and only reserved, not touched, beyond its rows.
        // Positions are kept in 31 bits: a larger text goes to nlohmann's tree.
        if (texte.size() > tailleMax)
            return false;
        lignes.reserve(texte.size() / octetsParLigneEstimes);
        Lecteur lecteur(texte);
        if (lecteur.suivant() != '{') {
            racineObjet = false;
            return lecteur.sauter() && lecteur.finDuTexte();
        }
        lecteur.prendre('{');
        if (lecteur.prendre('}'))
            return lecteur.finDuTexte();
        std::string tampon;
        do {
            std::string_view cle;
            if (!lecteur.texte(cle, tampon) || !lecteur.prendre(':'))
                return false;
            const char debut = lecteur.suivant();
            const std::size_t position = lecteur.position();
            if (cle == "medicaments") {
                liste = Liste{position, debut == 'n', debut == '['};
                lignes.clear();
                if (liste->liste && !verifierListe(lecteur))
                    return false;
            } else if (cle == "version") {
                version = position;
            } else if (cle == "dpmlStand") {
                dpmlStand = position;
            }
            if (lecteur.position() == position && !lecteur.sauter())
                return false;
        } while (lecteur.prendre(','));
        return lecteur.prendre('}') && lecteur.finDuTexte();
    }

    bool verifierListe(Lecteur& lecteur) {
        lecteur.prendre('[');
        if (lecteur.prendre(']'))
            return true;
        do {
            if (lecteur.suivant() != '{' && !liste->premierFautif)
                liste->premierFautif = liste->nombre;
            // Once the list is refused, its rows are of no use: the rest is only checked.
            if (!(liste->premierFautif ? lecteur.sauter(1) : lireLigne(lecteur)))
                return false;
            ++liste->nombre;
        } while (lecteur.prendre(','));
        return lecteur.prendre(']');
    }

    // Reads and checks one medicine (an object, at depth 1) into a row, with the rules of
    // Medicament::fromJson: members repeated, the last one counts.
    bool lireLigne(Lecteur& lecteur) {
        LigneLue ligne;
        std::size_t index = std::size_t(-1);
        lecteur.prendre('{');
        if (!lecteur.prendre('}')) {
            do {
                std::string_view cle;
                if (!lecteur.texte(cle, tamponCle) || !lecteur.prendre(':'))
                    return false;
                index = indexMembre(cle, index);
                if (index == col::indexFabricantDifferent || index == col::indexPrixIndicatif) {
                    const bool vrai = lecteur.suivant() == 't';
                    if (!lecteur.sauter(2))
                        return false;
                    (index == col::indexPrixIndicatif ? ligne.indicatif
                                                      : ligne.fabricantDifferent) = vrai;
                } else if (index < col::nombre) {
                    std::optional<std::string_view> texte;
                    if (!lecteur.texteValeurVerifie(texte, tampon, 2))
                        return false;
                    Morceau& morceau = ligne.textes[index];
                    morceau = {};
                    if (!texte || texte->empty()) {
                    } else if (lecteur.dansLeTexte(*texte)) {
                        morceau.debut = std::uint32_t(texte->data() - this->texte.data());
                        morceau.taille = std::uint32_t(texte->size());
                    } else {
                        if (textesPropres.size() + texte->size() > tailleMax)
                            return false;
                        morceau.debut = std::uint32_t(textesPropres.size());
                        morceau.taille = std::uint32_t(texte->size());
                        morceau.propre = 1;
                        textesPropres.append(*texte);
                    }
                } else if (!lecteur.sauter(2)) {
                    return false;
                }
            } while (lecteur.prendre(','));
            if (!lecteur.prendre('}'))
                return false;
        }
        lignes.push_back(ligne);
        return true;
    }

    bool racineObjet = true;
};

DocumentMedBase::DocumentMedBase(QByteArrayView octets) : _contenu(std::make_unique<Contenu>()) {
    Contenu& c = *_contenu;
    c.texte = json_utils::texteADecoder(octets, c.remplace);
    if (!c.verifier()) {
        // Throws the refusal nlohmann gives, or answers the tree of a text it takes.
        c.liste.reset();
        c.lignes = {};
        c.textesPropres = {};
        c.arbre = json_utils::decoderTexte(c.texte);
        c.listeArbre = &liste(*c.arbre);
        return;
    }
    if (!c.racineObjet || !c.liste || c.liste->nulle)
        leverSansMedicaments();
    if (!c.liste->liste)
        leverPasUneListe();
    if (c.liste->nombre == 0)
        leverSansMedicaments();
    if (c.liste->premierFautif)
        leverElementFautif(*c.liste->premierFautif);
}

DocumentMedBase::~DocumentMedBase() = default;

std::size_t DocumentMedBase::nombre() const {
    return _contenu->arbre ? _contenu->listeArbre->size() : _contenu->liste->nombre;
}

std::optional<QString> DocumentMedBase::membre(std::string_view cle) const {
    std::string tampon;
    std::optional<std::string_view> texte;
    if (cle != "version" && cle != "dpmlStand")
        return std::nullopt;
    if (_contenu->arbre) {
        const Json* valeur = texte_json::membre(*_contenu->arbre, cle);
        if (valeur != nullptr && !valeur->is_null())
            texte = texte_json::utf8(valeur, tampon);
    } else {
        const std::optional<std::size_t> position =
            cle == "version" ? _contenu->version
                             : (cle == "dpmlStand" ? _contenu->dpmlStand : std::nullopt);
        if (position) {
            Lecteur lecteur(_contenu->texte);
            lecteur.aller(*position);
            texte = lecteur.texteValeur(tampon);
        }
    }
    if (!texte)
        return std::nullopt;
    return QString::fromUtf8(texte->data(), static_cast<qsizetype>(texte->size()));
}

void DocumentMedBase::parcourir(const std::function<void(const col::LigneDocument&)>& f) const {
    col::LigneDocument ligne;
    std::array<std::string, col::nombre> tampons;
    if (_contenu->arbre) {
        col::ValeursDocument valeurs;
        for (const Json& objet : *_contenu->listeArbre) {
            col::ligneDocument(objet, valeurs, tampons, ligne);
            f(ligne);
        }
        return;
    }
    for (const Contenu::LigneLue& lue : _contenu->lignes) {
        for (std::size_t i = 0; i < col::nombre; ++i)
            ligne.textes[i] = _contenu->vue(lue.textes[i]);
        ligne.fabricantDifferent = lue.fabricantDifferent;
        if (lue.indicatif)
            ligne.textes[col::indexPrixSource] = col::prixSourceIndicatif;
        f(ligne);
    }
}

const Json& DocumentMedBase::liste(const Json& document) {
    const Json* liste = texte_json::membre(document, "medicaments");
    if (liste == nullptr || liste->is_null())
        leverSansMedicaments();
    if (!liste->is_array())
        leverPasUneListe();
    if (liste->empty())
        leverSansMedicaments();
    std::size_t position = 0;
    for (const Json& element : *liste) {
        if (!element.is_object())
            leverElementFautif(position);
        ++position;
    }
    return *liste;
}
