// The stand-in engine: the C interface of moteur/moteur.h over plain C++ objects, with a
// journal of what the runner asked for. See moteur_factice/moteur_factice.h.

#include "moteur_factice/moteur_factice.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#if defined(_WIN32)
// windows.h first: objbase.h needs it.
// clang-format off
#include <windows.h>
#include <objbase.h>
// clang-format on
#endif

namespace {

struct Moteur;

// Appends one line to the journal. The environment is read again on each call, so an unset or
// empty variable turns the journal off without any set-up. Binary mode keeps the line ending a
// bare newline on Windows too, and a file that cannot be opened just loses the line, with no error
// to the caller.
void journaliser(const std::string& ligne) {
    const char* chemin = std::getenv(MOTEUR_FACTICE_JOURNAL);
    if (chemin == nullptr || *chemin == '\0')
        return;
    // Opened for each line, so that the journal is complete whenever the process stops.
    std::ofstream journal(chemin, std::ios::app | std::ios::binary);
    journal << ligne << '\n';
}

// True for the exact text "1"; an unset variable, "0" or "true" all count as off.
bool interrupteur(const char* nom) {
    const char* valeur = std::getenv(nom);
    return valeur != nullptr && std::string(valeur) == "1";
}

// Copies a C text and turns NULL into an empty string, since building a std::string from a null
// pointer is undefined.
std::string texte(const char* utf8) {
    return utf8 != nullptr ? std::string(utf8) : std::string();
}

struct Registrar {
    // Not owned: the engine holds its registrars in a map, so they die with it.
    Moteur* moteur = nullptr;
    std::string nom;
};

struct Messager;

// What a MoteurReponseRef points to: who asked, and where the answer goes. It is allocated for
// each call in traiter and freed by repondre.
struct Reponse {
    // Weak, so that a handler answering after the engine is gone finds nobody instead of a freed
    // messenger, and so that a pending response does not keep the messenger alive.
    std::weak_ptr<Messager> messager;
    MoteurRappelReponse rappel = nullptr;
    void* donnees = nullptr;
};

struct Messager {
    struct Gestionnaire {
        MoteurGestionnaireMethode fonction = nullptr;
        void* donnees = nullptr;
    };
    struct Appel {
        std::string canal;
        std::string methode;
        std::string arguments;
        MoteurRappelReponse rappel = nullptr;
        void* donnees = nullptr;
    };
    // An answer waiting to be delivered. The handler's side fills the first four fields; repondre
    // adds the callback and its data from the pending Reponse.
    struct Livraison {
        bool succes = false;
        std::string resultat;
        std::string code;
        std::string message;
        MoteurRappelReponse rappel = nullptr;
        void* donnees = nullptr;
    };

