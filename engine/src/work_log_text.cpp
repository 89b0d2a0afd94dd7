#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "fw/number_text.h"
#include "korvelin/tab_fields.h"
#include "korvelin/work_log.h"

namespace korvelin {

namespace {
constexpr std::string_view kMagicLine = "KORVELIN-LOG\t1\n";
constexpr std::string_view kRowStart = "E\t";
constexpr std::size_t kRowFields = 7;
constexpr int kDecimals = 3;
// Rows are handed to the writer's sink in pieces of about this size.
constexpr std::size_t kPieceSize = 32 * 1024;

// Whether an escaped field unescapes to at least one byte that is not a carriage return.
bool HasIdBytes(std::string_view field) {
  for (std::size_t i = 0; i < field.size(); ++i) {
    char c = field[i];
    if (c == '\\' && i + 1 < field.size()) c = field[++i];  // an escaped tab or line feed is no carriage return either
    if (c != '\r') return true;
  }
  return false;
}

// The length of EscapeField(text), without making it; notes a NUL byte in it.
std::size_t EscapedSize(std::string_view text, bool& nul) {
  std::size_t size = text.size();
  for (char c : text) {
    if (c == '\\' || c == '\t' || c == '\n') ++size;
    if (c == '\r') --size;
    if (c == '\0') nul = true;
  }
  return size;
}

// The id's text as the row holds it: escaped, and a compact id in its parts.
void AppendEscapedId(std::string& out, const WorkLogStore::IdKey& id) {
  if (!id.compact) {
    AppendEscapedField(out, id.text);
    return;
  }
  AppendEscapedField(out, id.prefix);
  char digits[24];  // a 64-bit number with its sign
  out += '-';
  out.append(digits, std::to_chars(digits, digits + sizeof digits, id.seconds).ptr);
  out += '-';
  out.append(digits, std::to_chars(digits, digits + sizeof digits, id.counter).ptr);
}

}  // namespace

std::string WorkLog::ToText() const {
  std::string text;
  text.reserve(TextSize());
  WriteText([&text](std::string_view piece) { text.append(piece); });
  return text;
}

std::size_t WorkLog::TextSize(bool toFirstNul) const {
  std::size_t size = kMagicLine.size();
  bool nul = false;
  // The tag, seven tabs, the deleted flag and the line feed.
  constexpr std::size_t kFixed = 2 + 6 + 1 + 1;
  for (std::size_t i = 0; i < store_.Size(); ++i) {
    const WorkLogStore::IdKey id = store_.Id(i);
    if (id.compact) {
      size += EscapedSize(id.prefix, nul) + 2 + fw::DecimalDigits(static_cast<std::uint64_t>(id.seconds)) +
              fw::DecimalDigits(id.counter);
    } else {
      size += EscapedSize(id.text, nul);
    }
    size += kFixed + EscapedSize(store_.Person(i), nul) + EscapedSize(store_.Comment(i), nul) +
            fw::FixedLength(store_.Start(i), kDecimals) + fw::FixedLength(store_.End(i), kDecimals) +
            fw::FixedLength(store_.Modified(i), kDecimals);
  }
  return toFirstNul && nul ? TextSizeUpToNul() : size;
}

std::size_t WorkLog::TextSizeUpToNul() const {
  // Rare (a NUL byte typed into a comment): the text is made to find the place.
  std::size_t size = 0;
  bool found = false;
  WriteText([&](std::string_view piece) {
    if (found) return;
    if (const void* nul = std::memchr(piece.data(), 0, piece.size())) {
      size += static_cast<std::size_t>(static_cast<const char*>(nul) - piece.data());
      found = true;
      return;
    }
    size += piece.size();
  });
  return size;
}

void WorkLog::WriteText(const std::function<void(std::string_view)>& sink, std::size_t limit) const {
  std::string piece;
  piece.reserve(kPieceSize + 256);
  std::size_t left = limit;
  auto handOver = [&] {
    const std::size_t n = std::min(piece.size(), left);
    if (n > 0) sink(std::string_view(piece).substr(0, n));
    left -= n;
    piece.clear();
  };
  piece.append(kMagicLine);
  for (std::size_t i = 0; i < store_.Size() && left > piece.size(); ++i) {
    piece.append(kRowStart);
    AppendEscapedId(piece, store_.Id(i));
    piece.push_back('\t');
    AppendEscapedField(piece, store_.Person(i));
    piece.push_back('\t');
    fw::AppendFixed(piece, store_.Start(i), kDecimals);
    piece.push_back('\t');
    fw::AppendFixed(piece, store_.End(i), kDecimals);
    piece.append(store_.Deleted(i) ? "\t1\t" : "\t0\t");
    fw::AppendFixed(piece, store_.Modified(i), kDecimals);
    piece.push_back('\t');
    AppendEscapedField(piece, store_.Comment(i));
    piece.push_back('\n');
    if (piece.size() >= kPieceSize) handOver();
  }
  handOver();
}

bool ReadWorkLogRow(std::string_view line, WorkLogRow& row) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() < 2 || line[0] != 'E' || line[1] != '\t') return false;
  std::array<std::string_view, kRowFields> fields;
  if (SplitTabsInto(line.substr(2), fields) < kRowFields) return false;
  // An id of nothing but carriage returns is written as an empty field, which the next read would drop: the row
  // is refused now, so that a log reads back as it was written.
  if (!HasIdBytes(fields[0])) return false;
  row.start = fw::ParseLeadingDouble(fields[2]);
  row.end = fw::ParseLeadingDouble(fields[3]);
  if (!std::isfinite(row.start) || !std::isfinite(row.end)) return false;
  row.id = fields[0];
  row.person = fields[1];
  row.deleted = fields[4] == "1";
  row.modified = fields[5];
  row.comment = fields[6];
  return true;
}

