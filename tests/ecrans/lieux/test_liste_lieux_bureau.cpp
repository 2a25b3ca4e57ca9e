// The wide place browser over sample places: grouping by region and by town, region chips
// and tiles, the accent-blind search and its open groups, the keyboard choice and the card,
// loading and empty messages, and the view kept per list across a new run. When
// SORVANE_CAPTURES names a folder, pictures of the three views in each language go there.

#include "attendre.h"
#include "banc_essai.h"
#include "donnees/commun/constantes.h"
#include "donnees/commun/preferences_affichage.h"
#include "donnees/pharmacies/pharmacie.h"
#include "ecrans/lieux/cles_lieux.h"
#include "ecrans/lieux/grille_tuiles_lieux.h"
#include "ecrans/lieux/liste_lieux_bureau.h"
#include "ecrans/lieux/puce_lieux.h"
#include "ecrans/liste_fiche/fiche/dans_panneau.h"
#include "ecrans/liste_fiche/fiche/fiche_vide.h"
#include "ecrans/liste_fiche/liste_bureau.h"
#include "ecrans/liste_fiche/message_liste.h"
#include "ecrans/liste_fiche/onglets_bureau.h"
#include "fenetre_test.h"
#include "noyau/preferences.h"
#include "socle_ui/theme.h"
#include "textes_peints.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>
#include <memory>

using Vue = ListeLieuxBureau::Vue;

namespace {

// Takes UTF-16 literals to keep the sample table short. The default location "#" stands for a
// place without one.
Pharmacie lieu(const char16_t* nom, const char16_t* region, const char16_t* ville,
               const char16_t* emplacement = u"#") {
    return Pharmacie({.nom = QString::fromUtf16(nom),
                      .region = QString::fromUtf16(region),
                      .ville = QString::fromUtf16(ville),
                      .emplacement = QString::fromUtf16(emplacement),
                      .contact = u"677 00 00 00"_qs});
}

// Sorted by lower-case name, as the stores give them.
Lieux lieuxExemple() {
    // The order matters: tests take places by position. The rows also hold the awkward cases:
    // blanks around " Yaoundé " and " Centre", the unknown region "Atlantis", an empty region, and
    // the towns "#" and "pas d'information", which count as no town. By region this makes 3 in
    // Centre, 4 in Littoral, 1 in Sud-Ouest and 2 without a known region.
    return enLieux(QList<Pharmacie>{
        lieu(u"Mount Cameroon Pharmacy", u"Sud-Ouest", u"Buea", u"Molyko"),
        lieu(u"Pharmacie Akwa", u"Littoral", u"Douala", u"Boulevard de la Liberté"),
        lieu(u"Pharmacie Bonamoussadi", u"Littoral", u"Douala", u"Carrefour Kotto"),
        lieu(u"Pharmacie de l'Évêché", u"Centre", u" Yaoundé ", u"Mvog-Ada"),
        lieu(u"Pharmacie du Lac", u"Centre", u"Yaoundé", u"Près du lac"),
        lieu(u"Pharmacie du Wouri", u"Littoral", u"Edéa", u"Face à la gare"),
        lieu(u"Pharmacie Inconnue", u"Atlantis", u"Kribi"),
        lieu(u"Pharmacie Mfoundi", u" Centre", u"Mbalmayo", u"Carrefour central"),
        lieu(u"Pharmacie sans région", u"", u"pas d'information"),
        lieu(u"Pharmacie sans ville", u"Littoral", u"#"),
    });
}

// What the tabs' data source does: it remembers each subscription and answers at once
// with the tab's list when it has one.
struct Source {
    // The list of each tab. A tab without an entry is still loading, while an entry holding an
    // empty list is loaded with nothing in it; the view shows different messages for the two.
    QHash<int, std::optional<Lieux>> donnees;
    // The tab's own text for an empty list, if it has one.
    QHash<int, std::optional<QString>> vides;
    std::optional<QString> note;
    // The callback of the latest subscription. A new subscription overwrites it, so a test that
    // wants to answer an old one must copy it first.
    ListeLieuxBureau::Afficher afficher;
    int abonnements = 0;

    // Sends the current state of a tab to the latest subscriber. A missing entry reads as an empty
    // optional, that is as still loading. Before the first subscription it does nothing.
    void envoyer(int onglet) {
        if (afficher)
            afficher(donnees.value(onglet), vides.value(onglet), note);
    }
};

// Holds the view with its fake source and turns what it shows into plain strings to compare. The
// source is declared first so that it outlives the view, whose callbacks use it. Those callbacks
// capture this, so a bench must stay at its address.
struct Banc {
    Source source;
    std::unique_ptr<ListeLieuxBureau> vue;
    // Owned by the view, as its child object.
    QAbstractItemModelTester* testeur = nullptr;

