#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <utility>

class QWidget;

// A picture picked for an upload: the bytes to send and the file name to send them under.
struct OrdPhoto {
    QByteArray octets;
    QString nom;
};

// Lets the user pick a picture file and brings it within maxCote pixels on its longest
// side and maxOctets bytes. A JPEG or PNG within the pixel limit is kept as it is; any
// other readable picture, or one too large, becomes a PNG named after the file. Cancel
// gives nothing silently; a selector failure, a file that cannot be read or decoded give
// nothing with the cannot-open message, a result above maxOctets with the too-large one,
// in contexte's message bar while contexte is still shown.
QCoro::Task<std::optional<OrdPhoto>> choisirPhoto(const QWidget* contexte, qint64 maxOctets,
                                                  double maxCote);

namespace ord_photo {

// The most memory a picture may take while it is decoded. A format that decodes straight at
// a smaller size (JPEG) is held to it at that size, so a photo of any size is shrunk; one that
// must be decoded whole first is refused unread when its full size is beyond it.
inline constexpr qint64 limiteAllocation = qint64(256) * 1024 * 1024;

// The shrinking step, on a worker thread: the bytes and name unchanged for a JPEG or PNG
// whose longest side is at most maxCote, else the picture's first frame decoded at its size
// scaled down to maxCote (halves rounded away from zero), encoded as PNG, under nomPng(nom).
// Nothing when the picture's size cannot be read from its header, it cannot be decoded
// within limiteAllocation, or decoding or encoding fails.
QCoro::Task<std::optional<std::pair<QByteArray, QString>>>
adapterSurOrdinateur(QByteArray octets, QString nom, double maxCote);

// The same, on the calling thread.
std::optional<std::pair<QByteArray, QString>> adapter(const QByteArray& octets, const QString& nom,
                                                      double maxCote);

// nom without its last extension (from the last "." on, unless that "." comes first),
// followed by ".png".
QString nomPng(const QString& nom);

} // namespace ord_photo
