#include "socle/travailleur_base.h"

namespace socle {

TravailleurBase& TravailleurBase::instance() {
    static TravailleurBase travailleur;
    return travailleur;
}

TravailleurBase::TravailleurBase() {
    // One thread that never expires: connections stay with the thread that opened them.
    _fil.setMaxThreadCount(1);
    _fil.setExpiryTimeout(-1);
    _fil.setObjectName(QStringLiteral("sorvane-bases"));
}

} // namespace socle
