// The user's messages for failures of the prescription service: the whole code table in
// the three languages, character for character, the general message for everything else,
// and the attempts left after a wrong PIN.

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_erreur.h"
#include "donnees/ordonnances/ord_messages.h"

#include <QTest>
#include <stdexcept>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The general texts are expected in three situations: codes outside the table, exceptions of other
// types, and a null exception pointer.
const QString generalFr = u"Une erreur s'est produite. Réessayez."_s;
const QString generalEn = u"Something went wrong. Please try again."_s;
const QString generalDe = u"Etwas ist schiefgelaufen. Bitte versuchen Sie es erneut."_s;

// The parameter is the base class std::exception, so an OrdErreur passed here must be recognised
// by its run-time type, as in a handler that catches by base reference.
QString message(const QString& langue, const std::exception& erreur) {
    return messageErreurOrd(l10n::lookupS(langue), erreur);
}

// Builds the error with a fixed status and no field, so the answer's JSON is the one thing that
// varies between cases. The test slot of the same name hides this function inside the class, which
// is why it is called there as ::pinIncorrect.
OrdErreur pinIncorrect(Json reponse) {
    return OrdErreur(u"pin_incorrect"_s, 200, std::nullopt, std::move(reponse));
}

} // namespace

// Keeps no state and needs neither key nor service: the tests build an error in memory and compare
// the text that messageErreurOrd returns. Qt Test feeds a slot from the one of the same name
// ending in _data, so renaming one of a pair means renaming both.
class TestOrdMessages final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void table_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QString>("attendu");
        // Turns one code into three rows, one for each language, named for example "reseau fr",
        // "reseau en" and "reseau de", so a failure names both the code and the language.
        const auto ligne = [](const char* code, const QString& fr, const QString& en,
                              const QString& de) {
            const QString c = QString::fromLatin1(code);
            QTest::addRow("%s fr", code) << c << u"fr"_s << fr;
            QTest::addRow("%s en", code) << c << u"en"_s << en;
            QTest::addRow("%s de", code) << c << u"de"_s << de;
        };
        ligne("reseau", u"Pas de connexion au serveur. Vérifiez votre connexion internet."_s,
              u"Could not reach the server. Please check your internet connection."_s,
              u"Keine Verbindung zum Server. Bitte prüfen Sie Ihre Internetverbindung."_s);
        // The 30 days are written out in the expected text, so a message that announced a
        // different limit would fail in the three languages.
        ligne(
            "poste_sans_contact",
            u"Ce poste n'a pas été connecté au serveur depuis plus de 30 jours. Connectez-le à Internet pour émettre des ordonnances."_s,
            u"This computer has not been connected to the server for more than 30 days. Connect it to the Internet to issue prescriptions."_s,
            u"Dieser PC war seit über 30 Tagen nicht mit dem Server verbunden. Verbinden Sie ihn mit dem Internet, um Rezepte auszustellen."_s);
        // Close to "reseau", but for a PC that has no offline set-up to fall back on, so the text
        // has to name both causes.
        ligne(
            "poste_non_enregistre",
            u"Pas de connexion, et ce poste n'est pas configuré pour les ordonnances hors ligne."_s,
            u"No connection, and this computer is not set up for offline prescriptions."_s,
            u"Keine Verbindung, und dieser PC ist nicht für Offline-Rezepte eingerichtet."_s);
        ligne("trop_d_appareils",
              u"Nombre maximal de postes atteint. Révoquez d'abord un ancien poste."_s,
              u"Maximum number of computers reached. Revoke an old one first."_s,
              u"Höchstzahl an PCs erreicht. Sperren Sie zuerst einen alten PC."_s);
        // The text leaves open which of the two entries was wrong.
        ligne("identifiants_incorrects", u"E-mail ou mot de passe incorrect."_s,
              u"Incorrect e-mail or password."_s, u"E-Mail oder Passwort falsch."_s);
        ligne("email_deja_utilise", u"Un compte existe déjà avec cette adresse e-mail."_s,
              u"An account with this e-mail address already exists."_s,
              u"Mit dieser E-Mail-Adresse gibt es bereits ein Konto."_s);
        ligne("trop_de_tentatives", u"Trop de tentatives. Réessayez plus tard."_s,
              u"Too many attempts. Please try again later."_s,
              u"Zu viele Versuche. Bitte versuchen Sie es später erneut."_s);
        ligne("email_invalide", u"Adresse e-mail non valable."_s, u"Invalid e-mail address."_s,
              u"Ungültige E-Mail-Adresse."_s);
        ligne("numero_ordre_invalide", u"Numéro d'Ordre non valable."_s,
              u"Invalid medical council number."_s, u"Ungültige Kammernummer."_s);
        ligne("telephone_invalide", u"Numéro de téléphone non valable."_s,
              u"Invalid phone number."_s, u"Ungültige Telefonnummer."_s);
        // Unlike its neighbours this text is a fragment with no final full stop, and the
        // comparison is exact, so adding one fails the row.
        ligne("mot_de_passe_trop_court", u"8 caractères au moins"_s, u"At least 8 characters"_s,
              u"Mindestens 8 Zeichen"_s);
        ligne("conditions_non_acceptees", u"Veuillez accepter les conditions d'utilisation."_s,
              u"Please accept the terms of use."_s,
              u"Bitte akzeptieren Sie die Nutzungsbedingungen."_s);
        ligne("inscriptions_fermees", u"Les inscriptions sont fermées pour le moment."_s,
              u"Registration is currently closed."_s,
              u"Registrierungen sind derzeit geschlossen."_s);
        ligne("identite_verrouillee",
              u"Le nom et le numéro d'Ordre ne peuvent plus être modifiés."_s,
              u"Your name and medical council number can no longer be changed."_s,
              u"Name und Kammernummer können nicht mehr geändert werden."_s);
        ligne("non_connecte", u"Votre session a expiré. Connectez-vous à nouveau."_s,
              u"Your session has expired. Please sign in again."_s,
              u"Ihre Sitzung ist abgelaufen. Bitte melden Sie sich erneut an."_s);
        ligne("fichier_trop_grand", u"Fichier trop volumineux."_s, u"File too large."_s,
              u"Datei zu groß."_s);
        ligne("format_non_accepte", u"Format non accepté. Utilisez une photo JPEG ou PNG."_s,
              u"Format not accepted. Please use a JPEG or PNG photo."_s,
              u"Format nicht unterstützt. Bitte ein JPEG- oder PNG-Foto verwenden."_s);
        ligne("trop_de_documents",
              u"Nombre maximum de justificatifs atteint. Supprimez-en un ou contactez-nous."_s,
              u"Maximum number of documents reached. Delete one or contact us."_s,
              u"Höchstzahl an Nachweisen erreicht. Löschen Sie einen oder kontaktieren Sie uns."_s);
        // The French text has a no-break space before the colon, written as an escape because it
        // looks like an ordinary space in the source. The English and German texts have no space
        // there.
        ligne(
            "documents_verrouilles",
            u"Votre compte est vérifié\u00a0: les justificatifs ne peuvent plus être modifiés. Pour un changement, contactez-nous."_s,
            u"Your account is verified: the documents can no longer be changed. Please contact us for any change."_s,
            u"Ihr Konto ist geprüft: Die Nachweise können nicht mehr geändert werden. Für Änderungen kontaktieren Sie uns bitte."_s);
        ligne("non_autorise", u"Votre compte doit être vérifié pour émettre des ordonnances."_s,
              u"Your account must be verified to issue prescriptions."_s,
              u"Ihr Konto muss geprüft sein, um Rezepte auszustellen."_s);
        ligne("ordonnance_vide", u"Ajoutez au moins un médicament."_s,
              u"Add at least one medicine."_s, u"Fügen Sie mindestens ein Arzneimittel hinzu."_s);
        ligne("trop_de_lignes", u"30 médicaments au maximum par ordonnance."_s,
              u"At most 30 medicines per prescription."_s,
              u"Höchstens 30 Arzneimittel pro Rezept."_s);
        // This code and the next two share one text. The error built in table() names a field,
        // "email", and the expected text does not mention it.
        ligne("champ_obligatoire", u"Vérifiez les informations saisies."_s,
              u"Check the information you entered."_s, u"Prüfen Sie Ihre Eingaben."_s);
        ligne("champ_invalide", u"Vérifiez les informations saisies."_s,
              u"Check the information you entered."_s, u"Prüfen Sie Ihre Eingaben."_s);
        ligne("champ_trop_long", u"Vérifiez les informations saisies."_s,
              u"Check the information you entered."_s, u"Prüfen Sie Ihre Eingaben."_s);
        ligne("introuvable",
              u"Aucune ordonnance ne correspond à ce code. Méfiez-vous de ce document."_s,
              u"No prescription matches this code. Be wary of this document."_s,
              u"Zu diesem Code gibt es kein Rezept. Seien Sie bei diesem Dokument vorsichtig."_s);
        ligne("non_annulable", u"Cette ordonnance ne peut plus être annulée."_s,
              u"This prescription can no longer be cancelled."_s,
              u"Dieses Rezept kann nicht mehr storniert werden."_s);
        // From here on several French texts use the typographic apostrophe U+2019, while earlier
        // ones such as "n'a pas" use the straight one. The two are different characters to
        // QCOMPARE, so they must not be made uniform on one side alone.
        ligne("pin_bloque", u"Trop d\u2019essais. Réessayez dans une heure."_s,
              u"Too many attempts. Try again in an hour."_s,
              u"Zu viele Versuche. Versuchen Sie es in einer Stunde erneut."_s);
        ligne(
            "ligne_deja_delivree",
            u"Ce médicament vient d\u2019être délivré, peut-être dans une autre pharmacie. Rouvrez l\u2019ordonnance pour voir l\u2019état actuel."_s,
            u"This medicine has just been dispensed, perhaps at another pharmacy. Reopen the prescription to see its current state."_s,
            u"Dieses Arzneimittel wurde gerade abgegeben, vielleicht in einer anderen Apotheke. Öffnen Sie das Rezept erneut, um den aktuellen Stand zu sehen."_s);
        ligne(
            "non_delivrable",
            u"Cette ordonnance ne peut plus être délivrée (annulée, expirée ou déjà entièrement délivrée)."_s,
            u"This prescription can no longer be dispensed (cancelled, expired or already fully dispensed)."_s,
            u"Dieses Rezept kann nicht mehr eingelöst werden (storniert, abgelaufen oder bereits vollständig abgegeben)."_s);
        ligne("trop_tot", u"Trop tôt pour le renouvellement suivant."_s,
              u"Too early for the next refill."_s, u"Zu früh für die nächste Wiederholung."_s);
        ligne("substitution_interdite", u"Ce médicament est non substituable."_s,
              u"This medicine must not be substituted."_s,
              u"Dieses Arzneimittel ist nicht austauschbar."_s);
        ligne("fonction_inactive",
              u"La délivrance des ordonnances n\u2019est pas encore ouverte."_s,
              u"Dispensing of prescriptions is not open yet."_s,
              u"Das Einlösen von Rezepten ist noch nicht freigeschaltet."_s);
        ligne("aucune_ligne", u"Choisissez au moins un médicament."_s,
              u"Choose at least one medicine."_s, u"Wählen Sie mindestens ein Arzneimittel."_s);
        ligne("trop_de_modeles", u"Nombre maximum de modèles atteint (100). Supprimez-en un."_s,
              u"Maximum number of templates reached (100). Delete one."_s,
              u"Höchstzahl an Vorlagen erreicht (100). Löschen Sie eine."_s);
        // Codes outside the table, among them those the transport makes itself.
        ligne("reponse_invalide", generalFr, generalEn, generalDe);
        ligne("inconnue", generalFr, generalEn, generalDe);
        // An empty code is an ordinary input that leads to the general message, not to an empty
        // one.
        ligne("", generalFr, generalEn, generalDe);
        // Codes are matched with regard to case: "RESEAU" is not "reseau" and gets the general
        // message.
        ligne("RESEAU", generalFr, generalEn, generalDe);
    }
    void table() {
        QFETCH(QString, code);
        QFETCH(QString, langue);
        QFETCH(QString, attendu);
        // Status, field and answer are the same for each row, and the answer names the error "x".
        // The text can therefore come only from the code given to the constructor, not from the
        // JSON.
        const OrdErreur erreur(code, 400, u"email"_s, Json{{"ok", false}, {"erreur", "x"}});
        QCOMPARE(message(langue, erreur), attendu);
        // The same through a captured exception, as a catch (...) hands it on.
        QCOMPARE(messageErreurOrd(l10n::lookupS(langue), std::make_exception_ptr(erreur)), attendu);
    }

    void autresErreurs() {
        // The exception's own text, here "type", must not reach the user; the same goes for the
        // standard library error on the next line.
        QCOMPARE(message(u"fr"_s, std::runtime_error("type")), generalFr);
        QCOMPARE(message(u"de"_s, std::out_of_range("clé")), generalDe);
        const S& en = l10n::lookupS(u"en");
        // An int is not a std::exception, so it slips past a handler for that type and needs a
        // catch-all one.
        QCOMPARE(messageErreurOrd(en, std::make_exception_ptr(42)), generalEn);
        // Rethrowing a null exception_ptr is undefined behaviour, so the pointer has to be tested
        // before it is rethrown.
        QCOMPARE(messageErreurOrd(en, std::exception_ptr()), generalEn);
    }

    void pinIncorrect_data() {
        QTest::addColumn<QByteArray>("reponse");
        QTest::addColumn<QString>("fr");
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("de");
        // Makes the three expected sentences from one number, which must appear as plain digits
        // with no grouping, even for the nineteen-digit limits below.
        const auto cas = [](const char* nom, const char* reponse, const char* nombre) {
            const QString n = QString::fromLatin1(nombre);
            QTest::newRow(nom) << QByteArray(reponse)
                               << u"Code PIN incorrect. Essais restants\u00a0: "_s + n
                               << u"Wrong PIN. Attempts left: "_s + n
                               << u"Falsche PIN. Verbleibende Versuche: "_s + n;
        };
        cas("entier", R"({"erreur": "pin_incorrect", "essais_restants": 3})", "3");
        // The fraction is cut off, not rounded: 2.9 gives 2, and further down -1.5 gives -1,
        // towards zero.
        cas("fraction tronquée", R"({"essais_restants": 2.9})", "2");
        cas("2.0", R"({"essais_restants": 2.0})", "2");
        cas("négatif", R"({"essais_restants": -1.5})", "-1");
        cas("absent", R"({"erreur": "pin_incorrect"})", "0");
        cas("null", R"({"essais_restants": null})", "0");
        cas("texte", R"({"essais_restants": "x"})", "0");
        // A number written as text is not parsed, so "2" counts as absent and shows 0. In the same
        // way true does not become 1 in the next case.
        cas("texte chiffré", R"({"essais_restants": "2"})", "0");
        cas("booléen", R"({"essais_restants": true})", "0");
        cas("liste", R"({"essais_restants": [1]})", "0");
        // This is the largest unsigned 64-bit value, one the JSON library can hold as an integer.
        // Put into a signed 64-bit number it would wrap to -1; the expected result is the signed
        // maximum.
        cas("entier énorme", R"({"essais_restants": 18446744073709551615})", "9223372036854775807");
        // Converting a double outside the range of the integer type is undefined in C++, so the
        // limits have to be applied before the conversion: 1e300 gives the maximum and -1e300 the
        // minimum.
        cas("réel énorme", R"({"essais_restants": 1e300})", "9223372036854775807");
        cas("réel très négatif", R"({"essais_restants": -1e300})", "-9223372036854775808");
    }
    void pinIncorrect() {
        QFETCH(QByteArray, reponse);
        // The answer is parsed from text so that the parser chooses the kind of number (signed,
        // unsigned or floating), as it would for an answer from the service.
        const OrdErreur erreur = ::pinIncorrect(Json::parse(reponse.toStdString()));
        // QTEST takes the expected value from the named column of the current row, so the names
        // here must match those added in pinIncorrect_data.
        QTEST(message(u"fr"_s, erreur), "fr");
        QTEST(message(u"en"_s, erreur), "en");
        QTEST(message(u"de"_s, erreur), "de");
    }

    void pinIncorrectSansReponse() {
        // The client's own errors carry an empty object; a null one must not fail either.
        QCOMPARE(message(u"en"_s, OrdErreur(u"pin_incorrect"_s)), u"Wrong PIN. Attempts left: 0"_s);
        // Json() is null, not an empty object. Reading a key from it with at() would throw, so the
        // kind has to be checked first.
        QCOMPARE(message(u"en"_s, ::pinIncorrect(Json())), u"Wrong PIN. Attempts left: 0"_s);
    }
};

QTEST_GUILESS_MAIN(TestOrdMessages)
#include "test_ord_messages.moc"
