// The shared pieces of the prescription screens, driven as a user would: the text-entry
// dialog, the list margins in and out of the wide shell, the main button, the dispensing
// card, and, when SORVANE_CAPTURES names a folder, a picture of them in each language.

#include "attendre.h"
#include "ecrans/coque/dans_coque.h"
#include "ecrans/ordonnances/commun/carte_delivrances.h"
#include "ecrans/ordonnances/commun/dialogue_textes.h"
#include "ecrans/ordonnances/commun/ord_bouton_principal.h"
#include "ecrans/ordonnances/commun/ord_carte.h"
#include "ecrans/ordonnances/commun/ord_titre_section.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "fenetre_test.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/dialogue.h"
#include "socle_ui/indicateur_progression.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

// Fixed dates in May 2026, so no result depends on the day of the run. The cards show local time,
// one hour later: utc(2, 8, 30) appears as 09:30.
QDateTime utc(int jour, int heure, int minute) {
    return QDateTime(QDate(2026, 5, jour), QTime(heure, minute), Qt::UTC);
}

// The prescription's refills are the state's unless given.
Ordonnance ordonnance(QString statut, std::optional<EtatDelivrance> etat,
                      std::optional<int> renouvellements = {}) {
    Ordonnance::Champs champs;
    champs.id = u"AbCdEfGhIjKlMnOpQrStUv"_s;
    champs.statut = std::move(statut);
    // This must come before etat is moved from on the next line. The argument of value_or is
    // evaluated even when renouvellements is given, so the test for an absent state is needed in
    // both cases.
    champs.renouvellements = renouvellements.value_or(etat ? etat->renouvellements() : 0);
    champs.delivrance = std::move(etat);
    return Ordonnance(std::move(champs));
}

// Two refills; the first dispensing gave lines 1 and 2 in Douala, the first refill line 2
// replaced, in a pharmacy without a town.
EtatDelivrance etatAvecRenouvellements() {
    return EtatDelivrance({.tourCourant = 2,
                           .renouvellements = 2,
                           .prochainePossible = utc(30, 23, 30),
                           .lignesDelivrees = {},
                           .historique = {
                               Delivrance({.quand = utc(2, 8, 30),
                                           .tour = 0,
                                           .pharmacieNom = u"Pharmacie du Port"_s,
                                           .pharmacieVille = u"Douala"_s,
                                           .lignes = {LigneDelivree(0, {}), LigneDelivree(1, {})}}),
                               Delivrance({.quand = utc(16, 14, 5),
                                           .tour = 1,
                                           .pharmacieNom = u"Pharmacie Centrale"_s,
                                           .pharmacieVille = {},
                                           .lignes = {LigneDelivree(1, u"Paracétamol 500"_s)}}),
                           }});
}

// The language switch, with the change delivered at once (the application posts it to
// each window).
void changerLangue(const QString& code) {
    appliquerLangue(code);
    // Narrowed to language events on purpose: other posted events, deferred deletions included,
    // stay in the queue. Replaced labels can therefore still be in the tree when a test reads it,
    // which is why textes() and evenements() filter on visibility.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

// What shows under racine: a rebuilt view hides what it replaced and deletes it later.
QStringList textes(const QWidget* racine, const QString& nom) {
    QStringList resultat;
    for (const QLabel* etiquette : racine->findChildren<QLabel*>(nom))
        if (etiquette->isVisibleTo(racine))
            resultat.append(etiquette->text());
    return resultat;
}

// The texts of each event block, top to bottom.
QList<QStringList> evenements(const QWidget* carte) {
    QList<QStringList> resultat;
    // findChildren follows the order of the object tree, not positions on screen. The result reads
    // top to bottom as long as the card creates its blocks in that order.
    for (const QWidget* bloc : carte->findChildren<QWidget*>(u"evenement"_s)) {
        if (!bloc->isVisibleTo(carte))
            continue;
        QStringList lignes;
        for (const QLabel* etiquette : bloc->findChildren<QLabel*>())
            lignes.append(etiquette->text());
        // One list per block, so a comparison also catches a text that ended up under the wrong
        // event.
        resultat.append(lignes);
    }
    return resultat;
}

// Whether the whole of widget shows: no ancestor (a scroll area's viewport, the dialog's
// card, the window) cuts any of it.
bool entierementVisible(const QWidget* widget) {
    // Unlike the helpers above, this needs the widget really on screen, since its geometry means
    // nothing before the window is shown and laid out.
    if (widget == nullptr || !widget->isVisible())
        return false;
    const QWidget* fenetre = widget->window();
    // Everything is brought into window coordinates, then cut by each ancestor in turn. A field 40
    // pixels high whose last 10 fall below a viewport leaves a rectangle 30 high, and the sizes
    // differ.
    QRect reste(widget->mapTo(fenetre, QPoint()), widget->size());
    for (const QWidget* parent = widget->parentWidget(); parent != nullptr;
         parent = parent->parentWidget())
        reste &= QRect(parent->mapTo(fenetre, QPoint()), parent->size());
    // This detects cutting by ancestors only: a sibling lying on top of the widget would go
    // unnoticed.
    return reste.size() == widget->size();
}

} // namespace