    // With donnees false no tab has a list and the view starts in its loading state. The id is the
    // key under which the display choice is stored, so two benches with the same id share it.
    explicit Banc(const QString& id = u"lieux"_qs, bool donnees = true) {
        if (donnees) {
            source.donnees[0] = lieuxExemple();
            // The second tab gets the places 1 to 3: Akwa, Bonamoussadi and the Évêché, thus two
            // in Douala and one in Yaoundé.
            source.donnees[1] = lieuxExemple().mid(1, 3);
        }
        ListeLieuxBureau::Arguments a{
            .indication = {u"Nom, ville ou quartier"_qs, u"Name, city or area"_qs,
                           u"Name, Stadt oder Viertel"_qs},
            .onglets = {{u"Toutes"_qs, u"All"_qs, u"Alle"_qs},
                        {u"De garde"_qs, u"On duty"_qs, u"Notdienst"_qs}},
            .contenuOnglet =
                [this](QObject*, int onglet, const ListeLieuxBureau::Afficher& afficher) {
                    // Counts the subscription and keeps its callback, then answers within the call
                    // if the tab has a list. That immediate answer is why the lists are filled
                    // before the view is built, and why the tests can compare right after a click.
                    ++source.abonnements;
                    source.afficher = afficher;
                    if (source.donnees.value(onglet))
                        source.envoyer(onglet);
                },
            .iconeDe =
                [](const Lieu&) {
                    return Icones::icone(Icones::material(u"local_pharmacy"),
                                         QColor::fromRgba(0xFF2E7D32));
                },
            .ficheDe =
                [](const LieuPartage& l) {
                    // The object name lets carte() tell a place's card from the empty card and
                    // from the information panel.
                    auto* carte = new QLabel(l->nom());
                    carte->setObjectName(u"carte"_qs);
                    return carte;
                },
            .texteNombre =
                [](int n) {
                    // The count text follows the language in force at the time of the call, with
                    // no plural rule, hence the "1 lieux" expected further down.
                    return S::courant().choisir(u"%1 lieux", u"%1 places", u"%1 Orte").arg(n);
                },
            .texteAucun = {u"Aucun lieu"_qs, u"No place"_qs, u"Kein Ort"_qs},
            .iconeFicheVide = Icones::material(u"local_pharmacy"),
            .texteFicheVide = {u"Choisissez un lieu"_qs, u"Choose a place"_qs,
                               u"Wählen Sie einen Ort"_qs},
            .pageInfos = new QLabel(u"Informations de la rubrique"_qs),
            .accueil = {},
            .idListe = id,
            .villeParOnglet = {{1, [](const Lieu& l) { return l.ville().trimmed().toUpper(); }}},
        };
        vue = std::make_unique<ListeLieuxBureau>(std::move(a));
        // The tester follows the model for the whole life of the view and reports a broken signal
        // or index as a test failure, so each test here also checks the model. The cast is needed
        // because the list hands out its model as const.
        testeur = new QAbstractItemModelTester(
            const_cast<ModeleListeBureau*>(vue->liste()->modele()),
            QAbstractItemModelTester::FailureReportingMode::QtTest, vue.get());
        vue->resize(1100, 700);
        vue->show();
        // Keyboard focus needs an active window, and several tests type or move with the keys.
        QApplication::setActiveWindow(vue.get());
    }

    ListeBureau* liste() const { return vue->liste(); }

    // The group titles of the rows, in order.
    QStringList groupes() const {
        // A row with a negative element is a group title; the others hold the position of a place
        // in affiches().
        QStringList titres;
        const ModeleListeBureau* modele = liste()->modele();
        for (int r = 0; r < modele->rowCount(); ++r)
            if (modele->ligne(r)->element < 0)
                titres.append(modele->ligne(r)->nom);
        return titres;
    }

    // The names of the place rows (those of open groups), in order.
    QStringList lignes() const {
        // visibles() lists positions in affiches(), the places left after filtering. Places in
        // closed groups are not in it, so the result is empty when no group is open.
        QStringList resultat;
        for (int element : liste()->modele()->visibles())
            resultat.append(vue->affiches()[element]->nom());
        return resultat;
    }

    // Clicks the middle of the title's row. The row has to lie within the viewport, which holds
    // for the small sample at this window size.
    void cliquerGroupe(const QString& titre) {
        const ModeleListeBureau* modele = liste()->modele();
        for (int r = 0; r < modele->rowCount(); ++r)
            if (modele->ligne(r)->element < 0 && modele->ligne(r)->nom == titre) {
                QListView* vueListe = liste()->vue();
                QTest::mouseClick(vueListe->viewport(), Qt::LeftButton, {},
                                  vueListe->visualRect(modele->index(r)).center());
                return;
            }
        // QFAIL leaves this helper and marks the test as failed; the calling test goes on with its
        // next line.
        QFAIL(qPrintable(u"no group "_qs + titre));
    }

    // Looks a chip up by its label in the current language and gives null when there is none.
    PuceLieux* puce(const QString& libelle) const {
        for (PuceLieux* p : vue->pucesRegions())
            if (p->text() == libelle)
                return p;
        return nullptr;
    }

    // The chips' counts and whether they can be tapped, as "label count" or "label count
    // (grey)", and the selected one.
    QStringList puces() const {
        // A count of -1 would mean a chip showing no number. Examples: "Toutes les régions 10 *"
        // is selected, "Est 0 (gris)" is disabled.
        QStringList resultat;
        for (PuceLieux* p : vue->pucesRegions())
            resultat.append(u"%1 %2%3%4"_qs.arg(p->text())
                                .arg(p->nombre().value_or(-1))
                                .arg(p->isEnabled() ? u""_qs : u" (gris)"_qs,
                                     p->selectionnee() ? u" *"_qs : u""_qs));
        return resultat;
    }

    // Region tiles carry a text with their number of towns and give three parts; town tiles have
    // none and give two.
    QStringList titresTuiles() const {
        QStringList resultat;
        for (const TuileLieux& t : vue->grille()->tuiles())
            resultat.append(t.villes
                                ? QString(t.titre + u" / "_qs + t.nombre + u" / "_qs + *t.villes)
                                : QString(t.titre + u" / "_qs + t.nombre));
        return resultat;
    }

    // The tiles are drawn by the grid itself and are not child widgets, so the click aims at the
    // box of the tile inside the grid.
    void cliquerTuile(const QString& titre) {
        const QList<TuileLieux>& tuiles = vue->grille()->tuiles();
        for (int i = 0; i < tuiles.size(); ++i)
            if (tuiles[i].titre == titre) {
                QTest::mouseClick(vue->grille(), Qt::LeftButton, {},
                                  vue->grille()->boite(i).center());
                return;
            }
        QFAIL(qPrintable(u"no tile "_qs + titre));
    }

