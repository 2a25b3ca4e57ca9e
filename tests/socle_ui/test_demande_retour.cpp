// The desktop's back request: Alt+Left, the Back key, the mouse's back button and an
// untaken Escape go back one page, through nested navigators, never past the first page;
// a modal route on top is only closed; a page of its own decides; popups, overlays and
// widgets that take the key keep it.

#include "socle_ui/couche_superposee.h"
#include "socle_ui/demande_retour.h"
#include "socle_ui/dialogue.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/route_modale.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedLayout>
#include <QTest>
#include <QVBoxLayout>

namespace {

enum class Geste { altGauche, toucheRetour, boutonSouris, echap };

// The gesture where the user stands: keys go to the focus, the button to widget.
void faire(Geste geste, QWidget* sousLaSouris) {
    switch (geste) {
    case Geste::altGauche:
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Left, Qt::AltModifier);
        break;
    case Geste::toucheRetour:
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Back);
        break;
    case Geste::boutonSouris:
        QTest::mousePress(sousLaSouris, Qt::BackButton, {}, sousLaSouris->rect().center());
        QTest::mouseRelease(sousLaSouris, Qt::BackButton, {}, sousLaSouris->rect().center());
        break;
    case Geste::echap:
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
        break;
    }
}

void ajouterGestes() {
    QTest::addColumn<Geste>("geste");
    QTest::newRow("Alt+Gauche") << Geste::altGauche;
    QTest::newRow("touche Retour") << Geste::toucheRetour;
    QTest::newRow("bouton retour de la souris") << Geste::boutonSouris;
    QTest::newRow("Échap") << Geste::echap;
}

// A page with a text field, which takes the focus when the page comes on top.
QWidget* page(const QString& nom) {
    auto* resultat = new QWidget;
    resultat->setObjectName(nom);
    auto* champ = new QLineEdit(resultat);
    champ->setObjectName(nom + u".champ");
    (new QVBoxLayout(resultat))->addWidget(champ);
    return resultat;
}

// A page that takes the back request itself and closes nothing.
class PageQuiDecide final : public QWidget, public PrendRetour {
    Q_OBJECT
    Q_INTERFACES(PrendRetour)
public:
    int demandes = 0;
    bool demandeRetour() override {
        ++demandes;
        return false;
    }
};

// A field that takes Escape and claims Alt+Left before any shortcut.
class ChampExigeant final : public QLineEdit {
protected:
    bool event(QEvent* evenement) override {
        if (evenement->type() == QEvent::ShortcutOverride) {
            auto* touche = static_cast<QKeyEvent*>(evenement);
            if (touche->key() == Qt::Key_Left) {
                touche->accept();
                return true;
            }
        }
        return QLineEdit::event(evenement);
    }
    void keyPressEvent(QKeyEvent* evenement) override {
        if (evenement->key() == Qt::Key_Escape || evenement->key() == Qt::Key_Left) {
            ++prises;
            evenement->accept();
            return;
        }
        QLineEdit::keyPressEvent(evenement);
    }

public:
    int prises = 0;
};

// A shown window laid out as the application's: a root navigator with a first page "A",
// under an overlay layer, and the back request watched.
struct Fenetre {
    QWidget fenetre;
    Navigateur* navigateur = new Navigateur;
    CoucheSuperposee* couche = new CoucheSuperposee;
    QWidget* premiere = page(u"A"_qs);
    RetourPlateforme retour;

    Fenetre() {
        auto* pile = new QStackedLayout(&fenetre);
        pile->setStackingMode(QStackedLayout::StackAll);
        pile->addWidget(couche);
        pile->addWidget(navigateur);
        couche->raise();
        navigateur->push(premiere);
        fenetre.resize(600, 400);
        fenetre.show();
        QApplication::setActiveWindow(&fenetre);
    }
    QWidget* dessus() const { return navigateur->pageCourante(); }
};

} // namespace

Q_DECLARE_METATYPE(Geste)

