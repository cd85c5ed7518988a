#pragma once

#include <QLoggingCategory>

// Categories for failures that the program deliberately goes past (a cleanup that cannot finish,
// a rollback after an error already reported) and for the technical detail behind a message the
// user sees in plain words. Nothing here replaces telling the user: these keep the trace.
Q_DECLARE_LOGGING_CATEGORY(lcDb) // qmz3.db: SQLite statements, transactions, connections
Q_DECLARE_LOGGING_CATEGORY(lcIo) // qmz3.io: files and folders
Q_DECLARE_LOGGING_CATEGORY(lcWiring) // qmz3.wiring: a hook called before it was installed
