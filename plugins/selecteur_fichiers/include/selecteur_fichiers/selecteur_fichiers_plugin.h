/*
 * File selector plug-in: opens the platform's file dialogs for the module.
 *
 * Registration hands the plug-in the engine's registrar; the plug-in then answers on
 * its channel. Every method answers MOTEUR_ERREUR_NON_IMPLEMENTE for now.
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

#ifdef __cplusplus
extern "C" {
#endif

SELECTEUR_FICHIERS_EXPORT void SelecteurFichiersPluginEnregistrer(MoteurRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
