/*
 * Assigns medicines to main categories by searching keywords in their texts, and builds sorted
 * groups from the result. The class text is searched in one keyword table; when nothing matches,
 * the INN and then the trade name are searched in a second one, and "Autres" is the last resort.
 * Both tables are built once and shared. categoriePrincipale() answers for a single medicine,
 * while grouper() runs the same steps over a list with memos, so a change to the steps must be
 * made in both. resumer() then counts what grouper() returned.
 */
#include "donnees/medicaments/categories.h"

#include <QHash>
#include <QStringView>
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <numeric>
#include <string_view>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One category and its keywords as written in the tables below. Neither the views nor the list own
// what they point to, so an entry serves only during the remplir() call, which copies its texts.
// An empty keyword list still registers the category name, as the entry for "Autres" does.
struct EntreeTable {
    std::u16string_view categorie;
    std::initializer_list<std::u16string_view> motsCles;
};

// Keywords of one table, flattened in table order, each with the index of its category in
// the list of category names. A text of a few dozen characters is checked against some 300
// keywords for every record, so a cheap filter comes first: a keyword can only be a
// substring of the text when each of its pairs of neighbouring code units occurs in it.
class TableMotsCles final {
public:
    // Bits of the pairs of neighbouring code units present in a text (hashed, so a set bit
    // may be shared; a clear bit proves a pair absent).
    using Empreinte = std::array<std::uint64_t, 16>;

    // Maps an ordered pair to 0..1023, one value for each of the 16 × 64 bits of an Empreinte. For
    // "ab", 97 × 31 + 98 = 3105 and 3105 & 1023 = 33; "ba" gives 63, so the order of the letters
    // counts. Keywords and texts must both go through this function, or the filter would reject
    // real matches.
    static std::uint32_t cle(char16_t a, char16_t b) {
        return (std::uint32_t(a) * 31u + std::uint32_t(b)) & 1023u;
    }

    static Empreinte empreinte(QStringView texte) {
        Empreinte bits{};
        for (qsizetype i = 1; i < texte.size(); ++i) {
            const std::uint32_t c = cle(texte[i - 1].unicode(), texte[i].unicode());
            // The upper four bits of the key choose the word and the lower six the bit: 33 sets
            // bit 33 of word 0, 100 sets bit 36 of word 1.
            bits[c >> 6] |= std::uint64_t(1) << (c & 63u);
        }
        return bits;
    }

    // Appends the keyword after those already there, which gives it a lower priority in
    // chercher(). Its pair keys go to the end of _paires, and the keyword keeps only where they
    // start and end. The keyword must not be empty: an empty one is contained in any text and
    // would hide those that follow.
    void ajouter(const QString& motCle, int categorie) {
        // Lower-cased here, once, so that a table entry written with a capital still
        // matches the lower-cased texts.
        const QString mot = motCle.toLower();
        const int debut = int(_paires.size());
        for (qsizetype i = 1; i < mot.size(); ++i) {
            const std::uint32_t c = cle(mot[i - 1].unicode(), mot[i].unicode());
            // Looks for duplicates only from `debut` on, within this keyword: "papavérine" holds
            // "pa" twice but stores it once. Pairs shared with earlier keywords are stored again,
            // because each keyword needs its own contiguous range.
            if (std::find(_paires.begin() + debut, _paires.end(), c) == _paires.end())
                _paires.push_back(c);
        }
        _mots.push_back({mot, categorie, debut, int(_paires.size())});
    }

