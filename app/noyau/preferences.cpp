/*
 * Keeps an in-memory JSON object in step with a file: loading fills it, typed reads look entries
 * up in it, and writes change a copy that replaces it once the file is on disk. Reads go through
 * entree, which checks the key and takes the lock; writes and removals go through modifier, which
 * holds the lock from the copy to the swap. Loading also decides whether writing is allowed: a
 * file that could neither be read nor put aside blocks later writes, so its content survives. The
 * mutex is not recursive, so charger, mettreDeCote and enregistrer take no lock themselves and
 * rely on their caller.
 */
#include "noyau/preferences.h"

#include "noyau/journal.h"
#include "noyau/mise_de_cote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// The size test refuses the bare prefix: it has 12 characters, so a key needs at least 13. Invalid
// UTF-16 is refused because the conversion to UTF-8 would replace the bad units, and two different
// keys could then become the same entry.
bool cleValide(const QString& cle) {
    return cle.size() > Preferences::prefixe.size() && cle.startsWith(Preferences::prefixe) &&
           cle.isValidUtf16();
}

// The variant for reads and writes by key, which logs a refusal; contient and cles use cleValide
// directly and stay silent.
bool cleAcceptee(const QString& cle) {
    if (cleValide(cle))
        return true;
    qCWarning(lcSocle).noquote() << u"Clé de préférence refusée (hors de « %1 ») : « %2 »"_s.arg(
        Preferences::prefixe, cle);
    return false;
}

// An empty answer is passed on to charger, which then blocks writing instead of using a path
// relative to the working directory.
QString cheminParDefaut() {
    const QString dossier = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dossier.isEmpty())
        return {};
    return dossier + u'/' + Preferences::nomFichier;
}

} // namespace

// Built on the first call, which also loads the file; C++ guarantees that concurrent first calls
// construct it once.
Preferences& Preferences::instance() {
    static Preferences unique(cheminParDefaut());
    return unique;
}

Preferences::Preferences(const QString& chemin) {
    charger(chemin);
}

Preferences::~Preferences() = default;

void Preferences::ouvrir(const QString& chemin) {
    const QMutexLocker verrou(&_verrou);
    charger(chemin);
}

QString Preferences::chemin() const {
    const QMutexLocker verrou(&_verrou);
    return _chemin;
}

QString Preferences::erreurChargement() const {
    const QMutexLocker verrou(&_verrou);
    return _erreur;
}

// Called with the lock held (or from the constructor).
void Preferences::charger(const QString& chemin) {
    // Everything is reset before the early returns below, so a failed load leaves an empty store
    // and never the entries or the write block of the previous file.
    _chemin = chemin;
    _erreur.clear();
    _ecritureBloquee = false;
    _document = Document::object();

    if (chemin.isEmpty()) {
        _erreur = u"aucun dossier de données d'application"_s;
        _ecritureBloquee = true;
        qCWarning(lcSocle).noquote() << u"Préférences indisponibles :"_s << _erreur;
        return;
    }

    // The inner scope closes the file before mettreDeCote may have to rename it, which some
    // platforms refuse while it is open.
    QByteArray octets;
    {
        QFile fichier(chemin);
        if (!fichier.exists())
            return; // first run: an empty store
        if (!fichier.open(QIODevice::ReadOnly)) {
            // Not understood, so not to be overwritten either.
            _erreur = u"lecture impossible : %1"_s.arg(fichier.errorString());
            _ecritureBloquee = true;
            qCWarning(lcSocle).noquote()
                << u"Préférences illisibles (%1) :"_s.arg(chemin) << _erreur;
            return;
        }
        octets = fichier.readAll();
        // readAll has no failure result of its own. Without this test, a read cut short would pass
        // for damaged JSON and a sound file would be put aside.
        if (fichier.error() != QFileDevice::NoError) {
            _erreur = u"lecture impossible : %1"_s.arg(fichier.errorString());
            _ecritureBloquee = true;
            qCWarning(lcSocle).noquote()
                << u"Préférences illisibles (%1) :"_s.arg(chemin) << _erreur;
            return;
        }
    }

    // Parsed into a local value, so _document stays an empty object unless the whole text is
    // accepted. A file of zero bytes is a parse error too.
    Document lu;
    try {
        lu = Document::parse(octets.cbegin(), octets.cend());
    } catch (const Document::parse_error& e) {
        // Only the position: the message would quote the file's content.
        mettreDeCote(u"JSON invalide (octet %1)"_s.arg(e.byte));
        return;
    } catch (const Document::exception&) {
        // Reached by errors that are not about syntax, such as a number too large for a double
        // (1e999).
        mettreDeCote(u"JSON invalide"_s);
        return;
    }
    if (!lu.is_object()) {
        mettreDeCote(u"le fichier ne contient pas un objet JSON"_s);
        return;
    }
    _document = std::move(lu);
}

