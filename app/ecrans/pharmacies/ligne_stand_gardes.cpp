/*
 * Shows a line of text derived from the observed download moment; a new moment, a language change
 * and a new parent each lead to actualiser(), which sets text and visibility together.
 */
#include "ecrans/pharmacies/ligne_stand_gardes.h"

#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "ecrans/pharmacies/pharmacies_page_body.h"

#include <QEvent>

LigneStandGardes::LigneStandGardes(const Observable<std::optional<QDateTime>>& chargeesLe,
                                   QWidget* parent)
    : QLabel(parent), _chargeesLe(chargeesLe) {
    setObjectName(QStringLiteral("ligneStandGardes"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setContentsMargins(16, 4, 16, 4);
    setFont(elements_bureau::police(this, 12));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, elements_bureau::grisMoyen);
    setPalette(palette);
    _chargeesLe.ecouter(this, [this] { actualiser(); });
    actualiser();
}

void LigneStandGardes::changeEvent(QEvent* evenement) {
    // A new parent counts because actualiser() does not show a line that has none; a text that was
    // ready earlier gets its chance here.
    if (evenement->type() == QEvent::LanguageChange || evenement->type() == QEvent::ParentChange)
        actualiser();
    QLabel::changeEvent(evenement);
}

void LigneStandGardes::actualiser() {
    const std::optional<QString> texte =
        pharmacies_page_body::standGardes(this, _chargeesLe.valeur());
    // A missing text also clears the label, so no old date remains in it.
    setText(texte.value_or(QString()));
    if (!texte)
        hide();
    else if (isHidden() && parentWidget() != nullptr)
        show(); // never as a window of its own while it has no parent
}
