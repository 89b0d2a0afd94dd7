#pragma once
// The threads of this Windows process, as the system lists them (a snapshot), by id: what a test compares before and
// after the code under test ran, to find a thread left behind.

#include <windows.h>

#include <set>

namespace testing_support {

std::set<DWORD> ThreadsOfThisProcess();

}  // namespace testing_support
