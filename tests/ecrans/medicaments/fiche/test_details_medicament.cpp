// The details of a medicine: the complete record's look-up, the authorisation card, the
// leaflet section in every state of the download, the narrow page and the wide card with
// their fields, off-list notice and tips.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/med_controller.h"
#include "donnees/medicaments/medicaments_db_helper.h"
#include "donnees/medicaments/notices_db_helper.h"
#include "ecrans/liste_fiche/fiche/dans_panneau.h"
#include "ecrans/liste_fiche/fiche/en_tete_fiche.h"
#include "ecrans/liste_fiche/fiche/tuile_info.h"
#include "ecrans/liste_fiche/liste_avec_defilement.h"
#include "ecrans/medicaments/fiche/avis_hors_liste.h"
#include "ecrans/medicaments/fiche/carte_amm.h"
#include "ecrans/medicaments/fiche/details_medicament.h"
#include "ecrans/medicaments/fiche/etoile_favori.h"
#include "ecrans/medicaments/fiche/fiche_medicament_bureau.h"
#include "ecrans/medicaments/fiche/medicament_page_body.h"
#include "ecrans/medicaments/fiche/section_notice.h"
#include "ecrans/medicaments/fiche/texte_depliable.h"
#include "ecrans/menu/lien_source.h"
#include "ecrans/visite/visite_guidee.h"
#include "fenetre_test.h"
#include "noyau/horloge.h"
#include "noyau/localisateur.h"
#include "noyau/preferences.h"
#include "socle_ui/route_modale.h"
#include "travailleur_retenu.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <limits>

using namespace Qt::StringLiterals;
using namespace details_medicament;
using Json = nlohmann::ordered_json;

namespace {

// `init` sets the application's clock to this day, so day counts and expiry states do not depend
// on when the tests run.
const QDate aujourdhui(2026, 6, 15);
// A value no real day count reaches, since negative counts such as -1 are needed for expired
// authorisations.
constexpr int sansDate = std::numeric_limits<int>::min();

struct Options {
    int jours = 400; // end of the authorisation, in days from today; sansDate: none
    QString noticeId = u"NT1"_s;
    QString dateAutorisation = u"2019-03-04"_s;
    QString fabricant;
    bool fabricantDifferent = false;
    QString prix = u"1 500"_s;
    QString prixSource;
};

// A complete record, as the base holds it.
Medicament complet(const QString& nom, const Options& o = {}) {
    // The number, the end date and the register match are filled or left empty together; without
    // them the status of the authorisation is unknown.
    const bool connue = o.jours != sansDate;
    return Medicament(
        {.nom = nom,
         .dci = u"paracétamol"_s,
         .classe = u"Antalgique"_s,
         .forme = u"Comprimé 500 mg"_s,
         .conditionnement = u"Boîte de 16"_s,
         .iconeConditionnement = u"Comprimés"_s,
         .prixPublic = o.prix,
         .laboratoire = u"Labo Sud"_s,
         .amm = connue ? u"AMM-77"_s : QString(),
         .dateAutorisation = o.dateAutorisation,
         .finAmm = connue ? aujourdhui.addDays(o.jours).toString(Qt::ISODate) : QString(),
         .fabricant = o.fabricant,
         .fabricantDifferent = o.fabricantDifferent,
         .correspondanceDpml = connue ? u"sûre"_s : QString(),
         .codeAtc = u"N02BE01"_s,
         .prixSource = o.prixSource,
         .noticeId = o.noticeId});
}

// The eleven texts a favourite keeps.
Medicament court(const Medicament& m) {
    // The round trip through the favourite's map drops the other fields, among them the register
    // match, which is what makes the views look the record up again.
    return Medicament::fromDbRow(m.toFavMap());
}

// One leaflet in the stored form; the tests file it under its id, "NT1", the default `noticeId` of
// the records.
Json notice(const std::string& effets, const std::string& interactions) {
    return {{"Effets", effets},
            {"Interactions", interactions},
            {"SourceNotice", "Notice de PARACETAMOL 500 mg"},
            {"URLNotice", "https://exemple.test/notice"}};
}

// Texts come in the order of the child widgets, so the lists compared in the tests also check the
// order on the page. `isVisibleTo` asks whether a label would show if `racine` did, so `racine`
// itself need not be on screen.
QStringList textesVisibles(const QWidget* racine, const QString& nom) {
    QStringList textes;
    for (QLabel* etiquette : racine->findChildren<QLabel*>(nom))
        if (etiquette->isVisibleTo(racine))
            textes.append(etiquette->text());
    return textes;
}

// The visible labels named `nom` inside the record's fields.
QStringList textesDesChamps(const QWidget* racine, const QString& nom) {
    // Collects field by field, leaving out labels of the same name elsewhere in the record.
    QStringList textes;
    for (const QWidget* champ : racine->findChildren<QWidget*>(u"champ"_s))
        if (champ->isVisibleTo(racine))
            textes += textesVisibles(champ, nom);
    return textes;
}

// The same visibility rule as `textesVisibles`, for any widget type; an empty name matches every
// child of that type.
template <typename T> QList<T*> visibles(const QWidget* racine, const QString& nom = {}) {
    QList<T*> resultat;
    for (T* enfant : racine->findChildren<T*>(nom))
        if (enfant->isVisibleTo(racine))
            resultat.append(enfant);
    return resultat;
}

} // namespace

