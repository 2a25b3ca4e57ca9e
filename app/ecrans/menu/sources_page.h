#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class S;
class QLabel;

// Where the data of the application come from and what they are worth: an independence
// statement, the official sources of the authorisation data and of the leaflet texts
// (with links), the prices, the places, a disclaimer and a contact line. Root page of the
// wide shell's sources section, and pushed from the narrow drawers.
//
// The date line of the register card follows the controller's date (and the language);
// it is left out while no date is known.
class SourcesPage final : public QWidget {
    Q_OBJECT
public:
    explicit SourcesPage(QWidget* parent = nullptr);

    // The text column is never wider than this; the side margins are at least 16.
    static constexpr int largeurTexteMax = 760;
    static constexpr int margeMin = 16;

    // The date line of the register card: the prefix of s's language and the date as
    // shown in the current language; empty (no line) while no date is known.
    static QString noteRegistre(const S& s, const QString& dpmlStand);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    struct Texte {
        QPointer<QLabel> etiquette;
        QString fr;
        QString en;
        QString de;
        bool interligne = false; // card text: line height 1.4, so rich text
    };

    QWidget* titreSection(QString fr, QString en, QString de);
    void retranslate();
    void actualiserNoteRegistre();

    QList<Texte> _textes;
    QHBoxLayout* _centrage = nullptr;
    QLabel* _noteRegistre = nullptr;
    QLabel* _contact = nullptr;
};
