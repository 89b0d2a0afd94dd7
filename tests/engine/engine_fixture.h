#pragma once
// A plug-in under a fake clock: Tick() runs one idle step and then moves time by a full-step period.

#include <gtest/gtest.h>

#include <memory>

#include "fake_services.h"
#include "korvelin/korvelin.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : scoped_(services_) {
    services_.env["USER"] = "alice";
    // A language file in a folder of its own keeps the user's real settings out of the tests (the settings folder
    // comes from XDG_CONFIG_HOME on Linux, from APPDATA on Windows).
    services_.env["XDG_CONFIG_HOME"] = ::testing::TempDir() + "/korvelin-engine-tests";
    services_.env["APPDATA"] = services_.env["XDG_CONFIG_HOME"];
  }

  std::unique_ptr<korvelin::Korvelin> Make() { return std::make_unique<korvelin::Korvelin>(fw::InstanceInfo{}); }

  static void SetRunning(korvelin::Korvelin& k, bool on) {
    k.GetParam(korvelin::kParamTimerRunning)->Set(on ? 1.0 : 0.0);
  }
  static korvelin::ProjectState State(const korvelin::Korvelin& k) {
    return k.WithProject([](const korvelin::ProjectState& s) { return s; });
  }

  // One full idle step of each plug-in, then the clock moves on by `step` seconds.
  template <typename... K>
  void Tick(double step, K&... plugins) {
    (plugins.OnIdle(), ...);
    services_.Advance(step);
  }

  FakeServices services_;
  ScopedServices scoped_;
};

}  // namespace testing_support
