// The place lists: the folding and highlighting of a searched text, the grouped lines, and
// the place search answering the tapped place.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/normaliser.h"
#include "donnees/pharmacies/pharmacie.h"
#include "ecrans/lieux/liste_lieux.h"
#include "ecrans/lieux/pastille_nombre.h"
#include "ecrans/lieux/recherche_lieux.h"
#include "ecrans/liste_fiche/liste_avec_defilement.h"
#include "fenetre_test.h"
#include "socle_ui/route_modale.h"
#include "socle_ui/theme.h"
#include "textes_peints.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

namespace {

// Builds a place whose region is the same for each caller, so the tests below differ by name, town
// and location. Leaving out the location gives an empty one.
Pharmacie pharmacie(const QString& nom, const QString& ville, const QString& emplacement = {}) {
    return Pharmacie(
        {.nom = nom, .region = u"Littoral"_qs, .ville = ville, .emplacement = emplacement});
}

// A coroutine standing in for a loaded store. It takes the list by value so that its frame owns
// the places, whatever happens to the caller's list.
QCoro::Task<Lieux> tout(Lieux lieux) {
    co_return lieux;
}

// Flattens lines to text so that one comparison checks order, grouping and counts. A line without
// a place is a title and gets a "# " prefix, as in "# B (3)".
QStringList textes(const QList<LigneLieux>& lignes) {
    QStringList resultat;
    for (const LigneLieux& ligne : lignes)
        resultat.append(ligne.lieu ? ligne.lieu->nom() : u"# "_qs + ligne.titre);
    return resultat;
}

} // namespace

class TestListeLieux final : public QObject {
    Q_OBJECT

    BancEssai _banc;

private Q_SLOTS:
    void initTestCase() {
        // Without animations a pushed page can be checked straight after the push, as the focus
        // test below does.
        RouteModale::definirAnimationsActives(false);
        // The no-result text compared below is the French one.
        appliquerLangue(u"fr"_qs);
    }

    void normaliser() {
        QCOMPARE(elements_bureau::normaliser(u"Évêché À Noël"), u"eveche a noel"_qs);
        QCOMPARE(elements_bureau::normaliser(u"PHARMACIE"), u"pharmacie"_qs);
    }

