#pragma once

#include "socle_ui/icones.h"

#include <QCoro/QCoroTask>
#include <QString>

class FondTiroir;
class Navigateur;
class QLabel;
class QPushButton;
class QWidget;

// The side drawer of the narrow section pages, its entries, and the two contact actions
// that the information pages reuse.
namespace drawer_menu {

// The drawer of a section page: header picture, news, IT solutions, the prescription
// areas (without tour targets), e-mail, web site, sources, language and about, in this
// order, in a frame 0.75 times as wide as contexte's window (capped by FondTiroir).
// Open it with Tiroir::ouvrir(page, drawer, drawer->largeur()).
FondTiroir* medDrawer(const QWidget* contexte);

// Opens the system mail handler on the maker's contact mailbox with the subject
// "Sorvane App.". Never fails: a launcher error is logged and dropped.
QCoro::Task<void> _writeEmailL();

// Opens the maker's web site. This build has no in-app web view: the launcher opens it
// in the system browser, so the view's switches and extra request header do not apply.
// Never fails: a refused or failed launch is logged as "Could not launch " + address.
QCoro::Task<void> _launchInWebViewOrVC();

// Building blocks shared by the home screen's drawer and the prescription entries.

// The header band: the menu picture covering it, lower corners rounded.
QWidget* enTete();
// An entry with a black leading symbol and a 16-point semi-bold title given in the three
// languages; it re-sets its title on a language change. Its title label is "titre".
QPushButton* entree(const Icones::Glyphe& symbole, QString fr, QString en, QString de,
                    QWidget* parent = nullptr);
// "Solutions informatiques": closes the drawer, then opens the services page on the
// navigator the drawer stood on.
QPushButton* entreeSolutions(QWidget* parent = nullptr);
// "Nous envoyer un e-mail" (_writeEmailL) and "Notre site web" (_launchInWebViewOrVC);
// neither closes the drawer.
QPushButton* entreeMail(QWidget* parent = nullptr);
QPushButton* entreeSiteWeb(QWidget* parent = nullptr);
// The about entry: "À propos de Sorvane" / "About Sorvane" / "Über Sorvane"; opens the
// about dialog over the drawer.
QPushButton* entreeAPropos(QWidget* parent = nullptr);
// Gives a drawer entry its look: flat, pointing hand, at least 56 high, the symbol (24
// pixels, black; none when symbole is empty) then titre in 16-point semi-bold.
void habillerEntree(QPushButton* bouton, const Icones::Glyphe& symbole, QLabel* titre);

// Closes the drawer that stands on top of the nearest navigator of dansLeTiroir, if one
// does; answers that navigator (nullptr when there is none), which outlives the drawer.
Navigateur* fermerTiroir(const QWidget* dansLeTiroir);

} // namespace drawer_menu
