// The information pages of the pharmacy and facility sections: their texts in the three
// languages (the header title in none), the mail to the maker from anywhere on the contact
// block, the drawer button only outside a detail pane, the header shrinking to its pinned
// bar as the page scrolls, and the colour of the contact icons.

#include "banc_essai.h"
#include "ecrans/infrastructures/infrastructure_info_page.h"
#include "ecrans/liste_fiche/fiche/dans_panneau.h"
#include "ecrans/menu/fond_tiroir.h"
#include "ecrans/pharmacies/pharma_info_page.h"
#include "faux_lanceur_url.h"
#include "fenetre_test.h"
#include "socle_ui/route_modale.h"
#include "socle_ui/theme.h"
#include "socle_ui/tiroir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace {

// Chooses which of the two information pages a data row builds, so one test body can run on both.
enum class Page { pharmacies, infrastructures };

// Builds the page without a parent and returns it as the common base type; callers place it in a
// window, or in a detail pane, before touching it.
PageInfoLieux* nouvellePage(Page page) {
    if (page == Page::pharmacies)
        return new PharmaInfo;
    return new InfrastructureInfo;
}

// Collects the texts of the labels bearing this object name, at any depth below the page and in
// the order findChildren gives them. The comparisons therefore check number and order as well as
// wording, and a name that matches nothing yields an empty list.
QStringList textesDe(const QWidget* page, const QString& nom) {
    QStringList resultat;
    for (const QLabel* etiquette : page->findChildren<QLabel*>(nom))
        resultat.append(etiquette->text());
    return resultat;
}

// The colour of the first fully opaque pixel of a picture (invalid when there is none).
QColor couleurOpaque(const QPixmap& image) {
    // One known 32-bit format with a separate alpha channel, so that the opacity test below does
    // not depend on how the icon was drawn.
    const QImage pixels = image.toImage().convertToFormat(QImage::Format_ARGB32);
    // Antialiased edge pixels are partly transparent and may carry rounded colours, so they are
    // skipped; only an alpha of 255 gives a colour that can be compared exactly.
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (qAlpha(pixels.pixel(x, y)) == 255)
                return QColor(pixels.pixel(x, y));
    // A null, empty or fully translucent picture ends here, and the invalid colour then differs
    // from any expected one.
    return {};
}

// The grey level of the darkest pixel of a picture.
int plusSombre(const QPixmap& image) {
    const QImage pixels = image.toImage();
    // Starts from white, so an empty picture gives 255, which fails both grey limits in
    // couleursDuContact().
    int resultat = 255;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            resultat = std::min(resultat, qGray(pixels.pixel(x, y)));
    return resultat;
}

// The exact address expected, compared as a plain string: the space of the subject must already be
// encoded as %20.
const QString mailContact = u"mailto:contact@sorvane.example?subject=Sorvane%20App."_qs;

} // namespace

// Lets Page travel through the test data as a QVariant. It has to stand at global scope, outside
// the unnamed namespace, and before the class that uses Page in addColumn and QFETCH.
Q_DECLARE_METATYPE(Page)

class TestPagesInfo final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    // Records the requests to open an address, so that contact_ecritAuFabricant() can read them
    // back. It is shared by all the tests and emptied in init().
    FauxLanceurUrl _lanceur;

