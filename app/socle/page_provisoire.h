#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// A section page still to come: its title, centred, in the current language.
class PageProvisoire : public QWidget {
    Q_OBJECT
public:
    PageProvisoire(QString fr, QString en, QString de, QWidget* parent = nullptr);

    QString titre() const;

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void retranslate();

    QString _fr;
    QString _en;
    QString _de;
    QLabel* _titre;
};
