// The C interface of the engine: thin wrappers over the Qt classes of this folder.

#include "controleur_vue.h"
#include "messager.h"
#include "moteur.h"
#include "moteur/moteur.h"
#include "vue_moteur.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstdio>
#include <iostream>

using moteur::ControleurVue;
using moteur::Messager;
using moteur::Moteur;
using moteur::Registrar;
using moteur::Reponse;
using moteur::VueMoteur;

namespace {

ControleurVue* controleur(MoteurControleurVueRef ref) {
    return reinterpret_cast<ControleurVue*>(ref);
}
Messager* messager(MoteurMessagerRef ref) {
    return reinterpret_cast<Messager*>(ref);
}
MoteurMessagerRef refMessager(Messager* messager) {
    return reinterpret_cast<MoteurMessagerRef>(messager);
}
// Keeps a null C string apart from the QByteArray constructor and turns it into an empty value, so
// optional texts such as an error code can be passed as null.
QByteArray octets(const char* texte) {
    return texte != nullptr ? QByteArray(texte) : QByteArray();
}

// Shared end of the three answer functions. On the normal path the messenger delivers the answer
// and frees the response, so a handler may answer a reference once and must not touch it
// afterwards. A null reference is ignored.
void repondre(MoteurReponseRef ref, bool succes, const QByteArray& resultat, const QByteArray& code,
              const QByteArray& message) {
    auto* reponse = reinterpret_cast<Reponse*>(ref);
    if (reponse == nullptr)
        return;
    if (reponse->messager == nullptr) {
        // The engine stopped while the handler worked: nobody waits for this answer.
        delete reponse;
        return;
    }
    reponse->messager->repondre(reponse, succes, resultat, code, message);
}

} // namespace

extern "C" {

// A null project becomes a value-initialised one with null texts and no arguments. The engine can
// still be built from it, but executer() then fails with "aucun module dans le projet". The local
// project may die on return because the constructor copies its texts.
MoteurMoteurRef MoteurCreer(const MoteurProjet* projet) {
    const MoteurProjet vide{};
    return (new Moteur(projet != nullptr ? *projet : vide))->ref();
}

bool MoteurExecuter(MoteurMoteurRef moteur) {
    return moteur != nullptr && Moteur::depuis(moteur)->executer();
}

// The pointer leads into the engine's own error buffer: copy the text before running the engine
// again or destroying it. Without an engine the result is a static empty string, never null.
const char* MoteurDerniereErreur(MoteurMoteurRef moteur) {
    return moteur != nullptr ? Moteur::depuis(moteur)->erreur().constData() : "";
}

void MoteurDetruire(MoteurMoteurRef moteur) {
    delete Moteur::depuis(moteur);
}

void MoteurRechargerPolicesSysteme(MoteurMoteurRef moteur) {
    if (moteur != nullptr)
        Moteur::depuis(moteur)->rechargerPolices();
}

void MoteurDefinirRappelProchaineImage(MoteurMoteurRef moteur, MoteurRappelImage rappel,
                                       void* donnees) {
    if (moteur != nullptr)
        Moteur::depuis(moteur)->ajouterRappelProchaineImage(rappel, donnees);
}

// The engine keeps one registrar per plug-in name and owns it, so asking twice with the same name
// gives the same reference. A null name counts as the empty name.
MoteurRegistrarRef MoteurObtenirRegistrar(MoteurMoteurRef moteur, const char* nomPlugin) {
    if (moteur == nullptr)
        return nullptr;
    return reinterpret_cast<MoteurRegistrarRef>(
        Moteur::depuis(moteur)->registrar(QString::fromUtf8(octets(nomPlugin))));
}

MoteurMessagerRef MoteurObtenirMessager(MoteurMoteurRef moteur) {
    return moteur != nullptr ? refMessager(Moteur::depuis(moteur)->messager()) : nullptr;
}

// The pointer must hold the address of a QWidget. A cast from void* adjusts nothing, so a caller
// with a class of several bases converts to QWidget* first.
void MoteurAttacherVueRacine(MoteurMoteurRef moteur, void* widget) {
    if (moteur != nullptr)
        Moteur::depuis(moteur)->attacherRacine(static_cast<QWidget*>(widget));
}

// Ownership of the engine moves into the controller here. From this call on the engine must not be
// passed to MoteurDetruire, or it would be deleted twice.
MoteurControleurVueRef MoteurControleurVueCreer(int largeur, int hauteur, MoteurMoteurRef moteur) {
    if (moteur == nullptr)
        return nullptr;
    auto* cree =
        new ControleurVue(largeur, hauteur, std::unique_ptr<Moteur>(Moteur::depuis(moteur)));
    return reinterpret_cast<MoteurControleurVueRef>(cree);
}

void MoteurControleurVueDetruire(MoteurControleurVueRef ref) {
    delete controleur(ref);
}

MoteurMoteurRef MoteurControleurVueMoteur(MoteurControleurVueRef ref) {
    if (ref == nullptr || controleur(ref)->moteur() == nullptr)
        return nullptr;
    return controleur(ref)->moteur()->ref();
}

MoteurVueRef MoteurControleurVueVue(MoteurControleurVueRef ref) {
    return ref != nullptr ? reinterpret_cast<MoteurVueRef>(controleur(ref)->vue()) : nullptr;
}

const char* MoteurControleurVueErreur(MoteurControleurVueRef ref) {
    return ref != nullptr ? controleur(ref)->erreur().constData() : "";
}

void MoteurControleurVueForcerRedessin(MoteurControleurVueRef ref) {
    if (ref != nullptr)
        controleur(ref)->forcerRedessin();
}

// Qt delivers input, focus and accessibility to the view itself; nothing of the main
// window needs the engine yet.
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
    // The static cast settles which address leaves through void*: that of the QWidget base, which
    // the receiver can cast straight back to QWidget*.
    return static_cast<QWidget*>(reinterpret_cast<VueMoteur*>(vue));
}

