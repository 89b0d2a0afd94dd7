#include "korvelin/work_log_store.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <new>

namespace korvelin {

namespace {

constexpr std::size_t kPoolLimit = std::numeric_limits<std::uint32_t>::max();

// Unsigned LEB128: seven bits a byte, the lowest first, the high bit set on every byte but the last.
void PutVarint(PackedArray<char>& out, std::uint64_t value) {
  char bytes[10];
  std::size_t n = 0;
  while (value >= 0x80) {
    bytes[n++] = static_cast<char>((value & 0x7F) | 0x80);
    value >>= 7;
  }
  bytes[n++] = static_cast<char>(value);
  out.Append(bytes, n);
}

// The pool holds only what PutVarint wrote.
std::uint64_t GetVarint(const char*& p) {
  std::uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(*p++);
    value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return value;
  }
}

std::uint64_t ZigZag(std::int64_t value) {
  return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}
std::int64_t UnZigZag(std::uint64_t value) {
  return static_cast<std::int64_t>((value >> 1) ^ (~(value & 1) + 1));
}

// The seconds an id made at `start` most likely holds: an id's seconds are kept as their distance from these, which
// is 0 or 1 for the ids the plug-in makes.
std::int64_t SecondsBase(double start) {
  return std::isfinite(start) && std::fabs(start) < 9.2e18 ? static_cast<std::int64_t>(start) : 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits as "%llu" writes them (no sign, no leading zero but for 0 itself), up to `max`.
bool ReadPlainNumber(std::string_view digits, std::uint64_t max, std::uint64_t& value) {
  if (digits.empty() || digits.size() > 20 || (digits.size() > 1 && digits[0] == '0')) return false;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size() && value <= max;
}

}  // namespace

WorkLogStore::IdKey WorkLogStore::KeyOf(std::string_view id) {
  IdKey key;
  key.text = id;
  const std::size_t last = id.rfind('-');
  if (last == std::string_view::npos || last == 0) return key;
  std::size_t digits = last;
  while (digits > 0 && IsDigit(id[digits - 1])) --digits;
  if (digits == 0 || id[digits - 1] != '-') return key;
  std::uint64_t seconds = 0;
  std::uint64_t counter = 0;
  if (!ReadPlainNumber(id.substr(digits, last - digits), std::numeric_limits<std::int64_t>::max(), seconds) ||
      !ReadPlainNumber(id.substr(last + 1), std::numeric_limits<std::uint32_t>::max(), counter)) {
    return key;
  }
  key.compact = true;
  key.prefix = id.substr(0, digits - 1);
  key.seconds = static_cast<std::int64_t>(seconds);
  key.counter = static_cast<std::uint32_t>(counter);
  return key;
}

std::string_view WorkLogStore::SharedName(std::uint32_t index) const {
  const char* p = pool_.data() + shared_[index];
  const std::size_t size = GetVarint(p);
  return {p, size};
}

std::uint32_t WorkLogStore::ShareName(std::string_view name) {
  for (std::size_t r = 0; r < recentCount_; ++r) {
    if (SharedName(recent_[r]) == name) return recent_[r];
  }
  if (shared_.size() >= kDeletedBit) throw std::bad_alloc();
  const auto offset = static_cast<std::uint32_t>(pool_.size());
  PutVarint(pool_, name.size());
  pool_.Append(name.data(), name.size());
  const auto index = static_cast<std::uint32_t>(shared_.size());
  shared_.push_back(offset);
  recent_[recentNext_] = index;
  recentNext_ = (recentNext_ + 1) % kRecentNames;
  recentCount_ = std::min(recentCount_ + 1, kRecentNames);
  return index;
}

WorkLogStore::Texts WorkLogStore::ReadTexts(std::uint32_t offset, double start) const {
  Texts texts;
  const char* const begin = pool_.data() + offset;
  const char* p = begin;
  const std::uint64_t head = GetVarint(p);
  if ((head & 1) == 0) {
    texts.id.text = {p, static_cast<std::size_t>(head >> 1)};
    p += head >> 1;
  } else {
    texts.id.compact = true;
    texts.id.prefix = SharedName(static_cast<std::uint32_t>(head >> 1));
    texts.id.seconds = static_cast<std::int64_t>(static_cast<std::uint64_t>(SecondsBase(start)) +
                                                 static_cast<std::uint64_t>(UnZigZag(GetVarint(p))));
    texts.id.counter = static_cast<std::uint32_t>(GetVarint(p));
  }
  const std::uint64_t commentSize = GetVarint(p);
  texts.comment = {p, static_cast<std::size_t>(commentSize)};
  p += commentSize;
  texts.bytes = static_cast<std::size_t>(p - begin);
  return texts;
}

std::uint32_t WorkLogStore::PutTexts(const IdKey& id, double start, std::string_view comment) {
  std::uint64_t head = 0;
  std::uint64_t seconds = 0;
  if (id.compact) {
    head = (static_cast<std::uint64_t>(ShareName(id.prefix)) << 1) | 1;
    seconds = ZigZag(static_cast<std::int64_t>(static_cast<std::uint64_t>(id.seconds) -
                                               static_cast<std::uint64_t>(SecondsBase(start))));
  } else {
    head = static_cast<std::uint64_t>(id.text.size()) << 1;
  }
  const auto offset = static_cast<std::uint32_t>(pool_.size());
  PutVarint(pool_, head);
  if (id.compact) {
    PutVarint(pool_, seconds);
    PutVarint(pool_, id.counter);
  } else {
    pool_.Append(id.text.data(), id.text.size());
  }
  PutVarint(pool_, comment.size());
  pool_.Append(comment.data(), comment.size());
  return offset;
}

std::size_t WorkLogStore::BytesFor(std::string_view person, const IdKey& id, std::string_view comment) {
  // A shared name may be written anew (person and prefix), the head, the id's numbers or text, the comment.
  return 2 * 10 + person.size() + id.prefix.size() + 3 * 10 + id.text.size() + 10 + comment.size();
}

void WorkLogStore::MakeRoom(std::size_t more) {
  auto fits = [&] { return more <= kPoolLimit - std::min(pool_.size(), kPoolLimit); };
  if (!fits() && garbage_ > 0) Compact();
  if (!fits()) throw std::bad_alloc();
  if (pool_.capacity() - pool_.size() < more) {
    // Growing by half again at least, as the array would, but never past what 32-bit offsets reach.
    const std::size_t wanted = std::max(pool_.size() + more, pool_.capacity() + pool_.capacity() / 2);
    pool_.Reserve(std::min(wanted, kPoolLimit));
  }
}

std::string_view WorkLogStore::Comment(std::size_t i) const {
  return ReadTexts(records_[i].texts, records_[i].start).comment;
}

WorkLogStore::IdKey WorkLogStore::Id(std::size_t i) const { return ReadTexts(records_[i].texts, records_[i].start).id; }

void WorkLogStore::AppendId(std::size_t i, std::string& out) const {
  const IdKey id = Id(i);
  if (!id.compact) {
    out.append(id.text);
    return;
  }
  char digits[48];
  char* end = digits;
  *end++ = '-';
  end = std::to_chars(end, digits + sizeof digits, id.seconds).ptr;
  *end++ = '-';
  end = std::to_chars(end, digits + sizeof digits, id.counter).ptr;
  out.append(id.prefix);
  out.append(digits, end);
}

bool WorkLogStore::IdEquals(std::size_t i, const IdKey& key) const {
  // A compact key and a plain one never hold the same id: whether an id is compact depends on its text alone.
  const IdKey id = Id(i);
  if (id.compact != key.compact) return false;
  if (!id.compact) return id.text == key.text;
  return id.counter == key.counter && id.seconds == key.seconds && id.prefix == key.prefix;
}

std::size_t WorkLogStore::Find(const IdKey& key) const {
  if (key.text.empty() && !key.compact) return kNone;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    if (IdEquals(i, key)) return i;
  }
  return kNone;
}

