/*
 * Gives catalogue pages their common look: colours and glyphs looked up in fixed tables, short
 * texts in three languages, and ready-made widgets. A page puts a ChampFiltreCatalogue and a count
 * label in its column through ajouterFiltre, and itself writes the texts into the labels. The back
 * arrow of BarreTitreCatalogue goes through fermerPage, which finds the navigator from the widget
 * it is given.
 */
#include "ecrans/medicaments/elements_catalogue.h"

#include "donnees/generated/l10n.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>

namespace elements_catalogue {

namespace {

// The strings are views on literals, which lets the table be constexpr; couleur is 0xAARRGGBB.
struct Categorie {
    QStringView nom;
    QStringView glyphe;
    QRgb couleur;
};

// The names are lookup keys, compared character for character with accents and case: changing one
// here without changing the data sends that category to the fallback. "Autres" is an ordinary row
// with its own glyph and colour, not the fallback.
constexpr Categorie categories[] = {
    {u"Anesthésie et Réanimation", u"airline_seat_flat", 0xFF03A9F4},
    {u"Antalgiques et Anti-inflammatoires", u"healing", 0xFF9C27B0},
    {u"Antibactériens", u"bug_report", 0xFFF44336},
    {u"Antifongiques", u"grass", 0xFF795548},
    {u"Antihistaminiques et Antiallergiques", u"spa", 0xFFFF9800},
    {u"Antiparasitaires", u"pest_control", 0xFF5D4037},
    {u"Antiseptiques et Désinfectants", u"clean_hands", 0xFF00BCD4},
    {u"Antispasmodiques", u"waves", 0xFF8BC34A},
    {u"Antiviraux", u"coronavirus", 0xFF673AB7},
    {u"Cardiovasculaire", u"favorite", 0xFFE91E63},
    {u"Dermatologie", u"face_retouching_natural", 0xFF8D6E63},
    {u"Endocrinologie et Métabolisme", u"science", 0xFF3F51B5},
    {u"Gastro-entérologie", u"restaurant", 0xFF4CAF50},
    {u"Gynécologie et Obstétrique", u"pregnant_woman", 0xFFEC407A},
    {u"Hémostase et Thrombose", u"bloodtype", 0xFFC62828},
    {u"Immunologie et Cancérologie", u"shield", 0xFF607D8B},
    {u"Neurologie et Psychiatrie", u"psychology", 0xFF512DA8},
    {u"Ophtalmologie", u"visibility", 0xFF2196F3},
    {u"Pneumologie et ORL", u"air", 0xFF009688},
    {u"Urologie", u"water_drop", 0xFF1976D2},
    {u"Vitamines et Suppléments", u"medication", 0xFFFF5722},
    {u"Autres", u"category", 0xFF757575},
};
// Kept out of the table, so its name is never compared.
constexpr Categorie autreCategorie{u"", u"medication", 0xFF0494DA};

// The reference points to static data and stays valid after the call. "Urologie" finds its row,
// while "urologie" runs through the whole table and gets autreCategorie.
const Categorie& categorie(const QString& nom) {
    for (const Categorie& c : categories)
        if (c.nom == nom)
            return c;
    return autreCategorie;
}

constexpr QRgb couleursSousClasses[] = {0xFF0494DA, 0xFF2E7D32, 0xFF6F612F, 0xFF7B1FA2,
                                        0xFFD84315, 0xFF00838F, 0xFF5D4037, 0xFF1565C0,
                                        0xFFC62828, 0xFF00695C, 0xFF4527A0, 0xFF558B2F};

const QColor grisGlyphe = QColor::fromRgba(0xFF9E9E9E);

} // namespace

Icones::Glyphe getCategoryIcon(const QString& nom) {
    return Icones::material(categorie(nom).glyphe);
}

QColor getCategoryColor(const QString& nom) {
    return QColor::fromRgba(categorie(nom).couleur);
}

// The remainder is taken twice because % keeps the sign in C++: 13 gives colour 1, and -1 gives -1
// + 12 = 11, the last one, instead of an index before the array. The count comes from the array,
// so colours can be added without touching this.
QColor getSubClassColor(int i) {
    constexpr int nombre = int(std::size(couleursSousClasses));
    return QColor::fromRgba(couleursSousClasses[((i % nombre) + nombre) % nombre]);
}

QString texteResultats(const S& s, qsizetype m) {
    return QString::number(m) +
           s.choisir(u" résultat(s) trouvé(s)", u" result(s) found", u" Ergebnis(se) gefunden");
}

// q goes in as typed, unescaped, so the label that shows it must be in plain text, as the one in
// AucunResultatCatalogue is.
QString texteAucunResultat(const S& s, const QString& q) {
    return s.choisir(QStringLiteral("Aucun résultat pour «\u00A0%1\u00A0»").arg(q),
                     QStringLiteral("No results for \"%1\"").arg(q),
                     QStringLiteral("Keine Ergebnisse für „%1“").arg(q));
}

// Both items go to the end of colonne, so the moment of the call decides where the filter stands
// in the page: before the list is added, to be above it. page serves only to choose the font. The
// label's text is left to the caller.
void ajouterFiltre(QWidget* page, QVBoxLayout* colonne, ChampFiltreCatalogue* champ,
                   QLabel* resultats) {
    auto* zoneChamp = new QVBoxLayout;
    zoneChamp->setContentsMargins(12, 12, 12, 12);
    zoneChamp->addWidget(champ);
    colonne->addLayout(zoneChamp);

    resultats->setObjectName(QStringLiteral("resultats"));
    resultats->setTextFormat(Qt::PlainText);
    resultats->setFont(elements_bureau::police(page, 13));
    resultats->setContentsMargins(12, 0, 12, 4);
    // The palette is copied and given back with one role changed, which keeps the label's other
    // colours.
    QPalette gris = resultats->palette();
    gris.setColor(QPalette::WindowText, grisResultat);
    resultats->setPalette(gris);
    colonne->addWidget(resultats);
}

// Any widget inside the page will do, since the page is looked up from it. A widget with no
// navigator above it closes nothing.
void fermerPage(QWidget* widget) {
    Navigateur* navigateur = Navigateur::le(widget);
    if (navigateur != nullptr)
        navigateur->retirer(navigateur->pageContenant(widget));
}

} // namespace elements_catalogue

