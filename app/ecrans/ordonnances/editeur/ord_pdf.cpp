/*
 * Turns a prescription into the bytes of a PDF file. The doctor's images are fetched through a
 * shared cache; then produire() opens a Qt PDF writer in memory, and Mise measures every text
 * against that writer, spreads the pieces over pages and draws them. Mise must be built, then
 * paginated, then drawn, because the pieces are closures that run only once their place is known.
 * The author is added last, by amending the finished bytes. Failures travel as exceptions, except
 * for a missing image, which is simply left out.
 */
#include "ecrans/ordonnances/editeur/ord_pdf.h"

#include "donnees/ordonnances/journal_ordonnances.h"
#include "donnees/ordonnances/service/ord_api.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <qrencode.h>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// --- Images

QCoro::Task<std::optional<QByteArray>> imageDuMedecin(QString type) {
    // The map stores optionals, so a remembered "no image" is a hit as well and sends no second
    // request. A failed request leaves no entry, and the next document asks again.
    auto& cache = OrdApi::cacheImages();
    if (const auto trouvee = cache.find(type); trouvee != cache.end()) {
        // A copy: QCoro moves from what co_return names, which would empty the map's entry.
        std::optional<QByteArray> copie = trouvee->second;
        co_return copie;
    }
    try {
        auto demande = OrdApi::image(type);
        std::optional<QByteArray> octets = co_await demande;
        // The map is filled before the return, which moves from octets. It is also fetched anew
        // rather than through the reference taken before the wait.
        OrdApi::cacheImages()[type] = octets;
        co_return octets;
    } catch (...) {
        // The document is printed without that image; the map stays as it was.
        journal_ordonnances::journaliserEchec("Image de l'ordonnance", std::current_exception());
    }
    co_return std::nullopt;
}

// --- Fonts

std::optional<QString>& dossierPolicesPourTests() {
    // Empty means the fonts built into the program. The value lives as long as the process, so a
    // test that sets a folder has to reset it for those that follow.
    static std::optional<QString> dossier;
    return dossier;
}

// The family the three faces are registered under; throws when one cannot be loaded.
QString famillePolices() {
    // Results are kept by folder, so changing the folder loads another set while the earlier one
    // stays usable. A failed load stores nothing and is tried again at the next call.
    static QHash<QString, QString> chargees;
    const QString dossier = dossierPolicesPourTests().value_or(u":/fonts"_s);
    if (const auto trouvee = chargees.constFind(dossier); trouvee != chargees.cend())
        return *trouvee;
    QString famille;
    QList<int> ajoutees;
    for (const QString& fichier :
         {u"Roboto-Regular.ttf"_s, u"Roboto-Bold.ttf"_s, u"Roboto-Italic.ttf"_s}) {
        const QString chemin = dossier + u'/' + fichier;
        const int id = QFontDatabase::addApplicationFont(chemin);
        if (id >= 0)
            ajoutees.append(id);
        // addApplicationFont() returns -1 for a file it cannot load. An id without a family counts
        // as a failure too, since there would be no name to ask for.
        const QStringList familles =
            id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList{};
        if (familles.isEmpty()) {
            // No half set stays registered: its faces would stand in for the good ones of
            // the same family, read from files that may not last.
            for (const int ajoutee : ajoutees)
                QFontDatabase::removeApplicationFont(ajoutee);
            throw std::runtime_error("PDF font cannot be loaded: " + chemin.toStdString());
        }
        // The first file names the family for all three. The bold and italic files must belong to
        // the same family, because police() reaches them only through the bold and italic flags on
        // this name.
        if (famille.isEmpty())
            famille = familles.first();
    }
    chargees.insert(dossier, famille);
    return famille;
}

// --- Page geometry, in points

constexpr double mm = 72.0 / 25.4;

// Qt sizes a font in whole device pixels: at 72 dpi, 12.32 points would print at 12. The
// document is written at 7200 dpi, the pages drawn in points through a scale, and the texts
// laid out in hundredths of a point.
constexpr int resolution = 7200;
// 7200 / 72 gives 100 device units to the point, so a text of 12.32 points is 1232 units high and
// nothing is rounded away.
constexpr double parPoint = resolution / 72.0;

struct FormatPage {
    QPageSize::PageSizeId taille;
    double largeur;
    double hauteur;
    double marge;
    double echelle;
    // The first side is used when the prescription carries its own QR content, the second when the
    // code holds only the address.
    double qrHorsLigne;
    double qrAdresse;
};

// In points, A4 is 595.28 wide with margins of 45.35, which leaves 504.57 for the content. A5
// leaves 126 mm, or 357.17 points.
const FormatPage a4{QPageSize::A4, 210 * mm, 297 * mm, 16 * mm, 1.0, 38 * mm, 26 * mm};
const FormatPage a5{QPageSize::A5, 148 * mm, 210 * mm, 11 * mm, 0.88, 34 * mm, 22 * mm};

// Only the exact text "A4" selects A4; an empty or unknown format prints on A5. The writer's page
// size and the layout both come from here and so cannot disagree.
const FormatPage& formatDe(const Ordonnance& ordonnance) {
    return ordonnance.formatPapier() == u"A4"_s ? a4 : a5;
}

const QColor bleuMarque(0x03, 0x6A, 0x9C);
const QColor gris(0x5B, 0x6B, 0x75);
const QColor bleuFilet(0xC9, 0xDC, 0xE8);
const QColor rouge(0xB3, 0x26, 0x1E);
const QColor rougePale(0xFB, 0xEB, 0xEB);
const QColor noir(Qt::black);

// One style for each registered face. A bold italic would need a fourth file and a further case in
// police().
enum class Style { regulier, gras, italique };

// One run of text in one face, size and colour.
struct Morceau {
    QString texte;
    Style style = Style::regulier;
    double taille = 10;
    QColor couleur = noir;
};

