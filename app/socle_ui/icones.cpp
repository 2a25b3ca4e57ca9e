/*
 * Turns icon names and code points into glyphs, and glyphs into fonts, icons, pixmaps, label
 * contents or direct painting. The font families and the table of Material names are loaded on
 * first use and kept in function-local statics for the rest of the process. A failed load or an
 * unknown name gives an empty string or an empty glyph, which icone and dessiner treat as nothing
 * to draw. Icons and pixmaps go through MoteurIconeGlyphe, which comes back to dessiner for the
 * actual painting.
 */
#include "socle_ui/icones.h"

#include "noyau/journal.h"
#include "socle_ui/moteur_icone_glyphe.h"
#include "socle_ui/theme.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <array>

namespace {

// Indexed by the integer value of Icones::Police, so the array size must follow that enum.
struct Familles {
    std::array<QString, 3> noms;
};

// Answers the first family the file registers, or an empty string after a warning.
QString chargerPolice(const QString& chemin) {
    const int id = QFontDatabase::addApplicationFont(chemin);
    const QStringList familles =
        id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList{};
    if (familles.isEmpty()) {
        qCWarning(lcSocle) << "Police d'icônes illisible :" << chemin;
        return {};
    }
    return familles.first();
}

const Familles& familles() {
    // The static initialiser runs once, even with several threads calling; a font that failed to
    // load is therefore not tried again.
    static const Familles chargees = [] {
        Familles resultat;
        resultat.noms[static_cast<int>(Icones::Police::material)] =
            chargerPolice(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
        resultat.noms[static_cast<int>(Icones::Police::fontAwesomeSolide)] =
            chargerPolice(QStringLiteral(":/fonts/fa-solid-900.ttf"));
        resultat.noms[static_cast<int>(Icones::Police::fontAwesomeRegulier)] =
            chargerPolice(QStringLiteral(":/fonts/fa-regular-400.ttf"));
        return resultat;
    }();
    return chargees;
}

// "name hex" per line.
const QHash<QString, char32_t>& codesMaterial() {
    // Built once as well: if the file cannot be opened, the empty table stays and later lookups
    // find nothing, without a second warning.
    static const QHash<QString, char32_t> codes = [] {
        QHash<QString, char32_t> resultat;
        QFile fichier(QStringLiteral(":/fonts/MaterialIcons-Regular.codepoints"));
        if (!fichier.open(QIODevice::ReadOnly)) {
            qCWarning(lcSocle) << "Liste des icônes Material illisible";
            return resultat;
        }
        const QList<QByteArray> lignes = fichier.readAll().split('\n');
        resultat.reserve(lignes.size());
        for (const QByteArray& ligne : lignes) {
            // Trimming drops a carriage return; the empty piece after the last newline has a
            // single field and is skipped below.
            const QList<QByteArray> champs = ligne.trimmed().split(' ');
            if (champs.size() != 2)
                continue;
            bool ok = false;
            // Base 16 without a prefix: the field "e88a" gives 59530. A field that does not parse,
            // or gives zero, is left out.
            const uint code = champs[1].toUInt(&ok, 16);
            if (ok && code > 0)
                resultat.insert(QString::fromLatin1(champs[0]), static_cast<char32_t>(code));
        }
        return resultat;
    }();
    return codes;
}

// A code point above 0xFFFF becomes two QChars, so the text's length is not always 1.
QString texteDe(char32_t code) {
    return QString::fromUcs4(&code, 1);
}

} // namespace

void Icones::charger() {
    familles();
}

Icones::Glyphe Icones::material(QStringView nom) {
    charger();
    const QHash<QString, char32_t>& codes = codesMaterial();
    // The full name is tried first, so a variant that the table does list wins over the plain
    // glyph.
    auto trouve = codes.constFind(nom.toString());
    if (trouve == codes.constEnd()) {
        for (QStringView suffixe : {u"_outlined", u"_rounded", u"_sharp"}) {
            if (nom.endsWith(suffixe)) {
                // Only one suffix is removed: "home_outlined" is looked up again as "home", and if
                // that is missing too the result is an empty glyph.
                trouve = codes.constFind(nom.chopped(suffixe.size()).toString());
                break;
            }
        }
    }
    if (trouve == codes.constEnd())
        return {};
    return {texteDe(trouve.value()), Police::material};
}

Icones::Glyphe Icones::fontAwesome(char32_t codePoint, bool solide) {
    charger();
    if (codePoint == 0)
        return {};
    return {texteDe(codePoint), solide ? Police::fontAwesomeSolide : Police::fontAwesomeRegulier};
}

QString Icones::famille(Police police) {
    return familles().noms[static_cast<int>(police)];
}

QFont Icones::font(Police police, qreal taillePixels) {
    QFont resultat = Theme::police(QFont(famille(police)), taillePixels);
    // Without merging, a character missing from the icon font is not borrowed from some other
    // font.
    resultat.setStyleStrategy(QFont::NoFontMerging);
    // Both Font Awesome styles share one family: the weight picks the file.
    switch (police) {
    case Police::fontAwesomeSolide:
        resultat.setWeight(QFont::Black);
        resultat.setStyleName(QStringLiteral("Solid"));
        break;
    case Police::fontAwesomeRegulier:
        resultat.setWeight(QFont::Normal);
        resultat.setStyleName(QStringLiteral("Regular"));
        break;
    case Police::material:
        break;
    }
    return resultat;
}

QIcon Icones::icone(const Glyphe& glyphe, const QColor& couleur) {
    if (glyphe.estVide())
        return {};
    // The QIcon takes ownership of the engine.
    return QIcon(new MoteurIconeGlyphe(glyphe, couleur));
}

QPixmap Icones::pixmap(const Glyphe& glyphe, int taillePixels, const QColor& couleur,
                       qreal rapportPixels) {
    // A temporary engine is enough: the pixmap is drawn before the call returns. Its size in
    // device pixels is taillePixels times rapportPixels.
    MoteurIconeGlyphe moteur(glyphe, couleur);
    return moteur.scaledPixmap(QSize(taillePixels, taillePixels), QIcon::Normal, QIcon::Off,
                               rapportPixels);
}

void Icones::montrer(QLabel* etiquette, const Glyphe& glyphe, qreal taillePixels,
                     const QColor& couleur) {
    if (etiquette == nullptr)
        return;
    // Plain text keeps the label from guessing at rich text.
    etiquette->setTextFormat(Qt::PlainText);
    etiquette->setFont(glyphe.font(taillePixels));
    etiquette->setText(glyphe.texte);
    // The label's other palette colours are kept; only the text colour changes.
    QPalette palette = etiquette->palette();
    palette.setColor(QPalette::WindowText, couleur);
    etiquette->setPalette(palette);
}

void Icones::dessiner(QPainter& peintre, const QRectF& zone, const Glyphe& glyphe,
                      const QColor& couleur) {
    if (glyphe.estVide() || zone.isEmpty())
        return;
    // The height sets the starting size; the width can only reduce it.
    QFont police = glyphe.font(zone.height());
    // Some glyphs are wider than tall: shrink them to fit the square. The size comes from
    // the glyph's measured width and is rounded down, not to the nearest pixel as
    // Theme::police does, so that the glyph never spills out of the square.
    const qreal largeur = QFontMetricsF(police).horizontalAdvance(glyphe.texte);
    // In a 20 by 20 zone, a glyph measured 25 wide gets the size 20 * 20 / 25 = 16. The floor of 1
    // is there because setPixelSize needs a size above zero.
    if (largeur > zone.width() && largeur > 0)
        police.setPixelSize(std::max(1, static_cast<int>(zone.height() * zone.width() / largeur)));
    // The caller's font, pen and hints are given back by the matching restore.
    peintre.save();
    peintre.setRenderHint(QPainter::TextAntialiasing);
    peintre.setFont(police);
    peintre.setPen(couleur);
    peintre.drawText(zone, Qt::AlignCenter, glyphe.texte);
    peintre.restore();
}
