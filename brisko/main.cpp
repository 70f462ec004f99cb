#include <windows.h>

#include "BriskoApp.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int cmdShow) {
  return fw::RunApplication(&theApp, instance, cmdShow);
}
