#pragma once

#include <QLatin1StringView>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

// The typed preference store: one JSON object in the file "preferences.json" of the
// application-support folder, rewritten atomically (QSaveFile) after every change.
//
// Five types are kept apart, through a restart too: bool, 64-bit integer, double, text and
// text list (stored as JSON boolean, integer, number with a fraction, string, array of
// strings; 7 and 7.0 stay different). A read answers nullopt when the key is absent or
// holds another type. A write answers false when the file could not be written; memory
// then keeps the previous value, so memory and disk never disagree.
//
// Every key starts with `prefixe`; any other key is refused (writes answer false with a
// warning, reads answer nullopt), so a typo cannot write outside the namespace.
//
// A file that cannot be understood (not JSON, or not a JSON object) is reported and kept:
// it is renamed beside itself with ".illisible-" + UTC time, and the store starts empty.
// Entries of a valid file with another type (an object, null, a list holding something
// other than texts) are kept on disk as they are but read as nullopt.
//
// All members may be called from any thread.
class Preferences final {
public:
    static constexpr QLatin1StringView prefixe{"com.brenlot."};
    static constexpr QLatin1StringView nomFichier{"preferences.json"};

    // The store of the application, on "preferences.json" in the application-support
    // folder (QStandardPaths::AppDataLocation, so organisation and application names must
    // be set before the first call).
    static Preferences& instance();

    // A store on the given file, loaded at once. For tests and tools.
    explicit Preferences(const QString& chemin);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Points the store at another file and loads it, forgetting the current content.
    void ouvrir(const QString& chemin);
    QString chemin() const;
    // Why the last load failed; empty when the file was read or simply missing.
    QString erreurChargement() const;

    std::optional<bool> lireBool(const QString& cle) const;
    std::optional<std::int64_t> lireEntier(const QString& cle) const;
    std::optional<double> lireReel(const QString& cle) const;
    std::optional<QString> lireTexte(const QString& cle) const;
    std::optional<QStringList> lireListeTextes(const QString& cle) const;

    bool ecrireBool(const QString& cle, bool valeur);
    bool ecrireEntier(const QString& cle, std::int64_t valeur);
    // Refuses NaN and infinities, which JSON cannot hold.
    bool ecrireReel(const QString& cle, double valeur);
    // Refuses text that is not valid UTF-16 (a lone surrogate), which could not come back
    // as it was written.
    bool ecrireTexte(const QString& cle, const QString& valeur);
    bool ecrireListeTextes(const QString& cle, const QStringList& valeur);

    // Answers true when the key is gone (also when it was not there).
    bool supprimer(const QString& cle);
    bool contient(const QString& cle) const;
    // The keys held, of whatever type, sorted.
    QStringList cles() const;

private:
    using Document = nlohmann::ordered_json;

    void charger(const QString& chemin);
    void mettreDeCote(const QString& raison);
    std::optional<Document> entree(const QString& cle) const;
    bool modifier(const QString& cle, const std::function<void(Document&)>& changement);
    bool enregistrer(const Document& document);

    mutable QMutex _verrou;
    QString _chemin;
    QString _erreur;
    // Set when a damaged file could not be put aside: writing would destroy it.
    bool _ecritureBloquee = false;
    Document _document;
};
