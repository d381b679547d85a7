#include "UiLog.h"

// Warnings only: the page layer logs nothing else.
Q_LOGGING_CATEGORY(lcAssets, "koriv.assets", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUncaught, "koriv.uncaught", QtWarningMsg)
Q_LOGGING_CATEGORY(lcInstance, "koriv.instance", QtWarningMsg)
