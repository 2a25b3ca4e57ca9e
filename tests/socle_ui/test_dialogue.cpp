// Modal dialogs on the root navigator: card width within [280, 560], height of the content,
// dismissal by the barrier and by Escape (no answer), answers given by the content, the
// confirmation, Enter.

#include "attendre.h"
#include "socle_ui/dialogue.h"
#include "socle_ui/navigateur.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Content that asks for a given size.
class ContenuDeTaille final : public QWidget {
public:
    // Has no layout, so the size hint is all the dialog can go by when it sizes the card.
    explicit ContenuDeTaille(QSize taille) : _taille(taille) {}
    QSize sizeHint() const override { return _taille; }

private:
    QSize _taille;
};

// A window filled by a root navigator with one page, which serves as the context for opening
// dialogs. A dialog becomes a page of that navigator, so the tests tell open from closed by
// looking at the current page.
struct Fenetre {
    QWidget fenetre;
    Navigateur* navigateur = new Navigateur;
    QWidget* premiere = new QWidget;

    explicit Fenetre(QSize taille = {800, 600}) {
        auto* disposition = new QVBoxLayout(&fenetre);
        // Without margins the navigator covers the whole window, so the window width in a test is
        // also the width the dialog has to share out.
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->addWidget(navigateur);
        navigateur->push(premiere);
        fenetre.resize(taille);
        fenetre.show();
        // Key and focus tests need an active window. Activation can take time, so they also wait
        // with qWaitForWindowActive before sending keys.
        QApplication::setActiveWindow(&fenetre);
    }
    // Null when the page on top is not a dialog, as after closing. Tests fetch it right after
    // opening and keep the pointer.
    Dialogue* dialogue() const { return qobject_cast<Dialogue*>(navigateur->pageCourante()); }
};

} // namespace