    // The category of the first keyword, in table order, contained in the lower-cased
    // text; -1 when none is.
    int chercher(QStringView texteMinuscule) const {
        if (texteMinuscule.isEmpty())
            return -1;
        const Empreinte bits = empreinte(texteMinuscule);
        // The first hit ends the search, so the table order settles texts that match several
        // categories: in the INN table, "hydrocortisone + miconazole" gives "Antalgiques et
        // Anti-inflammatoires", whose "hydrocortisone" comes before the "miconazole" of
        // "Antiparasitaires et Antifongiques".
        for (const Mot& mot : _mots) {
            if (mot.texte.size() > texteMinuscule.size())
                continue;
            // Stays true for a keyword of one code unit, which has no pairs to test; otherwise the
            // loop stops at the first pair the text lacks.
            bool possible = true;
            for (int i = mot.debutPaires; i < mot.finPaires && possible; ++i)
                possible = (bits[_paires[i] >> 6] >> (_paires[i] & 63u)) & 1u;
            // The fingerprint can only rule a keyword out. The text "bcxcd" has both pairs of
            // "bcd" without containing it, and two pairs may share a bit, so contains() has the
            // last word.
            if (possible && texteMinuscule.contains(mot.texte))
                return mot.categorie;
        }
        return -1;
    }

private:
    // One keyword, lower-cased. Its pair keys run from _paires[debutPaires] up to, but not
    // including, _paires[finPaires]; `categorie` is a position in Tables::noms.
    struct Mot {
        QString texte;
        int categorie;
        int debutPaires;
        int finPaires;
    };

    std::vector<Mot> _mots;
    // Pair keys of all keywords, one range after another. The ranges are held as indices because
    // the vector may move its contents while it grows.
    std::vector<std::uint32_t> _paires;
};

// Both keyword tables with the category names they share. A category is an index in `noms`, the
// same in both tables: "Antibactériens" is 2 in either. Names may only be appended, since the
// keywords already stored hold these indices.
struct Tables {
    QList<QString> noms;        // every main category, class table first
    std::vector<int> ordreNoms; // indices of noms, by name in code-unit order
    int autres = -1;
    TableMotsCles classes;
    TableMotsCles dci;

    // Finds the name or appends it, so a category met in both tables gets a single index. The INN
    // table adds one name of its own, "Antiparasitaires et Antifongiques", which gets 22 after the
    // 22 names of the class table.
    int indexDe(std::u16string_view nom) {
        const QString texte = QStringView(nom.data(), qsizetype(nom.size())).toString();
        qsizetype i = noms.indexOf(texte);
        if (i < 0) {
            noms.append(texte);
            i = noms.size() - 1;
        }
        return int(i);
    }

    // Copies the entries into `table` in written order, the order in which chercher() tries them.
    // The two calls in the constructor fill different tables but number their categories through
    // the same `noms`.
    void remplir(TableMotsCles& table, std::initializer_list<EntreeTable> entrees) {
        for (const EntreeTable& entree : entrees) {
            const int categorie = indexDe(entree.categorie);
            for (std::u16string_view mot : entree.motsCles)
                table.ajouter(QStringView(mot.data(), qsizetype(mot.size())).toString(), categorie);
        }
    }