// The handle is a QScreen here, and null selects the primary screen. The result scales 96 by the
// pixel ratio: a ratio of 1.25 gives 120, and 96 is also the answer when no screen exists.
unsigned MoteurDpiMoniteur(void* moniteur) {
    const QScreen* ecran =
        moniteur != nullptr ? static_cast<QScreen*>(moniteur) : QGuiApplication::primaryScreen();
    if (ecran == nullptr)
        return 96;
    return static_cast<unsigned>(qRound(96.0 * ecran->devicePixelRatio()));
}

void MoteurResynchroniserSorties(void) {
    // Pending C output is flushed first, then the C++ streams are tied to it again. clear() drops
    // old error bits, since a stream that has failed once discards all later output.
    std::fflush(stdout);
    std::fflush(stderr);
    std::ios::sync_with_stdio(true);
    std::cout.clear();
    std::cerr.clear();
}

MoteurMessagerRef MoteurRegistrarMessager(MoteurRegistrarRef ref) {
    auto* registrar = reinterpret_cast<Registrar*>(ref);
    return registrar != nullptr ? refMessager(registrar->moteur->messager()) : nullptr;
}

// Null until the view controller has given the engine a view. Afterwards it is the top-level
// window around the view, which changes if the view is moved into another window.
void* MoteurRegistrarFenetre(MoteurRegistrarRef ref) {
    auto* registrar = reinterpret_cast<Registrar*>(ref);
    if (registrar == nullptr || registrar->moteur->vue() == nullptr)
        return nullptr;
    return registrar->moteur->vue()->window();
}

void MoteurMessagerDefinirGestionnaire(MoteurMessagerRef ref, const char* canal,
                                       MoteurGestionnaireMethode gestionnaire, void* donnees) {
    if (ref != nullptr)
        messager(ref)->definirGestionnaire(QString::fromUtf8(octets(canal)), gestionnaire, donnees);
}

void MoteurMessagerAppeler(MoteurMessagerRef ref, const char* canal, const char* methode,
                           const char* argumentsJson, MoteurRappelReponse rappel, void* donnees) {
    if (ref == nullptr)
        return;
    // Missing arguments travel as the JSON text "null", so the handler receives a JSON value
    // rather than empty bytes.
    messager(ref)->appeler(
        QString::fromUtf8(octets(canal)), QString::fromUtf8(octets(methode)),
        argumentsJson != nullptr ? QByteArray(argumentsJson) : QByteArray("null"), rappel, donnees);
}

void MoteurReponseSucces(MoteurReponseRef reponse, const char* resultatJson) {
    repondre(reponse, true, resultatJson != nullptr ? QByteArray(resultatJson) : QByteArray("null"),
             {}, {});
}

void MoteurReponseErreur(MoteurReponseRef reponse, const char* code, const char* message) {
    repondre(reponse, false, {}, octets(code), octets(message));
}

void MoteurReponseNonImplementee(MoteurReponseRef reponse) {
    repondre(reponse, false, {}, MOTEUR_ERREUR_NON_IMPLEMENTE,
             "Méthode non prise en charge sur ce canal");
}

} // extern "C"
