#include "moteur.h"

#include "messager.h"
#include "vue_moteur.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcMoteur, "sorvane.moteur")

namespace moteur {

namespace {

QString texte(const char* utf8) {
    return utf8 == nullptr ? QString() : QString::fromUtf8(utf8);
}

// Relative paths of the project are relative to the folder of the running program.
QString cheminAbsolu(const QString& chemin) {
    if (chemin.isEmpty() || QFileInfo(chemin).isAbsolute())
        return chemin;
    return QDir(QCoreApplication::applicationDirPath()).filePath(chemin);
}

} // namespace

Moteur::Moteur(const MoteurProjet& projet)
    : _dossierAssets(cheminAbsolu(texte(projet.dossierAssets))),
      _fichierIcu(cheminAbsolu(texte(projet.fichierIcu))),
      _module(cheminAbsolu(texte(projet.module))),
      _pointEntree(projet.pointEntree != nullptr ? QByteArray(projet.pointEntree)
                                                 : QByteArray(MOTEUR_POINT_ENTREE_DEFAUT)),
      _messager(new Messager(this)) {
    for (int i = 0; i < projet.nombreArguments; ++i)
        _arguments.append(QByteArray(projet.arguments[i] != nullptr ? projet.arguments[i] : ""));
    for (const QByteArray& argument : std::as_const(_arguments))
        _pointeursArguments.push_back(argument.constData());
}

Moteur::~Moteur() = default;

bool Moteur::executer() {
    if (_module.isEmpty()) {
        _erreur = "aucun module dans le projet";
        return false;
    }
    if (!QFileInfo::exists(_module)) {
        _erreur = "module introuvable : " + _module.toUtf8();
        return false;
    }
    // The module stays loaded for the rest of the process: its objects live for the
    // whole run, so it is never unloaded.
    QLibrary bibliotheque(_module);
    bibliotheque.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!bibliotheque.load()) {
        _erreur = "module illisible : " + bibliotheque.errorString().toUtf8();
        return false;
    }
    auto pointEntree =
        reinterpret_cast<MoteurPointEntree>(bibliotheque.resolve(_pointEntree.constData()));
    if (pointEntree == nullptr) {
        _erreur = "point d'entrée « " + _pointEntree + " » absent du module";
        return false;
    }
    qCInfo(lcMoteur) << "Module chargé :" << _module;
    pointEntree(ref(), static_cast<int>(_pointeursArguments.size()),
                _pointeursArguments.empty() ? nullptr : _pointeursArguments.data());
    return true;
}

Registrar* Moteur::registrar(const QString& nomPlugin) {
    auto& registrar = _registrars[nomPlugin];
    if (!registrar)
        registrar = std::make_shared<Registrar>(Registrar{this, nomPlugin});
    return registrar.get();
}

void Moteur::definirVue(VueMoteur* vue) {
    if (_vue != nullptr)
        disconnect(_vue, nullptr, this, nullptr);
    _vue = vue;
    if (vue == nullptr)
        return;
    connect(vue, &VueMoteur::imageDessinee, this, &Moteur::imageDessinee);
    if (_racineEnAttente != nullptr)
        vue->attacherRacine(_racineEnAttente.get());
    _racineEnAttente.clear();
}

void Moteur::attacherRacine(QWidget* racine) {
    if (_vue != nullptr) {
        _vue->attacherRacine(racine);
        return;
    }
    delete _racineEnAttente;
    _racineEnAttente = racine;
}

void Moteur::ajouterRappelProchaineImage(MoteurRappelImage rappel, void* donnees) {
    if (rappel == nullptr)
        return;
    _rappelsImage.emplace_back(rappel, donnees);
    // Asking for the next frame schedules one: nothing else may repaint the view soon
    // (a root view covering it is painted without it).
    QTimer::singleShot(0, this, [this] {
        if (_vue != nullptr && !_rappelsImage.empty())
            _vue->dessinerImage();
    });
}

void Moteur::imageDessinee() {
    if (_rappelsImage.empty())
        return;
    // Runs after the paint has finished, so a callback may show or resize the window.
    auto rappels = std::exchange(_rappelsImage, {});
    QTimer::singleShot(0, this, [rappels = std::move(rappels)] {
        for (const auto& [rappel, donnees] : rappels)
            rappel(donnees);
    });
}

void Moteur::rechargerPolices() {
    // Qt reads the system fonts itself; widgets re-read theirs on this event.
    QEvent evenement(QEvent::ApplicationFontChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &evenement);
    if (_vue != nullptr)
        _vue->update();
}

} // namespace moteur
