#pragma once

#include <QString>

// Makes every QML warning (binding loop, TypeError, ReferenceError, failed assignment, a file that
// does not load) fail the test function that logged it. Call once, in initTestCase(), after
// QtTest has set up its own message handling; messages still reach the test log as before.
void failOnQmlWarnings();

// True for a message that is a QML warning and not one of Qt's own known false alarms.
bool isQmlFault(const QString &message, const char *category);
