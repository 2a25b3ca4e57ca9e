/*
 * The UI engine as the runner, the plug-ins and the application module see it.
 *
 * A flat C interface over opaque handles, so that the runner and the plug-ins only
 * depend on this header. Everything here runs on the UI thread (the thread that owns
 * the QApplication); no function may be called from another thread.
 *
 * Ownership: the view controller owns the engine and the view; destroying the
 * controller shuts the module's root view down, drops every pending channel call and
 * frees the engine.
 *
 * Channels carry UTF-8 JSON texts: a call names a channel and a method and passes its
 * arguments as one JSON value; the handler answers once, with a JSON value or with an
 * error (code, message). Answers always arrive later, from the event loop, never inside
 * the call that asked for them.
 *
 * Native objects pass as void*, and what each one is depends on the platform:
 *
 *   handle                     Linux (Qt)      Windows
 *   view's native window       QWidget*        HWND (a child window)
 *   registrar's window         QWidget*        HWND (the top-level window)
 *   monitor                    QScreen*        HMONITOR
 *   window hook                QWidget* and    HWND, message, WPARAM and LPARAM as
 *                              a QEvent*       plain integers
 *   module's root view         QWidget*        QWidget*
 *
 * The header stays plain C and includes no platform header.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(MOTEUR_CONSTRUCTION)
#define MOTEUR_EXPORT __declspec(dllexport)
#else
#define MOTEUR_EXPORT __declspec(dllimport)
#endif
#else
#define MOTEUR_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MoteurMoteur_* MoteurMoteurRef;
typedef struct MoteurControleurVue_* MoteurControleurVueRef;
typedef struct MoteurVue_* MoteurVueRef;
typedef struct MoteurRegistrar_* MoteurRegistrarRef;
typedef struct MoteurMessager_* MoteurMessagerRef;
typedef struct MoteurReponse_* MoteurReponseRef;

/* Name of the module's entry point when the project names none. */
#define MOTEUR_POINT_ENTREE_DEFAUT "moteur_module_principal"

/* Error codes the engine itself answers with. */
#define MOTEUR_ERREUR_CANAL_INCONNU "canal_inconnu"
#define MOTEUR_ERREUR_NON_IMPLEMENTE "non_implemente"
#define MOTEUR_ERREUR_ARGUMENTS "arguments_invalides"

/* What the engine is started from. Relative paths are resolved against the folder of
 * the running program. */
typedef struct {
    const char* dossierAssets;
    const char* fichierIcu;
    const char* module;
    const char* pointEntree; /* NULL: MOTEUR_POINT_ENTREE_DEFAUT */
    int nombreArguments;
    const char* const* arguments; /* UTF-8 */
} MoteurProjet;

/* The module's entry point: receives its engine and the project's arguments. */
typedef void (*MoteurPointEntree)(MoteurMoteurRef moteur, int nombreArguments,
                                  const char* const* arguments);

/* --- Engine ------------------------------------------------------------------------ */

/* Makes an engine that has not loaded its module yet (the project is copied). */
MOTEUR_EXPORT MoteurMoteurRef MoteurCreer(const MoteurProjet* projet);
/* Loads the module and runs its entry point; false when either fails
 * (MoteurDerniereErreur says why). */
MOTEUR_EXPORT bool MoteurExecuter(MoteurMoteurRef moteur);
MOTEUR_EXPORT const char* MoteurDerniereErreur(MoteurMoteurRef moteur);
/* Frees an engine that no view controller owns. */
MOTEUR_EXPORT void MoteurDetruire(MoteurMoteurRef moteur);

MOTEUR_EXPORT void MoteurRechargerPolicesSysteme(MoteurMoteurRef moteur);
typedef void (*MoteurRappelImage)(void* donnees);
/* The callback runs once, after the next frame of the view is drawn. */
MOTEUR_EXPORT void MoteurDefinirRappelProchaineImage(MoteurMoteurRef moteur,
                                                     MoteurRappelImage rappel, void* donnees);
MOTEUR_EXPORT MoteurRegistrarRef MoteurObtenirRegistrar(MoteurMoteurRef moteur,
                                                        const char* nomPlugin);
MOTEUR_EXPORT MoteurMessagerRef MoteurObtenirMessager(MoteurMoteurRef moteur);

/* Module side: the widget (a QWidget*, on every platform) becomes the content of the
 * engine's view. The view takes ownership; the controller deletes it before the
 * engine. */
MOTEUR_EXPORT void MoteurAttacherVueRacine(MoteurMoteurRef moteur, void* widget);

