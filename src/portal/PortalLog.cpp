#include "PortalLog.h"

// Warnings only.
Q_LOGGING_CATEGORY(lcPortal, "koriv.portal", QtWarningMsg)
