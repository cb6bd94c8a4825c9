#pragma once

// Qt's own windows (the print and file dialogs, their buttons and messages) in Arabic, as the
// rest of the program speaks: Qt's translations for Arabic, from the system's Qt translations
// folder. The program's own layout keeps its direction; the dialogs are laid out right to left
// where they are opened.
namespace QtTranslations {
// True when Qt's base catalogue was found and installed.
bool install();
} // namespace QtTranslations
