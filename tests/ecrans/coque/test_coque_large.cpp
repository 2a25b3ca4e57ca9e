// The wide-window shell: one navigator per section made on first display and kept,
// choosing the current section again, the side menu (entries, prescription block, news
// badge, collapsed rail kept across a restart, actions), a section left holding still,
// the DansCoque / DansPanneau markers and the about dialog.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/actualites/actualites.h"
#include "donnees/commun/constantes.h"
#include "donnees/commun/preferences_affichage.h"
#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_reglages.h"
#include "ecrans/coque/coque_large.h"
#include "ecrans/coque/dans_coque.h"
#include "ecrans/coque/entree_coque.h"
#include "ecrans/coque/menu_coque.h"
#include "ecrans/coque/separateur_coque.h"
#include "ecrans/liste_fiche/fiche/dans_panneau.h"
#include "ecrans/menu/a_propos.h"
#include "ecrans/visite/cibles_visite.h"
#include "ecrans/visite/visite_guidee.h"
#include "faux_lanceur_url.h"
#include "fenetre_test.h"
#include "noyau/lanceur_url.h"
#include "noyau/preferences.h"
#include "socle_ui/badge.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/route_modale.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <memory>

using Rubrique = coque_large::Rubrique;
using Entree = coque_large::Entree;

namespace {

// A shown window laid out as the application's: a root navigator whose first page is
// the shell.
struct Fenetre : FenetreTest {
    // Another name for the window's own navigator, to keep it apart from the section navigators
    // inside the shell. Dialogs and pages pushed here cover the shell, menu included.
    Navigateur* racine = navigateur;
    // The same widget as the first page of racine, kept under its own type so that the tests reach
    // the menu and the sections without a cast.
    CoqueLarge* coque;

    // The default height is chosen with the menu in mind: at 1000 its entries fit without a scroll
    // bar, as libellesLongs_entiersSurDeuxLignes checks, so each entry can be clicked where it
    // stands.
    explicit Fenetre(QSize taille = QSize(1280, 1000)) : Fenetre(new CoqueLarge, taille) {}
    explicit Fenetre(CoqueLarge* premiere, QSize taille = QSize(1280, 1000))
        : FenetreTest(premiere, taille), coque(premiere) {}

    // Hidden entries are found too. blocOrdonnances relies on this when it looks up both area
    // entries while just one of them is shown.
    Entree* entree(QStringView id) const { return coque->menu()->entree(id); }
    void cliquer(QStringView id) const { QTest::mouseClick(entree(id), Qt::LeftButton); }

    QStringList idsVisibles() const {
        QStringList ids;
        for (Entree* e : coque->menu()->entreesVisibles())
            ids.append(e->id());
        return ids;
    }
    // Only entries on show are examined. If the entry of the current section is hidden, the list
    // is empty even though the section is still displayed, and
    // espaceMasque_laRubriqueResteAffichee expects precisely that.
    QStringList selectionnees() const {
        QStringList ids;
        for (Entree* e : coque->menu()->entreesVisibles())
            if (e->selectionnee())
                ids.append(e->id());
        return ids;
    }
};

// The page is created without a parent, and the callers hand it over by pushing it on a navigator.
// The name makes it easy to recognise in the object tree.
QWidget* pageNommee(const QString& nom) {
    auto* page = new QWidget;
    page->setObjectName(nom);
    return page;
}

// The language is set before the event goes out, so that whoever reacts to the event reads the new
// texts. sendEvent runs before returning and does not take the event over, so it may live on the
// stack. Labels deeper in the windows may follow a little later, hence the QTRY checks after a
// switch.
void passerEn(const QString& code) {
    S::definirCourant(code);
    QEvent changement(QEvent::LanguageChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &changement);
}

// Messages of the shell's logging category, to see a failure logged.
QStringList& journal() {
    static QStringList messages;
    return messages;
}

// While this handler is installed it replaces the usual output, and messages of other categories
// are dropped. The category can be null, so that is tested before the names are compared.
void capturer(QtMsgType, const QMessageLogContext& contexte, const QString& message) {
    if (contexte.category != nullptr && qstrcmp(contexte.category, "sorvane.elements_bureau") == 0)
        journal().append(message);
}

} // namespace

// Each test builds a window with a real shell, acts through clicks on the menu entries, then reads
// the state of the shell, its section navigators and the root navigator. Preferences, prescription
// flags, news, language and the launcher double are shared by the whole process, so init resets
// them before every row. What has to be in place when the shell is built is set before the
// Fenetre; what the shell must follow while it lives is changed after it.
class TestCoqueLarge final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    FauxLanceurUrl _lanceur;

    QString cheminPreferences() const { return _banc.cheminPreferences(); }

    // A new run: the store read again from its file, the display preferences reloaded.
    void redemarrer() {
        // Same order as a real start: the file first, then the defaults in memory, then the load.
        // Shells that exist already are not rebuilt, so a test that checks a restart destroys its
        // window first and makes a new one afterwards.
        Preferences::instance().ouvrir(cheminPreferences());
        PreferencesAffichage::reinitialiser();
        attendre(PreferencesAffichage::charger());
    }

