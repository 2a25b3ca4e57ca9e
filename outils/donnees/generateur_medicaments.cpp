/*
 * Builds a synthetic medicines register and the patient leaflets it refers to, both as JSON with
 * deliberately uneven data: absent keys, nulls, empty texts, varied formats. The constructor gives
 * an id to each molecule and route that has a leaflet; base() draws families of presentations that
 * cite those ids, and notices() writes the leaflets under the same ids. Register and leaflets draw
 * from two separate generators, so the size of one does not change the other. Within each, draws
 * follow one another, so adding, removing or moving one changes the values after it. Names and
 * authorisation numbers already used stay recorded in the object, across calls too.
 */
#include "generateur_medicaments.h"

#include "documents.h"
#include "texte.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <span>

using json = nlohmann::ordered_json;

namespace {

// A real text that stands for "nothing known". It is one more form of emptiness beside "", null
// and an absent key, and both documents use it.
const char* const sansInfo = "Pas d'information disponible";

// Some keys are missing, some are null, most hold the text.
void poserTexte(json& objet, const char* cle, const std::string& valeur, Alea& alea,
                double manquant, double nul) {
    // A single draw picks among the three outcomes, so the two shares add up: with 0.02 and 0.01,
    // a draw below 0.02 leaves the key out, one from 0.02 to 0.03 writes null, and the rest write
    // the text.
    const double tire = alea.reel();
    if (tire < manquant)
        return;
    if (tire < manquant + nul)
        objet[cle] = nullptr;
    else
        objet[cle] = valeur;
}

// "1 500", "12 350": the thousands separated by a space (or a no-break space).
std::string avecMilliers(int valeur, const char* separateur) {
    // The separator goes in wherever a multiple of three digits remains: for 12350, n is 5 and
    // only i = 2 leaves three, giving "12 350". The value must not be negative, since the minus
    // sign would count as a digit; prix() passes at least 25.
    std::string chiffres = std::to_string(valeur);
    std::string sortie;
    const int n = static_cast<int>(chiffres.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            sortie += separateur;
        sortie += chiffres[static_cast<std::size_t>(i)];
    }
    return sortie;
}

// Pads with zeros on the left: 42 at width 5 gives "00042". The width is a minimum, so a longer
// number keeps all its digits.
std::string chiffres(int valeur, int largeur) {
    char tampon[16];
    std::snprintf(tampon, sizeof tampon, "%0*d", largeur, valeur);
    return tampon;
}

// Route names for the leaflet source line.
const char* nomVoie(char voie) {
    // Routes without a leaflet id, such as 'D', never get here from notices(); the default covers
    // them and any code not listed.
    switch (voie) {
    case 'C':
        return "comprimé";
    case 'G':
        return "gélule";
    case 'E':
        return "comprimé effervescent";
    case 'S':
        return "solution ou suspension buvable";
    case 'P':
        return "poudre en sachet";
    case 'I':
        return "solution injectable";
    case 'F':
        return "solution pour perfusion";
    case 'T':
        return "usage cutané";
    case 'O':
        return "voie vaginale";
    case 'U':
        return "suppositoire";
    case 'Y':
        return "collyre";
    case 'A':
        return "voie auriculaire";
    case 'N':
        return "voie nasale";
    case 'H':
        return "inhalation";
    case 'B':
        return "voie buccale";
    default:
        return "dispositif";
    }
}

const char* effetVoie(char voie) {
    // An empty result means the route has no local effect to mention, and notice() then adds no
    // line for it.
    switch (voie) {
    case 'I':
    case 'F':
        return "Douleur, rougeur ou induration au point d'injection.";
    case 'T':
        return "Réactions au point d'application : rougeur, démangeaisons.";
    case 'Y':
        return "Gêne visuelle passagère après l'instillation.";
    case 'N':
        return "Sécheresse nasale, saignements de nez.";
    case 'H':
        return "Toux et irritation de la gorge après l'inhalation.";
    case 'U':
        return "Irritation anale.";
    case 'O':
        return "Brûlures vaginales.";
    default:
        return "";
    }
}

// Several distinct items of a list, in the list's order.
std::vector<std::string> quelques(Alea& alea, const std::vector<const char*>& liste, int min,
                                  int max) {
    // Shuffling indices rather than texts gives distinct picks whose order can be restored: with
    // five items and n = 3, a shuffle to 4, 1, 3, 0, 2 keeps 4, 1, 3 and sorts them to 1, 3, 4. A
    // list shorter than the number drawn is returned whole, so the result can hold fewer than min
    // items.
    std::vector<std::size_t> indices(liste.size());
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = i;
    alea.melanger(indices);
    const int n = std::min(static_cast<int>(liste.size()), alea.entier(min, max));
    indices.resize(static_cast<std::size_t>(n));
    std::sort(indices.begin(), indices.end());
    std::vector<std::string> sortie;
    for (const std::size_t i : indices)
        sortie.emplace_back(liste[i]);
    return sortie;
}

} // namespace

