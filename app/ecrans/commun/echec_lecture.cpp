#include "ecrans/commun/echec_lecture.h"

#include "donnees/generated/l10n.h"
#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EchecLecture::EchecLecture(std::function<void()> reessayer, QWidget* parent)
    : QWidget(parent), _texte(new QLabel(this)), _bouton(new QPushButton(this)) {
    setObjectName(QStringLiteral("echecLecture"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(24, 24, 24, 24);
    colonne->setSpacing(0);
    colonne->addStretch(1);
    auto* icone = new QLabel(this);
    Icones::montrer(icone, Icones::material(u"error_outline"), 40, Theme::grisLegende);
    icone->setAlignment(Qt::AlignCenter);
    colonne->addWidget(icone);
    colonne->addSpacing(12);
    _texte->setObjectName(QStringLiteral("texteEchec"));
    _texte->setAlignment(Qt::AlignCenter);
    _texte->setWordWrap(true);
    _texte->setFont(Theme::police(font(), 14.5));
    Theme::colorer(_texte, Theme::grisLegende);
    colonne->addWidget(_texte);
    colonne->addSpacing(16);
    _bouton->setObjectName(QStringLiteral("reessayer"));
    _bouton->setCursor(Qt::PointingHandCursor);
    _bouton->setFont(Theme::police(font(), 14, QFont::Bold));
    _bouton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: "
                                          "none; border-radius: 4px; padding: 8px 16px; }")
                               .arg(Theme::accent.name()));
    connect(_bouton, &QPushButton::clicked, this, [reessayer = std::move(reessayer)] {
        if (reessayer)
            reessayer();
    });
    colonne->addWidget(_bouton, 0, Qt::AlignHCenter);
    colonne->addStretch(1);
    retranslate();
}

void EchecLecture::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void EchecLecture::retranslate() {
    const S& s = S::of(this);
    _texte->setText(s.choisir(u"Les données enregistrées n’ont pas pu être lues.",
                              u"The stored data could not be read.",
                              u"Die gespeicherten Daten konnten nicht gelesen werden."));
    _bouton->setText(s.choisir(u"Réessayer", u"Try again", u"Erneut versuchen"));
}
