/*
 * Turns an image file picked by the user into bytes and a name ready to upload. choisirPhoto
 * drives the sequence: it waits for the file selector, has lire load the file on a worker thread,
 * then passes the bytes to adapterSurOrdinateur, which runs adapter on another worker task. The
 * byte limit is checked last, on the result. Every failure travels as an empty optional up to
 * choisirPhoto, which alone shows messages.
 */
#include "ecrans/ordonnances/commun/ord_photo.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/journal_ordonnances.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "socle_ui/selecteur_fichiers.h"

#include <QBuffer>
#include <QCoro/QCoroFuture>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPointer>
#include <QWidget>
#include <QtConcurrent>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ord_photo {

namespace {

// The size test makes a file holding nothing beyond its signature fail: a JPEG needs 4 bytes for a
// 3-byte prefix, a PNG 9 although only the first 4 are compared.
bool commencePar(const QByteArray& octets, QByteArrayView debut, qsizetype tailleMin) {
    return octets.size() >= tailleMin && octets.startsWith(debut);
}

bool estJpeg(const QByteArray& octets) {
    return commencePar(octets, QByteArrayView("\xFF\xD8\xFF", 3), 4);
}

bool estPng(const QByteArray& octets) {
    return commencePar(octets, QByteArrayView("\x89PNG", 4), 9);
}

// Both sides go through the same factor, which keeps the proportions: with a limit of 1600, 4000
// by 3000 gives 0.4, so 1600 by 1200. For 5000 by 1 the short side rounds to 0 and is raised to 1.
int cible(int cote, double echelle) {
    // std::round takes halves away from zero; a side never shrinks to nothing.
    return std::max(1, static_cast<int>(std::round(cote * echelle)));
}

} // namespace

// "photo.v2.jpg" gives "photo.v2.png" and "photo" gives "photo.png". In ".jpg" the dot is at index
// 0, so the whole name is kept: ".jpg.png".
QString nomPng(const QString& nom) {
    const qsizetype point = nom.lastIndexOf(u'.');
    return (point > 0 ? nom.left(point) : nom) + u".png"_s;
}

std::optional<std::pair<QByteArray, QString>> adapter(const QByteArray& octets, const QString& nom,
                                                      double maxCote) {
    // The format is judged by the leading bytes, so a misleading extension in nom has no effect
    // here.
    const bool jpegOuPng = estJpeg(octets) || estPng(octets);
    // QBuffer needs a non-const array; this copy shares its storage with octets, as nothing writes
    // to it.
    QByteArray copie = octets;
    QBuffer tampon(&copie);
    if (!tampon.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader lecteur(&tampon);
    const QSize taille = lecteur.size();
    if (!taille.isValid() || taille.isEmpty())
        return std::nullopt;
    const int plusLong = std::max(taille.width(), taille.height());
    if (jpegOuPng && plusLong <= maxCote)
        return std::pair{octets, nom};
    // A format that cannot decode at a smaller size is decoded whole first, then scaled: one
    // whose whole picture would not fit in the limit is not even tried. One that can (JPEG)
    // only needs the memory of the reduced picture, which Qt's reader holds to its own
    // allocation limit (256 MB unless the application changes it, as this one does not).
    if (!lecteur.supportsOption(QImageIOHandler::ScaledSize) &&
        qint64(taille.width()) * taille.height() * 4 > limiteAllocation)
        return std::nullopt;

    // Only pictures to be re-encoded get here, and the 1.0 keeps a small one from being enlarged.
    // The check above counts 4 bytes per pixel in 64 bits, so the product cannot overflow an int;
    // 8192 by 8192 comes to exactly 256 MB and still passes.
    const double echelle = plusLong > maxCote ? maxCote / plusLong : 1.0;
    // Must be set before read(), so that a format able to decode at a reduced size does so.
    lecteur.setScaledSize({cible(taille.width(), echelle), cible(taille.height(), echelle)});
    const QImage image = lecteur.read();
    if (image.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer sortie(&png);
    if (!sortie.open(QIODevice::WriteOnly))
        return std::nullopt;
    // The format is named because a buffer has no file extension to deduce it from.
    QImageWriter ecrivain(&sortie, "png");
    if (!ecrivain.write(image))
        return std::nullopt;
    sortie.close();
    return std::pair{std::move(png), nomPng(nom)};
}

QCoro::Task<std::optional<std::pair<QByteArray, QString>>>
adapterSurOrdinateur(QByteArray octets, QString nom, double maxCote) {
    // The bytes and name move into the task, which then owns all it reads; the calling thread
    // stays free during the wait.
    QFuture<std::optional<std::pair<QByteArray, QString>>> calcul =
        QtConcurrent::run([octets = std::move(octets), nom = std::move(nom), maxCote] {
            return adapter(octets, nom, maxCote);
        });
    std::optional<std::pair<QByteArray, QString>> resultat = co_await calcul;
    co_return resultat;
}

} // namespace ord_photo

namespace {

QString messageOuverture(const S& s) {
    return s.choisir(u"Impossible d'ouvrir l'appareil photo ou la galerie.",
                     u"Could not open the camera or the gallery.",
                     u"Kamera oder Galerie konnte nicht geöffnet werden.");
}

// The file's bytes, or nothing when it cannot be read or is beyond the allocation limit.
std::optional<QByteArray> lire(const QString& chemin) {
    // The size is tested before readAll(), so an oversized file is never loaded. readAll() cannot
    // report a failure itself, hence the error() test, without which a partly read file would pass
    // for a whole one.
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly) || fichier.size() > ord_photo::limiteAllocation)
        return std::nullopt;
    QByteArray octets = fichier.readAll();
    if (fichier.error() != QFileDevice::NoError)
        return std::nullopt;
    return octets;
}

} // namespace

