/*
 * Builds the content of a dialog that shows either a presentation or a list of licences, both made
 * in the constructor and placed in one column with one of them hidden. The constructor creates the
 * translated labels empty, and retranslate() fills them, at first and again on a language change.
 * afficherLicences() swaps the two views in one direction; licencesAffichees() reads the state
 * back from the hidden flag of _licences. a_propos::ouvrirAPropos() makes a new APropos for each
 * opening, so the dialog starts with the presentation.
 */
#include "ecrans/menu/a_propos.h"

#include "donnees/generated/l10n.h"
#include "socle_ui/dialogue.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace {

constexpr int tailleIcone = 32;

// What the application is built with, and under which licence.
QString listeLicences() {
    const QStringList lignes{
        QStringLiteral("Qt 6 — GNU LGPL 3.0"),
        QStringLiteral("QCoro — MIT"),
        QStringLiteral("JSON for Modern C++ (nlohmann) — MIT"),
        QStringLiteral("SQLCipher — BSD 3-Clause"),
        QStringLiteral("libsodium — ISC"),
        QStringLiteral("libqrencode — GNU LGPL 2.1"),
        QStringLiteral("QtKeychain — BSD 3-Clause"),
        QStringLiteral("Font Awesome Free — SIL OFL 1.1, CC BY 4.0"),
        QStringLiteral("Material Icons — Apache 2.0"),
    };
    // The label that shows this list is plain text, so each newline starts a new line.
    return lignes.join(QLatin1Char('\n'));
}

// Makes a label without text, which the constructor or retranslate() fills in. Plain text keeps
// the newlines of the presentation as line breaks, and the mouse can select the text for copying.
QLabel* texte(const QString& nom, int taillePixels, bool gras, QWidget* parent) {
    auto* etiquette = new QLabel(parent);
    etiquette->setObjectName(nom);
    etiquette->setTextFormat(Qt::PlainText);
    etiquette->setWordWrap(true);
    etiquette->setTextInteractionFlags(Qt::TextSelectableByMouse);
    etiquette->setFont(gras ? Theme::police(etiquette->font(), taillePixels, QFont::Bold)
                            : Theme::police(etiquette->font(), taillePixels));
    return etiquette;
}

QPushButton* bouton(const QString& nom, QWidget* parent) {
    auto* resultat = new QPushButton(parent);
    resultat->setObjectName(nom);
    resultat->setCursor(Qt::PointingHandCursor);
    // The border is removed, so the background is what shows a keyboard user where the focus is;
    // it is the same as for hover. The text colour is read once, when the button is made.
    resultat->setStyleSheet(
        QStringLiteral("QPushButton { border: none; border-radius: 4px; padding: 8px 12px;"
                       " color: %1; font-weight: 600; background: transparent; }"
                       " QPushButton:hover, QPushButton:focus { background: rgba(0, 0, 0, 18); }")
            .arg(Theme::primaireFonce.name()));
    return resultat;
}

} // namespace

