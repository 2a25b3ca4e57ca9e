/*
 * Checks a preference store kept in a JSON file, mostly by writing through one Preferences object
 * and reading the same file with a second one, as after a restart. Other tests write the file by
 * hand, or make its folder unusable, to see what the store keeps and what it reports. The tests
 * share one temporary folder but use different file names, so their order does not matter for the
 * content. Where a warning is expected, a capture object takes over the process-wide Qt message
 * handler for as long as it lives.
 */
#include "noyau/preferences.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace {

// Records the messages logged while it is alive instead of printing them.
class JournalCapture final {
public:
    struct Message {
        QtMsgType type;
        QString categorie;
        QString texte;
    };

    // The handler is installed before courante is set; a message arriving in between is dropped by
    // the null test in recevoir. There is one courante for all, so two captures must not be alive
    // at once.
    JournalCapture() : _precedent(qInstallMessageHandler(&JournalCapture::recevoir)) {
        courante = this;
    }
    // Undone in the reverse order: no message can be sent to this object once its destruction has
    // begun, and the former handler comes back.
    ~JournalCapture() {
        courante = nullptr;
        qInstallMessageHandler(_precedent);
    }

    // Both the level and the exact category must match, so a warning from Qt itself does not
    // count.
    bool avertissementDans(const QString& categorie) const {
        return std::any_of(messages.cbegin(), messages.cend(), [&](const Message& m) {
            return m.type == QtWarningMsg && m.categorie == categorie;
        });
    }

    QList<Message> messages;

private:
    // Qt takes a plain function pointer with no user data, hence a static function that finds its
    // object through courante. The category may be null and is then recorded as empty.
    static void recevoir(QtMsgType type, const QMessageLogContext& contexte, const QString& texte) {
        if (courante != nullptr)
            courante->messages.append(
                {type, QString::fromUtf8(contexte.category ? contexte.category : ""), texte});
    }

    static inline JournalCapture* courante = nullptr;
    QtMessageHandler _precedent;
};

// Which of the five typed reads answer for a key, e.g. "entier".
QStringList lecturesQuiRepondent(const Preferences& p, const QString& cle) {
    QStringList types;
    // This asks whether there is a value, not what it is: an optional holding false or 0 still
    // counts as an answer.
    if (p.lireBool(cle))
        types << u"bool"_s;
    if (p.lireEntier(cle))
        types << u"entier"_s;
    if (p.lireReel(cle))
        types << u"reel"_s;
    if (p.lireTexte(cle))
        types << u"texte"_s;
    if (p.lireListeTextes(cle))
        types << u"liste"_s;
    return types;
}

QByteArray lireOctets(const QString& chemin) {
    QFile fichier(chemin);
    // A missing file gives the same empty result as an empty one.
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    return fichier.readAll();
}

// Replaces the whole content, and a partial write counts as a failure. The file is closed on
// return, so the caller can read it straight away.
bool ecrireOctets(const QString& chemin, const QByteArray& octets) {
    QFile fichier(chemin);
    return fichier.open(QIODevice::WriteOnly) && fichier.write(octets) == octets.size();
}

// Mixes what an encoding could damage: accents, a character outside the 16-bit range, and the
// quotes, backslash and newline that JSON has to escape.
const QString accents = u"Hélène à l'Hôpital — ça coûte 5 € ; 日本 😀 \"guillemets\" \\ \n fin"_s;

} // namespace

class TestPreferences final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typesGardesApresRedemarrage();
    void entreesEtrangeresGardeesMaisIllisibles();
    void cleHorsPrefixeRefusee_data();
    void cleHorsPrefixeRefusee();
    void fichierIllisibleMisDeCote_data();
    void fichierIllisibleMisDeCote();
    void fichierAbsentDonneUnMagasinVide();
    void ecritureEchoueeGardeLAncienneValeur();
    void valeursImpossiblesAGarderRefusees();
    void suppression();

private:
    QTemporaryDir _dossier;
};