    // Fills the class table, then the INN table, then derives the name order, which needs `noms`
    // complete. Keywords match letter for letter and also inside longer words, with accents and
    // spacing as written: "hypolipémiant , statine" and "hypolipémiant, statine" are separate
    // entries because neither contains the other. Before adding a keyword, check the categories
    // above it: a shorter keyword there that is part of the new one would win first.
    Tables() {
        // The class table, in its order: the first category with a matching keyword wins.
        remplir(
            classes,
            {
                {u"Anesthésie et Réanimation",
                 {u"produit de contraste", u"soluté de lavage", u"soluté de remplissage",
                  u"anesthésique"}},
                {u"Antalgiques et Anti-inflammatoires",
                 {u"topiques pour douleurs articulaires et musculaires", u"antalgique",
                  u"antigoutteux", u"corticoïde", u"myorelaxant", u"antiarthrosique", u"ains",
                  u"médicaments utilisés dans le traitement d'appoint des lombalgies essentielles",
                  u"topiques douleurs articulaires", u"enzyme", u"anti-inflammatoire intestinal"}},
                {u"Antibactériens",
                 {u"antibactérien", u"aminopénicilline + mucolytique", u"antibiotique",
                  u"antituberculeux", u"antibiotherapie locale", u"anti-infectieux"}},
                {u"Antifongiques", {u"antifongique"}},
                {u"Antihistaminiques et Antiallergiques",
                 {u"antiallergique local", u"antihistaminique"}},
                {u"Antiparasitaires",
                 {u"antipaludique", u"antiparasitaire", u"antihelminthique", u"antipaludéen"}},
                {u"Antiseptiques et Désinfectants", {u"antiseptique", u"désinfectant"}},
                {u"Antispasmodiques", {u"antispasmodique"}},
                {u"Antiviraux", {u"antiviral", u"interféron"}},
                {u"Cardiovasculaire",
                 {u"antihypertenseur , inhibiteur calcique",
                  u"antihypertenseur , antagoniste des récepteurs de l'angiotensine 2 (ara2) , "
                  u"sartan",
                  u"veinotonique - vasculoprotecteur",
                  u"antiangineux",
                  u"diurétique , diurétique de l'anse",
                  u"antihypertenseur + hypolipémiant , inhibiteur calcique + statine",
                  u"anti hypertenseur",
                  u"vasodilatateur",
                  u"antiarythmique",
                  u"diurétique , diurétique épargneur de potassium",
                  u"antihypertenseur , antihypertenseur d'action centrale",
                  u"diurétique , diurétique thiazidique",
                  u"antihypotenseur",
                  u"dérivés nitrés",
                  u"bêtabloquant",
                  u"antihypertenseur, alphabloquant",
                  u"stimulant cardiaque",
                  u"association d'antihypertenseurs",
                  u"association de diurétiques , diurétique épargneur de potassium + diurétique "
                  u"thiazidique",
                  u"vasculoprotecteur (ophtalmologie)",
                  u"antihypertenseur, iec + inhibiteur calcique",
                  u"diurétique , diurétique osmotique",
                  u"anti-oedemateux",
                  u"antihypertenseur, ara 2 + inhibiteur calcique",
                  u"antihypertenseur , agoniste des récepteurs à l'imidazoline",
                  u"antihypertenseur + hypolipémiant , antagoniste des récepteurs de "
                  u"l'angiotensine 2 (ara2) + statine",
                  u"antihypertenseur, iec + diurétique"}},
                {u"Dermatologie",
                 {u"protecteur cutané", u"antiacnéique", u"coricide", u"antiprurigineux",
                  u"photosensibilisateur", u"antialopécique", u"phytothérapie",
                  u"médicaments du psoriasis", u"déodorant pieds sudo-régulateur",
                  u"agent dépigmentant"}},
                {u"Endocrinologie et Métabolisme",
                 {u"hypolipémiant , statine", u"antidiabétique oral , biguanide",
                  u"inhibiteur de la résorption osseuse , biphosphonates",
                  u"insuline , insuline d'action lente", u"insuline , insuline d'action rapide",
                  u"médicaments de la thyroïde", u"insuline , insuline prémélangée",
                  u"hypolipémiant, statine",
                  u"antidiabétique oral , inhibiteur de la dipeptidylpeptidase-4 (dpp-4)",
                  u"antidiabétique oral , inhibiteur des alpha-glucosidases",
                  u"résine échangeuse d'ions", u"association d'antidiabétiques oraux",
                  u"insuline , insuline d'action intermédiaire", u"hypolipémiant , fibrate",
                  u"chélateurs du phosphate", u"médicament contre l'obésité",
                  u"analogue de la vasopressine", u"antidiabétique oral, biguanide",
                  u"antidiabétique oral , sulfamide hypoglycémiant"}},
                {u"Gastro-entérologie",
                 {u"antiulcéreux , inhibiteur de la pompe à protons (ipp)",
                  u"antidiarrhéique",
                  u"laxatif",
                  u"antihémorroïdaire",
                  u"médicaments des troubles fonctionnels digestifs",
                  u"adsorbant intestinal",
                  u"pansements gastrointestinaux",
                  u"antiémétique",
                  u"prokinétique digestif",
                  u"antihémorroidaire",
                  u"hépatotrope",
                  u"antiacide",
                  u"antiulcéreux , antiulcéreux topique",
                  u"médicaments troubles fonctionnels digestifs",
                  u"probiotique",
                  u"antiulcéreux, ipp",
                  u"médicament de l'encéphalopathie hépatique",
                  u"association contre l'éradication d'hélicobacter pylori",
                  u"cholérétique",
                  u"amtiémétique"}},
                {u"Gynécologie et Obstétrique",
                 {u"progestatif", u"contraceptif d'urgence", u"inducteurs de l'ovulation",
                  u"utérotonique", u"analogue de la gnrh", u"estrogènes",
                  u"médicament de la sécheresse vaginale", u"antiandrogène",
                  u"inhibiteur de la lactation , agoniste dopaminergique", u"androgènes",
                  u"stimulant de la lactation", u"contraceptif local",
                  u"médicament du syndrome prémenstruel", u"traitement hormonal substitutif"}},
                {u"Hémostase et Thrombose",
                 {u"héparine de bas poids moléculaire", u"antiagrégant plaquettaire",
                  u"antifibrinolytique", u"antithrombotique , inhibiteur du facteur xa",
                  u"hémostatique", u"antithrombotique , antivitamine k"}},
                {u"Immunologie et Cancérologie",
                 {u"antinéoplasique", u"vaccins", u"agent stimulant l'érythropoïèse",
                  u"sérum anti-venimeux", u"sérum antitétanique",
                  u"facteurs de croissance leucocytaire", u"immunoglobuline",
                  u"sérum antirabique"}},
                {u"Neurologie et Psychiatrie",
                 {u"antiépileptique", u"psychostimulants et nootropiques", u"neuroleptique",
                  u"antimigraineux", u"antipsychotique", u"antivertigineux", u"neuroprotecteur",
                  u"anxiolytique", u"hypnotique", u"antiparkinsonien", u"sédatif",
                  u"médicaments des troubles cognitifs", u"antidépresseur",
                  u"médicament de la démence"}},
                {u"Ophtalmologie",
                 {u"antiglaucomateux", u"suppléance lacrymale", u"collyre antiallergique",
                  u"médicaments de la cataracte", u"mydriatique", u"cicatrisant oculaire",
                  u"correcteur des insuffisances salivaires et lacrymales , stimulant de la "
                  u"fonction biliaire"}},
                {u"Pneumologie et ORL",
                 {u"médicaments de la rhinite et des états grippaux", u"mucolytique", u"antitussif",
                  u"traitements adjuvants des affections bronchopulmonaires",
                  u"décongestionnant nasal", u"antileucotriène", u"céruménolytique", u"xanthine",
                  u"médicaments adjuvants dans les affections rhinopharyngées",
                  u"décongestionnnant nasal", u"expectorant", u"bronchodilatateur",
                  u"médicaments rhinopharyngés"}},
                {u"Urologie",
                 {u"médicaments de la dysfonction érectile",
                  u"médicaments de l'hypertrophie bénigne de la prostate",
                  u"analgésique urinaire"}},
                {u"Vitamines et Suppléments",
                 {u"antianémique", u"antiasthénique", u"orexigène", u"complément alimentaire",
                  u"éléments minéraux", u"eléments minéraux , calcium", u"vitamine",
                  u"eléments minéraux , potassium", u"eléments minéraux , fluor",
                  u"nutrition parentérale", u"magnésium", u"zinc"}},
                {u"Autres", {}},
            });
        // The INN table, in its order, searched in the INN and then in the trade name.
        remplir(
            dci,
            {
                {u"Antibactériens",
                 {u"amoxicilline",    u"ampicilline",     u"pénicilline",      u"céfixime",
                  u"céftriaxone",     u"cefuroxime",      u"céfotaxime",       u"azithromycine",
                  u"érythromycine",   u"clarithromycine", u"ofloxacine",       u"métronidazole",
                  u"gentamicine",     u"doxycycline",     u"amikacine",        u"vancomycine",
                  u"clindamycine",    u"cotrimoxazole",   u"sulfaméthoxazole", u"triméthoprime",
                  u"nitrofurantoïne", u"rifampicine"}},
                {u"Antalgiques et Anti-inflammatoires", {u"paracétamol",
                                                         u"ibuprofène",
                                                         u"diclofénac",
                                                         u"aspirine",
                                                         u"acide acétylsalicylique",
                                                         u"tramadol",
                                                         u"morphine",
                                                         u"codéine",
                                                         u"prednisolone",
                                                         u"dexaméthasone",
                                                         u"hydrocortisone",
                                                         u"prednisone",
                                                         u"bétaméthasone",
                                                         u"kétoprofène",
                                                         u"naproxène",
                                                         u"piroxicam",
                                                         u"méloxicam",
                                                         u"indométacine",
                                                         u"acéclofénac",
                                                         u"célécoxib",
                                                         u"colchicine",
                                                         u"allopurinol",
                                                         u"fébuxostat"}},
                {u"Antiparasitaires et Antifongiques",
                 {u"albendazole",   u"mébendazole",  u"ivermectine",   u"praziquantel",
                  u"quinine",       u"artéméther",   u"luméfantrine",  u"chloroquine",
                  u"méfloquine",    u"primaquine",   u"pyriméthamine", u"fluconazole",
                  u"itraconazole",  u"kétoconazole", u"nystatine",     u"amphotéricine",
                  u"griséofulvine", u"terbinafine",  u"clotrimazole",  u"miconazole"}},
                {u"Cardiovasculaire",
                 {u"amlodipine",
                  u"lisinopril",
                  u"enalapril",
                  u"ramipril",
                  u"losartan",
                  u"valsartan",
                  u"telmisartan",
                  u"atenolol",
                  u"propranolol",
                  u"bisoprolol",
                  u"métoprolol",
                  u"furosémide",
                  u"hydrochlorothiazide",
                  u"spironolactone",
                  u"indapamide",
                  u"atorvastatine",
                  u"simvastatine",
                  u"rosuvastatine",
                  u"fénofibrate",
                  u"diltiazem",
                  u"vérapamil",
                  u"nifédipine",
                  u"digoxine",
                  u"amiodarone"}},
                {u"Gastro-entérologie",
                 {u"oméprazole", u"pantoprazole", u"lansoprazole", u"ranitidine", u"famotidine",
                  u"métoclopramide", u"dompéridone", u"lopéramide", u"lactulose", u"charbon",
                  u"phosphalugel", u"maalox", u"sucralfate", u"misoprostol", u"ondansétron",
                  u"granisétron", u"ursodiol", u"acide ursodésoxycholique"}},
                {u"Pneumologie et ORL",
                 {u"salbutamol", u"terbutaline", u"théophylline", u"béclométasone", u"budésonide",
                  u"fluticasone", u"montélukast", u"dextrométhorphane", u"acétylcystéine",
                  u"ambroxol", u"bromhexine", u"carbocistéine", u"xylométazoline", u"oxymétazoline",
                  u"phényléphrine", u"naphazoline", u"ipratropium", u"tiotropium"}},
                {u"Vitamines et Suppléments",
                 {u"vitamine", u"acide folique", u"fer", u"calcium", u"magnésium", u"zinc",
                  u"thiamine", u"riboflavine", u"pyridoxine", u"cyanocobalamine",
                  u"cholécalciférol", u"ergocalciférol", u"tocophérol", u"acide ascorbique",
                  u"rétinol", u"biotine", u"niacine", u"acide pantothénique"}},
                {u"Endocrinologie et Métabolisme",
                 {u"metformine", u"glibenclamide", u"gliclazide", u"glipizide", u"glimépiride",
                  u"insuline", u"lévothyroxine", u"carbimazole", u"propylthiouracile",
                  u"sitagliptine", u"vildagliptine", u"pioglitazone", u"dapagliflozine",
                  u"empagliflozine", u"liraglutide", u"sémaglutide"}},
                {u"Neurologie et Psychiatrie",
                 {u"diazépam",      u"lorazépam",      u"alprazolam",    u"clonazépam",
                  u"amitriptyline", u"fluoxétine",     u"sertraline",    u"paroxétine",
                  u"escitalopram",  u"venlafaxine",    u"carbamazépine", u"phénobarbital",
                  u"valproate",     u"phénytoïne",     u"gabapentine",   u"prégabaline",
                  u"halopéridol",   u"chlorpromazine", u"rispéridone",   u"olanzapine",
                  u"quétiapine",    u"lévodopa",       u"carbidopa",     u"pramipexole",
                  u"bétahistine"}},
                {u"Antihistaminiques et Antiallergiques",
                 {u"cétirizine", u"loratadine", u"chlorphéniramine", u"fexofénadine",
                  u"diphenhydramine", u"prométhazine", u"bilastine", u"hydroxyzine", u"kétotifène",
                  u"cromoglicate"}},
                {u"Dermatologie",
                 {u"aciclovir", u"perméthrine", u"benzoate de benzyle", u"acide salicylique",
                  u"trétinoïne", u"adapalène", u"calamine", u"urée", u"acide azélaïque"}},
                {u"Immunologie et Cancérologie",
                 {u"méthotrexate", u"ciclosporine", u"azathioprine", u"mycophénolate",
                  u"tacrolimus", u"cyclophosphamide", u"fluorouracile", u"cisplatine",
                  u"doxorubicine", u"tamoxifène", u"létrozole", u"imatinib"}},
                {u"Antispasmodiques",
                 {u"butylscopolamine", u"hyoscine", u"phloroglucinol", u"trimébutine",
                  u"mébévérine", u"alvérine", u"papavérine", u"drotavérine", u"tiémonium"}},
                {u"Ophtalmologie",
                 {u"timolol", u"pilocarpine", u"tropicamide", u"tobramycine", u"chloramphénicol",
                  u"latanoprost", u"brimonidine", u"dorzolamide", u"carboxyméthylcellulose",
                  u"hyaluronate"}},
                {u"Antiseptiques et Désinfectants",
                 {u"chlorhexidine", u"povidone iodée", u"alcool", u"éthanol", u"isopropanol",
                  u"eau oxygénée", u"peroxyde", u"hexamidine", u"cétrimide"}},
                {u"Gynécologie et Obstétrique",
                 {u"progestérone", u"oxytocine", u"clomifène", u"estradiol", u"désogestrel",
                  u"norgestrel", u"drospirenone", u"noréthisterone"}},
                {u"Anesthésie et Réanimation",
                 {u"lidocaïne", u"bupivacaïne", u"ropivacaïne", u"propofol", u"kétamine",
                  u"thiopental", u"sévoflurane", u"isoflurane", u"fentanyl", u"sufentanil",
                  u"atracurium", u"rocuronium", u"néostigmine", u"sugammadex"}},
                {u"Hémostase et Thrombose",
                 {u"warfarine", u"acénocoumarol", u"héparine", u"énoxaparine", u"daltéparine",
                  u"clopidogrel", u"ticagrélor", u"rivaroxaban", u"apixaban", u"dabigatran",
                  u"acide tranexamique", u"phytoménadione"}},
                {u"Antiviraux",
                 {u"oseltamivir", u"zanamivir", u"ribavirine", u"lamivudine", u"ténofovir",
                  u"efavirenz", u"lopinavir", u"ritonavir", u"atazanavir", u"dolutégravir",
                  u"sofosbuvir", u"daclatasvir"}},
                {u"Urologie",
                 {u"tamsulosine", u"alfuzosine", u"doxazosine", u"finastéride", u"dutastéride",
                  u"solifénacine", u"toltérodine", u"oxybutynine", u"mirabégron", u"sildénafil",
                  u"tadalafil", u"citrate de potassium"}},
            });
        // The class table has already registered this name, so the call finds its index, 21,
        // instead of adding one. `ordreNoms` is sized after it and so counts every name.
        autres = indexDe(u"Autres");
        ordreNoms.resize(size_t(noms.size()));
        std::iota(ordreNoms.begin(), ordreNoms.end(), 0);
        // Sorts indices and leaves `noms` as it is, because the keywords refer to positions in it.
        // Afterwards 22 ("Antiparasitaires et Antifongiques") stands right after 5
        // ("Antiparasitaires"), and 21 ("Autres") between 8 ("Antiviraux") and 9
        // ("Cardiovasculaire"). grouper() relies on this order for its insertions at the end.
        std::sort(ordreNoms.begin(), ordreNoms.end(),
                  [this](int a, int b) { return noms[a] < noms[b]; });
    }
};

