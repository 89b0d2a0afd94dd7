// The values and texts the display shows, apart from their drawing.
#include <charconv>
#include <cmath>

#include "editor/display_drawing.h"
#include "editor/palette.h"
#include "korvelin/formatting.h"
#include "language/translate.h"

namespace korvelin {

namespace {

// Every money figure on the budget line goes through this one call, so all of them share the same
// currency and formatting flag.
std::string Money(double amount, int currency) { return FormatMoney(amount, currency, true); }

// Cuts a text to at most maxBytes without splitting a UTF-8 character: one that the cut would split goes whole.
void CutAtCharacter(std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return;
  std::size_t cut = maxBytes;
  // Walks back over at most three continuation bytes (10xxxxxx) from the cut point, stopping on
  // the lead byte of the character the cut would split, so resize drops that character whole; e.g.
  // "aé" is 61 C3 A9 and maxBytes 2 meets A9, steps back to 1 and keeps "a".
  for (int back = 0; back < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u; ++back) --cut;
  text.resize(cut);
}

}  // namespace

BudgetState ComputeBudgetState(const DisplayModel& m) {
  BudgetState s;
  const double budget = m.budgetSeconds;
  // Goes negative once the total passes the budget; with no budget it is simply minus the total.
  s.remaining = budget - m.totalSeconds;
  // Needs a positive budget, so a zero budget is never over even though remaining is then
  // negative; budget 3600 with total 4000 gives remaining -400 and over true.
  s.over = budget > 0.0 && s.remaining < 0.0;
  s.countdownActive = m.countdown && budget > 0.0;
  return s;
}

double ClockSeconds(const DisplayModel& m) {
  const BudgetState s = ComputeBudgetState(m);
  if (!s.countdownActive) return m.totalSeconds;
  // Over budget shows the overrun as a positive count; otherwise remaining is rounded up, so 59.2
  // s left shows 60 and the clock reads 0 only at exactly zero.
  return s.over ? -s.remaining : std::ceil(s.remaining);
}

vg::Color ClockColor(const DisplayModel& m) {
  const BudgetState s = ComputeBudgetState(m);
  const vg::Color base = s.countdownActive && s.over ? kColorRed : kColorAmber;
  // A stopped clock is drawn at alpha 170 instead of 255, dimmed but in the same hue.
  return vg::WithAlpha(base, m.running ? 255 : 170);
}

ColoredText ClockCaption(const DisplayModel& m) {
  const BudgetState s = ComputeBudgetState(m);
  if (s.countdownActive && s.over) return {Translate("OVER BUDGET"), kColorRed};
  if (s.countdownActive) return {Translate("TIME LEFT"), kColorTextMuted};
  return {Translate("PROJECT TIME"), kColorTextMuted};
}

std::string BudgetLineText(const DisplayModel& m) {
  const BudgetState s = ComputeBudgetState(m);
  const double total = m.totalSeconds;
  const double budget = m.budgetSeconds;
  // The negated test also turns a NaN budget away; an empty line means no budget line at all.
  if (!(budget > 0.0)) return {};
  std::string line;
  if (m.moneyBudget > 0.0 && m.earningsVisible) {
    // Earnings so far are hours times rate: budget 500 after 2 hours at 100 leaves 300.
    const double moneyLeft = m.moneyBudget - total / 3600.0 * m.hourlyRate;
    // The wording follows the time budget's over flag from ComputeBudgetState, not the sign of
    // moneyLeft.
    if (s.over) {
      line = Translate("BUDGET EXCEEDED");
      line += "  +";
      line += Money(-moneyLeft, m.currency);
    } else {
      line = Translate("BUDGET LEFT");
      line += "  ";
      line += Money(moneyLeft, m.currency);
    }
    line += "  ";
    line += Translate("OF");
    line += " ";
    line += Money(m.moneyBudget, m.currency);
  } else if (s.countdownActive || m.moneyBudget > 0.0) {
    line = Translate("WORKED");
    line += "  ";
    line += FormatDuration(total);
    line += "  ";
    line += Translate("OF");
    line += " ";
    line += FormatDuration(budget);
  } else if (s.over) {
    line = Translate("BUDGET EXCEEDED");
    line += "  +";
    line += FormatDuration(-s.remaining);
  } else {
    line = Translate("BUDGET LEFT");
    line += "  ";
    line += FormatDuration(s.remaining);
  }
  return line;
}

vg::Color BudgetLineColor(const DisplayModel& m) {
  const BudgetState s = ComputeBudgetState(m);
  if (s.over) return kColorRed;
  // Amber once less than a tenth of the budget remains: budget 3600 with 300 s left is under 360,
  // so amber.
  if (0.1 * m.budgetSeconds > s.remaining) return kColorAmber;
  return kColorTextDim;
}

StatusLook StatusWordLook(int status) {
  // Any status value outside the named cases falls to the default and looks like Tracking.
  switch (static_cast<DisplayStatus>(status)) {
    case DisplayStatus::Waiting:
      return {Translate("WAITING"), kColorAmber, false};
    case DisplayStatus::Paused:
      return {Translate("PAUSED"), kColorTextDim, false};
    case DisplayStatus::OtherInstance:
      return {Translate("OTHER INSTANCE"), kColorTextDim, false};
    case DisplayStatus::Tracking:
    default:
      return {Translate("status@@TRACKING"), kColorAccent, true};
  }
}

vg::Color CompactDotColor(int status) {
  if (status == static_cast<int>(DisplayStatus::Tracking)) return kColorAccent;
  if (status == static_cast<int>(DisplayStatus::Waiting)) return kColorAmber;
  return kColorTextDim;
}

ColoredText ModeLabel(const DisplayModel& m) {
  // The label is lit only while running and not while another instance holds the status.
  const bool lit = m.running && m.status != static_cast<int>(DisplayStatus::OtherInstance);
  return {Translate(m.countsContinuously ? "MANUAL MODE" : "AUTO TRACKING"), lit ? kColorAccent : kColorTextDim};
}

std::string FormatIntoBuffer(std::string_view fmt, int value, std::size_t maxBytes) {
  std::string out;
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    // The i + 1 check keeps a trailing '%' as a literal character; every sequence other than %d
    // and %% is copied unchanged.
    if (fmt[i] == '%' && i + 1 < fmt.size() && fmt[i + 1] == 'd') {
      char digits[16];
      // Sixteen bytes hold any int in decimal, sign included, so to_chars cannot run out of room.
      const auto res = std::to_chars(digits, digits + sizeof digits, value);
      out.append(digits, res.ptr);
      // Skips the 'd' (or the second '%' below) that was consumed with the '%'.
      ++i;
    } else if (fmt[i] == '%' && i + 1 < fmt.size() && fmt[i + 1] == '%') {
      out += '%';
      ++i;
    } else {
      out += fmt[i];
    }
  }
  // Cutting after the whole text is built keeps the cut from ever splitting a character;
  // "AUTO-PAUSE AFTER %d MIN" with 5 gives "AUTO-PAUSE AFTER 5 MIN".
  CutAtCharacter(out, maxBytes);
  return out;
}

std::string StatusLineText(const DisplayModel& m) {
  // Buffers of 64 and 96 bytes, as a C formatter with its terminating zero would fill them.
  const std::string mode = m.countsContinuously ? std::string(Translate("COUNTING CONTINUOUSLY"))
                                                : FormatIntoBuffer(Translate("AUTO-PAUSE AFTER %d MIN"),
                                                                   m.idleMinutes, 63);
  std::string line = m.teamLinked ? Translate("TEAM SYNC ON  |  ") : "";
  line += mode;
  // The team prefix is joined first, so when the total is too long it is the mode text's tail that
  // gets cut.
  CutAtCharacter(line, 95);
  return line;
}

}  // namespace korvelin
