#pragma once

#include "noyau/travailleur_base.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace socle {

// A failure of the SQLite layer, with its result code (primary and extended).
class ErreurBase final : public std::runtime_error {
public:
    ErreurBase(int code, int codeEtendu, const std::string& message);
    int code() const { return _code; }
    int codeEtendu() const { return _codeEtendu; }

private:
    int _code;
    int _codeEtendu;
};

// One prepared statement; reusable after reinitialiser(). Used on the database worker.
class Requete final {
public:
    Requete(sqlite3* base, std::string_view sql);
    ~Requete();
    Requete(Requete&& autre) noexcept;
    Requete(const Requete&) = delete;
    Requete& operator=(const Requete&) = delete;
    Requete& operator=(Requete&&) = delete;

    // Parameters are numbered from 1.
    void lierNul(int index);
    void lier(int index, std::int64_t valeur);
    void lier(int index, double valeur);
    void lier(int index, std::string_view texte);
    void lier(int index, const QString& texte);
    // Binds a text without copying it: its bytes must stay as they are until the
    // statement has run and been reset (a bulk insert of rows that outlive each step).
    void lierSansCopie(int index, std::string_view texte);
    void lierOctets(int index, std::string_view octets);

    // Steps once: true while a row is available, false when done.
    bool etape();
    // Runs a statement that returns no rows.
    void executer();
    void reinitialiser();

    int nombreColonnes() const;
    bool estNul(int colonne) const;
    std::int64_t entier(int colonne) const;
    double reel(int colonne) const;
    std::string texteUtf8(int colonne) const;
    QString texte(int colonne) const;

private:
    void verifier(int resultat) const;

    sqlite3* _base;
    sqlite3_stmt* _instruction = nullptr;
};

// One open SQLite connection. Every method runs on the database worker (see avec()).
class BaseDonnees final {
public:
    // Opens (and creates when missing) a file; a failure throws ErreurBase.
    static std::unique_ptr<BaseDonnees> ouvrir(const QString& chemin);
    ~BaseDonnees();
    BaseDonnees(const BaseDonnees&) = delete;
    BaseDonnees& operator=(const BaseDonnees&) = delete;

    const QString& chemin() const { return _chemin; }
    sqlite3* poignee() const { return _base; }

    void executer(std::string_view sql);
    Requete preparer(std::string_view sql);
    int versionUtilisateur();
    void definirVersionUtilisateur(int version);

    // Runs f inside one transaction: committed when f returns, rolled back when it
    // throws (the exception goes on). Called inside another transaction, f runs in a
    // savepoint of it: a failure of f undoes f's changes only, and nothing is committed
    // before the outer transaction is.
    template <typename F> auto transaction(F&& f) -> decltype(f()) {
        const bool imbriquee = commencer();
        try {
            if constexpr (std::is_void_v<decltype(f())>) {
                f();
                valider(imbriquee);
            } else {
                auto resultat = f();
                valider(imbriquee);
                return resultat;
            }
        } catch (...) {
            annuler(imbriquee);
            throw;
        }
    }

    // Runs f(*this) on the database worker and gives its result back on the UI thread.
    template <typename F> auto avec(F f) -> QCoro::Task<std::invoke_result_t<F&, BaseDonnees&>> {
        return TravailleurBase::instance().executer(
            [this, f = std::move(f)]() mutable { return f(*this); });
    }

private:
    BaseDonnees(sqlite3* base, QString chemin);
    // Begins a transaction, or a savepoint when one is open already (answers true then).
    bool commencer();
    void valider(bool imbriquee);
    void annuler(bool imbriquee) noexcept;

    sqlite3* _base;
    QString _chemin;
};

} // namespace socle
