#include "ecrans/liste_fiche/liste_avec_defilement.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace liste_defilement {

std::optional<QRect> rectangleCurseur(const QWidget* boite, const QScrollBar* controleur, int bord,
                                      QMargins marge) {
    if (boite == nullptr || controleur == nullptr || !boite->isVisible())
        return std::nullopt;
    const int piste = boite->height() - (marge.top() + marge.bottom());
    if (piste <= 0)
        return std::nullopt;
    const qint64 etendue = qint64(controleur->maximum()) - controleur->minimum();
    if (etendue <= 0)
        return std::nullopt;
    const qint64 vue = std::max(0, controleur->pageStep());
    const qint64 calculee = qint64(piste) * vue / (vue + etendue);
    const int longueur =
        int(std::min<qint64>(std::max<qint64>(calculee, longueurCurseurMin), piste));
    const double fraction =
        std::clamp(double(controleur->value() - controleur->minimum()) / double(etendue), 0.0, 1.0);
    const QPoint local(boite->width() - bord - epaisseurCurseur,
                       marge.top() + qRound(fraction * (piste - longueur)));
    const QPoint global = boite->mapTo(boite->window(), local);
    return QRect(global, QSize(epaisseurCurseur, longueur));
}

} // namespace liste_defilement

namespace {

// Blue thumb at 85 % opacity on a clear track, without arrows.
constexpr auto styleBarre = R"(
QScrollBar:vertical { width: 8px; background: transparent; border: none; margin: 0px; }
QScrollBar::handle:vertical { background: rgba(33, 150, 243, 217); border-radius: 4px;
                              min-height: 48px; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; border: none; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }
)";

} // namespace

ListeAvecDefilement::ListeAvecDefilement(const std::function<QAbstractScrollArea*()>& constructeur,
                                         QWidget* enTete, QWidget* parent)
    : QWidget(parent), _vue(constructeur()), _barre(new QScrollBar(Qt::Vertical, this)),
      _enTete(enTete) {
    setObjectName(QStringLiteral("ListeAvecDefilement"));
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(_vue);

    // The view keeps its own bar as the controller (it sets its range and steps) but
    // hides it: the visible bar is drawn over the view's right edge and mirrors it both
    // ways, so that its track can start below the header.
    _vue->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar* controleur = _vue->verticalScrollBar();
    _barre->setObjectName(QStringLiteral("barreDefilement"));
    _barre->setStyleSheet(QString::fromLatin1(styleBarre));
    // The views set the page step after the range: it is copied again once they are done.
    const auto recopier = [this, controleur] {
        _barre->setRange(controleur->minimum(), controleur->maximum());
        _barre->setPageStep(controleur->pageStep());
        _barre->setSingleStep(controleur->singleStep());
        _barre->setValue(controleur->value());
        // A list with nothing to scroll shows no thumb.
        _barre->setVisible(controleur->maximum() > controleur->minimum());
    };
    recopier();
    connect(controleur, &QScrollBar::rangeChanged, _barre, recopier);
    connect(controleur, &QScrollBar::rangeChanged, _barre, recopier, Qt::QueuedConnection);
    connect(controleur, &QScrollBar::valueChanged, _barre, &QScrollBar::setValue);
    connect(_barre, &QScrollBar::valueChanged, controleur, &QScrollBar::setValue);
    _barre->raise();

    if (_enTete != nullptr)
        _enTete->installEventFilter(this);
    lireEnTeteApresAffichage();
}

void ListeAvecDefilement::definirEnTete(QWidget* enTete) {
    if (enTete == _enTete)
        return;
    if (_enTete != nullptr)
        _enTete->removeEventFilter(this);
    _enTete = enTete;
    if (_enTete != nullptr)
        _enTete->installEventFilter(this);
    else
        _hauteurEnTete = 0;
    placerBarre();
    lireEnTeteApresAffichage();
}

std::optional<QRect> ListeAvecDefilement::curseur() const {
    return liste_defilement::rectangleCurseur(this, _vue->verticalScrollBar(), 0,
                                              QMargins(0, _hauteurEnTete, 0, 0));
}

std::optional<QRect> ListeAvecDefilement::curseurDepuis(const QWidget* widget) {
    for (const QWidget* courant = widget; courant != nullptr; courant = courant->parentWidget())
        if (const auto* liste = qobject_cast<const ListeAvecDefilement*>(courant))
            return liste->curseur();
    return std::nullopt;
}

void ListeAvecDefilement::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    placerBarre();
}

void ListeAvecDefilement::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    lireEnTeteApresAffichage();
}

bool ListeAvecDefilement::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == _enTete &&
        (evenement->type() == QEvent::Resize || evenement->type() == QEvent::Move ||
         evenement->type() == QEvent::Show || evenement->type() == QEvent::Hide))
        lireEnTeteApresAffichage();
    return QWidget::eventFilter(objet, evenement);
}

void ListeAvecDefilement::lireEnTeteApresAffichage() {
    if (_enTete == nullptr)
        return;
    // Once the header and the list have their places.
    QTimer::singleShot(0, this, &ListeAvecDefilement::lireEnTete);
}

void ListeAvecDefilement::lireEnTete() {
    if (_enTete == nullptr || !isVisible())
        return;
    // The height of the list the header lies over: from the list's top down to the
    // header's bottom, 0 when the header is hidden or stands elsewhere.
    int couverte = 0;
    if (_enTete->isVisible()) {
        const int basEnTete = mapFromGlobal(_enTete->mapToGlobal(QPoint(0, _enTete->height()))).y();
        couverte = std::clamp(basEnTete, 0, height());
    }
    if (couverte == _hauteurEnTete)
        return;
    _hauteurEnTete = couverte;
    placerBarre();
}

void ListeAvecDefilement::placerBarre() {
    const int haut = _enTete != nullptr ? _hauteurEnTete : 0;
    _barre->setGeometry(width() - liste_defilement::epaisseurCurseur, haut,
                        liste_defilement::epaisseurCurseur, std::max(0, height() - haut));
    _barre->raise();
}