void TestPreferences::typesGardesApresRedemarrage() {
    QVERIFY(_dossier.isValid());
    const QString chemin = _dossier.filePath(u"types/preferences.json"_s);
    // The two ends of the range catch a detour through double: 9223372036854775807 would be
    // rounded to 9223372036854775808 and no longer fit.
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    // The empty text in the middle must keep its place in the list.
    const QStringList liste{accents, QString(), u"b"_s};
    {
        // This object is gone at the end of the block, so what is read afterwards can come only
        // from the file.
        Preferences p(chemin);
        QVERIFY(p.ecrireBool(u"com.brenlot.vrai"_s, true));
        QVERIFY(p.ecrireBool(u"com.brenlot.faux"_s, false));
        QVERIFY(p.ecrireEntier(u"com.brenlot.sept"_s, 7));
        QVERIFY(p.ecrireEntier(u"com.brenlot.min"_s, min));
        QVERIFY(p.ecrireEntier(u"com.brenlot.max"_s, max));
        // Must stay a real in the file: written as a bare 7 it would come back as an integer and
        // lireReel would not answer.
        QVERIFY(p.ecrireReel(u"com.brenlot.septReel"_s, 7.0));
        // 0.1 has no exact binary form, so the text in the file must hold enough digits to give
        // back the very same double.
        QVERIFY(p.ecrireReel(u"com.brenlot.dixieme"_s, 0.1));
        QVERIFY(p.ecrireReel(u"com.brenlot.grand"_s, 1e300));
        QVERIFY(p.ecrireTexte(u"com.brenlot.texte"_s, accents));
        QVERIFY(p.ecrireTexte(u"com.brenlot.vide"_s, QString()));
        QVERIFY(p.ecrireListeTextes(u"com.brenlot.liste"_s, liste));
        QVERIFY(p.ecrireListeTextes(u"com.brenlot.listeVide"_s, {}));
        // Replacing a value may change its type.
        QVERIFY(p.ecrireEntier(u"com.brenlot.change"_s, 3));
        QVERIFY(p.ecrireTexte(u"com.brenlot.change"_s, u"trois"_s));
    }

    const Preferences relu(chemin);
    QCOMPARE(relu.erreurChargement(), QString());
    QCOMPARE(relu.lireBool(u"com.brenlot.vrai"_s), std::optional(true));
    QCOMPARE(relu.lireBool(u"com.brenlot.faux"_s), std::optional(false));
    QCOMPARE(relu.lireEntier(u"com.brenlot.sept"_s), std::optional<std::int64_t>(7));
    QCOMPARE(relu.lireEntier(u"com.brenlot.min"_s), std::optional(min));
    QCOMPARE(relu.lireEntier(u"com.brenlot.max"_s), std::optional(max));
    QCOMPARE(relu.lireReel(u"com.brenlot.septReel"_s), std::optional(7.0));
    QCOMPARE(relu.lireReel(u"com.brenlot.dixieme"_s), std::optional(0.1));
    QCOMPARE(relu.lireReel(u"com.brenlot.grand"_s), std::optional(1e300));
    QCOMPARE(relu.lireTexte(u"com.brenlot.texte"_s), std::optional(accents));
    // A stored empty text is a value; a key that is absent gives an empty optional instead.
    QCOMPARE(relu.lireTexte(u"com.brenlot.vide"_s), std::optional(QString()));
    QCOMPARE(relu.lireListeTextes(u"com.brenlot.liste"_s), std::optional(liste));
    QCOMPARE(relu.lireListeTextes(u"com.brenlot.listeVide"_s), std::optional(QStringList()));
    QCOMPARE(relu.lireTexte(u"com.brenlot.change"_s), std::optional(u"trois"_s));

    // Each value answers to its own type only: 7 is not 7.0, false is not 0.
    const QList<std::pair<QString, QString>> attendus{
        {u"com.brenlot.vrai"_s, u"bool"_s},       {u"com.brenlot.faux"_s, u"bool"_s},
        {u"com.brenlot.sept"_s, u"entier"_s},     {u"com.brenlot.min"_s, u"entier"_s},
        {u"com.brenlot.max"_s, u"entier"_s},      {u"com.brenlot.septReel"_s, u"reel"_s},
        {u"com.brenlot.dixieme"_s, u"reel"_s},    {u"com.brenlot.texte"_s, u"texte"_s},
        {u"com.brenlot.vide"_s, u"texte"_s},      {u"com.brenlot.liste"_s, u"liste"_s},
        {u"com.brenlot.listeVide"_s, u"liste"_s}, {u"com.brenlot.change"_s, u"texte"_s},
    };
    for (const auto& [cle, type] : attendus)
        QVERIFY2(lecturesQuiRepondent(relu, cle) == QStringList{type}, qPrintable(cle));
    // For an unknown key no read invents a default.
    QCOMPARE(lecturesQuiRepondent(relu, u"com.brenlot.absente"_s), QStringList());

    QStringList cles;
    for (const auto& [cle, type] : attendus)
        cles << cle;
    // This key is missing from the table above but was written too, so it has to be added before
    // comparing.
    cles << u"com.brenlot.grand"_s;
    cles.sort();
    // cles() gives the keys in sorted order, not in the order they were written.
    QCOMPARE(relu.cles(), cles);
}

