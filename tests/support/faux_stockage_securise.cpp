/*
 * Keeps the secure store's values in memory, behind a messenger taken from an engine of its own.
 * The constructor registers the handler, then installs that messenger in the channel client, where
 * fakes built later find it; the destructor withdraws it before destroying the engine. Requests
 * name a method and a "cle", and get a value, null, a boolean or an error.
 */
#include "faux_stockage_securise.h"

#include "noyau/client_canal.h"

#include <QTimer>
#include <nlohmann/json.hpp>
#include <stockage_securise/stockage_securise_plugin.h>

FauxStockageSecurise::FauxStockageSecurise() : _moteur(MoteurCreer(nullptr)) {
    MoteurMessagerRef messager = MoteurObtenirMessager(_moteur);
    MoteurMessagerDefinirGestionnaire(messager, STOCKAGE_SECURISE_CANAL, &traiter, this);
    socle::ClientCanal::definirMessager(messager);
}

FauxStockageSecurise::~FauxStockageSecurise() {
    socle::ClientCanal::definirMessager(nullptr);
    MoteurDetruire(_moteur);
}

void FauxStockageSecurise::traiter(const char* methode, const char* arguments,
                                   MoteurReponseRef reponse, void* donnees) {
    auto* self = static_cast<FauxStockageSecurise*>(donnees);
    // A broken store refuses before the arguments are read, so even a malformed request gets this
    // error.
    if (self->_enPanne) {
        MoteurReponseErreur(reponse, STOCKAGE_SECURISE_ERREUR_INDISPONIBLE, "trousseau verrouillé");
        return;
    }
    const auto json = nlohmann::ordered_json::parse(arguments, nullptr, false);
    if (!json.is_object() || !json.contains("cle") || !json["cle"].is_string()) {
        MoteurReponseErreur(reponse, MOTEUR_ERREUR_ARGUMENTS, "cle attendue");
        return;
    }
    const QString cle = QString::fromStdString(json["cle"].get<std::string>());
    const QByteArray nom(methode);
    if (nom == "lire") {
        const auto trouvee = self->_valeurs.constFind(cle);
        // An absent key answers null, while a stored empty text answers an empty JSON string.
        const nlohmann::ordered_json valeur = trouvee == self->_valeurs.constEnd()
                                                  ? nlohmann::ordered_json(nullptr)
                                                  : nlohmann::ordered_json(trouvee->toStdString());
        MoteurReponseSucces(reponse, valeur.dump().c_str());
    } else if (nom == "ecrire" && json.contains("valeur") && json["valeur"].is_string()) {
        const QString valeur = QString::fromStdString(json["valeur"].get<std::string>());
        // Captured by value because a delayed write runs after traiter() has returned. The value,
        // the count and the answer all wait for it, so a read in between still finds the old
        // value.
        auto ecrire = [self, cle, valeur, reponse] {
            self->_valeurs.insert(cle, valeur);
            ++self->_ecritures;
            MoteurReponseSucces(reponse, "null");
        };
        if (self->_delaiEcriture > 0)
            QTimer::singleShot(self->_delaiEcriture, ecrire);
        else
            ecrire();
    } else if (nom == "supprimer") {
        self->_valeurs.remove(cle);
        MoteurReponseSucces(reponse, "null");
    } else if (nom == "contient") {
        MoteurReponseSucces(reponse, self->_valeurs.contains(cle) ? "true" : "false");
    } else {
        // Also reached by "ecrire" when "valeur" is missing or not a string.
        MoteurReponseNonImplementee(reponse);
    }
}