DateCivile GenerateurMedicaments::dateRegistre() {
    // A fixed day instead of the clock, so the output does not depend on when the program runs. It
    // is also the reference for expired authorisations and the upper limit of leaflet revision
    // dates.
    return DateCivile(2026, 12, 1);
}

GenerateurMedicaments::GenerateurMedicaments(const Alea& alea)
    : _alea(alea.derive(1)), _aleaNotices(alea.derive(2)) {
    int numero = 0;
    const auto molecules = catalogue::molecules();
    for (std::size_t i = 0; i < molecules.size(); ++i) {
        // Filled in step with the catalogue: _voies[i] belongs to molecule i, and base() uses the
        // same index for both.
        _voies.push_back(catalogue::lireVoies(molecules[i].voies));
        for (const catalogue::VoieDosages& voie : _voies.back()) {
            // No id is recorded for this route, so medicament() finds none and leaves NoticeId
            // out.
            if (voie.code == 'D')
                continue;
            // The counter moves only for routes that get a leaflet: NT10007, NT10014, NT10021 and
            // so on. The five-digit width also matters to notices(), where sorting the ids as text
            // then gives their numeric order. Changing the order of the catalogue renumbers the
            // leaflets.
            _idsNotices[{i, voie.code}] = "NT" + chiffres(++numero * 7 + 10000, 5);
        }
    }
}

json GenerateurMedicaments::base(int nombre) {
    const auto molecules = catalogue::molecules();
    // One weight per molecule in catalogue order, so the index drawn is directly the molecule's
    // index.
    std::vector<int> poids;
    for (const catalogue::Molecule& m : molecules)
        poids.push_back(m.poids);

    json liste = json::array();
    // Counts presentations, not families, so the last family may be cut short to land on the exact
    // number. Each pass adds at least one entry, because nothing can be a duplicate in a family's
    // still empty set, and so the loop ends. Zero or a negative number gives an empty list.
    while (static_cast<int>(liste.size()) < nombre) {
        const std::size_t indice = _alea.indicePondere(poids);
        const Famille famille = nouvelleFamille(indice);
        const auto& voies = _voies[indice];

        // One to six presentations: the usual route first, strengths and packs varied.
        static constexpr std::array<int, 6> poidsTaille{34, 28, 18, 10, 6, 4};
        // The weights add up to 100, so about 34 % of families aim for one presentation and 4 %
        // for six. This is a number of attempts: one dropped as a duplicate is not replaced.
        const int taille = static_cast<int>(_alea.indicePondere(poidsTaille)) + 1;
        // Form and pack together identify a presentation within its family. They are compared as
        // dumped JSON, so an upper-case form counts as different from the same form in normal
        // case.
        std::set<std::pair<std::string, std::string>> vues;
        for (int k = 0; k < taille && static_cast<int>(liste.size()) < nombre; ++k) {
            // The second branch can also land on the first route: with three routes, the first
            // gets 0.6 + 0.4 / 3, about 73 %. The molecule must have at least one route.
            const catalogue::VoieDosages& voie =
                voies[_alea.chance(0.6) ? 0
                                        : static_cast<std::size_t>(
                                              _alea.entier(0, static_cast<int>(voies.size()) - 1))];
            const std::string dosage =
                voie.dosages.empty() ? std::string() : _alea.choisir(voie.dosages);
            json objet = medicament(famille, voie, dosage);
            const auto cle = std::make_pair(objet.value("Forme", json()).dump(),
                                            objet.value("Conditionnement", json()).dump());
            if (!vues.insert(cle).second)
                continue;
            liste.push_back(std::move(objet));
            // Now and then the register holds the same presentation twice (a new number
            // after a renewal, the old line kept).
            if (_alea.chance(0.002) && static_cast<int>(liste.size()) < nombre) {
                // A full copy, changed before it is added, so name, form and price stay identical.
                // It does not go through the duplicate check, which would reject it.
                json double_ = liste.back();
                // Keys that this second draw leaves out keep the value copied from the first line.
                datesAmm(double_, 2014);
                // Replaces whatever datesAmm() left in AMM, even null or an empty text, so the
                // copy always has a number of its own. The year, 2014 to 2026, is drawn separately
                // and need not match DateAutorisation.
                double_["AMM"] = numeroAmm(2014 + _alea.entier(0, 12));
                liste.push_back(std::move(double_));
            }
        }
    }

    json document = json::object();
    // The version is computed from the list's text, so the dump must come before the list is moved
    // into the document.
    const std::string contenu = liste.dump();
    document["version"] = documents::version(contenu);
    document["dpmlStand"] = dateRegistre().francaise();
    document["medicaments"] = std::move(liste);
    return document;
}

