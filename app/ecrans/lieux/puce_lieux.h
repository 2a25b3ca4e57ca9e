#pragma once

#include <QAbstractButton>
#include <optional>

// A chip of the wide place browser: a rounded pill with its label and, when given, a count
// beside it in grey. A selected chip is filled light blue with a blue border and a
// semi-bold blue label; a chip that cannot be tapped (disabled) has a grey label. A chip
// may end with a small close mark.
class PuceLieux final : public QAbstractButton {
    Q_OBJECT
public:
    PuceLieux(const QString& libelle, std::optional<int> nombre, bool selectionnee,
              bool fermeture = false, QWidget* parent = nullptr);

    std::optional<int> nombre() const { return _nombre; }
    bool selectionnee() const { return _selectionnee; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void enterEvent(QEnterEvent* evenement) override;
    void leaveEvent(QEvent* evenement) override;

private:
    QFont policeLibelle() const;
    QFont policeNombre() const;

    std::optional<int> _nombre;
    bool _selectionnee;
    bool _fermeture;
    bool _survol = false;
};
