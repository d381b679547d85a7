#pragma once

#include <QLoggingCategory>

// Failures of the system's URL launcher that the window does not show: a
// helper program missing, refusing or too slow, a shell call that failed.
Q_DECLARE_LOGGING_CATEGORY(lcLauncher)