/* --- View controller --------------------------------------------------------------- */

/* Makes the view (width and height in physical pixels), takes ownership of the engine
 * and runs it. When the engine fails, the controller exists with no engine and no
 * view; MoteurControleurVueErreur tells why. A NULL engine gives NULL. */
MOTEUR_EXPORT MoteurControleurVueRef MoteurControleurVueCreer(int largeur, int hauteur,
                                                              MoteurMoteurRef moteur);
MOTEUR_EXPORT void MoteurControleurVueDetruire(MoteurControleurVueRef controleur);
MOTEUR_EXPORT MoteurMoteurRef MoteurControleurVueMoteur(MoteurControleurVueRef controleur);
MOTEUR_EXPORT MoteurVueRef MoteurControleurVueVue(MoteurControleurVueRef controleur);
MOTEUR_EXPORT const char* MoteurControleurVueErreur(MoteurControleurVueRef controleur);
MOTEUR_EXPORT void MoteurControleurVueForcerRedessin(MoteurControleurVueRef controleur);
#if defined(_WIN32)
/* Top-level window hook: offers a message of the main window to the engine first, with
 * the window procedure's own arguments (HWND, UINT, WPARAM, LPARAM). True when the
 * engine handled it; *resultat then holds the LRESULT to answer. */
MOTEUR_EXPORT bool MoteurControleurVueTraiterMessageFenetre(MoteurControleurVueRef controleur,
                                                            void* fenetre, uint32_t message,
                                                            uintptr_t wparam, intptr_t lparam,
                                                            intptr_t* resultat);
#else
/* Top-level window hook: offers an event (a QEvent*) of the main window (a QWidget*)
 * to the engine first. True when the engine handled it; *resultat then holds its
 * answer. */
MOTEUR_EXPORT bool MoteurControleurVueTraiterMessageFenetre(MoteurControleurVueRef controleur,
                                                            void* fenetre, void* evenement,
                                                            intptr_t* resultat);
#endif

/* The view's native window (a QWidget*; an HWND on Windows), to embed in the main
 * window. */
MOTEUR_EXPORT void* MoteurVueFenetreNative(MoteurVueRef vue);

/* --- Platform ---------------------------------------------------------------------- */

/* Dots per inch of a monitor (a QScreen*, an HMONITOR on Windows; NULL: the primary
 * one); 96 is 100 %. */
MOTEUR_EXPORT unsigned MoteurDpiMoniteur(void* moniteur);
/* Flushes and re-attaches the engine's output to the process's standard streams. */
MOTEUR_EXPORT void MoteurResynchroniserSorties(void);

/* --- Plug-in registrar ------------------------------------------------------------- */

MOTEUR_EXPORT MoteurMessagerRef MoteurRegistrarMessager(MoteurRegistrarRef registrar);
/* The top-level window that holds the view (a QWidget*; an HWND on Windows), for the
 * plug-ins' dialogs; NULL while the engine has no view. */
MOTEUR_EXPORT void* MoteurRegistrarFenetre(MoteurRegistrarRef registrar);

/* --- Messenger --------------------------------------------------------------------- */

typedef void (*MoteurGestionnaireMethode)(const char* methode, const char* argumentsJson,
                                          MoteurReponseRef reponse, void* donnees);
/* Sets the handler of a channel; a NULL handler removes it. */
MOTEUR_EXPORT void MoteurMessagerDefinirGestionnaire(MoteurMessagerRef messager, const char* canal,
                                                     MoteurGestionnaireMethode gestionnaire,
                                                     void* donnees);

/* The answer of a call: on success, resultatJson holds a JSON text and the two error
 * texts are NULL; on failure, resultatJson is NULL. Pointers live during the call. */
typedef void (*MoteurRappelReponse)(bool succes, const char* resultatJson, const char* codeErreur,
                                    const char* messageErreur, void* donnees);
MOTEUR_EXPORT void MoteurMessagerAppeler(MoteurMessagerRef messager, const char* canal,
                                         const char* methode, const char* argumentsJson,
                                         MoteurRappelReponse rappel, void* donnees);

/* Each response is answered once; answering frees it. */
MOTEUR_EXPORT void MoteurReponseSucces(MoteurReponseRef reponse, const char* resultatJson);
MOTEUR_EXPORT void MoteurReponseErreur(MoteurReponseRef reponse, const char* code,
                                       const char* message);
MOTEUR_EXPORT void MoteurReponseNonImplementee(MoteurReponseRef reponse);

#ifdef __cplusplus
}
#endif
