// The head, tabs, filter chips and place filter of the wide list pane: the head's buttons
// inside and outside the shell, the clear button, tabs answering every tap, a chip's text,
// tint and menu, and the filter's folding and caching by list object.

#include "donnees/pharmacies/pharmacie.h"
#include "ecrans/coque/dans_coque.h"
#include "ecrans/lieux/filtre_lieux.h"
#include "ecrans/liste_fiche/barre_filtres.h"
#include "ecrans/liste_fiche/choix_bureau.h"
#include "ecrans/liste_fiche/en_tete_liste.h"
#include "ecrans/liste_fiche/onglets_bureau.h"
#include "fenetre_test.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

Pharmacie pharmacie(const QString& nom, const QString& ville, const QString& emplacement = {}) {
    return Pharmacie(
        {.nom = nom, .region = u"Littoral"_qs, .ville = ville, .emplacement = emplacement});
}

// A page that owns a drawer, as the section pages do.
class PageAvecTiroir final : public QWidget {
public:
    int demandes = 0;

protected:
    bool event(QEvent* evenement) override {
        if (evenement->type() == DemandeTiroir::type()) {
            ++demandes;
            evenement->accept();
            return true;
        }
        return QWidget::event(evenement);
    }
};

} // namespace

class TestElementsListe final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { appliquerLangue(u"en"_qs); }

    void enTeteHorsCoque() {
        PageAvecTiroir page;
        auto* disposition = new QVBoxLayout(&page);
        int accueils = 0;
        auto* tete = new EnTeteListe(u"Search"_qs, {}, [&accueils] { ++accueils; });
        disposition->addWidget(tete);
        page.show();
        QVERIFY(tete->boutonMenu()->isVisible());
        QVERIFY(tete->boutonAccueil()->isVisible());
        QCOMPARE(tete->boutonAccueil()->toolTip(), u"Home"_qs);
        QTest::mouseClick(tete->boutonMenu(), Qt::LeftButton);
        QCOMPARE(page.demandes, 1);
        QTest::mouseClick(tete->boutonAccueil(), Qt::LeftButton);
        QCOMPARE(accueils, 1);
        appliquerLangue(u"de"_qs);
        QTRY_COMPARE(tete->boutonAccueil()->toolTip(), u"Startseite"_qs);
        appliquerLangue(u"en"_qs);
    }

    void enTeteDansCoque() {
        auto* tete = new EnTeteListe(u"Search"_qs, {new QToolButton}, [] {});
        DansCoque coque(tete);
        coque.show();
        QVERIFY(!tete->boutonMenu()->isVisible());
        QVERIFY(!tete->boutonAccueil()->isVisible());
        // The field comes first, then the caller's action.
        QVERIFY(tete->champ()->x() < 10);
    }

    void effacerVideEtGardeLeFocus() {
        EnTeteListe tete(u"Search"_qs, {});
        tete.show();
        QVERIFY(!tete.actionEffacer()->isVisible());
        tete.champ()->setText(u"para"_qs);
        QVERIFY(tete.actionEffacer()->isVisible());
        QApplication::setActiveWindow(&tete);
        tete.actionEffacer()->trigger();
        QCOMPARE(tete.champ()->text(), QString());
        QVERIFY(!tete.actionEffacer()->isVisible());
        QVERIFY(tete.champ()->hasFocus());
    }

    void ongletsRepondentAChaqueTap() {
        QList<int> choisis;
        OngletsBureau onglets({u"Name"_qs, u"INN"_qs, u"Class"_qs}, 1,
                              [&choisis](int i) { choisis.append(i); });
        onglets.resize(400, 60);
        onglets.show();
        QTest::mouseClick(onglets.onglets()[2], Qt::LeftButton);
        QTest::mouseClick(onglets.onglets()[1], Qt::LeftButton); // the selected one too
        QCOMPARE(choisis, (QList<int>{2, 1}));
    }

    void puceLibelleEtTeinte_data() {
        QTest::addColumn<QVariant>("valeur"); // invalid: none
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<bool>("teinte");
        QTest::newRow("aucune") << QVariant() << u"All"_qs << false;
        QTest::newRow("choisie") << QVariant(u"b"_qs) << u"Bee"_qs << true;
        QTest::newRow("doublon: la derniere") << QVariant(u"a"_qs) << u"Ay again"_qs << true;
        QTest::newRow("inconnue") << QVariant(u"z"_qs) << u"All"_qs << true;
    }
    void puceLibelleEtTeinte() {
        QFETCH(QVariant, valeur);
        const ChoixBureau puce(
            valeur.isValid() ? ChoixBureau::Valeur(valeur) : std::nullopt, u"All"_qs,
            {{u"a"_qs, u"Ay"_qs}, {u"b"_qs, u"Bee"_qs}, {u"a"_qs, u"Ay again"_qs}}, {});
        QTEST(puce.libelle(), "libelle");
        QTEST(puce.teinte(), "teinte");
    }

    void puceMenu() {
        std::optional<std::optional<QString>> recu;
        std::unique_ptr<ChoixBureau> puce(
            choixBureau<QString>(u"b"_qs, u"All"_qs, {{u"a"_qs, u"Ay"_qs}, {u"b"_qs, u"Bee"_qs}},
                                 [&recu](std::optional<QString> v) { recu = v; }));
        puce->show();

        QTest::mouseClick(puce.get(), Qt::LeftButton);
        QMenu* menu = puce->menu();
        QVERIFY(menu != nullptr);
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), 4); // all, divider, two values
        QCOMPARE(actions[0]->text(), u"All"_qs);
        QVERIFY(actions[1]->isSeparator());
        QVERIFY(actions[3]->font().weight() == QFont::DemiBold);
        QVERIFY(actions[2]->font().weight() != QFont::DemiBold);
        QVERIFY(menu->width() >= 200);

        actions[2]->trigger();
        QTRY_VERIFY(recu.has_value());
        QCOMPARE(*recu, std::optional<QString>(u"a"_qs));

        recu.reset();
        puce->ouvrirMenu();
        puce->menu()->actions()[0]->trigger();
        QTRY_VERIFY(recu.has_value());
        QCOMPARE(*recu, std::nullopt);

        // Dismissing calls nothing.
        recu.reset();
        puce->ouvrirMenu();
        QPointer<QMenu> ouvert = puce->menu();
        ouvert->close();
        QTRY_VERIFY(ouvert.isNull());
        QVERIFY(!recu.has_value());
    }

    void barreFiltres() {
        BarreFiltres barre({new QLabel(u"chip"_qs)}, u"12 results"_qs);
        QCOMPARE(barre.compte()->text(), u"12 results"_qs);
    }

    void filtreLieux() {
        const QList<Pharmacie> lieux{
            pharmacie(u"Pharmacie de l'Évêché"_qs, u"Douala"_qs),
            pharmacie(u"Pharmacie du Lac"_qs, u"Yaoundé"_qs),
            pharmacie(u"Grande Pharmacie"_qs, u"Buea"_qs, u"Près du lac"_qs)};
        FiltreLieux<Pharmacie> filtre;
        // Capitals, accents and blanks: name, town and location match folded.
        QCOMPARE(filtre.filtrer(lieux, u"  ÉVÊCHÉ "_qs).size(), 1);
        QCOMPARE(filtre.filtrer(lieux, u"yaounde"_qs), (QList<Pharmacie>{lieux[1]}));
        QCOMPARE(filtre.filtrer(lieux, u"LAC"_qs), (QList<Pharmacie>{lieux[1], lieux[2]}));
        // Blanks only: the given list object itself.
        const QList<Pharmacie> tous = filtre.filtrer(lieux, u"   "_qs);
        QCOMPARE(tous.constData(), lieux.constData());

        // The same query on a new list object is filtered again.
        QList<Pharmacie> autres = lieux;
        autres.append(pharmacie(u"Pharmacie Lac Bleu"_qs, u"Kribi"_qs));
        QCOMPARE(filtre.filtrer(autres, u"LAC"_qs).size(), 3);
        // The same object and query answers the cached result.
        const QList<Pharmacie> premier = filtre.filtrer(autres, u"lac"_qs);
        QCOMPARE(filtre.filtrer(autres, u" Lac"_qs).constData(), premier.constData());
    }
};

QTEST_MAIN(TestElementsListe)
#include "test_elements_liste.moc"
