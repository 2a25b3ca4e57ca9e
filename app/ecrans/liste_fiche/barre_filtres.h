#pragma once

#include <QList>
#include <QWidget>

class QLabel;

// The bar of filter chips: the chips flow left to right and wrap onto further lines in the
// space left of the count, which stands at the right in small grey text.
class BarreFiltres final : public QWidget {
    Q_OBJECT
public:
    BarreFiltres(const QList<QWidget*>& filtres, const QString& compte, QWidget* parent = nullptr);

    QLabel* compte() const { return _compte; }

private:
    QLabel* _compte;
};
