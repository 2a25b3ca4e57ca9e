#include "donnees/commun/connexion_cachee.h"

ConnexionCachee::ConnexionCachee(QString nomFichier, base_chiffree::EtapeCreation creation,
                                 int version, base_chiffree::EtapeMiseANiveau miseANiveau,
                                 base_chiffree::SiEndommagee siEndommagee)
    : _nomFichier(std::move(nomFichier)), _creation(std::move(creation)), _version(version),
      _miseANiveau(std::move(miseANiveau)), _siEndommagee(siEndommagee) {}

QCoro::Task<std::shared_ptr<socle::BaseDonnees>> ConnexionCachee::connexion() {
    for (;;) {
        // A copy: QCoro's promise moves from any non-const lvalue handed to co_return, which
        // would empty the cache.
        if (std::shared_ptr<socle::BaseDonnees> base = _base)
            co_return base;
        const int fermetures = _fermetures;
        auto lancer = [this] { return ouvrir(); };
        std::shared_ptr<socle::BaseDonnees> base = co_await _ouverture.executer(lancer);
        // Closed while the file was being opened: that file may belong to the previous
        // databases folder, so open again.
        if (fermetures == _fermetures)
            co_return base;
    }
}

QCoro::Task<std::shared_ptr<socle::BaseDonnees>> ConnexionCachee::ouvrir() {
    const int fermetures = _fermetures;
    const QString chemin = base_chiffree::cheminBase(_nomFichier);
    std::shared_ptr<socle::BaseDonnees> base = co_await base_chiffree::ouvrirBase(
        chemin, _creation, _version, _miseANiveau, _siEndommagee);
    ++_ouvertures;
    if (fermetures == _fermetures)
        _base = base;
    co_return base;
}

QCoro::Task<void> ConnexionCachee::fermer() {
    ++_fermetures;
    std::shared_ptr<socle::BaseDonnees> base = std::move(_base);
    _base.reset();
    if (!base)
        co_return;
    // The last reference goes on the worker, after what was queued with it.
    auto liberer = [base = std::move(base)]() mutable { base.reset(); };
    co_await socle::TravailleurBase::instance().executer(std::move(liberer));
}
