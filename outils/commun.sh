# Shared by the run and test commands: installs what is missing and builds.
# Sourced, not run. Works as root or through sudo on a fresh Debian 12.

RACINE=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/sorvane-ccache}
# Paths relative to the clone, so that another clone or work tree hits the same cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$RACINE}
export CCACHE_NOHASHDIR=true
# Precompiled headers stay cacheable.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

sudo_si_besoin() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

installer_paquets() {
    local manquants=()
    local paquet
    while read -r paquet; do
        case "$paquet" in ''|'#'*) continue ;; esac
        dpkg-query -W -f='${Status}' "$paquet" 2>/dev/null | grep -q "install ok installed" \
            || manquants+=("$paquet")
    done < "$RACINE/outils/paquets-debian.txt"
    if [ ${#manquants[@]} -gt 0 ]; then
        echo "Installation des paquets manquants : ${manquants[*]}"
        sudo_si_besoin apt-get update -qq
        sudo_si_besoin env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -qq --no-install-recommends "${manquants[@]}"
    fi
}

# construire <dossier> [options cmake...] [--target <cible>]
construire() {
    local dossier=$1; shift
    local options=() cibles=()
    while [ $# -gt 0 ]; do
        case "$1" in
            --target) cibles+=(--target "$2"); shift 2 ;;
            *) options+=("$1"); shift ;;
        esac
    done
    cmake -S "$RACINE" -B "$dossier" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null \
        || return
    cmake --build "$dossier" -j"$(nproc)" "${cibles[@]}"
}
