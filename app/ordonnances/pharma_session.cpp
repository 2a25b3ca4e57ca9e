/*
 * Provides the single pharmacy session, built on first use.
 */
#include "ordonnances/pharma_session.h"

PharmaSession::PharmaSession() : SessionOrd(QString::fromUtf16(entreeJeton)) {}

PharmaSession& PharmaSession::instance() {
    static PharmaSession session;
    return session;
}
