/*
 * Loads the services document, turns it into a scrolled column of cards and opens the links behind
 * them. The constructor starts _charger, which shows the local document and then the server's if
 * one comes; both pass through montrer, which stores the document in _contenu and replaces the
 * column built by _corps. A language change rebuilds that column from the stored document. Clicks
 * go through ouvrir to the coroutine _ouvrir, which reports a failure in a message bar. Both
 * coroutines hold a QPointer to the page, since it can be destroyed while they wait.
 */
#include "ecrans/solutions/solutions_page.h"

#include "donnees/commun/constantes.h"
#include "donnees/generated/l10n.h"
#include "donnees/solutions/journal_solutions.h"
#include "donnees/solutions/solutions_donnees.h"
#include "ecrans/commun/en_tete_page.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/barre_message.h"
#include "socle_ui/indicateur_progression.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <chrono>
#include <exception>
#include <functional>

namespace {

const QColor accentFonce = QColor::fromRgba(0xFF024A6E);
const QColor accentPale = QColor::fromRgba(0xFFE3F0F6);

constexpr int largeurColonneMax = 760;

QFont police(const QWidget* widget, int pixels, QFont::Weight graisse = QFont::Normal) {
    return Theme::police(widget->font(), pixels, graisse);
}

// A label of plain text (a document's text is never markup), wrapped.
QLabel* etiquette(const QString& nom, const QString& texte, int pixels, QFont::Weight graisse,
                  const QColor& couleur, QWidget* parent) {
    auto* resultat = new QLabel(parent);
    resultat->setObjectName(nom);
    // The default format guesses, and would render a text that looks like HTML as markup.
    resultat->setTextFormat(Qt::PlainText);
    resultat->setWordWrap(true);
    resultat->setFont(police(resultat, pixels, graisse));
    Theme::colorer(resultat, couleur);
    resultat->setText(texte);
    return resultat;
}

// The white card behind each service, project and the contact block.
void peindreCarte(QWidget* carte, bool survolee, bool focus) {
    QPainter peintre(carte);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(QPen(focus ? Theme::accent : Theme::grisBordureClair, focus ? 2 : 1));
    peintre.setBrush(survolee ? QColor::fromRgba(0xFFF7FBFD) : QColor(Qt::white));
    // A pen is centred on its path, so the rectangle is inset by half the pen's width: 0.5 for the
    // border of 1 pixel, 1 for the focus border of 2. The whole stroke then stays inside the
    // widget.
    const qreal retrait = focus ? 1 : 0.5;
    peintre.drawRoundedRect(QRectF(carte->rect()).adjusted(retrait, retrait, -retrait, -retrait),
                            12, 12);
}

// A card that takes no tap.
class Carte final : public QFrame {
public:
    Carte(const QString& nom, QWidget* parent) : QFrame(parent) { setObjectName(nom); }

protected:
    void paintEvent(QPaintEvent*) override { peindreCarte(this, false, false); }
};

// A card that takes a tap (and the keyboard's Space when focused).
class CarteActive final : public QAbstractButton {
public:
    // QAbstractButton brings the click and keyboard handling but no look of its own: the card's
    // face comes from paintEvent and its contents are child widgets in a layout, which also gives
    // the size hint.
    CarteActive(const QString& nom, QWidget* parent) : QAbstractButton(parent) {
        setObjectName(nom);
        setCursor(Qt::PointingHandCursor);
        // Asks for a repaint when the pointer enters or leaves; paintEvent reads underMouse and
        // would otherwise show a stale state.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        peindreCarte(this, underMouse() || isDown(), hasFocus());
    }
};

// One line of text cut with an ellipsis when it is wider than the label; the whole text
// stays the accessible name.
class EtiquetteElidee final : public QLabel {
public:
    EtiquetteElidee(const QString& texte, QWidget* parent) : QLabel(parent), _complet(texte) {
        setTextFormat(Qt::PlainText);
        setAccessibleName(texte);
        // Ignored lets the layout give the label whatever width is left, so a long text cannot
        // widen the card; resizeEvent then cuts the text to that width.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    // Measured on the whole text. Measuring the displayed one would tie the wanted width to the
    // last cut, and a shortened label would keep asking for its shortened width.
    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(_complet), QLabel::sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    // The constructor stores the text without displaying it. The first resize event, which Qt
    // delivers before the widget is shown, fills the label, and later ones cut again from
    // _complet, so the text grows back when the label widens.
    void resizeEvent(QResizeEvent* evenement) override {
        QLabel::resizeEvent(evenement);
        setText(fontMetrics().elidedText(_complet, Qt::ElideRight, contentsRect().width()));
    }
    void changeEvent(QEvent* evenement) override {
        QLabel::changeEvent(evenement);
        // Another font changes the text's width even when the label keeps its size, so no resize
        // event would correct the cut. carteRealisation sets the font after construction and
        // relies on this.
        if (evenement->type() == QEvent::FontChange)
            setText(fontMetrics().elidedText(_complet, Qt::ElideRight, contentsRect().width()));
    }

private:
    QString _complet;
};

// The page header: a band shaded from the accent colour to a darker one.
class EnTete final : public QWidget {
public:
    explicit EnTete(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("enTete")); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        QLinearGradient degrade(rect().topLeft(), rect().bottomRight());
        degrade.setColorAt(0, Theme::accent);
        degrade.setColorAt(1, accentFonce);
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(degrade);
        peintre.drawRoundedRect(rect(), 16, 16);
    }
};

// Returned without a parent, like the section titles and the cards below: adding it to the
// column's layout in _corps gives it its parent, and with it its owner.
QWidget* enTete(const SolutionsContenu& contenu, const QString& langue) {
    auto* bande = new EnTete(nullptr);
    auto* colonne = new QVBoxLayout(bande);
    colonne->setContentsMargins(24, 24, 24, 24);
    colonne->setSpacing(8);
    QLabel* nom = etiquette(QStringLiteral("nomGroupe"), QStringLiteral("THE PLUMWICK GROUP"), 12,
                            QFont::DemiBold, Qt::white, bande);
    // Starts from the label's own font so that the size and weight chosen by etiquette are kept
    // and just the spacing, 1.5 pixels between letters, is added.
    QFont espace = nom->font();
    espace.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    nom->setFont(espace);
    colonne->addWidget(nom);
    colonne->addWidget(etiquette(QStringLiteral("accroche"), contenu.accroche().pour(langue), 24,
                                 QFont::Bold, Qt::white, bande));
    colonne->addWidget(etiquette(QStringLiteral("intro"), contenu.intro().pour(langue), 15,
                                 QFont::Normal, QColor::fromRgba(0xF2FFFFFF), bande));
    return bande;
}

QLabel* titreSection(const QString& texte) {
    QLabel* titre = etiquette(QStringLiteral("titreSection"), texte, 18, QFont::Bold,
                              Theme::presqueNoir, nullptr);
    // These margins add to the column's spacing of 10: a title stands 34 pixels below the block
    // before it and 20 above the one after it, which ties it visually to what follows.
    titre->setContentsMargins(4, 24, 4, 10);
    return titre;
}

QWidget* carteService(const SolutionsService& service, const QString& langue) {
    auto* carte = new Carte(QStringLiteral("carteService"), nullptr);
    auto* ligne = new QHBoxLayout(carte);
    ligne->setContentsMargins(16, 16, 16, 16);
    ligne->setSpacing(14);
    // A circular badge holding the icon.
    auto* pastille = new QLabel(carte);
    pastille->setObjectName(QStringLiteral("iconeService"));
    pastille->setFixedSize(48, 48);
    pastille->setAlignment(Qt::AlignCenter);
    const Icones::Glyphe glyphe = SolutionsPage::iconeService(service.icone());
    QPixmap image(48, 48);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before
        // setPixmap shares it; a pixmap should not be copied while a painter is still active on
        // it.
        QPainter peintre(&image);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(accentPale);
        peintre.drawEllipse(QRectF(0, 0, 48, 48));
        // The icon's square of 24 starts at (48 - 24) / 2 = 12 on both axes, which centres it in
        // the disc.
        Icones::dessiner(peintre, QRectF(12, 12, 24, 24), glyphe, Theme::accent);
    }
    pastille->setPixmap(image);
    pastille->setAccessibleName(glyphe.texte);
    ligne->addWidget(pastille, 0, Qt::AlignTop);
    auto* colonne = new QVBoxLayout;
    colonne->setSpacing(4);
    colonne->addWidget(etiquette(QStringLiteral("titreService"), service.titre().pour(langue), 16,
                                 QFont::DemiBold, Theme::presqueNoir, carte));
    colonne->addWidget(etiquette(QStringLiteral("texteService"), service.texte().pour(langue), 14,
                                 QFont::Normal, Theme::grisNote, carte));
    ligne->addLayout(colonne, 1);
    return carte;
}