class TestDemandeRetour final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { RouteModale::definirAnimationsActives(false); }

    void geste_revientDUnePage_jamaisAvantLaPremiere_data() { ajouterGestes(); }
    void geste_revientDUnePage_jamaisAvantLaPremiere() {
        QFETCH(Geste, geste);
        Fenetre f;
        QVERIFY(QTest::qWaitForWindowActive(&f.fenetre));
        QPointer<QWidget> b = page(u"B"_qs);
        QPointer<QWidget> c = page(u"C"_qs);
        f.navigateur->push(b);
        f.navigateur->push(c);
        QTRY_VERIFY(c->findChild<QLineEdit*>()->hasFocus());

        faire(geste, c);
        QCOMPARE(f.dessus(), b.data());
        faire(geste, b);
        QCOMPARE(f.dessus(), f.premiere);
        faire(geste, f.premiere);
        QCOMPARE(f.navigateur->profondeur(), 1);
        QVERIFY(f.premiere->isVisible());
        QTRY_VERIFY(c.isNull());
    }

    // The page on top of a nested navigator goes first; then the page that holds it. A page
    // that decides takes every request and stays.
    void navigateurImbrique_puisPageQuiDecide() {
        Fenetre f;
        auto* section = new QWidget;
        auto* imbrique = new Navigateur(section);
        (new QVBoxLayout(section))->addWidget(imbrique);
        f.navigateur->push(section);
        imbrique->push(page(u"N1"_qs));
        imbrique->push(page(u"N2"_qs));

        QVERIFY(RetourPlateforme::demander(&f.fenetre));
        QCOMPARE(imbrique->profondeur(), 1);
        QCOMPARE(f.dessus(), section);
        QVERIFY(RetourPlateforme::demander(&f.fenetre));
        QCOMPARE(f.dessus(), f.premiere);
        QVERIFY(!RetourPlateforme::demander(&f.fenetre));

        auto* decide = new PageQuiDecide;
        f.navigateur->push(decide);
        QVERIFY(RetourPlateforme::demander(&f.fenetre));
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(decide->demandes, 2);
        QCOMPARE(f.dessus(), decide);
    }

    // Over a dialog the request only closes the dialog, as Escape does there.
    void dialogue_seulFerme_data() { ajouterGestes(); }
    void dialogue_seulFerme() {
        QFETCH(Geste, geste);
        Fenetre f;
        QVERIFY(QTest::qWaitForWindowActive(&f.fenetre));
        QWidget* b = page(u"B"_qs);
        f.navigateur->push(b);
        auto* bouton = new QPushButton(u"OK"_qs);
        auto tache = ouvrirDialogue(b, bouton);
        auto* dialogue = qobject_cast<Dialogue*>(f.dessus());
        QVERIFY(dialogue != nullptr);
        QTRY_VERIFY(bouton->hasFocus());

        faire(geste, dialogue);
        QCOMPARE(f.dessus(), b);
        QCOMPARE(f.navigateur->profondeur(), 2);
        // Then the page itself.
        QTRY_VERIFY(b->findChild<QLineEdit*>()->hasFocus());
        faire(geste, b);
        QCOMPARE(f.dessus(), f.premiere);
    }

    // An open popup, an overlay that takes the input, and a field that takes the key keep
    // it; once they are gone the request goes through.
    void priorites_puisRetour() {
        Fenetre f;
        QVERIFY(QTest::qWaitForWindowActive(&f.fenetre));
        QWidget* b = page(u"B"_qs);
        auto* exigeant = new ChampExigeant;
        b->layout()->addWidget(exigeant);
        f.navigateur->push(b);

        exigeant->setFocus();
        QTRY_VERIFY(exigeant->hasFocus());
        QTest::keyClick(exigeant, Qt::Key_Escape);
        QTest::keyClick(exigeant, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(exigeant->prises, 2);
        QCOMPARE(f.dessus(), b);

        QMenu menu;
        menu.addAction(u"Une entrée"_qs);
        menu.popup(f.fenetre.mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(QApplication::activePopupWidget() == &menu);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Left, Qt::AltModifier);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        QCOMPARE(f.dessus(), b);

        auto* voile = new QWidget;
        f.couche->ajouter(voile);
        QVERIFY(f.couche->estOpaque());
        QVERIFY(!RetourPlateforme::demander(b));
        QTest::mousePress(voile, Qt::BackButton);
        QCOMPARE(f.dessus(), b);
        voile->hide();

        // To the field itself: the platform of the tests leaves the closed menu's window as
        // the one with the keyboard.
        QTest::keyClick(b->findChild<QLineEdit*>(u"B.champ"_qs), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(f.dessus(), f.premiere);
    }
};

QTEST_MAIN(TestDemandeRetour)
#include "test_demande_retour.moc"
