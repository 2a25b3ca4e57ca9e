// Links made safe to open, local files the application wrote, and the calls to the URL
// launcher.

#include "attendre.h"
#include "faux_lanceur_url.h"
#include "noyau/client_canal.h"
#include "noyau/lanceur_url.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <type_traits>

using namespace Qt::StringLiterals;

// Only the checks make a checked link: no address becomes one on its own.
static_assert(!std::is_constructible_v<lanceur_url::LienVerifie, QUrl>);
static_assert(!std::is_constructible_v<lanceur_url::LienVerifie, QString>);

namespace {

// A refused link becomes a null string, which QCOMPARE holds equal to an empty one, so the tables
// write QString() for a refusal. Full encoding keeps the escapes visible: a space shows as %20
// instead of being decoded.
QString enTexte(const std::optional<lanceur_url::LienVerifie>& lien) {
    return lien ? lien->url().toString(QUrl::FullyEncoded) : QString();
}

// Stops at the first step that fails and returns false. The permissions come last, once the
// content is written, and decide whether the file counts as a document or as an executable.
bool creerFichier(const QString& chemin, QFile::Permissions droits) {
    QFile fichier(chemin);
    return fichier.open(QIODevice::WriteOnly) && fichier.write("%PDF-1.4\n") > 0 &&
           fichier.setPermissions(droits);
}

} // namespace

// One fake launcher and one folder serve all the tests. The folder is filled once and then only
// read, while the fake is reset before each test and each data row, so a test can count calls from
// zero.
class TestLanceurUrl final : public QObject {
    Q_OBJECT

    FauxLanceurUrl _lanceur;
    QTemporaryDir _dossier;

    // The space and the "#" are there on purpose: in a URL a bare "#" would begin the fragment and
    // cut the path after "ordonnance ". fichierLocal checks that both come out escaped.
    QString cheminDocument() const { return _dossier.filePath(u"ordonnance #1.pdf"_s); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(_dossier.isValid());
        QVERIFY(creerFichier(cheminDocument(), QFile::ReadOwner | QFile::WriteOwner));
        // Same bytes as the document, but with the owner's execute bit: the "exécutable" row
        // expects it to be refused.
        QVERIFY(creerFichier(_dossier.filePath(u"script.sh"_s),
                             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QDir(_dossier.path()).mkdir(u"sous-dossier"_s));
    }

    // QTest runs this before every data row too, so an answer or a breakdown set by
    // appelsAuLanceur does not reach the next test.
    void init() {
        _lanceur.vider();
        _lanceur.definirReponse(true);
        _lanceur.definirEnPanne(false);
    }

    void lienDeDonnees_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu"); // empty: refused
        QTest::newRow("https") << u"https://exemple.cm/a?b=1"_s << u"https://exemple.cm/a?b=1"_s;
        // Spaces around the text are dropped before the link is judged.
        QTest::newRow("http, espaces") << u"  http://exemple.cm "_s << u"http://exemple.cm"_s;
        // Text from data may lack a scheme, and https is then added. lienApplication refuses the
        // same kind of address.
        QTest::newRow("sans schéma")
            << u"www.exemple.cm/page"_s << u"https://www.exemple.cm/page"_s;
        // Scheme and host come back in lower case.
        QTest::newRow("majuscules") << u"HTTPS://Exemple.cm"_s << u"https://exemple.cm"_s;
        QTest::newRow("mailto") << u"mailto:contact@exemple.cm"_s << u"mailto:contact@exemple.cm"_s;
        QTest::newRow("tel") << u"tel:+237699000000"_s << u"tel:+237699000000"_s;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << QString();
        // The scheme is judged whatever its case, otherwise capitals would get past the refusal
        // above.
        QTest::newRow("JavaScript, majuscules") << u"JavaScript:alert(1)"_s << QString();
        QTest::newRow("file") << u"file:///etc/passwd"_s << QString();
        QTest::newRow("data") << u"data:text/html,<script>alert(1)</script>"_s << QString();
        QTest::newRow("ftp") << u"ftp://exemple.cm/a"_s << QString();
        QTest::newRow("schéma inconnu") << u"smb://serveur/partage"_s << QString();
        QTest::newRow("vide") << u"   "_s << QString();
        QTest::newRow("http sans hôte") << u"http://"_s << QString();
        QTest::newRow("https sans barres") << u"https:exemple.cm"_s << QString();
        QTest::newRow("mailto vide") << u"mailto:"_s << QString();
        QTest::newRow("charabia") << u"://"_s << QString();
        // The bracket of the IPv6 address is never closed, so QUrl cannot parse it.
        QTest::newRow("illisible") << u"http://[::1"_s << QString();
    }