// A paragraph laid out in a given width: wraps at word boundaries, or anywhere in a word
// longer than the width. Measures are in points, the layout inside in device units.
class Paragraphe final {
public:
    // The runs are joined into one string, and each keeps its font and colour as a range over it.
    // "Patient : " has 10 characters, so the run after it starts at 10. Positions count UTF-16
    // units, as QTextLayout expects. The device supplies the resolution that turns point sizes
    // into units, so it must be the writer the text is later drawn on, already set to its final
    // resolution.
    Paragraphe(const std::vector<Morceau>& morceaux, const QString& famille, double echelle,
               double largeur, Qt::Alignment alignement, QPaintDevice* appareil) {
        QString texte;
        QList<QTextLayout::FormatRange> formats;
        for (const Morceau& morceau : morceaux) {
            QTextLayout::FormatRange plage;
            plage.start = int(texte.size());
            plage.length = int(morceau.texte.size());
            plage.format.setFont(police(famille, morceau.style, morceau.taille * echelle));
            plage.format.setForeground(morceau.couleur);
            formats.append(plage);
            texte += morceau.texte;
        }
        // The layout needs a base font even without runs; an empty list borrows the defaults of
        // Morceau.
        const Morceau premier = morceaux.empty() ? Morceau{} : morceaux.front();
        _disposition = std::make_unique<QTextLayout>(
            texte, police(famille, premier.style, premier.taille * echelle), appareil);
        QTextOption option(alignement);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setUseDesignMetrics(true);
        _disposition->setTextOption(option);
        _disposition->setFormats(formats);
        // QTextLayout normally drops its shaping data at endLayout(). These paragraphs are drawn
        // later, often line by line, so the data is kept.
        _disposition->setCacheEnabled(true);
        _disposition->beginLayout();
        double y = 0;
        for (;;) {
            // An invalid line means that the text is used up. Each valid one must receive its
            // width before its height is read, since the width decides where it breaks.
            QTextLine ligne = _disposition->createLine();
            if (!ligne.isValid())
                break;
            ligne.setLineWidth(largeur * parPoint);
            ligne.setPosition(QPointF(0, y));
            y += ligne.height();
            // The widest line as the text really runs, without the unused rest of the width.
            // Columns are sized from it after measuring in a generous width.
            _largeurNaturelle = std::max(_largeurNaturelle, ligne.naturalTextWidth() / parPoint);
        }
        _disposition->endLayout();
        _hauteur = y / parPoint;
    }

    static QFont police(const QString& famille, Style style, double taille) {
        QFont resultat(famille);
        resultat.setPointSizeF(taille);
        resultat.setBold(style == Style::gras);
        resultat.setItalic(style == Style::italique);
        // Hinting would fit the letters to a pixel grid, which has no meaning on paper and would
        // shift widths.
        resultat.setHintingPreference(QFont::PreferNoHinting);
        resultat.setKerning(true);
        // Each letter keeps its own glyph, so that the text layer holds the letters as typed:
        // a ligature glyph for "fi", "ff" and the like is copied and searched as another
        // character. Qt 6.4 has no switch for one font feature, but it leaves out the
        // optional ligatures of a font given a letter spacing, and a spacing of 100 % moves
        // no letter; kerning and the rest of the shaping stay.
        resultat.setLetterSpacing(QFont::PercentageSpacing, 100);
        return resultat;
    }

    double hauteur() const { return _hauteur; }
    double largeurNaturelle() const { return _largeurNaturelle; }
    int nombreLignes() const { return _disposition->lineCount(); }
    double hauteurLigne(int i) const { return _disposition->lineAt(i).height() / parPoint; }

    // The painter works in points and the layout in units, so the scale of 1/100 undoes the factor
    // set for the page. The painter's state is restored for the next piece.
    void dessiner(QPainter& peintre, QPointF haut) const {
        peintre.save();
        peintre.translate(haut);
        peintre.scale(1 / parPoint, 1 / parPoint);
        _disposition->draw(&peintre, QPointF());
        peintre.restore();
    }
    // Line i with its top at haut.
    void dessinerLigne(QPainter& peintre, int i, QPointF haut) const {
        const QTextLine ligne = _disposition->lineAt(i);
        peintre.save();
        peintre.translate(haut);
        peintre.scale(1 / parPoint, 1 / parPoint);
        // A line remembers its height within the paragraph. Subtracting it puts the line's own top
        // at the given point: a line at 2400 units is drawn at -2400 and lands at 0.
        ligne.draw(&peintre, QPointF(0, -ligne.y()));
        peintre.restore();
    }

private:
    std::unique_ptr<QTextLayout> _disposition;
    double _hauteur = 0;
    double _largeurNaturelle = 0;
};

using Dessin = std::function<void(QPainter&, double x, double y)>;

// A piece that is never split, drawn with its top-left corner at the content's left edge
// and the given height.
struct Element {
    // The height is all that the page layout knows of a piece. The closure must draw within it,
    // and any space wanted under the drawing has to be counted in.
    double hauteur = 0;
    Dessin dessiner;
};

// Pieces kept on one page when they fit on one, else split between pieces.
struct Bloc {
    double espaceAvant = 0;
    std::vector<Element> elements;
};

// Where a piece lands.
struct Place {
    // Points into Mise::_blocs, which must not change once the pages are made, or the pointers
    // dangle. The height is measured in points from the top of the page.
    const Element* element;
    double y;
};

// The picture of bytes that decode, fitted whole and centred into its box.
std::optional<QImage> decoder(const std::optional<QByteArray>& octets) {
    // Absent, empty and undecodable bytes all give no image. The layout then reserves no room, so
    // a damaged picture does not stop the document.
    if (!octets || octets->isEmpty())
        return std::nullopt;
    QImage image = QImage::fromData(*octets);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;
    return image;
}

void dessinerAjustee(QPainter& peintre, const QImage& image, const QRectF& boite) {
    // The proportions are kept: an image of 200 by 100 in a box of 60 by 60 becomes 60 by 30 and
    // starts 15 below the top.
    const QSizeF taille = QSizeF(image.size()).scaled(boite.size(), Qt::KeepAspectRatio);
    const QRectF cible(boite.x() + (boite.width() - taille.width()) / 2,
                       boite.y() + (boite.height() - taille.height()) / 2, taille.width(),
                       taille.height());
    peintre.drawImage(cible, image);
}

