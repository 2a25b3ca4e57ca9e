// The page stack: results through tasks, replacement, popping back to the first page,
// nested navigators and which route is current, focus moves, deferred deletion.

#include "attendre.h"
#include "socle_ui/dialogue.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/route_modale.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A page with two text fields, "<nom>.1" and "<nom>.2".
QWidget* page(const QString& nom) {
    // Created without a parent: the navigator it is pushed on takes charge of it. The object name
    // is the key by which the fields are found again later.
    auto* resultat = new QWidget;
    resultat->setObjectName(nom);
    auto* colonne = new QVBoxLayout(resultat);
    for (const QString& suffixe : {u".1"_qs, u".2"_qs}) {
        auto* champ = new QLineEdit(resultat);
        champ->setObjectName(nom + suffixe);
        colonne->addWidget(champ);
    }
    return resultat;
}

// Rebuilds the field's name from the page's, so page "B" and number 2 look for "B.2". It gives
// null when the page has no such field.
QLineEdit* champ(QWidget* page, int numero) {
    return page->findChild<QLineEdit*>(page->objectName() + u'.' + QString::number(numero));
}

// A shown window whose whole area is a root navigator holding a first page "A".
struct Fenetre {
    QWidget fenetre;
    Navigateur* navigateur = new Navigateur;
    QWidget* premiere = page(u"A"_qs);

    Fenetre() {
        auto* disposition = new QVBoxLayout(&fenetre);
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->addWidget(navigateur);
        // The returned task is dropped: the push takes effect at once, and nobody waits for a
        // result from the first page, which is not popped.
        navigateur->push(premiere);
        fenetre.resize(800, 600);
        fenetre.show();
        // Keyboard focus exists only in an active window, and the focus test depends on it.
        QApplication::setActiveWindow(&fenetre);
    }
};

} // namespace

