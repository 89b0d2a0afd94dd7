#pragma once
// Shared by the language tests: a fixture that installs fake services with an empty environment and puts the
// process-wide language state back afterwards.

#include <gtest/gtest.h>

#include <string>

#include "fake_services.h"
#include "language/language_setting.h"
#include "language/system_language.h"
#include "platform/services.h"

namespace korvelin::language_test {

// Starts every test with no environment, the setting 0 and the system language not yet asked.
class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Services::Install(&services);
    ResetLanguageState();
  }
  void TearDown() override {
    platform::Services::Install(nullptr);
    ResetLanguageState();
  }

  // Makes the system language that of LANG = locale, asked afresh.
  void SetSystemLocale(const std::string& locale) {
    services.env["LANG"] = locale;
    SystemLanguageCache().exchange(-1);
  }

  testing_support::FakeServices services;

 private:
  static void ResetLanguageState() {
    LanguageSetting().exchange(kLanguageSystem);
    SystemLanguageCache().exchange(-1);
  }
};

}  // namespace korvelin::language_test
