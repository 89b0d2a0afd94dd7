/*
 * Checks how the plug-in saves and restores its state chunk. Chunks are built from StateItems with
 * BuildChunk and restored with UnserializeState, which returns the position after what it read, or
 * -1; they are read back with Save and ReadChunk. The EngineTest fixture supplies instances, a
 * fake clock, windows, an environment and a random source. The tests require that a refused or
 * failing restore changes nothing, that a restore over another project gives what a fresh instance
 * gets, that a newer-version chunk is kept verbatim until the user changes something, and that
 * out-of-range items fall back to fresh values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>

#include "engine_fixture.h"
#include "korvelin/parameters.h"
#include "state_chunk_builder.h"
#include "test_images.h"

using korvelin::Korvelin;
using testing_support::AlbumItem;
using testing_support::BuildChunk;
using testing_support::ParamsOffset;
using testing_support::ReadChunk;
using testing_support::Save;
using testing_support::StateItems;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A linked album block whose second row carries its own escaped work log; unlike the block in the
// halfway test it has a song id, and every round trip must give this text back byte for byte.
const std::string kAlbum =
    "ALBUMLINK 1\n/home/me/Albums/First/album.tsv\n00000000000000a1\nSong 2\nKORVELIN-ALBUM 1\n"
    "S\t00000000000000a1\tSong 2\t100.000\t60.000\t0.000\t\n"
    "S\t00000000000000b2\tSong "
    "10\t50.000\t0.000\t2.500\tKORVELIN-LOG\\t1\\nE\\tx\\tAnn\\t0.000\\t5.000\\t0\\t0.000\\t\\n\n";

// An editor that only keeps its size and scale.
class FakeEditor final : public fw::EditorView {
 public:
  int Width() const override { return width; }
  int Height() const override { return height; }
  float DrawScale() const override { return scale; }
  // The last argument is ignored; only the values passed in are kept, so a test can read back what
  // the plug-in asked the view for.
  void Resize(int w, int h, float s, bool) override {
    width = w;
    height = h;
    scale = s;
  }
  void SetAllControlsDirty() override {}

  // 840 x 468 is the size the restore tests expect an open view to keep.
  int width = 840;
  int height = 468;
  float scale = 1.0f;
};

// Installs a factory that makes a FakeEditor and then opens the editor; the cast assumes
// OpenEditor hands back the view this factory made.
FakeEditor* OpenFakeEditor(Korvelin& k) {
  k.SetEditorFunctions([] { return std::make_unique<FakeEditor>(); }, nullptr);
  return static_cast<FakeEditor*>(k.OpenEditor());
}

class StateChunkTest : public testing_support::EngineTest {
 protected:
  static double Param(const Korvelin& k, int index) { return k.GetParam(index)->Value(); }
  // Returns UnserializeState's result: the end position of what was read, or -1 when the chunk is
  // refused.
  static int Restore(Korvelin& k, const StateItems& items) { return k.UnserializeState(BuildChunk(items), 0); }
};

// Only the opening bytes are compared: the fixed items of a fresh instance, the empty work log's
// text with its count, and the person's name, which comes from the fixture's USER. The rest of the
// chunk is checked through ReadChunk, which also requires the chunk to be whole.
TEST_F(StateChunkTest, AFreshChunkBeginsWithTheKnownBytes) {
  auto k = Make();
  fw::ByteChunk chunk = Save(*k);
  std::vector<std::uint8_t> expected = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0F, 0, 0, 0};
  const std::string text = std::string("KORVELIN-LOG\t1\n") + std::string("\x05\0\0\0alice", 9);  // + USER
  expected.insert(expected.end(), text.begin(), text.end());
  ASSERT_GE(chunk.Bytes().size(), expected.size());
  EXPECT_EQ(std::vector<std::uint8_t>(chunk.Bytes().begin(), chunk.Bytes().begin() + std::ssize(expected)), expected);
  EXPECT_EQ(*ReadChunk(chunk).albumLink, "") << "no album link, no song id";
}

// Restored items plus live changes must all survive a save into a second instance. Twelve counted
// ticks followed by a stop and one more tick leave exactly one log entry under the new person. The
// logo is reloaded from its path as two RGB pixels. Saving the second instance must give the same
// bytes as the first save.
TEST_F(StateChunkTest, WriteThenReadIntoAFreshInstanceReproducesEveryItem) {
  const std::string logo = testing_support::FreshFolder("state-round-trip") + "/logo.png";
  ASSERT_TRUE(testing_support::WritePng(logo, 2, 1, {{255, 0, 0, 255}, {0, 0, 255, 255}}));
  auto a = Make();
  StateItems items;
  items.carriedSeconds = 90.5;
  items.projectName = "Night Drive";
  items.nameLocked = 1;
  items.customName = 1;
  items.teamFilePath = "/srv/team/log.tsv";
  items.logoPath = logo;
  items.albumLink = kAlbum;
  ASSERT_EQ(Restore(*a, items), BuildChunk(items).Size());
  // Live changes on top of the restored ones: a person, a counted second and parameters.
  a->SetPersonName("Bo");
  SetRunning(*a, true);
  for (int i = 0; i < 12; ++i) Tick(0.1, *a);
  SetRunning(*a, false);
  Tick(0.1, *a);
  a->GetParam(korvelin::kParamHourlyRate)->Set(75.0);
  a->GetParam(korvelin::kParamCurrency)->Set(2.0);
  a->GetParam(korvelin::kParamMoneyBudget)->Set(1234.0);
  a->GetParam(korvelin::kParamCountdownMode)->Set(1.0);
  const fw::ByteChunk saved = Save(*a);

  auto b = Make();
  EXPECT_EQ(b->UnserializeState(saved, 0), saved.Size());
  auto sa = State(*a);
  auto sb = State(*b);
  EXPECT_EQ(sb.projectName, "Night Drive");
  EXPECT_EQ(sb.personName, "Bo");
  EXPECT_EQ(sb.teamFilePath, "/srv/team/log.tsv");
  EXPECT_EQ(sb.carriedSeconds, 90.5);
  ASSERT_EQ(sa.workLog.Entries().size(), 1u);
  ASSERT_EQ(sb.workLog.Entries().size(), 1u);
  EXPECT_EQ(sb.workLog.Entries()[0].id, sa.workLog.Entries()[0].id);
  EXPECT_EQ(sb.workLog.Entries()[0].person, "Bo");
  EXPECT_NEAR(sb.workLog.Entries()[0].start, sa.workLog.Entries()[0].start, 5e-4);  // the text keeps milliseconds
  EXPECT_NEAR(sb.workLog.Entries()[0].end, sa.workLog.Entries()[0].end, 5e-4);
  EXPECT_TRUE(b->NameLocked());
  EXPECT_TRUE(b->CustomName());
  EXPECT_EQ(b->LogoPath(), logo);
  EXPECT_EQ(b->LogoImage().width, 2);
  EXPECT_EQ(b->LogoImage().pixels, std::string("\xFF\0\0\0\0\xFF", 6));
  for (int i = 0; i < korvelin::kNumParams; ++i) EXPECT_EQ(Param(*b, i), Param(*a, i)) << "parameter " << i;
  EXPECT_EQ(AlbumItem(*b), kAlbum);
  EXPECT_EQ(Save(*b).Bytes(), saved.Bytes()) << "save, restore, save gives the same bytes";

  // A state saved while counting comes back paused.
  StateItems running = ReadChunk(saved);
  // The instance is already counting before this restore, so a paused result shows that the
  // restore neither takes the stored running flag nor keeps the running state it had.
  running.params[korvelin::kParamTimerRunning] = 1.0;
  auto c = Make();
  SetRunning(*c, true);
  EXPECT_EQ(Restore(*c, running), BuildChunk(running).Size());
  EXPECT_EQ(Param(*c, korvelin::kParamTimerRunning), 0.0);
}

// Overwrites the byte count in front of the first occurrence of marker.
fw::ByteChunk WithCount(const fw::ByteChunk& chunk, const std::string& marker, std::int32_t count) {
  std::vector<std::uint8_t> bytes = chunk.Bytes();
  auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
  EXPECT_NE(at, bytes.end()) << marker;
  // Strings in the chunk are stored as a 32-bit count followed by their bytes, so the four bytes
  // in front of a text are its count; the new count is copied in native byte order. The marker
  // must occur in the chunk and not at its very start.
  std::memcpy(&*(at - 4), &count, 4);
  return fw::ByteChunk(bytes);
}

// Every chunk here must be refused with -1 and leave the instance saving the same bytes as before,
// with its timer still running. The variants are: each string count set to negative, extreme or
// past-the-end values; version 2; and every cut shorter than the parameters. Start positions of -1
// and of the chunk's end are refused too.
TEST_F(StateChunkTest, RefusedChunksChangeNothing) {
  auto k = Make();
  StateItems mine;
  mine.projectName = "Mine";
  mine.teamFilePath = "/mine/team.tsv";
  mine.albumLink = kAlbum;
  mine.editorScale = 1.25f;
  ASSERT_GT(Restore(*k, mine), 0);
  SetRunning(*k, true);
  k->GetParam(korvelin::kParamHourlyRate)->Set(99.0);
  const std::vector<std::uint8_t> before = Save(*k).Bytes();

  StateItems other;  // every text item distinct, so its count can be found
  other.projectName = "@project";
  other.workLogText = "KORVELIN-LOG\t1\nE\tx\tAnn\t1.000\t9.000\t0\t9.000\t\n";
  other.personName = "@person";
  other.teamFilePath = "@team";
  other.logoPath = "@logo";
  other.editorScale = 1.5f;
  other.albumLink = "";
  const fw::ByteChunk whole = BuildChunk(other);

  std::vector<std::pair<std::string, fw::ByteChunk>> refused;
  StateItems version2 = other;
  version2.version = 2;
  refused.push_back({"version 2", BuildChunk(version2)});
  for (const std::string marker : {"@project", "KORVELIN-LOG", "@person", "@team", "@logo"}) {
    refused.push_back({marker + " count -1", WithCount(whole, marker, -1)});
    refused.push_back(
        {marker + " count INT32_MIN", WithCount(whole, marker, std::numeric_limits<std::int32_t>::min())});
    refused.push_back(
        {marker + " count INT32_MAX", WithCount(whole, marker, std::numeric_limits<std::int32_t>::max())});
    refused.push_back({marker + " count past the end", WithCount(whole, marker, whole.Size())});
  }
  // Cut anywhere before the parameter values.
  for (int size = 0; size < ParamsOffset(other); ++size) {
    std::vector<std::uint8_t> prefix(whole.Bytes().begin(), whole.Bytes().begin() + size);
    refused.push_back({"cut at " + std::to_string(size), fw::ByteChunk(prefix)});
  }

  for (const auto& [name, chunk] : refused) {
    EXPECT_EQ(k->UnserializeState(chunk, 0), -1) << name;
    EXPECT_EQ(Save(*k).Bytes(), before) << name;
  }
  EXPECT_EQ(Param(*k, korvelin::kParamTimerRunning), 1.0);
  EXPECT_EQ(k->UnserializeState(whole, -1), -1);
  EXPECT_EQ(k->UnserializeState(whole, whole.Size()), -1);
  EXPECT_EQ(Save(*k).Bytes(), before);
}

// The restore must prepare everything before applying any of it. The random number needed for the
// missing song id is drawn last and throws here, and the exception reaches the caller. Afterwards
// the save, the decoded logo, the running timer and the remembered scale of 1.0 must all be as
// before.
TEST_F(StateChunkTest, AReadThatFailsHalfwayLeavesTheInstanceAsItWas) {
  const std::string logo = testing_support::FreshFolder("state-failed-read") + "/logo.png";
  ASSERT_TRUE(testing_support::WritePng(logo, 1, 1, {{0, 255, 0, 255}}));
  auto k = Make();
  StateItems mine;
  mine.projectName = "Mine";
  mine.workLogText = "KORVELIN-LOG\t1\nE\tmine\tAnn\t1.000\t9.000\t0\t9.000\tkept\n";
  mine.logoPath = logo;
  mine.albumLink = kAlbum;
  ASSERT_GT(Restore(*k, mine), 0);
  SetRunning(*k, true);
  const std::vector<std::uint8_t> before = Save(*k).Bytes();

  // Everything differs, and the album block has no song id: making one draws a random number, which fails last.
  StateItems other;
  other.projectName = "Other";
  other.workLogText = "KORVELIN-LOG\t1\nE\tother\tBo\t1.000\t2.000\t0\t2.000\t\n";
  other.personName = "Bo";
  other.logoPath = "/no/such/logo.png";
  other.editorScale = 1.5f;
  other.params[korvelin::kParamHourlyRate] = 10.0;
  other.albumLink = "ALBUMLINK 1\n/other/album.tsv\n\nOther\nKORVELIN-ALBUM 1\n";
  services_.randomThrows = true;
  EXPECT_THROW(Restore(*k, other), std::bad_alloc);
  services_.randomThrows = false;

  EXPECT_EQ(Save(*k).Bytes(), before);
  EXPECT_EQ(k->LogoImage().width, 1) << "the logo stays decoded";
  EXPECT_EQ(Param(*k, korvelin::kParamTimerRunning), 1.0);
  EXPECT_EQ(k->RememberedEditorState().scale, 1.0f);
}

// Hosts restore one project over another (presets, A/B compare, undo, paste): nothing of the project before may stay,
// neither in the chunk's items nor in what they lead to (the logo, counting, following the DAW's window).
TEST_F(StateChunkTest, ARestoreOverAnotherProjectLeavesWhatAFreshInstanceGets) {
  // The held instance gets project A with a logo, a typed name, the from-DAW switch off, a running
  // timer and an unsaved person change; then both it and a new instance restore B and step 3 s in
  // step. Their saves must match: B's empty person becomes the environment's name, NaN scale
  // becomes 1.0, missing parameters take defaults, A's logo and counted time are gone, and B's
  // typed name beats the window's.
  const std::string logo = testing_support::FreshFolder("state-over-another") + "/logo.png";
  ASSERT_TRUE(testing_support::WritePng(logo, 2, 2, std::vector<testing_support::Rgba>(4, {1, 2, 3, 255})));
  services_.windows = {testing_support::Window("Host - Window Song", 900, 600)};
  auto held = Make();  // the oldest instance, which counts
  StateItems a;
  a.carriedSeconds = 30.0;
  a.projectName = "A";
  a.nameLocked = 1;
  a.workLogText = "KORVELIN-LOG\t1\nE\ta1\tMara\t100.000\t200.000\t0\t200.000\t\n";
  a.personName = "Mara";
  a.teamFilePath = "/srv/a/team.tsv";
  a.logoPath = logo;
  a.customName = 1;
  a.editorScale = 1.5f;
  a.params = {0, 1, 1, 90, 2, 30, 0, 4, 1, 1, 1, 900};  // "Project name from DAW" off
  a.albumLink = kAlbum;
  ASSERT_GT(Restore(*held, a), 0);
  ASSERT_EQ(held->LogoImage().width, 2);
  // What working on A leaves beside its items: the switch to the DAW's name seen off, the timer counting, and a
  // change the host has not heard of yet.
  Tick(0.1, *held);
  SetRunning(*held, true);
  for (int i = 0; i < 5; ++i) Tick(0.1, *held);
  held->SetPersonName("Zed");

  // B: a typed name while "Project name from DAW" is on, every other text empty, a scale out of limits, and cut after
  // four parameter values.
  StateItems b;
  b.projectName = "B typed";
  b.customName = 1;
  b.editorScale = std::numeric_limits<float>::quiet_NaN();
  b.params = {0, 0, 0, 40};
  b.albumLink.reset();
  auto fresh = Make();
  ASSERT_EQ(Restore(*held, b), Restore(*fresh, b));
  services_.Advance(0.05);  // the next idle step comes a moment after the restore
  for (int i = 0; i < 30; ++i) Tick(0.1, *held, *fresh);

  EXPECT_EQ(Save(*held).Bytes(), Save(*fresh).Bytes());
  const StateItems saved = ReadChunk(Save(*held));
  EXPECT_EQ(saved.projectName, "B typed");
  EXPECT_EQ(saved.personName, "alice");
  EXPECT_EQ(saved.workLogText, "KORVELIN-LOG\t1\n") << "no time of A's counting in B's log";
  EXPECT_EQ(saved.logoPath, "");
  EXPECT_EQ(saved.editorScale, 1.0f);
  // The first four values are B's own; the eight after them are what a fresh instance has.
  EXPECT_EQ(saved.params, (std::vector<double>{0, 0, 0, 40, 0, 5, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(held->LogoImage().width, 0);
  EXPECT_TRUE(held->LogoImage().pixels.empty());
}

// A state of a newer version is refused, yet kept: the host saves it back as it came until the user changes
// something in the instance (what counts is stated in the plug-in's header).
TEST_F(StateChunkTest, ANewerStateIsSavedAsItCameUntilTheUserChangesSomething) {
  // Each case restores its own state and is then offered the newer chunk with three trailing
  // bytes. It must refuse that chunk, keep it byte for byte in KeptStateToSave and leave its own
  // save unchanged. The first six actions keep those bytes: window polling, a Set that changes no
  // value, editor and page changes, opening the album table, and a refused chunk that is not
  // newer. Any change to a parameter, log, name, link or logo, or a real restore, drops them, and
  // KeptStateToSave then returns null.
  StateItems own;
  own.projectName = "Own";
  own.workLogText = "KORVELIN-LOG\t1\nE\tr1\tAnn\t100.000\t200.000\t0\t200.000\t\n";
  own.teamFilePath = "/srv/team.tsv";
  own.logoPath = "/no/such/logo.png";
  own.albumLink = kAlbum;
  StateItems newerItems = own;
  newerItems.version = 2;
  newerItems.projectName = "Saved by a newer version";
  fw::ByteChunk newer = BuildChunk(newerItems);
  newer.PutBytes(std::vector<std::uint8_t>{0xAA, 0xBB, 0xCC});  // whatever else it holds
  services_.windows = {testing_support::Window("Host - Window Song", 900, 600)};

  korvelin::OverlayViewState vs;
  struct Case {
    const char* what;
    std::function<void(Korvelin&)> act;
    bool keeps;
  };
  const Case cases[] = {
      {"nothing", [](Korvelin&) {}, true},
      {"idle steps that take the project name from the window",
       [&](Korvelin& k) {
         for (int i = 0; i < 30; ++i) Tick(0.1, k);
         ASSERT_EQ(k.GetProjectName(), "Window Song");
       },
       true},
      {"a parameter set to the value it has", [](Korvelin& k) { k.GetParam(korvelin::kParamHourlyRate)->Set(50.0); },
       true},
      {"the editor opened, resized, paged and closed",
       [](Korvelin& k) {
         OpenFakeEditor(k)->Resize(840, 468, 1.5f, true);
         k.OpenSettings();
         k.SelectPage(static_cast<int>(korvelin::OverlayPage::Album));
         k.CloseEditor();
       },
       true},
      {"the album table opened", [&](Korvelin& k) { k.OpenAlbumTable(vs); }, true},
      {"a refused state of no newer version",
       [](Korvelin& k) { k.UnserializeState(fw::ByteChunk(std::vector<std::uint8_t>(300, 0xA5)), 0); }, true},
      {"a parameter set by the host", [](Korvelin& k) { k.GetParam(korvelin::kParamHourlyRate)->Set(51.0); }, false},
      {"a parameter set in the editor", [](Korvelin& k) { k.SetParameterFromUI(korvelin::kParamCountdownMode, 1.0); },
       false},
      {"a comment", [](Korvelin& k) { k.SetLogCellText("r1", 5, "mixed"); }, false},
      {"the person's name", [](Korvelin& k) { k.SetPersonName("Bo"); }, false},
      {"a typed project name", [](Korvelin& k) { k.SetCustomProjectName("Typed"); }, false},
      {"the song title", [](Korvelin& k) { k.SetSongTitle("Title"); }, false},
      {"the team file unlinked", [&](Korvelin& k) { k.UnlinkTeamFile(vs); }, false},
      {"the album unlinked", [&](Korvelin& k) { k.UnlinkAlbumTable(vs); }, false},
      {"the logo forgotten", [&](Korvelin& k) { k.ClearPdfLogo(vs); }, false},
      {"the work log reset", [](Korvelin& k) { k.ResetWorkLog(); }, false},
      {"a state restored", [&](Korvelin& k) { ASSERT_GT(Restore(k, own), 0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto k = Make();
    ASSERT_GT(Restore(*k, own), 0);
    const std::vector<std::uint8_t> ownBytes = Save(*k).Bytes();
    EXPECT_EQ(k->UnserializeState(newer, 0), -1);
    ASSERT_NE(k->KeptStateToSave(), nullptr);
    EXPECT_EQ(*k->KeptStateToSave(), newer.Bytes());
    EXPECT_EQ(Save(*k).Bytes(), ownBytes) << "the refusal changed the instance";
    c.act(*k);
    if (c.keeps) {
      ASSERT_NE(k->KeptStateToSave(), nullptr);
      EXPECT_EQ(*k->KeptStateToSave(), newer.Bytes());
    } else {
      EXPECT_EQ(k->KeptStateToSave(), nullptr);
    }
  }

  // Time counted: an instance whose timer ran when the newer state came gives it up at its next counted step. A
  // second newer state replaces the first.
  auto k = Make();
  SetRunning(*k, true);
  Tick(0.1, *k);
  EXPECT_EQ(k->UnserializeState(newer, 0), -1);
  newerItems.projectName = "Another";
  EXPECT_EQ(k->UnserializeState(BuildChunk(newerItems), 0), -1);
  ASSERT_NE(k->KeptStateToSave(), nullptr);
  EXPECT_EQ(*k->KeptStateToSave(), BuildChunk(newerItems).Bytes());
  Tick(0.1, *k);
  Tick(0.1, *k);
  EXPECT_EQ(k->KeptStateToSave(), nullptr);
}

// Negative, infinite and NaN carried seconds restore as 0, while 12.5 and 0 are kept; one instance
// is reused, so each restore replaces the value left by the case before.
TEST_F(StateChunkTest, CarriedSecondsThatAreNoDurationRestoreAsZero) {
  struct Case {
    double stored;
    double restored;
  };
  const Case cases[] = {{-5.0, 0.0}, {kInf, 0.0}, {-kInf, 0.0}, {kNaN, 0.0}, {12.5, 12.5}, {0.0, 0.0}};
  auto k = Make();
  for (const Case& c : cases) {
    StateItems items;
    items.carriedSeconds = c.stored;
    ASSERT_GT(Restore(*k, items), 0);
    EXPECT_EQ(State(*k).carriedSeconds, c.restored) << c.stored;
  }
}

// An empty person's name or logo path gives what a fresh instance has: the person from the environment, no logo.
TEST_F(StateChunkTest, AnEmptyPersonNameGivesTheEnvironmentsName) {
  // The person falls back to USER, then to USERNAME when USER is empty, then to "Me". Each case
  // first restores "Cy", so the empty restore is seen to replace a stored name rather than just
  // keep a fresh one.
  struct Case {
    std::map<std::string, std::string> env;
    const char* person;
  };
  const Case cases[] = {{{{"USER", "alice"}, {"USERNAME", "bob"}}, "alice"},
                        {{{"USER", ""}, {"USERNAME", "bob"}}, "bob"},
                        {{{"USERNAME", ""}}, "Me"},
                        {{}, "Me"}};
  auto k = Make();
  for (const Case& c : cases) {
    services_.env = c.env;
    StateItems items;
    items.personName = "Cy";
    ASSERT_GT(Restore(*k, items), 0);
    EXPECT_EQ(State(*k).personName, "Cy");
    items.personName = "";
    ASSERT_GT(Restore(*k, items), 0);
    EXPECT_EQ(State(*k).personName, c.person);
  }
}

// A 3 x 2 logo decodes to 18 bytes. A path to a missing file is kept as given but shows an empty
// image, and an empty path clears both the path and a logo loaded before it.
TEST_F(StateChunkTest, ALogoPathLoadsTheLogoAndAnEmptyOneLeavesNone) {
  const std::string logo = testing_support::FreshFolder("state-logo") + "/logo.png";
  ASSERT_TRUE(testing_support::WritePng(logo, 3, 2, std::vector<testing_support::Rgba>(6, {10, 20, 30, 255})));
  auto k = Make();
  StateItems items;
  items.logoPath = logo;
  ASSERT_GT(Restore(*k, items), 0);
  EXPECT_EQ(k->LogoImage().width, 3);
  EXPECT_EQ(k->LogoImage().height, 2);
  EXPECT_EQ(k->LogoImage().pixels.size(), 18u);

  items.logoPath = logo + ".missing";  // names the file, shows no image
  ASSERT_GT(Restore(*k, items), 0);
  EXPECT_EQ(k->LogoPath(), logo + ".missing");
  EXPECT_EQ(k->LogoImage().width, 0);
  EXPECT_EQ(k->LogoImage().height, 0);
  EXPECT_TRUE(k->LogoImage().pixels.empty());

  items.logoPath = logo;
  ASSERT_GT(Restore(*k, items), 0);
  items.logoPath = "";
  ASSERT_GT(Restore(*k, items), 0);
  EXPECT_EQ(k->LogoPath(), "");
  EXPECT_EQ(k->LogoImage().width, 0);
  EXPECT_TRUE(k->LogoImage().pixels.empty());
}

// The parameters the chunk does not hold take their defaults, as in a fresh instance.
TEST_F(StateChunkTest, AChunkCutAtOrInsideTheParametersIsAppliedAndUnlinksTheAlbum) {
  // The instance starts linked to an album, with a budget of 7 and its timer running. A chunk
  // ending at or inside the parameters, or with an album count past its end, still sets the values
  // it holds, unlinks the album, stops the timer and gives the rest defaults; the fourth value,
  // 80, is the hourly rate. Such a chunk is read to its end, extra bytes included. A chunk with a
  // whole album item returns that item's end instead, leaving the wrapper's bytes.
  struct Case {
    const char* name;
    std::vector<double> params;
    std::optional<std::string> album;
    std::vector<std::uint8_t> extra;  // data of the wrapper behind the chunk
    bool returnsChunkSize;
  };
  const std::vector<double> all = {1, 1, 1, 80, 3, 9, 0, 2, 2, 1, 1, 500};
  const Case cases[] = {
      {"ends after the parameters", all, std::nullopt, {}, true},
      {"ends inside the parameters", {1, 1, 1, 80}, std::nullopt, {}, true},
      {"ends inside a value", {1, 1, 1, 80, 3}, std::nullopt, {0x00, 0x00, 0x40}, true},
      {"album count past the end", all, std::nullopt, {0xFF, 0xFF, 0xFF, 0x7F, 'A'}, true},
      {"wrapper data follows", all, "", {0xAA, 0xBB, 0xCC, 0xDD}, false},
  };
  for (const Case& c : cases) {
    auto k = Make();
    StateItems linked;
    linked.albumLink = kAlbum;
    ASSERT_GT(Restore(*k, linked), 0);
    ASSERT_EQ(AlbumItem(*k), kAlbum);
    k->GetParam(korvelin::kParamMoneyBudget)->Set(7.0);
    SetRunning(*k, true);

    StateItems items;
    items.params = c.params;
    items.albumLink = c.album;
    fw::ByteChunk chunk = BuildChunk(items);
    const int chunkEnd = chunk.Size();
    chunk.PutBytes(c.extra);
    EXPECT_EQ(k->UnserializeState(chunk, 0), c.returnsChunkSize ? chunk.Size() : chunkEnd) << c.name;
    EXPECT_EQ(AlbumItem(*k), "") << c.name;
    EXPECT_EQ(Param(*k, korvelin::kParamTimerRunning), 0.0) << c.name;
    EXPECT_EQ(Param(*k, korvelin::kParamHourlyRate), 80.0) << c.name;
    EXPECT_EQ(Param(*k, korvelin::kParamMoneyBudget), c.params.size() == 12 ? 500.0 : 0.0) << c.name;
  }
}

TEST_F(StateChunkTest, RestoringWhileCountingHandsNothingToTheRestoredLog) {
  auto k = Make();
  SetRunning(*k, true);
  for (int i = 0; i < 20; ++i) Tick(0.1, *k);
  const double counted = State(*k).timerState.TotalAt(services_.steady);
  ASSERT_GT(counted, 1.5);
  ASSERT_GT(State(*k).sessionSeconds, 1.5);

  StateItems items;
  items.workLogText = "KORVELIN-LOG\t1\nE\tr1\tAnn\t100.000\t200.000\t0\t200.000\t\n";
  ASSERT_GT(Restore(*k, items), 0);
  EXPECT_EQ(State(*k).sessionSeconds, 0.0);
  for (int i = 0; i < 5; ++i) Tick(0.1, *k);
  auto s = State(*k);
  ASSERT_EQ(s.workLog.Entries().size(), 1u);
  EXPECT_EQ(s.workLog.Entries()[0].start, 100.0);
  EXPECT_EQ(s.workLog.Entries()[0].end, 200.0);
  EXPECT_EQ(s.sessionSeconds, 0.0);
  EXPECT_FALSE(s.timerState.counting);
  EXPECT_NEAR(s.timerState.closedSeconds, counted, 1e-9) << "the counted time stays where it was";
}

// A scale outside the corner grip's limits is read as a fresh instance's, 1.0.
TEST_F(StateChunkTest, WithTheEditorOpenAScaleIsTakenAtTheNextTick) {
  // With the editor open, a stored scale from 0.75 to 2.0 inclusive is held as pending and handed
  // to the view at the next OnIdle; anything outside that range, NaN or infinity gives 1.0. The
  // view keeps its 840 x 468 size, and the remembered state keeps 1.0.
  struct Case {
    float stored;
    float afterTick;
  };
  const Case cases[] = {{1.5f, 1.5f},
                        {0.75f, 0.75f},
                        {2.0f, 2.0f},
                        {2.5f, 1.0f},
                        {0.5f, 1.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
                        {std::numeric_limits<float>::infinity(), 1.0f}};
  for (const Case& c : cases) {
    auto k = Make();
    FakeEditor* editor = OpenFakeEditor(*k);
    ASSERT_NE(editor, nullptr);
    editor->scale = 1.25f;  // the scale it was left at before the restore
    StateItems items;
    items.editorWidth = 500;  // the size follows the view, never the stored one
    items.editorHeight = 300;
    items.editorScale = c.stored;
    ASSERT_GT(Restore(*k, items), 0);
    EXPECT_EQ(k->PendingScale(), c.afterTick) << c.stored;
    k->OnIdle();
    EXPECT_EQ(editor->scale, c.afterTick) << c.stored;
    EXPECT_EQ(editor->width, 840);
    EXPECT_EQ(editor->height, 468);
    EXPECT_EQ(k->RememberedEditorState().scale, 1.0f) << "an open editor's item is not remembered";
  }

  // Cut inside the item: refused, and no scale is pending.
  auto k = Make();
  OpenFakeEditor(*k);
  StateItems items;
  items.editorScale = 1.5f;
  fw::ByteChunk whole = BuildChunk(items);
  // Stopping one byte short of the parameters cuts inside the scale, the last item before them, so
  // the chunk is refused and PendingScale stays 0, meaning none is pending.
  std::vector<std::uint8_t> cut(whole.Bytes().begin(), whole.Bytes().begin() + ParamsOffset(items) - 1);
  EXPECT_EQ(k->UnserializeState(fw::ByteChunk(cut), 0), -1);
  EXPECT_EQ(k->PendingScale(), 0.0f);
}

TEST_F(StateChunkTest, WithNoEditorTheItemIsKeptForTheNextOpening) {
  auto k = Make();
  StateItems items;
  items.editorWidth = 330;
  items.editorHeight = 96;
  items.editorScale = 1.25f;
  ASSERT_GT(Restore(*k, items), 0);
  EXPECT_EQ(k->RememberedEditorState().width, 330);
  EXPECT_EQ(k->RememberedEditorState().height, 96);
  EXPECT_EQ(k->RememberedEditorState().scale, 1.25f);
  // The same limits as with the editor open: a scale outside them is a fresh instance's, for the next opening and
  // the next save, whatever the project before had.
  for (float outside : {5.0f, 0.3f, 0.74f, 2.01f, 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity()}) {
    items.editorScale = 1.25f;
    ASSERT_GT(Restore(*k, items), 0);
    items.editorScale = outside;
    ASSERT_GT(Restore(*k, items), 0);
    EXPECT_EQ(k->RememberedEditorState().scale, 1.0f) << outside;
    EXPECT_EQ(ReadChunk(Save(*k)).editorScale, 1.0f) << outside;
  }
  for (float taken : {0.75f, 2.0f}) {
    items.editorScale = taken;
    ASSERT_GT(Restore(*k, items), 0);
    EXPECT_EQ(k->RememberedEditorState().scale, taken);
  }
  items.editorScale = 1.25f;
  ASSERT_GT(Restore(*k, items), 0);
  // Opening the editor now hands it the remembered scale.
  EXPECT_EQ(OpenFakeEditor(*k)->scale, 1.25f);
}

}  // namespace
