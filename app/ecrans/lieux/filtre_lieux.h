#pragma once

#include "donnees/commun/normaliser.h"
#include "donnees/lieux/lieu.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace elements_bureau {

// Reads a place whether the list holds it by value or shares it.
inline const Lieu& lieuDe(const Lieu& lieu) {
    return lieu;
}
template <typename T> const Lieu& lieuDe(const std::shared_ptr<T>& lieu) {
    return *lieu;
}

} // namespace elements_bureau

// The cached text filter of one list view of places: the places whose name, town or
// location holds the trimmed query, compared folded (elements_bureau::normaliser), in their
// order. It folds the places' texts once per list object (a store publishes a new list
// object each time, so a copy that shares the same data counts as the same list) and the
// result once per folded query; a blank query answers the given list itself.
template <typename T> class FiltreLieux {
public:
    QList<T> filtrer(const QList<T>& lieux, const QString& requete) {
        if (!_source || !memeListe(*_source, lieux)) {
            _source = lieux;
            _cles.clear();
            _cles.reserve(lieux.size());
            for (const T& lieu : lieux) {
                const Lieu& l = elements_bureau::lieuDe(lieu);
                const QString cle = l.nom() + u'\n' + l.ville() + u'\n' + l.emplacement();
                _cles.append(elements_bureau::normaliser(cle));
            }
            _requete.reset();
        }
        const QString q = elements_bureau::normaliser(requete.trimmed());
        if (_requete != q) {
            _requete = q;
            if (q.isEmpty()) {
                _resultat = lieux;
            } else {
                _resultat.clear();
                for (qsizetype i = 0; i < lieux.size(); ++i)
                    if (_cles[i].contains(q))
                        _resultat.append(lieux[i]);
            }
        }
        return _resultat;
    }

private:
    // The same list object: the same shared data (or both empty).
    static bool memeListe(const QList<T>& a, const QList<T>& b) {
        return a.size() == b.size() && (a.isEmpty() || a.constData() == b.constData());
    }

    std::optional<QList<T>> _source;
    QStringList _cles;
    std::optional<QString> _requete;
    QList<T> _resultat;
};
