/*
 * Maps a host's name to a HostId. The name is lowercased in ASCII, and the table is scanned in
 * order for the first entry whose text the name contains; kHostUnknown is returned when none
 * matches.
 */
#include "fw/host_identity.h"

#include <string>

namespace fw {
namespace {

struct HostMatch {
  const char* text;
  HostId id;
};

// Order matters: the first entry whose text the name contains wins, so longer, more specific texts come first
// where one contains another ("wavelab elements" before "wavelab").
constexpr HostMatch kHostTable[] = {
    {"reaper", kHostReaper},
    {"protools", kHostProTools},
    {"cubase", kHostCubase},
    {"nuendo", kHostNuendo},
    {"cakewalk", kHostSonar},
    {"vegas", kHostVegas},
    {"fruity", kHostFL},
    {"samplitude", kHostSamplitude},
    {"live", kHostAbletonLive},
    {"tracktion", kHostTracktion},
    {"ntracks", kHostNTracks},
    {"melodyne", kHostMelodyneStudio},
    {"vstmanlib", kHostVSTScanner},
    {"aulab", kHostAULab},
    {"forte", kHostForte},
    {"chainer", kHostChainer},
    {"audition", kHostAudition},
    {"orion", kHostOrion},
    {"sawstudio", kHostSAWStudio},
    {"logic", kHostLogic},
    {"garageband", kHostGarageBand},
    {"digital", kHostDigitalPerformer},
    {"standalone", kHostStandalone},
    {"audiomulch", kHostAudioMulch},
    {"presonus", kHostStudioOne},
    {"vst3plugintesthost", kHostVST3TestHost},
    {"mixbus", kHostMixbus},
    {"ardour", kHostArdour},
    {"renoise", kHostRenoise},
    {"openmpt", kHostOpenMPT},
    {"wavelab elements", kHostWaveLabElements},
    {"wavelab", kHostWaveLab},
    {"twistedwave", kHostTwistedWave},
    {"bitwig studio", kHostBitwig},
    {"reason", kHostReason},
    {"gwvst", kHostGoldWave5x},
    {"waveform", kHostWaveform},
    {"audacity", kHostAudacity},
    {"acoustica", kHostAcoustica},
    {"plugindoctor", kHostPluginDoctor},
    {"izotope rx", kHostiZotopeRX},
    {"savihost", kHostSAVIHost},
    {"blue cat's vst host", kHostBlueCat},
    {"qtractor", kHostQtractor},
    {"carla", kHostCarla},
};

}  // namespace

HostId LookUpHostId(std::string_view hostName) {
  std::string lower(hostName);
  // Only A to Z are lowered; other bytes, including non-ASCII ones, stay as they are, so table
  // texts must be lowercase to match.
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const HostMatch& match : kHostTable) {
    // A substring test, not a whole-name one: "REAPER64" lowers to "reaper64", which contains
    // "reaper". Since the scan stops at the first hit, an entry is found only when no earlier text
    // also appears in the name.
    if (lower.find(match.text) != std::string::npos) return match.id;
  }
  return kHostUnknown;
}

}  // namespace fw
