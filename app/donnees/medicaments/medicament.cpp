/*
 * Converts medicine records to and from JSON and decides whether their price can be shown as an
 * amount. Reading and writing both walk col::colonnes, where an entry ties its keys to a member
 * pointer into the record; a null pointer marks the fabricantDifferent flag, which is handled
 * apart. horsListe has no column, so it is set by the reading method or its caller and never
 * written out.
 */
#include "donnees/medicaments/medicament.h"

#include "donnees/commun/texte_json.h"
#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/colonnes_medicament.h"

#include <QHashFunctions>
#include <string>

namespace col = colonnes_medicament;

namespace {

// White space of the price rules: what QChar counts as space (no-break spaces included)
// and the byte order mark.
bool estEspace(QChar c) {
    return c.isSpace() || c == QChar(0xFEFF);
}

// QChar::isDigit would also take the digits of other scripts; here only 0 to 9 count.
bool estChiffreAscii(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The range is half-open: a text of spaces only moves debut up to fin, the second loop then does
// nothing and the result is empty. QString::trimmed would leave a byte order mark in place.
QString sansEspacesAuxBords(const QString& texte) {
    qsizetype debut = 0;
    qsizetype fin = texte.size();
    while (debut < fin && estEspace(texte.at(debut)))
        ++debut;
    while (fin > debut && estEspace(texte.at(fin - 1)))
        --fin;
    return texte.mid(debut, fin - debut);
}

// Whether a JSON value of a database row is the whole number 1.
bool estUn(const nlohmann::ordered_json& valeur) {
    // A boolean true or the text "1" is neither kind of number and ends as false.
    if (valeur.is_number_integer())
        return valeur.get<std::int64_t>() == 1;
    if (valeur.is_number_float())
        return valeur.get<double>() == 1.0;
    return false;
}

// Changes only A to Z, byte by byte, so UTF-8 sequences stay intact and the locale plays no part:
// "prixPublic" becomes "prixpublic".
std::string enMinuscules(std::string_view cle) {
    std::string minuscules(cle);
    for (char& c : minuscules) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return minuscules;
}

nlohmann::ordered_json enJson(const QString& texte) {
    return texte.toStdString();
}

} // namespace

Medicament::Medicament(Champs champs) : _c(std::move(champs)) {}

Medicament Medicament::fromJson(const nlohmann::ordered_json& objet) {
    col::ValeursDocument valeurs;
    col::valeursDocument(objet, valeurs);
    Champs champs;
    for (std::size_t i = 0; i < col::nombre; ++i) {
        if (col::colonnes[i].texte != nullptr)
            champs.*(col::colonnes[i].texte) = texte_json::texte(valeurs[i]);
    }
    champs.fabricantDifferent = col::fabricantDifferent(valeurs);
    // Must come after the loop, which would otherwise overwrite this value with the text of the
    // column.
    if (col::prixIndicatif(valeurs))
        champs.prixSource = QString::fromLatin1(col::prixSourceIndicatif);
    champs.horsListe = false;
    return Medicament(std::move(champs));
}

Medicament Medicament::fromDbRow(const nlohmann::ordered_json& ligne, bool horsListe) {
    Champs champs;
    champs.horsListe = horsListe;
    // Anything but an object gives an empty record that still carries horsListe; get_ref below
    // would throw on it.
    if (!ligne.is_object())
        return Medicament(std::move(champs));
    // Keys are compared lower-cased, so that the table's columns and the camel-case keys
    // of a favourites map read alike; of two keys that differ only in case, the later one
    // counts.
    for (const auto& [cle, valeur] : ligne.get_ref<const nlohmann::ordered_json::object_t&>()) {
        const std::string minuscules = enMinuscules(cle);
        for (std::size_t i = 0; i < col::nombre; ++i) {
            // A key that matches no column, such as _id, runs through the loop without effect.
            if (col::colonnes[i].colonneBase != minuscules)
                continue;
            if (col::colonnes[i].texte != nullptr)
                champs.*(col::colonnes[i].texte) = texte_json::texte(&valeur);
            else
                champs.fabricantDifferent = estUn(valeur);
            break;
        }
    }
    return Medicament(std::move(champs));
}

// The flag is written as 1 or 0, the form estUn reads back.
nlohmann::ordered_json Medicament::toMap() const {
    nlohmann::ordered_json ligne = nlohmann::ordered_json::object();
    for (const col::Colonne& colonne : col::colonnes) {
        const std::string cle(colonne.cleLigne);
        if (colonne.texte != nullptr)
            ligne[cle] = enJson(_c.*(colonne.texte));
        else
            ligne[cle] = _c.fabricantDifferent ? 1 : 0;
    }
    return ligne;
}

// A column marked favori must have a text member: its pointer is followed here without the null
// test made in toMap.
nlohmann::ordered_json Medicament::toFavMap() const {
    nlohmann::ordered_json ligne = nlohmann::ordered_json::object();
    for (const col::Colonne& colonne : col::colonnes) {
        if (colonne.favori)
            ligne[std::string(colonne.cleLigne)] = enJson(_c.*(colonne.texte));
    }
    return ligne;
}

// The row map does not hold horsListe, so the argument alone sets it.
Medicament Medicament::copieHorsListe() const {
    return fromDbRow(toMap(), true);
}

// The first character after leading spaces must be a digit, so an empty text and ",50" are
// refused. "1 250,50" passes, while "1250 F" fails at the letter.
bool Medicament::prixConnu() const {
    const QString& prix = _c.prixPublic;
    qsizetype i = 0;
    while (i < prix.size() && estEspace(prix.at(i)))
        ++i;
    if (i == prix.size() || !estChiffreAscii(prix.at(i)))
        return false;
    for (++i; i < prix.size(); ++i) {
        const QChar c = prix.at(i);
        if (!estChiffreAscii(c) && !estEspace(c) && c != u'.' && c != u',')
            return false;
    }
    return true;
}

// Only the ends are trimmed: " 1 250 " is shown as "1 250 FCFA".
QString Medicament::prixAffiche() const {
    if (prixConnu())
        return sansEspacesAuxBords(_c.prixPublic) + QStringLiteral(" FCFA");
    return traduction::sCourant().choisir(u"Prix non disponible", u"Price not available",
                                          u"Preis nicht verfügbar");
}

QString Medicament::toString() const {
    return QStringLiteral("\n nom : ") + _c.nom + QStringLiteral(", \n dci : ") + _c.dci +
           QStringLiteral(", \n classe : ") + _c.classe + QStringLiteral(", \n laboratoire : ") +
           _c.laboratoire + QStringLiteral("\n");
}

// Uses exactly the fields operator== compares, so equal records hash alike. Exclusive-or ignores
// order: records with two of these texts swapped collide, and equality then tells them apart.
size_t qHash(const Medicament& medicament, size_t graine) noexcept {
    return qHash(medicament.nom(), graine) ^ qHash(medicament.forme(), graine) ^
           qHash(medicament.conditionnement(), graine) ^ qHash(medicament.prixPublic(), graine);
}
