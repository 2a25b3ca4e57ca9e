// The news store: reading an item, its dates and link, who sees it, the loads against the
// stand-in service with their offline copy, and the read ids kept across runs.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/actualites/actualites.h"
#include "donnees/commun/constantes.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "donnees/ordonnances/service/pharma_session.h"
#include "noyau/preferences.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

const QString cheminMessages = u"ordonnances/messages.php"_s;

void pointerLeModuleSur(const QUrl& origine) {
    qputenv("SORVANE_SERVICE_LOCAL", origine.toString().toUtf8());
    constantes::recharger();
}

// For JSON that must give an item: `qFatal` ends the program, so the dereference is reached only
// with a value. Input that may be refused goes through `Actualite::fromJson` directly.
Actualite actualite(const Json& objet) {
    const auto lue = Actualite::fromJson(objet);
    if (!lue)
        qFatal("not an item: %s", objet.dump().c_str());
    return *lue;
}

// Optional keys are left out rather than written as null or false, so the item takes its defaults.
// For example `element(2)` gives {"id":2,"titre":{"fr":"Titre 2"}}; the French title matters,
// since an item without one is not visible.
Json element(qint64 id, const char* date = nullptr, bool important = false) {
    Json objet{{"id", id}, {"titre", {{"fr", "Titre " + std::to_string(id)}}}};
    if (date != nullptr)
        objet["date"] = date;
    if (important)
        objet["important"] = true;
    return objet;
}

// The envelope of a successful answer. `messages` should be an array, and its entries go out
// untouched, so a test can slip in malformed ones.
QByteArray reponse(const Json& messages) {
    return QByteArray::fromStdString(Json{{"ok", true}, {"messages", messages}}.dump());
}

