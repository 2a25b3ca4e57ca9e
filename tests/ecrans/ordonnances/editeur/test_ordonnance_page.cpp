// The prescription page: loading from the offline store or the service, its summary in
// three languages, cancelling with a reason, saving and previewing the PDF, and issuing
// the same content again through the draft.

#include "attendre.h"
#include "banc_essai.h"
#include "controle_ordonnances.h"
#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/medecin.h"
#include "donnees/ordonnances/ord_brouillon.h"
#include "donnees/ordonnances/ord_locales.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "ecrans/ordonnances/commun/dialogue_textes.h"
#include "ecrans/ordonnances/commun/ord_bouton_principal.h"
#include "ecrans/ordonnances/commun/pastille_statut.h"
#include "ecrans/ordonnances/editeur/apercu_pdf_page.h"
#include "ecrans/ordonnances/editeur/editeur_ordonnance_page.h"
#include "ecrans/ordonnances/editeur/ordonnance_page.h"
#include "faux_impression.h"
#include "faux_lanceur_url.h"
#include "fenetre_test.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/route_modale.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The one id behind the record, its URL, the PDF name and the expected requests. It holds only
// letters and digits; `identifiantImpropre` covers what happens with an id that does not.
const QString identifiant = u"Ab3dEf6hIj9kLm2nOp5qRs"_s;

// A valid record in the service's JSON form, with details the checks lean on: `ordre` starts at 3,
// so numbering by position can be told from numbering by `ordre`; the weight has a decimal, so the
// separator of each language shows; the second line has no dosage, duration or quantity. Only id
// and status vary by argument; other changes are made on the returned object, as `annuler` does
// with the reason.
Json carte(const QString& id = identifiant, const QString& statut = u"valide"_s) {
    return {{"id", id.toStdString()},
            {"url", "https://verif.exemple.test/v/" + id.toStdString()},
            {"date_emission", "2026-03-05T09:30:00Z"},
            {"expire_le", "2026-06-05T00:00:00Z"},
            {"statut", statut.toStdString()},
            {"motif_annulation", ""},
            {"renouvellements", 2},
            {"medecin", {{"nom", "Kerval"}, {"prenom", "Anne"}}},
            {"patient",
             {{"nom", "Ada Moreau"},
              {"age", 2},
              {"age_unite", "ans"},
              {"poids_kg", 12.5},
              {"sexe", "M"}}},
            {"lignes", Json::array({{{"libelle", "Amoxicilline 250 mg"},
                                     {"posologie", "1 cuillère matin et soir"},
                                     {"duree", "7 jours"},
                                     {"quantite", "1 flacon"},
                                     {"ordre", 3}},
                                    {{"libelle", "Paracétamol 120 mg"}, {"ordre", 4}}})},
            {"pin", "4821"}};
}

// Goes through `fromJson`, so a page given its record directly holds one parsed from JSON, not one
// assembled field by field.
Ordonnance ordonnance(const Json& objet = carte()) {
    return Ordonnance::fromJson(objet);
}

// Finds the first descendant of that type and name that is really on screen. `isVisible` is false
// while any ancestor is hidden, so null means either absent or hidden, and the negative checks
// accept both. A null name, passed as `{}`, matches on type alone.
template <typename T> T* enfant(const QWidget* racine, const QString& nom) {
    for (T* trouve : racine->findChildren<T*>(nom))
        if (trouve->isVisible())
            return trouve;
    return nullptr;
}

// A one-page A5 document with a grey line of text, as the prescription PDF has.
QByteArray pdfA5() {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    {
        // The inner scope matters: the painter is destroyed first, then the writer, and only then
        // is the document complete in `octets`. Returning from inside the scope would copy an
        // unfinished PDF.
        QPdfWriter pdf(&tampon);
        pdf.setPageSize(QPageSize(QPageSize::A5));
        QPainter peintre(&pdf);
        peintre.setPen(Qt::gray);
        peintre.drawText(QPointF(400, 400), u"Dr Anne Kerval"_s);
    }
    return octets;
}

