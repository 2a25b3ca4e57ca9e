/*
 * Wraps SQLite connections and prepared statements in classes that own their handles and throw
 * ErreurBase when opening, preparing, binding, stepping or executing fails. A statement from
 * preparer() is bound, stepped with etape() and read column by column while a row is available.
 * commencer(), valider() and annuler() are the pieces transaction() assembles; the flag returned
 * by the first must reach the other two, as it tells a savepoint from a real transaction.
 */
#include "noyau/base_donnees.h"

#include <sqlcipher/sqlite3.h>

namespace socle {

namespace {

[[noreturn]] void lever(sqlite3* base, int resultat) {
    const int etendu = base != nullptr ? sqlite3_extended_errcode(base) : resultat;
    const char* message = base != nullptr ? sqlite3_errmsg(base) : sqlite3_errstr(resultat);
    // The low byte of an extended code is its primary code: a unique constraint failure, 2067,
    // gives 2067 & 0xff = 19, the general constraint error.
    throw ErreurBase(resultat & 0xff, etendu, message != nullptr ? message : "erreur SQLite");
}

} // namespace

ErreurBase::ErreurBase(int code, int codeEtendu, const std::string& message)
    : std::runtime_error(message), _code(code), _codeEtendu(codeEtendu) {}

// --- Requete ---------------------------------------------------------------------------

Requete::Requete(sqlite3* base, std::string_view sql) : _base(base) {
    // The explicit length lets sql be a view without a terminating zero. On failure SQLite leaves
    // _instruction null, so nothing leaks although a throwing constructor skips the destructor.
    const int resultat =
        sqlite3_prepare_v2(base, sql.data(), static_cast<int>(sql.size()), &_instruction, nullptr);
    if (resultat != SQLITE_OK)
        lever(base, resultat);
}

// The source keeps a null statement, which sqlite3_finalize ignores, so the statement is finalized
// once.
Requete::Requete(Requete&& autre) noexcept
    : _base(autre._base), _instruction(std::exchange(autre._instruction, nullptr)) {}

Requete::~Requete() {
    sqlite3_finalize(_instruction);
}

void Requete::verifier(int resultat) const {
    if (resultat != SQLITE_OK)
        lever(_base, resultat);
}

void Requete::lierNul(int index) {
    verifier(sqlite3_bind_null(_instruction, index));
}

void Requete::lier(int index, std::int64_t valeur) {
    verifier(sqlite3_bind_int64(_instruction, index, valeur));
}

void Requete::lier(int index, double valeur) {
    verifier(sqlite3_bind_double(_instruction, index, valeur));
}

void Requete::lier(int index, std::string_view texte) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes before returning; the QString overload relies
    // on it, since its converted string dies at the end of the call.
    verifier(sqlite3_bind_text64(_instruction, index, texte.data(), texte.size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8));
}

void Requete::lierSansCopie(int index, std::string_view texte) {
    verifier(sqlite3_bind_text64(_instruction, index, texte.data(), texte.size(), SQLITE_STATIC,
                                 SQLITE_UTF8));
}

void Requete::lier(int index, const QString& texte) {
    lier(index, std::string_view(texte.toStdString()));
}

void Requete::lierOctets(int index, std::string_view octets) {
    verifier(
        sqlite3_bind_blob64(_instruction, index, octets.data(), octets.size(), SQLITE_TRANSIENT));
}

bool Requete::etape() {
    const int resultat = sqlite3_step(_instruction);
    if (resultat == SQLITE_ROW)
        return true;
    if (resultat == SQLITE_DONE)
        return false;
    lever(_base, resultat);
}

void Requete::executer() {
    while (etape()) {
    }
}

// A reset alone keeps the old bindings, so they are cleared too: a parameter not bound again is
// NULL in the next run. The code returned by the reset only repeats a failure of the last step,
// which etape() has already thrown.
void Requete::reinitialiser() {
    sqlite3_reset(_instruction);
    sqlite3_clear_bindings(_instruction);
}

int Requete::nombreColonnes() const {
    return sqlite3_column_count(_instruction);
}

bool Requete::estNul(int colonne) const {
    return sqlite3_column_type(_instruction, colonne) == SQLITE_NULL;
}

