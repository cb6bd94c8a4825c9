#pragma once

#include <QString>

namespace halcyte::render {

// Loads the Cairo and Outfit families from `dir` (its cairo/ and outfit/ folders). Missing files
// leave the platform's fonts in their place; answers how many files were loaded.
int loadFonts(const QString &dir);

// Cairo for labels and titles, Outfit for card values; each falls back to the default family.
QString labelFamily();
QString valueFamily();

} // namespace halcyte::render
