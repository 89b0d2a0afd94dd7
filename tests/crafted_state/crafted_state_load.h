#pragma once
// What a host does with a crafted state, in the process that loads it: loads the plug-in and makes an instance, saves
// its fresh state, restores the crafted one the way a host restores a project (CLAP state.load, VST3 setState), and
// checks the outcome and that the instance saves a valid state afterwards that restores to itself.

#include <string>

#include "crafted_states.h"

namespace crafted {

struct LoadReport {
  bool loaded = false;  // the plug-in took the state
  double loadMs = 0;    // the load alone
  std::string problem;  // empty when everything is as it must be
};

LoadReport LoadCraftedState(const CraftedState& state, const std::string& plugin);

}  // namespace crafted
