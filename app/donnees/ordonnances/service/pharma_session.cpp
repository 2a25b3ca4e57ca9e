/*
 * Passes the pharmacy's token key to the base; instance() builds its shared session.
 */
#include "donnees/ordonnances/service/pharma_session.h"

PharmaSession::PharmaSession() : SessionOrd(QString::fromUtf16(entreeJeton)) {}

PharmaSession& PharmaSession::instance() {
    static PharmaSession session;
    return session;
}