// Most view tests follow one path: `controleur` fills the stores and registers a controller, the
// view finds it and starts its own reading, and the test waits for that reading before it looks.
// `init` gives each test fresh stores and a fixed clock, and `cleanup` removes the controller, tip
// display and language it left.
class TestDetailsMedicament final : public QObject {
    Q_OBJECT

    BancEssai _banc;

    // The controller the views find, its leaflets in the given state: loading (nothing
    // started), ready (stored), or unavailable (none stored and the download fails).
    MedController& controleur(NoticesEtat etat, Json notices = {}) {
        // Both records are put in the base in every state; any other name is one the base does not
        // hold, which the off-list tests rely on.
        attendre(MedicamentsDBHelper::instance().replaceAllMeds(
            {complet(u"Doliprane"_s).toMap(),
             complet(u"Sans notice"_s, {.noticeId = {}}).toMap()}));
        Preferences& preferences = Preferences::instance();
        // The date of the register. Preferences are written before the controller exists, so it
        // finds them in place from its start.
        preferences.ecrireTexte(MedController::cleDpmlStand, u"01/12/2026"_s);
        if (etat != NoticesEtat::chargement)
            preferences.ecrireEntier(MedController::cleFirstInstall, 1);
        // For the ready state the leaflets are stored and their version is recorded, so the
        // controller finds them already there.
        if (etat == NoticesEtat::pret) {
            if (notices.is_null())
                notices = {{"NT1", notice("Nausées.", "Alcool.")}};
            attendre(NoticesDBHelper::instance().replaceAll(std::move(notices)));
            preferences.ecrireTexte(MedController::cleMedNoticesVersion, u"5"_s);
        }
        MedController::Reglages reglages;
        // Nothing here creates this file, so the controller cannot fill its stores from it and has
        // only what was written above.
        reglages.cheminAsset = _banc.dossier().filePath(u"absent.json"_s);
        // The locator takes ownership; the reference is then fetched from it, the same object the
        // views will find.
        Localisateur::enregistrer(std::make_unique<MedController>(reglages));
        MedController& med = Localisateur::trouver<MedController>();
        if (etat != NoticesEtat::chargement) {
            // Loading is simply the state before this check, which is why that case skips it. In
            // the others the background work is awaited too, so the state is settled when the
            // controller is returned.
            attendre(med.checkIfFirstInstall());
            attendre(med.attendreTravaux());
        }
        return med;
    }

    // The section reads its leaflet in the background; texts checked before the end of that
    // reading could still be those of loading.
    static void attendreNotice(const SectionNotice* section) {
        QTRY_VERIFY_WITH_TIMEOUT(!section->lectureEnCours(), attenteStockage);
    }

private Q_SLOTS:
    void initTestCase() {
        _banc.activerCle();
        // Without animations a pushed page is in its final place as soon as it is laid out.
        RouteModale::definirAnimationsActives(false);
        appliquerLangue(u"fr"_s);
        // The tour's start-up check is over: tips wait for nothing else.
        attendre(VisiteGuidee::demarrerSiNouvelle(nullptr, {}, {}));
    }

    void init() {
        _banc.reinitialiser();
        // Ten in the morning of the fixed day, well away from midnight, where a shift of hours
        // could change the date.
        socle::Horloge::definir(aujourdhui.startOfDay().addSecs(10 * 3600));
    }

    void cleanup() {
        // Work still running may use the controller, so it is awaited before the locator destroys
        // it. Tests that use only a card or a text never register one, hence the check.
        if (Localisateur::contient<MedController>())
            attendre(Localisateur::trouver<MedController>().attendreTravaux());
        Localisateur::reinitialiser();
        // The display function set by the tips test holds references to that test's local
        // variables and must not outlive them.
        VisiteGuidee::definirAfficheurConseils({});
        // Several tests change the language, and those after them expect French texts.
        appliquerLangue(u"fr"_s);
    }