// Whether the page shows on opaque white paper: its corner, inside the PDF's margin.
bool papierBlanc(const QLabel* page) {
    // A label with no pixmap yet gives a null image and so false, without reading a pixel. The
    // colour comparison includes alpha, so a transparent corner fails even where a white
    // background would show through it. The label itself must not be null.
    const QImage image = page->pixmap().toImage();
    return !image.isNull() && image.pixelColor(2, 2) == QColor(Qt::white);
}

} // namespace

// Drives real pages in a test window against a local service whose answers can be forced and whose
// requests are logged. Most tests hand the page its record, click as a user would, then poll until
// the asynchronous work has settled, and only afterwards check that something is absent or
// unchanged. Printing and opening files go to fakes that record their calls. The draft is a
// process-wide singleton, so each test relies on `init` to start from an empty one.
class TestOrdonnancePage final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    FauxImpression _impression;
    FauxLanceurUrl _lanceur;

    // Initialised from `_banc`, so it has to stay declared after it: members are built in
    // declaration order.
    ControleOrdonnances _controle{_banc};

    Json demander(const QByteArray& methode, const QString& chemin, const Json& corps = nullptr) {
        return _controle.demander(methode, chemin, corps);
    }

    // The requests the prescription service received, as "METHOD file".
    QStringList requetes() {
        QStringList liste;
        // Reading the log does not add to it, which is why tests can compare this list with an
        // empty one. A missing key gives an empty string instead of an exception.
        for (const Json& entree : demander("GET", u"/_controle/ordonnances/journal"_s))
            liste.append(QString::fromStdString(entree.value("methode", "") + " " +
                                                entree.value("cible", "")));
        return liste;
    }

    // Pushes the page above a blank first page, so there is something beneath it in the navigator.
    // The push happens in the constructor, and tests that supply a record click on the page's
    // buttons straight after it.
    struct Fenetre : FenetreTest {
        OrdonnancePage* page;
        Fenetre(OrdonnancePage* ordonnancePage)
            : FenetreTest(new QWidget, QSize(900, 900)), page(ordonnancePage) {
            navigateur->push(page);
        }
    };

    // Gives a null string while no bar is showing, so a polling comparison can start before the
    // message appears.
    static QString texteBarre(const QWidget& fenetre) {
        BarreMessage* barre = BarreMessage::courante(&fenetre);
        return barre != nullptr ? barre->texte() : QString();
    }

