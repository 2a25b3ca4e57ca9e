#include "ecrans/ordonnances/commun/ord_titre_section.h"

#include "ecrans/ordonnances/commun/ord_ui.h"

OrdTitreSection::OrdTitreSection(const QString& texte, QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("OrdTitreSection"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(texte);
    setContentsMargins(4, 12, 4, 8);
    QFont police = font();
    police.setPixelSize(15);
    police.setWeight(QFont::Bold);
    setFont(police);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ord_ui::bleu);
    setPalette(palette);
}
