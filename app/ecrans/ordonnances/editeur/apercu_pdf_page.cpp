/*
 * Shows a PDF held in memory as a column of page images and prints those same bytes. The bytes go
 * through a buffer to the document, which announces when it is ready; from then on, showing or
 * resizing the scroll area leads to a redraw if the page width has changed. The printer check and
 * the printing are coroutines that may still be waiting when the page is destroyed, so each holds
 * a guarded pointer and tests it before touching a member after a wait.
 */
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

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace ordonnance_page {

namespace {

// The pages fill the view's width, at most this wide, centred.
constexpr int largeurPageMin = 200;
constexpr int largeurPageMax = 820;
constexpr int marge = 16;

} // namespace

// The initialisers run in the order the header declares the members: _pages comes before _colonne,
// the layout installed on it, and _barreActions before _imprimer, its child.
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
    // _pages was made without a parent; the scroll area takes ownership of it here.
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
    // Hidden until verifierImprimante has its answer.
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

    // The pages are drawn for the width the view really has: once it is shown with its
    // size, and again each time its size changes.
    _defilement->installEventFilter(this);
    // Connected before the load, so that a document that becomes ready during that call is not
    // missed. The width goes back to -1 to force a drawing even if the view has kept its size.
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

// Gives 0 while the document is loading and after a failed load.
int ApercuPdfPage::nombrePages() const {
    return _document->status() == QPdfDocument::Status::Ready ? _document->pageCount() : 0;
}

bool ApercuPdfPage::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == _defilement &&
        (evenement->type() == QEvent::Resize || evenement->type() == QEvent::Show))
        rendrePages();
    // The events are only observed: the scroll area still handles them itself.
    return QWidget::eventFilter(objet, evenement);
}

int ApercuPdfPage::largeurPage() const {
    // The scroll bar's room is always kept, so that its coming and going never changes
    // the width the pages are drawn at.
    const int place = _defilement->width() - _defilement->verticalScrollBar()->sizeHint().width();
    // With a view 900 wide and a scroll bar of 15, 885 less two margins of 16 gives 853, cut to
    // 820; a view 500 wide gives 453.
    return std::clamp(place - 2 * marge, largeurPageMin, largeurPageMax);
}

void ApercuPdfPage::rendrePages() {
    // Before the view is shown its size is not the one it will have.
    if (_document->status() != QPdfDocument::Status::Ready || !_defilement->isVisible())
        return;
    const int largeur = largeurPage();
    // A change of height alone stops here, as does a change between two widths that both reach the
    // maximum.
    if (largeur == _largeurRendue)
        return;
    _largeurRendue = largeur;
    // The column is emptied before it is refilled. The closing stretch is taken out too: its
    // widget() is null, and deleting null does nothing.
    while (QLayoutItem* element = _colonne->takeAt(0)) {
        delete element->widget();
        delete element;
    }
    const qreal rapport = devicePixelRatioF();
    for (int numero = 0; numero < _document->pageCount(); ++numero) {
        const QSizeF points = _document->pagePointSize(numero);
        // A page without a size would divide by zero below. It gets no label, so there can be
        // fewer labels than nombrePages() says.
        if (points.isEmpty())
            continue;
        // The height follows the page's proportions: 595 by 842 points at a width of 820 gives
        // 1160.
        const QSize taille(largeur, qRound(largeur * points.height() / points.width()));
        // The document draws on a transparent ground: the page goes on white paper, or its
        // grey texts would vanish into the dark backdrop.
        const QImage rendu = _document->render(numero, taille * rapport);
        // Both images are sized in device pixels: a page 820 wide at a ratio of 2 is drawn 1640
        // wide, which keeps it sharp.
        QImage papier(taille * rapport, QImage::Format_RGB32);
        papier.fill(Qt::white);
        {
            QPainter peintre(&papier);
            peintre.drawImage(0, 0, rendu);
        }
        // Set only after the painting: a painter opened on an image with a ratio of 2 would scale
        // the drawing by 2 and push most of the page off the paper.
        papier.setDevicePixelRatio(rapport);
        auto* page = new QLabel(_pages);
        page->setObjectName(u"page"_s);
        page->setPixmap(QPixmap::fromImage(std::move(papier)));
        page->setFixedSize(taille);
        _colonne->addWidget(page, 0, Qt::AlignHCenter);
    }
    // The stretch takes the spare height, so a short document stays at the top.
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
    // The flag is raised before the first wait, so a second call during a print job returns at
    // once.
    if (_impressionEnCours)
        co_return;
    QPointer<ApercuPdfPage> garde(this);
    _impressionEnCours = true;
    _imprimer->setEnabled(false);
    // The exception is kept rather than handled in the catch block: the button comes back after
    // success and failure alike, and the message is shown only once the page is known to exist
    // still.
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
