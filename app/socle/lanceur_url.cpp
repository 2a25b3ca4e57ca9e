/*
 * Asks a launcher, over a named channel with JSON arguments, whether a link can be opened or to
 * open it, and prepares links for that use. peutOuvrir() and ouvrir() share appelerLanceur(); the
 * three link functions only build or filter a QUrl and contact nothing.
 */
#include "socle/lanceur_url.h"

#include "socle/client_canal.h"

#include <QRegularExpression>
#include <QUrlQuery>
#include <nlohmann/json.hpp>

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

// The "mode" key is left out when no mode is given, as for peutOuvrir(); ouvrir() always sends
// one.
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

} // namespace

QCoro::Task<bool> peutOuvrir(QUrl url) {
    return appelerLanceur(QStringLiteral("peutOuvrir"), argumentsPour(url, std::nullopt));
}

QCoro::Task<bool> ouvrir(QUrl url, Mode mode) {
    return appelerLanceur(QStringLiteral("ouvrir"), argumentsPour(url, mode));
}

std::optional<QUrl> lienDeDonnees(const QString& texte) {
    const QString propre = texte.trimmed();
    if (propre.isEmpty())
        return std::nullopt;
    // "scheme:" at the start; anything else is a web address written without one.
    static const QRegularExpression schema(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch trouve = schema.match(propre);
    QUrl url;
    if (!trouve.hasMatch())
        url = QUrl(QStringLiteral("https://") + propre, QUrl::TolerantMode);
    else
        url = QUrl(propre, QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    const QString nom = url.scheme().toLower();
    // A web link needs a host. Mail and telephone links have none: their target is the path, so
    // "tel:" alone is refused. A parsable "file:" link matches neither test and gives none.
    if (nom == u"http" || nom == u"https")
        return url.host().isEmpty() ? std::nullopt : std::optional<QUrl>(url);
    if (nom == u"mailto" || nom == u"tel")
        return url.path().isEmpty() ? std::nullopt : std::optional<QUrl>(url);
    return std::nullopt;
}

// The subject is percent-encoded before it joins the query, so its own "&" cannot start another
// item: "A & B" becomes "A%20%26%20B".
QUrl lienMail(const QString& adresse, const QString& sujet) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(adresse.trimmed());
    if (!sujet.isEmpty()) {
        QUrlQuery requete;
        // QUrlQuery keeps a space as "%20" (not "+"), as mail links want.
        requete.addQueryItem(QStringLiteral("subject"),
                             QString::fromUtf8(QUrl::toPercentEncoding(sujet)));
        url.setQuery(requete.query(QUrl::FullyEncoded), QUrl::StrictMode);
    }
    return url;
}

// Only white space goes: "01 23 45" becomes "012345", while a leading "+" or dots stay.
QUrl lienTelephone(const QString& numero) {
    QString chiffres = numero;
    chiffres.remove(QRegularExpression(QStringLiteral("\\s")));
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    url.setPath(chiffres);
    return url;
}

} // namespace lanceur_url