// Built on first use (thread-safe), read-only afterwards.
const Tables& tables() {
    static const Tables instance;
    return instance;
}

// Each search runs only when those before it found nothing, and the result is a valid index in
// `noms`. With the class "Antibiotique" the class table answers 2 and the INN is not searched;
// with an empty class and the INN "Ibuprofène", chercher() returns -1 for the class, then 1 from
// the INN table.
int categorieDe(const Tables& t, const QString& classe, const QString& dci, const QString& nom) {
    int categorie = t.classes.chercher(classe.toLower());
    if (categorie < 0 && !dci.isEmpty())
        categorie = t.dci.chercher(dci.toLower());
    if (categorie < 0 && !nom.isEmpty())
        categorie = t.dci.chercher(nom.toLower());
    return categorie < 0 ? t.autres : categorie;
}

// The records' lower-cased names (each name lower-cased once, the keys serve the sort and
// the keyword search) and their positions stably sorted by these names in code-unit order.
struct OrdreParNom {
    // In the order of the list received, not sorted: entry i belongs to medicine i, whatever its
    // rank.
    std::vector<QString> nomsMinuscules;
    // Entry k is the list position of the medicine of rank k. For the names "Zinc" and "Aspirine"
    // the keys are "zinc" and "aspirine", and the positions 1 and 0.
    std::vector<qsizetype> positions;

