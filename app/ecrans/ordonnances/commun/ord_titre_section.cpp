/*
 * Styles a label once, in its constructor, as a section title: wrapping text shown literally,
 * never as markup, with a copied palette recoloured and set back.
 */
#include "ecrans/ordonnances/commun/ord_titre_section.h"

#include "ecrans/ordonnances/commun/ord_ui.h"
#include "socle_ui/theme.h"

OrdTitreSection::OrdTitreSection(const QString& texte, QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("OrdTitreSection"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(texte);
    setContentsMargins(4, 12, 4, 8);
    setFont(Theme::police(font(), 15, QFont::Bold));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ord_ui::bleu);
    setPalette(palette);
}