// Keeps a damaged file beside itself instead of letting the next write replace it.
void Preferences::mettreDeCote(const QString& raison) {
    _erreur = raison;
    // The qualified name is needed: inside the class, the plain one means this method. On success
    // _erreur stays set but writing stays allowed, since the old content now lives under another
    // name.
    const QString copie = socle::mettreDeCote(_chemin);
    if (!copie.isEmpty()) {
        qCWarning(lcSocle).noquote()
            << u"Préférences illisibles (%1) : %2 ; fichier gardé sous %3, préférences vides"_s.arg(
                   _chemin, raison, copie);
        return;
    }
    _ecritureBloquee = true;
    _erreur += u" ; mise de côté impossible, écriture bloquée"_s;
    qCWarning(lcSocle).noquote()
        << u"Préférences illisibles (%1) : %2 ; impossible de garder le fichier, les "
           u"préférences ne seront pas écrites"_s.arg(_chemin, raison);
}

// Answers a copy, so the typed readers can examine it after the lock is released, whatever other
// threads write meanwhile.
std::optional<Preferences::Document> Preferences::entree(const QString& cle) const {
    if (!cleAcceptee(cle))
        return std::nullopt;
    const QMutexLocker verrou(&_verrou);
    const auto trouve = _document.find(cle.toStdString());
    if (trouve == _document.end())
        return std::nullopt;
    return *trouve;
}

std::optional<bool> Preferences::lireBool(const QString& cle) const {
    const auto valeur = entree(cle);
    if (!valeur || !valeur->is_boolean())
        return std::nullopt;
    return valeur->get<bool>();
}

