/*
 * Centres a title and a detail label between two equal stretches, and fills both in retranslate(),
 * once from the constructor and again on each language change. The reason is shown as received, in
 * whatever language it came.
 */
#include "ecrans/erreur_demarrage.h"

#include "donnees/generated/l10n.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

ErreurDemarrage::ErreurDemarrage(QString raison, QWidget* parent)
    : QWidget(parent), _raison(std::move(raison)), _titre(new QLabel(this)),
      _detail(new QLabel(this)) {
    setObjectName(QStringLiteral("ErreurDemarrage"));
    auto* disposition = new QVBoxLayout(this);
    disposition->addStretch();
    disposition->addWidget(_titre, 0, Qt::AlignHCenter);
    disposition->addWidget(_detail, 0, Qt::AlignHCenter);
    disposition->addStretch();
    // The title's size is taken from the label's own font: a 15-pixel font asks for 15 * 1.4 = 21.
    _titre->setFont(
        Theme::police(_titre->font(), Theme::taillePixels(_titre->font()) * 1.4, QFont::Bold));
    _detail->setWordWrap(true);
    // Lets the user select the reason with the mouse and copy it.
    _detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    retranslate();
}

void ErreurDemarrage::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void ErreurDemarrage::retranslate() {
    const S& s = S::of(this);
    _titre->setText(s.choisir(u"Sorvane n’a pas pu démarrer.", u"Sorvane could not start.",
                              u"Sorvane konnte nicht gestartet werden."));
    _detail->setText(!_raison.isEmpty() ? _raison
                                        : s.choisir(u"Erreur inconnue.", u"Unknown error.",
                                                    u"Unbekannter Fehler."));
}
