#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QScrollArea;

// A row of text tabs above a thin line, scrolling sideways when too wide. The selected tab
// is in the accent blue, semi-bold and underlined; a tap on any tab, the selected one
// included, calls onChoisir with its index. A row too wide for its place shows a chevron
// button at each end that hides tabs (a tap scrolls that way by most of the row), the
// mouse wheel scrolls it too, and a tab reached with the keyboard scrolls into view.
class OngletsBureau final : public QWidget {
    Q_OBJECT
public:
    OngletsBureau(const QStringList& libelles, int index, std::function<void(int)> onChoisir,
                  QWidget* parent = nullptr);

    int index() const { return _index; }
    const QList<QAbstractButton*>& onglets() const { return _onglets; }
    QScrollArea* defilement() const { return _defilement; }
    // The chevrons at the row's ends, shown while tabs are hidden on their side.
    QAbstractButton* flecheGauche() const { return _flecheGauche; }
    QAbstractButton* flecheDroite() const { return _flecheDroite; }

protected:
    void changeEvent(QEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void placerFleches();
    void actualiserFleches();
    void defiler(int sens);
    void retranslate();

    int _index;
    QList<QAbstractButton*> _onglets;
    QScrollArea* _defilement;
    QAbstractButton* _flecheGauche;
    QAbstractButton* _flecheDroite;
};