    // Looked up when a call is delivered, not when it is made: a handler set between the two still
    // receives the call.
    std::map<std::string, Gestionnaire> gestionnaires;
    std::deque<Appel> appels;
    std::deque<Livraison> reponses;
};

// The view: a token the runner embeds (on Windows, a child window); it belongs to its
// controller.
struct Vue {
    Moteur* moteur = nullptr;
#if defined(_WIN32)
    HWND fenetre = nullptr;
#endif
};

struct Moteur {
    std::string module;
    std::string erreur;
    // Shared so that MoteurFacticeTraiterAppels can hold it while a handler destroys the engine.
    // The handles given out are plain pointers and keep nothing alive.
    std::shared_ptr<Messager> messager = std::make_shared<Messager>();
    std::map<std::string, std::unique_ptr<Registrar>> registrars;
    std::vector<std::pair<MoteurRappelImage, void*>> rappelsImage;
    // Not owned: the controller sets it after making the view and clears it before deleting the
    // view. While it is null, MoteurFacticeDessinerImage skips the engine.
    Vue* vue = nullptr;
    // Frames drawn so far; zero before a frame marks it as the first, the one that may trigger the
    // closing.
    int images = 0;
};

struct Controleur {
    std::unique_ptr<Moteur> moteur;
    std::unique_ptr<Vue> vue;
    std::string erreur;
};

// Every engine alive, for the test functions; in order of creation.
std::vector<Moteur*>& moteurs() {
    static std::vector<Moteur*> vivants;
    return vivants;
}

// Must come before the engine is deleted, or the test functions would go through a dangling
// pointer. An engine that is not in the list is ignored.
void oublier(Moteur* moteur) {
    auto& vivants = moteurs();
    for (auto it = vivants.begin(); it != vivants.end(); ++it) {
        if (*it == moteur) {
            vivants.erase(it);
            return;
        }
    }
}

// Compares addresses without looking into the engine, so it can be asked about an engine that a
// callback may just have deleted.
bool vivant(Moteur* moteur) {
    for (Moteur* m : moteurs())
        if (m == moteur)
            return true;
    return false;
}

// One frame of an engine with a view: its next-frame callbacks run, each once. Answers
// how many ran.
int dessiner(Moteur* m);

// The handles are the objects' own addresses under an opaque type, so these conversions cost
// nothing, check nothing and turn null into null.
Moteur* moteur(MoteurMoteurRef ref) {
    return reinterpret_cast<Moteur*>(ref);
}
MoteurMoteurRef ref(Moteur* moteur) {
    return reinterpret_cast<MoteurMoteurRef>(moteur);
}
Controleur* controleur(MoteurControleurVueRef ref) {
    return reinterpret_cast<Controleur*>(ref);
}
Messager* messager(MoteurMessagerRef ref) {
    return reinterpret_cast<Messager*>(ref);
}
MoteurMessagerRef ref(Messager* messager) {
    return reinterpret_cast<MoteurMessagerRef>(messager);
}

// Takes ownership of the pending response and frees it on every path, which is why a handle must
// not be used again after an answer. The answer is queued here and reaches the caller from
// traiter, never from inside the handler.
void repondre(MoteurReponseRef ref, Messager::Livraison reponse) {
    std::unique_ptr<Reponse> enAttente(reinterpret_cast<Reponse*>(ref));
    if (!enAttente)
        return;
    const std::shared_ptr<Messager> destinataire = enAttente->messager.lock();
    if (!destinataire) // the engine stopped while the handler worked: nobody waits
        return;
    reponse.rappel = enAttente->rappel;
    reponse.donnees = enAttente->donnees;
    destinataire->reponses.push_back(std::move(reponse));
}

// Delivers what one messenger holds; answers how many calls and answers went out.
int traiter(const std::shared_ptr<Messager>& messager) {
    int traites = 0;
    while (!messager->appels.empty()) {
        // Taken out of the queue before the handler runs, because the handler may itself add calls
        // to this queue.
        Messager::Appel appel = std::move(messager->appels.front());
        messager->appels.pop_front();
        ++traites;
        const auto gestionnaire = messager->gestionnaires.find(appel.canal);
        auto* reponse = new Reponse{messager, appel.rappel, appel.donnees};
        if (gestionnaire == messager->gestionnaires.end()) {
            repondre(reinterpret_cast<MoteurReponseRef>(reponse),
                     {false,
                      {},
                      MOTEUR_ERREUR_CANAL_INCONNU,
                      "Aucun gestionnaire sur le canal « " + appel.canal + " »"});
            continue;
        }
        // The texts belong to the local call and live until the handler returns. The handler may
        // remove or replace its own channel, as nothing is read from the map entry after the call.
        gestionnaire->second.fonction(appel.methode.c_str(), appel.arguments.c_str(),
                                      reinterpret_cast<MoteurReponseRef>(reponse),
                                      gestionnaire->second.donnees);
    }
    while (!messager->reponses.empty()) {
        const Messager::Livraison reponse = std::move(messager->reponses.front());
        messager->reponses.pop_front();
        ++traites;
        // A caller that gave no callback still has its answer counted as delivered.
        if (reponse.rappel == nullptr)
            continue;
        if (reponse.succes)
            reponse.rappel(true, reponse.resultat.c_str(), nullptr, nullptr, reponse.donnees);
        else
            reponse.rappel(false, nullptr, reponse.code.c_str(), reponse.message.c_str(),
                           reponse.donnees);
    }
    return traites;
}

#if defined(_WIN32)
// The view's window: a frame is drawn when the message posted by
// MoteurDefinirRappelProchaineImage arrives, as a real engine draws from its loop.
constexpr UINT kMessageImage = WM_APP + 1;
constexpr const wchar_t* kClasseVue = L"SorvaneMoteurFacticeVue";

std::string rectangleFenetre(HWND fenetre) {
    RECT rectangle{};
    GetWindowRect(fenetre, &rectangle);
    return std::to_string(rectangle.left) + " " + std::to_string(rectangle.top) + " " +
           std::to_string(rectangle.right) + " " + std::to_string(rectangle.bottom);
}

// What the runner's top-level window looks like at a frame: visible or not, and where.
void journaliserFenetre(HWND vue, const char* quand) {
    HWND racine = GetAncestor(vue, GA_ROOT);
    if (racine == nullptr || racine == vue) {
        journaliser(std::string("fenetre ") + quand + " sans_parent");
        return;
    }
    journaliser(std::string("fenetre ") + quand +
                (IsWindowVisible(racine) ? " visible " : " cachee ") + rectangleFenetre(racine));
}

// Handles the frame message and leaves the rest to Windows. The view pointer comes from the
// window's user data, which stays null until creerFenetreVue has set it.
LRESULT CALLBACK procedureVue(HWND fenetre, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kMessageImage) {
        auto* vue = reinterpret_cast<Vue*>(GetWindowLongPtrW(fenetre, GWLP_USERDATA));
        if (vue != nullptr && vue->moteur != nullptr && vivant(vue->moteur)) {
            journaliserFenetre(fenetre, "avant");
            // Read before dessiner, which increments the counter.
            const bool premiere = vue->moteur->images == 0;
            dessiner(vue->moteur);
            journaliserFenetre(fenetre, "apres");
            // The user closes the window once it shows.
            if (premiere && interrupteur(MOTEUR_FACTICE_FERMER)) {
                journaliser("fermeture");
                // Posted rather than sent, so the close is handled from the message loop after
                // this frame has finished.
                PostMessageW(GetAncestor(fenetre, GA_ROOT), WM_CLOSE, 0, 0);
            }
        }
        return 0;
    }
    return DefWindowProcW(fenetre, message, wparam, lparam);
}

