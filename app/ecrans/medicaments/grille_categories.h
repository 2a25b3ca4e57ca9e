#pragma once

#include "donnees/medicaments/categories.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class QAbstractButton;
class QScrollArea;
class QStackedLayout;

// The grid of the main therapeutic categories of the narrow medicine tabs: one tile per
// category of the summary (its glyph, its name as shown, its medicine and sub-class counts)
// on a gradient of its colour, sorted by the names as shown in the current language
// (folded, code-unit order). A tile opens the category's sub-classes on the tab's
// navigator. While the summary is missing, a progress circle.
class GrilleCategories final : public QWidget {
    Q_OBJECT
public:
    explicit GrilleCategories(QWidget* parent = nullptr);

    // The summary to show; none brings the progress circle back.
    void definir(std::optional<categories::ResumeCategories> resume);
    bool aUnResume() const { return _resume.has_value(); }

    // The category names of the summary, sorted as the tiles are.
    static QStringList ordre(const categories::ResumeCategories& resume);
    // The tiles shown, in order (buttons whose property "categorie" is the French name).
    const QList<QAbstractButton*>& tuiles() const { return _tuiles; }
    // Opens the sub-classes of the category.
    void ouvrir(const QString& categorie);

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void construire();

    std::optional<categories::ResumeCategories> _resume;
    QStackedLayout* _pile;
    QScrollArea* _defilement = nullptr;
    QList<QAbstractButton*> _tuiles;
};