    // Gives an empty string when something other than a place's card is shown, so a wrong panel
    // fails the comparison instead of crashing.
    QString carte() const {
        auto* carte = qobject_cast<QLabel*>(vue->ficheAffichee());
        return carte != nullptr && carte->objectName() == u"carte"_qs ? carte->text() : QString();
    }

    // The message can be in two spots: it replaces the whole content, or it sits inside the list
    // under the name "vide". An invisible message counts as none, since a list may keep a hidden
    // one.
    QString messageVide() const {
        auto* message = qobject_cast<MessageListe*>(vue->contenuAffiche());
        if (message == nullptr && vue->contenuAffiche() == liste())
            message = liste()->findChild<MessageListe*>(u"vide"_qs);
        return message != nullptr && message->isVisible() ? message->texte()->text() : QString();
    }
};

// The texts the list paints in the row of element, those in couleur only when it is given.
QStringList textesLigne(const ListeBureau* liste, int element, const QColor& couleur = {}) {
    QListView* vue = liste->vue();
    // An element is a position in affiches(), not a row: titles shift the rows, so it goes through
    // rangDe().
    const QModelIndex index = liste->modele()->index(liste->modele()->rangDe(element));
    QStyleOptionViewItem option;
    option.initFrom(vue->viewport());
    option.rect = vue->visualRect(index);
    option.font = vue->font();
    return textesPeints(
        vue->viewport()->size(),
        [&](QPainter* peintre) { vue->itemDelegate()->paint(peintre, option, index); }, couleur);
}

} // namespace

class TestListeLieuxBureau final : public QObject {
    Q_OBJECT

    BancEssai _banc;

    // A new run: the store read again from its file, the display preferences reloaded.
    void redemarrer() {
        // The order counts: the store is reopened first, the values in memory are dropped, then
        // the preferences are loaded. Without the reset, a value kept in memory could hide one
        // that was not written to the file.
        Preferences::instance().ouvrir(_banc.cheminPreferences());
        PreferencesAffichage::reinitialiser();
        attendre(PreferencesAffichage::charger());
    }

private Q_SLOTS:
    void init() {
        // Runs before each test and each data row. Removing the file before the reload brings back
        // the default view, and setting French undoes the language left by a test that switched to
        // English.
        QFile::remove(_banc.cheminPreferences());
        redemarrer();
        appliquerLangue(u"fr"_qs);
    }

    void clesDesLieux() {
        using namespace lieux_bureau;
        const Pharmacie a = lieu(u"A", u" Extrême-Nord ", u"  Maroua ");
        const Pharmacie b = lieu(u"B", u"extrême-nord", u"Pas d'information disponible");
        // Regions are trimmed but must then match the known name exactly: "extrême-nord" in lower
        // case gives no region.
        QCOMPARE(regionDe(a), u"Extrême-Nord"_qs);
        QCOMPARE(regionDe(b), QString());
        QCOMPARE(villeDe(a), u"Maroua"_qs);
        // A phrase saying there is no information counts as no town and gets the shared key
        // sansVille.
        QCOMPARE(villeDe(b), sansVille);
        // The rank is the position in the list of ten regions, from 0 for Adamaoua to 9 for
        // Sud-Ouest. An unknown region gets 99 and therefore sorts last.
        QCOMPARE(ordreRegion(u" Sud-Ouest "), 9);
        QCOMPARE(ordreRegion(u"Atlantis"), 99);
        QCOMPARE(ordreRegion(u"Adamaoua"), 0);
        QCOMPARE(cleTri(u"Édéa"_qs), u"edea"_qs);
        // The key for "no town" has to sort after a real town, even one starting with Z, to keep
        // that group at the end.
        QVERIFY(cleTri(u"Zoétélé"_qs) < cleTri(sansVille));
        QCOMPARE(titreRegion(QString()), u"Sans région"_qs);
        QCOMPARE(titreVille(sansVille), u"Sans ville"_qs);
        appliquerLangue(u"en"_qs);
        // Keys stay in French whatever the language; the title alone is translated. Filters and
        // groups can thus survive a change of language.
        QCOMPARE(titreRegion(u"Extrême-Nord"_qs), u"Far North"_qs);
        QCOMPARE(titreVille(sansVille), u"No city"_qs);
    }

