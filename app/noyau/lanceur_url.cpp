#include "noyau/lanceur_url.h"

#include "noyau/client_canal.h"
#include "noyau/journal.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <utility>

namespace lanceur_url {

namespace {

using Json = nlohmann::ordered_json;

QString canal() {
    return QStringLiteral("sorvane/lanceur_url");
}

const char* nomMode(Mode mode) {
    switch (mode) {
    case Mode::externe:
        return "externe";
    case Mode::integre:
        return "integre";
    case Mode::defaut:
        break;
    }
    return "defaut";
}

Json argumentsPour(const QUrl& url, std::optional<Mode> mode) {
    Json arguments = Json::object();
    arguments["url"] = url.toString(QUrl::FullyEncoded).toStdString();
    if (mode)
        arguments["mode"] = nomMode(*mode);
    return arguments;
}

// One call to the launcher; its answer is a boolean, anything else counts as false.
QCoro::Task<bool> appelerLanceur(QString methode, Json arguments) {
    const QString nomCanal = canal();
    const Json reponse = co_await socle::ClientCanal::appeler(nomCanal, methode, arguments);
    co_return reponse.is_boolean() && reponse.get<bool>();
}

// The check every link goes through: http and https with a host, mailto and tel with an
// address or number; nothing else.
bool lienSur(const QUrl& url) {
    if (!url.isValid())
        return false;
    const QString nom = url.scheme(); // QUrl keeps schemes in lower case
    if (nom == u"http" || nom == u"https")
        return !url.host().isEmpty();
    if (nom == u"mailto" || nom == u"tel")
        return !url.path().isEmpty();
    return false;
}

// Why a local file was not handed to the launcher; the path stays out of the log (it
// names the user's folders).
QCoro::Task<bool> refuserFichier(const char* raison) {
    qCWarning(lcSocle) << "Fichier local non ouvert:" << raison;
    co_return false;
}

} // namespace

std::optional<LienVerifie> lienDeDonnees(const QString& texte) {
    const QString propre = texte.trimmed();
    if (propre.isEmpty())
        return std::nullopt;
    // "scheme:" at the start; anything else is a web address written without one.
    static const QRegularExpression schema(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QUrl url = schema.match(propre).hasMatch()
                         ? QUrl(propre, QUrl::TolerantMode)
                         : QUrl(QStringLiteral("https://") + propre, QUrl::TolerantMode);
    if (!lienSur(url))
        return std::nullopt;
    return LienVerifie(url);
}

std::optional<LienVerifie> lienApplication(const QUrl& adresse) {
    if (!lienSur(adresse))
        return std::nullopt;
    return LienVerifie(adresse);
}

std::optional<LienVerifie> lienMail(const QString& adresse, const QString& sujet,
                                    const QString& corps) {
    const QString propre = adresse.trimmed();
    const qsizetype arobase = propre.lastIndexOf(u'@');
    if (arobase <= 0 || arobase == propre.size() - 1)
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // Decoded mode: a "?" or "#" in the address is percent-encoded, not taken as a query.
    url.setPath(propre, QUrl::DecodedMode);
    // Each text encoded as a URI component (UTF-8; only letters, digits and - _ . ! ~ * ' ( )
    // kept): "&", "=" and "#" cannot split the query, and a space is "%20" (not "+"), as mail
    // links want.
    QStringList paires;
    for (const auto& [cle, texte] :
         {std::pair{QStringLiteral("subject"), sujet}, std::pair{QStringLiteral("body"), corps}}) {
        if (!texte.isEmpty())
            paires.append(cle + u'=' +
                          QString::fromLatin1(QUrl::toPercentEncoding(texte, "!*'()")));
    }
    if (!paires.isEmpty())
        url.setQuery(paires.join(u'&'), QUrl::StrictMode);
    if (!lienSur(url))
        return std::nullopt;
    return LienVerifie(url);
}

std::optional<LienVerifie> lienTelephone(const QString& numero) {
    QString chiffres = numero;
    static const QRegularExpression blancs(QStringLiteral("\\s"));
    chiffres.remove(blancs);
    static const QRegularExpression forme(QStringLiteral("^\\+?[0-9().*#-]*[0-9][0-9().*#-]*$"));
    if (!forme.match(chiffres).hasMatch())
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    url.setPath(chiffres, QUrl::DecodedMode);
    if (!lienSur(url))
        return std::nullopt;
    return LienVerifie(url);
}

std::optional<LienVerifie> lienDiscussion(const QString& hote, const QString& numero,
                                          const QString& message) {
    QString chiffres;
    for (const QChar caractere : numero) {
        if (caractere >= u'0' && caractere <= u'9')
            chiffres.append(caractere);
    }
    if (chiffres.isEmpty())
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(hote, QUrl::StrictMode);
    // The host alone: nothing the caller gives can reach the path or the user part.
    if (url.host().isEmpty() || url.host() != hote.toLower())
        return std::nullopt;
    url.setPath(u'/' + chiffres);
    if (!message.isEmpty())
        url.setQuery(QStringLiteral("text=") +
                         QString::fromLatin1(QUrl::toPercentEncoding(message)),
                     QUrl::StrictMode);
    if (!lienSur(url))
        return std::nullopt;
    return LienVerifie(url);
}

QCoro::Task<bool> peutOuvrir(const LienVerifie& lien) {
    return appelerLanceur(QStringLiteral("peutOuvrir"), argumentsPour(lien.url(), std::nullopt));
}

QCoro::Task<bool> ouvrir(const LienVerifie& lien, Mode mode) {
    return appelerLanceur(QStringLiteral("ouvrir"), argumentsPour(lien.url(), mode));
}

QCoro::Task<bool> ouvrirFichierLocal(const QString& chemin) {
    if (chemin.isEmpty() || QDir::isRelativePath(chemin))
        return refuserFichier("chemin relatif");
    const QFileInfo fichier(chemin);
    if (!fichier.isFile())
        return refuserFichier("pas un fichier existant");
    if (fichier.isExecutable())
        return refuserFichier("fichier exécutable");
    // The real path, links and ".." resolved; a path naming another machine's share
    // (a host in the address) is not opened.
    const QUrl url = QUrl::fromLocalFile(fichier.canonicalFilePath());
    if (!url.host().isEmpty())
        return refuserFichier("fichier distant");
    return appelerLanceur(QStringLiteral("ouvrir"), argumentsPour(url, Mode::defaut));
}

} // namespace lanceur_url