// The QR code of the text, level M in 8-bit mode, as filled rectangles (each run of dark
// modules in a row is one rectangle). The modules fill the side; the light margin a reader
// needs around them lies outside it, in the page margin and the spaces around the footer.
struct CodeQr {
    int modules = 0;
    std::vector<unsigned char> points;

    explicit CodeQr(const QString& texte) {
        const QByteArray octets = texte.toUtf8();
        // Version 0 lets the library take the smallest code that holds the bytes. It returns null
        // when it cannot make one, for instance when the text is too long, and the whole document
        // then fails.
        QRcode* code = QRcode_encodeData(int(octets.size()),
                                         reinterpret_cast<const unsigned char*>(octets.constData()),
                                         0, QR_ECLEVEL_M);
        if (code == nullptr)
            throw std::runtime_error("The QR code of the prescription cannot be made");
        modules = code->width;
        // The modules are stored row by row, one byte each. They are copied because the library's
        // memory is released on the next line.
        points.assign(code->data, code->data + std::size_t(modules) * std::size_t(modules));
        QRcode_free(code);
    }

    void dessiner(QPainter& peintre, QRectF boite) const {
        // The box is taken to be square, as only its width is used. A code of 25 modules in 73.7
        // points has modules of about 2.95.
        const double module = boite.width() / modules;
        peintre.save();
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(noir);
        for (int ligne = 0; ligne < modules; ++ligne) {
            int colonne = 0;
            while (colonne < modules) {
                // Only the lowest bit tells dark from light; the other bits describe what the
                // module serves for and are ignored.
                if (!(points[std::size_t(ligne * modules + colonne)] & 1)) {
                    ++colonne;
                    continue;
                }
                const int debut = colonne;
                // The column is tested first, so that a run ending at the edge does not read on
                // into the next row. A row of dark, dark, light, dark gives one rectangle two
                // modules wide and one of a single module. Joined runs also avoid pale seams
                // between neighbours.
                while (colonne < modules && (points[std::size_t(ligne * modules + colonne)] & 1))
                    ++colonne;
                peintre.drawRect(QRectF(boite.x() + debut * module, boite.y() + ligne * module,
                                        (colonne - debut) * module, module));
            }
        }
        peintre.restore();
    }
};

// Shortens the printed address only; the QR code is made from the full text. At most one prefix is
// removed, whatever its case.
QString sansProtocole(const QString& adresse) {
    for (const QString& protocole : {u"https://"_s, u"http://"_s}) {
        if (adresse.startsWith(protocole, Qt::CaseInsensitive))
            return adresse.mid(protocole.size());
    }
    return adresse;
}

// The weight as "0.##" in French: a decimal comma, at most two decimals, no grouping.
QString poidsTexte(double kg) {
    // 12.5 goes through "12.50" and "12.5" to "12,5", and 70 through "70.00" and "70." to "70".
    // The zeros are cut only behind a decimal point, so those of 70 itself stay.
    QString texte = QString::number(kg, 'f', 2);
    if (texte.contains(u'.')) {
        while (texte.endsWith(u'0'))
            texte.chop(1);
        if (texte.endsWith(u'.'))
            texte.chop(1);
    }
    // A tiny negative value such as -0.001 rounds to "-0.00" and would be left as "-0".
    if (texte == u"-0"_s)
        texte = u"0"_s;
    return texte.replace(u'.', u',');
}

// Empty parts take their separator with them: "A", "" and "B" give "A · B". If all are empty the
// result is empty, which the callers use to leave out the whole line.
QString joindre(const QStringList& parties, const QString& separateur) {
    QStringList gardees;
    for (const QString& partie : parties) {
        if (!partie.isEmpty())
            gardees.append(partie);
    }
    return gardees.join(separateur);
}

// The entities Qt writes for angle brackets, ampersands and double quotes are all predefined in
// XML too, so names with such characters keep the packet well formed.
QString xml(const QString& texte) {
    return texte.toHtmlEscaped();
}

// Dublin Core title and author and the creating tool, where a PDF reader shows them.
QByteArray metadonneesXmp(const QString& titre, const QString& auteur, const QString& createur) {
    // The three values go in through a single arg() call, so a "%2" inside a title is printed as
    // it stands and not replaced by the author.
    const QString paquet =
        u"<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
        "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
        "   <dc:format>application/pdf</dc:format>\n"
        "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
        "   <dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
        "   <xmp:CreatorTool>%3</xmp:CreatorTool>\n"
        "  </rdf:Description>\n"
        " </rdf:RDF>\n"
        "</x:xmpmeta>\n"
        "<?xpacket end=\"w\"?>"_s.arg(xml(titre), xml(auteur), xml(createur));
    return paquet.toUtf8();
}

// A PDF text string: UTF-16 with its byte order mark, in hexadecimal.
QByteArray chainePdf(const QString& texte) {
    // "Dr" becomes FEFF00440072 between angle brackets, high byte first. In hexadecimal no
    // parenthesis or backslash of a name needs escaping, and characters beyond 16 bits go out as
    // their two surrogates.
    QByteArray octets("\xFE\xFF", 2);
    for (const QChar c : texte) {
        octets.append(char(c.unicode() >> 8));
        octets.append(char(c.unicode() & 0xFF));
    }
    return '<' + octets.toHex().toUpper() + '>';
}

// The whitespace-separated word of `pdf` that starts at or after `position`, and where it
// ends.
std::pair<QByteArrayView, qsizetype> motPdf(QByteArrayView pdf, qsizetype position) {
    // The position must not exceed the size. At the end of the bytes the word is empty, which
    // nombrePdf() refuses, so a caller that expects a number stops there. The view points into the
    // given bytes and is valid only until they change.
    const auto blanc = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (position < pdf.size() && blanc(pdf[position]))
        ++position;
    qsizetype fin = position;
    while (fin < pdf.size() && !blanc(pdf[fin]))
        ++fin;
    return {pdf.sliced(position, fin - position), fin};
}

// Offsets, counts and object numbers are never negative, so a negative number is refused like a
// word that is not a number.
qint64 nombrePdf(QByteArrayView mot) {
    bool ok = false;
    const qint64 nombre = mot.toLongLong(&ok);
    if (!ok || nombre < 0)
        throw std::runtime_error("The PDF document cannot be completed");
    return nombre;
}