    void groupesParRegionPuisParVille() {
        Banc b;
        // By region, every group closed, the unknown regions last.
        QCOMPARE(b.groupes(),
                 (QStringList{u"Centre"_qs, u"Littoral"_qs, u"Sud-Ouest"_qs, u"Sans région"_qs}));
        QVERIFY(b.lignes().isEmpty());
        QCOMPARE(b.vue->compte()->text(), u"10 lieux"_qs);
        // The region chips add up to 3 + 4 + 1 = 8, not 10: the two places without a known region
        // have no chip and count under "all regions" alone. Regions with no place keep a greyed
        // chip, so the row of chips does not move.
        QCOMPARE(b.puces(),
                 (QStringList{u"Toutes les régions 10 *"_qs, u"Adamaoua 0 (gris)"_qs,
                              u"Centre 3"_qs, u"Est 0 (gris)"_qs, u"Extrême-Nord 0 (gris)"_qs,
                              u"Littoral 4"_qs, u"Nord 0 (gris)"_qs, u"Nord-Ouest 0 (gris)"_qs,
                              u"Ouest 0 (gris)"_qs, u"Sud 0 (gris)"_qs, u"Sud-Ouest 1"_qs}));

        // A header opens its group; the group keeps the source's order by name.
        b.cliquerGroupe(u"Centre"_qs);
        // The set holds the groups moved away from their default state. By region the default is
        // closed, so "Centre" in the set means open.
        QCOMPARE(b.vue->basculees(), QSet<QString>{u"Centre"_qs});
        QCOMPARE(b.lignes(), (QStringList{u"Pharmacie de l'Évêché"_qs, u"Pharmacie du Lac"_qs,
                                          u"Pharmacie Mfoundi"_qs}));

        // A greyed chip ignores taps; a region groups its places by town, open, the
        // places without a town last.
        QTest::mouseClick(b.puce(u"Adamaoua"_qs), Qt::LeftButton);
        // An empty optional means no region chosen. It differs from a chosen region with an empty
        // name, which the tiles test uses.
        QVERIFY(!b.vue->region());
        QTest::mouseClick(b.puce(u"Littoral"_qs), Qt::LeftButton);
        QCOMPARE(b.vue->region().value_or(u"-"_qs), u"Littoral"_qs);
        // Choosing a region clears the set, because the groups are now towns and open by default.
        // From here on, a title in the set means a closed group.
        QVERIFY(b.vue->basculees().isEmpty());
        QCOMPARE(b.groupes(), (QStringList{u"Douala"_qs, u"Edéa"_qs, u"Sans ville"_qs}));
        QCOMPARE(b.lignes(), (QStringList{u"Pharmacie Akwa"_qs, u"Pharmacie Bonamoussadi"_qs,
                                          u"Pharmacie du Wouri"_qs, u"Pharmacie sans ville"_qs}));
        QCOMPARE(b.vue->compte()->text(), u"4 lieux"_qs);
        QVERIFY(b.puce(u"Littoral"_qs)->selectionnee());
        QVERIFY(!b.puce(u"Toutes les régions"_qs)->selectionnee());
        // A header now closes its group.
        b.cliquerGroupe(u"Douala"_qs);
        QCOMPARE(b.lignes(), (QStringList{u"Pharmacie du Wouri"_qs, u"Pharmacie sans ville"_qs}));

        // Another tab keeps the region and groups by its own town key.
        QTest::mouseClick(b.vue->onglets()->onglets()[1], Qt::LeftButton);
        QCOMPARE(b.vue->ongletCourant(), 1);
        QCOMPARE(b.vue->region().value_or(u"-"_qs), u"Littoral"_qs);
        // This tab groups by its own key, the town in upper case. Of its three places two are in
        // Littoral, both in Douala, hence one group.
        QCOMPARE(b.groupes(), QStringList{u"DOUALA"_qs});
        QCOMPARE(b.lignes(), (QStringList{u"Pharmacie Akwa"_qs, u"Pharmacie Bonamoussadi"_qs}));

        // The chosen region's chip clears the choice; the tab with a town key stays open
        // and grouped by town, with the region as the rows' note.
        QTest::mouseClick(b.puce(u"Littoral"_qs), Qt::LeftButton);
        QVERIFY(!b.vue->region());
        // With no region chosen this tab still shows towns, where the first tab would go back to
        // closed region groups. The blanks around " Yaoundé " are trimmed by the key.
        QCOMPARE(b.groupes(), (QStringList{u"DOUALA"_qs, u"YAOUNDÉ"_qs}));
        QCOMPARE(b.lignes().size(), 3);
    }

    void tuilesParRegionPuisParVille() {
        Banc b;
        QTest::mouseClick(b.vue->boutonVue(Vue::tuiles), Qt::LeftButton);
        // The content shown is two levels above the grid: the grid's parent, then the parent of
        // that one.
        QCOMPARE(b.vue->contenuAffiche(), b.vue->grille()->parentWidget()->parentWidget());
        // The number of towns counts distinct keys, with "no town" as one of them. Centre has
        // Yaoundé twice and Mbalmayo, so 2; Littoral has Douala, Edéa and no town, so 3.
        QCOMPARE(b.titresTuiles(), (QStringList{u"Centre / 3 lieux / 2 villes"_qs,
                                                u"Littoral / 4 lieux / 3 villes"_qs,
                                                u"Sud-Ouest / 1 lieux / 1 ville"_qs,
                                                u"Sans région / 2 lieux / 2 villes"_qs}));
        // The region without a known name is a choice too: its towns, no chip selected.
        b.cliquerTuile(u"Sans région"_qs);
        // The region is set, but to an empty string. The fallback "-" would show up here if it
        // were not set at all.
        QCOMPARE(b.vue->region().value_or(u"-"_qs), QString());
        QCOMPARE(b.titresTuiles(),
                 (QStringList{u"Kribi / 1 lieux"_qs, u"Sans ville / 1 lieux"_qs}));
        QVERIFY(std::none_of(b.vue->pucesRegions().begin(), b.vue->pucesRegions().end(),
                             [](PuceLieux* p) { return p->selectionnee(); }));
        // A town leaves the tiles for its rows, though the switch still shows the tiles.
        b.cliquerTuile(u"Kribi"_qs);
        QCOMPARE(b.vue->ville().value_or(u"-"_qs), u"Kribi"_qs);
        QCOMPARE(b.vue->contenuAffiche(), b.liste());
        QCOMPARE(b.lignes(), QStringList{u"Pharmacie Inconnue"_qs});
        QCOMPARE(b.vue->compte()->text(), u"1 lieux"_qs);
        // The switch tells the chosen view and the content what is on screen; the two differ while
        // a town is open from the tiles.
        QVERIFY(b.vue->boutonVue(Vue::tuiles)->property("choisie").toBool());
        QVERIFY(b.vue->puceVille() != nullptr);
        QCOMPARE(b.vue->puceVille()->text(), u"Kribi"_qs);
        // The town chip brings the tiles back; "all regions" the region tiles.
        QTest::mouseClick(b.vue->puceVille(), Qt::LeftButton);
        // Removing the town keeps the region, so its two town tiles come back. The next click
        // removes the region too and gives the four region tiles.
        QVERIFY(!b.vue->ville());
        QCOMPARE(b.titresTuiles().size(), 2);
        QTest::mouseClick(b.puce(u"Toutes les régions"_qs), Qt::LeftButton);
        QCOMPARE(b.titresTuiles().size(), 4);
        // A search leaving nothing shows the no-place message.
        QTest::keyClicks(b.vue->champ(), u"zzz"_qs);
        // In the tiles view the message takes the place of the grid, so it is found as the content
        // itself.
        QCOMPARE(b.messageVide(), u"Aucun lieu"_qs);
    }

