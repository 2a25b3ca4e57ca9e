#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <optional>

// Opens links through the URL launcher plug-in.
//
// The launcher takes only a LienVerifie, which nothing but the checks below can make, so no
// address reaches it unchecked. A file the application wrote itself opens through
// ouvrirFichierLocal, which takes a local path, never an address.
namespace lanceur_url {

// Where a link opens: the platform's default, an external application (the browser), or
// an in-app web view (this build has none: the plug-in opens such links externally).
enum class Mode { defaut, externe, integre };

// A link that passed the check: an http or https address with a host, or a mailto or tel
// link with an address or number. Made only by lienDeDonnees, lienApplication, lienMail,
// lienTelephone and lienDiscussion; it cannot be changed afterwards.
class LienVerifie final {
public:
    const QUrl& url() const { return _url; }

private:
    explicit LienVerifie(QUrl url) : _url(std::move(url)) {}

    friend std::optional<LienVerifie> lienDeDonnees(const QString& texte);
    friend std::optional<LienVerifie> lienApplication(const QUrl& adresse);
    friend std::optional<LienVerifie> lienMail(const QString& adresse, const QString& sujet,
                                               const QString& corps);
    friend std::optional<LienVerifie> lienTelephone(const QString& numero);
    friend std::optional<LienVerifie> lienDiscussion(const QString& hote, const QString& numero,
                                                     const QString& message);

    QUrl _url;
};

// A link that comes from downloaded data, made safe to open: only http, https, mailto
// and tel are accepted, and a web address written without a scheme gets "https://".
// None for anything else (another scheme, an empty or unparsable text).
std::optional<LienVerifie> lienDeDonnees(const QString& texte);

// One of the application's own fixed addresses (its web site, the official sources), held
// to the same check as a link from data, with no scheme added: none when it fails it.
std::optional<LienVerifie> lienApplication(const QUrl& adresse);

// "mailto:" + adresse, then "?subject=" + sujet and "&body=" + corps, each pair left out
// when its text is empty. Everything is percent-encoded (a space as %20, a "?" of the
// address as %3F), so no text can add a field of its own; subject and body as URI
// components, UTF-8, with only letters, digits and - _ . ! ~ * ' ( ) left as they are. None when
// adresse is not an address (no "@" between two non-empty parts).
std::optional<LienVerifie> lienMail(const QString& adresse, const QString& sujet = {},
                                    const QString& corps = {});

// "tel:" + numero, white space removed. None when numero holds no digit, or anything but
// digits, "+" and the separators "-", ".", "(", ")" (and "*", "#" of a dialling sequence,
// percent-encoded).
std::optional<LienVerifie> lienTelephone(const QString& numero);

// A chat service's click-to-chat address: "https://" + hote + "/" + the digits of numero
// (every other character dropped), then "?text=" + message percent-encoded when message is
// not empty. None when numero holds no digit or hote is not a plain host name.
std::optional<LienVerifie> lienDiscussion(const QString& hote, const QString& numero,
                                          const QString& message = {});

// Whether the launcher can open lien. Throws socle::ErreurCanal when the launcher fails.
QCoro::Task<bool> peutOuvrir(const LienVerifie& lien);

// Opens lien; answers whether the system took it. Throws socle::ErreurCanal when the
// launcher fails.
QCoro::Task<bool> ouvrir(const LienVerifie& lien, Mode mode = Mode::defaut);

// Opens a file the application wrote itself (a saved document) with the system's handler
// for it; answers whether the system took it. chemin must be an absolute path to an
// existing regular file that cannot be run (the handler would run it instead of showing
// it); anything else answers false without reaching the launcher. Throws
// socle::ErreurCanal when the launcher fails.
QCoro::Task<bool> ouvrirFichierLocal(const QString& chemin);

} // namespace lanceur_url
