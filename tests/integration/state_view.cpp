/*
 * Parses and builds the plug-in's saved-state chunk as native-endian 32-bit integers, floats,
 * doubles and length-prefixed strings. ReadState walks the header items in order, then twelve
 * parameter doubles and the album string, recording where the parameters begin and where the chunk
 * ends; four more bytes, when present, are read as the wrapper's bypass. MakeState writes the same
 * layout from a StateSpec, so tests can craft whole or cut states.
 */
#include "state_view.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace integration {

namespace {

class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  bool Int32(std::int32_t& v) { return Raw(&v, 4); }
  bool Float32(float& v) { return Raw(&v, 4); }
  bool Float64(double& v) { return Raw(&v, 8); }
  bool String(std::string& text) {
    std::int32_t n = 0;
    // A negative length or one longer than the bytes left is refused; comparing with size minus
    // position cannot overflow.
    if (!Int32(n) || n < 0 || bytes_.size() - pos_ < static_cast<std::size_t>(n)) return false;
    text.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), static_cast<std::size_t>(n));
    pos_ += static_cast<std::size_t>(n);
    return true;
  }
  std::size_t Pos() const { return pos_; }

 private:
  bool Raw(void* out, std::size_t n) {
    // pos_ never passes the size, so the subtraction cannot wrap; a short read leaves both pos_
    // and out untouched.
    if (bytes_.size() - pos_ < n) return false;
    std::memcpy(out, bytes_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  const std::vector<std::uint8_t>& bytes_;
  std::size_t pos_ = 0;
};

// Appended by resize and copy: GCC 12 at -O3 misreads an insert of a value's bytes as an overflow.
template <typename T>
void PutValue(std::vector<std::uint8_t>& out, T v) {
  const std::size_t at = out.size();
  out.resize(at + sizeof v);
  std::memcpy(out.data() + at, &v, sizeof v);
}
void PutInt32(std::vector<std::uint8_t>& out, std::int32_t v) { PutValue(out, v); }
void PutFloat32(std::vector<std::uint8_t>& out, float v) { PutValue(out, v); }
void PutFloat64(std::vector<std::uint8_t>& out, double v) { PutValue(out, v); }
void PutString(std::vector<std::uint8_t>& out, const std::string& text) {
  PutInt32(out, static_cast<std::int32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

// The rows of a work-log text: "E", id, person, start, end, deleted, modified, comment.
template <typename F>
void ForEachEntry(const std::string& text, F&& f) {
  std::string_view rest(text);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // With no newline left the rest is the last line and rest becomes empty, ending the loop.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.size() < 2 || line[0] != 'E' || line[1] != '\t') continue;
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
      const std::size_t tab = line.find('\t', start);
      // When tab is npos, tab - start wraps, so substr takes the rest of the line; "E\ta1\tMara"
      // gives the fields E, a1 and Mara.
      fields.push_back(line.substr(start, tab - start));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
    // Rows with fewer than eight fields are skipped, so callbacks may index up to f[7] without
    // checks.
    if (fields.size() >= 8) f(fields);
  }
}

double Number(std::string_view text) {
  double value = 0;
  // A field that fails to parse leaves value at 0.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

StateView ReadState(const std::vector<std::uint8_t>& bytes) {
  StateView s;
  Reader r(bytes);
  std::int32_t version = 0, width = 0, height = 0;
  float scale = 0;
  // Any version other than 1, or any short item, returns with ok still false; width, height and
  // scale are read only to advance.
  if (!r.Int32(version) || version != 1 || !r.Float64(s.carriedSeconds) || !r.String(s.projectName) ||
      !r.Int32(s.nameLocked) || !r.String(s.workLog) || !r.String(s.personName) || !r.String(s.teamFile) ||
      !r.String(s.logoPath) || !r.Int32(s.customName) || !r.Int32(width) || !r.Int32(height) || !r.Float32(scale)) {
    return s;
  }
  s.paramsOffset = r.Pos();
  for (double& value : s.params) {
    if (!r.Float64(value)) return s;
  }
  // A chunk cut among the parameters or before the album leaves ok false, though the fields read
  // so far are kept.
  if (!r.String(s.album)) return s;
  s.chunkEnd = r.Pos();
  s.ok = true;
  std::int32_t bypass = 0;
  // Bypass is set only when four whole bytes follow the chunk; otherwise it stays empty.
  if (r.Int32(bypass)) s.wrapperBypass = bypass;
  return s;
}

double StateView::WorkLogSeconds() const {
  double total = 0;
  ForEachEntry(workLog, [&](const std::vector<std::string_view>& f) {
    // f[5] is the deleted flag; an entry from 100 to 200 not deleted adds 100 seconds.
    if (f[5] != "1") total += Number(f[4]) - Number(f[3]);
  });
  return total;
}

std::size_t StateView::WorkLogEntries() const {
  std::size_t count = 0;
  ForEachEntry(workLog, [&](const std::vector<std::string_view>&) { ++count; });
  return count;
}

std::vector<std::uint8_t> MakeState(const StateSpec& spec) {
  std::vector<std::uint8_t> out;
  PutInt32(out, 1);
  PutFloat64(out, 0.0);
  PutString(out, spec.projectName);
  PutInt32(out, spec.nameLocked ? 1 : 0);
  PutString(out, spec.workLog);
  PutString(out, spec.personName);
  PutString(out, spec.teamFile);
  PutString(out, spec.logoPath);
  PutInt32(out, spec.customName ? 1 : 0);
  // Fixed width and height values, which ReadState reads but does not keep.
  PutInt32(out, 840);
  PutInt32(out, 468);
  PutFloat32(out, spec.editorScale);
  const std::vector<double> params =
      spec.params.value_or(std::vector<double>{1, 0, 0, spec.hourlyRate, 1, 5, 1, 0, 0, 0, 0, 0});
  for (double v : params) PutFloat64(out, v);
  if (spec.album) PutString(out, *spec.album);
  return out;
}

std::vector<std::uint8_t> MakeState(const std::string& projectName, const std::string& workLog, double hourlyRate,
                                    const std::string& albumBlock) {
  StateSpec spec;
  spec.projectName = projectName;
  spec.workLog = workLog;
  spec.hourlyRate = hourlyRate;
  spec.album = albumBlock;
  return MakeState(spec);
}

}  // namespace integration
