#pragma once

#include <QWidget>

class QLabel;

// The loading view of the narrow pharmacy tabs: a turning progress indicator, a gap of 16
// and "Chargement des données…", centred.
class VueChargement final : public QWidget {
    Q_OBJECT
public:
    explicit VueChargement(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void retranslate();

    QLabel* _texte;
};