HWND creerFenetreVue(Vue* vue, int largeur, int hauteur) {
    // A window class can be registered once per process under a given name, so the result is kept
    // and later views reuse it; if registration failed, each later call returns null too.
    static const bool enregistree = [] {
        WNDCLASSW classe{};
        classe.lpfnWndProc = &procedureVue;
        classe.hInstance = GetModuleHandleW(nullptr);
        classe.lpszClassName = kClasseVue;
        return RegisterClassW(&classe) != 0;
    }();
    if (!enregistree)
        return nullptr;
    // A child window waiting for its parent: the runner makes it a child of its window.
    HWND fenetre =
        CreateWindowExW(0, kClasseVue, L"", WS_CHILD | WS_VISIBLE, 0, 0, largeur, hauteur,
                        HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (fenetre != nullptr)
        SetWindowLongPtrW(fenetre, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(vue));
    return fenetre;
}

// The apartment the engine finds its thread in: a real engine needs a single-threaded
// one and makes it if the runner did not.
void journaliserCom() {
    // S_OK means this call set up the apartment, S_FALSE that the thread already had a
    // single-threaded one. A thread already in the multithreaded apartment fails with
    // RPC_E_CHANGED_MODE, logged as "com echec -2147417850".
    const HRESULT resultat = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    journaliser(resultat == S_OK      ? "com S_OK"
                : resultat == S_FALSE ? "com S_FALSE"
                                      : "com echec " + std::to_string(static_cast<long>(resultat)));
    // S_FALSE counts as a success and must be balanced as well, so that the thread is left as it
    // was found.
    if (SUCCEEDED(resultat))
        CoUninitialize();
}
#endif

int dessiner(Moteur* m) {
    journaliser("image");
    ++m->images;
    int executes = 0;
    // The list is emptied before any callback runs: one that registers itself again is kept for
    // the next frame instead of growing the list being walked. The local copy also lets a callback
    // destroy the engine, since m is not touched after this line.
    auto rappels = std::exchange(m->rappelsImage, {});
    for (const auto& [rappel, donnees] : rappels) {
        rappel(donnees);
        ++executes;
    }
    return executes;
}

} // namespace

