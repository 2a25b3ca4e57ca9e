/*
 * Turns an exception into a sentence for the user, in French, English or German. The overloads
 * converge: those with a widget first get its S, those with an exception_ptr rethrow it to reach
 * the object, and the one taking S and a std::exception picks out OrdErreur. Its code is then
 * looked up in a fixed table, except for the wrong PIN, whose sentence ends with a number read
 * from the service's answer. Unknown codes, other exceptions and a null pointer end in the general
 * sentence.
 */
#include "donnees/ordonnances/ord_messages.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_erreur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

// The rows are filled by position, so the order fr, en, de is part of the contract: two swapped
// texts still compile and appear in the wrong language. The pointers refer to string literals,
// which last for the whole run, so nothing is owned or freed.
struct Message {
    const char16_t* fr;
    const char16_t* en;
    const char16_t* de;
};

// The code is a narrow string that messageOrd compares as Latin-1, so a new code should stay
// within plain ASCII, as the present ones do.
struct Ligne {
    const char* code;
    Message message;
};

// Looked up in this order; the first row whose code matches gives the message.
// clang-format off
constexpr Ligne table[] = {
    {"reseau", {u"Pas de connexion au serveur. Vérifiez votre connexion internet.",
                u"Could not reach the server. Please check your internet connection.",
                u"Keine Verbindung zum Server. Bitte prüfen Sie Ihre Internetverbindung."}},
    {"poste_sans_contact",
     {u"Ce poste n'a pas été connecté au serveur depuis plus de 30 jours. Connectez-le à Internet pour émettre des ordonnances.",
      u"This computer has not been connected to the server for more than 30 days. Connect it to the Internet to issue prescriptions.",
      u"Dieser PC war seit über 30 Tagen nicht mit dem Server verbunden. Verbinden Sie ihn mit dem Internet, um Rezepte auszustellen."}},
    {"poste_non_enregistre",
     {u"Pas de connexion, et ce poste n'est pas configuré pour les ordonnances hors ligne.",
      u"No connection, and this computer is not set up for offline prescriptions.",
      u"Keine Verbindung, und dieser PC ist nicht für Offline-Rezepte eingerichtet."}},
    {"trop_d_appareils",
     {u"Nombre maximal de postes atteint. Révoquez d'abord un ancien poste.",
      u"Maximum number of computers reached. Revoke an old one first.",
      u"Höchstzahl an PCs erreicht. Sperren Sie zuerst einen alten PC."}},
    {"identifiants_incorrects",
     {u"E-mail ou mot de passe incorrect.", u"Incorrect e-mail or password.",
      u"E-Mail oder Passwort falsch."}},
    {"email_deja_utilise",
     {u"Un compte existe déjà avec cette adresse e-mail.",
      u"An account with this e-mail address already exists.",
      u"Mit dieser E-Mail-Adresse gibt es bereits ein Konto."}},
    {"trop_de_tentatives",
     {u"Trop de tentatives. Réessayez plus tard.", u"Too many attempts. Please try again later.",
      u"Zu viele Versuche. Bitte versuchen Sie es später erneut."}},
    {"email_invalide",
     {u"Adresse e-mail non valable.", u"Invalid e-mail address.", u"Ungültige E-Mail-Adresse."}},
    {"numero_ordre_invalide",
     {u"Numéro d'Ordre non valable.", u"Invalid medical council number.",
      u"Ungültige Kammernummer."}},
    {"telephone_invalide",
     {u"Numéro de téléphone non valable.", u"Invalid phone number.",
      u"Ungültige Telefonnummer."}},
    {"mot_de_passe_trop_court",
     {u"8 caractères au moins", u"At least 8 characters", u"Mindestens 8 Zeichen"}},
    {"conditions_non_acceptees",
     {u"Veuillez accepter les conditions d'utilisation.", u"Please accept the terms of use.",
      u"Bitte akzeptieren Sie die Nutzungsbedingungen."}},
    {"inscriptions_fermees",
     {u"Les inscriptions sont fermées pour le moment.", u"Registration is currently closed.",
      u"Registrierungen sind derzeit geschlossen."}},
    {"identite_verrouillee",
     {u"Le nom et le numéro d'Ordre ne peuvent plus être modifiés.",
      u"Your name and medical council number can no longer be changed.",
      u"Name und Kammernummer können nicht mehr geändert werden."}},
    {"non_connecte",
     {u"Votre session a expiré. Connectez-vous à nouveau.",
      u"Your session has expired. Please sign in again.",
      u"Ihre Sitzung ist abgelaufen. Bitte melden Sie sich erneut an."}},
    {"fichier_trop_grand", {u"Fichier trop volumineux.", u"File too large.", u"Datei zu groß."}},
    {"format_non_accepte",
     {u"Format non accepté. Utilisez une photo JPEG ou PNG.",
      u"Format not accepted. Please use a JPEG or PNG photo.",
      u"Format nicht unterstützt. Bitte ein JPEG- oder PNG-Foto verwenden."}},
    {"trop_de_documents",
     {u"Nombre maximum de justificatifs atteint. Supprimez-en un ou contactez-nous.",
      u"Maximum number of documents reached. Delete one or contact us.",
      u"Höchstzahl an Nachweisen erreicht. Löschen Sie einen oder kontaktieren Sie uns."}},
    {"documents_verrouilles",
     {u"Votre compte est vérifié\u00a0: les justificatifs ne peuvent plus être modifiés. Pour un changement, contactez-nous.",
      u"Your account is verified: the documents can no longer be changed. Please contact us for any change.",
      u"Ihr Konto ist geprüft: Die Nachweise können nicht mehr geändert werden. Für Änderungen kontaktieren Sie uns bitte."}},
    {"non_autorise",
     {u"Votre compte doit être vérifié pour émettre des ordonnances.",
      u"Your account must be verified to issue prescriptions.",
      u"Ihr Konto muss geprüft sein, um Rezepte auszustellen."}},
    {"ordonnance_vide",
     {u"Ajoutez au moins un médicament.", u"Add at least one medicine.",
      u"Fügen Sie mindestens ein Arzneimittel hinzu."}},
    {"trop_de_lignes",
     {u"30 médicaments au maximum par ordonnance.", u"At most 30 medicines per prescription.",
      u"Höchstens 30 Arzneimittel pro Rezept."}},
    {"champ_obligatoire",
     {u"Vérifiez les informations saisies.", u"Check the information you entered.",
      u"Prüfen Sie Ihre Eingaben."}},
    {"champ_invalide",
     {u"Vérifiez les informations saisies.", u"Check the information you entered.",
      u"Prüfen Sie Ihre Eingaben."}},
    {"champ_trop_long",
     {u"Vérifiez les informations saisies.", u"Check the information you entered.",
      u"Prüfen Sie Ihre Eingaben."}},
    {"introuvable",
     {u"Aucune ordonnance ne correspond à ce code. Méfiez-vous de ce document.",
      u"No prescription matches this code. Be wary of this document.",
      u"Zu diesem Code gibt es kein Rezept. Seien Sie bei diesem Dokument vorsichtig."}},
    {"non_annulable",
     {u"Cette ordonnance ne peut plus être annulée.",
      u"This prescription can no longer be cancelled.",
      u"Dieses Rezept kann nicht mehr storniert werden."}},
    {"pin_bloque",
     {u"Trop d\u2019essais. Réessayez dans une heure.", u"Too many attempts. Try again in an hour.",
      u"Zu viele Versuche. Versuchen Sie es in einer Stunde erneut."}},
    {"ligne_deja_delivree",
     {u"Ce médicament vient d\u2019être délivré, peut-être dans une autre pharmacie. Rouvrez l\u2019ordonnance pour voir l\u2019état actuel.",
      u"This medicine has just been dispensed, perhaps at another pharmacy. Reopen the prescription to see its current state.",
      u"Dieses Arzneimittel wurde gerade abgegeben, vielleicht in einer anderen Apotheke. Öffnen Sie das Rezept erneut, um den aktuellen Stand zu sehen."}},
    {"non_delivrable",
     {u"Cette ordonnance ne peut plus être délivrée (annulée, expirée ou déjà entièrement délivrée).",
      u"This prescription can no longer be dispensed (cancelled, expired or already fully dispensed).",
      u"Dieses Rezept kann nicht mehr eingelöst werden (storniert, abgelaufen oder bereits vollständig abgegeben)."}},
    {"trop_tot",
     {u"Trop tôt pour le renouvellement suivant.", u"Too early for the next refill.",
      u"Zu früh für die nächste Wiederholung."}},
    {"substitution_interdite",
     {u"Ce médicament est non substituable.", u"This medicine must not be substituted.",
      u"Dieses Arzneimittel ist nicht austauschbar."}},
    {"fonction_inactive",
     {u"La délivrance des ordonnances n\u2019est pas encore ouverte.",
      u"Dispensing of prescriptions is not open yet.",
      u"Das Einlösen von Rezepten ist noch nicht freigeschaltet."}},
    {"aucune_ligne",
     {u"Choisissez au moins un médicament.", u"Choose at least one medicine.",
      u"Wählen Sie mindestens ein Arzneimittel."}},
    {"trop_de_modeles",
     {u"Nombre maximum de modèles atteint (100). Supprimez-en un.",
      u"Maximum number of templates reached (100). Delete one.",
      u"Höchstzahl an Vorlagen erreicht (100). Löschen Sie eine."}},
};
// clang-format on