    explicit OrdreParNom(const QList<Medicament>& medicaments) {
        nomsMinuscules.reserve(size_t(medicaments.size()));
        for (const Medicament& medicament : medicaments)
            nomsMinuscules.push_back(medicament.nom().toLower());
        positions.resize(size_t(medicaments.size()));
        // The identity order is already the answer when the keys are sorted. Equal names pass that
        // test and keep their order, as they do in the stable sort.
        std::iota(positions.begin(), positions.end(), qsizetype(0));
        // A list read from the base is usually sorted already.
        if (!std::is_sorted(nomsMinuscules.begin(), nomsMinuscules.end()))
            std::stable_sort(positions.begin(), positions.end(), [this](qsizetype a, qsizetype b) {
                return nomsMinuscules[size_t(a)] < nomsMinuscules[size_t(b)];
            });
    }
};

// Memo of one table search per distinct text (class texts and INNs repeat across records).
template <typename Recherche>
int avecMemo(QHash<QString, int>& memo, const QString& texte, Recherche recherche) {
    // The key is the text before lower-casing, so two spellings that differ in case are searched
    // once each.
    const auto trouve = memo.constFind(texte);
    if (trouve != memo.constEnd())
        return trouve.value();
    const int categorie = recherche();
    // A -1 is kept as well: a text without a match would otherwise go through the whole table
    // again for each record that has it.
    memo.insert(texte, categorie);
    return categorie;
}

} // namespace

