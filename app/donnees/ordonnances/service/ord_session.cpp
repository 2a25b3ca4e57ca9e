/*
 * Passes the doctor's token key to the base; instance() builds the shared session once.
 */
#include "donnees/ordonnances/service/ord_session.h"

OrdSession::OrdSession() : SessionOrd(QString::fromUtf16(entreeJeton)) {}

OrdSession& OrdSession::instance() {
    static OrdSession session;
    return session;
}
