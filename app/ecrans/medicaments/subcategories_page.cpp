/*
 * Builds a page that lists the sub-classes of one category as clickable cards under two counts and
 * a filter field. Typing stores the text in _recherche and calls actualiser(), which takes the
 * sorted keys from _getFilteredSubClasses(), rebuilds the cards and switches _pile between the
 * list and the no-result panel. A language change runs retranslate(), which ends in the same
 * actualiser(). Keys, not names as shown, travel from the filter to the cards and on to ouvrir().
 * The constructor must set up _pile and _defilement before it calls retranslate().
 */
#include "ecrans/medicaments/subcategories_page.h"

#include "donnees/commun/normaliser.h"
#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "ecrans/commun/mise_en_page.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "ecrans/liste_fiche/liste_avec_defilement.h"
#include "ecrans/medicaments/elements_catalogue.h"
#include "ecrans/medicaments/medicaments_by_classe_page.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>

using namespace elements_catalogue;
using elements_bureau::police;

namespace {

const QColor grisChevron = QColor::fromRgba(0xFF9E9E9E);

// A band filled with a diagonal gradient from the colour to the same colour at 70 %.
class BandeDegrade final : public QWidget {
public:
    BandeDegrade(const QColor& couleur, QWidget* parent = nullptr)
        : QWidget(parent), _couleur(couleur) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        QLinearGradient degrade(rect().topLeft(), rect().bottomRight());
        degrade.setColorAt(0, _couleur);
        QColor fin = _couleur;
        // The end colour is translucent rather than lighter, so the page's own background, filled
        // because of setAutoFillBackground(true), shows through towards the lower right corner.
        fin.setAlphaF(0.7f);
        degrade.setColorAt(1, fin);
        peintre.fillRect(rect(), degrade);
    }

private:
    QColor _couleur;
};

// A raised, rounded card for one sub-class: its count in a square of its colour, its name,
// a chevron.
class CarteSousClasse final : public QAbstractButton {
public:
    CarteSousClasse(const QString& titre, qsizetype nombre, const QColor& couleur,
                    QWidget* parent = nullptr)
        : QAbstractButton(parent) {
        setObjectName(QStringLiteral("carteSousClasse"));
        setCursor(Qt::PointingHandCursor);
        auto* ligne = new QHBoxLayout(this);
        ligne->setContentsMargins(12, 10, 8, 10);
        ligne->setSpacing(12);
        auto* carre = new QLabel(QString::number(nombre), this);
        carre->setObjectName(QStringLiteral("nombre"));
        carre->setAlignment(Qt::AlignCenter);
        carre->setFixedSize(50, 50);
        carre->setFont(police(this, 18, QFont::Bold));
        QColor fond = couleur;
        fond.setAlphaF(0.2f);
        // The square's background is the card's colour at 20 % opacity: 0.2 of 255 is 51, hex 33,
        // so #1e88e5 gives #331e88e5. HexArgb is needed because name() alone drops the alpha.
        carre->setStyleSheet(QStringLiteral("QLabel{background:%1;color:%2;border-radius:10px;}")
                                 .arg(fond.name(QColor::HexArgb), couleur.name()));
        ligne->addWidget(carre);
        auto* nom = new QLabel(titre, this);
        nom->setObjectName(QStringLiteral("titre"));
        nom->setTextFormat(Qt::PlainText);
        nom->setWordWrap(true);
        nom->setFont(police(this, 15, QFont::DemiBold));
        // Long names wrap instead of widening the card.
        nom->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        ligne->addWidget(nom, 1);
        auto* chevron = new QLabel(this);
        Icones::montrer(chevron, Icones::material(u"chevron_right"), 24, grisChevron);
        ligne->addWidget(chevron);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        // The card leaves room for its shadow inside the widget: at a height of 70 the card covers
        // 1 to 68 and the shadow, moved down by 1.5, covers 2.5 to 69.5. A larger offset would be
        // cut off at the widget's edge.
        const QRectF carte = QRectF(rect()).adjusted(1, 1, -1, -2);
        QPainterPath ombre;
        ombre.addRoundedRect(carte.translated(0, 1.5), 12, 12);
        peintre.fillPath(ombre, QColor(0, 0, 0, 28));
        QPainterPath forme;
        forme.addRoundedRect(carte, 12, 12);
        peintre.fillPath(forme, isDown() ? QColor::fromRgba(0xFFF0F0F0) : QColor(Qt::white));
        if (hasFocus()) {
            peintre.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
            peintre.drawPath(forme);
        }
    }
};

} // namespace

