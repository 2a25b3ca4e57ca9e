#pragma once

#include <QString>

class QWidget;

// The information cards of the narrow details pages: a general label-and-value card, and
// the telephone, e-mail and website cards whose entries are link tiles (TuileLien).
//
// A card is a white box with a thin light-grey outline and rounded corners: its caption
// in bold (18 logical pixels), under it, indented, the value (16) or the column of tiles
// (2 apart). A card with nothing to show is an empty, hidden widget of no size (named
// "carteVide"). The caption label is named "legende", the value "valeur".
//
// The entries of a contact text are those of functions_helper::entreesContact: every part
// between commas gives one tile, in order, even one that has become empty. The tiles do
// not wait for their launch; a failure reaches only the log.
namespace general_widgets {

// Empty when the lower case of value contains "pas d'information"; otherwise the caption
// label and the value as it stands (not trimmed).
QWidget* createOneDetailsLineGeneral(const QString& label, const QString& value);

// "Tél. :" / "Phone:" / "Tel.:" and one tile per entry of text; empty when the lower case
// of text contains "pas".
QWidget* createOneCardTel(const QString& text);
// "e-mail.:" and one tile per entry; shown only when text contains "@".
QWidget* createOneCardEMail(const QString& text);
// "Site web :" / "Website:" / "Website:" and one tile per entry; shown only when the lower
// case of text contains "www".
QWidget* createOneCardWebsite(const QString& text);

// The column of tiles of each card. A telephone tile shows the entry with the country
// calling code in front (functions_helper::numeroAppel) and calls that number; an e-mail
// tile writes a mail to its entry; a website tile opens its entry.
QWidget* numeroDeTelWidget(const QString& text);
QWidget* emailWidgetToClick(const QString& text);
QWidget* websiteLinkWidgetToClick(const QString& text);

} // namespace general_widgets