    // The expected parts are the text before the match, the match and the text after it. Joined,
    // they must give back the original text with its own case and accents.
    void surligne_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("requete");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("debut") << u"Pharmacie du Lac"_qs << u"pharma"_qs
                               << QStringList{{}, u"Pharma"_qs, u"cie du Lac"_qs};
        // With no match the whole text goes in the first part and the other two stay empty, so a
        // caller can print the three parts without a special case.
        QTest::newRow("absente") << u"Douala"_qs << u"pharma"_qs
                                 << QStringList{u"Douala"_qs, {}, {}};
        QTest::newRow("accent dans le texte") << u"Pharmacie Étoile"_qs << u"etoile"_qs
                                              << QStringList{u"Pharmacie "_qs, u"Étoile"_qs, {}};
        // The query is trimmed and folded before matching: " ÉTOI " becomes "etoi", found at the
        // start of "etoile", which leaves "le" as the last part.
        QTest::newRow("accent et capitales dans la requete")
            << u"Pharmacie etoile"_qs << u" ÉTOI "_qs
            << QStringList{u"Pharmacie "_qs, u"etoi"_qs, u"le"_qs};
        // A query of blanks counts as no query.
        QTest::newRow("blancs") << u"Pharmacie"_qs << u"   "_qs
                                << QStringList{u"Pharmacie"_qs, {}, {}};
    }

    void surligne() {
        QFETCH(QString, texte);
        QFETCH(QString, requete);
        QFETCH(QStringList, parts);
        const Surlignage s = decouperSurligne(texte, requete);
        QCOMPARE((QStringList{s.avant, s.occurrence, s.apres}), parts);
    }

    // Data texts never read as markup, highlighted or not.
    void surligneEchappe() {
        // The text holds a literal "&amp;" on purpose. Escaping has to turn its ampersand into
        // "&amp;amp;", or the rich text would show a bare "&".
        const QString texte = u"<b>Lac</b> &amp; Co"_qs;
        QCOMPARE(texteSurligne(texte, u"lac"_qs),
                 u"&lt;b&gt;<span style=\"color:#f44336;\">Lac</span>&lt;/b&gt; &amp;amp; Co"_qs);
        // The match is made on the raw text and the parts are escaped afterwards. The query covers
        // the four characters "&amp", so the semicolon stays outside the span. Searching the
        // escaped text would have split an entity or matched the wrong place.
        QCOMPARE(texteSurligne(texte, u"&amp"_qs),
                 u"&lt;b&gt;Lac&lt;/b&gt; <span style=\"color:#f44336;\">&amp;amp</span>; Co"_qs);
        QCOMPARE(texteSurligne(texte, {}), u"&lt;b&gt;Lac&lt;/b&gt; &amp;amp; Co"_qs);
        QLabel etiquette;
        etiquette.setTextFormat(Qt::RichText);
        // A round trip: once the markup is parsed as rich text, the plain text must equal the
        // source, character for character.
        etiquette.setText(texteSurligne(texte, u"co"_qs));
        QTextDocument document;
        document.setHtml(etiquette.text());
        QCOMPARE(document.toPlainText(), texte);
    }

    void lignesGroupees() {
        const QList<Pharmacie> pharmacies{
            pharmacie(u"Zèbre"_qs, u"B"_qs), pharmacie(u"Alpha"_qs, u"C"_qs),
            pharmacie(u"étoile"_qs, u"B"_qs), pharmacie(u"Delta"_qs, u"a"_qs),
            pharmacie(u"Beta"_qs, u"B"_qs)};
        const Lieux lieux = enLieux(pharmacies);
        // Without a grouping function the source order is kept and no titles are added.
        QCOMPARE(textes(lignesLieux(lieux, {})),
                 (QStringList{u"Zèbre"_qs, u"Alpha"_qs, u"étoile"_qs, u"Delta"_qs, u"Beta"_qs}));
        const auto parVille = [](const Lieu& lieu) { return lieu.ville(); };
        // Both orders ignore case and accents. Plain character codes would put "a" after "B" and
        // "C", and "étoile" after "Zèbre". Each title carries the size of its group, here 1 + 3 +
        // 1 for five places.
        QCOMPARE(textes(lignesLieux(lieux, parVille)),
                 (QStringList{u"# a (1)"_qs, u"Delta"_qs, u"# B (3)"_qs, u"Beta"_qs, u"étoile"_qs,
                              u"Zèbre"_qs, u"# C (1)"_qs, u"Alpha"_qs}));
        // Titles differing only by case or accents stay apart.
        const Lieux proches = enLieux(
            QList<Pharmacie>{pharmacie(u"Un"_qs, u"Edea"_qs), pharmacie(u"Deux"_qs, u"Édéa"_qs)});
        // Two titles and two places. Were "Edea" and "Édéa" merged because they fold to the same
        // key, there would be three lines.
        QCOMPARE(lignesLieux(proches, parVille).size(), 4);

        ModeleLignesLieux modele(lignesLieux(lieux, parVille));
        QAbstractItemModelTester testeur(&modele,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(modele.rowCount(), 9); // eight lines and the blank below them
    }

    // A name longer than two lines ends its second line with "…", a long location its
    // line, the searched text red on what shows of it; the short region and town show whole.
    void textesCoupes() {
        // The name ends in "Kotto" too, but the query used here runs on to ", derri", so it
        // matches the location alone and just one red text is expected.
        const QString nom =
            u"Hôpital de District de Bonamoussadi, Centre Médical et Chirurgical des Environs de Kotto"_qs;
        ListeLieux liste(
            enLieux(QList<Pharmacie>{Pharmacie({.nom = nom,
                                                .region = u"Littoral"_qs,
                                                .ville = u"Buea"_qs,
                                                .emplacement = u"Carrefour Kotto, derrière la "
                                                               u"station, en face du marché"_qs})}),
            {}, {}, u"kotto, derri"_qs);
        liste.resize(420, 400);
        liste.show();
        QVERIFY(QTest::qWaitForWindowExposed(&liste));
        QListView* vue = liste.vue();
        const QModelIndex index = liste.modele()->index(0);
        // The delegate is painted by hand, outside the view, so the option needs the row's real
        // rectangle and font. The wrapping and the cuts depend on both.
        QStyleOptionViewItem option;
        option.initFrom(vue->viewport());
        option.rect = vue->visualRect(index);
        option.font = vue->font();
        const auto peindre = [&](QPainter* peintre) {
            vue->itemDelegate()->paint(peintre, option, index);
        };
        const QStringList textes = textesPeints(vue->viewport()->size(), peindre);
        QVERIFY(textes.contains(u"Littoral"_qs));
        QVERIFY(textes.contains(u"Buea"_qs));
        // The first line of the name is found by its start, as the order in which the delegate
        // paints its texts is not relied on.
        const auto premiere = std::find_if(textes.begin(), textes.end(), [](const QString& t) {
            return t.startsWith(u"Hôpital de"_qs);
        });
        QVERIFY(premiere != textes.end());
        QVERIFY2(!premiere->endsWith(u'…'), qPrintable(*premiere));
        QStringList coupes;
        for (const QString& texte : textes)
            if (texte.endsWith(u'…'))
                coupes.append(texte);
        QCOMPARE(coupes.size(), 2); // the name's second line, the location
        // The two cut texts may come in either order; the one starting with "Carrefour" is the
        // location and the other the name's second line.
        const qsizetype iLieu = coupes[0].startsWith(u"Carrefour"_qs) ? 0 : 1;
        QVERIFY2(coupes[iLieu].startsWith(u"Carrefour Kotto"_qs), qPrintable(coupes.join(u'|')));
        // Rebuilds what a reader sees of the name: first line, blank, second line without its "…".
        // Simplifying removes a doubled blank where the line broke.
        const QString nomMontre =
            QString(*premiere + u' ' + coupes[1 - iLieu].chopped(1)).simplified();
        // The visible text must be a true beginning of the name, with no word lost at the break,
        // and longer than the first line alone, which shows that the second line adds something.
        QVERIFY2(nom.startsWith(nomMontre) && nomMontre.size() > premiere->trimmed().size(),
                 qPrintable(nomMontre));
        // The cut location keeps its highlight.
        QCOMPARE(textesPeints(vue->viewport()->size(), peindre, Theme::rougeVif),
                 QStringList{u"Kotto, derri"_qs});
    }

    // The list's thumb shows only while there is something to scroll, and no platform bar.
    void curseurSeulementPourDefiler() {
        QList<Pharmacie> pharmacies;
        for (int i = 0; i < 2; ++i)
            pharmacies.append(pharmacie(u"Pharmacie %1"_qs.arg(i), u"Douala"_qs));
        // The short list takes the first two places before the same list grows to thirty for the
        // long one. Both windows get the same height, so the number of rows decides whether there
        // is something to scroll.
        ListeLieux courte(enLieux(pharmacies), {}, {}, {});
        for (int i = 2; i < 30; ++i)
            pharmacies.append(pharmacie(u"Pharmacie %1"_qs.arg(i), u"Douala"_qs));
        ListeLieux longue(enLieux(pharmacies), {}, {}, {});
        for (ListeLieux* liste : {&courte, &longue}) {
            liste->resize(400, 500);
            liste->show();
            QVERIFY(QTest::qWaitForWindowExposed(liste));
            QVERIFY(!liste->vue()->verticalScrollBar()->isVisible());
        }
        auto* defilement = courte.findChild<ListeAvecDefilement*>();
        QVERIFY(defilement != nullptr);
        QVERIFY(!defilement->barre()->isVisible());
        // Retried, since the thumb may appear after the event loop has run.
        QTRY_VERIFY(longue.findChild<ListeAvecDefilement*>()->barre()->isVisible());
    }

    void pastilleGriseSansNombre() {
        const QColor vert = QColor::fromRgba(0xFF006400);
        // A count of zero replaces the given colour with translucent black: the value reads as
        // alpha, red, green, blue, and 0x61 is 97 of 255, about 38 % opaque.
        QCOMPARE(PastilleNombre(0, vert).couleurAffichee(), QColor::fromRgba(0x61000000));
        QCOMPARE(PastilleNombre(12, vert).couleurAffichee(), vert);
    }

    void rechercheRendLeLieuChoisi() {
        const QList<Pharmacie> pharmacies{
            pharmacie(u"Pharmacie du Lac"_qs, u"Yaoundé"_qs),
            pharmacie(u"Pharmacie Centrale"_qs, u"Douala"_qs, u"Akwa"_qs)};
        FenetreTest fenetre(new QWidget, QSize(400, 700));
        auto* recherche =
            new RechercheLieux({}, &RechercheLieux::choisir, tout(enLieux(pharmacies)));
        // The task stays pending while the page is open and ends with the page's answer, so it is
        // awaited after the click below. Awaiting it here would block the test.
        auto tache = fenetre.navigateur->push(recherche);
        QCOMPARE(QApplication::focusWidget(), recherche->champ());

        // The blanks around the query are dropped from the message, and no-break spaces keep the
        // guillemets on the line of the quoted word.
        recherche->champ()->setText(u"  zzz "_qs);
        auto* sansResultat = recherche->findChild<QLabel*>(u"sansResultat"_qs);
        QVERIFY(sansResultat != nullptr);
        QCOMPARE(sansResultat->text(), u"Aucun résultat pour «\u00A0zzz\u00A0»"_qs);

        // "akwa" appears in the location of the second place and in no name or town, so this also
        // proves that locations are searched.
        recherche->champ()->setText(u"akwa"_qs);
        ListeLieux* liste = nullptr; // the body shown; a replaced one goes later
        for (ListeLieux* corps : recherche->findChildren<ListeLieux*>())
            if (corps->isVisibleTo(recherche))
                liste = corps;
        QVERIFY(liste != nullptr);
        QCOMPARE(liste->modele()->rowCount(), 2); // the place and the blank below
        QListView* vue = liste->vue();
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, {},
                          vue->visualRect(liste->modele()->index(0)).center());
        const Navigateur::Resultat resultat = attendre(std::move(tache));
        QVERIFY(resultat.has_value());
        // The answer is a shared pointer to the general place type; it is cast back to compare the
        // pharmacy by value with the one given.
        const auto choisie =
            std::dynamic_pointer_cast<const Pharmacie>(resultat->value<LieuPartage>());
        QVERIFY(choisie != nullptr);
        QCOMPARE(*choisie, pharmacies[1]);
        // The choice also closed the search, leaving the root page alone on the stack.
        QCOMPARE(fenetre.navigateur->profondeur(), 1);
    }

    void retourSansResultat() {
        FenetreTest fenetre(new QWidget, QSize(400, 700));
        auto* recherche = new RechercheLieux({}, &RechercheLieux::choisir, tout({}));
        auto tache = fenetre.navigateur->push(recherche);
        // An empty query over no place is an empty list, not the no-result text.
        QVERIFY(recherche->findChild<ListeLieux*>() != nullptr);
        QTest::mouseClick(recherche->findChild<QToolButton*>(u"retour"_qs), Qt::LeftButton);
        // Going back ends the push with no value, which a caller can tell from a chosen place.
        QVERIFY(!attendre(std::move(tache)).has_value());
    }
};

QTEST_MAIN(TestListeLieux)
#include "test_liste_lieux.moc"
