#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// A key that marks the one view the tour points at. Attaching it to another view moves
// it; it lets go by itself when its view is destroyed.
class CleVisite final {
public:
    explicit CleVisite(QString libelle) : _libelle(std::move(libelle)) {}
    CleVisite(const CleVisite&) = delete;
    CleVisite& operator=(const CleVisite&) = delete;

    const QString& libelle() const { return _libelle; }
    void attacher(QWidget* vue) { _vue = vue; }
    QWidget* vue() const { return _vue; }

private:
    QString _libelle;
    QPointer<QWidget> _vue;
};

// The process-wide keys of the guided tour.
class CiblesVisite final {
public:
    CiblesVisite() = delete;

    static CleVisite& medicaments();
    static CleVisite& actualites();
    static CleVisite& solutions();
    static CleVisite& menu();
    static CleVisite& inscription();
    static CleVisite& verifier();
    static CleVisite& langue();
};