GenerateurMedicaments::Famille GenerateurMedicaments::nouvelleFamille(std::size_t indiceMolecule) {
    const catalogue::Molecule& molecule = catalogue::molecules()[indiceMolecule];
    Famille famille;
    famille.molecule = &molecule;
    famille.indiceMolecule = indiceMolecule;
    // The laboratory comes first because nomCommercial() may build a generic name from it.
    famille.laboratoire = _alea.choisir(catalogue::laboratoires());
    famille.nom = nomCommercial(molecule, famille.laboratoire);
    famille.dci = texteDci(molecule);
    famille.classe = texteClasse(molecule);
    // Left empty for the other three quarters, which medicament() reads as "no separate
    // manufacturer".
    if (_alea.chance(0.25)) {
        famille.fabricant = _alea.choisir(catalogue::fabricants());
    }
    return famille;
}

std::string GenerateurMedicaments::nomCommercial(const catalogue::Molecule& molecule,
                                                 const std::string& laboratoire) {
    const std::string dci = molecule.dci;
    // Only the first word serves in names. The length tests below count bytes, so an accented
    // letter weighs two.
    const std::string premierMot = texte::decouper(dci, ' ').front();
    std::string nom;
    for (int essai = 0; essai < 40; ++essai) {
        const double tire = _alea.reel();
        // A word too short for a branch falls through to the invented names. With a long word the
        // shares are about 18 % generic, 32 % built on the substance and 50 % invented.
        if (tire < 0.18 && premierMot.size() > 3) {
            // A generic: the substance and the laboratory.
            std::string labo = laboratoire;
            // The prefix is 13 characters long, its space included; the first word of what remains
            // goes into the name.
            if (labo.starts_with("Laboratoires "))
                labo = labo.substr(13);
            nom = texte::capitaliser(premierMot) + " " + texte::decouper(labo, ' ').front();
        } else if (tire < 0.5 && premierMot.size() > 5) {
            // A name built on the substance.
            std::size_t coupe = static_cast<std::size_t>(_alea.entier(3, 5));
            // Moves the cut past UTF-8 continuation bytes so that an accented letter is not split.
            // In "codéine" a cut at 4 falls inside the "é" and moves to 5, giving "codé". Half a
            // letter would be invalid UTF-8, which the JSON library refuses to dump.
            while (coupe < premierMot.size() &&
                   (static_cast<unsigned char>(premierMot[coupe]) & 0xC0) == 0x80)
                ++coupe;
            nom = texte::capitaliser(premierMot.substr(0, coupe)) +
                  _alea.choisir(catalogue::finsNom());
        } else {
            nom = std::string(_alea.choisir(catalogue::debutsNom())) +
                  _alea.choisir(catalogue::milieuxNom()) + _alea.choisir(catalogue::finsNom());
        }
        if (_alea.chance(0.12))
            nom += std::string(" ") + _alea.choisir(catalogue::complementsNom());
        // After 31 attempts without a free name, the attempt's number is added to make a clash
        // unlikely.
        if (essai > 30)
            nom += " " + std::to_string(essai);
        // Names are compared without case or accents, so two that differ only in those count as
        // the same. If all 40 attempts clash, the last name is used as it is.
        if (_nomsPris.insert(texte::minuscules(texte::sansAccents(nom))).second)
            break;
    }
    // Done after the uniqueness test, which ignores case and so still holds.
    if (_alea.chance(0.09))
        nom = texte::majuscules(nom);
    return nom;
}

