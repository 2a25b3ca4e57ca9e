// The account routes of the stand-in prescription service, driven over HTTP on loopback.

#include "service_local.h"

#include <QDateTime>
#include <QEventLoop>
#include <QHash>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>
#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The array is only the opening of a PNG: the 8 signature bytes and the four letters of a chunk
// name, 12 bytes in all. The upload rows that use it expect success, so an upload does not have to
// be a complete image to pass here.
const QByteArray png("\x89PNG\r\n\x1a\nIHDR", 12);
// The explicit length matters because the fifth byte is zero. Built from the literal alone, the
// array would stop there and keep 4 bytes instead of 10.
const QByteArray jpeg("\xff\xd8\xff\xe0\x00\x10JFIF", 10);

// Sign-in e-mails of the sample accounts, by a short name.
QString email(const QString& qui) {
    // The first letter of a short name is read elsewhere: connecter() and envois() take "p" for a
    // pharmacy and treat the rest as a doctor. The digits after it give the password. A short name
    // missing from this table yields an empty address, so the sign-in is refused instead of the
    // lookup failing.
    static const QHash<QString, QString> emails{{u"m12"_s, u"medecin.verifie@exemple.cm"_s},
                                                {u"m13"_s, u"medecin.attente@exemple.cm"_s},
                                                {u"m14"_s, u"medecin.conditions@exemple.cm"_s},
                                                {u"p40"_s, u"pharmacie@exemple.cm"_s},
                                                {u"p41"_s, u"pharmacie.attente@exemple.cm"_s}};
    return emails.value(qui);
}

QString motDePasse(const QString& qui) {
    // Drops the letter and keeps the digits, so "m12" gives the ending "12". Several rows and
    // tests write the same passwords out in full, so a change to this pattern has to be made there
    // too.
    return u"ordonnance-"_s + qui.mid(1);
}

// A complete form that registers as it stands; the tests change one field at a time, so a refusal
// can only come from that field. The fields left as "" are therefore the ones the service must
// accept empty. The addresses must not belong to a sample account, or the unchanged form would be
// refused.
Json formulaire(bool pharmacie) {
    if (pharmacie)
        return Json{{"nom", "Pharmacie Neuve"},
                    {"responsable", "Dr Awa Nkono"},
                    {"numero_ordre", "OP-55"},
                    {"pays", "CM"},
                    {"ville", "Yaoundé"},
                    {"adresse", ""},
                    {"telephone", "+237 699 11 22 33"},
                    {"nom_liste", ""},
                    {"email", "nouvelle@exemple.cm"},
                    {"mot_de_passe", "un mot de passe"},
                    {"accepte_conditions", true},
                    {"appareil", "Sorvane windows"}};
    // The values are awkward on purpose of coverage: an apostrophe in the name, a slash in the
    // order number, a phone number without a country prefix. The capitals in the e-mail let
    // inscription() see that the address is stored in lower case.
    return Json{{"nom", "Eto'o"},
                {"prenom", ""},
                {"specialite", ""},
                {"numero_ordre", "6554/2013"},
                {"structure_nom", ""},
                {"pays", "CM"},
                {"ville", "Yaoundé"},
                {"adresse", ""},
                {"telephone", "699112233"},
                {"email", "Nouveau@Exemple.cm"},
                {"mot_de_passe", "un mot de passe"},
                {"accepte_conditions", true},
                {"appareil", "Sorvane windows"}};
}

} // namespace

// Runs a real service and talks to it as a client would. Calls go through appeler() or envoyer(),
// which build the request with requete() and block in attendre() until a Reponse is ready; the
// tests then compare its "erreur" and "champ" texts with what they expect. One service serves the
// whole run, so accounts, sessions, settings and failure counts live in it between calls, and
// init() puts them back before each test or data row. Only the private slots are run as tests; the
// helpers above them are not.
class TestComptesLocaux final : public QObject {
    Q_OBJECT

    ServiceLocal m_service;
    // Declared after the service, so it is destroyed first and its connections are gone before the
    // server they lead to.
    QNetworkAccessManager m_reseau;

    // Both forms of the body are kept. The raw bytes serve for pictures, which are not JSON, and
    // for the message of a failed check; the parsed form is a discarded value when the body is not
    // JSON.
    struct Reponse {
        // Stays 0 when no HTTP answer arrived at all, for example after a timeout or a refused
        // connection, so a comparison with 200 or 404 fails in that case.
        int statut = 0;
        Json corps;
        QByteArray brut;
    };

