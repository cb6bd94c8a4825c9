#pragma once

#include <Qt>

// Qt's own windows (the print and file dialogs, their buttons and messages) speak the program's
// language: in Arabic, Qt's translations for Arabic from the system's Qt translations folder; in
// English, Qt's own texts. The program's own layout keeps its direction; the dialogs are laid
// out in their language's direction where they are opened.
namespace QtTranslations {
// Installs the catalogues of the current language and keeps them in step with every switch
// (AppLanguage). True when Qt's base catalogue for Arabic was found and installed.
bool install();
// The direction Qt's dialogs read in: right to left while their texts are Arabic.
Qt::LayoutDirection dialogDirection();
} // namespace QtTranslations
