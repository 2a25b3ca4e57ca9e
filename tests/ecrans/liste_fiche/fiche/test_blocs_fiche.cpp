// The blocks of the detail pane's cards: the pane's centred column, the tile grid's
// columns by width, the tiles and the head with and without their optional parts, the
// label without its colon, and the placeholder's text in each language.

#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "ecrans/liste_fiche/fiche/dans_panneau.h"
#include "ecrans/liste_fiche/fiche/en_tete_fiche.h"
#include "ecrans/liste_fiche/fiche/fiche_vide.h"
#include "ecrans/liste_fiche/fiche/grille_tuiles.h"
#include "ecrans/liste_fiche/fiche/panneau_fiche.h"
#include "ecrans/liste_fiche/fiche/tuile_info.h"
#include "fenetre_test.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace {

// Checks the layout and texts of the card blocks by building them with small sample content and
// reading back positions, sizes and labels. Tables of rows cover the rules that depend on a width
// or a text, while the other tests put real blocks together, from the bare minimum to the full set
// of optional parts. Widget positions are read once the window is exposed, when its layouts have
// been applied. QRect::bottom() is the last pixel inside a rectangle, hence the extra 1 in the
// distances.
Icones::Glyphe glyphe() {
    return Icones::material(u"place");
}

// A tile of a fixed height, to read the grid's placement.
QWidget* tuileFixe(int hauteur) {
    auto* tuile = new QWidget;
    tuile->setFixedHeight(hauteur);
    return tuile;
}

} // namespace

