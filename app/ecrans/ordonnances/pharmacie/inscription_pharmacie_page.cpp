/*
 * Builds the pharmacy's registration form and turns it into the request for the service. The
 * sections are laid out on FormulaireInscription, which supplies the fields, texts and account
 * section. A pharmacy can also be picked from the directory: the search page returns a place, its
 * name, city and address are copied into the fields, and the name is remembered in _nomListe. That
 * remembered name drives the note under the button and decides whether the request says that the
 * pharmacy came from the list.
 */
#include "ecrans/ordonnances/pharmacie/inscription_pharmacie_page.h"

#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/med_controller.h"
#include "donnees/ordonnances/service/pharma_api.h"
#include "donnees/pharmacies/pharmacie.h"
#include "donnees/pharmacies/pharmacies_bloc.h"
#include "ecrans/lieux/recherche_lieux.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "ecrans/pharmacies/pharmacies_page_body.h"
#include "noyau/localisateur.h"
#include "noyau/premiere_valeur.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The directory's places for the search, once the list is there.
QCoro::Task<Lieux> pharmaciesDe(QCoro::Task<ListePharmacies> tache) {
    // The task is taken by value so that it lives in this coroutine's frame during the wait. A
    // null list gives an empty search rather than an error.
    const ListePharmacies liste = co_await tache;
    co_return liste != nullptr ? enLieux(*liste) : Lieux{};
}

// The colour of the text comes from ord_ui::bleu through %1, the same colour as the icon, so both
// follow a change of that constant; the hover and border colours are written out.
QPushButton* boutonContour(QWidget* parent) {
    auto* bouton = new QPushButton(parent);
    bouton->setObjectName(QStringLiteral("choisirDansListe"));
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setIcon(Icones::icone(Icones::material(u"search"), ord_ui::bleu));
    bouton->setIconSize(QSize(20, 20));
    bouton->setStyleSheet(
        QStringLiteral(
            "QPushButton { border: 1px solid #79747E; border-radius: 20px;"
            " padding: 10px 16px; color: %1; font-weight: 600; background: transparent; }"
            " QPushButton:hover, QPushButton:focus { background: rgba(3, 106, 156, 20); }")
            .arg(ord_ui::bleu.name()));
    return bouton;
}

} // namespace

InscriptionPharmaciePage::InscriptionPharmaciePage(QWidget* parent)
    : FormulaireInscription(FormulaireInscription::texte(u"Créer un compte pharmacie",
                                                         u"Create a pharmacy account",
                                                         u"Apothekenkonto erstellen"),
                            parent),
      _note(new QLabel) {
    setObjectName(QStringLiteral("InscriptionPharmaciePage"));

    QVBoxLayout* officine = _section(texte(u"Officine", u"Pharmacy", u"Apotheke"));
    QPushButton* liste = boutonContour(nullptr);
    _traduire(liste, texte(u"Choisir dans la liste de Sorvane", u"Choose from the Sorvane list",
                           u"Aus der Sorvane-Liste wählen"));
    connect(liste, &QPushButton::clicked, this,
            [this] { socle::sansAttendre(_choisirDansListe(), "Choix dans l'annuaire"); });
    officine->addWidget(liste);
    _note->setObjectName(QStringLiteral("noteListe"));
    // The note can contain a name taken from the directory; as plain text, characters such as "<"
    // or "&" in it are shown as they are and not read as markup.
    _note->setTextFormat(Qt::PlainText);
    _note->setWordWrap(true);
    _note->setFont(Theme::police(_note->font(), 12));
    QPalette gris = _note->palette();
    gris.setColor(QPalette::WindowText, ord_ui::secondaire);
    _note->setPalette(gris);
    officine->addWidget(_note);
    officine->addWidget(
        _champ(QStringLiteral("nom"),
               texte(u"Nom de la pharmacie", u"Pharmacy name", u"Name der Apotheke"),
               {.obligatoire = true}));
    officine->addWidget(_champ(QStringLiteral("responsable"),
                               texte(u"Pharmacien titulaire", u"Responsible pharmacist",
                                     u"Verantwortliche Apothekerin / verantwortlicher Apotheker"),
                               {.obligatoire = true}));
    // Besides being required, the number goes through regleNumeroOrdre(), which is given the
    // message to show for an invalid one.
    officine->addWidget(_champ(
        QStringLiteral("numero_ordre"),
        texte(u"N° d'inscription à l'Ordre des pharmaciens", u"Pharmacists' Council number",
              u"Nummer bei der Apothekerkammer"),
        {.autre =
             regleNumeroOrdre(texte(u"Numéro d'inscription à l'Ordre des pharmaciens non valable.",
                                    u"Invalid Pharmacists' Council number.",
                                    u"Ungültige Nummer bei der Apothekerkammer.")),
         .clavier = Clavier::texte,
         .obligatoire = true}));

    QVBoxLayout* lieu = _section(texte(u"Lieu d'exercice", u"Place of practice", u"Praxis"));
    // Must supply the "ville" and "adresse" fields: _choisirDansListe() fetches them by key and
    // uses them without a null check.
    _champsLieu(lieu);

    _sectionCompte();
    _boutonPrincipal(texte(u"Créer un compte pharmacie", u"Create a pharmacy account",
                           u"Apothekenkonto erstellen"));
    // Runs after the whole form is built and gives the note its first text, since nothing above
    // sets it.
    retranslate();
}

