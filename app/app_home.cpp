#include "app_home.h"

#include "ui/entree_menu_langue.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

AppHome::AppHome(QWidget* parent) : QWidget(parent), _titre(new QLabel(this)) {
    setObjectName(QStringLiteral("AppHome"));
    auto* disposition = new QVBoxLayout(this);
    _titre->setAlignment(Qt::AlignCenter);
    disposition->addStretch();
    disposition->addWidget(_titre);
    // Until the home's drawer arrives, the language entry stands on the home itself.
    disposition->addWidget(new EntreeMenuLangue(this), 0, Qt::AlignHCenter);
    disposition->addStretch();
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
