#pragma once

#include <QPushButton>

class QLabel;

// The language entry of the drawers: the translation symbol, "Langue" and, below, the
// stored language's name or the device-language text. Tapping it closes the drawer and
// opens the language dialog.
class EntreeMenuLangue final : public QPushButton {
    Q_OBJECT
public:
    explicit EntreeMenuLangue(QWidget* parent = nullptr);

    // The row's size is that of its content, not of a button's (empty) text.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void retranslate();
    void ouvrir();

    QLabel* _titre;
    QLabel* _sousTitre;
};
