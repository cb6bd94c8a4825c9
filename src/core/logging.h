#pragma once

#include <QLoggingCategory>

// Diagnostic lines go to standard output (see installStdoutLogging) and never carry a token,
// a password or a body that holds one.
Q_DECLARE_LOGGING_CATEGORY(lcApi)
Q_DECLARE_LOGGING_CATEGORY(lcStore)
Q_DECLARE_LOGGING_CATEGORY(lcPrinter)
Q_DECLARE_LOGGING_CATEGORY(lcUi)

// Sends Qt's diagnostic output to standard output, one line per message.
void installStdoutLogging();
