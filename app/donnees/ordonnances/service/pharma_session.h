#pragma once

#include "donnees/ordonnances/pharmacie_compte.h"
#include "donnees/ordonnances/service/session_ord.h"

// The signed-in pharmacy: the token under "com.brenlot.ordJetonPharmacie" and the
// pharmacy's account.
class PharmaSession final : public SessionOrd<ComptePharmacie> {
public:
    static constexpr char16_t entreeJeton[] = u"com.brenlot.ordJetonPharmacie";

    // The one session of the run, made on first use.
    static PharmaSession& instance();

    const Observable<PtrCompte>& pharmacie() const { return compte(); }

    // The application uses instance(); a test makes its own.
    PharmaSession();
};