void WorkLogStore::Append(std::string_view id, std::string_view person, double start, double end, bool deleted,
                          double modified, std::string_view comment) {
  const IdKey key = KeyOf(id);
  MakeRoom(BytesFor(person, key, comment));
  Record record;
  record.start = start;
  record.end = end;
  record.modified = modified;
  record.person = ShareName(person) | (deleted ? kDeletedBit : 0);
  record.texts = PutTexts(key, start, comment);
  records_.push_back(record);
}

void WorkLogStore::SetDeleted(std::size_t i, bool deleted) {
  records_[i].person = (records_[i].person & ~kDeletedBit) | (deleted ? kDeletedBit : 0);
}

void WorkLogStore::SetComment(std::size_t i, std::string_view comment) {
  // The id is taken out first: views into the pool do not outlive its growth or its compaction.
  std::string id;
  AppendId(i, id);
  const IdKey key = KeyOf(id);
  MakeRoom(BytesFor({}, key, comment));
  const std::size_t oldBytes = ReadTexts(records_[i].texts, records_[i].start).bytes;
  records_[i].texts = PutTexts(key, records_[i].start, comment);
  NoteGarbage(oldBytes);
}

void WorkLogStore::RemoveId(const IdKey& key) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    if (IdEquals(i, key)) {
      garbage_ += ReadTexts(records_[i].texts, records_[i].start).bytes;
      continue;
    }
    records_[kept++] = records_[i];
  }
  records_.Truncate(kept);
  NoteGarbage(0);
}

void WorkLogStore::Clear() { *this = WorkLogStore(); }

void WorkLogStore::SortByStart() {
  auto byStart = [](const Record& a, const Record& b) { return a.start < b.start; };
  // Logs are written in the order they grew, so they are nearly always sorted already.
  if (!std::is_sorted(records_.begin(), records_.end(), byStart)) {
    std::stable_sort(records_.begin(), records_.end(), byStart);
  }
}

void WorkLogStore::ShrinkToFit() {
  records_.ShrinkToFit();
  pool_.ShrinkToFit();
  shared_.ShrinkToFit();
}

std::size_t WorkLogStore::MemoryBytes() const {
  return records_.capacity() * sizeof(Record) + pool_.capacity() + shared_.capacity() * sizeof(std::uint32_t);
}

void WorkLogStore::NoteGarbage(std::size_t bytes) {
  garbage_ += bytes;
  // Comments edited again and again, or entries dropped, leave texts behind: the pool is rebuilt once they are more
  // than what is in use.
  constexpr std::size_t kWorthCompacting = 1u << 20;
  if (garbage_ >= kWorthCompacting && garbage_ > pool_.size() / 2) Compact();
}

void WorkLogStore::Compact() {
  WorkLogStore compacted;
  compacted.records_.Reserve(records_.size());
  compacted.pool_.Reserve(pool_.size() - std::min(garbage_, pool_.size()));
  std::string id;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    id.clear();
    AppendId(i, id);
    compacted.Append(id, Person(i), Start(i), End(i), Deleted(i), Modified(i), Comment(i));
  }
  compacted.pool_.ShrinkToFit();
  *this = std::move(compacted);
}

}  // namespace korvelin