QWidget* carteRealisation(const SolutionsRealisation& realisation, const QString& langue,
                          const std::function<void()>& ouvrir) {
    // Decides the card's type once for the whole function. With a link the entire card is a
    // button; without one it is a plain frame and ouvrir goes unused. The cast to CarteActive
    // further down is valid because it stands under this same condition.
    const bool avecLien = !realisation.lien().isEmpty();
    // The two classes share no direct pointer conversion, so one branch is cast to QWidget* to
    // give the conditional expression a common type.
    QWidget* carte =
        avecLien
            ? static_cast<QWidget*>(new CarteActive(QStringLiteral("carteRealisation"), nullptr))
            : new Carte(QStringLiteral("carteRealisation"), nullptr);
    auto* colonne = new QVBoxLayout(carte);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(6);

    auto* premiere = new QHBoxLayout;
    premiere->setSpacing(8);
    premiere->addWidget(etiquette(QStringLiteral("nomRealisation"), realisation.nom(), 16,
                                  QFont::Bold, Theme::presqueNoir, carte),
                        1);
    const QString type = realisation.type().pour(langue);
    // An empty type adds no tag, and the name then has the whole row to itself.
    if (!type.isEmpty()) {
        QLabel* marque = etiquette(QStringLiteral("typeRealisation"), type, 12, QFont::DemiBold,
                                   Theme::accent, carte);
        // Undoes the wrapping set by etiquette: the tag keeps to one line, and it is the name,
        // which has the stretch, that wraps when room is short.
        marque->setWordWrap(false);
        marque->setContentsMargins(8, 3, 8, 3);
        // A label does not paint its Window colour by default; without this the pale colour set in
        // the palette below would not show.
        marque->setAutoFillBackground(true);
        QPalette palette = marque->palette();
        palette.setColor(QPalette::Window, accentPale);
        marque->setPalette(palette);
        premiere->addWidget(marque, 0, Qt::AlignTop);
    }
    colonne->addLayout(premiere);
    colonne->addWidget(etiquette(QStringLiteral("texteRealisation"),
                                 realisation.texte().pour(langue), 14, QFont::Normal,
                                 Theme::grisNote, carte));
    if (avecLien) {
        auto* ligne = new QHBoxLayout;
        ligne->setSpacing(6);
        // Just the shortened address is displayed; the full link stays in the ouvrir callback made
        // by _corps.
        auto* adresse =
            new EtiquetteElidee(SolutionsPage::adresseCourte(realisation.lien()), carte);
        adresse->setObjectName(QStringLiteral("adresseRealisation"));
        adresse->setFont(police(adresse, 13, QFont::Medium));
        Theme::colorer(adresse, Theme::accent);
        ligne->addWidget(adresse, 1);
        auto* sortie = new QLabel(carte);
        Icones::montrer(sortie, Icones::material(u"open_in_new"), 16, Theme::accent);
        ligne->addWidget(sortie);
        colonne->addSpacing(2);
        colonne->addLayout(ligne);
        // With the card as context object, the connection ends when the card is deleted, which
        // happens each time montrer replaces the column.
        QObject::connect(static_cast<CarteActive*>(carte), &QAbstractButton::clicked, carte,
                         ouvrir);
        // Inside a button a label would take the button's colours.
        for (QLabel* texte : carte->findChildren<QLabel*>()) {
            texte->setForegroundRole(QPalette::WindowText);
            texte->setBackgroundRole(QPalette::Window);
        }
        // The button has no text of its own, so a screen reader would have no name to read for it.
        carte->setAccessibleName(realisation.nom());
    }
    return carte;
}