// _categorie is declared before _barre in the class, so it is already filled when
// getCategoryColor(_categorie) runs. The parameter categorie has been moved from by then and must
// not be read.
SubcategoriesPage::SubcategoriesPage(QString categorie, SousClasses sousClasses,
                                     int totalMedicaments, QWidget* parent)
    : QWidget(parent), _categorie(std::move(categorie)), _sousClasses(std::move(sousClasses)),
      _totalMedicaments(totalMedicaments),
      _barre(new BarreTitreCatalogue(getCategoryColor(_categorie), Qt::white)),
      _compteMedicaments(new QLabel), _compteSousClasses(new QLabel),
      _champ(new ChampFiltreCatalogue), _resultats(new QLabel), _aucun(new AucunResultatCatalogue) {
    setObjectName(QStringLiteral("SubcategoriesPage"));
    setAutoFillBackground(true);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(_barre);

    // The two counts, which ignore the filter.
    auto* bande = new BandeDegrade(getCategoryColor(_categorie));
    bande->setObjectName(QStringLiteral("bande"));
    auto* colonneBande = new QVBoxLayout(bande);
    colonneBande->setContentsMargins(16, 16, 16, 16);
    colonneBande->setSpacing(4);
    _compteMedicaments->setObjectName(QStringLiteral("compteMedicaments"));
    _compteMedicaments->setTextFormat(Qt::PlainText);
    _compteMedicaments->setFont(police(this, 18, QFont::Bold));
    _compteMedicaments->setStyleSheet(QStringLiteral("color:#FFFFFF;"));
    colonneBande->addWidget(_compteMedicaments);
    _compteSousClasses->setObjectName(QStringLiteral("compteSousClasses"));
    _compteSousClasses->setTextFormat(Qt::PlainText);
    _compteSousClasses->setFont(police(this, 14));
    _compteSousClasses->setStyleSheet(QStringLiteral("color:#B3FFFFFF;"));
    colonneBande->addWidget(_compteSousClasses);
    colonne->addWidget(bande);

    ajouterFiltre(this, colonne, _champ, _resultats);

    auto* corps = new QWidget;
    _pile = new QStackedLayout(corps);
    // The list is added first, so it has index 0, which actualiser() relies on. The lambda also
    // stores the scroll area in _defilement; it has to run before retranslate() below, since
    // actualiser() puts the cards into that area.
    _pile->addWidget(new ListeAvecDefilement([this] {
        _defilement = new QScrollArea;
        _defilement->setObjectName(QStringLiteral("defilementSousClasses"));
        _defilement->setFrameShape(QFrame::NoFrame);
        _defilement->setWidgetResizable(true);
        _defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return _defilement;
    }));
    _pile->addWidget(_aucun);
    colonne->addWidget(corps, 1);

    connect(_champ, &QLineEdit::textChanged, this, [this](const QString& texte) {
        _recherche = texte;
        actualiser();
    });
    retranslate();
}

