#pragma once

#include "socle_ui/icones.h"

#include <QFrame>
#include <optional>

class QLabel;

// One information tile of a card: a white rounded box with a glyph, a label (without its
// final colon), the value, an optional small note and an optional action under all.
class TuileInfo final : public QFrame {
    Q_OBJECT
public:
    // An empty valeur shows no value line; the tile takes ownership of action.
    TuileInfo(const Icones::Glyphe& icone, const QString& libelle, const QString& valeur,
              const std::optional<QString>& note = std::nullopt, QWidget* action = nullptr,
              QWidget* parent = nullptr);

    QLabel* libelle() const { return _libelle; }
    // Null when the value is empty, the note absent.
    QLabel* valeur() const { return _valeur; }
    QLabel* note() const { return _note; }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    QLabel* _libelle;
    QLabel* _valeur = nullptr;
    QLabel* _note = nullptr;
};