private Q_SLOTS:
    // Set once for the whole run, so that the dialogs opened by the tests do not spend time on
    // opening and closing animations.
    void initTestCase() { RouteModale::definirAnimationsActives(false); }

    // Runs before each data row. The preference file is removed before redemarrer, which would
    // otherwise load the collapsed menu or the language of an earlier row. The prescription block
    // starts hidden and the news badge at zero; tests that need them set them again themselves.
    void init() {
        QFile::remove(cheminPreferences());
        redemarrer();
        passerEn(u"fr"_qs);
        OrdReglages::appliquerVisibilite(false, false);
        Actualites::publier({}, 0);
        _lanceur.vider();
        _lanceur.definirReponse(true);
        _lanceur.definirEnPanne(false);
    }

    void cleanup() { passerEn(u"fr"_qs); }

    void demarrage_seuleLaRubriqueMedicaments() {
        Fenetre f;
        QCOMPARE(f.coque->rubrique(), Rubrique::medicaments);
        Navigateur* medicaments = f.coque->navigateur(Rubrique::medicaments);
        QVERIFY(medicaments != nullptr);
        QCOMPARE(medicaments->profondeur(), 1);
        QCOMPARE(medicaments->page(0)->metaObject()->className(), "MedicamentsPage");
        // The loop starts at 1 because medicaments has the value 0 and is the one section with a
        // navigator at the start. It turns each index into a section, so the values have to stay
        // consecutive and nombreRubriques has to match them.
        for (int index = 1; index < CoqueLarge::nombreRubriques; ++index) {
            const auto rubrique = static_cast<Rubrique>(index);
            QCOMPARE(f.coque->navigateur(rubrique), nullptr);
            // The place of a section exists before its navigator does. It must hold no widget at
            // all, which would reveal a page built too early even if navigateur() still returned
            // null.
            QVERIFY(f.coque->emplacement(rubrique)->findChildren<QWidget*>().isEmpty());
        }
        QCOMPARE(f.selectionnees(), QStringList{u"medicaments"_qs});
    }

    void rubriques_pageRacine_data() {
        QTest::addColumn<QString>("entree");
        QTest::addColumn<Rubrique>("rubrique");
        QTest::addColumn<QString>("classe");
        QTest::newRow("pharmacies")
            << u"pharmacies"_qs << Rubrique::pharmacies << u"PharmaciesPage"_qs;
        QTest::newRow("infrastructures") << u"infrastructures"_qs << Rubrique::infrastructures
                                         << u"InfrastructuresMedicalesPage"_qs;
        QTest::newRow("medecin") << u"medecin"_qs << Rubrique::medecin << u"EspaceMedecinPage"_qs;
        QTest::newRow("pharmacie")
            << u"pharmacie"_qs << Rubrique::pharmacie << u"EspacePharmaciePage"_qs;
        QTest::newRow("verifier") << u"verifier"_qs << Rubrique::verifier
                                  << u"VerifierOrdonnancePage"_qs;
        QTest::newRow("actualites")
            << u"actualites"_qs << Rubrique::actualites << u"ActualitesPage"_qs;
        QTest::newRow("solutions") << u"solutions"_qs << Rubrique::solutions << u"SolutionsPage"_qs;
        QTest::newRow("sources") << u"sources"_qs << Rubrique::sources << u"SourcesPage"_qs;
    }
    void rubriques_pageRacine() {
        QFETCH(QString, entree);
        QFETCH(Rubrique, rubrique);
        QFETCH(QString, classe);
        // Both flags are raised so that the rows for medecin, pharmacie and verifier have an entry
        // on show to click. This comes before the window, so the menu is complete from its first
        // layout.
        OrdReglages::appliquerVisibilite(true, true);
        Fenetre f;
        f.cliquer(entree);
        QCOMPARE(f.coque->rubrique(), rubrique);
        Navigateur* navigateur = f.coque->navigateur(rubrique);
        QVERIFY(navigateur != nullptr);
        QCOMPARE(navigateur->profondeur(), 1);
        // The class is compared by name through the meta-object, which spares this test the
        // headers of all the section pages. Renaming a page class means changing the table.
        QCOMPARE(QString::fromLatin1(navigateur->page(0)->metaObject()->className()), classe);
        QVERIFY(navigateur->isVisible());
        // The section just left is hidden, not destroyed: its navigator is still returned and
        // still answers.
        QVERIFY(!f.coque->navigateur(Rubrique::medicaments)->isVisible());
        QCOMPARE(f.selectionnees(), QStringList{entree});
        // A section's root page has nowhere to go back to.
        const auto* retour = navigateur->page(0)->findChild<QToolButton*>(u"retour"_qs);
        // A page may leave the back button out or keep it hidden; both are accepted.
        QVERIFY(retour == nullptr || !retour->isVisible());
    }

    void changerDeRubrique_gardeLaPile() {
        Fenetre f;
        f.cliquer(u"pharmacies");
        Navigateur* pharmacies = f.coque->navigateur(Rubrique::pharmacies);
        // QPointer turns null if the page is deleted. A section that was rebuilt on return would
        // then show up as a lost page instead of a dangling pointer.
        QPointer<QWidget> ouverte = pageNommee(u"fiche"_qs);
        pharmacies->push(ouverte);
        Navigateur* medicaments = f.coque->navigateur(Rubrique::medicaments);
        QPointer<QWidget> racineMedicaments = medicaments->page(0);

        f.cliquer(u"medicaments");
        QCOMPARE(f.coque->rubrique(), Rubrique::medicaments);
        QVERIFY(!ouverte->isVisible());
        f.cliquer(u"pharmacies");
        // The depth alone would not tell a kept stack from one that was made again, so the
        // navigator and the page on top are compared by address.
        QCOMPARE(f.coque->navigateur(Rubrique::pharmacies), pharmacies);
        QCOMPARE(pharmacies->profondeur(), 2);
        QCOMPARE(pharmacies->pageCourante(), ouverte.data());
        QVERIFY(ouverte->isVisible());
        QCOMPARE(f.coque->navigateur(Rubrique::medicaments), medicaments);
        QCOMPARE(medicaments->page(0), racineMedicaments.data());
    }

    // A section left holds its timers and animations still; they go on where they stood
    // when it is chosen again.
    void rubriqueQuittee_figeeJusquAuRetour() {
        Fenetre f;
        QWidget* page = pageNommee(u"animee"_qs);
        auto* repetee = new QTimer(page);
        repetee->setInterval(20);
        int tics = 0;
        connect(repetee, &QTimer::timeout, page, [&tics] { ++tics; });
        auto* unique = new QTimer(page);
        unique->setSingleShot(true);
        // A coarse timer may be off by 5 percent, which is 3 seconds on a minute. The comparison
        // of the remaining times further down needs the precise kind.
        unique->setTimerType(Qt::PreciseTimer);
        auto* animation = new QVariantAnimation(page);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        // A minute is far longer than the test, so neither the animation nor the single-shot timer
        // can finish by itself and be mistaken for one that was stopped.
        animation->setDuration(60000);
        // The page joins the section before its timers start, because the shell holds still what
        // belongs to the section being left.
        f.coque->navigateur(Rubrique::medicaments)->push(page);
        repetee->start();
        unique->start(60000);
        animation->start();
        // At least one tick has to arrive first. It proves that the timer runs, and it lets some
        // time pass, so that restant is already below the full minute.
        QTRY_VERIFY(tics > 0);
        const int restant = unique->remainingTime();

        f.cliquer(u"pharmacies");
        QVERIFY(!repetee->isActive());
        QVERIFY(!unique->isActive());
        QCOMPARE(animation->state(), QAbstractAnimation::Paused);
        const int figes = tics;
        const int tempsAnimation = animation->currentTime();
        // 100 ms would be about five ticks at an interval of 20 ms, enough for a timer that still
        // runs to change the count.
        QTest::qWait(100);
        QCOMPARE(tics, figes);
        QCOMPARE(animation->currentTime(), tempsAnimation);

        f.cliquer(u"medicaments");
        QCOMPARE(animation->state(), QAbstractAnimation::Running);
        QVERIFY(unique->isActive());
        // The time it had left, not a new minute.
        QVERIFY(unique->remainingTime() <= restant);
        QTRY_VERIFY(tics > figes);
        // A repeating timer may be resumed with a shorter first wait to make up the rest of its
        // period. That shorter wait must not become its interval.
        QCOMPARE(repetee->interval(), 20);
    }

    void choisirLaRubriqueCourante_revientALaRacine() {
        Fenetre f;
        Navigateur* medicaments = f.coque->navigateur(Rubrique::medicaments);
        QPointer<QWidget> racine = medicaments->page(0);
        medicaments->push(pageNommee(u"classe"_qs));
        medicaments->push(pageNommee(u"fiche"_qs));
        // The root page and the two pushed ones. The click below removes both at once, where a
        // simple step back would leave a depth of 2.
        QCOMPARE(medicaments->profondeur(), 3);

        f.cliquer(u"medicaments");
        QCOMPARE(medicaments->profondeur(), 1);
        QCOMPARE(medicaments->pageCourante(), racine.data()); // the same root, state kept
        // Already on the root: nothing changes.
        f.cliquer(u"medicaments");
        QCOMPARE(medicaments->profondeur(), 1);
        QCOMPARE(medicaments->pageCourante(), racine.data());
        QCOMPARE(f.coque->rubrique(), Rubrique::medicaments);
    }

    void laboratoires_aVenirSansRienChanger() {
        Fenetre f;
        f.cliquer(u"laboratoires");
        // The entry has no section behind it, so its click gives a short message instead. The
        // checks after it make sure that the current section, the selection and the stack are the
        // same as before the click.
        BarreMessage* barre = BarreMessage::courante(f.coque);
        QVERIFY(barre != nullptr);
        QCOMPARE(barre->texte(), u"À venir"_qs);
        QCOMPARE(barre->duree(), std::chrono::milliseconds(4000));
        QCOMPARE(f.coque->rubrique(), Rubrique::medicaments);
        QCOMPARE(f.selectionnees(), QStringList{u"medicaments"_qs});
        QCOMPARE(f.coque->navigateur(Rubrique::medicaments)->profondeur(), 1);
    }

    void blocOrdonnances_data() {
        QTest::addColumn<bool>("espace");
        QTest::addColumn<bool>("pharmacies");
        QTest::addColumn<QStringList>("bloc"); // entries between laboratories and news
        QTest::newRow("aucun") << false << false << QStringList{};
        // The verification entry has no flag of its own: it shows as soon as one of the two areas
        // does, and it comes after them.
        QTest::newRow("médecin") << true << false << QStringList{u"medecin"_qs, u"verifier"_qs};
        QTest::newRow("pharmacies")
            << false << true << QStringList{u"pharmacie"_qs, u"verifier"_qs};
        QTest::newRow("les deux") << true << true
                                  << QStringList{u"medecin"_qs, u"pharmacie"_qs, u"verifier"_qs};
    }
    void blocOrdonnances() {
        QFETCH(bool, espace);
        QFETCH(bool, pharmacies);
        QFETCH(QStringList, bloc);
        // The opposite first: the block follows the flags while the shell lives.
        OrdReglages::appliquerVisibilite(!espace, !pharmacies);
        Fenetre f;
        OrdReglages::appliquerVisibilite(espace, pharmacies);

        QStringList attendues{u"medicaments"_qs, u"pharmacies"_qs, u"infrastructures"_qs,
                              u"laboratoires"_qs};
        attendues += bloc;
        attendues += QStringList{u"actualites"_qs, u"solutions"_qs, u"sources"_qs, u"mail"_qs,
                                 u"siteWeb"_qs,    u"visite"_qs,    u"langue"_qs,  u"aPropos"_qs};
        QCOMPARE(f.idsVisibles(), attendues);
        coque_large::Menu* menu = f.coque->menu();
        // isVisibleTo asks whether the separator would show if the menu did, so the answer does
        // not depend on the state of the window. With an empty block the separator has to go as
        // well, or a lone line would stay between the laboratories and the news.
        QCOMPARE(menu->separateurOrdonnances()->isVisibleTo(menu), !bloc.isEmpty());
        if (espace || pharmacies) {
            // The tour points at the group of the area entries and at the verification.
            QWidget* groupe = CiblesVisite::inscription().vue();
            QVERIFY(groupe != nullptr && groupe->isVisibleTo(menu));
            QCOMPARE(groupe->isAncestorOf(f.entree(u"medecin")), true);
            QCOMPARE(groupe->isAncestorOf(f.entree(u"pharmacie")), true);
            QCOMPARE(CiblesVisite::verifier().vue(), f.entree(u"verifier"));
        }
    }

    void espaceMasque_laRubriqueResteAffichee() {
        OrdReglages::appliquerVisibilite(true, false);
        Fenetre f;
        f.cliquer(u"medecin");
        QCOMPARE(f.coque->rubrique(), Rubrique::medecin);
        // Hiding the area takes its entry out of the menu but does not throw the user out of the
        // page being read. With its entry gone, no visible entry is selected, and medicaments does
        // not take over.
        OrdReglages::appliquerVisibilite(false, false);
        QCOMPARE(f.coque->rubrique(), Rubrique::medecin);
        QVERIFY(f.coque->navigateur(Rubrique::medecin)->isVisible());
        QCOMPARE(f.selectionnees(), QStringList{});
    }

    void badgeActualites_data() {
        QTest::addColumn<int>("nonLues");
        QTest::addColumn<bool>("reduit");
        QTest::newRow("3, déployé") << 3 << false;
        QTest::newRow("3, réduit") << 3 << true;
        QTest::newRow("0, déployé") << 0 << false;
        QTest::newRow("0, réduit") << 0 << true;
    }
    void badgeActualites() {
        QFETCH(int, nonLues);
        QFETCH(bool, reduit);
        // The collapsed state is set before the window is made, so the badge is also checked on a
        // menu that starts as a rail.
        attendre(PreferencesAffichage::reduireMenu(reduit));
        // The first count is the opposite case of the one tested: 5 unread before going to 0, and
        // 0 before going to 3. The second publication, after the shell is built, has to make the
        // badge appear or disappear.
        Actualites::publier({}, nonLues == 0 ? 5 : 0); // the badge follows later changes
        Fenetre f;
        Actualites::publier({}, nonLues);
        Entree* actualites = f.entree(u"actualites");
        QCOMPARE(actualites->badge(), nonLues);
        QCOMPARE(actualites->vueBadge()->isVisibleTo(actualites), nonLues > 0);
        if (nonLues > 0) {
            QCOMPARE(actualites->vueBadge()->texte(), QString::number(nonLues));
            QCOMPARE(actualites->vueBadge()->couleur(), QColor::fromRgba(0xFFB3261E));
        }
        // The bell itself changes with the count, which still tells the two states apart where the
        // label is hidden.
        const auto sonnette =
            Icones::material(nonLues > 0 ? u"notifications_active" : u"notifications_none");
        QCOMPARE(actualites->icone().texte, sonnette.texte);
        QCOMPARE(actualites->reduit(), reduit);
    }

    void reduire_rail72_gardeApresRedemarrage() {
        // Held by pointer because the window has to be destroyed in the middle of the test, before
        // the restart.
        auto f = std::make_unique<Fenetre>();
        coque_large::Menu* menu = f->coque->menu();
        QCOMPARE(menu->width(), CoqueLarge::largeurMenu);
        QTest::mouseClick(menu->boutonReduire(), Qt::LeftButton);
        // The width is polled, since the menu may take some time to reach its new size. The
        // preference is read directly on the next line, so it must be stored by then.
        QTRY_COMPARE(menu->width(), CoqueLarge::largeurMenuReduit);
        QCOMPARE(Preferences::instance().lireBool(PreferencesAffichage::cleMenuReduit), true);
        for (Entree* e : menu->entreesVisibles()) {
            // In the rail the label is hidden and the tooltip takes over its text; expanded again,
            // the tooltip must be empty, as checked at the end. The two must not both be there or
            // both be missing.
            QVERIFY2(!e->vueLibelle()->isVisibleTo(e), qPrintable(e->id()));
            QCOMPARE(e->toolTip(), e->libelle());
            QTRY_VERIFY2(e->width() <= CoqueLarge::largeurMenuReduit, qPrintable(e->id()));
        }
        // The label shows as a tooltip once the pointer rests on the glyph.
        Entree* pharmacies = f->entree(u"pharmacies");
        QTest::mouseMove(pharmacies);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), u"Pharmacies"_qs);
        // Moving the pointer onto another widget makes the tooltip of the entry go away. The
        // expand button is used since it is on show in the rail, where the collapse button is
        // hidden.
        QTest::mouseMove(menu->boutonAfficher());
        QTRY_VERIFY(!QToolTip::isVisible());
        QVERIFY(!menu->boutonReduire()->isVisibleTo(menu));
        QVERIFY(menu->boutonAfficher()->isVisibleTo(menu));

        // The old shell goes first, then the store is read again, then a new shell is built. What
        // the new menu shows can then come only from the file.
        f.reset();
        redemarrer();
        f = std::make_unique<Fenetre>();
        menu = f->coque->menu();
        // The state has to be right as soon as the menu exists; the width may follow with the
        // layout, so it is polled.
        QVERIFY(menu->reduit());
        QTRY_COMPARE(menu->width(), CoqueLarge::largeurMenuReduit);

        QTest::mouseClick(menu->boutonAfficher(), Qt::LeftButton);
        QTRY_COMPARE(menu->width(), CoqueLarge::largeurMenu);
        Entree* medicaments = f->entree(u"medicaments");
        QVERIFY(medicaments->vueLibelle()->isVisibleTo(medicaments));
        QCOMPARE(medicaments->toolTip(), QString());
        QCOMPARE(Preferences::instance().lireBool(PreferencesAffichage::cleMenuReduit), false);
    }

    // Each list gives the labels from top to bottom, so it checks the order of the menu along with
    // the translations. A new entry needs its label at the same position in all three lists.
    void libellesEtOrdre_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QStringList>("libelles");
        QTest::addColumn<QString>("reduire");
        QTest::addColumn<QString>("afficher");
        QTest::newRow("fr") << u"fr"_qs
                            << QStringList{u"Médicaments"_qs,
                                           u"Pharmacies"_qs,
                                           u"Infrastructures Médicales"_qs,
                                           u"Laboratoires et imagerie médicale"_qs,
                                           u"Espace médecin"_qs,
                                           u"Espace pharmacie"_qs,
                                           u"Vérifier une ordonnance"_qs,
                                           u"Actualités"_qs,
                                           u"Solutions informatiques"_qs,
                                           u"Sources et avertissement"_qs,
                                           u"Nous envoyer un e-mail"_qs,
                                           u"Notre site web"_qs,
                                           u"Visite guidée"_qs,
                                           u"Langue"_qs,
                                           u"À propos de Sorvane"_qs}
                            << u"Réduire le menu"_qs << u"Afficher le menu"_qs;
        QTest::newRow("en") << u"en"_qs
                            << QStringList{u"Medicines"_qs,
                                           u"Pharmacies"_qs,
                                           u"Medical facilities"_qs,
                                           u"Laboratories and medical imaging"_qs,
                                           u"Doctor area"_qs,
                                           u"Pharmacy area"_qs,
                                           u"Verify a prescription"_qs,
                                           u"News"_qs,
                                           u"IT solutions"_qs,
                                           u"Sources and disclaimer"_qs,
                                           u"Send us an e-mail"_qs,
                                           u"Our Website"_qs,
                                           u"Guided tour"_qs,
                                           u"Language"_qs,
                                           u"About Sorvane"_qs}
                            << u"Collapse menu"_qs << u"Expand menu"_qs;
        QTest::newRow("de") << u"de"_qs
                            << QStringList{u"Medikamente"_qs,
                                           u"Apotheken"_qs,
                                           u"Medizinische Einrichtungen"_qs,
                                           u"Labore und medizinische Bildgebung"_qs,
                                           u"Arztbereich"_qs,
                                           u"Bereich Apotheke"_qs,
                                           u"Rezept prüfen"_qs,
                                           u"Neuigkeiten"_qs,
                                           u"IT-Lösungen"_qs,
                                           u"Quellen und Hinweise"_qs,
                                           u"Uns eine E-Mail senden"_qs,
                                           u"Unsere Website"_qs,
                                           u"Kurze Einführung"_qs,
                                           u"Sprache"_qs,
                                           u"Über Sorvane"_qs}
                            << u"Menü einklappen"_qs << u"Menü ausklappen"_qs;
    }
    void libellesEtOrdre() {
        QFETCH(QString, langue);
        QFETCH(QStringList, libelles);
        QFETCH(QString, reduire);
        QFETCH(QString, afficher);
        // With both flags raised the menu shows its fifteen entries; with the defaults from init
        // the three of the prescription block would be missing from the comparison.
        OrdReglages::appliquerVisibilite(true, true);
        Fenetre f;
        // The texts change in place, on the shell already shown.
        passerEn(langue);
        const auto textes = [&f] {
            QStringList resultat;
            for (Entree* e : f.coque->menu()->entreesVisibles())
                resultat.append(e->vueLibelle()->text());
            return resultat;
        };
        // The labels are read again at each attempt until the whole list matches. The two tooltips
        // can be compared directly afterwards, as the menu has been translated by then.
        QTRY_COMPARE(textes(), libelles);
        QCOMPARE(f.coque->menu()->boutonReduire()->toolTip(), reduire);
        QCOMPARE(f.coque->menu()->boutonAfficher()->toolTip(), afficher);
    }

    // The long labels of the expanded menu read whole: at most two lines, no "…", inside
    // the row, also beside the scroll bar of a short window. The facilities section is
    // the current one, so its label is in bold.
    void libellesLongs_entiersSurDeuxLignes_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<int>("hauteur");
        QTest::addColumn<QString>("infrastructures");
        QTest::addColumn<QString>("laboratoires");
        // Three languages at two heights make six rows. At 1000 the menu fits; at 600 a scroll bar
        // appears and takes width from the labels, which is the harder case for the long texts.
        for (const int hauteur : {1000, 600}) {
            const char* fenetre = hauteur == 1000 ? "" : ", barre de défilement";
            QTest::addRow("fr%s", fenetre) << u"fr"_qs << hauteur << u"Infrastructures Médicales"_qs
                                           << u"Laboratoires et imagerie médicale"_qs;
            QTest::addRow("en%s", fenetre) << u"en"_qs << hauteur << u"Medical facilities"_qs
                                           << u"Laboratories and medical imaging"_qs;
            QTest::addRow("de%s", fenetre)
                << u"de"_qs << hauteur << u"Medizinische Einrichtungen"_qs
                << u"Labore und medizinische Bildgebung"_qs;
        }
    }
    void libellesLongs_entiersSurDeuxLignes() {
        QFETCH(QString, langue);
        QFETCH(int, hauteur);
        QFETCH(QString, infrastructures);
        QFETCH(QString, laboratoires);
        Fenetre f(QSize(1280, hauteur));
        f.cliquer(u"infrastructures");
        passerEn(langue);
        coque_large::Menu* menu = f.coque->menu();
        QCOMPARE(menu->width(), CoqueLarge::largeurMenu);
        QScrollBar* barre = menu->findChild<QScrollArea*>()->verticalScrollBar();
        // Waiting for the scroll bar first makes sure that the lines are measured at their final
        // width. At 1000 the same line checks that no bar has appeared.
        QTRY_COMPARE(barre->isVisible(), hauteur < 1000);
        const QList<std::pair<QString, QString>> entrees = {
            {u"infrastructures"_qs, infrastructures}, {u"laboratoires"_qs, laboratoires}};
        for (const auto& [id, libelle] : entrees) {
            Entree* e = f.entree(id);
            QTRY_COMPARE(e->libelle(), libelle);
            QLabel* vue = e->vueLibelle();
            // The line breaks depend on the width of the label, so they are not asked for before
            // the layout has given it one.
            QTRY_VERIFY(vue->width() > 0);
            const QStringList lignes = e->lignesLibelle();
            QVERIFY2(lignes.size() <= 2, qPrintable(lignes.join(u'|')));
            // Joining the lines with a space has to give back the full label. A missing word, a
            // break inside a word or an ending in "…" would make the two texts differ.
            QCOMPARE(lignes.join(u' '), libelle);
            // Inside the row, and the row inside the menu, clear of the scroll bar.
            QVERIFY(e->rect().contains(vue->geometry()));
            // The row is converted to menu coordinates, because the scroll area moves its content
            // and the position of an entry in its own parent would not compare with the menu or
            // the bar.
            const QRect rangee(e->mapTo(menu, QPoint(0, 0)), e->size());
            QVERIFY(menu->rect().contains(rangee));
            // right() is the last pixel inside the row, x + width - 1. A row from 0 with a width
            // of 200 ends at 199 and is clear of a bar that starts at 200, so the strict
            // comparison is the exact one.
            if (barre->isVisible())
                QVERIFY(rangee.right() < barre->mapTo(menu, QPoint(0, 0)).x());
            const QRect zone = vue->contentsRect();
            // The metrics come from the font of the label as displayed, which is wider in bold for
            // the current section. Measuring with the default font would let a bold label be cut
            // off unnoticed.
            const QFontMetrics mesures(vue->font());
            // Two lines need twice the line spacing. The lines may fit in width and still be cut
            // at the bottom if the row keeps the height of a single line.
            QVERIFY(lignes.size() * mesures.lineSpacing() <= zone.height());
            for (const QString& ligne : lignes)
                QVERIFY2(mesures.horizontalAdvance(ligne) <= zone.width(), qPrintable(ligne));
        }
        QVERIFY(f.entree(u"infrastructures")->selectionnee());
    }

    // A label too long even for two lines stays in its row: the second line ends with "…".
    void libelleTropLong_finitParPointsDeSuspension() {
        Fenetre f;
        Entree* e = f.entree(u"mail");
        // Twelve words of four letters and eleven spaces make 59 characters, more than two lines
        // of the menu hold. The breaks fall at spaces, so the first line can be filled before the
        // second is shortened.
        const QString libelle = QStringList(12, u"Wort"_qs).join(u' ');
        e->definirLibelle(libelle);
        QTRY_VERIFY(e->vueLibelle()->width() > 0);
        const QStringList lignes = e->lignesLibelle();
        QCOMPARE(lignes.size(), 2);
        QVERIFY(lignes.last().endsWith(u'…'));
        const QFontMetrics mesures(e->vueLibelle()->font());
        // The "…" itself counts in the width: the shortened line has to fit with it, not just
        // before it is added.
        QVERIFY(mesures.horizontalAdvance(lignes.last()) <=
                e->vueLibelle()->contentsRect().width());
        // Its text stays whole for accessibility.
        QCOMPARE(e->vueLibelle()->text(), libelle);
        QCOMPARE(e->accessibleName(), libelle);
    }

    // The answer depends on where a widget sits in the tree. Pages inside a section navigator are
    // in the shell, whether they are its root or pushed later; the menu is not, nor is a page on
    // the root navigator, which hides the shell altogether.
    void dansCoque_sectionsSeulement() {
        Fenetre f;
        Navigateur* medicaments = f.coque->navigateur(Rubrique::medicaments);
        QVERIFY(DansCoque::of(medicaments->page(0)));
        QWidget* dansLaSection = pageNommee(u"section"_qs);
        medicaments->push(dansLaSection);
        QVERIFY(DansCoque::of(dansLaSection));
        QVERIFY(!DansCoque::of(f.coque->menu()));
        // A page pushed on the root navigator covers the whole window: outside the shell.
        QWidget* auDessus = pageNommee(u"racine"_qs);
        f.racine->push(auDessus);
        QVERIFY(!DansCoque::of(auDessus));
        QVERIFY(!f.coque->isVisible());
    }

    void dansPanneau() {
        QWidget fenetre;
        auto* page = new QWidget;
        auto* champ = new QLabel(page);
        // The panel takes the page in as its content. The marker then holds for the page and
        // everything below it, but not for the panel itself, which is around the content and not
        // in it.
        auto* panneau = new DansPanneau(page, &fenetre);
        QCOMPARE(panneau->contenu(), page);
        QVERIFY(DansPanneau::of(page));
        QVERIFY(DansPanneau::of(champ));
        QVERIFY(!DansPanneau::of(panneau));
        // The same page on its own.
        page->setParent(&fenetre);
        QVERIFY(!DansPanneau::of(page));
        QVERIFY(!DansPanneau::of(champ));
        QVERIFY(!DansCoque::of(champ));
    }

    void liens_data() {
        QTest::addColumn<QString>("entree");
        QTest::addColumn<QString>("etat"); // "ok", "refus", "panne"
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("mode");
        // The expected addresses are worked out from the same constants the application uses, in
        // fully encoded form because that is how the recorded calls are compared. The mail goes
        // out in the default mode, the site in the external one.
        const QString mail =
            lanceur_url::lienMail(constantes::adresseContact)->url().toString(QUrl::FullyEncoded);
        const QString site = constantes::siteWeb.toString(QUrl::FullyEncoded);
        QTest::newRow("mail") << u"mail"_qs << u"ok"_qs << mail << u"defaut"_qs;
        QTest::newRow("site web") << u"siteWeb"_qs << u"ok"_qs << site << u"externe"_qs;
        QTest::newRow("mail refusé") << u"mail"_qs << u"refus"_qs << mail << u"defaut"_qs;
        QTest::newRow("site en panne") << u"siteWeb"_qs << u"panne"_qs << site << u"externe"_qs;
        QTest::newRow("mail en panne") << u"mail"_qs << u"panne"_qs << mail << u"defaut"_qs;
    }
    void liens() {
        QFETCH(QString, entree);
        QFETCH(QString, etat);
        QFETCH(QString, url);
        QFETCH(QString, mode);
        // Two ways to fail: with "refus" the launcher answers no, with "panne" the call itself
        // breaks down. The menu has to treat them alike.
        _lanceur.definirReponse(etat != u"refus");
        _lanceur.definirEnPanne(etat == u"panne");
        journal().clear();
        const QtMessageHandler precedent = qInstallMessageHandler(capturer);
        // The guard puts the previous handler back even when a check fails and leaves the function
        // early. It is declared before the window, so the window is destroyed first and whatever
        // it logs while closing is still captured.
        auto restaurer = qScopeGuard([precedent] { qInstallMessageHandler(precedent); });
        Fenetre f;
        f.cliquer(entree);

        QTRY_COMPARE(_lanceur.appels().size(), 1);
        // The menu opens its links directly, without asking peutOuvrir first as the website tile
        // of the contact card does. One recorded call is therefore the full count.
        QCOMPARE(_lanceur.appels().first().methode, u"ouvrir"_qs);
        QCOMPARE(_lanceur.appels().first().url, url);
        QCOMPARE(_lanceur.appels().first().mode, mode);
        // The mail from the menu starts without a subject, unlike the one written by
        // functions_helper::writeOneEmail, which adds its own.
        QVERIFY(!url.contains(u"subject"));
        if (etat != u"ok") // the failure is logged, and that is all
            QTRY_COMPARE(journal().size(), 1);
        // A failure shows no message bar, pushes no page and changes neither the section nor the
        // selection. These checks run in the successful rows too, where the shell has to stay as
        // it was just the same.
        QCOMPARE(BarreMessage::courante(f.coque), nullptr);
        QCOMPARE(f.racine->profondeur(), 1);
        QCOMPARE(f.coque->rubrique(), Rubrique::medicaments);
        QCOMPARE(f.selectionnees(), QStringList{u"medicaments"_qs});
    }

    void visiteGuidee_rejoueSansRienSelectionner() {
        Fenetre f;
        // The counter is static and keeps counting across tests, so the check is on the difference
        // and not on a fixed number.
        const int avant = VisiteGuidee::revisions();
        f.cliquer(u"visite");
        QTRY_COMPARE(VisiteGuidee::revisions(), avant + 1);
        QCOMPARE(f.selectionnees(), QStringList{u"medicaments"_qs});
    }

    void langue_ouvreLeDialogue() {
        Fenetre f;
        f.cliquer(u"langue");
        // The search starts from the window and not from the shell, because the dialog opens on
        // the root navigator above it. The depth of 2 below is the shell plus the dialog.
        QTRY_VERIFY(f.fenetre.findChild<QPushButton*>(u"langue_de"_qs) != nullptr);
        QCOMPARE(f.racine->profondeur(), 2); // above the whole shell
        QCOMPARE(f.selectionnees(), QStringList{u"medicaments"_qs});
    }

    void aPropos_textesLicencesEtFermeture() {
        Fenetre f;
        f.cliquer(u"aPropos");
        QTRY_VERIFY(f.fenetre.findChild<APropos*>() != nullptr);
        auto* aPropos = f.fenetre.findChild<APropos*>();
        QCOMPARE(f.racine->profondeur(), 2);
        QVERIFY(!aPropos->findChild<QLabel*>(u"iconeAPropos"_qs)->pixmap().isNull());
        QCOMPARE(aPropos->findChild<QLabel*>(u"nomAPropos"_qs)->text(), u"Sorvane"_qs);
        // Looks the label up and reads its text at each call, so the same helper gives the French
        // texts first and the German ones after the switch.
        const auto texte = [aPropos](const QString& nom) {
            return aPropos->findChild<QLabel*>(nom)->text();
        };
        QVERIFY(texte(u"presentationAPropos"_qs).startsWith(u"Sorvane est une application"));
        QVERIFY(
            texte(u"presentationAPropos"_qs).contains(u"\nL’application Sorvane est gratuite.\n"));
        QCOMPARE(texte(u"titreEditeurAPropos"_qs), u"\nThe Plumwick Group"_qs);
        QVERIFY(texte(u"editeurAPropos"_qs).startsWith(u"The Plumwick Group est un petit groupe"));

        // The open dialog follows a language change.
        passerEn(u"de"_qs);
        QTRY_VERIFY(texte(u"presentationAPropos"_qs).startsWith(u"Sorvane ist eine Anwendung"));
        QCOMPARE(aPropos->findChild<QPushButton*>(u"boutonLicences"_qs)->text(),
                 u"Lizenzen anzeigen"_qs);
        QCOMPARE(aPropos->findChild<QPushButton*>(u"boutonFermer"_qs)->text(), u"Schließen"_qs);

        // The licences are checked before the close button is clicked, as the dialog leaves the
        // navigator after that and aPropos must not be used any more. The end of the test reads
        // the root navigator alone.
        QTest::mouseClick(aPropos->findChild<QPushButton*>(u"boutonLicences"_qs), Qt::LeftButton);
        QVERIFY(aPropos->licencesAffichees());
        QVERIFY(texte(u"licencesAPropos"_qs).contains(u"Qt 6"));
        QTest::mouseClick(aPropos->findChild<QPushButton*>(u"boutonFermer"_qs), Qt::LeftButton);
        QTRY_COMPARE(f.racine->profondeur(), 1);
    }
};

// The tests click, hover and measure real widgets, so they need the full application object that
// QTEST_MAIN creates.
QTEST_MAIN(TestCoqueLarge)
#include "test_coque_large.moc"
