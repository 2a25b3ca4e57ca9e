#pragma once

#include <QFrame>

namespace coque_large {

// The thin horizontal line between groups of menu entries.
class Separateur final : public QFrame {
public:
    explicit Separateur(QWidget* parent = nullptr);
};

} // namespace coque_large