    void lienDeDonnees() {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        QCOMPARE(enTexte(lanceur_url::lienDeDonnees(texte)), attendu);
    }

    void lienApplication_data() {
        QTest::addColumn<QUrl>("adresse");
        QTest::addColumn<bool>("accepte");
        QTest::newRow("site") << QUrl(u"https://www.sorvane.example/"_s) << true;
        QTest::newRow("mailto") << QUrl(u"mailto:contact@sorvane.example"_s) << true;
        // A fixed address gets no scheme added: without one it is refused.
        QTest::newRow("sans schéma") << QUrl(u"www.sorvane.example"_s) << false;
        QTest::newRow("file") << QUrl::fromLocalFile(u"/tmp/a.pdf"_s) << false;
        QTest::newRow("javascript") << QUrl(u"javascript:alert(1)"_s) << false;
        QTest::newRow("vide") << QUrl() << false;
    }

    void lienApplication() {
        QFETCH(QUrl, adresse);
        QFETCH(bool, accepte);
        // An accepted address must come back unchanged, which the comparison below checks. A
        // refusal is an empty optional, so the link may be read only after the test.
        const std::optional<lanceur_url::LienVerifie> lien = lanceur_url::lienApplication(adresse);
        QCOMPARE(lien.has_value(), accepte);
        if (lien)
            QCOMPARE(lien->url(), adresse);
    }

    void liensMailEtTelephone_data() {
        QTest::addColumn<bool>("mail");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("sujet");
        QTest::addColumn<QString>("attendu"); // empty: refused
        QTest::newRow("mail, sujet") << true << u"contact@exemple.cm"_s << u"Sorvane App."_s
                                     << u"mailto:contact@exemple.cm?subject=Sorvane%20App."_s;
        QTest::newRow("mail, sans sujet")
            << true << u" contact@exemple.cm "_s << QString() << u"mailto:contact@exemple.cm"_s;
        // The subject is encoded as UTF-8 bytes: "é" gives %C3%A9 and a space %20. The "&" becomes
        // %26, since a bare one would start another field of the mail.
        QTest::newRow("mail, sujet accentué")
            << true << u"a@b.cm"_s << u"é & co"_s << u"mailto:a@b.cm?subject=%C3%A9%20%26%20co"_s;
        // What follows the address cannot become fields of the mail.
        QTest::newRow("mail, champs glissés") << true << u"a@b.cm?cc=x@c.cm&body=y"_s << QString()
                                              << u"mailto:a@b.cm%3Fcc=x@c.cm&body=y"_s;
        // Nothing but spaces counts as no address.
        QTest::newRow("mail vide") << true << u"  "_s << QString() << QString();
        QTest::newRow("mail sans arobase") << true << u"contact"_s << QString() << QString();
        // An "@" is not enough: something must follow it.
        QTest::newRow("mail sans domaine") << true << u"contact@"_s << QString() << QString();
        // Spaces are removed from a phone number, inside it as well as around it.
        QTest::newRow("tel, espaces")
            << false << u"+237 699 00 00 00"_s << QString() << u"tel:+237699000000"_s;
        // Only the space goes; parentheses, hyphen and dot stay in the link. A chat link, by
        // contrast, keeps the digits alone.
        QTest::newRow("tel, séparateurs")
            << false << u"(237) 699-00.00"_s << QString() << u"tel:(237)699-00.00"_s;
        // "#" is a valid key to dial but would begin a fragment, so it is written %23.
        QTest::newRow("tel, dièse") << false << u"*123#"_s << QString() << u"tel:*123%23"_s;
        QTest::newRow("tel, lettres") << false << u"699 ABC"_s << QString() << QString();
        // A "?" refuses the whole number here, while in a mail address it is escaped and kept.
        QTest::newRow("tel, paramètre") << false << u"699?x=1"_s << QString() << QString();
        QTest::newRow("tel vide") << false << QString() << QString() << QString();
        // Each of these characters may appear in a number, but at least one digit is required.
        QTest::newRow("tel sans chiffre") << false << u"+ - ."_s << QString() << QString();
    }