class TestNavigateur final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The switch is static and covers modal routes such as the dialog below; without animation
    // their closing needs no extra waiting.
    void initTestCase() { RouteModale::definirAnimationsActives(false); }

    void pop_rendLeResultatAuPush_data() {
        QTest::addColumn<bool>("avecResultat");
        QTest::addColumn<QVariant>("resultat");
        QTest::newRow("valeur") << true << QVariant(42);
        QTest::newRow("texte") << true << QVariant(u"choisi"_qs);
        QTest::newRow("sans résultat") << false << QVariant();
    }
    void pop_rendLeResultatAuPush() {
        QFETCH(bool, avecResultat);
        QFETCH(QVariant, resultat);
        Fenetre f;
        // The QPointer lets the test see the popped page being deleted without touching freed
        // memory.
        QPointer<QWidget> b = page(u"B"_qs);
        auto tache = f.navigateur->push(b);
        QCOMPARE(f.navigateur->pageCourante(), b.data());
        QVERIFY(!f.premiere->isVisible()); // covered, but alive
        // Popping with no result passes an empty optional, which must reach the pusher as empty
        // and not as an optional around an invalid QVariant.
        QVERIFY(f.navigateur->pop(avecResultat ? std::optional<QVariant>(resultat) : std::nullopt));

        const std::optional<QVariant> recu = attendre(std::move(tache));
        QCOMPARE(recu.has_value(), avecResultat);
        if (avecResultat)
            QCOMPARE(*recu, resultat);
        QCOMPARE(f.navigateur->pageCourante(), f.premiere);
        QVERIFY(f.premiere->isVisible());
        // The deletion is deferred, so the event loop has to turn before the pointer becomes null.
        QTRY_VERIFY(b.isNull());
        // The first page stays.
        QVERIFY(!f.navigateur->pop(1));
        QCOMPARE(f.navigateur->profondeur(), 1);
    }

    // B's task must end when B is replaced, with the value handed to the replacement, while C's
    // own task stays open until C is popped.
    void pushReplacement_termineLAncienne() {
        Fenetre f;
        auto tacheB = f.navigateur->push(page(u"B"_qs));
        QWidget* c = page(u"C"_qs);
        auto tacheC = f.navigateur->pushReplacement(c, u"remplacée"_qs);
        QCOMPARE(attendre(std::move(tacheB)), std::optional<QVariant>(u"remplacée"_qs));
        // Still 2, because C takes B's place instead of being stacked on it.
        QCOMPARE(f.navigateur->profondeur(), 2);
        QCOMPARE(f.navigateur->pageCourante(), c);
        QVERIFY(f.navigateur->pop(7));
        QCOMPARE(attendre(std::move(tacheC)), std::optional<QVariant>(7));
        QCOMPARE(f.navigateur->pageCourante(), f.premiere);
    }

    void popJusquAuPremier_gardeLEtatDuPremier() {
        Fenetre f;
        champ(f.premiere, 1)->setText(u"saisi"_qs);
        // A task can only be moved, so they are pushed into a vector and each is moved out again
        // when it is awaited.
        std::vector<QCoro::Task<Navigateur::Resultat>> taches;
        for (const QString& nom : {u"B"_qs, u"C"_qs, u"D"_qs})
            taches.push_back(f.navigateur->push(page(nom)));
        QCOMPARE(f.navigateur->profondeur(), 4);

        f.navigateur->popJusquAuPremier();
        QCOMPARE(f.navigateur->profondeur(), 1);
        QCOMPARE(f.navigateur->pageCourante(), f.premiere);
        // The pages above the first are removed without a value, so each pending task must end
        // empty; one left pending would block the wait.
        for (auto& tache : taches)
            QVERIFY(!attendre(std::move(tache)).has_value());
        // The first page is the same widget throughout, only covered, so what was typed in it is
        // still there.
        QCOMPARE(champ(f.premiere, 1)->text(), u"saisi"_qs);
        f.navigateur->popJusquAuPremier(); // nothing left to pop
        QCOMPARE(f.navigateur->profondeur(), 1);
    }

    // A widget is current only if its page is on top at each level of navigators around it, so the
    // checks cover both a page hidden in the inner stack and one hidden in the outer.
    void navigateursImbriques_leEtRacineEtCourante() {
        Fenetre f;
        // A page of the root navigator holding a navigator of its own.
        auto* section = new QWidget;
        auto* imbrique = new Navigateur(section);
        (new QVBoxLayout(section))->addWidget(imbrique);
        f.navigateur->push(section);
        QWidget* n1 = page(u"N1"_qs);
        QWidget* n2 = page(u"N2"_qs);
        imbrique->push(n1);
        imbrique->push(n2);
        QLineEdit* dansN2 = champ(n2, 1);

        QCOMPARE(Navigateur::le(dansN2), imbrique);
        QCOMPARE(Navigateur::racine(dansN2), f.navigateur);
        // The search starts with the widget itself, so a navigator is its own nearest one, while
        // its root is still the outermost.
        QCOMPARE(Navigateur::le(imbrique), imbrique);
        QCOMPARE(Navigateur::racine(imbrique), f.navigateur);
        // The search goes up through the parents. The window is above the navigator, so it finds
        // none and answers null.
        QCOMPARE(Navigateur::le(&f.fenetre), nullptr);
        QVERIFY(Navigateur::estCourante(dansN2));
        QVERIFY(!Navigateur::estCourante(champ(n1, 1))); // covered by N2
        QVERIFY(!Navigateur::estCourante(f.premiere));
        QVERIFY(Navigateur::estCourante(&f.fenetre)); // outside every navigator

        // A dialog goes on the root navigator, over everything: N2 is no longer current,
        // though it stays visible under the barrier.
        auto* bouton = new QPushButton(u"OK"_qs);
        auto tache = ouvrirDialogue(dansN2, bouton);
        QVERIFY(qobject_cast<Dialogue*>(f.navigateur->pageCourante()) != nullptr);
        // The dialog was asked for from inside the nested navigator, yet that stack keeps its two
        // pages.
        QCOMPARE(imbrique->profondeur(), 2);
        QVERIFY(!Navigateur::estCourante(dansN2));
        QVERIFY(Navigateur::estCourante(bouton));
        QVERIFY(n2->isVisible());
        QVERIFY(fermerDialogue(bouton, true));
        QCOMPARE(attendre(std::move(tache)), std::optional<QVariant>(true));
        // Once the dialog is gone, N2 is current again with nothing done to the nested navigator.
        QVERIFY(Navigateur::estCourante(dansN2));
    }

    void focus_allerEtRetour() {
        Fenetre f;
        QVERIFY(QTest::qWaitForWindowActive(&f.fenetre));
        // The focus was on the second field of A: it comes back there.
        champ(f.premiere, 2)->setFocus();
        QWidget* b = page(u"B"_qs);
        f.navigateur->push(b);
        // The window remembers its focus widget even when it is not active, so this can be checked
        // at once; hasFocus() also needs the window to be active, hence the retry after it.
        QCOMPARE(f.fenetre.focusWidget(), champ(b, 1));
        QTRY_VERIFY(champ(b, 1)->hasFocus());
        // The keys go to whatever the application considers focused, not to a named field, so the
        // text shows where typing really lands.
        QTest::keyClicks(QApplication::focusWidget(), u"xy"_qs);
        QCOMPARE(champ(b, 1)->text(), u"xy"_qs);

        f.navigateur->pop();
        QCOMPARE(f.fenetre.focusWidget(), champ(f.premiere, 2));
        QTRY_VERIFY(champ(f.premiere, 2)->hasFocus());
    }

    // A button that closes its own page is still running its slot when pop() returns, so the page
    // must survive until control is back in the event loop.
    void pageRetireeDepuisSonPropreSlot_supprimeeEnsuite() {
        Fenetre f;
        auto* b = new QWidget;
        auto* bouton = new QPushButton(u"Fermer"_qs, b);
        // Watches the button, which dies with its page, and so tells when the deferred deletion
        // has happened.
        QPointer<QPushButton> garde = bouton;
        bool toucheApres = false;
        connect(bouton, &QPushButton::clicked, bouton, [bouton, &toucheApres] {
            Navigateur::le(bouton)->pop(u"fermée"_qs);
            bouton->setText(u"encore là"_qs); // the page is not deleted under its own slot
            toucheApres = true;
        });
        auto tache = f.navigateur->push(b);
        QTest::mouseClick(bouton, Qt::LeftButton);
        QVERIFY(toucheApres);
        QCOMPARE(attendre(std::move(tache)), std::optional<QVariant>(u"fermée"_qs));
        QTRY_VERIFY(garde.isNull());
    }

    // No window is needed here: a caller waiting on a page must not wait forever when the whole
    // navigator disappears.
    void navigateurDetruit_lesTachesFinissentSansResultat() {
        auto* navigateur = new Navigateur;
        navigateur->push(page(u"A"_qs));
        auto tache = navigateur->push(page(u"B"_qs));
        delete navigateur;
        QVERIFY(!attendre(std::move(tache)).has_value());
    }

    void pageSupprimeeDeLExterieur_retireeDeLaPile() {
        Fenetre f;
        QWidget* b = page(u"B"_qs);
        auto tache = f.navigateur->push(b);
        // The page is deleted without going through pop(). The depth is checked with no event loop
        // in between, so the navigator must drop the page during the deletion itself, and the
        // waiting task must still end.
        delete b;
        QCOMPARE(f.navigateur->profondeur(), 1);
        QCOMPARE(f.navigateur->pageCourante(), f.premiere);
        QVERIFY(!attendre(std::move(tache)).has_value());
    }
};

QTEST_MAIN(TestNavigateur)
#include "test_navigateur.moc"
