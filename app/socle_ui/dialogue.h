#pragma once

#include "socle_ui/route_modale.h"
#include "socle_ui/theme.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>
#include <optional>

class QPushButton;
class QScrollArea;

// A modal dialog: a white card centred over the barrier, as wide as its content asks
// within [largeurMin, largeurMax] logical pixels (less only when the window is narrower),
// as tall as the content needs at that width; the content scrolls only when the window is
// too low for it. Enter runs the focused push button, else the content's default one
// (QPushButton::setDefault), as in a QDialog. Opened with ouvrirDialogue().
class Dialogue final : public RouteModale {
    Q_OBJECT
public:
    static constexpr int largeurMin = Theme::largeurDialogueMin;
    static constexpr int largeurMax = Theme::largeurDialogueMax;
    // Space kept between the card and the window's edges.
    static constexpr int margeHorizontale = 40;
    static constexpr int margeVerticale = 24;

    // Takes ownership of contenu.
    explicit Dialogue(QWidget* contenu, QWidget* parent = nullptr);

    QWidget* contenu() const { return _contenu; }
    QWidget* carte() const { return _carte; }

protected:
    QRect zoneContenu() const override;
    void peindreSurBarriere(QPainter& peintre) override;
    void resizeEvent(QResizeEvent* evenement) override;
    bool event(QEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;

private:
    void placer();
    QPushButton* boutonDeEntree() const;

    QWidget* _carte;
    QScrollArea* _defilement;
    QWidget* _contenu;
};

// Shows contenu (ownership taken) in a modal dialog on the root navigator of contexte's
// window, above every page. The task answers the value the dialog is closed with
// (fermerDialogue), or nullopt when it is dismissed (barrier, Escape) or cannot be shown.
QCoro::Task<std::optional<QVariant>> ouvrirDialogue(const QWidget* contexte, QWidget* contenu);

// Closes the dialog (or any modal route) that holds widget with valeur. False when widget
// stands in none.
bool fermerDialogue(const QWidget* widget, const QVariant& valeur);

// A confirmation: title (may be empty), text, then two buttons, cancel first (answers
// false) then confirm (answers true); dismissing answers nullopt. An empty cancel label
// means the usual "Annuler" / "Cancel" / "Abbrechen".
QCoro::Task<std::optional<bool>> confirmer(const QWidget* contexte, QString titre, QString texte,
                                           QString libelleConfirmer, QString libelleAnnuler = {});

// The content of that confirmation, for callers that place it themselves.
QWidget* contenuConfirmation(const QString& titre, const QString& texte,
                             const QString& libelleConfirmer, const QString& libelleAnnuler);
