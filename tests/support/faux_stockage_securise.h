#pragma once

#include <QHash>
#include <QString>
#include <moteur/moteur.h>

// An in-memory secure store answering on the secure-storage channel of an engine of its
// own, which the module's channel client is pointed at. One per test program.
class FauxStockageSecurise final {
public:
    FauxStockageSecurise();
    ~FauxStockageSecurise();
    FauxStockageSecurise(const FauxStockageSecurise&) = delete;
    FauxStockageSecurise& operator=(const FauxStockageSecurise&) = delete;

    QString valeur(const QString& cle) const { return _valeurs.value(cle); }
    bool contient(const QString& cle) const { return _valeurs.contains(cle); }
    void definir(const QString& cle, const QString& valeur) { _valeurs.insert(cle, valeur); }
    void vider() {
        _valeurs.clear();
        _ecritures = 0;
        _delaiEcriture = 0;
        _enPanne = false;
    }
    // Number of "ecrire" calls since the last vider().
    int ecritures() const { return _ecritures; }
    // While broken, every call fails as an unavailable keyring does.
    void definirEnPanne(bool enPanne) { _enPanne = enPanne; }
    // From now on each "ecrire" lands, and is answered, this many milliseconds later (0:
    // at once), as on a slow keyring; other calls still answer at once.
    void definirDelaiEcriture(int millisecondes) { _delaiEcriture = millisecondes; }

    MoteurMoteurRef moteur() const { return _moteur; }

private:
    static void traiter(const char* methode, const char* arguments, MoteurReponseRef reponse,
                        void* donnees);

    MoteurMoteurRef _moteur;
    QHash<QString, QString> _valeurs;
    int _ecritures = 0;
    bool _enPanne = false;
    int _delaiEcriture = 0;
};
