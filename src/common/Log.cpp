#include "common/Log.h"

Q_LOGGING_CATEGORY(lcDb, "qmz3.db", QtWarningMsg)
Q_LOGGING_CATEGORY(lcIo, "qmz3.io", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWiring, "qmz3.wiring", QtWarningMsg)
