// Links made safe to open, and the calls to the URL launcher.

#include "attendre.h"
#include "faux_lanceur_url.h"
#include "socle/client_canal.h"
#include "socle/lanceur_url.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Turns text taken from data into links, builds mail and phone links, and checks what reaches the
// URL launcher. The link builders return their value directly. The launcher calls are
// asynchronous, so their test waits on them with attendre, while the fake launcher records the
// calls and supplies the answers. That fake is a member and so outlives a single test: the test
// that uses it empties it first, and leaves it set to fail.
class TestLanceurUrl final : public QObject {
    Q_OBJECT

    FauxLanceurUrl _lanceur;

private Q_SLOTS:
    void lienDeDonnees_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu"); // empty: refused
        QTest::newRow("https") << u"https://exemple.cm/a?b=1"_s << u"https://exemple.cm/a?b=1"_s;
        // Outer spaces are dropped, and http stays http: it is not raised to https.
        QTest::newRow("http, espaces") << u"  http://exemple.cm "_s << u"http://exemple.cm"_s;
        QTest::newRow("sans schéma")
            << u"www.exemple.cm/page"_s << u"https://www.exemple.cm/page"_s;
        // The comparison is case-sensitive, so this row holds the scheme and the host to lower
        // case.
        QTest::newRow("majuscules") << u"HTTPS://Exemple.cm"_s << u"https://exemple.cm"_s;
        QTest::newRow("mailto") << u"mailto:contact@exemple.cm"_s << u"mailto:contact@exemple.cm"_s;
        QTest::newRow("tel") << u"tel:+237699000000"_s << u"tel:+237699000000"_s;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << QString();
        QTest::newRow("file") << u"file:///etc/passwd"_s << QString();
        QTest::newRow("schéma inconnu") << u"smb://serveur/partage"_s << QString();
        QTest::newRow("vide") << u"   "_s << QString();
        // An accepted scheme is not enough: with no host after it, the link is refused.
        QTest::newRow("http sans hôte") << u"http://"_s << QString();
        QTest::newRow("mailto vide") << u"mailto:"_s << QString();
    }

    void lienDeDonnees() {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        const std::optional<QUrl> lien = lanceur_url::lienDeDonnees(texte);
        // A refusal is an empty optional, which the string column can only express as an empty
        // text. On failure the message shows the link that was let through.
        if (attendu.isEmpty())
            QVERIFY2(!lien, qPrintable(lien ? lien->toString() : QString()));
        else
            QCOMPARE(lien.value_or(QUrl()).toString(), attendu);
    }

    void liensMailEtTelephone() {
        // Compared fully encoded, because the default form of toString would show the space
        // decoded and hide whether it was written as %20.
        QCOMPARE(lanceur_url::lienMail(u"contact@exemple.cm"_s, u"Sorvane App."_s)
                     .toString(QUrl::FullyEncoded),
                 u"mailto:contact@exemple.cm?subject=Sorvane%20App."_s);
        QCOMPARE(lanceur_url::lienMail(u"contact@exemple.cm"_s).toString(),
                 u"mailto:contact@exemple.cm"_s);
        // A bare & would start another query item and cut the subject short, so it must become
        // %26. The é gives two bytes in UTF-8, hence %C3%A9.
        QCOMPARE(lanceur_url::lienMail(u"a@b.cm"_s, u"é & co"_s).toString(QUrl::FullyEncoded),
                 u"mailto:a@b.cm?subject=%C3%A9%20%26%20co"_s);
        QCOMPARE(lanceur_url::lienTelephone(u"+237 699 00 00 00"_s).toString(),
                 u"tel:+237699000000"_s);
    }

    void appelsAuLanceur() {
        _lanceur.vider();
        QVERIFY(attendre(lanceur_url::peutOuvrir(QUrl(u"https://exemple.cm"_s))));
        QVERIFY(attendre(
            lanceur_url::ouvrir(QUrl(u"https://exemple.cm"_s), lanceur_url::Mode::externe)));
        // Both calls are recorded in order: peutOuvrir at index 0, ouvrir at index 1.
        QCOMPARE(_lanceur.appels().size(), 2);
        QCOMPARE(_lanceur.appels().at(1).methode, u"ouvrir"_s);
        QCOMPARE(_lanceur.appels().at(1).mode, u"externe"_s);
        QCOMPARE(_lanceur.appels().at(1).url, u"https://exemple.cm"_s);

        // A launcher that answers no gives false as the result, without an exception. Only a
        // failing channel, set up next, throws.
        _lanceur.definirReponse(false);
        QVERIFY(!attendre(lanceur_url::ouvrir(QUrl(u"tel:1"_s))));
        _lanceur.definirEnPanne(true);
        QVERIFY_THROWS_EXCEPTION(socle::ErreurCanal,
                                 attendre(lanceur_url::ouvrir(QUrl(u"tel:1"_s))));
    }
};

QTEST_GUILESS_MAIN(TestLanceurUrl)
#include "test_lanceur_url.moc"