// Qt's PDF writer has no author field. The document information dictionary it wrote gets a
// new version with the author added, as an incremental update: the object appended again
// under its number, followed by a cross-reference section naming it alone and a trailer
// that points back to the original one, which is how a finished PDF is amended.
QByteArray ajouterAuteur(QByteArray pdf, const QString& auteur) {
    const auto echec = [] { return std::runtime_error("The PDF document cannot be completed"); };
    // The last "startxref" is the one in force. The 9 added below is the length of that word, and
    // the number after it is the offset of the table.
    const qsizetype motStartxref = pdf.lastIndexOf("startxref");
    if (motStartxref < 0)
        throw echec();
    const qint64 xref = nombrePdf(motPdf(pdf, motStartxref + 9).first);
    // The first test keeps the slice within the bytes. The second accepts only a plain text table;
    // a file that uses a cross-reference stream is refused.
    if (xref >= motStartxref || !QByteArrayView(pdf).sliced(xref).startsWith("xref"))
        throw echec();

    // The table: each subsection "first count", then count entries "offset generation n|f".
    std::vector<qint64> positions; // by object number; -1 where free or absent
    qsizetype curseur = xref + 4;
    // Ends at the word "trailer" or by an exception: should the bytes run out first, the empty
    // word is not a number.
    for (;;) {
        const auto [mot, apres] = motPdf(pdf, curseur);
        if (mot == "trailer")
            break;
        const qint64 premier = nombrePdf(mot);
        const auto [motNombre, apresNombre] = motPdf(pdf, apres);
        const qint64 nombre = nombrePdf(motNombre);
        // Checked before memory is reserved, so that a garbled count cannot ask for a huge table.
        if (premier > 10'000'000 || nombre > 10'000'000)
            throw echec();
        // The table only grows, and new places start as absent. A header "0 12" makes places 0 to
        // 11.
        positions.resize(std::max<std::size_t>(positions.size(), premier + nombre), -1);
        curseur = apresNombre;
        for (qint64 i = 0; i < nombre; ++i) {
            const auto [position, apresPosition] = motPdf(pdf, curseur);
            const auto [generation, apresGeneration] = motPdf(pdf, apresPosition);
            const auto [type, apresType] = motPdf(pdf, apresGeneration);
            // Free entries also carry a number in the first column, but it is no offset, so they
            // stay at -1.
            if (type == "n")
                positions[std::size_t(premier + i)] = nombrePdf(position);
            curseur = apresType;
        }
    }
    // Reads up to the first closing brackets, which supposes that the trailer contains no nested
    // dictionary. Both marks must be found before the final "startxref".
    const qsizetype debutTrailer = pdf.indexOf("<<", curseur);
    const qsizetype finTrailer = pdf.indexOf(">>", debutTrailer);
    if (debutTrailer < 0 || finTrailer < 0 || finTrailer > motStartxref)
        throw echec();
    const QByteArray trailer = pdf.sliced(debutTrailer + 2, finTrailer - debutTrailer - 2);

    // The information object, from its first byte to the next object or the table.
    const qsizetype cleInfo = trailer.indexOf("/Info");
    if (cleInfo < 0)
        throw echec();
    const qint64 info = nombrePdf(motPdf(trailer, cleInfo + 5).first);
    if (info >= qint64(positions.size()) || positions[std::size_t(info)] < 0)
        throw echec();
    const qint64 debutInfo = positions[std::size_t(info)];
    // Objects need not be stored in the order of their numbers, so the end is the nearest offset
    // after the start, or the table if there is none. With objects at 15, 200 and 90 and the table
    // at 500, the object at 90 ends at 200.
    qint64 finInfo = xref;
    for (const qint64 position : positions) {
        if (position > debutInfo && position < finInfo)
            finInfo = position;
    }
    const QByteArray objet = pdf.sliced(debutInfo, finInfo - debutInfo);
    // Confirms that the offset really leads to this object. Generation 0 is required because the
    // new table entry is written with generation 0.
    const QByteArray entete = QByteArray::number(info) + " 0 obj";
    const qsizetype dictionnaire = objet.indexOf("<<");
    if (!objet.startsWith(entete) || dictionnaire < 0 || objet.indexOf("endobj") < 0)
        throw echec();

    if (!pdf.endsWith('\n'))
        pdf.append('\n');
    // Taken after the line break has been added, since the table must name the object's very first
    // byte.
    const qint64 nouvelleInfo = pdf.size();
    // The author goes in directly after the opening brackets; all other entries and the closing
    // "endobj" are copied unchanged.
    pdf.append(objet.left(dictionnaire + 2));
    pdf.append("\n/Author " + chainePdf(auteur));
    pdf.append(objet.sliced(dictionnaire + 2));
    if (!pdf.endsWith('\n'))
        pdf.append('\n');
    const qint64 nouveauXref = pdf.size();
    // A table entry must be exactly 20 bytes: ten digits, a space, five digits, a space, the
    // letter and a two-character line end, here a space and a line feed. Offset 123456 is written
    // 0000123456.
    pdf.append("xref\n" + QByteArray::number(info) + " 1\n" +
               QByteArray::number(nouvelleInfo).rightJustified(10, '0') + " 00000 n \n");
    // The old trailer entries stay correct as they are: no object number was added, so the size is
    // the same, and the information entry still names the same number.
    pdf.append("trailer\n<<\n/Prev " + QByteArray::number(xref) + trailer + ">>\n");
    pdf.append("startxref\n" + QByteArray::number(nouveauXref) + "\n%%EOF\n");
    return pdf;
}

// Lays the prescription out on pages of one format, then draws it.
class Mise final {
public:
    // The prescription and the device are kept by reference and pointer and must outlive this
    // object. Some drawing closures capture this, so the object has to stay where it was built and
    // must not be copied or moved.
    Mise(const Ordonnance& ordonnance, const OrdImagesPdf& images, QPaintDevice* appareil)
        : _o(ordonnance), _f(formatDe(ordonnance)), _famille(famillePolices()), _appareil(appareil),
          _logo(decoder(images.logo())), _cachet(decoder(images.cachet())),
          _signature(decoder(images.signature())) {
        // The prescription's own QR content comes first, the address second. With neither, there
        // is no code and the footer's texts take its width.
        const QString texteQr = _o.qr().value_or(_o.url());
        if (!texteQr.isEmpty()) {
            _qr.emplace(texteQr);
            _coteQr = _o.qr() ? _f.qrHorsLigne : _f.qrAdresse;
        }
        construireContenu();
    }

