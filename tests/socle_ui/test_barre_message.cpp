// The message bar: one at a time (a new one replaces the shown one at once), hidden after
// its duration, an action that runs once, the bar's place under the overlay layer.

#include "socle_ui/barre_message.h"
#include "socle_ui/couche_superposee.h"
#include "socle_ui/navigateur.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The window as the application root lays it out: root navigator, overlay layer above.
struct Fenetre {
    // Held by value, so the layer and the navigator, which its layout makes its children, are
    // destroyed with it at the end of the test.
    QWidget fenetre;
    Navigateur* navigateur = new Navigateur;
    CoucheSuperposee* couche = new CoucheSuperposee;
    QWidget* page = new QWidget;

    Fenetre() {
        auto* pile = new QStackedLayout(&fenetre);
        pile->setStackingMode(QStackedLayout::StackAll);
        // The first widget added becomes the current one of the layout, which in StackAll mode is
        // the one on top. The navigator, added next, stays visible below it.
        pile->addWidget(couche);
        pile->addWidget(navigateur);
        couche->raise();
        navigateur->push(page);
        fenetre.resize(600, 400);
        fenetre.show();
    }

    // Looks through the whole window by object name. The filter on visibility matters: a replaced
    // bar can still exist as a hidden child until it is deleted.
    QList<BarreMessage*> barresVisibles() const {
        QList<BarreMessage*> resultat;
        for (BarreMessage* barre : fenetre.findChildren<BarreMessage*>(u"BarreMessage"_qs))
            if (barre->isVisible())
                resultat.append(barre);
        return resultat;
    }
};

} // namespace

// Shows bars through BarreMessage::afficher and follows them until they are hidden and deleted.
// These are two separate moments: a bar must be hidden at once when it is replaced or its action
// is pressed, while its deletion may wait for the event loop. The tests therefore check visibility
// directly, and hold the bar in a QPointer with a QTRY check where they wait for its deletion.
class TestBarreMessage final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nouvelleRemplaceLaCourante() {
        Fenetre f;
        // The context is a page deep in the window, yet the bar is placed on the window itself, as
        // the parent check below shows.
        QPointer<BarreMessage> premiere = BarreMessage::afficher(f.page, u"À venir"_qs);
        QVERIFY(premiere != nullptr);
        QCOMPARE(premiere->findChild<QLabel*>(u"texteMessage"_qs)->text(), u"À venir"_qs);
        // The duration used when the caller gives none.
        QCOMPARE(premiere->duree(), 4000ms);

        BarreMessage* seconde = BarreMessage::afficher(f.page, u"Coordonnées copiées"_qs, 700ms);
        QCOMPARE(f.barresVisibles(), QList<BarreMessage*>{seconde}); // at once, not after a fade
        QCOMPARE(BarreMessage::courante(f.page), seconde);
        QTRY_VERIFY(premiere.isNull());

        // In the window, at its bottom edge, under the overlay layer.
        QCOMPARE(seconde->parentWidget(), &f.fenetre);
        QCOMPARE(seconde->geometry().bottom(), f.fenetre.rect().bottom());
        QCOMPARE(seconde->width(), f.fenetre.width());
        // Qt keeps the children of a widget in stacking order, from bottom to top, so the indexes
        // tell what covers what: navigator, bar, then overlay layer.
        const QObjectList enfants = f.fenetre.children();
        QVERIFY(enfants.indexOf(seconde) < enfants.indexOf(f.couche));
        QVERIFY(enfants.indexOf(seconde) > enfants.indexOf(f.navigateur));
        // The bar must follow the window without being shown again. QRect::bottom is top + height
        // - 1, so a height of 500 gives 499.
        f.fenetre.resize(700, 500);
        QCOMPARE(seconde->geometry().bottom(), 499);
        QCOMPARE(seconde->width(), 700);
    }

    void masqueeApresSaDuree() {
        Fenetre f;
        BarreMessage* barre = BarreMessage::afficher(f.page, u"Bref"_qs, 50ms);
        // Connected before the event loop runs again, so the signal of the 50 ms timer cannot be
        // missed.
        QSignalSpy masquee(barre, &BarreMessage::masquee);
        QVERIFY(masquee.wait());
        // By the time the signal has come, the bar is no longer the current one, even if its
        // object still exists.
        QCOMPARE(BarreMessage::courante(f.page), nullptr);
        QVERIFY(f.barresVisibles().isEmpty());
    }

    void leContexteDisparait_laBarreReste() {
        Fenetre f;
        auto* bouton = new QPushButton(f.page);
        BarreMessage* barre = BarreMessage::afficher(bouton, u"Le compte a été supprimé."_qs);
        // The context serves to find the window when the bar is shown. The bar must not be its
        // child, or it would vanish here with the button.
        delete bouton;
        QCOMPARE(BarreMessage::courante(f.page), barre);
        QVERIFY(barre->isVisible());
    }

    void action_data() {
        QTest::addColumn<bool>("leve");
        QTest::newRow("action") << false;
        QTest::newRow("action qui lève") << true;
    }
    void action() {
        QFETCH(bool, leve);
        Fenetre f;
        // The action captures this counter by reference, so it has to outlive the bar's button
        // presses.
        int executions = 0;
        BarreMessage::Action ouvrir{u"Ouvrir"_qs, [&executions, leve] {
                                        ++executions;
                                        // Counted before the throw, so that the run that fails
                                        // counts as well, and both rows expect 1.
                                        if (leve)
                                            throw std::runtime_error("échec de l'action");
                                    }};
        QPointer<BarreMessage> barre =
            BarreMessage::afficher(f.page, u"Ajouté à l’ordonnance (1 médicament)"_qs, 4s, ouvrir);
        auto* bouton = barre->findChild<QPushButton*>(u"actionMessage"_qs);
        QCOMPARE(bouton->text(), u"Ouvrir"_qs);
        // The click is delivered at once, inside this call. In the row that throws, the exception
        // must stop within the bar, or it would come out here and end the test.
        QTest::mouseClick(bouton, Qt::LeftButton);
        QCOMPARE(executions, 1);
        QVERIFY(f.barresVisibles().isEmpty()); // the action hides the bar
        // The button is a descendant of the bar and dies with it, so the bar is checked before the
        // pointer is used. The signal is emitted directly because a mouse click would not test a
        // hidden button.
        if (!barre.isNull())
            Q_EMIT bouton->clicked(); // a second press before deletion runs nothing
        QCOMPARE(executions, 1);
        QTRY_VERIFY(barre.isNull());
    }

    void sansCoucheNiNavigateur_dansLaFenetre() {
        // This window is never shown, so the test looks only at the parent and the geometry, not
        // at visibility.
        QWidget fenetre;
        auto* enfant = new QWidget(&fenetre);
        fenetre.resize(300, 200);
        BarreMessage* barre = BarreMessage::afficher(enfant, u"Message"_qs, 1s, std::nullopt,
                                                     BarreMessage::Forme::flottante);
        QCOMPARE(barre->parentWidget(), &fenetre);
        QVERIFY(barre->x() > 0); // inset from the edges
        // The window is 200 high, so its last row is 199 and a floating bar has to end above it,
        // unlike the bar of the first test, which touches the edge.
        QVERIFY(barre->geometry().bottom() < fenetre.rect().bottom());
    }
};

QTEST_MAIN(TestBarreMessage)
#include "test_barre_message.moc"