    void rechercheSansAccents_data() {
        QTest::addColumn<QString>("requete");
        QTest::addColumn<QStringList>("attendus");
        // Query and data are both folded, so capitals without accents find "Évêché".
        QTest::newRow("accents du nom") << u"EVECHE"_qs << QStringList{u"Pharmacie de l'Évêché"_qs};
        // Blanks are trimmed on the query's side; the town of one of the two places has blanks of
        // its own.
        QTest::newRow("ville, espaces autour")
            << u"  yaounde "_qs << QStringList{u"Pharmacie de l'Évêché"_qs, u"Pharmacie du Lac"_qs};
        QTest::newRow("quartier") << u"kotto"_qs << QStringList{u"Pharmacie Bonamoussadi"_qs};
        // Folding works the other way round too: the typed "é" finds the plain "E" of "Edéa".
        QTest::newRow("accent tapé") << u"édéa"_qs << QStringList{u"Pharmacie du Wouri"_qs};
        QTest::newRow("rien") << u"zzz"_qs << QStringList{};
    }

    void rechercheSansAccents() {
        QFETCH(QString, requete);
        QFETCH(QStringList, attendus);
        Banc b;
        // Typed text, accents included (key clicks only type ASCII).
        b.vue->champ()->insert(requete);
        // Searching opens every group.
        QCOMPARE(b.lignes(), attendus);
        QCOMPARE(b.vue->compte()->text(), u"%1 lieux"_qs.arg(attendus.size()));
        QCOMPARE(b.messageVide(), attendus.isEmpty() ? u"Aucun lieu"_qs : QString());
    }

    void rechercheOuvreLesGroupesSansToucherAuxBascules() {
        Banc b;
        b.cliquerGroupe(u"Sud-Ouest"_qs);
        QCOMPARE(b.lignes(), QStringList{u"Mount Cameroon Pharmacy"_qs});
        QTest::keyClicks(b.vue->champ(), u"pharm"_qs);
        // "pharm" is in each of the ten names, "Mount Cameroon Pharmacy" included, so the ten rows
        // show that the search opened the groups that were closed.
        QCOMPARE(b.lignes().size(), 10);
        // Headers cannot be tapped while searching.
        b.cliquerGroupe(u"Centre"_qs);
        // The click on a title during the search left the set as it was. Had "Centre" been added,
        // its group would stand open once the field is cleared.
        QCOMPARE(b.vue->basculees(), QSet<QString>{u"Sud-Ouest"_qs});
        QCOMPARE(b.lignes().size(), 10);
        b.vue->champ()->clear();
        // Clearing the field brings back the state from before the search: one open group.
        QCOMPARE(b.lignes(), QStringList{u"Mount Cameroon Pharmacy"_qs});
    }

    void choixAuClavierMontreLaFiche() {
        Banc b;
        // Before a place is chosen, the card side shows the empty card.
        QVERIFY(qobject_cast<FicheVide*>(b.vue->ficheAffichee()) != nullptr);
        QTest::mouseClick(b.puce(u"Littoral"_qs), Qt::LeftButton);
        b.liste()->vue()->setFocus();
        // With nothing selected, Down goes to the first place and skips the title "Douala" above
        // it.
        QTest::keyClick(b.liste()->vue(), Qt::Key_Down);
        QCOMPARE(b.carte(), u"Pharmacie Akwa"_qs);
        // The selection is a position in affiches(), so it is 0 although the place is on row 1,
        // below its group's title.
        QCOMPARE(b.liste()->selection(), 0);
        QTest::keyClick(b.liste()->vue(), Qt::Key_Down);
        QCOMPARE(b.carte(), u"Pharmacie Bonamoussadi"_qs);
        QTest::keyClick(b.liste()->vue(), Qt::Key_End);
        QCOMPARE(b.carte(), u"Pharmacie sans ville"_qs);
        // The four places fit on one page, so Page Up from the last goes to the first, and stops
        // on a place, not on the title above.
        QTest::keyClick(b.liste()->vue(), Qt::Key_PageUp);
        QCOMPARE(b.carte(), u"Pharmacie Akwa"_qs);
        QCOMPARE(b.vue->choisi()->nom(), u"Pharmacie Akwa"_qs);

        // The information button shows the section's page in a side panel, and back.
        QTest::mouseClick(b.vue->boutonInfos(), Qt::LeftButton);
        QVERIFY(b.vue->infos());
        // The page of the section sits in a panel that takes the place of the card; the selection
        // in the list is kept meanwhile.
        QVERIFY(qobject_cast<DansPanneau*>(b.vue->ficheAffichee()) != nullptr);
        // Choosing a place closes the page.
        QTest::keyClick(b.liste()->vue(), Qt::Key_Down);
        QVERIFY(!b.vue->infos());
        // Down starts from the place selected before the panel opened, Akwa, and so reaches
        // Bonamoussadi.
        QCOMPARE(b.carte(), u"Pharmacie Bonamoussadi"_qs);

        // The chosen place keeps its card when a filter hides it; its row is chosen again
        // when it comes back.
        QTest::keyClicks(b.vue->champ(), u"wouri"_qs);
        QCOMPARE(b.carte(), u"Pharmacie Bonamoussadi"_qs);
        // The choice and the row are separate: the chosen place stays, but it has no row under
        // this filter, so there is no selection.
        QVERIFY(!b.liste()->selection());
        b.vue->champ()->clear();
        // The row is found again from the chosen place, at position 1 among the Littoral places.
        QCOMPARE(b.liste()->selection(), 1);
        // A click chooses too.
        QListView* vueListe = b.liste()->vue();
        // Place 2 is the Wouri one. Two titles, Douala and Edéa, stand above it, so its row is 4.
        const int rang = b.liste()->modele()->rangDe(2);
        QTest::mouseClick(vueListe->viewport(), Qt::LeftButton, {},
                          vueListe->visualRect(b.liste()->modele()->index(rang)).center());
        QCOMPARE(b.carte(), u"Pharmacie du Wouri"_qs);
    }

