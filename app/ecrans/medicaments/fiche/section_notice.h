#pragma once

#include "donnees/medicaments/med_controller.h"
#include "donnees/medicaments/medicament.h"
#include "donnees/medicaments/notice.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class CleVisite;
class QLabel;
class QVBoxLayout;

namespace details_medicament {

// The side-effects and interactions texts of a medicine's leaflet, in every state of the
// controller's leaflet download: loading rows while it runs, an explanation when it failed
// with nothing stored, the texts (read from the leaflet database) once they are there. A
// medicine without leaflet id shows nothing. The texts are plain text, never markup.
class SectionNotice final : public QWidget {
    Q_OBJECT
public:
    // cle, when given, is attached to the first leaflet block shown (a target of the
    // details' tips).
    SectionNotice(const Medicament& medicament, const MedController& controleur,
                  CleVisite* cle = nullptr, QWidget* parent = nullptr);

    const Medicament& medicament() const { return _medicament; }
    // The state shown now.
    NoticesEtat etat() const { return _etat; }
    // True while a leaflet read runs.
    bool lectureEnCours() const { return _lectureEnCours; }

Q_SIGNALS:
    // After the section changed what it shows.
    void contenuChange();

protected:
    void changeEvent(QEvent* evenement) override;

private:
    struct Texte {
        QPointer<QLabel> etiquette;
        QString fr;
        QString en;
        QString de;
    };

    void afficher(NoticesEtat etat);
    void lireNotice();
    void montrerNotice(const std::optional<Notice>& notice);
    QWidget* nouveauCorps();
    QLabel* texte(QWidget* parent, const char* nom, qreal taille, const QColor& couleur, QString fr,
                  QString en, QString de);
    QWidget* titre(QWidget* parent, bool effets);
    QWidget* chargement(QWidget* parent);
    void retranslate();

    Medicament _medicament;
    CleVisite* _cle;
    NoticesEtat _etat = NoticesEtat::chargement;
    bool _lectureEnCours = false;
    int _requete = 0;
    QVBoxLayout* _disposition;
    QWidget* _corps = nullptr;
    QList<Texte> _textes;
};

} // namespace details_medicament