// Sorts pairs of normalised shown name and key, then filters in that order, so the result needs no
// second sort. It returns the keys, which is what _sousClasses is looked up by.
QStringList SubcategoriesPage::_getFilteredSubClasses() const {
    QList<QPair<QString, QString>> parNom;
    for (auto it = _sousClasses.constBegin(); it != _sousClasses.constEnd(); ++it)
        parNom.append(
            {elements_bureau::normaliser(traduction::classeAffichee(it.key())), it.key()});
    // Names that normalise to the same text keep the order in which _sousClasses gives them.
    std::stable_sort(parNom.begin(), parNom.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Only case is levelled here, not accents: typing ÉPI matches the name Épilepsie, typing epi
    // does not.
    const QString recherche = _recherche.toLower();
    QStringList gardees;
    for (const auto& [cleTri, cle] : std::as_const(parNom)) {
        // An empty filter stops at the first test and keeps every sub-class. Otherwise the key and
        // the shown name are tried before the medicines, so that list is fetched only when both
        // fail. A sub-class without medicines is then dropped, as any_of() is false for an empty
        // range.
        if (!recherche.isEmpty() && !cle.toLower().contains(recherche) &&
            !traduction::classeAffichee(cle).toLower().contains(recherche)) {
            const QList<Medicament> medicaments = _sousClasses.value(cle);
            const bool parUnMedicament =
                std::any_of(medicaments.begin(), medicaments.end(), [&](const Medicament& m) {
                    return m.nom().toLower().contains(recherche) ||
                           m.dci().toLower().contains(recherche);
                });
            if (!parUnMedicament)
                continue;
        }
        gardees.append(cle);
    }
    return gardees;
}

// The medicines go into a list of their own behind a shared pointer, so the opened page does not
// refer to this page's _sousClasses.
void SubcategoriesPage::ouvrir(const QString& sousClasse) {
    mise_en_page::ouvrirFiche(
        this, new MedicamentsByClassePage(sousClasse, std::make_shared<const QList<Medicament>>(
                                                          _sousClasses.value(sousClasse))));
}

void SubcategoriesPage::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void SubcategoriesPage::retranslate() {
    const S& s = S::of(this);
    _barre->titre()->setText(traduction::categorieAffichee(_categorie));
    _compteMedicaments->setText(QString::number(_totalMedicaments) +
                                s.choisir(u" médicaments", u" medicines", u" Medikamente"));
    _compteSousClasses->setText(
        QString::number(_sousClasses.size()) +
        s.choisir(u" sous-catégories", u" subcategories", u" Unterkategorien"));
    _champ->setPlaceholderText(s.choisir(u"Rechercher une classe ou un médicament…",
                                         u"Search for a class or a medicine…",
                                         u"Klasse oder Medikament suchen …"));
    // The order follows the names as shown.
    actualiser();
}

void SubcategoriesPage::actualiser() {
    const S& s = S::of(this);
    const QStringList montrees = _getFilteredSubClasses();
    _resultats->setVisible(!_recherche.isEmpty());
    _resultats->setText(texteResultats(s, montrees.size()));
    // The pointers to the old cards go before the cards are replaced. With no match _cartes stays
    // empty, while the old contents remain in the scroll area, behind _aucun, until a later call
    // finds something to show.
    _cartes.clear();
    if (montrees.isEmpty()) {
        _aucun->texte()->setText(texteAucunResultat(s, _recherche));
        _pile->setCurrentWidget(_aucun);
        return;
    }
    auto* contenu = new QWidget;
    contenu->setObjectName(QStringLiteral("sousClasses"));
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(12, 6, 12, 12);
    colonne->setSpacing(6);
    for (qsizetype i = 0; i < montrees.size(); ++i) {
        const QString& cle = montrees[i];
        // The colour follows the position in the filtered list, not the sub-class: a card third in
        // the full list gets the colour of index 2, but that of index 0 when the filter leaves it
        // alone.
        auto* carte =
            new CarteSousClasse(traduction::classeAffichee(cle), _sousClasses.value(cle).size(),
                                getSubClassColor(int(i)), contenu);
        carte->setProperty("sousClasse", cle);
        // cle is a reference into montrees, which ends with this method; capturing it by value
        // gives each card its own copy for later clicks.
        connect(carte, &QAbstractButton::clicked, this, [this, cle] { ouvrir(cle); });
        colonne->addWidget(carte);
        _cartes.append(carte);
    }
    // The stretch keeps a few cards at the top instead of spreading them over the height.
    colonne->addStretch(1);
    // The scroll area deletes the previous contents.
    if (QWidget* ancien = _defilement->takeWidget())
        ancien->deleteLater();
    // setWidget() would delete contents still in place at once. Taking them out first and using
    // deleteLater() puts this off to the event loop, so a card still handling an event is not
    // destroyed under it.
    _defilement->setWidget(contenu);
    _pile->setCurrentIndex(0);
}
