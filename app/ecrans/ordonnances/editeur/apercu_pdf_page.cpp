#include "ecrans/ordonnances/editeur/apercu_pdf_page.h"

#include "donnees/generated/l10n.h"
#include "donnees/ordonnances/ord_messages.h"
#include "ecrans/commun/barre_titre.h"
#include "ecrans/ordonnances/commun/ord_ui.h"
#include "ecrans/ordonnances/editeur/ordonnance_page.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/impression.h"
#include "socle_ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace ordonnance_page {

namespace {

// The pages are drawn at most this wide, centred.
constexpr int largeurPageMax = 820;
constexpr int marge = 16;

} // namespace

ApercuPdfPage::ApercuPdfPage(Ordonnance ordonnance, QByteArray pdf, QWidget* parent)
    : QWidget(parent), _ordonnance(std::move(ordonnance)), _pdf(std::move(pdf)),
      _document(new QPdfDocument(this)),
      _barre(
          new BarreTitre([](const S& s) { return s.choisir(u"Aperçu", u"Preview", u"Vorschau"); },
                         BarreTitre::Tete::retour, this)),
      _defilement(new QScrollArea(this)), _pages(new QWidget), _colonne(new QVBoxLayout(_pages)),
      _barreActions(new QWidget(this)), _imprimer(new QToolButton(_barreActions)) {
    setObjectName(u"ApercuPdfPage"_s);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(0x616161));
    _pages->setPalette(palette);
    _pages->setAutoFillBackground(true);
    _colonne->setContentsMargins(marge, marge, marge, marge);
    _colonne->setSpacing(marge);
    _defilement->setObjectName(u"defilement"_s);
    _defilement->setWidgetResizable(true);
    _defilement->setFrameShape(QFrame::NoFrame);
    _defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _defilement->setWidget(_pages);

    _barreActions->setObjectName(u"barreActions"_s);
    _barreActions->setAutoFillBackground(true);
    QPalette paletteBarre = _barreActions->palette();
    paletteBarre.setColor(QPalette::Window, ord_ui::bleu);
    _barreActions->setPalette(paletteBarre);
    _barreActions->setFixedHeight(56);
    auto* ligne = new QHBoxLayout(_barreActions);
    ligne->setContentsMargins(8, 0, 8, 0);
    ligne->addStretch(1);
    _imprimer->setObjectName(u"imprimer"_s);
    _imprimer->setAutoRaise(true);
    _imprimer->setCursor(Qt::PointingHandCursor);
    _imprimer->setIcon(Icones::icone(Icones::material(u"print"), Qt::white));
    _imprimer->setIconSize(QSize(24, 24));
    _imprimer->setFixedSize(48, 48);
    _imprimer->setStyleSheet(styleBoutonBarreTitre());
    _imprimer->hide();
    connect(_imprimer, &QToolButton::clicked, this,
            [this] { socle::sansAttendre(imprimer(), "Impression d'une ordonnance"); });
    ligne->addWidget(_imprimer);
    ligne->addStretch(1);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(_barre);
    disposition->addWidget(_defilement, 1);
    disposition->addWidget(_barreActions);

    connect(_document, &QPdfDocument::statusChanged, this, [this](QPdfDocument::Status statut) {
        if (statut == QPdfDocument::Status::Ready) {
            _largeurRendue = -1;
            rendrePages();
        }
    });
    _tampon.setData(_pdf);
    _tampon.open(QIODevice::ReadOnly);
    _document->load(&_tampon);
    socle::sansAttendre(verifierImprimante(), "Recherche d'une imprimante");
}

ApercuPdfPage::~ApercuPdfPage() {
    // The document reads from the buffer: it goes first.
    delete _document;
}

int ApercuPdfPage::nombrePages() const {
    return _document->status() == QPdfDocument::Status::Ready ? _document->pageCount() : 0;
}

void ApercuPdfPage::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    rendrePages();
}

void ApercuPdfPage::rendrePages() {
    if (_document->status() != QPdfDocument::Status::Ready)
        return;
    const int largeur =
        std::clamp(_defilement->viewport()->width() - 2 * marge, 200, largeurPageMax);
    if (largeur == _largeurRendue)
        return;
    _largeurRendue = largeur;
    while (QLayoutItem* element = _colonne->takeAt(0)) {
        delete element->widget();
        delete element;
    }
    const qreal rapport = devicePixelRatioF();
    for (int numero = 0; numero < _document->pageCount(); ++numero) {
        const QSizeF points = _document->pagePointSize(numero);
        if (points.isEmpty())
            continue;
        const QSize taille(largeur, qRound(largeur * points.height() / points.width()));
        QImage image = _document->render(numero, taille * rapport);
        image.setDevicePixelRatio(rapport);
        auto* page = new QLabel(_pages);
        page->setObjectName(u"page"_s);
        page->setPixmap(QPixmap::fromImage(std::move(image)));
        page->setFixedSize(taille);
        _colonne->addWidget(page, 0, Qt::AlignHCenter);
    }
    _colonne->addStretch(1);
}

QCoro::Task<void> ApercuPdfPage::verifierImprimante() {
    QPointer<ApercuPdfPage> garde(this);
    auto question = impression::peutImprimer();
    const bool peut = co_await std::move(question);
    if (garde)
        _imprimer->setVisible(peut);
}

QCoro::Task<void> ApercuPdfPage::imprimer() {
    if (_impressionEnCours)
        co_return;
    QPointer<ApercuPdfPage> garde(this);
    _impressionEnCours = true;
    _imprimer->setEnabled(false);
    std::exception_ptr erreur;
    try {
        const QString nom = nomFichierPdf(_ordonnance.id());
        auto tache = impression::imprimer(_pdf, nom);
        co_await std::move(tache);
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!garde)
        co_return;
    _impressionEnCours = false;
    _imprimer->setEnabled(true);
    if (erreur)
        afficherMessage(this, messageErreurOrd(this, erreur));
}

} // namespace ordonnance_page
