#pragma once

#include "moteur/moteur.h"

#include <QByteArrayList>
#include <QHash>
#include <QLibrary>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

namespace moteur {

class Messager;
class VueMoteur;
class Moteur;

// The registrar the engine hands to one plug-in.
struct Registrar {
    Moteur* moteur = nullptr;
    QString nom;
};

// One engine: the module it runs, the channels, and the view it draws into.
class Moteur final : public QObject {
    Q_OBJECT
public:
    explicit Moteur(const MoteurProjet& projet);
    ~Moteur() override;

    static Moteur* depuis(MoteurMoteurRef ref) { return reinterpret_cast<Moteur*>(ref); }
    MoteurMoteurRef ref() { return reinterpret_cast<MoteurMoteurRef>(this); }

    // Loads the module and runs its entry point; false with erreur() set on failure.
    bool executer();
    const QByteArray& erreur() const { return _erreur; }

    Messager* messager() const { return _messager; }
    Registrar* registrar(const QString& nomPlugin);

    // The view is made by the view controller; until then an attached root view waits.
    void definirVue(VueMoteur* vue);
    VueMoteur* vue() const { return _vue; }
    void attacherRacine(QWidget* racine);

    void ajouterRappelProchaineImage(MoteurRappelImage rappel, void* donnees);
    void rechargerPolices();

private:
    void imageDessinee();

    QString _dossierAssets;
    QString _fichierIcu;
    QString _module;
    QByteArray _pointEntree;
    QByteArrayList _arguments;
    std::vector<const char*> _pointeursArguments;

    QByteArray _erreur;
    Messager* _messager;
    QHash<QString, std::shared_ptr<Registrar>> _registrars;
    QPointer<VueMoteur> _vue;
    QPointer<QWidget> _racineEnAttente;
    std::vector<std::pair<MoteurRappelImage, void*>> _rappelsImage;
};

} // namespace moteur
