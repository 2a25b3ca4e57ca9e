#pragma once

#include "donnees/pharmacies/pharmacies_bloc.h"

#include <QString>
#include <QWidget>

class QVBoxLayout;

// The pharmacies of one region: the loading view until the directory has been published,
// then the place list of the pharmacies whose region equals the given one exactly, in
// directory order (an empty list shows no rows). Follows the directory store.
class ListePharmaciesRegion final : public QWidget {
    Q_OBJECT
public:
    // `region`: in French, as in the directory.
    explicit ListePharmaciesRegion(QString region, QWidget* parent = nullptr);

    // The pharmacies of the region in a directory (none for a null directory).
    static QList<Pharmacie> pharmaciesDe(const ListePharmacies& annuaire, const QString& region);

private:
    void actualiser(const ListePharmacies& annuaire);

    QString _region;
    QVBoxLayout* _disposition;
    QWidget* _corps = nullptr;
};

// The page of one region, pushed in the regions tab: a title bar with a back arrow and
// "Pharmacies : " followed by the region's name as shown, over ListePharmaciesRegion.
class PharmaciesOneRegionPage final : public QWidget {
    Q_OBJECT
public:
    explicit PharmaciesOneRegionPage(QString region, QWidget* parent = nullptr);

    const QString& region() const { return _region; }

private:
    QString _region;
};
