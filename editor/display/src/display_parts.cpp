// The display cut into the parts that change on their own (the clock, the status word, today's time ...), each with
// the area its drawing covers and a key of what it shows, so that a refresh redraws only the parts that changed.
// The areas follow the drawing of display_frame.cpp, display_content.cpp, display_panels.cpp and
// compact_display.cpp; they are measured with the same fonts and widened a little for ink and antialiasing.
#include <algorithm>
#include <cstring>

#include "editor/display_drawing.h"
#include "korvelin/formatting.h"
#include "vg/context.h"

namespace korvelin {

namespace {

constexpr float kInk = 2.0f;  // room for ink beyond a text's advance and for antialiasing

class Key {
 public:
  Key& Text(std::string_view text) {
    const auto n = static_cast<std::uint32_t>(text.size());
    Bytes(&n, sizeof n);
    key_.append(text);
    return *this;
  }
  Key& Color(vg::Color c) {
    const float channels[4] = {c.r, c.g, c.b, c.a};
    Bytes(channels, sizeof channels);
    return *this;
  }
  Key& Number(double v) {
    Bytes(&v, sizeof v);
    return *this;
  }
  std::string Take() { return std::move(key_); }

 private:
  void Bytes(const void* p, std::size_t n) { key_.append(static_cast<const char*>(p), n); }
  std::string key_;
};

float LabelWidth(vg::Context& vg, std::string_view text, float size, float spacing) {
  vg.FontFace("Saira");
  vg.FontSize(size);
  return SpacedTextWidth(vg, text, spacing);
}

// A text of `size` whose line is centred on y, from x0 to x1.
fw::Rect TextArea(float x0, float x1, float y, float size) {
  return {x0 - kInk, y - size / 2.0f - kInk, x1 + kInk, y + size / 2.0f + kInk};
}

fw::Rect ClockArea(vg::Context& vg, std::string_view text, float size, float gap, float cx, float y) {
  const float half = ClockFigureWidth(vg, text, size, gap) / 2.0f;
  return TextArea(cx - half, cx + half, y, size);
}

// A right-aligned label with a glow dot 16 units left of it: the dot's halo reaches three radii.
fw::Rect LabelWithDotArea(vg::Context& vg, std::string_view text, float size, float spacing, float right, float y,
                          float radius) {
  const float dotX = right - LabelWidth(vg, text, size, spacing) - 16.0f;
  const float reach = std::max(size / 2.0f, 3.0f * radius);
  return {dotX - 3.0f * radius - kInk, y - reach - kInk, right + kInk, y + reach + kInk};
}

void FullParts(vg::Context& vg, const DisplayModel& m, std::vector<DisplayPart>& parts) {
  const ColoredText mode = ModeLabel(m);
  parts.push_back({LabelWithDotArea(vg, mode.text, 17.0f, 3.0f, 750.0f, 55.5f, 5.0f),
                   Key().Text(mode.text).Color(mode.color).Take()});
  parts.push_back({{763.0f, 40.0f, 794.0f, 71.0f}, Key().Number(m.viewSwitchHover ? 1 : 0).Take()});
  const std::string line = StatusLineText(m);
  parts.push_back({TextArea(46.0f, 46.0f + LabelWidth(vg, line, 14.5f, 3.0f), 420.0f, 14.5f), Key().Text(line).Take()});
  if (m.overlayOpen) return;  // the overlay covers the content

  const ColoredText caption = ClockCaption(m);
  parts.push_back({TextArea(71.0f, 71.0f + LabelWidth(vg, caption.text, 18.5f, 4.0f), 105.0f, 18.5f),
                   Key().Text(caption.text).Color(caption.color).Take()});
  const std::string clock = FormatDuration(ClockSeconds(m));
  parts.push_back({ClockArea(vg, clock, 150.0f, 3.0f, 312.0f, 171.0f), Key().Text(clock).Color(ClockColor(m)).Take()});

  // The budget line and its bar, whose fill moves with every counted second.
  Key budget;
  fw::Rect budgetArea{71.0f - kInk, 251.0f - kInk, 301.0f + kInk, 254.0f + kInk};
  if (m.budgetSeconds > 0.0) {
    const std::string text = BudgetLineText(m);
    budgetArea = budgetArea.Union(TextArea(71.0f, 71.0f + LabelWidth(vg, text, 15.0f, 2.6f), 240.5f, 15.0f));
    budget.Text(text).Color(BudgetLineColor(m));
    budget.Number(static_cast<float>(230.0 * std::clamp(m.totalSeconds / m.budgetSeconds, 0.0, 1.0)));
  }
  parts.push_back({budgetArea, budget.Take()});

  const StatusLook status = StatusWordLook(m.status);
  parts.push_back({LabelWithDotArea(vg, status.text, 15.5f, 2.8f, 547.0f, 240.5f, 4.5f),
                   Key().Text(status.text).Color(status.color).Number(status.glow ? 1 : 0).Take()});

  if (m.earningsVisible) {
    const std::string amount = FormatMoney(m.totalSeconds / 3600.0 * m.hourlyRate, m.currency, true);
    parts.push_back({TextArea(613.0f, 783.0f, 175.0f, 68.0f), Key().Text(amount).Number(m.running ? 1 : 0).Take()});
    const std::string rate = FormatMoney(m.hourlyRate, m.currency, true) + " / h";
    parts.push_back({TextArea(614.0f, 614.0f + LabelWidth(vg, rate, 23.0f, 1.0f), 237.0f, 23.0f), Key().Text(rate).Take()});
    return;
  }
  parts.push_back({{606.0f, 126.0f, 790.0f, 188.0f},
                   Key().Text(m.projectName).Number(m.nameFromDaw ? 1 : 0).Take()});
  for (const auto& [seconds, y] : {std::pair{m.todaySeconds, 216.0f}, std::pair{m.sessionSeconds, 242.0f}}) {
    const std::string text = FormatDuration(seconds);
    parts.push_back({TextArea(780.0f - LabelWidth(vg, text, 17.0f, 1.2f), 780.0f, y, 17.0f), Key().Text(text).Take()});
  }
}

void CompactParts(vg::Context& vg, const DisplayModel& m, std::vector<DisplayPart>& parts) {
  const std::string clock = FormatDuration(ClockSeconds(m));
  parts.push_back({ClockArea(vg, clock, 66.0f, 1.5f, 159.0f, 50.0f), Key().Text(clock).Color(ClockColor(m)).Take()});
  parts.push_back({{17.0f, 16.0f, 27.0f, 26.0f}, Key().Color(CompactDotColor(m.status)).Take()});
  parts.push_back({{293.0f, 13.0f, 317.0f, 37.0f}, Key().Number(m.viewSwitchHover ? 1 : 0).Take()});
}

}  // namespace

bool SameDisplayLayout(const DisplayModel& a, const DisplayModel& b) {
  return a.compact == b.compact && a.overlayOpen == b.overlayOpen && a.earningsVisible == b.earningsVisible &&
         a.versionText == b.versionText;
}

std::vector<DisplayPart> DisplayParts(vg::Context& vg, const DisplayModel& m) {
  std::vector<DisplayPart> parts;
  vg.Save();
  if (m.compact) {
    CompactParts(vg, m, parts);
  } else {
    FullParts(vg, m, parts);
  }
  vg.Restore();
  return parts;
}

}  // namespace korvelin