    // Only a text wholly in capitals is rewritten, so a name in mixed case keeps its own. A word
    // starts after a space and nowhere else: "S.A." becomes "S.a.", and in "3M" the digit takes
    // the initial's place, leaving "3m". Repeated spaces are kept.
    void majusculesInitiales_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("capitales") << u"LABORATOIRES BIO SANTE"_s << u"Laboratoires Bio Sante"_s;
        QTest::newRow("mixte") << u"GlaxoSmithKline"_s << u"GlaxoSmithKline"_s;
        QTest::newRow("points") << u"S.A."_s << u"S.a."_s;
        QTest::newRow("chiffre") << u"3M"_s << u"3m"_s;
        QTest::newRow("une lettre") << u"A"_s << u"A"_s;
        QTest::newRow("deux espaces") << u"BIO  SANTE"_s << u"Bio  Sante"_s;
        QTest::newRow("vide") << QString() << QString();
    }

    void majusculesInitiales() {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        QCOMPARE(details_medicament::majusculesInitiales(texte), attendu);
    }

    void medicamentComplet() {
        controleur(NoticesEtat::chargement);
        const Medicament doliprane = complet(u"Doliprane"_s);
        // From the base (it has a register match): not looked up again.
        const Medicament tel = complet(u"Absent de la base"_s);
        // This name is not in the base, so a look-up would have found nothing and marked the
        // record off-list; getting the same number back shows that the record was returned as it
        // came.
        QCOMPARE(attendre(details_medicament::medicamentComplet(tel)).amm(), tel.amm());
        // A short record found by name, form and pack.
        const Medicament trouve = attendre(details_medicament::medicamentComplet(court(doliprane)));
        // Neither the number nor the leaflet id is in the short record, so both must come from the
        // base.
        QCOMPARE(trouve.amm(), u"AMM-77"_s);
        QCOMPARE(trouve.noticeId(), u"NT1"_s);
        QVERIFY(!trouve.horsListe());
        // A short record the base no longer holds.
        const Medicament perdu =
            attendre(details_medicament::medicamentComplet(court(complet(u"Disparu"_s))));
        // A failed look-up is no error: the short record comes back with its own texts, marked as
        // off-list.
        QVERIFY(perdu.horsListe());
        QCOMPARE(perdu.nom(), u"Disparu"_s);
    }

    // The rows sit on the limits of each status. The last day, 0, is still valid; "soon" runs to
    // 183 days, and 184 is plainly valid with no count; -1 is expired. The 1 and 183 rows also
    // cover singular and plural, and the German row the date written with dots.
    void carteAmm_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<int>("jours");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("ligne");
        const auto date = [](int j) { return aujourdhui.addDays(j).toString(u"dd/MM/yyyy"_s); };
        const QString fin = date(0);
        QTest::newRow("aujourd'hui") << u"fr"_s << 0 << u"AMM expire bientôt"_s
                                     << u"Valide jusqu'au "_s + fin + u" (aujourd'hui)"_s;
        QTest::newRow("demain") << u"fr"_s << 1 << u"AMM expire bientôt"_s
                                << u"Valide jusqu'au "_s + date(1) + u" (dans 1 jour)"_s;
        QTest::newRow("183 jours") << u"fr"_s << 183 << u"AMM expire bientôt"_s
                                   << u"Valide jusqu'au "_s + date(183) + u" (dans 183 jours)"_s;
        QTest::newRow("184 jours")
            << u"fr"_s << 184 << u"AMM valide"_s << u"Valide jusqu'au "_s + date(184);
        QTest::newRow("hier") << u"fr"_s << -1 << u"AMM expirée"_s
                              << u"Expirée depuis le "_s + date(-1) +
                                     u" selon le répertoire DPML"_s;
        QTest::newRow("hier en allemand") << u"de"_s << -1 << u"Zulassung abgelaufen"_s
                                          << u"Laut DPML-Verzeichnis abgelaufen seit "_s +
                                                 aujourdhui.addDays(-1).toString(u"dd.MM.yyyy"_s);
        QTest::newRow("in 5 days") << u"en"_s << 5 << u"Marketing authorisation expiring soon"_s
                                   << u"Valid until "_s + date(5) + u" (in 5 days)"_s;
        // No end date gives only a title; the empty text means that the line below it must be
        // hidden.
        QTest::newRow("inconnue") << u"fr"_s << sansDate
                                  << u"Aucune information disponible sur l'AMM"_s << QString();
    }

    void carteAmm() {
        QFETCH(QString, langue);
        QFETCH(int, jours);
        QFETCH(QString, titre);
        QFETCH(QString, ligne);
        // Set before the card is built, so that its texts are made in the language of the row.
        appliquerLangue(langue);
        CarteAmm carte(complet(u"Doliprane"_s, {.jours = jours}), u"01/12/2026"_s);
        carte.show();
        QCOMPARE(carte.titreVue()->text(), titre);
        QCOMPARE(carte.ligneVue()->isVisibleTo(&carte), !ligne.isEmpty());
        QCOMPARE(carte.ligneVue()->text(), ligne);
        // Only a known status has a chevron and opens on a tap.
        const bool ouvrable = jours != sansDate;
        QCOMPARE(carte.chevron()->isVisibleTo(&carte), ouvrable);
        // A tap near the top left corner, on the card itself and away from the chevron, to check
        // that the whole card reacts.
        QTest::mouseClick(&carte, Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(carte.deplie(), ouvrable);
        QCOMPARE(carte.detail()->isVisibleTo(&carte), ouvrable);
    }

    void carteAmmOuverte() {
        // Expired, no authorisation date, no register date.
        CarteAmm carte(complet(u"Doliprane"_s, {.jours = -1, .dateAutorisation = {}}), QString());
        carte.show();
        // The chevron's accessible name says what a tap will do, so it changes with the state of
        // the card.
        QCOMPARE(carte.chevron()->accessibleName(), u"Afficher le détail de l'AMM"_s);
        QTest::mouseClick(carte.chevron(), Qt::LeftButton);
        QVERIFY(carte.deplie());
        QCOMPARE(carte.chevron()->accessibleName(), u"Masquer le détail de l'AMM"_s);
        // The note on renewals belongs to expired authorisations; the valid card further down must
        // not have it.
        QCOMPARE(textesVisibles(&carte, u"note"_s),
                 QStringList{u"Un renouvellement en cours peut ne pas encore y figurer."_s});
        QCOMPARE(textesVisibles(&carte, u"numero"_s), QStringList{u"AMM-77"_s});
        // A missing date shows a dash, so its row stays in place.
        QCOMPARE(textesVisibles(&carte, u"dateAutorisation"_s), QStringList{u"-"_s});
        // No register date: no source line, the link stays.
        QVERIFY(textesVisibles(&carte, u"source"_s).isEmpty());
        auto* lien = carte.findChild<LienSource*>();
        QVERIFY(lien != nullptr && lien->isVisibleTo(&carte));
        QCOMPARE(lien->url().path(), u"/repertoireDesAmm/index.php"_s);

        // A valid one with both dates: no note, the source line with the register's date.
        CarteAmm valide(complet(u"Doliprane"_s), u"01/12/2026"_s);
        valide.show();
        // `basculer` does directly what a tap does, opening the card and, called again below,
        // closing it.
        valide.basculer();
        QVERIFY(textesVisibles(&valide, u"note"_s).isEmpty());
        // The stored 2019-03-04 is written in the day-first form of the language.
        QCOMPARE(textesVisibles(&valide, u"dateAutorisation"_s), QStringList{u"04/03/2019"_s});
        QCOMPARE(textesVisibles(&valide, u"source"_s),
                 QStringList{u"Source\u00A0: répertoire DPML, mis à jour le 01/12/2026"_s});
        valide.basculer();
        QVERIFY(!valide.detail()->isVisibleTo(&valide));
    }

    void texteDepliable_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("estLong");
        // Six lines in 11 characters: six digits and five line breaks. Filling up to 450 lengthens
        // the last line without adding one, so that row sits on both limits at once and is still
        // short. 451 characters, or a seventh line, make a text long.
        const QString six = u"1\n2\n3\n4\n5\n6"_s;
        QTest::newRow("450 sur 6 lignes") << six + QString(450 - six.size(), u'x') << false;
        QTest::newRow("451") << QString(451, u'x') << true;
        QTest::newRow("7 lignes") << six + u"\n7"_s << true;
        QTest::newRow("court") << u"Nausées."_s << false;
    }

    void texteDepliable() {
        QFETCH(QString, texte);
        QFETCH(bool, estLong);
        QCOMPARE(TexteDepliable::estLong(texte), estLong);
        TexteDepliable vue(texte);
        vue.resize(300, 400);
        vue.show();
        // A short text gets no button at all, not a hidden one, so the pointer must be tested
        // before use.
        QCOMPARE(vue.bouton() != nullptr, estLong);
        if (!estLong)
            return;
        QCOMPARE(vue.bouton()->text(), u"Afficher tout"_s);
        // The folded text is cut by the label's maximum height; unfolding raises that limit and
        // leaves the text as it is.
        const int courte = vue.etiquette()->maximumHeight();
        QTest::mouseClick(vue.bouton(), Qt::LeftButton);
        QVERIFY(vue.deplie());
        QCOMPARE(vue.bouton()->text(), u"Afficher moins"_s);
        QVERIFY(vue.etiquette()->maximumHeight() > courte);
    }

    // Leaflet texts are shown as they stand, never as markup.
    void texteSansBalises() {
        const QString texte = u"<b>Gras</b> & <a href=\"x\">lien</a>\nsuite"_s;
        TexteDepliable vue(texte);
        // Reading the label's text back as HTML must give the original, tags, ampersand and line
        // break included. It does only if the special characters were escaped and the break was
        // turned into markup.
        QTextDocument document;
        document.setHtml(vue.etiquette()->text());
        QCOMPARE(document.toPlainText(), texte);
    }

    void sectionChargement() {
        MedController& med = controleur(NoticesEtat::chargement);
        SectionNotice section(complet(u"Doliprane"_s), med);
        QCOMPARE(section.etat(), NoticesEtat::chargement);
        QCOMPARE(textesVisibles(&section, u"titre"_s),
                 (QStringList{u"Effets indésirables"_s, u"Interactions médicamenteuses"_s}));
        // Each of the two titles has its own loading text, hence 2.
        QCOMPARE(textesVisibles(&section, u"texteChargement"_s).size(), 2);
        // Without a leaflet id: nothing, in every state.
        SectionNotice sans(complet(u"Sans notice"_s, {.noticeId = {}}), med);
        QVERIFY(sans.isHidden());
        // An empty section must take no room either, or it would leave a gap in the page.
        QCOMPARE(sans.size(), QSize(0, 0));
    }

    // The download failed and nothing is stored.
    void sectionIndisponible() {
        MedController& med = controleur(NoticesEtat::indisponible);
        // Checks the set-up first: a controller in another state would make the checks below fail
        // for a misleading reason.
        QCOMPARE(med.noticesEtatActuel(), NoticesEtat::indisponible);
        // Built through the whole page, so this also covers how the page hands the controller's
        // state to its section.
        DetailsMedicament page(complet(u"Doliprane"_s));
        SectionNotice* section = page.sectionNotice();
        QVERIFY(section != nullptr);
        QCOMPARE(textesVisibles(section, u"indisponible"_s),
                 QStringList{u"Les effets indésirables et les interactions seront affichés dès "
                             u"que l'application aura pu les télécharger (connexion internet "
                             u"nécessaire)."_s});
        // The single message stands for both blocks, so neither title may remain.
        QVERIFY(textesVisibles(section, u"titre"_s).isEmpty());
    }

    // The no-information sentence, "#" and an empty text all count as missing, and a missing text
    // drops its block with its title. `cle` names the block the tip points at: the side effects if
    // there are any, otherwise the interactions, otherwise none.
    void sectionPrete_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QString>("effets");
        QTest::addColumn<QString>("interactions");
        QTest::addColumn<QStringList>("titres");
        QTest::addColumn<QString>("cle"); // object name of the block holding the key
        QTest::addColumn<bool>("phraseLangue");
        QTest::newRow("les deux") << u"fr"_s << u"Nausées."_s << u"Alcool."_s
                                  << QStringList{u"Effets indésirables"_s,
                                                 u"Interactions médicamenteuses"_s}
                                  << u"blocEffets"_s << false;
        QTest::newRow("sans effets")
            << u"fr"_s << u"Pas d'information disponible"_s << u"Alcool."_s
            << QStringList{u"Interactions médicamenteuses"_s} << u"blocInteractions"_s << false;
        QTest::newRow("ni l'un ni l'autre")
            << u"fr"_s << u"#"_s << QString() << QStringList() << QString() << false;
        QTest::newRow("en anglais")
            << u"en"_s << u"Nausea."_s << u"Alcohol."_s
            << QStringList{u"Side effects"_s, u"Drug interactions"_s} << u"blocEffets"_s << true;
    }

    void sectionPrete() {
        QFETCH(QString, langue);
        QFETCH(QString, effets);
        QFETCH(QString, interactions);
        QFETCH(QStringList, titres);
        QFETCH(QString, cle);
        QFETCH(bool, phraseLangue);
        appliquerLangue(langue);
        MedController& med = controleur(
            NoticesEtat::pret, {{"NT1", notice(effets.toStdString(), interactions.toStdString())}});
        QCOMPARE(med.noticesEtatActuel(), NoticesEtat::pret);
        // Declared before the section that uses it, so it is destroyed after it.
        CleVisite cleEffets(u"conseil effets"_s);
        SectionNotice section(complet(u"Doliprane"_s), med, &cleEffets);
        attendreNotice(&section);
        QCOMPARE(textesVisibles(&section, u"titre"_s), titres);
        // With no block to point at, the key has no widget, which is compared here as an empty
        // name.
        QCOMPARE(cleEffets.vue() != nullptr ? cleEffets.vue()->objectName() : QString(), cle);
        const QStringList explication = textesVisibles(&section, u"explication"_s);
        // The explanation goes with the blocks: one for both, and none when there is no block.
        QCOMPARE(explication.size(), titres.isEmpty() ? 0 : 1);
        if (titres.isEmpty())
            return;
        // The leaflets exist in French only, so the sentence saying so appears just in the other
        // languages.
        QCOMPARE(explication.first().contains(u"only available in French"_s), phraseLangue);
        QCOMPARE(textesVisibles(&section, u"sourceNotice"_s),
                 QStringList{u"Notice de PARACETAMOL 500 mg"_s});
        auto* lien = section.findChild<LienSource*>(u"lienBdpm"_s);
        QVERIFY(lien != nullptr);
        // The link is labelled with the host of its own address, so the two cannot disagree.
        QCOMPARE(lien->libelle(), lien->url().host());
    }

    void pageDetails() {
        controleur(NoticesEtat::pret);
        // Every optional part is asked for: the manufacturer's field needs the flag as well as the
        // name, and the price note needs the source.
        const Medicament m = complet(u"Doliprane"_s, {.fabricant = u"LABORATOIRES BIO SANTE"_s,
                                                      .fabricantDifferent = true,
                                                      .prixSource = u"indicatif"_s});
        FenetreTest fenetre(new QWidget, QSize(420, 800));
        auto* page = new DetailsMedicament(m);
        // Pushed over an empty first page, so there is something to go back to and the back button
        // has a reason to show.
        fenetre.navigateur->push(page);
        QTRY_VERIFY(page->retour()->isVisible());
        QCOMPARE(textesVisibles(page, u"titrePage"_s), QStringList{u"Détails du médicament"_s});
        // The fields' own labels: the leaflet's source link, which may have arrived by now,
        // has one of the same name.
        QCOMPARE(textesDesChamps(page, u"libelle"_s),
                 (QStringList{u"Nom commercial\u00A0:"_s, u"D.C.I. / Principe actif\u00A0:"_s,
                              u"Classe médicamenteuse\u00A0:"_s, u"Forme et dosage\u00A0:"_s,
                              u"Conditionnement\u00A0:"_s, u"Prix public\u00A0:"_s,
                              u"Laboratoire\u00A0:"_s, u"Fabricant\u00A0:"_s}));
        // Same order as the labels above. The price gains its currency, and the manufacturer,
        // stored in capitals, is shown with initials only.
        QCOMPARE(textesVisibles(page, u"valeur"_s),
                 (QStringList{u"Doliprane"_s, u"paracétamol"_s, u"Antalgique"_s,
                              u"Comprimé 500 mg"_s, u"Boîte de 16"_s, u"1 500 FCFA"_s,
                              u"Labo Sud"_s, u"Laboratoires Bio Sante"_s}));
        QCOMPARE(textesVisibles(page, u"note"_s),
                 (QStringList{u"Code ATC\u00A0: N02BE01"_s,
                              u"Prix moyen indicatif, peut varier selon la pharmacie."_s}));
        QVERIFY(!page->findChild<AvisHorsListe*>()->isVisibleTo(page));
        // The default end is 400 days ahead, beyond the 183 that count as soon.
        QCOMPARE(page->carteAmm()->statut(), StatutAmm::valide);
        attendreNotice(page->sectionNotice());
        // The two keys are the targets of the guided tips: the side effects block and the
        // authorisation card.
        QCOMPARE(page->cleEffets().vue()->objectName(), u"blocEffets"_s);
        QCOMPARE(page->cleAmm().vue(), page->carteAmm());
        QCOMPARE(textesVisibles(page, u"merci"_s),
                 QStringList{u"Powered by the Plumwick Group "_s});

        // Values follow the language.
        appliquerLangue(u"en"_s);
        // The open page must follow the change by itself; it is not built again.
        QTRY_COMPARE(textesVisibles(page, u"libelle"_s).first(), u"Brand name:"_s);
        QCOMPARE(textesVisibles(page, u"titrePage"_s), QStringList{u"Medicine details"_s});

        // Inside a detail pane there is no back button.
        FenetreTest panneau(new DansPanneau(new DetailsMedicament(m)), QSize(420, 800));
        auto* dansPanneau = panneau.fenetre.findChild<DetailsMedicament*>();
        QApplication::processEvents();
        // `isVisible` and not `isVisibleTo`, which is why this page is placed in a shown window
        // first.
        QVERIFY(!dansPanneau->retour()->isVisible());
    }

    // Missing fields show the no-information text; a price in words is not available; no
    // manufacturer unless it differs.
    void champsSansInformation() {
        controleur(NoticesEtat::chargement);
        // The name is empty, the active substance is "#" and the other texts are left out: three
        // ways of having no information. The match "incertaine" must not give a known status, and
        // the manufacturer's name is there without the flag that would show it.
        const Medicament m({.nom = QString(),
                            .dci = u"#"_s,
                            .prixPublic = u"sur demande"_s,
                            .fabricant = u"AUTRE"_s,
                            .correspondanceDpml = u"incertaine"_s});
        DetailsMedicament page(m);
        const QStringList valeurs = textesVisibles(&page, u"valeur"_s);
        // Seven values, as the manufacturer's field is absent. The sixth is the price, which has
        // its own wording when it holds no number.
        QCOMPARE(valeurs,
                 (QStringList{u"Pas d'information disponible"_s, u"Pas d'information disponible"_s,
                              u"Pas d'information disponible"_s, u"Pas d'information disponible"_s,
                              u"Pas d'information disponible"_s, u"non disponible"_s,
                              u"Pas d'information disponible"_s}));
        QCOMPARE(textesVisibles(&page, u"nom"_s), QStringList{u"Pas d'information disponible"_s});
        QVERIFY(textesVisibles(&page, u"note"_s).isEmpty());
        QCOMPARE(page.carteAmm()->statut(), StatutAmm::inconnue);
        QVERIFY(page.sectionNotice()->isHidden());
    }

    // A favourite's short record: shown at once, then replaced by the base's complete one;
    // one the base no longer holds keeps the off-list notice.
    void recordCourt() {
        controleur(NoticesEtat::pret);
        // The base's answer is held back until the short record has been seen.
        TravailleurRetenu porte;
        DetailsMedicament trouve(court(complet(u"Doliprane"_s)));
        // The short record has no register match, so the card starts as unknown; the change to
        // valid is the sign that the complete record has arrived.
        QCOMPARE(trouve.carteAmm()->statut(), StatutAmm::inconnue);
        porte.ouvrir();
        QTRY_COMPARE_WITH_TIMEOUT(trouve.carteAmm()->statut(), StatutAmm::valide, attenteStockage);
        QVERIFY(textesVisibles(&trouve, u"note"_s).contains(u"Code ATC\u00A0: N02BE01"_s));
        // The leaflet id came with the complete record, so the section appears only now.
        QVERIFY(trouve.sectionNotice() != nullptr && !trouve.sectionNotice()->isHidden());
        QVERIFY(!trouve.findChild<AvisHorsListe*>()->isVisibleTo(&trouve));

        DetailsMedicament perdu(court(complet(u"Disparu"_s)));
        // The off-list mark is set when the look-up ends, so waiting for it also means that the
        // checks below see the final view.
        QTRY_VERIFY_WITH_TIMEOUT(perdu.affiche().horsListe(), attenteStockage);
        QVERIFY(perdu.findChild<AvisHorsListe*>()->isVisibleTo(&perdu));
        QCOMPARE(perdu.carteAmm()->statut(), StatutAmm::inconnue);
        QVERIFY(perdu.sectionNotice()->isHidden());
    }

    void ficheBureau() {
        controleur(NoticesEtat::pret);
        FenetreTest fenetre(
            new FicheMedicamentBureau(complet(u"Doliprane"_s, {.prix = u"néant"_s})),
            QSize(900, 800));
        auto* fiche = fenetre.fenetre.findChild<FicheMedicamentBureau*>();
        // The header is filled in after the window is shown, so the test waits for it before
        // reading its texts.
        QTRY_VERIFY(fiche->enTete() != nullptr);
        QCOMPARE(fiche->enTete()->titre()->text(), u"Doliprane"_s);
        QCOMPARE(fiche->enTete()->sousTitre()->text(), u"paracétamol · Comprimé 500 mg"_s);
        QStringList libelles;
        QStringList valeurs;
        // Only the visible tiles count, in the order of the card. The active substance is in the
        // subtitle and has no tile, and the manufacturer is left out because it does not differ.
        for (TuileInfo* tuile : visibles<TuileInfo>(fiche)) {
            libelles.append(tuile->libelle()->text());
            valeurs.append(tuile->valeur()->text());
        }
        QCOMPARE(libelles, (QStringList{u"Classe médicamenteuse"_s, u"Forme et dosage"_s,
                                        u"Conditionnement"_s, u"Prix public"_s, u"Laboratoire"_s}));
        // The fourth tile is the price; "néant" holds no number, so it is shown as not available.
        QCOMPARE(valeurs.at(3), u"non disponible"_s);
        auto* etoile = fiche->findChild<EtoileFavori*>();
        QCOMPARE(etoile->toolTip(), u"Favoris"_s);
        attendreNotice(fiche->sectionNotice());
        QCOMPARE(fiche->cleEffets().vue()->objectName(), u"blocEffets"_s);

        // No leaflet id: no leaflet box at all.
        FicheMedicamentBureau sans(complet(u"Sans notice"_s, {.noticeId = {}}));
        QVERIFY(sans.findChild<QWidget*>(u"hoteNotice"_s)->isHidden());
        // Unlike the narrow page, which keeps a hidden section, the wide card creates none;
        // callers must allow for a null pointer.
        QVERIFY(sans.sectionNotice() == nullptr);
    }

    // The tips "fiche" are asked for once the complete record is there, only for a known
    // status with a leaflet while the leaflets are ready, and both targets must be found.
    void conseilsDeLaFiche_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("jours");
        QTest::addColumn<bool>("montres");
        QTest::newRow("statut connu") << u"Doliprane"_s << 400 << true;
        // Not in the base either, so the look-up keeps the unknown status.
        QTest::newRow("statut inconnu") << u"Inconnu"_s << sansDate << false;
    }

    void conseilsDeLaFiche() {
        QFETCH(QString, nom);
        QFETCH(int, jours);
        QFETCH(bool, montres);
        // The requests of the earlier views are over (a waiting one would take this one's
        // place).
        QTRY_VERIFY(!VisiteGuidee::conseilsEnAttente(u"fiche"_s));
        // Leaflets are ready in both rows, so the status of the authorisation is the only
        // condition that differs.
        controleur(NoticesEtat::pret);
        QStringList ids;
        int etapes = 0;
        // Takes the place of the real display and only records each request; `cleanup` removes it,
        // since it refers to the variables above.
        VisiteGuidee::definirAfficheurConseils(
            [&](QWidget*, const QString& id, const QList<EtapeVisite>& liste) {
                ids.append(id);
                etapes = int(liste.size());
            });
        FenetreTest fenetre(new DetailsMedicament(complet(nom, {.jours = jours})),
                            QSize(420, 2000));
        if (montres) {
            QTRY_COMPARE_WITH_TIMEOUT(ids, QStringList{u"fiche"_s}, attenteStockage);
            // One step for each target: the authorisation card and the leaflet block.
            QCOMPARE(etapes, 2);
            // Tips that were shown are recorded as seen, under their id, with the value 1.
            QCOMPARE(Preferences::instance().lireEntier(u"com.brenlot.conseilsVus.fiche"_s), 1);
        } else {
            // Longer than the tips' own delay: nothing was asked for.
            QTest::qWait(1200);
            QVERIFY(ids.isEmpty());
        }
    }

    // Pictures of the screens for a review, when SORVANE_CAPTURES names a folder.
    void captures() {
        // Without the variable the test is skipped, so an ordinary run writes no files.
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES is not set");
        // The side effects run over eight lines, above the limit of six, so the pictures include
        // the folded text and its button.
        controleur(
            NoticesEtat::pret,
            {{"NT1", notice(std::string(40, 'x') + "\nNausées, vomissements.\n1\n2\n3\n4\n5\n6",
                            "Alcool : à éviter.")}});
        const Medicament m =
            complet(u"DOLIPRANE 500 mg"_s, {.jours = 90,
                                            .fabricant = u"LABORATOIRES BIO SANTE"_s,
                                            .fabricantDifferent = true,
                                            .prixSource = u"indicatif"_s});
        // One record for each look of a row: ending soon (90 days), expired (-5), valid (800), and
        // a short record with no status.
        QList<Medicament> rangs{m, complet(u"Ibuprofène 400"_s, {.jours = -5}),
                                complet(u"Amoxicilline"_s, {.jours = 800}),
                                court(complet(u"Vitamine C"_s, {.jours = sansDate}))};
        for (const QString& langue : {u"fr"_s, u"en"_s, u"de"_s}) {
            appliquerLangue(langue);
            FenetreTest page(new DetailsMedicament(m), QSize(420, 1100));
            auto* details = page.fenetre.findChild<DetailsMedicament*>();
            // The leaflet must have been read, or the picture would show the loading texts.
            attendreNotice(details->sectionNotice());
            details->carteAmm()->basculer();
            QTest::qWait(50);
            page.fenetre.grab().save(dossier + u"/details_medicament_"_s + langue + u".png"_s);

            FenetreTest fiche(new FicheMedicamentBureau(m), QSize(900, 1100));
            auto* bureau = fiche.fenetre.findChild<FicheMedicamentBureau*>();
            attendreNotice(bureau->sectionNotice());
            QTest::qWait(50);
            fiche.fenetre.grab().save(dossier + u"/fiche_medicament_bureau_"_s + langue +
                                      u".png"_s);

            // Filled in by the function given to the list, which creates the view; it can be used
            // once the list is built.
            SliverListeMedicaments* vue = nullptr;
            FenetreTest liste(new ListeAvecDefilement([&] {
                                  vue = new SliverListeMedicaments(
                                      std::make_shared<const QList<Medicament>>(rangs), false,
                                      u"ibu"_s, false);
                                  return vue;
                              }),
                              QSize(420, 500));
            // Opens the second record, the expired one, so the picture shows an unfolded row among
            // folded ones.
            vue->basculer(1);
            QTest::qWait(50);
            liste.fenetre.grab().save(dossier + u"/liste_medicaments_"_s + langue + u".png"_s);
        }
    }
};

QTEST_MAIN(TestDetailsMedicament)
#include "test_details_medicament.moc"