std::string GenerateurMedicaments::texteClasse(const catalogue::Molecule& molecule) {
    // The variants are separated by '|', the usual one first. The other branch draws from index 1,
    // so it never picks the first again.
    const std::vector<std::string> textes = texte::decouper(molecule.classes->textes, '|');
    std::string classe = textes.front();
    if (textes.size() > 1 && _alea.chance(0.4))
        classe =
            textes[static_cast<std::size_t>(_alea.entier(1, static_cast<int>(textes.size()) - 1))];
    // About 6 % empty, 2 % marker, 0.5 % with a trailing space and 1 % in capitals; the rest keep
    // the class as chosen.
    const double tire = _alea.reel();
    if (tire < 0.06)
        return "";
    if (tire < 0.08)
        return sansInfo;
    if (tire < 0.085)
        return classe + " ";
    if (tire < 0.095)
        return texte::majuscules(classe);
    return classe;
}

std::string GenerateurMedicaments::texteDci(const catalogue::Molecule& molecule) {
    const std::string dci = molecule.dci;
    // A molecule with no substance name gets either form of "unknown", half and half.
    if (dci.empty())
        return _alea.chance(0.5) ? std::string() : std::string(sansInfo);
    // About 30 % capitalised, 5 % in capitals, 1 % without accents, 4 % empty and 60 % as the
    // catalogue writes it.
    const double tire = _alea.reel();
    if (tire < 0.30)
        return texte::capitaliser(dci);
    if (tire < 0.35)
        return texte::majuscules(dci);
    if (tire < 0.36)
        return texte::sansAccents(dci);
    if (tire < 0.40)
        return "";
    return dci;
}

