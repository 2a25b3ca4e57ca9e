/*
 * Holds the fixed vocabulary for medicine records: class wordings, substances, routes, leaflet
 * phrases and parts of names. A substance row points to a Classes constant, whose profile is the
 * key for phrases(), and carries a compact route string that lireVoies() unpacks into letters for
 * voie(). The accessors return references or spans into static tables, so callers own nothing and
 * the data outlives them. The route and phrase tables are built during start-up, so static
 * initialisers of other files must not rely on them. An unknown route letter or a badly written
 * route string raises an exception.
 */
#include "catalogue.h"

#include "texte.h"

#include <array>
#include <map>
#include <stdexcept>

namespace catalogue {

namespace {

using P = Profil;

// Class texts, as the register spells them (variants and slips included).
constexpr Classes ANESTH_LOC{"Anesthésique local|Anesthésique|Anesthésique topique", P::anesthesie};
// The plus sign joins the parts of one combined class, while the bar starts another wording. This
// text therefore holds two wordings, the combined one and the shorter "Anesthésique local". Only
// the row of lidocaine with adrenaline points here; plain lidocaine uses ANESTH_LOC, and both
// share the same profile.
constexpr Classes ANESTH_VASO{"Anesthésique local + Vasoconstricteur|Anesthésique local",
                              P::anesthesie};
// Rows are filed by use rather than by chemical family. Fentanyl and midazolam point here beside
// propofol and so lead to the anaesthesia phrases, whereas morphine goes through OPIOIDE and
// diazepam through ANXIO.
constexpr Classes ANESTH_GEN{"Anesthésique général|Anesthésique", P::anesthesie};
// The colon belongs to the second wording. It has a special meaning only in the route strings read
// by lireVoies(), so class texts and route strings must not be mixed up.
constexpr Classes CURARE{"agent à action périphérique|myorelaxants à action périphérique : autres "
                         "ammoniums quaternaires",
                         P::anesthesie};
// Adjacent literals join into one text of three wordings, so the blank that ends a piece is part
// of the data: without it "SOLUTIONS" and "D’ELECTROLYTES" would run together. The slashes are
// levels inside the third wording, not separators between wordings.
constexpr Classes SOLUTE{"Soluté de remplissage|solutions modifiant le bilan électrolytique|"
                         "SUBSTITUTS DU PLASMA ET SOLUTIONS POUR PERFUSION /SOLUTIONS "
                         "D’ELECTROLYTES/CHLORURE DE SODIUM",
                         P::anesthesie};
// A text without a bar is a single wording. Contrast media have no profile of their own in
// tablePhrases, so iohexol shares the one for anaesthesia and fluids.
constexpr Classes CONTRASTE{"Produit de contraste", P::anesthesie};
// The third wording is a path of five levels that ends with the name of the substance, sodium
// bicarbonate. That works because only one row points here; a second electrolyte needs its own
// constant to avoid inheriting that name.
constexpr Classes ELECTROLYTES{"SOLUTIONS D’ELECTROLYTES|électrolytes|SANG ET ORGANES "
                               "HEMATOPOÏETIQUES/SUBSTITUTS DU SANG ET SOLUTIONS DE "
                               "PERFUSION/ADDITIFS POUR SOLUTIONS INTRAVEINEUSES/SOLUTIONS "
                               "D’ELECTROLYTES/BICARBONATE DE SODIUM",
                               P::anesthesie};
// Four wordings. The comma with blanks around it, as in "Antalgique , Antipyrétique", lies within
// one wording and must not be split on. Ordinary aspirin is filed here and so gets the analgesic
// phrases, while its low-dose row points to ANTIAGREG and gets those on bleeding.
constexpr Classes ANTALG{"Antalgique|Antalgique - Antipyrétique|ANTALGIQUE et ANTIPYRETIQUE|"
                         "Antalgique , Antipyrétique",
                         P::antalgique};
// For the two fixed combinations of paracetamol with codeine or tramadol. Tramadol alone is under
// OPIOIDE, so the same substance leads to different class texts depending on the row, though to
// the same profile.
constexpr Classes ANTALG_ASSOC{"Association antalgique|Antalgique", P::antalgique};
// The first wording is the plain "Antalgique", which also occurs in ANTALG. The class text alone
// therefore does not tell an opioid from paracetamol; the pointer in the row does.
constexpr Classes OPIOIDE{"Antalgique|Antalgique , Opioïde", P::antalgique};
// Used by one row, whose only route is the ear. It keeps the analgesic profile rather than one
// chosen by route, because a profile belongs to the class and not to the place of use.
constexpr Classes ANTALG_LOCAL{"Antalgique local", P::antalgique};
// The eight rows that point here mix tablets, injections, suppositories and gels. The class is
// attached to the substance and not to the route, so the third wording, for topical use, is
// available to diclofenac as a whole and not just to its "T:1 %" part.
constexpr Classes AINS{"Anti-inflammatoire non stéroïdien (AINS)|Antalgique , Anti-inflammatoire "
                       "non stéroïdien (AINS)|Anti-inflammatoire non stéroïdien (AINS) à usage "
                       "topique",
                       P::ains};
// Celecoxib can appear under its precise class or under the general anti-inflammatory one. The
// profile is the same as for AINS, so either wording goes with the same phrases.
constexpr Classes COXIB{"Inhibiteur sélectif de la COX-2|Anti-inflammatoire non stéroïdien (AINS)",
                        P::ains};
// Has its own profile although the first wording begins with "Anti-inflammatoire": the phrases on
// blood sugar and bone loss differ from those for AINS. Corticoids for skin, nose and inhalation
// have separate constants with the profile of their area, so this one serves the six systemic
// rows.
constexpr Classes CORTICO{"Anti-inflammatoire stéroïdien (Corticoïde)|Corticoïde", P::corticoide};
// Gout medicines borrow the anti-inflammatory profile. Moving them to a profile of their own means
// adding an entry to tablePhrases as well, since phrases() throws for a key it does not find.
constexpr Classes GOUTTE{"Antigoutteux", P::ains};
// "Myorelaxant" and "myorelaxant" are two wordings that differ only in the capital letter. Code
// that compares or counts classes sees them as different unless it ignores case.
constexpr Classes MYORELAX{"Myorelaxant|Antalgique + Myorelaxant|myorelaxant", P::antalgique};
// Joins an oral substance, glucosamine, and a skin product. The second wording speaks of topical
// products, again attached to the class and not to one route.
constexpr Classes ARTHROSE{"Antiarthrosique|Topiques pour douleurs articulaires et musculaires",
                           P::antalgique};
// The alpha-amylase row that uses this class has an empty ATC code, so a reader of the table must
// accept rows that have a name and a class but no code.
constexpr Classes ENZYME{"Enzyme à visée anti-inflammatoire", P::ains};
// Goes to the digestive profile even though the wording says anti-inflammatory. The profile is
// chosen here by hand, and searching the text for "Anti-inflammatoire" would put mesalazine with
// ibuprofen.
constexpr Classes MICI{"Anti-inflammatoire intestinal", P::gastro};
// The wordings run from narrow to broad: antibiotic with its subclass, the subclass alone, then
// the whole beta-lactam family. The other penicillins have separate constants because their
// subclass differs, while all share the antibacterial profile.
constexpr Classes PENI{"Antibiotique , Aminopénicilline|Aminopénicilline|Bêtalactamine",
                       P::antibacterien};
constexpr Classes PENI_V{"Antibiotique , Pénicilline V|Pénicilline V", P::antibacterien};
constexpr Classes PENI_G{"Antibiotique , Pénicilline G|Pénicilline G", P::antibacterien};
// One wording only, with a remark in brackets that belongs to it. Cloxacillin therefore has a
// single class text, unlike the neighbouring penicillins, which offer two or three.
constexpr Classes PENI_M{"Antibiotique , Pénicilline M (Antistaphylococcique)", P::antibacterien};
// The plus sign stands for amoxicillin joined with its inhibitor, clavulanic acid. Plain
// amoxicillin points to PENI, so the two rows stay apart by class although they share a substance.
constexpr Classes PENI_IBL{"Antibiotique , Aminopénicilline + Inhibiteur de bêtalactamase|"
                           "Aminopénicilline + Inhibiteur de bêtalactamase",
                           P::antibacterien};
// Cephalosporins get one constant per generation, because the generation is written into the
// wording. A new substance must point to the right one: cefalexin is first, cefuroxime second, and
// cefixime, ceftriaxone, cefotaxime and cefpodoxime are third.
constexpr Classes C1G{"Antibiotique , Céphalosporine de 1ère génération (C1G)", P::antibacterien};
constexpr Classes C2G{"Antibiotique , Céphalosporine de 2ème génération (C2G)|Céphalosporine de "
                      "2ème génération (C2G)",
                      P::antibacterien};
// The literal is broken in the middle of a wording, after "Céphalosporine de ". The break has no
// meaning; only the bar separates, which leaves two wordings.
constexpr Classes C3G{"Antibiotique , Céphalosporine de 3ème génération (C3G)|Céphalosporine de "
                      "3ème génération (C3G)",
                      P::antibacterien};
// Spiramycin alone points here, but its combination with metronidazole points to NITROIMID. A
// search for macrolides by class therefore does not find the combined row.
constexpr Classes MACROLIDE{"Antibiotique , Macrolide|Macrolide", P::antibacterien};
// Ciprofloxacin has two rows: the tablets and infusion point here, the eye drops to OPH_AB.
// Ofloxacin has a single row, so its ear drops stay in this class and under the antibacterial
// profile.
constexpr Classes QUINOLONE{"Antibiotique , Fluoroquinolone|fluoroquinolone|Fluoroquinolone",
                            P::antibacterien};
// Three of the four rows here have codes that start with P01, the antiparasitic group, yet the
// profile is antibacterial. The code prefix cannot be used to work out the profile.
constexpr Classes NITROIMID{"Antibactérien - Antiparasitaire|Antibiotique , Nitro-imidazolé|"
                            "Nitro-imidazolé",
                            P::antibacterien};
constexpr Classes AMINOSIDE{"Antibiotique , Aminoside|Aminoside", P::antibacterien};
constexpr Classes CYCLINE{"Antibiotique , Cycline|Cycline|Tétracycline", P::antibacterien};
// The bare word "Sulfamide" is also the start of "Sulfamide hypoglycémiant" in SULFHYPO. A search
// for part of the text would mix this antibacterial with diabetes medicines, so the whole wording
// has to be compared.
constexpr Classes SULFAMIDE_AB{"Antibactérien , Sulfamide|Association d'antibactériens|Sulfamide",
                               P::antibacterien};
// Serves four single substances and the tablet that combines them. The combined row names its
// parts with plus signs, while the class remains this one wording.
constexpr Classes ANTITUB{"Antituberculeux", P::antibacterien};
constexpr Classes AB_AUTRE{"Antibiotique|Anti-infectieux", P::antibacterien};
constexpr Classes GLYCOPEPTIDE{"Antibiotique , Glycopeptide|Glycopeptide", P::antibacterien};
constexpr Classes LINCOSAMIDE{"Antibiotique , Lincosamide|Lincosamide", P::antibacterien};
constexpr Classes CARBAPENEME{"Antibiotique , Carbapénème|Carbapénème", P::antibacterien};
// Thiamphenicol is the row here. Chloramphenicol, of the same family, appears only as eye drops
// and points to OPH_AB, because the eye has its own profile.
constexpr Classes PHENICOLE{"Antibiotique , phénicolé|phénicolé", P::antibacterien};
// An intestinal medicine by its code, but grouped with the antibiotics, so nifuroxazide leads to
// the antibacterial phrases and not to the digestive ones.
constexpr Classes AB_INTESTINAL{"Antibactérien intestinal", P::antibacterien};
// All three rows are skin products, yet the profile stays antibacterial. "Antibactérien local" is
// also a wording of OPH_AB with another profile, which shows that the same text can go with
// different phrases.
constexpr Classes AB_LOCAL{"Antibactérien local|Antibiotherapie locale", P::antibacterien};
// Used by nitrofurantoin. The urinary use appears in the name of the constant only; both wordings
// and the profile are those of an antibacterial, not of the urology group.
constexpr Classes AB_URINAIRE{"Antibactérien|Nitrofuranes", P::antibacterien};
// Covers mostly oral or injected antifungals, but also terbinafine with its cream and nystatin
// with its vaginal form. The split from ANTIFONG_LOC is made per substance and is not a rule about
// routes.
constexpr Classes ANTIFONG{"Antifongique", P::antifongique};
// The second wording adds an antibacterial. Ketoconazole points here with both tablets and a
// cream, so this class does not guarantee local use.
constexpr Classes ANTIFONG_LOC{"Antifongique|Antifongique + Antibactérien", P::antifongique};
// H1 antihistamines only: the H2 ones are under ANTIH2 with the digestive profile. Two substances
// with R06 codes are elsewhere too, cyproheptadine under OREXIGENE and oxomemazine under
// ANTITUSS_H1, each placed by its use.
constexpr Classes ANTIHIST{"Antihistaminique H1|Antihistaminique|Antiallergique local",
                           P::antihistaminique};
// Hydroxyzine has a code from the nervous system group and a wording "Anxiolytique" that ANXIO
// also uses, but its profile is antihistamine. Its phrases therefore come from the allergy group
// and not from neurology.
constexpr Classes ANTIHIST_ANXIO{"Antihistaminique H1 , Anxiolytique|Anxiolytique",
                                 P::antihistaminique};
constexpr Classes ANTIPALU{"Antipaludique|Antipaludéen", P::antipaludique};
// Kept apart from ANTIPALU so that sulfadoxine with pyrimethamine can carry the wording for
// preventive treatment. The second wording and the profile are common to both constants.
constexpr Classes TPI{"Traitement préventif intermittent|Antipaludique", P::antipaludique};
// "Antiparasitaire" occurs here and in SCABICIDE, but the profiles differ: worm medicines here,
// skin there. The profile has to be read from the constant and cannot be found again from the
// text.
constexpr Classes VERMIFUGE{"Antihelminthique|Antiparasitaire", P::vermifuge};
// Contains the same words twice, once in ordinary and once in capital letters. The accent-free
// capitals are separate data, so changing case on the fly does not reproduce one from the other in
// general.
constexpr Classes ANTISEPT{"Antiseptique|Antiseptique local|ANTISEPTIQUE LOCAL|Désinfectant",
                           P::antiseptique};
// The slash in "et/ou" is ordinary text. Both rows use the mouth route, but the profile is the
// general antiseptic one, which is why its phrases mention mouthwash.
constexpr Classes ANTISEPT_BUCCAL{"Préparations orobuccales à visée antalgique et/ou "
                                  "antiseptique|Antiseptique local",
                                  P::antiseptique};
constexpr Classes ANTISPASM{"Antispasmodique|Antispasmodique + Anxiolytique", P::antispasmodique};
// Trimebutine and simeticone have this longer wording as an alternative to "Antispasmodique". The
// profile is the same as for ANTISPASM, so choosing between the two constants affects the class
// text and not the phrases.
constexpr Classes TFD{"Médicaments des troubles fonctionnels digestifs|Antispasmodique",
                      P::antispasmodique};
constexpr Classes ANTIVIRAL{"Antiviral", P::antiviral};
// Two levels in the first wording and the broad level alone in the second. Nine HIV rows point
// here, single substances and combinations alike; other antivirals such as aciclovir use ANTIVIRAL
// with the same profile.
constexpr Classes ARV{"Antiviral , Antirétroviral|Antiviral", P::antiviral};
// The code of interferon alfa-2b belongs to the immunity group, but its profile is antiviral,
// unlike the immunity rows that use P::cancerologie.
constexpr Classes INTERFERON{"Interféron", P::antiviral};
constexpr Classes ICA{"Antihypertenseur , Inhibiteur calcique|Inhibiteur calcique",
                      P::cardiovasculaire};
// The abbreviation in brackets is part of the wording. Combination classes use either the bare
// abbreviation or the full name, so a search for one form misses the other.
constexpr Classes IEC{"Antihypertenseur , Inhibiteur de l'enzyme de conversion (IEC)|Inhibiteur de "
                      "l'enzyme de conversion (IEC)",
                      P::cardiovasculaire};
// The first wording has three levels divided by " , ": the effect, the mechanism and the common
// name. The two others are the last levels on their own, in the opposite order.
constexpr Classes ARA2{"Antihypertenseur , Antagoniste des récepteurs de l'angiotensine 2 (ARA2) , "
                       "Sartan|Sartan|Antagoniste des récepteurs de l'angiotensine 2 (ARA2)",
                       P::cardiovasculaire};
// Combinations have their own constants, because their wording names both partners. The row of
// losartan with hydrochlorothiazide is the user here; losartan alone stays with ARA2.
constexpr Classes ARA2_DIUR{"ARA 2 + Diurétique thiazidique|Association d'antihypertenseurs",
                            P::cardiovasculaire};
// Here the comma has no blank before it, unlike " , " in the single classes. Code that cuts a
// wording into levels has to trim around a plain comma, since splitting on " , " would leave this
// one whole.
constexpr Classes ARA2_ICA{"Antihypertenseur, ARA 2 + Inhibiteur calcique|ARA 2 + Inhibiteur "
                           "calcique",
                           P::cardiovasculaire};
constexpr Classes IEC_ICA{"Antihypertenseur, IEC + Inhibiteur calcique|Inhibiteur de l'enzyme de "
                          "conversion (IEC) + Inhibiteur calcique",
                          P::cardiovasculaire};
// The first wording says only "Diurétique", the second specifies a thiazide. Both describe the
// same row, perindopril with indapamide, at different levels of detail.
constexpr Classes IEC_DIUR{"Antihypertenseur, IEC + Diurétique|Inhibiteur de l'enzyme de "
                           "conversion (IEC) + Diurétique thiazidique",
                           P::cardiovasculaire};
// Three wordings for one idea: capitalised, lower case, and preceded by the effect. Timolol, also
// a beta blocker, is not here, because its eye drops use GLAUCOME and the eye profile.
constexpr Classes BB{"Bêtabloquant|bêtabloquant|Antihypertenseur , Bêtabloquant",
                     P::cardiovasculaire};
// Diuretics are divided by mechanism, since the wording names it, and all of them take the heart
// and vessels profile. Acetazolamide is the exception to the grouping: it is under ANHYDRASE with
// the eye medicines.
constexpr Classes DIUR_ANSE{"Diurétique , Diurétique de l'anse|Diurétique de l'anse",
                            P::cardiovasculaire};
constexpr Classes DIUR_THIAZ{"Diurétique , Diurétique thiazidique|Diurétique thiazidique",
                             P::cardiovasculaire};
constexpr Classes DIUR_EPARGNE{"Diurétique , Diurétique épargneur de potassium|Diurétique "
                               "épargneur de potassium",
                               P::cardiovasculaire};
// One long wording built from two literals, with a comma level and a plus sign inside it, then a
// short one. Counting bars gives two wordings, whatever the number of lines or signs.
constexpr Classes DIUR_ASSOC{"Association de diurétiques , Diurétique épargneur de potassium + "
                             "Diurétique thiazidique|Association de diurétiques",
                             P::cardiovasculaire};
constexpr Classes DIUR_OSMO{"Diurétique , Diurétique osmotique|Diurétique osmotique",
                            P::cardiovasculaire};
// The second wording writes "Anti Hypertenseur" as two words. A search for "Antihypertenseur"
// finds the first wording and misses this one.
constexpr Classes CENTRAL{"Antihypertenseur , Antihypertenseur d'action centrale|Anti Hypertenseur",
                          P::cardiovasculaire};
constexpr Classes VASODIL{"Vasodilatateur|Antihypertenseur", P::cardiovasculaire};
// Singular and plural of the same class are both present, along with the broader "Antiangineux".
// They are distinct texts for any exact comparison.
constexpr Classes ANTIANGOR{"Antiangineux|Dérivés nitrés|Dérivé nitré", P::cardiovasculaire};
constexpr Classes ANTIARYTH{"Antiarythmique", P::cardiovasculaire};
// The breaks in the literals do not match the bars: "Stimulants " and "cardiaques" lie in
// different pieces but form one wording. There are three wordings, one in capitals.
constexpr Classes CARDIOTON{
    "STIMULANT CARDIAQUE A L'EXCLUSION DES GLYCOSIDES CARDIAQUES|Stimulants "
    "cardiaques|Agents adrénergiques et dopaminergiques",
    P::cardiovasculaire};
// Shares "Stimulants cardiaques" with CARDIOTON and "Antiarythmique" with ANTIARYTH. Digoxin keeps
// its own constant so that it offers just these two and not the adrenergic wording.
constexpr Classes DIGITALIQUE{"Stimulants cardiaques|Antiarythmique", P::cardiovasculaire};
// The same two wordings appear in HEMORROIDE in the opposite order and with the digestive profile.
// Diosmine alone points here, diosmine with hesperidin points there, so the two rows lead to
// different phrases.
constexpr Classes VEINO{"Veinotonique - Vasculoprotecteur|Antihémorroïdaire", P::cardiovasculaire};
// The first two wordings differ by a single blank before the comma, and the third by its
// lower-case form. Tidying the blanks would turn them into duplicates and leave two distinct texts
// instead of three.
constexpr Classes STATINE{"Hypolipémiant , Statine|Hypolipémiant, Statine|statine",
                          P::cardiovasculaire};
constexpr Classes FIBRATE{"Hypolipémiant , Fibrate|Fibrate", P::cardiovasculaire};
// Names two effects and then two mechanisms, each pair joined by a plus sign. It serves
// atorvastatin with amlodipine, whose separate rows use STATINE and ICA.
constexpr Classes HTA_STATINE{"Antihypertenseur + Hypolipémiant , Inhibiteur calcique + Statine|"
                              "Inhibiteur calcique + Statine",
                              P::cardiovasculaire};
// Zinc oxide, calamine and urea share this class. The wordings describe two uses, protection and
// relief of itching, and are available alike to all three rows.
constexpr Classes PROTECTEUR{"Protecteur cutané|Antiprurigineux", P::dermatologie};
constexpr Classes ACNE{"Antiacnéique", P::dermatologie};
constexpr Classes ALOPECIE{"Antialopécique", P::dermatologie};
constexpr Classes DEPIGMENTANT{"Agent dépigmentant", P::dermatologie};
// Two alternatives for one product, salicylic acid: corns and warts. Since the bar separates
// alternatives, a record that takes one wording shows one use and not both.
constexpr Classes KERATO{"Coricide|Verrucide", P::dermatologie};
// Scabies products have antiparasitic codes, but are applied to the skin and take the skin
// profile. That is the difference from VERMIFUGE, with which the second wording is shared.
constexpr Classes SCABICIDE{"Scabicide|Antiparasitaire", P::dermatologie};
constexpr Classes DERMOCORT{"Dermocorticoïde|corticostéroïdes d'activité forte", P::dermatologie};
// Both wordings list the same three parts in a different order. Comparing them as equal would mean
// splitting on the plus sign and ignoring the order.
constexpr Classes DERMOCORT_ASSOC{"Dermocorticoïde + Antibactérien + Antifongique|Antibactérien + "
                                  "Antifongique + Corticoïde",
                                  P::dermatologie};
// Methoxsalen is taken as a tablet, yet the skin profile applies, and its phrases include
// sensitivity to light and exposure to the sun. The route does not decide the profile.
constexpr Classes PHOTO{"Photosensibilisateur", P::dermatologie};
constexpr Classes DEODORANT{"Déodorant pieds Sudo-régulateur", P::dermatologie};
// The first two wordings differ only by the blank before the comma, as in STATINE. The third is
// the mechanism without the "oral antidiabetic" level.
constexpr Classes BIGUANIDE{"Antidiabétique oral , Biguanide|Antidiabétique oral, Biguanide|"
                            "Biguanide",
                            P::diabete};
constexpr Classes SULFHYPO{"Antidiabétique oral , Sulfamide hypoglycémiant|Sulfamide "
                           "hypoglycémiant",
                           P::diabete};
// The hyphen and the figure belong to the enzyme name. The same name comes back inside ADO_ASSOC
// for the combinations with metformin.
constexpr Classes DPP4{"Antidiabétique oral , Inhibiteur de la dipeptidylpeptidase-4 (DPP-4)|"
                       "Inhibiteur de la dipeptidylpeptidase-4 (DPP-4)",
                       P::diabete};
// Shares its first wording with ADO_SU. The second names the exact pair, so metformin with
// sitagliptin or vildagliptin belongs here and metformin with glibenclamide there; pointing to the
// wrong one would misstate the partner.
constexpr Classes ADO_ASSOC{"Association d'antidiabétiques oraux|Biguanide + Inhibiteur de la "
                            "dipeptidylpeptidase-4 (DPP-4)",
                            P::diabete};
constexpr Classes ADO_SU{"Association d'antidiabétiques oraux|Biguanide + Sulfamide hypoglycémiant",
                         P::diabete};
// Collects pioglitazone, dapagliflozin and empagliflozin under the general wording alone. No
// mechanism is given, so the three cannot be told apart by class.
constexpr Classes ADO_AUTRE{"Antidiabétique oral", P::diabete};
constexpr Classes ALPHAGLUC{"Antidiabétique oral , Inhibiteur des alpha-glucosidases", P::diabete};
// Insulins are divided by how long they act, because that is written into the wording. The level
// "Insuline" comes first and the duration after the comma.
constexpr Classes INS_LENTE{"Insuline , Insuline d'action lente|Insuline d'action lente",
                            P::diabete};
constexpr Classes INS_RAPIDE{"Insuline , Insuline d'action rapide|Insuline d'action rapide",
                             P::diabete};
// The second wording is just "Insuline", where the other insulins repeat their duration. A record
// that uses it does not say how long the insulin acts.
constexpr Classes INS_INTER{"Insuline , Insuline d'action intermédiaire|Insuline", P::diabete};
constexpr Classes INS_MIX{"Insuline , Insuline prémélangée|Insuline prémélangée", P::diabete};
constexpr Classes GLP1{"Analogue du GLP-1", P::diabete};
// Covers both the thyroid hormone and the medicines that slow the gland down, such as carbimazole.
// They share one wording and one set of phrases.
constexpr Classes THYROIDE{"Médicaments de la thyroïde", P::endocrinologie};
constexpr Classes OS{"Inhibiteur de la résorption osseuse , Biphosphonates|Biphosphonates",
                     P::endocrinologie};
constexpr Classes VASOPRESSINE{"Analogue de la vasopressine", P::endocrinologie};
// The endocrine profile also takes in products that correct blood salts: this resin, and the
// phosphate binder below. The profile is wider than its name suggests.
constexpr Classes RESINE{"Résine échangeuse d'ions", P::endocrinologie};
constexpr Classes CHELATEUR{"Chélateurs du phosphate", P::endocrinologie};
constexpr Classes OBESITE{"Médicament contre l'obésité", P::endocrinologie};
// Here the middle wording uses the abbreviation alone and a comma without a blank before it, and
// the first spells out the name followed by the abbreviation. All three mean the same class for
// the five rows.
constexpr Classes IPP{"Antiulcéreux , Inhibiteur de la pompe à protons (IPP)|Antiulcéreux, IPP|"
                      "Inhibiteur de la pompe à protons (IPP)",
                      P::gastro};
// One wording naming both partners, for omeprazole with domperidone. That row has no ATC code, so
// the class text is its main description.
constexpr Classes IPP_PROKIN{"Inhibiteur de la pompe à protons (IPP) + Antagoniste dopaminergique",
                             P::gastro};
// The wording starts with "Antihistaminique", as do the allergy classes, and only "H2" sets it
// apart. The profile is digestive, so a search on the first word would pull ranitidine into the
// allergy group.
constexpr Classes ANTIH2{"Antihistaminique H2|Antiulcéreux", P::gastro};
constexpr Classes ANTIACIDE{"Antiacide|Pansements gastrointestinaux|Pansement gastrique",
                            P::gastro};
constexpr Classes ULCERE_TOPIQUE{"Antiulcéreux , Antiulcéreux topique|Antiulcéreux topique",
                                 P::gastro};
constexpr Classes ANTIREFLUX{"Antireflux", P::gastro};
constexpr Classes ANTIDIARR{"Antidiarrhéique", P::gastro};
// The second wording equals the one of ANTIDIARR. The first gives diosmectite and charcoal their
// mechanism, which loperamide and the other rows there do not share.
constexpr Classes ADSORBANT{"Adsorbant intestinal|Antidiarrhéique", P::gastro};
// Lactulose, macrogol and paraffin oil point here, while the stimulant bisacodyl has its own
// constant. The broad word "Laxatif" is common to both.
constexpr Classes LAXATIF{"Laxatif|Laxatif osmotique", P::gastro};
constexpr Classes LAXATIF_STIM{"Laxatif stimulant|Laxatif", P::gastro};
// "Amtiémétique" stands beside the usual spelling as separate data. Correcting it would leave two
// equal wordings, which doubles the weight of that text wherever one of them is drawn at random.
constexpr Classes ANTIEMET{"Antiémétique|Amtiémétique|Prokinétique digestif", P::gastro};
// Ondansetron needs its own constant because the prokinetic wording of ANTIEMET does not describe
// it. The single wording left is the general one.
constexpr Classes ANTIEMET_5HT3{"Antiémétique", P::gastro};
// The third wording is in capitals without accents and uses a hyphen where the others give one
// word. It is a single wording, not two joined ones.
constexpr Classes HEPATO{"Hépatotrope|Cholérétique|CHOLAGOGUE-CHOLERETIQUE", P::gastro};
constexpr Classes HPYLORI{"Association contre l'éradication d'Hélicobacter Pylori", P::gastro};
// The first two wordings differ by one letter, "ï" against "i". In UTF-8 that letter takes two
// bytes instead of one, so even their lengths differ and a byte comparison treats them as
// unrelated.
constexpr Classes HEMORROIDE{"Antihémorroïdaire|Antihémorroidaire|Veinotonique - Vasculoprotecteur",
                             P::gastro};
// For the three daily contraceptives. The single high dose of levonorgestrel uses CONTRA_URGENCE
// and the injection CONTRA_INJ, although levonorgestrel is also a part of one combination here.
constexpr Classes CONTRACEPTIF{"Contraceptif oral|Oestroprogestatifs|Contraceptif", P::gynecologie};
constexpr Classes CONTRA_URGENCE{"Contraceptif d'urgence", P::gynecologie};
// The second wording is the hormone class that PROGESTATIF also contains. Medroxyprogesterone is
// placed by its use as an injected contraceptive.
constexpr Classes CONTRA_INJ{"Contraceptif injectable|Progestatif", P::gynecologie};
constexpr Classes PROGESTATIF{"Progestatif|Progestatifs", P::gynecologie};
// "Oetrogènes" is kept as a third wording, as found in the register. Matching on "Estrogènes"
// finds the first one only.
constexpr Classes ESTROGENE{"Estrogènes|Traitement hormonal substitutif|Oetrogènes",
                            P::gynecologie};
constexpr Classes SECHERESSE{"Médicament de la sécheresse vaginale", P::gynecologie};
// Two wordings that look alike but differ in the capital letter and in the apostrophe, straight in
// the first and typographic in the second. Ignoring case is not enough to match them; the
// apostrophe has to be unified too.
constexpr Classes OVULATION{"Inducteurs de l'ovulation|inducteurs de l’ovulation", P::gynecologie};
constexpr Classes UTEROTONIQUE{"Utérotonique", P::gynecologie};
// "Agoniste dopaminergique" is the mechanism and also a wording of PARKINSON. Bromocriptine and
// cabergoline are placed here by use, so they take the phrases of the women's health group.
constexpr Classes LACTATION{"Inhibiteur de la lactation , Agoniste dopaminergique|inhibiteurs de "
                            "la prolactine",
                            P::gynecologie};
// This profile serves sex hormones as a whole, so testosterone, triptorelin and cyproterone share
// it with the contraceptives. It says nothing about who takes the medicine.
constexpr Classes ANDROGENE{"Androgènes", P::gynecologie};
constexpr Classes GNRH{"Analogue de la GnRH", P::gynecologie};
constexpr Classes ANTIANDRO{"Antiandrogène", P::gynecologie};
// The slash joins two effects of metronidazole and the plus sign adds the antifungal, nystatin.
// Metronidazole alone points to NITROIMID with the antibacterial profile.
constexpr Classes GYN_ASSOC{"Antibactérien/Antiparasitaire + Antifongique|autres produits "
                            "gynécologiques",
                            P::gynecologie};
// Here the short wording comes first and the one with the extra level second, the reverse of most
// neighbours. The position of a wording therefore does not tell how precise it is.
constexpr Classes HBPM{"Héparine de bas poids moléculaire|Antithrombotique , Héparine de bas poids "
                       "moléculaire",
                       P::hemostase};
// Unfractionated heparin has just the broad level. The same word opens the longer wordings of
// HBPM, AVK and ANTI_XA, so a search for it finds all of them.
constexpr Classes HEPARINE{"Antithrombotique", P::hemostase};
// The low-dose aspirin row points here. Its name carries a remark in brackets that keeps it
// distinct from the ordinary aspirin row, which has another ATC code and the analgesic profile.
constexpr Classes ANTIAGREG{"Antiagrégant plaquettaire", P::hemostase};
constexpr Classes AVK{"Antithrombotique , Antivitamine K|Antivitamine K|Coumarine", P::hemostase};
constexpr Classes ANTI_XA{"Antithrombotique , Inhibiteur du facteur Xa|Inhibiteur du facteur Xa",
                          P::hemostase};
constexpr Classes HEMOSTAT{"Antifibrinolytique|Hémostatique", P::hemostase};
// Phytomenadione is a vitamin by name but sits in the blood group by use and code. It takes these
// phrases and not those of P::vitamines.
constexpr Classes VITAMINE_K{"Vitamine K|Hémostatique", P::hemostase};
// Five wordings for twelve rows: singular, plural, lower case, a longer phrase, and one in
// capitals where hyphens join three classes. Hormone treatments such as tamoxifen share them with
// the cytotoxic medicines.
constexpr Classes CANCER{"Antinéoplasique|Antinéoplasiques|antinéoplasiques|agents "
                         "antinéoplasiques|ANTINEOPLASIQUE - ANTIMETABOLITE - AUTRES "
                         "IMMUNOSUPPRESSEURS",
                         P::cancerologie};
constexpr Classes KINASE{"inhibiteur de la tyrosine kinase BCR-ABL|Inhibiteurs des protéines "
                         "kinases|inhibiteurs de protéine kinase",
                         P::cancerologie};
// Vaccines, serums and transplant medicines use the same profile as cancer, which stands for the
// whole cancer and immunity group. Splitting it takes a new profile value, a new key in
// tablePhrases and a change in each constant concerned.
constexpr Classes IMMUNOSUP{"Immunosuppresseurs|autres immunosuppresseurs", P::cancerologie};
// Four vaccines share this wording and give no strength: their route text is "I:", which
// lireVoies() turns into the injection route with an empty list.
constexpr Classes VACCIN{"Vaccins", P::cancerologie};
// Serums have one constant each, because the wording names the illness or the venom. A shared
// constant with bars would let a tetanus product carry the text for rabies.
constexpr Classes SERUM_TETANOS{"Sérum antitétanique", P::cancerologie};
constexpr Classes SERUM_VENIN{"Sérum anti-venimeux", P::cancerologie};
constexpr Classes SERUM_RAGE{"Sérum antirabique", P::cancerologie};
// The two wordings name different products, anti-D and hepatitis B, while the one row that points
// here is anti-D. The second also has a typographic apostrophe.
constexpr Classes IMMUNOGLOB{"Immunoglobuline anti-D|Immunoglobuline de l’hépatite B",
                             P::cancerologie};
// The wordings differ only in the apostrophe. They look the same on screen, yet they are two
// entries for any code that removes duplicates byte by byte.
constexpr Classes EPO{"Agent stimulant l’érythropoïèse|Agent stimulant l'érythropoïèse",
                      P::cancerologie};
constexpr Classes GCSF{"Facteurs de croissance leucocytaire", P::cancerologie};
// Used by four benzodiazepines. Clonazepam points to ANTIEPI and midazolam to ANESTH_GEN, so the
// wording "Benzodiazépine" does not gather the whole chemical family.
constexpr Classes ANXIO{"Anxiolytique|Benzodiazépine|Sédatif", P::neurologie};
constexpr Classes HYPNO{"Hypnotique", P::neurologie};
// All three antidepressant constants begin with the same broad wording and differ in the second,
// which names the mechanism. Keeping them apart stops fluoxetine from being described as
// tricyclic.
constexpr Classes ANTIDEP{"Antidépresseur|Antidépresseur tricyclique", P::neurologie};
constexpr Classes ISRS{"Antidépresseur|Inhibiteurs sélectif de la recapture de la sérotonine",
                       P::neurologie};
constexpr Classes IRSNA{"Antidépresseur|Inhibiteurs de la recapture de la sérotonine et de la "
                        "noradrénaline",
                        P::neurologie};
// Serves nine rows of different chemical families with two wordings. The profile is the nervous
// system one, whose phrases cover drowsiness and severe skin reactions.
constexpr Classes ANTIEPI{"Antiépileptique|Barbituriques", P::neurologie};
constexpr Classes NEUROLEP{"Neuroleptique|Antipsychotique|Phénothiazine", P::neurologie};
// Levodopa with carbidopa, trihexyphenidyl and pramipexole share this class. Bromocriptine and
// cabergoline, which act on the same receptors, are under LACTATION.
constexpr Classes PARKINSON{"Antiparkinsonien|Agoniste dopaminergique", P::neurologie};
constexpr Classes VERTIGE{"Antivertigineux", P::neurologie};
// Flunarizine is filed here by use, although its code is from the same N07CA group as betahistine,
// which points to VERTIGE.
constexpr Classes MIGRAINE{"Antimigraineux", P::neurologie};
// Brings memory medicines and general stimulants together. The literal is cut inside "des troubles
// cognitifs du sujet âgé", so the blank before the cut keeps the two words apart.
constexpr Classes NOOTROPE{"Psychostimulants et nootropiques|Médicaments des troubles cognitifs du "
                           "sujet âgé|Médicament de la démence",
                           P::neurologie};
// All five rows are eye drops, beta blocker and prostaglandin alike. The mechanism does not appear
// in the wording, only the illness treated.
constexpr Classes GLAUCOME{"Antiglaucomateux", P::ophtalmologie};
// Acetazolamide is a tablet and still takes the eye profile. It has a constant of its own to carry
// the enzyme wording, which GLAUCOME lacks even though dorzolamide works in the same way.
constexpr Classes ANHYDRASE{"Inhibiteur de l'anhydrase carbonique|Antiglaucomateux",
                            P::ophtalmologie};
// Both rows that point here have the same ATC code, S01XA20. Codes repeat in the table, so they
// cannot serve as a unique key.
constexpr Classes LARMES{"Suppléance lacrymale|Correcteur des insuffisances salivaires et "
                         "lacrymales",
                         P::ophtalmologie};
constexpr Classes COLLYRE_ALLERG{"Collyre antiallergique", P::ophtalmologie};
constexpr Classes MYDRIATIQUE{"Mydriatique", P::ophtalmologie};
constexpr Classes CATARACTE{"Médicaments de la cataracte", P::ophtalmologie};
// Both wordings also exist among the general antibacterials. The eye profile is what differs, and
// it brings phrases about drops and contact lenses.
constexpr Classes OPH_AB{"Antibactérien local|Antibiotique", P::ophtalmologie};
// Singular and plural of the second partner make two wordings. The order, corticoid first, is not
// the order in the row's name, which starts with tobramycin.
constexpr Classes OPH_CORT_AB{"Corticoïde + Antibactérien|Corticoïde + Antibactériens",
                              P::ophtalmologie};
constexpr Classes BRONCHO{"Bronchodilatateur|Agoniste béta-2-adrénergique", P::pneumologie};
// Theophylline and aminophylline share "Bronchodilatateur" with BRONCHO but put their own family
// first. The phrases are the same because both constants have the lung profile.
constexpr Classes XANTHINE{"Xanthine|Bronchodilatateur", P::pneumologie};
// The second wording writes "Corticoide" without the diaeresis and adds a second partner. It suits
// the combination with salmeterol, but the constant offers it to all three inhaled rows.
constexpr Classes CORT_INH{"Corticoïde inhalé|Corticoide inhalé + Agoniste béta-2-adrénergique",
                           P::pneumologie};
constexpr Classes ANTILEUCO{"Antileucotriène", P::pneumologie};
constexpr Classes MUCO{"Mucolytique|Traitements adjuvants des affections bronchopulmonaires",
                       P::pneumologie};
constexpr Classes EXPECTORANT{"Expectorant|Antitussif + Expectorant", P::pneumologie};
constexpr Classes ANTITUSS{"Antitussif", P::pneumologie};
// Oxomemazine is an antihistamine by code and a cough medicine by use. The use decides, so it
// takes the phrases of the lung group.
constexpr Classes ANTITUSS_H1{"Antitussif + Antihistaminique H1|Antitussif", P::pneumologie};
constexpr Classes RHUME{"Médicaments de la rhinite et des états grippaux", P::pneumologie};
// The second wording has three n's in a row and is easily missed when reading. It is a text of its
// own, so correcting it would produce a duplicate of the first.
constexpr Classes DECONG{"Décongestionnant nasal|Décongestionnnant nasal|Vasoconstricteur",
                         P::pneumologie};
// Nasal fluticasone has its own row and class; with salmeterol it is inhaled and uses CORT_INH.
// The two wordings differ in the plural only.
constexpr Classes CORT_NASAL{"Corticoïde par voie nasale|Corticoïdes par voie nasale",
                             P::pneumologie};
constexpr Classes RHINOPHARYNX{"Médicaments adjuvants dans les affections rhinopharyngées|"
                               "Préparation nasale antiseptique",
                               P::pneumologie};
// The lung profile also covers nose, throat and, with this product, the ear. Docusate has no ATC
// code in its row.
constexpr Classes CERUMEN{"Céruménolytique", P::pneumologie};
// Mixes alpha blockers with finasteride and dutasteride, since the first wording names the
// illness. Doxazosin has a heart code, C02CA04, but is placed here by use.
constexpr Classes HBP{"Médicaments de l'hypertrophie bénigne de la prostate|Alphabloquant",
                      P::urologie};
// The plant extract shares the first wording with HBP and replaces the second. A separate constant
// keeps "Alphabloquant" away from it.
constexpr Classes HBP_PHYTO{"Médicaments de l'hypertrophie bénigne de la prostate|Phytothérapie",
                            P::urologie};
constexpr Classes DYSFONCTION{"Médicaments de la dysfonction érectile|Inhibiteur de "
                              "phosphodiestérases",
                              P::urologie};
// The remark in brackets separates this class from the digestive antispasmodics, but the second
// wording drops it. From then on the profile alone, urology here, tells the two apart.
constexpr Classes VESSIE{"Antispasmodique (urologie)|Antispasmodique", P::urologie};
constexpr Classes ANALG_URINAIRE{"Analgésique urinaire", P::urologie};
constexpr Classes LITHIASE{"Médicaments de la lithiase urinaire", P::urologie};
constexpr Classes VIT_C{"Vitamine C|Vitamine", P::vitamines};
constexpr Classes VIT_D{"Vitamine D|Vitamine", P::vitamines};
// Uses the plural and the combined wording because the row holds three B vitamins. The single ones
// below name their vitamin first and then fall back on the singular "Vitamine".
constexpr Classes VIT_B{"Vitamines|Association vitaminique", P::vitamines};
constexpr Classes VIT_B12{"Vitamine B12|Vitamine", P::vitamines};
constexpr Classes VIT_B6{"Vitamine B6|Vitamine", P::vitamines};
// Retinol has no wording that names vitamin A: both are general. The name of the substance has to
// tell it from the other vitamins.
constexpr Classes VIT_A{"Vitamine|Vitamines", P::vitamines};
constexpr Classes MULTIVIT{"Association vitaminique|Vitamines + Minéraux|Vitamines", P::vitamines};
// The two wordings differ in the capital letter alone. Four iron rows point here; folic acid by
// itself uses ACIDE_FOLIQUE, which repeats the capitalised form as its second choice.
constexpr Classes ANTIANEM{"Antianémique|antianémique", P::vitamines};
constexpr Classes ACIDE_FOLIQUE{"Acide folique|Antianémique", P::vitamines};
constexpr Classes CALCIUM{"Eléments minéraux , Calcium|Calcium", P::vitamines};
// Shares its first wording with CALCIUM. The second, vitamins with minerals, accounts for the
// cholecalciferol added in this row.
constexpr Classes CALCIUM_D{"Eléments minéraux , Calcium|Vitamines + Minéraux", P::vitamines};
constexpr Classes POTASSIUM{"Eléments minéraux , Potassium|Potassium", P::vitamines};
constexpr Classes FLUOR{"Eléments minéraux , Fluor|Fluor", P::vitamines};
constexpr Classes MAGNESIUM{"Magnésium|Magnésium + Calcium", P::vitamines};
constexpr Classes ZINC{"Zinc", P::vitamines};
// Spirulina, the user of this class, has neither an ATC code nor a strength. Its route text
// "G:;C:" gives two routes, each with an empty list.
constexpr Classes COMPLEMENT{"Complément alimentaire", P::vitamines};
constexpr Classes ASTHENIE{"Antiasthénique", P::vitamines};
// Cyproheptadine is an antihistamine by its code, but is listed here as an appetite stimulant and
// takes the vitamin phrases. A code starting with R06 does not imply the allergy profile.
constexpr Classes OREXIGENE{"Orexigène", P::vitamines};
// An infusion filed with the vitamins as nutrition, while glucose and the salt solutions go
// through SOLUTE to the anaesthesia and fluids profile.
constexpr Classes NUTRITION{"solution pour nutrition parentérale", P::vitamines};
// The ATC code is written into the wording itself, followed by a colon. It is text like the rest
// and is separate from the code in the row.
constexpr Classes SOLVANT{"V07AB: SOLVANTS ET PRODUITS DE DILUTION", P::autre};
// The row that points here has an empty name and an empty code, and so has the diagnostic one.
// Their class is the only thing that sets the two apart, as both use route D without strengths.
constexpr Classes DISPOSITIF{"Dispositif médical", P::autre};
constexpr Classes DIAGNOSTIC{"Test de diagnostic", P::autre};

// Substances. Route codes: C tablet, G capsule, E effervescent or dispersible tablet,
// S oral liquid, P sachet, I injection, F infusion, T skin, O vaginal, U rectal, Y eye,
// A ear, N nose, H inhalation, B mouth, D device.
// clang-format off
constexpr Molecule tableMolecules[] = {
    // Pain and inflammation
    {"paracétamol", "N02BE01", &ANTALG, "C:500 mg|1 g;E:500 mg|1 g;S:120 mg/5 ml|2,4 %;U:100 mg|150 mg|300 mg;F:10 mg/ml;P:500 mg|1 g", 12},
    {"acide acétylsalicylique", "N02BA01", &ANTALG, "C:500 mg;E:500 mg|1 g;P:500 mg", 4},
    {"paracétamol + codéine", "N02AJ06", &ANTALG_ASSOC, "C:500 mg/30 mg;E:500 mg/30 mg", 3},
    {"paracétamol + tramadol", "N02AJ13", &ANTALG_ASSOC, "C:325 mg/37,5 mg", 3},
    {"métamizole sodique", "N02BB02", &ANTALG, "C:500 mg;I:1 g/2 ml|2,5 g/5 ml;S:500 mg/ml", 2},
    {"néfopam", "N02BG06", &ANTALG, "I:20 mg/2 ml", 1},
    {"tramadol", "N02AX02", &OPIOIDE, "G:50 mg;C:100 mg|150 mg|200 mg;I:100 mg/2 ml", 2},
    {"morphine", "N02AA01", &OPIOIDE, "C:10 mg|30 mg;I:10 mg/ml;S:1 mg/ml", 1},
    {"phénazone + lidocaïne", "S02DA30", &ANTALG_LOCAL, "A:4 %/1 %", 1},
    {"ibuprofène", "M01AE01", &AINS, "C:200 mg|400 mg;S:100 mg/5 ml;G:200 mg", 8},
    {"diclofénac", "M01AB05", &AINS, "C:50 mg|75 mg|100 mg;I:75 mg/3 ml;U:100 mg;T:1 %", 8},
    {"kétoprofène", "M01AE03", &AINS, "G:50 mg|100 mg;C:100 mg|150 mg;I:100 mg;T:2,5 %", 4},
    {"naproxène", "M01AE02", &AINS, "C:250 mg|550 mg", 2},
    {"piroxicam", "M01AC01", &AINS, "G:10 mg|20 mg;I:20 mg/ml;T:0,5 %", 3},
    {"méloxicam", "M01AC06", &AINS, "C:7,5 mg|15 mg;I:15 mg/1,5 ml", 3},
    {"indométacine", "M01AB01", &AINS, "G:25 mg;U:100 mg", 1},
    {"acéclofénac", "M01AB16", &AINS, "C:100 mg", 2},
    {"célécoxib", "M01AH01", &COXIB, "G:100 mg|200 mg", 2},
    {"prednisolone", "H02AB06", &CORTICO, "C:5 mg|20 mg;E:20 mg;S:1 mg/ml", 3},
    {"prednisone", "H02AB07", &CORTICO, "C:5 mg|20 mg", 3},
    {"dexaméthasone", "H02AB02", &CORTICO, "C:0,5 mg|4 mg;I:4 mg/ml", 4},
    {"bétaméthasone", "H02AB01", &CORTICO, "C:0,5 mg|2 mg;I:4 mg/ml;S:0,05 %", 3},
    {"hydrocortisone", "H02AB09", &CORTICO, "C:10 mg;I:100 mg", 2},
    {"méthylprednisolone", "H02AB04", &CORTICO, "C:16 mg;I:40 mg|120 mg", 2},
    {"colchicine", "M04AC01", &GOUTTE, "C:1 mg", 2},
    {"allopurinol", "M04AA01", &GOUTTE, "C:100 mg|300 mg", 3},
    {"fébuxostat", "M04AA03", &GOUTTE, "C:80 mg", 1},
    {"thiocolchicoside", "M03BX05", &MYORELAX, "C:4 mg|8 mg;I:4 mg/2 ml", 3},
    {"méthocarbamol", "M03BA03", &MYORELAX, "C:500 mg", 1},
    {"glucosamine", "M01AX05", &ARTHROSE, "P:1 500 mg;G:250 mg", 1},
    {"salicylate de méthyle + menthol", "M02AC", &ARTHROSE, "T:", 2},
    {"alpha-amylase", "", &ENZYME, "C:3 000 U CEIP;S:200 U CEIP/ml", 1},
    {"mésalazine", "A07EC02", &MICI, "C:500 mg|800 mg;U:1 g", 1},
    {"sulfasalazine", "A07EC01", &MICI, "C:500 mg", 1},
    // Infections
    {"amoxicilline", "J01CA04", &PENI, "G:250 mg|500 mg;C:1 g;S:125 mg/5 ml|250 mg/5 ml;I:1 g", 12},
    {"ampicilline", "J01CA01", &PENI, "G:500 mg;I:500 mg|1 g", 3},
    {"benzathine benzylpénicilline", "J01CE08", &PENI_G, "I:1,2 MUI|2,4 MUI", 2},
    {"phénoxyméthylpénicilline", "J01CE02", &PENI_V, "C:1 MUI;S:250 000 UI/5 ml", 2},
    {"cloxacilline", "J01CF02", &PENI_M, "G:500 mg;I:1 g", 2},
    {"amoxicilline + acide clavulanique", "J01CR02", &PENI_IBL, "C:500 mg/62,5 mg|1 g/125 mg;S:100 mg/12,5 mg par ml;I:1 g/200 mg;P:1 g/125 mg", 9},
    {"céfixime", "J01DD08", &C3G, "C:200 mg|400 mg;G:200 mg;S:100 mg/5 ml", 5},
    {"ceftriaxone", "J01DD04", &C3G, "I:250 mg|500 mg|1 g|2 g", 6},
    {"céfotaxime", "J01DD01", &C3G, "I:500 mg|1 g", 2},
    {"cefpodoxime", "J01DD13", &C3G, "C:100 mg|200 mg;S:40 mg/5 ml", 2},
    {"céfuroxime", "J01DC02", &C2G, "C:250 mg|500 mg;S:125 mg/5 ml;I:750 mg", 3},
    {"céfalexine", "J01DB01", &C1G, "G:500 mg;S:250 mg/5 ml", 2},
    {"azithromycine", "J01FA10", &MACROLIDE, "C:250 mg|500 mg;S:200 mg/5 ml", 6},
    {"érythromycine", "J01FA01", &MACROLIDE, "C:500 mg;S:125 mg/5 ml|250 mg/5 ml", 3},
    {"clarithromycine", "J01FA09", &MACROLIDE, "C:250 mg|500 mg;S:125 mg/5 ml", 3},
    {"spiramycine", "J01FA02", &MACROLIDE, "C:1,5 MUI|3 MUI;S:375 000 UI/5 ml", 2},
    {"spiramycine + métronidazole", "J01RA04", &NITROIMID, "C:750 000 UI/125 mg|1,5 MUI/250 mg", 2},
    {"ciprofloxacine", "J01MA02", &QUINOLONE, "C:250 mg|500 mg|750 mg;F:200 mg/100 ml", 6},
    {"ofloxacine", "J01MA01", &QUINOLONE, "C:200 mg;A:1,5 mg/0,5 ml", 3},
    {"lévofloxacine", "J01MA12", &QUINOLONE, "C:500 mg;F:500 mg/100 ml", 3},
    {"norfloxacine", "J01MA06", &QUINOLONE, "C:400 mg", 2},
    {"métronidazole", "P01AB01", &NITROIMID, "C:250 mg|500 mg;S:125 mg/5 ml;F:500 mg/100 ml", 7},
    {"tinidazole", "P01AB02", &NITROIMID, "C:500 mg", 2},
    {"secnidazole", "P01AB07", &NITROIMID, "P:2 g", 2},
    {"gentamicine", "J01GB03", &AMINOSIDE, "I:40 mg/ml|80 mg/2 ml", 4},
    {"amikacine", "J01GB06", &AMINOSIDE, "I:250 mg|500 mg", 2},
    {"doxycycline", "J01AA02", &CYCLINE, "C:100 mg;G:100 mg", 4},
    {"tétracycline", "J01AA07", &CYCLINE, "G:250 mg", 1},
    {"sulfaméthoxazole + triméthoprime", "J01EE01", &SULFAMIDE_AB, "C:400 mg/80 mg|800 mg/160 mg;S:200 mg/40 mg par 5 ml", 5},
    {"nitrofurantoïne", "J01XE01", &AB_URINAIRE, "G:50 mg|100 mg", 1},
    {"fosfomycine trométamol", "J01XX01", &AB_AUTRE, "P:3 g", 2},
    {"vancomycine", "J01XA01", &GLYCOPEPTIDE, "I:500 mg|1 g", 1},
    {"clindamycine", "J01FF01", &LINCOSAMIDE, "G:150 mg|300 mg;I:600 mg/4 ml", 2},
    {"imipénem + cilastatine", "J01DH51", &CARBAPENEME, "F:500 mg/500 mg", 1},
    {"thiamphénicol", "J01BA02", &PHENICOLE, "G:250 mg;I:750 mg", 1},
    {"nifuroxazide", "A07AX03", &AB_INTESTINAL, "G:200 mg;S:220 mg/5 ml", 3},
    {"rifampicine", "J04AB02", &ANTITUB, "G:300 mg;C:150 mg", 2},
    {"isoniazide", "J04AC01", &ANTITUB, "C:100 mg|300 mg", 2},
    {"éthambutol", "J04AK02", &ANTITUB, "C:400 mg", 1},
    {"pyrazinamide", "J04AK01", &ANTITUB, "C:400 mg", 1},
    {"rifampicine + isoniazide + pyrazinamide + éthambutol", "J04AM06", &ANTITUB, "C:150 mg/75 mg/400 mg/275 mg", 2},
    {"mupirocine", "D06AX09", &AB_LOCAL, "T:2 %", 2},
    {"acide fusidique", "D06AX01", &AB_LOCAL, "T:2 %", 3},
    {"sulfadiazine argentique", "D06BA01", &AB_LOCAL, "T:1 %", 2},
    {"fluconazole", "J02AC01", &ANTIFONG, "G:50 mg|150 mg|200 mg;F:2 mg/ml", 5},
    {"itraconazole", "J02AC02", &ANTIFONG, "G:100 mg", 2},
    {"kétoconazole", "D01AC08", &ANTIFONG_LOC, "C:200 mg;T:2 %", 2},
    {"griséofulvine", "D01BA01", &ANTIFONG, "C:125 mg|500 mg", 2},
    {"terbinafine", "D01BA02", &ANTIFONG, "C:250 mg;T:1 %", 2},
    {"nystatine", "A07AA02", &ANTIFONG, "S:100 000 UI/ml;O:100 000 UI", 3},
    {"clotrimazole", "D01AC01", &ANTIFONG_LOC, "T:1 %;O:500 mg", 3},
    {"miconazole", "D01AC02", &ANTIFONG_LOC, "T:2 %;B:2 %", 3},
    {"éconazole", "D01AC03", &ANTIFONG_LOC, "T:1 %;O:150 mg", 3},
    {"amphotéricine B", "J02AA01", &ANTIFONG, "I:50 mg", 1},
    {"aciclovir", "J05AB01", &ANTIVIRAL, "C:200 mg|800 mg;T:5 %;Y:3 %;I:250 mg", 4},
    {"valaciclovir", "J05AB11", &ANTIVIRAL, "C:500 mg", 2},
    {"oseltamivir", "J05AH02", &ANTIVIRAL, "G:75 mg", 1},
    {"sofosbuvir", "J05AP08", &ANTIVIRAL, "C:400 mg", 1},
    {"ribavirine", "J05AP01", &ANTIVIRAL, "G:200 mg", 1},
    {"ténofovir + lamivudine + dolutégravir", "J05AR27", &ARV, "C:300 mg/300 mg/50 mg", 3},
    {"ténofovir + lamivudine + éfavirenz", "J05AR11", &ARV, "C:300 mg/300 mg/400 mg", 3},
    {"lamivudine", "J05AF05", &ARV, "C:150 mg;S:10 mg/ml", 2},
    {"zidovudine + lamivudine", "J05AR01", &ARV, "C:300 mg/150 mg", 2},
    {"névirapine", "J05AG01", &ARV, "C:200 mg;S:50 mg/5 ml", 1},
    {"lopinavir + ritonavir", "J05AR10", &ARV, "C:200 mg/50 mg", 2},
    {"atazanavir + ritonavir", "J05AR23", &ARV, "C:300 mg/100 mg", 1},
    {"dolutégravir", "J05AJ03", &ARV, "C:50 mg", 2},
    {"ténofovir disoproxil", "J05AF07", &ARV, "C:300 mg", 2},
    {"interféron alfa-2b", "L03AB05", &INTERFERON, "I:3 MUI", 1},
    // Allergy
    {"cétirizine", "R06AE07", &ANTIHIST, "C:10 mg;S:1 mg/ml", 5},
    {"lévocétirizine", "R06AE09", &ANTIHIST, "C:5 mg;S:0,5 mg/ml", 2},
    {"loratadine", "R06AX13", &ANTIHIST, "C:10 mg;S:1 mg/ml", 4},
    {"desloratadine", "R06AX27", &ANTIHIST, "C:5 mg;S:0,5 mg/ml", 3},
    {"chlorphénamine", "R06AB04", &ANTIHIST, "C:4 mg;S:2 mg/5 ml", 3},
    {"dexchlorphéniramine", "R06AB02", &ANTIHIST, "C:2 mg;S:2 mg/5 ml;I:5 mg/ml", 2},
    {"prométhazine", "R06AD02", &ANTIHIST, "C:25 mg;S:5 mg/5 ml;I:50 mg/2 ml", 3},
    {"fexofénadine", "R06AX26", &ANTIHIST, "C:120 mg|180 mg", 1},
    {"bilastine", "R06AX29", &ANTIHIST, "C:20 mg", 1},
    {"kétotifène", "R06AX17", &ANTIHIST, "C:1 mg;S:1 mg/5 ml", 1},
    {"hydroxyzine", "N05BB01", &ANTIHIST_ANXIO, "C:25 mg;S:2 mg/ml", 2},
    // Parasites
    {"artéméther + luméfantrine", "P01BF01", &ANTIPALU, "C:20 mg/120 mg|80 mg/480 mg;E:20 mg/120 mg;S:15 mg/90 mg par 5 ml", 9},
    {"artésunate", "P01BE03", &ANTIPALU, "I:60 mg|120 mg;C:50 mg;U:50 mg|200 mg", 4},
    {"artésunate + amodiaquine", "P01BF03", &ANTIPALU, "C:25 mg/67,5 mg|50 mg/135 mg|100 mg/270 mg", 4},
    {"dihydroartémisinine + pipéraquine", "P01BF05", &ANTIPALU, "C:40 mg/320 mg|20 mg/160 mg", 3},
    {"artéméther", "P01BE02", &ANTIPALU, "I:20 mg/ml|80 mg/ml", 3},
    {"quinine", "P01BC01", &ANTIPALU, "C:300 mg|500 mg;I:600 mg/2 ml;S:100 mg/5 ml", 4},
    {"chloroquine", "P01BA01", &ANTIPALU, "C:100 mg", 1},
    {"méfloquine", "P01BC02", &ANTIPALU, "C:250 mg", 1},
    {"sulfadoxine + pyriméthamine", "P01BD51", &TPI, "C:500 mg/25 mg", 3},
    {"atovaquone + proguanil", "P01BB51", &ANTIPALU, "C:250 mg/100 mg|62,5 mg/25 mg", 1},
    {"primaquine", "P01BA03", &ANTIPALU, "C:15 mg", 1},
    {"albendazole", "P02CA03", &VERMIFUGE, "C:400 mg;S:400 mg/10 ml", 5},
    {"mébendazole", "P02CA01", &VERMIFUGE, "C:100 mg|500 mg;S:100 mg/5 ml", 3},
    {"ivermectine", "P02CF01", &VERMIFUGE, "C:3 mg|6 mg", 2},
    {"praziquantel", "P02BA01", &VERMIFUGE, "C:600 mg", 2},
    {"pyrantel", "P02CC01", &VERMIFUGE, "C:125 mg;S:125 mg/2,5 ml", 2},
    {"niclosamide", "P02DA01", &VERMIFUGE, "C:500 mg", 1},
    {"perméthrine", "P03AC04", &SCABICIDE, "T:5 %", 2},
    {"benzoate de benzyle", "P03AX01", &SCABICIDE, "T:10 %|25 %", 2},
    // Antiseptics
    {"chlorhexidine", "D08AC02", &ANTISEPT, "T:0,05 %|0,5 %", 4},
    {"povidone iodée", "D08AG02", &ANTISEPT, "T:10 %;O:200 mg", 4},
    {"hexamidine", "D08AC04", &ANTISEPT, "T:0,1 %", 2},
    {"éthanol", "D08AX08", &ANTISEPT, "T:70 %", 3},
    {"peroxyde d'hydrogène", "D08AX01", &ANTISEPT, "T:3 %", 2},
    {"cétrimide", "D08AJ04", &ANTISEPT, "T:", 1},
    {"chlorure de benzalkonium", "D08AJ01", &ANTISEPT, "T:", 1},
    {"hexétidine", "A01AB12", &ANTISEPT_BUCCAL, "B:0,1 %", 2},
    {"chlorhexidine + chlorobutanol", "A01AB03", &ANTISEPT_BUCCAL, "B:0,1 %/0,5 %", 2},
    // Spasms and digestion
    {"phloroglucinol", "A03AX12", &ANTISPASM, "C:80 mg;E:80 mg;I:40 mg/4 ml;U:150 mg", 5},
    {"butylscopolamine", "A03BB01", &ANTISPASM, "C:10 mg;I:20 mg/ml;U:10 mg", 3},
    {"trimébutine", "A03AA05", &TFD, "C:100 mg|200 mg;S:24 mg/5 ml", 3},
    {"mébévérine", "A03AA04", &ANTISPASM, "G:200 mg;C:135 mg", 2},
    {"alvérine", "A03AX08", &ANTISPASM, "G:60 mg", 1},
    {"drotavérine", "A03AD02", &ANTISPASM, "C:40 mg|80 mg;I:40 mg/2 ml", 2},
    {"tiémonium", "A03AB17", &ANTISPASM, "C:50 mg;I:5 mg/2 ml;U:20 mg", 2},
    {"papavérine", "A03AD01", &ANTISPASM, "I:40 mg/2 ml", 1},
    {"siméticone", "A03AX13", &TFD, "G:80 mg;S:", 2},
    {"oméprazole", "A02BC01", &IPP, "G:20 mg|40 mg;I:40 mg", 6},
    {"ésoméprazole", "A02BC05", &IPP, "C:20 mg|40 mg;I:40 mg", 4},
    {"pantoprazole", "A02BC02", &IPP, "C:20 mg|40 mg;I:40 mg", 3},
    {"lansoprazole", "A02BC03", &IPP, "G:15 mg|30 mg", 2},
    {"rabéprazole", "A02BC04", &IPP, "C:20 mg", 1},
    {"oméprazole + dompéridone", "", &IPP_PROKIN, "G:20 mg/10 mg", 1},
    {"ranitidine", "A02BA02", &ANTIH2, "C:150 mg|300 mg;I:50 mg/2 ml", 2},
    {"famotidine", "A02BA03", &ANTIH2, "C:20 mg|40 mg", 1},
    {"hydroxyde d'aluminium + hydroxyde de magnésium", "A02AD01", &ANTIACIDE, "C:400 mg/400 mg;S:;P:", 4},
    {"phosphate d'aluminium", "A02AB03", &ANTIACIDE, "P:11 g", 2},
    {"sucralfate", "A02BX02", &ULCERE_TOPIQUE, "C:1 g;P:1 g", 1},
    {"alginate de sodium + bicarbonate de sodium", "A02BX13", &ANTIREFLUX, "S:;C:", 2},
    {"lopéramide", "A07DA03", &ANTIDIARR, "G:2 mg", 3},
    {"racécadotril", "A07XA04", &ANTIDIARR, "G:100 mg;P:10 mg|30 mg", 2},
    {"diosmectite", "A07BC05", &ADSORBANT, "P:3 g", 3},
    {"charbon activé", "A07BA01", &ADSORBANT, "G:;C:", 1},
    {"sels de réhydratation orale + zinc", "A07CA", &ANTIDIARR, "P:", 2},
    {"Saccharomyces boulardii", "A07FA02", &ANTIDIARR, "G:250 mg;P:250 mg", 1},
    {"lactulose", "A06AD11", &LAXATIF, "S:10 g/15 ml;P:10 g", 3},
    {"macrogol 4000", "A06AD15", &LAXATIF, "P:4 g|10 g", 2},
    {"bisacodyl", "A06AB02", &LAXATIF_STIM, "C:5 mg;U:10 mg", 2},
    {"huile de paraffine", "A06AA01", &LAXATIF, "S:", 1},
    {"métoclopramide", "A03FA01", &ANTIEMET, "C:10 mg;I:10 mg/2 ml;S:", 4},
    {"dompéridone", "A03FA03", &ANTIEMET, "C:10 mg;S:1 mg/ml", 4},
    {"ondansétron", "A04AA01", &ANTIEMET_5HT3, "C:4 mg|8 mg;I:4 mg/2 ml|8 mg/4 ml", 2},
    {"métopimazine", "A04AD05", &ANTIEMET, "S:4 mg/ml;U:5 mg", 1},
    {"acide ursodésoxycholique", "A05AA02", &HEPATO, "G:250 mg;C:500 mg", 1},
    {"silymarine", "A05BA03", &HEPATO, "G:140 mg", 1},
    {"arginine", "A05BA01", &HEPATO, "P:1 g;S:", 1},
    {"oméprazole + amoxicilline + clarithromycine", "A02BD05", &HPYLORI, "C:", 1},
    {"diosmine + hespéridine", "C05CA53", &HEMORROIDE, "C:450 mg/50 mg", 2},
    // Heart and vessels
    {"amlodipine", "C08CA01", &ICA, "C:5 mg|10 mg", 7},
    {"nifédipine", "C08CA05", &ICA, "C:20 mg|30 mg|60 mg", 4},
    {"nicardipine", "C08CA04", &ICA, "C:20 mg;I:10 mg/10 ml", 2},
    {"diltiazem", "C08DB01", &ICA, "C:60 mg;G:200 mg|300 mg", 1},
    {"vérapamil", "C08DA01", &ICA, "C:40 mg|240 mg", 1},
    {"lisinopril", "C09AA03", &IEC, "C:5 mg|10 mg|20 mg", 3},
    {"énalapril", "C09AA02", &IEC, "C:5 mg|20 mg", 3},
    {"ramipril", "C09AA05", &IEC, "C:2,5 mg|5 mg|10 mg", 3},
    {"captopril", "C09AA01", &IEC, "C:25 mg|50 mg", 3},
    {"périndopril", "C09AA04", &IEC, "C:5 mg|10 mg", 3},
    {"losartan", "C09CA01", &ARA2, "C:50 mg|100 mg", 4},
    {"valsartan", "C09CA03", &ARA2, "C:80 mg|160 mg", 3},
    {"telmisartan", "C09CA07", &ARA2, "C:40 mg|80 mg", 3},
    {"irbésartan", "C09CA04", &ARA2, "C:150 mg|300 mg", 3},
    {"candésartan", "C09CA06", &ARA2, "C:8 mg|16 mg", 2},
    {"losartan + hydrochlorothiazide", "C09DA01", &ARA2_DIUR, "C:50 mg/12,5 mg|100 mg/25 mg", 3},
    {"amlodipine + valsartan", "C09DB01", &ARA2_ICA, "C:5 mg/80 mg|10 mg/160 mg", 2},
    {"périndopril + amlodipine", "C09BB04", &IEC_ICA, "C:5 mg/5 mg|10 mg/10 mg", 2},
    {"périndopril + indapamide", "C09BA04", &IEC_DIUR, "C:5 mg/1,25 mg|10 mg/2,5 mg", 2},
    {"aténolol", "C07AB03", &BB, "C:50 mg|100 mg", 3},
    {"propranolol", "C07AA05", &BB, "C:40 mg;G:160 mg", 2},
    {"bisoprolol", "C07AB07", &BB, "C:2,5 mg|5 mg|10 mg", 3},
    {"métoprolol", "C07AB02", &BB, "C:100 mg|200 mg", 1},
    {"nébivolol", "C07AB12", &BB, "C:5 mg", 2},
    {"carvédilol", "C07AG02", &BB, "C:6,25 mg|25 mg", 2},
    {"furosémide", "C03CA01", &DIUR_ANSE, "C:40 mg;I:20 mg/2 ml", 4},
    {"hydrochlorothiazide", "C03AA03", &DIUR_THIAZ, "C:25 mg", 3},
    {"indapamide", "C03BA11", &DIUR_THIAZ, "C:1,5 mg|2,5 mg", 3},
    {"spironolactone", "C03DA01", &DIUR_EPARGNE, "C:25 mg|50 mg", 3},
    {"amiloride + hydrochlorothiazide", "C03EA01", &DIUR_ASSOC, "C:5 mg/50 mg", 1},
    {"mannitol", "B05BC01", &DIUR_OSMO, "F:10 %|20 %", 1},
    {"méthyldopa", "C02AB01", &CENTRAL, "C:250 mg|500 mg", 3},
    {"clonidine", "C02AC01", &CENTRAL, "C:0,15 mg", 1},
    {"hydralazine", "C02DB02", &VASODIL, "C:25 mg;I:20 mg", 1},
    {"isosorbide dinitrate", "C01DA08", &ANTIANGOR, "C:5 mg|20 mg", 2},
    {"trimétazidine", "C01EB15", &ANTIANGOR, "C:35 mg", 2},
    {"digoxine", "C01AA05", &DIGITALIQUE, "C:0,25 mg;I:0,5 mg/2 ml", 2},
    {"amiodarone", "C01BD01", &ANTIARYTH, "C:200 mg;I:150 mg/3 ml", 2},
    {"adrénaline", "C01CA24", &CARDIOTON, "I:1 mg/ml", 2},
    {"dobutamine", "C01CA07", &CARDIOTON, "I:250 mg/20 ml", 1},
    {"noradrénaline", "C01CA03", &CARDIOTON, "I:8 mg/4 ml", 1},
    {"dopamine", "C01CA04", &CARDIOTON, "I:200 mg/5 ml", 1},
    {"diosmine", "C05CA03", &VEINO, "C:500 mg|600 mg", 3},
    {"troxérutine", "C05CA04", &VEINO, "G:300 mg", 1},
    {"atorvastatine", "C10AA05", &STATINE, "C:10 mg|20 mg|40 mg", 4},
    {"simvastatine", "C10AA01", &STATINE, "C:20 mg|40 mg", 2},
    {"rosuvastatine", "C10AA07", &STATINE, "C:5 mg|10 mg|20 mg", 3},
    {"fénofibrate", "C10AB05", &FIBRATE, "G:200 mg;C:145 mg", 2},
    {"atorvastatine + amlodipine", "C10BX03", &HTA_STATINE, "C:10 mg/5 mg|10 mg/10 mg", 1},
    // Skin
    {"oxyde de zinc", "D02AB", &PROTECTEUR, "T:10 %", 2},
    {"calamine", "D04AX", &PROTECTEUR, "T:", 1},
    {"urée", "D02AE01", &PROTECTEUR, "T:10 %|30 %", 1},
    {"peroxyde de benzoyle", "D10AE01", &ACNE, "T:5 %|10 %", 2},
    {"trétinoïne", "D10AD01", &ACNE, "T:0,025 %|0,05 %", 2},
    {"adapalène", "D10AD03", &ACNE, "T:0,1 %", 1},
    {"acide azélaïque", "D10AX03", &ACNE, "T:20 %", 1},
    {"minoxidil", "D11AX01", &ALOPECIE, "T:2 %|5 %", 1},
    {"hydroquinone", "D11AX11", &DEPIGMENTANT, "T:2 %|4 %", 1},
    {"acide salicylique", "D01AE12", &KERATO, "T:10 %", 2},
    {"clobétasol", "D07AD01", &DERMOCORT, "T:0,05 %", 2},
    {"hydrocortisone acétate", "D07AA02", &DERMOCORT, "T:1 %", 2},
    {"bétaméthasone + gentamicine + clotrimazole", "D07CC01", &DERMOCORT_ASSOC, "T:", 3},
    {"méthoxsalène", "D05BA02", &PHOTO, "C:10 mg", 1},
    {"chlorhydroxyde d'aluminium", "", &DEODORANT, "T:", 1},
    // Hormones and metabolism
    {"metformine", "A10BA02", &BIGUANIDE, "C:500 mg|850 mg|1 000 mg", 7},
    {"glibenclamide", "A10BB01", &SULFHYPO, "C:5 mg", 4},
    {"gliclazide", "A10BB09", &SULFHYPO, "C:30 mg|60 mg|80 mg", 4},
    {"glimépiride", "A10BB12", &SULFHYPO, "C:1 mg|2 mg|4 mg", 4},
    {"glipizide", "A10BB07", &SULFHYPO, "C:5 mg", 1},
    {"sitagliptine", "A10BH01", &DPP4, "C:100 mg", 2},
    {"vildagliptine", "A10BH02", &DPP4, "C:50 mg", 2},
    {"metformine + sitagliptine", "A10BD07", &ADO_ASSOC, "C:1 000 mg/50 mg", 2},
    {"metformine + glibenclamide", "A10BD02", &ADO_SU, "C:500 mg/5 mg|500 mg/2,5 mg", 2},
    {"metformine + vildagliptine", "A10BD08", &ADO_ASSOC, "C:850 mg/50 mg", 1},
    {"pioglitazone", "A10BG03", &ADO_AUTRE, "C:30 mg", 1},
    {"dapagliflozine", "A10BK01", &ADO_AUTRE, "C:10 mg", 2},
    {"empagliflozine", "A10BK03", &ADO_AUTRE, "C:10 mg|25 mg", 2},
    {"acarbose", "A10BF01", &ALPHAGLUC, "C:50 mg|100 mg", 1},
    {"insuline glargine", "A10AE04", &INS_LENTE, "I:100 UI/ml", 2},
    {"insuline humaine", "A10AB01", &INS_RAPIDE, "I:100 UI/ml", 2},
    {"insuline asparte", "A10AB05", &INS_RAPIDE, "I:100 UI/ml", 1},
    {"insuline humaine isophane", "A10AC01", &INS_INTER, "I:100 UI/ml", 2},
    {"insuline humaine biphasique", "A10AD01", &INS_MIX, "I:100 UI/ml (30/70)", 2},
    {"liraglutide", "A10BJ02", &GLP1, "I:6 mg/ml", 1},
    {"lévothyroxine", "H03AA01", &THYROIDE, "C:25 µg|50 µg|100 µg", 3},
    {"carbimazole", "H03BB01", &THYROIDE, "C:5 mg|20 mg", 2},
    {"thiamazole", "H03BB02", &THYROIDE, "C:5 mg", 1},
    {"propylthiouracile", "H03BA02", &THYROIDE, "C:50 mg", 1},
    {"acide alendronique", "M05BA04", &OS, "C:70 mg", 1},
    {"acide zolédronique", "M05BA08", &OS, "F:5 mg/100 ml", 1},
    {"desmopressine", "H01BA02", &VASOPRESSINE, "C:0,1 mg;N:10 µg/dose", 1},
    {"polystyrène sulfonate de sodium", "V03AE01", &RESINE, "P:15 g", 1},
    {"sévélamer", "V03AE02", &CHELATEUR, "C:800 mg", 1},
    {"orlistat", "A08AB01", &OBESITE, "G:120 mg", 1},
    // Women's health
    {"lévonorgestrel", "G03AD01", &CONTRA_URGENCE, "C:1,5 mg", 2},
    {"éthinylestradiol + lévonorgestrel", "G03AA07", &CONTRACEPTIF, "C:0,03 mg/0,15 mg", 3},
    {"désogestrel", "G03AC09", &CONTRACEPTIF, "C:75 µg", 1},
    {"éthinylestradiol + drospirénone", "G03AA12", &CONTRACEPTIF, "C:0,03 mg/3 mg", 1},
    {"médroxyprogestérone", "G03AC06", &CONTRA_INJ, "I:150 mg/ml|104 mg/0,65 ml", 2},
    {"progestérone", "G03DA04", &PROGESTATIF, "G:100 mg|200 mg;O:200 mg", 2},
    {"dydrogestérone", "G03DB01", &PROGESTATIF, "C:10 mg", 2},
    {"estradiol", "G03CA03", &ESTROGENE, "C:1 mg|2 mg;T:0,06 %", 1},
    {"promestriène", "G03CA09", &SECHERESSE, "O:10 mg;T:1 %", 1},
    {"clomifène", "G03GB02", &OVULATION, "C:50 mg", 1},
    {"oxytocine", "H01BB02", &UTEROTONIQUE, "I:5 UI/ml|10 UI/ml", 2},
    {"méthylergométrine", "G02AB01", &UTEROTONIQUE, "I:0,2 mg/ml;C:0,125 mg", 1},
    {"misoprostol", "G02AD06", &UTEROTONIQUE, "C:200 µg|25 µg", 1},
    {"bromocriptine", "G02CB01", &LACTATION, "C:2,5 mg", 1},
    {"cabergoline", "G02CB03", &LACTATION, "C:0,5 mg", 1},
    {"testostérone", "G03BA03", &ANDROGENE, "I:250 mg/ml", 1},
    {"triptoréline", "L02AE04", &GNRH, "I:3 mg|11,25 mg", 1},
    {"cyprotérone", "G03HA01", &ANTIANDRO, "C:50 mg", 1},
    {"métronidazole + nystatine", "G01AF20", &GYN_ASSOC, "O:500 mg/100 000 UI", 2},
    // Blood
    {"énoxaparine", "B01AB05", &HBPM, "I:2 000 UI anti-Xa/0,2 ml|4 000 UI anti-Xa/0,4 ml|6 000 UI anti-Xa/0,6 ml", 3},
    {"héparine sodique", "B01AB01", &HEPARINE, "I:5 000 UI/ml", 2},
    {"acide acétylsalicylique (faible dose)", "B01AC06", &ANTIAGREG, "C:75 mg|100 mg;P:75 mg", 3},
    {"clopidogrel", "B01AC04", &ANTIAGREG, "C:75 mg", 3},
    {"ticagrélor", "B01AC24", &ANTIAGREG, "C:90 mg", 1},
    {"acide tranexamique", "B02AA02", &HEMOSTAT, "C:500 mg;I:500 mg/5 ml", 3},
    {"étamsylate", "B02BX01", &HEMOSTAT, "C:250 mg|500 mg;I:250 mg/2 ml", 2},
    {"phytoménadione", "B02BA01", &VITAMINE_K, "I:10 mg/ml|2 mg/0,2 ml", 2},
    {"warfarine", "B01AA03", &AVK, "C:2 mg|5 mg", 1},
    {"acénocoumarol", "B01AA07", &AVK, "C:4 mg", 2},
    {"rivaroxaban", "B01AF01", &ANTI_XA, "C:15 mg|20 mg", 2},
    {"apixaban", "B01AF02", &ANTI_XA, "C:2,5 mg|5 mg", 1},
    // Cancer and immunity
    {"méthotrexate", "L01BA01", &CANCER, "C:2,5 mg;I:50 mg/2 ml", 2},
    {"cyclophosphamide", "L01AA01", &CANCER, "I:500 mg|1 g;C:50 mg", 1},
    {"fluorouracile", "L01BC02", &CANCER, "I:500 mg/10 ml", 1},
    {"cisplatine", "L01XA01", &CANCER, "F:50 mg/50 ml", 1},
    {"carboplatine", "L01XA02", &CANCER, "F:150 mg/15 ml|450 mg/45 ml", 1},
    {"doxorubicine", "L01DB01", &CANCER, "I:50 mg", 1},
    {"paclitaxel", "L01CD01", &CANCER, "F:100 mg/16,7 ml", 1},
    {"capécitabine", "L01BC06", &CANCER, "C:500 mg", 1},
    {"tamoxifène", "L02BA01", &CANCER, "C:20 mg", 2},
    {"létrozole", "L02BG04", &CANCER, "C:2,5 mg", 1},
    {"anastrozole", "L02BG03", &CANCER, "C:1 mg", 1},
    {"hydroxycarbamide", "L01XX05", &CANCER, "G:500 mg", 1},
    {"imatinib", "L01EA01", &KINASE, "C:100 mg|400 mg", 1},
    {"ciclosporine", "L04AD01", &IMMUNOSUP, "G:25 mg|100 mg;S:100 mg/ml", 1},
    {"tacrolimus", "L04AD02", &IMMUNOSUP, "G:1 mg", 1},
    {"azathioprine", "L04AX01", &IMMUNOSUP, "C:50 mg", 1},
    {"mycophénolate mofétil", "L04AA06", &IMMUNOSUP, "C:500 mg", 1},
    {"anatoxine tétanique", "J07AM01", &VACCIN, "I:", 1},
    {"vaccin de la fièvre jaune", "J07BL01", &VACCIN, "I:", 1},
    {"vaccin de l'hépatite B", "J07BC01", &VACCIN, "I:", 1},
    {"vaccin rabique inactivé", "J07BG01", &VACCIN, "I:", 1},
    {"immunoglobuline humaine antitétanique", "J06BB02", &SERUM_TETANOS, "I:250 UI|500 UI", 1},
    {"immunoglobuline anti-D", "J06BB01", &IMMUNOGLOB, "I:", 1},
    {"immunoglobulines équines antivenimeuses", "J06AA03", &SERUM_VENIN, "I:", 1},
    {"immunoglobuline humaine antirabique", "J06BB05", &SERUM_RAGE, "I:", 1},
    {"époétine alfa", "B03XA01", &EPO, "I:2 000 UI|4 000 UI", 1},
    {"filgrastim", "L03AA02", &GCSF, "I:30 MUI", 1},
    // Brain and nerves
    {"diazépam", "N05BA01", &ANXIO, "C:5 mg|10 mg;I:10 mg/2 ml", 3},
    {"bromazépam", "N05BA08", &ANXIO, "C:6 mg", 3},
    {"alprazolam", "N05BA12", &ANXIO, "C:0,25 mg|0,5 mg", 2},
    {"lorazépam", "N05BA06", &ANXIO, "C:1 mg|2,5 mg", 1},
    {"zolpidem", "N05CF02", &HYPNO, "C:10 mg", 2},
    {"amitriptyline", "N06AA09", &ANTIDEP, "C:25 mg", 2},
    {"clomipramine", "N06AA04", &ANTIDEP, "C:10 mg|75 mg", 1},
    {"fluoxétine", "N06AB03", &ISRS, "G:20 mg", 2},
    {"sertraline", "N06AB06", &ISRS, "C:50 mg", 2},
    {"paroxétine", "N06AB05", &ISRS, "C:20 mg", 2},
    {"escitalopram", "N06AB10", &ISRS, "C:10 mg", 2},
    {"venlafaxine", "N06AX16", &IRSNA, "G:37,5 mg|75 mg", 1},
    {"clonazépam", "N03AE01", &ANTIEPI, "C:2 mg;S:2,5 mg/ml", 1},
    {"carbamazépine", "N03AF01", &ANTIEPI, "C:200 mg|400 mg;S:100 mg/5 ml", 3},
    {"phénobarbital", "N03AA02", &ANTIEPI, "C:50 mg|100 mg;I:200 mg/4 ml", 3},
    {"valproate de sodium", "N03AG01", &ANTIEPI, "C:200 mg|500 mg;S:200 mg/ml", 3},
    {"phénytoïne", "N03AB02", &ANTIEPI, "C:100 mg", 1},
    {"lamotrigine", "N03AX09", &ANTIEPI, "C:25 mg|100 mg", 1},
    {"lévétiracétam", "N03AX14", &ANTIEPI, "C:500 mg|1 000 mg;S:100 mg/ml", 2},
    {"gabapentine", "N03AX12", &ANTIEPI, "G:300 mg", 1},
    {"prégabaline", "N03AX16", &ANTIEPI, "G:75 mg|150 mg", 2},
    {"halopéridol", "N05AD01", &NEUROLEP, "C:1 mg|5 mg;I:5 mg/ml;S:2 mg/ml", 2},
    {"chlorpromazine", "N05AA01", &NEUROLEP, "C:25 mg|100 mg;I:25 mg/5 ml", 2},
    {"rispéridone", "N05AX08", &NEUROLEP, "C:1 mg|2 mg", 2},
    {"olanzapine", "N05AH03", &NEUROLEP, "C:5 mg|10 mg", 1},
    {"quétiapine", "N05AH04", &NEUROLEP, "C:25 mg|300 mg", 1},
    {"lévodopa + carbidopa", "N04BA02", &PARKINSON, "C:250 mg/25 mg", 1},
    {"trihexyphénidyle", "N04AA01", &PARKINSON, "C:2 mg|5 mg", 2},
    {"pramipexole", "N04BC05", &PARKINSON, "C:0,18 mg", 1},
    {"bétahistine", "N07CA01", &VERTIGE, "C:8 mg|16 mg|24 mg", 3},
    {"acétylleucine", "N07CA04", &VERTIGE, "C:500 mg;I:500 mg/5 ml", 2},
    {"flunarizine", "N07CA03", &MIGRAINE, "G:5 mg", 1},
    {"sumatriptan", "N02CC01", &MIGRAINE, "C:50 mg", 1},
    {"piracétam", "N06BX03", &NOOTROPE, "C:800 mg|1 200 mg;S:;I:1 g/5 ml", 2},
    {"donépézil", "N06DA02", &NOOTROPE, "C:5 mg|10 mg", 1},
    {"mémantine", "N06DX01", &NOOTROPE, "C:10 mg|20 mg", 1},
    {"ginkgo biloba", "N06DX02", &NOOTROPE, "C:40 mg;S:", 1},
    {"citicoline", "N06BX06", &NOOTROPE, "I:500 mg/4 ml;S:", 1},
    // Eyes
    {"timolol", "S01ED01", &GLAUCOME, "Y:0,25 %|0,5 %", 2},
    {"latanoprost", "S01EE01", &GLAUCOME, "Y:0,005 %", 1},
    {"dorzolamide", "S01EC03", &GLAUCOME, "Y:2 %", 1},
    {"brimonidine", "S01EA05", &GLAUCOME, "Y:0,2 %", 1},
    {"pilocarpine", "S01EB01", &GLAUCOME, "Y:2 %", 1},
    {"acétazolamide", "S01EC01", &ANHYDRASE, "C:250 mg", 1},
    {"carmellose sodique", "S01XA20", &LARMES, "Y:0,5 %", 2},
    {"hyaluronate de sodium", "S01XA20", &LARMES, "Y:0,1 %|0,15 %", 2},
    {"cromoglicate de sodium", "S01GX01", &COLLYRE_ALLERG, "Y:2 %", 2},
    {"olopatadine", "S01GX09", &COLLYRE_ALLERG, "Y:0,1 %", 1},
    {"tropicamide", "S01FA06", &MYDRIATIQUE, "Y:0,5 %", 1},
    {"atropine", "S01FA01", &MYDRIATIQUE, "Y:0,3 %|1 %", 1},
    {"azapentacène", "S01XA12", &CATARACTE, "Y:0,015 %", 1},
    {"tobramycine", "S01AA12", &OPH_AB, "Y:0,3 %", 2},
    {"chloramphénicol", "S01AA01", &OPH_AB, "Y:0,5 %", 1},
    {"ciprofloxacine (collyre)", "S01AE03", &OPH_AB, "Y:0,3 %", 1},
    {"tobramycine + dexaméthasone", "S01CA01", &OPH_CORT_AB, "Y:0,3 %/0,1 %", 2},
    // Lungs, nose and throat
    {"salbutamol", "R03AC02", &BRONCHO, "H:100 µg/dose;C:2 mg|4 mg;S:2 mg/5 ml;I:0,5 mg/ml", 4},
    {"terbutaline", "R03AC03", &BRONCHO, "H:0,5 mg/dose;S:0,3 mg/ml;I:0,5 mg/ml", 1},
    {"ipratropium", "R03BB01", &BRONCHO, "H:20 µg/dose", 1},
    {"tiotropium", "R03BB04", &BRONCHO, "H:18 µg", 1},
    {"théophylline", "R03DA04", &XANTHINE, "G:100 mg|300 mg", 1},
    {"aminophylline", "R03DA05", &XANTHINE, "I:250 mg/10 ml", 2},
    {"béclométasone", "R03BA01", &CORT_INH, "H:250 µg/dose", 2},
    {"budésonide", "R03BA02", &CORT_INH, "H:200 µg/dose", 1},
    {"fluticasone + salmétérol", "R03AK06", &CORT_INH, "H:250 µg/25 µg", 2},
    {"fluticasone", "R01AD08", &CORT_NASAL, "N:50 µg/dose", 1},
    {"montélukast", "R03DC03", &ANTILEUCO, "C:4 mg|5 mg|10 mg", 2},
    {"dextrométhorphane", "R05DA09", &ANTITUSS, "S:15 mg/5 ml", 2},
    {"pholcodine", "R05DA08", &ANTITUSS, "S:", 1},
    {"oxomémazine", "R06AD08", &ANTITUSS_H1, "S:", 2},
    {"carbocistéine", "R05CB03", &MUCO, "S:2 %|5 %;P:", 3},
    {"acétylcystéine", "R05CB01", &MUCO, "P:100 mg|200 mg;E:600 mg", 3},
    {"ambroxol", "R05CB06", &MUCO, "C:30 mg;S:15 mg/5 ml|30 mg/5 ml", 3},
    {"bromhexine", "R05CB02", &MUCO, "C:8 mg;S:4 mg/5 ml", 2},
    {"guaïfénésine", "R05CA03", &EXPECTORANT, "S:100 mg/5 ml", 2},
    {"xylométazoline", "R01AA07", &DECONG, "N:0,05 %|0,1 %", 2},
    {"oxymétazoline", "R01AA05", &DECONG, "N:0,025 %|0,05 %", 2},
    {"naphazoline", "R01AA08", &DECONG, "N:0,05 %", 1},
    {"paracétamol + pseudoéphédrine + chlorphénamine", "R05X", &RHUME, "C:500 mg/60 mg/4 mg;S:", 3},
    {"paracétamol + phényléphrine + chlorphénamine", "R05X", &RHUME, "C:;P:", 2},
    {"eau de mer isotonique", "", &RHINOPHARYNX, "N:", 2},
    {"docusate sodique", "", &CERUMEN, "A:", 1},
    // Urology
    {"tamsulosine", "G04CA02", &HBP, "G:0,4 mg", 2},
    {"alfuzosine", "G04CA01", &HBP, "C:10 mg", 1},
    {"doxazosine", "C02CA04", &HBP, "C:4 mg", 1},
    {"finastéride", "G04CB01", &HBP, "C:5 mg", 1},
    {"dutastéride", "G04CB02", &HBP, "G:0,5 mg", 1},
    {"extrait de Pygeum africanum", "G04CX01", &HBP_PHYTO, "G:50 mg", 2},
    {"sildénafil", "G04BE03", &DYSFONCTION, "C:50 mg|100 mg", 2},
    {"tadalafil", "G04BE08", &DYSFONCTION, "C:5 mg|20 mg", 2},
    {"solifénacine", "G04BD08", &VESSIE, "C:5 mg", 1},
    {"oxybutynine", "G04BD04", &VESSIE, "C:5 mg", 1},
    {"phénazopyridine", "G04BX06", &ANALG_URINAIRE, "C:100 mg", 1},
    {"citrate de potassium", "G04BC", &LITHIASE, "C:1 080 mg;P:", 1},
    // Vitamins and minerals
    {"acide ascorbique", "A11GA01", &VIT_C, "E:500 mg|1 g;C:500 mg;I:500 mg/5 ml", 3},
    {"cholécalciférol", "A11CC05", &VIT_D, "S:10 000 UI/ml;I:200 000 UI/ml;C:1 000 UI", 2},
    {"thiamine + pyridoxine + cyanocobalamine", "A11DB", &VIT_B, "C:;I:", 3},
    {"cyanocobalamine", "B03BA01", &VIT_B12, "I:1 000 µg/ml", 2},
    {"pyridoxine", "A11HA02", &VIT_B6, "C:250 mg", 1},
    {"rétinol", "A11CA01", &VIT_A, "G:200 000 UI", 1},
    {"multivitamines", "A11BA", &MULTIVIT, "C:;S:", 3},
    {"acide folique", "B03BB01", &ACIDE_FOLIQUE, "C:5 mg", 2},
    {"sulfate ferreux", "B03AA07", &ANTIANEM, "C:200 mg", 2},
    {"fumarate ferreux + acide folique", "B03AD02", &ANTIANEM, "C:200 mg/0,4 mg", 3},
    {"fer saccharose", "B03AC", &ANTIANEM, "I:100 mg/5 ml", 1},
    {"fer + acide folique + cyanocobalamine", "B03AE01", &ANTIANEM, "G:;S:", 2},
    {"gluconate de calcium", "A12AA03", &CALCIUM, "I:10 %;S:", 2},
    {"carbonate de calcium + cholécalciférol", "A12AX", &CALCIUM_D, "C:500 mg/400 UI;P:", 3},
    {"chlorure de potassium", "A12BA01", &POTASSIUM, "C:600 mg;I:10 %", 1},
    {"fluorure de sodium", "A12CD01", &FLUOR, "C:0,25 mg", 1},
    {"magnésium + pyridoxine", "A12CC", &MAGNESIUM, "C:48 mg/5 mg;S:", 2},
    {"sulfate de zinc", "A12CB01", &ZINC, "C:20 mg;S:10 mg/5 ml", 2},
    {"spiruline", "", &COMPLEMENT, "G:;C:", 1},
    {"ginseng", "A13A", &ASTHENIE, "G:", 1},
    {"citrulline malate", "", &ASTHENIE, "S:;P:1 g", 1},
    {"cyproheptadine", "R06AX02", &OREXIGENE, "C:4 mg;S:2 mg/5 ml", 2},
    {"acides aminés + glucose + lipides", "B05BA10", &NUTRITION, "F:", 1},
    // Anaesthesia and fluids
    {"lidocaïne", "N01BB02", &ANESTH_LOC, "I:1 %|2 %;T:5 %;B:10 %", 3},
    {"lidocaïne + adrénaline", "N01BB52", &ANESTH_VASO, "I:2 %", 1},
    {"bupivacaïne", "N01BB01", &ANESTH_LOC, "I:0,5 %", 1},
    {"ropivacaïne", "N01BB09", &ANESTH_LOC, "I:7,5 mg/ml", 1},
    {"propofol", "N01AX10", &ANESTH_GEN, "I:1 %", 1},
    {"kétamine", "N01AX03", &ANESTH_GEN, "I:50 mg/ml", 1},
    {"thiopental", "N01AF03", &ANESTH_GEN, "I:1 g", 1},
    {"fentanyl", "N01AH01", &ANESTH_GEN, "I:50 µg/ml", 1},
    {"midazolam", "N05CD08", &ANESTH_GEN, "I:5 mg/ml", 1},
    {"atracurium", "M03AC04", &CURARE, "I:25 mg/2,5 ml", 1},
    {"rocuronium", "M03AC09", &CURARE, "I:50 mg/5 ml", 1},
    {"suxaméthonium", "M03AB01", &CURARE, "I:100 mg/2 ml", 1},
    {"iohexol", "V08AB02", &CONTRASTE, "I:300 mg d'iode/ml", 1},
    {"chlorure de sodium", "B05XA03", &SOLUTE, "F:0,9 %", 3},
    {"Ringer lactate", "B05BB01", &SOLUTE, "F:", 2},
    {"glucose", "B05BA03", &SOLUTE, "F:5 %|10 %", 3},
    {"gélatine fluide modifiée", "B05AA06", &SOLUTE, "F:4 %", 1},
    {"bicarbonate de sodium", "B05XA02", &ELECTROLYTES, "F:1,4 %|8,4 %", 1},
    // Others
    {"eau pour préparations injectables", "V07AB", &SOLVANT, "I:", 2},
    {"", "", &DISPOSITIF, "D:", 1},
    {"", "", &DIAGNOSTIC, "D:", 1},
};

// clang-format on

const std::vector<Voie> tableVoies = {
    {'C',
     {"Comprimé", "Comprimé pelliculé", "Comprimé sécable", "Comprimé enrobé",
      "Comprimé pelliculé sécable", "Comprimé à libération prolongée"},
     {"Comprimés", "Comprimés", "Comprimés", "Comprimés", "comprimés", "Comprimé", ""},
     {"Boîte de 10 comprimés", "Boîte de 14 comprimés", "Boîte de 20 comprimés",
      "Boîte de 28 comprimés", "Boîte de 30 comprimés", "Boîte de 60 comprimés",
      "Boîte de 100 comprimés", "Boîte de 3 plaquettes de 10", "Boîte de 1 plaquette de 6",
      "Boîte de 10 plaquettes de 10"},
     500,
     18000},
    {'G',
     {"Gélule", "Gélule gastro-résistante", "Capsule molle", "Gélule à libération prolongée"},
     {"Gélules", "Gélules", "Gélules", "Gélules", "Gélule"},
     {"Boîte de 8 gélules", "Boîte de 14 gélules", "Boîte de 16 gélules", "Boîte de 20 gélules",
      "Boîte de 28 gélules", "Boîte de 30 gélules", "Flacon de 100 gélules"},
     600,
     16000},
    {'E',
     {"Comprimé effervescent", "Comprimé dispersible", "Comprimé orodispersible",
      "Comprimé effervescent sécable"},
     {"Comprimés", "Comprimés", "Comprimés", ""},
     {"Tube de 10 comprimés", "Tube de 20 comprimés", "Boîte de 16 comprimés",
      "Boîte de 24 comprimés", "Boîte de 12 comprimés"},
     700,
     6500},
    {'S',
     {"Sirop", "Suspension buvable", "Poudre pour suspension buvable", "Solution buvable",
      "Solution buvable en gouttes"},
     {"Flacon", "Flacon", "Flacon", "Flacon", "flacon"},
     {"Flacon de 60 ml", "Flacon de 100 ml", "Flacon de 125 ml", "Flacon de 150 ml",
      "Flacon de 200 ml", "Flacon de 30 ml avec pipette doseuse", "Flacon de 90 ml"},
     900,
     9500},
    {'P',
     {"Poudre pour solution buvable en sachet", "Granulés en sachet", "Poudre orale en sachet-dose",
      "Suspension buvable en sachet"},
     {"Sachets", "Sachets", "Sachets", "Sachet"},
     {"Boîte de 10 sachets", "Boîte de 12 sachets", "Boîte de 20 sachets", "Boîte de 30 sachets",
      "Boîte de 1 sachet", "Boîte de 6 sachets"},
     700,
     9000},
    {'I',
     {"Solution injectable", "Poudre pour solution injectable", "Suspension injectable",
      "Solution injectable en seringue préremplie", "Poudre et solvant pour solution injectable"},
     {"Ampoules", "Ampoules", "Seringue", "seringue", "Flacon", "Ampoules"},
     {"Boîte de 1 flacon + 1 ampoule de solvant", "Boîte de 5 ampoules de 2 ml",
      "Boîte de 10 ampoules de 1 ml", "Boîte de 2 seringues préremplies",
      "Boîte de 1 flacon de 10 ml", "Boîte de 50 flacons", "Boîte de 6 ampoules de 5 ml",
      "Boîte de 1 stylo prérempli de 3 ml"},
     900,
     45000},
    {'F',
     {"Solution pour perfusion", "Poudre pour solution pour perfusion", "Émulsion pour perfusion",
      "Solution à diluer pour perfusion"},
     {"Perfusion", "Perfusion", "Perfusion", "Flacon"},
     {"Poche de 500 ml", "Flacon de 250 ml", "Poche de 1 000 ml", "Flacon de 100 ml",
      "Carton de 20 poches de 500 ml", "Flacon de 50 ml"},
     800,
     60000},
    {'T',
     {"Crème", "Pommade", "Gel", "Lotion", "Solution pour application cutanée",
      "Poudre pour application cutanée"},
     {"Tube", "Tube", "Tube", "Flacon", "Flacon", "Tube"},
     {"Tube de 15 g", "Tube de 30 g", "Tube de 50 g", "Flacon de 100 ml", "Flacon de 125 ml",
      "Flacon de 500 ml", "Tube de 20 g"},
     500,
     12000},
    {'O',
     {"Ovule", "Comprimé vaginal", "Crème vaginale", "Capsule vaginale"},
     {"Ovules", "Ovules", "Ovules", "Tube"},
     {"Boîte de 1 ovule", "Boîte de 3 ovules", "Boîte de 6 ovules", "Boîte de 10 ovules",
      "Boîte de 7 comprimés vaginaux"},
     900,
     8000},
    {'U',
     {"Suppositoire", "Suppositoire enfant", "Suppositoire adulte", "Suppositoire sécable"},
     {"Suppositoires", "Suppositoires", "Suppositoires"},
     {"Boîte de 8 suppositoires", "Boîte de 10 suppositoires", "Boîte de 12 suppositoires",
      "Boîte de 5 suppositoires"},
     600,
     6000},
    {'Y',
     {"Collyre en solution", "Collyre en suspension", "Pommade ophtalmique",
      "Collyre en récipient unidose"},
     {"Collyre", "Collyre", "Collyre", "Collyre", "Tube"},
     {"Flacon de 5 ml", "Flacon de 10 ml", "Boîte de 20 récipients unidoses", "Tube de 5 g",
      "Flacon de 3 ml"},
     900,
     15000},
    {'A',
     {"Solution auriculaire", "Gouttes auriculaires en solution", "Suspension auriculaire"},
     {"Gouttes auriculaires", "Gouttes auriculaires", "Flacon"},
     {"Flacon de 10 ml", "Flacon de 15 ml", "Boîte de 20 récipients unidoses de 0,5 ml"},
     1200,
     7500},
    {'N',
     {"Solution pour pulvérisation nasale", "Suspension pour pulvérisation nasale",
      "Gouttes nasales", "Spray nasal", "Solution nasale"},
     {"Nasal", "Nasal", "Spray", "Nasal", "Spray"},
     {"Flacon pulvérisateur de 15 ml", "Flacon de 10 ml", "Flacon de 120 doses",
      "Flacon pulvérisateur de 100 ml", "Boîte de 30 unidoses de 5 ml"},
     1000,
     9000},
    {'H',
     {"Suspension pour inhalation en flacon pressurisé", "Poudre pour inhalation en gélule",
      "Solution pour inhalation par nébuliseur", "Poudre pour inhalation"},
     {"Inhaler", "Inhaler", "Inhaler", "Flacon"},
     {"Flacon pressurisé de 200 doses", "Boîte de 30 gélules + inhalateur",
      "Boîte de 20 récipients unidoses de 2 ml", "Inhalateur de 60 doses",
      "Flacon pressurisé de 120 doses"},
     2000,
     28000},
    {'B',
     {"Collutoire", "Solution pour bain de bouche", "Pastille à sucer", "Gel buccal",
      "Solution pour pulvérisation buccale"},
     {"Collutoire", "Flacon", "", "Tube", "Spray"},
     {"Flacon de 30 ml", "Flacon de 200 ml", "Boîte de 24 pastilles", "Tube de 40 g",
      "Flacon pulvérisateur de 40 ml"},
     700,
     6000},
    {'D',
     {"Bandelette réactive", "Test rapide", "Dispositif", "Pansement adhésif",
      "Kit de prélèvement"},
     {"", "Boîte", ""},
     {"Boîte de 25 tests", "Boîte de 50 bandelettes", "Unité", "Boîte de 10", "Boîte de 100"},
     300,
     15000},
};

// Each profile has three lists in a fixed order: frequent effects, more serious ones, then
// interactions. The profile of each class constant above has a key here, and a new one must be
// added too, because phrases() does not create missing entries. Lists vary in length: P::autre has
// a single text in its second and third lists, so code that takes several different phrases must
// limit itself to the size of the list.
const std::map<Profil, PhrasesNotice> tablePhrases = {
    {P::antalgique,
     {{"nausées", "somnolence", "constipation", "sensations vertigineuses", "maux de tête"},
      {"réaction allergique cutanée (éruption, urticaire)", "atteinte du foie en cas de surdosage",
       "baisse du nombre de plaquettes", "confusion chez le sujet âgé"},
      {"autres médicaments contenant du paracétamol", "anticoagulants oraux (antivitamines K)",
       "alcool", "médicaments sédatifs", "flucloxacilline"}}},
    {P::ains,
     {{"douleurs abdominales", "nausées", "brûlures d'estomac", "diarrhée", "maux de tête"},
      {"ulcère ou saignement digestif", "réaction allergique, crise d'asthme",
       "atteinte de la fonction rénale", "rétention d'eau, œdèmes", "hypertension artérielle"},
      {"autres anti-inflammatoires, y compris l'aspirine", "anticoagulants", "corticoïdes",
       "diurétiques et antihypertenseurs (IEC, sartans)", "lithium", "méthotrexate"}}},
    {P::corticoide,
     {{"augmentation de l'appétit et prise de poids", "troubles du sommeil", "excitation",
       "rétention de sel et d'eau"},
      {"élévation de la glycémie", "ostéoporose en traitement prolongé", "ulcère digestif",
       "fragilité de la peau", "cataracte ou glaucome"},
      {"anti-inflammatoires non stéroïdiens", "antidiabétiques", "médicaments hypokaliémiants",
       "vaccins vivants", "inducteurs enzymatiques (rifampicine, carbamazépine)"}}},
    {P::antibacterien,
     {{"diarrhée", "nausées, vomissements", "douleurs abdominales", "éruption cutanée",
       "candidose buccale ou vaginale"},
      {"réaction allergique grave (œdème de Quincke, choc)", "colite pseudomembraneuse",
       "atteinte hépatique", "photosensibilisation", "tendinite"},
      {"méthotrexate", "anticoagulants oraux", "contraceptifs oraux (efficacité diminuée)",
       "allopurinol", "antiacides et sels de fer (prendre à distance)"}}},
    {P::antifongique,
     {{"nausées", "douleurs abdominales", "maux de tête", "irritation locale, brûlures"},
      {"atteinte hépatique", "réaction cutanée grave", "troubles du rythme cardiaque",
       "hypokaliémie"},
      {"anticoagulants oraux", "statines", "sulfamides hypoglycémiants", "ciclosporine",
       "médicaments allongeant l'intervalle QT"}}},
    {P::antihistaminique,
     {{"somnolence", "sécheresse de la bouche", "maux de tête", "fatigue"},
      {"constipation", "rétention urinaire", "confusion chez le sujet âgé",
       "accélération du rythme cardiaque"},
      {"alcool", "médicaments sédatifs (hypnotiques, anxiolytiques)", "atropiniques",
       "kétoconazole et érythromycine"}}},
    {P::antipaludique,
     {{"maux de tête", "sensations vertigineuses", "perte d'appétit", "nausées, vomissements",
       "fatigue, faiblesse"},
      {"troubles du rythme cardiaque", "anémie", "troubles de l'audition", "réaction allergique",
       "hypoglycémie"},
      {"médicaments allongeant l'intervalle QT", "autres antipaludiques", "rifampicine",
       "antirétroviraux", "pamplemousse"}}},
    {P::vermifuge,
     {{"douleurs abdominales", "nausées", "maux de tête", "vertiges"},
      {"réaction allergique", "élévation des enzymes du foie", "chute de cheveux passagère"},
      {"cimétidine", "dexaméthasone", "praziquantel", "théophylline"}}},
    {P::antiseptique,
     {{"irritation locale", "sensation de brûlure", "sécheresse de la peau"},
      {"eczéma de contact", "réaction allergique", "coloration des dents (bain de bouche)"},
      {"autres antiseptiques (risque d'inactivation)", "savons anioniques", "dérivés mercuriels"}}},
    {P::antispasmodique,
     {{"sécheresse de la bouche", "constipation", "troubles de la vision", "nausées"},
      {"rétention urinaire", "accélération du rythme cardiaque", "réaction cutanée allergique"},
      {"antalgiques majeurs (morphiniques)", "autres atropiniques", "antihistaminiques H1"}}},
    {P::antiviral,
     {{"nausées", "maux de tête", "fatigue", "diarrhée", "troubles du sommeil"},
      {"atteinte rénale", "acidose lactique", "troubles de l'humeur", "éruption cutanée grave",
       "modification de la répartition des graisses"},
      {"rifampicine", "antiacides et compléments minéraux", "millepertuis",
       "contraceptifs hormonaux", "metformine"}}},
    {P::cardiovasculaire,
     {{"sensations vertigineuses", "fatigue", "maux de tête", "œdèmes des chevilles", "toux sèche"},
      {"baisse de tension au lever", "ralentissement du cœur", "troubles du potassium",
       "œdème de Quincke", "crampes musculaires"},
      {"autres antihypertenseurs", "anti-inflammatoires non stéroïdiens",
       "potassium et diurétiques "
       "épargneurs de potassium",
       "lithium", "antiarythmiques"}}},
    {P::dermatologie,
     {{"rougeur", "sensation de brûlure", "démangeaisons", "sécheresse de la peau"},
      {"eczéma de contact", "photosensibilisation", "décoloration de la peau",
       "amincissement de la peau (usage prolongé)"},
      {"autres produits appliqués au même endroit", "produits irritants ou desséchants",
       "exposition au soleil"}}},
    {P::diabete,
     {{"troubles digestifs (diarrhée, nausées)", "hypoglycémie", "goût métallique", "maux de tête"},
      {"acidose lactique", "réaction cutanée", "prise de poids", "infection urinaire"},
      {"alcool", "produits de contraste iodés", "corticoïdes",
       "bêtabloquants (masquent "
       "l'hypoglycémie)",
       "diurétiques"}}},
    {P::endocrinologie,
     {{"palpitations", "nervosité", "troubles digestifs", "maux de tête"},
      {"troubles du rythme cardiaque", "baisse des globules blancs", "douleurs articulaires",
       "atteinte hépatique"},
      {"anticoagulants oraux", "sels de calcium et de fer (prendre à distance)", "antidiabétiques",
       "digoxine"}}},
    {P::gastro,
     {{"maux de tête", "diarrhée ou constipation", "ballonnements", "nausées"},
      {"réaction allergique", "troubles neurologiques (mouvements anormaux)",
       "carence en "
       "vitamine B12 (traitement prolongé)",
       "hyponatrémie"},
      {"kétoconazole et itraconazole", "clopidogrel",
       "médicaments absorbés à distance des "
       "pansements digestifs",
       "lévodopa", "antirétroviraux"}}},
    {P::gynecologie,
     {{"nausées", "tension des seins", "maux de tête", "saignements entre les règles",
       "prise de poids"},
      {"thrombose veineuse", "hypertension artérielle", "troubles de l'humeur",
       "troubles hépatiques"},
      {"inducteurs enzymatiques (rifampicine, carbamazépine)", "millepertuis",
       "certains antirétroviraux", "griséofulvine"}}},
    {P::hemostase,
     {{"saignements (gencives, nez)", "ecchymoses", "hématome au point d'injection",
       "troubles digestifs"},
      {"hémorragie grave", "baisse des plaquettes", "réaction allergique",
       "élévation des "
       "enzymes du foie"},
      {"anti-inflammatoires non stéroïdiens", "aspirine", "autres anticoagulants",
       "inhibiteurs de la recapture de la sérotonine", "antifongiques azolés"}}},
    {P::cancerologie,
     {{"nausées, vomissements", "fatigue", "chute des cheveux", "baisse des globules blancs",
       "inflammation de la bouche"},
      {"infection grave", "atteinte hépatique ou rénale", "réaction au point de perfusion",
       "troubles cardiaques"},
      {"vaccins vivants atténués", "anticoagulants oraux", "phénytoïne", "allopurinol",
       "antifongiques azolés"}}},
    {P::neurologie,
     {{"somnolence", "vertiges", "troubles de la mémoire", "prise de poids", "bouche sèche"},
      {"réaction cutanée grave", "idées suicidaires", "syndrome sérotoninergique",
       "dépendance en usage prolongé", "troubles du rythme cardiaque"},
      {"alcool", "autres dépresseurs du système nerveux central", "inhibiteurs de la MAO",
       "contraceptifs oraux", "tramadol"}}},
    {P::ophtalmologie,
     {{"picotements à l'instillation", "vision trouble passagère", "rougeur de l'œil",
       "sensation de corps étranger"},
      {"réaction allergique des paupières", "ralentissement du cœur (bêtabloquants)",
       "modification de la couleur de l'iris"},
      {"autres collyres (espacer de 15 minutes)", "bêtabloquants par voie orale",
       "lentilles de contact (conservateur)"}}},
    {P::pneumologie,
     {{"tremblements", "palpitations", "maux de tête", "irritation de la gorge", "nausées"},
      {"candidose buccale (corticoïdes inhalés)", "bronchospasme paradoxal", "hypokaliémie",
       "réaction allergique"},
      {"bêtabloquants", "antitussifs et expectorants associés", "théophylline",
       "médicaments sédatifs"}}},
    {P::urologie,
     {{"vertiges", "maux de tête", "troubles de l'éjaculation", "congestion nasale",
       "bouche sèche"},
      {"baisse de tension au lever", "troubles de la vision", "érection prolongée",
       "rétention urinaire"},
      {"dérivés nitrés", "autres alphabloquants", "antihypertenseurs",
       "kétoconazole et "
       "ritonavir"}}},
    {P::vitamines,
     {{"troubles digestifs", "selles noires (fer)", "constipation", "nausées"},
      {"réaction allergique", "surdosage en vitamine D ou A en usage prolongé",
       "coloration des urines"},
      {"cyclines et fluoroquinolones (prendre à distance)", "lévothyroxine", "antiacides",
       "autres compléments contenant les mêmes vitamines"}}},
    {P::anesthesie,
     {{"baisse de tension", "nausées, vomissements", "frissons",
       "douleur au point "
       "d'injection"},
      {"troubles du rythme cardiaque", "réaction allergique grave",
       "convulsions en cas de "
       "surdosage",
       "dépression respiratoire"},
      {"autres anesthésiques", "antiarythmiques", "morphiniques", "curares", "benzodiazépines"}}},
    {P::autre,
     {{"aucun effet indésirable connu à ce jour", "irritation locale"},
      {"réaction allergique"},
      {"aucune interaction connue"}}},
};

// Kept as plain literals in a constant array, so nothing is built at start-up. Many names contain
// accented letters, which take more than one byte in UTF-8: cutting a name or changing its case
// byte by byte could damage it.
constexpr const char* tableLaboratoires[] = {
    "Laboratoires Kelvora",
    "Sanvelis Pharma",
    "Médisahel",
    "Afribio Santé",
    "Pharmaquest Afrique",
    "Laboratoires Nkolo",
    "Biolaris",
    "Zentiora",
    "Galénia Sud",
    "Orphéa Pharma",
    "Vitalmed Cameroun",
    "Laboratoires Mbéa",
    "Tropipharm",
    "Équinoxe Santé",
    "Dermalys",
    "Ophtalis",
    "Cardiolab Afrique",
    "Laboratoires Élyon",
    "Néophar",
    "Sahel Génériques",
    "Kamsa Pharma",
    "Laboratoires Bénoué",
    "Wouri Pharma",
    "Sanaga Santé",
    "Lobé Laboratoires",
    "Mungo Pharma",
    "Laboratoires Dja",
    "Maréa Pharma",
    "Celtiane",
    "Laboratoires Osiane",
    "Azurel",
    "Thérapia Ouest",
    "Pharmadel",
    "Noviane",
    "Laboratoires Arvelle",
    "Galien Tropical",
    "Kybelia",
    "Santexa",
    "Laboratoires Hévéa",
    "Ivoria Pharma",
    "Biogaléna",
    "Atlanvie",
    "Médivia",
    "Lumiane Pharma",
    "Polymed Afrique",
    "Sérapis Santé",
    "Laboratoires Vauclair",
    "Orvalis",
    "Pharmacentre",
    "Hippocrate Génériques",
};

// Each entry ends with the country in brackets, as part of the same text. A reader that wants the
// country alone has to cut at the last opening bracket, and a new entry should keep this shape.
constexpr const char* tableFabricants[] = {
    "Gujara Remedies Pvt Ltd (Inde)",
    "Ahmedabad Lifecare Ltd (Inde)",
    "Punjab Formulations Ltd (Inde)",
    "Deccan Healthcare Pvt Ltd (Inde)",
    "Shandong Qilian Pharmaceutical Co. (Chine)",
    "Hubei Yuanxin Pharma Co. (Chine)",
    "Zhejiang Haiyu Pharm Co. (Chine)",
    "Laboratoires Vauclair Industrie (France)",
    "Pharmacentre Production (Maroc)",
    "Atlas Médical SA (Maroc)",
    "Nile Valley Pharmaceuticals (Égypte)",
    "Lagos Biochemicals Ltd (Nigeria)",
    "Cap-Vert Pharma SA (Sénégal)",
    "Tunis Galénique (Tunisie)",
    "Accra Drug Works (Ghana)",
    "Abidjan Pharmaceutique (Côte d'Ivoire)",
    "Kelvora Industrie (Cameroun)",
    "Douala Pharma Production (Cameroun)",
    "Rhénane Pharma GmbH (Allemagne)",
    "Iberfarma Levante SL (Espagne)",
    "Anatolia İlaç Sanayi (Turquie)",
    "Baltica Farm AS (Lettonie)",
    "Médisahel Unité de Bamako (Mali)",
    "Laboratoires Ténéré (Niger)",
    "Lusitânia Farmacêutica (Portugal)",
};

// These entries are of different kinds: legal lists, storage conditions and general advice. Some
// exclude each other, such as "Liste I" and "Non listé", so a caller that combines several has to
// check for that itself.
constexpr const char* tableParticularites[] = {
    "Liste I",
    "Liste II",
    "Non listé",
    "Liste I - Réservé à l'usage hospitalier",
    "Conserver entre +2 °C et +8 °C",
    "Conserver à l'abri de la lumière",
    "Médicament essentiel (liste nationale)",
    "Stupéfiant - ordonnance sécurisée",
    "Ne pas laisser à la portée des enfants",
    "Prescription médicale obligatoire",
};

// Short forms for a brief field, independent of the profile: unlike the lists in tablePhrases,
// nothing here links an entry to a class of medicine. "Voir la notice" is the neutral choice.
constexpr const char* tableEffetsCourts[] = {
    "Troubles digestifs", "Somnolence possible",     "Réactions allergiques possibles",
    "Voir la notice",     "Nausées, maux de tête",   "Irritation locale",
    "Vertiges",           "Sécheresse de la bouche",
};

// Five entries, not six: the two literals about the same substance have no comma between them and
// form one text. Adding a comma there would create two half sentences.
constexpr const char* tableInteractionsCourtes[] = {
    "Alcool déconseillé",
    "Voir la notice",
    "Anticoagulants oraux",
    "Ne pas associer à un autre "
    "médicament contenant la même substance",
    "Prendre à distance des antiacides",
};

// The three tables of name parts can be joined as beginning, middle and end, for example "Vel" +
// "a" + "zol" = "Velazol". With 65 beginnings, 16 middles and 48 ends there are at most 49,920
// different names, so a large draw can still repeat one and needs its own check for duplicates.
constexpr const char* tableDebutsNom[] = {
    "Vel", "Kor", "Zan", "Bri", "Dul", "Mir", "Tex", "Nol", "Sav", "Quel", "Riv", "Lum", "Tor",
    "Cal", "Fen", "Gal", "Hel", "Jov", "Lor", "Mab", "Nar", "Pel", "Sor",  "Tav", "Ul",  "Vor",
    "Xan", "Yl",  "Zel", "Él",  "Aur", "Cé",  "Dé",  "Hé",  "Pé",  "Ré",   "Sé",  "Té",  "Vé",
    "Mé",  "Bel", "Cor", "Dar", "Ery", "Fal", "Gar", "Ima", "Kal", "Lev",  "Mon", "Nov", "Ora",
    "Pax", "Qui", "Ros", "Sil", "Tri", "Uro", "Val", "Wel", "Zor", "Ami",  "Bio", "Cyr", "Dol",
};

// The empty last entry is intended as a value: it joins the beginning straight to the end, as in
// "Vel" + "" + "zol" = "Velzol". Filtering out empty texts would remove these shorter names.
constexpr const char* tableMilieuxNom[] = {
    "a", "i", "o", "e", "é", "è", "ô", "u", "y", "ae", "ï", "ar", "en", "il", "or", "",
};

// Ends are in lower case because they follow another part, while the beginnings have the capital.
// An entry added with a capital letter would put one in the middle of a name.
constexpr const char* tableFinsNom[] = {
    "fène", "zol",  "mine", "dil",  "prex",  "tal",  "vone", "cine", "rex",  "lyl",  "dol",  "pan",
    "sine", "tine", "xil",  "gel",  "line",  "nac",  "vir",  "zine", "core", "flam", "pril", "tran",
    "cort", "mag",  "vit",  "gyl",  "quine", "phar", "med",  "lis",  "rane", "dine", "stat", "bac",
    "mox",  "fort", "sène", "lène", "tol",   "fix",  "zyl",  "clav", "ptal", "nil",  "rine", "lam",
};

// Separate words, so they need a blank in front when added to a name. They include ages, strengths
// and forms, and nothing in the table ties "Enfant" or "LP" to a matching strength or route.
constexpr const char* tableComplementsNom[] = {
    "Forte",      "Junior", "Enfant", "Adulte", "LP", "Plus",       "Retard",
    "Nourrisson", "Duo",    "Max",    "Rapide", "Gé", "Sans sucre", "Baby",
};

// Takes the array by reference so that its length N is deduced by the compiler. Passing a pointer
// would lose the length, and the count would have to be kept by hand next to each table. The span
// copies nothing, and it stays valid because the tables here have static storage.
template <typename T, std::size_t N> std::span<const T> vue(const T (&tableau)[N]) {
    return std::span<const T>(tableau, N);
}

} // namespace

// Rows appear in the order of the table, by therapeutic group. Neither the name nor the ATC code
// is a key: the last two rows leave both empty, and codes such as R05X and S01XA20 occur twice.
// Codes also vary in length, from none to seven characters. If rows are drawn by position with a
// seeded generator, inserting or moving a row changes the results.
std::span<const Molecule> molecules() {
    return vue(tableMolecules);
}

// Finds the entry by its letter, in a table short enough for a plain scan. Letters are compared
// exactly, so 'c' does not find the tablets under 'C'. The reference points into the static table
// and stays valid, since the table is never changed. Texts repeated inside an entry matter for a
// uniform draw: of the seven short labels for 'C', four are "Comprimés", which gives that text
// four chances in seven.
const Voie& voie(char code) {
    for (const Voie& v : tableVoies)
        if (v.code == code)
            return v;
    // The explicit std::string is needed: adding a char to a plain literal would move the pointer
    // instead of appending the letter. Throwing makes a letter used in a substance row but absent
    // from the route table show up at once, instead of giving an empty route.
    throw std::invalid_argument(std::string("voie inconnue : ") + code);
}

// at() throws std::out_of_range for a profile without an entry, where the [] operator could not be
// used on a constant map. Each profile named by the class constants above has one, so the usual
// way in is the profile of a substance's class.
const PhrasesNotice& phrases(Profil profil) {
    return tablePhrases.at(profil);
}

// The accessors from here on share one pattern: the table stays private to this file and callers
// get a read-only view with its size. Adding an entry to a table needs no change here. Draws by
// position, as in Alea::choisir, depend on that size, so a longer table can change the data for
// the same seed.
std::span<const char* const> laboratoires() {
    return vue(tableLaboratoires);
}
std::span<const char* const> fabricants() {
    return vue(tableFabricants);
}
std::span<const char* const> particularites() {
    return vue(tableParticularites);
}
std::span<const char* const> effetsCourts() {
    return vue(tableEffetsCourts);
}
std::span<const char* const> interactionsCourtes() {
    return vue(tableInteractionsCourtes);
}
// The beginnings, middles and ends come from three separate accessors, and the caller does the
// joining. None of them checks that the result can be pronounced or is new.
std::span<const char* const> debutsNom() {
    return vue(tableDebutsNom);
}
std::span<const char* const> milieuxNom() {
    return vue(tableMilieuxNom);
}
std::span<const char* const> finsNom() {
    return vue(tableFinsNom);
}
std::span<const char* const> complementsNom() {
    return vue(tableComplementsNom);
}

// Turns a route string into a list, one element per part, in the order written. "C:500 mg|1 g;S:"
// gives route C with the strengths "500 mg" and "1 g", then route S with none. Commas, slashes and
// blanks inside a strength are kept, so "500 mg/62,5 mg" remains a single strength. A letter that
// occurs in two parts gives two elements, as nothing is merged.
std::vector<VoieDosages> lireVoies(const char* voies) {
    std::vector<VoieDosages> sortie;
    for (const std::string& partie : texte::decouper(voies, ';')) {
        // The size is tested first, so partie[1] is read only when it exists. The shortest valid
        // part is two characters, such as "D:". A part like "500 mg" is rejected because its
        // second character is not a colon, and so is an accented letter before the colon, which
        // takes two bytes in UTF-8. Whether the letter is a known route is not checked here;
        // voie() does that.
        if (partie.size() < 2 || partie[1] != ':')
            throw std::invalid_argument("voie mal écrite : " + partie);
        // The element starts with an empty list of strengths and keeps it when the part has none.
        // The route itself is still recorded.
        VoieDosages v{partie[0], {}};
        // For a part of exactly two characters, substr(2) starts at the end of the text, which is
        // allowed and gives an empty string instead of an exception.
        const std::string dosages = partie.substr(2);
        // An empty remainder is not passed to the splitter, so "no strength" is always an empty
        // list, whatever the splitter makes of an empty text. Callers can rely on empty() and need
        // not look for a blank strength.
        if (!dosages.empty())
            v.dosages = texte::decouper(dosages, '|');
        // Moving hands over the list of strengths without copying it. The element is not used
        // again, as the next turn of the loop makes a new one.
        sortie.push_back(std::move(v));
    }
    return sortie;
}

} // namespace catalogue
