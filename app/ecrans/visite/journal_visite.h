#pragma once

#include <QLoggingCategory>

// The guided tour's log category ("sorvane.visite").
Q_DECLARE_LOGGING_CATEGORY(lcVisite)
