/*
 * Printing plug-in: prints the module's PDF documents.
 *
 * Registration hands the plug-in the engine's registrar; the plug-in then answers on
 * its channel:
 *   "peutImprimer"                              -> true when a printer is installed
 *   "imprimer" {"pdf": base64 text, "nom": text} -> true once printed, false when the
 *                                                   user cancelled
 * "imprimer" checks that the bytes are a readable PDF, then shows the platform's print
 * dialog, modal to the window of the engine's view, set to the document's paper size;
 * the print job is named "nom". Each page is drawn as a picture rendered at the
 * printer's resolution (at most 600 dpi), fitted to the printable area.
 *
 * Failures: arguments of the wrong shape (no text "pdf" in base64, no text "nom") fail
 * with MOTEUR_ERREUR_ARGUMENTS; bytes that are not a PDF with pages fail with
 * IMPRESSION_ERREUR_PDF before any dialog; a call while the dialog is open fails with
 * IMPRESSION_ERREUR_OCCUPE; a printer that cannot be started fails with
 * IMPRESSION_ERREUR_ECHEC.
 */
#pragma once

#include "moteur/moteur.h"

#if defined(_WIN32)
#if defined(IMPRESSION_CONSTRUCTION)
#define IMPRESSION_EXPORT __declspec(dllexport)
#else
#define IMPRESSION_EXPORT __declspec(dllimport)
#endif
#else
#define IMPRESSION_EXPORT __attribute__((visibility("default")))
#endif

#define IMPRESSION_CANAL "sorvane/impression"
#define IMPRESSION_ERREUR_PDF "pdf_illisible"
#define IMPRESSION_ERREUR_OCCUPE "occupe"
#define IMPRESSION_ERREUR_ECHEC "echec_impression"

#ifdef __cplusplus
extern "C" {
#endif

IMPRESSION_EXPORT void ImpressionPluginEnregistrer(MoteurRegistrarRef registrar);

/* Stands in for the print dialog, for tests: choix receives the job's printer (a
 * QPrinter*, set up as the dialog would show it) and answers true to print on it as it
 * leaves it, false to cancel. NULL brings the dialog back. */
typedef bool (*ImpressionChoixImprimante)(void* imprimante, void* donnees);
IMPRESSION_EXPORT void ImpressionPluginRemplacerDialogue(ImpressionChoixImprimante choix,
                                                         void* donnees);

#ifdef __cplusplus
}
#endif
