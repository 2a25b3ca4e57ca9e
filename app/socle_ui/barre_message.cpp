/*
 * Shows a timed message bar inside a host widget that is found from any widget of the window.
 * afficher() retires the current bar, creates the next one and stacks it; the timeout, the action
 * button and outside callers all end in masquer(), which marks the bar, hides it and schedules its
 * deletion. Between that mark and the deletion the bar is still a child of its host, so courante()
 * goes by the mark and not by mere presence.
 */
#include "socle_ui/barre_message.h"

#include "noyau/journal.h"
#include "socle_ui/couche_superposee.h"
#include "socle_ui/navigateur.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int margeFlottante = 16;
const QColor fondBarre = QColor::fromRgba(0xFF323232);
const QColor couleurAction = QColor::fromRgba(0xFFBDBDBD);

} // namespace

QWidget* BarreMessage::hote(const QWidget* contexte) {
    if (contexte == nullptr)
        return nullptr;
    // The overlay layer's parent comes first, because a bar can be stacked under the layer only if
    // the two are siblings. Without a layer the root navigator's parent serves, and the window
    // itself comes last.
    if (CoucheSuperposee* couche = CoucheSuperposee::de(contexte);
        couche != nullptr && couche->parentWidget())
        return couche->parentWidget();
    if (Navigateur* racine = Navigateur::racine(contexte);
        racine != nullptr && racine->parentWidget())
        return racine->parentWidget();
    return contexte->window();
}

BarreMessage* BarreMessage::courante(const QWidget* contexte) {
    QWidget* support = hote(contexte);
    if (support == nullptr)
        return nullptr;
    for (BarreMessage* barre : support->findChildren<BarreMessage*>(Qt::FindDirectChildrenOnly))
        if (!barre->_masquee)
            return barre;
    return nullptr;
}

void BarreMessage::masquerCourante(const QWidget* contexte) {
    if (BarreMessage* barre = courante(contexte))
        barre->masquer();
}

BarreMessage* BarreMessage::afficher(const QWidget* contexte, const QString& texte,
                                     std::chrono::milliseconds duree, std::optional<Action> action,
                                     Forme forme) {
    QWidget* support = hote(contexte);
    if (support == nullptr) {
        qCWarning(lcSocle) << "Aucune fenêtre pour afficher un message";
        return nullptr;
    }
    masquerCourante(contexte);
    auto* barre = new BarreMessage(support, texte, duree, std::move(action), forme);
    barre->raise();
    // Under the overlay layer, which stands above everything else.
    if (CoucheSuperposee* couche = CoucheSuperposee::de(contexte);
        couche != nullptr && couche->parentWidget() == support)
        barre->stackUnder(couche);
    barre->show();
    return barre;
}

BarreMessage::BarreMessage(QWidget* hote, const QString& texte, std::chrono::milliseconds duree,
                           std::optional<Action> action, Forme forme)
    : QWidget(hote), _texte(new QLabel(texte, this)), _minuterie(new QTimer(this)), _duree(duree),
      _forme(forme) {
    setObjectName(QStringLiteral("BarreMessage"));
    // A click on the bar stops here instead of going up to its host.
    setAttribute(Qt::WA_NoMousePropagation);
    setAccessibleName(texte);
    _texte->setObjectName(QStringLiteral("texteMessage"));
    // Shown literally, so markup characters in a message can't format it.
    _texte->setTextFormat(Qt::PlainText);
    _texte->setWordWrap(true);
    QPalette palette = _texte->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    _texte->setPalette(palette);
    _texte->setFont(Theme::police(_texte->font(), 14));

    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(16, 6, 8, 6);
    ligne->setSpacing(8);
    ligne->addWidget(_texte, 1);
    if (action.has_value()) {
        _action = std::move(action->executer);
        _bouton = new QPushButton(action->libelle, this);
        _bouton->setObjectName(QStringLiteral("actionMessage"));
        _bouton->setCursor(Qt::PointingHandCursor);
        _bouton->setStyleSheet(
            QStringLiteral(
                "QPushButton { border: none; border-radius: 4px; padding: 8px 8px;"
                " color: %1; font-weight: 700; background: transparent; }"
                " QPushButton:hover, QPushButton:focus { background: rgba(255, 255, 255, 30); }")
                .arg(couleurAction.name()));
        ligne->addWidget(_bouton);
        connect(_bouton, &QPushButton::clicked, this, &BarreMessage::declencherAction);
    }
    setMinimumHeight(48);

    _minuterie->setSingleShot(true);
    // With a duration of 0 the bar is hidden on a later pass of the event loop, not inside the
    // constructor.
    _minuterie->setInterval(_duree);
    connect(_minuterie, &QTimer::timeout, this, &BarreMessage::masquer);
    _minuterie->start();

    hote->installEventFilter(this);
    placer();
}

QString BarreMessage::texte() const {
    return _texte->text();
}

void BarreMessage::masquer() {
    if (_masquee)
        return;
    // Set before the signal goes out, so a slot that calls courante() no longer finds this bar,
    // and one that calls masquer() again returns at once.
    _masquee = true;
    _minuterie->stop();
    if (parentWidget() != nullptr)
        parentWidget()->removeEventFilter(this);
    hide();
    // Deferred, because the call may come from this bar's own timer or button, whose signal is
    // still being delivered.
    deleteLater();
    Q_EMIT masquee();
}

void BarreMessage::declencherAction() {
    if (_masquee)
        return;
    // Hidden first: the action may well show another message.
    std::function<void()> action = std::move(_action);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    _action = nullptr;
    masquer();
    if (!action)
        return;
    // An exception must not leave a slot called from Qt's event loop, so a failing action is only
    // logged; the bar is already hidden by then.
    try {
        action();
    } catch (const std::exception& erreur) {
        qCWarning(lcSocle) << "Action du message en échec :" << erreur.what();
    } catch (...) {
        qCWarning(lcSocle) << "Action du message en échec";
    }
}

QSize BarreMessage::sizeHint() const {
    return QWidget::sizeHint().expandedTo(QSize(0, 48));
}

bool BarreMessage::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == parentWidget() && evenement->type() == QEvent::Resize)
        placer();
    return QWidget::eventFilter(objet, evenement);
}

void BarreMessage::placer() {
    QWidget* support = parentWidget();
    if (support == nullptr)
        return;
    const int marge = _forme == Forme::flottante ? margeFlottante : 0;
    const int largeur = std::max(0, support->width() - 2 * marge);
    // Wrapped text makes the height depend on the width, so the width is settled first. A result
    // of -1 means there is no such height, and the size hint serves instead.
    int hauteur = hasHeightForWidth() ? heightForWidth(largeur) : -1;
    if (hauteur < 0)
        hauteur = sizeHint().height();
    hauteur = std::max(hauteur, minimumHeight());
    // In a host of 400 by 600, a 48-pixel floating bar gets x = 16, width 368 and y = 600 - 48 -
    // 16 = 536; a fixed one gets x = 0, width 400 and y = 552.
    setGeometry(marge, support->height() - hauteur - marge, largeur, hauteur);
}

void BarreMessage::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(fondBarre);
    if (_forme == Forme::flottante)
        peintre.drawRoundedRect(QRectF(rect()), 4, 4);
    else
        peintre.fillRect(rect(), fondBarre);
}
