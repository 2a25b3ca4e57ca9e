#pragma once

#include "donnees/ordonnances/medecin.h"
#include "donnees/ordonnances/service/session_ord.h"

// The signed-in doctor: the token under "com.brenlot.ordJeton" and the doctor's account.
class OrdSession final : public SessionOrd<Medecin> {
public:
    static constexpr char16_t entreeJeton[] = u"com.brenlot.ordJeton";

    // The one session of the run, made on first use.
    static OrdSession& instance();

    const Observable<PtrCompte>& medecin() const { return compte(); }

    // The application uses instance(); a test makes its own.
    OrdSession();
};
