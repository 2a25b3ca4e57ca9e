#pragma once

#include <QWidget>

class QLabel;

// The centred message of a loading or empty list, under a turning indicator while loading.
// The text is given by the caller, already in the interface language.
class MessageListe final : public QWidget {
    Q_OBJECT
public:
    MessageListe(const QString& texte, bool chargement, QWidget* parent = nullptr);

    QLabel* texte() const { return _texte; }
    bool chargement() const { return _chargement; }

private:
    QLabel* _texte;
    bool _chargement;
};