    // Pages of pieces; the footer's height depends on whether a counter shows, which
    // depends on the number of pages, so the layout runs again until both agree.
    void paginer() {
        // A first pass runs without a counter, and a single page is done at once. If it gives 2
        // pages, the footer is rebuilt for "2/2" and the pieces are spread again: 2 once more ends
        // the loop, 3 starts a round with "3/3". The limit on rounds matters because a taller
        // footer can change the count each time.
        construirePied(false);
        _pages = repartir();
        for (int essai = 0; essai < 4 && _pages.size() > 1; ++essai) {
            construirePied(true, int(_pages.size()));
            auto pages = repartir();
            const bool stable = pages.size() == _pages.size();
            _pages = std::move(pages);
            if (stable)
                break;
        }
        if (_pages.size() > 1)
            construirePied(true, int(_pages.size()));
    }

    int nombrePages() const { return int(_pages.size()); }

    // Needs paginer() first; the index starts at 0.
    void dessinerPage(QPainter& peintre, int index) const {
        for (const Place& place : _pages[std::size_t(index)])
            place.element->dessiner(peintre, _f.marge, place.y);
        dessinerPied(peintre, index);
    }

private:
    double largeurContenu() const { return _f.largeur - 2 * _f.marge; }

    // Shared, because std::function requires closures that can be copied and a Paragraphe cannot
    // be. The pieces cut from one paragraph also use the same layout.
    std::shared_ptr<Paragraphe> paragraphe(const std::vector<Morceau>& morceaux, double largeur,
                                           Qt::Alignment alignement = Qt::AlignLeft) const {
        return std::make_shared<Paragraphe>(morceaux, _famille, _f.echelle, largeur, alignement,
                                            _appareil);
    }

    void ajouter(double espaceAvant, Element element) {
        Bloc bloc;
        bloc.espaceAvant = espaceAvant;
        bloc.elements.push_back(std::move(element));
        _blocs.push_back(std::move(bloc));
    }

    void construireContenu() {
        // The order of these calls is the order on paper, since each appends its blocks to _blocs.
        construireEntete();
        if (_o.statut() == u"annulee"_s)
            construireBandeau();
        construirePatient();
        // The numbers' column is 16 points wide, wider when a number does not fit in it.
        const double colonne = std::max(
            16.0, paragraphe({{QString::number(_o.lignes().size()) + u'.', Style::gras, 11}},
                             largeurContenu())
                          ->largeurNaturelle() +
                      3);
        int numero = 0;
        for (const LigneOrdonnance& ligne : _o.lignes())
            construireLigne(++numero, ligne, colonne);
        construireRenouvellements();
        construireSignature();
    }

    void construireEntete() {
        const MedecinOrdonnance& medecin = _o.medecin();
        const double cote = 22 * mm;
        const bool avecLogo = _logo.has_value();

        // The right column takes the width of its widest text.
        const QString date = _o.dateEmission().toLocalTime().toString(u"dd/MM/yyyy"_s);
        const std::vector<std::vector<Morceau>> droite{
            {{u"ORDONNANCE"_s, Style::gras, 14, bleuMarque}},
            {{u"PRESCRIPTION"_s, Style::regulier, 9, gris}},
            {{u"Date : "_s + date, Style::regulier, 10}}};
        double largeurDroite = 0;
        for (const auto& morceaux : droite)
            largeurDroite =
                std::max(largeurDroite, paragraphe(morceaux, largeurContenu())->largeurNaturelle());
        // Measured unwrapped, then rounded up with a point to spare, so that the widest text does
        // not wrap when laid out again: 84.3 becomes 86. Half the content is the limit, which
        // leaves room for the doctor's name.
        largeurDroite = std::min(std::ceil(largeurDroite) + 1, largeurContenu() / 2);
        std::vector<std::shared_ptr<Paragraphe>> colonneDroite;
        for (const auto& morceaux : droite)
            colonneDroite.push_back(paragraphe(morceaux, largeurDroite, Qt::AlignRight));

        const double xMilieu = avecLogo ? cote + 8 : 0;
        // What is left between the logo and the right column, with 8 points on either side. On A4
        // with a logo and a right column of 86 points it is 504.57 - 70.36 - 86 - 8, or about 340.
        // The minimum keeps the layout width positive.
        const double largeurMilieu = std::max(1.0, largeurContenu() - xMilieu - largeurDroite - 8);
        std::vector<std::vector<Morceau>> milieu{
            {{u"Dr "_s + medecin.nomComplet(), Style::gras, 14, bleuMarque}}};
        if (!medecin.specialite().isEmpty())
            milieu.push_back({{medecin.specialite(), Style::regulier, 10}});
        milieu.push_back(
            {{u"N° d’Ordre / Council no. : "_s + medecin.numeroOrdre(), Style::regulier, 9}});
        if (!medecin.structure().isEmpty())
            milieu.push_back({{medecin.structure(), Style::gras, 9}});
        const QString lieu = joindre({medecin.adresse(), medecin.ville()}, u", "_s);
        if (!lieu.isEmpty())
            milieu.push_back({{lieu, Style::regulier, 9}});
        if (!medecin.telephone().isEmpty())
            milieu.push_back({{u"Tél. / Phone : "_s + medecin.telephone(), Style::regulier, 9}});
        std::vector<std::shared_ptr<Paragraphe>> colonneMilieu;
        double hauteurMilieu = 0;
        for (const auto& morceaux : milieu) {
            colonneMilieu.push_back(paragraphe(morceaux, largeurMilieu));
            hauteurMilieu += colonneMilieu.back()->hauteur();
        }
        // The 6 points are the gap above the date, the third text. The closure below adds the same
        // gap at index 2, and the two must change together.
        double hauteurDroite = 6;
        for (const auto& p : colonneDroite)
            hauteurDroite += p->hauteur();

        const double hauteur = std::max({hauteurMilieu, hauteurDroite, avecLogo ? cote : 0.0});
        const double xDroite = largeurContenu() - largeurDroite;
        ajouter(0, {hauteur, [=, this](QPainter& peintre, double x, double y) {
                        if (avecLogo)
                            dessinerAjustee(peintre, *_logo, QRectF(x, y, cote, cote));
                        double h = y;
                        for (const auto& p : colonneMilieu) {
                            p->dessiner(peintre, QPointF(x + xMilieu, h));
                            h += p->hauteur();
                        }
                        h = y;
                        for (std::size_t i = 0; i < colonneDroite.size(); ++i) {
                            if (i == 2)
                                h += 6;
                            colonneDroite[i]->dessiner(peintre, QPointF(x + xDroite, h));
                            h += colonneDroite[i]->hauteur();
                        }
                    }});
    }

