/*
 * A stand-in engine for testing the runner: every function of moteur/moteur.h, written
 * in standard C++ alone (no Qt; on Windows, the Win32 API for its view), so that a
 * program built on that header can be linked, run and watched without the real engine.
 *
 * It loads no module and draws nothing. What it is asked to do, it writes down: each
 * call below appends one line to the journal file named by the environment variable
 * SORVANE_MOTEUR_FACTICE_JOURNAL (no journal when the variable is unset):
 *
 *   moteur [<module>]            MoteurCreer, then "argument <text>" per argument
 *   controleur <width> <height>  MoteurControleurVueCreer
 *   sans_vue                     ... when the view was refused (see below)
 *   registrar <name>             MoteurObtenirRegistrar, every call, in order
 *   gestionnaire <channel>       MoteurMessagerDefinirGestionnaire with a handler
 *   gestionnaire_retire <channel>                         ... without one
 *   prochaine_image              MoteurDefinirRappelProchaineImage
 *   redessin                     MoteurControleurVueForcerRedessin
 *   polices                      MoteurRechargerPolicesSysteme
 *   sorties                      MoteurResynchroniserSorties
 *   image                        a frame was drawn (MoteurFacticeDessinerImage)
 *   fermeture                    the window was closed after the first frame
 *   detruire                     MoteurControleurVueDetruire
 *   detruire_moteur              MoteurDetruire
 *
 * On Windows (built as moteur.dll), the view is a child window waiting for its parent
 * (the runner embeds it), and MoteurDefinirRappelProchaineImage posts a message to it:
 * the frame is drawn when the runner's message loop delivers it. Extra lines:
 *   com S_OK|S_FALSE|echec <n>   the apartment the engine found when making the view
 *                                (S_FALSE: the thread already was single-threaded)
 *   fenetre avant|apres visible|cachee <left> <top> <right> <bottom>
 *                                the runner's top-level window just before and just
 *                                after the frame's callbacks ran
 * and with the close switch the first frame posts WM_CLOSE to that window.
 *
 * Switches, read at each call from the environment:
 *   SORVANE_MOTEUR_FACTICE_SANS_VUE=1  the view cannot be made: the controller has no
 *                                      engine and no view, and says why;
 *   SORVANE_MOTEUR_FACTICE_DPI=<n>     MoteurDpiMoniteur answers n (96 otherwise);
 *   SORVANE_MOTEUR_FACTICE_FERMER=1    the window is closed after the first frame.
 *
 * Without a platform event loop, time moves only when a test says so: frames are drawn
 * by MoteurFacticeDessinerImage (and, on Windows, by the posted message) and channel
 * calls delivered by MoteurFacticeTraiterAppels. Elsewhere than on Windows the view's
 * native window is a token of the stand-in, not a window.
 */
#pragma once

#include "moteur/moteur.h"

#define MOTEUR_FACTICE_JOURNAL "SORVANE_MOTEUR_FACTICE_JOURNAL"
#define MOTEUR_FACTICE_SANS_VUE "SORVANE_MOTEUR_FACTICE_SANS_VUE"
#define MOTEUR_FACTICE_DPI "SORVANE_MOTEUR_FACTICE_DPI"
#define MOTEUR_FACTICE_FERMER "SORVANE_MOTEUR_FACTICE_FERMER"

/* Why a view was refused (MoteurControleurVueErreur). */
#define MOTEUR_FACTICE_ERREUR_SANS_VUE "vue refusée (" MOTEUR_FACTICE_SANS_VUE ")"

#ifdef __cplusplus
extern "C" {
#endif

/* Draws one frame of every engine that has a view: runs the next-frame callbacks set
 * so far, each once, and answers how many ran. With the close switch, the first frame
 * of an engine also closes its window. */
MOTEUR_EXPORT int MoteurFacticeDessinerImage(void);

/* Delivers the channel calls made so far to their handlers, then the answers to their
 * callers, until nothing is left; answers how many calls and answers were delivered. */
MOTEUR_EXPORT int MoteurFacticeTraiterAppels(void);

#ifdef __cplusplus
}
#endif
