/*
 * Builds the side menu: a picture header, then entries that lead to a page, a dialog, the mail
 * handler or the web site. medDrawer() gathers them in a fixed order and hands them to FondTiroir.
 * The entries made here come from entree(), and their click handlers start a coroutine without
 * waiting for it, except in entreeSolutions(), which closes the drawer and opens a page on the
 * navigator. The mail and web coroutines turn standard exceptions into log warnings.
 */
#include "ecrans/menu/drawer_menu.h"

#include "donnees/commun/constantes.h"
#include "donnees/commun/journal_ui.h"
#include "donnees/generated/l10n.h"
#include "ecrans/actualites/entree_menu_actualites.h"
#include "ecrans/menu/a_propos.h"
#include "ecrans/menu/entree_menu_langue.h"
#include "ecrans/menu/entree_menu_sources.h"
#include "ecrans/menu/entree_traduite.h"
#include "ecrans/menu/fond_tiroir.h"
#include "ecrans/ordonnances/commun/entree_espace_medecin.h"
#include "ecrans/solutions/solutions_page.h"
#include "noyau/lanceur_url.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"
#include "socle_ui/tiroir.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <exception>

namespace {

constexpr int hauteurEnTete = 160;
constexpr qreal rayonEnTete = 16;

// The header band: the picture scaled to cover it, centred, lower corners rounded.
class EnTeteTiroir final : public QWidget {
public:
    EnTeteTiroir() : _image(QStringLiteral(":/images/sorvane_menu.jpg")) {
        setObjectName(QStringLiteral("enTeteTiroir"));
        setFixedHeight(hauteurEnTete);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Without a picture or a width there is nothing to scale, so the band stays unpainted.
        if (_image.isNull() || width() <= 0)
            return;
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF zone = rect();
        // The top corners stay square; each lower corner is a curve whose control point is the
        // corner itself. In a band of 300 by 160 the right edge goes down to y = 144, then curves
        // to x = 284 on the lower edge.
        QPainterPath forme;
        forme.moveTo(zone.topLeft());
        forme.lineTo(zone.topRight());
        forme.lineTo(zone.right(), zone.bottom() - rayonEnTete);
        forme.quadTo(zone.bottomRight(), QPointF(zone.right() - rayonEnTete, zone.bottom()));
        forme.lineTo(zone.left() + rayonEnTete, zone.bottom());
        forme.quadTo(zone.bottomLeft(), QPointF(zone.left(), zone.bottom() - rayonEnTete));
        forme.closeSubpath();
        peintre.setClipPath(forme);
        // Expanding scales by the larger of the two ratios, so the picture leaves no gap. A
        // picture of 400 by 400 in a band of 300 by 160 becomes 300 by 300; centred, it starts at
        // y = -70, and the clip path cuts 70 pixels at the top and at the bottom.
        const QSizeF taille =
            QSizeF(_image.size()).scaled(zone.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF cible(zone.center() - QPointF(taille.width() / 2, taille.height() / 2),
                           taille);
        peintre.drawPixmap(cible, _image, QRectF(_image.rect()));
    }

private:
    QPixmap _image;
};

QString sujetMail() {
    return QStringLiteral("Sorvane App.");
}

void journaliserEchecLancement(const QUrl& adresse) {
    // noquote() leaves out the quotes that QDebug puts around a QString; the full encoding writes
    // spaces and accents in a path as percent codes.
    qCWarning(lcUi).noquote() << QStringLiteral("Could not launch ") +
                                     adresse.toString(QUrl::FullyEncoded);
}

void journaliserErreurMail(const char* raison) {
    qCWarning(lcUi) << "The mail handler could not be reached:" << raison;
}

} // namespace

namespace drawer_menu {

void habillerEntree(QPushButton* bouton, const Icones::Glyphe& symbole, QLabel* titre) {
    bouton->setFlat(true);
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setMinimumHeight(56);
    auto* ligne = new QHBoxLayout(bouton);
    ligne->setContentsMargins(16, 4, 16, 4);
    ligne->setSpacing(24);
    // An empty glyph adds no icon label, so the title then starts at the left margin.
    if (!symbole.estVide()) {
        auto* icone = new QLabel(bouton);
        icone->setObjectName(QStringLiteral("symbole"));
        Icones::montrer(icone, symbole, 24, Qt::black);
        // Inside a button a label would take the button's text colour.
        icone->setForegroundRole(QPalette::WindowText);
        ligne->addWidget(icone);
    }
    // The title may come without a parent; from here the button owns it and deletes it.
    titre->setParent(bouton);
    titre->setObjectName(QStringLiteral("titre"));
    titre->setWordWrap(true);
    titre->setFont(Theme::police(titre->font(), 16, QFont::DemiBold));
    ligne->addWidget(titre, 1);
}

QWidget* enTete() {
    return new EnTeteTiroir;
}

QPushButton* entree(const Icones::Glyphe& symbole, QString fr, QString en, QString de,
                    QWidget* parent) {
    return new EntreeTraduite(symbole, std::move(fr), std::move(en), std::move(de), parent);
}

// Pops only when a drawer is open, since otherwise pop() would act on whatever else is on the
// navigator. The navigator is returned in both cases, and is null when there is none, so callers
// must test it.
Navigateur* fermerTiroir(const QWidget* dansLeTiroir) {
    Navigateur* navigateur = Navigateur::le(dansLeTiroir);
    if (navigateur != nullptr && Tiroir::ouvert(dansLeTiroir) != nullptr)
        navigateur->pop();
    return navigateur;
}

QPushButton* entreeSolutions(QWidget* parent) {
    QPushButton* bouton =
        entree(Icones::material(u"devices"), QStringLiteral("Solutions informatiques"),
               QStringLiteral("IT solutions"), QStringLiteral("IT-Lösungen"), parent);
    bouton->setObjectName(QStringLiteral("entreeSolutions"));
    QObject::connect(bouton, &QPushButton::clicked, bouton, [bouton] {
        // The navigator is fetched before the drawer goes, and the page opens on it. From then on
        // the handler no longer uses bouton, which sits in the drawer just closed.
        if (Navigateur* navigateur = fermerTiroir(bouton))
            solutions_page::ouvrirSolutions(navigateur);
    });
    return bouton;
}

QPushButton* entreeMail(QWidget* parent) {
    QPushButton* bouton = entree(
        Icones::material(u"mail"), QStringLiteral("Nous envoyer un e-mail"),
        QStringLiteral("Send us an e-mail"), QStringLiteral("Uns eine E-Mail senden"), parent);
    bouton->setObjectName(QStringLiteral("entreeMail"));
    // The drawer is not closed here. The lambda captures nothing, so the coroutine does not depend
    // on the button, which may be gone before the mail handler answers.
    QObject::connect(bouton, &QPushButton::clicked, bouton,
                     [] { socle::sansAttendre(_writeEmailL(), "E-mail de contact"); });
    return bouton;
}

QPushButton* entreeSiteWeb(QWidget* parent) {
    QPushButton* bouton =
        entree(Icones::material(u"web"), QStringLiteral("Notre site web"),
               QStringLiteral("Our Website"), QStringLiteral("Unsere Website"), parent);
    bouton->setObjectName(QStringLiteral("entreeSiteWeb"));
    QObject::connect(bouton, &QPushButton::clicked, bouton,
                     [] { socle::sansAttendre(_launchInWebViewOrVC(), "Site web"); });
    return bouton;
}

QPushButton* entreeAPropos(QWidget* parent) {
    // The empty glyph stands for an entry without a symbol, the case habillerEntree() tests for.
    QPushButton* bouton =
        entree(Icones::Glyphe{}, QStringLiteral("À propos de Sorvane"),
               QStringLiteral("About Sorvane"), QStringLiteral("Über Sorvane"), parent);
    bouton->setObjectName(QStringLiteral("entreeAPropos"));
    QObject::connect(bouton, &QPushButton::clicked, bouton, [bouton] {
        // The dialog opens over the drawer, which stays open under it.
        socle::sansAttendre(a_propos::ouvrirAPropos(bouton), "Fenêtre « À propos »");
    });
    return bouton;
}

FondTiroir* medDrawer(const QWidget* contexte) {
    const QWidget* fenetre = contexte != nullptr ? contexte->window() : nullptr;
    // Three quarters of the window's width, measured once at this call: 400 gives 300. Without a
    // contexte the width is 0.
    const double largeur = 0.75 * (fenetre != nullptr ? fenetre->width() : 0);
    const QList<QWidget*> entrees = {
        enTete(),
        new EntreeMenuActualites,
        entreeSolutions(),
        new EntreeEspaceMedecin(false),
        entreeMail(),
        entreeSiteWeb(),
        new EntreeMenuSources,
        new EntreeMenuLangue,
        entreeAPropos(),
    };
    return new FondTiroir(largeur, entrees);
}

QCoro::Task<void> _writeEmailL() {
    const std::optional<lanceur_url::LienVerifie> adresse =
        lanceur_url::lienMail(constantes::adresseContact, sujetMail());
    // Without a usable address the reason is logged and nothing is opened. Otherwise adresse lives
    // in the coroutine's frame, so *adresse stays valid while ouvrir() is awaited.
    if (!adresse) {
        journaliserErreurMail("not a mail address");
        co_return;
    }
    try {
        // What the mail handler answers changes nothing.
        co_await lanceur_url::ouvrir(*adresse);
    } catch (const std::exception& erreur) {
        journaliserErreurMail(erreur.what());
    }
}

QCoro::Task<void> _launchInWebViewOrVC() {
    const std::optional<lanceur_url::LienVerifie> adresse =
        lanceur_url::lienApplication(constantes::siteWeb);
    // ouvert stays false in three cases, no link, an exception or a negative answer from ouvrir(),
    // so the single test at the end logs them all.
    bool ouvert = false;
    if (adresse) {
        try {
            ouvert = co_await lanceur_url::ouvrir(*adresse, lanceur_url::Mode::integre);
        } catch (const std::exception&) {
            ouvert = false;
        }
    }
    // The log takes the constant rather than adresse, which holds nothing when no link could be
    // made.
    if (!ouvert)
        journaliserEchecLancement(constantes::siteWeb);
}

} // namespace drawer_menu
