#pragma once

#include "donnees/ordonnances/ordonnance.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QWidget>

class BarreTitre;
class QLabel;
class QPdfDocument;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace ordonnance_page {

// The preview of a prescription's PDF: its pages one under the other in a scrolling view,
// on white paper as wide as the view leaves room for (at most 820 logical pixels), drawn
// again whenever the view's width changes; and below them, in a bar of the brand colour,
// the one action: printing, offered once the printing plug-in says a printer is there. The
// job is named after the file, "ordonnance_<id>.pdf".
//
// Object names: "page" (each rendered page), "barreActions", "imprimer".
class ApercuPdfPage final : public QWidget {
    Q_OBJECT
public:
    ApercuPdfPage(Ordonnance ordonnance, QByteArray pdf, QWidget* parent = nullptr);
    ~ApercuPdfPage() override;

    int nombrePages() const;
    QToolButton* boutonImprimer() const { return _imprimer; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    QCoro::Task<void> verifierImprimante();
    QCoro::Task<void> imprimer();
    int largeurPage() const;
    void rendrePages();

    Ordonnance _ordonnance;
    QByteArray _pdf;
    QBuffer _tampon;
    QPdfDocument* _document;
    BarreTitre* _barre;
    QScrollArea* _defilement;
    QWidget* _pages;
    QVBoxLayout* _colonne;
    QWidget* _barreActions;
    QToolButton* _imprimer;
    int _largeurRendue = -1;
    bool _impressionEnCours = false;
};

} // namespace ordonnance_page
