#pragma once

#include "socle_ui/icones.h"

#include <QPushButton>
#include <QString>

class QLabel;

// A drawer entry: a black leading symbol and a 16-point semi-bold title given in the three
// languages, re-set on every language change. Its title label is named "titre".
class EntreeTraduite : public QPushButton {
    Q_OBJECT
public:
    EntreeTraduite(const Icones::Glyphe& symbole, QString fr, QString en, QString de,
                   QWidget* parent = nullptr);

    // The row's size is that of its content, not of a button's (empty) text.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void retranslate();

    QLabel* _titre;
    QString _fr;
    QString _en;
    QString _de;
};
