#include "ecrans/commun/barre_titre.h"

#include "donnees/generated/l10n.h"
#include "ecrans/liste_fiche/en_tete_liste.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "socle_ui/icones.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

QString styleBoutonBarreTitre() {
    return QStringLiteral("QToolButton{border:none;border-radius:24px;background:transparent;}"
                          "QToolButton:hover,QToolButton:focus{background:rgba(0,0,0,31);}"
                          "QToolButton::menu-indicator{image:none;}");
}

QToolButton* boutonGlyphe(QWidget* parent, QStringView glyphe, const QString& nom,
                          const QColor& couleur) {
    auto* bouton = new QToolButton(parent);
    bouton->setObjectName(nom);
    bouton->setAutoRaise(true);
    bouton->setIcon(Icones::icone(Icones::material(glyphe), couleur));
    bouton->setIconSize(QSize(24, 24));
    bouton->setFixedSize(48, 48);
    return bouton;
}

QToolButton* boutonBarreTitre(QWidget* parent, QStringView glyphe, const QString& nom) {
    QToolButton* bouton = boutonGlyphe(parent, glyphe, nom, Theme::presqueNoir);
    bouton->setStyleSheet(styleBoutonBarreTitre());
    return bouton;
}

BarreTitre::BarreTitre(Titre titre, Tete tete, QWidget* parent)
    : QWidget(parent), _texte(std::move(titre)), _ligne(new QHBoxLayout(this)),
      _titre(new QLabel(this)) {
    setObjectName(QStringLiteral("BarreTitre"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::primaire);
    palette.setColor(QPalette::WindowText, Theme::presqueNoir);
    setPalette(palette);
    setFixedHeight(56);
    _ligne->setContentsMargins(4, 0, 4, 0);
    _ligne->setSpacing(8);

    if (tete == Tete::menu) {
        _tete = boutonBarreTitre(this, u"menu", QStringLiteral("menu"));
        connect(_tete, &QToolButton::clicked, this, [this] { DemandeTiroir::envoyer(this); });
    } else {
        _tete = boutonBarreTitre(this, u"arrow_back", QStringLiteral("retour"));
        connect(_tete, &QToolButton::clicked, this, &BarreTitre::revenir);
    }
    _ligne->addWidget(_tete);
    _ligne->addSpacing(8);

    _titre->setObjectName(QStringLiteral("titre"));
    _titre->setTextFormat(Qt::PlainText);
    _titre->setFont(elements_bureau::police(_titre, 20, QFont::Medium));
    // One line: a long title is cut, never wrapped.
    _titre->setMinimumWidth(0);
    _titre->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _ligne->addWidget(_titre, 1);
    retranslate();
}

QToolButton* BarreTitre::ajouterAction(QStringView glyphe, const QString& nom) {
    QToolButton* action = boutonBarreTitre(this, glyphe, nom);
    _ligne->addWidget(action);
    return action;
}

void BarreTitre::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void BarreTitre::retranslate() {
    _titre->setText(_texte(S::of(this)));
}

void BarreTitre::revenir() {
    if (Navigateur* navigateur = Navigateur::le(this))
        navigateur->retirer(navigateur->pageContenant(this));
}