namespace categories {

// Must stay the same text as the name of the fallback category in the tables, where it is written
// separately.
QString autres() {
    return u"Autres"_s;
}

// Replaces an empty class text as the sub-class name in grouper(); it is not a main category.
// grouper() also searches it in the class table, so it must not contain a keyword of that table.
QString nonClassifie() {
    return u"Non classifié"_s;
}

// Searches afresh at each call, up to three times, without the memos of grouper(). The index is in
// range even when nothing matched.
QString categoriePrincipale(const QString& classe, const QString& dci, const QString& nom) {
    const Tables& t = tables();
    return t.noms[categorieDe(t, classe, dci, nom)];
}

// `ordre` keeps lower-cased names and positions but no reference into the list, so medicines can
// be moved out while `ordre` is read. Each position occurs once, so no medicine is moved twice.
// Names that differ only in case count as equal and keep their order.
QList<Medicament> trierParNom(QList<Medicament> medicaments) {
    const OrdreParNom ordre(medicaments);
    QList<Medicament> triee;
    triee.reserve(medicaments.size());
    // Moved out, not copied, when the caller handed the list over.
    for (qsizetype i : ordre.positions)
        triee.append(std::move(medicaments[i]));
    return triee;
}

// Works in two passes: the first places each medicine under its category and sub-class, the second
// turns these unordered buckets into sorted groups. A medicine lands in exactly one place, but a
// sub-class name can appear under several categories: two medicines without a class, with the INNs
// "ibuprofène" and "amlodipine", give "Non classifié" under both "Antalgiques et
// Anti-inflammatoires" and "Cardiovasculaire".
MedicamentsParCategorie grouper(const QList<Medicament>& medicaments) {
    const Tables& t = tables();
    const QString sansClasse = nonClassifie();
    // One bucket for each index of `noms`, so a category number addresses it directly; the hashes
    // leave the sub-classes unordered until the second pass.
    std::vector<QHash<QString, QList<Medicament>>> parCategorie(size_t(t.noms.size()));
    // Each table has its own memo, because the same text can give different answers: "calcium"
    // finds nothing in the class table but 20 in the INN table.
    QHash<QString, int> memoClasses;
    QHash<QString, int> memoDci;

    // Taken in name order, so every sub-class list is sorted as it fills.
    const OrdreParNom ordre(medicaments);
    for (qsizetype i : ordre.positions) {
        const Medicament& medicament = medicaments[i];
        // Kept as written in the record, since it becomes the name of the sub-class; only the
        // search lower-cases it. "Antalgique" and "antalgique" are therefore two sub-classes of
        // one category.
        const QString& sousClasse =
            medicament.classe().isEmpty() ? sansClasse : medicament.classe();
        // For a medicine without a class this searches "non classifié", which matches no keyword
        // and gives -1, the result categorieDe() gets from the empty text. The steps from here on
        // must stay those of categorieDe(), or a medicine would be grouped under a category other
        // than the one categoriePrincipale() names.
        int categorie = avecMemo(memoClasses, sousClasse,
                                 [&] { return t.classes.chercher(sousClasse.toLower()); });
        if (categorie < 0 && !medicament.dci().isEmpty())
            categorie = avecMemo(memoDci, medicament.dci(),
                                 [&] { return t.dci.chercher(medicament.dci().toLower()); });
        // The trade name is already lower-cased in `ordre`, which is indexed by list position,
        // hence `i` and not the rank.
        if (categorie < 0 && !medicament.nom().isEmpty())
            categorie = t.dci.chercher(ordre.nomsMinuscules[size_t(i)]);
        if (categorie < 0)
            categorie = t.autres;
        parCategorie[size_t(categorie)][sousClasse].append(medicament);
    }

    MedicamentsParCategorie groupes;
    // Walks the categories by name, so the insertions at the end meet ascending keys. Going by
    // index would put "Autres" (21) before "Antiparasitaires et Antifongiques" (22).
    for (int categorie : t.ordreNoms) {
        QHash<QString, QList<Medicament>>& sousClassesTrouvees = parCategorie[size_t(categorie)];
        if (sousClassesTrouvees.isEmpty())
            continue;
        // The hash yields its keys in no fixed order; sorting them first makes the end the right
        // place for each insertion below.
        QList<QString> textes = sousClassesTrouvees.keys();
        std::sort(textes.begin(), textes.end());
        SousClasses sousClasses;
        // Each list is moved out of its bucket, which is not read again. The key comes from the
        // hash itself, so operator[] adds nothing.
        for (const QString& texte : textes)
            sousClasses.insert(sousClasses.cend(), texte, std::move(sousClassesTrouvees[texte]));
        groupes.insert(groupes.cend(), t.noms[categorie], std::move(sousClasses));
    }
    return groupes;
}

// Counts per category what grouper() has built. Two sub-classes with 3 and 5 medicines give
// CategoryInfo(2, 8, ...): first the number of sub-classes, then the number of medicines. Empty
// groups give an empty summary.
ResumeCategories resumer(const MedicamentsParCategorie& groupes) {
    ResumeCategories resume;
    for (auto it = groupes.cbegin(); it != groupes.cend(); ++it) {
        qsizetype total = 0;
        for (const QList<Medicament>& liste : it.value())
            total += liste.size();
        resume.insert(resume.cend(), it.key(),
                      CategoryInfo(int(it.value().size()), int(total), it.value()));
    }
    return resume;
}

} // namespace categories