json GenerateurMedicaments::medicament(const Famille& famille, const catalogue::VoieDosages& voie,
                                       const std::string& dosage) {
    const catalogue::Voie& v = catalogue::voie(voie.code);
    json objet = json::object();

    objet["Nom"] = famille.nom;
    // The class and the substance are those of the family, but the register is not
    // always consistent between the presentations of one name.
    const double tireDci = _alea.reel();
    if (tireDci < 0.02)
        objet["DCI"] = nullptr;
    else if (tireDci >= 0.04)
        objet["DCI"] = famille.dci;
    // About 2 % of presentations draw the class text again, so they can show another variant than
    // the rest of their family.
    const double tireClasse = _alea.reel();
    if (tireClasse < 0.01)
        objet["ClasseMed"] = nullptr;
    else if (tireClasse < 0.03)
        objet["ClasseMed"] = texteClasse(*famille.molecule);
    else if (tireClasse >= 0.04)
        objet["ClasseMed"] = famille.classe;

    std::string forme = _alea.choisir(v.formes);
    if (!dosage.empty())
        forme += " " + dosage;
    // Applied after the strength is added, so its unit is put in capitals too.
    if (_alea.chance(0.03))
        forme = texte::majuscules(forme);
    objet["Forme"] = forme;
    objet["Conditionnement"] =
        _alea.chance(0.02) ? std::string() : std::string(_alea.choisir(v.conditionnements));
    poserTexte(objet, "IconeConditionnement", _alea.choisir(v.icones), _alea, 0.02, 0.01);
    prix(objet, v);

    // Short notes of the base itself: mostly the no-information marker.
    const auto note = [this](std::span<const char* const> courtes) -> std::optional<json> {
        // The optional separates two cases: a JSON null is a value to write, while nullopt leaves
        // the key out. The tests on the result below check for nullopt only, so a null does get
        // written.
        const double tire = _alea.reel();
        if (tire < 0.50)
            return json(sansInfo);
        if (tire < 0.55)
            return json("#");
        if (tire < 0.75)
            return json(_alea.choisir(courtes));
        if (tire < 0.90)
            return json("");
        if (tire < 0.95)
            return json(nullptr);
        return std::nullopt;
    };
    if (const auto effets = note(catalogue::effetsCourts()))
        objet["Effets"] = *effets;
    if (const auto interactions = note(catalogue::interactionsCourtes()))
        objet["Interactions"] = *interactions;
    {
        const double tire = _alea.reel();
        if (tire < 0.40)
            objet["Particularites"] = sansInfo;
        else if (tire < 0.75)
            objet["Particularites"] = _alea.choisir(catalogue::particularites());
        else if (tire < 0.90)
            objet["Particularites"] = "";
        else if (tire < 0.95)
            objet["Particularites"] = nullptr;
    }
    {
        const double tire = _alea.reel();
        if (tire < 0.03)
            objet["Laboratoire"] = sansInfo;
        else if (tire < 0.04)
            objet["Laboratoire"] = nullptr;
        else if (tire >= 0.06)
            objet["Laboratoire"] = famille.laboratoire;
    }

    datesAmm(objet, 2006);

    // Manufacturer: another company for a quarter of the families.
    if (!famille.fabricant.empty()) {
        objet["Fabricant"] = famille.fabricant;
        // The same "yes" as a text, a number or a boolean, so readers meet all three types.
        const double tire = _alea.reel();
        if (tire < 0.02)
            objet["FabricantDifferent"] = "true";
        else if (tire < 0.04)
            objet["FabricantDifferent"] = 1;
        else
            objet["FabricantDifferent"] = true;
    } else {
        // Without a separate manufacturer the field repeats the laboratory (60 %), is empty (30 %)
        // or is absent (10 %).
        const double tire = _alea.reel();
        if (tire < 0.6)
            objet["Fabricant"] = famille.laboratoire;
        else if (tire < 0.9)
            objet["Fabricant"] = "";
        if (!_alea.chance(0.05))
            objet["FabricantDifferent"] = false;
    }

    {
        static constexpr std::array<const char*, 9> correspondances{
            "sûre", "probable", "à vérifier", "aucune", "", "Sûre", "sure", "sûre ", nullptr};
        // Matched by position with the texts above, so both arrays must change together. The
        // weights add up to 1000: 80 % are "sûre", and the nullptr entry, 1 %, stands for an
        // absent key.
        static constexpr std::array<int, 9> poids{800, 60, 40, 30, 30, 10, 10, 10, 10};
        const char* c = correspondances[_alea.indicePondere(poids)];
        if (c != nullptr)
            objet["CorrespondanceDPML"] = c;
    }

    {
        const std::string atc = famille.molecule->atc;
        const double tire = _alea.reel();
        if (tire < 0.90)
            objet["CodeATC"] = atc;
        else if (tire < 0.95)
            objet["CodeATC"] = "";
    }

    {
        // At most one of the two keys is written, and about 70 % of presentations have neither.
        const double tire = _alea.reel();
        if (tire < 0.12)
            objet["PrixIndicatif"] = true;
        else if (tire < 0.17)
            objet["PrixIndicatif"] = false;
        else if (tire < 0.23)
            objet["PrixSource"] = "indicatif";
        else if (tire < 0.27)
            objet["PrixSource"] = "";
        else if (tire < 0.30)
            objet["PrixSource"] = "Grossiste (estimation)";
    }

    // Looked up by molecule and route, so all presentations that share both point to the same
    // leaflet, whatever their brand.
    const auto id = _idsNotices.find({famille.indiceMolecule, voie.code});
    if (id != _idsNotices.end()) {
        const double tire = _alea.reel();
        if (tire < 0.85)
            objet["NoticeId"] = id->second;
        else if (tire < 0.93)
            objet["NoticeId"] = "";
        else if (tire < 0.96)
            objet["NoticeId"] = nullptr;
    }

    // Comes last, because it can only damage texts that are already in place.
    if (_alea.chance(0.004))
        abimerUnTexte(objet);
    return objet;
}

