// The wide list: its rows and groups, the keyboard selection with its scrolling, Tab that
// reaches it, and a long list that makes no widget per row.

#include "ecrans/liste_fiche/ligne_bureau.h"
#include "ecrans/liste_fiche/liste_bureau.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A list 400 pixels tall over items whose group titles are given; onChoisir selects.
struct Fenetre {
    // Declared before `liste`, whose initialiser takes its address as parent; members are
    // initialised in declaration order, whatever the order of the initialiser list.
    QWidget fenetre;
    ListeBureau* liste;
    QStringList groupes;
    // The items passed to the choice callback, in order, so a test sees repeated or unwanted calls
    // as well as the last choice.
    QList<int> choisis;

    // `basculees` names the groups whose state is the opposite of the default: collapsed ones when
    // `repliesParDefaut` is false, open ones when it is true.
    explicit Fenetre(QStringList titres, bool repliesParDefaut = false,
                     QSet<QString> basculees = {}, bool avecGroupes = true)
        : liste(new ListeBureau(new QLabel(QStringLiteral("vide")), &fenetre)),
          groupes(std::move(titres)) {
        // Called in the body, once `groupes` is filled, because the group function reads its
        // titles from there. Without groups an empty function is passed instead.
        liste->definir(
            static_cast<int>(groupes.size()), 62, {},
            [this](int element) {
                choisis.append(element);
                // The choice is handed back to the list as its selection, so the next key press
                // starts from the item just chosen.
                liste->definirSelection(element);
            },
            avecGroupes ? ModeleListeBureau::Groupe([this](int i) { return groupes[i]; })
                        : ModeleListeBureau::Groupe(),
            repliesParDefaut, std::move(basculees));
        liste->setGeometry(0, 0, 300, 400);
        fenetre.resize(300, 400);
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    }

    void touche(Qt::Key cle) { QTest::keyClick(liste->vue(), cle); }
    int defilement() const { return liste->vue()->verticalScrollBar()->value(); }
};

// A run of equal titles, which the model turns into one group; runs joined with + give successive
// groups.
QStringList repete(const QString& titre, int nombre) {
    QStringList resultat;
    for (int i = 0; i < nombre; ++i)
        resultat.append(titre);
    return resultat;
}

} // namespace

// The expected pixels rest on two heights: 34 for a group header and 62 for an item, so a group of
// 10 takes 34 + 620 = 654. Items are numbered without headers, while the model's rows count them.
class TestListeBureau final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lignesEtGroupes() {
        ModeleListeBureau modele;
        // Attached before the first `definir`, so it also checks the model's signals at each later
        // change of content, and reports a breach as a test failure.
        QAbstractItemModelTester testeur(&modele,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QStringList titres{u"A"_s, u"A"_s, u"B"_s, u"A"_s};
        modele.definir(4, 62, [&](int i) { return titres[i]; });
        // Equal titles apart make groups of their own.
        QCOMPARE(modele.rowCount(), 7);
        const auto enTete = [&](int rang) {
            const LigneListeBureau* l = modele.ligne(rang);
            return std::make_pair(l->nom, l->nombre);
        };
        QCOMPARE(enTete(0), std::make_pair(QStringLiteral("A"), 2));
        QCOMPARE(enTete(3), std::make_pair(QStringLiteral("B"), 1));
        QCOMPARE(enTete(5), std::make_pair(QStringLiteral("A"), 1));
        // `position` takes an item, not a row, and gives its top edge. Item 0 lies under one
        // header; item 2 lies under the first header, two rows and the second header: 34 + 124 +
        // 34 = 192.
        QCOMPARE(modele.position(0), 34);
        QCOMPARE(modele.position(2), 34 + 124 + 34);
        QCOMPARE(modele.data(modele.index(1), Qt::SizeHintRole).toSize().height(), 62);

        // With groups collapsed by default, the toggled ones are the open ones.
        modele.definir(4, 62, [&](int i) { return titres[i]; }, true, {u"B"_s});
        // Three headers plus the single item of B, the only open group. An item in a collapsed
        // group has no place, which `position` reports as -1.
        QCOMPARE(modele.rowCount(), 4);
        QCOMPARE(modele.visibles(), QList<int>{2});
        QCOMPARE(modele.position(0), -1);

        modele.definir(3, 40);
        QCOMPARE(modele.rowCount(), 3);
        // Without a group function there are no headers, so item 2 starts at 2 * 40.
        QCOMPARE(modele.position(2), 80);
        modele.definir(0, 40);
        QCOMPARE(modele.rowCount(), 0);
    }

