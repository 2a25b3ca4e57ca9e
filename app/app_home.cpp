#include "app_home.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

AppHome::AppHome(QWidget* parent) : QWidget(parent), _titre(new QLabel(this)) {
    setObjectName(QStringLiteral("AppHome"));
    auto* disposition = new QVBoxLayout(this);
    _titre->setAlignment(Qt::AlignCenter);
    disposition->addWidget(_titre);
    retranslate();
}

void AppHome::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void AppHome::retranslate() {
    _titre->setText(QStringLiteral("Sorvane"));
}
