#pragma once

#include <QtGlobal>
#include <concepts>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

// A service with a start hook: auDemarrage() is called once, right after the service is
// registered.
template <typename T>
concept AvecDemarrage = requires(T& service) {
    service.auDemarrage();
};

// The registry of the module's services: at most one instance per type, found by type.
//
// - enregistrer<T>(instance) takes ownership. If T has auDemarrage(), it is called once,
//   right after the instance became findable (so the hook may itself look services up or
//   register others). Registering a type that is already registered is a programming
//   error: it answers false with a warning, keeps the first instance, runs no hook and
//   destroys the instance it was given.
// - trouver<T>() answers the instance; asking for a type that was never registered stops
//   the program (qFatal), since no caller could go on without its service.
// - Registrations live for the whole run: they are not destroyed at exit, so no service
//   outlives QCoreApplication's teardown in a half-destroyed state. reinitialiser() (for
//   tests) destroys them, the last registered first.
//
// The type is the one named at registration: enregistrer<Base>(std::make_unique<Derivee>())
// is found by trouver<Base>() only (and Base needs a virtual destructor).
class Localisateur final {
public:
    Localisateur() = delete;

    template <typename T> static bool enregistrer(std::unique_ptr<T> service) {
        T* brut = service.get();
        if (!inscrire(typeid(T), Possession(service.release(), &detruire<T>)))
            return false;
        if constexpr (AvecDemarrage<T>) {
            static_assert(std::is_void_v<decltype(brut->auDemarrage())>,
                          "auDemarrage() must return void: start asynchronous work from it "
                          "instead of returning it");
            brut->auDemarrage();
        }
        return true;
    }

    template <typename T> static T& trouver() {
        void* service = chercher(typeid(T));
        if (service == nullptr)
            absent(typeid(T));
        return *static_cast<T*>(service);
    }

    template <typename T> static bool contient() { return chercher(typeid(T)) != nullptr; }

    // Destroys every registration, the most recent first. For tests.
    static void reinitialiser();

private:
    using Possession = std::unique_ptr<void, void (*)(void*)>;

    template <typename T> static void detruire(void* service) { delete static_cast<T*>(service); }

    static bool inscrire(std::type_index type, Possession service);
    static void* chercher(std::type_index type);
    [[noreturn]] static void absent(std::type_index type);
};
