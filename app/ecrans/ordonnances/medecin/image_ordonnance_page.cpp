/*
 * Shows, replaces and deletes one picture of the doctor, the stamp or the logo depending on the
 * type. _charger() reads it from the service, _choisir() uploads a picked photo and _supprimer()
 * removes it. They record their progress in _image, _chargement and _envoi, then call
 * actualiser(), which turns that state into the visible preview and the buttons. Whether a picture
 * exists at the service is read from the session's doctor and not from _image. Since the page may
 * close during a request, the coroutines test a QPointer before using it again.
 */
#include "ecrans/ordonnances/medecin/image_ordonnance_page.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_messages.h"
#include "donnees/ordonnances/service/ord_api.h"
#include "donnees/ordonnances/service/ord_session.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "ecrans/ordonnances/commun/ord_bouton_principal.h"
#include "ecrans/ordonnances/commun/ord_cadre.h"
#include "ecrans/ordonnances/commun/ord_carte.h"
#include "ecrans/ordonnances/commun/ord_photo.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/indicateur_progression.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// 1024 * 1024 is 1,048,576 bytes. Both limits are handed to choisirPhoto(), so they apply before
// an upload starts.
constexpr qint64 maxOctets = 1024 * 1024;
constexpr double maxCote = 1200;

// The preview box: near white, a pale grey-blue border and corners of 8.
class BoiteApercu final : public QWidget {
public:
    BoiteApercu() {
        setObjectName(u"apercu"_s);
        // The fixed height keeps the page from moving when the preview switches between spinner,
        // text and picture.
        setFixedHeight(160);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setPen(QPen(QColor::fromRgb(0xD5, 0xE3, 0xEC), 1));
        peintre.setBrush(QColor::fromRgb(0xFB, 0xFC, 0xFD));
        // A pen 1 wide is centred on its path, so the half-pixel inset puts the border on whole
        // pixels. In a box 300 wide the path runs from 0.5 to 299.5 and the line fills columns 0
        // and 299 instead of being cut at the edge.
        peintre.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// Shows a picture scaled to fit its label, proportions kept.
class ImageAjustee final : public QLabel {
public:
    ImageAjustee() {
        setObjectName(u"image"_s);
        setAlignment(Qt::AlignCenter);
        // The tiny minimum and the Ignored policies keep the pixmap's own size out of the layout.
        // Otherwise a scaled picture would become the label's minimum size and stop it from
        // shrinking again.
        setMinimumSize(1, 1);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    void definir(const QByteArray& octets) {
        // Bytes that Qt cannot decode leave _image null, and ajuster() then shows an empty label.
        _image.loadFromData(octets);
        ajuster();
    }

protected:
    void resizeEvent(QResizeEvent* evenement) override {
        QLabel::resizeEvent(evenement);
        ajuster();
    }

private:
    void ajuster() {
        if (_image.isNull() || width() < 2 || height() < 2) {
            setPixmap({});
            return;
        }
        // Scaling starts from the full picture each time, so repeated resizes lose no quality. The
        // 8 pixels leave 4 free on each side: a label of 308 x 160 offers 300 x 152, where a
        // square picture becomes 152 x 152.
        setPixmap(
            _image.scaled(size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    QPixmap _image;
};

} // namespace

ImageOrdonnancePage::ImageOrdonnancePage(QString type, QWidget* parent)
    : QWidget(parent), _type(std::move(type)) {
    setObjectName(u"ImageOrdonnancePage"_s);
    ordTheme(this);
    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    racine->setSpacing(0);
    // Copied to a local so that the title function captures a plain value and does not depend on
    // the page.
    const bool estCachet = cachet();
    _barre = new BarreTitre(
        [estCachet](const S& s) {
            return estCachet
                       ? s.choisir(u"Cachet (facultatif)", u"Stamp (optional)",
                                   u"Stempel (optional)")
                       : s.choisir(u"Logo (facultatif)", u"Logo (optional)", u"Logo (optional)");
        },
        BarreTitre::Tete::retour, this);
    racine->addWidget(_barre);

    auto* defilement = new ListeDefilante(QString(), this);
    // Content wider than the view scrolls sideways here.
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* contenu = new QWidget;
    _colonne = new QVBoxLayout(contenu);
    _colonne->setSpacing(0);
    defilement->definirContenu(contenu);
    racine->addWidget(defilement, 1);

    _explication = elements_bureau::etiquette({}, 15, QFont::Normal, Qt::black);
    _explication->setObjectName(u"explication"_s);
    _explication->setWordWrap(true);
    _colonne->addWidget(new OrdCarte(_explication));

    auto* bloc = new QWidget;
    auto* colonneBloc = new QVBoxLayout(bloc);
    colonneBloc->setContentsMargins(0, 0, 0, 0);
    colonneBloc->setSpacing(12);
    auto* boite = new BoiteApercu;
    // The order of the three addWidget() calls fixes the indexes used by actualiser(): 0 is the
    // spinner, 1 the "not set" text and 2 the picture. Moving one of them means changing the
    // numbers there.
    _apercu = new QStackedLayout(boite);
    _indicateur = new IndicateurProgression;
    auto* porteIndicateur = new QWidget;
    auto* centre = new QVBoxLayout(porteIndicateur);
    centre->addWidget(_indicateur, 0, Qt::AlignCenter);
    _apercu->addWidget(porteIndicateur);
    _absente = elements_bureau::etiquette({}, 14, QFont::Normal, QColor(0, 0, 0, 97));
    _absente->setObjectName(u"nonEnregistre"_s);
    _absente->setAlignment(Qt::AlignCenter);
    _apercu->addWidget(_absente);
    _imageLabel = new ImageAjustee;
    _apercu->addWidget(_imageLabel);
    colonneBloc->addWidget(boite);

    auto* ligne = new QHBoxLayout;
    ligne->setContentsMargins(0, 0, 0, 0);
    _supprimerBouton = new QPushButton;
    _supprimerBouton->setObjectName(u"supprimer"_s);
    _supprimerBouton->setFlat(true);
    _supprimerBouton->setIcon(Icones::icone(Icones::material(u"delete_outline"), ord_ui::bleu));
    // A slot cannot await, so the coroutine is handed to sansAttendre() together with a label for
    // the operation.
    connect(_supprimerBouton, &QPushButton::clicked, this,
            [this] { socle::sansAttendre(_supprimer(), "suppression d'une image"); });
    ligne->addWidget(_supprimerBouton);
    ligne->addStretch(1);
    _choisirBouton = new OrdBoutonPrincipal(
        {}, [this] { socle::sansAttendre(_choisir(), "choix d'une image"); });
    _choisirBouton->setObjectName(u"choisir"_s);
    _choisirBouton->setFixedWidth(190);
    ligne->addWidget(_choisirBouton);
    colonneBloc->addLayout(ligne);
    _colonne->addWidget(new OrdCarte(bloc));
    _colonne->addStretch(1);

    // The account shown follows every profile answer (after an upload or a deletion too).
    OrdSession::instance().medecin().ecouter(this, [this] { actualiser(); });
    // The labels and the button were created without text; this fills them before the state is
    // applied.
    retranslate();
    actualiser();
    // The service is asked only when the session says that a picture exists; otherwise the preview
    // stays on "Non enregistré".
    if (_existe())
        socle::sansAttendre(_charger(), "lecture d'une image enregistrée");
}

// Without a signed-in doctor the answer is false. Any type other than "cachet" is looked up as the
// logo.
bool ImageOrdonnancePage::_existe() const {
    const OrdSession::PtrCompte medecin = OrdSession::instance().medecin().valeur();
    if (!medecin)
        return false;
    return cachet() ? medecin->aCachet() : medecin->aLogo();
}

QCoro::Task<void> ImageOrdonnancePage::_charger() {
    QPointer<ImageOrdonnancePage> garde(this);
    // Set before the first await, so the spinner shows as soon as the request starts.
    _chargement = true;
    actualiser();
    try {
        // This copy lives in the coroutine's frame and stays valid even if the page, and _type
        // with it, goes while the request runs.
        const QString type = _type;
        std::optional<QByteArray> image = co_await OrdApi::image(type);
        if (garde) {
            // _chargement is still true here, so this call keeps the spinner; the picture appears
            // with the last actualiser() below.
            _image = std::move(image);
            actualiser();
        }
    } catch (const std::exception&) {
        // Nothing to show then: "Non enregistré".
    }
    if (!garde)
        co_return;
    // Placed after the try block so that success and failure both end the loading state.
    _chargement = false;
    actualiser();
}

QCoro::Task<void> ImageOrdonnancePage::_choisir() {
    // Upload and deletion share _envoi, so neither starts while the other is running.
    if (_envoi)
        co_return;
    QPointer<ImageOrdonnancePage> garde(this);
    const std::optional<OrdPhoto> photo = co_await choisirPhoto(this, maxOctets, maxCote);
    // Without a photo the method ends silently. _envoi has not been raised yet, so there is
    // nothing to undo.
    if (!photo || !garde)
        co_return;
    _envoi = true;
    actualiser();
    try {
        const QString type = _type;
        co_await OrdApi::envoyerFichier(type, photo->octets, photo->nom);
        if (!garde)
            co_return;
        // The preview takes the bytes just sent, which saves reading the picture back from the
        // service.
        _image = photo->octets;
        actualiser();
        const S& s = S::of(this);
        afficherMessage(this, s.choisir(u"Image enregistrée", u"Image saved", u"Bild gespeichert"));
    } catch (const std::exception& erreur) {
        if (garde)
            afficherMessage(this, messageErreurOrd(this, erreur));
    }
    if (!garde)
        co_return;
    // Reached after a failure as well, otherwise both buttons would stay blocked.
    _envoi = false;
    actualiser();
}

QCoro::Task<void> ImageOrdonnancePage::_supprimer() {
    if (_envoi)
        co_return;
    QPointer<ImageOrdonnancePage> garde(this);
    _envoi = true;
    actualiser();
    try {
        const QString type = _type;
        co_await OrdApi::supprimerImage(type);
        if (!garde)
            co_return;
        // An empty _image moves the preview to "Non enregistré"; the delete button follows the
        // session's doctor instead.
        _image.reset();
        actualiser();
        const S& s = S::of(this);
        afficherMessage(this, s.choisir(u"Image supprimée", u"Image deleted", u"Bild gelöscht"));
    } catch (const std::exception& erreur) {
        if (garde)
            afficherMessage(this, messageErreurOrd(this, erreur));
    }
    if (!garde)
        co_return;
    _envoi = false;
    actualiser();
}

void ImageOrdonnancePage::actualiser() {
    // Loading wins over a picture already held: with _chargement true and _image set, index 0 is
    // still shown.
    if (_chargement)
        _apercu->setCurrentIndex(0);
    else if (!_image)
        _apercu->setCurrentIndex(1);
    else {
        // The cast holds because the constructor stores an ImageAjustee in _imageLabel. The header
        // can only name QLabel, as the class is local to this source.
        static_cast<ImageAjustee*>(_imageLabel)->definir(*_image);
        _apercu->setCurrentIndex(2);
    }
    // Asking the session rather than _image means a picture that could not be read can still be
    // deleted.
    _supprimerBouton->setVisible(_existe());
    _supprimerBouton->setEnabled(!_envoi);
    _choisirBouton->definirOccupe(_envoi);
}

// The title bar is not updated here, since it received a function of S instead of a text.
void ImageOrdonnancePage::retranslate() {
    const S& s = S::of(this);
    const QString texte =
        cachet() ? s.choisir(u"Photo ou scan de votre cachet. Il est imprimé à côté de votre "
                             u"signature sur les ordonnances.",
                             u"Photo or scan of your stamp. It is printed next to your signature "
                             u"on prescriptions.",
                             u"Foto oder Scan Ihres Stempels. Er wird auf den Rezepten neben "
                             u"Ihrer Unterschrift gedruckt.")
                 : s.choisir(u"Logo de votre cabinet, imprimé en haut des ordonnances. Pour une "
                             u"clinique ou un hôpital, notre équipe peut enregistrer le logo de "
                             u"l'établissement pour tous ses médecins.",
                             u"Logo of your practice, printed at the top of prescriptions. For a "
                             u"clinic or hospital, our team can register the logo of the "
                             u"institution for all its doctors.",
                             u"Logo Ihrer Praxis, oben auf den Rezepten gedruckt. Für eine Klinik "
                             u"oder ein Krankenhaus kann unser Team das Logo der Einrichtung für "
                             u"alle ihre Ärzte hinterlegen.");
    // The no-break space keeps the French colon on the same line as its word.
    const QString conseil =
        s.choisir(u"Conseil\u00A0: sur fond blanc, bien éclairé, sans ombre, image recadrée au "
                  u"plus près.",
                  u"Tip: on a white background, well lit, without shadows, cropped closely.",
                  u"Tipp: auf weißem Hintergrund, gut beleuchtet, ohne Schatten, eng "
                  u"zugeschnitten.");
    _explication->setText(texte + u"\n\n"_s + conseil);
    _absente->setText(s.choisir(u"Non enregistré", u"Not set", u"Nicht hinterlegt"));
    _supprimerBouton->setText(s.choisir(u"Supprimer", u"Delete", u"Löschen"));
    _choisirBouton->definirLibelle(
        s.choisir(u"Choisir une image", u"Choose an image", u"Bild wählen"));
}

void ImageOrdonnancePage::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}
