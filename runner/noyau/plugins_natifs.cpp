#include "plugins_natifs.h"

#include <array>
#include <impression/impression_plugin.h>
#include <lanceur_url/lanceur_url_plugin.h>
#include <selecteur_fichiers/selecteur_fichiers_plugin.h>
#include <stockage_securise/stockage_securise_plugin.h>

namespace noyau {

std::span<const PluginNatif> pluginsNatifs() {
    // Not constexpr: on Windows the functions are imported, their addresses known at load.
    static const std::array<PluginNatif, 4> table{{
        {"selecteur_fichiers", &SelecteurFichiersPluginEnregistrer},
        {"stockage_securise", &StockageSecurisePluginEnregistrer},
        {"impression", &ImpressionPluginEnregistrer},
        {"lanceur_url", &LanceurUrlPluginEnregistrer},
    }};
    return table;
}

} // namespace noyau
