#pragma once

#include "hote_moteur.h"

#include <span>

namespace noyau {

// The four native plug-ins, in the order they are registered: file selector, secure
// storage, printing, URL launcher.
std::span<const PluginNatif> pluginsNatifs();

} // namespace noyau
