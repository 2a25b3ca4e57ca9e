/*
 * Both constructors hand their parent to QWidget and set the object name under which the widget
 * can be found with findChild or matched by a style sheet's # selector.
 */
#include "bureau/lieux_bureau/lieux_bureau.h"

#include "infrastructures/infrastructures_bloc.h"

// Empty until the browsers are configured.
PharmaciesBureau::PharmaciesBureau(std::function<void()> accueil, QWidget* parent)
    : QWidget(parent) {
    Q_UNUSED(accueil);
    setObjectName(QStringLiteral("PharmaciesBureau"));
}

EtablissementsBureau::EtablissementsBureau(InfrastructuresBloc& store,
                                           std::function<void()> accueil, QWidget* parent)
    : QWidget(parent) {
    Q_UNUSED(store);
    Q_UNUSED(accueil);
    setObjectName(QStringLiteral("EtablissementsBureau"));
}
