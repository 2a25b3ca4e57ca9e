/*
 * Provides the small pieces that the prescription screens share: a confirmation, labels, subtitles
 * and a clickable row. The functions keep no state between calls and leave the layout to the
 * caller. The row paints only its shade, so whatever its children draw appears above it.
 */
#include "ecrans/ordonnances/editeur/editeur_commun.h"

#include "ecrans/ordonnances/commun/ord_ui.h"
#include "socle_ui/dialogue.h"
#include "socle_ui/theme.h"

#include <QLabel>
#include <QPainter>
#include <QStringList>

namespace editeur_commun {

// The texts are taken by value because the coroutine may outlive the caller's strings while the
// dialog is open.
QCoro::Task<std::optional<bool>> confirmer(const QWidget* contexte, QString titre, QString texte,
                                           QString libelleConfirmer) {
    QWidget* contenu = ordTheme(contenuConfirmation(titre, texte, libelleConfirmer, QString()));
    auto dialogue = ouvrirDialogue(contexte, contenu);
    const std::optional<QVariant> reponse = co_await dialogue;
    // Only a bool counts as an answer; a dismissed dialog and a result of another type both give
    // nothing.
    if (!reponse.has_value() || reponse->typeId() != QMetaType::Bool)
        co_return std::nullopt;
    co_return reponse->toBool();
}

QLabel* etiquette(QWidget* parent, const QString& nom, int taille, const QColor& couleur,
                  QFont::Weight graisse) {
    auto* label = new QLabel(parent);
    label->setObjectName(nom);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(Theme::police(label->font(), taille, graisse));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, couleur);
    label->setPalette(palette);
    return label;
}

void libellerChamp(QWidget* decoration, const QString& libelle, const QString& aide) {
    if (auto* label = decoration->findChild<QLabel*>(QStringLiteral("libelleChamp")))
        label->setText(libelle);
    if (auto* label = decoration->findChild<QLabel*>(QStringLiteral("aideChamp")))
        label->setText(aide);
}

QString sousTitre(const QString& dci, const QString& forme, const QString& conditionnement) {
    QStringList parties;
    for (const QString& texte : {dci, forme, conditionnement}) {
        const QString nettoye = texte.trimmed();
        // For example "Paracétamol", "Pas d'information" and a blank give just "Paracétamol", with
        // no separator left over.
        if (nettoye.isEmpty() || nettoye.toLower().startsWith(u"pas d'information"))
            continue;
        parties.append(nettoye);
    }
    return parties.join(u" · ");
}

LigneCliquable::LigneCliquable(const QString& nom, QWidget* parent) : QAbstractButton(parent) {
    setObjectName(nom);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void LigneCliquable::paintEvent(QPaintEvent*) {
    // An idle row paints nothing, so the background of the list shows through.
    if (!underMouse() && !hasFocus() && !isDown())
        return;
    QPainter peintre(this);
    peintre.fillRect(rect(), QColor(0, 0, 0, isDown() ? 30 : 14));
}

void LigneCliquable::enterEvent(QEnterEvent* evenement) {
    QAbstractButton::enterEvent(evenement);
    // The shade depends on underMouse(), so entering and leaving each ask for a repaint.
    update();
}

void LigneCliquable::leaveEvent(QEvent* evenement) {
    QAbstractButton::leaveEvent(evenement);
    update();
}

} // namespace editeur_commun
