#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The content of the about dialog: the application's icon and name, its presentation and
// its maker, a button that shows the licences of what the application is built with, and
// a close button. Opened with a_propos::ouvrirAPropos().
//
// Found in tests by object names: "presentationAPropos", "titreEditeurAPropos",
// "editeurAPropos", "boutonLicences", "boutonFermer", "licencesAPropos".
class APropos final : public QWidget {
    Q_OBJECT
public:
    explicit APropos(QWidget* parent = nullptr);

    // Whether the licences show instead of the presentation.
    bool licencesAffichees() const;

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void retranslate();
    void afficherLicences();

    QWidget* _presentation;
    QWidget* _licences;
    QLabel* _texte;
    QLabel* _titreEditeur;
    QLabel* _editeur;
    QLabel* _titreLicences;
    QPushButton* _boutonLicences;
    QPushButton* _boutonFermer;
};

namespace a_propos {

// "À propos de Sorvane" / "About Sorvane" / "Über Sorvane": the label of the entries that
// open the dialog.
QString titre();

// Shows the about dialog inside contexte's window, above every page; completes when it
// closes. Never fails.
QCoro::Task<void> ouvrirAPropos(QWidget* contexte);

} // namespace a_propos