// plein chooses between a filled button, white on the accent colour, and an outlined one in the
// accent colour.
QPushButton* boutonContact(const QString& nom, QStringView glyphe, bool plein, QWidget* parent) {
    auto* bouton = new QPushButton(parent);
    bouton->setObjectName(nom);
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setFont(police(bouton, 15, QFont::DemiBold));
    // A style sheet's color applies to the text and not to the icon, so the icon is drawn in its
    // colour here. This choice has to stay in step with the color given in the style below.
    bouton->setIcon(
        Icones::icone(Icones::material(glyphe), plein ? QColor(Qt::white) : Theme::accent));
    bouton->setIconSize(QSize(20, 20));
    bouton->setMinimumHeight(48);
    // In both variants %1 is the accent colour and %2 the background under the pointer or with
    // focus. The two values are passed in a single arg call, which replaces every occurrence of a
    // marker, so the outlined style can use %1 for its text and for both borders.
    const QString style =
        plein ? QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                               " border-radius: 8px; padding: 0 16px; }"
                               " QPushButton:hover, QPushButton:focus { background: %2; }")
                    .arg(Theme::accent.name(), accentFonce.name())
              : QStringLiteral("QPushButton { background: transparent; color: %1;"
                               " border: 1px solid %1; border-radius: 8px; padding: 0 16px; }"
                               " QPushButton:hover, QPushButton:focus { background: %2;"
                               " border: 2px solid %1; }")
                    .arg(Theme::accent.name(), accentPale.name());
    bouton->setStyleSheet(style);
    return bouton;
}

} // namespace

