/*
 * URL launcher plug-in: opens links with the system's handler.
 *
 * Registration hands the plug-in the engine's registrar; the plug-in then answers on
 * its channel:
 *   "peutOuvrir" {"url": text}                 -> true when the link is a valid URL
 *   "ouvrir"     {"url": text, "mode": text}   -> true when the system took the link
 * "mode" is "defaut", "externe" or "integre". This build has no in-app web view: every
 * mode hands the link to the system's handler (browser, mail program, telephone).
 * A call without a text "url" fails with MOTEUR_ERREUR_ARGUMENTS. Only the schemes http,
 * https, mailto, tel and file (a file on this machine, no host) are handed on: any other
 * link (no scheme included) fails with LANCEUR_URL_ERREUR_REFUS, whichever the method.
 * The module checks its links before they come here; this is the second line.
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
#define LANCEUR_URL_ERREUR_REFUS "lien_refuse"

#ifdef __cplusplus
extern "C" {
#endif

LANCEUR_URL_EXPORT void LanceurUrlPluginEnregistrer(MoteurRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
