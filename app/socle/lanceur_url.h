#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <optional>

// Opens links through the URL launcher plug-in.
namespace lanceur_url {

// Where a link opens: the platform's default, an external application (the browser), or
// an in-app web view (this build has none: the plug-in opens such links externally).
enum class Mode { defaut, externe, integre };

// Whether the launcher can open url. Throws socle::ErreurCanal when the launcher fails.
QCoro::Task<bool> peutOuvrir(QUrl url);

// Opens url; answers whether the system took it. Throws socle::ErreurCanal when the
// launcher fails.
QCoro::Task<bool> ouvrir(QUrl url, Mode mode = Mode::defaut);

// A link that comes from downloaded data, made safe to open: only http, https, mailto
// and tel are accepted, and a web address written without a scheme gets "https://".
// None for anything else (another scheme, an empty or unparsable text).
std::optional<QUrl> lienDeDonnees(const QString& texte);

// "mailto:" + adresse, with a "subject" query when sujet is not empty (percent-encoded,
// a space as %20).
QUrl lienMail(const QString& adresse, const QString& sujet = {});

// "tel:" + numero, white space removed.
QUrl lienTelephone(const QString& numero);

} // namespace lanceur_url