using elements_bureau::police;

BarreTitreCatalogue::BarreTitreCatalogue(const QColor& fond, const QColor& encre, QWidget* parent)
    : QWidget(parent), _retour(boutonGlyphe(this, u"arrow_back", QStringLiteral("retour"), encre)),
      _titre(new QLabel(this)) {
    setObjectName(QStringLiteral("barreTitre"));
    // Without this a plain child widget does not paint its Window colour, and fond would not show.
    // The title takes encre through the inherited palette; the arrow's glyph is given it directly.
    setAutoFillBackground(true);
    QPalette couleurs = palette();
    couleurs.setColor(QPalette::Window, fond);
    couleurs.setColor(QPalette::WindowText, encre);
    setPalette(couleurs);
    setFixedHeight(56);
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(4, 0, 16, 0);
    ligne->setSpacing(8);
    _retour->setStyleSheet(styleBoutonBarreTitre());
    // The navigator is looked up at the click, so the bar can be built before it is placed in a
    // page.
    connect(_retour, &QToolButton::clicked, this, [this] { elements_catalogue::fermerPage(this); });
    ligne->addWidget(_retour);
    _titre->setObjectName(QStringLiteral("titre"));
    _titre->setTextFormat(Qt::PlainText);
    _titre->setFont(police(this, 20, QFont::Medium));
    ligne->addWidget(_titre, 1);
}

ChampFiltreCatalogue::ChampFiltreCatalogue(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("filtre"));
    setFixedHeight(48);
    setFont(police(this, 15));
    setStyleSheet(QStringLiteral("QLineEdit{background:%1;border:1px solid %2;"
                                 "border-radius:12px;padding:0 8px;}")
                      .arg(Theme::fondCorps.name(), Theme::grisBordure.name()));
    addAction(Icones::icone(Icones::material(u"search"), elements_catalogue::grisGlyphe),
              QLineEdit::LeadingPosition);
    _effacer = addAction(Icones::icone(Icones::material(u"close"), elements_catalogue::grisGlyphe),
                         QLineEdit::TrailingPosition);
    _effacer->setObjectName(QStringLiteral("effacer"));
    _effacer->setVisible(false);
    // textChanged also fires when the code sets the text, unlike textEdited, so the button follows
    // both. Clearing goes through the same signal, which hides the button again.
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& texte) { _effacer->setVisible(!texte.isEmpty()); });
    connect(_effacer, &QAction::triggered, this, &QLineEdit::clear);
}

AucunResultatCatalogue::AucunResultatCatalogue(QWidget* parent)
    : QWidget(parent), _texte(new QLabel(this)) {
    setObjectName(QStringLiteral("aucunResultat"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(24, 24, 24, 24);
    colonne->setSpacing(16);
    // This stretch and the equal one at the end share the free height, which centres the glyph and
    // the text.
    colonne->addStretch(1);
    auto* glyphe = new QLabel(this);
    glyphe->setAlignment(Qt::AlignCenter);
    Icones::montrer(glyphe, Icones::material(u"search_off"), 64,
                    elements_catalogue::grisGlyphe.lighter(130));
    colonne->addWidget(glyphe);
    // The label starts empty: the page sets its text through texte(), usually from the query being
    // typed.
    _texte->setObjectName(QStringLiteral("texteAucunResultat"));
    _texte->setTextFormat(Qt::PlainText);
    _texte->setAlignment(Qt::AlignCenter);
    _texte->setWordWrap(true);
    _texte->setFont(police(this, 16));
    QPalette couleurs = _texte->palette();
    couleurs.setColor(QPalette::WindowText, elements_catalogue::grisResultat);
    _texte->setPalette(couleurs);
    colonne->addWidget(_texte);
    colonne->addStretch(1);
}
