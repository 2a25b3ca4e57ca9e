#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QScrollArea;

// A row of text tabs above a thin line, scrolling sideways when too wide. The selected tab
// is in the accent blue, semi-bold and underlined; a tap on any tab, the selected one
// included, calls onChoisir with its index.
class OngletsBureau final : public QWidget {
    Q_OBJECT
public:
    OngletsBureau(const QStringList& libelles, int index, std::function<void(int)> onChoisir,
                  QWidget* parent = nullptr);

    int index() const { return _index; }
    const QList<QAbstractButton*>& onglets() const { return _onglets; }

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    int _index;
    QList<QAbstractButton*> _onglets;
    QScrollArea* _defilement;
};
