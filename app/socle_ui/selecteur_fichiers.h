#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Picks files through the file selector plug-in.
namespace selecteur_fichiers {

// Extensions offered together under one name ("Images": "jpg", "jpeg", "png"), written
// without the dot; they match whatever the case of the file's name.
struct GroupeExtensions {
    QString nom;
    QStringList extensions;
};

// The file the user chose: its absolute path and its name.
struct FichierChoisi {
    QString chemin;
    QString nom;
};

// Opens the platform's dialog for one existing file of groupes (the first one offered
// first), titled titre and opening in the folder dossier when they are given. Answers
// the file, or nothing when the user cancelled. Throws socle::ErreurCanal when the
// selector fails: "occupe" while another of its dialogs is open, "arguments_invalides"
// for an empty group or an extension with a dot in front or a wildcard.
QCoro::Task<std::optional<FichierChoisi>> ouvrirFichier(QList<GroupeExtensions> groupes,
                                                        QString titre = {}, QString dossier = {});

} // namespace selecteur_fichiers
