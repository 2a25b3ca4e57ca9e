#pragma once

#include "donnees/solutions/solutions_contenu.h"
#include "noyau/lanceur_url.h"
#include "socle_ui/icones.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>
#include <optional>

class IndicateurProgression;
class QScrollArea;

// The maker's services page: a header with the maker's name, catchphrase and
// introduction, the services, the active reference projects and a contact card whose
// buttons open a mail, a call, a chat and the maker's web site.
//
// Each page loads on its own: the built-in or cached document first, then the service's
// when it is not older. Until the first document is shown, a progress indicator turns.
// Every link is checked before it reaches the URL launcher; one that is refused or that
// the system cannot open shows "Impossible d'ouvrir le lien." for 4 seconds.
//
// Found in tests by object names: "titre" (title bar), "enTete", "titreSection",
// "carteService", "carteRealisation", "contact", and the buttons "boutonMail",
// "boutonAppel", "boutonDiscussion", "boutonSite".
class SolutionsPage final : public QWidget {
    Q_OBJECT
public:
    explicit SolutionsPage(QWidget* parent = nullptr);

    // The document shown, none while loading.
    const std::optional<SolutionsContenu>& contenu() const { return _contenu; }

    // The icon of a service by its key; a check mark in a circle for an unknown one.
    static Icones::Glyphe iconeService(const QString& cle);
    // What a project card shows of its link: "Google Play" for the app store, the host
    // without "www.", or the whole text when it has no host.
    static QString adresseCourte(const QString& lien);

protected:
    void changeEvent(QEvent* evenement) override;

private:
    QCoro::Task<void> _charger();
    QCoro::Task<void> _ouvrir(std::optional<lanceur_url::LienVerifie> lien);
    void ouvrir(std::optional<lanceur_url::LienVerifie> lien);
    void montrer(SolutionsContenu contenu);
    QWidget* _corps(const SolutionsContenu& contenu);
    QWidget* contactCarte(const SolutionsContact& contact, const QString& langue);
    void retranslate();

    std::optional<SolutionsContenu> _contenu;
    IndicateurProgression* _attente;
    QScrollArea* _defilement;
};

namespace solutions_page {

// Pushes the services page on the nearest navigator of contexte.
void ouvrirSolutions(QWidget* contexte);

} // namespace solutions_page