void GenerateurMedicaments::prix(json& objet, const catalogue::Voie& voie) {
    // More cheap products than dear ones; rounded as pharmacies price them.
    const long r = _alea.entier(0, 1000);
    // Squaring r pulls prices towards the minimum: between 500 and 4500, r = 500 gives a quarter
    // of the range, 500 + 1000 = 1500, not the middle.
    long valeur = voie.prixMin + (static_cast<long>(voie.prixMax - voie.prixMin) * r * r) / 1000000;
    // Rounds down, to steps of 25 below 2000 and of 50 from there on: 1490 becomes 1475 and 2049
    // becomes 2000. The next line keeps a very small price from ending at 0.
    valeur = valeur < 2000 ? (valeur / 25) * 25 : (valeur / 50) * 50;
    const int v = static_cast<int>(std::max(25L, valeur));

    // One weight per case, in the order of the switch, adding up to 100. The twelfth falls to the
    // default, where the key stays absent.
    static constexpr std::array<int, 12> poids{50, 15, 3, 12, 4, 2, 2, 3, 2, 3, 2, 2};
    switch (_alea.indicePondere(poids)) {
    case 0:
        objet["PrixPublic"] = avecMilliers(v, " ");
        break;
    case 1:
        objet["PrixPublic"] = std::to_string(v);
        break;
    case 2:
        objet["PrixPublic"] = avecMilliers(v, "\u00A0");
        break;
    case 3:
        objet["PrixPublic"] = v;
        break;
    case 4:
        objet["PrixPublic"] = static_cast<double>(v);
        break;
    case 5:
        objet["PrixPublic"] = static_cast<double>(v) + 0.5;
        break;
    case 6:
        objet["PrixPublic"] = avecMilliers(v, ".");
        break;
    case 7:
        objet["PrixPublic"] = "Sur demande";
        break;
    case 8:
        objet["PrixPublic"] = "-";
        break;
    case 9:
        objet["PrixPublic"] = "";
        break;
    case 10:
        objet["PrixPublic"] = nullptr;
        break;
    default:
        break;
    }
}

std::string GenerateurMedicaments::numeroAmm(int annee) {
    // Draws again until the number is free, for instance "00042/26/DPML". Each two-digit year has
    // 99999 numbers; the loop would not end once a year had used them all.
    for (;;) {
        const std::string numero =
            chiffres(_alea.entier(1, 99999), 5) + "/" + chiffres(annee % 100, 2) + "/DPML";
        if (_ammPris.insert(numero).second)
            return numero;
    }
}

