/*
 * Finds a step's rectangle: a present `zone` decides alone, even when it gives nothing.
 */
#include "ecrans/visite/etape_visite.h"

#include "ecrans/visite/cibles_visite.h"
#include "ecrans/visite/visite_guidee.h"

std::optional<QRect> EtapeVisite::rectangle() const {
    if (zone)
        return zone();
    if (cible != nullptr)
        return VisiteGuidee::rectangle(*cible);
    return std::nullopt;
}
