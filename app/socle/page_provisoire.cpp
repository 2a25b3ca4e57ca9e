#include "socle/page_provisoire.h"

#include "socle/textes.h"
#include "socle/theme.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

PageProvisoire::PageProvisoire(QString fr, QString en, QString de, QWidget* parent)
    : QWidget(parent), _fr(std::move(fr)), _en(std::move(en)), _de(std::move(de)),
      _titre(new QLabel(this)) {
    setAutoFillBackground(true);
    _titre->setObjectName(QStringLiteral("titre"));
    _titre->setAlignment(Qt::AlignCenter);
    _titre->setWordWrap(true);
    _titre->setFont(Theme::police(_titre->font(), 20, QFont::DemiBold));
    auto* disposition = new QVBoxLayout(this);
    disposition->addWidget(_titre);
    retranslate();
}

QString PageProvisoire::titre() const {
    return _titre->text();
}

void PageProvisoire::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void PageProvisoire::retranslate() {
    _titre->setText(socle::textes::choisir(_fr, _en, _de));
}
