#pragma once

#include "donnees/actualites/actualite.h"
#include "socle_ui/theme.h"

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;
class S;

namespace actualites_page {

// One news item on the news page: its date in the long form of the interface's language
// (local time), "Nouveau" when the item is new to the page, its title, its text (which
// can be selected and copied) and, when the item has a secure link, "En savoir plus".
// Titles and texts are shown as plain text.
class CarteActualite final : public QFrame {
    Q_OBJECT
public:
    // The accent colour of the news views.
    static inline const QColor accent = Theme::accent;

    CarteActualite(Actualite actualite, bool nouvelle, QWidget* parent = nullptr);

    const Actualite& actualite() const { return _actualite; }
    bool nouvelle() const { return _nouvelle; }

    // A date in the long form of s's language ("5 mars 2026", "March 5, 2026",
    // "5. März 2026"), in local time.
    static QString dateLongue(const S& s, const QDateTime& moment);

protected:
    void changeEvent(QEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;

private:
    void retranslate();
    void ouvrirLien();

    Actualite _actualite;
    bool _nouvelle;
    QLabel* _date;
    QLabel* _marque = nullptr;
    QLabel* _titre;
    QLabel* _texte;
    QPushButton* _lien = nullptr;
};

} // namespace actualites_page
