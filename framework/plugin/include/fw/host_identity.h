#pragma once
// Which DAW hosts the plug-in, as a number, found from the name the host announces. [thread-safe]

#include <string_view>

namespace fw {

// Numbers of the hosts the framework recognises; 0 is a host it does not know.
enum HostId : int {
  kHostUnknown = 0,
  kHostReaper = 1,
  kHostProTools = 2,
  kHostCubase = 3,
  kHostNuendo = 4,
  kHostSonar = 5,
  kHostVegas = 6,
  kHostFL = 7,
  kHostSamplitude = 8,
  kHostAbletonLive = 9,
  kHostTracktion = 10,
  kHostNTracks = 11,
  kHostMelodyneStudio = 12,
  kHostVSTScanner = 13,
  kHostAULab = 14,
  kHostForte = 15,
  kHostChainer = 16,
  kHostAudition = 17,
  kHostOrion = 18,
  kHostBias = 19,
  kHostSAWStudio = 20,
  kHostLogic = 21,
  kHostGarageBand = 22,
  kHostDigitalPerformer = 23,
  kHostStandalone = 24,
  kHostAudioMulch = 25,
  kHostStudioOne = 26,
  kHostVST3TestHost = 27,
  kHostArdour = 28,
  kHostRenoise = 29,
  kHostOpenMPT = 30,
  kHostWaveLab = 31,
  kHostWaveLabElements = 32,
  kHostTwistedWave = 33,
  kHostBitwig = 34,
  kHostReason = 35,
  kHostGoldWave5x = 36,
  kHostWaveform = 37,
  kHostAudacity = 38,
  kHostAcoustica = 39,
  kHostPluginDoctor = 40,
  kHostiZotopeRX = 41,
  kHostSAVIHost = 42,
  kHostBlueCat = 43,
  kHostMixbus = 44,
  kHostQtractor = 45,
  kHostCarla = 46,
};

// Lower-cases the host's name and returns the first table entry whose match text it contains.
HostId LookUpHostId(std::string_view hostName);

}  // namespace fw
