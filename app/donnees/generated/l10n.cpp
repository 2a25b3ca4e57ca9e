#include "donnees/generated/l10n.h"

#include "noyau/textes.h"

#include <atomic>

using namespace Qt::StringLiterals;

namespace {

// One S per language, never destroyed: references handed out stay valid until the process
// ends, and nothing depends on the order of static destruction.
const SFr& francais() {
    static const auto* const unique = new SFr;
    return *unique;
}

const SEn& anglais() {
    static const auto* const unique = new SEn;
    return *unique;
}

const SDe& allemand() {
    static const auto* const unique = new SDe;
    return *unique;
}

// The current S. Null means "not chosen yet", read as French.
std::atomic<const S*> sActif{nullptr};

// The S of a canonical language code, or null when the language has none.
const S* sDeLangue(const QString& code) {
    if (code == u"fr")
        return &francais();
    if (code == u"en")
        return &anglais();
    if (code == u"de")
        return &allemand();
    return nullptr;
}

enum class Classe { Francais, Anglais, Autre };

// The class of an S decides its language; any class other than SFr and SEn counts as German.
Classe classeDe(const S& s) {
    if (dynamic_cast<const SFr*>(&s) != nullptr)
        return Classe::Francais;
    if (dynamic_cast<const SEn*>(&s) != nullptr)
        return Classe::Anglais;
    return Classe::Autre;
}

} // namespace

// ---- S ------------------------------------------------------------------------------------

const S& S::of(const QWidget* vue) {
    Q_UNUSED(vue)
    return courant();
}

const S& S::courant() noexcept {
    const S* s = sActif.load(std::memory_order_acquire);
    return s != nullptr ? *s : francais();
}

void S::definirCourant(QStringView langue) {
    definirCourant(l10n::lookupS(langue));
}

void S::definirCourant(const QLocale& langue) {
    definirCourant(l10n::lookupS(langue));
}

void S::definirCourant(const S& s) noexcept {
    sActif.store(&s, std::memory_order_release);
    // The framework's own texts follow the same language.
    socle::textes::definirChoix([](QStringView fr, QStringView en, QStringView de) {
        return S::courant().choisir(fr, en, de);
    });
}

QString S::choisir(QString fr, QString en, QString de) const {
    switch (classeDe(*this)) {
    case Classe::Francais:
        return fr;
    case Classe::Anglais:
        return en;
    case Classe::Autre:
        break;
    }
    return de;
}

QString S::choisir(QStringView fr, QStringView en, QStringView de) const {
    switch (classeDe(*this)) {
    case Classe::Francais:
        return fr.toString();
    case Classe::Anglais:
        return en.toString();
    case Classe::Autre:
        break;
    }
    return de.toString();
}

S::FormePlurielle S::formePlurielle(qint64 n) const noexcept {
    // The rule is the same for the three languages of the application; a language with
    // other forms would switch on nomLocale() here.
    if (n == 0)
        return FormePlurielle::Zero;
    if (n == 1)
        return FormePlurielle::Un;
    return FormePlurielle::Autre;
}

QString S::compter(qint64 n, QStringView zero, QStringView un, QStringView autre) const {
    switch (formePlurielle(n)) {
    case FormePlurielle::Zero:
        // A text with no words of its own for none passes its other form here.
        if (zero.contains(u"%1"))
            break;
        return zero.toString();
    case FormePlurielle::Un:
        return un.toString();
    case FormePlurielle::Autre:
        break;
    }
    // QString::number writes plain digits, never grouped, whatever the default locale.
    const QStringView forme = n == 0 ? zero : autre;
    return forme.toString().arg(QString::number(n));
}

// ---- French -------------------------------------------------------------------------------

QString SFr::nombrePharmacies(qint64 n) const {
    return compter(n, u"Aucune pharmacie", u"1 pharmacie", u"%1 pharmacies");
}

QString SFr::nombreEtablissements(qint64 n) const {
    return compter(n, u"Aucun établissement", u"1 établissement", u"%1 établissements");
}

// ---- English ------------------------------------------------------------------------------

QString SEn::nombrePharmacies(qint64 n) const {
    return compter(n, u"No pharmacies", u"1 pharmacy", u"%1 pharmacies");
}

QString SEn::nombreEtablissements(qint64 n) const {
    return compter(n, u"No facilities", u"1 facility", u"%1 facilities");
}

// ---- German -------------------------------------------------------------------------------

QString SDe::nombrePharmacies(qint64 n) const {
    return compter(n, u"Keine Apotheken", u"1 Apotheke", u"%1 Apotheken");
}

QString SDe::nombreEtablissements(qint64 n) const {
    return compter(n, u"Keine Einrichtungen", u"1 Einrichtung", u"%1 Einrichtungen");
}

// ---- Look-up ------------------------------------------------------------------------------

namespace l10n {

LocaleNonSupportee::LocaleNonSupportee(const QString& locale)
    : std::invalid_argument(
          (u"Locale non prise en charge : \"%1\" (langues disponibles : de, en, fr)"_s.arg(locale))
              .toStdString()),
      _locale(locale) {}

QString codeLangue(QStringView locale) {
    // The language is the first subtag: "de" in "de_AT", "de-AT" or "de_AT.UTF-8".
    qsizetype fin = 0;
    while (fin < locale.size() && locale[fin] != u'_' && locale[fin] != u'-' &&
           locale[fin] != u'.' && locale[fin] != u'@')
        ++fin;
    const QString code = locale.first(fin).toString().toLower();
    // Three-letter codes ("deu", "fra") are brought to their two-letter form.
    const QLocale::Language langue = QLocale::codeToLanguage(code, QLocale::ISO639);
    if (langue != QLocale::AnyLanguage && langue != QLocale::C) {
        const QString iso6391 = QLocale::languageToCode(langue, QLocale::ISO639Part1);
        if (!iso6391.isEmpty())
            return iso6391;
    }
    return code;
}

QString codeLangue(const QLocale& locale) {
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return u"c"_s;
    const QString iso6391 = QLocale::languageToCode(locale.language(), QLocale::ISO639Part1);
    return iso6391.isEmpty() ? QLocale::languageToCode(locale.language()) : iso6391;
}

bool estSupportee(QStringView locale) {
    return sDeLangue(codeLangue(locale)) != nullptr;
}

bool estSupportee(const QLocale& locale) {
    return sDeLangue(codeLangue(locale)) != nullptr;
}

const S& lookupS(QStringView locale) {
    if (const S* s = sDeLangue(codeLangue(locale)))
        return *s;
    throw LocaleNonSupportee(locale.toString());
}

const S& lookupS(const QLocale& locale) {
    if (const S* s = sDeLangue(codeLangue(locale)))
        return *s;
    throw LocaleNonSupportee(locale.name());
}

} // namespace l10n
