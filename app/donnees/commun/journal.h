#pragma once

#include <QLoggingCategory>

// The log category of the module's root folder ("sorvane.module"): start-up, keyed
// databases, endpoints, platform, home screen.
Q_DECLARE_LOGGING_CATEGORY(lcModule)