private Q_SLOTS:
    void initTestCase() {
        // Tests look up and click children immediately after a push, so a page must not still be
        // moving into place.
        RouteModale::definirAnimationsActives(false);
        _banc.activerCle();
        _banc.demarrerService();
    }

    // Runs before each test function and each data row, so the rows of `resume` and
    // `depuisLeMagasinLocal` do not see one another's state.
    void init() {
        _banc.reinitialiser();
        // A failed check leaves `resume` before its last line, which puts French back; setting it
        // here keeps the later tests, whose expected texts are French, from failing too.
        S::definirCourant(u"fr");
        _impression.vider();
        _lanceur.vider();
        // Waits for the draft to be emptied. A patient left over from
        // `emettreANouveauBrouillonEnCours` would make the empty-draft test meet the confirmation
        // dialogue.
        attendre(OrdBrouillon::instance().vider());
    }

    // A prescription waiting in the offline store is shown from there, never asked of the
    // service; its card says whether it waits or was refused.
    void depuisLeMagasinLocal_data() {
        QTest::addColumn<QString>("code");
        // Only the start of the card's text is compared, so the wording after "Contactez " is left
        // open.
        QTest::addColumn<QString>("debut");
        QTest::newRow("en attente") << QString() << u"Émise hors ligne sur ce poste"_s;
        QTest::newRow("refusee")
            << u"doublon"_s
            << u"Le serveur a refusé cette ordonnance (code : doublon). Contactez "_s;
    }
    void depuisLeMagasinLocal() {
        QFETCH(QString, code);
        QFETCH(QString, debut);
        // Stored before the window exists, so the page finds the record on its first look. The
        // row's code also picks the status: no code gives "attente", while "doublon" gives
        // "erreur".
        attendre(
            OrdLocales::ajouter(OrdLocale({.id = identifiant,
                                           .medecinId = 7,
                                           .ordonnance = carte(),
                                           .statut = code.isEmpty() ? u"attente"_s : u"erreur"_s,
                                           .code = code})));
        Fenetre fenetre(new OrdonnancePage(identifiant));
        // Only the id was passed, so the page has no record until its own load from the store
        // finishes.
        QTRY_VERIFY_WITH_TIMEOUT(fenetre.page->ordonnance().has_value(), attenteStockage);
        // Holds for both rows: a refused prescription still counts as waiting, and only the error
        // code tells the two apart.
        QVERIFY(fenetre.page->ordonnance()->enAttente());
        QCOMPARE(fenetre.page->ordonnance()->erreurEnvoi(), code);
        auto* carteHorsLigne = enfant<QWidget>(fenetre.page, u"horsLigne"_s);
        QVERIFY(carteHorsLigne);
        QVERIFY(carteHorsLigne->findChild<QLabel*>(u"texte"_s)->text().startsWith(debut));
        // Not accepted by the service: it cannot be cancelled.
        QVERIFY(!enfant<QPushButton>(fenetre.page, u"annulerOrdonnance"_s));
        QVERIFY(enfant<QPushButton>(fenetre.page, u"emettreANouveau"_s));
        QCOMPARE(requetes(), QStringList());
    }

    // A load that fails shows the message and "Actualiser", which asks again.
    void chargementEchoue() {
        // Must be in place before the page is built, since the page starts loading without being
        // asked.
        demander("POST", u"/_controle/ordonnances/forcer"_s,
                 {{"chemin", "detail.php"}, {"ok", false}, {"erreur", "introuvable"}});
        Fenetre fenetre(new OrdonnancePage(identifiant));
        QTRY_VERIFY_WITH_TIMEOUT(enfant<QLabel>(fenetre.page, u"erreurChargement"_s),
                                 attenteStockage);
        auto* actualiser = enfant<QPushButton>(fenetre.page, u"actualiser"_s);
        QVERIFY(actualiser);
        QCOMPARE(actualiser->text(), u"Actualiser"_s);
        // Counted just before the click, so any growth comes from "Actualiser" and not from the
        // first load.
        const qsizetype avant = requetes().size();
        QTest::mouseClick(actualiser, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(requetes().size() > avant, attenteStockage);
        QVERIFY(requetes().constLast().contains(u"detail.php?id="_s + identifiant));
        QTRY_VERIFY_WITH_TIMEOUT(enfant<QLabel>(fenetre.page, u"erreurChargement"_s),
                                 attenteStockage);
        QVERIFY(!fenetre.page->ordonnance());
    }

    // The summary in each language: patient line, dates (the expiry as a calendar date),
    // refills and PIN.
    void resume_data() {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("dates");
        QTest::addColumn<QString>("renouvellements");
        QTest::addColumn<QString>("pin");
        // The issue time is shown in local time, so the expected text is computed to hold in any
        // time zone: 09:30Z reads 10:30 at UTC+1. The expiry is written out instead, because it
        // must not shift: midnight UTC on 5 June is still 4 June at UTC-5, yet the page has to say
        // the 5th.
        const QDateTime emission =
            QDateTime::fromString(u"2026-03-05T09:30:00Z"_s, Qt::ISODate).toLocalTime();
        QTest::newRow("fr") << u"fr"_s << u"2 ans · 12,5 kg · M"_s
                            << u"Émise le "_s + emission.toString(u"dd/MM/yyyy HH:mm"_s) +
                                   u" · valable jusqu’au 05/06/2026"_s
                            << u"Renouvellements : 2"_s << u"Code PIN : <b>4821</b>"_s;
        QTest::newRow("en") << u"en"_s << u"2 years · 12.5 kg · M"_s
                            << u"Issued on "_s + emission.toString(u"M/d/yyyy HH:mm"_s) +
                                   u" · valid until 6/5/2026"_s
                            << u"Refills : 2"_s << u"PIN : <b>4821</b>"_s;
        QTest::newRow("de") << u"de"_s << u"2 Jahre · 12,5 kg · M"_s
                            << u"Ausgestellt am "_s + emission.toString(u"d.M.yyyy HH:mm"_s) +
                                   u" · gültig bis 5.6.2026"_s
                            << u"Wiederholungen : 2"_s << u"PIN : <b>4821</b>"_s;
    }
    void resume() {
        QFETCH(QString, langue);
        Fenetre fenetre(new OrdonnancePage(identifiant, ordonnance()));
        // The language changes after the page is built, so this also proves that an open page
        // translates itself again.
        appliquerLangue(langue);
        // Delivers whatever the language change queued. The comparisons below read the labels
        // once, without polling, and could otherwise see the previous language.
        QCoreApplication::sendPostedEvents();
        QWidget* resume = enfant<QWidget>(fenetre.page, u"resume"_s);
        QVERIFY(resume);
        QCOMPARE(resume->findChild<QLabel*>(u"nomPatient"_s)->text(), u"Ada Moreau"_s);
        QTEST(resume->findChild<QLabel*>(u"lignePatient"_s)->text(), "patient");
        QTEST(resume->findChild<QLabel*>(u"dates"_s)->text(), "dates");
        QTEST(resume->findChild<QLabel*>(u"renouvellements"_s)->text(), "renouvellements");
        QTEST(resume->findChild<QLabel*>(u"pin"_s)->text(), "pin");
        const QList<QWidget*> lignes = resume->findChildren<QWidget*>(u"ligne"_s);
        QCOMPARE(lignes.size(), 2);
        QStringList textes;
        for (QLabel* etiquette : lignes.first()->findChildren<QLabel*>())
            textes.append(etiquette->text());
        // The number is the line's position, 1, although its `ordre` is 3. Duration and quantity
        // share one label, joined by a middle dot.
        QCOMPARE(textes, QStringList({u"1. Amoxicilline 250 mg"_s, u"1 cuillère matin et soir"_s,
                                      u"7 jours · 1 flacon"_s}));
        // Not just issued: no such card.
        QVERIFY(!enfant<QWidget>(fenetre.page, u"emise"_s));
        // Nothing was asked: the record was given.
        QCOMPARE(requetes(), QStringList());
        appliquerLangue(u"fr"_s);
    }

    // The reason is trimmed and sent; the page then shows the cancelled record: no PDF
    // buttons, no cancel entry, no just-issued card, the reason in the summary.
    void annuler() {
        Json annulee = carte(identifiant, u"annulee"_s);
        annulee["motif_annulation"] = "Erreur de dosage";
        // The forced answer carries the whole cancelled record under `ordonnance`. Its status and
        // reason are what the page is expected to show afterwards.
        demander("POST", u"/_controle/ordonnances/forcer"_s,
                 {{"chemin", "annuler.php"}, {"ok", true}, {"autres", {{"ordonnance", annulee}}}});
        Fenetre fenetre(new OrdonnancePage(identifiant, ordonnance(), true));
        // Checked before cancelling, so that the card's absence at the end shows it was removed
        // and not that it was missing all along.
        QVERIFY(enfant<QWidget>(fenetre.page, u"emise"_s));
        QTest::mouseClick(enfant<QPushButton>(fenetre.page, u"annulerOrdonnance"_s),
                          Qt::LeftButton);
        ord_ui::DialogueTextes* dialogue = nullptr;
        // The assignment inside the macro is deliberate: it is evaluated again on each poll until
        // the dialogue is visible, and leaves the pointer ready for the lines below.
        QTRY_VERIFY((dialogue = enfant<ord_ui::DialogueTextes>(&fenetre.fenetre, {})));
        QCOMPARE(
            dialogue->findChild<QLabel*>(u"explication"_s)->text(),
            u"La page de vérification affichera «\u00A0annulée\u00A0». Indiquez le motif\u00A0:"_s);
        QTest::keyClicks(dialogue->champs().first(), u"  Erreur de dosage  "_s);
        QTest::mouseClick(dialogue->findChild<QPushButton*>(u"boutonConfirmer"_s), Qt::LeftButton);

        QTRY_COMPARE_WITH_TIMEOUT(fenetre.page->ordonnance()->statut(), u"annulee"_s,
                                  attenteStockage);
        const Json journal = demander("GET", u"/_controle/ordonnances/journal"_s);
        // Exactly one request: the page takes the record from the cancel answer and does not load
        // it again. Neither the forcing call nor the log reads are counted.
        QCOMPARE(journal.size(), std::size_t(1));
        QVERIFY(journal[0]["methode"] == "POST");
        QVERIFY(QString::fromStdString(journal[0]["cible"].get<std::string>())
                    .endsWith(u"/annuler.php"));
        // Parsed before comparing, so spacing in the body is irrelevant. Extra fields would fail,
        // and since `ordered_json` compares objects in key order, `id` has to come before `motif`.
        // The typed spaces must be gone.
        QVERIFY(Json::parse(journal[0]["corps"].get<std::string>()) ==
                Json({{"id", identifiant.toStdString()}, {"motif", "Erreur de dosage"}}));
        QCOMPARE(enfant<PastilleStatut>(fenetre.page, u"pastilleStatut"_s)->text(), u"Annulée"_s);
        QCOMPARE(enfant<QLabel>(fenetre.page, u"motif"_s)->text(), u"Motif : Erreur de dosage"_s);
        QVERIFY(!enfant<QWidget>(fenetre.page, u"apercu"_s));
        QVERIFY(!enfant<QWidget>(fenetre.page, u"enregistrer"_s));
        QVERIFY(!enfant<QWidget>(fenetre.page, u"annulerOrdonnance"_s));
        QVERIFY(!enfant<QWidget>(fenetre.page, u"emise"_s));
        QVERIFY(enfant<QPushButton>(fenetre.page, u"emettreANouveau"_s)->isEnabled());
        QCOMPARE(texteBarre(fenetre.fenetre), u"Ordonnance annulée"_s);
    }

    // A reason of spaces only is refused before any request.
    void motifVide() {
        Fenetre fenetre(new OrdonnancePage(identifiant, ordonnance()));
        QTest::mouseClick(enfant<QPushButton>(fenetre.page, u"annulerOrdonnance"_s),
                          Qt::LeftButton);
        ord_ui::DialogueTextes* dialogue = nullptr;
        QTRY_VERIFY((dialogue = enfant<ord_ui::DialogueTextes>(&fenetre.fenetre, {})));
        QTest::keyClicks(dialogue->champs().first(), u"   "_s);
        QTest::mouseClick(dialogue->findChild<QPushButton*>(u"boutonConfirmer"_s), Qt::LeftButton);
        // Waiting for the message first means the refusal is over when the next lines check that
        // no request left, the status is unchanged and the page can be used again.
        QTRY_COMPARE(texteBarre(fenetre.fenetre), u"Le motif est obligatoire."_s);
        QCOMPARE(requetes(), QStringList());
        QCOMPARE(fenetre.page->ordonnance()->statut(), u"valide"_s);
        QVERIFY(!fenetre.page->occupe());
    }

    // The PDF lands in the documents folder under its own name; the bar says where for 8
    // seconds, and "Ouvrir" hands the file to the launcher.
    void enregistrer() {
        Fenetre fenetre(new OrdonnancePage(identifiant, ordonnance()));
        QTest::mouseClick(enfant<QPushButton>(fenetre.page, u"enregistrer"_s), Qt::LeftButton);
        // Read straight after the click, with no polling: the page has to be busy before control
        // returns to the event loop, so a second click finds it so.
        QVERIFY(fenetre.page->occupe());
        QTRY_VERIFY_WITH_TIMEOUT(!fenetre.page->occupe(), attenteStockage);
        const QString dossier = OrdonnancePage::dossierPdf();
        // Checked before the file is looked for, so the export is known to land inside the bench's
        // own personal folder.
        QVERIFY(dossier.startsWith(_banc.dossierPersonnel()));
        QFile fichier(QDir(dossier).filePath(u"ordonnance_"_s + identifiant + u".pdf"_s));
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QVERIFY(fichier.read(4) == "%PDF");
        BarreMessage* barre = BarreMessage::courante(&fenetre.fenetre);
        QVERIFY(barre);
        QCOMPARE(barre->texte(), u"PDF enregistré dans "_s + QDir::toNativeSeparators(dossier));
        QCOMPARE(barre->duree(), std::chrono::milliseconds(8000));
        auto* ouvrir = barre->findChild<QPushButton*>(u"actionMessage"_s);
        QCOMPARE(ouvrir->text(), u"Ouvrir"_s);
        QTest::mouseClick(ouvrir, Qt::LeftButton);
        QTRY_COMPARE(_lanceur.appels().size(), 1);
        QCOMPARE(_lanceur.appels().first().methode, u"ouvrir"_s);
        // Both sides are reduced to a plain local path. The canonical form resolves symbolic
        // links, so the launcher must be given the real location; it would be empty if the file
        // did not exist.
        QCOMPARE(QUrl(_lanceur.appels().first().url).toLocalFile(),
                 QFileInfo(fichier).canonicalFilePath());
    }

    // An identifier that is no plain code names no file: nothing is written or built.
    void identifiantImpropre() {
        // Two dots and a backslash, which is a directory separator on Windows: put into the file
        // name as it stands, it could point outside the intended folder.
        const QString id = u"..\\x"_s;
        // Lists files at every depth, hidden ones included, so a file written under an unexpected
        // name or in another subfolder would still show up in the comparison.
        const auto fichiers = [this] {
            QStringList liste;
            QDirIterator parcours(_banc.dossierPersonnel(), QDir::Files | QDir::Hidden,
                                  QDirIterator::Subdirectories);
            while (parcours.hasNext())
                liste.append(parcours.next());
            return liste;
        };
        const QStringList avant = fichiers();
        Fenetre fenetre(new OrdonnancePage(id, ordonnance(carte(id))));
        QTest::mouseClick(enfant<QPushButton>(fenetre.page, u"enregistrer"_s), Qt::LeftButton);
        QTRY_COMPARE(texteBarre(fenetre.fenetre), u"Une erreur s'est produite. Réessayez."_s);
        QVERIFY(!fenetre.page->occupe());
        QCOMPARE(fichiers(), avant);
        QTest::mouseClick(enfant<QPushButton>(fenetre.page, u"apercu"_s), Qt::LeftButton);
        // The preview must not open either: the prescription page is still the current one once
        // the click has been handled.
        QCOMPARE(fenetre.navigateur->pageCourante(), fenetre.page);
    }

    // The preview shows the pages and prints the same bytes under the file's name; the
    // prescription page stays busy until the preview is closed.
    void apercuEtImpression() {
        Fenetre fenetre(new OrdonnancePage(identifiant, ordonnance()));
        auto* apercu = enfant<OrdBoutonPrincipal>(fenetre.page, u"apercu"_s);
        QTest::mouseClick(apercu, Qt::LeftButton);
        ordonnance_page::ApercuPdfPage* page = nullptr;
        // The cast gives null while another page is current, so this polls until the PDF is built
        // and the preview has been pushed.
        QTRY_VERIFY_WITH_TIMEOUT((page = qobject_cast<ordonnance_page::ApercuPdfPage*>(
                                      fenetre.navigateur->pageCourante())),
                                 attenteStockage);
        QVERIFY(fenetre.page->occupe());
        QVERIFY(apercu->occupe());
        QTRY_VERIFY(page->nombrePages() > 0);
        QTRY_VERIFY(page->boutonImprimer()->isVisible());
        QTest::mouseClick(page->boutonImprimer(), Qt::LeftButton);
        // Two calls in this order: the page asks whether printing is possible, then prints once.
        QTRY_COMPARE(_impression.appels().size(), 2);
        QCOMPARE(_impression.appels()[0].methode, u"peutImprimer"_s);
        const FauxImpression::Appel& impression = _impression.appels()[1];
        QCOMPARE(impression.methode, u"imprimer"_s);
        QCOMPARE(impression.nom, u"ordonnance_"_s + identifiant + u".pdf"_s);
        QVERIFY(impression.pdf.startsWith("%PDF"));
        QVERIFY(fenetre.page->occupe());
        QVERIFY(fenetre.navigateur->pop());
        // Polled, because the page may be released only after `pop` has returned and events have
        // run.
        QTRY_VERIFY(!fenetre.page->occupe());
        QVERIFY(!apercu->occupe());
    }

    // The preview's pages are drawn as wide as the view leaves room for (at most 820
    // pixels), from the moment it shows and again after each resize, on white paper.
    void apercuLargeurEtPapier() {
        // The preview is pushed on its own with a ready-made PDF, so only its layout is under
        // test. At 1280 pixels there is more room than the page may use, so the 820 limit decides.
        FenetreTest f(new QWidget, {1280, 760});
        auto* apercu = new ordonnance_page::ApercuPdfPage(ordonnance(), pdfA5());
        f.navigateur->push(apercu);
        QTRY_VERIFY(apercu->nombrePages() > 0);
        auto* defilement = apercu->findChild<QScrollArea*>(u"defilement"_s);
        // Looked up afresh on each call, so a label replaced by a new drawing is not held on to.
        // While none is visible the width reads -1, which keeps the comparison polling instead of
        // following a null pointer.
        const auto page = [apercu]() { return enfant<QLabel>(apercu, u"page"_s); };
        const auto largeurPage = [&page]() { return page() != nullptr ? page()->width() : -1; };
        QTRY_COMPARE(largeurPage(), 820);
        QVERIFY(papierBlanc(page()));

        f.fenetre.resize(500, 800);
        // The size hint is used because it is known even when the bar is hidden. With a bar 14
        // pixels wide, a 500-pixel window leaves 500 - 14 - 32 = 454 for the page and a 700-pixel
        // one leaves 654, both under the 820 limit.
        const int barre = defilement->verticalScrollBar()->sizeHint().width();
        QTRY_COMPARE(largeurPage(), 500 - barre - 2 * 16);
        // The whole page has to fit, not just its width: an A5 page 454 pixels wide is about 644
        // high, in a window of 800.
        QVERIFY(defilement->viewport()->rect().contains(page()->geometry()));
        QVERIFY(papierBlanc(page()));
        // Widening again shows that the page grows back and does not stay at the smallest size it
        // was drawn in.
        f.fenetre.resize(700, 800);
        QTRY_COMPARE(largeurPage(), 700 - barre - 2 * 16);
    }

    // With an empty draft nothing is asked: the draft takes the prescription (its lines
    // without their numbers) and the editor opens.
    void emettreANouveauBrouillonVide() {
        // The record is a cancelled one: issuing again starts from its content whatever its
        // status.
        Fenetre fenetre(
            new OrdonnancePage(identifiant, ordonnance(carte(identifiant, u"annulee"_s))));
        QTest::mouseClick(enfant<QPushButton>(fenetre.page, u"emettreANouveau"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            qobject_cast<EditeurOrdonnancePage*>(fenetre.navigateur->pageCourante()),
            attenteStockage);
        const OrdBrouillon& brouillon = OrdBrouillon::instance();
        QCOMPARE(brouillon.patient().nom(), u"Ada Moreau"_s);
        QCOMPARE(brouillon.renouvellements(), 2);
        QCOMPARE(brouillon.lignes().size(), std::size_t(2));
        QCOMPARE(brouillon.lignes()[0].libelle(), u"Amoxicilline 250 mg"_s);
        // The record had 3 here. The number belongs to the old prescription's line, so the draft's
        // copy must not keep it.
        QCOMPARE(brouillon.lignes()[0].ordre(), -1);
        // Meaningful only now that the editor is open: any question would have had to come before
        // it.
        QVERIFY(!enfant<QWidget>(&fenetre.fenetre, u"confirmation"_s));
    }

    // A draft in progress is replaced only when the doctor agrees; "Annuler" leaves it.
    void emettreANouveauBrouillonEnCours() {
        OrdBrouillon& brouillon = OrdBrouillon::instance();
        // Loaded, changed, then saved, each step awaited, so the draft in memory and the stored
        // one agree by the time the page looks at it.
        attendre(brouillon.charger());
        // A patient's name alone, without any line, is enough for the draft to count as in
        // progress.
        brouillon.definirPatient(PatientOrdonnance({.nom = u"X"_s}));
        attendre(brouillon.enregistrer());
        Fenetre fenetre(new OrdonnancePage(identifiant, ordonnance()));
        QTest::mouseClick(enfant<QPushButton>(fenetre.page, u"emettreANouveau"_s), Qt::LeftButton);
        QWidget* confirmation = nullptr;
        QTRY_VERIFY((confirmation = enfant<QWidget>(&fenetre.fenetre, u"confirmation"_s)));
        QCOMPARE(confirmation->findChild<QLabel*>(u"texteDialogue"_s)->text(),
                 u"Votre brouillon actuel sera remplacé. Continuer\u00A0?"_s);
        QCOMPARE(confirmation->findChild<QPushButton*>(u"boutonConfirmer"_s)->text(),
                 u"Remplacer"_s);
        auto* annuler = confirmation->findChild<QPushButton*>(u"boutonAnnuler"_s);
        QCOMPARE(annuler->text(), u"Annuler"_s);
        QTest::mouseClick(annuler, Qt::LeftButton);
        QTRY_VERIFY(!enfant<QWidget>(&fenetre.fenetre, u"confirmation"_s));
        QCOMPARE(fenetre.navigateur->pageCourante(), fenetre.page);
        QCOMPARE(brouillon.patient().nom(), u"X"_s);
        // The prescription has two lines, so an empty list shows that nothing was copied before
        // the answer.
        QVERIFY(brouillon.lignes().empty());
    }

    // Pictures of the page in each language when SORVANE_CAPTURES names a folder.
    void captures() {
        // Without the variable the test is skipped, not failed, so ordinary runs write no
        // pictures.
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES names no folder");
        QDir().mkpath(dossier);
        Fenetre fenetre(new OrdonnancePage(identifiant, ordonnance(), true));
        for (const QString& langue : {u"fr"_s, u"en"_s, u"de"_s}) {
            appliquerLangue(langue);
            // Lets the event loop run so the new texts are laid out before the window is grabbed.
            QTest::qWait(100);
            // Gives names such as `historique_ordonnance_fr.png`. `save` returns false when the
            // file cannot be written, which fails the test.
            QVERIFY(fenetre.fenetre.grab().save(dossier + u"/historique_ordonnance_"_s + langue +
                                                u".png"_s));
        }
        appliquerLangue(u"fr"_s);
    }
};

// Supplies `main` with the application object that widgets need. The `.moc` include after it is
// required because the `Q_OBJECT` class is defined in a source file, not a header.
QTEST_MAIN(TestOrdonnancePage)
#include "test_ordonnance_page.moc"