void WorkLogTextReader::ReadLine(std::string_view line) {
  WorkLogRow row;
  if (!ReadWorkLogRow(line, row)) return;
  UnescapeFieldInto(row.id, id_);
  UnescapeFieldInto(row.person, person_);
  UnescapeFieldInto(row.comment, comment_);
  store_.Append(id_, person_, row.start, row.end, row.deleted, fw::ParseLeadingDouble(row.modified), comment_);
}

void WorkLogTextReader::Feed(std::string_view piece) {
  std::size_t p = 0;
  // First the end of a line that began in an earlier piece.
  if (skipping_) {
    const std::size_t nl = piece.find('\n');
    if (nl == std::string_view::npos) return;
    skipping_ = false;
    p = nl + 1;
  } else if (!partial_.empty()) {
    const std::size_t nl = piece.find('\n');
    partial_.append(piece.substr(0, nl));
    if (partial_.size() >= kRowStart.size() && !partial_.starts_with(kRowStart)) {
      partial_.clear();
      skipping_ = nl == std::string_view::npos;
    } else if (nl != std::string_view::npos) {
      ReadLine(partial_);
      partial_.clear();
    }
    if (nl == std::string_view::npos) return;
    p = nl + 1;
  }
  // Then the lines that begin in this piece: rows are read where they lie, other lines jumped over.
  while (p < piece.size()) {
    const std::string_view rest = piece.substr(p);
    if (rest.starts_with(kRowStart)) {
      const std::size_t nl = rest.find('\n');
      if (nl == std::string_view::npos) {
        partial_.assign(rest);
        return;
      }
      ReadLine(rest.substr(0, nl));
      p += nl + 1;
      continue;
    }
    if (rest == kRowStart.substr(0, 1)) {  // "E": the next piece tells
      partial_.assign(rest);
      return;
    }
    const std::size_t nextRow = piece.find("\nE\t", p);
    if (nextRow != std::string_view::npos) {
      p = nextRow + 1;
      continue;
    }
    // No row begins in what is left; its last line may still become one.
    const std::size_t last = piece.rfind('\n');
    if (last == std::string_view::npos || last < p) {
      skipping_ = true;
      return;
    }
    const std::string_view tail = piece.substr(last + 1);
    if (tail == kRowStart.substr(0, 1)) {
      partial_.assign(tail);
    } else {
      skipping_ = !tail.empty();
    }
    return;
  }
}

WorkLogStore WorkLogTextReader::Finish() {
  if (!partial_.empty()) ReadLine(partial_);  // a last line without a line feed is read too
  partial_.clear();
  skipping_ = false;
  store_.SortByStart();
  store_.ShrinkToFit();
  return std::move(store_);
}

void WorkLog::ReplaceEntries(WorkLogStore&& parsed) noexcept {
  store_ = std::move(parsed);
  currentEntryId.clear();
  currentIndexHint_ = kNoIndex;
  AnyChange();
}

void WorkLog::Parse(std::string_view text) {
  WorkLogTextReader reader;
  reader.Feed(text);
  ReplaceEntries(reader.Finish());
}

}  // namespace korvelin