    void changementDeLangueGardeLEtat() {
        Banc b;
        QTest::mouseClick(b.puce(u"Littoral"_qs), Qt::LeftButton);
        QTest::keyClicks(b.vue->champ(), u"pharm"_qs);
        // The key goes straight to the list, so the text field keeps its content.
        QTest::keyClick(b.liste()->vue(), Qt::Key_Down);
        QCOMPARE(b.carte(), u"Pharmacie Akwa"_qs);

        appliquerLangue(u"en"_qs);
        // The application posts the change to its windows.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(b.vue->champ()->placeholderText(), u"Name, city or area"_qs);
        QCOMPARE(b.vue->champ()->text(), u"pharm"_qs);
        QCOMPARE(b.vue->onglets()->onglets()[1]->text(), u"On duty"_qs);
        QCOMPARE(b.vue->boutonInfos()->toolTip(), u"Information"_qs);
        QCOMPARE(b.vue->boutonVue(Vue::compacte)->toolTip(), u"Compact"_qs);
        QCOMPARE(b.vue->boutonVue(Vue::tuiles)->toolTip(), u"Tiles"_qs);
        QVERIFY(b.puce(u"All regions"_qs) != nullptr);
        // The chip is rebuilt with its English label, while "Littoral" reads the same in both
        // languages.
        QVERIFY(b.puce(u"South-West"_qs) != nullptr);
        QVERIFY(b.puce(u"Littoral"_qs)->selectionnee());
        QCOMPARE(b.vue->compte()->text(), u"4 places"_qs);
        // The titles are made again in the new language, and the group without a town stays last
        // although its title changed.
        QCOMPARE(b.groupes(), (QStringList{u"Douala"_qs, u"Edéa"_qs, u"No city"_qs}));
        QCOMPARE(b.carte(), u"Pharmacie Akwa"_qs);
        QCOMPARE(b.liste()->selection(), 0);
        // One subscription at the start and one after the change of language, since the source may
        // give translated texts. Choosing a region and searching work on the list already
        // received.
        QCOMPARE(b.source.abonnements, 2);
    }

    void chargementPuisListeVide() {
        Banc b(u"lieux"_qs, false);
        auto* chargement = qobject_cast<MessageListe*>(b.vue->contenuAffiche());
        QVERIFY(chargement != nullptr && chargement->chargement());
        QCOMPARE(chargement->texte()->text(), u"Chargement des données…"_qs);

        // An empty source list shows the tab's own message; the tiles view the general one.
        b.source.donnees[0] = Lieux();
        b.source.vides[0] = u"Aucune pharmacie de garde"_qs;
        b.source.note = u"Garde du 17/12/2026"_qs;
        b.source.envoyer(0);
        // The tab's own text is used in the list, and the count follows as "0 lieux".
        QCOMPARE(b.messageVide(), u"Aucune pharmacie de garde"_qs);
        QCOMPARE(b.vue->compte()->text(), u"0 lieux"_qs);
        QVERIFY(b.vue->note()->isVisibleTo(b.vue.get()));
        QCOMPARE(b.vue->note()->text(), u"Garde du 17/12/2026"_qs);
        QTest::mouseClick(b.vue->boutonVue(Vue::tuiles), Qt::LeftButton);
        QCOMPARE(b.messageVide(), u"Aucun lieu"_qs);

        // A tab change ends the subscription: a late answer of the old one is dropped.
        const ListeLieuxBureau::Afficher ancien = b.source.afficher;
        QTest::mouseClick(b.vue->onglets()->onglets()[1], Qt::LeftButton);
        // The second tab has no list, so nothing answers its subscription and the loading message
        // stays.
        QVERIFY(qobject_cast<MessageListe*>(b.vue->contenuAffiche())->chargement());
        // Ten places arrive through the old callback. If the view took them, they would appear
        // under the wrong tab and the loading message would be gone.
        ancien(lieuxExemple(), std::nullopt, std::nullopt);
        QVERIFY(qobject_cast<MessageListe*>(b.vue->contenuAffiche())->chargement());
    }