SolutionsPage::SolutionsPage(QWidget* parent)
    : QWidget(parent), _attente(new IndicateurProgression), _defilement(new QScrollArea) {
    setObjectName(QStringLiteral("SolutionsPage"));
    setAutoFillBackground(true);

    // Title bar: back (when the page stands above another one) and the title.
    auto* tete = new EnTetePage(
        [](const S& s) {
            return s.choisir(u"Solutions informatiques", u"IT solutions", u"IT-Lösungen");
        },
        20, this);
    tete->setObjectName(QStringLiteral("teteSolutions"));

    // Body: the progress indicator until a document shows, then the scrolled column.
    auto* attente = new QWidget(this);
    attente->setObjectName(QStringLiteral("attente"));
    auto* centre = new QVBoxLayout(attente);
    // montrer hides the indicator through its parentWidget, so the holder hidden there must be
    // this one: a further widget between the two would leave the holder's space taken.
    _attente->setParent(attente);
    centre->addWidget(_attente, 0, Qt::AlignCenter);
    _defilement->setParent(this);
    _defilement->setObjectName(QStringLiteral("defilementSolutions"));
    _defilement->setFrameShape(QFrame::NoFrame);
    _defilement->setWidgetResizable(true);
    _defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page and the scroll area get the same background, so the colour does not change when the
    // column takes the indicator's place.
    QPalette paletteCorps = _defilement->palette();
    paletteCorps.setColor(QPalette::Window, Theme::fondCorps);
    _defilement->setPalette(paletteCorps);
    setPalette(paletteCorps);
    _defilement->hide();

    auto* cadre = new QVBoxLayout(this);
    cadre->setContentsMargins(0, 0, 0, 0);
    cadre->setSpacing(0);
    cadre->addWidget(tete);
    // The holder and the scroll area both have a stretch of 1, but one of them is hidden at any
    // time, so the visible one takes all the height under the title bar.
    cadre->addWidget(attente, 1);
    cadre->addWidget(_defilement, 1);
    retranslate();
    // Must stay the last step. A QCoro task starts running at once, so if the local document is
    // ready without a wait, _charger reaches montrer before this constructor returns, and montrer
    // needs the widgets set up above.
    socle::sansAttendre(_charger(), "Chargement de la page des solutions");
}