std::optional<std::int64_t> Preferences::lireEntier(const QString& cle) const {
    const auto valeur = entree(cle);
    if (!valeur || !valeur->is_number_integer())
        return std::nullopt;
    // A non-negative integer is read back as unsigned.
    if (valeur->is_number_unsigned()) {
        // Values above the signed maximum are refused rather than wrapped: 9223372036854775808
        // reads as nullopt, 9223372036854775807 as itself.
        const auto naturel = valeur->get<std::uint64_t>();
        if (naturel > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(naturel);
    }
    return valeur->get<std::int64_t>();
}

std::optional<double> Preferences::lireReel(const QString& cle) const {
    const auto valeur = entree(cle);
    // An integer entry is refused, not converted: 7 in the file gives nullopt here, 7.0 gives 7.
    if (!valeur || !valeur->is_number_float())
        return std::nullopt;
    return valeur->get<double>();
}

std::optional<QString> Preferences::lireTexte(const QString& cle) const {
    const auto valeur = entree(cle);
    if (!valeur || !valeur->is_string())
        return std::nullopt;
    return QString::fromStdString(valeur->get_ref<const std::string&>());
}

std::optional<QStringList> Preferences::lireListeTextes(const QString& cle) const {
    const auto valeur = entree(cle);
    if (!valeur || !valeur->is_array())
        return std::nullopt;
    QStringList liste;
    liste.reserve(static_cast<qsizetype>(valeur->size()));
    for (const auto& element : *valeur) {
        // One element of another type rejects the whole list, so ["a", 3] gives nullopt, while []
        // gives an empty list.
        if (!element.is_string())
            return std::nullopt;
        liste.append(QString::fromStdString(element.get_ref<const std::string&>()));
    }
    return liste;
}

bool Preferences::ecrireBool(const QString& cle, bool valeur) {
    return modifier(cle, [valeur](Document& document) { document = valeur; });
}

bool Preferences::ecrireEntier(const QString& cle, std::int64_t valeur) {
    return modifier(cle, [valeur](Document& document) { document = valeur; });
}

bool Preferences::ecrireReel(const QString& cle, double valeur) {
    if (!std::isfinite(valeur)) {
        qCWarning(lcSocle).noquote() << u"Préférence « %1 » refusée : nombre non fini"_s.arg(cle);
        return false;
    }
    return modifier(cle, [valeur](Document& document) { document = valeur; });
}

bool Preferences::ecrireTexte(const QString& cle, const QString& valeur) {
    if (!valeur.isValidUtf16()) {
        qCWarning(lcSocle).noquote()
            << u"Préférence « %1 » refusée : texte UTF-16 invalide"_s.arg(cle);
        return false;
    }
    return modifier(cle, [texte = valeur.toStdString()](Document& document) { document = texte; });
}

bool Preferences::ecrireListeTextes(const QString& cle, const QStringList& valeur) {
    const bool valide = std::all_of(valeur.cbegin(), valeur.cend(),
                                    [](const QString& texte) { return texte.isValidUtf16(); });
    if (!valide) {
        qCWarning(lcSocle).noquote()
            << u"Préférence « %1 » refusée : texte UTF-16 invalide"_s.arg(cle);
        return false;
    }
    Document liste = Document::array();
    for (const QString& texte : valeur)
        liste.push_back(texte.toStdString());
    // Moving out of liste is fine because modifier calls the change at most once, and before it
    // returns.
    return modifier(cle, [&liste](Document& document) { document = std::move(liste); });
}

bool Preferences::supprimer(const QString& cle) {
    if (!cleAcceptee(cle))
        return false;
    {
        // An absent key succeeds without rewriting the file, even when writing is blocked. The
        // scope releases the lock before modifier takes it again; if another thread removes the
        // key in between, the erase there finds nothing and does no harm.
        const QMutexLocker verrou(&_verrou);
        if (!_document.contains(cle.toStdString()))
            return true;
    }
    return modifier(cle, {});
}

bool Preferences::contient(const QString& cle) const {
    if (!cleValide(cle))
        return false;
    const QMutexLocker verrou(&_verrou);
    return _document.contains(cle.toStdString());
}

QStringList Preferences::cles() const {
    QStringList cles;
    {
        const QMutexLocker verrou(&_verrou);
        // Keys outside the prefix can come from the file; they are left out here but stay in the
        // document and are written back.
        for (const auto& [cle, valeur] : _document.items()) {
            const QString texte = QString::fromStdString(cle);
            if (cleValide(texte))
                cles.append(texte);
        }
    }
    // The document keeps insertion order, hence the sort.
    cles.sort();
    return cles;
}

// Applies a change to a copy, writes the copy, and only then adopts it. An empty change
// removes the key.
bool Preferences::modifier(const QString& cle, const std::function<void(Document&)>& changement) {
    if (!cleAcceptee(cle))
        return false;
    const QMutexLocker verrou(&_verrou);
    if (_ecritureBloquee) {
        qCWarning(lcSocle).noquote()
            << u"Préférence « %1 » non écrite : le fichier n'a pas pu être lu (%2)"_s.arg(cle,
                                                                                          _erreur);
        return false;
    }
    Document copie = _document;
    // Indexing creates a null entry when the key is new, and the change then overwrites it.
    if (changement)
        changement(copie[cle.toStdString()]);
    else
        copie.erase(cle.toStdString());
    // On failure the copy is dropped and _document keeps the previous state.
    if (!enregistrer(copie))
        return false;
    _document = std::move(copie);
    return true;
}

// Called with the lock held.
bool Preferences::enregistrer(const Document& document) {
    const QString dossier = QFileInfo(_chemin).absolutePath();
    if (!QDir().mkpath(dossier)) {
        qCWarning(lcSocle).noquote()
            << u"Préférences non écrites : dossier impossible à créer (%1)"_s.arg(dossier);
        return false;
    }
    std::string texte;
    try {
        // Strict mode throws on invalid UTF-8 instead of altering the text. This happens before
        // the file is opened, so a failure leaves the disk untouched.
        texte = document.dump(4, ' ', false, Document::error_handler_t::strict);
    } catch (const Document::exception&) {
        qCWarning(lcSocle) << "Préférences non écrites : document impossible à sérialiser";
        return false;
    }
    texte += '\n';

    QSaveFile fichier(_chemin);
    if (!fichier.open(QIODevice::WriteOnly)) {
        qCWarning(lcSocle).noquote()
            << u"Préférences non écrites (%1) : %2"_s.arg(_chemin, fichier.errorString());
        return false;
    }
    const auto taille = static_cast<qint64>(texte.size());
    // QSaveFile writes to a temporary file and commit puts it in place. A short write skips
    // commit, so the previous file remains whole.
    if (fichier.write(texte.data(), taille) != taille || !fichier.commit()) {
        qCWarning(lcSocle).noquote()
            << u"Préférences non écrites (%1) : %2"_s.arg(_chemin, fichier.errorString());
        fichier.cancelWriting();
        return false;
    }
    return true;
}
