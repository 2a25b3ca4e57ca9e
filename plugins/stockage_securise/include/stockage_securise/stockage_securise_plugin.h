/*
 * Secure storage plug-in: keeps the module's secrets in the system keyring (Secret
 * Service on Linux, Credential Store on Windows), never in a plaintext file.
 *
 * Methods on STOCKAGE_SECURISE_CANAL, arguments a JSON object:
 *   "lire"      {"cle": text}                 -> the stored text, or null when absent
 *   "ecrire"    {"cle": text, "valeur": text} -> null (replaces any previous value)
 *   "supprimer" {"cle": text}                 -> null, also when the entry is absent
 *   "contient"  {"cle": text}                 -> true or false
 * A value may hold up to 1 MiB of UTF-8 (a larger one is refused as malformed); above
 * 2,000 bytes it is kept in several keyring entries behind a header, on every platform,
 * and reads back whole or, when a part is missing, as absent.
 * Malformed arguments answer MOTEUR_ERREUR_ARGUMENTS; a keyring failure answers
 * STOCKAGE_SECURISE_ERREUR_INDISPONIBLE with the keyring's reason; any other method
 * answers MOTEUR_ERREUR_NON_IMPLEMENTE.
 */
#pragma once

#include "moteur/moteur.h"

#if defined(_WIN32)
#if defined(STOCKAGE_SECURISE_CONSTRUCTION)
#define STOCKAGE_SECURISE_EXPORT __declspec(dllexport)
#else
#define STOCKAGE_SECURISE_EXPORT __declspec(dllimport)
#endif
#else
#define STOCKAGE_SECURISE_EXPORT __attribute__((visibility("default")))
#endif

#define STOCKAGE_SECURISE_CANAL "sorvane/stockage_securise"

/* The keyring could not be used (no backend, locked, access refused, ...). */
#define STOCKAGE_SECURISE_ERREUR_INDISPONIBLE "stockage_indisponible"

#ifdef __cplusplus
extern "C" {
#endif

STOCKAGE_SECURISE_EXPORT void StockageSecurisePluginEnregistrer(MoteurRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
