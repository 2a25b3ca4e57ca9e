/*
 * Turns French data texts and dates into display text for the current default QLocale. The
 * language is read again at each call, so nothing here needs refreshing when the locale changes.
 * Fixed texts, categories and regions go through sCourant(), which falls back to French, while
 * classes and dates test langueActuelle() directly. With a Spanish locale, for instance, the
 * placeholder is French but a known class is shown in English.
 */
#include "donnees/commun/traduction.h"

#include "donnees/commun/dictionnaire_classes.h"
#include "donnees/generated/l10n.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <iterator>

using namespace Qt::StringLiterals;

namespace traduction {

namespace {

// The views point at string literals, which live as long as the program, so the table owns and
// copies nothing.
struct Categorie {
    QStringView francais;
    QStringView anglais;
    QStringView allemand;
};

// The French column is the search key and must match the data letter for letter, accents included.
// Whole names are compared, so "Antiparasitaires" cannot catch "Antiparasitaires et Antifongiques"
// and the order of rows does not affect the result.
constexpr Categorie categories[] = {
    {u"Anesthésie et Réanimation", u"Anaesthesia and intensive care",
     u"Anästhesie und Intensivmedizin"},
    {u"Antalgiques et Anti-inflammatoires", u"Analgesics and anti-inflammatories",
     u"Schmerzmittel und Entzündungshemmer"},
    {u"Antibactériens", u"Antibacterials", u"Antibiotika"},
    {u"Antifongiques", u"Antifungals", u"Antimykotika"},
    {u"Antihistaminiques et Antiallergiques", u"Antihistamines and anti-allergics",
     u"Antihistaminika und Antiallergika"},
    {u"Antiparasitaires", u"Antiparasitics", u"Antiparasitika"},
    {u"Antiparasitaires et Antifongiques", u"Antiparasitics and antifungals",
     u"Antiparasitika und Antimykotika"},
    {u"Antiseptiques et Désinfectants", u"Antiseptics and disinfectants",
     u"Antiseptika und Desinfektionsmittel"},
    {u"Antispasmodiques", u"Antispasmodics", u"Spasmolytika"},
    {u"Antiviraux", u"Antivirals", u"Virostatika"},
    {u"Cardiovasculaire", u"Cardiovascular", u"Herz und Kreislauf"},
    {u"Dermatologie", u"Dermatology", u"Dermatologie"},
    {u"Endocrinologie et Métabolisme", u"Endocrinology and metabolism",
     u"Endokrinologie und Stoffwechsel"},
    {u"Gastro-entérologie", u"Gastroenterology", u"Gastroenterologie"},
    {u"Gynécologie et Obstétrique", u"Gynaecology and obstetrics", u"Gynäkologie und Geburtshilfe"},
    {u"Hémostase et Thrombose", u"Haemostasis and thrombosis", u"Hämostase und Thrombose"},
    {u"Immunologie et Cancérologie", u"Immunology and oncology", u"Immunologie und Onkologie"},
    {u"Neurologie et Psychiatrie", u"Neurology and psychiatry", u"Neurologie und Psychiatrie"},
    {u"Ophtalmologie", u"Ophthalmology", u"Augenheilkunde"},
    {u"Pneumologie et ORL", u"Respiratory and ENT", u"Pneumologie und HNO"},
    {u"Urologie", u"Urology", u"Urologie"},
    {u"Vitamines et Suppléments", u"Vitamins and supplements", u"Vitamine und Nahrungsergänzung"},
    {u"Autres", u"Other", u"Sonstige"},
};

struct Region {
    QStringView francais;
    QStringView anglais;
};

// The regions of constantes::listeDesRegion; French and German show the French name.
constexpr Region regions[] = {
    {u"Adamaoua", u"Adamawa"},       {u"Centre", u"Centre"},     {u"Est", u"East"},
    {u"Extrême-Nord", u"Far North"}, {u"Littoral", u"Littoral"}, {u"Nord", u"North"},
    {u"Nord-Ouest", u"North-West"},  {u"Ouest", u"West"},        {u"Sud", u"South"},
    {u"Sud-Ouest", u"South-West"},
};

// Pads to two characters and never cuts: 5 gives "05", 12 stays "12".
QString deuxChiffres(int n) {
    return QString::number(n).rightJustified(2, u'0');
}

} // namespace

QString langueActuelle() {
    // Cut the name at its first "_" or "-": "de_AT" gives "de", "en-GB" gives "en".
    const QString nom = QLocale().name();
    // Without a separator the loop stops at the end of the name and keeps it whole: "C" gives "c".
    qsizetype fin = 0;
    while (fin < nom.size() && nom[fin] != u'_' && nom[fin] != u'-')
        ++fin;
    return nom.first(fin).toLower();
}

const S& sCourant() {
    const QString langue = langueActuelle();
    // l10n::lookupS() throws for a language it does not have, so only the three known codes reach
    // it. Any other, "c" included, takes the French texts.
    if (langue == u"fr" || langue == u"en" || langue == u"de")
        return l10n::lookupS(langue);
    return l10n::lookupS(u"fr");
}

bool estSansInfo(QStringView texte) {
    // QStringView::trimmed() and QString::trimmed() drop what QChar::isSpace() accepts: the
    // Unicode white space, U+00A0 and the other no-break spaces included.
    const QStringView nu = texte.trimmed();
    if (nu.isEmpty())
        return true;
    // Lower case makes the comparison ignore case, so the texts compared with must themselves be
    // in lower case. The match is on the whole text: a sentence that merely contains one of them
    // still counts as information.
    const QString minuscules = nu.toString().toLower();
    return minuscules == u"pas d'information disponible" || minuscules == u"pas d'information" ||
           minuscules == u"#";
}

QString valeurAffichee(const QString& texte) {
    if (estSansInfo(texte))
        return sCourant().choisir(u"Pas d'information disponible", u"No information available",
                                  u"Keine Information verfügbar");
    return texte.trimmed();
}

QString classeAffichee(const QString& texte) {
    const QString nu = texte.trimmed();
    // Tested on the whole text before the split, and case counts. As one part of a comma-separated
    // list, it goes through the dictionary like any other class.
    if (nu == u"Non classifié")
        return sCourant().choisir(u"Non classifié", u"Unclassified", u"Nicht klassifiziert");
    if (nu.isEmpty())
        return texte;

    // Cutting at each comma and trimming each part removes the white space around the
    // commas, as a split on \s*,\s* would, with the same notion of white space as trimmed().
    QStringList parties;
    // " A , ,B" gives the parts "A" and "B", then "A, B". A text made only of commas leaves no
    // part and gives an empty text.
    for (QStringView partie : QStringView(texte).split(u',')) {
        partie = partie.trimmed();
        if (!partie.isEmpty())
            parties.append(partie.toString());
    }

    const QString langue = langueActuelle();
    // The data is already French, so no look-up is needed then; the spacing is still made uniform
    // by the join.
    if (langue != u"fr") {
        const bool allemand = langue == u"de";
        for (QString& partie : parties) {
            // A part the dictionary does not know keeps its French text, so one result can mix two
            // languages.
            if (const auto* noms = dictionnaire_classes::chercher(partie))
                partie = (allemand ? noms->allemand : noms->anglais).toString();
        }
    }
    return parties.join(u", ");
}

QString categorieAffichee(const QString& texte) {
    for (const Categorie& c : categories) {
        // The loop compares with the French name whatever the language, because the data is always
        // French; choisir() then picks the column.
        if (c.francais == texte)
            return sCourant().choisir(c.francais, c.anglais, c.allemand);
    }
    return texte;
}

QString regionAffichee(const QString& texte) {
    const QStringView nu = QStringView(texte).trimmed();
    for (const Region& r : regions) {
        // The third argument is the German text: passing the French name again is what shows it in
        // German.
        if (r.francais == nu)
            return sCourant().choisir(r.francais, r.anglais, r.francais);
    }
    return texte;
}

QString dateAffichee(QDate date) {
    // Checked first, since an invalid date has no day, month or year to write.
    if (!date.isValid())
        return {};
    const QChar separateur = langueActuelle() == u"de" ? u'.' : u'/';
    return deuxChiffres(date.day()) + separateur + deuxChiffres(date.month()) + separateur +
           QString::number(date.year());
}

QString dateAffichee(const QDateTime& moment) {
    // An invalid moment with no valid date ends in the empty text of the overload above.
    return dateAffichee(moment.date());
}

QString dateTexteAffichee(const QString& texte) {
    if (langueActuelle() != u"de")
        return texte;
    // replace() works in place, so it needs a copy of the constant argument. "05/03/2024" becomes
    // "05.03.2024"; the text is not checked to be a date.
    QString resultat = texte;
    return resultat.replace(u'/', u'.');
}

} // namespace traduction
