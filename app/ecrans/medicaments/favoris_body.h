#pragma once

#include "donnees/medicaments/favoris/favoris_bloc.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

class EchecLecture;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QToolButton;

// The favourites tab of the narrow medicines page: a header whose back arrow closes the
// medicines page, then one card per favourite in the store's order (or, with none, a text
// saying so). A card shows the medicine's icon with its authorisation mark, name, pack, a
// line for a favourite the base no longer holds, the price and the star; a tap on its head
// opens it on the INN and a button opening the details. Any number of cards may be open.
class FavorisBody final : public QWidget {
    Q_OBJECT
public:
    // favoris: the store followed; none shows no favourite.
    explicit FavorisBody(FavorisBloc* favoris, QWidget* parent = nullptr);

    QLabel* titre() const { return _titre; }
    QToolButton* boutonRetour() const { return _retour; }
    QLabel* texteVide() const { return _vide; }
    // What shows when the favourites could not be read, with a button to try again.
    EchecLecture* vueEchec() const { return _echec; }
    // The cards shown, in order.
    const QList<QWidget*>& cartes() const { return _cartes; }
    // Whether the card of the medicine is open.
    bool estOuverte(const Medicament& medicament) const { return _ouvertes.contains(medicament); }
    void basculer(const Medicament& medicament);

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void recevoir(const ListeFavoris& liste);
    void construire();
    void retranslate();
    void fermerMedicaments();

    QPointer<FavorisBloc> _bloc;
    ListeFavoris _liste;
    QSet<Medicament> _ouvertes;

    QToolButton* _retour;
    QLabel* _titre;
    QStackedLayout* _pile;
    QLabel* _vide;
    EchecLecture* _echec;
    QScrollArea* _defilement = nullptr;
    QList<QWidget*> _cartes;
};
