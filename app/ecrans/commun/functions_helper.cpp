#include "ecrans/commun/functions_helper.h"

#include "donnees/commun/journal_ui.h"
#include "noyau/lanceur_url.h"

#include <QLoggingCategory>
#include <exception>
#include <optional>

namespace {

void journaliserEchec(const QString& lien) {
    qCWarning(lcUi).noquote() << QStringLiteral("Could not launch ") + lien;
}

void journaliserErreur(const QString& lien, const std::exception& erreur) {
    qCWarning(lcUi).noquote() << QStringLiteral("Could not launch ") + lien << "-" << erreur.what();
}

// Opens a checked link; what the launcher answers is only logged.
QCoro::Task<void> ouvrirLien(std::optional<lanceur_url::LienVerifie> lien, QString texte,
                             lanceur_url::Mode mode, bool verifierAvant) {
    if (!lien) {
        journaliserEchec(texte);
        co_return;
    }
    try {
        if (verifierAvant) {
            QCoro::Task<bool> question = lanceur_url::peutOuvrir(*lien);
            const bool possible = co_await question;
            if (!possible) {
                journaliserEchec(lien->url().toString(QUrl::FullyEncoded));
                co_return;
            }
        }
        QCoro::Task<bool> lancement = lanceur_url::ouvrir(*lien, mode);
        const bool ouvert = co_await lancement;
        if (!ouvert)
            journaliserEchec(lien->url().toString(QUrl::FullyEncoded));
    } catch (const std::exception& erreur) {
        journaliserErreur(lien->url().toString(QUrl::FullyEncoded), erreur);
    }
}

// A web address of the data, checked; none for a mail or call link written in a website
// entry, which is not a web address.
std::optional<lanceur_url::LienVerifie> lienWeb(const QString& adresse) {
    std::optional<lanceur_url::LienVerifie> lien = lanceur_url::lienDeDonnees(adresse);
    if (lien && lien->url().scheme() != u"http" && lien->url().scheme() != u"https")
        lien.reset();
    return lien;
}

} // namespace

namespace functions_helper {

QString indicatifPays() {
    return QStringLiteral("+237");
}

QString sujetMail() {
    return QStringLiteral("Sorvane App.");
}

QStringList entreesContact(const QString& texte) {
    QStringList entrees = texte.split(u',');
    for (QString& entree : entrees) {
        qsizetype debut = 0;
        while (debut < entree.size() && entree.at(debut).isSpace())
            ++debut;
        entree.remove(0, debut);
        entree.remove(u' ');
    }
    return entrees;
}

QString numeroAppel(const QString& numero) {
    // "+" or "00" starts an international number: it carries its country code already.
    if (numero.startsWith(u'+') || numero.startsWith(u"00"))
        return numero;
    return indicatifPays() + numero;
}

QCoro::Task<void> launchOneURLIntern(QString adresse) {
    QCoro::Task<void> ouverture =
        ouvrirLien(lienWeb(adresse), adresse, lanceur_url::Mode::integre, true);
    co_await ouverture;
}

QCoro::Task<void> launchOneURLExtern(QString adresse) {
    QCoro::Task<void> ouverture =
        ouvrirLien(lienWeb(adresse), adresse, lanceur_url::Mode::externe, false);
    co_await ouverture;
}

QCoro::Task<void> writeOneEmail(QString adresse) {
    QCoro::Task<void> ouverture = ecrireMail(std::move(adresse), sujetMail());
    co_await ouverture;
}

QCoro::Task<void> ecrireMail(QString adresse, QString sujet) {
    QCoro::Task<void> ouverture = ouvrirLien(lanceur_url::lienMail(adresse, sujet), adresse,
                                             lanceur_url::Mode::defaut, false);
    co_await ouverture;
}

QCoro::Task<void> launchOneCall(QString numero) {
    QCoro::Task<void> ouverture =
        ouvrirLien(lanceur_url::lienTelephone(numero), QStringLiteral("tel:") + numero,
                   lanceur_url::Mode::defaut, false);
    co_await ouverture;
}

} // namespace functions_helper
