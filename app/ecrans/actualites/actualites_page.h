#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QUrl>
#include <QWidget>
#include <optional>

class IndicateurProgression;
class QVBoxLayout;

namespace actualites_page {

// A scrolling area that asks for a refresh when it is pulled down past its top: the
// wheel turned on upward at the top, or a drag downward that starts at the top.
class DefilementTirable final : public QScrollArea {
    Q_OBJECT
public:
    explicit DefilementTirable(QWidget* parent = nullptr);

Q_SIGNALS:
    void tire();

protected:
    void wheelEvent(QWheelEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;

private:
    bool enHaut() const;

    int _cumulMolette = 0;
    std::optional<qreal> _departTraction;
};

} // namespace actualites_page

// The maker's news: one card per visible item, newest first, at most 760 wide and centred;
// a notice when the list shown is the copy kept offline; a message when there is none.
//
// After its first frame the page marks every visible item read (those unread until then
// keep a "Nouveau" mark while the page lives), then loads the news and marks again what
// the load brought. Pulling the list down past its top, or F5, loads again (joining a
// load that runs).
class ActualitesPage final : public QWidget {
    Q_OBJECT
public:
    explicit ActualitesPage(QWidget* parent = nullptr);

    // The ids the page shows as new.
    const QSet<qint64>& nouvelles() const { return _nouvelles; }
    // Loads again and marks what came; what a pull past the top and F5 do.
    void rafraichir();
    bool rafraichissementEnCours() const { return _rafraichissement; }

protected:
    void changeEvent(QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    void demarrer();
    void reconstruire();
    void marquer();
    void retranslate();
    static QCoro::Task<void> chargerPuisMarquer(QPointer<ActualitesPage> page);

    QSet<qint64> _nouvelles;
    bool _demarree = false;
    bool _rafraichissement = false;
    actualites_page::DefilementTirable* _defilement;
    IndicateurProgression* _indicateur;
    QWidget* _liste;
    QVBoxLayout* _colonne;
};

namespace actualites_page {

// Pushes the news page on the nearest navigator of contexte.
void ouvrirActualites(QWidget* contexte);

// Shows the first important unread item, if any, in a dialog, once: it counts as read
// before it shows. Completes when the dialog has closed, or at once with nothing to show.
QCoro::Task<void> montrerActualiteImportante(QPointer<QWidget> contexte);

// Opens a news link in the system browser; when that fails and contexte is still there,
// says so for 4 seconds.
QCoro::Task<void> ouvrirLienActualite(QPointer<QWidget> contexte, QUrl uri);

} // namespace actualites_page