std::int64_t Requete::entier(int colonne) const {
    return sqlite3_column_int64(_instruction, colonne);
}

double Requete::reel(int colonne) const {
    return sqlite3_column_double(_instruction, colonne);
}

std::string Requete::texteUtf8(int colonne) const {
    // The text is fetched before its size because this call may convert the value to UTF-8, and
    // sqlite3_column_bytes then measures the converted form. Using that size keeps zero bytes
    // inside the text. NULL comes back as an empty string; estNul() tells the two apart.
    const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(_instruction, colonne));
    if (texte == nullptr)
        return {};
    return std::string(texte, static_cast<size_t>(sqlite3_column_bytes(_instruction, colonne)));
}

QString Requete::texte(int colonne) const {
    const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(_instruction, colonne));
    if (texte == nullptr)
        return {};
    return QString::fromUtf8(texte, sqlite3_column_bytes(_instruction, colonne));
}

// --- BaseDonnees -----------------------------------------------------------------------

std::unique_ptr<BaseDonnees> BaseDonnees::ouvrir(const QString& chemin) {
    sqlite3* base = nullptr;
    const QByteArray cheminUtf8 = chemin.toUtf8();
    const int resultat = sqlite3_open_v2(cheminUtf8.constData(), &base,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (resultat != SQLITE_OK) {
        const int etendu = base != nullptr ? sqlite3_extended_errcode(base) : resultat;
        // The message belongs to the connection, so it is copied before the close. A failed open
        // can still leave a handle that has to be closed.
        const std::string message =
            base != nullptr ? sqlite3_errmsg(base) : sqlite3_errstr(resultat);
        sqlite3_close_v2(base);
        throw ErreurBase(resultat & 0xff, etendu, message);
    }
    sqlite3_extended_result_codes(base, 1);
    // Another process reading the file (a backup, a second instance) holds a lock only
    // briefly: wait for it instead of failing the write at once.
    sqlite3_busy_timeout(base, 5000);
    return std::unique_ptr<BaseDonnees>(new BaseDonnees(base, chemin));
}

BaseDonnees::BaseDonnees(sqlite3* base, QString chemin) : _base(base), _chemin(std::move(chemin)) {}

BaseDonnees::~BaseDonnees() {
    // With statements still alive, this close is deferred until the last of them is finalized.
    sqlite3_close_v2(_base);
}

void BaseDonnees::executer(std::string_view sql) {
    // sqlite3_exec needs a zero-terminated string, which a view does not guarantee. It runs
    // several statements separated by semicolons.
    const std::string texte(sql);
    const int resultat = sqlite3_exec(_base, texte.c_str(), nullptr, nullptr, nullptr);
    if (resultat != SQLITE_OK)
        lever(_base, resultat);
}

Requete BaseDonnees::preparer(std::string_view sql) {
    return Requete(_base, sql);
}

int BaseDonnees::versionUtilisateur() {
    Requete requete(_base, "PRAGMA user_version");
    return requete.etape() ? static_cast<int>(requete.entier(0)) : 0;
}

void BaseDonnees::definirVersionUtilisateur(int version) {
    executer("PRAGMA user_version = " + std::to_string(version));
}

bool BaseDonnees::commencer() {
    // Autocommit is off exactly while a transaction is open. Deeper levels can reuse the savepoint
    // name, as SQLite picks the most recent one that matches.
    if (sqlite3_get_autocommit(_base) == 0) {
        executer("SAVEPOINT imbriquee");
        return true;
    }
    // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
    // halfway through the work.
    executer("BEGIN IMMEDIATE");
    return false;
}

void BaseDonnees::valider(bool imbriquee) {
    // A failure here throws inside the try block of transaction(), which then calls annuler().
    executer(imbriquee ? "RELEASE imbriquee" : "COMMIT");
}

// Results are ignored because this runs while another exception is on its way to the caller and
// must not replace it.
void BaseDonnees::annuler(bool imbriquee) noexcept {
    // A savepoint rolled back stays open until it is released.
    sqlite3_exec(_base, imbriquee ? "ROLLBACK TO imbriquee; RELEASE imbriquee" : "ROLLBACK",
                 nullptr, nullptr, nullptr);
}

} // namespace socle
