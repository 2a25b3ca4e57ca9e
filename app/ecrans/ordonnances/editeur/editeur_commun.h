#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QCoro/QCoroTask>
#include <QFont>
#include <QString>
#include <optional>

class QLabel;
class QWidget;

// Small pieces shared by the prescription editor, its line cards, the medicine picker and
// the templates page.
namespace editeur_commun {

// A confirmation under the prescription theme: title (may be empty), text, cancel then
// confirm. True or false by the button, nothing when dismissed.
QCoro::Task<std::optional<bool>> confirmer(const QWidget* contexte, QString titre, QString texte,
                                           QString libelleConfirmer);

// A plain-text label named nom, wrapped, at taille pixels in couleur.
QLabel* etiquette(QWidget* parent, const QString& nom, int taille, const QColor& couleur,
                  QFont::Weight graisse = QFont::Normal);

// Sets the label and help texts of a decoration made by ordChamp (after a language change).
void libellerChamp(QWidget* decoration, const QString& libelle, const QString& aide = {});

// The non-blank texts among dci, forme and conditionnement whose lower-case form does not
// start with "pas d'information", joined by " · ".
QString sousTitre(const QString& dci, const QString& forme, const QString& conditionnement);

// A list row that acts as a button: its children laid out by the caller, a light shade
// while hovered, focused or pressed.
class LigneCliquable final : public QAbstractButton {
public:
    explicit LigneCliquable(const QString& nom, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void enterEvent(QEnterEvent* evenement) override;
    void leaveEvent(QEvent* evenement) override;
};

} // namespace editeur_commun
