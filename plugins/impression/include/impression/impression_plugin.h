/*
 * Printing plug-in: prints and previews the module's documents.
 *
 * Registration hands the plug-in the engine's registrar; the plug-in then answers on
 * its channel. Every method answers MOTEUR_ERREUR_NON_IMPLEMENTE for now.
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

#ifdef __cplusplus
extern "C" {
#endif

IMPRESSION_EXPORT void ImpressionPluginEnregistrer(MoteurRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
