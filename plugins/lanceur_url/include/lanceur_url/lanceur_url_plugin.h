/*
 * URL launcher plug-in: opens links with the system's handler.
 *
 * Registration hands the plug-in the engine's registrar; the plug-in then answers on
 * its channel. Every method answers MOTEUR_ERREUR_NON_IMPLEMENTE for now.
 */
#pragma once

#include "moteur/moteur.h"

#if defined(_WIN32)
#if defined(LANCEUR_URL_CONSTRUCTION)
#define LANCEUR_URL_EXPORT __declspec(dllexport)
#else
#define LANCEUR_URL_EXPORT __declspec(dllimport)
#endif
#else
#define LANCEUR_URL_EXPORT __attribute__((visibility("default")))
#endif

#define LANCEUR_URL_CANAL "sorvane/lanceur_url"

#ifdef __cplusplus
extern "C" {
#endif

LANCEUR_URL_EXPORT void LanceurUrlPluginEnregistrer(MoteurRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
