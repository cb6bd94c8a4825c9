#include "app/app_start.h"

int main(int argc, char *argv[]) {
  return runHalcyte(argc, argv);
}
