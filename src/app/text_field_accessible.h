#pragma once

// Single-line text fields as assistive technology sees them: the text the screen shows, so a
// password field reads as its bullets, never as the typed characters. Qt Quick's own interface
// hands the clear text of a password field to any client of the accessibility bus.
namespace TextFieldAccessible {

// Call once, after the application object exists and before any window is shown.
void install();

} // namespace TextFieldAccessible