    void liensMailEtTelephone() {
        QFETCH(bool, mail);
        QFETCH(QString, texte);
        QFETCH(QString, sujet);
        QFETCH(QString, attendu);
        QCOMPARE(
            enTexte(mail ? lanceur_url::lienMail(texte, sujet) : lanceur_url::lienTelephone(texte)),
            attendu);
    }

    // Mail with subject and body, and click-to-chat links.
    void liensContact_data() {
        QTest::addColumn<bool>("mail");
        QTest::addColumn<QString>("texte"); // address or chat number
        QTest::addColumn<QString>("sujet"); // subject or chat message
        QTest::addColumn<QString>("corps");
        QTest::addColumn<QString>("attendu"); // empty: refused
        // The subject follows "?" and the body "&". Inside the texts the same marks are escaped:
        // "Devis & info" gives Devis%20%26%20info, and "a=b c" gives a%3Db%20c.
        QTest::newRow("mail, sujet et corps")
            << true << u"contact@x.org"_s << u"Devis & info"_s << u"a=b c"_s
            << u"mailto:contact@x.org?subject=Devis%20%26%20info&body=a%3Db%20c"_s;
        // With no subject the body is the first field, so it takes the "?" and no empty subject is
        // written.
        QTest::newRow("mail, corps seul")
            << true << u"contact@x.org"_s << QString() << u"Bonjour,"_s
            << u"mailto:contact@x.org?body=Bonjour%2C"_s;
        // Encoded as URI components: these marks stay as they are, "/" and "–" do not.
        QTest::newRow("mail, signes gardés")
            << true << u"contact@x.org"_s << u"A-b_c.d!e~f*g'h(i) j/k–l"_s << QString()
            << u"mailto:contact@x.org?subject=A-b_c.d!e~f*g'h(i)%20j%2Fk%E2%80%93l"_s;
        QTest::newRow("mail, sans textes")
            << true << u"contact@x.org"_s << QString() << QString() << u"mailto:contact@x.org"_s;
        // The "?" of the address is escaped as %3F, so the only bare one is the mark that opens
        // the real subject.
        QTest::newRow("mail, point d'interrogation dans l'adresse")
            << true << u"a@b.c?bcc=z@z"_s << u"S"_s << QString()
            << u"mailto:a@b.c%3Fbcc=z@z?subject=S"_s;
        // The number is reduced to its digits: "+33 6-12" gives 33612.
        QTest::newRow("discussion, message")
            << false << u"+33 6-12"_s << u"Bonjour à vous"_s << QString()
            << u"https://wa.me/33612?text=Bonjour%20%C3%A0%20vous"_s;
        // "&", "=" and "#" are escaped, so the message stays one text value and cannot add a field
        // or a fragment.
        QTest::newRow("discussion, message à champs")
            << false << u"237"_s << u"a&b=c#d"_s << QString()
            << u"https://wa.me/237?text=a%26b%3Dc%23d"_s;
        QTest::newRow("discussion, sans message")
            << false << u"(237) 699"_s << QString() << QString() << u"https://wa.me/237699"_s;
        // "n/a" holds no digit, so there is no number to write to, and the message does not save
        // the link.
        QTest::newRow("discussion, sans chiffre")
            << false << u"n/a"_s << u"x"_s << QString() << QString();
    }
    void liensContact() {
        QFETCH(bool, mail);
        QFETCH(QString, texte);
        QFETCH(QString, sujet);
        QFETCH(QString, corps);
        QFETCH(QString, attendu);
        // A chat link takes no body: the corps column is read for mail rows only.
        QCOMPARE(enTexte(mail ? lanceur_url::lienMail(texte, sujet, corps)
                              : lanceur_url::lienDiscussion(u"wa.me"_s, texte, sujet)),
                 attendu);
    }

