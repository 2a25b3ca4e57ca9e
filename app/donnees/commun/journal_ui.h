#pragma once

#include <QLoggingCategory>

// The log category of the shared pages and menus ("sorvane.ui").
Q_DECLARE_LOGGING_CATEGORY(lcUi)
