#pragma once

#include "donnees/medicaments/medicament.h"
#include "ecrans/visite/cibles_visite.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class S;

namespace details_medicament {

class CarteAmm;
class SectionNotice;
class AvisHorsListe;

// The complete record of a medicine: the record itself when it comes from the base (it
// has a register match), else the base's row of the same name, form and pack, else the
// same record flagged as no longer in the list. A database failure goes to the caller.
QCoro::Task<Medicament> medicamentComplet(Medicament medicament);
// The same look-up, started now, as a future that several views may wait for.
QFuture<Medicament> futurMedicamentComplet(const Medicament& medicament);

// Words written wholly in capitals get a capital and then lower case ("LABORATOIRES BIO"
// gives "Laboratoires Bio"); words of one character or none and any other word stay. Split
// and joined at every single space.
QString majusculesInitiales(const QString& texte);

// The facts both details views show.
enum class Champ { nom, dci, classe, forme, conditionnement, prix, laboratoire, fabricant };
// The field's label in the language of s, with its final colon.
QString libelle(Champ champ, const S& s);
// The value of the class, form, pack, price, laboratory and manufacturer fields in the
// current language (no-information marker where the data have none).
QString valeur(Champ champ, const Medicament& medicament);
// The note under the class (ATC code) and price (indicative price) fields.
std::optional<QString> note(Champ champ, const Medicament& medicament, const S& s);
// Whether the manufacturer field is shown.
bool avecFabricant(const Medicament& medicament);

// Asks for the one-time tips "fiche" when the record has a known authorisation status, a
// leaflet id, and the leaflets are ready; at most once per view (the caller's business).
// While notice (the view's leaflet section, when it has one) still reads the leaflet, the
// tips are asked once it has shown it: one of their targets is the leaflet's first block.
void conseilsFiche(QWidget* contexte, const Medicament& medicament, SectionNotice* notice,
                   CleVisite& cleAmm, CleVisite& cleEffets);

} // namespace details_medicament

// The details of one medicine as a page of its own (narrow windows): a title bar, then one
// scrolling card with the name and the favourite star, the off-list notice, the
// authorisation card, the fields, the leaflet section and a footer. Shows the given record
// at once and the complete one as soon as it is looked up. Inside a detail pane
// (DansPanneau) it has no back button.
class DetailsMedicament final : public QWidget {
    Q_OBJECT
public:
    explicit DetailsMedicament(Medicament medicament, QWidget* parent = nullptr);

    // The record given by the opener.
    const Medicament& oneMed() const { return _medicament; }
    // The record shown now.
    const Medicament& affiche() const { return _affiche; }
    const QFuture<Medicament>& medFuture() const { return _medFuture; }

    details_medicament::CarteAmm* carteAmm() const { return _carteAmm; }
    details_medicament::SectionNotice* sectionNotice() const { return _notice; }
    QToolButton* retour() const { return _retour; }
    QScrollArea* defilement() const { return _defilement; }
    CleVisite& cleAmm() { return _cleAmm; }
    CleVisite& cleEffets() { return _cleEffets; }

protected:
    void changeEvent(QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    static QCoro::Task<void> attendreComplet(QPointer<DetailsMedicament> moi,
                                             QFuture<Medicament> futur);
    void montrer(const Medicament& medicament);
    void construireChamps();
    void retranslate();
    void actualiserRetour();
    void revenir();

    Medicament _medicament;
    Medicament _affiche;
    QFuture<Medicament> _medFuture;
    CleVisite _cleAmm{QStringLiteral("conseil AMM")};
    CleVisite _cleEffets{QStringLiteral("conseil effets")};

    QLabel* _titre;
    QToolButton* _retour;
    QScrollArea* _defilement;
    QWidget* _carte;
    QLabel* _nom;
    details_medicament::AvisHorsListe* _avis;
    details_medicament::CarteAmm* _carteAmm;
    QWidget* _champs;
    QVBoxLayout* _emplacementNotice;
    details_medicament::SectionNotice* _notice = nullptr;
    QLabel* _merci;
};
