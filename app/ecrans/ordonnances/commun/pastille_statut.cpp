/*
 * Turns raw prescription data into short display text: a status becomes a coloured chip, and a
 * patient's age, weight and sex become one line. A single lookup gives both the colours and the
 * three translations of a status; the chip takes its colours from it once, when built, and its
 * text again at each language change. The patient line is a free function that keeps no state, so
 * its caller has to ask for it again after a language change.
 */
#include "ecrans/ordonnances/commun/pastille_statut.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ordonnance.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QLocale>
#include <QStringList>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

struct Apparence {
    QString fr, en, de;
    const char* fond;
    const char* texte;
};

// The match is exact, case included: "Valide" with a capital falls through to the last return.
Apparence apparence(const QString& statut) {
    if (statut == u"valide")
        return {u"Valide"_s, u"Valid"_s, u"Gültig"_s, "#E5F4E4", "#1E5E2A"};
    if (statut == u"partielle")
        return {u"Partiellement délivrée"_s, u"Partly dispensed"_s, u"Teilweise abgegeben"_s,
                "#F9EEDA", "#7A4D00"};
    if (statut == u"delivree")
        return {u"Délivrée"_s, u"Dispensed"_s, u"Abgegeben"_s, "#ECEFF1", "#37474F"};
    if (statut == u"annulee")
        return {u"Annulée"_s, u"Cancelled"_s, u"Storniert"_s, "#FBEBEB", "#8C1D18"};
    if (statut == u"expiree")
        return {u"Expirée"_s, u"Expired"_s, u"Abgelaufen"_s, "#FBEBEB", "#8C1D18"};
    // The raw text fills all three languages, so a language change leaves an unlisted status as it
    // was.
    return {statut, statut, statut, "#ECEFF1", "#37474F"};
}

} // namespace

PastilleStatut::PastilleStatut(QString statut, QWidget* parent)
    : QLabel(parent), _statut(std::move(statut)) {
    // The style sheet below selects on this name, so the two must change together.
    setObjectName(QStringLiteral("pastilleStatut"));
    const Apparence a = apparence(_statut);
    setStyleSheet(QStringLiteral("QLabel#pastilleStatut { background: %1; color: %2;"
                                 " border-radius: 10px; padding: 3px 8px; }")
                      .arg(QLatin1String(a.fond), QLatin1String(a.texte)));
    // An unlisted status is shown raw; plain text keeps any markup in it from being interpreted.
    setTextFormat(Qt::PlainText);
    setFont(Theme::police(font(), 12, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    retranslate();
}

void PastilleStatut::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QLabel::changeEvent(evenement);
}

void PastilleStatut::retranslate() {
    const Apparence a = apparence(_statut);
    setText(S::of(this).choisir(a.fr, a.en, a.de));
}

QString agePatient(const QWidget* contexte, const PatientOrdonnance& patient) {
    if (!patient.age())
        return {};
    const S& s = S::of(contexte);
    // An age of 0 is a value, not an absence: it passes the test above and gives "0 ans".
    const int age = *patient.age();
    const bool un = age == 1;
    const QString nombre = QString::number(age);
    QString texteAge;
    // Any unit other than "mois" is counted in years. French needs no singular case here, "mois"
    // being the same in both.
    if (patient.ageUnite() == u"mois")
        texteAge = s.choisir(nombre + u" mois", un ? u"1 month"_s : nombre + u" months",
                             un ? u"1 Monat"_s : nombre + u" Monate");
    else
        texteAge =
            s.choisir(un ? u"1 an"_s : nombre + u" ans", un ? u"1 year"_s : nombre + u" years",
                      un ? u"1 Jahr"_s : nombre + u" Jahre");
    QStringList parties{texteAge};
    if (const std::optional<double>& poids = patient.poidsKg()) {
        // The pattern "0.##": at most two decimals, none written when they are zero.
        QLocale langue(s.nomLocale());
        langue.setNumberOptions(QLocale::OmitGroupSeparator);
        // Rounding to hundredths first lets the shortest form do the rest: 12.346 becomes 12.35,
        // and 70.0 is written "70".
        const double arrondi = std::round(*poids * 100.0) / 100.0;
        parties.append(langue.toString(arrondi, 'f', QLocale::FloatingPointShortest) + u" kg");
    }
    if (const std::optional<QString>& sexe = patient.sexe())
        parties.append(*sexe);
    return parties.join(u" · ");
}
