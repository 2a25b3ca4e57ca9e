#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

// A section page still to come: its title, centred, in the current language. Pushed
// above another page, it has a head with a back button, so that it can always be left;
// as the first page of its navigator (a section of the wide shell) it has none.
class PageProvisoire : public QWidget {
    Q_OBJECT
public:
    PageProvisoire(QString fr, QString en, QString de, QWidget* parent = nullptr);

    QString titre() const;

    // The back button of the head (hidden while no page lies below).
    QToolButton* boutonRetour() const { return _retour; }

protected:
    void changeEvent(QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    void retranslate();
    void actualiserRetour();

    QString _fr;
    QString _en;
    QString _de;
    QWidget* _tete;
    QToolButton* _retour;
    QLabel* _titre;
};