    void construireBandeau() {
        // The text is wrapped in the width that remains inside the padding, and the coloured box
        // grows with the number of lines.
        const double marge = 6;
        const auto texte = paragraphe(
            {{u"ANNULÉE / CANCELLED – "_s + _o.motifAnnulation(), Style::gras, 11, rouge}},
            largeurContenu() - 2 * marge);
        const double hauteur = texte->hauteur() + 2 * marge;
        const double largeur = largeurContenu();
        // The 6 extra points are white space below the box. They belong to the piece, which is why
        // construirePatient() asks for no space of its own after a banner.
        ajouter(8, {hauteur + 6, [=](QPainter& peintre, double x, double y) {
                        peintre.fillRect(QRectF(x, y, largeur, hauteur), rougePale);
                        texte->dessiner(peintre, QPointF(x + marge, y + marge));
                    }});
    }

    void construirePatient() {
        std::vector<Morceau> morceaux{{u"Patient : "_s, Style::regulier, 10, gris}};
        // Without a patient the label is printed alone. Otherwise the known details follow the
        // name, as in "8 ans / years, 25,5 kg", and a missing one leaves no stray comma.
        if (const auto& patient = _o.patient()) {
            morceaux.push_back({patient->nom(), Style::gras, 11});
            QStringList parties;
            if (patient->age())
                parties.append(QString::number(*patient->age()) + (patient->ageUnite() == u"mois"_s
                                                                       ? u" mois / months"_s
                                                                       : u" ans / years"_s));
            if (patient->poidsKg())
                parties.append(poidsTexte(*patient->poidsKg()) + u" kg"_s);
            if (patient->sexe())
                parties.append(*patient->sexe());
            for (const QString& partie : parties) {
                if (!partie.isEmpty())
                    morceaux.push_back({u", "_s + partie, Style::regulier, 10});
            }
        }
        const auto texte = paragraphe(morceaux, largeurContenu());
        const double largeur = largeurContenu();
        // Right after the header, or after the banner and the space under it.
        const double espace = _o.statut() == u"annulee"_s ? 0 : 8;
        // The 14 points are two rules of 1 and a gap of 6 on each side of the text. Hence the text
        // starts at 7 and the lower rule lies 13 below the text's height.
        ajouter(espace, {texte->hauteur() + 14, [=](QPainter& peintre, double x, double y) {
                             peintre.fillRect(QRectF(x, y, largeur, 1), bleuFilet);
                             texte->dessiner(peintre, QPointF(x, y + 7));
                             peintre.fillRect(QRectF(x, y + texte->hauteur() + 13, largeur, 1),
                                              bleuFilet);
                         }});
    }

    void construireLigne(int numero, const LigneOrdonnance& ligne, double colonne) {
        // The texts share the column to the right of the number, and a wrapped line stays aligned
        // with the label rather than going back under the number.
        const double largeur = largeurContenu() - colonne;
        std::vector<std::shared_ptr<Paragraphe>> textes{
            paragraphe({{ligne.libelle(), Style::gras, 11}}, largeur)};
        const QString details =
            joindre({ligne.dci(), ligne.forme(), ligne.conditionnement()}, u" · "_s);
        if (!details.isEmpty())
            textes.push_back(paragraphe({{details, Style::regulier, 8.5, gris}}, largeur));
        if (!ligne.posologie().isEmpty())
            textes.push_back(paragraphe({{ligne.posologie(), Style::regulier, 10.5}}, largeur));
        QStringList duree;
        if (!ligne.duree().isEmpty())
            duree.append(u"Durée / Duration : "_s + ligne.duree());
        if (!ligne.quantite().isEmpty())
            duree.append(u"Quantité / Quantity : "_s + ligne.quantite());
        if (!duree.isEmpty())
            textes.push_back(paragraphe({{duree.join(u"    "_s), Style::regulier, 9.5}}, largeur));
        if (ligne.nonSubstituable())
            textes.push_back(paragraphe(
                {{u"Non substituable / Do not substitute"_s, Style::gras, 9.5}}, largeur));
        const auto numeroTexte =
            paragraphe({{QString::number(numero) + u'.', Style::gras, 11}}, colonne);

        // One piece per printed line, so that a block taller than a page splits between
        // lines; the number goes with the first.
        Bloc bloc;
        bloc.espaceAvant = 8;
        bool premier = true;
        for (const auto& texte : textes) {
            for (int i = 0; i < texte->nombreLignes(); ++i) {
                bloc.elements.push_back(
                    {texte->hauteurLigne(i), [=](QPainter& peintre, double x, double y) {
                         if (premier)
                             numeroTexte->dessiner(peintre, QPointF(x, y));
                         texte->dessinerLigne(peintre, i, QPointF(x + colonne, y));
                     }});
                // The closures copy this flag when they are made, so only the first one holds true
                // and draws the number, however late they run.
                premier = false;
            }
        }
        if (bloc.elements.empty()) // an empty label still shows its number
            bloc.elements.push_back(
                {numeroTexte->hauteur(), [=](QPainter& peintre, double x, double y) {
                     numeroTexte->dessiner(peintre, QPointF(x, y));
                 }});
        _blocs.push_back(std::move(bloc));
    }