Icones::Glyphe SolutionsPage::iconeService(const QString& cle) {
    // Keys are compared exactly, including case: "web" gives "language", while "Web" or an empty
    // key keeps this default.
    const char16_t* nom = u"check_circle";
    if (cle == u"sante")
        nom = u"local_hospital";
    else if (cle == u"logiciel")
        nom = u"devices";
    else if (cle == u"web")
        nom = u"language";
    else if (cle == u"conseil")
        nom = u"support_agent";
    else if (cle == u"formation")
        nom = u"school";
    else if (cle == u"application")
        nom = u"smartphone";
    return Icones::material(nom);
}

QString SolutionsPage::adresseCourte(const QString& lien) {
    const QUrl url(lien, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return lien;
    const QString hote = url.host();
    if (hote == constantes::hoteMagasinApplications)
        return QStringLiteral("Google Play");
    if (hote.startsWith(u"www."))
        return hote.mid(4);
    return hote;
}

QCoro::Task<void> SolutionsPage::_charger() {
    // The page can be destroyed during either wait below. garde then becomes null, and it is
    // tested after each wait before any member is touched.
    QPointer<SolutionsPage> garde(this);
    std::optional<SolutionsContenu> local;
    try {
        QCoro::Task<SolutionsContenu> lecture = SolutionsDonnees::local();
        local = co_await lecture;
    } catch (...) {
        // Without a valid built-in document the page keeps turning; the service is not
        // asked.
        journal_solutions::journaliserErreur("Document des solutions illisible :",
                                             std::current_exception());
        co_return;
    }
    if (garde.isNull())
        co_return;
    // Passes a copy, because *local is moved into the server request by the next statement. The
    // order matters twice: the page shows something before the download starts, and the document
    // is read before it is moved from.
    montrer(*local);
    QCoro::Task<std::optional<SolutionsContenu>> telechargement =
        SolutionsDonnees::serveur(std::move(*local));
    std::optional<SolutionsContenu> servi = co_await telechargement;
    // An empty result is not an error: the local document simply stays on screen.
    if (garde.isNull() || !servi)
        co_return;
    montrer(std::move(*servi));
}

// Taking the document by value lets retranslate pass *_contenu itself: the copy is complete before
// the member is assigned, so the source is not overwritten while being read.
void SolutionsPage::montrer(SolutionsContenu contenu) {
    _contenu = std::move(contenu);
    // Read before setWidget, which deletes the previous column and sets the bar back to 0.
    // Restoring it afterwards keeps the reader's place when the server's document or another
    // language replaces the column; setValue limits the position to the range the bar has at that
    // moment.
    const int position = _defilement->verticalScrollBar()->value();
    _defilement->setWidget(_corps(*_contenu));
    _defilement->verticalScrollBar()->setValue(position);
    // Needed for the first document; on later calls both lines change nothing.
    _attente->parentWidget()->hide();
    _defilement->show();
}

// Builds the whole column anew for each montrer call, and the scroll area takes ownership of the
// result. The previous widgets are deleted at that point, so no member should keep a pointer to a
// widget made here.
QWidget* SolutionsPage::_corps(const SolutionsContenu& contenu) {
    const S& s = S::of(this);
    const QString langue = s.nomLocale();
    auto* corps = new QWidget;
    corps->setObjectName(QStringLiteral("corpsSolutions"));
    corps->setAutoFillBackground(true);
    // The column: at most largeurColonneMax wide, centred.
    auto* centrage = new QHBoxLayout(corps);
    centrage->setContentsMargins(16, 16, 16, 32);
    auto* colonneWidget = new QWidget(corps);
    // A limit and not a fixed width: a body of 1000 pixels leaves 968 between the margins and the
    // column stops at 760, while a body of 400 gives it 368.
    colonneWidget->setMaximumWidth(largeurColonneMax);
    centrage->addWidget(colonneWidget);
    auto* colonne = new QVBoxLayout(colonneWidget);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(10);

    colonne->addWidget(enTete(contenu, langue));
    colonne->addWidget(
        titreSection(s.choisir(u"Nos services", u"Our services", u"Unsere Leistungen")));
    for (const SolutionsService& service : contenu.services())
        colonne->addWidget(carteService(service, langue));

    // The section's title is added along with the first active project, so a document whose
    // projects are all inactive shows no empty section. With three projects of which the last two
    // are active, the title comes just before the second.
    bool titreRealisations = false;
    for (const SolutionsRealisation& realisation : contenu.realisations()) {
        if (!realisation.actif())
            continue;
        if (!titreRealisations) {
            colonne->addWidget(
                titreSection(s.choisir(u"Nos réalisations", u"Our work", u"Unsere Referenzen")));
            titreRealisations = true;
        }
        // The lambda keeps its own copy of the link, independent of the document it came from, and
        // lienDeDonnees examines it at the time of the click. For an empty link the card takes no
        // click and the lambda is dropped.
        const QString lien = realisation.lien();
        colonne->addWidget(carteRealisation(
            realisation, langue, [this, lien] { ouvrir(lanceur_url::lienDeDonnees(lien)); }));
    }

    colonne->addWidget(titreSection(s.choisir(u"Nous contacter", u"Contact us", u"Kontakt")));
    colonne->addWidget(contactCarte(contenu.contact(), langue));
    // Takes up the height left over when the document is shorter than the view, so the cards stay
    // together at the top.
    colonne->addStretch(1);
    return corps;
}

// Adds a row just for what the document provides: with an e-mail address and no telephone number,
// there is a mail button and the address in clear but no call button. The click handlers capture
// copies of their strings because contact belongs to a document that montrer can replace.
QWidget* SolutionsPage::contactCarte(const SolutionsContact& contact, const QString& langue) {
    const S& s = S::of(this);
    auto* carte = new Carte(QStringLiteral("contact"), nullptr);
    auto* colonne = new QVBoxLayout(carte);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(10);
    const QString appel = contact.appel().pour(langue);
    if (!appel.isEmpty())
        colonne->addWidget(etiquette(QStringLiteral("appel"), appel, 15, QFont::Medium,
                                     Theme::presqueNoir, carte));

    if (!contact.email().isEmpty()) {
        QPushButton* mail = boutonContact(QStringLiteral("boutonMail"), u"email", true, carte);
        mail->setText(s.choisir(u"Envoyer un e-mail", u"Send an e-mail", u"E-Mail senden"));
        const QString adresse = contact.email();
        const QString objet = contact.objet().pour(langue);
        const QString corps = contact.corps().pour(langue);
        connect(mail, &QPushButton::clicked, this, [this, adresse, objet, corps] {
            ouvrir(lanceur_url::lienMail(adresse, objet, corps));
        });
        colonne->addWidget(mail);
    }
    if (!contact.telephone().isEmpty()) {
        QPushButton* appeler = boutonContact(QStringLiteral("boutonAppel"), u"phone", false, carte);
        const QString numero = contact.telephone();
        appeler->setText(s.choisir(u"Appeler", u"Call", u"Anrufen") + u"  " + numero);
        connect(appeler, &QPushButton::clicked, this,
                [this, numero] { ouvrir(lanceur_url::lienTelephone(numero)); });
        colonne->addWidget(appeler);
    }
    // Built now and not on the click, unlike the other links, because its result decides whether
    // the button exists at all. The handler then reuses this same result.
    const std::optional<lanceur_url::LienVerifie> discussion = lanceur_url::lienDiscussion(
        constantes::hoteDiscussion, contact.whatsapp(), contact.messageWhatsapp().pour(langue));
    if (discussion) {
        QPushButton* bouton =
            boutonContact(QStringLiteral("boutonDiscussion"), u"chat", false, carte);
        bouton->setText(QStringLiteral("WhatsApp"));
        connect(bouton, &QPushButton::clicked, this, [this, discussion] { ouvrir(discussion); });
        colonne->addWidget(bouton);
    }
    if (!contact.site().isEmpty()) {
        QPushButton* site = boutonContact(QStringLiteral("boutonSite"), u"language", false, carte);
        site->setText(s.choisir(u"Notre site web", u"Our Website", u"Unsere Website"));
        const QString adresse = contact.site();
        connect(site, &QPushButton::clicked, this,
                [this, adresse] { ouvrir(lanceur_url::lienDeDonnees(adresse)); });
        colonne->addWidget(site);
    }
    // Repeats the address as text that can be selected, so it can be copied without going through
    // a mail program.
    if (!contact.email().isEmpty()) {
        QLabel* boite = etiquette(QStringLiteral("adresseMail"), contact.email(), 14, QFont::Normal,
                                  Theme::grisNote, carte);
        boite->setAlignment(Qt::AlignCenter);
        boite->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        colonne->addWidget(boite);
    }
    return carte;
}

// Lets the click handlers, which are ordinary functions, start the coroutine and return without
// waiting for the system to open the link.
void SolutionsPage::ouvrir(std::optional<lanceur_url::LienVerifie> lien) {
    socle::sansAttendre(_ouvrir(std::move(lien)), "Ouverture d'un lien des solutions");
}

// lien is taken by value so that it lives in the coroutine's own frame; a reference to the
// caller's object could dangle once the click handler has returned.
QCoro::Task<void> SolutionsPage::_ouvrir(std::optional<lanceur_url::LienVerifie> lien) {
    QPointer<SolutionsPage> garde(this);
    // Stays false in three cases that all end in the same message: no link to open, an exception
    // from the launcher, and a launcher that answers false.
    bool ouvert = false;
    if (lien) {
        try {
            QCoro::Task<bool> ouverture = lanceur_url::ouvrir(*lien, lanceur_url::Mode::externe);
            ouvert = co_await ouverture;
        } catch (...) {
            journal_solutions::journaliserErreur("Lien des solutions non ouvert :",
                                                 std::current_exception());
        }
    } else {
        qCInfo(lcSolutions) << "Lien des solutions refusé";
    }
    // Tested before the message because both the translation and the message bar need a living
    // page. If the page is gone, the failure has no place to be shown.
    if (ouvert || garde.isNull())
        co_return;
    BarreMessage::afficher(this,
                           S::of(this).choisir(u"Impossible d'ouvrir le lien.",
                                               u"The link could not be opened.",
                                               u"Der Link konnte nicht geöffnet werden."),
                           std::chrono::seconds(4));
}

void SolutionsPage::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void SolutionsPage::retranslate() {
    // The document's texts follow the language too: the column is built again.
    if (_contenu)
        montrer(*_contenu);
}

// Without a navigator around contexte nothing happens, and no page is created. Otherwise each call
// pushes a new page, which starts loading from its constructor.
void solutions_page::ouvrirSolutions(QWidget* contexte) {
    if (Navigateur* navigateur = Navigateur::le(contexte))
        socle::sansAttendre(navigateur->push(new SolutionsPage), "Page des solutions");
}
