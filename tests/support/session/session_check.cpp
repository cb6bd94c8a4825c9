#include <cstdio>
#include <cstdlib>

// Tests need what ./test sets up around them: a private home, a D-Bus session with an unlocked
// keyring and a virtual display. Run plainly (ctest in build/, or the binary by hand), a test
// says so in one line before it starts, since what fails then is the missing session.
namespace {
const bool kSessionChecked = [] {
  if (!std::getenv("HALCYTE_TEST_SESSION"))
    std::fputs("halcyte: run outside ./test (no private D-Bus session, keyring or display); "
               "run it as ./test -R NAME\n",
               stderr);
  return true;
}();
} // namespace