void TestPreferences::entreesEtrangeresGardeesMaisIllisibles() {
    const QString chemin = _dossier.filePath(u"etrangeres.json"_s);
    // Written by hand because the store's own methods could not produce most of these entries.
    // 18446744073709551615 is the largest unsigned 64-bit number, too big for the signed integers
    // that lireEntier returns.
    QVERIFY(ecrireOctets(chemin, R"({
        "com.brenlot.objet": {"a": [1, 2.5]},
        "com.brenlot.mixte": ["a", 1],
        "com.brenlot.nul": null,
        "com.brenlot.tropGrand": 18446744073709551615,
        "org.autre": 1,
        "com.brenlot.ok": true
    })"_ba));

    Preferences p(chemin);
    QCOMPARE(p.erreurChargement(), QString());
    for (const QString& cle : {u"com.brenlot.objet"_s, u"com.brenlot.mixte"_s, u"com.brenlot.nul"_s,
                               u"com.brenlot.tropGrand"_s}) {
        // No typed read answers, not even lireListeTextes for a list with one number in it or
        // lireReel for the oversized integer. contient still says the key is there, so a failed
        // read does not prove that a key is absent.
        QVERIFY2(lecturesQuiRepondent(p, cle).isEmpty(), qPrintable(cle));
        QVERIFY2(p.contient(cle), qPrintable(cle));
    }
    QCOMPARE(p.lireBool(u"com.brenlot.ok"_s), std::optional(true));
    // "org.autre" is in the file but outside the prefix, so it is not listed. It is kept all the
    // same, as the check after the write shows.
    QCOMPARE(p.cles(),
             (QStringList{u"com.brenlot.mixte"_s, u"com.brenlot.nul"_s, u"com.brenlot.objet"_s,
                          u"com.brenlot.ok"_s, u"com.brenlot.tropGrand"_s}));

    // A write keeps the entries it does not understand exactly as they were.
    QVERIFY(p.ecrireEntier(u"com.brenlot.nouveau"_s, 1));
    const auto document = nlohmann::ordered_json::parse(lireOctets(chemin).toStdString());
    // The six entries from the file plus the new one.
    QCOMPARE(document.size(), 7u);
    QVERIFY(document["com.brenlot.objet"] == nlohmann::ordered_json::parse(R"({"a": [1, 2.5]})"));
    QVERIFY(document["com.brenlot.mixte"] == nlohmann::ordered_json::parse(R"(["a", 1])"));
    QVERIFY(document["com.brenlot.nul"].is_null());
    // Read as unsigned to show that it is still the exact integer; had it passed through a double,
    // it would have been rounded.
    QCOMPARE(document["com.brenlot.tropGrand"].get<std::uint64_t>(),
             std::numeric_limits<std::uint64_t>::max());
    QCOMPARE(document["org.autre"].get<int>(), 1);
}

void TestPreferences::cleHorsPrefixeRefusee_data() {
    QTest::addColumn<QString>("cle");
    QTest::newRow("vide") << QString();
    // The prefix alone is no key: at least one character must follow it.
    QTest::newRow("préfixe seul") << u"com.brenlot."_s;
    QTest::newRow("sans point") << u"com.brenlot"_s;
    QTest::newRow("autre domaine") << u"org.exemple.langue"_s;
    // The prefix is compared with its case.
    QTest::newRow("casse") << u"COM.BRENLOT.langue"_s;
    // Keys are not trimmed.
    QTest::newRow("espace devant") << u" com.brenlot.langue"_s;
    // The final dot belongs to the prefix, otherwise this neighbour would pass.
    QTest::newRow("préfixe voisin") << u"com.brenlotx.langue"_s;
}

void TestPreferences::cleHorsPrefixeRefusee() {
    QFETCH(QString, cle);
    // One file per row, named after the row's tag, such as "refus-vide.json", so no row sees what
    // another left.
    const QString chemin =
        _dossier.filePath(u"refus-%1.json"_s.arg(QString::fromUtf8(QTest::currentDataTag())));
    Preferences p(chemin);
    // Starts after the store is opened, so the warning found below comes from the refused calls
    // and not from loading.
    JournalCapture journal;

    QVERIFY(!p.ecrireBool(cle, true));
    QVERIFY(!p.ecrireEntier(cle, 1));
    QVERIFY(!p.ecrireReel(cle, 1.5));
    QVERIFY(!p.ecrireTexte(cle, u"x"_s));
    QVERIFY(!p.ecrireListeTextes(cle, {u"x"_s}));
    // Removal refuses a foreign key too, whereas an absent key with the right prefix is removed
    // with success.
    QVERIFY(!p.supprimer(cle));
    QVERIFY(journal.avertissementDans(u"sorvane.socle"_s));

    // The key is checked before anything is written: six refused calls do not even create the
    // file.
    QVERIFY(!QFile::exists(chemin));
    QVERIFY(lecturesQuiRepondent(p, cle).isEmpty());
    QVERIFY(!p.contient(cle));
    QVERIFY(p.cles().isEmpty());
}

