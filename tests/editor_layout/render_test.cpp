// Renders the whole editor (main page, overlay, compact view) at scale 1 and 2, as a window would show it. The PNGs
// go to $KV_LAYOUT_RENDER_DIR when set (for looking at them), else to the test's temporary folder.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fw/offscreen_window.h"
#include "layout_fixture.h"

namespace layout_test {
namespace {

std::filesystem::path RenderDir() {
  const char* env = std::getenv("KV_LAYOUT_RENDER_DIR");
  std::filesystem::path dir =
      env != nullptr ? std::filesystem::path(env) : std::filesystem::path(::testing::TempDir()) / "layout_render";
  std::filesystem::create_directories(dir);
  return dir;
}

TEST_F(LayoutTest, TheEditorRendersInEveryView) {
  plugin->WithProject([this](korvelin::ProjectState& s) {
    s.projectName = "Night Drive";
    s.workLog.Add({"a", "alice", services_.wall - 5400, services_.wall - 120, "mix", false, 0});
  });
  SetRunning(*plugin, true);
  fw::Graphics& ui = Open();
  Tick(0.1, *plugin);
  Tick(0.1, *plugin);
  fw::OffscreenWindow window(ui);
  const std::filesystem::path dir = RenderDir();

  struct View {
    const char* name;
    void (korvelin::Korvelin::*go)();
    int width, height;
  };
  const View views[] = {{"full", nullptr, 840, 468},
                        {"settings", &korvelin::Korvelin::OpenSettings, 840, 468},
                        {"compact", &korvelin::Korvelin::ShowCompactView, 330, 96},
                        {"full_again", &korvelin::Korvelin::ShowFullView, 840, 468}};
  for (const View& v : views) {
    if (v.go != nullptr) (plugin.get()->*v.go)();
    Tick(0.1, *plugin);
    for (int ratio : {1, 2}) {
      const std::string path =
          (dir / (std::string("layout_") + v.name + "_x" + std::to_string(ratio) + ".png")).string();
      ASSERT_TRUE(window.WritePng(path, static_cast<float>(ratio))) << path;
      const vg::Image* image = window.LastImage();
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->Width(), v.width * ratio) << v.name;
      EXPECT_EQ(image->Height(), v.height * ratio) << v.name;
    }
  }
}

}  // namespace
}  // namespace layout_test
