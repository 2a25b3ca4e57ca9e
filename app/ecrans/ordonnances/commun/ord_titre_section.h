#pragma once

#include <QLabel>

// The title of a section of a prescription screen: 15 px, bold, in the brand colour, with
// 4 on the sides, 12 above and 8 below.
class OrdTitreSection final : public QLabel {
    Q_OBJECT
public:
    explicit OrdTitreSection(const QString& texte = {}, QWidget* parent = nullptr);
};