void GenerateurMedicaments::datesAmm(json& objet, int anneeMin) {
    const DateCivile registre = dateRegistre();
    const long debut = DateCivile(anneeMin, 1, 1).jours();
    // Drawn as a day count, from 1 January of anneeMin to 30 days before the register's date.
    DateCivile autorisation = DateCivile::depuisJours(
        _alea.entier(static_cast<int>(debut), static_cast<int>(registre.jours() - 30)));
    DateCivile fin = autorisation.plusAnnees(5);
    // Most authorisations are renewed every five years; some are left to run out.
    while (fin < registre && _alea.chance(0.7)) {
        autorisation = fin;
        fin = autorisation.plusAnnees(5);
    }
    // A few end within the next months, so every state of the badge shows.
    if (_alea.chance(0.04)) {
        // From 20 days before the register's date to 200 days after it. The authorisation is
        // recomputed backwards to keep the two five years apart.
        fin = registre.plusJours(_alea.entier(-20, 200));
        autorisation = fin.plusAnnees(-5);
    }

    const double tireAmm = _alea.reel();
    if (tireAmm < 0.88)
        objet["AMM"] = numeroAmm(autorisation.annee());
    else if (tireAmm < 0.93)
        objet["AMM"] = "";
    else if (tireAmm < 0.96)
        objet["AMM"] = nullptr;

    const double tireAut = _alea.reel();
    if (tireAut < 0.85)
        objet["DateAutorisation"] = autorisation.iso();
    else if (tireAut < 0.88)
        objet["DateAutorisation"] = autorisation.francaise();
    else if (tireAut < 0.93)
        objet["DateAutorisation"] = "";
    else if (tireAut < 0.96)
        objet["DateAutorisation"] = nullptr;

    // Weights out of 1000, one per case below. Unlike the two fields above, FinAMM is written in
    // every case, if only as "" or null.
    static constexpr std::array<int, 8> poidsFin{880, 40, 30, 10, 20, 10, 5, 5};
    switch (_alea.indicePondere(poidsFin)) {
    case 0:
        objet["FinAMM"] = fin.iso();
        break;
    case 1:
        objet["FinAMM"] = fin.isoCompact();
        break;
    case 2:
        objet["FinAMM"] = fin.iso() + "T00:00:00";
        break;
    case 3:
        objet["FinAMM"] = fin.iso() + " 00:00:00";
        break;
    case 4:
        objet["FinAMM"] = fin.francaise();
        break;
    case 5:
        objet["FinAMM"] = " " + fin.iso();
        break;
    case 6:
        objet["FinAMM"] = "";
        break;
    default:
        objet["FinAMM"] = nullptr;
        break;
    }
}

void GenerateurMedicaments::abimerUnTexte(json& objet) {
    // A text that went through a wrong character-set conversion on its way to the service.
    static constexpr std::array<const char*, 4> cles{"Nom", "Forme", "Laboratoire", "ClasseMed"};
    const char* cle = cles[static_cast<std::size_t>(_alea.entier(0, 3))];
    // The presence test must come first, since reading an absent key with [] on a mutable JSON
    // object would insert it as null. Absent or null fields are left alone, so fewer objects are
    // damaged than the caller's 0.4 %.
    if (!objet.contains(cle) || !objet[cle].is_string())
        return;
    const std::string valeur = objet[cle].get<std::string>();
    if (texte::toutEnLatin1(valeur))
        objet[cle] = texte::doublementEncode(valeur);
}

json GenerateurMedicaments::notices() {
    json table = json::object();
    const auto molecules = catalogue::molecules();
    // Leaflets in the order of their ids.
    std::vector<std::pair<std::string, std::pair<std::size_t, char>>> ordre;
    // The id goes first in the pair so that the sort below follows it. The table keeps insertion
    // order, so this is also the order of the output.
    for (const auto& [cle, id] : _idsNotices)
        ordre.emplace_back(id, cle);
    std::sort(ordre.begin(), ordre.end());
    for (const auto& [id, cle] : ordre) {
        // Written before the draw that may drop it, so a dropped leaflet uses up its draws like
        // the others.
        json n = notice(molecules[cle.first], cle.second);
        // A few medicines name a leaflet the service does not have.
        if (_aleaNotices.chance(0.03))
            continue;
        table[id] = std::move(n);
    }
    json document = json::object();
    // Stored as text here, whereas base() stores its version as returned. The dump must come
    // before the table is moved.
    document["version"] = std::to_string(documents::version(table.dump()));
    document["notices"] = std::move(table);
    return document;
}

