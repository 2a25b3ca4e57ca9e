#pragma once

#include <QPushButton>

class QLabel;

// The home screen's banner to the maker's services page: a raised band in the page's accent
// colour holding, in white, "Logiciels et sites web pour votre structure" with the maker's
// name under it. Tapping it opens the services page.
class LienSolutionsAccueil final : public QPushButton {
    Q_OBJECT
public:
    explicit LienSolutionsAccueil(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;

private:
    void retranslate();

    QLabel* _texte;
    QLabel* _nom;
};
