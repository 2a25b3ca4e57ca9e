/*
 * Adds one medicine to the shared prescription draft from a title-bar button. The button listens
 * to two shared values, the signed-in doctor and the number of draft lines, and reads both again
 * when either changes. A press waits for the medicine's record, then for the draft to take it, and
 * ends with a message that can open the editor. The widget may disappear during either wait, so
 * what follows them relies on copies and guarded pointers.
 */
#include "ecrans/ordonnances/editeur/bouton_ajouter_a_ordonnance.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_brouillon.h"
#include "donnees/ordonnances/ord_textes.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/ordonnances/editeur/editeur_ordonnance_page.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/badge.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/navigateur.h"

#include <QCoro/QCoroFuture>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>

using namespace Qt::StringLiterals;

BoutonAjouterAOrdonnance::BoutonAjouterAOrdonnance(QFuture<Medicament> medicament, QWidget* parent)
    : QWidget(parent), _medicament(std::move(medicament)) {
    setObjectName(u"BoutonAjouterAOrdonnance"_s);
    QSizePolicy politique(QSizePolicy::Fixed, QSizePolicy::Fixed);
    politique.setRetainSizeWhenHidden(false);
    setSizePolicy(politique);
    auto* disposition = new QHBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    _bouton = boutonBarreTitre(this, u"note_add", u"ajouterAOrdonnance"_s);
    disposition->addWidget(_bouton);
    // The button and its badge must exist before the listeners below are registered, since
    // actualiser uses the badge.
    _badge = new Badge(_bouton);
    connect(_bouton, &QToolButton::clicked, this,
            [this] { socle::sansAttendre(_ajouter(), "Ajout à l'ordonnance"); });
    OrdSession::instance().medecin().ecouter(this, [this] { actualiser(); });
    OrdBrouillon::instance().nombreLignes().ecouter(this, [this] { actualiser(); });
    retranslate();
    // Sets the first visibility and count, without waiting for a change in either value.
    actualiser();
}

bool BoutonAjouterAOrdonnance::medecinPeutEmettre() {
    const auto medecin = OrdSession::instance().medecin().valeur();
    // A null doctor means that nobody is signed in, and the answer is then false.
    return medecin != nullptr && medecin->peutEmettre();
}

void BoutonAjouterAOrdonnance::actualiser() {
    setVisible(medecinPeutEmettre());
    _badge->definirNombre(OrdBrouillon::instance().nombreLignes().valeur());
}

QCoro::Task<void> BoutonAjouterAOrdonnance::_ajouter() {
    QPointer<BoutonAjouterAOrdonnance> moi(this);
    // A copy that shares the same result: the wait does not depend on the member, which goes with
    // the widget. Once the record is there, later presses go straight on.
    QFuture<Medicament> futur = _medicament;
    Medicament medicament;
    try {
        medicament = co_await futur;
    } catch (...) {
        // The record could not be had: nothing added, nothing said.
        co_return;
    }
    // A cancelled future holds no record, so the draft is left alone.
    if (futur.isCanceled())
        co_return;
    OrdBrouillon& brouillon = OrdBrouillon::instance();
    // The draft is not owned by the button, so the medicine is added even if the button went away
    // during the first wait. Only the message below needs the widget.
    co_await brouillon.ajouterMedicament(medicament);
    if (!moi)
        co_return;
    // Counted after the addition, so the new line is included: a draft that had two lines gives
    // "(3 médicaments)".
    const int nombre = static_cast<int>(brouillon.lignes().size());
    const S& s = S::of(moi);
    const QString texte =
        nombre == 1 ? s.choisir(u"Ajouté à l’ordonnance (1 médicament)",
                                u"Added to the prescription (1 medicine)",
                                u"Zum Rezept hinzugefügt (1 Arzneimittel)")
                    : s.choisir(u"Ajouté à l’ordonnance (", u"Added to the prescription (",
                                u"Zum Rezept hinzugefügt (") +
                          QString::number(nombre) +
                          s.choisir(u" médicaments)", u" medicines)", u" Arzneimittel)");
    // The message on show goes first, so quick presses do not leave an old count on screen.
    BarreMessage::masquerCourante(moi);
    // The action can be pressed up to four seconds later, when the navigator may be gone; the
    // guarded pointer then makes it do nothing.
    QPointer<Navigateur> navigateur = Navigateur::le(moi);
    BarreMessage::afficher(
        moi, texte, std::chrono::seconds(4),
        BarreMessage::Action{s.choisir(u"Ouvrir", u"Open", u"Öffnen"), [navigateur] {
                                 if (navigateur)
                                     socle::sansAttendre(
                                         navigateur->push(new EditeurOrdonnancePage),
                                         "Ouverture de l'éditeur");
                             }});
}

void BoutonAjouterAOrdonnance::retranslate() {
    // The tooltip is the one lasting text here; the message picks its language at each press.
    _bouton->setToolTip(S::of(this).choisir(u"Ajouter à une ordonnance", u"Add to a prescription",
                                            u"Zum Rezept hinzufügen"));
}

void BoutonAjouterAOrdonnance::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}
