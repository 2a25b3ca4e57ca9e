#!/bin/sh
# verifier_pe.sh <objdump> <tolva.exe>: a Windows GUI program that imports the engine,
# the four plug-ins and system DLLs only (the compiler's runtime is linked in).
set -eu
entetes=$("$1" -p "$2")
echo "$entetes" | grep -Eq '^Subsystem[[:space:]]+00000002' || {
    echo "pas un programme graphique :"; echo "$entetes" | grep '^Subsystem'; exit 1; }
importees=$(echo "$entetes" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
attendues="advapi32.dll dwmapi.dll impression.dll kernel32.dll lanceur_url.dll moteur.dll msvcrt.dll ole32.dll selecteur_fichiers.dll shell32.dll stockage_securise.dll user32.dll "
if [ "$importees" != "$attendues" ]; then
    echo "importées : $importees"
    echo "attendues : $attendues"
    exit 1
fi
