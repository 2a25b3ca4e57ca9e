/*
 * Builds the service's addresses from a single base and hands them out by reference. The base is
 * the built-in https host, unless an environment variable names an acceptable loopback origin. The
 * set is computed at the first accessor call and then shared by all accessors, so a later change
 * of the variable has no effect until recharger() runs.
 */
#include "donnees/commun/constantes.h"

#include "donnees/commun/journal.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <optional>

using namespace Qt::StringLiterals;

namespace constantes {

namespace {

// The final slash matters: resolved() replaces whatever follows the last slash, so without it
// "solutionsJSON.php" would land in /apps/sorvane/ instead of /apps/sorvane/API/.
const QString cheminAPI = u"/apps/sorvane/API/"_s;

// construire() fills these fields by position and they all have the same type: a reordering here
// must be repeated there, as the compiler would not notice a swap.
struct Adresses {
    QUrl base;
    QUrl allVersions;
    QUrl medBase;
    QUrl medNotices;
    QUrl pharmaciesData;
    QUrl pharmaciesVersion;
    QUrl gardesData;
    QUrl infrastructures;
    QUrl solutions;
    QUrl ordonnances;
};

bool estHoteBoucleLocale(const QString& hote) {
    // QUrl gives hosts in lower case and IPv6 addresses without brackets.
    if (hote == "localhost"_L1)
        return true;
    QHostAddress adresse;
    return adresse.setAddress(hote) && adresse.isLoopback();
}

// The origin named by SORVANE_SERVICE_LOCAL, when it is an acceptable loopback one.
std::optional<QUrl> origineLocale() {
    const QString valeur = qEnvironmentVariable("SORVANE_SERVICE_LOCAL").trimmed();
    if (valeur.isEmpty())
        return std::nullopt;

    const QUrl url(valeur, QUrl::StrictMode);
    const bool acceptable =
        url.isValid() && (url.scheme() == "http"_L1 || url.scheme() == "https"_L1) &&
        !url.host().isEmpty() && url.userInfo().isEmpty() && !url.url().contains(u'@') &&
        (url.path().isEmpty() || url.path() == "/"_L1) && !url.hasQuery() && !url.hasFragment() &&
        estHoteBoucleLocale(url.host());
    if (!acceptable) {
        // The value itself is not logged: it may hold credentials.
        qCWarning(lcModule) << "SORVANE_SERVICE_LOCAL ignored: only an http(s) origin on a "
                               "loopback host is accepted (127.0.0.0/8, ::1, localhost)";
        return std::nullopt;
    }

    // Rebuilt from the checked parts only.
    QUrl origine;
    origine.setScheme(url.scheme());
    origine.setHost(url.host());
    // Without an explicit port, port() gives -1, which setPort() takes as "none", leaving the
    // scheme's default.
    origine.setPort(url.port());
    return origine;
}

Adresses construire() {
    QUrl base;
    if (const auto locale = origineLocale()) {
        base = *locale;
    } else {
        base.setScheme(u"https"_s);
        base.setHost(QString::fromUtf8(SORVANE_HOTE_SERVICE));
    }
    base.setPath(cheminAPI);

    // Holds base by reference and resolves against it, so base needs its path before the first
    // call.
    const auto sous = [&base](const char* relatif) {
        return base.resolved(QUrl(QString::fromLatin1(relatif)));
    };
    return Adresses{
        base,
        sous("allVersionJSON.php"),
        sous("medBaseJSON.php"),
        sous("medNoticesJSON.php"),
        sous("pharmaPureJSON.php"),
        sous("pharmaDBVersionJSON.php"),
        sous("gardePureJSON.php"),
        sous("infraPureJSON.php"),
        sous("solutionsJSON.php"),
        sous("ordonnances/"),
    };
}

Adresses& adresses() {
    static Adresses valeurs = construire();
    return valeurs;
}

} // namespace

const QString adresseContact = u"contact@sorvane.example"_s;
const QUrl siteWeb(u"https://www.sorvane.example/"_s);
const QString hoteDiscussion = u"wa.me"_s;
const QString hoteMagasinApplications = u"play.google.com"_s;

const QStringList listeDesRegion = {
    u"Adamaoua"_s, u"Centre"_s,     u"Est"_s,   u"Extrême-Nord"_s, u"Littoral"_s,
    u"Nord"_s,     u"Nord-Ouest"_s, u"Ouest"_s, u"Sud"_s,          u"Sud-Ouest"_s,
};

const QUrl& urlBaseAPI() {
    return adresses().base;
}
const QUrl& urlAllVersionsAPI() {
    return adresses().allVersions;
}
const QUrl& urlMedBaseAPI() {
    return adresses().medBase;
}
const QUrl& urlMedNoticesAPI() {
    return adresses().medNotices;
}
const QUrl& urlPharmaciesDataAPI() {
    return adresses().pharmaciesData;
}
const QUrl& urlPharmaciesVersionAPI() {
    return adresses().pharmaciesVersion;
}
const QUrl& urlGardesDataAPI() {
    return adresses().gardesData;
}
const QUrl& urlInfrastructuresAPI() {
    return adresses().infrastructures;
}
const QUrl& urlSolutionsAPI() {
    return adresses().solutions;
}
// Ends with a slash, so a relative name resolved against it lands inside that folder.
const QUrl& urlOrdonnancesAPI() {
    return adresses().ordonnances;
}

// Assigns into the same object: references obtained earlier stay valid and show the new addresses,
// while copied QUrl values keep the old ones.
void recharger() {
    adresses() = construire();
}

} // namespace constantes