// Opens the directory search and waits for a choice. Leaving without a result, or with something
// that is not a Pharmacie, changes nothing in the form. The button starts this without waiting, so
// the form can be closed while it is suspended.
QCoro::Task<void> InscriptionPharmaciePage::_choisirDansListe() {
    QPointer<InscriptionPharmaciePage> garde(this);
    Navigateur* navigateur = Navigateur::le(this);
    if (navigateur == nullptr || !Localisateur::contient<MedController>())
        co_return;
    PharmaciesBloc& bloc = Localisateur::trouver<MedController>().startPharmaBloc();
    // The search page is given a task, not a finished list, so it can open before the directory
    // has arrived.
    auto* recherche =
        new RechercheLieux(pharmacies_page_body::iconePharmacie, &RechercheLieux::choisir,
                           pharmaciesDe(socle::premiereValeur(bloc.pharmacies())));
    auto ouverte = navigateur->push(recherche);
    const Navigateur::Resultat resultat = co_await ouverte;
    // The guard comes first: after the wait, this may no longer exist, and the lines below write
    // to its members and fields.
    if (!garde || !resultat)
        co_return;
    const auto lieu = resultat->value<LieuPartage>();
    // QVariant::value() gives a default, null pointer when the stored type does not match, and the
    // cast gives null for another kind of place, so one check below covers both.
    const auto pharmacie = std::dynamic_pointer_cast<const Pharmacie>(lieu);
    if (pharmacie == nullptr)
        co_return;
    _nomListe = pharmacie->nom();
    champ(QStringLiteral("nom"))->edition()->setText(pharmacie->nom());
    champ(QStringLiteral("ville"))->edition()->setText(pharmacie->ville());
    // An address that the directory marks as having no information is not copied, so its
    // placeholder never lands in the form and whatever was typed there stays.
    if (!traduction::estSansInfo(pharmacie->emplacement()))
        champ(QStringLiteral("adresse"))->edition()->setText(pharmacie->emplacement().trimmed());
    // The note depends on _nomListe as well as on the language, so it has to be set again after a
    // choice.
    retranslate();
}

// Reads the fields as they are at the time of the call; the keys serve both as field names and as
// JSON names, so renaming one side means renaming the other.
FormulaireInscription::Json InscriptionPharmaciePage::_requete() const {
    Json requete = Json::object();
    auto ajouter = [&](const char* cle) {
        requete[cle] = _texte(QString::fromLatin1(cle)).toStdString();
    };
    for (const char* cle : {"nom", "responsable", "numero_ordre"})
        ajouter(cle);
    requete["pays"] = codePays().toStdString();
    for (const char* cle : {"ville", "adresse", "telephone"})
        ajouter(cle);
    // Kept only while the name is still the one picked.
    const QString nom = _texte(QStringLiteral("nom"));
    // After picking "Pharmacie du Port", an unchanged name sends that same text here; editing it
    // to "Pharmacie du Port Sud" sends an empty string, as does never using the list. Typing the
    // picked name back makes it count again, since _nomListe is not cleared by editing.
    requete["nom_liste"] =
        (!_nomListe.isEmpty() && _nomListe == nom ? nom : QString()).toStdString();
    ajouter("email");
    requete["mot_de_passe"] = _motDePasse().toStdString();
    requete["accepte_conditions"] = true;
    return requete;
}

QCoro::Task<void> InscriptionPharmaciePage::_inscrire(Json requete) {
    (void)co_await PharmaApi::inscription(std::move(requete));
}

void InscriptionPharmaciePage::retranslate() {
    FormulaireInscription::retranslate();
    const S& s = S::of(this);
    _note->setText(_nomListe.isEmpty()
                       ? s.choisir(u"Remplit le nom, la ville et l’adresse.",
                                   u"Fills in the name, city and address.",
                                   u"Füllt Name, Ort und Adresse aus.")
                       : s.choisir(u"Dans la liste\u00a0: ", u"In the list: ", u"In der Liste: ") +
                             _nomListe);
}
