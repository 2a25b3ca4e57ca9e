#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;

// The brief message bar at the bottom of the main window. One shows at a time: a new one
// replaces the current one at once. It hides itself after its duration; its optional
// action hides it and then runs, once. It stands above the pages and their dialogs, under
// the overlay layer (CoucheSuperposee).
//
// Found in tests by its object name "BarreMessage" (text: "texteMessage", action button:
// "actionMessage").
class BarreMessage final : public QWidget {
    Q_OBJECT
public:
    struct Action {
        QString libelle;
        std::function<void()> executer;
    };
    enum class Forme {
        fixe,     // the whole width of the window, against its bottom edge
        flottante // inset from the edges, rounded corners
    };

    // Shows texte in contexte's window (any widget of it; the window keeps the bar, so a
    // context that goes away right after does not take the bar along).
    static BarreMessage* afficher(const QWidget* contexte, const QString& texte,
                                  std::chrono::milliseconds duree = std::chrono::seconds(4),
                                  std::optional<Action> action = std::nullopt,
                                  Forme forme = Forme::fixe);
    // Hides the bar showing in contexte's window, if any.
    static void masquerCourante(const QWidget* contexte);
    // The bar showing in contexte's window, or nullptr.
    static BarreMessage* courante(const QWidget* contexte);
    // The widget that holds the bars of contexte's window.
    static QWidget* hote(const QWidget* contexte);

    QString texte() const;
    std::chrono::milliseconds duree() const { return _duree; }
    // Hides and deletes the bar (later). Safe to call more than once.
    void masquer();

    QSize sizeHint() const override;

Q_SIGNALS:
    void masquee();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;

private:
    BarreMessage(QWidget* hote, const QString& texte, std::chrono::milliseconds duree,
                 std::optional<Action> action, Forme forme);
    void placer();
    void declencherAction();

    QLabel* _texte;
    QPushButton* _bouton = nullptr;
    QTimer* _minuterie;
    std::function<void()> _action;
    std::chrono::milliseconds _duree;
    Forme _forme;
    bool _masquee = false;
};
