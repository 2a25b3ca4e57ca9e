#pragma once

#include <QLoggingCategory>

// The facility folder's log category ("sorvane.infrastructures").
Q_DECLARE_LOGGING_CATEGORY(lcInfrastructures)