    void videEtToutReplie() {
        Fenetre vide(QStringList{});
        QVERIFY(vide.liste->findChild<QLabel*>()->isVisible());
        vide.touche(Qt::Key_Down);
        QVERIFY(vide.choisis.isEmpty());

        Fenetre repliee(QStringList{u"A"_s, u"A"_s, u"B"_s}, true);
        // Only the two headers are left, so no key has an item to go to.
        QCOMPARE(repliee.liste->modele()->rowCount(), 2);
        // `touche` is called directly here because its result matters: false says that the key did
        // nothing.
        for (Qt::Key cle : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home})
            QVERIFY(!repliee.liste->touche(cle));
        QVERIFY(repliee.choisis.isEmpty());
    }

    void selectionAuClavier() {
        // Without a selection, the keys pick from the start; a collapsed group is skipped.
        struct Cas {
            std::optional<int> depart;
            Qt::Key cle;
            int attendu;
        };
        // Items 0 to 2 are A, 3 to 7 are B and 8 to 27 are C. With B collapsed the keys move over
        // 0, 1, 2, 8, 9 and so on: Down from 2 gives 8, and Page Down without a selection lands on
        // the tenth open item, 14. Moves past either end stop there and still report the item. A
        // selection hidden in B, such as 4, counts as none.
        const QStringList titres = repete(u"A"_s, 3) + repete(u"B"_s, 5) + repete(u"C"_s, 20);
        const QList<Cas> cas{
            {std::nullopt, Qt::Key_Up, 0},
            {std::nullopt, Qt::Key_Down, 0},
            {std::nullopt, Qt::Key_End, 27},
            {std::nullopt, Qt::Key_PageDown, 14},
            {2, Qt::Key_PageUp, 0},
            {2, Qt::Key_Down, 8},
            {8, Qt::Key_Up, 2},
            {27, Qt::Key_Down, 27},
            {20, Qt::Key_Home, 0},
            {4, Qt::Key_Down, 0},
        };
        for (const Cas& c : cas) {
            Fenetre f(titres, false, {u"B"_s});
            // Setting the selection does not call the choice callback; otherwise `choisis` would
            // hold two entries below.
            f.liste->definirSelection(c.depart);
            f.touche(c.cle);
            QCOMPARE(f.choisis, QList<int>{c.attendu});
        }
    }

    void defilementVersLaSelection() {
        // Groups of 10 items: 34 + 620 pixels each, in a view 400 pixels tall.
        const QStringList titres = repete(u"A"_s, 10) + repete(u"B"_s, 10) + repete(u"C"_s, 10);
        Fenetre f(titres);
        // Read from the viewport, as the scroll offsets depend on the height really left for rows.
        const int hauteurVue = f.liste->vue()->viewport()->height();
        f.liste->definirSelection(9);
        f.touche(Qt::Key_Down);
        QCOMPARE(f.choisis.last(), 10);
        // The next group's first item ends at the bottom of the view.
        const int basPremierB = 34 + 620 + 34 + 62;
        // The view scrolls no further than needed: with 400 visible pixels, 750 - 400 = 350.
        QCOMPARE(f.defilement(), basPremierB - hauteurVue);

        f.touche(Qt::Key_End);
        QCOMPARE(f.choisis.last(), 29);
        QCOMPARE(f.defilement(), f.liste->modele()->hauteurTotale() - hauteurVue);
        QCOMPARE(f.defilement(), f.liste->vue()->verticalScrollBar()->maximum());

        // Up onto the first item of a group above the view brings its header to the top.
        f.liste->definirSelection(21);
        f.touche(Qt::Key_Up);
        QCOMPARE(f.choisis.last(), 20);
        // Two whole groups lie above the header of C, at 2 * 654 = 1308; item 20 itself starts 34
        // lower. Scrolling only to the item would hide its header.
        QCOMPARE(f.defilement(), 2 * (34 + 620));

        f.touche(Qt::Key_Home);
        QCOMPARE(f.defilement(), 0);
    }

    void tapesSurLesLignes() {
        const QStringList titres = repete(u"A"_s, 10) + repete(u"B"_s, 10);
        Fenetre f(titres);
        QStringList basculees;
        // A second `definir` replaces the content and callbacks set by the constructor, adding the
        // last one, which receives the name of a tapped header.
        f.liste->definir(
            20, 62, {},
            [&f](int element) {
                f.choisis.append(element);
                f.liste->definirSelection(element);
            },
            [&titres](int i) { return titres[i]; }, false, {},
            [&basculees](const QString& nom) { basculees.append(nom); });
        QListView* vue = f.liste->vue();
        // At this offset item 5, which spans 34 + 5 * 62 = 344 to 406 in the content, shows from
        // 244 to 306 in the view. Its row is found through `rangDe`, because the header shifts
        // rows from items.
        vue->verticalScrollBar()->setValue(100);
        // The item cut at the bottom of the view is chosen without scrolling.
        const QRect rectBas = vue->visualRect(f.liste->modele()->index(
            f.liste->modele()->rangDe(f.liste->modele()->visibles().value(5))));
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, rectBas.center());
        QCOMPARE(f.choisis, QList<int>{5});
        QCOMPARE(f.defilement(), 100);
        QVERIFY(vue->hasFocus());
        // A header toggles its group.
        vue->verticalScrollBar()->setValue(0);
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, {},
                          vue->visualRect(f.liste->modele()->index(0)).center());
        QCOMPARE(basculees, QStringList{u"A"_s});
        // Still the one earlier choice: a tap on a header selects nothing.
        QCOMPARE(f.choisis.size(), 1);
    }

    // Tab reaches the list from the field before it, and its keys then work; shown, it
    // leaves the focus where it was.
    void atteinteParTab() {
        QWidget fenetre;
        auto* champ = new QLineEdit;
        auto* liste = new ListeBureau(new QLabel(u"vide"_s));
        QList<int> choisis;
        liste->definir(3, 62, {}, [&](int element) {
            choisis.append(element);
            liste->definirSelection(element);
        });
        auto* colonne = new QVBoxLayout(&fenetre);
        // The order of adding matters: the field comes first and the list next, which is the order
        // Tab follows.
        colonne->addWidget(champ);
        colonne->addWidget(liste);
        fenetre.resize(300, 400);
        fenetre.show();
        QApplication::setActiveWindow(&fenetre);
        // Widgets get keyboard focus only in an active window, so the focus checks have to wait
        // for it.
        QVERIFY(QTest::qWaitForWindowActive(&fenetre));
        QTRY_VERIFY(champ->hasFocus());

        QTest::keyClick(champ, Qt::Key_Tab);
        QVERIFY(liste->vue()->hasFocus());
        QTest::keyClick(liste->vue(), Qt::Key_Down);
        QCOMPARE(choisis, QList<int>{0});
    }

    void ligneSurligneLaRecherche() {
        QImage image(400, 62, QImage::Format_ARGB32);
        // Paints the row on a fresh white image and counts clearly red pixels; each true test adds
        // 1. The thresholds leave room for the blended edges of antialiased text.
        const auto rouges = [&image](const LigneBureau& ligne) {
            image.fill(Qt::white);
            QPainter peintre(&image);
            QFont police;
            police.setPixelSize(14);
            ligne.peindre(&peintre, image.rect(), police);
            peintre.end();
            int nombre = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    nombre += c.red() > 180 && c.green() < 120 && c.blue() < 120;
                }
            return nombre;
        };
        // The search has neither the accent nor the case of the name it must match, so this covers
        // the folding of both.
        LigneBureau ligne{{},         u"Titre"_s, u"Saint-\u00c9tienne"_s,
                          u"Loire"_s, u"note"_s,  u"ETIENNE"_s};
        QVERIFY(rouges(ligne) > 0);
        ligne.recherche = u"absent"_s;
        // With a term found nowhere there is no red at all, which shows that the red counted above
        // came from the highlight.
        QCOMPARE(rouges(ligne), 0);
    }

    void longueListeSansWidgetParLigne() {
        constexpr int nombre = 60000;
        QStringList titres;
        titres.reserve(nombre);
        for (int i = 0; i < nombre; ++i)
            titres.append(QString::number(i / 100));
        Fenetre f(titres);
        QCOMPARE(f.liste->modele()->visibles().size(), nombre);
        // Titles change every 100 items, so there are 600 headers: 60600 rows.
        QCOMPARE(f.liste->modele()->rowCount(), nombre + nombre / 100);
        // Rows are painted, never made of widgets.
        QVERIFY(f.liste->findChildren<QWidget*>().size() < 30);
        f.touche(Qt::Key_End);
        QCOMPARE(f.choisis.last(), nombre - 1);
        QCOMPARE(f.defilement(), f.liste->vue()->verticalScrollBar()->maximum());
        // A thumb in true proportion would be well under a pixel for this length, yet a rectangle
        // must still be reported.
        QVERIFY(f.liste->curseur().has_value());
        QVERIFY(f.liste->findChildren<QWidget*>().size() < 30);
    }
};

QTEST_MAIN(TestListeBureau)
#include "test_liste_bureau.moc"
