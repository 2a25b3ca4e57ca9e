#pragma once

#include <QLabel>
#include <QSizeF>
#include <QString>
#include <functional>
#include <limits>

namespace accueil {

// The self-fitting tile label: white, bold, centred. It starts at the given size (logical
// pixels) and, while above 12, shrinks by 8 % until the text fits its own area: every word
// alone on one line no wider than the area, and the whole wrapped text no taller than it.
class TexteTuile final : public QLabel {
public:
    static constexpr double tailleMin = 12;
    static constexpr double facteur = 0.92;
    static constexpr double hauteurLibre = std::numeric_limits<double>::infinity();

    TexteTuile(const QString& texte, double taille, QWidget* parent = nullptr);

    void definirTexte(const QString& texte);
    void definirTailleDepart(double taille);
    double tailleDepart() const { return _depart; }
    // The size in use, in logical pixels; the label's font has it rounded to whole pixels.
    double tailleRetenue() const { return _retenue; }

    // The fitting loop: from depart, multiplied by facteur while above tailleMin and not
    // tient(size). The size that ends the loop is used, also when it fell to or below
    // tailleMin untested; a start at or below tailleMin is used unchanged.
    static double tailleAjustee(double depart, const std::function<bool(double)>& tient);
    // Whether texte fits in disponible at size taille in police (merged font); a height of
    // hauteurLibre means unbounded.
    static bool tient(const QString& texte, double taille, QSizeF disponible, const QFont& police);

protected:
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void ajuster();

    double _depart;
    double _retenue;
};

} // namespace accueil
