/*
 * Supplies the pharmacy wording and logo for an information page whose behaviour comes from
 * PageInfoLieux. The one path runs through habillagePharmacies(), which fills a Habillage with an
 * image, a scale and three sections, and hands it to the base constructor. The derived class adds
 * just its object name, so a change of wording is made in that function and not in the class.
 */
#include "ecrans/pharmacies/pharma_info_page.h"

namespace {

// Each section is a heading followed by a body, and each of these holds its text in French,
// English and German, in that order. The position alone tells the languages apart: swapped strings
// still compile and end up under the wrong language. Long texts are adjacent literals that the
// compiler joins without adding anything, so each piece but the last must end with its own space;
// "Ce n'est pas un " and "problème." would otherwise run together.
info_lieux::Habillage habillagePharmacies() {
    info_lieux::Habillage habillage;
    // The leading ":/" makes this a Qt resource path: the picture is looked up in the program's
    // resources and not on disk, so a wrong name shows only at run time.
    habillage.image = QStringLiteral(":/images/sorvane_logo_color.png");
    habillage.echelle = 1.1;
    // French texts: a no-break space before ":" and "?".
    habillage.sections = {
        {{QStringLiteral("Votre pharmacie\u00A0:"), QStringLiteral("Your pharmacy:"),
          QStringLiteral("Ihre Apotheke:")},
         {QStringLiteral(
              "Vous ne retrouvez pas votre pharmacie dans la liste\u00A0? Ce n'est pas un "
              "problème. Pour avoir votre pharmacie dans la liste, vous pouvez simplement "
              "nous contacter et nous donner toutes les informations sur votre pharmacie pour "
              "que nous puissions l'ajouter. Contactez-nous pour faire ajouter votre "
              "pharmacie."),
          QStringLiteral("Can't find your pharmacy in the list? No problem. To have your "
                         "pharmacy added, simply contact us and give us all the information "
                         "about your pharmacy so that we can add it. Contact us to have your "
                         "pharmacy added."),
          QStringLiteral("Sie finden Ihre Apotheke nicht in der Liste? Das ist kein Problem. Um "
                         "Ihre Apotheke in die Liste aufzunehmen, können Sie uns einfach "
                         "kontaktieren und uns alle Informationen über Ihre Apotheke geben, "
                         "damit wir sie hinzufügen können. Kontaktieren Sie uns, um Ihre "
                         "Apotheke hinzuzufügen.")}},
        {{QStringLiteral("Autres services\u00A0:"), QStringLiteral("Other services:"),
          QStringLiteral("Sonstige Dienstleistungen:")},
         {QStringLiteral("En plus d'ajouter votre pharmacie à la liste des pharmacies de "
                         "l'application Sorvane, nous pouvons aussi vous aider à rendre votre "
                         "pharmacie plus visible sur internet. Pour cela, nous pouvons créer un "
                         "site web moderne pour votre pharmacie. Tout ce que vous avez à faire, "
                         "c'est nous donner les informations que vous voulez avoir sur le site "
                         "web."),
          QStringLiteral("In addition to adding your pharmacy to the list of pharmacies in the "
                         "Sorvane app, we can also help you make your pharmacy more visible on "
                         "the internet. For this, we could create a modern website for your "
                         "pharmacy. All you have to do is give us the information you want to "
                         "have on the website."),
          QStringLiteral("Neben dem Hinzufügen Ihrer Apotheke zur Liste der Apotheken in der "
                         "Sorvane App können wir Ihnen auch helfen, Ihre Apotheke im Internet "
                         "sichtbarer zu machen. Dafür könnten wir eine moderne Website für Ihre "
                         "Apotheke erstellen. Alles, was Sie tun müssen, ist, uns die "
                         "Informationen zu geben, die Sie auf der Website haben möchten.")}},
        {{QStringLiteral("Les pharmacies de garde\u00A0:"), QStringLiteral("On-duty pharmacies:"),
          QStringLiteral("Notdienst-Apotheken:")},
         {QStringLiteral("Vous avez le calendrier des pharmacies de garde d'une ville qui n'est "
                         "pas encore disponible dans la partie Pharmacies de garde de "
                         "Sorvane\u00A0? Contactez-nous pour que nous puissions ajouter ces "
                         "pharmacies de garde à la liste de Sorvane."),
          QStringLiteral("Do you have the on-duty pharmacy schedule for a city that is not yet "
                         "available in the On-duty pharmacies section of Sorvane? Contact us so "
                         "that we can add these on-duty pharmacies to Sorvane."),
          QStringLiteral("Haben Sie den Notdienstplan der Apotheken für eine Stadt, die in "
                         "Sorvane noch nicht verfügbar ist? Kontaktieren Sie uns, damit wir "
                         "diese Notdienst-Apotheken in Sorvane aufnehmen können.")}},
    };
    return habillage;
}

} // namespace

// The argument is built before the base part exists, which works because habillagePharmacies() is
// a free function that uses nothing of the page. All three languages are passed on, so no language
// is chosen here.
PharmaInfo::PharmaInfo(QWidget* parent) : PageInfoLieux(habillagePharmacies(), parent) {
    setObjectName(QStringLiteral("PharmaInfo"));
}