APropos::APropos(QWidget* parent)
    : QWidget(parent), _presentation(new QWidget(this)), _licences(new QWidget(this)) {
    setObjectName(QStringLiteral("APropos"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(24, 24, 24, 12);
    colonne->setSpacing(16);

    // Head: icon and name.
    auto* tete = new QHBoxLayout;
    tete->setSpacing(16);
    auto* icone = new QLabel(this);
    icone->setObjectName(QStringLiteral("iconeAPropos"));
    icone->setPixmap(
        QIcon(QStringLiteral(":/images/ic_launcher.png")).pixmap(tailleIcone, tailleIcone));
    icone->setFixedSize(tailleIcone, tailleIcone);
    auto* nom = texte(QStringLiteral("nomAPropos"), 24, false, this);
    nom->setText(QStringLiteral("Sorvane"));
    // texte() turns wrapping on; the name stays on one line.
    nom->setWordWrap(false);
    tete->addWidget(icone, 0, Qt::AlignTop);
    tete->addWidget(nom, 1, Qt::AlignVCenter);
    colonne->addLayout(tete);

    // The presentation, or the licences in its place.
    auto* textes = new QVBoxLayout(_presentation);
    textes->setContentsMargins(0, 0, 0, 0);
    textes->setSpacing(0);
    _texte = texte(QStringLiteral("presentationAPropos"), 14, false, _presentation);
    _titreEditeur = texte(QStringLiteral("titreEditeurAPropos"), 16, true, _presentation);
    _editeur = texte(QStringLiteral("editeurAPropos"), 14, false, _presentation);
    textes->addWidget(_texte);
    textes->addWidget(_titreEditeur);
    textes->addWidget(_editeur);
    colonne->addWidget(_presentation);

    auto* licences = new QVBoxLayout(_licences);
    licences->setContentsMargins(0, 0, 0, 0);
    licences->setSpacing(8);
    _titreLicences = texte(QStringLiteral("titreLicences"), 16, true, _licences);
    auto* liste = texte(QStringLiteral("licencesAPropos"), 14, false, _licences);
    // The licences read the same in all languages, so this text is set once and retranslate()
    // leaves it out.
    liste->setText(listeLicences());
    licences->addWidget(_titreLicences);
    licences->addWidget(liste);
    // This explicit hide() is also the state that licencesAffichees() reads. Without it both views
    // would appear one under the other.
    _licences->hide();
    colonne->addWidget(_licences);

    auto* boutons = new QHBoxLayout;
    boutons->setSpacing(8);
    boutons->addStretch();
    _boutonLicences = bouton(QStringLiteral("boutonLicences"), this);
    _boutonFermer = bouton(QStringLiteral("boutonFermer"), this);
    boutons->addWidget(_boutonLicences);
    boutons->addWidget(_boutonFermer);
    colonne->addLayout(boutons);

    connect(_boutonLicences, &QPushButton::clicked, this, &APropos::afficherLicences);
    // The empty result carries no choice; ouvrirAPropos() ignores what the dialog returns.
    connect(_boutonFermer, &QPushButton::clicked, this, [this] { fermerDialogue(this, {}); });
    retranslate();
}

bool APropos::licencesAffichees() const {
    // isHidden() reflects hide() and show() on _licences itself; isVisible() would also be false
    // while the dialog is not on screen.
    return !_licences->isHidden();
}

// Nothing here leads back to the presentation, so the button goes too. After a click it may hold
// the focus, and hiding it would send the focus elsewhere, hence the explicit move to
// _boutonFermer.
void APropos::afficherLicences() {
    _presentation->hide();
    _boutonLicences->hide();
    _licences->show();
    _boutonFermer->setFocus(Qt::OtherFocusReason);
}

void APropos::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

// Sets the texts of the hidden view as well, so a language change while the licences are shown
// leaves no label in the former language.
void APropos::retranslate() {
    const S& s = S::of(this);
    _texte->setText(s.choisir(
        u"Sorvane est une application permettant d’avoir des informations utiles sur les "
        u"médicaments autorisés à la vente au Cameroun, et sur les pharmacies. Cette application "
        u"permettra d’avoir des informations sur d’autres structures dans les domaines de la "
        u"santé d’ici peu.\nL’application Sorvane est gratuite.\nSorvane est une application "
        u"développée par The Plumwick Group\n",
        u"Sorvane is an application providing useful information on medicines authorized for "
        u"sale in Cameroon and on pharmacies. This application will provide information on "
        u"other structures in the health sector soon.\nThe Sorvane app is free.\nSorvane is an "
        u"application developed by The Plumwick Group",
        u"Sorvane ist eine Anwendung, die nützliche Informationen zu in Kamerun zum Verkauf "
        u"zugelassenen Arzneimitteln und zu Apotheken enthält. Diese Anwendung wird bald "
        u"Informationen zu anderen Strukturen in den Gesundheitsbereichen bereitstellen.\nDie "
        u"Sorvane App ist kostenlos.\nSorvane ist eine Anwendung, die von The Plumwick Group "
        u"entwickelt wurde"));
    // The layout of the presentation has no spacing, so the leading newline makes the gap above
    // this title.
    _titreEditeur->setText(QStringLiteral("\nThe Plumwick Group"));
    _editeur->setText(s.choisir(
        u"The Plumwick Group est un petit groupe de quelques personnes motivées à faire avancer "
        u"la digitalisation au Cameroun, en commençant par la santé.",
        u"The Plumwick Group is a small Group of a few people motivated to advance "
        u"digitalization in Cameroon, starting with health.",
        u"Die Plumwick Group ist eine kleine Gruppe von wenigen Personen, die motiviert sind, "
        u"die Digitalisierung in Kamerun voranzutreiben, angefangen bei der Gesundheit."));
    _titreLicences->setText(s.choisir(u"Licences", u"Licenses", u"Lizenzen"));
    _boutonLicences->setText(
        s.choisir(u"Afficher les licences", u"View licenses", u"Lizenzen anzeigen"));
    _boutonFermer->setText(s.choisir(u"Fermer", u"Close", u"Schließen"));
}

namespace a_propos {

// The text is in the language current at the call; a caller that keeps it must ask again after a
// language change.
QString titre() {
    return S::courant().choisir(u"À propos de Sorvane", u"About Sorvane", u"Über Sorvane");
}

QCoro::Task<void> ouvrirAPropos(QWidget* contexte) {
    // The content is made without a parent and handed to ouvrirDialogue(). This task ends when
    // that call does, and its result is dropped.
    QWidget* contenu = new APropos;
    co_await ouvrirDialogue(contexte, contenu);
}

} // namespace a_propos