    // The chat host is a plain host name: nothing given there reaches the path or a user.
    void lienDiscussion_hote() {
        // The same number with a plain host is accepted, which shows that the refusals below are
        // due to the host alone.
        QVERIFY(lanceur_url::lienDiscussion(u"wa.me"_s, u"1"_s));
        for (const QString& hote : {QString(), u"x.org/chemin"_s, u"moi@x.org"_s, u"x.org:80"_s})
            QVERIFY2(!lanceur_url::lienDiscussion(hote, u"1"_s), qPrintable(hote));
    }

    void appelsAuLanceur() {
        const std::optional<lanceur_url::LienVerifie> lien =
            lanceur_url::lienDeDonnees(u"exemple.cm"_s);
        QVERIFY(lien);
        QVERIFY(attendre(lanceur_url::peutOuvrir(*lien)));
        QVERIFY(attendre(lanceur_url::ouvrir(*lien, lanceur_url::Mode::externe)));
        // Two calls are recorded: peutOuvrir at index 0, ouvrir at index 1. That is why the
        // details below are read at index 1.
        QCOMPARE(_lanceur.appels().size(), 2);
        QCOMPARE(_lanceur.appels().at(1).methode, u"ouvrir"_s);
        QCOMPARE(_lanceur.appels().at(1).mode, u"externe"_s);
        QCOMPARE(_lanceur.appels().at(1).url, u"https://exemple.cm"_s);

        _lanceur.definirReponse(false);
        // A launcher that answers false gives false to the caller, without an exception.
        QVERIFY(!attendre(lanceur_url::ouvrir(*lien)));
        _lanceur.definirEnPanne(true);
        // A launcher that breaks down throws ErreurCanal instead, so callers can tell a failure of
        // the call from a plain "no". Code awaiting ouvrir must be ready for both.
        QVERIFY_THROWS_EXCEPTION(socle::ErreurCanal, attendre(lanceur_url::ouvrir(*lien)));
    }

    void fichierLocal() {
        QVERIFY(attendre(lanceur_url::ouvrirFichierLocal(cheminDocument())));
        // A single call: the file is opened without asking first whether it can be.
        QCOMPARE(_lanceur.appels().size(), 1);
        QCOMPARE(_lanceur.appels().first().methode, u"ouvrir"_s);
        QCOMPARE(_lanceur.appels().first().mode, u"defaut"_s);
        const QString url = _lanceur.appels().first().url;
        // The local path must become a file URL with no host, hence three slashes, and with the
        // space and the "#" of the name escaped.
        QVERIFY2(url.startsWith(u"file:///"_s) && url.endsWith(u"/ordonnance%20%231.pdf"_s),
                 qPrintable(url));
        // Compared with the canonical path because the temporary folder may be reached through a
        // symbolic link, and the launcher is given the resolved path.
        QCOMPARE(QUrl(url).toLocalFile(), QFileInfo(cheminDocument()).canonicalFilePath());
    }

    void fichierLocal_refuse_data() {
        QTest::addColumn<QString>("chemin");
        // The file exists: only its relative path is refused.
        QTest::newRow("chemin relatif") << QDir::current().relativeFilePath(cheminDocument());
        // A bare name is a relative path too, and is refused as such.
        QTest::newRow("nom seul") << u"ordonnance #1.pdf"_s;
        QTest::newRow("vide") << QString();
        QTest::newRow("absent") << _dossier.filePath(u"absent.pdf"_s);
        // The folder exists and its path is absolute, yet only a file may be opened.
        QTest::newRow("dossier") << _dossier.filePath(u"sous-dossier"_s);
        QTest::newRow("exécutable") << _dossier.filePath(u"script.sh"_s);
    }

    void fichierLocal_refuse() {
        QFETCH(QString, chemin);
        // Announced before the call, because QTest fails the test if the warning does not arrive.
        // Each refusal must therefore be logged, not only returned as false.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Fichier local non ouvert"_s));
        QVERIFY(!attendre(lanceur_url::ouvrirFichierLocal(chemin)));
        // The refusal is decided before the launcher is reached: not even a question is sent to
        // it.
        QVERIFY(_lanceur.appels().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLanceurUrl)
#include "test_lanceur_url.moc"
