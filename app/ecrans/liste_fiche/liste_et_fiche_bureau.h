#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

// The list pane and the detail pane side by side, split by a line the user can drag. The
// dragged list-pane width is remembered per list id in the display preferences; a double
// click on the split forgets it and the default width returns.
class ListeEtFicheBureau final : public QWidget {
    Q_OBJECT
public:
    static constexpr double largeurMin = 300;
    static constexpr double largeurDefautMin = 340;
    static constexpr double largeurDefautMax = 500;
    // Room always left to the detail pane while the list pane can give it.
    static constexpr double reserveFiche = 360;

    ListeEtFicheBureau(QWidget* liste, QWidget* fiche, const QString& idListe,
                       QWidget* parent = nullptr);

    // The list-pane width for an available width, given the user's width or none.
    static double largeurPour(double disponible, std::optional<double> choisie);

    // The list-pane width of the last layout.
    double largeurListe() const { return _largeurPosee; }
    // The user's width; none while the default applies.
    std::optional<double> largeurChoisie() const { return _largeur; }
    bool survol() const { return _survol; }
    QWidget* poignee() const { return _poignee; }

protected:
    void resizeEvent(QResizeEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void disposer();
    void definirSurvol(bool survol);

    QPointer<QWidget> _liste;
    QPointer<QWidget> _fiche;
    QString _idListe;
    QWidget* _poignee;
    std::optional<double> _largeur;
    bool _survol = false;
    double _largeurPosee = 0;
    // The pointer's last global x while the split is dragged.
    std::optional<double> _xGlisse;
};