constexpr Message general{u"Une erreur s'est produite. Réessayez.",
                          u"Something went wrong. Please try again.",
                          u"Etwas ist schiefgelaufen. Bitte versuchen Sie es erneut."};

// Each view finds its length by looking for the terminating zero, so a text in the table must not
// contain a NUL character itself.
QString choisir(const S& s, const Message& message) {
    return s.choisir(QStringView(message.fr), QStringView(message.en), QStringView(message.de));
}

// "essais_restants" without its fraction, held within the range of a qint64; 0 when the
// key is absent or is no number.
qint64 essaisRestants(const Json& reponse) {
    // An answer that is an array, a string or null has no keys, so it counts as one without the
    // number.
    if (!reponse.is_object())
        return 0;
    const auto it = reponse.find("essais_restants");
    if (it == reponse.end())
        return 0;
    // This test must come before is_number_integer(), which is true for unsigned values as well.
    // The parser stores non-negative integers as unsigned, so a plain 3 takes this branch. Without
    // the cap, a value above the signed range would turn negative: 18446744073709551615 is held to
    // 9223372036854775807 instead of becoming -1.
    if (it->is_number_unsigned()) {
        const auto valeur = it->get<std::uint64_t>();
        constexpr auto plafond = static_cast<std::uint64_t>(std::numeric_limits<qint64>::max());
        return static_cast<qint64>(std::min(valeur, plafond));
    }
    // Reached by signed values, such as a parsed -1. They fit as they are, and a negative number
    // is passed on unchanged.
    if (it->is_number_integer())
        return it->get<std::int64_t>();
    if (it->is_number_float()) {
        // Truncation goes towards zero: 2.9 gives 2 and -2.9 gives -2. Converting a double outside
        // the target range to an integer is undefined behaviour, so the three checks below must
        // stay ahead of the final cast.
        const double valeur = std::trunc(it->get<double>());
        // 2^63 is the first double past the range; the lowest value is exactly -2^63.
        constexpr double limite = 9223372036854775808.0;
        // NaN compares false with both limits and would otherwise slip through to the cast.
        if (!std::isfinite(valeur))
            return 0;
        // The comparison includes equality because 2^63 itself no longer fits. Comparing with
        // max() would hide this, as that value rounds up to 2^63 when converted to double. For
        // example, 1e19 gives 9223372036854775807.
        if (valeur >= limite)
            return std::numeric_limits<qint64>::max();
        // Strict here, because -2^63 is still a valid qint64 and may go through the cast; -1e19 is
        // held to the minimum.
        if (valeur < -limite)
            return std::numeric_limits<qint64>::min();
        return static_cast<qint64>(valeur);
    }
    // Left for values of another type: the string "3", true and null all count as 0.
    return 0;
}