json GenerateurMedicaments::notice(const catalogue::Molecule& molecule, char voie) {
    // Every draw in this method must go through this alias; using _alea would tie the leaflets to
    // the register.
    Alea& alea = _aleaNotices;
    const catalogue::PhrasesNotice& phrases = catalogue::phrases(molecule.classes->profil);
    json objet = json::object();

    // About 5 % marker, 2 % null, 2 % absent key (0.07 to 0.09) and 91 % full text.
    const double tireEffets = alea.reel();
    if (tireEffets < 0.05) {
        objet["Effets"] = sansInfo;
    } else if (tireEffets < 0.07) {
        objet["Effets"] = nullptr;
    } else if (tireEffets >= 0.09) {
        std::string effets = "Comme tous les médicaments, ce médicament peut provoquer des effets "
                             "indésirables, mais ils ne surviennent pas systématiquement chez tout "
                             "le monde.\n";
        effets +=
            "Fréquents : " + texte::joindre(quelques(alea, phrases.frequents, 2, 4), ", ") + ".\n";
        // Kept in a variable because the "indéterminée" sentence must leave out the effects
        // already listed as rare.
        const std::vector<std::string> rares = quelques(alea, phrases.rares, 1, 3);
        effets += "Rares : " + texte::joindre(rares, ", ") + ".";
        const std::string local = effetVoie(voie);
        if (!local.empty())
            effets += "\n" + local;
        if (alea.chance(0.25)) {
            std::vector<std::string> autres;
            for (const char* effet : phrases.rares)
                if (std::find(rares.begin(), rares.end(), effet) == rares.end())
                    autres.emplace_back(effet);
            if (!autres.empty())
                effets += "\nFréquence indéterminée : " + texte::joindre(autres, ", ") + ".";
            effets += "\nEn cas de réaction allergique (gonflement du visage, gêne respiratoire), "
                      "arrêtez le traitement et consultez immédiatement un médecin.";
            effets += "\nChez l'enfant et le sujet âgé, les effets indésirables peuvent être plus "
                      "marqués.";
        }
        effets += "\nSi vous ressentez un effet non mentionné dans cette notice, parlez-en à votre "
                  "médecin ou à votre pharmacien.";
        // The draw comes before the character test, so one is used for every full text whatever
        // its content.
        if (alea.chance(0.01) && texte::toutEnLatin1(effets))
            effets = texte::doublementEncode(effets);
        objet["Effets"] = effets;
    }

    // Unlike Effets, this key is present in every leaflet, if only as a marker, "#" or null.
    const double tireInteractions = alea.reel();
    if (tireInteractions < 0.07) {
        objet["Interactions"] = sansInfo;
    } else if (tireInteractions < 0.09) {
        objet["Interactions"] = "#";
    } else if (tireInteractions < 0.11) {
        objet["Interactions"] = nullptr;
    } else {
        std::string interactions =
            "Informez votre médecin ou votre pharmacien si vous prenez, avez "
            "récemment pris ou pourriez prendre tout autre médicament, "
            "notamment :";
        for (const std::string& item : quelques(alea, phrases.interactions, 2, 4))
            interactions += "\n- " + item;
        if (alea.chance(0.3))
            interactions +=
                "\nCe médicament contient " + std::string(molecule.dci) +
                ". Ne l'associez pas à un autre médicament contenant la même substance.";
        objet["Interactions"] = interactions;
    }

    if (!alea.chance(0.05)) {
        // Any day from 1 January 2016 to the register's date, so no revision lies in the
        // register's future.
        const DateCivile revision =
            DateCivile::depuisJours(alea.entier(static_cast<int>(DateCivile(2016, 1, 1).jours()),
                                                static_cast<int>(dateRegistre().jours())));
        objet["SourceNotice"] = "Notice patient d'un médicament de référence contenant " +
                                std::string(molecule.dci) + " (" + nomVoie(voie) +
                                "), BDPM, révision du " + revision.francaise();
    } else {
        objet["SourceNotice"] = "";
    }
    if (!alea.chance(0.05))
        objet["URLNotice"] = "https://bdpm.example/affichageDoc.php?specid=6" +
                             chiffres(alea.entier(0, 9999999), 7) + "&typedoc=N";
    return objet;
}
