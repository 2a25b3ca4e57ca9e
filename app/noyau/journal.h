#pragma once

#include <QLoggingCategory>

// The framework layer's log category ("sorvane.socle").
Q_DECLARE_LOGGING_CATEGORY(lcSocle)