// Each slot builds its own widgets, so no test depends on one left by another. The language
// outlives a test, and the slot that changes it puts it back.
class TestBlocsFiche : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each side margin is half of what a column of 860 leaves, with a minimum of 24: (1000 - 860)
    // / 2 = 70 and (2000 - 860) / 2 = 570. At 908 the half is exactly 24, so both rules agree
    // there; at 700 the minimum holds and the column shrinks to 700 - 48 = 652.
    void margesDuPanneau_data() {
        QTest::addColumn<int>("largeur");
        QTest::addColumn<int>("cote");
        QTest::newRow("1000") << 1000 << 70;
        QTest::newRow("908") << 908 << 24;
        QTest::newRow("700") << 700 << 24;
        QTest::newRow("2000") << 2000 << 570;
    }
    void margesDuPanneau() {
        QFETCH(int, largeur);
        QFETCH(int, cote);
        QCOMPARE(PanneauFiche::marges(largeur), QMargins(cote, 24, cote, 32));
    }

    // The same rule on a pane that is really laid out: 1000 less 70 on each side leaves 860 for
    // the block. One short label fits in the height of 400, so no vertical scroll bar is needed
    // that could take some of that width.
    void panneauCentreSaColonne() {
        auto* bloc = new QLabel(QStringLiteral("bloc"));
        PanneauFiche panneau({bloc});
        panneau.resize(1000, 400);
        panneau.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panneau));
        QCOMPARE(bloc->x(), 70);
        QCOMPARE(bloc->y(), 24);
        QCOMPARE(bloc->width(), 860);
        QCOMPARE(panneau.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    }

    void tuilesDansLePanneau() {
        // Real tiles in a pane 1000 wide: the column is 860, so two tiles of 424 a row,
        // each as tall as its own content.
        auto* courte = new TuileInfo(glyphe(), QStringLiteral("Ville :"), QStringLiteral("Lyon"));
        auto* longue = new TuileInfo(glyphe(), QStringLiteral("Horaires :"),
                                     QStringLiteral("Du lundi au samedi de 9 h à 19 h, "
                                                    "le dimanche de 10 h à 12 h, "
                                                    "fermé les jours fériés sauf en garde"),
                                     QStringLiteral("Horaires donnés à titre indicatif"));
        // With two columns, the third tile opens the second row. Its null value also shows that a
        // tile without one still takes its place in the grid.
        auto* troisieme = new TuileInfo(glyphe(), QStringLiteral("Téléphone"), QString());
        PanneauFiche panneau({new GrilleTuiles({courte, longue, troisieme})});
        panneau.resize(1000, 800);
        panneau.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panneau));
        QCOMPARE(courte->width(), 424);
        // The two columns share what the gap leaves, (860 - 12) / 2 = 424, so the second starts
        // 424 + 12 = 436 to the right of the first.
        QCOMPARE(longue->x() - courte->x(), 424 + 12);
        QCOMPARE(courte->y(), longue->y());
        QVERIFY(courte->height() < longue->height());
        // The second row starts below the tallest tile of the first, not below the short tile
        // right above it. The 1 steps from the last pixel of the long tile to the first one under
        // it, and 12 is the gap.
        QCOMPARE(troisieme->pos(), QPoint(courte->x(), longue->geometry().bottom() + 1 + 12));
    }

    // 560 is the first width that gives two columns. At 559 the tiles stack at 0, 40 + 12 = 52 and
    // 52 + 80 + 12 = 144. At 560 each column is (560 - 12) / 2 = 274 wide, the second starts at
    // 286, and the second row at 80 + 12 = 92 because the tile of 80 sets the height of the first.
    void grilleParLargeur_data() {
        QTest::addColumn<int>("largeur");
        QTest::addColumn<QList<QRect>>("places");
        QTest::newRow("559: une colonne")
            << 559
            << QList<QRect>{QRect(0, 0, 559, 40), QRect(0, 52, 559, 80), QRect(0, 144, 559, 30)};
        QTest::newRow("560: deux colonnes")
            << 560
            << QList<QRect>{QRect(0, 0, 274, 40), QRect(286, 0, 274, 80), QRect(0, 92, 274, 30)};
    }
    void grilleParLargeur() {
        QFETCH(int, largeur);
        QFETCH(QList<QRect>, places);
        const QList<QWidget*> tuiles{tuileFixe(40), tuileFixe(80), tuileFixe(30)};
        GrilleTuiles grille(tuiles);
        // The last tile ends the grid, so the expected height is 144 + 30 = 174 in one column and
        // 92 + 30 = 122 in two. The grid then gets exactly that height, leaving no spare room to
        // shift the rows.
        QCOMPARE(grille.layout()->heightForWidth(largeur), places.last().bottom() + 1);
        grille.resize(largeur, places.last().bottom() + 1);
        grille.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grille));
        for (qsizetype i = 0; i < tuiles.size(); ++i)
            QCOMPARE(tuiles.at(i)->geometry(), places.at(i));
    }

    // A colon goes only when it ends the text, along with the blanks around it, whether plain or
    // non-breaking. Colons inside, as in a time, stay, and a text without one comes back
    // unchanged.
    void sansDeuxPoints_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("français") << QStringLiteral("Ville :") << QStringLiteral("Ville");
        QTest::newRow("anglais") << QStringLiteral("City:") << QStringLiteral("City");
        QTest::newRow("allemand") << QStringLiteral("Stadt:") << QStringLiteral("Stadt");
        QTest::newRow("espace insécable")
            << QStringLiteral("Ville\u00A0: ") << QStringLiteral("Ville");
        QTest::newRow("deux-points au milieu")
            << QStringLiteral("Heures : 9:00") << QStringLiteral("Heures : 9:00");
        QTest::newRow("sans") << QStringLiteral("Téléphone") << QStringLiteral("Téléphone");
    }
    void sansDeuxPoints() {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        QCOMPARE(elements_bureau::sansDeuxPoints(texte), attendu);
    }

    void tuileComplete() {
        auto* action = new QPushButton(QStringLiteral("Appeler"));
        TuileInfo tuile(glyphe(), QStringLiteral("Stadt:"), QStringLiteral("<b>Lyon</b>"),
                        QStringLiteral("note"), action);
        QCOMPARE(tuile.libelle()->text(), QStringLiteral("Stadt"));
        QVERIFY(tuile.valeur() != nullptr);
        // A value is shown as it stands, never as markup, and can be selected.
        QCOMPARE(tuile.valeur()->textFormat(), Qt::PlainText);
        QVERIFY(tuile.valeur()->textInteractionFlags() & Qt::TextSelectableByMouse);
        QCOMPARE(tuile.note()->text(), QStringLiteral("note"));
        // The tile becomes the parent of the button it was given, so the button is destroyed with
        // it.
        QCOMPARE(action->parentWidget(), &tuile);
        // The tile's height depends on its width through text wrapping, so it is asked for at 300
        // before the order from top to bottom is checked.
        tuile.resize(300, tuile.heightForWidth(300));
        tuile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tuile));
        QVERIFY(tuile.libelle()->geometry().bottom() < tuile.valeur()->y());
        QVERIFY(tuile.valeur()->geometry().bottom() < tuile.note()->y());
        QVERIFY(tuile.note()->geometry().bottom() < action->y());
    }

    void tuileSansValeur() {
        auto* action = new QPushButton(QStringLiteral("Carte"));
        TuileInfo tuile(glyphe(), QStringLiteral("Adresse"), QString(), std::nullopt, action);
        // A null value or an absent note creates no label at all, so callers must expect a null
        // pointer from these two.
        QVERIFY(tuile.valeur() == nullptr);
        QVERIFY(tuile.note() == nullptr);
        tuile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tuile));
        // The action follows the label directly: 3 + 6 pixels apart.
        QCOMPARE(action->y() - tuile.libelle()->geometry().bottom() - 1, 9);
    }

    void enTeteSeul() {
        EnTeteFiche tete(new QLabel, QStringLiteral("Doliprane"), QString(), {});
        QCOMPARE(tete.titre()->text(), QStringLiteral("Doliprane"));
        QVERIFY(tete.sousTitre() == nullptr);
        QCOMPARE(tete.findChildren<QPushButton*>().size(), 0);
        QVERIFY(tete.titre()->textInteractionFlags() & Qt::TextSelectableByMouse);
        QCOMPARE(tete.layout()->contentsMargins().bottom(), 18);
    }

    void enTeteComplet() {
        auto* etoile = new QPushButton(QStringLiteral("*"));
        auto* badge = new QLabel(QStringLiteral("De garde"));
        auto* image = new QLabel;
        // The picture is larger than the 56 pixel box on purpose of the check below: without
        // fitting, 100 by 100 would spill out of it.
        image->setPixmap(QPixmap(100, 100));
        EnTeteFiche tete(image, QStringLiteral("Pharmacie du Parc"), QStringLiteral("Lyon"),
                         {etoile}, badge);
        tete.resize(600, 120);
        tete.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tete));
        const QWidget* cadre = tete.findChild<QWidget*>(QStringLiteral("cadrePhoto"));
        QVERIFY(cadre != nullptr);
        QCOMPARE(cadre->size(), QSize(56, 56));
        // The picture is fitted inside its box.
        QVERIFY(cadre->rect().contains(image->geometry()));
        // The title starts after the box and a gap of 16, at 72. Below it come the subtitle after
        // 4 pixels and the badge after 8, with the action to the right of the title.
        QCOMPARE(tete.titre()->x(), 56 + 16);
        QCOMPARE(tete.sousTitre()->y() - tete.titre()->geometry().bottom() - 1, 4);
        QCOMPARE(badge->y() - tete.sousTitre()->geometry().bottom() - 1, 8);
        QVERIFY(etoile->x() > tete.titre()->geometry().right());
    }

    void ficheVideDansChaqueLangue() {
        // A failed check returns from the slot at once, so the guard is what restores French on
        // every way out. Being declared first, it runs last, after the placeholder is gone.
        const auto remettre = qScopeGuard([] { appliquerLangue(QStringLiteral("fr")); });
        FicheVide fiche(glyphe(), {QStringLiteral("Choisissez un médicament"),
                                   QStringLiteral("Choose a medicine"),
                                   QStringLiteral("Wählen Sie ein Arzneimittel")});
        fiche.show();
        const QList<std::pair<QString, QString>> langues{
            {QStringLiteral("fr"), QStringLiteral("Choisissez un médicament")},
            {QStringLiteral("en"), QStringLiteral("Choose a medicine")},
            {QStringLiteral("de"), QStringLiteral("Wählen Sie ein Arzneimittel")}};
        for (const auto& [code, attendu] : langues) {
            appliquerLangue(code);
            // The check retries while events run, so the label may change its text a little after
            // the language does.
            QTRY_COMPARE(fiche.texte()->text(), attendu);
        }
        QVERIFY(fiche.texte()->alignment() & Qt::AlignHCenter);
    }

    // The marker is found from the page it wraps, while a widget outside any marker gets a false
    // answer.
    void dansPanneauSeulementAuDessous() {
        auto* page = new QWidget;
        DansPanneau marqueur(page);
        QVERIFY(DansPanneau::of(page));
        QWidget seule;
        QVERIFY(!DansPanneau::of(&seule));
    }
};

QTEST_MAIN(TestBlocsFiche)
#include "test_blocs_fiche.moc"