void TestPreferences::fichierIllisibleMisDeCote_data() {
    QTest::addColumn<QByteArray>("contenu");
    QTest::newRow("pas du JSON") << "{pas du json"_ba;
    QTest::newRow("tronqué") << R"({"com.brenlot.a": 1)"_ba;
    // A file that exists but is empty counts as damaged, unlike a file that does not exist.
    QTest::newRow("vide") << QByteArray();
    // This row and the next are valid JSON, but the root is not an object, so there are no keys to
    // read.
    QTest::newRow("tableau") << R"(["com.brenlot.a", 1])"_ba;
    QTest::newRow("texte") << R"("com.brenlot.a")"_ba;
    // The bytes FF and FE never occur in UTF-8, so the text is refused although its JSON structure
    // is complete.
    QTest::newRow("UTF-8 invalide") << "{\"com.brenlot.a\": \"\xff\xfe\"}"_ba;
}

void TestPreferences::fichierIllisibleMisDeCote() {
    QFETCH(QByteArray, contenu);
    // A folder of its own for each row, because the copies in it are counted below.
    const QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString chemin = dossier.filePath(u"preferences.json"_s);
    QVERIFY(ecrireOctets(chemin, contenu));

    // Left empty here so that the store can be built inside the capture's block and still be used
    // after it.
    std::optional<Preferences> p;
    {
        JournalCapture journal;
        // The file is loaded by the constructor, so the warning must be captured around it.
        p.emplace(chemin);
        QVERIFY(journal.avertissementDans(u"sorvane.socle"_s));
    }
    QVERIFY(!p->erreurChargement().isEmpty());
    QVERIFY(p->cles().isEmpty());

    // The damaged content is kept beside the file, byte for byte.
    const QStringList copies = QDir(dossier.path()).entryList({u"preferences.json.*"_s});
    // The pattern needs a dot after "json", so the file itself is not counted and one result means
    // one copy.
    QCOMPARE(copies.size(), 1);
    // The clock is not fixed in this test, so only the shape of the name is checked: eight digits,
    // "T", six digits, "Z".
    QVERIFY2(QRegularExpression(u"^preferences\\.json\\.illisible-\\d{8}T\\d{6}Z$"_s)
                 .match(copies.first())
                 .hasMatch(),
             qPrintable(copies.first()));
    // Compared as bytes, since some of these contents are not valid text.
    QCOMPARE(lireOctets(dossier.filePath(copies.first())), contenu);

    // The store works on, and the next start finds a sound file.
    QVERIFY(p->ecrireTexte(u"com.brenlot.langue"_s, u"fr"_s));
    const Preferences relu(chemin);
    QCOMPARE(relu.erreurChargement(), QString());
    QCOMPARE(relu.lireTexte(u"com.brenlot.langue"_s), std::optional(u"fr"_s));
}

void TestPreferences::fichierAbsentDonneUnMagasinVide() {
    const QString chemin = _dossier.filePath(u"absent/a/b/preferences.json"_s);
    Preferences p(chemin);
    // A missing file is the normal first start: no error is reported, unlike for a damaged one.
    QCOMPARE(p.erreurChargement(), QString());
    QVERIFY(p.cles().isEmpty());
    QVERIFY(!p.lireBool(u"com.brenlot.x"_s));
    // Opening and reading leave the disk untouched.
    QVERIFY(!QFile::exists(chemin));

    // The first write creates the missing folders.
    QVERIFY(p.ecrireBool(u"com.brenlot.x"_s, true));
    QVERIFY(QFile::exists(chemin));

    // ouvrir() points a store at another file.
    p.ouvrir(_dossier.filePath(u"absent/autre.json"_s));
    QCOMPARE(p.chemin(), _dossier.filePath(u"absent/autre.json"_s));
    // The values of the former file must not follow the store to the new one.
    QVERIFY(p.cles().isEmpty());
    p.ouvrir(chemin);
    // Coming back to the first file reads its value again, so switching files lost nothing.
    QCOMPARE(p.lireBool(u"com.brenlot.x"_s), std::optional(true));
}