    void vueGardeeApresRedemarrage() {
        {
            // The block ends the first view before the restart, as closing the program would.
            Banc b;
            QCOMPARE(b.vue->vue(), Vue::liste);
            QTest::mouseClick(b.vue->boutonVue(Vue::compacte), Qt::LeftButton);
            QCOMPARE(b.vue->vue(), Vue::compacte);
            QVERIFY(b.vue->enTeteColonnes()->isVisibleTo(b.vue.get()));
            // The row height tells the views apart in the model: 40 pixels for the compact one,
            // against 62 for the default list below.
            QCOMPARE(b.liste()->modele()->hauteurLigne(), 40);
        }
        redemarrer();
        Banc suivant;
        // The new view reads the choice from the reloaded preferences, since the two benches share
        // nothing else than the list's id.
        QCOMPARE(suivant.vue->vue(), Vue::compacte);
        QVERIFY(suivant.vue->boutonVue(Vue::compacte)->property("choisie").toBool());
        QCOMPARE(suivant.liste()->modele()->hauteurLigne(), 40);
        // Another list keeps its own view.
        Banc autre(u"etablissements"_qs);
        // The choice is stored under the list's id, so an id with nothing stored starts in the
        // default view.
        QCOMPARE(autre.vue->vue(), Vue::liste);
        QCOMPARE(autre.liste()->modele()->hauteurLigne(), 62);
    }

    void vueLueDesPreferences_data() {
        QTest::addColumn<QString>("enregistree");
        QTest::addColumn<int>("attendue");
        QTest::newRow("rien") << QString() << static_cast<int>(Vue::liste);
        QTest::newRow("tuiles") << u"tuiles"_qs << static_cast<int>(Vue::tuiles);
        QTest::newRow("compacte") << u"compacte"_qs << static_cast<int>(Vue::compacte);
        // Stored names are matched with their case. "Tuiles" is not a known name and falls back to
        // the list, as a missing value does.
        QTest::newRow("inconnue") << u"Tuiles"_qs << static_cast<int>(Vue::liste);
    }

    void vueLueDesPreferences() {
        QFETCH(QString, enregistree);
        QFETCH(int, attendue);
        // A null string means that nothing is saved for this row, which leaves the preference
        // absent instead of empty.
        if (!enregistree.isNull())
            PreferencesAffichage::enregistrerVueListe(u"lieux"_qs, enregistree);
        // Saved, then read again from the file, so the test covers the writing as well as the
        // reading.
        redemarrer();
        Banc b;
        QCOMPARE(static_cast<int>(b.vue->vue()), attendue);
        // The list is the content for both the normal and the compact view; the tiles alone
        // replace it.
        QCOMPARE(b.vue->contenuAffiche() == b.liste(), attendue != static_cast<int>(Vue::tuiles));
    }

    // A title or a location too long for its row ends with "…", and the searched text
    // stays red on what shows of it. The town column is only as wide as the town: beside a
    // short one, a title that would not fit beside 140 pixels shows whole.
    void textesCoupes() {
        Banc b;
        const auto lieuDe = [](const QString& nom, const QString& ville, const QString& quartier) {
            return Pharmacie(
                {.nom = nom, .region = u"Littoral"_qs, .ville = ville, .emplacement = quartier});
        };
        const QString longue = u"Hôpital de District de Bonamoussadi et des Environs de Kotto"_qs;
        const QString quartier = u"Carrefour Kotto, derrière la station, en face du marché"_qs;
        // A title wider than the room a 140-pixel town column leaves, narrower than the room
        // "Buea" leaves; the row's content box is known once a row shows.
        b.source.donnees[0] = enLieux(QList<Pharmacie>{lieuDe(u"Z"_qs, u"Buea"_qs, {})});
        b.source.envoyer(0);
        // The search opens the group, so that a row is shown and its content box can be measured.
        QTest::keyClicks(b.vue->champ(), u"z"_qs);
        QTRY_VERIFY(!b.liste()->zoneContenu(0).isEmpty());
        const QFont base = b.liste()->vue()->font();
        // The sizes and weight must match those used to paint the row, or the widths computed here
        // would say nothing about what fits.
        const QFontMetrics titre(Theme::police(base, 15, QFont::DemiBold));
        // The width that the title and the town share. The limits below take the town's width and
        // a gap of 10 from it; for a column of 140 pixels that makes 150.
        const int place = b.liste()->zoneContenu(0).width() - 34 - 12;
        const int ville = QFontMetrics(Theme::police(base, 14)).horizontalAdvance(u"Buea"_qs);
        QString moyen = u"Pharmacie"_qs;
        // Adds one word at a time until the title is wider than the room beside a 140-pixel
        // column. This keeps the test independent of the fonts on the machine, where a fixed title
        // might fit or not.
        for (const QString& mot :
             u"de la Grande Route du Marché Central et du Stade Omnisports"_qs.split(u' ')) {
            if (titre.horizontalAdvance(moyen) > place - 150)
                break;
            moyen += u' ' + mot;
        }
        // Checks that the title landed between the two limits: too wide beside 140 pixels, but
        // fitting beside "Buea". If the fonts allow no such title, the test stops here with a
        // clear cause.
        QVERIFY(titre.horizontalAdvance(moyen) > place - 150);
        QVERIFY(titre.horizontalAdvance(moyen) < place - ville - 10);
        b.vue->champ()->clear();

        b.source.donnees[0] = enLieux(QList<Pharmacie>{lieuDe(longue, u"Douala"_qs, quartier),
                                                       lieuDe(moyen, u"Buea"_qs, {})});
        b.source.envoyer(0);
        QTest::keyClicks(b.vue->champ(), u"a"_qs); // both places, their groups open
        QTRY_COMPARE(b.lignes().size(), 2);
        // Looks up which position the long name has instead of assuming the order of the places.
        const int coupee = b.vue->affiches()[0]->nom() == longue ? 0 : 1;
        QStringList textes = textesLigne(b.liste(), coupee);
        // Sorting makes the positions certain whatever the order of painting: "Carrefour", then
        // "Douala", then "Hôpital".
        textes.sort(); // the location, the town, the title
        QVERIFY2(textes.size() == 3, qPrintable(textes.join(u'|')));
        QVERIFY2(textes[0].startsWith(u"Carrefour"_qs) && textes[0].endsWith(u'…'),
                 qPrintable(textes[0]));
        QCOMPARE(textes[1], u"Douala"_qs);
        // The cut title must also fit: its width with the ellipsis stays within the shared room.
        QVERIFY2(textes[2].startsWith(u"Hôpital de"_qs) && textes[2].endsWith(u'…') &&
                     titre.horizontalAdvance(textes[2]) <= place,
                 qPrintable(textes[2]));
        // value(0) gives an empty string when nothing is painted, so the comparison fails with a
        // message instead of going out of range.
        QCOMPARE(textesLigne(b.liste(), 1 - coupee).value(0), moyen);

        // A highlight cut by the ellipsis shows on its visible part.
        b.vue->champ()->clear();
        // This is the end of the long name, so the match starts in the visible part and runs past
        // the cut. It has no accents, as key clicks type ASCII.
        const QString occurrence = u"District de Bonamoussadi et des Environs de Kotto"_qs;
        QTest::keyClicks(b.vue->champ(), occurrence.toLower());
        QTRY_COMPARE(b.lignes(), QStringList{longue});
        const QStringList rouges = textesLigne(b.liste(), 0, Theme::rougeVif);
        QCOMPARE(rouges.size(), 1);
        // The red text is the ellipsis plus a beginning of the match. The size above 1 rules out a
        // highlight reduced to the ellipsis.
        QVERIFY2(rouges[0].size() > 1 && rouges[0].endsWith(u'…') &&
                     occurrence.startsWith(rouges[0].chopped(1)),
                 qPrintable(rouges[0]));
    }

