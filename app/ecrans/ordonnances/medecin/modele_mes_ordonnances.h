#pragma once

#include "donnees/ordonnances/ordonnance.h"

#include <QAbstractListModel>
#include <QString>
#include <deque>
#include <vector>

class S;

// The rows of the doctor's prescription list: first the prescriptions issued on this PC
// and not accepted by the service yet (local rows), then the service's rows in the order
// received, then one footer row that tells how the list ends (an error, loading, more to
// load, nothing at all). Lists are replaced or appended to, never reset, so a view keeps
// its place and selection.
//
// Texts come in the language of the current S; after a language change, retraduire()
// tells the views.
class ModeleMesOrdonnances final : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Genre { locale, serveur, pied };

    // What the footer shows, the first that applies.
    enum class Pied {
        erreur,     // the page error, above "Actualiser"
        chargement, // a progress indicator
        plus,       // "Afficher plus"
        rien,       // nothing (the last page is shown)
        aucune      // "Aucune ordonnance."
    };

    enum Role {
        RoleGenre = Qt::UserRole + 1,
        RoleId,
        RoleTitre,
        // The lines under the title, joined by "\n".
        RoleSousTitre,
        // A server row's status text.
        RoleStatut,
        // A local row's refusal code (empty while it waits to be sent).
        RoleErreurEnvoi,
        RolePied,
        // The footer's message (the page error's text).
        RoleMessagePied
    };

    explicit ModeleMesOrdonnances(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Replaces the local rows (rows removed then inserted, as the counts require).
    void definirLocales(std::vector<Ordonnance> locales);
    void ajouterServeur(std::vector<OrdonnanceResume> lignes);
    void viderServeur();
    void definirPied(Pied pied, QString message = {});

    const std::vector<Ordonnance>& locales() const { return _locales; }
    const std::deque<OrdonnanceResume>& serveur() const { return _serveur; }
    Pied pied() const { return _pied; }

    Genre genre(int ligne) const;
    int lignePied() const { return nombreLocales() + nombreServeur(); }

    // Every text is to be read again.
    void retraduire();

    // "Nom, 3 ans": the name and the age text, the non-empty ones joined by ", ". The
    // age text follows the plural rule of the language (French: "0 an", "1 an", "2 ans").
    static QString lignePatient(const S& s, const QString& nom, const std::optional<int>& age,
                                const QString& unite);
    // The first line's text, then " + 1 autre" / " + k autres" for the other lines.
    static QString premiereEtAutres(const S& s, const QString& premiere, int nombre);

private:
    int nombreLocales() const { return static_cast<int>(_locales.size()); }
    int nombreServeur() const { return static_cast<int>(_serveur.size()); }
    QVariant donneesLocale(const Ordonnance& ordonnance, int role) const;
    QVariant donneesServeur(const OrdonnanceResume& resume, int role) const;

    std::vector<Ordonnance> _locales;
    // A deque: a new page never moves the rows already there.
    std::deque<OrdonnanceResume> _serveur;
    Pied _pied = Pied::chargement;
    QString _messagePied;
};