    void construireRenouvellements() {
        // 0 gives the sentence for no refill. With 1 the English ends in "Refill 1 time", and from
        // 2 an "s" is added at the very end; the French "fois" needs none.
        const int n = _o.renouvellements();
        const QString texte = n == 0 ? u"Non renouvelable / No refill"_s
                                     : u"À renouveler %1 fois / Refill %1 time"_s.arg(n) +
                                           (n >= 2 ? u"s"_s : QString());
        const auto p = paragraphe({{texte, Style::gras, 10}}, largeurContenu());
        ajouter(10, {p->hauteur(), [=](QPainter& peintre, double x, double y) {
                         p->dessiner(peintre, QPointF(x, y));
                     }});
    }

    void construireSignature() {
        const QSizeF boiteCachet(26 * mm, 26 * mm);
        const QSizeF boiteSignature(42 * mm, 19 * mm);
        const bool avecCachet = _cachet.has_value();
        const bool avecSignature = _signature.has_value();
        // With both images the row is 73.70 + 6 + 119.06 points wide, about 198.76, and as high as
        // the stamp. With one, the gap disappears. With none, the piece is just the title.
        double largeurRangee = 0;
        double hauteurRangee = 0;
        if (avecCachet) {
            largeurRangee += boiteCachet.width() + (avecSignature ? 6 : 0);
            hauteurRangee = boiteCachet.height();
        }
        if (avecSignature) {
            largeurRangee += boiteSignature.width();
            hauteurRangee = std::max(hauteurRangee, boiteSignature.height());
        }
        const auto titre = paragraphe({{u"Signature"_s, Style::regulier, 9, gris}},
                                      largeurContenu(), Qt::AlignRight);
        const double droite = largeurContenu();
        ajouter(10, {titre->hauteur() + hauteurRangee,
                     [=, this](QPainter& peintre, double x, double y) {
                         titre->dessiner(peintre, QPointF(x, y));
                         // The images stand on a common base line, so the lower signature box
                         // starts about 19.84 points below the top of the stamp. The row ends at
                         // the right edge of the content.
                         const double bas = y + titre->hauteur() + hauteurRangee;
                         double gauche = x + droite - largeurRangee;
                         if (avecCachet) {
                             dessinerAjustee(
                                 peintre, *_cachet,
                                 QRectF(QPointF(gauche, bas - boiteCachet.height()), boiteCachet));
                             gauche += boiteCachet.width() + (avecSignature ? 6 : 0);
                         }
                         if (avecSignature)
                             dessinerAjustee(peintre, *_signature,
                                             QRectF(QPointF(gauche, bas - boiteSignature.height()),
                                                    boiteSignature));
                     }});
    }

    // The footer's texts, for a document of `pages` pages (the counter shows from 2).
    void construirePied(bool compteur, int pages = 1) {
        // Runs several times during pagination, so the counter and the column are rebuilt from
        // nothing. The heights set at the end are what repartir() and dessinerPied() rely on.
        _compteur.reset();
        double reserve = 0;
        if (compteur) {
            // The last page's counter is measured, "12/12" for 12 pages, and its width is reserved
            // on every page so that the footer has the same height throughout.
            _compteur =
                paragraphe({{u"%1/%1"_s.arg(pages), Style::regulier, 8, gris}}, largeurContenu());
            _largeurCompteur = std::ceil(_compteur->largeurNaturelle()) + 1;
            reserve = _largeurCompteur + 8;
        }
        // On A4 with the larger code the texts have 504.57 - 107.72 - 8 points, about 389, less
        // the counter's share. A narrower column wraps more and can make the footer taller.
        const double largeur = std::max(1.0, largeurContenu() - (_qr ? _coteQr + 8 : 0) - reserve);
        _colonnePied.clear();
        if (const auto& pin = _o.pin())
            _colonnePied.push_back(
                paragraphe({{u"Code PIN : "_s + *pin, Style::gras, 13}}, largeur));
        _colonnePied.push_back(paragraphe(
            {{u"Vérifier / Verify : "_s + sansProtocole(_o.url()), Style::regulier, 8.5}},
            largeur));
        _colonnePied.push_back(paragraphe(
            {{u"Valable jusqu’au / Valid until : "_s + _o.expireLe().toString(u"dd/MM/yyyy"_s),
              Style::regulier, 8.5}},
            largeur));
        _colonnePied.push_back(
            paragraphe({{u"Ordonnance électronique Sorvane : scannez le QR code pour vérifier "
                         u"son authenticité. / Sorvane e-prescription: scan the QR code to "
                         u"check that it is authentic."_s,
                         Style::italique, 7.5, gris}},
                       largeur));
        _hauteurColonnePied = 0;
        for (const auto& p : _colonnePied)
            _hauteurColonnePied += p->hauteur();
        _hauteurRangeePied = std::max(_qr ? _coteQr : 0.0, _hauteurColonnePied);
        // A rule of 1 point, a gap of 6 and the row. dessinerPied() starts the row at the sum of
        // the first two, 7.
        _hauteurPied = 1 + 6 + _hauteurRangeePied;
    }

    void dessinerPied(QPainter& peintre, int index) const {
        const double x = _f.marge;
        // The footer stands on the bottom margin, at the same height on each page, even where the
        // last page is half empty.
        const double haut = _f.hauteur - _f.marge - _hauteurPied;
        peintre.fillRect(QRectF(x, haut, largeurContenu(), 1), bleuFilet);
        const double rangee = haut + 7;
        double gauche = x;
        if (_qr) {
            _qr->dessiner(peintre, QRectF(gauche, rangee + (_hauteurRangeePied - _coteQr) / 2,
                                          _coteQr, _coteQr));
            gauche += _coteQr + 8;
        }
        // The code and the texts are each centred in the height of the taller of the two.
        double y = rangee + (_hauteurRangeePied - _hauteurColonnePied) / 2;
        for (const auto& p : _colonnePied) {
            p->dessiner(peintre, QPointF(gauche, y));
            y += p->hauteur();
        }
        // The text differs from page to page, so it is laid out here, in the reserved width. A
        // counter may remain from a round that ended in a single page, hence the second test.
        if (_compteur && nombrePages() > 1) {
            const auto numero = paragraphe(
                {{u"%1/%2"_s.arg(index + 1).arg(nombrePages()), Style::regulier, 8, gris}},
                _largeurCompteur, Qt::AlignRight);
            numero->dessiner(peintre,
                             QPointF(x + largeurContenu() - _largeurCompteur,
                                     rangee + (_hauteurRangeePied - numero->hauteur()) / 2));
        }
    }

