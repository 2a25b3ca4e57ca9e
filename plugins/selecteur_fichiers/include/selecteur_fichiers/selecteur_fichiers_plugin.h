/*
 * File selector plug-in: opens the platform's file dialog for the module.
 *
 * Registration hands the plug-in the engine's registrar; the plug-in then answers on
 * its channel:
 *   "ouvrirFichier" {"groupes": [{"nom": text, "extensions": [text, ...]}, ...],
 *                    "titre": text, "dossier": text}
 *       -> {"chemin": absolute path, "nom": file name} for the one file chosen,
 *          or null when the dialog was cancelled.
 * "groupes" holds at least one named group of at least one extension each ("jpg", no dot
 * or wildcard: letters, digits, "_", "+", "-", inner dots); the first group is offered
 * first. Extensions match whatever their case: "IMG_0001.JPG" is offered under "jpg".
 * "titre" (the dialog's title) and "dossier" (the folder it opens in, absolute) may be
 * left out or null; a folder that does not exist is ignored.
 *
 * The dialog is modal to the window of the engine's view and answers from its own
 * signals: the call returns at once and the answer comes when the user is done. One
 * dialog at a time: a call while one is open fails with SELECTEUR_FICHIERS_ERREUR_OCCUPE.
 * Arguments of the wrong shape fail with MOTEUR_ERREUR_ARGUMENTS.
 */
#pragma once

#include "moteur/moteur.h"

#if defined(_WIN32)
#if defined(SELECTEUR_FICHIERS_CONSTRUCTION)
#define SELECTEUR_FICHIERS_EXPORT __declspec(dllexport)
#else
#define SELECTEUR_FICHIERS_EXPORT __declspec(dllimport)
#endif
#else
#define SELECTEUR_FICHIERS_EXPORT __attribute__((visibility("default")))
#endif

#define SELECTEUR_FICHIERS_CANAL "sorvane/selecteur_fichiers"
#define SELECTEUR_FICHIERS_ERREUR_OCCUPE "occupe"

#ifdef __cplusplus
extern "C" {
#endif

SELECTEUR_FICHIERS_EXPORT void SelecteurFichiersPluginEnregistrer(MoteurRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