void TestPreferences::ecritureEchoueeGardeLAncienneValeur() {
    const QString sousDossier = _dossier.filePath(u"echec"_s);
    const QString chemin = sousDossier + u"/preferences.json"_s;
    Preferences p(chemin);
    // These first writes create the folder and give the old values that must survive.
    QVERIFY(p.ecrireTexte(u"com.brenlot.texte"_s, u"avant"_s));
    QVERIFY(p.ecrireListeTextes(u"com.brenlot.liste"_s, {u"avant"_s}));

    // The folder becomes a regular file: nothing can be written there any more, even as root.
    QVERIFY(QDir(sousDossier).removeRecursively());
    // A regular file takes the folder's name, so the path below it can be neither opened nor
    // created.
    QVERIFY(ecrireOctets(sousDossier, "pas un dossier"));

    JournalCapture journal;
    QVERIFY(!p.ecrireTexte(u"com.brenlot.texte"_s, u"après"_s));
    QVERIFY(!p.ecrireListeTextes(u"com.brenlot.liste"_s, {u"après"_s}));
    QVERIFY(!p.ecrireEntier(u"com.brenlot.nouveau"_s, 1));
    // A removal has to rewrite the file as well, so it fails in the same way.
    QVERIFY(!p.supprimer(u"com.brenlot.texte"_s));
    QVERIFY(journal.avertissementDans(u"sorvane.socle"_s));

    // The values in memory must stay in step with the last successful write. If they changed
    // before a failed write, the application would show a setting that is lost at the next start.
    QCOMPARE(p.lireTexte(u"com.brenlot.texte"_s), std::optional(u"avant"_s));
    QCOMPARE(p.lireListeTextes(u"com.brenlot.liste"_s), std::optional(QStringList{u"avant"_s}));
    // A new key whose write failed must not remain in memory either.
    QVERIFY(!p.contient(u"com.brenlot.nouveau"_s));
    QCOMPARE(p.cles(), (QStringList{u"com.brenlot.liste"_s, u"com.brenlot.texte"_s}));
}

void TestPreferences::valeursImpossiblesAGarderRefusees() {
    const QString chemin = _dossier.filePath(u"impossibles.json"_s);
    Preferences p(chemin);
    // Valid values first, so that the refusals below have something they could damage.
    QVERIFY(p.ecrireReel(u"com.brenlot.reel"_s, 1.5));
    QVERIFY(p.ecrireTexte(u"com.brenlot.texte"_s, u"ok"_s));

    // JSON has no NaN nor infinity, and a lone surrogate cannot be stored as UTF-8.
    const QString surrogateSeul(QChar(0xD800));
    JournalCapture journal;
    QVERIFY(!p.ecrireReel(u"com.brenlot.reel"_s, std::nan("")));
    QVERIFY(!p.ecrireReel(u"com.brenlot.reel"_s, std::numeric_limits<double>::infinity()));
    QVERIFY(!p.ecrireTexte(u"com.brenlot.texte"_s, u"a"_s + surrogateSeul));
    // One element that cannot be stored refuses the whole list; nothing is shortened or replaced.
    QVERIFY(!p.ecrireListeTextes(u"com.brenlot.liste"_s, {u"a"_s, surrogateSeul}));

    // Read again from the file: the refused values neither replaced the earlier ones nor left the
    // JSON unreadable.
    const Preferences relu(chemin);
    QCOMPARE(relu.lireReel(u"com.brenlot.reel"_s), std::optional(1.5));
    QCOMPARE(relu.lireTexte(u"com.brenlot.texte"_s), std::optional(u"ok"_s));
    QVERIFY(!relu.contient(u"com.brenlot.liste"_s));
}

void TestPreferences::suppression() {
    const QString chemin = _dossier.filePath(u"suppression.json"_s);
    Preferences p(chemin);
    QVERIFY(p.ecrireBool(u"com.brenlot.a"_s, true));
    QVERIFY(p.ecrireBool(u"com.brenlot.b"_s, true));
    QVERIFY(p.supprimer(u"com.brenlot.a"_s));
    // Removing a key that is not there succeeds, since the result is the one asked for. Callers
    // need not test with contient first.
    QVERIFY(p.supprimer(u"com.brenlot.absente"_s));
    QVERIFY(!p.contient(u"com.brenlot.a"_s));

    // A second store shows that the removal reached the file and spared the other key.
    const Preferences relu(chemin);
    QCOMPARE(relu.cles(), QStringList{u"com.brenlot.b"_s});
}

QTEST_GUILESS_MAIN(TestPreferences)
#include "test_preferences.moc"