// Keeps the order of the list, so one comparison checks which items are shown and how they are
// sorted.
QList<qint64> ids(const QList<Actualite>& liste) {
    QList<qint64> resultat;
    for (const Actualite& a : liste)
        resultat.append(a.id());
    return resultat;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in `_data` fills the table for the slot
// of the same name, which then runs once per row. The helpers above the slots section are not run
// as tests.
class TestActualites final : public QObject {
    Q_OBJECT

    BancEssai _banc;
    // The stand-in serves this folder: "ordonnances/messages.php" is written by each test.
    QTemporaryDir _documents;
    // Declared after the folder it serves, so it is destroyed first and the folder outlives it.
    ServiceLocal _service;

    // Replaces the whole answer: truncating keeps the tail of a longer earlier answer out of a
    // shorter one. The file is closed when the function returns, so the content is on disk before
    // the next load asks for it.
    void servir(const QByteArray& contenu) {
        QFile fichier(_documents.filePath(cheminMessages));
        QVERIFY(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(fichier.write(contenu), contenu.size());
    }

    // Tests that have already made requests compare with an earlier reading rather than with a
    // fixed number.
    int requetes() { return _service.compteur(cheminMessages); }

    // A new run of the application: nothing held, the read ids to be read again.
    void nouvelleExecution() { Actualites::reinitialiser(); }

    // Sets both sessions outright, opening or clearing each, so the result does not depend on the
    // state before. Each change is waited for, and the sessions are settled on return. A list
    // already built is checked only after `actualiserVisibles`.
    void signer(bool medecin, bool pharmacie) {
        if (medecin)
            attendre(OrdSession::instance().ouvrir(u"jeton-m"_s, nullptr));
        else
            attendre(OrdSession::instance().effacer());
        if (pharmacie)
            attendre(PharmaSession::instance().ouvrir(u"jeton-p"_s, nullptr));
        else
            attendre(PharmaSession::instance().effacer());
    }

private Q_SLOTS:
    // Runs once, before the first test. The subfolder must exist because `servir` creates the file
    // but not its parent folder.
    void initTestCase() {
        QVERIFY(QDir(_documents.path()).mkpath(u"ordonnances"_s));
        QVERIFY2(_service.demarrer(_documents.path()), qPrintable(_service.erreur()));
    }

    void init() {
        _banc.reinitialiser();
        QVERIFY(_service.reinitialiser(true));
        pointerLeModuleSur(_service.base());
        signer(false, false);
        nouvelleExecution();
    }

    // In the rows where no item is expected, the columns after `id` are fillers: the test stops
    // before comparing them. As -1 is the marker for refusal, no row can use it as a real id.
    void fromJson_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("id"); // -1: no item
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("lien");
        QTest::addColumn<QString>("cible");
        QTest::addColumn<QString>("plateforme");
        QTest::addColumn<bool>("important");

        QTest::newRow("complet") << QByteArray(R"({"id":7,"titre":{"fr":" Bonjour ","en":"Hi"},)"
                                               R"("lien":"https://a.example","cible":"medecins",)"
                                               R"("plateforme":"windows","important":true})")
                                 << qint64(7) << u"Bonjour"_s << u"https://a.example"_s
                                 << u"medecins"_s << u"windows"_s << true;
        QTest::newRow("valeurs par défaut") << QByteArray(R"({"id":1})") << qint64(1) << QString()
                                            << QString() << u"tous"_s << u"toutes"_s << false;
        // An explicit null must give the same defaults as a missing key, including "tous" and
        // "toutes", and a null date must not cause the item to be refused.
        QTest::newRow("nuls comme absents")
            << QByteArray(R"({"id":1,"titre":null,"lien":null,"cible":null,"plateforme":null,)"
                          R"("important":null,"date":null})")
            << qint64(1) << QString() << QString() << u"tous"_s << u"toutes"_s << false;
        // The fraction is dropped towards zero, so -4.9 gives -4 and not -5. A negative id is
        // still a valid one.
        QTest::newRow("id réel tronqué") << QByteArray(R"({"id":-4.9})") << qint64(-4) << QString()
                                         << QString() << u"tous"_s << u"toutes"_s << false;
        // The id is strict about its type: text that looks like a number is refused, although the
        // text fields do accept numbers.
        QTest::newRow("id texte") << QByteArray(R"({"id":"3"})") << qint64(-1) << QString()
                                  << QString() << QString() << QString() << false;
        QTest::newRow("id booléen") << QByteArray(R"({"id":true})") << qint64(-1) << QString()
                                    << QString() << QString() << QString() << false;
        QTest::newRow("sans id") << QByteArray(R"({"titre":{"fr":"x"}})") << qint64(-1) << QString()
                                 << QString() << QString() << QString() << false;
        QTest::newRow("pas un objet") << QByteArray(R"([1])") << qint64(-1) << QString()
                                      << QString() << QString() << QString() << false;
        // A title that is not an object of languages leaves the item valid but untitled.
        QTest::newRow("titre en texte simple")
            << QByteArray(R"({"id":2,"titre":"Bonjour"})") << qint64(2) << QString() << QString()
            << u"tous"_s << u"toutes"_s << false;
        // Text fields take the text form of other JSON values: 5 becomes "5" and false becomes
        // "false". `important` converts nothing: the text "true" leaves it false, as does the
        // number 1 in the next row.
        QTest::newRow("valeurs non textuelles")
            << QByteArray(R"({"id":2,"titre":{"fr":5,"en":null},"lien":42,"cible":7,)"
                          R"("plateforme":false,"important":"true"})")
            << qint64(2) << u"5"_s << u"42"_s << u"7"_s << u"false"_s << false;
        QTest::newRow("important 1") << QByteArray(R"({"id":2,"important":1})") << qint64(2)
                                     << QString() << QString() << u"tous"_s << u"toutes"_s << false;
    }
    void fromJson() {
        QFETCH(QByteArray, json);
        QFETCH(qint64, id);
        const auto lue = Actualite::fromJson(Json::parse(json.toStdString()));
        // Checks acceptance first; a refused item has no fields to compare, hence the early
        // return.
        QCOMPARE(lue.has_value(), id != -1);
        if (!lue)
            return;
        QFETCH(QString, titre);
        QFETCH(QString, lien);
        QFETCH(QString, cible);
        QFETCH(QString, plateforme);
        QFETCH(bool, important);
        QCOMPARE(lue->id(), id);
        QCOMPARE(lue->titre().pour(u"fr"), titre);
        QCOMPARE(lue->lien(), lien);
        QCOMPARE(lue->cible(), cible);
        QCOMPARE(lue->plateforme(), plateforme);
        QCOMPARE(lue->important(), important);
    }

    // The language asked for, else French, trimmed.
    void texteTraduit() {
        const auto texte = actualites::TexteTraduit::depuis(
            Json{{"fr", " Bonjour "}, {"en", "  "}, {"de", "Hallo"}});
        QCOMPARE(texte.pour(u"de"), u"Hallo"_s);
        // The English text is only blanks, so once trimmed it counts as missing and French takes
        // its place.
        QCOMPARE(texte.pour(u"en"), u"Bonjour"_s);
        QCOMPARE(texte.pour(u"es"), u"Bonjour"_s);
        // The fallback goes to French alone: with only English present, asking for German gives an
        // empty text, not the English one.
        QCOMPARE(actualites::TexteTraduit::depuis(Json{{"en", "Hi"}}).pour(u"de"), QString());
    }

    void dates_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QDateTime>("attendu"); // invalid: no date

        const QDate jour(2026, 3, 5);
        // The rows with a zone are different spellings of this one instant, apart from the
        // fraction, which adds milliseconds.
        const QDateTime utc(jour, QTime(8, 30), Qt::UTC);
        QTest::newRow("Z") << u"2026-03-05T08:30:00Z"_s << utc;
        QTest::newRow("z minuscule, sans secondes") << u"2026-03-05t08:30z"_s << utc;
        QTest::newRow("blanc pour T") << u"2026-03-05 08:30:00Z"_s << utc;
        QTest::newRow("décalage") << u"2026-03-05T09:30:00+01:00"_s << utc;
        // A negative offset is added back to reach UTC: 06:00 plus 2 h 30 is 08:30.
        QTest::newRow("décalage sans deux-points") << u"2026-03-05T06:00:00-0230"_s << utc;
        QTest::newRow("décalage en heures") << u"2026-03-05T10:30+02"_s << utc;
        // Digits beyond the millisecond are lost: .123456 s is kept as 123 ms.
        QTest::newRow("fraction") << u"2026-03-05T08:30:00.123456Z"_s
                                  << QDateTime(jour, QTime(8, 30, 0, 123), Qt::UTC);
        // The digits are a decimal fraction, not a count of milliseconds: ",5" is half a second,
        // so 500 ms and not 5.
        QTest::newRow("fraction courte, virgule")
            << u"2026-03-05T08:30:00,5Z"_s << QDateTime(jour, QTime(8, 30, 0, 500), Qt::UTC);
        // The expected value is built in local time as well, so the row holds whatever the zone of
        // the machine running it.
        QTest::newRow("sans zone: heure locale")
            << u"2026-03-05 08:30:00"_s << QDateTime(jour, QTime(8, 30), Qt::LocalTime);
        QTest::newRow("date seule: minuit local")
            << u"2026-03-05"_s << QDateTime(jour, QTime(0, 0), Qt::LocalTime);
        QTest::newRow("vide") << QString() << QDateTime();
        QTest::newRow("texte") << u"demain"_s << QDateTime();
        // The day must be refused, not carried over into March.
        QTest::newRow("jour inexistant") << u"2026-02-30"_s << QDateTime();
        QTest::newRow("heure 25") << u"2026-03-05T25:00"_s << QDateTime();
        QTest::newRow("reste après la zone") << u"2026-03-05T08:30Zx"_s << QDateTime();
        QTest::newRow("zone seule sans heure") << u"2026-03-05Z"_s << QDateTime();
        QTest::newRow("deux blancs") << u"2026-03-05  08:30"_s << QDateTime();
        QTest::newRow("fraction vide") << u"2026-03-05T08:30:00.Z"_s << QDateTime();
        // Offset hours need two digits: "+02" is read above, "+1" is not.
        QTest::newRow("décalage incomplet") << u"2026-03-05T08:30+1"_s << QDateTime();
    }
    // An invalid expected date means the text must be refused. The others are compared as
    // milliseconds since the epoch, so two dates match when they are the same instant, whatever
    // zone each is held in.
    void dates() {
        QFETCH(QString, texte);
        QFETCH(QDateTime, attendu);
        const auto lue = Actualite::lireDate(texte);
        QCOMPARE(lue.has_value(), attendu.isValid());
        if (lue)
            QCOMPARE(lue->toMSecsSinceEpoch(), attendu.toMSecsSinceEpoch());
        // The same text as an item's date; a number gives its text form, which is no date.
        const Actualite a = actualite(Json{{"id", 1}, {"date", texte.toStdString()}});
        // An unreadable date does not cost the item: it is still built, just without a date.
        QCOMPARE(a.date().has_value(), attendu.isValid());
    }

    // An empty expected text means that no address may be offered.
    void uriLien_data() {
        QTest::addColumn<QString>("lien");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("https") << u" https://sorvane.example/a?b=1 "_s
                               << u"https://sorvane.example/a?b=1"_s;
        QTest::newRow("http") << u"http://sorvane.example"_s << QString();
        QTest::newRow("sans schéma") << u"sorvane.example"_s << QString();
        // The scheme is right but the host is empty, which is enough to refuse the link.
        QTest::newRow("sans hôte") << u"https:///chemin"_s << QString();
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << QString();
        QTest::newRow("mailto") << u"mailto:a@b.example"_s << QString();
        QTest::newRow("vide") << QString() << QString();
    }
    void uriLien() {
        QFETCH(QString, lien);
        QFETCH(QString, attendu);
        const auto uri = actualite(Json{{"id", 1}, {"lien", lien.toStdString()}}).uriLien();
        QCOMPARE(uri.has_value(), !attendu.isEmpty());
        if (uri)
            QCOMPARE(uri->toString(), attendu);
    }

    // Audience and platform, asked at the moment, for each kind of sign-in.
    void visible_data() {
        QTest::addColumn<QString>("cible");
        QTest::addColumn<QString>("plateforme");
        QTest::addColumn<QList<bool>>("attendus"); // signed out, doctor, pharmacy, both
        QTest::newRow("tous") << u"tous"_s << u"toutes"_s << QList<bool>{true, true, true, true};
        // An audience the application does not know restricts nothing: the item is shown to
        // everybody, signed in or not.
        QTest::newRow("inconnue") << u"visiteurs"_s << u"windows"_s
                                  << QList<bool>{true, true, true, true};
        QTest::newRow("medecins") << u"medecins"_s << u"toutes"_s
                                  << QList<bool>{false, true, false, true};
        // The platform "autre" does not hide the item, so the result here depends on the audience
        // alone.
        QTest::newRow("pharmacies")
            << u"pharmacies"_s << u"autre"_s << QList<bool>{false, false, true, true};
        QTest::newRow("professionnels")
            << u"professionnels"_s << u"toutes"_s << QList<bool>{false, true, true, true};
        // Another platform's item stays hidden in all four states, even with the audience open to
        // everybody.
        QTest::newRow("android") << u"tous"_s << u"android"_s
                                 << QList<bool>{false, false, false, false};
    }
    void visible() {
        QFETCH(QString, cible);
        QFETCH(QString, plateforme);
        QFETCH(QList<bool>, attendus);
        const Actualite a = actualite(Json{{"id", 1},
                                           {"titre", {{"fr", "Titre"}}},
                                           {"cible", cible.toStdString()},
                                           {"plateforme", plateforme.toStdString()}});
        // Pairs of (doctor, pharmacy), in the same order as the `attendus` column; the index
        // reported on failure points into both lists.
        const QList<std::pair<bool, bool>> etats{
            {false, false}, {true, false}, {false, true}, {true, true}};
        for (qsizetype i = 0; i < etats.size(); ++i) {
            // The same item is asked again after each change, so an answer fixed when the item was
            // built would fail here.
            signer(etats[i].first, etats[i].second);
            QVERIFY2(a.visible() == attendus[i], qPrintable(QString::number(i)));
        }
        // Without a French title nothing shows.
        const Actualite sansFrancais = actualite(Json{{"id", 1}, {"titre", {{"en", "Title"}}}});
        QVERIFY(!sansFrancais.visible());
    }

    // A good answer: the visible items newest first by instant (undated last), every raw
    // element kept for offline use, the unread count, and a notification at every call.
    void chargerReponseCorrecte() {
        const Json messages = Json::array({
            element(1, "2026-01-10T10:00:00Z"),
            element(2),                              // undated: 2000-01-01 UTC
            element(3, "2026-01-10T11:30:00+02:00"), // 09:30 UTC, before item 1
            Json{{"id", 4}, {"titre", {{"fr", "Android"}}}, {"plateforme", "android"}},
            element(5, "2026-02-01 08:00"), "pas un objet",
            Json{{"id", "6"}, {"titre", {{"fr", "Id texte"}}}},
            element(7, "1999-12-31T23:59:59Z"), // before the undated one
        });
        // Five of the eight entries should show: the Android item, the bare text and the item with
        // a text id drop out. Item 5 has no zone, but it is weeks later than the others, so the
        // local zone cannot change the order.
        servir(reponse(messages));
        // The spy is in place before the load, and the count is read again later to isolate a
        // single refresh.
        QSignalSpy changements(&Actualites::liste(), &SignalObservable::change);
        attendre(Actualites::charger());
        // Item 1 at 10:00 UTC precedes item 3 at 09:30 UTC, although 11:30 looks later as text.
        // Item 7 is one second older than the date given to undated items, so it comes after item
        // 2.
        QCOMPARE(ids(Actualites::liste().valeur()), (QList<qint64>{5, 1, 3, 2, 7}));
        QCOMPARE(Actualites::nonLues().valeur(), 5);
        QVERIFY(!Actualites::horsLigne().valeur());
        // Compared as parsed JSON, so spacing does not matter. The copy includes the entries that
        // the list leaves out.
        QVERIFY(
            Json::parse(Preferences::instance().lireTexte(Actualites::cleCache)->toStdString()) ==
            messages);
        QCOMPARE(requetes(), 1);

        // The same list again still notifies.
        const int avant = changements.count();
        // Asks for a refresh without a new load; listeners must be ready for a notification that
        // brings an identical list.
        Actualites::actualiserVisibles();
        QCOMPARE(changements.count(), avant + 1);
    }

    // A success without a list empties the news; failures keep what is shown.
    void chargerReponsesParticulieres() {
        // Shows one item first, so that the failures below have something to preserve.
        servir(reponse(Json::array({element(1)})));
        attendre(Actualites::charger());
        QCOMPARE(ids(Actualites::liste().valeur()), QList<qint64>{1});

        // An error answer, then an answer that is not JSON: offline, the list stays.
        servir(R"({"ok":false,"erreur":"maintenance"})");
        attendre(Actualites::charger());
        QVERIFY(Actualites::horsLigne().valeur());
        QCOMPARE(ids(Actualites::liste().valeur()), QList<qint64>{1});
        servir(reponse(Json::array({element(2)})));
        QVERIFY(_service.simuler(cheminMessages, u"json_malforme"_s));
        attendre(Actualites::charger());
        QVERIFY(Actualites::horsLigne().valeur());
        QCOMPARE(ids(Actualites::liste().valeur()), QList<qint64>{1});
        // The fault must be lifted before the next answer, or that one would arrive garbled too.
        QVERIFY(_service.simuler(cheminMessages, u"normal"_s));

        servir(R"({"ok":true})");
        attendre(Actualites::charger());
        QVERIFY(Actualites::liste().valeur().isEmpty());
        QCOMPARE(Actualites::nonLues().valeur(), 0);
        QVERIFY(!Actualites::horsLigne().valeur());
        // The kept copy is emptied as well, so a later offline run would not bring back items that
        // the service has withdrawn.
        QCOMPARE(Preferences::instance().lireTexte(Actualites::cleCache), u"[]"_s);
    }

    // Unreachable on a first run: nothing. On a later run: the kept copy, counted unread.
    // A kept copy that is not JSON is skipped and the service still asked.
    void chargerSansService() {
        pointerLeModuleSur(BancEssai::adresseSansService());
        attendre(Actualites::charger());
        QVERIFY(Actualites::liste().valeur().isEmpty());
        QCOMPARE(Actualites::nonLues().valeur(), 0);
        QVERIFY(Actualites::horsLigne().valeur());

        pointerLeModuleSur(_service.base());
        servir(reponse(Json::array({element(1, "2026-01-01"), element(2, "2026-02-01")})));
        attendre(Actualites::charger());
        // The list is newest first, so the last item is id 1. Marking it read leaves id 2 as the
        // only unread one, which the offline run below must find again.
        attendre(Actualites::marquerLues({Actualites::liste().valeur().constLast()}));

        // Only the memory is cleared; the kept copy and the read ids stay in the preferences.
        nouvelleExecution();
        pointerLeModuleSur(BancEssai::adresseSansService());
        attendre(Actualites::charger());
        QCOMPARE(ids(Actualites::liste().valeur()), (QList<qint64>{2, 1}));
        QCOMPARE(Actualites::nonLues().valeur(), 1);
        QVERIFY(Actualites::horsLigne().valeur());

        nouvelleExecution();
        // JSON cut off in the middle, written after the reset so that the next load is the first
        // to read it.
        QVERIFY(Preferences::instance().ecrireTexte(Actualites::cleCache, u"[{\"id\":"_s));
        pointerLeModuleSur(_service.base());
        // Earlier loads in this test have already been counted, so only the difference tells
        // whether the service was asked.
        const int avant = requetes();
        attendre(Actualites::charger());
        QCOMPARE(requetes(), avant + 1);
        QCOMPARE(ids(Actualites::liste().valeur()), (QList<qint64>{2, 1}));
        QVERIFY(!Actualites::horsLigne().valeur());
    }

    // A second call during a load joins it: one request.
    void chargerUneSeuleFois() {
        servir(reponse(Json::array({element(1)})));
        QVERIFY(!Actualites::chargementEnCours());
        // The load is under way as soon as the call returns, before anything waits for it.
        auto premier = Actualites::charger();
        QVERIFY(Actualites::chargementEnCours());
        auto second = Actualites::charger();
        attendre(std::move(premier));
        attendre(std::move(second));
        QVERIFY(!Actualites::chargementEnCours());
        QCOMPARE(requetes(), 1);
        // Joining lasts only as long as the load: once it has finished, a new call sends a new
        // request.
        attendre(Actualites::charger());
        QCOMPARE(requetes(), 2);
    }

    // The count drops at once; the 200 highest ids are stored; marking read items again
    // writes nothing; at the next run the lower ids count as unread again.
    void marquerLues() {
        // These items have no date, so they tie in the sort and stay in the order served, id 1
        // first and id 250 last. The checks at the end rely on that.
        Json messages = Json::array();
        for (int id = 1; id <= 250; ++id)
            messages.push_back(element(id));
        servir(reponse(messages));
        attendre(Actualites::charger());
        QCOMPARE(Actualites::nonLues().valeur(), 250);

        // The count is checked before the operation is waited for: it must not depend on the write
        // to the preferences having finished.
        auto marquage = Actualites::marquerLues(Actualites::liste().valeur());
        QCOMPARE(Actualites::nonLues().valeur(), 0);
        attendre(std::move(marquage));
        // Of 250 ids, the 200 highest are 51 to 250, stored as text in ascending order.
        QStringList attendus;
        for (int id = 51; id <= 250; ++id)
            attendus.append(QString::number(id));
        QCOMPARE(Preferences::instance().lireListeTextes(Actualites::cleLues), attendus);

        // With the entry removed, any write would make it reappear. The ten items are ids 1 to 10,
        // absent from the stored 200 but still known as read in this run's memory.
        QVERIFY(Preferences::instance().supprimer(Actualites::cleLues));
        attendre(Actualites::marquerLues(Actualites::liste().valeur().mid(0, 10)));
        QVERIFY(!Preferences::instance().contient(Actualites::cleLues));

        // Stored entries that are not integers are skipped.
        QVERIFY(Preferences::instance().ecrireListeTextes(Actualites::cleLues,
                                                          attendus + QStringList{u"abc"_s}));
        nouvelleExecution();
        attendre(Actualites::charger());
        // Ids 1 to 50 were not stored, so they are unread again; the entry "abc" neither counts
        // nor spoils the others.
        QCOMPARE(Actualites::nonLues().valeur(), 50);
        QVERIFY(!Actualites::estLue(Actualites::liste().valeur().constFirst())); // id 1
        QVERIFY(Actualites::estLue(Actualites::liste().valeur().constLast()));   // id 250
    }

    // The first important unread item of the list, newest first.
    void importantAAfficher() {
        // By date the list is 2, 3, 1. Item 2 is the newest but not important, so it must be
        // passed over.
        servir(reponse(Json::array({element(1, "2026-01-01", true), element(2, "2026-03-01"),
                                    element(3, "2026-02-01", true)})));
        attendre(Actualites::charger());
        // If no item is found, the substitute with id 0 makes the comparison fail cleanly instead
        // of reading an empty optional.
        QCOMPARE(Actualites::importantAAfficher().value_or(actualite(element(0))).id(), 3);
        attendre(Actualites::marquerLues({*Actualites::importantAAfficher()}));
        QCOMPARE(Actualites::importantAAfficher().value_or(actualite(element(0))).id(), 1);
        attendre(Actualites::marquerLues(Actualites::liste().valeur()));
        QVERIFY(!Actualites::importantAAfficher());
    }

    // The sample data the stand-in serves by default: every odd form is dealt with.
    void donneesExemple() {
        ServiceLocal exemple;
        QVERIFY2(exemple.demarrer(), qPrintable(exemple.erreur()));
        pointerLeModuleSur(exemple.base());
        attendre(Actualites::charger());
        QVERIFY(!Actualites::horsLigne().valeur());
        QCOMPARE(ids(Actualites::liste().valeur()), (QList<qint64>{11, 10, 4, 2, 1, 12}));
        const Actualite important = *Actualites::importantAAfficher();
        QCOMPARE(important.id(), 10);
        QVERIFY(important.uriLien());
        // An item whose link is refused stays in the list; it simply has no address to open.
        QVERIFY(!Actualites::liste().valeur().constFirst().uriLien()); // http
        // A title may come from the French fallback; what matters is that no shown item appears
        // blank in these languages.
        for (const Actualite& a : Actualites::liste().valeur())
            for (const char16_t* langue : {u"fr", u"en", u"de"})
                QVERIFY(!a.titre().pour(langue).isEmpty());

        // A doctor gains items 8 and 6, and a pharmacy 8 and 7: item 8 is open to both, while 6
        // and 7 each belong to one side. The items already loaded are filtered again, with no
        // second load.
        signer(true, false);
        Actualites::actualiserVisibles();
        QCOMPARE(ids(Actualites::liste().valeur()), (QList<qint64>{11, 10, 8, 6, 4, 2, 1, 12}));
        signer(false, true);
        Actualites::actualiserVisibles();
        QCOMPARE(ids(Actualites::liste().valeur()), (QList<qint64>{11, 10, 8, 7, 4, 2, 1, 12}));
        signer(false, false);
    }
};

// Provides an application object and event loop without a graphical interface. The moc file has to
// be included because the `Q_OBJECT` class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestActualites)
#include "test_actualites.moc"