// The class has no fields: each test builds its own window or widget. What they share is
// process-wide, namely the language, which init() resets, and the animation and time zone settings
// made once.
class TestOrdUi final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Several tests look at a dialog right after opening it, or expect it hidden right after a
        // key, without waiting for a transition.
        RouteModale::definirAnimationsActives(false);
        // Expected times and dates in the card tests rest on this zone. tzset() makes the C
        // library read the variable again, and it has to happen before any test formats a local
        // time.
        qputenv("TZ", "Africa/Douala"); // UTC+1 all year
        tzset();
    }
    void init() { appliquerLangue(u"fr"_s); }

    void dialogueDeuxChampsMasques() {
        FenetreTest f(new QWidget, {800, 600});
        // The dialog is already in the window when this call returns, and the task stays pending
        // until it is answered. So a test finds the dialog, acts on it, and only then waits:
        // waiting first would leave nobody to answer.
        auto tache = demanderTextes(
            f.navigateur->pageCourante(),
            {ChampDialogue{.libelle = u"Mot de passe actuel"_s, .masque = true},
             ChampDialogue{.libelle = u"Nouveau mot de passe"_s,
                           .aide = u"8 caractères au moins"_s,
                           .initial = u"ab"_s,
                           .masque = true}},
            u"Changer"_s, u"Mot de passe"_s, {}, u"Choisissez un nouveau mot de passe."_s);
        // Searched from the window, not from the page that asked for it.
        auto* dialogue = f.fenetre.findChild<ord_ui::DialogueTextes*>();
        QVERIFY(dialogue != nullptr);
        QCOMPARE(dialogue->findChild<QLabel*>(u"titreDialogue"_s)->text(), u"Mot de passe"_s);
        QCOMPARE(dialogue->findChild<QLabel*>(u"explication"_s)->text(),
                 u"Choisissez un nouveau mot de passe."_s);
        // A list of one text: the first field was given no help, so it must not show an empty help
        // label either.
        QCOMPARE(textes(dialogue, u"aideChamp"_s), QStringList{u"8 caractères au moins"_s});
        QCOMPARE(dialogue->findChild<QPushButton*>(u"boutonAnnuler"_s)->text(), u"Annuler"_s);

        const QList<QLineEdit*> champs = dialogue->champs();
        QCOMPARE(champs.size(), 2);
        // Only the first field has the focus; the second starts with its initial text.
        QTRY_COMPARE(QApplication::focusWidget(), champs[0]);
        QVERIFY(!champs[1]->hasFocus());
        QCOMPARE(champs[1]->text(), u"ab"_s);

        // The spaces are deliberate: the answer must carry them untouched, since they can be part
        // of a password. The second field's keys go after its initial text, so "ab" and "cd " give
        // "abcd ".
        QTest::keyClicks(champs[0], u" vieux "_s);
        QTest::keyClicks(champs[1], u"cd "_s);
        for (QLineEdit* champ : champs) {
            QCOMPARE(champ->echoMode(), QLineEdit::Password);
            // One bullet per character, spaces included: " vieux " shows seven. The real text
            // stays available through text().
            QCOMPARE(champ->displayText(), QString(champ->text().size(), u'•'));
        }
        QTest::mouseClick(dialogue->findChild<QPushButton*>(u"boutonConfirmer"_s), Qt::LeftButton);
        const std::optional<QStringList> reponse = attendre(std::move(tache));
        QVERIFY(reponse.has_value());
        // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
        // comma inside the braces.
        QCOMPARE(*reponse, (QStringList{u" vieux "_s, u"abcd "_s}));
    }

    // Three ways out that must all end the task with no value, which a caller can tell apart from
    // an answer made of empty texts.
    void dialogueSansReponse_data() {
        QTest::addColumn<QString>("geste");
        QTest::newRow("annuler") << u"annuler"_s;
        QTest::newRow("Échap") << u"Échap"_s;
        QTest::newRow("barrière") << u"barrière"_s;
    }
    void dialogueSansReponse() {
        QFETCH(QString, geste);
        appliquerLangue(u"de"_s);
        FenetreTest f(new QWidget, {800, 600});
        auto tache = demanderTextes(f.navigateur->pageCourante(),
                                    {ChampDialogue{.libelle = u"Grund"_s, .initial = u"x"_s}},
                                    u"Stornieren"_s, u"Rezept stornieren"_s);
        auto* dialogue = f.fenetre.findChild<ord_ui::DialogueTextes*>();
        QVERIFY(dialogue != nullptr);
        // No explanation was passed, so the label must be absent altogether, not present and
        // empty, where it could still take up space.
        QVERIFY(dialogue->findChild<QLabel*>(u"explication"_s) == nullptr);
        auto* annuler = dialogue->findChild<QPushButton*>(u"boutonAnnuler"_s);
        QCOMPARE(annuler->text(), u"Abbrechen"_s);
        // No cancel label was given, so the button uses the built-in text, and that text must
        // follow a language change while the dialog is open. The same pointer is read again: the
        // button is updated, not replaced.
        changerLangue(u"en"_s);
        QCOMPARE(annuler->text(), u"Cancel"_s);
        // The texts are the row names of dialogueSansReponse_data. The last branch covers the
        // barrier, with a click near the page's corner, away from the dialog's card.
        if (geste == u"annuler")
            QTest::mouseClick(annuler, Qt::LeftButton);
        else if (geste == u"Échap")
            QTest::keyClick(dialogue->champs().first(), Qt::Key_Escape);
        else
            QTest::mouseClick(f.navigateur->pageCourante(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!attendre(std::move(tache)).has_value());
    }

    void dialogueLibelleAnnulerDonne() {
        FenetreTest f(new QWidget, {800, 600});
        // Giving a cancel label replaces the built-in one. The length limit of 5 acts while
        // typing: of the eight keys sent below, the last three are dropped and "abcde" is
        // returned.
        auto tache = demanderTextes(f.navigateur->pageCourante(),
                                    {ChampDialogue{.libelle = u"Nom"_s, .longueurMax = 5}},
                                    u"Enregistrer"_s, u"Modèle"_s, u"Plus tard"_s);
        auto* dialogue = f.fenetre.findChild<ord_ui::DialogueTextes*>();
        QCOMPARE(dialogue->findChild<QPushButton*>(u"boutonAnnuler"_s)->text(), u"Plus tard"_s);
        QLineEdit* champ = dialogue->champs().first();
        QCOMPARE(champ->echoMode(), QLineEdit::Normal);
        QTest::keyClicks(champ, u"abcdefgh"_s);
        QTest::mouseClick(dialogue->findChild<QPushButton*>(u"boutonConfirmer"_s), Qt::LeftButton);
        const std::optional<QStringList> reponse = attendre(std::move(tache));
        QVERIFY(reponse.has_value());
        QCOMPARE(*reponse, QStringList{u"abcde"_s});
    }

    // The dialog grows to hold its explanation and its field whole, at every window size
    // the application runs in: nothing is squeezed, nothing needs scrolling to.
    void dialogueEntier_data() {
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<QString>("explication");
        // Long enough to wrap over several lines, the more so in the narrow window, which is what
        // makes the dialog compete for height.
        const QString configurer =
            u"Configurez ce poste pour émettre des ordonnances même sans Internet. Elles sont "
            u"signées sur le poste, imprimées avec un QR code vérifiable hors ligne, puis "
            u"envoyées au serveur dès que la connexion revient."_s;
        const QString oublie = u"Indiquez votre adresse e-mail. Si un compte existe, vous "
                               u"recevrez un lien pour choisir un nouveau mot de passe."_s;
        // The first two rows press on different sides: 500 pixels of width wrap the explanation
        // the most, 600 of height leave the least room for it.
        QTest::newRow("poste, 500 × 800") << QSize(500, 800) << configurer;
        QTest::newRow("poste, 800 × 600") << QSize(800, 600) << configurer;
        QTest::newRow("mot de passe, 1280 × 760") << QSize(1280, 760) << oublie;
        QTest::newRow("mot de passe, 1920 × 1080") << QSize(1920, 1080) << oublie;
    }
    void dialogueEntier() {
        QFETCH(QSize, taille);
        QFETCH(QString, explication);
        FenetreTest f(new QWidget, taille);
        auto tache =
            demanderTextes(f.navigateur->pageCourante(),
                           {ChampDialogue{.libelle = u"Nom du poste"_s,
                                          .aide = u"Tel qu’il apparaîtra"_s,
                                          .initial = u"cabinet-ekambi"_s}},
                           u"Configurer ce poste"_s, u"Configurer ce poste"_s, {}, explication);
        auto* dialogue = f.fenetre.findChild<ord_ui::DialogueTextes*>();
        QVERIFY(dialogue != nullptr);
        auto* texte = dialogue->findChild<QLabel*>(u"explication"_s);
        // A wrapped label can be given less height than its lines need and then clip its own text
        // while its rectangle is fully visible. entierementVisible would miss that, so the height
        // is checked here first, retried until the layout has settled.
        QTRY_VERIFY(texte->height() >= texte->heightForWidth(texte->width()));
        // From the title down to the buttons, so that growth at the top cannot push the bottom out
        // unnoticed.
        const QList<QWidget*> elements{dialogue->findChild<QLabel*>(u"titreDialogue"_s),
                                       texte,
                                       dialogue->champs().first(),
                                       dialogue->findChild<QLabel*>(u"aideChamp"_s),
                                       dialogue->findChild<QPushButton*>(u"boutonAnnuler"_s),
                                       dialogue->findChild<QPushButton*>(u"boutonConfirmer"_s)};
        for (QWidget* element : elements)
            QVERIFY2(entierementVisible(element), qPrintable(element->objectName()));
        // Closing from outside counts as no answer. The task is then waited for, so that it does
        // not outlive the window it refers to.
        f.fenetre.findChild<Dialogue*>()->fermer();
        QVERIFY(!attendre(std::move(tache)).has_value());
    }

    // Enter in the only field confirms with its text, as the confirm button does.
    void entreeConfirmeUnChamp() {
        FenetreTest f(new QWidget, {800, 600});
        // Keyboard focus goes to widgets of the active window, so the focus check below could not
        // succeed before this.
        QVERIFY(QTest::qWaitForWindowActive(&f.fenetre));
        auto tache = demanderTextes(f.navigateur->pageCourante(),
                                    {ChampDialogue{.libelle = u"Nom du modèle"_s}},
                                    u"Enregistrer"_s, u"Enregistrer comme modèle"_s);
        auto* dialogue = f.fenetre.findChild<ord_ui::DialogueTextes*>();
        QLineEdit* champ = dialogue->champs().first();
        QTRY_COMPARE(QApplication::focusWidget(), champ);
        QTest::keyClicks(champ, u"Paludisme "_s);
        QTest::keyClick(champ, Qt::Key_Return);
        // Hidden as soon as the key is handled, before the task is waited for. The answer keeps
        // the trailing space, as it does when confirming with the button.
        QVERIFY(!dialogue->isVisible());
        QCOMPARE(attendre(std::move(tache)),
                 std::optional<QStringList>(QStringList{u"Paludisme "_s}));
    }

    // With two fields, Enter in the first moves to the second without answering; Enter in
    // the last confirms with both texts.
    void entreeParcourtLesChamps() {
        FenetreTest f(new QWidget, {800, 600});
        QVERIFY(QTest::qWaitForWindowActive(&f.fenetre));
        auto tache = demanderTextes(f.navigateur->pageCourante(),
                                    {ChampDialogue{.libelle = u"Actuel"_s, .masque = true},
                                     ChampDialogue{.libelle = u"Nouveau"_s, .masque = true}},
                                    u"Enregistrer"_s, u"Changer le mot de passe"_s);
        auto* dialogue = f.fenetre.findChild<ord_ui::DialogueTextes*>();
        const QList<QLineEdit*> champs = dialogue->champs();
        QTRY_COMPARE(QApplication::focusWidget(), champs[0]);
        QTest::keyClicks(champs[0], u"ancien-1"_s);
        QTest::keyClick(champs[0], Qt::Key_Return);
        // Checked without a retry: the focus must have moved by the time the key event returns,
        // because the next keys are meant for the second field.
        QCOMPARE(QApplication::focusWidget(), champs[1]);
        QVERIFY(dialogue->isVisible());
        QTest::keyClicks(champs[1], u"nouveau-2"_s);
        // The keypad's Enter is another key code than Return and has to confirm as well.
        QTest::keyClick(champs[1], Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!dialogue->isVisible());
        QCOMPARE(attendre(std::move(tache)),
                 std::optional<QStringList>(QStringList{u"ancien-1"_s, u"nouveau-2"_s}));
    }

    // The side margin centres a column of 760: (1000 - 760) / 2 = 120. Inside the shell 281 pixels
    // are taken first, so a width of 1000 gives a negative value and falls back to the minimum of
    // 16, as 500 does outside it. At 2000 the exact result is 479.5, cut to 479.
    void margesListe_data() {
        QTest::addColumn<int>("largeur");
        QTest::addColumn<bool>("dansCoque");
        QTest::addColumn<int>("cote");
        QTest::newRow("1000 hors coque") << 1000 << false << 120;
        QTest::newRow("1000 dans la coque: 16 au moins") << 1000 << true << 16;
        QTest::newRow("2000 hors coque") << 2000 << false << 620;
        QTest::newRow("2000 dans la coque") << 2000 << true << 479; // (2000 - 281 - 760) / 2
        QTest::newRow("étroite") << 500 << false << 16;
    }
    void margesListe() {
        QFETCH(int, largeur);
        QFETCH(bool, dansCoque);
        QFETCH(int, cote);
        QWidget fenetre;
        auto* disposition = new QVBoxLayout(&fenetre);
        auto* vue = new QWidget;
        // The wrapper is the one difference between the two kinds of row: the function is called
        // with the same view and has to find out by itself that it sits in the shell.
        disposition->addWidget(dansCoque ? new DansCoque(vue) : vue);
        fenetre.resize(largeur, 700);
        QCOMPARE(ordMargesListe(vue), QMargins(cote, 16, cote, 16));
        // The second argument replaces the bottom margin alone. The sides and the top stay as they
        // were.
        QCOMPARE(ordMargesListe(vue, 96), QMargins(cote, 16, cote, 96));
    }

    void boutonPrincipal() {
        // Declared before parent because the button's action holds a reference to it: locals are
        // destroyed in reverse order, so the counter outlives the button.
        int appuis = 0;
        QWidget parent;
        auto* disposition = new QVBoxLayout(&parent);
        auto* bouton = new OrdBoutonPrincipal(u"Émettre"_s, [&appuis] { ++appuis; });
        disposition->addWidget(bouton);
        parent.resize(400, 100);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // The button must fill the row between the layout's margins, whatever those are in the
        // current style.
        QCOMPARE(bouton->width(), parent.contentsRect().width() -
                                      disposition->contentsMargins().left() -
                                      disposition->contentsMargins().right());
        QTest::mouseClick(bouton, Qt::LeftButton);
        QCOMPARE(appuis, 1);

        // Kept to compare once busy: swapping the label for the indicator must not make the button
        // change height and shift what lies below it.
        const int hauteur = bouton->height();
        bouton->definirOccupe(true);
        QVERIFY(bouton->indicateur()->isVisible());
        QCOMPARE(bouton->indicateur()->size(), QSize(20, 20));
        // Centres are integer pixels and a 20-pixel square has no middle pixel, so a small
        // rounding difference is tolerated.
        const QPoint ecart = bouton->indicateur()->geometry().center() - bouton->rect().center();
        QVERIFY(ecart.manhattanLength() <= 2); // centred
        QCOMPARE(bouton->height(), hauteur);
        // Mouse and keyboard are tried separately, since blocking one does not imply blocking the
        // other. The count stays at 1.
        QTest::mouseClick(bouton, Qt::LeftButton);
        QTest::keyClick(bouton, Qt::Key_Space);
        QCOMPARE(appuis, 1); // ignored while busy

        bouton->definirOccupe(false);
        QVERIFY(!bouton->indicateur()->isVisible());
        QTest::mouseClick(bouton, Qt::LeftButton);
        QCOMPARE(appuis, 2);

        // An empty action means there is nothing to press for, so the button disables itself.
        // Being busy is a different state: it ignores presses until definirOccupe(false).
        bouton->definirAction({});
        QVERIFY(!bouton->isEnabled());
    }

    void carte() {
        auto* enfant = new QLabel(u"contenu"_s);
        OrdCarte carte(enfant, {16, 10, 16, 10});
        carte.resize(300, 100);
        carte.show();
        QVERIFY(QTest::qWaitForWindowExposed(&carte));
        // The box leaves margeBas pixels free at the bottom of the widget, so the gap below a card
        // is part of the card's own height.
        QCOMPARE(carte.boite(), QRect(0, 0, 300, 100 - OrdCarte::margeBas));
        // The left and top padding of 16 and 10 are measured from the card's corner to the child,
        // however many widgets lie between them.
        QCOMPARE(enfant->mapTo(&carte, QPoint(0, 0)), QPoint(16, 10));
        // The child is cut to the rounded box: its corners are out of the mask.
        const QRegion masque = enfant->parentWidget()->mask();
        // The corner pixel is outside the rounding and the middle of the box is inside. The second
        // check rules out an empty mask, which would pass the first.
        QVERIFY(!masque.contains(QPoint(0, 0)));
        QVERIFY(masque.contains(QPoint(150, 40)));
    }

    void titreSection() {
        OrdTitreSection titre(u"Patient"_s);
        // The size is set in pixels, so it does not vary with the screen's resolution as a size in
        // points would.
        QCOMPARE(titre.font().pixelSize(), 15);
        QCOMPARE(titre.font().weight(), QFont::Bold);
        QCOMPARE(titre.palette().color(QPalette::WindowText), ord_ui::bleu);
        QCOMPARE(titre.contentsMargins(), QMargins(4, 12, 4, 8));
    }

    void messageRemplaceLeCourant() {
        FenetreTest f(new QWidget, {800, 600});
        afficherMessage(f.navigateur->pageCourante(), u"Premier"_s);
        afficherMessage(f.navigateur->pageCourante(), u"Second"_s);
        // The bar is looked up from the navigator although it was requested from a page. The
        // second message takes the place of the first at once and does not queue behind it.
        BarreMessage* barre = BarreMessage::courante(f.navigateur);
        QVERIFY(barre != nullptr);
        QCOMPARE(barre->texte(), u"Second"_s);
        QCOMPARE(barre->duree(), std::chrono::milliseconds(4000));
    }

    void delivrancesSansEtat() {
        CarteDelivrances carte(ordonnance(u"valide"_s, std::nullopt));
        // An absent state differs from an empty one, which delivrancesVides covers: here there is
        // no card at all, not even a title.
        QVERIFY(carte.findChild<OrdCarte*>() == nullptr);
        // Either zero or Qt's invalid hint of -1 will do: in both cases the widget asks for no
        // height in a column.
        QCOMPARE(carte.sizeHint().height() <= 0, true);
    }

    void delivrancesAvecRenouvellements() {
        CarteDelivrances carte(ordonnance(u"partielle"_s, etatAvecRenouvellements()));
        QCOMPARE(textes(&carte, u"titre"_s), QStringList{u"Délivrances"_s});
        // The refill number is tourCourant and the total is the refills allowed. Round 0 has a
        // wording of its own, without a total.
        QCOMPARE(textes(&carte, u"tourCourant"_s), QStringList{u"Renouvellement 2 sur 2"_s});
        // 23:30 UTC on the 30th is past midnight in Douala.
        QCOMPARE(textes(&carte, u"prochainRenouvellement"_s),
                 QStringList{u"Prochain renouvellement possible à partir du 31/05/2026."_s});
        QVERIFY(textes(&carte, u"pasEncoreDelivree"_s).isEmpty());
        // The last event first; a town only when there is one.
        QCOMPARE(evenements(&carte),
                 (QList<QStringList>{{u"16/05/2026 15:05 – Pharmacie Centrale"_s,
                                      u"Renouvellement 1 sur 2 · Ligne 2"_s,
                                      u"2. remplacé par Paracétamol 500"_s},
                                     {u"02/05/2026 09:30 – Pharmacie du Port (Douala)"_s,
                                      u"Première délivrance · Lignes 1, 2"_s}}));

        // The labels may be rebuilt on a language change, so each check searches for them again
        // instead of keeping pointers.
        changerLangue(u"en"_s);
        QCOMPARE(textes(&carte, u"titre"_s), QStringList{u"Dispensing"_s});
        QCOMPARE(textes(&carte, u"prochainRenouvellement"_s),
                 QStringList{u"Next refill possible from 5/31/2026."_s});
        // The order of the date follows the language, while the time stays on 24 hours even in
        // English. Names of pharmacies and products are data and are not translated.
        QCOMPARE(evenements(&carte).first(),
                 (QStringList{u"5/16/2026 15:05 – Pharmacie Centrale"_s,
                              u"Refill 1 of 2 · Line 2"_s, u"2. replaced by Paracétamol 500"_s}));
        changerLangue(u"de"_s);
        QCOMPARE(textes(&carte, u"titre"_s), QStringList{u"Abgaben"_s});
        QCOMPARE(textes(&carte, u"tourCourant"_s), QStringList{u"Wiederholung 2 von 2"_s});
        QCOMPARE(textes(&carte, u"prochainRenouvellement"_s),
                 QStringList{u"Nächste Wiederholung ab 31.5.2026 möglich."_s});
        // The last block is the oldest event, so this covers the wording of the first dispensing
        // and the plural for lines, which the block checked in English does not have.
        QCOMPARE(evenements(&carte).last(),
                 (QStringList{u"2.5.2026 09:30 – Pharmacie du Port (Douala)"_s,
                              u"Erste Abgabe · Zeilen 1, 2"_s}));
    }

    // Rounds count against the refills the prescription allows, whatever the dispensing
    // state carries beside them.
    void delivrancesRenouvellementsDeLOrdonnance() {
        // The prescription allows 3 while the state still says 2. The 3 must appear both in the
        // current round and in the history.
        CarteDelivrances carte(ordonnance(u"partielle"_s, etatAvecRenouvellements(), 3));
        QCOMPARE(textes(&carte, u"tourCourant"_s), QStringList{u"Renouvellement 2 sur 3"_s});
        QCOMPARE(evenements(&carte),
                 (QList<QStringList>{{u"16/05/2026 15:05 – Pharmacie Centrale"_s,
                                      u"Renouvellement 1 sur 3 · Ligne 2"_s,
                                      u"2. remplacé par Paracétamol 500"_s},
                                     {u"02/05/2026 09:30 – Pharmacie du Port (Douala)"_s,
                                      u"Première délivrance · Lignes 1, 2"_s}}));

        // No refill allowed: no round in the events, though the state counts two.
        CarteDelivrances sans(ordonnance(u"partielle"_s, etatAvecRenouvellements(), 0));
        QCOMPARE(evenements(&sans).first(),
                 (QStringList{u"16/05/2026 15:05 – Pharmacie Centrale"_s, u"Ligne 2"_s,
                              u"2. remplacé par Paracétamol 500"_s}));
    }

    void delivranceTerminee() {
        // Fully dispensed: no current round, every event still listed.
        CarteDelivrances carte(ordonnance(u"delivree"_s, etatAvecRenouvellements()));
        // Same state as in the other tests, with tourCourant at 2: it is the status that removes
        // the label.
        QVERIFY(textes(&carte, u"tourCourant"_s).isEmpty());
        QCOMPARE(evenements(&carte).size(), 2);
    }

    void delivrancesSansRenouvellement() {
        // Two events in round 0 with no refill allowed: a prescription dispensed in parts. The
        // second event has neither town nor lines, to check that no empty brackets or separator
        // remain.
        const EtatDelivrance etat(
            {.tourCourant = 0,
             .renouvellements = 0,
             .prochainePossible = std::nullopt,
             .lignesDelivrees = {},
             .historique = {
                 Delivrance({.quand = utc(3, 7, 0),
                             .tour = 0,
                             .pharmacieNom = u"Pharmacie A"_s,
                             .pharmacieVille = u"Kribi"_s,
                             .lignes = {LigneDelivree(0, {}), LigneDelivree(2, u"Générique"_s)}}),
                 Delivrance({.quand = utc(4, 7, 0),
                             .tour = 0,
                             .pharmacieNom = u"Pharmacie B"_s,
                             .pharmacieVille = {},
                             .lignes = {}}),
             }});
        CarteDelivrances carte(ordonnance(u"valide"_s, etat));
        // A history alone brings the round label.
        QCOMPARE(textes(&carte, u"tourCourant"_s), QStringList{u"Première délivrance"_s});
        QVERIFY(textes(&carte, u"prochainRenouvellement"_s).isEmpty());
        // Lines without round; an event without lines has no line part at all.
        QCOMPARE(evenements(&carte),
                 (QList<QStringList>{{u"04/05/2026 08:00 – Pharmacie B"_s},
                                     {u"03/05/2026 08:00 – Pharmacie A (Kribi)"_s, u"Lignes 1, 3"_s,
                                      u"3. remplacé par Générique"_s}}));
    }

    void delivrancesVides() {
        const EtatDelivrance vide({.tourCourant = 0,
                                   .renouvellements = 0,
                                   .prochainePossible = std::nullopt,
                                   .lignesDelivrees = {},
                                   .historique = {}});
        CarteDelivrances carte(ordonnance(u"valide"_s, vide));
        // The sentence checked next takes the place of both the round label and the events.
        QVERIFY(textes(&carte, u"tourCourant"_s).isEmpty()); // no refill, no history
        QCOMPARE(textes(&carte, u"pasEncoreDelivree"_s), QStringList{u"Pas encore délivrée."_s});
        changerLangue(u"en"_s);
        QCOMPARE(textes(&carte, u"pasEncoreDelivree"_s), QStringList{u"Not dispensed yet."_s});
        changerLangue(u"de"_s);
        QCOMPARE(textes(&carte, u"pasEncoreDelivree"_s), QStringList{u"Noch nicht abgegeben."_s});
    }

    void captures() {
        // A variable that is unset and one that is empty are treated alike, and the test is then
        // reported as skipped, not passed.
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES names no folder");
        QDir().mkpath(dossier);
        for (const QString& langue : {u"fr"_s, u"en"_s, u"de"_s}) {
            appliquerLangue(langue);
            // Fetched after the language is applied, in each round of the loop, because every text
            // below is picked through it.
            const S& s = S::courant();
            auto* page = new QWidget;
            ordTheme(page);
            auto* colonne = new QVBoxLayout(page);
            colonne->setContentsMargins(ordMargesListe(page));
            colonne->addWidget(
                new OrdTitreSection(s.choisir(u"Délivrances", u"Dispensing", u"Abgaben")));
            colonne->addWidget(
                new CarteDelivrances(ordonnance(u"partielle"_s, etatAvecRenouvellements())));
            colonne->addWidget(new OrdCarte(
                ordChamp(new QLineEdit(u"Dr Ekambi"_s), s.choisir(u"Nom", u"Name", u"Name"),
                         s.choisir(u"Tel qu’imprimé", u"As printed", u"Wie gedruckt"))));
            auto* occupe =
                new OrdBoutonPrincipal(s.choisir(u"Émettre", u"Issue", u"Ausstellen"), [] {});
            // The busy button is placed under an idle one with the same label, so that the picture
            // shows both states side by side.
            occupe->definirOccupe(true);
            colonne->addWidget(
                new OrdBoutonPrincipal(s.choisir(u"Émettre", u"Issue", u"Ausstellen"), [] {}));
            colonne->addWidget(occupe);
            colonne->addStretch();
            // The page is filled before the window receives it, so the first layout already
            // includes everything.
            FenetreTest f(page, {900, 860});
            QVERIFY(QTest::qWaitForWindowExposed(&f.fenetre));
            // Gives the event loop time to finish layout and painting before the grab.
            QTest::qWait(50);
            // One file per language, ord_ui_fr.png for example. A picture that cannot be written
            // fails the test.
            QVERIFY(f.fenetre.grab().save(dossier + u"/ord_ui_"_s + langue + u".png"_s));

            // Left pending while the picture is taken, and it opens over the same window as the
            // first one. One masked field with a text and one plain field with a help line show
            // both variants.
            auto tache = demanderTextes(
                page,
                {ChampDialogue{.libelle = s.choisir(u"Mot de passe", u"Password", u"Passwort"),
                               .initial = u"secret"_s,
                               .masque = true},
                 ChampDialogue{.libelle = s.choisir(u"Motif", u"Reason", u"Grund"),
                               .aide = s.choisir(u"Visible par le patient", u"Shown to the patient",
                                                 u"Für den Patienten sichtbar")}},
                s.choisir(u"Confirmer", u"Confirm", u"Bestätigen"),
                s.choisir(u"Annuler l’ordonnance", u"Cancel prescription", u"Rezept stornieren"),
                {},
                s.choisir(u"Cette action est définitive.", u"This cannot be undone.",
                          u"Das kann nicht rückgängig gemacht werden."));
            // Shown while the dialog is open, so that the second picture has the message bar and
            // the dialog together.
            afficherMessage(page, s.choisir(u"Fichier trop volumineux.", u"File too large.",
                                            u"Datei zu groß."));
            QTest::qWait(50);
            QVERIFY(f.fenetre.grab().save(dossier + u"/dialogue_textes_"_s + langue + u".png"_s));
            // Nobody answers this dialog, so it is closed by hand. The task must end before the
            // window is destroyed and the next language begins.
            f.fenetre.findChild<Dialogue*>()->fermer();
            QVERIFY(!attendre(std::move(tache)).has_value());
        }
    }
};

// Widgets need a QApplication before the first one is built, and this macro creates it ahead of
// the test object.
QTEST_MAIN(TestOrdUi)
#include "test_ord_ui.moc"
