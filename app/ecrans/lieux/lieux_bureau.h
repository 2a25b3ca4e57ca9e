#pragma once

#include "donnees/infrastructures/infrastructures_bloc.h"
#include "ecrans/lieux/liste_lieux.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <map>

class ListeLieuxBureau;

// The pharmacy section of medium and large windows: the place browser on the directory,
// with an on-duty tab (today's on-duty pharmacies grouped by town, dated by the rota's last
// download) and a tab of every pharmacy. `accueil`: the home action of the list head
// (closes the pharmacies page), none inside the wide shell. Reads the stores of the
// reference-data controller, which must be registered.
class PharmaciesBureau final : public QWidget {
    Q_OBJECT
public:
    explicit PharmaciesBureau(std::function<void()> accueil = {}, QWidget* parent = nullptr);

    ListeLieuxBureau* liste() const { return _navigateur; }

private:
    ListeLieuxBureau* _navigateur;
};

// The facility section of medium and large windows, over the facilities page's store
// (which must outlive the browser): hospitals, health centres and dispensaries, by type.
class EtablissementsBureau final : public QWidget {
    Q_OBJECT
public:
    // The facility type of each tab, compared exactly (case included).
    static const QStringList typesOnglets;

    explicit EtablissementsBureau(InfrastructuresBloc& store, std::function<void()> accueil = {},
                                  QWidget* parent = nullptr);

    ListeLieuxBureau* liste() const { return _navigateur; }

    // The facilities of liste whose type equals type, in the order of liste. Kept per type
    // until another list object arrives (identity, not content, is compared), so that the
    // browser's rebuilds do not filter the whole list again.
    Lieux duType(const ListeInfrastructures& liste, const QString& type);

private:
    ListeLieuxBureau* _navigateur;
    ListeInfrastructures _listeVue;
    std::map<QString, Lieux> _parType;
};