// Only the code and, for a wrong PIN, the answer decide the sentence. The form field in champ() is
// not used, so the three "champ_" codes give the same general request to check the input.
QString messageOrd(const S& s, const OrdErreur& erreur) {
    const QString& code = erreur.code();
    // Handled ahead of the table because the sentence needs the count appended: an answer with
    // "essais_restants" 2 gives "Wrong PIN. Attempts left: 2". An answer without the count shows
    // 0. A table row for this code would never be reached.
    if (code == u"pin_incorrect")
        return s.choisir(u"Code PIN incorrect. Essais restants\u00a0: ",
                         u"Wrong PIN. Attempts left: ", u"Falsche PIN. Verbleibende Versuche: ") +
               QString::number(essaisRestants(erreur.reponse()));
    // The comparison is exact and case-sensitive, so "Reseau" does not find the row "reseau". The
    // table is short enough for a plain scan.
    for (const Ligne& ligne : table)
        if (code == QLatin1StringView(ligne.code))
            return choisir(s, ligne.message);
    // A code the table does not know, for instance one the service adds later, still gives a
    // readable sentence.
    return choisir(s, general);
}

} // namespace

// The cast looks at the object's real type, so the exception must arrive by reference: a
// std::exception copied from an OrdErreur has lost its code and gets the general sentence. The
// pointer form yields null for other types instead of throwing. The text of what() is not put into
// the result.
QString messageErreurOrd(const S& s, const std::exception& erreur) {
    if (const auto* ord = dynamic_cast<const OrdErreur*>(&erreur))
        return messageOrd(s, *ord);
    return choisir(s, general);
}

QString messageErreurOrd(const S& s, std::exception_ptr erreur) {
    // Rethrowing a null exception_ptr is undefined behaviour, so it has to be answered before the
    // try.
    if (!erreur)
        return choisir(s, general);
    // The object behind an exception_ptr can only be reached by throwing it again. Catching by
    // const reference keeps its real type for the dynamic_cast in the overload called here.
    // Something not derived from std::exception, such as a thrown int, lands in the empty handler
    // and goes on to the general sentence below.
    try {
        std::rethrow_exception(erreur);
    } catch (const std::exception& e) {
        return messageErreurOrd(s, e);
    } catch (...) {
    }
    return choisir(s, general);
}

// S::of picks the texts for the given widget; the rest is the same path as for a caller that
// already has its S.
QString messageErreurOrd(const QWidget* contexte, const std::exception& erreur) {
    return messageErreurOrd(S::of(contexte), erreur);
}

// Copying an exception_ptr shares the exception it refers to, so passing it on by value loses
// nothing, and the null check is left to the overload called.
QString messageErreurOrd(const QWidget* contexte, std::exception_ptr erreur) {
    return messageErreurOrd(S::of(contexte), erreur);
}