// Opens dialogs over a page and follows each to its answer. Opening returns a task at once, with
// the dialog already on top, so a test can act on the dialog first and only then wait for the task
// with attendre. An empty optional means that no answer was given, which differs from an answer of
// false. Several tests also check that the page below becomes current again and gets the focus
// back.
class TestDialogue final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other tests and holds for all of them. They check the current page
    // right after a click or a key, which must not depend on a running transition.
    void initTestCase() { RouteModale::definirAnimationsActives(false); }

    void largeurDeLaCarte_data() {
        QTest::addColumn<int>("largeurContenu");
        QTest::addColumn<int>("largeurFenetre");
        QTest::addColumn<int>("attendue");
        QTest::newRow("étroit: 280 au moins") << 100 << 800 << 280;
        QTest::newRow("moyen: sa largeur") << 400 << 800 << 400;
        // The window would leave more than 560 between the margins, so the upper bound alone
        // decides here.
        QTest::newRow("large: 560 au plus") << 900 << 800 << 560;
        // Only 340 wide, the window leaves less than 560: the margins on both sides decide, not
        // the upper bound.
        QTest::newRow("fenêtre étroite: ce qui reste")
            << 900 << 340 << 340 - 2 * Dialogue::margeHorizontale;
    }
    void largeurDeLaCarte() {
        QFETCH(int, largeurContenu);
        QFETCH(int, largeurFenetre);
        QFETCH(int, attendue);
        Fenetre f({largeurFenetre, 600});
        // The task is kept and not waited on yet: waiting here would block, since nothing has
        // closed the dialog.
        auto tache = ouvrirDialogue(f.premiere, new ContenuDeTaille({largeurContenu, 150}));
        Dialogue* dialogue = f.dialogue();
        QVERIFY(dialogue != nullptr);
        QCOMPARE(dialogue->geometry(), f.navigateur->rect()); // barrier over the whole window
        QCOMPARE(dialogue->carte()->width(), attendue);
        QCOMPARE(dialogue->carte()->height(), 150); // as tall as asked
        // Integer centres agree here: a card 280 wide in a window of 800 starts at 260, and 260 +
        // 139 gives 399, the centre of 0 to 799.
        QCOMPARE(dialogue->carte()->geometry().center(), dialogue->rect().center());
        QVERIFY(f.premiere->isVisible()); // the page stays visible below
        // Closing without a value leaves the task with an empty optional.
        dialogue->fermer();
        QVERIFY(!attendre(std::move(tache)).has_value());
    }

    void fermetureSansReponse_data() {
        QTest::addColumn<QString>("geste");
        QTest::newRow("barrière") << u"barrière"_qs;
        QTest::newRow("Échap") << u"Échap"_qs;
    }
    void fermetureSansReponse() {
        QFETCH(QString, geste);
        Fenetre f;
        QVERIFY(QTest::qWaitForWindowActive(&f.fenetre));
        auto tache = ouvrirDialogue(f.premiere, new ContenuDeTaille({300, 200}));
        // Guarded, because the dialog is deleted some time after it closes, and the last check
        // waits for that.
        QPointer<Dialogue> dialogue = f.dialogue();
        // A click on the card itself does not close it.
        QTest::mouseClick(dialogue->carte(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(f.navigateur->pageCourante(), dialogue.data());

        // The dialog covers the 800 x 600 window and the 300 x 200 card starts at (250, 200), so
        // (5, 5) falls on the barrier.
        if (geste == u"barrière")
            QTest::mouseClick(dialogue, Qt::LeftButton, {}, QPoint(5, 5));
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!attendre(std::move(tache)).has_value());
        QCOMPARE(f.navigateur->pageCourante(), f.premiere);
        QTRY_VERIFY(dialogue.isNull());
    }

    void barriereNonFermable() {
        Fenetre f;
        auto tache = ouvrirDialogue(f.premiere, new ContenuDeTaille({300, 200}));
        Dialogue* dialogue = f.dialogue();
        // This blocks only the click on the barrier. The code can still close the dialog, with or
        // without an answer.
        dialogue->definirFermableParBarriere(false);
        QTest::mouseClick(dialogue, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(f.navigateur->pageCourante(), dialogue);
        // The value given here is what the waiting caller receives, wrapped in a QVariant.
        dialogue->fermer(3);
        QCOMPARE(attendre(std::move(tache)), std::optional<QVariant>(3));
    }

    void reponseDuContenu() {
        Fenetre f;
        auto* contenu = new QWidget;
        auto* oui = new QPushButton(u"Oui"_qs, contenu);
        (new QVBoxLayout(contenu))->addWidget(oui);
        // The content needs no pointer to its dialog: fermerDialogue finds it from a widget inside
        // it. The button is also the context of the connection, so the lambda cannot run after its
        // deletion.
        connect(oui, &QPushButton::clicked, oui, [oui] { fermerDialogue(oui, u"oui"_qs); });
        auto tache = ouvrirDialogue(f.premiere, contenu);
        // The focus went into the dialog.
        QCOMPARE(f.fenetre.focusWidget(), oui);
        QTest::mouseClick(oui, Qt::LeftButton);
        QCOMPARE(attendre(std::move(tache)), std::optional<QVariant>(u"oui"_qs));
        QVERIFY(!fermerDialogue(f.premiere, 1)); // not in a dialog
    }

    void tabulation_resteDansLeDialogue() {
        Fenetre f;
        QVERIFY(QTest::qWaitForWindowActive(&f.fenetre));
        auto* champ = new QPushButton(u"Page"_qs, f.premiere); // focusable, below the dialog
        // Added after the window was shown, so it stays hidden, and cannot take the focus, until
        // it is shown explicitly.
        champ->show();
        champ->setFocus();
        QVERIFY(champ->hasFocus());
        auto* contenu = new QWidget;
        auto* colonne = new QVBoxLayout(contenu);
        auto* premier = new QPushButton(u"Un"_qs);
        auto* second = new QPushButton(u"Deux"_qs);
        colonne->addWidget(premier);
        colonne->addWidget(second);
        auto tache = ouvrirDialogue(f.premiere, contenu);
        // The focus must have arrived before Tab is sent, or the order checked below would start
        // from the wrong widget.
        QTRY_VERIFY(premier->hasFocus());
        QTest::keyClick(premier, Qt::Key_Tab);
        QVERIFY(second->hasFocus());
        QTest::keyClick(second, Qt::Key_Tab);
        QVERIFY(premier->hasFocus()); // back to the first, never to the page below
        // Going backwards wraps as well: from the first button to the last, not out to the page.
        QTest::keyClick(premier, Qt::Key_Backtab);
        QVERIFY(second->hasFocus());
        QTest::keyClick(second, Qt::Key_Escape);
        QVERIFY(!attendre(std::move(tache)).has_value());
        QTRY_VERIFY(champ->hasFocus()); // the focus comes back to the page
    }

    void sansNavigateur_pasDeReponse() {
        QWidget seul;
        // The content is handed over even when no dialog can open. The guarded pointer shows that
        // it gets deleted then, so the caller must not use it afterwards.
        QPointer<QWidget> contenu = new QWidget;
        QVERIFY(!attendre(ouvrirDialogue(&seul, contenu)).has_value());
        QVERIFY(contenu.isNull());
    }

    void confirmation_data() {
        QTest::addColumn<QString>("geste");
        QTest::addColumn<int>("attendue"); // -1: no answer
        // The numbers stand for an optional<bool>: 0 is false, 1 is true, and -1 is an empty
        // optional. The first two rows carry the object name of the button to press.
        QTest::newRow("annuler") << u"boutonAnnuler"_qs << 0;
        QTest::newRow("confirmer") << u"boutonConfirmer"_qs << 1;
        QTest::newRow("Échap") << u"Échap"_qs << -1;
    }
    void confirmation() {
        QFETCH(QString, geste);
        QFETCH(int, attendue);
        Fenetre f;
        QVERIFY(QTest::qWaitForWindowActive(&f.fenetre));
        // Title, text, then the label of the confirm button. No label is given for the cancel
        // button.
        auto tache = confirmer(f.premiere, u"Vider"_qs,
                               u"Vider ce brouillon d’ordonnance\u00a0?"_qs, u"Vider"_qs);
        Dialogue* dialogue = f.dialogue();
        QVERIFY(dialogue != nullptr);
        auto* annuler = dialogue->findChild<QPushButton*>(u"boutonAnnuler"_qs);
        auto* confirmerBouton = dialogue->findChild<QPushButton*>(u"boutonConfirmer"_qs);
        QCOMPARE(annuler->text(), u"Annuler"_qs); // the usual label, in the current language
        QCOMPARE(confirmerBouton->text(), u"Vider"_qs);
        QVERIFY(annuler->x() < confirmerBouton->x()); // cancel first

        if (geste == u"Échap")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(dialogue->findChild<QPushButton*>(geste), Qt::LeftButton);
        const std::optional<bool> reponse = attendre(std::move(tache));
        // With -1 the answer must be empty, so the comparison is false with false. With 0 or 1 it
        // must be there, and its value is checked only then.
        QCOMPARE(reponse.has_value(), attendue >= 0);
        if (reponse.has_value())
            QCOMPARE(*reponse, attendue == 1);
    }

    // Enter answers as in a QDialog: the default action (the confirmation's confirm
    // button, which has the focus when it opens), or the push button the focus was moved
    // to.
    void entree_data() {
        QTest::addColumn<QString>("geste");
        QTest::addColumn<bool>("attendue");
        QTest::newRow("Entrée") << u"Entrée"_qs << true;
        QTest::newRow("Entrée du pavé") << u"pavé"_qs << true;
        QTest::newRow("Tab vers Annuler, Entrée") << u"Tab"_qs << false;
    }
    void entree() {
        QFETCH(QString, geste);
        QFETCH(bool, attendue);
        Fenetre f;
        QVERIFY(QTest::qWaitForWindowActive(&f.fenetre));
        auto tache = confirmer(f.premiere, u"Vider"_qs, u"Vider ce brouillon ?"_qs, u"Vider"_qs);
        auto* confirmerBouton = f.dialogue()->findChild<QPushButton*>(u"boutonConfirmer"_qs);
        // Tab must start from the confirm button to reach Annuler, so the test waits for the focus
        // first.
        QTRY_COMPARE(QApplication::focusWidget(), confirmerBouton);
        // The focus widget is asked for again when Enter is sent, so after Tab the key goes to
        // Annuler and the expected answer is false.
        if (geste == u"Tab")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The keypad sends Key_Enter and the main keyboard Key_Return. These are different keys in
        // Qt, so each has its row.
        if (geste == u"pavé")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Checked before waiting for the task: the dialog closes during the key press itself.
        QCOMPARE(f.navigateur->pageCourante(), f.premiere);
        QCOMPARE(attendre(std::move(tache)), std::optional<bool>(attendue));
    }

    // From a one-line field the key reaches the dialog, which runs the default button; a
    // multi-line text keeps it for a new line.
    void entreeDepuisUnChamp() {
        Fenetre f;
        QVERIFY(QTest::qWaitForWindowActive(&f.fenetre));
        auto* contenu = new QWidget;
        auto* colonne = new QVBoxLayout(contenu);
        auto* texte = new QPlainTextEdit;
        auto* ligne = new QLineEdit;
        auto* ok = new QPushButton(u"OK"_qs);
        // Marks the button that Enter runs when the focus is in a field that does not keep the
        // key.
        ok->setDefault(true);
        colonne->addWidget(texte);
        colonne->addWidget(ligne);
        colonne->addWidget(ok);
        // The text is read at the moment of the click, so the answer holds what was typed after
        // this connection was made.
        connect(ok, &QPushButton::clicked, ok, [ok, ligne] { fermerDialogue(ok, ligne->text()); });
        auto tache = ouvrirDialogue(f.premiere, contenu);
        Dialogue* dialogue = f.dialogue();
        texte->setFocus();
        QTest::keyClicks(texte, u"a"_qs);
        QTest::keyClick(texte, Qt::Key_Return);
        QTest::keyClicks(texte, u"b"_qs);
        // Return went into the text as a line break, and the dialog is still on top: the default
        // button did not run.
        QCOMPARE(texte->toPlainText(), u"a\nb"_qs);
        QCOMPARE(f.navigateur->pageCourante(), dialogue);
        ligne->setFocus();
        QTest::keyClicks(ligne, u"c"_qs);
        // Here the key passes from the field to the dialog, which presses the default button, and
        // the answer is the text of the field, "c".
        QTest::keyClick(ligne, Qt::Key_Return);
        QCOMPARE(f.navigateur->pageCourante(), f.premiere);
        QCOMPARE(attendre(std::move(tache)), std::optional<QVariant>(u"c"_qs));
    }

    // The card is as tall as its content at the card's width, however long a wrapped text
    // is; only a window too low for it makes the content scroll, inside the window.
    void hauteurDuContenu_data() {
        // The windows that are 900 high have room for the whole text, even at a width of 400 where
        // it wraps onto more lines. At 200 high there is not enough room and the content must
        // scroll.
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<bool>("defile");
        QTest::newRow("fenêtre haute") << QSize(800, 900) << false;
        QTest::newRow("fenêtre étroite") << QSize(400, 900) << false;
        QTest::newRow("fenêtre basse") << QSize(800, 200) << true;
    }
    void hauteurDuContenu() {
        QFETCH(QSize, taille);
        QFETCH(bool, defile);
        Fenetre f(taille);
        auto* contenu = new QWidget;
        auto* colonne = new QVBoxLayout(contenu);
        auto* long_ = new QLabel(
            QString(u"Un texte assez long pour tenir sur plusieurs lignes. "_qs).repeated(12));
        // With wrapping, the height depends on the width, so a size hint alone would give the card
        // a wrong height.
        long_->setWordWrap(true);
        colonne->addWidget(long_);
        auto* bas = new QPushButton(u"OK"_qs);
        colonne->addWidget(bas);
        auto tache = ouvrirDialogue(f.premiere, contenu);
        Dialogue* dialogue = f.dialogue();
        QWidget* carte = dialogue->carte();
        auto* defilement = dialogue->findChild<QScrollArea*>(u"defilementCarte"_qs);
        QVERIFY(defilement != nullptr);
        if (defile) {
            // A maximum above 0 means the content is taller than the visible part. It is retried
            // because the range is set only once the layout has run.
            QTRY_VERIFY(defilement->verticalScrollBar()->maximum() > 0);
        } else {
            // The height is compared at the width the card really got, which the text needs for
            // its line breaks. Waiting for it also lets the layout settle before the direct checks
            // below.
            QTRY_COMPARE(carte->height(), contenu->heightForWidth(carte->width()));
            QCOMPARE(defilement->verticalScrollBar()->maximum(), 0);
            // A layout can squeeze a label below the height its text needs and cut off lines, even
            // when the card has the right total height.
            QVERIFY(long_->height() >= long_->heightForWidth(long_->width()));
            // The button is the last item of the column. Its rectangle is moved into the card's
            // coordinates to show that nothing at the bottom is cut off.
            QVERIFY(carte->rect().contains(QRect(bas->mapTo(carte, QPoint()), bas->size())));
        }
        // The part of the window a card may use. It holds in the low window too, where the content
        // scrolls instead of pushing the card past the margins.
        const QRect place =
            dialogue->rect().adjusted(Dialogue::margeHorizontale, Dialogue::margeVerticale,
                                      -Dialogue::margeHorizontale, -Dialogue::margeVerticale);
        QVERIFY(place.contains(carte->geometry()));
        dialogue->fermer();
        QVERIFY(!attendre(std::move(tache)).has_value());
    }
};

QTEST_MAIN(TestDialogue)
#include "test_dialogue.moc"
