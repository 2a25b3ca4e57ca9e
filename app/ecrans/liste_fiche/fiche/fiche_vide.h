#pragma once

#include "socle_ui/icones.h"

#include <QWidget>

class QLabel;

// What the detail pane shows while nothing is chosen: a glyph and an invitation to
// choose an item, centred on a light grey ground.
class FicheVide final : public QWidget {
    Q_OBJECT
public:
    // The invitation in the three interface languages.
    struct Texte {
        QString fr;
        QString en;
        QString de;
    };

    FicheVide(const Icones::Glyphe& icone, Texte texte, QWidget* parent = nullptr);

    QLabel* texte() const { return _texte; }

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void retranslate();

    Texte _textes;
    QLabel* _texte;
};
