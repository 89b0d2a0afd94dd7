#pragma once
// <windows.h> as the framework's Windows sources use it: the W forms of every macro (the windows are Unicode windows,
// their WM_CHAR UTF-16), without min/max macros and without the rarely used parts. Include it before anything else
// that may include <windows.h>.

#ifndef UNICODE
#define UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
