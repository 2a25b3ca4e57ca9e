#pragma once

#include "donnees/ordonnances/ordonnance.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>
#include <exception>
#include <optional>

class BarreTitre;
class OrdBoutonPrincipal;
class QPushButton;
class ListeDefilante;
class QVBoxLayout;

namespace ordonnance_page {

// The summary card of a prescription: patient and status, the patient line, the issue
// and expiry dates, the cancellation reason, the lines, the refills, the PIN and the
// verification link. Object names: "nomPatient", "lignePatient", "dates", "motif",
// "ligne" (each line's block), "renouvellements", "pin", "lien".
class Resume final : public QWidget {
    Q_OBJECT
public:
    explicit Resume(Ordonnance ordonnance, QWidget* parent = nullptr);

private:
    Ordonnance _ordonnance;
};

// The PDF's file name, "ordonnance_<id>.pdf". The id names a file and a print job, so
// only 1 to 64 letters and digits are taken; anything else throws.
QString nomFichierPdf(const QString& id);

} // namespace ordonnance_page

// The doctor's page of one prescription: its summary and status, the dispensing state,
// then previewing and printing the PDF, saving it under the documents folder, issuing a
// new prescription with the same content, and cancelling it with a reason.
//
// Without a record given, it reads the offline store first, then asks the service; a
// failure shows its message with "Actualiser". While a preview, a save or a cancel runs,
// the page is busy and the buttons that would start another one are disabled.
//
// Object names: "chargement", "erreurChargement", "actualiser"; the cards "emise",
// "horsLigne", "resume"; the buttons "apercu", "enregistrer", "emettreANouveau",
// "annulerOrdonnance"; the note "notePdf".
class OrdonnancePage final : public QWidget {
    Q_OBJECT
public:
    // The folder under the documents folder where the PDFs go.
    static QString dossierPdf();

    explicit OrdonnancePage(QString id, std::optional<Ordonnance> ordonnance = {},
                            bool vientDEtreEmise = false, QWidget* parent = nullptr);

    const std::optional<Ordonnance>& ordonnance() const { return _ordonnance; }
    bool occupe() const { return _occupe; }

    QCoro::Task<void> _charger();
    QCoro::Task<void> _apercu();
    QCoro::Task<void> _partager();
    QCoro::Task<void> _annuler();
    QCoro::Task<void> _emettreANouveau();

protected:
    void changeEvent(QEvent* evenement) override;

private:
    QCoro::Task<void> _enregistrer(QByteArray pdf, QString nomFichier);
    // The PDF bytes of the record shown.
    QCoro::Task<QByteArray> construirePdf();
    void afficher();
    QWidget* construireContenu();
    QWidget* construireActions();
    void definirOccupe(bool occupe);
    // Ends a preview or a save on a page still shown: its failure in the message bar, then
    // not busy any more.
    void terminer(std::exception_ptr erreur);

    QString _id;
    std::optional<Ordonnance> _ordonnance;
    bool _vientDEtreEmise;
    std::exception_ptr _erreurChargement;
    bool _occupe = false;

    BarreTitre* _barre;
    ListeDefilante* _defilement;
    OrdBoutonPrincipal* _apercuBouton = nullptr;
    QPushButton* _enregistrerBouton = nullptr;
    QPushButton* _emettreBouton = nullptr;
    QPushButton* _annulerBouton = nullptr;
};
