/*
 * Form field made of a line edit, its label, a help line and an error line, with two helpers that
 * work over several fields. Label, help and error are kept as functions of the language object;
 * their setters store the function and call retranslate, which rewrites all the lines, as a
 * language change does. valider and marquerChampEnErreur both end in definirErreur, so a broken
 * rule and a service failure show in the same place.
 */
#include "ecrans/ordonnances/commun/ord_champ_formulaire.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_erreur.h"
#include "donnees/ordonnances/ord_messages.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QColor rouge = QColor::fromRgba(0xFFB3261E);

} // namespace

ChampFormulaire::ChampFormulaire(Texte libelle, QWidget* suffixe, QWidget* parent)
    : QWidget(parent), _libelle(std::move(libelle)), _edition(new QLineEdit),
      _ligneAide(new QLabel(this)), _ligneErreur(new QLabel(this)) {
    _edition->setObjectName(QStringLiteral("edition"));
    QWidget* decoration = ordChamp(_edition, QString(), QString(), suffixe);
    // The label is found by object name, and its text comes from retranslate, which accepts a null
    // result here.
    _etiquette = decoration->findChild<QLabel*>(QStringLiteral("libelleChamp"));

    _ligneAide->setObjectName(QStringLiteral("aideChamp"));
    _ligneAide->setTextFormat(Qt::PlainText);
    _ligneAide->setWordWrap(true);
    _ligneAide->setFont(Theme::police(_ligneAide->font(), 12));
    QPalette gris = _ligneAide->palette();
    gris.setColor(QPalette::WindowText, ord_ui::secondaire);
    _ligneAide->setPalette(gris);
    _ligneAide->hide();

    _ligneErreur->setObjectName(QStringLiteral("erreurChamp"));
    _ligneErreur->setTextFormat(Qt::PlainText);
    _ligneErreur->setWordWrap(true);
    _ligneErreur->setFont(Theme::police(_ligneErreur->font(), 12));
    QPalette palette = _ligneErreur->palette();
    palette.setColor(QPalette::WindowText, rouge);
    _ligneErreur->setPalette(palette);
    _ligneErreur->hide();

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);
    colonne->addWidget(decoration);
    colonne->addWidget(_ligneAide);
    colonne->addWidget(_ligneErreur);
    // Comes after _etiquette is assigned, since retranslate reads it.
    retranslate();
}

QString ChampFormulaire::texte() const {
    return _edition->text();
}

void ChampFormulaire::definirLibelle(Texte libelle) {
    _libelle = std::move(libelle);
    retranslate();
}

void ChampFormulaire::definirAide(Texte aide) {
    _aide = std::move(aide);
    retranslate();
}

bool ChampFormulaire::valider() {
    Texte erreur = _regle ? _regle(_edition->text()) : Texte();
    // Read before the move below, after which erreur no longer has a reliable value.
    const bool valide = !erreur;
    definirErreur(std::move(erreur));
    return valide;
}

void ChampFormulaire::definirErreur(Texte erreur) {
    _erreur = std::move(erreur);
    retranslate();
}

QString ChampFormulaire::erreur() const {
    return _erreur ? _ligneErreur->text() : QString();
}

ChampFormulaire::Regle ChampFormulaire::obligatoire(bool rogner) {
    return [rogner](const QString& texte) -> Texte {
        // With rogner, two spaces trim to nothing and count as missing; without it they are
        // accepted. The empty Texte returned means valid.
        if (!(rogner ? texte.trimmed() : texte).isEmpty())
            return {};
        // A function rather than a string, so the words are chosen when shown and can change with
        // the language.
        return [](const S& s) { return s.choisir(u"Obligatoire", u"Required", u"Pflichtfeld"); };
    };
}

void ChampFormulaire::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void ChampFormulaire::retranslate() {
    const S& s = S::of(this);
    if (_etiquette != nullptr)
        _etiquette->setText(_libelle ? _libelle(s) : QString());
    _ligneAide->setText(_aide ? _aide(s) : QString());
    // An error takes the help line's place while it shows.
    _ligneAide->setVisible(_aide && !_erreur);
    _ligneErreur->setText(_erreur ? _erreur(s) : QString());
    _ligneErreur->setVisible(static_cast<bool>(_erreur));
}

bool validerChamps(std::initializer_list<ChampFormulaire*> champs) {
    bool valide = true;
    // valider stands on the left of && so that it runs even after an earlier field has failed; the
    // other way round, later fields would keep their old error state.
    for (ChampFormulaire* champ : champs)
        valide = champ->valider() && valide;
    return valide;
}

bool marquerChampEnErreur(const std::map<QString, ChampFormulaire*>& champs,
                          std::exception_ptr erreur) {
    // An exception_ptr cannot be inspected directly, so it is rethrown to find out its type. A
    // null one throws nothing and falls through to the final false.
    try {
        if (erreur)
            std::rethrow_exception(erreur);
    } catch (const OrdErreur& ord) {
        if (!ord.champ())
            return false;
        // A key that matches no field, or a null field, leaves the form unmarked.
        const auto trouve = champs.find(*ord.champ());
        if (trouve == champs.end() || trouve->second == nullptr)
            return false;
        // The captured pointer keeps the exception alive, so the message can be built again after
        // a language change.
        trouve->second->definirErreur([erreur](const S& s) { return messageErreurOrd(s, erreur); });
        return true;
    } catch (...) {
    }
    return false;
}