private Q_SLOTS:
    // Runs once, before the first test function.
    void initTestCase() { RouteModale::definirAnimationsActives(false); }

    // Runs before each data row, not just each function. Without it a row would start in the
    // language left by textes(), and the second contact row would find two recorded calls where it
    // expects one.
    void init() {
        appliquerLangue(u"fr"_qs);
        _lanceur.vider();
    }

    // One row per page and language, six in all. Titles and paragraphs are listed in the order in
    // which the page holds their labels.
    void textes_data() {
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QStringList>("titres");
        QTest::addColumn<QStringList>("paragraphes");
        QTest::newRow("pharmacies fr")
            << Page::pharmacies << u"fr"_qs
            << QStringList{u"Votre pharmacie\u00A0:"_qs, u"Autres services\u00A0:"_qs,
                           u"Les pharmacies de garde\u00A0:"_qs}
            << QStringList{
                   u"Vous ne retrouvez pas votre pharmacie dans la liste\u00A0? Ce n'est pas un "
                   "problème. Pour avoir votre pharmacie dans la liste, vous pouvez simplement "
                   "nous contacter et nous donner toutes les informations sur votre pharmacie "
                   "pour que nous puissions l'ajouter. Contactez-nous pour faire ajouter votre "
                   "pharmacie."_qs,
                   u"En plus d'ajouter votre pharmacie à la liste des pharmacies de "
                   "l'application Sorvane, nous pouvons aussi vous aider à rendre votre "
                   "pharmacie plus visible sur internet. Pour cela, nous pouvons créer un site "
                   "web moderne pour votre pharmacie. Tout ce que vous avez à faire, c'est nous "
                   "donner les informations que vous voulez avoir sur le site web."_qs,
                   u"Vous avez le calendrier des pharmacies de garde d'une ville qui n'est pas "
                   "encore disponible dans la partie Pharmacies de garde de Sorvane\u00A0? "
                   "Contactez-nous pour que nous puissions ajouter ces pharmacies de garde à la "
                   "liste de Sorvane."_qs};
        QTest::newRow("pharmacies en")
            << Page::pharmacies << u"en"_qs
            << QStringList{u"Your pharmacy:"_qs, u"Other services:"_qs, u"On-duty pharmacies:"_qs}
            << QStringList{
                   u"Can't find your pharmacy in the list? No problem. To have your pharmacy "
                   "added, simply contact us and give us all the information about your "
                   "pharmacy so that we can add it. Contact us to have your pharmacy added."_qs,
                   u"In addition to adding your pharmacy to the list of pharmacies in the "
                   "Sorvane app, we can also help you make your pharmacy more visible on the "
                   "internet. For this, we could create a modern website for your pharmacy. All "
                   "you have to do is give us the information you want to have on the "
                   "website."_qs,
                   u"Do you have the on-duty pharmacy schedule for a city that is not yet "
                   "available in the On-duty pharmacies section of Sorvane? Contact us so that "
                   "we can add these on-duty pharmacies to Sorvane."_qs};
        QTest::newRow("pharmacies de")
            << Page::pharmacies << u"de"_qs
            << QStringList{u"Ihre Apotheke:"_qs, u"Sonstige Dienstleistungen:"_qs,
                           u"Notdienst-Apotheken:"_qs}
            << QStringList{
                   u"Sie finden Ihre Apotheke nicht in der Liste? Das ist kein Problem. Um Ihre "
                   "Apotheke in die Liste aufzunehmen, können Sie uns einfach kontaktieren und "
                   "uns alle Informationen über Ihre Apotheke geben, damit wir sie hinzufügen "
                   "können. Kontaktieren Sie uns, um Ihre Apotheke hinzuzufügen."_qs,
                   u"Neben dem Hinzufügen Ihrer Apotheke zur Liste der Apotheken in der Sorvane "
                   "App können wir Ihnen auch helfen, Ihre Apotheke im Internet sichtbarer zu "
                   "machen. Dafür könnten wir eine moderne Website für Ihre Apotheke erstellen. "
                   "Alles, was Sie tun müssen, ist, uns die Informationen zu geben, die Sie auf "
                   "der Website haben möchten."_qs,
                   u"Haben Sie den Notdienstplan der Apotheken für eine Stadt, die in Sorvane "
                   "noch nicht verfügbar ist? Kontaktieren Sie uns, damit wir diese "
                   "Notdienst-Apotheken in Sorvane aufnehmen können."_qs};
        // On this page the first title is a notice without a colon, in each of the three
        // languages.
        QTest::newRow("infrastructures fr")
            << Page::infrastructures << u"fr"_qs
            << QStringList{u"Section en cours de développement"_qs, u"Nos services\u00A0:"_qs,
                           u"Notre financement\u00A0:"_qs}
            << QStringList{
                   u"Cette section est en cours de développement. Nous comptons vous présenter "
                   "d'ici peu les infrastructures médicales que nous aurons recensées. Si vous "
                   "avez ou connaissez une infrastructure médicale qui n'est pas dans "
                   "l'application, vous pouvez nous contacter et nous donner les informations "
                   "concernant cette structure, pour que nous puissions l'ajouter à notre base "
                   "de données."_qs,
                   u"Avec notre application Sorvane, nous mettons à la disposition des "
                   "utilisateurs des informations importantes dans le domaine de la santé, afin "
                   "d'aider les professionnels de ce domaine, mais aussi les patients. "
                   "L'utilisation de Sorvane est entièrement gratuite."_qs,
                   u"Si vous appréciez notre travail et si vous voulez nous aider financièrement "
                   "à offrir un service de qualité sur une multitude de plateformes, nous vous "
                   "prions de bien vouloir nous contacter."_qs};
        QTest::newRow("infrastructures en")
            << Page::infrastructures << u"en"_qs
            << QStringList{u"Section under development"_qs, u"Our services:"_qs, u"Our funding:"_qs}
            << QStringList{
                   u"This section is under development. We intend to present you shortly here, "
                   "the medical infrastructures that we have identified. If you have or know a "
                   "medical infrastructure that is not in the application, you can contact us "
                   "and give us the information related to this structure, so that we can add "
                   "it to our database."_qs,
                   u"With our application Sorvane, we provide users with important information "
                   "in the health sector, in order to help professionals in this field, but "
                   "also patients. The use of Sorvane is completely free."_qs,
                   u"If you appreciate our work and would like to financially help us provide "
                   "quality service on a multitude of platforms, please contact us."_qs};
        QTest::newRow("infrastructures de")
            << Page::infrastructures << u"de"_qs
            << QStringList{u"Abschnitt in Entwicklung"_qs, u"Unsere Dienstleistungen:"_qs,
                           u"Unsere Finanzierung:"_qs}
            << QStringList{
                   u"Dieser Abschnitt befindet sich in der Entwicklung. Wir beabsichtigen, Ihnen "
                   "in Kürze die von uns identifizierten medizinischen Infrastrukturen "
                   "vorzustellen. Wenn Sie eine medizinische Infrastruktur haben oder kennen, "
                   "die nicht in der Anwendung enthalten ist, können Sie uns kontaktieren und "
                   "uns die Informationen zu dieser Struktur geben, damit wir sie unserer "
                   "Datenbank hinzufügen können."_qs,
                   u"Mit unserer Applikation Sorvane stellen wir Benutzern wichtige "
                   "Informationen im Gesundheitsbereich zur Verfügung, um Fachleuten auf diesem "
                   "Gebiet, aber auch Patienten, zu helfen. Die Nutzung von Sorvane ist völlig "
                   "kostenlos."_qs,
                   u"Wenn Sie unsere Arbeit schätzen und uns finanziell dabei helfen möchten, "
                   "qualitativ hochwertigen Service auf einer Vielzahl von Plattformen "
                   "anzubieten, kontaktieren Sie uns bitte."_qs};
    }
    void textes() {
        // The names and types fetched must match the columns declared in textes_data() exactly, or
        // the test aborts.
        QFETCH(Page, page);
        QFETCH(QString, langue);
        QFETCH(QStringList, titres);
        QFETCH(QStringList, paragraphes);
        // Built in another language, then switched: the page follows.
        appliquerLangue(langue == u"de"_qs ? u"en"_qs : u"de"_qs);
        // The page is built in a language other than the row's: a German row starts in English, a
        // French or English one in German. Texts set only at construction would thus be caught.
        FenetreTest f(nouvellePage(page), {480, 800});
        appliquerLangue(langue);
        // Waits, with the event loop running, until the titles have changed language. The checks
        // that follow compare at once, so the rest of the page must have been updated by then.
        QTRY_COMPARE(textesDe(f.navigateur->pageCourante(), u"titreSection"_qs), titres);
        QCOMPARE(textesDe(f.navigateur->pageCourante(), u"paragrapheSection"_qs), paragraphes);
        // The header title and the contact lines are the same in every language.
        QCOMPARE(textesDe(f.navigateur->pageCourante(), u"titreEnTete"_qs),
                 QStringList{u"The Plumwick Group"_qs});
        // The parentheses keep the comma inside the braces from being read by the preprocessor as
        // a further macro argument.
        QCOMPARE(textesDe(f.navigateur->pageCourante(), u"ligneInfo"_qs),
                 (QStringList{u"contact@sorvane.example"_qs, u"The Plumwick Group"_qs}));
    }

    // A tap anywhere on the contact block, its icons included, writes a mail to the maker.
    void contact_ecritAuFabricant_data() {
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("cible");
        // Both pairs deduce to Page with const char*, although the literals differ in length,
        // which is what allows them to share one braced list.
        for (const auto& [page, nom] : {std::pair{Page::pharmacies, "pharmacies"},
                                        std::pair{Page::infrastructures, "infrastructures"}}) {
            // Object names looked up by findChild, case included: the block itself, then parts
            // inside it. With two pages this makes eight rows, named for instance "pharmacies,
            // iconeInfo".
            for (const char* cible :
                 {"ContactCategory", "iconeCategorie", "iconeInfo", "ligneInfo"})
                QTest::addRow("%s, %s", nom, cible) << page << QString::fromLatin1(cible);
        }
    }
    void contact_ecritAuFabricant() {
        QFETCH(Page, page);
        QFETCH(QString, cible);
        FenetreTest f(nouvellePage(page), {480, 800});
        // findChild gives a single match, so of the two ligneInfo labels only one is clicked.
        QWidget* vue = f.navigateur->pageCourante()->findChild<QWidget*>(cible);
        QVERIFY(vue != nullptr);
        // The click is sent to the centre of the named widget itself. For an icon or a line it
        // reaches the block only if that child lets the mouse event through.
        QTest::mouseClick(vue, Qt::LeftButton);
        // Exactly one call is expected, which relies on init() having emptied the list. A failure
        // returns here, so first() below is not reached with an empty list.
        QTRY_COMPARE(_lanceur.appels().size(), 1);
        QCOMPARE(_lanceur.appels().first().methode, u"ouvrir"_qs);
        QCOMPARE(_lanceur.appels().first().url, mailContact);
        QCOMPARE(_lanceur.appels().first().mode, u"defaut"_qs);
        // The mail opens outside the application: no page may have been pushed on top of this one.
        QCOMPARE(f.navigateur->profondeur(), 1);
    }

    void tiroir_data() {
        QTest::addColumn<Page>("page");
        QTest::addColumn<bool>("dansPanneau");
        QTest::newRow("pharmacies, page") << Page::pharmacies << false;
        QTest::newRow("pharmacies, panneau") << Page::pharmacies << true;
        QTest::newRow("infrastructures, page") << Page::infrastructures << false;
        QTest::newRow("infrastructures, panneau") << Page::infrastructures << true;
    }
    void tiroir() {
        QFETCH(Page, page);
        QFETCH(bool, dansPanneau);
        // Kept in its own pointer because the window may receive the pane around the page instead
        // of the page.
        PageInfoLieux* info = nouvellePage(page);
        // The cast gives both branches a common type; DansPanneau and PageInfoLieux pointers do
        // not convert to each other.
        FenetreTest f(dansPanneau ? static_cast<QWidget*>(new DansPanneau(info)) : info,
                      {480, 800});
        auto* bouton = info->findChild<QToolButton*>(u"boutonTiroir"_qs);
        // The button exists in both cases and only its visibility differs.
        QCOMPARE(bouton->isVisible(), !dansPanneau);
        // Inside a pane there is no visible button to click, so the row ends here.
        if (dansPanneau)
            return;
        QTest::mouseClick(bouton, Qt::LeftButton);
        Tiroir* tiroir = Tiroir::ouvert(info);
        QVERIFY(tiroir != nullptr);
        // The cast gives null if the drawer holds any other kind of widget than the menu
        // background.
        QVERIFY(qobject_cast<FondTiroir*>(tiroir->contenu()) != nullptr);
        // In pixels, 120 less than the width of the window.
        QCOMPARE(tiroir->panneau()->width(), 360);
    }

    // The header shrinks with the page down to its pinned bar; its title is 1.5 times larger
    // while fully expanded.
    void enTete_suitLeDefilement_data() {
        // The expected height is 256 minus the scroll offset, never below 56. The font grows in
        // step with what is left above 56, from 20 to 30 pixels over those 200.
        QTest::addColumn<int>("defilement");
        QTest::addColumn<int>("hauteur");
        QTest::addColumn<int>("taillePolice");
        QTest::newRow("en haut") << 0 << 256 << 30;
        // Half of the 200 pixels are used up: 256 - 100 = 156, and the font is halfway between 30
        // and 20, at 25.
        QTest::newRow("à mi-course") << 100 << 156 << 25;
        QTest::newRow("épinglé") << 200 << 56 << 20;
        // 256 - 400 would be negative; the header stays at 56, as at 200.
        QTest::newRow("au-delà") << 400 << 56 << 20;
    }
    void enTete_suitLeDefilement() {
        QFETCH(int, defilement);
        QFETCH(int, hauteur);
        QFETCH(int, taillePolice);
        auto* page = new PharmaInfo;
        // A smaller window than in the other tests, so that the page overflows it by more.
        FenetreTest f(page, {400, 500});
        QScrollBar* barre = page->findChild<QScrollArea*>()->verticalScrollBar();
        // A scroll bar clamps its value to its maximum, so the 400 row would silently test a
        // smaller offset if the layout were not yet complete.
        QTRY_VERIFY(barre->maximum() >= 400);
        barre->setValue(defilement);
        QWidget* enTete = page->findChild<QWidget*>(u"enTeteInfo"_qs);
        QCOMPARE(enTete->height(), hauteur);
        // Measured against the viewport, which leaves out any space taken by the scroll bar.
        QCOMPARE(enTete->width(), page->findChild<QScrollArea*>()->viewport()->width());
        // pixelSize() returns -1 for a font sized in points, so the title must be sized in pixels.
        QCOMPARE(page->findChild<QLabel*>(u"titreEnTete"_qs)->font().pixelSize(), taillePolice);
        // The sheet follows the page under the header.
        const QWidget* feuille = page->findChild<QWidget*>(u"feuille"_qs);
        // Taken in page coordinates. At 100 the sheet starts at 156, just where the header ends;
        // at 400 it starts at -144 and passes behind the pinned bar.
        QCOMPARE(feuille->mapTo(page, QPoint()).y(), 256 - defilement);
        // The drawer button stays reachable in the pinned bar.
        QVERIFY(enTete->geometry().contains(page->findChild<QToolButton*>(u"boutonTiroir"_qs)
                                                ->geometry()
                                                .translated(enTete->pos())));
    }

    // The contact icons are drawn in the application theme's primary colour on the pharmacy
    // page, in the facility page's own blue-grey on the other, whatever the application's
    // palette says; the contact lines in their own colours.
    void couleursDuContact_data() {
        QTest::addColumn<Page>("page");
        QTest::addColumn<QColor>("couleur");
        QTest::newRow("pharmacies") << Page::pharmacies << Theme::primaire;
        // The leading FF is the alpha byte, which this constructor ignores: the colour is opaque,
        // like those couleurOpaque() returns.
        QTest::newRow("infrastructures") << Page::infrastructures << QColor(0xFF607D8B);
    }
    void couleursDuContact() {
        QFETCH(Page, page);
        QFETCH(QColor, couleur);
        const QPalette origine = QApplication::palette();
        // The palette belongs to the whole application, and a failed check returns early, so a
        // guard restores it on each way out. Declared before the window, it acts after the window
        // is destroyed.
        const auto retablir = qScopeGuard([&origine] { QApplication::setPalette(origine); });
        QPalette autre = origine;
        // A red highlight makes an icon coloured from the palette visibly wrong. It is set before
        // the page is built, so it applies from construction.
        autre.setColor(QPalette::Highlight, Qt::red);
        QApplication::setPalette(autre);
        FenetreTest f(nouvellePage(page), {480, 800});
        for (const char* nom : {"iconeCategorie", "iconeInfo"}) {
            const auto* icone =
                f.navigateur->pageCourante()->findChild<QLabel*>(QString::fromLatin1(nom));
            // An exact comparison, possible because the pixel read is fully opaque and therefore
            // not blended.
            QCOMPARE(couleurOpaque(icone->pixmap()), couleur);
        }
        // The lines keep their own colours inside the block, which is a button: the address
        // near-black, the maker's name in light grey.
        const QList<QLabel*> lignes =
            f.navigateur->pageCourante()->findChildren<QLabel*>(u"ligneInfo"_qs);
        // Guards the two indexed reads below; the address comes first, then the maker's name, as
        // textes() checks.
        QCOMPARE(lignes.size(), 2);
        // Draws the label into a picture and takes its darkest pixel, the one closest to the true
        // text colour, since antialiasing only blends the strokes towards a lighter background.
        const int adresse = plusSombre(lignes[0]->grab());
        const int nom = plusSombre(lignes[1]->grab());
        QVERIFY2(adresse < 0x40, qPrintable(QString::number(adresse)));
        // Limits rather than an exact value, because thin strokes may not reach the full colour:
        // strictly between 96 and 144 for the name, under 64 for the address. The measured level
        // is printed on failure.
        QVERIFY2(nom > 0x60 && nom < 0x90, qPrintable(QString::number(nom)));
    }
};

// Creates the QApplication before the test object, so the members of the class can rely on it. The
// .moc file is included below because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestPagesInfo)
#include "test_pages_info.moc"
