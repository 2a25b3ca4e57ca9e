/*
 * Supplies PageInfoLieux with what the facility information page shows: an image with its scale
 * and tint, a primary colour and three sections of text. A local function gathers all of it in one
 * Habillage value, because the base class takes it in its constructor, before the derived part of
 * the object exists. Data goes one way, from the literals here to the base, and the derived
 * constructor adds just an object name. No language is chosen here: the three versions of each
 * text go along together.
 */
#include "ecrans/infrastructures/infrastructure_info_page.h"

namespace {

// Each section is a heading followed by a body, and both hold the French, English and German texts
// in that order, so a new section needs six texts. Adjacent literals are joined without a
// separator: a wrapped line that continues a text must carry its own trailing space, or two words
// run together.
info_lieux::Habillage habillageInfrastructures() {
    info_lieux::Habillage habillage;
    // A Qt resource path is resolved at run time, so a mistyped name still compiles.
    habillage.image = QStringLiteral(":/images/logowhite2.png");
    habillage.echelle = 1.5;
    habillage.teinte = QColor(Qt::black);
    // Read when the function runs rather than copied into a constant of this file, so it does not
    // depend on the order in which static objects of different files are initialised.
    habillage.primaire = InfrastructureInfo::primaire;
    // French headings with a colon: a no-break space before it.
    habillage.sections = {
        {{QStringLiteral("Section en cours de développement"),
          QStringLiteral("Section under development"), QStringLiteral("Abschnitt in Entwicklung")},
         {QStringLiteral("Cette section est en cours de développement. Nous comptons vous "
                         "présenter d'ici peu les infrastructures médicales que nous aurons "
                         "recensées. Si vous avez ou connaissez une infrastructure médicale qui "
                         "n'est pas dans l'application, vous pouvez nous contacter et nous "
                         "donner les informations concernant cette structure, pour que nous "
                         "puissions l'ajouter à notre base de données."),
          QStringLiteral("This section is under development. We intend to present you shortly "
                         "here, the medical infrastructures that we have identified. If you "
                         "have or know a medical infrastructure that is not in the application, "
                         "you can contact us and give us the information related to this "
                         "structure, so that we can add it to our database."),
          QStringLiteral("Dieser Abschnitt befindet sich in der Entwicklung. Wir beabsichtigen, "
                         "Ihnen in Kürze die von uns identifizierten medizinischen "
                         "Infrastrukturen vorzustellen. Wenn Sie eine medizinische "
                         "Infrastruktur haben oder kennen, die nicht in der Anwendung enthalten "
                         "ist, können Sie uns kontaktieren und uns die Informationen zu dieser "
                         "Struktur geben, damit wir sie unserer Datenbank hinzufügen können.")}},
        {{QStringLiteral("Nos services\u00A0:"), QStringLiteral("Our services:"),
          QStringLiteral("Unsere Dienstleistungen:")},
         {QStringLiteral("Avec notre application Sorvane, nous mettons à la disposition des "
                         "utilisateurs des informations importantes dans le domaine de la "
                         "santé, afin d'aider les professionnels de ce domaine, mais aussi les "
                         "patients. L'utilisation de Sorvane est entièrement gratuite."),
          QStringLiteral("With our application Sorvane, we provide users with important "
                         "information in the health sector, in order to help professionals in "
                         "this field, but also patients. The use of Sorvane is completely "
                         "free."),
          QStringLiteral("Mit unserer Applikation Sorvane stellen wir Benutzern wichtige "
                         "Informationen im Gesundheitsbereich zur Verfügung, um Fachleuten auf "
                         "diesem Gebiet, aber auch Patienten, zu helfen. Die Nutzung von "
                         "Sorvane ist völlig kostenlos.")}},
        {{QStringLiteral("Notre financement\u00A0:"), QStringLiteral("Our funding:"),
          QStringLiteral("Unsere Finanzierung:")},
         {QStringLiteral("Si vous appréciez notre travail et si vous voulez nous aider "
                         "financièrement à offrir un service de qualité sur une multitude de "
                         "plateformes, nous vous prions de bien vouloir nous contacter."),
          QStringLiteral("If you appreciate our work and would like to financially help us "
                         "provide quality service on a multitude of platforms, please contact "
                         "us."),
          QStringLiteral("Wenn Sie unsere Arbeit schätzen und uns finanziell dabei helfen "
                         "möchten, qualitativ hochwertigen Service auf einer Vielzahl von "
                         "Plattformen anzubieten, kontaktieren Sie uns bitte.")}},
    };
    return habillage;
}

} // namespace

// The free function can be called in the initialiser list because it touches no member of the
// object being built; the colour it reads is static.
InfrastructureInfo::InfrastructureInfo(QWidget* parent)
    : PageInfoLieux(habillageInfrastructures(), parent) {
    // The object name is what findChild and style sheet selectors match on, so renaming it can
    // break a lookup elsewhere.
    setObjectName(QStringLiteral("InfrastructureInfo"));
}
