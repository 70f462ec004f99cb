#include <windows.h>

#include "app/LumovaApp.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int cmdShow) {
  // Naming theApp here also keeps its object file, and with it every global
  // of the start order, in the link.
  return fw::RunApplication(&theApp, instance, cmdShow);
}
