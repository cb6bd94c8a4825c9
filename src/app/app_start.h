#pragma once

// Prepares the platform, restores the theme, loads the fonts and shows the root window.
int runHalcyte(int argc, char *argv[]);