    std::vector<std::vector<Place>> repartir() const {
        const double haut = _f.marge;
        // Where the footer begins, so construirePied() must have run. On A4 with the larger code,
        // and texts no taller than it, this is 841.89 - 45.35 - 114.72, about 682 points.
        const double bas = _f.hauteur - _f.marge - _hauteurPied;
        std::vector<std::vector<Place>> pages(1);
        double y = haut;
        const auto nouvellePage = [&] {
            pages.emplace_back();
            y = haut;
        };
        for (const Bloc& bloc : _blocs) {
            double total = 0;
            for (const Element& element : bloc.elements)
                total += element.hauteur;
            // A block moves whole to a new page only if it fits on an empty one. With 635 points
            // per page from 45 to 680, a block of 100 at 600 moves, while one of 700 starts where
            // it is and is split between its pieces.
            if (!pages.back().empty() && y + bloc.espaceAvant + total > bas && total <= bas - haut)
                nouvellePage();
            // The space before a block is left out at the top of a page.
            if (!pages.back().empty())
                y += bloc.espaceAvant;
            for (const Element& element : bloc.elements) {
                // A piece taller than the page is placed on an empty page anyway; without the
                // first test it would leave a blank page behind it.
                if (!pages.back().empty() && y + element.hauteur > bas)
                    nouvellePage();
                pages.back().push_back({&element, y});
                y += element.hauteur;
            }
        }
        return pages;
    }

    const Ordonnance& _o;
    FormatPage _f;
    QString _famille;
    QPaintDevice* _appareil;
    std::optional<QImage> _logo;
    std::optional<QImage> _cachet;
    std::optional<QImage> _signature;
    std::optional<CodeQr> _qr;
    double _coteQr = 0;

    std::vector<Bloc> _blocs;
    std::vector<std::vector<Place>> _pages;

    std::vector<std::shared_ptr<Paragraphe>> _colonnePied;
    std::shared_ptr<Paragraphe> _compteur;
    double _largeurCompteur = 0;
    double _hauteurColonnePied = 0;
    double _hauteurRangeePied = 0;
    double _hauteurPied = 0;
};

QByteArray produire(const Ordonnance& ordonnance, const OrdImagesPdf& images) {
    const QString auteur = u"Dr "_s + ordonnance.medecin().nomComplet();
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the painter and the writer before the buffer is closed.
        // ajouterAuteur() needs the complete file, with its table and trailer.
        QPdfWriter ecrivain(&tampon);
        // Set before Mise is built, because the texts are measured at the writer's resolution.
        ecrivain.setResolution(resolution);
        // The writer has no margins of its own; Mise keeps them by its coordinates, which start at
        // the corner of the sheet.
        ecrivain.setPageLayout(QPageLayout(QPageSize(formatDe(ordonnance).taille),
                                           QPageLayout::Portrait, QMarginsF()));
        const QString titre = u"Ordonnance "_s + ordonnance.id();
        const QString createur = u"Sorvane – The Plumwick Group"_s;
        ecrivain.setTitle(titre);
        ecrivain.setCreator(createur);
        ecrivain.setDocumentXmpMetadata(metadonneesXmp(titre, auteur, createur));

        Mise mise(ordonnance, images, &ecrivain);
        mise.paginer();

        QPainter peintre;
        if (!peintre.begin(&ecrivain))
            throw std::runtime_error("The PDF document cannot be started");
        peintre.setRenderHint(QPainter::Antialiasing);
        for (int page = 0; page < mise.nombrePages(); ++page) {
            // The writer opens with its first page ready, so a new one is asked for only from the
            // second on.
            if (page > 0 && !ecrivain.newPage())
                throw std::runtime_error("The PDF document cannot take another page");
            // The painter keeps its transform from one page to the next. Without the reset, the
            // second page would be scaled by 100 twice.
            peintre.resetTransform();
            peintre.scale(parPoint, parPoint);
            mise.dessinerPage(peintre, page);
        }
        if (!peintre.end())
            throw std::runtime_error("The PDF document cannot be finished");
    }
    tampon.close();
    return ajouterAuteur(std::move(octets), auteur);
}

} // namespace

QCoro::Task<OrdImagesPdf> OrdImagesPdf::charger() {
    // The four at once.
    auto signature = imageDuMedecin(u"signature"_s);
    auto cachet = imageDuMedecin(u"cachet"_s);
    auto logoStructure = imageDuMedecin(u"logo_structure"_s);
    auto logo = imageDuMedecin(u"logo"_s);
    // All four requests are already under way, so the waits in turn last about as long as the
    // slowest. A failed fetch arrives here as an empty optional and does not throw.
    std::optional<QByteArray> s = co_await signature;
    std::optional<QByteArray> c = co_await cachet;
    std::optional<QByteArray> ls = co_await logoStructure;
    std::optional<QByteArray> l = co_await logo;
    // The general logo is used only when the structure's is absent. Presence alone decides: bytes
    // that later fail to decode do not bring the other logo back.
    co_return OrdImagesPdf(std::move(s), std::move(c), ls ? std::move(ls) : std::move(l));
}

QCoro::Task<QByteArray> genererPdfOrdonnance(Ordonnance ordonnance, OrdImagesPdf images) {
    // Nothing is awaited, so the whole document is made during the call, on the caller's thread.
    // An exception is kept in the task and comes out where the caller awaits it.
    co_return produire(ordonnance, images);
}

void definirPolicesPdfPourTests(std::optional<QString> dossier) {
    // An empty value goes back to the built-in fonts. The change counts from the next document, as
    // the folder is read each time a Mise is built.
    dossierPolicesPourTests() = std::move(dossier);
}
