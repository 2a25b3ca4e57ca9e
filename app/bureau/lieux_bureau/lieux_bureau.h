#pragma once

#include <QWidget>
#include <functional>

class InfrastructuresBloc;

// The pharmacy section of medium and large windows. `accueil`: the home action of the list
// head (closes the pharmacies page), none inside the wide shell.
class PharmaciesBureau final : public QWidget {
    Q_OBJECT
public:
    explicit PharmaciesBureau(std::function<void()> accueil = {}, QWidget* parent = nullptr);
};

// The facility section of medium and large windows, over the facilities page's store
// (which must outlive the browser).
class EtablissementsBureau final : public QWidget {
    Q_OBJECT
public:
    explicit EtablissementsBureau(InfrastructuresBloc& store, std::function<void()> accueil = {},
                                  QWidget* parent = nullptr);
};