extern "C" {

// Logs the module and the arguments in order, then enters the engine in the list of living ones. A
// null project gives an engine with no module name and no arguments. The caller owns the result
// until it passes it to MoteurControleurVueCreer or MoteurDetruire.
MoteurMoteurRef MoteurCreer(const MoteurProjet* projet) {
    auto* cree = new Moteur;
    if (projet != nullptr)
        cree->module = texte(projet->module);
    journaliser(cree->module.empty() ? "moteur" : "moteur " + cree->module);
    if (projet != nullptr)
        for (int i = 0; i < projet->nombreArguments; ++i)
            journaliser("argument " + texte(projet->arguments[i]));
    moteurs().push_back(cree);
    return ref(cree);
}

// There is no module to load, so any engine counts as started.
bool MoteurExecuter(MoteurMoteurRef m) {
    return m != nullptr;
}

// The text belongs to the engine and is valid no longer than it.
const char* MoteurDerniereErreur(MoteurMoteurRef m) {
    return m != nullptr ? moteur(m)->erreur.c_str() : "";
}

void MoteurDetruire(MoteurMoteurRef m) {
    if (m == nullptr)
        return;
    journaliser("detruire_moteur");
    oublier(moteur(m));
    delete moteur(m);
}

void MoteurRechargerPolicesSysteme(MoteurMoteurRef m) {
    if (m != nullptr)
        journaliser("polices");
}

// Stores the callback for the next frame; without a view it simply waits. On Windows each
// registration posts its own frame message: two in a row give a first frame that runs both
// callbacks and a second that runs none, yet is still logged and counted.
void MoteurDefinirRappelProchaineImage(MoteurMoteurRef m, MoteurRappelImage rappel, void* donnees) {
    if (m == nullptr || rappel == nullptr)
        return;
    journaliser("prochaine_image");
    moteur(m)->rappelsImage.emplace_back(rappel, donnees);
#if defined(_WIN32)
    if (moteur(m)->vue != nullptr && moteur(m)->vue->fenetre != nullptr)
        PostMessageW(moteur(m)->vue->fenetre, kMessageImage, 0, 0);
#endif
}

MoteurRegistrarRef MoteurObtenirRegistrar(MoteurMoteurRef m, const char* nomPlugin) {
    if (m == nullptr)
        return nullptr;
    const std::string nom = texte(nomPlugin);
    journaliser("registrar " + nom);
    // One registrar per name: asking again gives the same handle. Each is allocated on its own, so
    // handles stay valid while the map grows. A null name is treated as the empty one.
    auto& registrar = moteur(m)->registrars[nom];
    if (!registrar)
        registrar = std::make_unique<Registrar>(Registrar{moteur(m), nom});
    return reinterpret_cast<MoteurRegistrarRef>(registrar.get());
}

MoteurMessagerRef MoteurObtenirMessager(MoteurMoteurRef m) {
    return m != nullptr ? ref(moteur(m)->messager.get()) : nullptr;
}

void MoteurAttacherVueRacine(MoteurMoteurRef, void*) {
    // No module runs on the stand-in, so no root view comes; one that did could not be
    // shown (nor deleted) without a toolkit.
}

// Takes the engine over in both outcomes. With MOTEUR_FACTICE_SANS_VUE set to "1" it imitates a
// failed start: the engine is freed, so the caller's handle is dead, and the controller returned
// holds just the error text.
MoteurControleurVueRef MoteurControleurVueCreer(int largeur, int hauteur, MoteurMoteurRef m) {
    if (m == nullptr)
        return nullptr;
    journaliser("controleur " + std::to_string(largeur) + " " + std::to_string(hauteur));
    auto* cree = new Controleur;
    cree->moteur.reset(moteur(m));
    if (interrupteur(MOTEUR_FACTICE_SANS_VUE)) {
        journaliser("sans_vue");
        cree->erreur = MOTEUR_FACTICE_ERREUR_SANS_VUE;
        oublier(cree->moteur.get());
        cree->moteur.reset();
    } else {
        cree->vue = std::make_unique<Vue>(Vue{cree->moteur.get()});
        cree->moteur->vue = cree->vue.get();
#if defined(_WIN32)
        journaliserCom();
        cree->vue->fenetre = creerFenetreVue(cree->vue.get(), largeur, hauteur);
#endif
    }
    return reinterpret_cast<MoteurControleurVueRef>(cree);
}

void MoteurControleurVueDetruire(MoteurControleurVueRef c) {
    if (c == nullptr)
        return;
    journaliser("detruire");
    // Owns the controller from here, so it is freed on return, after the steps below.
    std::unique_ptr<Controleur> detruit(controleur(c));
    // As the real engine: the view goes first, then the engine.
    if (detruit->moteur)
        detruit->moteur->vue = nullptr;
#if defined(_WIN32)
    // The window goes before the Vue, because its user data points to that Vue and DestroyWindow
    // sends messages to procedureVue before it returns.
    if (detruit->vue && detruit->vue->fenetre != nullptr)
        DestroyWindow(detruit->vue->fenetre);
#endif
    detruit->vue.reset();
    if (detruit->moteur)
        oublier(detruit->moteur.get());
    detruit->moteur.reset();
}

// Null for a controller whose start failed, as well as for a null controller.
MoteurMoteurRef MoteurControleurVueMoteur(MoteurControleurVueRef c) {
    return c != nullptr ? ref(controleur(c)->moteur.get()) : nullptr;
}

MoteurVueRef MoteurControleurVueVue(MoteurControleurVueRef c) {
    return c != nullptr ? reinterpret_cast<MoteurVueRef>(controleur(c)->vue.get()) : nullptr;
}

const char* MoteurControleurVueErreur(MoteurControleurVueRef c) {
    return c != nullptr ? controleur(c)->erreur.c_str() : "";
}

void MoteurControleurVueForcerRedessin(MoteurControleurVueRef c) {
    if (c != nullptr)
        journaliser("redessin");
}

#if defined(_WIN32)
bool MoteurControleurVueTraiterMessageFenetre(MoteurControleurVueRef, void*, uint32_t, uintptr_t,
                                              intptr_t, intptr_t*) {
    return false;
}
#else
bool MoteurControleurVueTraiterMessageFenetre(MoteurControleurVueRef, void*, void*, intptr_t*) {
    return false;
}
#endif

void* MoteurVueFenetreNative(MoteurVueRef vue) {
#if defined(_WIN32)
    return vue != nullptr ? reinterpret_cast<Vue*>(vue)->fenetre : nullptr;
#else
    // With no real window here, the view's own address serves as the token to embed; it must not
    // be used as a widget.
    return vue;
#endif
}

// The monitor is ignored and the value comes from the environment. The whole text must be a number
// from 1 to 10000: "144" gives 144, while "144dpi", "0", "10001" and an empty text give 96. "-1"
// also gives 96, since strtoul wraps it to a huge value.
unsigned MoteurDpiMoniteur(void*) {
    const char* valeur = std::getenv(MOTEUR_FACTICE_DPI);
    if (valeur == nullptr)
        return 96;
    char* fin = nullptr;
    const unsigned long dpi = std::strtoul(valeur, &fin, 10);
    if (fin == valeur || *fin != '\0' || dpi == 0 || dpi > 10000)
        return 96;
    return static_cast<unsigned>(dpi);
}

void MoteurResynchroniserSorties(void) {
    journaliser("sorties");
    std::fflush(stdout);
    std::fflush(stderr);
}

MoteurMessagerRef MoteurRegistrarMessager(MoteurRegistrarRef r) {
    return r != nullptr ? ref(reinterpret_cast<Registrar*>(r)->moteur->messager.get()) : nullptr;
}

void* MoteurRegistrarFenetre(MoteurRegistrarRef) {
    return nullptr;
}

// Setting a channel again replaces its handler, and a null handler removes it; calls then
// delivered on that channel are answered with MOTEUR_ERREUR_CANAL_INCONNU.
void MoteurMessagerDefinirGestionnaire(MoteurMessagerRef m, const char* canal,
                                       MoteurGestionnaireMethode gestionnaire, void* donnees) {
    if (m == nullptr)
        return;
    const std::string nom = texte(canal);
    if (gestionnaire == nullptr) {
        journaliser("gestionnaire_retire " + nom);
        messager(m)->gestionnaires.erase(nom);
    } else {
        journaliser("gestionnaire " + nom);
        messager(m)->gestionnaires[nom] = {gestionnaire, donnees};
    }
}

// Copies the texts and queues the call; nothing runs until MoteurFacticeTraiterAppels. Missing
// arguments become the JSON text null, so the handler still gets a valid JSON value.
void MoteurMessagerAppeler(MoteurMessagerRef m, const char* canal, const char* methode,
                           const char* argumentsJson, MoteurRappelReponse rappel, void* donnees) {
    if (m == nullptr)
        return;
    messager(m)->appels.push_back({texte(canal), texte(methode),
                                   argumentsJson != nullptr ? argumentsJson : "null", rappel,
                                   donnees});
}

void MoteurReponseSucces(MoteurReponseRef reponse, const char* resultatJson) {
    repondre(reponse, {true, resultatJson != nullptr ? resultatJson : "null", {}, {}});
}

void MoteurReponseErreur(MoteurReponseRef reponse, const char* code, const char* message) {
    repondre(reponse, {false, {}, texte(code), texte(message)});
}

void MoteurReponseNonImplementee(MoteurReponseRef reponse) {
    repondre(reponse,
             {false, {}, MOTEUR_ERREUR_NON_IMPLEMENTE, "Méthode non prise en charge sur ce canal"});
}

// Draws one frame for each living engine that has a view, and returns how many callbacks ran.
int MoteurFacticeDessinerImage(void) {
    int executes = 0;
    // A copy: a callback may destroy an engine, or make one.
    const std::vector<Moteur*> vivants = moteurs();
    for (Moteur* m : vivants) {
        // Checked in this order: an engine destroyed by an earlier callback is still in the copy,
        // and its view must not be read.
        if (!vivant(m) || m->vue == nullptr)
            continue;
        const bool premiere = m->images == 0;
        executes += dessiner(m);
        // Natively there is no window to close: the journal says it was.
        if (premiere && vivant(m) && interrupteur(MOTEUR_FACTICE_FERMER))
            journaliser("fermeture");
    }
    return executes;
}

// Takes turns over the engines until a whole turn delivers nothing, because an answer may cause
// new calls, even on an engine already visited. One call answered at once gives a turn of 2, then
// a turn of 0, and returns 2.
int MoteurFacticeTraiterAppels(void) {
    int traites = 0;
    for (;;) {
        int tour = 0;
        // Copied again at each turn, so an engine made by a handler gets its calls delivered from
        // the next turn on.
        const std::vector<Moteur*> vivants = moteurs();
        for (Moteur* m : vivants) {
            if (!vivant(m))
                continue;
            // Held here: a handler may destroy the engine while its messenger works.
            const std::shared_ptr<Messager> messager = m->messager;
            tour += traiter(messager);
        }
        if (tour == 0)
            return traites;
        traites += tour;
    }
}

} // extern "C"
