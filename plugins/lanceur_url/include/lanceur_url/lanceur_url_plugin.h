/*
 * URL launcher plug-in: opens links with the system's handler.
 *
 * Registration hands the plug-in the engine's registrar; the plug-in then answers on
 * its channel:
 *   "peutOuvrir" {"url": text}                 -> true when the link is a URL with a scheme
 *   "ouvrir"     {"url": text, "mode": text}   -> true when the system took the link
 * "mode" is "defaut", "externe" or "integre". This build has no in-app web view: every
 * mode hands the link to the system's handler (browser, mail program, telephone).
 * A call without a text "url" fails with MOTEUR_ERREUR_ARGUMENTS.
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
