#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

// Prints PDF documents through the printing plug-in.
namespace impression {

// Whether a printer is installed. Throws socle::ErreurCanal when the plug-in fails.
QCoro::Task<bool> peutImprimer();

// Shows the platform's print dialog for pdf, then prints it as the job nomTache: true
// once printed, false when the user cancelled. Throws socle::ErreurCanal when printing
// fails: "pdf_illisible" for bytes that are not a PDF (no dialog is shown), "occupe"
// while another print dialog is open, "echec_impression" when the printer could not be
// used.
QCoro::Task<bool> imprimer(QByteArray pdf, QString nomTache);

} // namespace impression
