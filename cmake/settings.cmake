# Build-time settings of the client. Override with -D on the cmake command line.
set(HALCYTE_BASE_URL "https://api.halcyte.example" CACHE STRING "Service base address (scheme and host)")
set(HALCYTE_REMOTE_ACCESS_HOST "remote.halcyte.example" CACHE STRING "Remote-access server host")
set(HALCYTE_WEBSITE_URL "https://halcyte.example" CACHE STRING "The service's web site")
set(HALCYTE_SUPPORT_CHAT_URL "https://wa.me/201000000000" CACHE STRING "Support chat link")
set(HALCYTE_DEFAULT_CONTACT_PHONE "01000000000" CACHE STRING "Default contact number of the hotspot designer")
set(HALCYTE_PREVIEW_PHOTO_URL "https://images.halcyte.example/window-background.jpg" CACHE STRING
    "Background photo of the window preview")
set(HALCYTE_PRINTER_DOTS "384" CACHE STRING "Printer paper width in dots (384 for 58 mm, 576 for 80 mm)")

option(HALCYTE_BUILD_TESTS "Build the test suite" ON)
option(HALCYTE_BUILD_BENCH "Build the benchmarks" OFF)
option(HALCYTE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