    void soixanteMilleLieux() {
        Banc b(u"lieux"_qs, false);
        QList<Pharmacie> beaucoup;
        const QStringList villes = {u"Douala"_qs, u"Yaoundé"_qs, u"Garoua"_qs, u"#"_qs};
        // The region changes with i modulo 10 and the town with i modulo 4, so a region has 6,000
        // places. Names are padded to five digits, which makes the order by name the same as the
        // order by number.
        for (int i = 0; i < 60000; ++i)
            beaucoup.append(Pharmacie({.nom = u"Pharmacie %1"_qs.arg(i, 5, 10, QLatin1Char('0')),
                                       .region = constantes::listeDesRegion[i % 10],
                                       .ville = villes[i % villes.size()],
                                       .emplacement = u"Rue %1"_qs.arg(i),
                                       .contact = {}}));
        b.source.donnees[0] = enLieux(beaucoup);
        b.source.envoyer(0);
        QCOMPARE(b.vue->compte()->text(), u"60000 lieux"_qs);
        QTest::mouseClick(b.puce(u"Littoral"_qs), Qt::LeftButton);
        // Littoral is region 4 of the list, so it keeps the numbers ending in 4: 4, 14, up to
        // 59994.
        QCOMPARE(b.vue->affiches().size(), 6000);
        b.liste()->vue()->setFocus();
        QTest::keyClick(b.liste()->vue(), Qt::Key_End);
        // Numbers ending in 4 are even, so modulo 4 they give 0 or 2: Douala or Garoua. Garoua is
        // the last group, and 59994 leaves 2, so it is the last row.
        QCOMPARE(b.carte(), u"Pharmacie 59994"_qs);
        // The locations "Rue 5999" and "Rue 59990" to "Rue 59999" contain the query. The region is
        // still chosen, and of those numbers 59994 alone ends in 4.
        QTest::keyClicks(b.vue->champ(), u"rue 5999"_qs);
        QCOMPARE(b.vue->affiches().size(), 1);
    }

    void captures() {
        const QString dossier = qEnvironmentVariable("SORVANE_CAPTURES");
        // Without the variable the test is reported as skipped, not as passed.
        if (dossier.isEmpty())
            QSKIP("SORVANE_CAPTURES names no folder");
        QDir().mkpath(dossier);
        for (const QString& langue : {u"fr"_qs, u"en"_qs, u"de"_qs}) {
            appliquerLangue(langue);
            for (const Vue vue : {Vue::liste, Vue::compacte, Vue::tuiles}) {
                // A new bench for each of the nine pictures clears the region, the search and the
                // open groups. The view itself is remembered through the preferences, so it is
                // chosen again with a click each time.
                Banc b;
                QVERIFY(QTest::qWaitForWindowExposed(b.vue.get()));
                QTest::mouseClick(b.vue->boutonVue(vue), Qt::LeftButton);
                if (vue == Vue::liste) {
                    b.cliquerGroupe(u"Centre"_qs);
                    b.cliquerGroupe(u"Littoral"_qs);
                } else if (vue == Vue::compacte) {
                    // Chosen by position, since labels change with the language: 0 is "all
                    // regions" and 5 is Littoral.
                    QTest::mouseClick(b.vue->pucesRegions()[5], Qt::LeftButton);
                }
                b.liste()->vue()->setFocus();
                QTest::keyClick(b.liste()->vue(), Qt::Key_Down);
                QTest::keyClick(b.liste()->vue(), Qt::Key_Down);
                // Lets the event loop run so that pending layout and painting are done before the
                // picture is taken.
                QTest::qWait(50);
                // The name joins the view and the language, so no picture overwrites another; a
                // file that cannot be written fails the test.
                QVERIFY(b.vue->grab().save(dossier + u"/lieux_bureau_"_qs +
                                           ListeLieuxBureau::nomVue(vue) + u"_"_qs + langue +
                                           u".png"_qs));
            }
        }
    }
};

QTEST_MAIN(TestListeLieuxBureau)
#include "test_liste_lieux_bureau.moc"