QCoro::Task<std::optional<OrdPhoto>> choisirPhoto(const QWidget* contexte, qint64 maxOctets,
                                                  double maxCote) {
    // contexte may be destroyed during any of the waits below; the guard then turns null and the
    // message is skipped. The texts are looked up now, while contexte can still be used.
    const QPointer<const QWidget> garde(contexte);
    const S& s = S::of(contexte);

    std::optional<selecteur_fichiers::FichierChoisi> fichier;
    try {
        QCoro::Task<std::optional<selecteur_fichiers::FichierChoisi>> dialogue =
            selecteur_fichiers::ouvrirFichier({{u"Images"_s,
                                                {u"jpg"_s, u"jpeg"_s, u"png"_s, u"bmp"_s, u"webp"_s,
                                                 u"gif"_s, u"tif"_s, u"tiff"_s, u"apng"_s}}});
        fichier = co_await dialogue;
    } catch (const std::exception& e) {
        qCWarning(lcOrdonnances) << "Sélecteur de fichiers en échec :" << e.what();
        if (garde)
            afficherMessage(garde, messageOuverture(s));
        co_return std::nullopt;
    }
    if (!fichier.has_value())
        co_return std::nullopt;

    // The task gets its own copy of the path and touches no widget, as widgets belong to the GUI
    // thread.
    QFuture<std::optional<QByteArray>> lecture =
        QtConcurrent::run([chemin = fichier->chemin] { return lire(chemin); });
    std::optional<QByteArray> octets = co_await lecture;
    // Stays empty when either the reading or the adaptation fails, so one test below covers both.
    std::optional<std::pair<QByteArray, QString>> resultat;
    if (octets.has_value()) {
        QCoro::Task<std::optional<std::pair<QByteArray, QString>>> adaptation =
            ord_photo::adapterSurOrdinateur(std::move(*octets), fichier->nom, maxCote);
        resultat = co_await adaptation;
    }
    if (!resultat.has_value()) {
        if (garde)
            afficherMessage(garde, messageOuverture(s));
        co_return std::nullopt;
    }
    // Measured after adaptation: a heavy photo can pass once shrunk, while a JPEG kept as it is
    // can still be refused.
    if (resultat->first.size() > maxOctets) {
        if (garde)
            afficherMessage(garde, s.choisir(u"Fichier trop volumineux.", u"File too large.",
                                             u"Datei zu groß."));
        co_return std::nullopt;
    }
    co_return OrdPhoto{std::move(resultat->first), std::move(resultat->second)};
}
