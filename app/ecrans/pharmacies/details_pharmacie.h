#pragma once

#include "donnees/pharmacies/pharmacie.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The details page of one pharmacy in compact windows: a title bar (with a back button
// unless the page stands in a side panel), then one scrollable card on a green background
// with the name, the six fields of the record, a call button per telephone number, a
// button that opens the position on the web map, and a footer band that writes a mail to
// the maker. Changes nothing; every text follows the language.
//
// Names: the title "titre", the back button "retour", the value of each row "valeurNom",
// "valeurRegion", "valeurVille", "valeurEmplacement", "valeurCoordonnees", the map button
// "boutonCarte", the footer "bandeMail".
class DetailPharmacie final : public QWidget {
    Q_OBJECT
public:
    explicit DetailPharmacie(Pharmacie pharmacie, QWidget* parent = nullptr);

    const Pharmacie& pharmacie() const { return _pharmacie; }

    // The column of call buttons of a contact text: one per part between commas (no other
    // separator), white space removed, the country calling code in front unless the
    // number carries one; a tap calls _launchCall with the button's text.
    static QWidget* _numeroDeTel(const QString& contact);
    // Launches "tel:" directly followed by the number; never fails.
    static QCoro::Task<void> _launchCall(QString numero);

protected:
    void changeEvent(QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    struct Rangee {
        QLabel* libelle;
        QString fr;
        QString en;
        QString de;
    };

    QLabel* ajouterRangee(QVBoxLayout* colonne, QString fr, QString en, QString de,
                          QWidget* valeur = nullptr);
    void retranslate();
    void actualiserRetour();
    void revenir();

    Pharmacie _pharmacie;
    QLabel* _titre;
    QToolButton* _retour;
    QScrollArea* _defilement;
    QWidget* _carte;
    QLabel* _nom;
    QList<Rangee> _rangees;
    QLabel* _valeurNom = nullptr;
    QLabel* _region = nullptr;
    QLabel* _valeurVille = nullptr;
    QLabel* _emplacement = nullptr;
    QLabel* _coordonnees = nullptr;
    QPushButton* _boutonCarte = nullptr;
};

namespace details_pharmacie {

// Writes a mail to the maker's contact mailbox with the subject "Sorvane App."; the same
// link as the drawer's mail entry. Never fails.
QCoro::Task<void> _writeEmailL();

} // namespace details_pharmacie
