#pragma once

#include <QWidget>

class QLabel;

namespace details_medicament {

// The notice of a medicine that the current base no longer holds, in dark orange on a
// light orange box with an orange outline; with or without its information icon.
class AvisHorsListe final : public QWidget {
    Q_OBJECT
public:
    explicit AvisHorsListe(bool avecIcone, QWidget* parent = nullptr);

    QLabel* texte() const { return _texte; }

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    void retranslate();

    QLabel* _texte;
};

} // namespace details_medicament