    // Turns an asynchronous reply into a plain return value by running a local event loop until
    // the reply finishes. It takes over the reply: the caller must not use the pointer afterwards.
    // Refusals such as 404 or 429 are ordinary results here, with their body read like any other.
    Reponse attendre(QNetworkReply* reponseReseau) {
        QEventLoop boucle;
        connect(reponseReseau, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
        // A reply that has already finished will not emit the signal again, so entering the loop
        // then would wait for ever.
        if (!reponseReseau->isFinished())
            boucle.exec();
        Reponse reponse;
        reponse.statut = reponseReseau->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reponse.brut = reponseReseau->readAll();
        // With exceptions off, a body that is not JSON gives a discarded value. Calling value() on
        // that, as code(), champ() and reussi() do, throws, because value() accepts only an
        // object; a test that expects something other than JSON must look at the status or the raw
        // bytes instead.
        reponse.corps = Json::parse(reponse.brut.toStdString(), nullptr, false);
        // Deletion waits until control is back in an event loop. For an upload, the multipart body
        // is a child of the reply and goes with it.
        reponseReseau->deleteLater();
        return reponse;
    }

    // Splits the query off by hand because setPath() takes its whole argument as a path and would
    // encode the question mark. "fichiers.php?type=logo" becomes a path ending in "fichiers.php"
    // and the query "type=logo".
    QNetworkRequest requete(const QString& chemin, const QString& jeton) {
        QUrl adresse = m_service.base();
        const qsizetype question = chemin.indexOf(u'?');
        adresse.setPath(question < 0 ? chemin : chemin.left(question));
        if (question >= 0)
            adresse.setQuery(chemin.mid(question + 1));
        QNetworkRequest demande(adresse);
        // Ten seconds without any transfer abort the request. The reply then still finishes, which
        // releases the loop in attendre(), so a silent service makes a test fail rather than hang.
        demande.setTransferTimeout(10000);
        // Signed out means that the header is absent, not that it is sent empty.
        if (!jeton.isEmpty())
            demande.setRawHeader("X-Ord-Jeton", jeton.toUtf8());
        return demande;
    }

    // A file of the prescription service ("profil.php") or a control path ("/_controle/...").
    Reponse appeler(const QByteArray& methode, const QString& fichier, const Json& corps = nullptr,
                    const QString& jeton = {}) {
        // The leading slash decides: "/_controle/..." is used as it is, while "profil.php" is
        // placed under the folder of the prescription service. A query may follow either form,
        // since requete() separates it later.
        const QString chemin =
            fichier.startsWith(u'/') ? fichier : u"/apps/sorvane/API/ordonnances/"_s + fichier;
        QNetworkRequest demande = requete(chemin, jeton);
        QByteArray texte;
        // A null value, which is the default, sends neither a body nor a content type. An empty
        // object is different: it sends the two characters "{}" as JSON.
        if (!corps.is_null()) {
            demande.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
            texte = QByteArray::fromStdString(corps.dump());
        }
        // The verb is passed as data, so the same function serves GET and POST and a row of
        // routes_data() can name its own.
        return attendre(m_reseau.sendCustomRequest(demande, methode, texte));
    }

    // Sends the two form parts "type" and "fichier". The file name and content type are the same
    // whatever the bytes, so PNG data also travels as "photo.jpg"; different answers for PNG, GIF
    // and PDF can then come only from the bytes themselves.
    Reponse envoyer(const QString& fichier, const QString& jeton, const QString& type,
                    const QByteArray& octets) {
        auto* parties = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart champType;
        champType.setHeader(QNetworkRequest::ContentDispositionHeader,
                            u"form-data; name=\"type\""_s);
        champType.setBody(type.toUtf8());
        QHttpPart fichierPart;
        fichierPart.setHeader(QNetworkRequest::ContentDispositionHeader,
                              u"form-data; name=\"fichier\"; filename=\"photo.jpg\""_s);
        fichierPart.setHeader(QNetworkRequest::ContentTypeHeader, u"application/octet-stream"_s);
        fichierPart.setBody(octets);
        parties->append(champType);
        parties->append(fichierPart);
        QNetworkReply* reponse =
            m_reseau.post(requete(u"/apps/sorvane/API/ordonnances/"_s + fichier, jeton), parties);
        // The body has to stay alive while it is being sent. Making it a child of the reply ties
        // the two lifetimes together, and the deleteLater() in attendre() frees both.
        parties->setParent(reponse);
        return attendre(reponse);
    }

    // The sample account's token; "" stays signed out.
    QString connecter(const QString& qui) {
        // The empty name is how a row asks for a request without a session: the empty token makes
        // requete() leave the header out.
        if (qui.isEmpty())
            return {};
        const bool pharmacie = qui.startsWith(u'p');
        const Reponse reponse =
            appeler("POST", pharmacie ? u"pharmacie_connexion.php"_s : u"connexion.php"_s,
                    Json{{"email", email(qui).toStdString()},
                         {"mot_de_passe", motDePasse(qui).toStdString()},
                         {"appareil", "Sorvane windows"}});
        // A refused sign-in is only logged, and the function then returns an empty token. Callers
        // have to check for that where it matters, otherwise the next request goes out signed out
        // and fails with "non_connecte", far from the cause.
        if (reponse.corps.value("ok", false) != true)
            qWarning() << "sign-in refused:" << reponse.brut;
        return QString::fromStdString(reponse.corps.value("jeton", ""));
    }

    // Gives "" when the answer has no "erreur", which is how the tables write an expected success.
    // The body must be a JSON object, as for the two helpers below that also read through value().
    static QString code(const Reponse& reponse) {
        return QString::fromStdString(reponse.corps.value("erreur", ""));
    }
    static QString champ(const Reponse& reponse) {
        return QString::fromStdString(reponse.corps.value("champ", ""));
    }
    // These overloads bring the different text types to QString, so that QCOMPARE has the same
    // type on both sides and prints readable values when they differ.
    static QString txt(const std::string& texte) { return QString::fromStdString(texte); }
    static QString txt(const char* texte) { return QString::fromUtf8(texte); }
    static QString txt(const QString& texte) { return texte; }
    static bool reussi(const Reponse& reponse) { return reponse.corps.value("ok", false) == true; }

private Q_SLOTS:
    // Runs once, before everything else. If the service does not start, the failure here makes Qt
    // Test skip the remaining tests, so they are not each left to time out.
    void initTestCase() { QVERIFY2(m_service.demarrer(), qPrintable(m_service.erreur())); }

    // Qt Test calls this before each test function and before each row of a table, so a row may
    // delete a document or change an account without affecting the next. Two tests also call it by
    // hand; a failure inside it then marks the test as failed but returns only from here, and the
    // caller goes on.
    void init() {
        QCOMPARE(appeler("POST", u"/_controle/ordonnances/reinitialiser"_s, Json::object()).statut,
                 200);
    }

    // One request of a signed-in sample account (or of nobody): the code it gets ("" for a
    // success, which then carries the account under "cle" when one is named).
    void routes_data() {
        // The order and types of these columns must match the values streamed by the helper below
        // and the QFETCH lines in routes(). Qt Test checks them only when the program runs.
        QTest::addColumn<QString>("qui");
        QTest::addColumn<QByteArray>("methode");
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("corps");
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<QString>("champAttendu");
        QTest::addColumn<QString>("cle");

        // The last two arguments are optional, but a row that names the account key has to pass ""
        // for the field first. Every text is copied into the row during the call, so a caller may
        // pass a pointer into a temporary.
        const auto ligne = [](const char* nom, const char* qui, const char* methode,
                              const char* fichier, const char* corps, const char* attendu,
                              const char* champ = "", const char* cle = "") {
            QTest::newRow(nom) << QString::fromUtf8(qui) << QByteArray(methode)
                               << QString::fromUtf8(fichier) << QString::fromUtf8(corps)
                               << QString::fromUtf8(attendu) << QString::fromUtf8(champ)
                               << QString::fromUtf8(cle);
        };
        // Sign-in.
        ligne("connexion mauvais mot de passe", "", "POST", "connexion.php",
              R"({"email":"medecin.verifie@exemple.cm","mot_de_passe":"x","appareil":"a"})",
              "identifiants_incorrects");
        // The password is the right one for another account, and the answer is the same as for a
        // wrong password on a known address. A caller cannot tell from it which addresses exist.
        ligne("connexion e-mail inconnu", "", "POST", "connexion.php",
              R"({"email":"personne@exemple.cm","mot_de_passe":"ordonnance-12"})",
              "identifiants_incorrects");
        // The address is matched after trimming and without regard to case. This is also why
        // routes() leaves "email" out of its comparison with the returned record.
        ligne("connexion casse et espaces de l'e-mail", "", "POST", "connexion.php",
              R"({"email":" Medecin.Verifie@exemple.cm ","mot_de_passe":"ordonnance-12"})", "", "",
              "medecin");
        ligne("connexion sans e-mail", "", "POST", "connexion.php", R"({"mot_de_passe":"x"})",
              "champ_obligatoire", "email");
        // The credentials are valid, but for a doctor: each sign-in route looks only at accounts
        // of its own side.
        ligne("connexion d'un médecin côté pharmacie", "", "POST", "pharmacie_connexion.php",
              R"({"email":"medecin.verifie@exemple.cm","mot_de_passe":"ordonnance-12"})",
              "identifiants_incorrects");
        // Each side's token opens only its own profile.
        ligne("profil sans jeton", "", "GET", "profil.php", "", "non_connecte");
        ligne("profil avec le jeton d'une pharmacie", "p40", "GET", "profil.php", "",
              "non_connecte");
        ligne("profil de pharmacie avec le jeton d'un médecin", "m12", "GET",
              "pharmacie_profil.php", "", "non_connecte");
        ligne("profil de pharmacie", "p40", "GET", "pharmacie_profil.php", "", "", "", "pharmacie");
        // Profile changes.
        ligne("ville", "m12", "POST", "profil.php", R"({"ville":" Kribi "})", "", "", "medecin");
        ligne("identité d'un compte vérifié", "m12", "POST", "profil.php", R"({"nom":"Autre"})",
              "identite_verrouillee", "nom");
        // The name sent is the one already stored, so the lock on a verified identity does not
        // apply and the town changes. A client can thus send back a whole form. The row depends on
        // the sample name staying "Mballa".
        ligne("identité inchangée d'un compte vérifié", "m12", "POST", "profil.php",
              R"({"nom":"Mballa","ville":"Kribi"})", "", "", "medecin");
        // The same kind of change is accepted for m13, whose account is still under review.
        // Together with the two rows above, it shows that the lock follows the account's state and
        // whether the value really changes.
        ligne("identité d'un compte en attente", "m13", "POST", "profil.php",
              R"({"prenom":"Paul-Henri","numero_ordre":"CM-OM-7789"})", "", "", "medecin");
        ligne("ville vide", "m12", "POST", "profil.php", R"({"ville":"  "})", "champ_obligatoire",
              "ville");
        ligne("téléphone non valable", "m12", "POST", "profil.php", R"({"telephone":"abc"})",
              "telephone_invalide", "telephone");
        ligne("numéro d'Ordre non valable", "m13", "POST", "profil.php",
              R"({"numero_ordre":"CM_1"})", "numero_ordre_invalide", "numero_ordre");
        // 201 characters are one of the lengths that must be refused. qPrintable() points into a
        // temporary that lives until the end of this statement, which is long enough because the
        // helper copies the text.
        ligne("texte trop long", "m12", "POST", "profil.php",
              qPrintable(u"{\"adresse\":\"%1\"}"_s.arg(QString(201, u'a'))), "champ_trop_long",
              "adresse");
        // A number is refused, not converted to the text "12".
        ligne("valeur qui n'est pas un texte", "m12", "POST", "profil.php", R"({"ville":12})",
              "champ_invalide", "ville");
        ligne("format A4", "m12", "POST", "profil.php", R"({"format_papier":"A4"})", "", "",
              "medecin");
        ligne("format A3", "m12", "POST", "profil.php", R"({"format_papier":"A3"})",
              "champ_invalide", "format_papier");
        // An address cannot be changed by this route, and the service must say so instead of
        // ignoring the key and reporting success. The status row below asks the same of an attempt
        // by an account to verify itself.
        ligne("e-mail non modifiable", "m12", "POST", "profil.php", R"({"email":"a@b.cm"})",
              "champ_invalide", "email");
        ligne("statut non modifiable", "m13", "POST", "profil.php", R"({"statut":"verifie"})",
              "champ_invalide", "statut");
        ligne("pharmacie : responsable", "p40", "POST", "pharmacie_profil.php",
              R"({"responsable":"Dr Marc Essomba"})", "", "", "pharmacie");
        ligne("pharmacie : nom verrouillé", "p40", "POST", "pharmacie_profil.php",
              R"({"nom":"Autre"})", "identite_verrouillee", "nom");
        ligne("pharmacie en attente : nom", "p41", "POST", "pharmacie_profil.php",
              R"({"nom":"Pharmacie de la Gare Sud"})", "", "", "pharmacie");
        // Actions.
        ligne("action inconnue", "m12", "POST", "profil.php", R"({"action":"voler"})",
              "champ_invalide", "action");
        ligne("accepter les conditions", "m14", "POST", "profil.php",
              R"({"action":"accepter_conditions"})", "", "", "medecin");
        // The action exists for doctors only. On the pharmacy side it gets the same answer as an
        // unknown action, with "action" as the field at fault.
        ligne("pharmacie : pas de conditions", "p40", "POST", "pharmacie_profil.php",
              R"({"action":"accepter_conditions"})", "champ_invalide", "action");
        ligne("renvoyer la confirmation", "p41", "POST", "pharmacie_profil.php",
              R"({"action":"renvoyer_confirmation"})", "");
        // The new password has 8 characters and would be accepted, so the refusal can only concern
        // the current one. The next row turns this round: the current password is right and the
        // new one has 7 characters.
        ligne("changer : mauvais mot de passe", "m12", "POST", "profil.php",
              R"({"action":"changer_mdp","mot_de_passe":"x","nouveau_mot_de_passe":"12345678"})",
              "identifiants_incorrects", "mot_de_passe");
        ligne("changer : trop court", "m12", "POST", "profil.php",
              R"({"action":"changer_mdp","mot_de_passe":"ordonnance-12",)"
              R"("nouveau_mot_de_passe":"1234567"})",
              "mot_de_passe_trop_court", "nouveau_mot_de_passe");
        ligne("supprimer : mauvais mot de passe", "p40", "POST", "pharmacie_profil.php",
              R"({"action":"supprimer_compte","mot_de_passe":"x"})", "identifiants_incorrects",
              "mot_de_passe");
        ligne("supprimer : sans mot de passe", "m12", "POST", "profil.php",
              R"({"action":"supprimer_compte"})", "champ_obligatoire", "mot_de_passe");
        // Documents by id.
        ligne("document : id en texte", "m13", "POST", "fichiers.php",
              R"({"action":"supprimer_document","id":"1"})", "champ_invalide", "id");
        // Document 1 belongs to m13, as the next row shows by deleting it. For m12 the answer is
        // "introuvable", which does not reveal that the id exists.
        ligne("document : id d'un autre", "m12", "POST", "fichiers.php",
              R"({"action":"supprimer_document","id":1})", "introuvable", "id");
        // Succeeds because the account is not yet verified. The document is back for the following
        // rows through the reset in init().
        ligne("document supprimé", "m13", "POST", "fichiers.php",
              R"({"action":"supprimer_document","id":1})", "", "", "medecin");
        ligne("image : type inconnu", "m12", "POST", "fichiers.php",
              R"({"action":"supprimer","type":"carte_professionnelle"})", "champ_invalide", "type");
        ligne("image demandée : type inconnu", "m12", "GET", "fichiers.php?type=photo", "",
              "champ_invalide", "type");
        // Nothing is wrong with the request here: "logo" is a known type, unlike "photo" above, so
        // the answer is "introuvable" and names no field.
        ligne("image absente", "m12", "GET", "fichiers.php?type=logo", "", "introuvable");
        // PCs.
        ligne("poste d'un compte en attente", "m13", "POST", "appareils.php",
              R"({"action":"enregistrer","nom":"PC","cle_publique":)"
              R"("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="})",
              "non_autorise");
        // The account is verified, unlike the one in the row before, so the request gets as far as
        // the key and the refusal names it.
        ligne("poste : clé non valable", "m12", "POST", "appareils.php",
              R"({"action":"enregistrer","nom":"PC","cle_publique":"abc"})", "champ_invalide",
              "cle_publique");
        ligne("poste inconnu révoqué", "m12", "POST", "appareils.php",
              R"({"action":"revoquer","id":99})", "introuvable", "id");
        ligne("postes sans jeton", "", "GET", "appareils.php", "", "non_connecte");
        // Forgotten password and sign-out.
        ligne("oubli : adresse inconnue", "", "POST", "mdp_oublie.php",
              R"({"email":"personne@exemple.cm","role":"medecin"})", "");
        // The address is that of a real sample pharmacy, so only the role can be refused.
        ligne("oubli : rôle inconnu", "", "POST", "mdp_oublie.php",
              R"({"email":"pharmacie@exemple.cm","role":"admin"})", "champ_invalide", "role");
        ligne("oubli : adresse non valable", "", "POST", "mdp_oublie.php",
              R"({"email":"pharmacie","role":"pharmacie"})", "email_invalide", "email");
        // With no session to end, signing out still counts as a success. No account key is given
        // because the answer carries no record to check.
        ligne("déconnexion sans jeton", "", "POST", "deconnexion.php", "{}", "");
    }
    // Plays one row: sign in if an account is named, send the request, then compare code, field
    // and success flag. The checks follow a fixed order, since reading the code needs an object
    // and reading the record needs a success.
    void routes() {
        QFETCH(QString, qui);
        QFETCH(QByteArray, methode);
        QFETCH(QString, fichier);
        QFETCH(QString, corps);
        QFETCH(QString, attendu);
        QFETCH(QString, champAttendu);
        QFETCH(QString, cle);

        const QString jeton = connecter(qui);
        // Compares in both directions. A sample account that could not sign in fails here, instead
        // of passing by accident in a row that expects "non_connecte".
        QCOMPARE(jeton.isEmpty(), qui.isEmpty());
        const Json demande =
            corps.isEmpty() ? Json(nullptr) : Json::parse(corps.toStdString(), nullptr, false);
        // A typing mistake in a row's JSON gives a discarded value, not an exception, and this
        // line reports it before anything is sent.
        QVERIFY(corps.isEmpty() || demande.is_object());
        const Reponse reponse = appeler(methode, fichier, demande, jeton);
        // Must come before code() and the other readers, which throw on a body that is not an
        // object. The raw answer is printed to show what came instead.
        QVERIFY2(reponse.corps.is_object(), reponse.brut.constData());
        QCOMPARE(code(reponse), attendu);
        QCOMPARE(champ(reponse), champAttendu);
        // The flag and the error code must agree: "ok" is true exactly when no code is expected.
        QCOMPARE(reussi(reponse), attendu.isEmpty());
        if (!cle.isEmpty()) {
            QVERIFY(reponse.corps[cle.toStdString()].is_object());
            QVERIFY(reponse.corps[cle.toStdString()]["id"].is_number_integer());
        }
        // Rows with an "action" are left out because their keys are instructions and not fields of
        // the record. Refused rows have no record to compare.
        if (attendu.isEmpty() && demande.is_object() && !demande.contains("action")) {
            // A change is answered with the stored record, texts trimmed.
            for (const auto& [champ, valeur] : demande.items()) {
                // Skips what the record does not give back as sent: passwords, the device name,
                // and the address, which may differ in case. For the row that sends " Kribi ", the
                // record must contain "Kribi". Inside this loop "champ" is the key of the pair and
                // hides the method of that name.
                if (!cle.isEmpty() && valeur.is_string() && champ != "mot_de_passe" &&
                    champ != "appareil" && champ != "email")
                    QCOMPARE(txt(reponse.corps[cle.toStdString()].value(champ, "")),
                             txt(valeur.get<std::string>()).trimmed());
            }
        }
    }

    // Registration of both sides: each refusal names its field; a success opens a session on
    // an account under review.
    void inscription_data() {
        // Each row is the form from formulaire() with at most one key changed. The value is
        // written as JSON and not as plain text, so a row can also change the type: false and
        // "true" are different cases below.
        QTest::addColumn<bool>("pharmacie");
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QString>("valeur"); // JSON text; empty: the key is left out
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<QString>("champAttendu");

        // An empty key leaves the form untouched. These two rows prove that the base forms
        // register, without which the refusals below would mean little.
        QTest::newRow("médecin") << false << u""_s << u""_s << u""_s << u""_s;
        QTest::newRow("pharmacie") << true << u""_s << u""_s << u""_s << u""_s;
        QTest::newRow("nom absent")
            << false << u"nom"_s << u""_s << u"champ_obligatoire"_s << u"nom"_s;
        // The quotes belong to the JSON text, so the value sent is a single space. It counts as
        // missing, just like a key that is left out.
        QTest::newRow("responsable blanc")
            << true << u"responsable"_s << u"\" \""_s << u"champ_obligatoire"_s << u"responsable"_s;
        QTest::newRow("numéro d'un caractère") << false << u"numero_ordre"_s << u"\"A\""_s
                                               << u"numero_ordre_invalide"_s << u"numero_ordre"_s;
        QTest::newRow("numéro accentué") << true << u"numero_ordre"_s << u"\"OP-é1\""_s
                                         << u"numero_ordre_invalide"_s << u"numero_ordre"_s;
        QTest::newRow("téléphone de 5 chiffres") << false << u"telephone"_s << u"\"12345\""_s
                                                 << u"telephone_invalide"_s << u"telephone"_s;
        QTest::newRow("e-mail sans point")
            << false << u"email"_s << u"\"a@b\""_s << u"email_invalide"_s << u"email"_s;
        QTest::newRow("e-mail à deux @")
            << true << u"email"_s << u"\"a@b@c.cm\""_s << u"email_invalide"_s << u"email"_s;
        QTest::newRow("mot de passe de 7") << false << u"mot_de_passe"_s << u"\"1234567\""_s
                                           << u"mot_de_passe_trop_court"_s << u"mot_de_passe"_s;
        // Eight spaces are long enough, yet the answer is "champ_obligatoire" and not
        // "mot_de_passe_trop_court": a blank password is treated as absent.
        QTest::newRow("mot de passe de 8 espaces")
            << false << u"mot_de_passe"_s << u"\"        \""_s << u"champ_obligatoire"_s
            << u"mot_de_passe"_s;
        // Eight accented letters take 16 bytes in UTF-8. The row expects success, so inscription()
        // also signs in with them afterwards and shows that they survive the round trip.
        QTest::newRow("mot de passe accentué de 8")
            << true << u"mot_de_passe"_s << u"\"éééééééé\""_s << u""_s << u""_s;
        QTest::newRow("conditions refusées")
            << false << u"accepte_conditions"_s << u"false"_s << u"conditions_non_acceptees"_s
            << u"accepte_conditions"_s;
        // Only the JSON value true is consent; the text "true" is refused in the same way as
        // false.
        QTest::newRow("conditions en texte")
            << true << u"accepte_conditions"_s << u"\"true\""_s << u"conditions_non_acceptees"_s
            << u"accepte_conditions"_s;
        QTest::newRow("pays inconnu")
            << false << u"pays"_s << u"\"FR\""_s << u"champ_invalide"_s << u"pays"_s;
        // "CI" registers while "FR" is refused just above, because the default settings list two
        // countries, as reglages() checks.
        QTest::newRow("second pays") << false << u"pays"_s << u"\"CI\""_s << u""_s << u""_s;
        QTest::newRow("nom trop long") << false << u"nom"_s << u"\"%1\""_s.arg(QString(201, u'x'))
                                       << u"champ_trop_long"_s << u"nom"_s;
        // The address differs from the sample account only by its capitals, so uniqueness is
        // decided without regard to case.
        QTest::newRow("e-mail pris, casse différente")
            << false << u"email"_s << u"\"MEDECIN.verifie@exemple.cm\""_s << u"email_deja_utilise"_s
            << u"email"_s;
        QTest::newRow("e-mail d'une pharmacie")
            << true << u"email"_s << u"\"pharmacie.attente@exemple.cm\""_s
            << u"email_deja_utilise"_s << u"email"_s;
        // The two tables are apart: a doctor may use a pharmacy's address.
        QTest::newRow("e-mail d'une pharmacie pour un médecin")
            << false << u"email"_s << u"\"pharmacie@exemple.cm\""_s << u""_s << u""_s;
    }
    // A refused row stops after its code and field. An accepted one goes on to use what it
    // received: the record, the token, the password, and finally the same form again, which must
    // now be refused.
    void inscription() {
        QFETCH(bool, pharmacie);
        QFETCH(QString, cle);
        QFETCH(QString, valeur);
        QFETCH(QString, attendu);
        QFETCH(QString, champAttendu);

        Json corps = formulaire(pharmacie);
        if (!cle.isEmpty()) {
            // An empty value removes the key altogether; to send an empty text a row has to write
            // two quotes. Parsing can throw here, so a malformed row stops the test.
            if (valeur.isEmpty())
                corps.erase(cle.toStdString());
            else
                corps[cle.toStdString()] = Json::parse(valeur.toStdString());
        }
        const char* compte = pharmacie ? "pharmacie" : "medecin";
        const Reponse reponse = appeler(
            "POST", pharmacie ? u"pharmacie_inscription.php"_s : u"inscription.php"_s, corps);
        QCOMPARE(code(reponse), attendu);
        QCOMPARE(champ(reponse), champAttendu);
        if (!attendu.isEmpty()) {
            // A refusal must not open a session.
            QVERIFY(!reponse.corps.contains("jeton"));
            return;
        }
        QVERIFY(reussi(reponse));
        // This is a reference into the answer, which therefore has to stay in scope and unchanged
        // until the last comparison.
        const Json& fiche = reponse.corps[compte];
        QCOMPARE(txt(fiche.value("email", "")), txt(minuscules(corps.value("email", ""))));
        QCOMPARE(txt(fiche.value("statut", "")), txt("en_attente"));
        // The fallback given to value() is the opposite of what is expected. A missing key then
        // fails the check instead of passing as the right answer; the same is done throughout the
        // file.
        QCOMPARE(fiche.value("email_verifie", true), false);
        QCOMPARE(fiche.value("identite_modifiable", false), true);
        QCOMPARE(fiche.value(pharmacie ? "peut_delivrer" : "peut_emettre", true), false);
        QVERIFY(fiche["documents"].is_array() && fiche["documents"].empty());
        QCOMPARE(txt(fiche.value("pays", "")), txt(corps.value("pays", "")));
        QVERIFY(!fiche.contains("mot_de_passe"));

        // The token opens the new account's profile; the password signs in.
        const QString jeton = QString::fromStdString(reponse.corps.value("jeton", ""));
        const Reponse profil =
            appeler("GET", pharmacie ? u"pharmacie_profil.php"_s : u"profil.php"_s, nullptr, jeton);
        // The profile must be the very record returned at registration. An ordered_json keeps its
        // keys in a sequence, so this comparison also requires them in the same order.
        QVERIFY(profil.corps[compte] == fiche);
        // Signs in with the address as it was typed, capitals included, although the record holds
        // it in lower case.
        const Reponse connexion =
            appeler("POST", pharmacie ? u"pharmacie_connexion.php"_s : u"connexion.php"_s,
                    Json{{"email", corps["email"]}, {"mot_de_passe", corps["mot_de_passe"]}});
        QVERIFY2(reussi(connexion), connexion.brut.constData());
        QVERIFY(connexion.corps[compte]["id"] == fiche["id"]);
        // A second registration with that address is refused.
        QCOMPARE(
            code(appeler("POST", pharmacie ? u"pharmacie_inscription.php"_s : u"inscription.php"_s,
                         corps)),
            u"email_deja_utilise"_s);
    }

    // Works byte by byte, which is enough for the plain ASCII addresses used here. The cast keeps
    // bytes above 127 from reaching tolower() as negative values, which it does not accept.
    // Although it stands among the slots, Qt Test does not run it, because it takes an argument
    // and returns a value.
    static std::string minuscules(std::string texte) {
        for (char& c : texte)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return texte;
    }

    // The settings as the service sends them, changed through the control; closed
    // registration refuses both sides.
    void reglages() {
        // Kept until the end of the test, where the settings after a reset are compared with it.
        const Reponse defaut = appeler("GET", u"config.php"_s);
        QVERIFY(reussi(defaut));
        QCOMPARE(defaut.corps.value("actif", false), true);
        QCOMPARE(defaut.corps.value("pharmacies_actif", false), true);
        QCOMPARE(defaut.corps.value("inscriptions_ouvertes", false), true);
        QVERIFY(defaut.corps.value("url_verification", "").starts_with("https://"));
        const Json& pays = defaut.corps["pays"];
        QVERIFY(pays.is_array() && pays.size() == 2);
        QCOMPARE(txt(pays[0].value("code", "")), txt("CM"));
        QVERIFY(pays[0]["validite_jours"].is_number_integer());
        QCOMPARE(pays[0].value("validite_jours", 0), 90);

        // The control changes only the keys it is given. A null removes the setting, so
        // "pharmacies_actif" disappears from the answer below instead of becoming false.
        const Reponse change =
            appeler("POST", u"/_controle/ordonnances/config"_s,
                    Json{{"inscriptions_ouvertes", false}, {"pharmacies_actif", nullptr}});
        QCOMPARE(change.statut, 200);
        const Reponse ferme = appeler("GET", u"config.php"_s);
        QCOMPARE(ferme.corps.value("inscriptions_ouvertes", true), false);
        QVERIFY(!ferme.corps.contains("pharmacies_actif"));
        // The forms are the ones that register in inscription(), so the closed setting is the only
        // reason for a refusal. One switch governs both sides.
        for (const bool pharmacie : {false, true}) {
            const Reponse refus =
                appeler("POST", pharmacie ? u"pharmacie_inscription.php"_s : u"inscription.php"_s,
                        formulaire(pharmacie));
            QCOMPARE(code(refus), u"inscriptions_fermees"_s);
        }
        // Without countries in the settings, any country code registers.
        appeler("POST", u"/_controle/ordonnances/config"_s,
                Json{{"inscriptions_ouvertes", true}, {"pays", nullptr}});
        // "GA" stands for a code that nothing in the settings mentions. With the list removed, the
        // service has nothing to compare it with and accepts it.
        Json ailleurs = formulaire(false);
        ailleurs["pays"] = "GA";
        QVERIFY(reussi(appeler("POST", u"inscription.php"_s, ailleurs)));
        // A reset brings the settings back.
        init();
        // Compares the whole answer, so a setting that was removed, changed or left behind would
        // show.
        QVERIFY(appeler("GET", u"config.php"_s).corps == defaut.corps);
    }

    // Five failed sign-ins of one address within the quarter hour lock it, even for the
    // right password; other addresses and the other side are not held.
    void limiteDesTentatives() {
        // The address is a real one and only the password is wrong, so these failures count
        // against an existing account.
        const Json faux{{"email", "medecin.verifie@exemple.cm"}, {"mot_de_passe", "faux"}};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(code(appeler("POST", u"connexion.php"_s, faux)), u"identifiants_incorrects"_s);
        // The sixth attempt has the right password and is still refused. Its capitals show that
        // the count belongs to the address without regard to case, so changing the case does not
        // give new attempts.
        const Reponse bloquee = appeler(
            "POST", u"connexion.php"_s,
            Json{{"email", "MEDECIN.verifie@exemple.cm"}, {"mot_de_passe", "ordonnance-12"}});
        QCOMPARE(code(bloquee), u"trop_de_tentatives"_s);
        QCOMPARE(bloquee.statut, 429);
        QVERIFY(!connecter(u"m13"_s).isEmpty());
        QVERIFY(!connecter(u"p40"_s).isEmpty());

        // A success clears the count: four failures, a success, four more still pass.
        init();
        // Each round makes four failures, one below the limit, and then succeeds. If the success
        // did not clear the count, the first failure of the second round would be the fifth and
        // the next one would already answer "trop_de_tentatives".
        for (int tour = 0; tour < 2; ++tour) {
            for (int i = 0; i < 4; ++i)
                QCOMPARE(code(appeler("POST", u"connexion.php"_s, faux)),
                         u"identifiants_incorrects"_s);
            QVERIFY(!connecter(u"m12"_s).isEmpty());
        }
        // Wrong current passwords count too.
        const QString jeton = connecter(u"m12"_s);
        // The sign-in just before left the count at zero. Five deletion requests with a wrong
        // password then fill it, and the sixth is refused although its password is right, so the
        // account is still there.
        for (int i = 0; i < 5; ++i)
            appeler("POST", u"profil.php"_s,
                    Json{{"action", "supprimer_compte"}, {"mot_de_passe", "faux"}}, jeton);
        QCOMPARE(
            code(appeler("POST", u"profil.php"_s,
                         Json{{"action", "supprimer_compte"}, {"mot_de_passe", "ordonnance-12"}},
                         jeton)),
            u"trop_de_tentatives"_s);
        // The lock stops password checks, not sessions that are already open: the token used for
        // the failures still reads the profile.
        QVERIFY(reussi(appeler("GET", u"profil.php"_s, nullptr, jeton)));
    }

    // A new password replaces the old one; sign-out ends only its own session.
    void motDePasseEtDeconnexion() {
        // Two sessions of one account. The first changes the password and signs out; the second
        // only watches what happens to it.
        const QString jeton = connecter(u"p40"_s);
        const QString autre = connecter(u"p40"_s);
        QVERIFY(reussi(appeler("POST", u"pharmacie_profil.php"_s,
                               Json{{"action", "changer_mdp"},
                                    {"mot_de_passe", "ordonnance-40"},
                                    {"nouveau_mot_de_passe", "nouveau secret"}},
                               jeton)));
        // The old password is tried before the new one, so both halves of the change are seen: the
        // old one no longer works and the new one does.
        QCOMPARE(code(appeler(
                     "POST", u"pharmacie_connexion.php"_s,
                     Json{{"email", "pharmacie@exemple.cm"}, {"mot_de_passe", "ordonnance-40"}})),
                 u"identifiants_incorrects"_s);
        QVERIFY(reussi(
            appeler("POST", u"pharmacie_connexion.php"_s,
                    Json{{"email", "pharmacie@exemple.cm"}, {"mot_de_passe", "nouveau secret"}})));

        QVERIFY(reussi(appeler("POST", u"deconnexion.php"_s, Json::object(), jeton)));
        QCOMPARE(code(appeler("GET", u"pharmacie_profil.php"_s, nullptr, jeton)),
                 u"non_connecte"_s);
        // The second session has outlived both the password change and the other session's
        // sign-out.
        QVERIFY(reussi(appeler("GET", u"pharmacie_profil.php"_s, nullptr, autre)));
        // Signing out twice is no failure.
        QVERIFY(reussi(appeler("POST", u"deconnexion.php"_s, Json::object(), jeton)));
    }

    // Deletion ends every session of the account and frees its address; a doctor's PCs are
    // revoked with it.
    void suppressionDuCompte() {
        // Two sessions again, so that the deletion made through one can be seen to end the other
        // as well.
        const QString jeton = connecter(u"m12"_s);
        const QString autre = connecter(u"m12"_s);
        QVERIFY(reussi(appeler("POST", u"appareils.php"_s,
                               Json{{"action", "enregistrer"},
                                    {"nom", "Cabinet"},
                                    {"cle_publique", std::string(43, 'A') + "="}},
                               jeton)));
        QVERIFY(reussi(appeler(
            "POST", u"profil.php"_s,
            Json{{"action", "supprimer_compte"}, {"mot_de_passe", "ordonnance-12"}}, jeton)));
        // The session that asked for the deletion ends too; no separate sign-out is needed.
        for (const QString& ancien : {jeton, autre})
            QCOMPARE(code(appeler("GET", u"profil.php"_s, nullptr, ancien)), u"non_connecte"_s);
        QCOMPARE(code(appeler("POST", u"connexion.php"_s,
                              Json{{"email", "medecin.verifie@exemple.cm"},
                                   {"mot_de_passe", "ordonnance-12"}})),
                 u"identifiants_incorrects"_s);

        // Registers again with the freed address. Had the deletion kept the address, the answer
        // would be "email_deja_utilise".
        Json corps = formulaire(false);
        corps["email"] = "medecin.verifie@exemple.cm";
        const Reponse nouveau = appeler("POST", u"inscription.php"_s, corps);
        QVERIFY2(reussi(nouveau), nouveau.brut.constData());
        // Account 12 is the deleted one. A new id keeps anything still filed under the old one
        // away from the new account, which the two checks below confirm for pictures and PCs.
        QVERIFY(nouveau.corps["medecin"].value("id", 0) != 12);
        const QString jetonNouveau = QString::fromStdString(nouveau.corps.value("jeton", ""));
        // The new account neither inherits the old pictures nor its PCs.
        QCOMPARE(appeler("GET", u"fichiers.php?type=signature"_s, nullptr, jetonNouveau).statut,
                 404);
        QVERIFY(appeler("GET", u"appareils.php"_s, nullptr, jetonNouveau).corps["appareils"] ==
                Json::array());

        // The pharmacy side is deleted through its own route. It has no PCs or pictures to follow,
        // so the end of the session is what is checked.
        const QString pharmacie = connecter(u"p41"_s);
        QVERIFY(reussi(appeler(
            "POST", u"pharmacie_profil.php"_s,
            Json{{"action", "supprimer_compte"}, {"mot_de_passe", "ordonnance-41"}}, pharmacie)));
        QCOMPARE(code(appeler("GET", u"pharmacie_profil.php"_s, nullptr, pharmacie)),
                 u"non_connecte"_s);
    }

    // Uploads: JPEG or PNG only, 1 MiB for a picture and 5 MiB for a document, documents
    // of the account's kind only and locked once the account is verified.
    void envois_data() {
        QTest::addColumn<QString>("qui");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("attendu");

        // Pads a file start to exactly n bytes, which must be at least the length of the start.
        // For the 1 MiB row, the 10 JPEG bytes are followed by 1048566 bytes of filler, so the
        // format is recognised and only the size is tested.
        const auto taille = [](const QByteArray& debut, qsizetype n) -> QByteArray {
            return debut + QByteArray(n - debut.size(), 'x');
        };
        QTest::newRow("signature PNG") << u"m12"_s << u"signature"_s << png << u""_s;
        // 1 << 20 is 1048576 bytes, exactly the limit, and passes; the next row has one byte more
        // and is refused. The document rows do the same around 5 << 20, or 5242880 bytes.
        QTest::newRow("logo JPEG de 1 Mio")
            << u"m12"_s << u"logo"_s << taille(jpeg, 1 << 20) << u""_s;
        QTest::newRow("cachet au-delà de 1 Mio")
            << u"m12"_s << u"cachet"_s << taille(jpeg, (1 << 20) + 1) << u"fichier_trop_grand"_s;
        QTest::newRow("signature GIF")
            << u"m12"_s << u"signature"_s << QByteArray("GIF89a....") << u"format_non_accepte"_s;
        QTest::newRow("image d'établissement")
            << u"m12"_s << u"logo_structure"_s << png << u"champ_invalide"_s;
        // The file and its type would both be accepted, so the refusal comes from the account
        // being verified already.
        QTest::newRow("document d'un compte vérifié")
            << u"m12"_s << u"piece_identite"_s << jpeg << u"documents_verrouilles"_s;
        QTest::newRow("document de 5 Mio")
            << u"m13"_s << u"piece_identite"_s << taille(jpeg, 5 << 20) << u""_s;
        QTest::newRow("document au-delà de 5 Mio")
            << u"m13"_s << u"autre"_s << taille(png, (5 << 20) + 1) << u"fichier_trop_grand"_s;
        QTest::newRow("document PDF")
            << u"m13"_s << u"autre"_s << QByteArray("%PDF-1.7") << u"format_non_accepte"_s;
        QTest::newRow("autorisation d'un médecin")
            << u"m13"_s << u"autorisation"_s << jpeg << u"champ_invalide"_s;
        // The type that was refused for a doctor in the row above is accepted here: each side has
        // its own list of documents.
        QTest::newRow("autorisation d'une pharmacie")
            << u"p41"_s << u"autorisation"_s << png << u""_s;
        QTest::newRow("signature d'une pharmacie")
            << u"p41"_s << u"signature"_s << png << u"champ_invalide"_s;
        QTest::newRow("document d'une pharmacie vérifiée")
            << u"p40"_s << u"carte_professionnelle"_s << png << u"documents_verrouilles"_s;
        // An empty name does not start with "p", so this goes to the doctor's route, without a
        // token.
        QTest::newRow("sans session") << u""_s << u"signature"_s << png << u"non_connecte"_s;
    }
    void envois() {
        QFETCH(QString, qui);
        QFETCH(QString, type);
        QFETCH(QByteArray, octets);
        QFETCH(QString, attendu);

        const bool pharmacie = qui.startsWith(u'p');
        const QString fichier = pharmacie ? u"pharmacie_fichiers.php"_s : u"fichiers.php"_s;
        const QString jeton = connecter(qui);
        const Reponse reponse = envoyer(fichier, jeton, type, octets);
        QCOMPARE(code(reponse), attendu);
        if (!attendu.isEmpty())
            return;
        const Json& fiche = reponse.corps[pharmacie ? "pharmacie" : "medecin"];
        // Separates pictures from documents, because the two are stored and read back differently.
        // The list holds only the picture types that a row uploads with success; an accepted row
        // for another picture type has to be added here, or it would be looked for among the
        // documents.
        if (type == u"signature" || type == u"logo") {
            // The record tells whether a picture exists by a flag named after its type, such as
            // "a_logo".
            QCOMPARE(fiche.value("a_" + type.toStdString(), false), true);
            const Reponse image = appeler("GET", u"fichiers.php?type="_s + type, nullptr, jeton);
            QCOMPARE(image.statut, 200);
            // The picture must come back byte for byte. The raw body is compared, since it is not
            // JSON.
            QCOMPARE(image.brut, octets);
            return;
        }
        // A new document is expected at the end of the list. The sample account may already have
        // others, so only the last one is examined.
        const Json& dernier = fiche["documents"].back();
        QCOMPARE(txt(dernier.value("type", "")), txt(type.toStdString()));
        QVERIFY(dernier["id"].is_number_integer());
        QVERIFY(QDateTime::fromString(QString::fromStdString(dernier.value("cree_le", "")),
                                      u"yyyy-MM-dd HH:mm:ss"_s)
                    .isValid());
    }

    // The documents count is bounded; deleting one frees a place. A deleted picture is gone.
    void documentsEtImages() {
        const QString jeton = connecter(u"m13"_s);
        Reponse reponse;
        // The account starts with one document, so nine uploads bring it to ten. The loop runs
        // from 1 to 9 for that reason, and the size check below fails if the sample data changes.
        for (int i = 1; i < 10; ++i) {
            reponse = envoyer(u"fichiers.php"_s, jeton, u"autre"_s, jpeg);
            QVERIFY2(reussi(reponse), reponse.brut.constData());
        }
        QCOMPARE(reponse.corps["medecin"]["documents"].size(), std::size_t(10));
        QCOMPARE(code(envoyer(u"fichiers.php"_s, jeton, u"autre"_s, jpeg)), u"trop_de_documents"_s);
        // Takes a document from the middle of the list, the fourth, and copies its id so that the
        // value no longer depends on the answer it came from.
        const Json id = reponse.corps["medecin"]["documents"][3]["id"];
        const Reponse apres = appeler("POST", u"fichiers.php"_s,
                                      Json{{"action", "supprimer_document"}, {"id", id}}, jeton);
        QCOMPARE(apres.corps["medecin"]["documents"].size(), std::size_t(9));
        for (const Json& document : apres.corps["medecin"]["documents"])
            QVERIFY(document["id"] != id);
        // Nine documents are left, so this one makes ten again and is accepted where the eleventh
        // was refused.
        QVERIFY(reussi(envoyer(u"fichiers.php"_s, jeton, u"autre"_s, jpeg)));

        // Once verified, the documents stay as they are.
        QCOMPARE(appeler("POST", u"/_controle/ordonnances/compte"_s,
                         Json{{"email", "medecin.attente@exemple.cm"},
                              {"compte", {{"statut", "verifie"}}}})
                     .statut,
                 200);
        // The session was opened before the account was verified, and no new sign-in takes place:
        // the lock follows the account's present state, not its state when the token was given.
        QCOMPARE(code(appeler("POST", u"fichiers.php"_s,
                              Json{{"action", "supprimer_document"}, {"id", 1}}, jeton)),
                 u"documents_verrouilles"_s);
        const Reponse profil = appeler("GET", u"profil.php"_s, nullptr, jeton);
        QCOMPARE(profil.corps["medecin"].value("identite_modifiable", true), false);
        QCOMPARE(profil.corps["medecin"].value("peut_emettre", false), true);
        QCOMPARE(code(appeler("POST", u"profil.php"_s, Json{{"nom", "Autre"}}, jeton)),
                 u"identite_verrouillee"_s);

        const QString medecin = connecter(u"m12"_s);
        // Only the signature is deleted. The last line of the test shows that the stamp of the
        // same account is still served, so the deletion is limited to the type named.
        const Reponse sansSignature =
            appeler("POST", u"fichiers.php"_s, Json{{"action", "supprimer"}, {"type", "signature"}},
                    medecin);
        QCOMPARE(sansSignature.corps["medecin"].value("a_signature", true), false);
        QCOMPARE(appeler("GET", u"fichiers.php?type=signature"_s, nullptr, medecin).statut, 404);
        QCOMPARE(appeler("GET", u"fichiers.php?type=cachet"_s, nullptr, medecin).statut, 200);
    }

    // The doctor's PCs with their state; only active ones count against the limit, and a
    // doctor revokes only their own.
    void appareils() {
        const QString jeton = connecter(u"m12"_s);
        // All the PCs are registered with the same key, which the service allows; only the name
        // and the id tell them apart. The key has 44 base64 characters, which make 32 bytes. The
        // last letter before the sign "=" is A because it carries two unused bits that should be
        // zero, and B would set one of them.
        const auto enregistrer = [&](const char* nom) {
            return appeler("POST", u"appareils.php"_s,
                           Json{{"action", "enregistrer"},
                                {"nom", nom},
                                {"cle_publique", std::string(42, 'B') + "A="}},
                           jeton);
        };
        // Filled in order of registration, so ids[1] is the PC named "Maison".
        QList<qint64> ids;
        for (const char* nom : {"Cabinet", "Maison", "Portable"}) {
            const Reponse reponse = enregistrer(nom);
            QVERIFY2(reussi(reponse), reponse.brut.constData());
            QCOMPARE(txt(reponse.corps["appareil"].value("nom", "")), txt(nom));
            ids << reponse.corps["appareil"].value("id", qint64(0));
        }
        QCOMPARE(code(enregistrer("Quatrième")), u"trop_d_appareils"_s);

        // The refused fourth PC must not appear, hence exactly three entries.
        const Json liste = appeler("GET", u"appareils.php"_s, nullptr, jeton).corps["appareils"];
        QCOMPARE(liste.size(), std::size_t(3));
        // Each PC already has a valid date of last contact, although it has done nothing since it
        // was registered.
        for (const Json& appareil : liste) {
            QCOMPARE(txt(appareil.value("statut", "")), txt("actif"));
            QVERIFY(QDateTime::fromString(
                        QString::fromStdString(appareil.value("dernier_contact", "")), Qt::ISODate)
                        .isValid());
        }

        // Another doctor tries to revoke a PC that exists. The answer is the same as for an
        // unknown id, and that doctor's own list stays empty.
        const QString autre = connecter(u"m14"_s);
        QCOMPARE(code(appeler("POST", u"appareils.php"_s,
                              Json{{"action", "revoquer"}, {"id", ids[1]}}, autre)),
                 u"introuvable"_s);
        QVERIFY(appeler("GET", u"appareils.php"_s, nullptr, autre).corps["appareils"] ==
                Json::array());
        const Reponse revoque = appeler("POST", u"appareils.php"_s,
                                        Json{{"action", "revoquer"}, {"id", ids[1]}}, jeton);
        QVERIFY(reussi(revoque));
        // Revoking keeps the entry and changes only its state: there are still three, in the same
        // order, with the second one revoked and the first untouched.
        QCOMPARE(revoque.corps["appareils"].size(), std::size_t(3));
        QCOMPARE(txt(revoque.corps["appareils"][1].value("statut", "")), txt("revoque"));
        QCOMPARE(txt(revoque.corps["appareils"][0].value("statut", "")), txt("actif"));
        // Two active PCs and a revoked one leave room for this one, which was refused earlier when
        // three were active.
        QVERIFY(reussi(enregistrer("Quatrième")));
    }
};

// Creates an application object without a graphical interface; the event loops in attendre() need
// one. The include after it brings in the generated meta-object code, which is required because
// the class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestComptesLocaux)
#include "test_comptes_locaux.moc"
