#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <stdexcept>
#include <utility>

class QWidget;

// The texts of the interface, in French, English and German.
//
// Most texts are not looked up by key: the place that shows a text holds its three versions
// and picks one with choisir(), by the class of the current S:
//
//     titre->setText(S::of(this).choisir(u"Pharmacies de garde", u"On-call pharmacies",
//                                        u"Notdienst-Apotheken"));
//
// Counted texts (nombrePharmacies, ...) are methods, so that each language applies its
// plural rule to the count.
//
// Lifetime: there is exactly one S per language, created on first use and never destroyed
// (l10n::lookupS hands out references to them). Switching the active language therefore
// swaps which instance is current instead of creating and dropping objects, and a
// reference to an S stays valid for the whole run, even across language changes. Code
// that must follow a change reads S::of()/S::courant() again (in retranslate()) rather
// than keeping the reference it got earlier.
class S {
public:
    virtual ~S() = default;
    Q_DISABLE_COPY_MOVE(S)

    // The S of the localisation scope enclosing `vue`. The active language is process-wide
    // in this application, so this is the current S whatever the widget (and `vue` may be
    // null).
    static const S& of(const QWidget* vue);

    // The process-wide current S: the French one until definirCourant() is first called.
    // May be read from any thread.
    static const S& courant() noexcept;

    // Makes the S of `langue` current (see l10n::lookupS for which values are accepted).
    // Called by the application root when the user picks a language, together with
    // QLocale::setDefault. Throws l10n::LocaleNonSupportee and keeps the current S when the
    // language is not supported.
    static void definirCourant(QStringView langue);
    static void definirCourant(const QLocale& langue);
    static void definirCourant(const S& s) noexcept;

    // Canonical code of this S's language: "fr", "en" or "de".
    const QString& nomLocale() const noexcept { return _nomLocale; }

    // The version of a text for this S's language: `fr` for an SFr, `en` for an SEn, `de`
    // for any other class.
    QString choisir(QString fr, QString en, QString de) const;
    // Same, for literals (u"...") and views, without building the two unused strings.
    QString choisir(QStringView fr, QStringView en, QStringView de) const;

    // Picks among the three forms by the plural rule of this S's language: none, exactly
    // one, any other count. `autre` holds "%1" where the count goes, written in plain decimal
    // digits (no grouping, "-" for a negative count). A text with no words of its own for
    // none passes its `autre` form as `zero` too: "%1" then shows 0.
    QString compter(qint64 n, QStringView zero, QStringView un, QStringView autre) const;

    // "Aucune pharmacie" / "1 pharmacie" / "n pharmacies", and so on per language.
    virtual QString nombrePharmacies(qint64 n) const = 0;
    // "Aucun établissement" / "1 établissement" / "n établissements", and so on.
    virtual QString nombreEtablissements(qint64 n) const = 0;

protected:
    explicit S(QString nomLocale) : _nomLocale(std::move(nomLocale)) {}

    enum class FormePlurielle { Zero, Un, Autre };

    // The plural form of this S's language for the count n. French, English and German
    // use the same three forms here: none, exactly one, and any other count (negative
    // counts included).
    FormePlurielle formePlurielle(qint64 n) const noexcept;

private:
    QString _nomLocale;
};

class SFr final : public S {
public:
    SFr() : S(QStringLiteral("fr")) {}
    QString nombrePharmacies(qint64 n) const override;
    QString nombreEtablissements(qint64 n) const override;
};

class SEn final : public S {
public:
    SEn() : S(QStringLiteral("en")) {}
    QString nombrePharmacies(qint64 n) const override;
    QString nombreEtablissements(qint64 n) const override;
};

class SDe final : public S {
public:
    SDe() : S(QStringLiteral("de")) {}
    QString nombrePharmacies(qint64 n) const override;
    QString nombreEtablissements(qint64 n) const override;
};

namespace l10n {

// Raised by lookupS for a language other than French, English or German. what() and
// locale() name the locale that was asked for.
class LocaleNonSupportee final : public std::invalid_argument {
public:
    explicit LocaleNonSupportee(const QString& locale);
    const QString& locale() const noexcept { return _locale; }

private:
    QString _locale;
};

// Canonical language code of a locale: lower-case ISO 639-1 code when the language has
// one ("de" for "de_AT", "DE-at" or "deu"); the country and anything after it are ignored.
QString codeLangue(QStringView locale);
QString codeLangue(const QLocale& locale);

// Whether the language of `locale` has its own S ("de", "en" or "fr", any country).
bool estSupportee(QStringView locale);
bool estSupportee(const QLocale& locale);

// The S of the language of `locale`: SDe for "de", SEn for "en", SFr for "fr", whatever
// the country ("de_AT" gives the German S). Throws LocaleNonSupportee for any other
// language. The returned S lives for the whole run.
const S& lookupS(QStringView locale);
const S& lookupS(const QLocale& locale);

} // namespace l10n
